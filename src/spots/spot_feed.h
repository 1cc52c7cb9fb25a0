#pragma once
// The spot feed: DX spotting's session with its source. It owns the
// connections (a TNC on a serial port, a telnet cluster, the AGW Packet
// Engine), the spot settings they open with (PackSpot.txt), the poll timer,
// the line assembly, the monitor's text and whether it is listening, and it
// says what happened by its signals alone: a spot, the end of a burst, a
// change of the monitor, opened and closed, a failure and its reason, an
// alert for the operator, a station connected. The spotting window edits
// the settings, shows the monitor, tells the alerts and asks the feed to
// open and close; the spot display takes the feed's spots.
//
// SpotsSubsystem owns it for the whole run, as RadioControl owns the rig
// session: it is made with its connections when the program starts, and
// shutDown() ends it for good when the main window closes or the program
// ends, whether or not the spotting window was ever opened. It opens only
// when asked (the window's load opens the saved connection).
//
// The class is spread over two files by concern:
//   spot_feed.cpp        settings, connections, Open and Close Port, the timer
//   spot_feed_lines.cpp  the monitor and the road of received text

#include "platform/safe_file.h"
#include "platform/settings_values.h"
#include "spots/line_assembler.h"
#include "spots/spot_connection.h"
#include "spots/spot_line.h"
#include "spots/spot_settings.h"
#include "spots/spotting_alerts.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace app {
struct AppState;
}

namespace spots {

class SpotFeed : public QObject {
    Q_OBJECT
public:
    /// Makes the feed and one connection of each kind that has one, by
    /// connections; they live as long as the feed. state gives the program
    /// folder PackSpot.txt is in.
    SpotFeed(app::AppState& state, const ConnectionFactory& connections, QObject* parent = nullptr);
    ~SpotFeed() override;

    // ----- settings -------------------------------------------------------
    /// The settings the connections open with: the kind by name, the TNC's
    /// serial choices as its last open or the file left them, the cluster's
    /// host and port as the spotting window's boxes show them.
    [[nodiscard]] SpotSettings& settings() { return m_settings; }
    /// PackSpot.txt in the program folder.
    [[nodiscard]] QString settingsFilePath() const;
    /// Reads PackSpot.txt into the settings; none when it cannot be read at
    /// all (missing, or no file).
    std::optional<platform::SettingsFileReading> readSettingsFile();
    /// Writes the settings to PackSpot.txt.
    platform::FileWriteResult writeSettingsFile();
    /// The chosen kind; null while the name is empty or names no kind.
    [[nodiscard]] const SpotKind* kind() const;
    /// True when "None" is chosen (an empty or unknown name is not "None").
    [[nodiscard]] bool sourceIsNone() const;
    /// "List DX Only": only spots reach the monitor.
    void setListDxOnly(bool on) { m_listDxOnly = on; }
    [[nodiscard]] bool listDxOnly() const { return m_listDxOnly; }

    // ----- the connections ------------------------------------------------
    /// The connection of a kind other than "None".
    [[nodiscard]] SpotConnection& connection(ConnectionKind kind);
    /// Open Port: the monitor starts afresh, a serial port is let go, the
    /// feed listens (unless "None" is chosen) and the chosen kind opens.
    /// Nothing once the feed has ended.
    void open();
    /// Close Port, only while listening: the chosen kind's connection closes
    /// (and any other still open), and the poll timer stops.
    void close();
    /// Ends the feed for good: the main window closes, or the program ends
    /// at once. Every connection says goodbye and closes, and the poll timer
    /// stops. It may come while a connection waits in the middle of a step
    /// (a box the window shows for its alert): the connections stay, so that
    /// the step returns into them and ends.
    void shutDown();
    [[nodiscard]] bool isShutDown() const { return m_shutDown; }
    /// True from Open Port (any kind but "None") until Close Port, or until
    /// a source that cannot start stops it (stopListening).
    [[nodiscard]] bool listening() const { return m_listening; }
    void stopListening();
    /// Enter in the send box: the chosen kind sends the text its way.
    void sendTyped(const QString& text);
    /// True while Esc or Ctrl+C sends a command-mode character: the chosen
    /// kind takes one and its port is open.
    [[nodiscard]] bool takesCommandCharacter() const;
    void sendCommandCharacter(char code);
    /// The piece of the send box's text to send now, for a kind that sends
    /// as the operator types: while polling, a text of more than 70
    /// characters that ends with a blank goes without that blank.
    [[nodiscard]] std::optional<QString> pieceToSend(const QString& typed) const;

