/*
 * Parses a port settings string and drives the rig's serial link, which comes from the shared
 * hardware layer: opening, closing with or without keeping the port, writing and reading. Bytes
 * are pulled from the link on each readyRead and kept as timestamped pieces, capped at four frame
 * buffers; readAll and takeArrivals drain them. Each write pushes forward the time the line falls
 * idle by the port's character time, and outputPending turns the time left into a character count.
 * A link counts as the rig's only while its connection matches the one recorded at open, so a link
 * reopened elsewhere is not read, written or closed here.
 */
#include "radio/rig_port.h"

#include "platform/hardware.h"
#include "platform/line_recorder.h"
#include "radio/radio_log.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace radio {

std::optional<platform::SerialSettings> parsePortSettings(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // Example: "4800,N,8,2" gives baud 4800, parity 'N', 8 data bits and 2 stop bits; "4800,N,8"
    // fails on the part count.
    if (parts.size() != 4)
        return std::nullopt;
    platform::SerialSettings s;
    bool ok = false;
    s.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baudRate <= 0)
        return std::nullopt;
    const QString parity = parts[1].trimmed().toUpper();
    // The size check runs first, so an empty part fails here. A lower-case "n" passes as 'N'.
    if (parity.size() != 1 || !QStringLiteral("NOEMS").contains(parity))
        return std::nullopt;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return std::nullopt;
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = 1;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = 1.5;
    else if (stop == QLatin1String("2"))
        s.stopBits = 2;
    else
        return std::nullopt;
    return s;
}

bool RigPort::open(int port, const QString& settings, bool rtsHandshake, QString& error)
{
    // What was open stays the rig's until the new port is.
    if (m_link)
        closeKeepingPort();
    platform::SerialLink& link = m_hardware.serial(port);
    // A different port releases the kept one, so at most one link is kept. The same port stays
    // kept until the open succeeds and clears m_kept, so a failed open leaves it kept.
    if (m_kept && m_kept != &link) {
        m_kept->release();
        m_kept = nullptr;
    }
    auto parsed = parsePortSettings(settings);
    if (!parsed) {
        error = QObject::tr("Invalid port settings \"%1\"").arg(settings);
        return false;
    }
    parsed->rtsCts = rtsHandshake;
    parsed->dtrOn = false;
    parsed->rtsOn = false;
    if (!link.open(port, *parsed, QStringLiteral("the rig interface"))) {
        error = link.errorText();
        return false;
    }
    qCDebug(radioLog).noquote() << "rig port" << port << "opened:" << link.devicePath()
                                << settings + (rtsHandshake ? QStringLiteral(", RTS/CTS handshaking") : QString());
    m_portNumber = port;
    m_kept = nullptr;
    m_link = &link;
    m_connection = link.connection();
    // Each open connects afresh; closeKeepingPort disconnects, so a reopen never leaves two
    // connections.
    m_readyRead = QObject::connect(&link, &platform::SerialLink::readyRead, [this] { collect(); });
    // Start bit, data bits, a parity bit unless 'N', and stop bits. For 4800,N,8,2 that is 11
    // bits, about 2,291,667 ns per character.
    const double bits = 1 + parsed->dataBits + (parsed->parity == 'N' ? 0 : 1) + parsed->stopBits;
    m_nsPerChar = bits * 1e9 / parsed->baudRate;
    m_lineFreeAtNs = 0;
    return true;
}

void RigPort::close()
{
    closeKeepingPort();
    if (m_kept)
        m_kept->release();
    m_kept = nullptr;
}

void RigPort::closeKeepingPort()
{
    QObject::disconnect(m_readyRead);
    if (m_link) {
        // A link closed under the rig and opened since by another part is
        // no longer the rig's to close or keep.
        if (m_link->connection() == m_connection) {
            qCDebug(radioLog).noquote() << "rig port" << m_portNumber << "closed";
            // Only the rig's own connection is closed and kept here. A link that others reopened
            // is dropped from m_link without being touched.
            m_link->closeKeepingHolder();
            m_kept = m_link;
        }
    }
    m_link = nullptr;
    m_connection = 0;
    m_arrivals.clear();
    m_arrivedSize = 0;
}

