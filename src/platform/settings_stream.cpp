#include "platform/settings_stream.h"

#include "platform/safe_file.h"
#include "platform/same_text.h"
#include "platform/typed_text.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// What trimming an unquoted value removes (as QString::trimmed does).
bool isSpace(char c) { return QChar(static_cast<uchar>(c)).isSpace(); }
}  // namespace

// The bytes are kept as read (Latin-1, one character a byte) and each value
// becomes a QString only once, when it is taken. Every step moves forward:
// reading a file is linear in its size however it is damaged.
// A byte-order mark is passed over rather than cut off, so the offsets the
// reader gives (lastValueEnd) stay offsets into the file as it is on disk.
SettingsReader::SettingsReader(const QByteArray& bytes, TextAfterQuote afterQuote)
    : m_bytes(bytes), m_afterQuote(afterQuote), m_pos(byteOrderMarkSize(bytes))
{
    m_contentEnd = m_bytes.size();
    while (m_contentEnd > m_pos &&
           (isBlank(m_bytes.at(m_contentEnd - 1)) || isLineEnd(m_bytes.at(m_contentEnd - 1))))
        --m_contentEnd;
}

std::optional<SettingsReader> SettingsReader::open(const QString& path, TextAfterQuote afterQuote)
{
    // A pipe or a device in the file's place is refused, never read.
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return SettingsReader(*bytes, afterQuote);
}

bool SettingsReader::onlyBlankLinesLeft() const { return m_pos >= m_contentEnd; }

bool SettingsReader::nextSpan(Span& span)
{
    if (atEnd())
        return false;
    const char* const data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    while (m_pos < size && isBlank(data[m_pos]))
        ++m_pos;
    if (m_pos < size && data[m_pos] == '"') {
        const qsizetype start = m_pos + 1;
        // A quoted value may not run over a line end: an unclosed quote ends
        // with its line, so one damaged value cannot swallow the rest.
        qsizetype end = start;
        while (end < size && data[end] != '"' && !isLineEnd(data[end]))
            ++end;
        m_pos = end < size && data[end] == '"' ? end + 1 : end;
        // Whatever stands between the closing quote and the terminator, blanks
        // apart, is the rest of a value that held a quote.
        qsizetype tailEnd = m_pos;
        while (m_pos < size && data[m_pos] != ',' && !isLineEnd(data[m_pos])) {
            if (!isBlank(data[m_pos]))
                tailEnd = m_pos + 1;
            ++m_pos;
        }
        m_strayQuote = tailEnd > end + 1;
        span = {start, end, true, tailEnd};
    } else {
        qsizetype start = m_pos;
        while (m_pos < size && data[m_pos] != ',' && !isLineEnd(data[m_pos]))
            ++m_pos;
        qsizetype end = m_pos;
        while (start < end && isSpace(data[start]))
            ++start;
        while (end > start && isSpace(data[end - 1]))
            --end;
        m_strayQuote = std::memchr(data + start, '"', static_cast<std::size_t>(end - start)) != nullptr;
        span = {start, end, false, end};
    }
    m_valueEnd = m_pos;
    consumeTerminator();
    return true;
}

void SettingsReader::takeText(const Span& span, QString& into) const
{
    const char* const data = m_bytes.constData();
    if (!m_strayQuote || !span.quoted || m_afterQuote == TextAfterQuote::Skipped) {
        into = QLatin1StringView(data + span.start, span.end - span.start);
        return;
    }
    into.clear();
    for (qsizetype i = span.start; i < span.tailEnd; ++i)
        if (data[i] != '"')
            into += QLatin1Char(data[i]);
}

bool SettingsReader::readTextInto(QString& into)
{
    Span span;
    if (!nextSpan(span))
        return false;
    takeText(span, into);
    return true;
}

bool SettingsReader::readAnyTextView(QLatin1StringView& into)
{
    Span span;
    if (!nextSpan(span))
        return false;
    into = QLatin1StringView(m_bytes.constData() + span.start, span.end - span.start);
    return true;
}

bool SettingsReader::skipValue()
{
    Span span;
    return nextSpan(span);
}

