// Every way out of the program leaves a polled Yaesu rig released: the
// bytes sent when the port opened lock its front panel, and closing the
// main window, File > Exit, SIGTERM, SIGINT and SIGHUP each send the
// closing bytes, before the power line drops two characters' time after
// them; two signals at once during a scan too. Each lock is released once:
// Done, which opens the port afresh, releases the rig before locking it
// again, and a rig released by End Test gets nothing more on the way out.
// The signals are real ones, sent to a child process that runs the
// program's own signal handling (keying/end_signal_child.h).

#include "app/end_on_signal.h"
#include "app/main_windows.h"
#include "app/out_of_state_window.h"
#include "app/program_wiring.h"
#include "keying/end_signal_child.h"
#include "platform/end_signals.h"
#include "platform/line_recorder.h"
#include "platform/nested_loops.h"
#include "radio/radio_control.h"
#include "radio/tune_window.h"
#include "rig_fixture.h"
#include "yaesu_rig_emulator.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>

using platform::LineEvent;
using testing_support::waitUntil;
using testing_support::YaesuRigEmulator;

namespace {

const QByteArray OpeningBytes = QByteArray::fromHex("0000000000");
const QByteArray ClosingBytes = QByteArray::fromHex("0000000080");
constexpr int RigPort = 2;

/// The program with its main window open and a "Yaesu 990" polled on
/// port 2 at the given speed, powered by DTR, the hardware recorder
/// watching the port.
class PolledYaesu {
public:
    explicit PolledYaesu(int baud, bool poll = true)
    {
        testing_support::setUpStation(fx);
        fx.state.endProgram = [this] { ++programEnds; };
        fx.state.hardware.setRecorder(&recorder);
        testing_support::pointSerialPortAt(RigPort, rig.devicePath());
        app::wireProgram(windows, {.rig = radio.get()});
        radio->runModal = [](QDialog& d) { d.hide(); };
        fx.fakes.prompt.answer(platform::MsgResult::Yes);  // continue the existing log
        windows.open();

        // The operator's setup: Ctrl+R, the rig, its port, speed and power,
        // Test, Done.
        QTest::keyClick(windows.window()->txtCall, Qt::Key_R, Qt::ControlModifier);
        radio::RigInterfaceWindow& w = radio->rigWindow();
        w.rigList->setCurrentItem(w.rigList->findItems("Yaesu 990", Qt::MatchExactly).first());
        w.optComm[RigPort - 1]->setChecked(true);
        baudOption(w, baud)->setChecked(true);
        w.optPowerDTR->setChecked(true);
        w.optPollMed->setChecked(true);
        w.testButton->click();
        polled = waitUntil([&] { return w.lblFreq->text() == "14.02500"; }, 4000);
        w.cmdDone->click();
        if (!poll)
            w.endTestButton->click();
    }
    ~PolledYaesu()
    {
        if (windows.window() && windows.window()->isVisible())
            windows.window()->close();
        QApplication::processEvents();
    }

    static QRadioButton* baudOption(radio::RigInterfaceWindow& w, int baud)
    {
        switch (baud) {
        case 1200: return w.optBaud12;
        case 38400: return w.optBaud384;
        default: return w.optBaud48;
        }
    }

    MainWindowBase& main() { return *windows.window(); }

