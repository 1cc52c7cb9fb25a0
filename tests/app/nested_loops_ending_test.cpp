// Every loop that runs inside a handler (a modal window, a box of the
// prompt layer, the WinKey window's paste feed, code practice's Send) is
// ended by SIGTERM, SIGINT, SIGHUP and by closing the main window, and the
// program ends its own way: status 0, the log backed up, no line left up,
// and on the sanitizer build nothing used after it was freed. Each run is a
// child process of this test program that wires the whole program as
// main() does, with the real boxes and modal windows, and runs its event
// loop; the child says "READY" from inside the loop. A logout's SIGTERM and
// SIGHUP together, in a wait where the program cannot take the first (the
// duplicate hold, the closing backup's copy), end it the same way.

#include "app/app_state.h"
#include "app/end_on_signal.h"
#include "app/help_page.h"
#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "keying/code_practice_window.h"
#include "keying/cw_window.h"
#include "keying/end_signal_child.h"
#include "keying/cw_keyer.h"
#include "keying/voice_fixture.h"
#include "keying/voice_keying.h"
#include "keying/winkey_emulator.h"
#include "keying/winkey_support.h"
#include "keying/winkey_window.h"
#include "platform/end_signals.h"
#include "platform/line_recorder.h"
#include "radio/radio_control.h"
#include "reports/report_windows.h"
#include "radio/rig_interface_window.h"
#include "radio/rig_settings.h"
#include "radio/tune_window.h"
#include "reports/edit_contact_dialog.h"
#include "reports/summary_sheet_dialog.h"
#include "spots/spectrum_map.h"
#include "spots/spots_subsystem.h"
#include "support/pty_peer.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int KeyerPort = 4;

/// The opening question of the log is answered Yes, as the operator does
/// every start; every other box is the real one.
class OperatorPrompt final : public platform::Prompt {
public:
    platform::MsgResult messageBox(const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                                   const QString& title) override
    {
        if (scripted)
            return script.messageBox(text, buttons, icon, title);
        if (yesToTheFirstQuestion && buttons == platform::MsgButtons::YesNo) {
            yesToTheFirstQuestion = false;
            return platform::MsgResult::Yes;
        }
        return real.messageBox(text, buttons, icon, title);
    }
    QString inputBox(const QString& text, const QString& title, const QString& defaultText) override
    {
        return scripted ? script.inputBox(text, title, defaultText) : real.inputBox(text, title, defaultText);
    }
    QString openFileName(const platform::FileDialogRequest& r) override
    {
        return scripted ? script.openFileName(r) : real.openFileName(r);
    }
    QString saveFileName(const platform::FileDialogRequest& r) override
    {
        return scripted ? script.saveFileName(r) : real.saveFileName(r);
    }
    std::optional<qint32> chooseColor(qint32 initial) override
    {
        return scripted ? script.chooseColor(initial) : real.chooseColor(initial);
    }

    bool scripted = true;
    bool yesToTheFirstQuestion = false;
    platform::ScriptedPrompt script;
    platform::WidgetPrompt real;
};

/// The program as main() wires it, on a program folder of its own, with a
/// silent beeper and the hardware recorder watching every line.
class WholeProgram {
public:
    WholeProgram()
    {
        state.folders = folder.state.folders;
        state.sharedPrefs = folder.state.sharedPrefs;
        folder.copyShipped(QStringLiteral("county2.txt"));
        folder.copyShipped(QStringLiteral("BandPlan.txt"));
        auto& p = state.prefs;
        p.MyCall = QStringLiteral("W1AW");
        p.MySPC = QStringLiteral("CT");
        p.MyCountry = QStringLiteral("USA");
        p.CurrentMode = QStringLiteral("PH");
        p.CurrentBand = QStringLiteral("20");
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = 1;
        p.RigType = QStringLiteral("None");
        state.cwSettings.speed = QStringLiteral("22");
        state.hardware.setRecorder(&recorder);
        state.hardware.parallel().setRecordOnly(true);
        state.endProgram = [this] {
            ended = true;
            QCoreApplication::exit(0);
        };
        // Made and wired as the program makes and wires them.
        reports = std::make_unique<reports::ReportWindows>(state);
        cw = std::make_unique<keying::CwKeyer>(state);
        winKey = std::make_unique<keying::WinKeySupport>(state);
        voice = std::make_unique<keying::VoiceKeying>(state);
        voice->preparePlayer = [](platform::WavPlayer& p) { p.setSilent(true); };
        spots = std::make_unique<spots::SpotsSubsystem>(state);
        radio = std::make_unique<radio::RadioControl>(state);
        windows = std::make_unique<app::MainWindows>(state);
        app::wireProgram(*windows, {.voice = voice.get(),
                                    .cw = cw.get(),
                                    .winKey = winKey.get(),
                                    .rig = radio.get(),
                                    .spots = spots.get(),
                                    .reports = reports.get(),
                                    .endSignals = &endSignals});
    }

