/*
 * Works out what a shared-preferences file's bytes are in, and turns this program's values into
 * bytes of that encoding. sharedPrefsEncodingOf first checks for UTF-32 and UTF-16 starts. It then
 * reads the encoding label from a first-line XML declaration (declarationOf) and sorts it against
 * the label lists. Only when no label other than a UTF-8 one is named does it test whether the
 * bytes decode as UTF-8. encodeForSharedPrefs and fromWindows1252 use the same 32-entry table in
 * opposite directions, so a character this program writes as one byte reads back as itself.
 * withWindows1252Declaration reuses the declaration parse to insert or replace the label before a
 * code-page save.
 */
#include "app/shared_prefs_encoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace app {

namespace {

/// The code page's characters for the bytes 0x80 to 0x9F.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

/// Labels that name Windows-1252 as Windows programs and web browsers read
/// them (the WHATWG encoding labels of "windows-1252"), split by what the
/// label itself promises.
constexpr std::array<const char*, 3> AsciiLabels{"us-ascii", "ascii", "ansi_x3.4-1968"};
// Latin-1 labels promise no character in 0x80 to 0x9F, and ASCII labels promise nothing above
// 0x7F. withWindows1252Declaration keeps such a label only while the bytes keep that promise.
constexpr std::array<const char*, 11> Latin1Labels{
    "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "latin1",
    "l1",         "cp819",     "ibm819",   "csisolatin1", "iso-ir-100"};
constexpr std::array<const char*, 3> CodePageLabels{"windows-1252", "cp1252", "x-cp1252"};
constexpr std::array<const char*, 3> Utf8Labels{"utf-8", "utf8", "unicode-1-1-utf-8"};

// The comparison is exact, so a label must already be lower-cased: "UTF-8" matches only after
// toLower, which both callers apply first.
template <std::size_t N>
bool oneOf(const std::array<const char*, N>& labels, const QByteArray& label)
{
    return std::any_of(labels.begin(), labels.end(), [&](const char* l) { return label == l; });
}

// An empty label matches no list, so a file that declares no encoding falls through to the UTF-8
// test.
bool namesWindows1252(const QByteArray& label)
{
    return oneOf(AsciiLabels, label) || oneOf(Latin1Labels, label) || oneOf(CodePageLabels, label);
}

/// Where the XML declaration on the first line is, and its encoding label.
struct Declaration {
    qsizetype versionEnd = -1;  ///< just after the version's closing quote
    qsizetype labelStart = -1;  ///< the label between its quotes, if any
    qsizetype labelSize = 0;
    qsizetype end = -1;         ///< the "?>"
};

// Only a declaration at the very first byte counts. "<?xml" must be followed by a blank or "?", so
// "<?xml-stylesheet" is not taken for one, and its "?>" must lie on the first line.
std::optional<Declaration> declarationOf(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml") || bytes.size() < 6)
        return std::nullopt;
    if (const char after = bytes.at(5); after != ' ' && after != '\t' && after != '?')
        return std::nullopt;
    Declaration d;
    d.end = bytes.indexOf("?>");
    // The line ends at the earlier of the first LF and the first CR, or at the end of the bytes
    // when neither is there.
    const qsizetype lineEnd = std::min<qsizetype>(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'),
                                                   bytes.indexOf('\r') < 0 ? bytes.size() : bytes.indexOf('\r'));
    if (d.end < 0 || d.end > lineEnd)
        return std::nullopt;
    // A pseudo-attribute's value: name, blanks, "=", blanks, quoted text.
    const auto valueOf = [&](QByteArrayView name, qsizetype& start, qsizetype& size) {
        const qsizetype at = bytes.indexOf(name);
        if (at < 0 || at > d.end)
            return false;
        qsizetype i = at + name.size();
        while (i < d.end && (bytes.at(i) == ' ' || bytes.at(i) == '\t'))
            ++i;
        if (i >= d.end || bytes.at(i) != '=')
            return false;
        ++i;
        while (i < d.end && (bytes.at(i) == ' ' || bytes.at(i) == '\t'))
            ++i;
        if (i >= d.end || (bytes.at(i) != '"' && bytes.at(i) != '\''))
            return false;
        const qsizetype close = bytes.indexOf(bytes.at(i), i + 1);
        if (close < 0 || close > d.end)
            return false;
        start = i + 1;
        size = close - start;
        return true;
    };
    qsizetype start = 0;
    qsizetype size = 0;
    // versionEnd is one past the version's closing quote. In <?xml version="1.0"?> the value
    // starts at 15 with size 3, so versionEnd is 19, the "?".
    if (valueOf("version", start, size))
        d.versionEnd = start + size + 1;
    if (valueOf("encoding", start, size)) {
        d.labelStart = start;
        d.labelSize = size;
    }
    return d;
}

// Empty and pure-ASCII bytes pass.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    // The decoder only decodes when its result is taken.
    const QString decoded = utf8(bytes);
    return !utf8.hasError();
}

}  // namespace

