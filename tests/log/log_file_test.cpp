// log.txt as other programs write it while the program logs: a second
// writer appending lines, a second copy of the program, a USB stick's file
// system that makes up its inode numbers.

#include "log/contact_log.h"
#include "log/log_test_helpers.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace contactlog;
using namespace testing_support;

namespace {

QByteArray linesOf(int count, const char* prefix = "K")
{
    ContactLog log;
    for (int i = 1; i <= count; ++i)
        (void)log.add(logtest::contact(QStringLiteral("%1%2AB").arg(QLatin1StringView(prefix)).arg(i), "1"));
    return formatLogFile(log);
}

// Appends as a shell's ">>" does: open, write, close, no lock.
void appendAsAnotherProgram(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(fd);
}

int countOf(const QByteArray& bytes, const QByteArray& what) { return static_cast<int>(bytes.count(what)); }

// The lines that hold anything.
int linesIn(const QByteArray& bytes)
{
    int lines = 0;
    for (const QByteArray& line : bytes.split('\n'))
        lines += line.trimmed().isEmpty() ? 0 : 1;
    return lines;
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

// exFAT and VFAT make up inode numbers, afresh when the kernel drops its
// cache, and keep times more coarsely than memory does: the same file then
// shows another inode and another time. A correction must go through.
TEST(LogFile, AFileThatHoldsTheSameBytesIsNotTakenForChanged)
{
    for (const bool sameTime : {true, false}) {
        SCOPED_TRACE(sameTime ? "same time" : "time rounded");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        writeBytes(path, linesOf(3));
        ContactLog log;
        ASSERT_EQ(loadLog(log, path), LogReadError::None);
        // The same bytes under a new inode.
        const struct stat before = statOf(path);
        const QString copy = dir.filePath(QStringLiteral("copy"));
        writeBytes(copy, readBytes(path));
        struct timespec times[2] = {before.st_atim, before.st_mtim};
        if (!sameTime)
            times[1].tv_nsec = times[1].tv_nsec / 10000000 * 10000000 + (times[1].tv_nsec % 10000000 == 0 ? 1 : 0);
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copy).constData(), times, 0), 0);
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()), 0);
        ASSERT_NE(statOf(path).st_ino, before.st_ino);

        const auto deleted = deleteContact(log, 1, path);
        EXPECT_TRUE(deleted.ok) << deleted.error.toStdString();
        EXPECT_EQ(readBytes(path), linesOf(3).mid(linesOf(1).size()));
        // The same size with other bytes, written later, is a change.
        const struct stat written = statOf(path);
        QByteArray changed = readBytes(path);
        changed.replace("K2AB", "K9AB");
        writeBytes(path, changed);
        struct timespec later[2] = {written.st_atim, written.st_mtim};
        later[1].tv_sec += 1;
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
        EXPECT_FALSE(rewriteLog(log, path).ok);
        EXPECT_EQ(readBytes(path), changed);
    }
}

