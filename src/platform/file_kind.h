#pragma once
// What a path is, asked of the file system without opening it. Operators
// keep the program's files in synced folders and behind links, and a named
// pipe or a device in a file's place would block a read for ever, or take
// every write and keep nothing; so every read and write of the program's
// files first checks that the path is a plain file (or a link to one), and
// the refusal names the file and what it is.

#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

class QLoggingCategory;

struct XXH3_state_s;

namespace platform {

class Prompt;

enum class FileKind {
    Missing,       ///< nothing by that name
    PlainFile,
    Folder,
    NamedPipe,
    Device,        ///< a character or block device (/dev/null, /dev/zero, a disk)
    Socket,
    DanglingLink,  ///< a link whose target does not exist
    Other,
};

struct FileExamination {
    FileKind kind = FileKind::Missing;
    bool throughLink = false;  ///< path is a symbolic link (kind is what it leads to)
    QString target;            ///< the link's final target, absolute; path itself when no link
};

/// What path is, following links; never opens anything.
[[nodiscard]] FileExamination examineFile(const QString& path);

/// The operator's text when path is there but is not a plain file: "…/log.txt
/// is a named pipe, not a file." nullopt for a plain file, a missing one or
/// a dangling link (which a write makes through the link).
[[nodiscard]] std::optional<QString> notAFileText(const QString& path);
/// The same for what examineFile(path) found.
[[nodiscard]] std::optional<QString> notAFileText(const QString& path, const FileExamination& found);

/// Shows notAFileText(path) in a box titled "File Error" when there is one,
/// and writes it as a warning in category (the window's part of the
/// program); true when it did. Windows call it where they read one of their
/// files, so the operator learns why the file's settings were not taken.
bool showIfNotAFile(Prompt& prompt, const QLoggingCategory& category, const QString& path);
/// The box alone, for a file whose reader writes its own warning.
bool showIfNotAFile(Prompt& prompt, const QString& path);

/// The text for a link whose target does not exist.
[[nodiscard]] QString danglingLinkText(const QString& path, const FileExamination& found);

/// The text for a file that is too large to be one of the program's files.
[[nodiscard]] QString tooLargeText(const QString& path, qint64 limit);

/// The text for a file whose write permission is off (the operator made it
/// read-only): the program never writes over it.
[[nodiscard]] QString readOnlyText(const QString& path);

/// True when path exists and may not be written: the system refuses it, or
/// its owner's write permission is off (which the system ignores for the
/// administrator, but is still the operator's wish).
[[nodiscard]] bool isReadOnly(const QString& path);

/// The text for a path that must be a folder (the backup folder) but is
/// something else: a file, a named pipe, a link to nothing. nullopt when it is
/// a folder or missing.
[[nodiscard]] std::optional<QString> notAFolderText(const QString& path);

/// A hash of bytes (xxHash's XXH3, 64 bits): every byte counts, so a byte
/// changed, added or taken away changes it (but for a chance in 2^64). It
/// goes on over more bytes without the ones before:
/// ContentHash(a).followedBy(b) == ContentHash(a + b), so a line appended
/// extends a stamp without reading the file again.
class ContentHash {
public:
    /// The hash of no bytes.
    ContentHash();
    explicit ContentHash(QByteArrayView bytes);
    [[nodiscard]] ContentHash followedBy(QByteArrayView more) const;
    [[nodiscard]] quint64 value() const { return m_value; }
    friend bool operator==(const ContentHash& a, const ContentHash& b) { return a.m_value == b.m_value; }

private:
    quint64 m_value = 0;
    /// Where the hash stands after the bytes, for followedBy: shared by
    /// copies, never changed once made.
    std::shared_ptr<const XXH3_state_s> m_state;
};

/// How the file at path looked the last time the program read or wrote it.
/// A change is judged by what the file holds: its size, its time and its
/// bytes. Never by its inode number: file systems without inodes (exFAT and
/// VFAT on the USB sticks operators carry logs on) make one up, afresh each
/// time the kernel drops its cache, so an untouched file would look replaced.
struct FileStamp {
    qint64 size = -1;  ///< -1: no file; -2: the bytes are not known, so it matches no file
    qint64 modifiedNs = 0;
    ContentHash content;  ///< of the bytes (only a reader that keeps the stamp hashes them)
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// The stamp of a file holding bytes, last changed at modifiedNs.
[[nodiscard]] FileStamp stampOf(QByteArrayView bytes, qint64 modifiedNs);

/// True when a file of size bytes, changed at modifiedNs, holds what stamp
/// says: the same size, and the same time or else the same bytes (read by
/// bytes() only then: a time alone changes when a USB stick's file system
/// reloads the file, its bytes do not).
template <typename ReadBytes>
[[nodiscard]] bool holdsStamped(const FileStamp& stamp, qint64 size, qint64 modifiedNs, ReadBytes&& bytes)
{
    if (stamp.size < 0 || size != stamp.size)
        return false;
    if (modifiedNs == stamp.modifiedNs)
        return true;
    const auto held = bytes();
    return held && held->size() == size && ContentHash(*held) == stamp.content;
}

}  // namespace platform
