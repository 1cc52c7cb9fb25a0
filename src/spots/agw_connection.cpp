// The AGW Packet Engine, reached over its TCP interface. Opening registers
// the station call and asks for monitored frames; frames arrive as TCP
// delivers them and wait in a bounded queue, from which each poll tick
// takes one. The operator connects to a cluster station with ":C CALL",
// disconnects with ":D", and typed lines go to the connected station. The
// line that answers a password prompt is never written to the diagnostics,
// nor the engine's copy of our frame that carries it (password_watch.h).

#include "app/app_state.h"
#include "log/same_text.h"
#include "platform/tcp_link.h"
#include "spots/agw_engine_address.h"
#include "spots/agw_frame.h"
#include "spots/password_watch.h"
#include "spots/spot_connection.h"
#include "spots/spot_feed.h"
#include "spots/spot_line.h"
#include "spots/spots_log.h"

namespace spots {

namespace {

const QString CrLf = QStringLiteral("\r\n");

/// The longest the goodbye to the engine may hold the program.
constexpr int GoodbyeMs = 500;

class AgwConnection final : public SpotConnection {
public:
    AgwConnection(SpotFeed& feed, app::AppState& state) : m_feed(feed), m_state(state)
    {
        QObject::connect(&m_link, &platform::TcpLink::connected, &m_feed, [this] { onConnected(); });
        QObject::connect(&m_link, &platform::TcpLink::received, &m_feed, [this](const QByteArray& bytes) {
            m_reader.add(bytes);
            if (m_reader.broken())
                lost(QStringLiteral("what the engine sent is no AGW frame"));
        });
        QObject::connect(&m_link, &platform::TcpLink::failed, &m_feed, [this](int number) {
            if (m_registered)
                lost(QStringLiteral("error %1").arg(number));
            else
                unreachable(QStringLiteral("error %1").arg(number));
        });
    }

    /// StartAgw. The engine is reached when the TCP connection completes.
    void open() override
    {
        m_call = trimBlanks(m_state.prefs.MyCall);
        if (m_call.isEmpty()) {
            m_feed.raiseAlert({SpotAlertKind::AgwNoStationCall, {}});
            return;
        }
        m_reader.clear();
        m_registered = false;
        m_passwords.reset();
        const AgwEngineAddress address = loadAgwEngineAddress(
            m_state.folders.programFile(QString::fromLatin1(AgwEngineAddress::FileName)));
        qCDebug(spotsLog).noquote() << "AGW engine: connecting to" << address.host << address.port << "as" << m_call;
        if (!m_link.connectTo(address.host, address.port))
            unreachable(QStringLiteral("no address to connect to"));
    }

    ~AgwConnection() override { closeEngine(); }

    /// Close Port's step: says goodbye to a connected station, then AGWClose.
    void close() override
    {
        disconnectStation();
        closeEngine();
    }

    /// The main window closes, or the program ends at once: the engine
    /// hears the same goodbye as from Close Port.
    void unload() override { closeEngine(); }

    [[nodiscard]] bool isOpen() const override { return m_link.isConnected(); }

    /// PollAgw: one frame per tick, and the burst ends with the tick.
    void poll() override
    {
        std::optional<AgwFrame> frame = m_reader.next();
        if (frame)
            handleFrame(*frame);
        m_feed.endBurst();
    }

    void sendTyped(const QString& text) override
    {
        if (m_feed.polling())
            sendAgwText(text);
    }

private:
    void onConnected()
    {
        // The engine delivers frames for a registered call, monitored
        // frames once asked.
        qCDebug(spotsLog).noquote() << "AGW engine: connected, registering" << m_call;
        m_registered = true;
        put('X', QString());
        put('m', QString());
        m_feed.startPolling();
        m_feed.appendMonitor(CrLf + QStringLiteral("** Successfully connected to AGW Packet Engine **") + CrLf
                             + CrLf);
    }

