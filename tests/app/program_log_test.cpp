// The program itself, started as an operator starts it: what it writes on
// its error output carries the time, the level and the category of each
// line, unless the operator's own QT_MESSAGE_PATTERN says otherwise; a file
// it refuses is written without any setting, its traffic only with one.

#include "support/pty_peer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

namespace {

/// The lines the program wrote on its error output by the time one of them
/// held until (at most 20 s), started in an empty run folder (no tables
/// to read) with settings added to its environment; the program is then
/// ended as a logout ends it.
QStringList errorLinesUntil(const std::map<QString, QString>& settings, const QString& until)
{
    QTemporaryDir run;
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    for (const auto& [name, value] : settings)
        env.insert(name, value);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(run.path());
    program.start(QStringLiteral(ZQP_PROGRAM_FILE), {});
    if (!program.waitForStarted(20000))
        return {};
    QByteArray output;
    testing_support::waitUntil(
        [&] {
            program.waitForReadyRead(50);
            output += program.readAllStandardError();
            return QString::fromLocal8Bit(output).contains(until);
        },
        20000);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    program.waitForFinished(20000);
    output += program.readAllStandardError();
    return QString::fromLocal8Bit(output).split(u'\n');
}

QStringList linesWith(const QStringList& lines, const QString& text) { return lines.filter(text); }

}  // namespace

TEST(ProgramLog, ARefusedFileIsWrittenWithItsTimeLevelAndCategoryWithoutAnySetting)
{
    // The run folder holds no state table: a warning of zqp.app.
    const QStringList lines = errorLinesUntil({}, QStringLiteral("states.txt not read whole"));
    const QStringList refused = linesWith(lines, QStringLiteral("states.txt not read whole"));
    ASSERT_FALSE(refused.isEmpty()) << lines.join(u'\n').toStdString();
    const QRegularExpression line(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+ warning zqp\.app: .*states\.txt not read whole)"));
    EXPECT_TRUE(line.match(refused.first()).hasMatch()) << refused.first().toStdString();
    // What is no failure stays unwritten without the setting.
    EXPECT_TRUE(linesWith(lines, QStringLiteral(" debug ")).isEmpty()) << lines.join(u'\n').toStdString();
}

TEST(ProgramLog, SwitchedOnItWritesTheDebugLinesAndTheOperatorsOwnPatternWins)
{
    const QStringList lines =
        errorLinesUntil({{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zqp.*.debug=true")},
                         {QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("[%{type}|%{category}] %{message}")}},
                        QStringLiteral("QSOpref.txt not there yet"));
    EXPECT_FALSE(linesWith(lines, QStringLiteral("[debug|zqp.app] QSOpref.txt not there yet: the first run")).isEmpty())
        << lines.join(u'\n').toStdString();
    EXPECT_FALSE(linesWith(lines, QStringLiteral("[warning|zqp.app] ")).isEmpty()) << lines.join(u'\n').toStdString();
}
