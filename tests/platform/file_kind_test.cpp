// Reads and writes of the program's files refuse what is no plain file,
// stop at a size no file of the program reaches, and write through links.

#include "platform/file_kind.h"
#include "platform/safe_file.h"
#include "platform/settings_stream.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {
QByteArray native(const QString& path) { return QFile::encodeName(path); }
}  // namespace

// Devices and pipes, directly or through a link: every read and write is
// refused with the file's name and what it is, and nothing is replaced.
TEST(FileKind, PipesAndDevicesAreRefusedByEveryReadAndWrite)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("cw.txt"));
    ASSERT_EQ(::mkfifo(native(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("RigCntrl.txt"));
    ASSERT_EQ(::symlink("/dev/zero", native(zero).constData()), 0);
    const QString null = dir.filePath(QStringLiteral("PackSpot.txt"));
    ASSERT_EQ(::symlink("/dev/null", native(null).constData()), 0);
    const QString full = QStringLiteral("/dev/full");

    for (const QString& path : {pipe, zero, null, full}) {
        const std::string name = path.toStdString();
        const auto read = platform::readFileLimited(path);
        EXPECT_FALSE(read.bytes) << name;
        EXPECT_TRUE(read.error.startsWith(path)) << name << ": " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QStringLiteral(", not a file."))) << name;
        EXPECT_FALSE(platform::SettingsReader::open(path)) << name;
        const auto append = platform::appendToFile(path, "x\r\n");
        EXPECT_FALSE(append.ok) << name;
        EXPECT_EQ(append.error, read.error) << name;
        if (path != full) {
            const auto written = platform::writeFileSafely(path, "x\r\n");
            EXPECT_FALSE(written.ok) << name;
            EXPECT_EQ(written.error, read.error) << name;
        }
    }
    struct stat st {};
    ASSERT_EQ(::lstat(native(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QStringLiteral("/dev/zero"));
    EXPECT_EQ(platform::notAFileText(pipe), pipe + QStringLiteral(" is a named pipe, not a file."));
    EXPECT_EQ(platform::notAFileText(zero),
              zero + QStringLiteral(" is a link to a device (/dev/zero), not a file."));
}

// No read takes more than the limit, however large the file.
TEST(FileKind, ReadsStopAtTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    writeBytes(path, QByteArray(100, 'x'));
    EXPECT_EQ(platform::readFileLimited(path, 100).bytes, QByteArray(100, 'x'));
    const auto over = platform::readFileLimited(path, 99);
    EXPECT_FALSE(over.bytes);
    EXPECT_TRUE(over.error.startsWith(path));
    ASSERT_EQ(::truncate(native(path).constData(), platform::MaxFileBytes + 1), 0);
    EXPECT_FALSE(platform::readWholeFile(path));
    EXPECT_FALSE(platform::readFileLimited(path).missing);
}

// A whole-file write through a chain of links (one of them relative)
// replaces the file at the end of the chain, with its temporary file beside
// it, so every link stays a link.
TEST(FileKind, WholeWritesGoThroughLinks)
{
    QTemporaryDir program;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("QSOpref.txt"));
    writeBytes(target, "old\r\n");
    const QString middle = synced.filePath(QStringLiteral("current.txt"));
    ASSERT_EQ(::symlink("QSOpref.txt", native(middle).constData()), 0);
    const QString link = program.filePath(QStringLiteral("QSOpref.txt"));
    ASSERT_EQ(::symlink(native(middle).constData(), native(link).constData()), 0);
    ::chmod(native(target).constData(), 0640);

    ASSERT_TRUE(platform::writeFileSafely(link, "new\r\n").ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(middle).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("new\r\n"));
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOwner),
              QFileDevice::WriteOwner);
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::System).size(), 1);
    EXPECT_EQ(QDir(synced.path()).entryList(QDir::Files | QDir::System).size(), 2);

    ASSERT_TRUE(platform::copyFileSafely(link, program.filePath(QStringLiteral("copy.txt"))).ok);
    EXPECT_EQ(readBytes(program.filePath(QStringLiteral("copy.txt"))), QByteArray("new\r\n"));
}

