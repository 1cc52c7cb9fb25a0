// The rig session on its own, with no window anywhere: it polls a rig
// emulated on a pty and says what it read by its signals, in the order the
// window and the main window take them; "Use Frequency" and "Mode by" are
// settings it reads at each poll; a refused port, a failed tune and the way
// out are signals and bytes, not boxes; and with the zqp.radio category
// switched on it logs every byte it sends and receives.

#include "kenwood_rig_emulator.h"
#include "radio/radio_log.h"
#include "radio/rig_session.h"
#include "rig_fixture.h"
#include "support/category_log_capture.h"
#include "yaesu_rig_emulator.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::KenwoodRigEmulator;
using testing_support::waitUntil;
using testing_support::YaesuRigEmulator;

namespace {

constexpr int RigPort = 2;

/// A session in a program folder of its own, its signals noted in order:
/// "read", "band:14.025", "mode:CW", "silent", "refused:…", "tune failed:…".
class SessionFixture {
public:
    SessionFixture()
    {
        fx.copyShipped(QStringLiteral("BandPlan.txt"));
        fx.state.prefs.RigType = QStringLiteral("None");
        using radio::RigSession;
        QObject::connect(&session, &RigSession::pollRead, [this](const radio::PollReading& r) {
            if (r.heard)
                events << QStringLiteral("read");
        });
        QObject::connect(&session, &RigSession::frequencyRead, [this](float mhz) {
            events << QStringLiteral("band:%1").arg(static_cast<double>(mhz), 0, 'f', 3);
        });
        QObject::connect(&session, &RigSession::modeRead,
                         [this](const QString& mode) { events << QStringLiteral("mode:") + mode; });
        QObject::connect(&session, &RigSession::rigSilent, [this] { events << QStringLiteral("silent"); });
        QObject::connect(&session, &RigSession::portRefused,
                         [this](const QString& why) { events << QStringLiteral("refused:") + why; });
        QObject::connect(&session, &RigSession::tuneFailed,
                         [this](const QString& why) { events << QStringLiteral("tune failed:") + why; });
    }

    /// The rig type on port 2 at the fastest poll rate, as Test would start it.
    bool poll(const char* rigType, const QString& device, const char* portSettings)
    {
        testing_support::pointSerialPortAt(RigPort, device);
        const radio::RigModel* model = radio::findRigModel(QString::fromLatin1(rigType));
        session.chooseRigType(QString::fromLatin1(rigType));
        session.editSettings([&](radio::RigSettings& s) {
            s.Port = RigPort;
            s.PortSettings = QString::fromLatin1(portSettings);
            s.PollRate = QStringLiteral("F");
            s.FrequencyQuery = QString::fromLatin1(model->frequencyQuery);
            s.ModeQuery = QString::fromLatin1(model->modeQuery);
            s.ConvertToHex = model->queriesInHex ? 1 : 0;
        });
        (void)session.loadBandPlan();
        session.prepareRig();
        session.beginTest();
        return session.startPolling();
    }

    bool saw(const QString& event, int timeoutMs = 3000)
    {
        return waitUntil([&] { return events.contains(event); }, timeoutMs);
    }
    /// Lets a few whole poll cycles go by, and forgets what they said.
    void settle()
    {
        QTest::qWait(300);
        events.clear();
    }

    testing_support::ProgramFolderFixture fx;
    testing_support::RecordingWaits waits;
    radio::RigSession session{fx.state, waits};
    QStringList events;
};

/// What the zqp.radio category writes while it lives.
class RadioLogCapture : public testing_support::CategoryLogCapture {
public:
    explicit RadioLogCapture(const QString& rules = {}) : CategoryLogCapture("zqp.radio", rules) {}

    /// The lines of the polls: one for each, its question and all its answer.
    [[nodiscard]] QStringList polls() const { return lines().filter(QStringLiteral(" poll: sent ")); }
    /// What the polls' lines say came back.
    [[nodiscard]] QStringList receivedPieces() const
    {
        QStringList pieces;
        for (const QString& l : polls())
            if (l.contains(QStringLiteral("received ")) && !l.endsWith(QStringLiteral("received nothing")))
                pieces << l.mid(l.lastIndexOf(QStringLiteral("bytes: ")) + 7);
        return pieces;
    }
};

}  // namespace

TEST(RigSession, PollsARigAndEmitsEachReadingInTheOrderItIsShownAndHandedOver)
{
    SessionFixture f;
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(f.poll("Kenwood", rig.devicePath(), "4800,N,8,2"));
    ASSERT_TRUE(f.session.pollingRunning());
    ASSERT_TRUE(f.saw("mode:CW"));
    // One read tick: what the window shows, then the band, then the mode
    // (empty while the rig's mode reply is still on its way).
    EXPECT_EQ(f.events.value(0), "read");
    EXPECT_TRUE(f.events.join('|').contains("read|band:14.025|mode:CW")) << f.events.join('|').toStdString();
    // No window and no box anywhere: the session only emits.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    EXPECT_TRUE(f.fx.fakes.prompt.shown().empty());
}