std::optional<SettingsReader::RawValue> SettingsReader::readRaw()
{
    Span span;
    if (!nextSpan(span))
        return std::nullopt;
    return RawValue{QString::fromLatin1(m_bytes.constData() + span.start, span.end - span.start), span.quoted};
}

std::optional<QString> SettingsReader::readText()
{
    Span span;
    if (!nextSpan(span))
        return std::nullopt;
    QString text;
    takeText(span, text);
    return text;
}

std::optional<qint64> SettingsReader::readWhole(qint64 low, qint64 high)
{
    const auto v = readNumber();
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    const double rounded = std::nearbyint(*v);
    if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high))
        return std::nullopt;
    return static_cast<qint64>(rounded);
}

std::optional<double> SettingsReader::readNumber()
{
    auto raw = readRaw();
    if (!raw)
        return std::nullopt;
    if (raw->text.isEmpty())
        return 0.0;
    if (!raw->quoted) {
        if (sameText(raw->text, u"#TRUE#"))
            return -1.0;
        if (sameText(raw->text, u"#FALSE#"))
            return 0.0;
    }
    return parseNumber(raw->text);
}

std::optional<bool> SettingsReader::readBool()
{
    auto raw = readRaw();
    if (!raw)
        return std::nullopt;
    if (sameText(raw->text, u"#TRUE#"))
        return true;
    if (sameText(raw->text, u"#FALSE#") || raw->text.isEmpty())
        return false;
    if (auto n = parseNumber(raw->text))
        return *n != 0.0;
    return std::nullopt;
}

std::optional<double> parseNumber(const QString& text)
{
    const QByteArray s = text.trimmed().toLatin1();
    if (s.isEmpty())
        return std::nullopt;
    const char* first = s.constData();
    const char* last = first + s.size();
    if (*first == '+')
        ++first;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {
// formatNumber's characters, into buf; how many they are.
std::size_t numberChars(double value, char (&buf)[64])
{
    if (value != 0) {
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
        if (ec == std::errc())
            return static_cast<std::size_t>(ptr - buf);
    }
    buf[0] = '0';
    return 1;
}
}  // namespace

QString formatNumber(double value)
{
    char buf[64];
    return QString::fromLatin1(buf, static_cast<qsizetype>(numberChars(value, buf)));
}

QString formatSingle(float value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? QString::fromLatin1(buf, ptr - buf) : QStringLiteral("0");
}

void SettingsWriter::separate()
{
    if (m_lineHasValue)
        m_text += u',';
    m_lineHasValue = true;
}

// What a text value never holds in the file: the quote that would end it,
// and the control characters (C0, DEL and C1), line breaks among them.
bool droppedFromWrittenText(QChar c) { return c == u'"' || isControlCharacter(c); }

namespace {
template <class Text, class ToChar>
void appendKept(QString& to, const Text& value, ToChar toChar)
{
    if (std::none_of(value.begin(), value.end(), [&](auto c) { return droppedFromWrittenText(toChar(c)); })) {
        to += value;
        return;
    }
    for (auto c : value)
        if (!droppedFromWrittenText(toChar(c)))
            to += toChar(c);
}

// A path's name as the file system holds it (UTF-8), and back. Every
// character counts, a byte-order mark at the start too: the name must read
// back byte for byte.
QByteArray fileSystemBytes(const QString& path) { return path.toUtf8(); }

QString fromFileSystemBytes(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

// Whether bytes (a text value, one byte a character) are the name the file
// system gives a path beyond ASCII: a byte above 127, and the whole a name
// that reads and writes back byte for byte (the Latin-1 letters of a path
// written before seldom are). path receives the path so named.
bool isFileSystemName(const QByteArray& bytes, QString* path = nullptr)
{
    if (std::none_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; }))
        return false;
    const QString decoded = fromFileSystemBytes(bytes);
    if (fileSystemBytes(decoded) != bytes)
        return false;  // not a name the file system gives (a Latin-1 text)
    if (path)
        *path = decoded;
    return true;
}

}  // namespace

std::optional<QString> SettingsReader::readPath()
{
    auto text = readText();
    if (!text)
        return std::nullopt;
    // A Latin-1 text whose bytes read as a name of the file system is taken
    // as that name; a Latin-1 path never written so reads as it always did.
    // (A path of Latin-1 letters whose bytes would form such a name, "Ã©"
    // among them, is written in that form too: SettingsWriter::path.)
    QString path;
    if (isFileSystemName(text->toLatin1(), &path))
        return path;
    return text;
}