    MainWindowBase& main() { return *windows->window(); }

    /// The main window open, and one contact logged, as an operator starts.
    void openAndLog()
    {
        prompt.script.answer(platform::MsgResult::Yes);  // continue the log
        windows->open();
        main().show();
        main().activateWindow();
        (void)QTest::qWaitForWindowActive(&main());
        logTheContact();
        QApplication::processEvents();
        prompt.scripted = false;
    }

    /// One contact, typed into either main window as its operator types it.
    void logTheContact()
    {
        main().txtCall->setFocus();
        const bool inState = state.prefs.OutOfStateFlag == 0;
        for (const char* typed : inState ? std::vector<const char*>{"K6ABC", " ", "5", " ", "ca", " ", "alam"}
                                         : std::vector<const char*>{"K6ABC", " ", "5", " ", "alam"})
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    void ctrlKey(Qt::Key key)
    {
        main().activateWindow();
        main().txtCall->setFocus();
        QTest::keyClick(main().txtCall, key, Qt::ControlModifier);
    }

    platform::LineRecorder recorder;
    testing_support::ProgramFolderFixture folder;
    OperatorPrompt prompt;
    platform::Beeper beeper{false};
    platform::SystemClock clock;
    platform::FixedScreen screen;
    QTemporaryDir registryDir;
    platform::Registry registry{registryDir.filePath(QStringLiteral("registry.ini"))};
    platform::Services platformServices{prompt, beeper, clock, screen, registry};
    app::AppState state{platformServices};
    // The subsystems before the main windows, which go first.
    std::unique_ptr<reports::ReportWindows> reports;
    std::unique_ptr<keying::CwKeyer> cw;
    std::unique_ptr<keying::WinKeySupport> winKey;
    std::unique_ptr<keying::VoiceKeying> voice;
    std::unique_ptr<spots::SpotsSubsystem> spots;
    std::unique_ptr<radio::RadioControl> radio;
    std::unique_ptr<app::MainWindows> windows;
    platform::EndSignals endSignals;
    QTimer operatorsHand;  ///< answers what the operator answers meanwhile
    bool ended = false;
};

bool modalTitled(const char* title)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() && modal->windowTitle() == QLatin1String(title);
}

template <typename Window>
Window* activeModal()
{
    return dynamic_cast<Window*>(QApplication::activeModalWidget());
}

QByteArray packSpot(const char* type, int port)
{
    return QByteArray("\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n") + QByteArray::number(port) + "\r\n\"N\"\r\n\"" + type
           + "\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n\"7300\"\r\n\"dxc.example.org\"\r\n";
}

/// A loop: what is set up before the main window opens, what the operator
/// does to start the loop (from the event loop), and how the child knows
/// it is inside it.
struct LoopCase {
    const char* name;
    std::function<void(WholeProgram&)> setUp;
    std::function<void(WholeProgram&)> enter;
    std::function<bool(WholeProgram&)> inside;
    /// The loop comes while the main window opens: nothing is logged first.
    bool atStart = false;
};

