// The program itself, started as an operator starts it, in a run folder of
// its own: an end signal that comes while the toolkit starts (connecting to
// the display, reading its fonts, a fifth of a second on a slow machine)
// ends it its own way, with status 0, not by the signal.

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

}  // namespace

TEST(ProgramStart, AnEndSignalWhileTheToolkitStartsEndsTheProgramItsOwnWay)
{
    QTemporaryDir run;
    QTemporaryDir home;
    ASSERT_TRUE(run.isValid() && home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(run.path());
    program.start(QStringLiteral(ZQP_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted(20000));
    const auto pid = static_cast<pid_t>(program.processId());
    ASSERT_GT(pid, 0);

    // The signal goes at the program's first sign of life: its own handling
    // of the signal in place, or the toolkit's display plugin loaded.
    bool sent = false;
    bool toolkitFirst = false;
    for (int i = 0; i < 2'000'000 && !sent && program.state() == QProcess::Running; ++i) {
        // Each look is a snapshot: a busy machine may let the program get
        // past both between two looks, so the handling is looked at again
        // after the toolkit is seen.
        const bool toolkit = toolkitStarted(pid);
        if (toolkit || takesSigterm(pid)) {
            toolkitFirst = toolkit && !takesSigterm(pid);
            ::kill(pid, SIGTERM);
            sent = true;
        }
    }
    ASSERT_TRUE(sent);
    EXPECT_FALSE(toolkitFirst) << "the toolkit started before the program took the end signals";
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
