// The log and the preferences file as operators really keep them: behind
// links into synced folders, replaced by pipes or devices by mistake,
// read-only, unreadable, or added to by another program while the log runs.

#include "app/main_window_fixture.h"
#include "app/station_setup_window.h"
#include "support/plain_user_rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testing_support;

namespace {

QByteArray foreignLine()
{
    return logLine(QStringLiteral("N6OTHER"), QStringLiteral("Alameda"), QStringLiteral("077"),
                   QStringLiteral("2021/10/02"), QStringLiteral("15:59:00"), QStringLiteral("SSB"),
                   QStringLiteral("40"), QStringLiteral("9"));
}

void appendBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString allShown(const platform::ScriptedPrompt& prompt)
{
    QString all;
    for (const auto& shown : prompt.shown())
        all += shown.title + QStringLiteral(": ") + shown.text + u'\n';
    return all;
}

void deleteRow(MainWindowFixture& f, int row)
{
    auto& w = *f.window;
    w.contactListView->selectRow(row);
    w.contactListView->setCurrentIndex(w.contactList().index(row, 0));
    f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
    w.cmdDelete->click();
}

bool isPipe(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Makes a listening socket at path (kept open while the test runs).
int makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || native.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// Another program adds a contact while the log runs: logging keeps it, and
// a deletion afterwards must not rewrite the file from memory without it.
TEST(OddFiles, ALogChangedByAnotherProgramKeepsItsLines)
{
    MainWindowFixture f;
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(log, numberedLog(3));
    f.open();
    appendBytes(log, foreignLine());
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 4);
    ASSERT_TRUE(f.logBytes().contains("N6OTHER"));

    deleteRow(f, 3);  // record 1
    EXPECT_TRUE(allShown(f.fx.fakes.prompt).contains(QStringLiteral("changed by another program")))
        << allShown(f.fx.fakes.prompt).toStdString();
    EXPECT_TRUE(f.logBytes().contains("N6OTHER"));
    EXPECT_TRUE(f.logBytes().contains("K1AB"));  // not deleted: the operator makes it again
    // The file was read again: the other program's contact is in the log now,
    // and the deletion made again goes through and keeps it.
    EXPECT_EQ(f.contacts(), 5);
    f.fx.fakes.prompt.clear();
    deleteRow(f, 4);  // record 1
    EXPECT_EQ(f.contacts(), 4);
    EXPECT_FALSE(f.logBytes().contains("K1AB"));
    EXPECT_TRUE(f.logBytes().contains("N6OTHER"));
    EXPECT_TRUE(f.logBytes().contains("K6ABC"));
}

// An operator's read-only log is never written: logging and deleting are
// both refused with a message naming it, and the file stays as it was.
TEST(OddFiles, AReadOnlyLogIsNeverRewritten)
{
    MainWindowFixture f;
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(log, numberedLog(3));
    QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    f.open();
    deleteRow(f, 0);
    EXPECT_TRUE(allShown(f.fx.fakes.prompt).contains(QStringLiteral("log.txt is read-only")))
        << allShown(f.fx.fakes.prompt).toStdString();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(f.logBytes(), numberedLog(3));
    EXPECT_EQ(f.contacts(), 3);
}

// No, then YES (start a new log), with a log.txt the program cannot read:
// nothing can be backed up, so nothing is erased.
TEST(OddFiles, ALogThatCannotBeReadIsNeverErasedForANewLog)
{
    for (const bool asPipe : {true, false}) {
        MainWindowFixture f;
        const QString log = f.fx.path(QStringLiteral("log.txt"));
        if (asPipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        } else {
            writeBytes(log, numberedLog(3));
            QFile::setPermissions(log, QFileDevice::WriteOwner);
            if (QFile(log).open(QIODevice::ReadOnly))
                continue;  // rights that ignore file permissions: the pipe shows the fault
        }
        f.fx.fakes.prompt.answer(platform::MsgResult::No);
        f.fx.fakes.prompt.answer(QStringLiteral("YES"));
        f.open(false);
        const QString shown = allShown(f.fx.fakes.prompt);
        EXPECT_TRUE(shown.contains(QStringLiteral("no new log was started"))) << shown.toStdString();
        if (asPipe) {
            EXPECT_TRUE(isPipe(log));
        } else {
            QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(f.logBytes(), numberedLog(3));
        }
        EXPECT_EQ(f.programEnds, 1);  // the log that cannot be read ends the program, named
    }
}

// A pipe, a device, a socket or a folder in the log's place is named with
// what it is, before anything is opened that could block or read on without
// end, and stays as it was.
TEST(OddFiles, ALogThatIsNoPlainFileIsNamedAndLeftAlone)
{
    struct Case {
        const char* what;
        const char* expected;
    };
    const Case cases[] = {
        {"pipe", "log.txt is a named pipe, not a file."},
        {"null", "log.txt is a link to a device (/dev/null), not a file."},
        {"zero", "log.txt is a link to a device (/dev/zero), not a file."},
        {"socket", "log.txt is a socket, not a file."},
        {"folder", "log.txt is a folder, not a file."},
        {"link to pipe", "log.txt is a link to a named pipe"},
    };
    for (const Case& c : cases) {
        MainWindowFixture f;
        const QString log = f.fx.path(QStringLiteral("log.txt"));
        const QByteArray native = QFile::encodeName(log);
        const QString what = QString::fromLatin1(c.what);
        int socket = -1;
        if (what == QStringLiteral("pipe"))
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        else if (what == QStringLiteral("null"))
            ASSERT_EQ(::symlink("/dev/null", native.constData()), 0);
        else if (what == QStringLiteral("zero"))
            ASSERT_EQ(::symlink("/dev/zero", native.constData()), 0);
        else if (what == QStringLiteral("socket"))
            ASSERT_GE(socket = makeSocket(log), 0);
        else if (what == QStringLiteral("folder"))
            ASSERT_TRUE(QDir().mkdir(log));
        else {
            const QString pipe = f.fx.path(QStringLiteral("elsewhere.pipe"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            ASSERT_EQ(::symlink("elsewhere.pipe", native.constData()), 0);
        }
        f.open();
        const QString shown = allShown(f.fx.fakes.prompt);
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.expected))) << c.what << ": " << shown.toStdString();
        EXPECT_EQ(f.programEnds, 1) << c.what;
        struct stat st {};
        ASSERT_EQ(::lstat(native.constData(), &st), 0) << c.what;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.what << ": replaced by a file";
        if (socket >= 0)
            ::close(socket);
    }
}