/// The station's rig on a port that no line of the port table names.
void rigOnAnUnnamedPort(WholeProgram& p)
{
    radio::RigSettings rig;
    rig.Port = 2;
    rig.Baud = QStringLiteral("4800");
    rig.PortSettings = QStringLiteral("4800,N,8,2");
    rig.RigType = QStringLiteral("Yaesu 990");
    testing_support::writeBytes(p.folder.path(QString::fromLatin1(radio::RigSettings::FileName)),
                                radio::formatRigSettings(rig));
    p.state.prefs.RigType = rig.RigType;
}

/// The main window opening with the real boxes (the log continued).
void openWithRealBoxes(WholeProgram& p)
{
    p.prompt.scripted = false;
    p.prompt.yesToTheFirstQuestion = true;
    p.windows->open();
}

/// Opens the WinKey keyer on its port through the WinKey window.
void openKeyer(WholeProgram& p)
{
    WinKeyWindow& w = p.winKey->window();
    w.WinKeyComPort = KeyerPort;
    w.txtWKComPort->setText(QString::number(KeyerPort));
    w.cmdOpenWinkey->click();
}

/// The CW window shown, keying through the WinKey keyer.
CwWindow& cwWindowOnTheKeyer(WholeProgram& p)
{
    p.ctrlKey(Qt::Key_S);
    CwWindow& cw = p.cw->window();
    cw.keyLineWinKey->click();
    return cw;
}