// A second writer appends a line every moment while the program logs and
// corrects: an append written at an offset chosen before, a stamp taken
// after another program's line, and a rewrite renamed over a line added
// after its check each lost one. Every line stays, each once.
TEST(LogFile, ASecondWriterLosesNoLineToAppendsAndCorrections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    writeBytes(path, linesOf(5));
    ContactLog log;
    ASSERT_EQ(loadLog(log, path), LogReadError::None);

    // Another program adding a line every half millisecond, as a shell's
    // ">>" does (open, write, close, no lock), until the log is done with.
    struct AnotherWriter {
        std::atomic<bool> stop{false};
        std::atomic<int> written{0};
        std::thread thread;
        explicit AnotherWriter(const QString& path)
            : thread([this, path] {
                  while (!stop && written < 3000) {
                      const int i = written + 1;
                      appendAsAnotherProgram(path, formatContactLine(logtest::contact(QStringLiteral("N%1XX").arg(i), "9")));
                      written = i;
                      std::this_thread::sleep_for(std::chrono::microseconds(500));
                  }
              })
        {
        }
        ~AnotherWriter() { finish(); }
        void finish()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } other(path);

    constexpr int Contacts = 200;
    int corrections = 0;
    for (int i = 1; i <= Contacts; ++i) {
        ASSERT_TRUE(log.add(logtest::contact(QStringLiteral("W%1AA").arg(i), "1")));
        const auto appended = appendContact(log, log.contactCount(), path);
        ASSERT_TRUE(appended.ok) << appended.error.toStdString();
        if (i % 10 == 0) {
            // A correction of one of this program's contacts; a file changed
            // behind the log is read again and the correction made again.
            for (int attempt = 0; attempt < 50; ++attempt) {
                int n = log.contactCount();
                while (n > 0 && !log.record(n).LogCall().startsWith(u'W'))
                    --n;
                ASSERT_GT(n, 0);
                contactlog::ContactRecord corrected = log.record(n).toRecord();
                corrected.LogSerialSent = QStringLiteral("X%1").arg(i);
                log.replace(n, corrected);
                if (rewriteLog(log, path).ok) {
                    ++corrections;
                    break;
                }
                const LogReadError reread = loadLog(log, path);
                ASSERT_EQ(reread, LogReadError::None) << "from line " << firstUnreadableLine(readBytes(path));
            }
        }
    }
    other.finish();
    const int written = other.written;

    const QByteArray file = readBytes(path);
    EXPECT_EQ(parseLogFile(file).error, LogReadError::None);
    EXPECT_GE(corrections, Contacts / 20);  // most go through at the first try
    for (int i = 1; i <= written; ++i)
        EXPECT_EQ(countOf(file, QStringLiteral("\"N%1XX\"").arg(i).toLatin1()), 1) << "the other's line " << i;
    for (int i = 1; i <= Contacts; ++i)
        EXPECT_EQ(countOf(file, QStringLiteral("\"W%1AA\"").arg(i).toLatin1()), 1) << "contact " << i;
    EXPECT_EQ(linesIn(file), 5 + Contacts + written);
}

