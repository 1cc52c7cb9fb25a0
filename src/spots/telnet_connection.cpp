// A DX cluster reached over TCP as a telnet user reaches it, at the host and
// port of the spot settings. The program sends nothing by itself: the
// cluster's login prompt shows in the monitor and the operator answers it
// through the send box. What arrives goes to the feed with the telnet
// negotiation removed; the feed cuts it into lines. A failure, the cluster
// closing the connection included, is shown in words and closes the feed's
// connection. The line that answers the cluster's password prompt is never
// written to the diagnostics (password_watch.h).

#include "platform/tcp_link.h"
#include "spots/password_watch.h"
#include "spots/spot_connection.h"
#include "spots/spot_feed.h"
#include "spots/spot_line.h"
#include "spots/spots_log.h"
#include "spots/telnet_text.h"

namespace spots {

namespace {

class TelnetConnection final : public SpotConnection {
public:
    explicit TelnetConnection(SpotFeed& feed) : m_feed(feed)
    {
        QObject::connect(&m_link, &platform::TcpLink::connected, &m_feed, [this] {
            qCDebug(spotsLog).noquote() << "telnet connected to" << m_link.host() << m_link.port();
        });
        QObject::connect(&m_link, &platform::TcpLink::received, &m_feed, [this](const QByteArray& bytes) {
            // The prompt is looked for, and an echo masked, in the text the
            // cluster means: a telnet command inside "Password" splits it
            // only on the wire.
            const TelnetData data = m_decoder.take(bytes);
            const QByteArray shown = m_passwords.received(data.bytes);
            qCDebug(spotsLog) << "telnet received" << blockWithDataShown(bytes, data, shown);
            m_feed.receiveTelnetBlock(receivedText(data.bytes));
        });
        QObject::connect(&m_link, &platform::TcpLink::failed, &m_feed, [this](int number) { onError(number); });
    }

    /// ConnectTelnet.
    void open() override
    {
        m_link.close();
        bool ok = false;
        const int port = m_feed.settings().TelnetPort.trimmed().toInt(&ok);
        const QString host = m_feed.settings().TelnetHost;
        if (!ok || !m_link.connectTo(host, port)) {
            qCWarning(spotsLog).noquote() << "telnet address refused:" << host << m_feed.settings().TelnetPort;
            return;
        }
        qCDebug(spotsLog).noquote() << "telnet connecting to" << host << port;
        m_decoder.reset();
        m_passwords.reset();
        m_feed.clearTelnetLines();
        m_feed.replaceMonitor(QStringLiteral("Attempting connection to: ") + m_link.host() + u':'
                              + QString::number(m_link.port()) + QStringLiteral("\r\n\r\n"));
        m_feed.startPolling();
    }

    void close() override { m_link.close(); }

    [[nodiscard]] bool isOpen() const override { return m_link.isConnected(); }

    /// SendTelnetText.
    void sendTyped(const QString& text) override
    {
        if (m_link.isConnected()) {
            const QByteArray line = text.toLatin1();
            const QByteArray bytes = line + "\r\n";
            if (m_passwords.hidesSent(line))
                qCDebug(spotsLog).noquote() << "telnet sent" << bytes.size()
                                            << "bytes, a line that answers a password prompt (not written)";
            else
                qCDebug(spotsLog) << "telnet sent" << bytes;
            m_link.send(bytes);
            return;
        }
        m_feed.appendMonitor(
            QStringLiteral("**  Connection not yet established.  Please wait a moment and try again.\r\n\r\n"));
        m_feed.trimMonitor();
    }

private:
    void onError(int number)
    {
        const QString text = socketErrorText(number);
        m_link.close();
        m_feed.appendMonitor(text);
        m_feed.reportFailure(QStringLiteral("telnet %1:%2 error %3: %4")
                                 .arg(m_link.host())
                                 .arg(m_link.port())
                                 .arg(number)
                                 .arg(text),
                             false);
        m_feed.close();
        m_feed.trimMonitor();
        m_feed.raiseAlert({SpotAlertKind::TelnetError, {}});
    }

    SpotFeed& m_feed;
    TelnetDecoder m_decoder;
    PasswordWatch m_passwords;
    platform::TcpLink m_link;
};

}  // namespace

std::unique_ptr<SpotConnection> makeTelnetConnection(SpotFeed& feed, app::AppState&)
{
    return std::make_unique<TelnetConnection>(feed);
}

}  // namespace spots
