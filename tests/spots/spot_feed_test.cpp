// The spot feed on its own, with no window at all: it opens the source its
// settings name, tells its spots, bursts, failures, openings and closings
// by its signals, and writes what it sent and received to the "zqp.spots"
// log when that is switched on. Then the feed under the spotting window,
// living on while the window is closed and opened again.

#include "line_server.h"
#include "spot_test_helpers.h"
#include "spotting_fixture.h"
#include "spots/spot_connection_kinds.h"
#include "spots/spot_feed.h"
#include "spots/spots_log.h"
#include "support/pty_peer.h"
#include "support/test_support.h"

#include <QCloseEvent>
#include <QDir>
#include <QLoggingCategory>
#include <gtest/gtest.h>

using namespace spots_testing;
using testing_support::waitUntil;

namespace {

/// Everything the feed tells, in order, as text.
struct FeedEvents {
    explicit FeedEvents(spots::SpotFeed& feed)
    {
        using spots::SpotFeed;
        QObject::connect(&feed, &SpotFeed::spotReceived, &feed, [this](const spots::ClusterSpotLine& s) {
            told << QStringLiteral("spot:%1@%2").arg(s.call, s.frequency);
            spots.push_back(s);
        });
        QObject::connect(&feed, &SpotFeed::burstEnded, &feed, [this] { told << QStringLiteral("burst"); });
        QObject::connect(&feed, &SpotFeed::opened, &feed, [this] { told << QStringLiteral("opened"); });
        QObject::connect(&feed, &SpotFeed::closed, &feed, [this] { told << QStringLiteral("closed"); });
        QObject::connect(&feed, &SpotFeed::failed, &feed, [this](const QString& reason, bool mustBeSeen) {
            told << QStringLiteral("failed");
            failures << reason;
            seen = mustBeSeen;
        });
        QObject::connect(&feed, &SpotFeed::bandMapRedrawDue, &feed, [this] { ++redraws; });
    }
    QStringList told;
    std::vector<spots::ClusterSpotLine> spots;
    QStringList failures;
    bool seen = false;
    int redraws = 0;  ///< band-map redraws asked for
};

/// A feed with the program's own connections in a program folder of its own;
/// its alerts are told as the spotting window tells them.
struct FeedFixture {
    FeedFixture()
    {
        QObject::connect(&feed, &spots::SpotFeed::alertRaised, &feed,
                         [this](const spots::SpotAlert& alert) { spots::tellAlert(alert, fx.state.services); });
    }
    testing_support::ProgramFolderFixture fx;
    spots::SpotFeed feed{fx.state, spots::programConnections(fx.state)};
    FeedEvents events{feed};
};

/// What the "zqp.spots" category writes while it lives, with its debug
/// messages switched on as QT_LOGGING_RULES would switch them on.
class CapturedLog {
public:
    CapturedLog()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&CapturedLog::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("zqp.spots.debug=true"));
    }
    ~CapturedLog()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    /// The lines that contain every one of the words.
    [[nodiscard]] QStringList with(std::initializer_list<const char*> words) const
    {
        QStringList found;
        for (const QString& line : m_lines) {
            bool all = true;
            for (const char* w : words)
                all = all && line.contains(QLatin1String(w));
            if (all)
                found << line;
        }
        return found;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (s_lines && QLatin1String(context.category) == QLatin1String("zqp.spots"))
            *s_lines << text;
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

QByteArray spotBytes(const char* kHz, const char* call)
{
    return clusterLine(QStringLiteral("W3LPL"), QString::fromLatin1(kHz), QString::fromLatin1(call)).toLatin1()
           + "\r\n";
}

}  // namespace

