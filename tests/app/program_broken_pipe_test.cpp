// The program itself, started as an operator starts it with its error output
// piped into a reader that has gone (`zqplog 2>&1 | head -0`, a `tee` that
// was closed): its diagnostics are warnings written there, and a write into
// such a pipe ended the program by SIGPIPE at the first of them, before its
// closing steps. It goes on through a contest, warns of a cluster that
// refuses the connection, and ends its own way on SIGTERM, its log backed up.

#include "support/desktop_session.h"
#include "support/pty_peer.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace testing_support;

namespace {

/// A window of that title is shown on the desktop of DISPLAY.
bool windowShown(const QString& title)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    return search.waitForFinished(5000) && !search.readAllStandardOutput().trimmed().isEmpty();
}

/// Waits (at most timeoutMs) until a window of that title is shown or the
/// program has ended; true when the window is there.
bool waitForWindow(const QString& title, const QProcess& program, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            if (program.state() != QProcess::Running)
                return true;
            QTest::qWait(100);
            return windowShown(title);
        },
        timeoutMs) &&
           program.state() == QProcess::Running;
}

/// The files of every BACKUP folder under home.
QStringList backupsUnder(const QString& home)
{
    QStringList found;
    QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/BACKUP/")))
            found.append(path);
    }
    return found;
}

}  // namespace

TEST(ProgramBrokenPipe, AWarningIntoAPipeWithoutAReaderNeverEndsTheProgram)
{
    const DesktopSession desktop;
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    // xdotool, run from here, types on that desktop.
    qputenv("DISPLAY", desktop.display().toLocal8Bit());

    QTemporaryDir run;
    QTemporaryDir home;
    ASSERT_TRUE(run.isValid() && home.isValid());
    // The shipped tables and settings, as the run command copies them.
    const QDir data(QStringLiteral(ZQP_SOURCE_DIR "/data"));
    for (const QString& name : data.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(data.filePath(name), run.filePath(name))) << name.toStdString();
    // A station outside the party state, set up on an earlier run, and a
    // cluster on 127.0.0.1 whose port nobody listens on any longer.
    const QByteArray shippedPrefs = readBytes(QStringLiteral(ZQP_SOURCE_DIR "/data/QSOpref.txt"));
    ASSERT_TRUE(shippedPrefs.startsWith("\"\"\r\n\"\"\r\n"));  // no call, no state yet
    QFile::remove(run.filePath(QStringLiteral("QSOpref.txt")));
    writeBytes(run.filePath(QStringLiteral("QSOpref.txt")), "\"W1AW\"\r\n\"CT\"\r\n" + shippedPrefs.mid(8));
    int refusingPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
        refusingPort = gone.serverPort();
    }
    writeBytes(run.filePath(QStringLiteral("PackSpot.txt")),
               "\"9600\"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n1\r\n\"N\"\r\n\"Telnet\"\r\n0\r\n3\r\n0\r\n#FALSE#\r\n\"03\"\r\n\""
                   + QByteArray::number(refusingPort) + "\"\r\n\"127.0.0.1\"\r\n");

    // Its error output: a pipe whose reading end is already closed.
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ::close(pipeEnds[0]);
    const int errorEnd = pipeEnds[1];

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("DISPLAY"), desktop.display());
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // the toolkit warns of it at once
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(run.path());
    program.setChildProcessModifier([errorEnd] { ::dup2(errorEnd, STDERR_FILENO); });
    program.start(QStringLiteral(ZQP_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted(20000));
    ::close(errorEnd);
    const auto pid = static_cast<pid_t>(program.processId());
    auto alive = [&] { return program.state() == QProcess::Running; };
    auto ended = [&] {
        return QStringLiteral("the program ended, status %1%2")
            .arg(program.exitCode())
            .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral(" (by a signal)") : QString())
            .toStdString();
    };

    // The station setup as it was saved, and the existing log continued.
    ASSERT_TRUE(waitForWindow(QStringLiteral("Setup Information"), program, 60000)) << ended();
    ASSERT_TRUE(pressOnDesktop({QStringLiteral("alt+d")}));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Open existing log?"), program, 30000)) << ended();
    ASSERT_TRUE(pressOnDesktop({QStringLiteral("alt+y")}));
    ASSERT_TRUE(waitForWindow(QStringLiteral("Out of State"), program, 30000)) << ended();

    // A contact, then the spotting window, which opens the saved connection:
    // the cluster refuses it, and the program warns of the failure.
    ASSERT_TRUE(typeOnDesktop(QStringLiteral("k6aa 5 alam\n")));
    ASSERT_TRUE(waitUntil([&] { return readBytes(run.filePath(QStringLiteral("log.txt"))).contains("K6AA"); }, 20000));
    ASSERT_TRUE(pressOnDesktop({QStringLiteral("ctrl+d")}));
    ASSERT_TRUE(waitForWindow(QStringLiteral("DX Spotting Setup"), program, 30000)) << ended();
    QTest::qWait(1500);  // nothing happens: the refusal written, the program goes on
    ASSERT_TRUE(alive()) << ended();

    // Ended as a logout ends it: its own closing, the changed log backed up.
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << ended();
    EXPECT_EQ(program.exitCode(), 0) << ended();
    const QStringList backups = backupsUnder(home.path());
    ASSERT_EQ(backups.size(), 1) << backups.join(u' ').toStdString();
    EXPECT_TRUE(readBytes(backups.first()).contains("K6AA"));
}
