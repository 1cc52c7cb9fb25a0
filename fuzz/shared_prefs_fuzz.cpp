// SharedUserPreferences.xml: loading it, then setting an element that may
// or may not be there, keeps every other line, and a value (here the input
// itself, as a paste could bring it) never adds a line of its own. Every
// byte outside the element set stays as it was read, whatever the file was
// read as; the file written loads again as the same bytes; and an XML
// reader reads each value set back as it was given, in the encoding the
// file is in, the characters XML escapes among them. A value the file's
// encoding cannot hold changes nothing, and the next save leaves the file
// as it was.

#include "app/shared_prefs.h"
#include "fuzz_input.h"
#include "platform/safe_file.h"
#include "settings_check.h"

#include <QXmlStreamReader>

namespace {

qsizetype lineBreaks(const QByteArray& bytes) { return bytes.count('\r') + bytes.count('\n'); }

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

/// The key's element, the first in the file read in its encoding, as an XML
/// reader reads it in a file of its own.
bool readsBackAs(const app::SharedPrefs& prefs, const QString& key, const QString& value)
{
    const QString text = app::sharedPrefsText(prefs);
    const QString open = u'<' + key + u'>';
    const QString close = QStringLiteral("</") + key + u'>';
    const qsizetype start = text.indexOf(open);
    const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
    if (end < 0)
        return false;
    QXmlStreamReader xml(text.mid(start, end + close.size() - start));
    return xml.readNextStartElement() && xml.name() == key && xml.readElementText() == value && !xml.hasError();
}

/// Sets key to value and checks that no byte outside its element changed:
/// what stands before the element, and after its value, is what stood
/// there; a new element only adds its line at the end. False when the
/// file's encoding could not hold the value: then nothing changed.
bool setKeepingTheRest(app::SharedPrefs& prefs, QString& key, const QString& value)
{
    const QByteArray before = prefs.SharedPrefsBytes;
    const QByteArray open = '<' + key.toUpper().toUtf8() + '>';
    const QByteArray close = "</" + key.toUpper().toUtf8() + '>';
    const qsizetype at = before.indexOf(open);
    const bool refusedBefore = prefs.valueRefused.has_value();
    (void)app::setPreference(prefs, key, value, 0);
    const QByteArray& after = prefs.SharedPrefsBytes;
    if (prefs.encoding.charset == app::SharedPrefsCharset::Unwritable
        || (!refusedBefore && prefs.valueRefused)) {
        fuzzing::require(after == before);
        return false;
    }
    if (at < 0) {
        fuzzing::require(after.startsWith(before));
        return true;
    }
    fuzzing::require(after.left(at + open.size()) == before.left(at + open.size()));
    const qsizetype valueEnd = after.indexOf(close, at + open.size());
    fuzzing::require(valueEnd >= 0);
    const QByteArray rest = after.mid(valueEnd + close.size());
    fuzzing::require(before.endsWith(rest));
    return true;
}

/// Writes the file, and checks that it loads again as the same bytes; a
/// file that could not take a value is left as it was.
void saveAndReload(app::SharedPrefs& prefs)
{
    if (prefs.valueRefused || prefs.encoding.charset == app::SharedPrefsCharset::Unwritable) {
        const auto before = platform::readWholeFile(prefs.SharedPrefsPath);
        fuzzing::require(!app::savePreferences(prefs, prefs.SharedPrefsPath).ok);
        fuzzing::require(platform::readWholeFile(prefs.SharedPrefsPath) == before);
        return;
    }
    fuzzing::require(app::savePreferences(prefs, prefs.SharedPrefsPath).ok);
    app::SharedPrefs again;
    app::loadPreferences(again, prefs.SharedPrefsPath);
    fuzzing::require(again.SharedPrefsBytes == prefs.SharedPrefsBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzing::inputFile(QStringLiteral("SharedUserPreferences.xml"), data, size);
    app::SharedPrefs prefs;
    app::loadPreferences(prefs, path);
    QString call = QStringLiteral("own_call");
    setKeepingTheRest(prefs, call, QStringLiteral("K6FUZ"));
    QString county = QStringLiteral("OWN_COUNTY");
    setKeepingTheRest(prefs, county, QString());

    // A value replaces the old one within its line, or comes as one new
    // line, whatever it holds. (Setting the county may have taken the call's
    // element with it, when a damaged county element ran to its line's end.)
    const qsizetype before = lineBreaks(prefs.SharedPrefsBytes);
    const bool present = prefs.SharedPrefsBytes.contains("<OWN_CALL>");
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString value = QString::fromLatin1(bytes);
    const bool callSet = setKeepingTheRest(prefs, call, value);
    fuzzing::require(lineBreaks(prefs.SharedPrefsBytes) <= before + (present ? 0 : 2));
    fuzzing::require(!callSet || readsBackAs(prefs, call, kept(value)));
    saveAndReload(prefs);

    // The same with the input read as UTF-8, which brings letters beyond
    // Latin-1 and U+FFFE and U+FFFF.
    QString name = QStringLiteral("OWN_ADDRESS_NAME");
    const QString text = QString::fromUtf8(bytes);
    const bool nameSet = setKeepingTheRest(prefs, name, text);
    fuzzing::require(!nameSet || readsBackAs(prefs, name, kept(text)));
    saveAndReload(prefs);
    return 0;
}