TEST(SpotFeed, ATelnetClusterOpenedFromTheSettingsToldThroughItsSignalsAlone)
{
    FeedFixture f;
    LineServer server;
    spots::SpotSettings& s = f.feed.settings();
    s.ConnectionType = QStringLiteral("telnet");
    s.TelnetHost = QStringLiteral("127.0.0.1");
    s.TelnetPort = QString::number(server.port());
    f.feed.open();
    EXPECT_TRUE(f.feed.listening());
    EXPECT_TRUE(f.feed.polling());
    EXPECT_EQ(f.events.told, QStringList{QStringLiteral("opened")});
    EXPECT_EQ(f.feed.monitorText(), QStringLiteral("Attempting connection to: 127.0.0.1:%1\r\n\r\n").arg(server.port()));
    ASSERT_TRUE(server.accept());

    server.write("login: ");
    ASSERT_TRUE(waitUntil([&] { return f.feed.monitorText().endsWith(QStringLiteral("login: ")); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return f.feed.connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));
    f.feed.sendTyped(QStringLiteral("W1AW"));
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("W1AW\r\n"));

    // Two spots in one segment: each told as it is cut, then the burst's end.
    // The poll timer waits meanwhile and the feed is ticked by hand, so that
    // only the hand's ticks count towards the band map's redraw.
    f.feed.stopPolling();
    f.feed.onPollTick();
    f.events.told.clear();
    server.write("Hello W1AW\r\n" + spotBytes("14025.0", "JA1ABC") + spotBytes("7012.5", "VK2AB"));
    ASSERT_TRUE(waitUntil([&] { return f.events.spots.size() == 2; }, 5000));
    EXPECT_EQ(f.events.told.filter(QStringLiteral("spot:")),
              (QStringList{QStringLiteral("spot:JA1ABC@14025.0"), QStringLiteral("spot:VK2AB@7012.5")}));
    EXPECT_EQ(f.events.told.back(), QStringLiteral("burst"));
    EXPECT_TRUE(f.events.spots[0].record.startsWith(QStringLiteral("de W3LPL:")));
    EXPECT_TRUE(f.events.spots[0].record.endsWith(QStringLiteral("1804Z\r\n")));
    // The hand-off starts the count towards the band map's redraw afresh.
    const int redraws = f.events.redraws;
    for (int i = 0; i < 360; ++i)
        f.feed.onPollTick();
    EXPECT_EQ(f.events.redraws, redraws);
    f.feed.onPollTick();
    EXPECT_EQ(f.events.redraws, redraws + 1);
    f.feed.startPolling();

    // The cluster goes: the failure is told with its words, then the close.
    f.events.told.clear();
    server.m_peer->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return !f.feed.listening(); }, 5000));
    EXPECT_EQ(f.events.told, (QStringList{QStringLiteral("failed"), QStringLiteral("closed")}));
    EXPECT_TRUE(f.events.failures.front().endsWith(QStringLiteral("ERROR: The connection is reset by remote side.!")))
        << f.events.failures.front().toStdString();
    EXPECT_FALSE(f.events.seen);
    EXPECT_FALSE(f.feed.polling());
    EXPECT_TRUE(f.feed.monitorText().endsWith(QStringLiteral("\r\n\r\n** Port Closed **")));
}

TEST(SpotFeed, ATncTakesItsPortFromTheSettingsAndLetsItGoOnClose)
{
    testing_support::PtyEmulator tnc;
    ASSERT_TRUE(tnc.isOk());
    FeedFixture f;
    testing_support::pointSerialPortAt(2, tnc.devicePath());
    spots::SpotSettings& s = f.feed.settings();
    s.ConnectionType = QStringLiteral("TNC");
    s.Port = 2;
    s.Baud = QStringLiteral("9600");
    s.Parity = QStringLiteral("N");
    s.DataBits = QStringLiteral("8");
    s.StopBits = QStringLiteral("1");
    s.Power = QStringLiteral("N");
    s.Handshaking = 1;
    f.feed.open();
    ASSERT_TRUE(f.feed.connection(spots::ConnectionKind::Tnc).isOpen());
    EXPECT_EQ(f.feed.monitorText(),
              QStringLiteral("** Attempting to Open Port **\r\n\r\n** TNC Serial Port Open **\r\n\r\n"));
    EXPECT_TRUE(f.feed.polling());

    // Esc's command character and a typed line, as they go on the wire.
    ASSERT_TRUE(f.feed.takesCommandCharacter());
    f.feed.sendCommandCharacter('\x03');
    f.feed.sendTyped(QStringLiteral("C DXC"));
    EXPECT_TRUE(tnc.waitForReceived([](const QByteArray& b) { return b == "\x03" "C DXC\r"; }, 5000));

    // A spot split over two reads is told once its line ends.
    const QByteArray line = spotBytes("21074.0", "ZS6ABC");
    tnc.send(line.left(20));
    ASSERT_TRUE(tnc.waitUntilSent(5000));
    (void)waitUntil([&] { f.feed.onPollTick(); return false; }, 300);
    EXPECT_TRUE(f.events.spots.empty());
    tnc.send(line.mid(20));
    ASSERT_TRUE(waitUntil([&] { f.feed.onPollTick(); return !f.events.spots.empty(); }, 5000));
    EXPECT_EQ(f.events.spots.front().call, QStringLiteral("ZS6ABC"));

    // Close Port lets the port go: another part of the program may take it.
    f.feed.close();
    EXPECT_FALSE(f.feed.listening());
    EXPECT_FALSE(f.feed.takesCommandCharacter());
    EXPECT_FALSE(f.fx.state.hardware.serial(2).isOpen());
    EXPECT_EQ(f.events.told.filter(QStringLiteral("closed")).size(), 1);
}

