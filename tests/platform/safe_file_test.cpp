/*
 * Tests the program's file writes, its case-blind path lookup and its dialog filter conversion.
 * Each test works in a fresh QTemporaryDir. It calls writeFileSafely, appendToFile or
 * copyFileSafely, then checks the result's ok flag, its error text, the file's bytes and which
 * names remain in the folder. A PlainUserRights or FileSizeLimit object is held only in a block
 * around the calls it should affect. Folder permissions are restored after the block, before the
 * checks.
 */
#include "platform/file_system.h"
#include "platform/safe_file.h"
#include "support/plain_user_rights.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

TEST(SafeFile, ReplacesWholeAndKeepsOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QSOpref.txt"));
    ASSERT_TRUE(platform::writeFileSafely(path, "first\r\n").ok);
    ASSERT_TRUE(platform::writeFileSafely(path, "second\r\n").ok);
    EXPECT_EQ(readBytes(path), QByteArray("second\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left

    // A folder that cannot be written takes no new file: the write fails
    // and is described. (A file already there is written in place, below.)
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::FileWriteResult result;
    {
        // The write runs under PlainUserRights only inside this block, so the folder's missing
        // write permission is what it meets.
        PlainUserRights operatorRights;
        result = platform::writeFileSafely(dir.filePath(QStringLiteral("new.txt")), "third\r\n");
    }
    // Write permission comes back before the checks, so the temporary folder and its files can be
    // removed when the test ends.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString::fromLocal8Bit(strerror(EACCES)));
    // The failed write created nothing: the folder still holds only the first file, with no
    // temporary beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QSOpref.txt")});
}

TEST(SafeFile, MissingFolderIsAFailure)
{
    QTemporaryDir dir;
    // The folder "nope" is never made. A write into it must fail rather than create the missing
    // parent.
    const auto result = platform::writeFileSafely(dir.filePath(QStringLiteral("nope/file.txt")), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(platform::appendToFile(dir.filePath(QStringLiteral("nope/log.txt")), "x").ok);
}

TEST(FileSystem, NamesAreFoundWithLetterCaseIgnored)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("ostrel software/Shared"));
    writeBytes(dir.filePath(QStringLiteral("CW.txt")), "x");
    // A name that matches an existing file with letter case ignored comes back with that file's
    // own spelling.
    EXPECT_EQ(platform::pathIn(dir.path(), QStringLiteral("cw.txt")), dir.filePath(QStringLiteral("CW.txt")));
    // With no match, the name comes back as given.
    EXPECT_EQ(platform::pathIn(dir.path(), QStringLiteral("new.txt")), dir.filePath(QStringLiteral("new.txt")));
    EXPECT_TRUE(platform::folderExists(dir.filePath(QStringLiteral("Ostrel Software/shared"))));
    EXPECT_EQ(platform::existingPath(dir.filePath(QStringLiteral("OSTREL SOFTWARE/SHARED"))),
              dir.filePath(QStringLiteral("ostrel software/Shared")));
    // The name exists but is a folder, so fileExists is false.
    EXPECT_FALSE(platform::fileExists(dir.filePath(QStringLiteral("ostrel software"))));
}

#include "platform/prompt.h"

TEST(FileDialogFilter, PairsBecomeQtFilters)
{
    // The name already holds its pattern, so the trailing " | *.log" part is dropped.
    EXPECT_EQ(platform::qtFileFilter(QStringLiteral("Log Files (*.log) | *.log")), QStringLiteral("Log Files (*.log)"));
    // Bare name and pattern pairs: each pattern is put in parentheses after its name, and the
    // pairs are joined by ";;".
    EXPECT_EQ(platform::qtFileFilter(QStringLiteral("ADIF|*.adi|All|*.*")), QStringLiteral("ADIF (*.adi);;All (*.*)"));
    EXPECT_EQ(platform::qtFileFilter(QStringLiteral("Text (*.txt)")), QStringLiteral("Text (*.txt)"));
}

// A failed write is described by the system's reason, not a generic text.
TEST(SafeFile, AnAppendThatRunsOutOfRoomIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(platform::writeFileSafely(path, "old\r\n").ok);
    platform::FileWriteResult result;
    {
        // The old 5 bytes plus the 18-byte record make 23, past the limit of 10, so the append
        // fails.
        FileSizeLimit limit(10);
        result = platform::appendToFile(path, "\"K6AA\",\"ALAMEDA\"\r\n");
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString::fromLocal8Bit(strerror(EFBIG)));
    // None of the record stays: the file is exactly its old content.
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
}

TEST(SafeFile, ARewriteThatRunsOutOfRoomKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    ASSERT_TRUE(platform::writeFileSafely(path, "old\r\n").ok);
    platform::FileWriteResult result;
    {
        FileSizeLimit limit(10);
        // 100 bytes against a limit of 10 fails the write of the new content.
        result = platform::writeFileSafely(path, QByteArray(100, 'x'));
    }
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString::fromLocal8Bit(strerror(EFBIG)));
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.txt")});
}

namespace {
QStringList copiesLeftIn(const QString& folder, const QString& name)
{
    // Lists the copies of name kept as "name.before-write-*" in folder. It is used to check the
    // system temporary folder.
    return QDir(folder).entryList({name + QStringLiteral(".before-write-*")}, QDir::Files);
}
}  // namespace

// An operator's install: the folder read-only, its files writable. A
// rename needs the folder, so the file is written where it stands; a write
// that fails part-way puts the old content back, and no copy is left over.
TEST(SafeFile, AFolderThatTakesNoNewFileHasItsFilesWrittenInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QSOpref.txt"));
    writeBytes(path, "old\r\n");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::FileWriteResult longer, shorter, failed;
    QByteArray afterFailure;
    {
        PlainUserRights operatorRights;
        longer = platform::writeFileSafely(path, "a longer content\r\n");
        // The shorter content comes after the longer one. The bytes read later show the file was
        // cut to "new\r\n", with none of the longer text's tail left.
        shorter = platform::writeFileSafely(path, "new\r\n");
        {
            FileSizeLimit limit(20);
            // 100 bytes against a limit of 20 fails part-way through a write in place.
            failed = platform::writeFileSafely(path, QByteArray(100, 'x'));
        }
        afterFailure = readBytes(path);
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(longer.ok) << longer.error.toStdString();
    EXPECT_TRUE(shorter.ok) << shorter.error.toStdString();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, QString::fromLocal8Bit(strerror(EFBIG)));
    // The content before the failed write is back whole.
    EXPECT_EQ(afterFailure, QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("QSOpref.txt")});
    EXPECT_EQ(copiesLeftIn(QDir::tempPath(), QStringLiteral("QSOpref.txt")), QStringList{});
}

// A file with a second (hard) name keeps it: a rename would leave the
// other name with the old content.
TEST(SafeFile, AFileWithASecondNameKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QString other = dir.filePath(QStringLiteral("kept.txt"));
    writeBytes(path, "old\r\n");
    // A second hard name for the same file.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(platform::writeFileSafely(path, "new\r\n").ok);
    // The write went through the file itself, so the other name sees the new content.
    EXPECT_EQ(readBytes(other), QByteArray("new\r\n"));
    ASSERT_TRUE(platform::copyFileSafely(other, path).ok);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The copy also kept both names: the link count is still 2.
    EXPECT_EQ(st.st_nlink, 2u);
}