    // The recorder and the rig outlive the program's ports.
    platform::LineRecorder recorder;
    YaesuRigEmulator rig{YaesuRigEmulator::Kind::Ft990};
    testing_support::ProgramFolderFixture fx;
    std::unique_ptr<radio::RadioControl> radio = std::make_unique<radio::RadioControl>(fx.state);
    app::MainWindows windows{fx.state};
    int programEnds = 0;
    bool polled = false;
};

/// What the rig and the hardware recorder saw of one run.
struct RigSeen {
    QList<QByteArray> commands;                 ///< every command block the rig took
    std::vector<std::int64_t> closingWrittenNs; ///< when each write of the closing bytes began
    std::vector<LineEvent> dtr;                 ///< the power line's changes
};

RigSeen seen(const YaesuRigEmulator& rig, const platform::LineRecorder& recorder)
{
    RigSeen s;
    s.commands = rig.commands();
    for (const LineEvent& e : recorder.events()) {
        if (e.kind == LineEvent::Kind::Written && e.bytes == ClosingBytes)
            s.closingWrittenNs.push_back(e.monotonicNs);
        if (e.kind == LineEvent::Kind::Dtr)
            s.dtr.push_back(e);
    }
    return s;
}

/// The locks ("L") and releases ("R") the rig heard, in order.
QString locksAndReleases(const QList<QByteArray>& commands)
{
    QString seen;
    for (const QByteArray& c : commands) {
        if (c == OpeningBytes)
            seen += QLatin1Char('L');
        else if (c == ClosingBytes)
            seen += QLatin1Char('R');
    }
    return seen;
}

/// Each lock the rig got was released once before the next, the last
/// release was the last thing it heard, and the power line stayed up for
/// it and two characters more (8N2 at baud).
void expectReleasedOnce(const RigSeen& s, int baud)
{
    ASSERT_FALSE(s.commands.isEmpty());
    EXPECT_EQ(s.commands.first(), OpeningBytes);
    const QString seen = locksAndReleases(s.commands);
    EXPECT_EQ(seen, QStringLiteral("LR").repeated(seen.size() / 2)) << seen.toStdString();
    EXPECT_EQ(s.commands.last(), ClosingBytes);
    ASSERT_EQ(s.closingWrittenNs.size(), static_cast<std::size_t>(s.commands.count(ClosingBytes)));
    ASSERT_FALSE(s.closingWrittenNs.empty());
    ASSERT_FALSE(s.dtr.empty());
    EXPECT_EQ(s.dtr.back().value, 0);
    const std::int64_t characterNs = 11 * 1'000'000'000LL / baud;
    EXPECT_GE(s.dtr.back().monotonicNs - s.closingWrittenNs.back(), 7 * characterNs) << baud;
}

/// The child's last words: what the rig and the power line saw, whether the
/// program ended its own way, and how many copies of the log it backed up.
void printSeen(PolledYaesu& p)
{
    (void)waitUntil([&] { return locksAndReleases(p.rig.commands()).endsWith('R'); }, 2000);
    QTest::qWait(100);
    const RigSeen s = seen(p.rig, p.recorder);
    for (const QByteArray& c : s.commands)
        std::printf("ZQP RIG %s\n", c.toHex().constData());
    for (std::int64_t ns : s.closingWrittenNs)
        std::printf("ZQP CLOSING %lld\n", static_cast<long long>(ns));
    for (const LineEvent& e : s.dtr)
        std::printf("ZQP DTR %d %lld\n", e.value, static_cast<long long>(e.monotonicNs));
    std::printf("ZQP ENDED %d BACKUPS %d\n", p.programEnds > 0 ? 1 : 0,
                static_cast<int>(QDir(p.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP"))
                                     .entryList(QDir::Files)
                                     .size()));
    std::fflush(stdout);
}

/// What a child printed with printSeen.
RigSeen parseSeen(const QString& output)
{
    RigSeen s;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w.size() == 3 && w[0] == "ZQP" && w[1] == "RIG")
            s.commands << QByteArray::fromHex(w[2].toLatin1());
        else if (w.size() == 3 && w[0] == "ZQP" && w[1] == "CLOSING")
            s.closingWrittenNs.push_back(w[2].toLongLong());
        else if (w.size() == 4 && w[0] == "ZQP" && w[1] == "DTR")
            s.dtr.push_back({w[3].toLongLong(), {}, LineEvent::Kind::Dtr, w[2].toInt(), {}});
    }
    return s;
}

}  // namespace