TEST(SpotFeed, SourcesThatCannotStartAreToldAsFailuresTheOperatorMustSee)
{
    // A TNC port no line of serialports.txt names.
    {
        FeedFixture f;
        f.feed.settings().ConnectionType = QStringLiteral("TNC");
        f.feed.settings().Port = 7;
        f.feed.settings().Baud = QStringLiteral("9600");
        f.feed.settings().Parity = QStringLiteral("N");
        f.feed.settings().DataBits = QStringLiteral("8");
        f.feed.settings().StopBits = QStringLiteral("1");
        f.feed.open();
        EXPECT_EQ(f.events.told, (QStringList{QStringLiteral("opened"), QStringLiteral("failed"),
                                              QStringLiteral("closed")}));
        EXPECT_TRUE(f.events.seen);
        EXPECT_TRUE(f.events.failures.front().startsWith(QStringLiteral("TNC port 7 refused: Serial port 7 is not set up")))
            << f.events.failures.front().toStdString();
        EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("Invalid Comm Settings.")));
        EXPECT_FALSE(f.feed.polling());
    }
    // An AGW Packet Engine that does not answer.
    {
        FeedFixture f;
        int closedPort = 0;
        {
            LineServer gone;
            closedPort = gone.port();
        }
        testing_support::writeLines(f.fx.path(QStringLiteral("AgwEngine.txt")),
                                    {QStringLiteral("port=%1").arg(closedPort)});
        f.fx.state.prefs.MyCall = QStringLiteral("W1AW");
        f.feed.settings().ConnectionType = QStringLiteral("AGW Packet Engine");
        f.feed.open();
        ASSERT_TRUE(waitUntil([&] { return !f.feed.listening(); }, 5000));
        EXPECT_EQ(f.events.told, (QStringList{QStringLiteral("opened"), QStringLiteral("closed"),
                                              QStringLiteral("failed")}));
        EXPECT_TRUE(f.events.seen);
        EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("Unable to connect to the AGW Packet Engine.")));
        // Nothing goes out as it is typed while the engine is not polled.
        EXPECT_FALSE(f.feed.pieceToSend(QString(71, u'x') + u' '));
    }
}