// A log behind a link (a synced folder): appends and whole rewrites both
// reach the file the link leads to, and the link stays a link. A link to a
// file not made yet gets its file.
TEST(OddFiles, ALogBehindALinkStaysALink)
{
    MainWindowFixture f;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("log.txt"));
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(target, numberedLog(3));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(log).constData()), 0);
    f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    deleteRow(f, 3);  // record 1
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    EXPECT_EQ(f.contacts(), 3);
    const QByteArray held = readBytes(target);
    EXPECT_FALSE(held.contains("K1AB"));
    EXPECT_TRUE(held.contains("K6ABC"));
    EXPECT_EQ(QDir(f.fx.state.folders.ProgramFolder).entryList({QStringLiteral("*.tmp*")}, QDir::Files).size(), 0);
}

TEST(OddFiles, ADanglingLinkAsTheLogGetsItsFile)
{
    MainWindowFixture f;
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("log.txt"));
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(log).constData()), 0);
    f.open();
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    EXPECT_TRUE(QFileInfo(target).isFile());
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    EXPECT_TRUE(readBytes(target).contains("K6ABC"));
    EXPECT_EQ(f.programEnds, 0);
}

namespace {
struct PrefsFixture : ::testing::Test {
    ProgramFolderFixture fx;
    void SetUp() override
    {
        fx.copyShipped(QStringLiteral("states.txt"));
        fx.copyShipped(QStringLiteral("arrlpre2.txt"));
        fx.copyShipped(QStringLiteral("wave2.txt"));
        fx.state.openMainWindow = [] {};
        fx.state.endProgram = [] {};
    }
};
}  // namespace

