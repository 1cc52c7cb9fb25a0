// An end signal lets every key and PTT line up at once, from the
// watchdog's thread, even when the main thread never comes back to read the
// signal: held, as by a log that is a named pipe, with PTT keyed on a serial
// port's RTS (a pty) and on the parallel port (a pty the port table names),
// and a rig's interface powered by another port's DTR. The power line stays
// up for the program's own ending; once the grace period has passed the
// watchdog lets it down too and ends the process by the signal. Further
// signals within the grace period change nothing. The signals are real
// ones, sent to a child process; the line changes are the child's real
// ioctl calls, written out by the modem-line shim as they are made.

#include "keying/end_signal_child.h"
#include "platform/end_signals.h"
#include "platform/hardware.h"
#include "support/modem_line_shim.h"
#include "support/pty_peer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int ParallelBase = 0x378;

struct SignalledRun {
    bool ready = false;
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    std::int64_t signalNs = 0;
    std::int64_t finishedNs = 0;
    std::vector<modem_line_shim::EchoedCall> calls;
    std::map<QByteArray, std::string> devices;  ///< by role: "PTT", "POWER", "PARALLEL"
    QString output;

    /// The calls made after the first signal on the device of role.
    [[nodiscard]] std::vector<modem_line_shim::Call> after(const QByteArray& role) const
    {
        std::vector<modem_line_shim::Call> out;
        const auto device = devices.find(role);
        if (device == devices.end())
            return out;
        for (const auto& c : calls)
            if (c.device == device->second && c.call.monotonicNs > signalNs)
                out.push_back(c.call);
        return out;
    }
};

using testing_support::SignalToSend;

/// Runs childTest with mode and sends it the signals of toSend, the first
/// 200 ms after it is ready; waits for its end at most waitMs.
SignalledRun runSignalledChild(const char* childTest, const QByteArray& mode, const std::vector<SignalToSend>& toSend,
                               int waitMs)
{
    SignalledRun run;
    const testing_support::ChildRun child =
        testing_support::runChildAndSignalEach(QString::fromLatin1(childTest), mode, 200, toSend, run.signalNs, waitMs);
    run.ready = child.ready;
    run.finished = child.finished;
    run.finishedNs = child.finishedNs;
    run.exitStatus = child.exitStatus;
    run.exitCode = child.exitCode;
    run.output = child.output;
    run.calls = modem_line_shim::echoedCalls(child.out.toStdString());
    for (const QByteArray& line : child.out.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 3 && w[0] == "ZQP" && (w[1] == "PTT" || w[1] == "POWER" || w[1] == "PARALLEL"))
            run.devices[w[1]] = w[2].toStdString();
    }
    return run;
}

double msBetween(std::int64_t fromNs, std::int64_t toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

}  // namespace

// The child's part: PTT up on one port's RTS and on the parallel port, a
// rig's interface powered by another port's DTR, the program's signal
// handling installed, and the main thread held in a file that never opens
// (a named pipe nobody writes), so the event loop never runs again.
TEST(EndWatchdog, DISABLED_ChildHeldInAFile)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end watchdog test";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    testing_support::PtyPeer pttPeer;
    testing_support::PtyPeer powerPeer;
    testing_support::PtyPeer parallelPeer;
    ASSERT_TRUE(pttPeer.isOk() && powerPeer.isOk() && parallelPeer.isOk());
    QFile table(QString::fromLatin1(platform::ParallelPort::TableFileName));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("0x378=" + parallelPeer.devicePath().toLocal8Bit() + "\n");
    table.close();

    modem_line_shim::enable(true);
    modem_line_shim::echoTo(STDOUT_FILENO);
    platform::Hardware hardware;
    platform::SerialLink& ptt = hardware.serial(4);
    ASSERT_TRUE(ptt.openDevice(pttPeer.devicePath(), {})) << ptt.errorText().toStdString();
    ptt.markKeyingLines();
    ASSERT_TRUE(ptt.setRts(true));
    platform::SerialLink& power = hardware.serial(5);
    ASSERT_TRUE(power.openDevice(powerPeer.devicePath(), {})) << power.errorText().toStdString();
    ASSERT_TRUE(power.setDtr(true));
    ASSERT_TRUE(hardware.parallel().writeControl(ParallelBase, 3)) << hardware.parallel().errorText().toStdString();

    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    endSignals.setGracePeriod(std::chrono::milliseconds(mode.toInt()));
    ASSERT_EQ(::mkfifo("log.txt", 0600), 0);
    std::printf("ZQP PTT %s\nZQP POWER %s\nZQP PARALLEL %s\n", qPrintable(pttPeer.devicePath()),
                qPrintable(powerPeer.devicePath()), qPrintable(parallelPeer.devicePath()));
    std::fflush(stdout);
    testing_support::printReady();
    const int log = ::open("log.txt", O_RDONLY | O_CLOEXEC);
    std::printf("ZQP NOT HELD %d\n", log);
}