// A connection tells the operator nothing itself: what is to be heard or
// read comes as an alert, at the step where it is due, for the spotting
// window to say. A feed with no window beeps and shows nothing.
TEST(SpotFeed, ConnectionsRaiseAlertsAndNeverBeepOrOpenABoxThemselves)
{
    testing_support::ProgramFolderFixture fx;
    spots::SpotFeed feed{fx.state, spots::programConnections(fx.state)};
    QStringList told;
    std::vector<spots::SpotAlert> alerts;
    QObject::connect(&feed, &spots::SpotFeed::opened, &feed, [&] { told << QStringLiteral("opened"); });
    QObject::connect(&feed, &spots::SpotFeed::closed, &feed, [&] { told << QStringLiteral("closed"); });
    QObject::connect(&feed, &spots::SpotFeed::failed, &feed, [&] { told << QStringLiteral("failed"); });
    QObject::connect(&feed, &spots::SpotFeed::alertRaised, &feed, [&](const spots::SpotAlert& alert) {
        told << QStringLiteral("alert");
        alerts.push_back(alert);
    });

    // A TNC port no line of serialports.txt names: the port's word on it
    // goes with the alert.
    spots::SpotSettings& s = feed.settings();
    s.ConnectionType = QStringLiteral("TNC");
    s.Port = 7;
    s.Baud = QStringLiteral("9600");
    s.Parity = QStringLiteral("N");
    s.DataBits = QStringLiteral("8");
    s.StopBits = QStringLiteral("1");
    feed.open();
    EXPECT_EQ(told, (QStringList{QStringLiteral("opened"), QStringLiteral("alert"), QStringLiteral("failed"),
                                 QStringLiteral("closed")}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, spots::SpotAlertKind::TncPortRefused);
    EXPECT_TRUE(alerts[0].detail.startsWith(QStringLiteral("Serial port 7 is not set up"))) << alerts[0].detail.toStdString();

    // An AGW Packet Engine that does not answer: its box comes while the
    // feed still listens, before the words reach the monitor.
    int closedPort = 0;
    {
        LineServer gone;
        closedPort = gone.port();
    }
    testing_support::writeLines(fx.path(QStringLiteral("AgwEngine.txt")), {QStringLiteral("port=%1").arg(closedPort)});
    fx.state.prefs.MyCall = QStringLiteral("W1AW");
    s.ConnectionType = QStringLiteral("AGW Packet Engine");
    bool listeningAtTheBox = false;
    QObject::connect(&feed, &spots::SpotFeed::alertRaised, &feed,
                     [&] { listeningAtTheBox = feed.listening() && !feed.monitorText().contains(u"Baypac"); });
    told.clear();
    feed.open();
    ASSERT_TRUE(waitUntil([&] { return !feed.listening(); }, 5000));
    EXPECT_EQ(told, (QStringList{QStringLiteral("opened"), QStringLiteral("alert"), QStringLiteral("closed"),
                                 QStringLiteral("failed")}));
    EXPECT_EQ(alerts.back().kind, spots::SpotAlertKind::AgwEngineUnreachable);
    EXPECT_TRUE(listeningAtTheBox);

    // No station call: the alert alone, and the feed goes on listening.
    fx.state.prefs.MyCall = QStringLiteral("  ");
    told.clear();
    feed.open();
    EXPECT_EQ(told, (QStringList{QStringLiteral("opened"), QStringLiteral("alert")}));
    EXPECT_EQ(alerts.back().kind, spots::SpotAlertKind::AgwNoStationCall);
    EXPECT_TRUE(feed.listening());

    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
    EXPECT_EQ(fx.fakes.beeper.count(), 0);
}

TEST(SpotFeed, TheLogIsOffUntilSwitchedOnThenNamesWhatWasSentReceivedOpenedAndRefused)
{
    EXPECT_FALSE(spots::spotsLog().isDebugEnabled());
    EXPECT_TRUE(spots::spotsLog().isWarningEnabled());
    FeedFixture f;
    CapturedLog log;
    ASSERT_TRUE(spots::spotsLog().isDebugEnabled());

    LineServer server;
    spots::SpotSettings& s = f.feed.settings();
    s.ConnectionType = QStringLiteral("Telnet");
    s.TelnetHost = QStringLiteral("127.0.0.1");
    s.TelnetPort = QString::number(server.port());
    f.feed.open();
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(waitUntil([&] { return f.feed.connection(spots::ConnectionKind::Telnet).isOpen(); }, 5000));
    server.write("\xff\xfb\x01login: " + spotBytes("14025.0", "JA1ABC"));
    ASSERT_TRUE(waitUntil([&] { return !f.events.spots.empty(); }, 5000));
    f.feed.sendTyped(QStringLiteral("SH/DX"));
    EXPECT_EQ(server.readUntil("\r\n"), QByteArray("SH/DX\r\n"));
    EXPECT_EQ(log.with({"telnet connecting to", "127.0.0.1"}).size(), 1);
    // What came, negotiation and all, as it came.
    const QString received = log.with({"telnet received"}).join(u'\n');
    EXPECT_TRUE(received.contains(QStringLiteral("login: DX de W3LPL:")) && received.contains(QStringLiteral("JA1ABC")))
        << received.toStdString();
    EXPECT_EQ(log.with({"telnet sent", "SH/DX\\r\\n"}).size(), 1);

    // A refused connection, and a settings file that is no file.
    f.feed.close();
    int closedPort = 0;
    {
        LineServer gone;
        closedPort = gone.port();
    }
    s.TelnetPort = QString::number(closedPort);
    f.feed.open();
    ASSERT_TRUE(waitUntil([&] { return !f.feed.listening(); }, 5000));
    EXPECT_EQ(log.with({"failure", "10061", "ERROR: Connection is forcefully rejected."}).size(), 1);
    ASSERT_TRUE(QDir(f.fx.path(QString())).mkdir(QStringLiteral("PackSpot.txt")));
    EXPECT_FALSE(f.feed.readSettingsFile());
    EXPECT_FALSE(f.feed.writeSettingsFile().ok);
    EXPECT_EQ(log.with({"PackSpot.txt refused"}).size(), 2) << log.with({"PackSpot"}).join(u'\n').toStdString();
}

TEST(SpotKinds, ANameFindsItsKindInAnyCaseAndAnEmptyOrUnknownNameIsNoKindNotNone)
{
    ASSERT_NE(spots::findSpotKind(QStringLiteral("agw packet engine")), nullptr);
    EXPECT_EQ(spots::findSpotKind(QStringLiteral("agw packet engine"))->kind, spots::ConnectionKind::Agw);
    EXPECT_EQ(spots::findSpotKind(QString()), nullptr);
    EXPECT_EQ(spots::findSpotKind(QStringLiteral("Telnet2")), nullptr);
    EXPECT_TRUE(spots::namesNoSource(QStringLiteral("NONE")));
    EXPECT_FALSE(spots::namesNoSource(QString()));
    EXPECT_FALSE(spots::namesNoSource(QStringLiteral("Telnet2")));
    // PackSpot.txt keeps each kind by the name the type list shows: the
    // files written so far name one of these four, first in the list.
    QStringList names;
    for (const spots::SpotKind& k : spots::spotKinds())
        names << QString::fromLatin1(k.name);
    EXPECT_EQ(names.mid(0, 4), (QStringList{QStringLiteral("None"), QStringLiteral("TNC"), QStringLiteral("Telnet"),
                                            QStringLiteral("AGW Packet Engine")}));

    // An empty kind listens at Open Port and opens nothing; "None" does not
    // even listen.
    FeedFixture f;
    f.feed.open();
    EXPECT_TRUE(f.feed.listening());
    f.feed.close();
    f.feed.settings().ConnectionType = QStringLiteral("none");
    f.feed.open();
    EXPECT_FALSE(f.feed.listening());
    EXPECT_EQ(f.feed.monitorText(), QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
}

// The feed is DX spotting's from the program's start to its end, as the rig
// session is: its connections are there before the spotting window is ever
// opened, and the main window's closing, or File > Exit, ends it all the
// same.
TEST(SpotFeed, LivesFromTheProgramsStartToItsEndWithoutTheSpottingWindow)
{
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "File > Exit" : "main window closed");
        SpottingFixture f;
        f.feed().settings().ConnectionType = QStringLiteral("Telnet");
        f.feed().open();
        EXPECT_TRUE(f.feed().listening());
        EXPECT_EQ(f.connectionLog, QStringList{QStringLiteral("open:Telnet")});
        if (exit)
            f.main().mnuExit->trigger();
        else
            f.main().close();
        QApplication::processEvents();
        EXPECT_EQ(f.spots->existingSpottingWindow(), nullptr);
        EXPECT_TRUE(f.feed().isShutDown());
        EXPECT_FALSE(f.feed().polling());
        EXPECT_TRUE(f.connectionLog.contains(QStringLiteral("close:Telnet"))) << f.connectionLog.join(u' ').toStdString();
        // An ended feed opens nothing more.
        f.connectionLog.clear();
        f.feed().open();
        EXPECT_TRUE(f.connectionLog.isEmpty());
    }
}

