#pragma once
// What a path is, asked of the file system without opening it. Operators
// keep the program's files in synced folders and behind links, and a named
// pipe or a device in a file's place would block a read for ever, or take
// every write and keep nothing; so every read and write of the program's
// files first checks that the path is a plain file (or a link to one), and
// the refusal names the file and what it is.

#include <QString>
#include <optional>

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

/// Shows notAFileText(path) in a box titled "File Error" when there is one;
/// true when it did. Windows call it where they read one of their files, so
/// the operator learns why the file's settings were not taken.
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

/// How the file at path looked the last time the program read or wrote it:
/// another program's change shows as a different size, time or file.
struct FileStamp {
    qint64 size = -1;  ///< -1: no file
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// The stamp of path now (following links); size -1 when there is no file.
[[nodiscard]] FileStamp fileStampOf(const QString& path);

}  // namespace platform
