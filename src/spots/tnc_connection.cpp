// A packet TNC on a serial port. The port opens with the settings the feed
// holds (the window's option groups as Open Port read them) and the lines
// down, then raises the line that powers the TNC; each poll tick reads what
// arrived and the feed cuts it into lines. Typed text goes out with a CR;
// Esc or Ctrl+C sends the command-mode character through writeRaw. The line
// that answers a password prompt is never written to the diagnostics, nor
// the TNC's echo of it (password_watch.h). A TNC whose device goes away
// while the port is open (its USB adapter pulled out) is a failure the
// diagnostics name once; the monitor stays quiet, as for any read that
// fails.

#include "app/app_state.h"
#include "platform/serial_link.h"
#include "spots/password_watch.h"
#include "spots/spot_connection.h"
#include "spots/spot_feed.h"
#include "spots/spot_line.h"
#include "spots/spots_log.h"

namespace spots {

namespace {

class TncConnection final : public SpotConnection {
public:
    TncConnection(SpotFeed& feed, platform::Hardware& hardware) : m_feed(feed), m_hardware(hardware) {}

    /// OpenTncPort, with the settings Open Port read from the option groups.
    void open() override
    {
        close();
        const SpotSettings& s = m_feed.settings();
        platform::SerialSettings serial;
        bool ok = false;
        serial.baudRate = s.Baud.trimmed().toInt(&ok);
        const int dataBits = s.DataBits.trimmed().toInt();
        const QString parity = s.Parity.trimmed().toUpper();
        const QString stop = s.StopBits.trimmed();
        if (!ok || serial.baudRate <= 0 || (dataBits != 7 && dataBits != 8) || parity.size() != 1
            || !QStringLiteral("NOE").contains(parity) || (stop != u'1' && stop != u'2'))
            return fail();
        serial.dataBits = dataBits;
        serial.parity = parity.at(0).toLatin1();
        serial.stopBits = stop.toInt();
        // Handshaking codes: 1 none, 2 XON/XOFF, 3 RTS/CTS, 4 both.
        serial.rtsCts = s.Handshaking == 3 || s.Handshaking == 4;
        serial.xonXoff = s.Handshaking == 2 || s.Handshaking == 4;
        // Held only once opened: a port the rig or a keyer holds is refused,
        // and closing this connection must not close it under them.
        platform::SerialLink& link = m_hardware.serial(s.Port);
        if (!link.open(s.Port, serial, QStringLiteral("the spotting window's TNC")))
            return fail(link.errorText());
        m_link = &link;
        m_goneNoted = false;
        m_passwords.reset();
        qCDebug(spotsLog).noquote() << "TNC port" << s.Port << "opened:" << s.Baud << s.Parity << s.DataBits
                                    << s.StopBits << "handshaking" << s.Handshaking << "power" << s.Power;
        const QString power = s.Power.trimmed().toUpper();
        bool powered = true;
        if (power == u'R')
            powered = m_link->setRts(true);
        else if (power == u'D')
            powered = m_link->setDtr(true);
        if (m_link->isOpen())
            m_feed.startPolling();
        m_feed.appendMonitor(QStringLiteral("** TNC Serial Port Open **\r\n\r\n"));
        // A pty or an adapter without modem lines cannot power the TNC.
        if (!powered) {
            qCWarning(spotsLog).noquote() << "TNC power line:" << m_link->lastLineErrorText();
            m_feed.appendMonitor(QStringLiteral("** ") + m_link->lastLineErrorText() + QStringLiteral(" **\r\n\r\n"));
        }
    }

    void close() override
    {
        if (m_link && m_link->isOpen()) {
            m_link->close();
            qCDebug(spotsLog) << "TNC port closed";
        }
        m_link = nullptr;
    }

    /// Open Port lets go of the serial port whichever kind it opens.
    void releasePort() override
    {
        if (isOpen())
            close();
    }

    [[nodiscard]] bool isOpen() const override { return m_link && m_link->isOpen(); }

    /// PollTncInput: everything that arrived since the last tick.
    void poll() override
    {
        if (!isOpen())
            return;
        const QByteArray bytes = m_link->readAll();
        if (m_link->deviceGone())
            noteGone();
        if (bytes.isEmpty())
            return;
        const QByteArray shown = m_passwords.received(bytes);
        qCDebug(spotsLog) << "TNC received" << shown;
        m_feed.receiveTncText(receivedText(bytes));
    }

    void sendTyped(const QString& text) override
    {
        if (!isOpen())
            return;
        const QByteArray line = text.toLatin1();
        if (!m_passwords.hidesSent(line))
            return writeRaw(line + '\r');
        qCDebug(spotsLog).noquote() << "TNC sent" << line.size() + 1
                                    << "bytes, a line that answers a password prompt (not written)";
        if (!m_link->write(line + '\r'))
            noteGone();
    }

    void writeRaw(const QByteArray& bytes) override
    {
        if (!isOpen())
            return;
        qCDebug(spotsLog) << "TNC sent" << bytes;
        if (!m_link->write(bytes))
            noteGone();
    }

private:
    /// The device stopped answering while open: said once for this opening,
    /// however many ticks find it gone.
    void noteGone()
    {
        if (m_goneNoted)
            return;
        m_goneNoted = true;
        qCWarning(spotsLog).noquote() << "TNC port" << m_link->portNumber() << "lost:" << m_link->errorText();
    }

    /// why: the port's own word on it (who holds it, or the device and the
    /// system's reason); empty when the settings themselves were refused.
    void fail(const QString& why = {})
    {
        const SpotSettings& s = m_feed.settings();
        const QString reason = QStringLiteral("TNC port %1 refused: %2")
                                   .arg(s.Port)
                                   .arg(why.isEmpty() ? QStringLiteral("the settings %1,%2,%3,%4")
                                                            .arg(s.Baud, s.Parity, s.DataBits, s.StopBits)
                                                      : why);
        m_feed.appendMonitor(QStringLiteral("** Unable to open TNC Serial Port **\r\n\r\n"));
        m_feed.raiseAlert({SpotAlertKind::TncPortRefused, why});
        // An open at load finds the window hidden: the operator must see why.
        m_feed.reportFailure(reason, true);
        m_feed.close();
        m_feed.stopPolling();
    }

    SpotFeed& m_feed;
    platform::Hardware& m_hardware;
    platform::SerialLink* m_link = nullptr;
    bool m_goneNoted = false;
    PasswordWatch m_passwords;
};

}  // namespace

std::unique_ptr<SpotConnection> makeTncConnection(SpotFeed& feed, app::AppState& state)
{
    return std::make_unique<TncConnection>(feed, state.hardware);
}

}  // namespace spots
