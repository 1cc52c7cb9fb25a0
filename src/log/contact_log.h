#pragma once
// The contact log: the records in memory and their file, log.txt in the
// program folder, one contact per line.
//
// Line form: the twenty values of ContactRecord in order, separated by single
// commas, texts in double quotes exactly as held, the sixteenth value a bare
// number, CR LF at the end, 8-bit Latin-1:
//   "N0CALL","","","","ALAMEDA","","","","","","012","2021/10/02","16:02:41","CW","20",0,"","","7",""
//
// The file is the record of truth. Logging appends one line; every other
// change (edit, delete, restore, new log) rewrites the file whole through a
// temporary file, so a failure never leaves it half written, and the memory
// log is then reloaded from it.
//
// Other programs may add to the file while this one runs (a second logger,
// a sync, a script). The log keeps the file's stamp as it last read or
// wrote it, and holds the file locked; an append or a rewrite checks the
// file again under the lock, and keeps every line another program added
// (log/log_file.h). A file changed any other way is not rewritten, so no
// line the memory log lacks is dropped: the caller reads the file again and
// the operator makes the change again.

#include "log/contact_record.h"
#include "log/contact_store.h"
#include "platform/file_lock.h"
#include "platform/safe_file.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace contactlog {

class ContactLog;

/// Records 1 to contactCount of a log in order, each as a ContactView, for a
/// range-for. Good until the log changes.
class ContactRange {
public:
    class iterator {
    public:
        using value_type = ContactView;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const ContactLog* log, int n) : m_log(log), m_n(n) {}
        [[nodiscard]] ContactView operator*() const;
        iterator& operator++()
        {
            ++m_n;
            return *this;
        }
        iterator operator++(int)
        {
            iterator was = *this;
            ++m_n;
            return was;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.m_n == b.m_n; }

    private:
        const ContactLog* m_log = nullptr;
        int m_n = 1;
    };
    explicit ContactRange(const ContactLog& log) : m_log(&log) {}
    [[nodiscard]] iterator begin() const { return {m_log, 1}; }
    [[nodiscard]] iterator end() const;
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }

private:
    const ContactLog* m_log;
};

/// The records 1 to contactCount, in the order they were logged. They are
/// held packed (ContactStore); reading one gives a ContactView of it, and
/// every change passes a whole record.
class ContactLog {
public:
    static constexpr int MaxContacts = 11000;

    [[nodiscard]] int contactCount() const { return m_store.count(); }
    [[nodiscard]] bool isFull() const { return contactCount() >= MaxContacts; }

    /// Record n, 1 to contactCount, good until the log changes. Record 0 (and
    /// any number outside the log) reads as the all-empty record, which the
    /// points rule compares record 1 with.
    [[nodiscard]] ContactView record(int n) const { return m_store.view(n - 1); }
    [[nodiscard]] ContactRange records() const { return ContactRange(*this); }

    /// Adds a record after the last; false (and nothing added) when the log
    /// already holds MaxContacts.
    [[nodiscard]] bool add(const ContactRecord& record);
    /// Puts record in place of record n (1 to contactCount): an edit.
    void replace(int n, const ContactRecord& record);
    /// Removes record n (1 to contactCount); the later ones move down one place.
    void remove(int n);
    /// Puts back record n removed before (undo of a failed delete).
    void insert(int n, const ContactRecord& record);
    void removeLast();
    void clear() { m_store.clear(); }
    /// Replaces the whole log; at most MaxContacts records are kept.
    void replaceAll(const std::vector<ContactRecord>& records);

    /// The number of contacts found by the first load of the run, an empty
    /// log's 0 included: a later load (a correction re-reads the log) must
    /// not pass the contacts logged since for ones that were there, or the
    /// closing backup would skip them. Only a load sets it, once.
    float ContactCountAtLoad = 0;
    bool countAtLoadTaken = false;

    /// The packed records themselves, for a load that has checked and
    /// measured its file: it packs the file's records over those it replaces.
    [[nodiscard]] ContactStore& storeForLoad() { return m_store; }
    /// The bytes the records take.
    [[nodiscard]] std::size_t bytesHeld() const { return m_store.bytesHeld(); }

    /// log.txt as this log last read or wrote it; nullopt before the first
    /// load (nothing is known of the file, so nothing is checked).
    std::optional<platform::FileStamp> fileStamp;
    /// log.txt held by this copy of the program from its first load on; a
    /// copy of the log holds nothing.
    platform::FileLock fileLock;

private:
    ContactStore m_store;
};