const std::vector<LoopCase>& loopCases()
{
    static const std::vector<LoopCase> cases{
        {"PhoneFKeyInvalidPortBox",
         [](WholeProgram& p) {
             testing_support::writeBytes(p.folder.path(QStringLiteral("cq.wav")), testing_support::silenceWave(3000));
         },
         [](WholeProgram& p) {
             keying::VoiceKeyerWindow& phone = p.voice->phone();
             phone.waveBoxF2->setText(p.folder.path(QStringLiteral("cq.wav")));
             phone.pttSerialPortBox->setText(QString::number(KeyerPort));  // no line names it
             phone.pttLineRts->setChecked(true);
             p.main().activateWindow();
             p.main().txtCall->setFocus();
             QTest::keyClick(p.main().txtCall, Qt::Key_F2);
         },
         [](WholeProgram&) { return modalTitled("Invalid port."); }},
        {"RigTestInvalidCommSettingsBox", nullptr,
         [](WholeProgram& p) {
             p.ctrlKey(Qt::Key_R);
             radio::RigInterfaceWindow& w = p.radio->rigWindow();
             w.rigList->setCurrentItem(w.rigList->findItems(QStringLiteral("Yaesu 990"), Qt::MatchExactly).first());
             w.optComm[1]->setChecked(true);  // no line names port 2
             w.testButton->click();
         },
         [](WholeProgram&) { return modalTitled("Invalid Comm Settings."); }},
        {"SpottingTncBox",
         [](WholeProgram& p) {
             testing_support::writeBytes(p.folder.path(QStringLiteral("PackSpot.txt")), packSpot("TNC", 3));
         },
         [](WholeProgram& p) { p.ctrlKey(Qt::Key_D); },
         [](WholeProgram&) { return modalTitled("Invalid Comm Settings."); }},
        {"SpottingAgwBox",
         [](WholeProgram& p) {
             QTcpServer closed;
             (void)closed.listen(QHostAddress::LocalHost);
             const quint16 port = closed.serverPort();
             closed.close();  // nothing listens there any more
             testing_support::writeBytes(p.folder.path(QStringLiteral("AgwEngine.txt")),
                                         "port=" + QByteArray::number(port) + "\r\n");
             testing_support::writeBytes(p.folder.path(QStringLiteral("PackSpot.txt")),
                                         packSpot("AGW Packet Engine", 1));
         },
         [](WholeProgram& p) { p.ctrlKey(Qt::Key_D); },
         [](WholeProgram&) { return modalTitled("Unable to connect to the AGW Packet Engine."); }},
        {"RigAtStartInvalidCommSettingsBox", rigOnAnUnnamedPort, openWithRealBoxes,
         [](WholeProgram&) { return modalTitled("Invalid Comm Settings."); }, true},
        {"RigInterfaceWindowModalAtStart", rigOnAnUnnamedPort,
         [](WholeProgram& p) {
             // The operator answers the box; the rig window then comes up.
             QTimer& answer = p.operatorsHand;
             QObject::connect(&answer, &QTimer::timeout, &answer, [&answer] {
                 if (!modalTitled("Invalid Comm Settings."))
                     return;
                 static_cast<QDialog*>(QApplication::activeModalWidget())->accept();
                 answer.stop();
             });
             answer.start(20);
             openWithRealBoxes(p);
         },
         [](WholeProgram&) { return activeModal<radio::RigInterfaceWindow>() != nullptr; }, true},
        {"PrivilegesModalWindow", nullptr, [](WholeProgram& p) { p.ctrlKey(Qt::Key_F); },
         [](WholeProgram&) { return QApplication::activeModalWidget() != nullptr; }},
        // The modal windows that live on their opener's stack, or that the
        // opener follows with work of its own (the edit rewrites the log).
        {"VoiceKeyerModalWindow", nullptr, [](WholeProgram& p) { p.main().mnuVoice->trigger(); },
         [](WholeProgram&) { return activeModal<keying::VoiceKeyerWindow>() != nullptr; }},
        {"TuneModalWindow", nullptr, [](WholeProgram& p) { p.ctrlKey(Qt::Key_G); },
         [](WholeProgram&) { return activeModal<radio::TuneWindow>() != nullptr; }},
        {"SpectrumMapModalWindow", nullptr, [](WholeProgram& p) { p.ctrlKey(Qt::Key_B); },
         [](WholeProgram&) { return activeModal<spots::SpectrumMap>() != nullptr; }},
        {"HelpPageModalWindow", nullptr, [](WholeProgram& p) { p.main().mnuHelp->trigger(); },
         [](WholeProgram&) { return activeModal<HelpPage>() != nullptr; }},
        {"SummarySheetDialog", nullptr, [](WholeProgram& p) { p.main().mnuWriteSumm->trigger(); },
         [](WholeProgram&) { return activeModal<SummarySheetDialog>() != nullptr; }},
        {"EditContactDialog", nullptr,
         [](WholeProgram& p) {
             p.main().contactListView->selectRow(0);
             p.main().cmdEdit->click();
         },
         [](WholeProgram&) { return activeModal<EditContactDialog>() != nullptr; }},
        {"WinKeyModalWindowFeedingAPaste", nullptr,
         [](WholeProgram& p) {
             CwWindow& cw = cwWindowOnTheKeyer(p);
             // Inside the WinKey window's modal loop: the keyer opens and a
             // long paste goes into the typing box.
             QTimer::singleShot(0, &cw, [&p] {
                 WinKeyWindow* w = activeModal<WinKeyWindow>();
                 if (!w)
                     return;
                 openKeyer(p);
                 w->typingBox->setFocus();
                 QApplication::clipboard()->setText(QString(2000, QLatin1Char('E')));
                 QTest::keyClick(w->typingBox, Qt::Key_V, Qt::ControlModifier);
             });
             cw.cmdConfWinkey->click();
         },
         [](WholeProgram& p) {
             return activeModal<WinKeyWindow>() && !p.state.keying.CWSendBuffer.isEmpty();
         }},
        {"CodePracticeSend", nullptr,
         [](WholeProgram& p) {
             CwWindow& cw = cwWindowOnTheKeyer(p);
             openKeyer(p);
             QTimer::singleShot(0, &cw, [] {
                 CodePracticeWindow* practice = activeModal<CodePracticeWindow>();
                 if (!practice)
                     return;
                 practice->textToSendBox->setPlainText(QString(400, QLatin1Char('E')));
                 practice->setProperty("sending", true);
                 practice->sendButton->click();
             });
             cw.codePracticeButton->click();
         },
         [](WholeProgram&) {
             CodePracticeWindow* practice = activeModal<CodePracticeWindow>();
             return practice && practice->property("sending").toBool();
         }},
    };
    return cases;
}

