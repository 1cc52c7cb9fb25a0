/*
 * Turns telnet blocks into data bytes by removing negotiation, masks a block's data bytes for the
 * diagnostics, and names socket error numbers. TelnetDecoder::take runs a small state machine
 * whose state stays in the decoder between calls, so it must be reset before a new connection's
 * first block. take also records, for each kept byte, its position in the block.
 * blockWithDataShown uses those positions to write masked bytes back into the raw block while the
 * negotiation stays in place.
 */
#include "spots/telnet_text.h"

#include "spots/spot_line.h"

#include <array>
#include <utility>

namespace spots {

namespace {
constexpr unsigned char IAC = 255;
constexpr unsigned char SB = 250;
constexpr unsigned char SE = 240;
constexpr unsigned char WILL = 251;  // WILL, WONT, DO, DONT: 251 to 254, one option byte follows
}  // namespace

// Because m_state outlives the call, an IAC that ends one block still swallows the option byte
// that starts the next.
TelnetData TelnetDecoder::take(const QByteArray& block)
{
    TelnetData data;
    data.bytes.reserve(block.size());
    data.at.reserve(static_cast<std::size_t>(block.size()));
    const auto keep = [&](char ch, qsizetype at) {
        data.bytes.append(ch);
        data.at.push_back(at);
    };
    for (qsizetype i = 0; i < block.size(); ++i) {
        const char ch = block.at(i);
        const auto b = static_cast<unsigned char>(ch);
        switch (m_state) {
        case State::Data:
            // A NUL in plain data is dropped here, before it reaches receivedText.
            if (b == IAC)
                m_state = State::Iac;
            else if (b != 0)
                keep(ch, i);
            break;
        // Trace for the block 'a', IAC, IAC, 'b': bytes becomes 'a', 0xFF, 'b' and at becomes {0,
        // 2, 3}, since the kept 0xFF is the second byte of its pair.
        case State::Iac:
            if (b == IAC) {
                keep(ch, i);
                m_state = State::Data;
            } else if (b >= WILL) {
                m_state = State::Option;
            } else if (b == SB) {
                m_state = State::Sub;
            } else {
                m_state = State::Data;  // a two-byte command (NOP, GA, AYT, ...)
            }
            break;
        case State::Option:
            m_state = State::Data;
            break;
        // Every byte of a sub-negotiation is dropped until IAC SE. IAC followed by any other byte
        // goes back to skipping.
        case State::Sub:
            if (b == IAC)
                m_state = State::SubIac;
            break;
        case State::SubIac:
            m_state = b == SE ? State::Data : State::Sub;
            break;
        }
    }
    return data;
}

QString TelnetDecoder::decode(const QByteArray& block)
{
    return receivedText(take(block).bytes);
}

QByteArray blockWithDataShown(const QByteArray& block, const TelnetData& data, const QByteArray& shown)
{
    QByteArray result = block;
    // Positions are matched index by index up to the shorter of data.bytes and shown. Only bytes
    // that differ are written back.
    for (qsizetype i = 0; i < data.bytes.size() && i < shown.size(); ++i) {
        if (shown.at(i) == data.bytes.at(i))
            continue;
        const qsizetype at = data.at[static_cast<std::size_t>(i)];
        result[at] = shown.at(i);
        // A doubled IAC is one data byte: both of its bytes are masked.
        if (static_cast<unsigned char>(block.at(at)) == IAC && at > 0)
            result[at - 1] = shown.at(i);
    }
    return result;
}

QString socketErrorText(int number)
{
    static const std::array<std::pair<int, const char*>, 30> texts{{
        {7, "ERROR: Out of memory."},
        {380, "ERROR: The property value is invalid."},
        {383, "ERROR: The property is read-only."},
        {394, "ERROR: The property can't be read."},
        {1004, "ERROR: The operation was canceled."},
        {10014, "ERROR: The requested address is a broadcast address, but flag is not set."},
        {10035, "ERROR: Socket is non-blocking and the specified operation will block."},
        {10036, "ERROR: A blocking Winsock operation in progress."},
        {10037, "ERROR: The operation is completed. No blocking operation in progress"},
        {10038, "ERROR: The descriptor is not a socket."},
        {10040, "ERROR: The datagram is too large to fit into the buffer and is truncated."},
        {10043, "ERROR: The specified port is not supported."},
        {10048, "ERROR: Address in use."},
        {10049, "ERROR: Address not available from the local machine."},
        {10050, "ERROR: Network subsystem failed."},
        {10051, "ERROR: The network cannot be reached from this host at this time."},
        {10052, "ERROR: Connection has timed out when SO_KEEPALIVE is set."},
        {10053, "ERROR: Connection is aborted due to timeout or other failure."},
        {10054, "ERROR: The connection is reset by remote side.!"},
        {10055, "ERROR: No buffer space is available."},
        {10056, "ERROR: Socket is already connected."},
        {10057, "ERROR: Socket is not connected."},
        {10058, "ERROR: Socket has been shut down."},
        {10060, "ERROR: Socket has been shut down."},
        {10061, "ERROR: Connection is forcefully rejected."},
        {10093, "ERROR: WinsockInit should be called first."},
        {11001, "ERROR: Authoritative answer: Host not found."},
        {11002, "ERROR: Non-Authoritative answer: Host not found."},
        {11003, "ERROR: Non-recoverable errors."},
        {11004, "ERROR: Valid name, no data record of requested type."},
    }};
    // A linear search over the table. A number not in the table still gets a message naming it.
    for (const auto& [n, text] : texts)
        if (n == number)
            return QString::fromLatin1(text);
    return QStringLiteral("Error number ") + QString::number(number);
}

}  // namespace spots
