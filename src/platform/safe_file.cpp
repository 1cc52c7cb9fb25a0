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

qint64 modifiedNsOf(const struct stat& st)
{
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Writes all of data at offset, or at the file's current position when
// offset is below 0; the system's error number on failure (0 on success).
// A short write with no error (the file size limit or a full disk reached
// exactly) is reported as a full disk.
int writeAll(int fd, const QByteArray& data, off_t offset = -1)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const auto size = static_cast<size_t>(left);
        const ssize_t n = offset < 0 ? ::write(fd, p, size) : ::pwrite(fd, p, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        p += n;
        left -= n;
        if (offset >= 0)
            offset += n;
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

}  // namespace

std::optional<QString> writeRefusal(const QString& path) { return writeRefusal(path, examineFile(path)); }

namespace {
// A text for an open file that turned out to be no plain file (replaced
// between the check and the open).
QString notAFileNow(const QString& path)
{
    return notAFileText(path).value_or(QDir::toNativeSeparators(path) + QStringLiteral(" is not a plain file."));
}
}  // namespace

namespace {

// Puts bytes as the whole content of the file open as fd.
int replaceContent(int fd, const QByteArray& bytes, off_t oldSize)
{
    int error = writeAll(fd, bytes, 0);
    if (error == 0 && bytes.size() < oldSize && ::ftruncate(fd, bytes.size()) != 0)
        error = errno;
    if (error == 0)
        error = syncData(fd);
    return error;
}

// A copy of a file's old content in the system's temporary folder, for the
// time the file is written where it stands; empty when none could be made.
QByteArray keepCopy(const QByteArray& target, const QByteArray& content)
{
    const QByteArray name = QFile::encodeName(QFileInfo(QFile::decodeName(target)).fileName());
    const QByteArray copy = QFile::encodeName(QDir::tempPath()) + '/' + name + ".before-write-" +
                            QByteArray::number(::getpid()) + '-' + QByteArray::number(temporaryCounter.fetch_add(1));
    const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return {};
    int error = writeAll(fd, content);
    if (error == 0)
        error = syncData(fd);
    if (closeFile(fd) != 0 || error != 0) {
        ::unlink(copy.constData());
        return {};
    }
    return copy;
}

// The file written where it stands: the old content is kept (in memory, and
// as a copy where one can be made) and put back when the write fails.
FileWriteResult writeInPlace(const QByteArray& target, const QByteArray& data, const BeforeReplace& beforeReplace)
{
    const int common = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    bool readable = true;
    int fd = ::open(target.constData(), O_RDWR | common);
    if (fd < 0 && errno == EACCES) {
        // A file the operator may write but not read: nothing of it can be kept.
        fd = ::open(target.constData(), O_WRONLY | common);
        readable = false;
    }
    if (fd < 0)
        return failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return failure(error);
    }
    std::optional<QByteArray> old;
    if (readable) {
        old = readOpenFile(fd);
        if (!old) {
            ::close(fd);
            return failure(st.st_size > MaxFileBytes ? EFBIG : EIO);
        }
    }
    const QByteArray copy = old ? keepCopy(target, *old) : QByteArray();
    if (beforeReplace)
        beforeReplace(fd);
    int error = replaceContent(fd, data, st.st_size);
    QString kept;
    if (error != 0 && old) {
        struct stat now {};
        const off_t written = ::fstat(fd, &now) == 0 ? now.st_size : data.size();
        if (replaceContent(fd, *old, written) != 0)
            kept = copy.isEmpty() ? QString()
                                  : QStringLiteral("  Its old content is kept in %1.")
                                        .arg(QDir::toNativeSeparators(QFile::decodeName(copy)));
    }
    const int closeError = closeFile(fd);
    if (error == 0)
        error = closeError;
    if (!copy.isEmpty() && kept.isEmpty())
        ::unlink(copy.constData());
    if (error != 0)
        return {false, reason(error) + (kept.isEmpty() ? QString() : QStringLiteral(".") + kept)};
    return {true, {}};
}

bool hasMoreThanOneName(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink > 1; }

// The folder will not take a new entry or a rename from this user.
bool folderRefuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

FileWriteResult writeFileSafely(const QString& path, const QByteArray& data, const BeforeReplace& beforeReplace)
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
    // A rename would leave the file's other names with the old content.
    if (hadFile && hasMoreThanOneName(old))
        return writeInPlace(target, data, beforeReplace);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp" + QByteArray::number(::getpid()) + '-' +
                    QByteArray::number(temporaryCounter.fetch_add(1));
        // Open for reading too: a caller may keep the file open once it has the name.
        fd = ::open(temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            if (hadFile && folderRefuses(error))
                return writeInPlace(target, data, beforeReplace);
            return failure(error);
        }
    }
    if (fd < 0)
        return failure(EEXIST);
    if (hadFile)
        ::fchmod(fd, old.st_mode & 07777);

    int error = writeAll(fd, data);
    if (error == 0)
        error = syncData(fd);
    if (error == 0 && beforeReplace)
        beforeReplace(fd);
    const int closeError = closeFile(fd);
    if (error == 0)
        error = closeError;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        // A folder that lets a file be made but not renamed over another
        // user's (a shared folder with its sticky bit).
        if (hadFile && folderRefuses(error))
            return writeInPlace(target, data, beforeReplace);
        return failure(error);
    }
    syncFolder(QFile::decodeName(target));
    return {true, {}};
}