TEST(RigWaysOut, ClosingTheMainWindowAndExitEachReleaseAPolledYaesuOnce)
{
    struct Way {
        const char* name;
        void (*take)(PolledYaesu&);
    };
    const Way ways[] = {
        {"closing the main window", [](PolledYaesu& p) { EXPECT_TRUE(p.main().close()); }},
        {"File > Exit", [](PolledYaesu& p) { p.main().mnuExit->trigger(); }},
    };
    for (const Way& way : ways) {
        for (const int baud : {1200, 4800, 38400}) {
            SCOPED_TRACE(testing::Message() << way.name << " at " << baud << " baud");
            PolledYaesu p(baud);
            ASSERT_TRUE(p.polled);
            way.take(p);
            EXPECT_EQ(p.programEnds, 1);
            ASSERT_TRUE(waitUntil([&] { return locksAndReleases(p.rig.commands()).endsWith('R'); }, 2000));
            // Whatever runs after the way out sends them no second time.
            if (p.windows.window() && p.windows.window()->isVisible())
                p.windows.window()->close();
            p.radio->unloadRigWindow();
            QTest::qWait(100);
            expectReleasedOnce(seen(p.rig, p.recorder), baud);
        }
    }
}

TEST(RigWaysOut, EndTestReleasesThePolledYaesuAndTheWayOutSendsNothingMore)
{
    // Ctrl+R, End Test, then the main window closed (or File > Exit): the
    // rig was released by End Test, before its port closed.
    struct Way {
        const char* name;
        void (*take)(PolledYaesu&);
    };
    const Way ways[] = {
        {"closing the main window", [](PolledYaesu& p) { EXPECT_TRUE(p.main().close()); }},
        {"File > Exit", [](PolledYaesu& p) { p.main().mnuExit->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PolledYaesu p(4800, false);
        ASSERT_TRUE(p.polled);
        ASSERT_TRUE(waitUntil([&] { return locksAndReleases(p.rig.commands()).endsWith('R'); }, 2000));
        expectReleasedOnce(seen(p.rig, p.recorder), 4800);
        const qsizetype heard = p.rig.commands().size();
        way.take(p);
        EXPECT_EQ(p.programEnds, 1);
        QTest::qWait(200);
        EXPECT_EQ(p.rig.commands().size(), heard);
    }
}

// The child's part: the program polls the rig until the signal comes, then
// tells what the rig and the line saw.
TEST(RigWaysOut, DISABLED_ChildPollsAYaesu)
{
    if (testing_support::endSignalChildMode().isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    const int baud = testing_support::endSignalChildMode().toInt();
    PolledYaesu p(baud);
    ASSERT_TRUE(p.polled);
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    app::endProgramOnSignals(endSignals, p.windows.services(), p.fx.state, [&p] { return p.windows.window(); });
    testing_support::printReady();
    if (!QTest::qWaitFor([&p] { return p.programEnds > 0; }, 20000))
        std::printf("ZQP NOT ENDED\n");
    printSeen(p);
}

TEST(RigWaysOut, EachEndSignalReleasesAPolledYaesuOnce)
{
    struct Case {
        int signalNumber;
        int baud;
    };
    const Case cases[] = {{SIGTERM, 4800}, {SIGINT, 1200}, {SIGHUP, 38400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signalNumber << " at " << c.baud << " baud");
        const auto run = testing_support::runChildAndSignal(QStringLiteral("RigWaysOut.DISABLED_ChildPollsAYaesu"),
                                                            QByteArray::number(c.baud), c.signalNumber, 600);
        ASSERT_TRUE(run.ready) << run.output.toStdString();
        EXPECT_TRUE(run.exitedNormally) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.ended) << run.output.toStdString();
        const RigSeen s = parseSeen(run.output);
        expectReleasedOnce(s, c.baud);
        // Sent after the signal, not before it.
        if (!s.closingWrittenNs.empty()) {
            EXPECT_GT(s.closingWrittenNs.back(), run.signalNs);
        }
    }
}

// The child's part: one contact logged, then the tune window scans the
// band, each step a set-frequency command with the rig's pauses, in which
// no event runs, until the signals come.
TEST(RigWaysOut, DISABLED_ChildScans)
{
    if (testing_support::endSignalChildMode().isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    PolledYaesu p(4800);
    ASSERT_TRUE(p.polled);
    p.main().show();
    p.main().activateWindow();
    (void)QTest::qWaitForWindowActive(&p.main());
    p.main().txtCall->setFocus();
    for (const char* typed : {"K6ABC", " ", "5", " ", "alam"})
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    app::endProgramOnSignals(endSignals, p.windows.services(), p.fx.state, [&p] { return p.windows.window(); });
    p.radio->runModal = [](QDialog& d) {
        auto* tune = dynamic_cast<radio::TuneWindow*>(&d);
        if (!tune) {
            d.hide();
            return;
        }
        tune->txtFrom->setText(QStringLiteral("14.000"));
        tune->txtTo->setText(QStringLiteral("14.350"));
        tune->chkScan->setChecked(true);
        // A few steps in.
        QTimer::singleShot(700, tune, [] { testing_support::printReady(); });
        platform::execModal(*tune);
    };
    QTest::keyClick(p.main().txtCall, Qt::Key_G, Qt::ControlModifier);
    if (!QTest::qWaitFor([&p] { return p.programEnds > 0; }, 20000))
        std::printf("ZQP NOT ENDED\n");
    printSeen(p);
}

TEST(RigWaysOut, TwoEndSignalsDuringAScanReleaseTheRigAndEndTheProgramCleanly)
{
    // A logout's SIGTERM and SIGHUP at once, or a little apart: most likely
    // both in one of the rig's pauses, before the first was taken.
    using Pair = std::vector<testing_support::SignalToSend>;
    for (const Pair& pair : {Pair{{SIGTERM}, {SIGHUP}}, Pair{{SIGHUP}, {SIGTERM, 10}}}) {
        SCOPED_TRACE(testing::Message() << "signals " << pair[0].signalNumber << " and " << pair[1].signalNumber
                                        << ", " << pair[1].gapMs << " ms apart");
        std::int64_t signalNs = 0;
        const auto run = testing_support::runChildAndSignalEach(QStringLiteral("RigWaysOut.DISABLED_ChildScans"),
                                                                "scan", 100, pair, signalNs);
        ASSERT_TRUE(run.ready) << run.output.toStdString();
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.out.contains("ZQP ENDED 1 BACKUPS 1\n")) << run.output.toStdString();
        const RigSeen s = parseSeen(run.output);
        expectReleasedOnce(s, 4800);
        if (!s.closingWrittenNs.empty()) {
            EXPECT_GT(s.closingWrittenNs.back(), signalNs);
        }
    }
}

TEST(RigWaysOut, ExitWhileATuneHoldsPollingReleasesTheRigAndTunesNoFurther)
{
    // A spot click's tune stops the poll timer while it waits between its
    // commands; Exit in one of those waits still releases the rig, and the
    // tune sends nothing after the closing bytes.
    testing_support::RigFixture f;
    YaesuRigEmulator rig(YaesuRigEmulator::Kind::Ft990);
    f.connect(rig, "Yaesu 990");
    ASSERT_TRUE(f.handedOver("band:14.025"));
    f.waits->duringWait = [&] { f.radio->release(); };
    float mhz = 21.3f;
    f.radio->changeFrequency(mhz);
    ASSERT_TRUE(waitUntil([&] { return rig.commands().contains(ClosingBytes); }, 2000));
    QTest::qWait(100);
    const QList<QByteArray> commands = rig.commands();
    EXPECT_EQ(commands.count(ClosingBytes), 1);
    EXPECT_EQ(commands.last(), ClosingBytes);
    EXPECT_FALSE(f.window().session().rigPort().isOpen());
}
