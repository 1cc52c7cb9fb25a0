// An end signal ends the program even when its main thread never comes back
// to read it: held, as by a log that is a named pipe, with PTT keyed on a
// serial port's RTS (a pty) and on the parallel port (a pty the port table
// names). The watchdog lets both lines up and ends the process by the
// signal once the grace period has passed, or at once on a second signal.
// The signals are real ones, sent to a child process; the line changes are
// the child's real ioctl calls, written out by the modem-line shim as they
// are made.

#include "keying/end_signal_child.h"
#include "platform/end_signals.h"
#include "platform/hardware.h"
#include "support/modem_line_shim.h"
#include "support/pty_peer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ParallelBase = 0x378;

struct HeldRun {
    bool ready = false;
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    std::int64_t signalNs = 0;
    std::int64_t finishedNs = 0;
    std::vector<modem_line_shim::Call> calls;
    QString output;

    /// The calls made after the signal on one kind of line.
    [[nodiscard]] std::vector<modem_line_shim::Call> after(bool parallel) const
    {
        std::vector<modem_line_shim::Call> out;
        for (const auto& c : calls)
            if (c.parallel == parallel && c.monotonicNs > signalNs && (parallel || (c.bits & TIOCM_RTS) != 0))
                out.push_back(c);
        return out;
    }
};

/// Runs the held child with a grace period of graceMs and sends it each
/// signal of signalNumbers, 300 ms apart; waits for its end at most
/// waitMs after the first.
HeldRun runHeldChild(int graceMs, const std::vector<int>& signalNumbers, int waitMs)
{
    HeldRun run;
    const testing_support::ChildRun child = testing_support::runChild(
        QStringLiteral("EndWatchdog.DISABLED_ChildHeldInAFile"), QByteArray::number(graceMs),
        [&](pid_t pid) {
            QThread::msleep(200);
            run.signalNs = platform::monotonicNs();
            for (std::size_t i = 0; i < signalNumbers.size(); ++i) {
                if (i > 0)
                    QThread::msleep(300);
                ::kill(pid, signalNumbers[i]);
            }
        },
        waitMs);
    run.ready = child.ready;
    run.finished = child.finished;
    run.finishedNs = child.finishedNs;
    run.exitStatus = child.exitStatus;
    run.exitCode = child.exitCode;
    run.output = child.output;
    const QByteArray& out = child.out;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 6 && w[0] == "ZQP" && w[1] == "SHIM") {
            modem_line_shim::Call c;
            c.parallel = w[2] == "1";
            c.set = w[3] == "1";
            c.bits = w[4].toInt();
            c.monotonicNs = w[5].toLongLong();
            run.calls.push_back(c);
        }
    }
    return run;
}

double msBetween(std::int64_t fromNs, std::int64_t toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

}  // namespace

// The child's part: PTT up on RTS and on the parallel port, the program's
// signal handling installed, and the main thread held in a file that never
// opens (a named pipe nobody writes), so the event loop never runs again.
TEST(EndWatchdog, DISABLED_ChildHeldInAFile)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end watchdog test";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    testing_support::PtyPeer serialPeer;
    testing_support::PtyPeer parallelPeer;
    ASSERT_TRUE(serialPeer.isOk() && parallelPeer.isOk());
    QFile table(QString::fromLatin1(platform::ParallelPort::TableFileName));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("0x378=" + parallelPeer.devicePath().toLocal8Bit() + "\n");
    table.close();

    modem_line_shim::enable(true);
    modem_line_shim::echoTo(STDOUT_FILENO);
    platform::Hardware hardware;
    platform::SerialLink& link = hardware.serial(4);
    ASSERT_TRUE(link.openDevice(serialPeer.devicePath(), {})) << link.errorText().toStdString();
    ASSERT_TRUE(link.setRts(true));
    ASSERT_TRUE(hardware.parallel().writeControl(ParallelBase, 3)) << hardware.parallel().errorText().toStdString();

    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    endSignals.setGracePeriod(std::chrono::milliseconds(mode.toInt()));
    ASSERT_EQ(::mkfifo("log.txt", 0600), 0);
    std::fflush(stdout);
    testing_support::printReady();
    const int log = ::open("log.txt", O_RDONLY | O_CLOEXEC);
    std::printf("ZQP NOT HELD %d\n", log);
}

TEST(EndWatchdog, AnEndSignalEndsAProgramWhoseMainThreadIsHeldWithEveryLineLetUp)
{
    constexpr int GraceMs = 1500;
    const HeldRun run = runHeldChild(GraceMs, {SIGTERM}, 30000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    ASSERT_TRUE(run.finished) << "still running 30 s after SIGTERM\n" << run.output.toStdString();
    // Ended by the signal, as a program that never caught it would be.
    EXPECT_EQ(run.exitStatus, QProcess::CrashExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, SIGTERM) << run.output.toStdString();
    // Not before the grace period: the program had its chance to end its
    // own way.
    EXPECT_GE(msBetween(run.signalNs, run.finishedNs), GraceMs);
    for (const bool parallel : {false, true}) {
        SCOPED_TRACE(parallel ? "parallel port" : "RTS");
        const auto calls = run.after(parallel);
        ASSERT_FALSE(calls.empty()) << "the line was left as it was\n" << run.output.toStdString();
        // One change after the signal, and that is the line let up by the
        // watchdog.
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_GE(msBetween(run.signalNs, calls.back().monotonicNs), GraceMs);
        if (parallel) {
            EXPECT_EQ(calls.back().bits, platform::ParallelPort::ReleasedControl);
        } else {
            EXPECT_FALSE(calls.back().set);
        }
    }
}

TEST(EndWatchdog, ASecondSignalBeforeTheFirstWasTakenEndsItAtOnce)
{
    // A grace period far longer than the test may wait: only the second
    // signal can end the child in time.
    const HeldRun run = runHeldChild(600000, {SIGINT, SIGINT}, 30000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    ASSERT_TRUE(run.finished) << "still running 30 s after the second SIGINT\n" << run.output.toStdString();
    EXPECT_EQ(run.exitStatus, QProcess::CrashExit) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, SIGINT) << run.output.toStdString();
    const auto rts = run.after(false);
    const auto parallel = run.after(true);
    ASSERT_FALSE(rts.empty()) << run.output.toStdString();
    ASSERT_FALSE(parallel.empty()) << run.output.toStdString();
    EXPECT_FALSE(rts.back().set);
    EXPECT_EQ(parallel.back().bits, platform::ParallelPort::ReleasedControl);
}
