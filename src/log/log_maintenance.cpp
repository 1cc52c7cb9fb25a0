/*
 * Carries out the whole-log operations on the disk: copies into the backup folder, emptying
 * log.txt for a new log, archiving, restoring from a chosen file, and the texts of the boxes
 * around them. An operation that replaces log.txt first asks logFileInUse when it has the memory
 * log, then backs up the current file, and writes only when that backup did not fail. The memory
 * log and its totals are cleared only after the write succeeds. Copies go through copyInto, which
 * makes the backup folder when missing and writes a warning to logLog for each failure it returns.
 * Results go back as BackupResult or MaintenanceResult, carrying the error text the caller shows.
 */
#include "log/log_maintenance.h"

#include "log/log_file.h"
#include "log/log_log.h"
#include "log/log_totals.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace contactlog {

namespace {
// The backup folder, created when missing; the error when it cannot be. A
// file, a pipe or a link to nothing in its place is named for what it is.
std::optional<QString> ensureFolder(const QString& folder)
{
    if (platform::folderExists(folder))
        return std::nullopt;
    // notAFolderText is asked about existingPath's answer, or about the folder path itself when
    // that is nullopt; any text it gives stops here, before createFolderLevel is tried.
    if (auto odd = platform::notAFolderText(platform::existingPath(folder).value_or(folder)))
        return QStringLiteral("The backup folder cannot be made: ") + *odd;
    // createFolderLevel's error is returned with the folder written in native separators, for the
    // operator to read.
    if (auto error = platform::createFolderLevel(folder))
        return QStringLiteral("The backup folder %1 cannot be made: %2").arg(QDir::toNativeSeparators(folder), *error);
    return std::nullopt;
}

// Writes the current log.txt to backupFolder/name through copyFileSafely, making the folder first;
// a folder that cannot be made returns Failed with an empty path, since no target was formed yet.
BackupResult copyInto(const LogPaths& paths, const QString& name)
{
    BackupResult result;
    if (auto error = ensureFolder(paths.backupFolder)) {
        qCWarning(logLog).noquote() << "backup" << name << "not written:" << *error;
        result.outcome = BackupOutcome::Failed;
        result.error = *error;
        return result;
    }
    result.path = platform::pathIn(paths.backupFolder, name);
    const auto copied = platform::copyFileSafely(paths.logFile, result.path);
    if (!copied.ok)
        qCWarning(logLog).noquote() << "backup" << QDir::toNativeSeparators(result.path) << "not written:" << copied.error;
    // The outcome follows copied.ok alone; path is filled even when the copy fails, so callers
    // judge by outcome, not by path.
    result.outcome = copied.ok ? BackupOutcome::Copied : BackupOutcome::Failed;
    result.error = copied.error;
    return result;
}
}  // namespace

QString backupFileName(const QDateTime& localNow)
{
    // Minute precision: two moments in the same minute, such as 14:05:10 and 14:05:50, give the
    // same twelve-digit name ending in 1405.
    return localNow.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".log");
}