// The feed belongs to DX spotting, not to its window: Done hides the window
// and Ctrl+D brings it back while the cluster goes on sending.
TEST(SpotFeed, LivesOnWhileTheSpottingWindowIsClosedAndOpenedAgain)
{
    SpottingFixture f(Connections::Program);
    LineServer server;
    f.writePackSpot(packSpot("Telnet", 0, true));
    SpottingWindow* w = &f.openSpotting();
    w->telnetHostBox->setText(QStringLiteral("127.0.0.1"));
    w->telnetPortBox->setText(QString::number(server.port()));
    w->doneButton->click();
    ASSERT_TRUE(server.accept());
    EXPECT_FALSE(w->isVisible());
    const auto rows = [&] { return f.main().txtDX->model()->rowCount(); };

    server.write(spotBytes("14025.0", "JA1ABC"));
    ASSERT_TRUE(waitUntil([&] { return rows() == 1; }, 5000));
    w = &f.openSpotting();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->listening());
    EXPECT_FALSE(w->listeningLabel->isHidden());
    QApplication::processEvents();
    EXPECT_TRUE(w->monitorBox->toPlainText().contains(QStringLiteral("JA1ABC")));

    // Closed by the window manager's close box, which is Done.
    QCloseEvent close;
    QApplication::sendEvent(w, &close);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    server.write(spotBytes("7012.5", "VK2AB"));
    ASSERT_TRUE(waitUntil([&] { return rows() == 2; }, 5000));
    EXPECT_EQ(f.spots->display.store().slot(49).SpotCall, QStringLiteral("VK2AB"));
    EXPECT_TRUE(f.feed().listening());
    EXPECT_EQ(&f.openSpotting(), w);
    QApplication::processEvents();
    EXPECT_TRUE(w->monitorBox->toPlainText().contains(QStringLiteral("VK2AB")));
}