inline ContactView ContactRange::iterator::operator*() const { return m_log->record(m_n); }
inline ContactRange::iterator ContactRange::end() const { return {m_log, m_log->contactCount() + 1}; }
inline std::size_t ContactRange::size() const { return static_cast<std::size_t>(m_log->contactCount()); }

/// One record as one line of log.txt, CR LF included.
[[nodiscard]] QByteArray formatContactLine(const ContactView& record);
/// Records 1 to contactCount as the whole file content.
[[nodiscard]] QByteArray formatLogFile(const ContactLog& log);

enum class LogReadError {
    None,
    Missing,      ///< the file cannot be opened
    TooMany,      ///< more than MaxContacts records
    ShortRecord,  ///< the values run out inside a record
    LineNotOneContact,  ///< a line holds fewer or more than one contact's twenty values
    QuoteInsideValue,   ///< a value holds a double quote, so where it ends is guesswork
};

struct LogReadResult {
    LogReadError error = LogReadError::None;
    std::vector<ContactRecord> records;  ///< the records read (all of them when error is None)
    [[nodiscard]] bool ok() const { return error == LogReadError::None; }
};

/// Reads log file content, one record of twenty values a line. A line that
/// holds fewer or more values (a line break inside a value, a blank line
/// between records) makes the file unreadable, whatever the counts of the
/// lines around it; so does a double quote inside a value (`"N6"BB"`), which
/// the writer never leaves: taking the value up to the quote would lose the
/// rest of it at the next rewrite. Blank lines after the last record are
/// ignored, and so is a byte-order mark at the start.
[[nodiscard]] LogReadResult parseLogFile(const QByteArray& bytes);
/// The error parseLogFile gives for bytes, keeping none of the records: a
/// file checked before it replaces log.txt.
[[nodiscard]] LogReadError checkLogContent(const QByteArray& bytes);
[[nodiscard]] LogReadResult readLogFile(const QString& path);

/// Where log file content first stops holding one contact per line: the
/// line (1-based) on which the first record starts that does not stand
/// whole on a line of its own (fewer or more than twenty values, a line
/// break inside a value, a blank line between records) or holds a double
/// quote inside a value, or the first line beyond MaxContacts records. 0
/// when every line holds one contact. A file that fails to load always has
/// such a line; it is the one to mend.
[[nodiscard]] int firstUnreadableLine(const QByteArray& bytes);

/// Replaces the memory log with the file at path (loadLog). The first
/// successful load of the run sets ContactCountAtLoad. On failure the memory
/// log is left as it was; the caller reports "Error opening file." (title
/// "File Error") and ends the program.
[[nodiscard]] LogReadError loadLog(ContactLog& log, const QString& path);

/// Appends record n (normally the newest) as one line, creating the file when
/// missing, and has it on the disk before returning. The line goes at the
/// file's end as the system finds it at the moment of the write, so a line
/// another program added meanwhile stays: blank lines after the last record
/// are dropped first (the reader tolerates them only at the end), and a last
/// line that lacks its line end gets one. A failed write leaves the records
/// in the file as they were. Refused when another copy of the program holds
/// the file, or when the file already holds MaxContacts lines. The file's
/// stamp goes on only when the file was as the log last left it: lines
/// another program added stay noticed.
[[nodiscard]] platform::FileWriteResult appendContact(ContactLog& log, int n, const QString& path);

/// Writes records 1 to contactCount over the file, safely (temporary file,
/// then rename; in place where a rename would not do). With no contacts the
/// file exists and is empty. Lines another program appended after what the
/// log last read or wrote (fileStamp) are kept after the records; a file
/// changed any other way is not rewritten, and the caller reads it again.
[[nodiscard]] platform::FileWriteResult rewriteLog(ContactLog& log, const QString& path);

/// The refusal of a rewrite of path changed by another program.
[[nodiscard]] QString changedBehindText(const QString& path);

/// Removes record k (1 to contactCount) and rewrites the file. When the file
/// cannot be written the record is put back, so memory and file agree, and
/// the failure is returned.
[[nodiscard]] platform::FileWriteResult deleteContact(ContactLog& log, int k, const QString& path);

}  // namespace contactlog
