// SharedUserPreferences.xml: loading it, then setting an element that may
// or may not be there, keeps every other line, and a value (here the input
// itself, as a paste could bring it) never adds a line of its own. Whatever
// the file was read from, it is written in UTF-8 as its declaration says,
// read back it gives the same text, and an XML reader reads each value set
// back as it was given, the characters XML escapes among them.

#include "app/shared_prefs.h"
#include "fuzz_input.h"
#include "settings_check.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

qsizetype lineBreaks(const QString& text) { return text.count(u'\r') + text.count(u'\n'); }

/// The value as it is stored: without control characters and the
/// characters XML forbids (the input, decoded, holds no lone surrogate).
QString kept(QString value)
{
    value.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || u == 0xFFFE || u == 0xFFFF;
    });
    return value;
}

/// The key's element, the first in the text, as an XML reader reads it in a
/// file of its own.
bool readsBackAs(const QString& text, const QString& key, const QString& value)
{
    const QString open = u'<' + key + u'>';
    const QString close = QStringLiteral("</") + key + u'>';
    const qsizetype start = text.indexOf(open);
    const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
    if (end < 0)
        return false;
    QXmlStreamReader xml(app::sharedPrefsDeclaration().toUtf8() + text.mid(start, end + close.size() - start).toUtf8());
    return xml.readNextStartElement() && xml.name() == key && xml.readElementText() == value && !xml.hasError();
}

/// Writes the file, and checks that it is UTF-8 and gives the same text
/// when loaded again.
void saveAndReload(app::SharedPrefs& prefs)
{
    fuzzing::require(app::SavePreferences(prefs, prefs.SharedPrefsPath).ok);
    QFile file(prefs.SharedPrefsPath);
    fuzzing::require(file.open(QIODevice::ReadOnly));
    QStringDecoder utf8(QStringConverter::Utf8);
    (void)utf8(file.readAll());
    fuzzing::require(!utf8.hasError());
    app::SharedPrefs again;
    app::LoadPreferences(again, prefs.SharedPrefsPath);
    fuzzing::require(again.SharedPrefsText == prefs.SharedPrefsText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzing::inputFile(QStringLiteral("SharedUserPreferences.xml"), data, size);
    app::SharedPrefs prefs;
    app::LoadPreferences(prefs, path);
    QString call = QStringLiteral("own_call");
    (void)app::SetPreference(prefs, call, QStringLiteral("K6FUZ"), 0);
    QString county = QStringLiteral("OWN_COUNTY");
    (void)app::SetPreference(prefs, county, QString(), 0);

    // A value replaces the old one within its line, or comes as one new
    // line, whatever it holds. (Setting the county may have taken the call's
    // element with it, when a damaged county element ran to its line's end.)
    const qsizetype before = lineBreaks(prefs.SharedPrefsText);
    const bool present = prefs.SharedPrefsText.contains(QStringLiteral("<OWN_CALL>"));
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString value = QString::fromLatin1(bytes);
    (void)app::SetPreference(prefs, call, value, 0);
    fuzzing::require(lineBreaks(prefs.SharedPrefsText) <= before + (present ? 0 : 2));
    fuzzing::require(readsBackAs(prefs.SharedPrefsText, call, kept(value)));
    saveAndReload(prefs);

    // The same with the input read as UTF-8, which brings letters beyond
    // Latin-1 and U+FFFE and U+FFFF.
    QString name = QStringLiteral("OWN_ADDRESS_NAME");
    const QString text = QString::fromUtf8(bytes);
    (void)app::SetPreference(prefs, name, text, 0);
    fuzzing::require(readsBackAs(prefs.SharedPrefsText, name, kept(text)));
    saveAndReload(prefs);
    return 0;
}
