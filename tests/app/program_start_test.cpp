// The program itself, started as an operator starts it, in a run folder of
// its own: an end signal that comes while the toolkit starts (connecting to
// the display, reading its fonts, a fifth of a second on a slow machine)
// ends it its own way, with status 0, not by the signal.
//
// Its own way is bounded by the end signals' grace period: a program still
// alive then is ended by its watchdog, by the signal. A machine so busy that
// the toolkit's start and the ending take longer than that tells nothing
// either way, so the program is started again (up to five times); a run
// that ended sooner must have ended its own way, and one run must.

#include "platform/end_signals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

/// The process pid catches or blocks SIGTERM (the program's own handling
/// is in place).
bool takesSigterm(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caught & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

/// The toolkit has loaded its display plugin.
bool toolkitStarted(pid_t pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/platforms/libq");
}

/// One start of the program, signalled at its first sign of life.
struct StartOutcome {
    bool sent = false;
    bool toolkitFirst = false;
    bool finished = false;
    bool endedItsOwnWay = false;
    bool endedBySignal = false;  ///< by the end signal, as the watchdog ends it
    qint64 signalToEndMs = 0;
    std::string said;
};

StartOutcome startAndSignal()
{
    StartOutcome r;
    QTemporaryDir run;
    QTemporaryDir home;
    if (!run.isValid() || !home.isValid())
        return r;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(run.path());
    program.start(QStringLiteral(ZQP_PROGRAM_FILE), {});
    if (!program.waitForStarted(20000))
        return r;
    const auto pid = static_cast<pid_t>(program.processId());
    if (pid <= 0)
        return r;

    // The signal goes at the program's first sign of life: its own handling
    // of the signal in place, or the toolkit's display plugin loaded.
    QElapsedTimer sinceSignal;
    for (int i = 0; i < 2'000'000 && !r.sent && program.state() == QProcess::Running; ++i) {
        // Each look is a snapshot: a busy machine may let the program get
        // past both between two looks, so the handling is looked at again
        // after the toolkit is seen.
        const bool toolkit = toolkitStarted(pid);
        if (toolkit || takesSigterm(pid)) {
            r.toolkitFirst = toolkit && !takesSigterm(pid);
            ::kill(pid, SIGTERM);
            sinceSignal.start();
            r.sent = true;
        }
    }
    if (!r.sent)
        return r;
    r.finished = program.waitForFinished(60000);
    r.signalToEndMs = sinceSignal.elapsed();
    r.endedItsOwnWay = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    r.endedBySignal = program.exitStatus() == QProcess::CrashExit && program.exitCode() == SIGTERM;
    r.said = program.readAllStandardError().toStdString();
    if (!r.finished) {
        program.kill();
        program.waitForFinished(20000);
    }
    return r;
}

}  // namespace

TEST(ProgramStart, AnEndSignalWhileTheToolkitStartsEndsTheProgramItsOwnWay)
{
    const qint64 graceMs = platform::EndSignals::DefaultGracePeriod.count();
    bool endedItsOwnWay = false;
    for (int attempt = 0; attempt < 5 && !endedItsOwnWay; ++attempt) {
        SCOPED_TRACE(testing::Message() << "start " << attempt + 1);
        const StartOutcome r = startAndSignal();
        ASSERT_TRUE(r.sent);
        EXPECT_FALSE(r.toolkitFirst) << "the toolkit started before the program took the end signals";
        ASSERT_TRUE(r.finished);
        endedItsOwnWay = r.endedItsOwnWay;
        if (endedItsOwnWay)
            break;
        // Only the watchdog, once the grace period was over, may have ended
        // it by the signal; sooner, the signal was not the program's to
        // handle.
        ASSERT_TRUE(r.endedBySignal) << "it neither ended its own way nor by the signal\n" << r.said;
        ASSERT_GE(r.signalToEndMs, graceMs) << "ended by the signal " << r.signalToEndMs << " ms after it\n" << r.said;
    }
    EXPECT_TRUE(endedItsOwnWay) << "five starts, each longer than the grace period from the signal to the end";
}