TEST(RigSession, UseFrequencyAndModeByAreSettingsTakenAtTheNextPoll)
{
    SessionFixture f;
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    rig.turnDial(14'200'000);  // phone by the band segments, CW on the rig
    ASSERT_TRUE(f.poll("Kenwood", rig.devicePath(), "4800,N,8,2"));
    ASSERT_TRUE(f.saw("band:14.200"));

    // "Use Frequency" off: the mode still goes, the frequency never.
    f.session.editSettings([](radio::RigSettings& s) { s.UseFrequency = 0; });
    f.settle();
    ASSERT_TRUE(f.saw("mode:CW"));
    EXPECT_FALSE(f.events.join(' ').contains("band:"));

    // "Mode by" Frequency: the mode comes from the band segments.
    f.session.editSettings([](radio::RigSettings& s) { s.ModeBy = 2; });
    f.settle();
    ASSERT_TRUE(f.saw("mode:PH"));
    EXPECT_FALSE(f.events.contains("mode:CW"));

    // "Mode by" Don't Use: readings go on, the mode is never handed over.
    f.session.editSettings([](radio::RigSettings& s) { s.ModeBy = 3; });
    f.settle();
    ASSERT_TRUE(f.saw("read"));
    QTest::qWait(200);
    EXPECT_FALSE(f.events.join(' ').contains("mode:"));
}

TEST(RigSession, ARefusedPortAndAFailedTuneAreSignalsAndNeverBoxes)
{
    SessionFixture f;
    // No line of the port table names port 2.
    f.session.chooseRigType(QStringLiteral("Kenwood"));
    f.session.editSettings([](radio::RigSettings& s) { s.Port = 5; });
    EXPECT_FALSE(f.session.startPolling());
    ASSERT_EQ(f.events.size(), 1);
    EXPECT_TRUE(f.events[0].startsWith("refused:"));
    EXPECT_GT(f.events[0].size(), QStringLiteral("refused:").size());
    EXPECT_FALSE(f.session.pollingRunning());

    // Polled, then the port goes away under a tune.
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(f.poll("Kenwood", rig.devicePath(), "4800,N,8,2"));
    ASSERT_TRUE(f.saw("band:14.025"));
    float mhz = 21.3f;
    f.session.changeFrequency(mhz);
    ASSERT_TRUE(rig.waitForCommand("FA00021300000;", 2000));
    EXPECT_TRUE(f.session.pollingRunning());
    f.session.rigPort().close();
    f.session.changeFrequency(mhz);
    EXPECT_TRUE(f.events.last().startsWith("tune failed:The rig's serial port is not open."));
    // Polling goes on, and opens the port again.
    EXPECT_TRUE(f.session.pollingRunning());
    EXPECT_TRUE(waitUntil([&] { return f.session.rigPort().isOpen(); }, 3000));
    EXPECT_TRUE(f.fx.fakes.prompt.shown().empty());
}

TEST(RigSession, ShuttingDownReleasesAPolledYaesuOnceAndForGood)
{
    SessionFixture f;
    YaesuRigEmulator rig(YaesuRigEmulator::Kind::Ft990);
    ASSERT_TRUE(f.poll("Yaesu 990", rig.devicePath(), "4800,N,8,2"));
    ASSERT_TRUE(f.saw("band:14.025"));
    f.session.shutDown();
    f.session.shutDown();
    EXPECT_TRUE(f.session.isShutDown());
    EXPECT_FALSE(f.session.pollingRunning());
    EXPECT_FALSE(f.session.rigPort().isOpen());
    ASSERT_TRUE(waitUntil([&] { return rig.commands().contains(QByteArray::fromHex("0000000080")); }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(rig.commands().count(QByteArray::fromHex("0000000080")), 1);
    EXPECT_EQ(rig.commands().last(), QByteArray::fromHex("0000000080"));
    // Nothing starts it again.
    EXPECT_FALSE(f.session.startPolling());
    float mhz = 7.1f;
    f.session.changeFrequency(mhz);
    EXPECT_TRUE(rig.setCommands().isEmpty());
}

TEST(RigSessionLog, WithoutAnySettingAWorkingRigWritesNothingAndASilentOneAWarningOnce)
{
    RadioLogCapture log;
    SessionFixture f;
    KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
    ASSERT_TRUE(f.poll("Kenwood", rig.devicePath(), "4800,N,8,2"));
    ASSERT_TRUE(f.saw("band:14.025"));
    EXPECT_FALSE(radio::radioLog().isDebugEnabled());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    // Switched off: one warning however many polls go unanswered.
    rig.setSilent(true);
    ASSERT_TRUE(f.saw("silent"));
    f.settle();
    ASSERT_TRUE(f.saw("silent"));
    const QStringList warnings = log.lines(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    R"(^the rig gives no reading: \d+ polls without one \(Kenwood, port 2 at 4800,N,8,2\)$)"))
                    .match(warnings.first())
                    .hasMatch())
        << warnings.first().toStdString();
    // Back on: said once.
    rig.setSilent(false);
    ASSERT_TRUE(f.saw("band:14.025"));
    EXPECT_TRUE(waitUntil([&] { return log.has(QStringLiteral("the rig answers again"), QtInfoMsg); }, 3000));
    f.settle();
    EXPECT_EQ(log.lines().size(), 2) << log.lines().join('\n').toStdString();
}