namespace {
QString failedText(const QString& path, const QString& error, const char* what)
{
    const QString name = QDir::toNativeSeparators(path);
    if (error.contains(name))
        return error;
    return QStringLiteral("%1 could not be %2: %3").arg(name, QLatin1StringView(what), error);
}
}  // namespace

QString writeFailedText(const QString& path, const QString& error) { return failedText(path, error, "written"); }

QString readFailedText(const QString& path, const QString& error) { return failedText(path, error, "read"); }

AppendResult appendToOpenFile(int fd, const QByteArray& data)
{
    AppendResult result;
    const char* p = data.constData();
    qsizetype left = data.size();
    int error = 0;
    qint64 end = -1;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (n == 0) {
            error = ENOSPC;
            break;
        }
        p += n;
        left -= n;
        // With O_APPEND the offset is the end of what was just written.
        end = ::lseek(fd, 0, SEEK_CUR);
    }
    const qsizetype written = data.size() - left;
    if (written > 0 && end >= 0)
        result.start = end - written;
    if (error == 0)
        error = syncData(fd);
    if (error != 0) {
        // Part of the data may be in the file: cut it off again, so the next
        // append does not start in a broken line; but only while nothing
        // stands after it that another program wrote.
        struct stat st {};
        if (result.start >= 0 && ::fstat(fd, &st) == 0 && st.st_size == end &&
            ::ftruncate(fd, static_cast<off_t>(result.start)) == 0)
            syncData(fd);
        result.written = failure(error);
        return result;
    }
    if (data.isEmpty()) {
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            result.start = st.st_size;
    }
    result.written = {true, {}};
    return result;
}

FileWriteResult appendToFile(const QString& path, const QByteArray& data)
{
    const FileExamination found = examineFile(path);
    if (auto refusal = writeRefusal(path, found))
        return {false, *refusal};
    // Not blocking: should a pipe be put in the file's place after the
    // check, the open neither waits for a reader nor takes the data.
    const int fd = ::open(nativePath(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return failure(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {false, notAFileNow(path)};
    }
    FileWriteResult written = appendToOpenFile(fd, data).written;
    const int closeError = closeFile(fd);
    if (written.ok && closeError != 0)
        written = failure(closeError);
    return written;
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
        // no later look at it, so the change is noticed. The bytes are
        // hashed only by the reader that keeps the stamp.
        result.stamp.size = after.st_size == have ? static_cast<qint64>(have) : -2;
        result.stamp.modifiedNs = modifiedNsOf(after);
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<QByteArray> readOpenFile(int fd, qint64 limit)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                return std::nullopt;
            bytes.resize(std::min<qsizetype>(have * 2 + 4096, limit + 1));
        }
        const ssize_t n = ::pread(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have), have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > limit)
        return std::nullopt;
    bytes.truncate(have);
    return bytes;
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
