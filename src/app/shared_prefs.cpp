#include "app/shared_prefs.h"

#include "app/app_log.h"
#include "platform/file_system.h"
#include "platform/typed_text.h"

#include <QStringDecoder>

namespace app {

namespace {

/// The 8-bit code page's characters for the bytes 0x80 to 0x9F (Windows-1252:
/// curly quotes, dashes, the euro sign); the five bytes it leaves undefined
/// stay the control characters of the same number, as Windows reads them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b >= 0x80 && b <= 0x9F ? QChar(Windows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

/// A value as element text: no control character (a line break would split
/// its element), no character XML forbids (a lone surrogate, U+FFFE,
/// U+FFFF), and "&", "<", ">", '"' and "'" escaped, so that a name such as
/// "Smith & Sons" reads back as it was given.
QString elementText(const QString& value)
{
    QString text;
    text.reserve(value.size());
    const QString kept = platform::withoutControlCharacters(value);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c.isHighSurrogate() && i + 1 < kept.size() && kept[i + 1].isLowSurrogate()) {
            text += c;
            text += kept[++i];
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            continue;
        switch (c.unicode()) {
        case u'&': text += QStringLiteral("&amp;"); break;
        case u'<': text += QStringLiteral("&lt;"); break;
        case u'>': text += QStringLiteral("&gt;"); break;
        case u'"': text += QStringLiteral("&quot;"); break;
        case u'\'': text += QStringLiteral("&apos;"); break;
        default: text += c;
        }
    }
    return text;
}

}  // namespace

QString sharedPrefsDeclaration()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
}

QString sharedPrefsText(const SharedPrefs& prefs)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(prefs.SharedPrefsBytes);
    return utf8.hasError() ? fromWindows1252(prefs.SharedPrefsBytes) : text;
}

std::optional<QString> loadPreferences(SharedPrefs& prefs, const QString& path)
{
    prefs.SharedPrefsPath = path;
    prefs.unreadable.reset();
    const auto real = platform::existingPath(path);
    const platform::FileReadResult read = real ? platform::readFileLimited(*real) : platform::FileReadResult{};
    prefs.byteOrderMark.clear();
    if (!read.bytes) {
        prefs.SharedPrefsBytes = sharedPrefsDeclaration().toUtf8();
        if (real && !read.missing) {
            prefs.unreadable = platform::readFailedText(*real, read.error);
            qCWarning(appLog).noquote() << "shared preferences refused:" << *prefs.unreadable;
        }
        return prefs.unreadable;
    }
    QByteArray bytes = *read.bytes;
    const qsizetype markSize = platform::byteOrderMarkSize(bytes);
    prefs.byteOrderMark = bytes.left(markSize);
    bytes.remove(0, markSize);
    // A file written by another program may lack the final line break:
    // remove only the one that is there, never part of the last element.
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    prefs.SharedPrefsBytes = bytes;
    return std::nullopt;
}

std::optional<platform::FileWriteResult> setPreference(SharedPrefs& prefs, QString& key,
                                                       const QString& given, quint8 save)
{
    key = key.toUpper();
    // One element a line, which other programs read as it stands: a line
    // break in a value would split its element and leave the rest of it on
    // a line of its own, which no later set ever finds again.
    // Tags and line breaks are ASCII, which no byte of a UTF-8 sequence
    // and no other byte of the code page is: they are found in the bytes
    // whatever the file was read as.
    const QByteArray value = elementText(given).toUtf8();
    const QByteArray open = '<' + key.toUtf8() + '>';
    const QByteArray close = "</" + key.toUtf8() + '>';
    QByteArray& text = prefs.SharedPrefsBytes;
    const qsizetype p = text.indexOf(open);
    if (p >= 0) {
        const qsizetype valueStart = p + open.size();
        qsizetype q = text.indexOf(close, valueStart);
        const qsizetype lineEnd = [&] {
            const qsizetype cr = text.indexOf('\r', valueStart);
            const qsizetype lf = text.indexOf('\n', valueStart);
            if (cr < 0)
                return lf < 0 ? text.size() : lf;
            return lf < 0 ? cr : std::min(cr, lf);
        }();
        if (q < 0 || q > lineEnd) {
            // No closing tag on the element's line: replace up to the end of
            // that line and close the element, so no other line is touched.
            text = text.left(valueStart) + value + close + text.mid(lineEnd);
        } else {
            text = text.left(valueStart) + value + text.mid(q);
        }
    } else {
        text += "\r\n" + open + value + close;
    }
    if (save == 1)
        return savePreferences(prefs, prefs.SharedPrefsPath);
    return std::nullopt;
}

platform::FileWriteResult savePreferences(SharedPrefs& prefs, const QString& path)
{
    if (prefs.unreadable && path == prefs.SharedPrefsPath) {
        QString why = *prefs.unreadable;
        if (!why.endsWith(u'.'))
            why += u'.';
        qCWarning(appLog).noquote() << "shared preferences not written over what could not be read:" << path;
        return {false, why + QStringLiteral("  It was not written: the entries other programs keep in it would be lost.")};
    }
    prefs.SharedPrefsPath = path;
    const QString target = platform::existingPath(path).value_or(path);
    const auto written = platform::writeFileSafely(target, prefs.byteOrderMark + prefs.SharedPrefsBytes + "\r\n");
    if (!written.ok)
        qCWarning(appLog).noquote() << "shared preferences" << target << "not written:" << written.error;
    return written;
}

}  // namespace app
