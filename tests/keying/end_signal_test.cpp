// SIGTERM, SIGINT or SIGHUP while the voice keyer plays a message with its
// push-to-talk on a serial port's RTS line (a pty) and on the parallel port:
// both go down at once and the program ends as closing the main window ends
// it. With the window's thread held (a log on a file system that stops
// answering), PTT still goes down at once. Played through the sound server,
// PTT goes down only once the last sample of the message has left the
// device. The child process and its signal are set up by
// end_signal_child.h; the CW key's case is with the serial CW tests.

#include "cw_fixture.h"
#include "end_signal_child.h"
#include "support/pty_peer.h"
#include "voice_fixture.h"

#define MODEM_LINE_SHIM_CONTROLS_ONLY
#include "support/modem_line_shim.h"

#include <QDir>
#include <QProcess>
#include <QFile>
#include <QRadioButton>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using platform::LineEvent;

namespace {
constexpr int PttPort = 4;
constexpr int F2 = 113;
// What "at once" is judged against: PTT going down of itself when the
// message ends (five seconds after it started, and the signal comes half a
// second after the start at the soonest), and the watchdog, which lets every
// line go when its grace is over.
constexpr int MessageMs = 5000;
constexpr int SignalAfterReadyMs = 500;
constexpr int HeldGraceMs = 2000;
}  // namespace

// The child's part: a five-second message with PTT on RTS and the parallel
// port, until the signal comes. Held, the window's thread is stopped in a
// file that never opens (a named pipe nobody writes) once the message
// plays, the parallel port is a pty too, and every line change is written
// out as it is made.
TEST(EndSignal, DISABLED_ChildPlaysAVoiceMessage)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    const bool held = mode == "held";
    testing_support::PtyPeer peer;
    testing_support::PtyPeer parallelPeer;
    ASSERT_TRUE(peer.isOk() && parallelPeer.isOk());
    testing_support::CwFixture f;
    testing_support::pointSerialPortAt(PttPort, peer.devicePath());
    if (held) {
        const QString table = QString::fromLatin1(platform::ParallelPort::TableFileName);
        testing_support::writeBytes(QDir::current().filePath(table),
                                    "0x378=" + parallelPeer.devicePath().toLocal8Bit() + "\n");
        f.fx.state.hardware.parallel().setRecordOnly(false);
        modem_line_shim::echoTo(STDOUT_FILENO);
        std::printf("ZQP PTT %s\nZQP PARALLEL %s\n", qPrintable(peer.devicePath()),
                    qPrintable(parallelPeer.devicePath()));
    }
    bool ended = false;
    f.fx.state.endProgram = [&ended] { ended = true; };
    f.fx.state.prefs.CurrentMode = QStringLiteral("PH");
    f.fx.state.phoneSettings.txtPHLoop = QStringLiteral("0");
    f.fx.state.phoneSettings.parallelAddress = QStringLiteral("&H378");
    platform::PlaybackRecorder played;
    auto voice = std::make_unique<keying::VoiceKeying>(f.fx.state);
    f.wire(voice.get());
    voice->preparePlayer = [&played](platform::WavPlayer& p) {
        p.setSilent(true);
        p.setRecorder(&played);
    };
    f.open();
    f.type(QStringLiteral("K6ABC"));
    f.key(Qt::Key_Space);
    f.type(QStringLiteral("5"));
    f.key(Qt::Key_Space);
    f.type(QStringLiteral("alam"));
    f.key(Qt::Key_Return);
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    app::endProgramOnSignals(endSignals, f.services, f.fx.state, [&f] { return f.window.get(); });

    keying::VoiceKeyerWindow& phone = voice->phone();
    const QString wave = f.fx.path(QStringLiteral("cq.wav"));
    testing_support::writeBytes(wave, testing_support::silenceWave(MessageMs));
    phone.waveBoxF2->setText(wave);
    phone.pttSerialPortBox->setText(QString::number(PttPort));
    phone.pttLineParallel->setChecked(true);  // the parallel port and RTS
    modem_line_shim::enable(true);            // the pty's RTS works as a port's
    if (held) {
        endSignals.setGracePeriod(std::chrono::milliseconds(HeldGraceMs));
        QTimer::singleShot(100, [] {
            ASSERT_EQ(::mkfifo("held", 0600), 0);
            testing_support::printReady();
            std::printf("ZQP NOT HELD %d\n", ::open("held", O_RDONLY | O_CLOEXEC));
        });
    }
    int key = F2;
    f.services.voice().playVoiceMessage(key);
    // Ready once the message plays with PTT keyed (it has, as the call
    // returns).
    if (!held)
        testing_support::printReady();
    if (!QTest::qWaitFor([&ended] { return ended; }, 20000))
        std::printf("ZQP NOT ENDED\n");
    testing_support::printOutcome(f.recorder, ended, f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP"));
}