QString defaultArchivePath(const QString& backupFolder, const QString& callStem, const QDate& localToday)
{
    // The call stem and the date's yyyy-MM-dd text are joined with nothing between them.
    return platform::joinPath(backupFolder,
                              callStem + localToday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"));
}

QString logFileFilter() { return QStringLiteral("Log Files (*.log) | *.log"); }

BackupResult backUpLog(const LogState& state, const LogPaths& paths, const QDateTime& localNow)
{
    const int count = state.contacts.contactCount();
    // The count is turned to float to compare with ContactCountAtLoad, held as float; whole counts
    // of this size compare exactly. E.g. 40 at load and 41 now copies; 40 and 40, or 0 now,
    // returns an empty result, that is Skipped.
    if (static_cast<float>(count) == state.contacts.ContactCountAtLoad || count <= 0)
        return {};
    return copyInto(paths, backupFileName(localNow));
}

BackupResult backupBeforeReplacing(const LogPaths& paths, const QDateTime& localNow)
{
    // readFileLimited gives the bytes that will be replaced, so a copy already in the folder can
    // be compared with them directly.
    const platform::FileReadResult read = platform::readFileLimited(paths.logFile);
    if (!read.bytes) {
        // Nothing there is nothing to back up; a log that is there but
        // cannot be read cannot be backed up, so it must not be replaced.
        if (read.missing)
            return {};
        BackupResult failed;
        failed.outcome = BackupOutcome::Failed;
        failed.error = QStringLiteral("%1 cannot be read: %2")
                           .arg(QDir::toNativeSeparators(paths.logFile), read.error);
        qCWarning(logLog).noquote() << "no backup before the log is replaced:" << failed.error;
        return failed;
    }
    const std::optional<QByteArray>& current = read.bytes;
    // An empty log.txt gives Skipped: nothing in it can be lost.
    if (current->isEmpty())
        return {};
    // Never overwrite a different copy made the same minute: that copy may be
    // the only one left of another log.
    const QString stem = localNow.toString(QStringLiteral("yyyyMMddHHmm"));
    QString name = stem + QStringLiteral(".log");
    // Trace with stem S: S.log holding other bytes moves on to S-2.log; if S-2.log is missing the
    // loop ends and copyInto writes S-2.log.
    for (int suffix = 2; suffix < 1000; ++suffix) {
        const auto existing = platform::existingPath(platform::joinPath(paths.backupFolder, name));
        if (!existing)
            break;
        // A copy with equal bytes already counts as the backup: Copied is returned with its path
        // and nothing new is written.
        if (platform::readWholeFile(*existing) == current) {
            BackupResult same;
            same.outcome = BackupOutcome::Copied;
            same.path = *existing;
            return same;
        }
        name = stem + QStringLiteral("-") + QString::number(suffix) + QStringLiteral(".log");
    }
    return copyInto(paths, name);
}

// toUpper lets yes, Yes and YES all pass; nothing is trimmed, so an answer with spaces around it
// does not.
bool confirmsNewLog(const QString& answer) { return answer.toUpper() == QStringLiteral("YES"); }

QString newLogTitle() { return QStringLiteral("WARNING - Your existing log file will be ERASED!"); }

QString newLogPrompt()
{
    return QStringLiteral("Are you sure that you want to start a new log file?  This function will ERASE the "
                          "existing log file!\n\nTo verify that you want to start a new log file, please type: YES");
}

MaintenanceResult eraseLogForNewLog(LogState& state, float& bankedOpSeconds, const LogPaths& paths,
                                    const QDateTime& localNow)
{
    MaintenanceResult result;
    // Order matters: the in-use check, the backup, the write, then the memory reset; any failure
    // returns at once with ok false, leaving log.txt and the memory log as they were.
    if (auto inUse = logFileInUse(state.contacts, paths.logFile)) {
        result.error = *inUse;
        return result;
    }
    BackupResult backup = backUpLog(state, paths, localNow);
    // Skipped or Failed from the automatic backup falls through to the safety copy, so a non-empty
    // log unchanged since load is still copied before erasing; only the second attempt's Failed
    // stops the erase.
    if (backup.outcome != BackupOutcome::Copied)
        backup = backupBeforeReplacing(paths, localNow);
    if (backup.outcome == BackupOutcome::Failed) {
        result.error = QStringLiteral("The log could not be backed up before erasing it: ") + backup.error;
        return result;
    }
    result.backupPath = backup.path;
    // An empty byte array goes through replaceLogFile, so this copy keeps its lock on the empty
    // file that takes the old one's place.
    const auto written = replaceLogFile(state.contacts, paths.logFile, QByteArray());
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    // Cleared only after the write succeeded, so the memory log never shows empty while log.txt
    // still holds contacts.
    state.OperatingSeconds = 0;
    bankedOpSeconds = 0;
    state.contacts.clear();
    state.totals = {};
    state.MultiplierCount = 0;
    result.ok = true;
    return result;
}

bool logFileExists(const LogPaths& paths)
{
    // A link to nowhere is there too: the load says what it is.
    const QFileInfo info(paths.logFile);
    // QFileInfo::exists follows links and is false for a link whose target is gone; isSymLink
    // still reports such a link as present.
    return info.exists() || info.isSymLink();
}

platform::FileWriteResult prepareExistingLog(const LogPaths& paths)
{
    // Any path already present is left as it is, a folder included; only a path that does not
    // exist is written as an empty file.
    if (QFileInfo::exists(paths.logFile))
        return {true, {}};
    const auto written = platform::writeFileSafely(paths.logFile, QByteArray());
    if (!written.ok)
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(paths.logFile) << "not made:" << written.error;
    return written;
}

platform::FileWriteResult archiveLog(const LogPaths& paths, const QString& target)
{
    const auto copied = platform::copyFileSafely(paths.logFile, target);
    // Failures are logged with the target in native separators and returned as copyFileSafely gave
    // them.
    if (!copied.ok)
        qCWarning(logLog).noquote() << "archive" << QDir::toNativeSeparators(target) << "not written:" << copied.error;
    return copied;
}

MaintenanceResult restoreLog(const LogPaths& paths, const QString& source, const QDateTime& localNow,
                             ContactLog* log)
{
    MaintenanceResult result;
    // Without a memory log there is no in-use check, and the bytes are later written with
    // writeFileSafely, so no lock is kept on the new file; with one, replaceLogFile keeps the
    // hold.
    if (log) {
        if (auto inUse = logFileInUse(*log, paths.logFile)) {
            result.error = *inUse;
            return result;
        }
    }
    const platform::FileReadResult read = platform::readFileLimited(source);
    if (!read.bytes) {
        qCWarning(logLog).noquote() << "log to restore" << QDir::toNativeSeparators(source) << "not read:" << read.error;
        result.error = read.error;
        return result;
    }
    const std::optional<QByteArray>& bytes = read.bytes;
    // A file that does not read as a log would end the program at the
    // reload and leave log.txt unreadable; refuse it here instead.
    const LogReadError unreadable = checkLogContent(*bytes);
    if (unreadable != LogReadError::None) {
        result.error = unreadable == LogReadError::TooMany
                           ? QStringLiteral("The file %1 holds more than 11,000 contacts.").arg(source)
                           : QStringLiteral("The file %1 is not a readable log.").arg(source);
        qCWarning(logLog).noquote() << "log to restore refused:" << result.error;
        return result;
    }
    // The backup comes after the check and before the write; Failed stops here with log.txt
    // untouched.
    const BackupResult backup = backupBeforeReplacing(paths, localNow);
    if (backup.outcome == BackupOutcome::Failed) {
        result.error = QStringLiteral("The current log could not be backed up: ") + backup.error;
        return result;
    }
    result.backupPath = backup.path;
    const auto written = log ? replaceLogFile(*log, paths.logFile, *bytes)
                             : platform::writeFileSafely(paths.logFile, *bytes);
    if (!written.ok) {
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(paths.logFile) << "not restored:" << written.error;
        result.error = written.error;
        return result;
    }
    result.ok = true;
    return result;
}

QString archiveInfoTitle() { return QStringLiteral("Archive Information"); }

QString archiveInfoText()
{
    return QStringLiteral("This function is used to create a permanent copy of your currently open log file.  "
                          "To open your log file at a later date, click File > Restore from Archive or Backup.");
}

QString restoreInfoTitle() { return QStringLiteral("Opening Archived Data Information"); }

QString restoreInfoText()
{
    return QStringLiteral("This action will open an archived log or backup file and creates a working file called "
                          "log.txt.  If you make any changes to your archived data that you would like to "
                          "permanently save, before you click File > New to start a new contest, be sure to click "
                          "File > Archive to save your changes.");
}

QString restoreConfirmTitle() { return QStringLiteral("Are your sure?"); }

QString restoreConfirmText()
{
    return QStringLiteral("Are you sure that you want to open an archived log?  This action will clear and replace "
                          "existing QSO data.");
}

QString openExistingLogTitle() { return QStringLiteral("Open existing log?"); }

QString openExistingLogText()
{
    return QStringLiteral("Do you want to continue an existing contest? (Yes opens your existing log, No erases any "
                          "existing log and starts a new log.)");
}

QString logUnreadableText(const QString& logPath)
{
    // The cases are tried in order: a path that is no file, then a file that cannot be read, then
    // content that stops at a line; each keeps the same first sentence.
    QString text = QStringLiteral("Error opening file.");
    if (const auto notAFile = platform::notAFileText(logPath))
        return text + QStringLiteral("\n\n") + *notAFile +
               QStringLiteral("  The log must be a file this program may read: mend that, then start the "
                              "program again.");
    QString why;
    const auto bytes = platform::readTextFile(logPath, &why);
    if (!bytes)
        return text + QStringLiteral("\n\nThe log %1 cannot be opened (%2).  It must be a file this program may read: "
                                     "mend that, then start the program again.")
                          .arg(QDir::toNativeSeparators(logPath), why);
    const int line = firstUnreadableLine(*bytes);
    if (line > 0)
        text += QStringLiteral("\n\nThe log cannot be read from line %1 of %2 on.  Mend that line with a text "
                               "editor, then start the program again.")
                    .arg(line)
                    .arg(QDir::toNativeSeparators(logPath));
    return text;
}

QString recountFailedText()
{
    return QStringLiteral(
        "Error opening file.  This error is annoying but probably correctable.  In all likelihood, a character such "
        "as a quote got into your data or one of your entries has an invalid date/time format.  Close this program "
        "and open log.txt in the program's working directory with a text editor such as notepad.  Inspect the data "
        "and fix any errors you see (remove any extra quotes and make sure your date and time entries are valid).");
}

}  // namespace contactlog
