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
#include <optional>

namespace platform {

struct FileWriteResult {
    bool ok = false;
    QString error;  ///< the system's description of the failure
};

/// The most any read of the program's files takes: a full log of 11,000
/// contacts is about 1.5 MB.
inline constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

/// Replaces path with data, atomically. The old file stays as it was when
/// anything fails. When path is a link, the file it leads to is replaced
/// (the temporary file is made beside it), so the link stays; a dangling
/// link gets its target made. A path that is no plain file, or a read-only
/// file, is refused and left as it was.
[[nodiscard]] FileWriteResult writeFileSafely(const QString& path, const QByteArray& data);

/// Appends data to path and has it on the disk before returning. With from
/// inside the file, the data is written there and what stood after it is
/// dropped (for replacing blank lines at the end). When the write fails
/// part-way, the file is put back exactly as it was; the error is the
/// system's description of the failure.
[[nodiscard]] FileWriteResult appendToFile(const QString& path, const QByteArray& data, qint64 from = -1);

/// Copies a file, replacing the target safely.
[[nodiscard]] FileWriteResult copyFileSafely(const QString& from, const QString& to);

struct FileReadResult {
    std::optional<QByteArray> bytes;  ///< nullopt when the file cannot be read
    QString error;                    ///< why, naming the file when it is no plain file
    bool missing = false;             ///< there is no file (or a link to nothing)
    FileStamp stamp;                  ///< the file as it was read
};

/// The whole content of a plain file of at most limit bytes. A pipe, a
/// device or a socket is refused without being opened, so no read blocks
/// or runs on without end.
[[nodiscard]] FileReadResult readFileLimited(const QString& path, qint64 limit = MaxFileBytes);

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
