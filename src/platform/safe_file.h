#pragma once
// Writing files so that a crash, a full disk or a failing drive never leaves
// a half-written file behind: the new content goes to a temporary file in the
// same folder, which replaces the old file only once it is complete.
//
// Every read and write first checks what the path is (platform/file_kind.h):
// a named pipe, a device, a socket or a folder is refused with a text that
// names it, before anything is opened, and reads stop at a size no file of
// the program comes near. A link stays a link: a whole-file write goes to
// the file the link leads to. A read-only file is never written.

#include "platform/file_kind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

struct FileWriteResult {
    bool ok = false;
    QString error;  ///< the system's description of the failure
};

/// The most any read of the program's files takes: a full log of 11,000
/// contacts is about 1.5 MB.
inline constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

/// Called with the file that is about to stand at the path, open, once it
/// holds all the new data: the temporary file just before it is renamed into
/// place, or the file itself when it is written where it stands.
using BeforeReplace = std::function<void(int descriptor)>;

/// Replaces path with data, atomically. The old file stays as it was when
/// anything fails. When path is a link, the file it leads to is replaced
/// (the temporary file is made beside it), so the link stays; a dangling
/// link gets its target made. A path that is no plain file, or a read-only
/// file, is refused and left as it was.
///
/// Where a rename would not do, the file is written where it stands and
/// flushed: its folder takes no temporary file (an operator's install, the
/// folder read-only and its files writable), or the file has more than one
/// name (a hard link, which a rename would split off). Its old content is
/// kept first, in memory and, where one can be made, as a copy in the
/// system's temporary folder; a write that fails puts it back, and when
/// even that fails the error names the copy.
[[nodiscard]] FileWriteResult writeFileSafely(const QString& path, const QByteArray& data,
                                              const BeforeReplace& beforeReplace = {});

/// Why a write to path must not be made, asked before anything is opened:
/// it is no plain file, it is read-only, or it is a link to nothing in a
/// folder that is not there. nullopt when it may be written.
[[nodiscard]] std::optional<QString> writeRefusal(const QString& path);

/// The text for a write to path that failed with error: the error when it
/// names the file already, else the file and the error.
[[nodiscard]] QString writeFailedText(const QString& path, const QString& error);
/// The same for a read.
[[nodiscard]] QString readFailedText(const QString& path, const QString& error);

/// Appends data to path (made when missing) and has it on the disk before
/// returning. The data goes at the file's end as the system finds it at the
/// moment of the write (O_APPEND), so a line another program added meanwhile
/// is never written over. A write that fails part-way is cut off again,
/// unless another program has written after it; the error is the system's
/// description of the failure.
[[nodiscard]] FileWriteResult appendToFile(const QString& path, const QByteArray& data);

struct AppendResult {
    FileWriteResult written;
    qint64 start = -1;  ///< where the data begins in the file
};
/// The same for a file already open with O_APPEND as descriptor.
[[nodiscard]] AppendResult appendToOpenFile(int descriptor, const QByteArray& data);

/// Copies a file, replacing the target safely.
[[nodiscard]] FileWriteResult copyFileSafely(const QString& from, const QString& to);

struct FileReadResult {
    std::optional<QByteArray> bytes;  ///< nullopt when the file cannot be read
    QString error;                    ///< why, naming the file when it is no plain file
    bool missing = false;             ///< there is no file (or a link to nothing)
    FileStamp stamp;                  ///< the file's size and time as it was read; its bytes are not hashed
};

/// The whole content of a plain file of at most limit bytes. A pipe, a
/// device or a socket is refused without being opened, so no read blocks
/// or runs on without end.
[[nodiscard]] FileReadResult readFileLimited(const QString& path, qint64 limit = MaxFileBytes);

/// The whole content of the plain file open as descriptor, read from its
/// start; nullopt when it cannot be read or is larger than limit.
[[nodiscard]] std::optional<QByteArray> readOpenFile(int descriptor, qint64 limit = MaxFileBytes);

/// The whole content of a file, byte for byte; nullopt when it cannot be read.
[[nodiscard]] std::optional<QByteArray> readWholeFile(const QString& path);

/// The length of the UTF-8 byte-order mark at the start of bytes: 3 when
/// there is one, else 0. Some editors put the mark at the start of every
/// file they save; it is no part of the text.
[[nodiscard]] qsizetype byteOrderMarkSize(QByteArrayView bytes);

/// The content of a text file without a byte-order mark at its start;
/// nullopt when it cannot be read (error, when given, then says why).
[[nodiscard]] std::optional<QByteArray> readTextFile(const QString& path, QString* error = nullptr);

}  // namespace platform
