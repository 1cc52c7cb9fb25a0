/*
 * Encodes and decodes the AGW engine's frames (a 36-byte header, then data), turns a frame's data
 * into text for display, and makes line ends CR LF. The reader gathers TCP bytes in a buffer and
 * cuts whole frames off its front into a bounded queue, which next() drains oldest first. clear()
 * empties the buffer and the queue and lifts the broken state, so a connection can start over.
 */
#include "spots/agw_frame.h"

#include "spots/spot_line.h"

#include <QtEndian>
#include <cstring>

namespace spots {

namespace {

void putCall(QByteArray& header, int offset, const QString& call)
{
    // At most 9 bytes are copied, so the field's tenth byte stays the zero the header was filled
    // with.
    const QByteArray bytes = call.toLatin1().left(AgwCallLength - 1);
    std::memcpy(header.data() + offset, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

/// The call in a 10-byte field, or nullopt when the field has no NUL.
std::optional<QString> takeCall(const char* field)
{
    // memchr looks only within the field's 10 bytes, so a field without a NUL never runs into the
    // next field.
    const void* end = std::memchr(field, 0, AgwCallLength);
    if (!end)
        return std::nullopt;
    return QString::fromLatin1(field, static_cast<const char*>(end) - field);
}

}  // namespace

QByteArray encodeAgwFrame(const AgwFrame& frame)
{
    QByteArray bytes(AgwHeaderLength, '\0');
    bytes[0] = static_cast<char>(frame.port);
    bytes[4] = frame.kind;
    bytes[6] = static_cast<char>(frame.pid);
    putCall(bytes, 8, frame.callFrom);
    putCall(bytes, 18, frame.callTo);
    qToLittleEndian<quint32>(static_cast<quint32>(frame.data.size()), bytes.data() + 28);
    bytes += frame.data;
    return bytes;
}

bool isAgwMonitorKind(char kind)
{
    return kind == 'I' || kind == 'S' || kind == 'U' || kind == 'T';
}

QByteArray agwFrameText(const AgwFrame& frame)
{
    QByteArray text = frame.data;
    text.replace('\0', QByteArray());
    if (!isAgwMonitorKind(frame.kind))
        return text;
    const qsizetype lineEnd = text.indexOf('\r');
    const QByteArray header = lineEnd < 0 ? text : text.left(lineEnd);
    const qsizetype open = header.indexOf('<');
    if (open < 0)
        return text;
    qsizetype typeEnd = open + 1;
    // The type is the word after '<', ending at a blank or '>'. For example, "<UA F=1 >" gives
    // "UA", so only the header line and its CR are returned.
    while (typeEnd < header.size() && header.at(typeEnd) != ' ' && header.at(typeEnd) != '>')
        ++typeEnd;
    const QByteArray type = header.mid(open + 1, typeEnd - open - 1);
    if (type == "I" || type == "UI")
        return text;
    return lineEnd < 0 ? text : text.left(lineEnd + 1);
}

void AgwFrameReader::add(const QByteArray& bytes)
{
    if (m_broken)
        return;
    m_buffer += bytes;
    qsizetype at = 0;
    // Each pass needs a whole header before it reads the length. A frame whose data has not all
    // arrived ends the loop and waits in the buffer for the next add.
    while (m_buffer.size() - at >= AgwHeaderLength) {
        const char* header = m_buffer.constData() + at;
        const quint32 length = qFromLittleEndian<quint32>(header + 28);
        if (length > MaxDataLength) {
            m_broken = true;
            m_buffer.clear();
            return;
        }
        if (m_buffer.size() - at < AgwHeaderLength + static_cast<qsizetype>(length))
            break;
        const auto from = takeCall(header + 8);
        const auto to = takeCall(header + 18);
        if (from && to) {
            AgwFrame frame;
            frame.port = static_cast<unsigned char>(header[0]);
            frame.kind = header[4];
            frame.pid = static_cast<quint8>(header[6]);
            frame.callFrom = *from;
            frame.callTo = *to;
            frame.data = m_buffer.mid(at + AgwHeaderLength, length);
            // A full queue loses its oldest frame, so the newest traffic is kept.
            if (m_frames.size() >= MaxQueued) {
                m_frames.pop_front();
                ++m_dropped;
            }
            m_frames.push_back(std::move(frame));
        } else {
            ++m_refused;
        }
        at += AgwHeaderLength + static_cast<qsizetype>(length);
    }
    // Consumed frames are removed in one step after the loop, leaving only an incomplete tail.
    m_buffer.remove(0, at);
}

std::optional<AgwFrame> AgwFrameReader::next()
{
    if (m_frames.empty())
        return std::nullopt;
    AgwFrame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

void AgwFrameReader::clear()
{
    m_buffer.clear();
    m_frames.clear();
    // m_refused and m_dropped are not reset here, so they keep counting across connections.
    m_broken = false;
}

QString crLfEach(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

QString agwReceivedText(const QString& data, bool monitored)
{
    const QString crLf = QStringLiteral("\r\n");
    QString text = crLfEach(data);
    if (monitored) {
        // For a monitored frame, everything up to and including the first LF is the engine's
        // header line. Text with no LF is kept whole before it is trimmed.
        const qsizetype lf = text.indexOf(u'\n');
        if (lf >= 0)
            text = text.mid(lf + 1);
        text = trimBlanks(text);
    }
    if (text == crLf)
        text.clear();
    // For example, "DX de X\r\n\r\n" (11 characters) becomes "DX de X\r\n", while a bare
    // "\r\n\r\n" (4 characters) is left as it is.
    if (text.size() > 4 && text.endsWith(crLf + crLf))
        text.chop(2);
    return text;
}

}  // namespace spots