struct Way {
    const char* name;
    int signalNumber;  ///< 0: the main window is closed instead
};

constexpr Way Ways[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"close", 0}};

const LoopCase* caseNamed(const QByteArray& name)
{
    for (const LoopCase& c : loopCases())
        if (name == c.name)
            return &c;
    return nullptr;
}

/// A child run of this test program, and the signals it is sent once it
/// has said READY.
struct SignalledChild {
    QString label;
    QByteArray childTest;
    QByteArray mode;
    /// Each signal and when it is sent, in ms after READY.
    std::vector<std::pair<int, int>> toSend;
    int backups = 1;  ///< the contact logged before the loop is backed up
    std::unique_ptr<QProcess> child;
    /// Taken once it started: a finished child's processId() is 0, and a
    /// signal to process 0 goes to the whole process group, the test
    /// program and its runner included.
    pid_t pid = 0;
    QByteArray out;
    bool ready = false;
    qint64 startedAt = 0;
    qint64 readyAt = 0;
    std::size_t sent = 0;
    bool done = false;

    /// What every run must leave: status 0, the program ended its own way
    /// with its log backed up, everything destroyed, no sanitizer report, and
    /// every key and PTT line it touched down.
    void expectEndedCleanly() const
    {
        const QString output = QString::fromLocal8Bit(out);
        EXPECT_TRUE(ready) << output.toStdString();
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(out.contains("ZQP ENDED 1 BACKUPS " + QByteArray::number(backups) + '\n')) << output.toStdString();
        EXPECT_TRUE(out.contains("ZQP DESTROYED\n")) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << output.toStdString();
        std::map<int, int> lastLevel;
        for (const QByteArray& line : out.split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() == 5 && w[0] == "ZQP" && w[1] == "LINE")
                lastLevel[w[2].toInt()] = w[3].toInt();
        }
        for (auto kind : {platform::LineEvent::Kind::Rts, platform::LineEvent::Kind::Dtr})
            if (auto it = lastLevel.find(static_cast<int>(kind)); it != lastLevel.end()) {
                EXPECT_EQ(it->second, 0) << "line kind " << it->first;
            }
    }
};

/// Runs every child, a few at a time (each is a whole program on the
/// sanitizers), and sends each its signals. A child that never reaches its
/// loop, or never ends after it, is killed and fails its own case rather
/// than the whole table.
void runChildren(std::vector<SignalledChild>& runs)
{
    constexpr std::size_t AtOnce = 4;
    QElapsedTimer clock;
    clock.start();
    std::size_t started = 0;
    const auto start = [&](SignalledChild& r) {
        r.child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(testing_support::EndSignalModeVariable), QString::fromLatin1(r.mode));
        r.child->setProcessEnvironment(env);
        r.child->setProcessChannelMode(QProcess::MergedChannels);
        r.child->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=NestedLoopsEnding.") + QString::fromLatin1(r.childTest),
                        QStringLiteral("--gtest_also_run_disabled_tests")});
        r.child->waitForStarted(20000);
        r.pid = static_cast<pid_t>(r.child->processId());
        r.startedAt = clock.elapsed();
    };
    const auto running = [&] {
        std::size_t n = 0;
        for (const SignalledChild& r : runs)
            n += r.child && !r.done ? 1 : 0;
        return n;
    };
    while (true) {
        while (started < runs.size() && running() < AtOnce)
            start(runs[started++]);
        bool allDone = started == runs.size();
        for (SignalledChild& r : runs) {
            if (!r.child || r.done)
                continue;
            allDone = false;
            r.child->waitForReadyRead(10);
            r.out += r.child->readAll();
            if (!r.ready && r.out.contains("ZQP READY\n")) {
                r.ready = true;
                r.readyAt = clock.elapsed();
            }
            while (r.ready && r.sent < r.toSend.size() && clock.elapsed() - r.readyAt >= r.toSend[r.sent].second) {
                const int signalNumber = r.toSend[r.sent++].first;
                // A child that has ended already is sent nothing.
                if (r.pid > 0 && r.child->state() == QProcess::Running)
                    ::kill(r.pid, signalNumber);
            }
            if ((!r.ready && clock.elapsed() - r.startedAt > 90000) ||
                (r.ready && clock.elapsed() - r.readyAt > 30000)) {
                r.child->kill();
                r.child->waitForFinished(5000);
            }
            if (r.child->state() == QProcess::NotRunning) {
                r.out += r.child->readAll();
                r.done = true;
            }
        }
        if (allDone)
            break;
    }
}

}  // namespace