void RigPort::collect()
{
    if (!isOpen())
        return;
    QByteArray bytes = m_link->readAll();
    if (bytes.isEmpty())
        return;
    // A port nobody reads (polling stopped) keeps only its latest bytes.
    constexpr qsizetype Kept = 4 * FrameBuffer::Capacity;
    m_arrivedSize += bytes.size();
    m_arrivals.push_back({platform::monotonicNs(), std::move(bytes)});
    // Oldest pieces go first, but the newest always stays, even when it alone is larger than Kept.
    while (m_arrivedSize > Kept && m_arrivals.size() > 1) {
        m_arrivedSize -= m_arrivals.front().bytes.size();
        m_arrivals.erase(m_arrivals.begin());
    }
}

std::vector<ArrivedBytes> RigPort::takeArrivals()
{
    collect();
    // The size is reset together with the vector, so the cap counts only bytes not yet taken.
    m_arrivedSize = 0;
    return std::exchange(m_arrivals, {});
}

bool RigPort::isOpen() const { return m_link && m_link->isOpen() && m_link->connection() == m_connection; }

bool RigPort::write(const QByteArray& bytes, Traffic traffic)
{
    if (!isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    if (traffic == Traffic::Logged)
        qCDebug(radioLog).noquote() << "rig port" << m_portNumber << "sent" << bytes.size()
                                    << "bytes:" << bytesForLog(bytes, m_logInHex);
    if (!m_link->write(bytes)) {
        qCWarning(radioLog).noquote() << "rig port" << m_portNumber << "write failed:" << m_link->errorText();
        return false;
    }
    const std::int64_t now = platform::monotonicNs();
    // The max queues a write behind output still going out. An idle line starts from now. For
    // example, 10 bytes at 4800,N,8,2 add about 22.9 ms.
    m_lineFreeAtNs = std::max(m_lineFreeAtNs, now) +
                     static_cast<std::int64_t>(m_nsPerChar * static_cast<double>(bytes.size()));
    return true;
}

QByteArray RigPort::readAll()
{
    QByteArray all;
    for (const ArrivedBytes& piece : takeArrivals())
        all += piece.bytes;
    return all;
}

void RigPort::discardInput()
{
    // Only what arrived: the output still going out is left to finish.
    const QByteArray dropped = readAll();
    if (!dropped.isEmpty())
        qCDebug(radioLog).noquote() << "rig port" << m_portNumber << "dropped" << dropped.size()
                                    << "bytes unread:" << bytesForLog(dropped, m_logInHex);
}

QString RigPort::forLog(const QByteArray& bytes) const
{
    if (bytes.isEmpty())
        return QStringLiteral("nothing");
    return QString::number(bytes.size()) + QStringLiteral(" bytes: ") + bytesForLog(bytes, m_logInHex);
}

std::optional<int> RigPort::outputPending() const
{
    if (!isOpen())
        return std::nullopt;
    const std::int64_t left = m_lineFreeAtNs - platform::monotonicNs();
    // A zero character time means an idle line; the check also keeps the division below from
    // dividing by zero.
    if (left <= 0 || m_nsPerChar <= 0)
        return 0;
    // The count is rounded up. For example, 5 ms left at 2,291,667 ns per character gives
    // ceil(2.18) = 3.
    return static_cast<int>(std::ceil(static_cast<double>(left) / m_nsPerChar));
}

// While the port is closed, this returns false without touching the link.
bool RigPort::setDtr(bool on) { return isOpen() && m_link->setDtr(on); }

bool RigPort::setRts(bool on) { return isOpen() && m_link->setRts(on); }

}  // namespace radio
