// The zqp.log category names every file the log's work refuses or cannot
// use, with why, as a warning written without any setting: log.txt not
// read, not written or held by another copy, and a backup, an archive or a
// log to restore that cannot be read or written. What is no failure (no
// log.txt yet) is debug, written only when switched on.

#include "log/log_file.h"
#include "log/log_log.h"
#include "log/log_maintenance.h"
#include "log_test_helpers.h"
#include "support/category_log_capture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace contactlog;
using testing_support::CategoryLogCapture;
using testing_support::writeBytes;

namespace {

struct RefusedFiles {
    QTemporaryDir dir;
    LogPaths paths{dir.filePath("log.txt"), dir.filePath("user/BACKUP")};
    QDateTime now{QDate(2021, 10, 2), QTime(9, 5, 41)};

    /// Every refusal the log's files can meet, one after the other.
    void meetEveryRefusal()
    {
        // log.txt is a folder: nothing loads.
        QDir(dir.path()).mkdir("log.txt");
        LogState state;
        (void)loadLog(state.contacts, paths.logFile);
        QDir(dir.path()).rmdir("log.txt");

        // A damaged line.
        writeBytes(paths.logFile, formatLogFile(logtest::logOf({logtest::contact("K6AA", "1")})) + "\"x\"\r\n");
        (void)loadLog(state.contacts, paths.logFile);

        // A read-only log: no append and no rewrite.
        writeBytes(paths.logFile, QByteArray());
        ASSERT_EQ(loadLog(state.contacts, paths.logFile), LogReadError::None);
        ASSERT_TRUE(state.contacts.add(logtest::contact("K6AB", "2")));
        QFile::setPermissions(paths.logFile, QFileDevice::ReadOwner);
        EXPECT_FALSE(appendContact(state.contacts, 1, paths.logFile).ok);
        EXPECT_FALSE(rewriteLog(state.contacts, paths.logFile).ok);
        QFile::setPermissions(paths.logFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // Another copy of the program holds log.txt.
        LogState other;
        (void)loadLog(other.contacts, paths.logFile);

        // A file where the backup folder should be.
        QDir(dir.path()).mkpath("user");
        writeBytes(paths.backupFolder, "a file");
        EXPECT_EQ(backUpLog(state, paths, now).outcome, BackupOutcome::Failed);

        // An archive into a folder that is not there; logs to restore that
        // are no log or are not there.
        EXPECT_FALSE(archiveLog(paths, dir.filePath("nope/x.log")).ok);
        writeBytes(dir.filePath("junk.log"), "\"only\",\"three\",\"values\"\r\n");
        EXPECT_FALSE(restoreLog(paths, dir.filePath("junk.log"), now).ok);
        EXPECT_FALSE(restoreLog(paths, dir.filePath("missing.log"), now).ok);
    }
};

}  // namespace

TEST(LogLog, EveryFileRefusedAndWhyIsAWarningWrittenWithoutAnySetting)
{
    CategoryLogCapture log("zqp.log");
    RefusedFiles f;
    f.meetEveryRefusal();
    // A new log is no failure.
    LogState state;
    EXPECT_EQ(loadLog(state.contacts, f.dir.filePath("new/log.txt")), LogReadError::Missing);
    EXPECT_FALSE(logLog().isDebugEnabled());
    const QString logFile = QDir::toNativeSeparators(f.paths.logFile);
    for (const QString& expected : {logFile + " not read: ", logFile + " refused: it cannot be read from line 2 on",
                                    logFile + " append refused: ", logFile + " rewrite refused: ",
                                    logFile + " is held by another copy of the program: this one writes nothing",
                                    QString("backup 202110020905.log not written: The backup folder cannot be made"),
                                    "archive " + QDir::toNativeSeparators(f.dir.filePath("nope/x.log")) + " not written: ",
                                    QString("log to restore refused: The file "),
                                    "log to restore " + QDir::toNativeSeparators(f.dir.filePath("missing.log"))
                                        + " not read: "})
        EXPECT_TRUE(log.has(expected, QtWarningMsg)) << expected.toStdString() << "\n"
                                                     << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines(QtWarningMsg), log.lines()) << log.lines().join('\n').toStdString();
}

TEST(LogLog, SwitchedOnItAlsoSaysWhatIsNoFailure)
{
    CategoryLogCapture log("zqp.log", QStringLiteral("zqp.log.debug=true"));
    QTemporaryDir dir;
    LogState state;
    EXPECT_EQ(loadLog(state.contacts, dir.filePath("log.txt")), LogReadError::Missing);
    EXPECT_TRUE(log.has(QDir::toNativeSeparators(dir.filePath("log.txt")) + " not there yet: a new log", QtDebugMsg))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines(QtWarningMsg).isEmpty()) << log.lines().join('\n').toStdString();
}
