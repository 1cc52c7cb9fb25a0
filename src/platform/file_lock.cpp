#include "platform/file_lock.h"

#include "platform/file_kind.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void closeQuietly(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Opens a plain file for reading and writing where the system allows it,
// for reading or for writing alone where it allows only that: the lock
// needs the file open, however. Never blocks (a pipe put in the file's place
// after the check is refused once open).
int openToHold(const QByteArray& native, bool create, int& error)
{
    const int common = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(native.constData(), O_RDWR | common | (create ? O_CREAT : 0), 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(native.constData(), O_RDONLY | common);
    if (fd < 0 && (errno == EACCES || errno == EPERM))
        fd = ::open(native.constData(), O_WRONLY | common);
    error = fd < 0 ? errno : 0;
    return fd;
}

// True when flock found the file held by another; a file system that has
// no locks counts as one where the lock is held.
bool heldByAnother(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EWOULDBLOCK;
    }
    return false;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock& FileLock::operator=(const FileLock& other) noexcept
{
    if (this != &other)
        release();
    return *this;
}

FileLock::FileLock(FileLock&& other) noexcept { *this = std::move(other); }

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_fd = std::exchange(other.m_fd, -1);
    m_id = other.m_id;
    m_replaced = std::exchange(other.m_replaced, -1);
    m_replacedId = other.m_replacedId;
    m_replacing = std::exchange(other.m_replacing, false);
    m_former = std::exchange(other.m_former, -1);
    formerKnownSize = other.formerKnownSize;
    m_inUse = std::exchange(other.m_inUse, false);
    return *this;
}

bool FileLock::identityOf(int fd, Identity& id)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

LockOutcome FileLock::hold(const QString& path, bool create, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // The identity only tells whether the name still leads to the file
    // held; whether the file changed is judged by what it holds.
    struct stat named {};
    const bool exists = ::stat(native.constData(), &named) == 0;
    if (m_fd >= 0 && exists && Identity{named.st_dev, named.st_ino} == m_id) {
        m_inUse = false;
        return LockOutcome::Held;
    }
    release();
    const FileExamination found = examineFile(path);
    if (found.kind == FileKind::Missing || found.kind == FileKind::DanglingLink) {
        if (!create)
            return LockOutcome::NoFile;
    } else if (found.kind != FileKind::PlainFile) {
        if (error)
            *error = notAFileText(path, found).value_or(reason(EINVAL));
        return LockOutcome::Failed;
    }
    int openError = 0;
    int fd = openToHold(native, create, openError);
    if (fd < 0) {
        if (error)
            *error = reason(openError);
        return openError == ENOENT ? LockOutcome::NoFile : LockOutcome::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeQuietly(fd);
        if (error)
            *error = notAFileText(path).value_or(QDir::toNativeSeparators(path) +
                                                  QStringLiteral(" is not a plain file."));
        return LockOutcome::Failed;
    }
    if (heldByAnother(fd)) {
        closeQuietly(fd);
        m_inUse = true;
        return LockOutcome::InUse;
    }
    m_fd = fd;
    m_id = {st.st_dev, st.st_ino};
    return LockOutcome::Held;
}

void FileLock::holdReplacement(int descriptor)
{
    Identity id;
    if (descriptor < 0 || !identityOf(descriptor, id) || (m_fd >= 0 && id == m_id))
        return;
    if (m_replacing && id == m_replacedId) {
        undoReplacement();
        return;
    }
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    // A file no one else has opened by its name yet: the lock is free.
    (void)heldByAnother(fd);
    if (m_replacing) {
        closeQuietly(m_fd);
    } else {
        m_replaced = m_fd;
        m_replacedId = m_id;
        m_replacing = true;
    }
    m_fd = fd;
    m_id = id;
}

void FileLock::keepReplacement(qint64 knownSize)
{
    if (!m_replacing)
        return;
    closeQuietly(m_former);
    m_former = std::exchange(m_replaced, -1);
    formerKnownSize = knownSize;
    if (knownSize < 0)
        closeQuietly(m_former);
    // The lock goes with the name: a copy that opens the name opens the new file.
    if (m_former >= 0)
        ::flock(m_former, LOCK_UN);
    m_replacing = false;
}

void FileLock::undoReplacement()
{
    if (!m_replacing)
        return;
    closeQuietly(m_fd);
    m_fd = std::exchange(m_replaced, -1);
    m_id = m_replacedId;
    m_replacing = false;
}

void FileLock::release()
{
    closeQuietly(m_former);
    closeQuietly(m_replaced);
    closeQuietly(m_fd);
    m_replacing = false;
    m_inUse = false;
}

WriteLock::WriteLock(int descriptor, int waitMs) : m_fd(descriptor)
{
    if (descriptor < 0)
        return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const timespec pause{0, 5 * 1000 * 1000};
    for (int waited = 0;; waited += 5) {
        if (::fcntl(descriptor, F_OFD_SETLK, &whole) == 0) {
            m_locked = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return;  // no locks here, or not open for writing: nothing to wait for
        if (waited >= waitMs) {
            m_busy = true;
            return;
        }
        ::nanosleep(&pause, nullptr);
    }
}

WriteLock::~WriteLock()
{
    if (!m_locked)
        return;
    struct flock whole {};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(m_fd, F_OFD_SETLK, &whole);
}

QString fileInUseText(const QString& path)
{
    return QStringLiteral("%1 is in use by another copy of this program (or another program holds it locked), "
                          "so this copy writes nothing into it.  Close the other copy, then try again.")
        .arg(QDir::toNativeSeparators(path));
}

QString fileBusyText(const QString& path)
{
    return QStringLiteral("%1 is locked by another program that is writing it, so nothing was written to it.  "
                          "Try again in a moment.")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace platform