TEST(EndSignal, DuringAVoiceMessagePttGoesDownOnEveryLineAndTheProgramEndsAsClosingDoes)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        const auto run = testing_support::runChildAndSignal(QStringLiteral("EndSignal.DISABLED_ChildPlaysAVoiceMessage"),
                                                            "voice", signalNumber, SignalAfterReadyMs);
        ASSERT_TRUE(run.ready) << run.output.toStdString();
        EXPECT_TRUE(run.exitedNormally) << signalNumber << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << signalNumber;
        EXPECT_TRUE(run.ended) << signalNumber;
        EXPECT_EQ(run.backups, 1) << signalNumber;
        struct Line {
            LineEvent::Kind kind;
            int on, off;
        };
        for (const Line& l : {Line{LineEvent::Kind::Rts, 1, 0}, Line{LineEvent::Kind::ParallelControl, 3, 2}}) {
            const auto events = run.of(l.kind);
            const auto after = std::find_if(events.begin(), events.end(),
                                            [&](const LineEvent& e) { return e.monotonicNs > run.signalNs; });
            ASSERT_NE(after, events.begin()) << signalNumber;
            ASSERT_NE(after, events.end()) << signalNumber << ": nothing after the signal";
            EXPECT_EQ(std::prev(after)->value, l.on) << signalNumber << ": PTT on when the signal came";
            EXPECT_EQ(events.back().value, l.off) << signalNumber;
            // Down for the signal, well before the message's end would
            // have let it down (a busy machine may have noticed the child
            // ready, and so signalled it, late).
            EXPECT_LT(testing_support::ms(after->monotonicNs - run.signalNs), (MessageMs - SignalAfterReadyMs) / 2)
                << signalNumber;
        }
    }
}