SettingsWriter& SettingsWriter::path(const QString& value)
{
    QString kept = value;
    kept.removeIf(droppedFromWrittenText);
    const bool latin1 = std::none_of(kept.begin(), kept.end(), isBeyondLatin1);
    if (latin1 && !isFileSystemName(kept.toLatin1()))
        return text(kept);
    separate();
    m_text += u'"';
    m_text += QString::fromLatin1(fileSystemBytes(kept));
    m_text += u'"';
    return *this;
}

std::optional<QString> pathRefusal(const QString& path, const QString& fileName)
{
    if (std::any_of(path.begin(), path.end(), droppedFromWrittenText) ||
        fromFileSystemBytes(fileSystemBytes(path)) != path || QFile::encodeName(path) != fileSystemBytes(path)) {
        return QStringLiteral("%1 cannot keep the path %2: it holds a double quote, a control character or a "
                              "character the file system cannot name. Rename the file or its folder, or choose "
                              "another file.")
            .arg(fileName, path);
    }
    return std::nullopt;
}

SettingsWriter& SettingsWriter::text(const QString& value)
{
    separate();
    m_text += u'"';
    appendKept(m_text, value, [](QChar c) { return c; });
    m_text += u'"';
    return *this;
}

SettingsWriter& SettingsWriter::text(QLatin1StringView value)
{
    separate();
    m_text += u'"';
    appendKept(m_text, value, [](char c) { return QChar(QLatin1Char(c)); });
    m_text += u'"';
    return *this;
}

SettingsWriter& SettingsWriter::number(double value)
{
    separate();
    m_text += formatNumber(value);
    return *this;
}

SettingsWriter& SettingsWriter::single(float value)
{
    separate();
    m_text += formatSingle(value);
    return *this;
}

SettingsWriter& SettingsWriter::integer(qint64 value)
{
    separate();
    m_text += QString::number(value);
    return *this;
}

SettingsWriter& SettingsWriter::boolean(bool value)
{
    separate();
    m_text += value ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    return *this;
}

SettingsWriter& SettingsWriter::endLine()
{
    m_text += QStringLiteral("\r\n");
    m_lineHasValue = false;
    return *this;
}

namespace {
// A byte droppedFromWrittenText leaves out: the quote, C0, DEL and C1.
bool droppedByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b == '"' || b < 0x20 || (b >= 0x7f && b <= 0x9f);
}
}  // namespace

Latin1Writer::Latin1Writer(qsizetype expectedSize)
{
    if (expectedSize > 0)
        makeRoom(expectedSize);
}

void Latin1Writer::makeRoom(qsizetype count)
{
    m_bytes.resize(std::max(m_used + count, m_bytes.size() * 2 + 256));
    m_data = m_bytes.data();
}

void Latin1Writer::put(const char* from, qsizetype count)
{
    if (count > m_bytes.size() - m_used)
        makeRoom(count);
    std::memcpy(m_data + m_used, from, static_cast<std::size_t>(count));
    m_used += count;
}

QByteArray Latin1Writer::take()
{
    m_bytes.truncate(m_used);
    QByteArray taken = std::move(m_bytes);
    m_bytes = QByteArray();
    m_data = nullptr;
    m_used = 0;
    m_lineHasValue = false;
    return taken;
}

Latin1Writer& Latin1Writer::text(QLatin1StringView value)
{
    separate();
    put('"');
    if (std::none_of(value.begin(), value.end(), droppedByte)) {
        if (!value.isEmpty())
            put(value.data(), value.size());
    } else {
        for (const char c : value)
            if (!droppedByte(c))
                put(c);
    }
    put('"');
    return *this;
}

Latin1Writer& Latin1Writer::number(double value)
{
    separate();
    char buf[64];
    put(buf, static_cast<qsizetype>(numberChars(value, buf)));
    return *this;
}

Latin1Writer& Latin1Writer::endLine()
{
    put("\r\n", 2);
    m_lineHasValue = false;
    return *this;
}

}  // namespace platform
