#include "app/shared_prefs.h"

#include "app/app_log.h"
#include "platform/file_system.h"
#include "platform/typed_text.h"

#include <QStringDecoder>

namespace app {

namespace {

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
    const QByteArray& bytes = prefs.SharedPrefsBytes;
    switch (prefs.encoding.charset) {
    case SharedPrefsCharset::Utf8: return QString::fromUtf8(bytes);
    case SharedPrefsCharset::Windows1252:
    case SharedPrefsCharset::OtherEightBit: return fromWindows1252(bytes);
    case SharedPrefsCharset::Unwritable: break;
    }
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf16LE));
    return decoder(bytes);
}

std::optional<QString> loadPreferences(SharedPrefs& prefs, const QString& path)
{
    prefs.SharedPrefsPath = path;
    prefs.unreadable.reset();
    const auto real = platform::existingPath(path);
    const platform::FileReadResult read = real ? platform::readFileLimited(*real) : platform::FileReadResult{};
    prefs.byteOrderMark.clear();
    prefs.encoding = {};
    prefs.valueRefused.reset();
    if (!read.bytes) {
        prefs.SharedPrefsBytes = sharedPrefsDeclaration().toUtf8();
        if (real && !read.missing) {
            prefs.unreadable = platform::readFailedText(*real, read.error);
            qCWarning(appLog).noquote() << "shared preferences refused:" << *prefs.unreadable;
        }
        return prefs.unreadable;
    }
    QByteArray bytes = *read.bytes;
    prefs.encoding = sharedPrefsEncodingOf(bytes);
    if (prefs.encoding.charset == SharedPrefsCharset::Unwritable)
        qCDebug(appLog).noquote() << "shared preferences" << *real << "are in" << prefs.encoding.name
                                  << "- this program adds nothing to them";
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
    if (prefs.encoding.charset == SharedPrefsCharset::Unwritable)
        return save == 1 ? std::optional(savePreferences(prefs, prefs.SharedPrefsPath)) : std::nullopt;
    // One element a line, which other programs read as it stands: a line
    // break in a value would split its element and leave the rest of it on
    // a line of its own, which no later set ever finds again.
    // Tags and line breaks are ASCII, which no byte of a UTF-8 sequence
    // and no other byte of the code page is: they are found in the bytes
    // whatever the file was read as.
    const EncodedText encoded = encodeForSharedPrefs(elementText(given), prefs.encoding.charset);
    if (encoded.unheld) {
        if (!prefs.valueRefused) {
            const char32_t c = *encoded.unheld;
            prefs.valueRefused = QStringLiteral("it is in %1, which has no \"%2\" (U+%3) for %4")
                                     .arg(prefs.encoding.name, QString::fromUcs4(&c, 1),
                                          QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'),
                                          key);
        }
        return save == 1 ? std::optional(savePreferences(prefs, prefs.SharedPrefsPath)) : std::nullopt;
    }
    const QByteArray& value = encoded.bytes;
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
    std::optional<QString> refused = prefs.valueRefused;
    if (prefs.encoding.charset == SharedPrefsCharset::Unwritable)
        refused = QStringLiteral("it is in %1, which this program does not write").arg(prefs.encoding.name);
    if (refused) {
        // Said once for the values that could not go in: a later save, of
        // values the file can hold, writes them.
        prefs.valueRefused.reset();
        qCWarning(appLog).noquote() << "shared preferences" << path << "left as they were:" << *refused;
        return {false, QStringLiteral("The file was left as it was: ") + *refused +
                           QStringLiteral(".  A value in another encoding would leave a file that no program reads "
                                          "right.")};
    }
    prefs.SharedPrefsPath = path;
    if (prefs.encoding.charset == SharedPrefsCharset::Windows1252)
        prefs.SharedPrefsBytes = withWindows1252Declaration(prefs.SharedPrefsBytes);
    const QString target = platform::existingPath(path).value_or(path);
    const auto written = platform::writeFileSafely(target, prefs.byteOrderMark + prefs.SharedPrefsBytes + "\r\n");
    if (!written.ok)
        qCWarning(appLog).noquote() << "shared preferences" << target << "not written:" << written.error;
    return written;
}

}  // namespace app