// A pipe as the preferences file blocked the program before any window.
TEST_F(PrefsFixture, APipeAsThePreferencesIsNamedAndLeftAlone)
{
    const QString prefs = fx.path(QStringLiteral("QSOpref.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(prefs).constData(), 0600), 0);
    StationSetupWindow window(fx.state);
    window.onLoad();
    const QString shown = allShown(fx.fakes.prompt);
    EXPECT_TRUE(shown.contains(QStringLiteral("QSOpref.txt is a named pipe, not a file."))) << shown.toStdString();
    EXPECT_TRUE(isPipe(prefs));
}

// Done through a link to the preferences in a synced folder writes there.
TEST_F(PrefsFixture, PreferencesBehindALinkAreWrittenThroughIt)
{
    QTemporaryDir synced;
    const QString target = synced.filePath(QStringLiteral("QSOpref.txt"));
    const QString prefs = fx.path(QStringLiteral("QSOpref.txt"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(prefs).constData()), 0);
    fx.state.prefs.MyCall = QStringLiteral("K6AA");
    ASSERT_TRUE(app::saveQSOPref(fx.state));
    EXPECT_TRUE(QFileInfo(prefs).isSymLink());
    EXPECT_TRUE(readBytes(target).contains("K6AA"));
    fx.state.prefs.MyCall = QStringLiteral("N6BB");
    ASSERT_TRUE(app::saveQSOPref(fx.state));
    EXPECT_TRUE(QFileInfo(prefs).isSymLink());
    EXPECT_TRUE(readBytes(target).contains("N6BB"));
}

// A log with a second (hard) name keeps it through a correction: a rename
// would leave the other name with the old log.
TEST(OddFiles, ALogWithASecondNameKeepsItThroughACorrection)
{
    MainWindowFixture f;
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    const QString other = f.fx.path(QStringLiteral("contest.log"));
    writeBytes(log, numberedLog(3));
    ASSERT_EQ(::link(QFile::encodeName(log).constData(), QFile::encodeName(other).constData()), 0);
    f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    deleteRow(f, 3);  // record 1
    EXPECT_EQ(f.contacts(), 3);
    EXPECT_FALSE(readBytes(other).contains("K1AB"));
    EXPECT_TRUE(readBytes(other).contains("K6ABC"));
    EXPECT_EQ(readBytes(other), f.logBytes());
}

// An operator's install: the run folder read-only, its files writable.
// Logging, corrections and settings all go through, written in place.
TEST(OddFiles, ARunFolderTheProgramMayNotWriteInTakesCorrectionsAndSettings)
{
    MainWindowFixture f;
    const QString folder = f.fx.state.folders.ProgramFolder;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
    ASSERT_TRUE(app::saveQSOPref(f.fx.state));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString shown;
    bool prefsSaved = false;
    {
        PlainUserRights operatorRights;
        f.open();
        f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
        deleteRow(f, 3);  // record 1
        f.fx.state.prefs.MyCall = QStringLiteral("N6RO");
        prefsSaved = app::saveQSOPref(f.fx.state);
        shown = allShown(f.fx.fakes.prompt);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(shown.contains(QStringLiteral("File Error"))) << shown.toStdString();
    EXPECT_EQ(f.contacts(), 3);
    EXPECT_FALSE(f.logBytes().contains("K1AB"));
    EXPECT_TRUE(f.logBytes().contains("K6ABC"));
    EXPECT_TRUE(prefsSaved);
    EXPECT_TRUE(readBytes(f.fx.path(QStringLiteral("QSOpref.txt"))).contains("N6RO"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList{});
}

// A BACKUP that is no folder: New Log names the folder and what it is, and
// erases nothing, where it said only "File exists".
TEST(OddFiles, ABackupFolderThatIsNoFolderIsNamed)
{
    const struct {
        const char* what;
        const char* expected;
    } cases[] = {
        {"file", "BACKUP is a file, not a folder."},
        {"pipe", "BACKUP is a named pipe, not a folder."},
        {"dangling link", "BACKUP is a link to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowFixture f;
        const QString backup = f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP");
        ASSERT_TRUE(QDir(backup).removeRecursively());
        const QByteArray native = QFile::encodeName(backup);
        const QString what = QString::fromLatin1(c.what);
        if (what == QStringLiteral("file"))
            writeBytes(backup, "x");
        else if (what == QStringLiteral("pipe"))
            ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
        else
            ASSERT_EQ(::symlink("/nonexistent/BACKUP", native.constData()), 0);
        writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
        auto& w = f.open();
        f.fx.fakes.prompt.answer(QStringLiteral("YES"));
        w.mnuNew->trigger();
        const QString shown = allShown(f.fx.fakes.prompt);
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(backup))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.expected))) << shown.toStdString();
        EXPECT_EQ(f.logBytes(), numberedLog(3));
    }
}

// A second copy of the program on the same log says so when it opens,
// and logs nothing beside the first.
TEST(OddFiles, ASecondCopyOfTheProgramFindsTheLogInUse)
{
    MainWindowFixture f;
    const QString log = f.fx.path(QStringLiteral("log.txt"));
    writeBytes(log, numberedLog(3));
    contactlog::ContactLog firstCopy;
    ASSERT_EQ(contactlog::loadLog(firstCopy, log), contactlog::LogReadError::None);
    auto& w = f.open();
    const QString shown = allShown(f.fx.fakes.prompt);
    EXPECT_TRUE(shown.contains(QStringLiteral("log.txt is in use by another copy of this program")))
        << shown.toStdString();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    EXPECT_TRUE(w.lblDialog->text().contains(QStringLiteral("in use by another copy"))) << w.lblDialog->text().toStdString();
    EXPECT_EQ(f.logBytes(), numberedLog(3));
    EXPECT_EQ(f.contacts(), 3);
}

// The archive's box names the file that could not be written and why.
TEST(OddFiles, TheArchiveBoxNamesTheFileAndTheReason)
{
    MainWindowFixture f;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(3));
    auto& w = f.open();
    const QString target = f.fx.path(QStringLiteral("W1AW.log"));
    f.fx.fakes.prompt.answer(target);
    {
        FileSizeLimit full(100);
        w.mnuArchive->trigger();
    }
    const auto& last = f.fx.fakes.prompt.shown().back();
    EXPECT_EQ(last.title, QStringLiteral("Error Archiving Log"));
    EXPECT_EQ(last.text, QDir::toNativeSeparators(target) + QStringLiteral(" could not be written: ") +
                             QString::fromLocal8Bit(strerror(EFBIG)));
}
