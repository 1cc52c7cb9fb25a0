#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file calls are made directly on the system so that every failure is
// described by the system's own reason ("No space left on device"), and so
// that an append that fails part-way can be cut back to where it began.

namespace platform {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

FileWriteResult failure(int error) { return {false, reason(error)}; }

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Writes all of data at the file's current position; the system's error
// number on failure (0 on success). A short write with no error (the file
// size limit or a full disk reached exactly) is reported as a full disk.
int writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

int syncData(int fd)
{
    while (::fdatasync(fd) != 0) {
        if (errno == EINTR)
            continue;
        // Devices and pipes cannot be synced; what they took is all there is.
        if (errno == EINVAL || errno == EROFS)
            return 0;
        return errno;
    }
    return 0;
}

int closeFile(int fd)
{
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// Makes a rename inside the folder last through a power cut.
void syncFolder(const QString& path)
{
    const int fd = ::open(nativePath(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

namespace {
// Why a write to path must not be made, before anything is opened: it is no
// plain file, it is read-only, or it is a link to nothing in a folder that
// is not there. found is what path is.
std::optional<QString> writeRefusal(const QString& path, const FileExamination& found)
{
    if (auto refusal = notAFileText(path, found))
        return refusal;
    if (found.kind == FileKind::PlainFile && isReadOnly(path))
        return readOnlyText(path);
    if (found.kind == FileKind::DanglingLink && !QFileInfo(QFileInfo(found.target).absolutePath()).isDir())
        return danglingLinkText(path, found);
    return std::nullopt;
}

// A text for an open file that turned out to be no plain file (replaced
// between the check and the open).
QString notAFileNow(const QString& path)
{
    return notAFileText(path).value_or(QDir::toNativeSeparators(path) + QStringLiteral(" is not a plain file."));
}
}  // namespace

FileWriteResult writeFileSafely(const QString& path, const QByteArray& data)
{
    const FileExamination found = examineFile(path);
    if (auto refusal = writeRefusal(path, found))
        return {false, *refusal};
    // Through a link, the file it leads to is replaced: renaming over the
    // link itself would put a file of its own in its place, and the copy
    // the link stands for (a synced folder) would silently go stale.
    const QByteArray target = nativePath(found.throughLink ? found.target : path);
    struct stat old {};
    const bool hadFile = ::stat(target.constData(), &old) == 0;

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp" + QByteArray::number(::getpid()) + '-' +
                    QByteArray::number(temporaryCounter.fetch_add(1));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);
    if (hadFile)
        ::fchmod(fd, old.st_mode & 07777);

    int error = writeAll(fd, data);
    if (error == 0)
        error = syncData(fd);
    const int closeError = closeFile(fd);
    if (error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return failure(error);
    }
    syncFolder(QFile::decodeName(target));
    return {true, {}};
}

FileWriteResult appendToFile(const QString& path, const QByteArray& data, qint64 from)
{
    const FileExamination found = examineFile(path);
    if (auto refusal = writeRefusal(path, found))
        return {false, *refusal};
    // Not blocking: should a pipe be put in the file's place after the
    // check, the open neither waits for a reader nor takes the data.
    const QByteArray native = nativePath(path);
    bool writeOnly = false;
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
        // A file the operator may write but not read still takes the line.
        fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return failure(errno);
        writeOnly = true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {false, notAFileNow(path)};
    }
    int error = 0;
    if (writeOnly) {
        error = writeAll(fd, data);
    } else {
        const off_t oldSize = st.st_size;
        const off_t start = from >= 0 && from < oldSize ? static_cast<off_t>(from) : oldSize;
        // The bytes the new data goes over, kept to put back on failure.
        QByteArray tail(static_cast<qsizetype>(oldSize - start), Qt::Uninitialized);
        if (!tail.isEmpty() && ::pread(fd, tail.data(), static_cast<size_t>(tail.size()), start) != tail.size())
            error = errno ? errno : EIO;
        if (error == 0 && ::lseek(fd, start, SEEK_SET) < 0)
            error = errno;
        if (error == 0)
            error = writeAll(fd, data);
        const off_t newEnd = start + static_cast<off_t>(data.size());
        if (error == 0 && newEnd < oldSize && ::ftruncate(fd, newEnd) != 0)
            error = errno;
        if (error == 0)
            error = syncData(fd);
        if (error != 0) {
            // Part of the data may be in the file: put the file back as it
            // was, so the next append does not start in a broken line. The
            // old bytes go back where they stood, which needs no new room.
            if (::ftruncate(fd, oldSize) == 0 && !tail.isEmpty() && ::lseek(fd, start, SEEK_SET) >= 0)
                writeAll(fd, tail);
            syncData(fd);
        }
    }
    const int closeError = closeFile(fd);
    if (error == 0)
        error = closeError;
    return error == 0 ? FileWriteResult{true, {}} : failure(error);
}

FileWriteResult copyFileSafely(const QString& from, const QString& to)
{
    const FileReadResult source = readFileLimited(from);
    if (!source.bytes)
        return {false, source.error};
    return writeFileSafely(to, *source.bytes);
}

FileReadResult readFileLimited(const QString& path, qint64 limit)
{
    FileReadResult result;
    const FileExamination found = examineFile(path);
    if (found.kind == FileKind::Missing || found.kind == FileKind::DanglingLink) {
        result.missing = true;
        result.error = found.kind == FileKind::Missing ? reason(ENOENT) : danglingLinkText(path, found);
        return result;
    }
    if (auto refusal = notAFileText(path, found)) {
        result.error = *refusal;
        return result;
    }
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = reason(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = notAFileNow(path);
        return result;
    }
    if (st.st_size > limit) {
        ::close(fd);
        result.error = tooLargeText(path, limit);
        return result;
    }
    // The size may change while the file is read: the read stops one byte
    // past the limit whatever the file does meanwhile.
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    int error = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                break;
            bytes.resize(std::min<qsizetype>(have * 2 + 4096, limit + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0)
            break;
        have += n;
    }
    struct stat after {};
    const bool stamped = ::fstat(fd, &after) == 0;
    ::close(fd);
    if (error != 0) {
        result.error = reason(error);
        return result;
    }
    if (have > limit) {
        result.error = tooLargeText(path, limit);
        return result;
    }
    bytes.truncate(have);
    if (stamped) {
        // A file that changed while it was read keeps a stamp that matches
        // no later look at it, so the change is noticed.
        result.stamp.size = after.st_size == have ? static_cast<qint64>(have) : -2;
        result.stamp.modifiedNs = static_cast<qint64>(after.st_mtim.tv_sec) * 1000000000 + after.st_mtim.tv_nsec;
        result.stamp.inode = after.st_ino;
        result.stamp.device = after.st_dev;
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    return readFileLimited(path).bytes;
}

qsizetype byteOrderMarkSize(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

std::optional<QByteArray> readTextFile(const QString& path, QString* error)
{
    FileReadResult read = readFileLimited(path);
    if (!read.bytes) {
        if (error)
            *error = read.error;
        return std::nullopt;
    }
    read.bytes->remove(0, byteOrderMarkSize(*read.bytes));
    return read.bytes;
}

}  // namespace platform