    void unreachable(const QString& why)
    {
        m_link.close();
        m_feed.raiseAlert({SpotAlertKind::AgwEngineUnreachable, {}});
        m_feed.stopListening();
        const QString blank = CrLf + CrLf;
        m_feed.appendMonitor(agwUnreachableText() + blank + agwDownloadLine() + blank
                             + QStringLiteral("- Run the Packet Engine software and configure it as described "
                                              "on the AGW Packet Engine website for your sound card or TNC.")
                             + blank + QStringLiteral("- Click Open from this program.") + blank);
        m_feed.reportFailure(QStringLiteral("AGW engine refused: ") + why, true);
        m_feed.close();
        m_feed.stopPolling();
    }

    /// The engine went away, or sent what is not AGW frames: the feed
    /// closes its connection so that the operator sees it and can reopen.
    void lost(const QString& why)
    {
        m_link.close();
        m_reader.clear();
        m_registered = false;
        if (!m_feed.connectedStation().isEmpty())
            m_feed.setConnectedStation(QString());
        m_feed.appendMonitor(CrLf + QStringLiteral("** Lost connection to AGW Packet Engine **"));
        m_feed.reportFailure(QStringLiteral("AGW engine lost: ") + why, false);
        m_feed.close();
        m_feed.trimMonitor();
        m_feed.raiseAlert({SpotAlertKind::AgwEngineLost, {}});
    }

    void disconnectStation()
    {
        if (m_feed.connectedStation().isEmpty())
            return;
        put('d', m_feed.connectedStation());
        m_feed.setConnectedStation(QString());
    }

    /// AGWClose, on every way out of an open connection: a station still
    /// connected hears a disconnect and the call is unregistered, both
    /// written before the socket closes, since the window (or the whole
    /// program) may go before the event loop runs again. Left connected,
    /// the engine would keep the link to the station up and the call
    /// registered. The wait is short, so a dead engine cannot hold the exit.
    void closeEngine()
    {
        if (m_link.isConnected()) {
            if (!m_feed.connectedStation().isEmpty())
                put('d', m_feed.connectedStation());
            if (m_registered)
                put('x', QString());
        }
        m_link.closeWithin(GoodbyeMs);
        m_reader.clear();
        m_registered = false;
    }

    /// AGWPutData: a frame from the station call to `to`; a hidden frame's
    /// data (a line that answers a password prompt) is not written to the
    /// diagnostics.
    void put(char kind, const QString& to, const QByteArray& data = {}, bool hidden = false)
    {
        AgwFrame frame;
        frame.kind = kind;
        frame.pid = kind == 'D' ? 0xF0 : 0;
        frame.callFrom = m_call;
        frame.callTo = to;
        frame.data = data;
        if (hidden)
            qCDebug(spotsLog).noquote() << "AGW sent" << QChar::fromLatin1(kind) << "to" << to << data.size()
                                        << "bytes, a line that answers a password prompt (not written)";
        else
            qCDebug(spotsLog) << "AGW sent" << QChar::fromLatin1(kind) << "to" << to << data;
        m_link.send(encodeAgwFrame(frame));
    }

    void sendAgwText(const QString& t)
    {
        const QString& connected = m_feed.connectedStation();
        if (t.startsWith(u':')) {
            const QString letter = t.mid(1, 1).toUpper();
            const QString argument = trimBlanks(t.mid(2));
            if (letter == u'D') {
                if (!connected.isEmpty())
                    put('d', connected);
            } else if (letter == u'C') {
                const QString call = argument.toUpper();
                if (call.isEmpty())
                    m_feed.raiseAlert({SpotAlertKind::AgwConnectWithoutCall, {}});
                else
                    put('C', call);  // the TCP interface needs no follow-up frame
            }
            return;
        }
        if (!connected.isEmpty()) {
            const QByteArray line = t.toLatin1();
            put('D', connected, line + '\r', m_passwords.hidesSent(line));
        }
    }