// The child's part: the program in its event loop, the loop started, READY
// said from inside it; the parent sends the signal, or the child closes
// the main window itself. What the program left is printed once its event
// loop has returned, and everything is then destroyed as main() does.
TEST(NestedLoopsEnding, DISABLED_ChildRunsTheProgramIntoALoop)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the nested-loop ending test";
    const QList<QByteArray> parts = mode.split(':');
    ASSERT_EQ(parts.size(), 2);
    const LoopCase* loop = caseNamed(parts[0]);
    ASSERT_NE(loop, nullptr);
    const bool closeTheMainWindow = parts[1] == "close";

    testing_support::WinKeyEmulator keyer;
    keyer.setXoffAt(3);
    keyer.setUnitScale(100);
    {
        WholeProgram program;
        if (QByteArray(loop->name).startsWith("WinKey") || QByteArray(loop->name).startsWith("CodePractice"))
            testing_support::pointSerialPortAt(KeyerPort, keyer.devicePath());
        if (loop->setUp)
            loop->setUp(program);
        if (!loop->atStart)
            program.openAndLog();

        bool ready = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (ready || !loop->inside(program))
                return;
            ready = true;
            testing_support::printReady();
            if (closeTheMainWindow)
                QTimer::singleShot(100, &program.main(), [&program] {
                    // The title bar's close, handed to the window itself: Qt
                    // drops it before the window while a modal window blocks
                    // it, but not while a send or a paste runs.
                    QCloseEvent close;
                    QCoreApplication::sendEvent(&program.main(), &close);
                });
        });
        watch.start();
        QTimer::singleShot(0, [&] { loop->enter(program); });
        QApplication::exec();
        watch.stop();
        testing_support::printOutcome(program.recorder, program.ended,
                                      program.state.folders.UserDataFolder + QStringLiteral("/BACKUP"));
    }
    std::printf("ZQP DESTROYED\n");
    std::fflush(stdout);
}

TEST(NestedLoopsEnding, EachEndSignalAndTheMainWindowsCloseEndEveryLoopAndTheProgramCleanly)
{
    std::vector<SignalledChild> runs;
    for (const LoopCase& loop : loopCases())
        for (const Way& way : Ways) {
            SignalledChild r;
            r.label = QStringLiteral("%1 / %2").arg(QLatin1String(loop.name), QLatin1String(way.name));
            r.childTest = "DISABLED_ChildRunsTheProgramIntoALoop";
            r.mode = QByteArray(loop.name) + ':' + (way.signalNumber ? QByteArray("signal") : QByteArray("close"));
            if (way.signalNumber)
                r.toSend = {{way.signalNumber, 100}};
            r.backups = loop.atStart ? 0 : 1;
            runs.push_back(std::move(r));
        }
    runChildren(runs);
    for (const SignalledChild& r : runs) {
        SCOPED_TRACE(r.label.toStdString());
        r.expectEndedCleanly();
    }
}