SharedPrefsEncoding sharedPrefsEncodingOf(const QByteArray& bytes)
{
    // The UTF-32 little-endian mark begins with the UTF-16 one, so the four-byte test must come
    // first, or such a file would be named UTF-16.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)) || bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return {SharedPrefsCharset::Unwritable, QStringLiteral("UTF-32")};
    // A first "<" that takes two bytes catches UTF-16 with no mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArrayView("<\x00", 2))
        || bytes.startsWith(QByteArrayView("\x00<", 2)))
        return {SharedPrefsCharset::Unwritable, QStringLiteral("UTF-16")};
    // A UTF-8 mark is skipped so that the declaration is found at offset 0.
    const QByteArray content = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const auto declaration = declarationOf(content);
    const QByteArray declared = declaration && declaration->labelStart >= 0
                                    ? content.mid(declaration->labelStart, declaration->labelSize)
                                    : QByteArray();
    // The label is compared lower-cased, but the name in a message keeps its declared spelling.
    const QByteArray label = declared.toLower();
    if (namesWindows1252(label))
        return {SharedPrefsCharset::Windows1252, QStringLiteral("windows-1252")};
    // For example, "ISO-8859-2" gives OtherEightBit named "ISO-8859-2". A "UTF-8" label over bytes
    // that are not UTF-8 fails the test below and is taken as the code page.
    if (!label.isEmpty() && !oneOf(Utf8Labels, label))
        return {SharedPrefsCharset::OtherEightBit, QString::fromLatin1(declared)};
    if (isUtf8(content))
        return {};
    return {SharedPrefsCharset::Windows1252, QStringLiteral("windows-1252")};
}

// One character per byte, so the text is as long as the bytes. Bytes below 0x80 and from 0xA0 up
// become the code point of the same number.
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

EncodedText encodeForSharedPrefs(const QString& text, SharedPrefsCharset charset)
{
    // UTF-8 holds every character, so nothing is ever unheld here.
    if (charset == SharedPrefsCharset::Utf8)
        return {text.toUtf8(), std::nullopt};
    EncodedText encoded;
    encoded.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // Bytes 0xA0 to 0xFF are the same code points in the code page. A file of another 8-bit
        // encoding takes only ASCII.
        if (u < 0x80 || (charset == SharedPrefsCharset::Windows1252 && u >= 0xA0 && u <= 0xFF)) {
            encoded.bytes += static_cast<char>(u);
            continue;
        }
        // For another 8-bit encoding, pointing at the table's end skips the search. A character at
        // table index i is written as byte 0x80 + i, and index 0 becomes 0x80.
        const char16_t* high = charset == SharedPrefsCharset::Windows1252
                                   ? std::find(std::begin(Windows1252High), std::end(Windows1252High), u)
                                   : std::end(Windows1252High);
        if (high != std::end(Windows1252High)) {
            encoded.bytes += static_cast<char>(0x80 + (high - std::begin(Windows1252High)));
            continue;
        }
        // A surrogate pair is reported as its whole code point, for the message's U+ number. A
        // lone surrogate is reported as itself.
        char32_t unheld = u;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            unheld = QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
        encoded.unheld = unheld;
        // The bytes are emptied so that a partly encoded value is never written; callers look at
        // unheld.
        encoded.bytes.clear();
        return encoded;
    }
    return encoded;
}

QByteArray withWindows1252Declaration(const QByteArray& bytes)
{
    const auto d = declarationOf(bytes);
    if (!d)
        return bytes;
    static const QByteArray CodePage = "windows-1252";
    // With no version found, the label goes in just after "<?xml". For example, <?xml
    // version="1.0"?> becomes <?xml version="1.0" encoding="windows-1252"?>.
    if (d->labelStart < 0) {
        // No encoding named means UTF-8 to every XML reader.
        const qsizetype at = d->versionEnd >= 0 ? d->versionEnd : qsizetype(5);
        return bytes.left(at) + " encoding=\"" + CodePage + '"' + bytes.mid(at);
    }
    const QByteArray label = bytes.mid(d->labelStart, d->labelSize).toLower();
    // Scans all the bytes, not just the declaration.
    const auto anyByte = [&](unsigned char from, unsigned char to) {
        return std::any_of(bytes.begin(), bytes.end(), [&](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= from && b <= to;
        });
    };
    // A code-page label always stays. A "latin1" file with a 0x80 byte, or a "utf-8" one, has its
    // label replaced between the quotes below.
    const bool holds = oneOf(CodePageLabels, label) || (oneOf(Latin1Labels, label) && !anyByte(0x80, 0x9F))
                       || (oneOf(AsciiLabels, label) && !anyByte(0x80, 0xFF));
    if (holds)
        return bytes;
    return bytes.left(d->labelStart) + CodePage + bytes.mid(d->labelStart + d->labelSize);
}

}  // namespace app
