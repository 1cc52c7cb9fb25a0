/*
 * Tests the log's upkeep on a temporary folder: backup and archive names, the automatic backup
 * that copies only when the log changed, erasing for a new log only once a copy is kept, starting
 * an empty log when none exists, archiving and restoring, and that each of these leaves a file
 * that loads. Each test gets a fresh MaintenanceFixture. Its SetUp makes the user folder but not
 * the BACKUP folder inside it, so the backup calls must create that folder themselves. Log bytes
 * are built with logWith, and results are checked by reading files back and listing the backup
 * folder.
 */
#include "log/log_maintenance.h"
#include "log/log_totals.h"
#include "log_test_helpers.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace contactlog;
using namespace testing_support;

namespace {
struct MaintenanceFixture : ::testing::Test {
    QTemporaryDir dir;
    // log.txt sits directly in the temporary folder and backups go to user/BACKUP beneath it.
    LogPaths paths{dir.filePath("log.txt"), dir.filePath("user/BACKUP")};
    LogState state;
    // A fixed moment keeps backup names predictable. Names keep only year to minute, so the 41
    // seconds drop out and any call within the same minute aims at the same name.
    QDateTime now{QDate(2021, 10, 2), QTime(9, 5, 41)};

    void SetUp() override { QDir(dir.path()).mkpath("user"); }
    // Builds the bytes of a log holding the given number of contacts, with calls numbered from 0
    // so each is distinct. A count of 0 gives the bytes of an empty log.
    QByteArray logWith(int contacts)
    {
        ContactLog log;
        for (int i = 0; i < contacts; ++i)
            (void)log.add(logtest::contact(QStringLiteral("K6A%1").arg(i), "1"));
        return formatLogFile(log);
    }
    // Only files, sorted by name, so the result can be compared with literal lists. A missing
    // folder gives an empty list.
    QStringList backups() const { return QDir(paths.backupFolder).entryList(QDir::Files, QDir::Name); }
};
}  // namespace

TEST_F(MaintenanceFixture, NamesAndTexts)
{
    // Seconds are dropped (17:05:59 gives 1705), and single-digit fields are padded to two digits
    // (3:04 gives 0304).
    EXPECT_EQ(backupFileName(QDateTime(QDate(2021, 10, 2), QTime(17, 5, 59))), "202110021705.log");
    EXPECT_EQ(backupFileName(QDateTime(QDate(2021, 1, 2), QTime(3, 4))), "202101020304.log");
    // The archive path joins the folder, the call and the date written with dashes.
    EXPECT_EQ(defaultArchivePath("/u/BACKUP", "K6AA", QDate(2021, 10, 2)), "/u/BACKUP/K6AA2021-10-02.log");
    // Confirmation ignores letter case but nothing else: a leading space or empty text does not
    // confirm.
    EXPECT_TRUE(confirmsNewLog("yes"));
    EXPECT_TRUE(confirmsNewLog("YeS"));
    EXPECT_FALSE(confirmsNewLog(" YES"));
    EXPECT_FALSE(confirmsNewLog(""));
    EXPECT_TRUE(newLogPrompt().contains("log file!\n\nTo verify"));
}

TEST_F(MaintenanceFixture, AutomaticBackupOnlyWhenTheLogChanged)
{
    writeBytes(paths.logFile, logWith(3));
    ASSERT_EQ(loadLog(state.contacts, paths.logFile), LogReadError::None);
    // A log just loaded and not changed is skipped; adding one contact in memory is enough for the
    // next backup to copy.
    EXPECT_EQ(backUpLog(state, paths, now).outcome, BackupOutcome::Skipped);  // unchanged since the load
    ASSERT_TRUE(state.contacts.add(logtest::contact("W1AW", "1")));
    const BackupResult first = backUpLog(state, paths, now);
    ASSERT_EQ(first.outcome, BackupOutcome::Copied);  // the folder is created on the way
    // The file changes and is backed up ten seconds later, still within the same minute. The copy
    // replaces the earlier one instead of adding a file, and the first result's path now holds the
    // newer bytes.
    writeBytes(paths.logFile, logWith(4));
    ASSERT_EQ(backUpLog(state, paths, now.addSecs(10)).outcome, BackupOutcome::Copied);
    EXPECT_EQ(backups(), QStringList{"202110020905.log"});  // the later copy of the minute
    EXPECT_EQ(readBytes(first.path), logWith(4));
    // With no contacts in memory the backup is skipped, even though log.txt on disk still holds
    // four.
    state.contacts.clear();
    EXPECT_EQ(backUpLog(state, paths, now).outcome, BackupOutcome::Skipped);  // empty log
}

TEST_F(MaintenanceFixture, NewLogKeepsACopyOfAnyNonEmptyLog)
{
    // At start-up nothing is loaded yet (both counts 0), yet the old log is kept.
    writeBytes(paths.logFile, logWith(2));
    // The erase zeroes OperatingSeconds and the banked value it is handed, while TimedOnFlag is
    // left as it was.
    state.OperatingSeconds = 500;
    state.TimedOnFlag = 1;
    float banked = 400;
    const MaintenanceResult r = eraseLogForNewLog(state, banked, paths, now);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(readBytes(r.backupPath), logWith(2));
    EXPECT_TRUE(QFile::exists(paths.logFile));
    EXPECT_TRUE(readBytes(paths.logFile).isEmpty());
    EXPECT_EQ(banked, 0.0f);
    EXPECT_EQ(state.OperatingSeconds, 0.0f);
    EXPECT_EQ(state.TimedOnFlag, 1);  // a running clock keeps running

    // A different log erased within the same minute does not overwrite that copy.
    writeBytes(paths.logFile, logWith(5));
    // A second erase in the same minute gets a -2 suffix rather than overwriting the first copy.
    const MaintenanceResult again = eraseLogForNewLog(state, banked, paths, now);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(backups(), (QStringList{"202110020905-2.log", "202110020905.log"}));
    EXPECT_EQ(readBytes(again.backupPath), logWith(5));
}