// A link to a file not there yet gets the file where its folder exists, and
// is named when the folder is gone; neither replaces the link.
TEST(FileKind, DanglingLinksAreWrittenThroughOrNamed)
{
    QTemporaryDir program;
    QTemporaryDir synced;
    const QString made = program.filePath(QStringLiteral("log.txt"));
    ASSERT_EQ(::symlink(native(synced.filePath(QStringLiteral("log.txt"))).constData(), native(made).constData()), 0);
    EXPECT_TRUE(platform::readFileLimited(made).missing);
    ASSERT_TRUE(platform::appendToFile(made, "a\r\n").ok);
    EXPECT_EQ(readBytes(synced.filePath(QStringLiteral("log.txt"))), QByteArray("a\r\n"));
    QFile::remove(synced.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(platform::writeFileSafely(made, "b\r\n").ok);
    EXPECT_TRUE(QFileInfo(made).isSymLink());
    EXPECT_EQ(readBytes(synced.filePath(QStringLiteral("log.txt"))), QByteArray("b\r\n"));

    const QString lost = program.filePath(QStringLiteral("cw.txt"));
    const QString gone = synced.filePath(QStringLiteral("gone/cw.txt"));
    ASSERT_EQ(::symlink(native(gone).constData(), native(lost).constData()), 0);
    const auto written = platform::writeFileSafely(lost, "x\r\n");
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.error, lost + QStringLiteral(" is a link to ") + gone + QStringLiteral(", which does not exist."));
    EXPECT_TRUE(QFileInfo(lost).isSymLink());
}

// A file whose owner's write permission is off is never written, even with
// rights that would let the system write it.
TEST(FileKind, ReadOnlyFilesAreNeverWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    writeBytes(path, "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const auto rewrite = platform::writeFileSafely(path, "new\r\n");
    EXPECT_FALSE(rewrite.ok);
    EXPECT_EQ(rewrite.error, path + QStringLiteral(" is read-only, so it was not changed."));
    EXPECT_FALSE(platform::appendToFile(path, "new\r\n").ok);
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
}

// The log's stamp: a hash that goes on over bytes appended gives what the
// whole gives, and any byte changed, added or taken away changes it.
TEST(FileKind, ContentHashGoesOnOverAppendedBytesAndSeesEveryByte)
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    const platform::ContentHash whole(bytes);
    for (const qsizetype cut : {qsizetype{0}, qsizetype{1}, qsizetype{255}, qsizetype{1024}, bytes.size()}) {
        const QByteArrayView first = QByteArrayView(bytes).first(cut);
        const QByteArrayView rest = QByteArrayView(bytes).sliced(cut);
        EXPECT_EQ(platform::ContentHash(first).followedBy(rest), whole) << cut;
        EXPECT_EQ(platform::ContentHash().followedBy(first).followedBy(rest), whole) << cut;
    }
    // A stamp copied before it went on is left as it was.
    const platform::ContentHash start(QByteArrayView(bytes).first(100));
    const platform::ContentHash copy = start;
    (void)copy.followedBy("more");
    EXPECT_EQ(copy, start);
    EXPECT_EQ(copy.followedBy(QByteArrayView(bytes).sliced(100)), whole);

    for (qsizetype at = 0; at < bytes.size(); at += 97) {
        QByteArray changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 1);
        EXPECT_NE(platform::ContentHash(changed), whole) << at;
    }
    EXPECT_NE(platform::ContentHash(bytes + '\0'), whole);
    EXPECT_NE(platform::ContentHash(QByteArrayView(bytes).chopped(1)), whole);
    EXPECT_NE(platform::ContentHash(QByteArray(1, '\0')), platform::ContentHash());
}
