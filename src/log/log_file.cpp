#include "log/log_file.h"

#include "log/log_log.h"
#include "platform/file_lock.h"
#include "platform/settings_stream.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace contactlog {

namespace {

QString reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A write to the log file that did not happen, noted for the diagnostics.
platform::FileWriteResult noteRefusal(const char* what, const QString& path, platform::FileWriteResult result)
{
    if (!result.ok)
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << what << "refused:" << result.error;
    return result;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || isLineEnd(c); }

struct OpenFileState {
    qint64 size = 0;
    qint64 modifiedNs = 0;
};

std::optional<OpenFileState> stateOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return OpenFileState{st.st_size, static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// True when the file open as fd holds what the stamp says it did.
bool holdsStamp(int fd, const platform::FileStamp& stamp, const OpenFileState& now)
{
    return platform::holdsStamped(stamp, now.size, now.modifiedNs, [fd] { return platform::readOpenFile(fd); });
}

// Takes hold of the file for a write: the refusal when another copy holds
// it or it cannot be opened.
std::optional<QString> holdForWriting(ContactLog& log, const QString& path, bool create)
{
    QString error;
    switch (log.fileLock.hold(path, create, &error)) {
    case platform::LockOutcome::InUse: return logInUseText(path);
    case platform::LockOutcome::Failed: return error;
    case platform::LockOutcome::Held:
    case platform::LockOutcome::NoFile: break;
    }
    return std::nullopt;
}

// Takes hold of the file and its write lock for a rewrite: the refusal when
// another copy holds it, it cannot be opened, or another program keeps it
// locked.
std::optional<QString> lockForRewriting(ContactLog& log, const QString& path,
                                        std::optional<platform::WriteLock>& writeLock)
{
    if (auto refusal = holdForWriting(log, path, false))
        return refusal;
    writeLock.emplace(log.fileLock.descriptor());
    if (writeLock->busy())
        return platform::fileBusyText(path);
    return std::nullopt;
}

// How long a line another program is still writing is waited for: up to
// SettleLooks pauses of 2 ms.
constexpr int SettleLooks = 25;

void pauseToSettle()
{
    const timespec pause{0, 2 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
}

// The end of the whole lines of bytes from start on: just after the last
// line end, or the end of bytes when the last line is a contact of its own.
// A last line that is neither may be another program's, half written.
qsizetype wholeLinesEnd(const QByteArray& bytes, qsizetype start)
{
    qsizetype end = bytes.size();
    while (end > start && !isLineEnd(bytes.at(end - 1)))
        --end;
    if (end < bytes.size() && parseLogFile(bytes.mid(end)).ok())
        return bytes.size();
    return end;
}

// True when the file's last line is whole: it ends with a line end, or it
// is a contact of its own (a file an editor saved without the last line end).
bool lastLineIsWhole(const std::optional<QByteArray>& bytes)
{
    return !bytes || wholeLinesEnd(*bytes, 0) == bytes->size();
}

// True when the file's last line may be another program's, caught half
// written, so that a look a moment later could find a file that loads: the
// line is not whole, what it holds so far is the beginning of a contact (its
// values only run short), and a contact in its place would load with every
// line before it (no blank line or damaged line before, no full log). A file
// that no end to its last line could mend is refused without a wait.
bool lastLineMayBeUnfinished(const QByteArray& bytes)
{
    const qsizetype lineStart = wholeLinesEnd(bytes, 0);
    if (lineStart == bytes.size())
        return false;
    if (parseLogFile(bytes.mid(lineStart)).error != LogReadError::ShortRecord)
        return false;
    static const QByteArray contact = formatContactLine(ContactRecord{});
    QByteArray mended;
    mended.reserve(lineStart + contact.size());
    mended.append(QByteArrayView(bytes).first(lineStart));
    mended.append(contact);
    return checkLogContent(mended) == LogReadError::None;
}

// Where the new line goes: at the end, after a line end of its own when the
// last line lacks one; blank lines after the last record (an editor's) are
// cut off first, since a blank line between two records makes the file
// unreadable.
struct AppendPoint {
    qint64 cutTo = -1;  ///< -1: nothing is cut
    bool needsLineEnd = false;
};

constexpr int ValuesPerRecord = 20;

// The records found the way the reader finds them, so any file that loads
// still loads with the new line added: the line goes over whatever follows
// the last record's last value. Reads the whole file.
AppendPoint appendPointByScan(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    platform::SettingsReader reader(bytes);
    qint64 end = 0;
    bool any = false;
    while (!reader.atEnd() && !reader.onlyBlankLinesLeft()) {
        for (int v = 0; v < ValuesPerRecord; ++v) {
            if (!reader.skipValue()) {
                // Not a log the program can load (changed behind its back):
                // add the line at the very end, on a line of its own.
                return {-1, !isLineEnd(bytes.back())};
            }
        }
        end = reader.lastValueEnd();
        any = true;
    }
    if (!any)
        return {0, false};
    return {end < bytes.size() ? end : -1, true};
}

// The usual case without reading the whole file: the last line is one
// contact, ended by one line end. Anything else (blank lines after the last
// record, a comma after its last value, no line end, a line that is no
// contact) takes the scan.
std::optional<AppendPoint> appendPointFromTail(int fd, qint64 size)
{
    if (size <= 0)
        return AppendPoint{};
    constexpr qint64 Room = 4096;  // far more than a contact's line
    const qint64 start = std::max<qint64>(0, size - Room);
    QByteArray tail(static_cast<qsizetype>(size - start), Qt::Uninitialized);
    if (::pread(fd, tail.data(), static_cast<size_t>(tail.size()), start) != tail.size())
        return std::nullopt;
    qsizetype end = tail.size();
    if (tail.endsWith("\r\n"))
        end -= 2;
    else if (isLineEnd(tail.back()))
        end -= 1;
    else
        return std::nullopt;
    qsizetype lineStart = end;
    while (lineStart > 0 && !isLineEnd(tail.at(lineStart - 1)))
        --lineStart;
    if (lineStart == 0 && start > 0)
        return std::nullopt;
    const QByteArray line = tail.mid(lineStart, end - lineStart);
    if (line.isEmpty() || isBlankOrLineEnd(line.back()) || line.back() == ',')
        return std::nullopt;
    const LogReadResult last = parseLogFile(line);
    if (!last.ok() || last.records.size() != 1)
        return std::nullopt;
    return AppendPoint{};
}

// The lines another program appended after what stamp describes, when the
// file still begins with exactly those bytes, they ended a line and the
// lines added are contacts; upTo is where they end in the file. A last line
// still being written is left out (the rest of it goes to the file the
// rewrite replaces, and comes over whole from there). nullopt when the file
// was changed any other way. Blank lines that begin the addition are passed
// over.
struct AddedLines {
    QByteArray lines;
    qint64 upTo = 0;
};

std::optional<AddedLines> appendedAfter(const platform::FileStamp& stamp, const QByteArray& bytes)
{
    if (stamp.size < 0 || bytes.size() <= stamp.size)
        return std::nullopt;
    const auto knownSize = static_cast<qsizetype>(stamp.size);
    const QByteArrayView known(bytes.constData(), knownSize);
    if (platform::ContentHash(known) != stamp.content)
        return std::nullopt;
    // Another program that went on with the last line changed a record.
    if (!known.isEmpty() && !isLineEnd(known.back()) && !isLineEnd(bytes.at(knownSize)))
        return std::nullopt;
    const qsizetype end = wholeLinesEnd(bytes, knownSize);
    qsizetype start = knownSize;
    while (start < end && isBlankOrLineEnd(bytes.at(start)))
        ++start;
    // Only contacts are kept: anything else would make the log unreadable.
    if (!parseLogFile(bytes.mid(start, end - start)).ok())
        return std::nullopt;
    return AddedLines{bytes.mid(start, end - start), end};
}

// Lines another program wrote to the file a rewrite replaced, after the
// check: it opened the file by its name before the rename, so they went
// with the old file. They belong in the log, so they are added to it.
void keepLinesWrittenToFormer(platform::FileLock& lock, const QString& path)
{
    const int former = lock.formerDescriptor();
    if (former < 0)
        return;
    const auto now = stateOf(former);
    if (!now || now->size <= lock.formerKnownSize)
        return;
    QByteArray late(static_cast<qsizetype>(now->size - lock.formerKnownSize), Qt::Uninitialized);
    if (::pread(former, late.data(), static_cast<size_t>(late.size()), lock.formerKnownSize) != late.size())
        return;
    // Whole lines only: a line still being written comes over next time.
    late.truncate(wholeLinesEnd(late, 0));
    if (!late.isEmpty() && platform::appendToFile(path, late).ok)
        lock.formerKnownSize += late.size();
}

qint64 modifiedNsOfPath(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Replaces the file with data (renamed into place, or written in place),
// the lock going with it. knownSize is how much of the old file data
// holds: what another program writes to the old file after that is added
// to the new one; below 0, nothing of the old file is wanted.
platform::FileWriteResult replaceHeld(ContactLog& log, const QString& path, const QByteArray& data, qint64 knownSize)
{
    const auto written = platform::writeFileSafely(path, data, [&log](int d) { log.fileLock.holdReplacement(d); });
    if (!written.ok) {
        log.fileLock.undoReplacement();
        return written;
    }
    log.fileLock.keepReplacement(knownSize);
    keepLinesWrittenToFormer(log.fileLock, path);
    return written;
}

// The line end put before a new line makes a blank line when another
// program ended its last line meanwhile (its write went first): the two
// bytes become blanks, which the reader passes over before a value.
void mendBlankLineBefore(const QString& path, int fd, qint64 lineStart)
{
    char before = 0;
    if (lineStart < 1 || ::pread(fd, &before, 1, lineStart - 1) != 1 || !isLineEnd(before))
        return;
    const int writable = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (writable < 0)
        return;
    if (::pwrite(writable, "  ", 2, lineStart) == 2)
        ::fdatasync(writable);
    ::close(writable);
}

// A stamp that matches no file: the memory log and the file have parted
// (another program's line came before one of this program's), so the next
// rewrite is refused and the log read again.
platform::FileStamp partedStamp()
{
    platform::FileStamp none;
    none.size = -2;
    return none;
}

// Opens the log for an append, at its end whatever another program adds.
int openForAppending(const QString& path, int& error)
{
    const QByteArray native = QFile::encodeName(path);
    const int flags = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(native.constData(), O_RDWR | flags, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_WRONLY | flags, 0666);  // a file that may be written but not read
    error = fd < 0 ? errno : 0;
    return fd;
}

struct Appended {
    platform::FileWriteResult written;
    bool asLeft = false;      ///< the file held what the stamp said
    std::optional<platform::FileStamp> stamp;  ///< the stamp after the line, when the file was as left
};

// The append under the write lock, on the file open as fd.
Appended appendUnderLock(ContactLog& log, int fd, int n, const QString& path)
{
    Appended result;
    auto before = stateOf(fd);
    if (!before) {
        result.written = {false, reason(errno)};
        return result;
    }
    std::optional<QByteArray> held;
    auto bytes = [&]() -> const std::optional<QByteArray>& {
        if (!held)
            held = platform::readOpenFile(fd);
        return held;
    };
    // The whole file is read and scanned only when the tail does not tell.
    auto pointNow = [&] {
        if (const auto fromTail = appendPointFromTail(fd, before->size))
            return *fromTail;
        return bytes() ? appendPointByScan(*bytes()) : AppendPoint{-1, true};
    };
    AppendPoint at = pointNow();
    // A last line without its line end may be another program's, caught
    // half written: look again once it has had a moment, so the new line
    // neither joins it nor leaves a blank line after it.
    for (int look = 0; look < SettleLooks && at.needsLineEnd && !lastLineIsWhole(bytes()); ++look) {
        pauseToSettle();
        const auto again = stateOf(fd);
        if (!again)
            break;
        before = again;
        held.reset();
        at = pointNow();
    }
    result.asLeft = log.fileStamp &&
                    platform::holdsStamped(*log.fileStamp, before->size, before->modifiedNs, [&] { return bytes(); });
    // The file's lines count against the limit: another program's lines
    // make it longer than the memory log.
    const int inFile = result.asLeft || !bytes() ? log.contactCount() - 1 : contactLinesIn(*bytes());
    if (inFile >= ContactLog::MaxContacts) {
        result.written = {false, logFileFullText(path)};
        return result;
    }
    QByteArray line = formatContactLine(log.record(n));
    if (at.needsLineEnd)
        line.prepend("\r\n");
    qint64 expectedStart = before->size;
    QByteArray cut;
    if (at.cutTo >= 0 && at.cutTo < before->size && bytes()) {
        const auto now = stateOf(fd);
        // Cut only while nothing was added after the look: it would go too.
        if (now && now->size == before->size && ::ftruncate(fd, static_cast<off_t>(at.cutTo)) == 0) {
            expectedStart = at.cutTo;
            cut = bytes()->mid(static_cast<qsizetype>(at.cutTo));
        }
    }
    const platform::AppendResult appended = platform::appendToOpenFile(fd, line);
    result.written = appended.written;
    if (appended.written.ok && at.needsLineEnd)
        mendBlankLineBefore(path, fd, appended.start);
    if (!appended.written.ok) {
        // What was cut goes back: the file stays exactly as it was.
        const auto now = stateOf(fd);
        if (!cut.isEmpty() && now && now->size == expectedStart)
            (void)platform::appendToOpenFile(fd, cut);
        return result;
    }
    if (!result.asLeft || appended.start != expectedStart)
        return result;
    if (expectedStart == before->size) {
        result.stamp = *log.fileStamp;
        result.stamp->content = log.fileStamp->content.followedBy(line);
    } else if (bytes()) {
        result.stamp = platform::stampOf(QByteArrayView(*bytes()).first(static_cast<qsizetype>(expectedStart)), 0);
        result.stamp->content = result.stamp->content.followedBy(line);
    } else {
        return result;
    }
    result.stamp->size = expectedStart + line.size();
    const auto after = stateOf(fd);
    result.stamp->modifiedNs = after ? after->modifiedNs : 0;
    return result;
}

}  // namespace

void holdLogFile(ContactLog& log, const QString& path)
{
    QString error;
    switch (log.fileLock.hold(path, false, &error)) {
    case platform::LockOutcome::InUse:
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(path)
                                    << "is held by another copy of the program: this one writes nothing into it";
        break;
    case platform::LockOutcome::Failed:
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << "cannot be held:" << error;
        break;
    case platform::LockOutcome::Held:
    case platform::LockOutcome::NoFile: break;
    }
}

platform::FileReadResult readLogFileWhole(const QString& path)
{
    platform::FileReadResult read = platform::readFileLimited(path);
    for (int look = 0; look < SettleLooks && read.bytes && lastLineMayBeUnfinished(*read.bytes); ++look) {
        pauseToSettle();
        read = platform::readFileLimited(path);
    }
    // Only the log keeps a stamp of what it read: its bytes are hashed here.
    if (read.bytes && read.stamp.size >= 0)
        read.stamp.content = platform::ContentHash(*read.bytes);
    return read;
}

std::optional<QString> logFileInUse(ContactLog& log, const QString& path)
{
    if (log.fileLock.hold(path, false) != platform::LockOutcome::InUse)
        return std::nullopt;
    qCWarning(logLog).noquote() << QDir::toNativeSeparators(path)
                                << "is held by another copy of the program: it is not replaced";
    return logInUseText(path);
}

platform::FileWriteResult replaceLogFile(ContactLog& log, const QString& path, const QByteArray& bytes)
{
    std::optional<platform::WriteLock> writeLock;
    if (auto refusal = lockForRewriting(log, path, writeLock))
        return noteRefusal("replacement", path, {false, *refusal});
    const auto written = replaceHeld(log, path, bytes, -1);
    if (written.ok)
        log.fileStamp = platform::stampOf(bytes, modifiedNsOfPath(path));
    return noteRefusal("replacement", path, written);
}

bool logFileUnchanged(const ContactLog& log, const QString& path)
{
    struct stat st {};
    if (!log.fileStamp || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    const qint64 modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return platform::holdsStamped(*log.fileStamp, st.st_size, modifiedNs,
                                  [&] { return platform::readFileLimited(path).bytes; });
}

int contactLinesIn(QByteArrayView bytes)
{
    int lines = 0;
    bool content = false;
    for (const char c : bytes) {
        if (isLineEnd(c)) {
            lines += content ? 1 : 0;
            content = false;
        } else if (c != ' ' && c != '\t') {
            content = true;
        }
    }
    return lines + (content ? 1 : 0);
}

QString logFileFullText(const QString& path)
{
    return QStringLiteral("%1 already holds 11,000 contacts, the most a log can hold (another program added lines "
                          "to it).")
        .arg(QDir::toNativeSeparators(path));
}

QString logInUseText(const QString& path) { return platform::fileInUseText(path); }

namespace {

platform::FileWriteResult appendContactTo(ContactLog& log, int n, const QString& path)
{
    if (n < 1 || n > log.contactCount())
        return {false, QStringLiteral("There is no contact number %1 to write.").arg(n)};
    if (auto refusal = platform::writeRefusal(path))
        return {false, *refusal};
    if (auto refusal = holdForWriting(log, path, true))
        return {false, *refusal};
    int error = 0;
    const int fd = openForAppending(path, error);
    if (fd < 0)
        return {false, reason(error)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {false, platform::notAFileText(path).value_or(reason(EINVAL))};
    }
    Appended appended;
    {
        const platform::WriteLock writeLock(fd);
        if (writeLock.busy()) {
            appended.written = {false, platform::fileBusyText(path)};
        } else {
            keepLinesWrittenToFormer(log.fileLock, path);
            appended = appendUnderLock(log, fd, n, path);
        }
    }
    if (::close(fd) != 0 && appended.written.ok && errno != EINTR)
        appended.written = {false, reason(errno)};
    if (!appended.written.ok)
        return appended.written;
    // A file another program added to before this line parts from the
    // memory log: the next rewrite reads it again instead of dropping them.
    if (appended.stamp)
        log.fileStamp = appended.stamp;
    else if (log.fileStamp)
        log.fileStamp = partedStamp();
    return appended.written;
}

}  // namespace

platform::FileWriteResult appendContact(ContactLog& log, int n, const QString& path)
{
    return noteRefusal("append", path, appendContactTo(log, n, path));
}

QString changedBehindText(const QString& path)
{
    return QStringLiteral("%1 was changed by another program since this program last read it, so it was not "
                          "rewritten and nothing in it is lost.  The log is read again now: make the change again "
                          "if it is still wanted.")
        .arg(QDir::toNativeSeparators(path));
}

namespace {

platform::FileWriteResult rewriteLogFile(ContactLog& log, const QString& path)
{
    if (auto refusal = platform::writeRefusal(path))
        return {false, *refusal};
    std::optional<platform::WriteLock> writeLock;
    if (auto refusal = lockForRewriting(log, path, writeLock))
        return {false, *refusal};
    const int fd = log.fileLock.descriptor();
    keepLinesWrittenToFormer(log.fileLock, path);
    const QByteArray records = formatLogFile(log);
    QByteArray data = records;
    qint64 checkedSize = -1;
    if (log.fileStamp) {
        // Checked under the lock: what the file holds now.
        const auto now = fd >= 0 ? stateOf(fd) : std::nullopt;
        if (!now)
            return {false, changedBehindText(path)};
        checkedSize = now->size;
        if (!holdsStamp(fd, *log.fileStamp, *now)) {
            const auto bytes = platform::readOpenFile(fd);
            const auto added = bytes ? appendedAfter(*log.fileStamp, *bytes) : std::nullopt;
            if (!added)
                return {false, changedBehindText(path)};
            if (log.contactCount() + contactLinesIn(added->lines) > ContactLog::MaxContacts)
                return {false, logFileFullText(path)};
            data += added->lines;
            // What the new file holds of the old one: the rest is added to
            // it once it has the name, with what comes after.
            checkedSize = added->upTo;
        }
    }
    const auto written = replaceHeld(log, path, data, checkedSize);
    if (!written.ok)
        return written;
    // The stamp is of what the memory log holds; lines kept for another
    // program make the file longer, so the reload that follows reads them.
    log.fileStamp = platform::stampOf(records, modifiedNsOfPath(path));
    return written;
}

}  // namespace

platform::FileWriteResult rewriteLog(ContactLog& log, const QString& path)
{
    return noteRefusal("rewrite", path, rewriteLogFile(log, path));
}

}  // namespace contactlog