TEST(EndSignal, WithTheWindowsThreadHeldAVoiceMessagesPttGoesDownAtOnce)
{
    std::int64_t signalNs = 0;
    const auto run = testing_support::runChildAndSignalEach(
        QStringLiteral("EndSignal.DISABLED_ChildPlaysAVoiceMessage"), "held", 200, {{SIGTERM}}, signalNs, 30000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    // The window's thread never came back: the watchdog ended the program
    // once its grace was over.
    EXPECT_EQ(run.exitStatus, QProcess::CrashExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, SIGTERM) << run.output.toStdString();
    const auto calls = modem_line_shim::echoedCalls(run.out.toStdString());
    for (const char* role : {"PTT", "PARALLEL"}) {
        SCOPED_TRACE(role);
        const QByteArray tag = QByteArray("ZQP ") + role + ' ';
        const qsizetype at = run.out.indexOf(tag);
        ASSERT_GE(at, 0) << run.output.toStdString();
        const std::string device = run.out.mid(at + tag.size()).split('\n').front().toStdString();
        std::vector<modem_line_shim::Call> before;
        std::vector<modem_line_shim::Call> after;
        for (const auto& c : calls)
            if (c.device == device)
                (c.call.monotonicNs < signalNs ? before : after).push_back(c.call);
        ASSERT_FALSE(before.empty()) << run.output.toStdString();
        ASSERT_FALSE(after.empty()) << "PTT left up\n" << run.output.toStdString();
        const bool parallel = before.back().parallel;
        // Keyed when the signal came, down for the signal itself: before the
        // watchdog's grace was over, when the watchdog would let it go.
        EXPECT_TRUE(parallel ? before.back().bits == 3 : before.back().set && (before.back().bits & TIOCM_RTS) != 0);
        EXPECT_LT(testing_support::ms(after.front().monotonicNs - signalNs), HeldGraceMs);
        for (const auto& c : after)
            EXPECT_TRUE(parallel ? c.bits == platform::ParallelPort::ReleasedControl : !c.set);
    }
}

// The child's part: a five-second tone played through the sound server with
// PTT on RTS, until the signal comes; every change of the PTT line (the
// program's and the end-signal watchdog's alike) is written out as it is
// made, and the moment the sound output said the message's last sample had
// left the device. Held, the window's thread is stopped in a file that
// never opens once the message plays, and a thread of the test's own writes
// that moment out.
TEST(EndSignal, DISABLED_ChildPlaysAVoiceMessageAloud)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    const bool held = mode == "aloud-held";
    testing_support::PtyPeer peer;
    ASSERT_TRUE(peer.isOk());
    testing_support::CwFixture f;
    testing_support::pointSerialPortAt(PttPort, peer.devicePath());
    modem_line_shim::echoTo(STDOUT_FILENO);
    std::printf("ZQP PTT %s\n", qPrintable(peer.devicePath()));
    bool ended = false;
    f.fx.state.endProgram = [&ended] { ended = true; };
    f.fx.state.prefs.CurrentMode = QStringLiteral("PH");
    f.fx.state.phoneSettings.txtPHLoop = QStringLiteral("0");
    platform::PlaybackRecorder played;
    auto voice = std::make_unique<keying::VoiceKeying>(f.fx.state);
    f.services.plug(*voice);
    voice->preparePlayer = [&played](platform::WavPlayer& p) { p.setRecorder(&played); };
    f.open();
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    app::endProgramOnSignals(endSignals, f.services, f.fx.state, [&f] { return f.window.get(); });

    keying::VoiceKeyerWindow& phone = voice->phone();
    const QString wave = f.fx.path(QStringLiteral("cq.wav"));
    ASSERT_TRUE(testing_support::writeEncodedWave(wave, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8 * MessageMs));
    phone.waveBoxF2->setText(wave);
    phone.pttSerialPortBox->setText(QString::number(PttPort));
    modem_line_shim::enable(true);  // the pty's RTS works as a port's
    int key = F2;
    f.services.voice().playVoiceMessage(key);
    // Ready once the message is on its way out.
    ASSERT_TRUE(QTest::qWaitFor([&phone] { return phone.wavPlayer.isPlaying(); }, 10000));
    QTest::qWait(100);
    if (held) {
        endSignals.setGracePeriod(std::chrono::milliseconds(HeldGraceMs));
        // The window's thread does nothing while it is held: the player is
        // read from here, the sound output taking its own lock.
        std::thread([&phone] {
            std::int64_t silentNs = 0;
            while ((silentNs = phone.wavPlayer.silentSinceNs()) == 0)
                QThread::msleep(1);
            std::printf("ZQP SILENT %lld\n", static_cast<long long>(silentNs));
            std::fflush(stdout);
        }).detach();
        ASSERT_EQ(::mkfifo("held", 0600), 0);
        testing_support::printReady();
        std::printf("ZQP NOT HELD %d\n", ::open("held", O_RDONLY | O_CLOEXEC));
    }
    testing_support::printReady();
    if (!QTest::qWaitFor([&ended] { return ended; }, 20000))
        std::printf("ZQP NOT ENDED\n");
    for (const platform::PlaybackEvent& e : played.events())
        if (e.kind == platform::PlaybackEvent::Kind::Silent)
            std::printf("ZQP SILENT %lld\n", static_cast<long long>(e.monotonicNs));
    testing_support::printOutcome(f.recorder, ended, f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP"));
}

namespace {

/// The PTT line and the sound's end in a run of the aloud child in mode.
void expectPttDownOnceTheSoundHasLeft(const QByteArray& mode)
{
    const bool held = mode == "aloud-held";
    std::int64_t signalNs = 0;
    const auto run = testing_support::runChildAndSignalEach(
        QStringLiteral("EndSignal.DISABLED_ChildPlaysAVoiceMessageAloud"), mode, SignalAfterReadyMs,
        {{SIGTERM}}, signalNs, 30000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    // Held, the watchdog ends the program once its grace is over.
    EXPECT_EQ(run.exitStatus, held ? QProcess::CrashExit : QProcess::NormalExit) << run.output.toStdString();
    if (!held) {
        ASSERT_TRUE(run.out.contains("ZQP ENDED 1")) << run.output.toStdString();
    }
    const qsizetype silentAt = run.out.indexOf("ZQP SILENT ");
    ASSERT_GE(silentAt, 0) << "the sound output never said the message had left the device\n"
                           << run.output.toStdString();
    const std::int64_t silentNs = run.out.mid(silentAt + 11).split('\n').front().toLongLong();
    const qsizetype pttAt = run.out.indexOf("ZQP PTT ");
    ASSERT_GE(pttAt, 0);
    const std::string device = run.out.mid(pttAt + 8).split('\n').front().toStdString();
    std::vector<modem_line_shim::Call> before;
    std::vector<modem_line_shim::Call> after;
    for (const auto& c : modem_line_shim::echoedCalls(run.out.toStdString()))
        if (c.device == device && (c.call.bits & TIOCM_RTS) != 0)
            (c.call.monotonicNs < signalNs ? before : after).push_back(c.call);
    ASSERT_FALSE(before.empty()) << run.output.toStdString();
    ASSERT_TRUE(before.back().set) << "PTT on when the signal came";
    ASSERT_FALSE(after.empty()) << "PTT left up\n" << run.output.toStdString();
    for (const auto& c : after)
        EXPECT_FALSE(c.set) << "PTT raised again after the signal";
    // Ended for the signal, not by the message's own end.
    EXPECT_LT(silentNs, signalNs + (MessageMs - SignalAfterReadyMs) * 1'000'000LL / 2);
    EXPECT_GE(after.front().monotonicNs, silentNs)
        << "PTT dropped " << testing_support::ms(silentNs - after.front().monotonicNs)
        << " ms before the last sample left the device";
}

}  // namespace

TEST(EndSignal, DuringAVoiceMessageHeardPttGoesDownOnlyOnceItsLastSampleHasLeftTheDevice)
{
    // The samples the sound server and the device hold when the message is
    // stopped still go out: PTT stays up for them, as it does at a
    // message's own end, and goes down as soon as they have left. With the
    // window's thread held, the sound output ends the message on its own
    // thread and the watchdog lets PTT down once it has left the device.
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        if (qEnvironmentVariableIsSet("ZQP_REQUIRE_SOUND"))
            ADD_FAILURE() << "ZQP_REQUIRE_SOUND is set but no PULSE_SERVER";
        GTEST_SKIP() << "no sound server (PULSE_SERVER)";
    }
    for (const char* mode : {"aloud", "aloud-held"}) {
        SCOPED_TRACE(mode);
        expectPttDownOnceTheSoundHasLeft(mode);
    }
}

// The child's part: a box open when the signal comes is closed with its
// cancelling answer (the program's ending leaves every event loop), and once
// the end was asked for the real prompts show nothing and give their
// cancelling answers (a box shown here would wait for ever, offscreen, for a
// click that never comes).
TEST(EndSignal, DISABLED_ChildPromptsAfterTheRequest)
{
    if (testing_support::endSignalChildMode().isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    QObject::connect(&endSignals, &platform::EndSignals::endRequested, [] { QCoreApplication::exit(0); });
    platform::WidgetPrompt prompt;
    testing_support::printReady();
    const auto open = prompt.messageBox(QStringLiteral("Keep the log?"), platform::MsgButtons::YesNoCancel,
                                        platform::MsgIcon::Question, QStringLiteral("Title"));
    const auto yesNo = prompt.messageBox(QStringLiteral("Save?"), platform::MsgButtons::YesNo,
                                         platform::MsgIcon::Question, QStringLiteral("Title"));
    const auto okCancel = prompt.messageBox(QStringLiteral("Go on?"), platform::MsgButtons::OkCancel,
                                            platform::MsgIcon::None, QStringLiteral("Title"));
    const QString typed = prompt.inputBox(QStringLiteral("Call?"), QStringLiteral("Title"), QStringLiteral("K6AA"));
    std::printf("ZQP PROMPTS %d %d %d %d\n", open == platform::MsgResult::Cancel ? 1 : 0,
                yesNo == platform::MsgResult::No ? 1 : 0, okCancel == platform::MsgResult::Cancel ? 1 : 0,
                typed.isEmpty() ? 1 : 0);
    std::fflush(stdout);
}

TEST(EndSignal, NoBoxWaitsForAnAnswerOnceTheEndWasAskedFor)
{
    const auto run = testing_support::runChildAndSignal(QStringLiteral("EndSignal.DISABLED_ChildPromptsAfterTheRequest"),
                                                        "prompts", SIGTERM, 300);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("ZQP PROMPTS 1 1 1 1"))) << run.output.toStdString();
}