TEST_F(MaintenanceFixture, NewLogThatCannotBackUpErasesNothing)
{
    writeBytes(paths.logFile, logWith(2));
    // A plain file at the BACKUP path means the folder cannot be made. The erase must then refuse
    // and leave both log.txt and banked untouched.
    writeBytes(dir.filePath("user/BACKUP"), "a file where the folder should be");
    float banked = 400;
    const MaintenanceResult r = eraseLogForNewLog(state, banked, paths, now);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(readBytes(paths.logFile), logWith(2));
    EXPECT_EQ(banked, 400.0f);
}

TEST_F(MaintenanceFixture, OpeningAnExistingLogThatIsMissingStartsAnEmptyOne)
{
    // With no log.txt, preparing an existing log creates an empty file that reloads with zero
    // contacts. A second call on a file that holds a contact keeps its bytes.
    ASSERT_TRUE(prepareExistingLog(paths).ok);
    ASSERT_TRUE(QFile::exists(paths.logFile));
    EXPECT_EQ(reloadAndRecount(state, paths.logFile), LogReadError::None);
    EXPECT_EQ(state.contacts.contactCount(), 0);
    writeBytes(paths.logFile, logWith(1));
    ASSERT_TRUE(prepareExistingLog(paths).ok);
    EXPECT_EQ(readBytes(paths.logFile), logWith(1));  // an existing log is left alone
}

TEST_F(MaintenanceFixture, ArchiveAndRestore)
{
    writeBytes(paths.logFile, logWith(3));
    const QString archive = dir.filePath("K6AA2021-10-02.log");
    ASSERT_TRUE(archiveLog(paths, archive).ok);
    EXPECT_EQ(readBytes(archive), logWith(3));
    // Archiving into a folder that does not exist fails.
    EXPECT_FALSE(archiveLog(paths, dir.filePath("nope/x.log")).ok);

    writeBytes(paths.logFile, logWith(7));
    // Restoring copies the archive over log.txt, keeps the replaced log as a backup and returns
    // that backup's path in backupPath.
    const MaintenanceResult restored = restoreLog(paths, archive, now);
    ASSERT_TRUE(restored.ok);
    EXPECT_EQ(readBytes(paths.logFile), logWith(3));
    EXPECT_EQ(readBytes(restored.backupPath), logWith(7));  // the replaced log is kept

    // A file that is not a log, or one that is missing, leaves log.txt as it was.
    const QString junk = dir.filePath("junk.log");
    // A line of three values is not a contact, so this file is refused as a log.
    writeBytes(junk, "\"only\",\"three\",\"values\"\r\n");
    MaintenanceResult refused = restoreLog(paths, junk, now);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    refused = restoreLog(paths, dir.filePath("missing.log"), now);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(readBytes(paths.logFile), logWith(3));
}

// After every change the program makes to log.txt, the file still loads,
// starting from a log with blank lines at its end (which load accepts).
TEST_F(MaintenanceFixture, EveryChangeLeavesALoadableLog)
{
    // Loads into a separate ContactLog so the check leaves state.contacts alone.
    auto loads = [&](int expected) {
        ContactLog check;
        ASSERT_EQ(loadLog(check, paths.logFile), LogReadError::None);
        EXPECT_EQ(check.contactCount(), expected);
    };
    // Adds to memory and then appends the newest record, as a logged contact reaches the file.
    auto logOne = [&](const QString& call) {
        ASSERT_TRUE(state.contacts.add(logtest::contact(call, "5")));
        ASSERT_TRUE(appendContact(state.contacts, state.contacts.contactCount(), paths.logFile).ok);
    };
    // Trailing blank lines must not break the append after them: three contacts plus one must load
    // as four.
    writeBytes(paths.logFile, logWith(3) + "\r\n\r\n");
    ASSERT_EQ(loadLog(state.contacts, paths.logFile), LogReadError::None);
    logOne("W6AA");
    loads(4);

    ContactRecord edited = state.contacts.record(2).toRecord();
    edited.LogCall = "N6ED";
    state.contacts.replace(2, edited);
    ASSERT_TRUE(rewriteLog(state.contacts, paths.logFile).ok);
    loads(4);
    ASSERT_TRUE(deleteContact(state.contacts, 1, paths.logFile).ok);
    loads(3);

    const QString archived = dir.filePath("archived.log");
    // The archive also ends in a blank line; after the restore and a reload, one more append must
    // load as three contacts.
    writeBytes(archived, logWith(2) + "\r\n");
    ASSERT_TRUE(restoreLog(paths, archived, now).ok);
    ASSERT_EQ(loadLog(state.contacts, paths.logFile), LogReadError::None);
    logOne("W6BB");
    loads(3);

    float banked = 0;
    // The erased log loads with zero contacts and still accepts an append.
    ASSERT_TRUE(eraseLogForNewLog(state, banked, paths, now).ok);
    loads(0);
    logOne("W6CC");
    loads(1);
}
