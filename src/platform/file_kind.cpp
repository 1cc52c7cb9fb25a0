/*
 * Classifies a path with lstat and stat without opening it, follows chains of symbolic links by
 * hand to name their final target, and turns what it finds into the operator's refusal texts for
 * files and folders. examineFile alone fills a FileExamination; the text and box functions read
 * only its kind, throughLink and target. ContentHash keeps the XXH3 state that follows its bytes
 * in a shared pointer, so followedBy can copy that state and go on hashing; stampOf pairs such a
 * hash with a size and a time.
 */
#include "platform/file_kind.h"

#include "platform/failure_box.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace platform {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::PlainFile;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

// The path a chain of links ends at, whether or not it exists; nullopt for
// a loop or a chain too long to follow.
std::optional<QString> finalTarget(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // At most 40 links are followed; a longer chain, such as a loop, ends in nullopt.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        // The walk stops at the first path that is not a link or that lstat cannot reach, so a
        // dangling chain still ends at the missing name.
        if (::lstat(nativePath(p).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray link(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(nativePath(p).constData(), link.data(), static_cast<size_t>(link.size()));
        // A result that fills the 4096-byte buffer may have been cut short, so it is refused
        // rather than followed.
        if (n < 0 || n >= link.size())
            return std::nullopt;
        link.truncate(n);
        const QString next = QFile::decodeName(link);
        // A relative target is read from the link's own folder: a link /a/b/l to ../c leads to
        // /a/c.
        p = QDir::cleanPath(QDir::isAbsolutePath(next) ? next : QFileInfo(p).absolutePath() + u'/' + next);
    }
    return std::nullopt;
}

QString kindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder: return QStringLiteral("a folder");
    case FileKind::NamedPipe: return QStringLiteral("a named pipe");
    case FileKind::Device: return QStringLiteral("a device");
    case FileKind::Socket: return QStringLiteral("a socket");
    // Only Folder, NamedPipe, Device and Socket have their own words; every other kind reads as
    // not a plain file.
    default: return QStringLiteral("not a plain file");
    }
}

}  // namespace

FileExamination examineFile(const QString& path)
{
    FileExamination result;
    result.target = path;
    const QByteArray native = nativePath(path);
    struct stat st {};
    // When lstat fails, the kind stays at its default, Missing, and the target stays the path as
    // given.
    if (::lstat(native.constData(), &st) != 0)
        return result;
    if (!S_ISLNK(st.st_mode)) {
        result.kind = kindOfMode(st.st_mode);
        return result;
    }
    result.throughLink = true;
    // A chain that cannot be followed (a loop, more than 40 links, an unreadable link) is reported
    // as Other.
    const auto target = finalTarget(path);
    if (!target) {
        result.kind = FileKind::Other;
        return result;
    }
    result.target = *target;
    // stat follows the links itself; if it fails after lstat succeeded, the chain ends at nothing.
    if (::stat(native.constData(), &st) != 0) {
        result.kind = FileKind::DanglingLink;
        return result;
    }
    result.kind = kindOfMode(st.st_mode);
    return result;
}

std::optional<QString> notAFileText(const QString& path) { return notAFileText(path, examineFile(path)); }