TEST(RigSessionLog, SwitchedOnItWritesOneLineForEachPollAndEveryOtherCommand)
{
    RadioLogCapture log(QStringLiteral("zqp.radio.debug=true"));
    {
        // A text command set: its characters, a control byte as \xNN. Each
        // poll's line holds its question and the whole answer, however many
        // pieces it came in.
        SessionFixture f;
        KenwoodRigEmulator rig(KenwoodRigEmulator::Kind::Kenwood);
        ASSERT_TRUE(f.poll("Kenwood", rig.devicePath(), "4800,N,8,2"));
        ASSERT_TRUE(f.saw("band:14.025"));
        EXPECT_TRUE(log.has("rig port 2 opened: " + rig.devicePath() + " 4800,N,8,2"));
        EXPECT_TRUE(waitUntil([&] { return log.receivedPieces().join("").contains("FA00014025000;MD3;"); }, 2000))
            << log.lines().join('\n').toStdString();
        const QRegularExpression poll(QStringLiteral(
            R"(^rig port 2 poll: sent (nothing|6 bytes: FA;MD;) - received (nothing|\d+ bytes: [0-9A-Z;]+)$)"));
        ASSERT_FALSE(log.polls().isEmpty());
        for (const QString& line : log.polls())
            EXPECT_TRUE(poll.match(line).hasMatch()) << line.toStdString();
        f.session.writeCommand("FA00007040000;\r");
        EXPECT_TRUE(log.has("sent 15 bytes: FA00007040000;\\x0D"));
        // No line of its own for a piece that arrived, nor for a query.
        const QStringList others = log.lines().filter(QRegularExpression(QStringLiteral("received|FA;MD;")));
        EXPECT_EQ(others, log.polls()) << log.lines().join('\n').toStdString();
    }
    {
        // A binary one: spaced hexadecimal pairs, the closing bytes too.
        log.clear();
        SessionFixture f;
        YaesuRigEmulator rig(YaesuRigEmulator::Kind::Ft890);
        ASSERT_TRUE(f.poll("Yaesu 890", rig.devicePath(), "4800,N,8,2"));
        ASSERT_TRUE(f.saw("band:14.025"));
        f.session.shutDown();
        EXPECT_TRUE(log.has("sent 5 bytes: 00 00 00 00 00"));
        EXPECT_TRUE(log.has("poll: sent 5 bytes: 00 00 00 02 10"));
        EXPECT_TRUE(log.has("sent 5 bytes: 00 00 00 00 80"));
        const QRegularExpression pairs(QStringLiteral("^[0-9A-F]{2}( [0-9A-F]{2})*$"));
        ASSERT_FALSE(log.receivedPieces().isEmpty());
        for (const QString& piece : log.receivedPieces())
            EXPECT_TRUE(pairs.match(piece).hasMatch()) << piece.toStdString();
        EXPECT_TRUE(log.has("rig port 2 closed"));
    }
}

TEST(RigSessionLog, SwitchedOnItNamesAPortRefusedAndARigCntrlTxtRefused)
{
    RadioLogCapture log(QStringLiteral("zqp.*.debug=true"));
    SessionFixture f;
    f.session.chooseRigType(QStringLiteral("Kenwood"));
    f.session.editSettings([](radio::RigSettings& s) { s.Port = 7; });
    EXPECT_FALSE(f.session.startPolling());
    EXPECT_TRUE(log.has("rig port 7 refused: ", QtWarningMsg));
    ASSERT_TRUE(QDir(f.fx.path(QString())).mkdir(QStringLiteral("RigCntrl.txt")));
    const radio::RigSettingsLoad load = f.session.loadSettings();
    EXPECT_TRUE(load.notAFile.has_value());
    EXPECT_TRUE(log.has("RigCntrl.txt refused: ", QtWarningMsg));
}