    void handleFrame(const AgwFrame& frame)
    {
        const QByteArray shown = m_passwords.received(frame.data);
        qCDebug(spotsLog) << "AGW received" << QChar::fromLatin1(frame.kind) << "from" << frame.callFrom << "to"
                          << frame.callTo << shown;
        // The engine's answer to the registration is not traffic.
        if (frame.kind == 'X')
            return;
        // A connect notice is 'C' on the wire.
        const char kind = frame.kind == 'C' ? 'c' : frame.kind;
        const QString sender = frame.callFrom;
        const QString& connected = m_feed.connectedStation();
        const bool fromConnected = !connected.isEmpty() && contactlog::sameText(connected, sender);
        // The monitored copy of an I-frame the connected station sends us
        // comes just before the connected data of that same frame. Its text
        // is the data's, so it adds nothing; shown, it would make every spot
        // in the data a repeat of it.
        if (frame.kind == 'I' && fromConnected && contactlog::sameText(frame.callTo, m_call))
            return;
        const QString data = receivedText(agwFrameText(frame));
        const QString full = crLfEach(QString(QChar::fromLatin1(kind)) + sender + u' ' + data);
        const QString text = agwReceivedText(data, connected.isEmpty());
        showUnits(text, fromConnected);
        const bool startsDx = text.startsWith(QStringLiteral("DX"), Qt::CaseInsensitive);
        if (connected.isEmpty() && !m_feed.listDxOnly() && !full.contains(QStringLiteral("DX "), Qt::CaseInsensitive)
            && !startsDx) {
            m_feed.appendMonitor(full);
            m_feed.trimMonitor();
        }
        handleNotice(kind, sender);
    }

    /// Every line of the text is a unit of its own, as a telnet or TNC line
    /// is: a frame may carry several spot lines.
    void showUnits(const QString& text, bool fromConnected)
    {
        const bool showConnected = fromConnected && !m_feed.listDxOnly();
        for (const QString& unit : crLfLines(text)) {
            const qsizetype dx = unit.indexOf(QStringLiteral("DX"), 0, Qt::CaseInsensitive);
            if (dx == 0 || dx == 1) {
                if (m_feed.isRepeatOfMonitor(unit))
                    continue;
                m_feed.appendMonitor(unit);
                const ClusterSpotLine spot = cutSpotLine(unit);
                m_feed.forwardSpot(spot.frequency, spot.call, unit);
                m_feed.trimMonitor();
            } else if (showConnected) {
                m_feed.appendMonitor(unit);
                m_feed.trimMonitor();
            }
        }
    }

    /// The engine's connected and disconnected notices.
    void handleNotice(char kind, const QString& sender)
    {
        const QString connected = m_feed.connectedStation();
        if (kind == 'd' && !connected.isEmpty() && contactlog::sameText(connected, sender)) {
            m_feed.raiseAlert({SpotAlertKind::AgwStationDisconnected, {}});
            m_feed.appendMonitor(CrLf + QStringLiteral("** Disconnected from ") + connected + QStringLiteral(" **")
                                 + CrLf);
            m_feed.trimMonitor();
            m_feed.setConnectedStation(QString());
        }
        if (kind == 'c' && m_feed.connectedStation().isEmpty()) {
            m_feed.setConnectedStation(sender);
            m_feed.appendMonitor(QStringLiteral("** Connected to ") + sender + QStringLiteral(" **"));
            m_feed.trimMonitor();
            m_feed.raiseAlert({SpotAlertKind::AgwStationConnected, {}});
        }
    }

    SpotFeed& m_feed;
    app::AppState& m_state;
    QString m_call;
    AgwFrameReader m_reader;
    bool m_registered = false;
    PasswordWatch m_passwords;
    platform::TcpLink m_link;
};

}  // namespace

std::unique_ptr<SpotConnection> makeAgwConnection(SpotFeed& feed, app::AppState& state)
{
    return std::make_unique<AgwConnection>(feed, state);
}

}  // namespace spots