QString danglingLinkText(const QString& path, const FileExamination& found)
{
    return QStringLiteral("%1 is a link to %2, which does not exist.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(found.target));
}

std::optional<QString> notAFileText(const QString& path, const FileExamination& e)
{
    switch (e.kind) {
    case FileKind::Missing:
    case FileKind::PlainFile:
    // These kinds get no text, because a read or write may go on with them.
    case FileKind::DanglingLink:
        return std::nullopt;
    default: break;
    }
    const QString name = QDir::toNativeSeparators(path);
    if (!e.throughLink)
        return QStringLiteral("%1 is %2, not a file.").arg(name, kindText(e.kind));
    // Other reached through a link is worded as a chain that could not be followed.
    if (e.kind == FileKind::Other)
        return QStringLiteral("%1 is a link that leads round in a loop, not a file.").arg(name);
    return QStringLiteral("%1 is a link to %2 (%3), not a file.")
        .arg(name, kindText(e.kind), QDir::toNativeSeparators(e.target));
}

bool showIfNotAFile(Prompt& prompt, const QLoggingCategory& category, const QString& path)
{
    const auto text = notAFileText(path);
    if (!text)
        return false;
    showFailure(prompt, category, *text, QStringLiteral("File Error"), MsgIcon::Exclamation);
    return true;
}

bool showIfNotAFile(Prompt& prompt, const QString& path)
{
    const auto text = notAFileText(path);
    if (!text)
        return false;
    prompt.message(*text, QStringLiteral("File Error"), MsgIcon::Exclamation);
    return true;
}

QString tooLargeText(const QString& path, qint64 limit)
{
    return QStringLiteral("%1 is larger than %2 MB, too large to be one of this program's files.")
        .arg(QDir::toNativeSeparators(path))
        .arg(limit / (1024 * 1024));
}

QString readOnlyText(const QString& path)
{
    return QStringLiteral("%1 is read-only, so it was not changed.").arg(QDir::toNativeSeparators(path));
}

bool isReadOnly(const QString& path)
{
    const QByteArray native = nativePath(path);
    struct stat st {};
    // A path that stat cannot reach counts as writable, so a missing file is never read-only.
    if (::stat(native.constData(), &st) != 0)
        return false;
    // Either test is enough: the owner's write bit is off, or access() refuses writing for this
    // process.
    return (st.st_mode & S_IWUSR) == 0 || ::access(native.constData(), W_OK) != 0;
}

std::optional<QString> notAFolderText(const QString& path)
{
    const FileExamination e = examineFile(path);
    const QString name = QDir::toNativeSeparators(path);
    switch (e.kind) {
    case FileKind::Missing:
    case FileKind::Folder: return std::nullopt;
    case FileKind::PlainFile:
        // A plain file reached through a link names its target, so the operator sees where the
        // link leads.
        return e.throughLink ? QStringLiteral("%1 is a link to a file (%2), not a folder.")
                                   .arg(name, QDir::toNativeSeparators(e.target))
                             : QStringLiteral("%1 is a file, not a folder.").arg(name);
    case FileKind::DanglingLink: return danglingLinkText(path, e);
    default: break;
    }
    if (e.throughLink && e.kind == FileKind::Other)
        return QStringLiteral("%1 is a link that leads round in a loop, not a folder.").arg(name);
    if (e.throughLink)
        return QStringLiteral("%1 is a link to %2 (%3), not a folder.")
            .arg(name, kindText(e.kind), QDir::toNativeSeparators(e.target));
    if (e.kind == FileKind::Other)
        return QStringLiteral("%1 is not a folder.").arg(name);
    return QStringLiteral("%1 is %2, not a folder.").arg(name, kindText(e.kind));
}

namespace {
// A state that cannot be made is reported as bad_alloc; the deleter frees the state with
// XXH3_freeState when its last owner lets it go.
std::shared_ptr<XXH3_state_t> newHashState()
{
    XXH3_state_t* state = XXH3_createState();
    if (!state)
        throw std::bad_alloc();
    return {state, [](XXH3_state_t* s) { XXH3_freeState(s); }};
}
}  // namespace

// The default keeps no state, so followedBy starts afresh, and ContentHash().followedBy(b) equals
// ContentHash(b).
ContentHash::ContentHash() : m_value(XXH3_64bits(nullptr, 0)) {}

ContentHash::ContentHash(QByteArrayView bytes)
{
    auto state = newHashState();
    XXH3_64bits_reset(state.get());
    XXH3_64bits_update(state.get(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    m_value = XXH3_64bits_digest(state.get());
    // The state is kept after the digest, which reads it without ending it, so followedBy can go
    // on from here.
    m_state = std::move(state);
}

ContentHash ContentHash::followedBy(QByteArrayView more) const
{
    auto state = newHashState();
    // Copying into a fresh state leaves this hash's own state unchanged, so one hash can be
    // extended in different ways.
    if (m_state)
        XXH3_copyState(state.get(), m_state.get());
    else
        XXH3_64bits_reset(state.get());
    XXH3_64bits_update(state.get(), more.data(), static_cast<std::size_t>(more.size()));
    ContentHash after;
    after.m_value = XXH3_64bits_digest(state.get());
    after.m_state = std::move(state);
    return after;
}

FileStamp stampOf(QByteArrayView bytes, qint64 modifiedNs)
{
    // The size is the byte count, so a stamp made here is never -1 or -2.
    return {static_cast<qint64>(bytes.size()), modifiedNs, ContentHash(bytes)};
}

}  // namespace platform