TEST(EndWatchdog, EndSignalsLetTheKeyLinesUpAtOnceAndEndAHeldProgramAfterItsGrace)
{
    constexpr int GraceMs = 1000;
    // One signal; a logout's two at once; three apart, the later ones while
    // the first one's ending is under way.
    const std::vector<std::vector<SignalToSend>> cases{
        {{SIGTERM}}, {{SIGTERM}, {SIGHUP}}, {{SIGHUP}, {SIGTERM, 100}, {SIGINT, 100}}};
    for (const auto& toSend : cases) {
        // Of signals sent at once, either may reach the program first.
        std::vector<int> first;
        for (const SignalToSend& sent : toSend)
            if (sent.gapMs == 0)
                first.push_back(sent.signalNumber);
        SCOPED_TRACE(testing::Message() << toSend.size() << " signals, the first " << first.front());
        const SignalledRun run = runSignalledChild("EndWatchdog.DISABLED_ChildHeldInAFile",
                                                   QByteArray::number(GraceMs), toSend, 30000);
        ASSERT_TRUE(run.ready) << run.output.toStdString();
        ASSERT_TRUE(run.finished) << "still running 30 s after the signal\n" << run.output.toStdString();
        // Ended by the first signal, as a program that never caught it would
        // be, and not before the grace period: the program had its chance to
        // end its own way, whatever came after the first signal.
        EXPECT_EQ(run.exitStatus, QProcess::CrashExit) << run.output.toStdString();
        EXPECT_NE(std::find(first.begin(), first.end(), run.exitCode), first.end()) << run.output.toStdString();
        EXPECT_GE(msBetween(run.signalNs, run.finishedNs), GraceMs);

        // PTT goes at once, on the serial line and on the parallel port: for
        // the signal, before the grace period is over (when the watchdog
        // lets every line go).
        for (const QByteArray& role : {QByteArray("PTT"), QByteArray("PARALLEL")}) {
            SCOPED_TRACE(role.toStdString());
            const auto calls = run.after(role);
            ASSERT_FALSE(calls.empty()) << "the line was left as it was\n" << run.output.toStdString();
            EXPECT_LT(msBetween(run.signalNs, calls.front().monotonicNs), GraceMs);
            for (const auto& c : calls) {
                if (c.parallel)
                    EXPECT_EQ(c.bits, platform::ParallelPort::ReleasedControl);
                else
                    EXPECT_FALSE(c.set);
            }
        }
        // The rig's power stays up for the program's own ending (its closing
        // bytes go out while it is up), until the grace period is over.
        const auto power = run.after("POWER");
        ASSERT_EQ(power.size(), 1u) << run.output.toStdString();
        EXPECT_FALSE(power.front().set);
        EXPECT_NE(power.front().bits & TIOCM_DTR, 0);
        EXPECT_GE(msBetween(run.signalNs, power.front().monotonicNs), GraceMs);
    }
}

// The child's part: the watchdog stands down, as it does last of all in
// main(), and the program's last steps take a while yet.
TEST(EndWatchdog, DISABLED_ChildEndsAfterItsWatchdog)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end watchdog test";
    {
        platform::EndSignals endSignals;
        ASSERT_TRUE(endSignals.installed());
        endSignals.setGracePeriod(std::chrono::milliseconds(mode.toInt()));
    }
    testing_support::printReady();
    const std::int64_t doneNs = platform::monotonicNs() + 1'500'000'000;
    const timespec done{static_cast<time_t>(doneNs / 1'000'000'000), static_cast<long>(doneNs % 1'000'000'000)};
    while (platform::monotonicNs() < doneNs)
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &done, nullptr);
    std::printf("ZQP LAST STEPS DONE\n");
    std::fflush(stdout);
}

TEST(EndWatchdog, SignalsInTheLastStepsLetThemFinishUntilTheGraceIsOver)
{
    // A logout's two signals while the program takes its last steps: they
    // finish, and the program ends as it would have.
    const SignalledRun together =
        runSignalledChild("EndWatchdog.DISABLED_ChildEndsAfterItsWatchdog", "5000", {{SIGTERM}, {SIGHUP}}, 30000);
    ASSERT_TRUE(together.finished) << together.output.toStdString();
    EXPECT_EQ(together.exitStatus, QProcess::NormalExit) << together.output.toStdString();
    EXPECT_EQ(together.exitCode, 0) << together.output.toStdString();
    EXPECT_TRUE(together.output.contains(QStringLiteral("ZQP LAST STEPS DONE"))) << together.output.toStdString();

    // A signal that comes once the first one's grace is over ends the
    // program at once, by that signal.
    const SignalledRun late = runSignalledChild("EndWatchdog.DISABLED_ChildEndsAfterItsWatchdog", "200",
                                                {{SIGTERM}, {SIGHUP, 400}}, 30000);
    ASSERT_TRUE(late.finished) << late.output.toStdString();
    EXPECT_EQ(late.exitStatus, QProcess::CrashExit) << late.output.toStdString();
    EXPECT_EQ(late.exitCode, SIGHUP) << late.output.toStdString();
    EXPECT_FALSE(late.output.contains(QStringLiteral("ZQP LAST STEPS DONE"))) << late.output.toStdString();
}