namespace {

/// Waits without letting events run, during which an end signal is only
/// taken once the wait is over.
struct Wait {
    const char* name;
    std::function<void(WholeProgram&)> setUp;
    /// Runs from the event loop: says READY just before the wait begins.
    std::function<void(WholeProgram&)> enter;
};

// A sync of the closing backup held for a while, as on a slow USB stick,
// in the child that asks for it; it says READY once the copy is under way.
std::atomic<bool> holdBackupSync{false};
constexpr int BackupSyncHoldMs = 700;

const std::vector<Wait>& waits()
{
    static const std::vector<Wait> list{
        {"DupeHold",
         [](WholeProgram& p) {
             // The in-state window holds the call box for three seconds
             // after a duplicate.
             p.state.prefs.OutOfStateFlag = 0;
             p.state.prefs.MySPC = QStringLiteral("CA");
             p.state.prefs.MyCounty = QStringLiteral("Butte");
         },
         [](WholeProgram& p) {
             p.logTheContact();  // the same again: a duplicate
             testing_support::printReady();
             QTest::keyClick(p.main().txtCall, Qt::Key_W);  // the next call
         }},
        {"ClosingBackupCopy", nullptr,
         [](WholeProgram& p) {
             holdBackupSync = true;
             QCloseEvent close;
             QCoreApplication::sendEvent(&p.main(), &close);
         }},
    };
    return list;
}

}  // namespace

extern "C" int fdatasync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fdatasync"));
    if (holdBackupSync) {
        char link[64];
        char target[512] = {};
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        if (::readlink(link, target, sizeof target - 1) > 0 && std::strstr(target, "/BACKUP/") &&
            holdBackupSync.exchange(false)) {
            testing_support::printReady();
            QThread::msleep(BackupSyncHoldMs);
        }
    }
    return real(fd);
}

// The child's part: the program in its event loop, the wait entered; the
// parent sends two end signals while it lasts.
TEST(NestedLoopsEnding, DISABLED_ChildWaits)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the nested-loop ending test";
    const auto wait = std::find_if(waits().begin(), waits().end(), [&](const Wait& w) { return mode == w.name; });
    ASSERT_NE(wait, waits().end());
    {
        WholeProgram program;
        if (wait->setUp)
            wait->setUp(program);
        program.openAndLog();
        const QString logFile = program.state.folders.programFile(QStringLiteral("log.txt"));
        const QString backupFolder = program.state.folders.UserDataFolder + QStringLiteral("/BACKUP");
        QTimer::singleShot(0, [&] { wait->enter(program); });
        QApplication::exec();
        testing_support::printOutcome(program.recorder, program.ended, backupFolder);
        // The backup holds the log as it was, every byte of it.
        const QStringList copies = QDir(backupFolder).entryList(QDir::Files);
        std::printf("ZQP BACKUP WHOLE %d\n",
                    copies.size() == 1 &&
                            testing_support::readBytes(QDir(backupFolder).filePath(copies.front())) ==
                                testing_support::readBytes(logFile)
                        ? 1
                        : 0);
    }
    std::printf("ZQP DESTROYED\n");
    std::fflush(stdout);
}

TEST(NestedLoopsEnding, TwoEndSignalsInAWaitEndTheProgramCleanly)
{
    // A logout's SIGTERM and SIGHUP at once, or a little apart, both while
    // the program cannot take the first.
    struct Pair {
        int first, second, gapMs;
    };
    constexpr Pair Pairs[] = {{SIGTERM, SIGHUP, 0}, {SIGHUP, SIGTERM, 100}};
    std::vector<SignalledChild> runs;
    for (const Wait& wait : waits())
        for (const Pair& pair : Pairs) {
            SignalledChild r;
            r.label = QStringLiteral("%1, signals %2 and %3 %4 ms apart")
                          .arg(QLatin1String(wait.name))
                          .arg(pair.first)
                          .arg(pair.second)
                          .arg(pair.gapMs);
            r.childTest = "DISABLED_ChildWaits";
            r.mode = wait.name;
            r.toSend = {{pair.first, 100}, {pair.second, 100 + pair.gapMs}};
            runs.push_back(std::move(r));
        }
    runChildren(runs);
    for (const SignalledChild& r : runs) {
        SCOPED_TRACE(r.label.toStdString());
        r.expectEndedCleanly();
        // Whole, and no temporary file beside it.
        EXPECT_TRUE(r.out.contains("ZQP BACKUP WHOLE 1\n")) << r.out.toStdString();
    }
}
