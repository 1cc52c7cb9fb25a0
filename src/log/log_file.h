#pragma once
// log.txt on the disk, as other programs may write it while this one runs.
//
// This copy of the program holds the file locked from its first load on
// (platform/file_lock.h): a second copy finds it locked and writes nothing
// into it. Every append and every rewrite takes the file's write lock too
// and checks the file again under it, against the stamp of what the memory
// log was read from or last wrote (its size, its time and its bytes):
//  - an append goes at the end the system finds at the moment of the write
//    (O_APPEND), so a line another program added just before stays;
//  - a rewrite keeps the lines another program appended after what the
//    memory log holds, after the records; a file changed any other way is
//    not rewritten, and the caller reads it again;
//  - the limit of 11,000 contacts counts the file's lines, not memory's.
//
// appendContact and rewriteLog (contact_log.h) are built on these.

#include "log/contact_log.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace contactlog {

/// Takes hold of log.txt for this copy of the program, as a load does.
/// Reading is never held back; log.fileLock.inUseElsewhere() tells when
/// another copy holds it.
void holdLogFile(ContactLog& log, const QString& path);

/// Reads log.txt whole for a load. A last line that is neither ended nor a
/// contact of its own may be another program's, caught half written: when
/// the file would load with a contact in its place, it is read again once
/// the line has had a moment (up to 50 ms), so a load never fails on a line
/// that is still being written. A file damaged before its last line is
/// given back at once: no end to that line could mend it.
[[nodiscard]] platform::FileReadResult readLogFileWhole(const QString& path);

/// Why log.txt may not be replaced now (a new log, a restore): another copy
/// of the program holds it. nullopt when it may.
[[nodiscard]] std::optional<QString> logFileInUse(ContactLog& log, const QString& path);

/// Replaces log.txt with bytes (a new log, a restore) the way a rewrite
/// does, keeping the lock on the file that takes its place. The memory log
/// is not changed: the caller reloads it.
[[nodiscard]] platform::FileWriteResult replaceLogFile(ContactLog& log, const QString& path, const QByteArray& bytes);

/// True when log.txt still holds what the memory log last read or wrote:
/// the same size, and the same time or else the same bytes (read only
/// then). A band or mode change reads the file again only when it does not.
[[nodiscard]] bool logFileUnchanged(const ContactLog& log, const QString& path);

/// The number of lines of log file content that hold anything: a file
/// that loads holds one contact on each.
[[nodiscard]] int contactLinesIn(QByteArrayView bytes);

/// The refusal of an append to a file that already holds MaxContacts lines.
[[nodiscard]] QString logFileFullText(const QString& path);

/// The refusal shown when another copy of the program holds the log.
[[nodiscard]] QString logInUseText(const QString& path);

}  // namespace contactlog