    /// The AGW Packet Engine's connected station; empty when none.
    [[nodiscard]] const QString& connectedStation() const { return m_connectedStation; }
    void setConnectedStation(const QString& call);

    /// A connection failed: its words are in the monitor already; the
    /// failure is logged and told with its reason (failed). mustBeSeen: the
    /// operator must see the spotting window (a port or an engine that
    /// cannot be opened).
    void reportFailure(const QString& reason, bool mustBeSeen);
    /// What the operator must hear or read now: told by alertRaised.
    void raiseAlert(const SpotAlert& alert);

    // ----- the poll timer -------------------------------------------------
    void startPolling();
    void stopPolling();
    /// True while the poll timer runs (from a source's opening to Close
    /// Port or a failure).
    [[nodiscard]] bool polling() const;
    /// The tick: the chosen kind polls, and the periodic band-map redraw is
    /// asked for (bandMapRedrawDue) on the 361st tick after the last spot or
    /// redraw.
    void onPollTick();

    // ----- the monitor (spot_feed_lines.cpp) --------------------------------
    [[nodiscard]] const QString& monitorText() const { return m_monitor; }
    /// The caret (selection start) of the monitor.
    [[nodiscard]] qsizetype monitorCaret() const { return m_monitorCaret; }
    void replaceMonitor(const QString& text, qsizetype caret = 0);
    void appendMonitor(const QString& text);
    /// Caps the monitor at 10,000 characters (the last 9,000 stay) and
    /// scrolls it to its end.
    void trimMonitor();
    [[nodiscard]] bool isRepeatOfMonitor(const QString& unit) const;

    // ----- received text (spot_feed_lines.cpp) ------------------------------
    /// One spot: frequency and call as cut from the line, and the line.
    void forwardSpot(const QString& frequency, const QString& call, const QString& line);
    /// Text read from the TNC: cut into lines, each run through the repeat
    /// test, the monitor and the spot hand-off.
    void receiveTncText(const QString& received);
    /// One block from the telnet cluster (negotiation removed): shown as it
    /// came, so a prompt without a line end shows too, and cut into whole
    /// lines, each tested for a spot.
    void receiveTelnetBlock(const QString& block);
    /// A new telnet connection: a line left unfinished by the last one is
    /// forgotten.
    void clearTelnetLines() { m_telnetLines.clear(); }
    /// A burst of received text has been handled.
    void endBurst() { emit burstEnded(); }

signals:
    /// A spot line: its frequency (kHz as the line gives it), call and record.
    void spotReceived(const spots::ClusterSpotLine& spot);
    /// The spots of a burst have all been told, so what they still owe the
    /// main window (their list rows) can be done before anything else.
    void burstEnded();
    void monitorChanged();
    /// Listening began (Open Port with a kind other than "None").
    void opened();
    /// Listening ended (Close Port, or a source that could not start).
    void closed();
    /// A connection failed, for the reason given (the log's words on it);
    /// mustBeSeen: the spotting window comes up if it is hidden.
    void failed(const QString& reason, bool mustBeSeen);
    /// The operator is to hear or read this now (tellAlert): emitted at the
    /// moment in the connection's steps where the beep or the box belongs.
    void alertRaised(const spots::SpotAlert& alert);
    /// The AGW Packet Engine's connected station changed; empty for none.
    void stationChanged(const QString& call);
    /// About two minutes without a spot: the band map may redraw its ages.
    void bandMapRedrawDue();

private:
    [[nodiscard]] SpotConnection* chosenConnection() const;
    void processTncLine(const QString& line);

    app::AppState& m_state;
    SpotSettings m_settings;
    /// By kind, in the table's order; null for "None".
    std::vector<std::unique_ptr<SpotConnection>> m_connections;
    QTimer* m_pollTimer = nullptr;
    LineAssembler m_tncLines;  ///< TncLineBuffer
    LineAssembler m_telnetLines;
    QString m_monitor;
    qsizetype m_monitorCaret = 0;
    QString m_connectedStation;
    /// Poll ticks since the last spot hand-off or periodic redraw.
    int m_ticksSinceSpotOrRedraw = 0;
    bool m_listening = false;
    bool m_listDxOnly = false;
    bool m_shutDown = false;
};

}  // namespace spots