// Lines another program appended after the last load are kept by a
// correction, after the records, instead of refusing it: the correction
// goes through and the reload that follows brings them in.
TEST(LogFile, ACorrectionKeepsTheLinesAnotherProgramAppended)
{
    const struct {
        const char* name;
        QByteArray log;
        QByteArray added;
        bool kept;
    } cases[] = {
        {"a line", linesOf(3), linesOf(1, "N"), true},
        {"two lines, the last without its line end", linesOf(3), linesOf(2, "N").chopped(2), true},
        {"a blank line first", linesOf(3), "\r\n" + linesOf(1, "N"), true},
        {"a line after a last line without its line end", linesOf(3).chopped(2), "\r\n" + linesOf(1, "N"), true},
        {"the last record carried on", linesOf(3).chopped(2), QByteArray(",\"more\"\r\n"), false},
        {"a line that is no contact", linesOf(3), QByteArray("\"N1AB\",\"\"\r\n"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        writeBytes(path, c.log);
        ContactLog log;
        ASSERT_EQ(loadLog(log, path), LogReadError::None);
        appendAsAnotherProgram(path, c.added);
        const QByteArray before = readBytes(path);
        contactlog::ContactRecord corrected = log.record(2).toRecord();
        corrected.LogSerialRcvd = QStringLiteral("42");
        log.replace(2, corrected);
        const auto written = rewriteLog(log, path);
        EXPECT_EQ(written.ok, c.kept) << written.error.toStdString();
        const QByteArray after = readBytes(path);
        if (!c.kept) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_TRUE(after.startsWith(formatLogFile(log)));
        EXPECT_TRUE(after.contains("\"N1AB\""));
        ASSERT_EQ(loadLog(log, path), LogReadError::None);
        EXPECT_EQ(log.contactCount(), 3 + linesIn(c.added));
        EXPECT_EQ(log.record(2).LogSerialRcvd(), QStringLiteral("42"));
    }
}

// A second copy of the program on the same log finds it locked and writes
// nothing into it, rather than write beside the first; once the first lets
// it go, the second may write.
TEST(LogFile, ASecondCopyFindsTheLogInUseAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    writeBytes(path, linesOf(2));
    auto first = std::make_unique<ContactLog>();
    ASSERT_EQ(loadLog(*first, path), LogReadError::None);

    ContactLog second;
    ASSERT_EQ(loadLog(second, path), LogReadError::None);  // reading is never held back
    ASSERT_TRUE(second.add(logtest::contact(QStringLiteral("K6NEW"), "1")));
    const auto appended = appendContact(second, 3, path);
    EXPECT_FALSE(appended.ok);
    EXPECT_TRUE(appended.error.contains(QStringLiteral("in use by another copy of this program")))
        << appended.error.toStdString();
    second.removeLast();
    second.remove(1);
    EXPECT_FALSE(rewriteLog(second, path).ok);
    EXPECT_EQ(readBytes(path), linesOf(2));

    // The first goes on writing, across a rewrite that renames a new file
    // into place: the lock goes with it.
    ASSERT_TRUE(first->add(logtest::contact(QStringLiteral("K6ONE"), "1")));
    ASSERT_TRUE(appendContact(*first, 3, path).ok);
    ASSERT_TRUE(deleteContact(*first, 1, path).ok);
    ContactLog third;
    ASSERT_EQ(loadLog(third, path), LogReadError::None);
    ASSERT_TRUE(third.add(logtest::contact(QStringLiteral("K6TRD"), "1")));
    EXPECT_FALSE(appendContact(third, third.contactCount(), path).ok);

    first.reset();
    ASSERT_EQ(loadLog(second, path), LogReadError::None);
    ASSERT_TRUE(second.add(logtest::contact(QStringLiteral("K6NEW"), "1")));
    EXPECT_TRUE(appendContact(second, second.contactCount(), path).ok);
    EXPECT_TRUE(readBytes(path).contains("K6NEW"));
}

// The file's lines count against the limit, not memory's: another
// program's line makes the file longer than the memory log.
TEST(LogFile, TheFilesLinesCountAgainstTheLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    writeBytes(path, linesOf(ContactLog::MaxContacts - 1));
    ContactLog log;
    ASSERT_EQ(loadLog(log, path), LogReadError::None);
    appendAsAnotherProgram(path, linesOf(1, "N"));
    ASSERT_TRUE(log.add(logtest::contact(QStringLiteral("K6LAST"), "1")));
    const auto appended = appendContact(log, log.contactCount(), path);
    EXPECT_FALSE(appended.ok);
    EXPECT_TRUE(appended.error.contains(QStringLiteral("already holds 11,000 contacts"))) << appended.error.toStdString();
    const QByteArray file = readBytes(path);
    EXPECT_EQ(linesIn(file), ContactLog::MaxContacts);
    EXPECT_EQ(parseLogFile(file).error, LogReadError::None);
}

// A load that finds the last line half written by another program reads
// the file again once the line is whole, and loads it; a file that no end
// to its last line could mend (a blank line, a damaged line or a full log
// before it, a line that already holds too much) is refused as it is.
TEST(LogFile, ALoadWaitsOnlyForALastLineThatCouldStillBecomeAContact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QByteArray line = formatContactLine(logtest::contact(QStringLiteral("N6HALF"), "9"));
    const qsizetype half = line.indexOf("N6HALF") + 3;
    writeBytes(path, linesOf(5) + line.first(half));
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        appendAsAnotherProgram(path, line.sliced(half));
    });
    ContactLog log;
    const LogReadError loaded = loadLog(log, path);
    other.join();
    ASSERT_EQ(loaded, LogReadError::None);
    EXPECT_EQ(log.contactCount(), 6);
    EXPECT_EQ(log.record(6).LogCall(), "N6HALF");

    struct Case {
        const char* name;
        QByteArray bytes;
        LogReadError error;
    };
    const QByteArray started = line.first(half);
    const Case cases[] = {
        {"a megabyte of line ends before", QByteArray(1 << 20, '\n') + "x", LogReadError::LineNotOneContact},
        {"a blank line before", linesOf(2) + "\r\n" + started, LogReadError::LineNotOneContact},
        {"a damaged line before", linesOf(2) + "\"K6\",\"1\"\r\n" + linesOf(1) + started,
         LogReadError::LineNotOneContact},
        {"a full log before", linesOf(ContactLog::MaxContacts) + started, LogReadError::TooMany},
        {"a value after the last", line.trimmed() + ",\"x", LogReadError::LineNotOneContact},
        {"a quote inside a value", linesOf(1) + "\"N6\"X\",", LogReadError::QuoteInsideValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        ContactLog damaged;
        EXPECT_EQ(loadLog(damaged, path), c.error);
        EXPECT_EQ(damaged.contactCount(), 0);
    }
}
