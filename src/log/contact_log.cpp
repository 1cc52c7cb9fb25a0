#include "log/contact_log.h"

#include "platform/settings_stream.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>

namespace contactlog {

bool ContactLog::add(const ContactRecord& record)
{
    if (isFull())
        return false;
    m_store.append(ContactView(record));
    return true;
}

void ContactLog::replace(int n, const ContactRecord& record) { m_store.replace(n - 1, ContactView(record)); }

void ContactLog::remove(int n) { m_store.remove(n - 1); }

void ContactLog::insert(int n, const ContactRecord& record)
{
    if (isFull())
        return;
    m_store.insert(n - 1, ContactView(record));
}

void ContactLog::removeLast() { m_store.removeLast(); }

void ContactLog::replaceAll(const std::vector<ContactRecord>& records)
{
    ContactStore replaced;
    for (const ContactRecord& r : records) {
        if (replaced.count() >= MaxContacts)
            break;
        replaced.append(ContactView(r));
    }
    m_store = std::move(replaced);
}

namespace {
void writeRecord(platform::SettingsWriter& w, const ContactView& record)
{
    const ContactFields r = record.fields();
    for (int i = 0; i < ContactTextCount; ++i) {
        if (i == ContactNumberPosition)
            w.number(r.number);
        w.text(r.texts[static_cast<std::size_t>(i)]);
    }
    w.endLine();
}

constexpr int ValuesPerRecord = 20;

// Reads the next twenty values into r: one line, and the whole of it. The
// first nineteen values end with a comma and the twentieth ends the line
// (or the file). A line of nineteen or twenty-one values is no contact:
// taking the twenty values wherever the line ends fall would shift every
// later field into the wrong place, even when the counts add up. The texts
// view the reader's bytes.
LogReadError readRecord(platform::SettingsReader& reader, ContactFields& r)
{
    const int line = reader.line();
    int taken = 0;
    LogReadError error = LogReadError::None;
    auto next = [&](QLatin1StringView& into) {
        if (!reader.readTextView(into)) {
            error = LogReadError::ShortRecord;
            return false;
        }
        ++taken;
        if (reader.lastValueHadStrayQuote()) {
            error = LogReadError::QuoteInsideValue;
            return false;
        }
        const bool onItsLine = taken < ValuesPerRecord ? reader.line() == line
                                                       : reader.line() == line + 1 || reader.atEnd();
        if (!onItsLine)
            error = LogReadError::LineNotOneContact;
        return onItsLine;
    };
    for (std::size_t i = 0; i < std::size_t{ContactNumberPosition}; ++i)
        if (!next(r.texts[i]))
            return error;
    QLatin1StringView number;
    if (!next(number))
        return error;
    // A value that is not a number reads as 0, as it always has.
    r.number = number.isEmpty() || number == QLatin1StringView("0")
                   ? 0.0
                   : platform::parseNumber(QString(number)).value_or(0.0);
    for (std::size_t i = ContactNumberPosition; i < r.texts.size(); ++i)
        if (!next(r.texts[i]))
            return error;
    return LogReadError::None;
}

// Reads the records of bytes, handing each to take(const ContactFields&)
// as it is read (its texts view bytes, so take copies what it keeps).
template <class Take>
LogReadError parseRecords(const QByteArray& bytes, Take&& take)
{
    platform::SettingsReader reader(bytes);
    int count = 0;
    ContactFields r;
    // Blank lines after the last record are tolerated: an editor that added
    // one must not make the whole log unreadable.
    while (!reader.atEnd() && !reader.onlyBlankLinesLeft()) {
        if (count >= ContactLog::MaxContacts)
            return LogReadError::TooMany;
        if (const LogReadError error = readRecord(reader, r); error != LogReadError::None)
            return error;
        take(r);
        ++count;
    }
    return LogReadError::None;
}

// The records of bytes packed over those of store: first the whole file is
// checked and measured, so a file that does not load changes nothing, and
// the store then takes exactly the room its records need, the room they
// had when that is the right size (a reload of an unchanged log).
LogReadError parseInto(const QByteArray& bytes, ContactStore& store)
{
    std::size_t size = 0;
    int count = 0;
    const LogReadError error = parseRecords(bytes, [&](const ContactFields& r) {
        size += packedSize(r);
        ++count;
    });
    if (error != LogReadError::None)
        return error;
    store.refill(size, count);
    return parseRecords(bytes, [&](const ContactFields& r) { store.append(r); });
}
}  // namespace

QByteArray formatContactLine(const ContactView& record)
{
    platform::SettingsWriter w;
    writeRecord(w, record);
    return w.bytes();
}

QByteArray formatLogFile(const ContactLog& log)
{
    // A few hundred lines at a time into bytes sized for the whole: the
    // file's text is held once, never whole as wide characters too.
    QByteArray bytes;
    std::size_t size = 0;
    for (const ContactView r : log.records())
        size += r.packedSize() + 3 * ContactFieldCount;
    bytes.reserve(static_cast<qsizetype>(size));
    constexpr int LinesAtATime = 256;
    for (int first = 1; first <= log.ContactCount(); first += LinesAtATime) {
        platform::SettingsWriter w;
        for (int n = first; n < first + LinesAtATime && n <= log.ContactCount(); ++n)
            writeRecord(w, log.record(n));
        bytes += w.bytes();
    }
    return bytes;
}

LogReadResult parseLogFile(const QByteArray& bytes)
{
    LogReadResult result;
    result.error = parseRecords(bytes, [&](const ContactFields& r) { result.records.push_back(toRecord(r)); });
    return result;
}

LogReadError checkLogContent(const QByteArray& bytes)
{
    return parseRecords(bytes, [](const ContactFields&) {});
}

LogReadResult readLogFile(const QString& path)
{
    const auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        LogReadResult missing;
        missing.error = LogReadError::Missing;
        return missing;
    }
    return parseLogFile(*bytes);
}

LogReadError LoadLog(ContactLog& log, const QString& path)
{
    const platform::FileReadResult read = platform::readFileLimited(path);
    if (!read.bytes)
        return LogReadError::Missing;
    const LogReadError error = parseInto(*read.bytes, log.storeForLoad());
    if (error != LogReadError::None)
        return error;
    log.fileStamp = read.stamp;
    if (!log.countAtLoadTaken) {
        log.ContactCountAtLoad = static_cast<float>(log.ContactCount());
        log.countAtLoadTaken = true;
    }
    return LogReadError::None;
}

namespace {
// Where a new line must go so the file stays loadable: over the terminator
// of the last record's last value, with a line end first. Whatever follows
// that value is blank lines the reader tolerates at the end only; left in
// place they would stand between two records and shift every later value.
struct AppendPoint {
    qint64 offset = -1;  ///< -1: the end of the file
    bool needsLineEnd = false;
};

// The records found the way the reader finds them (a record is the next
// twenty values wherever the line ends fall), so any file that loads still
// loads with the new line added. Reads the whole file.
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
                const char last = bytes.back();
                return {-1, last != '\n' && last != '\r'};
            }
        }
        end = reader.lastValueEnd();
        any = true;
    }
    return any ? AppendPoint{end, true} : AppendPoint{0, false};
}

// The usual case without reading the whole file: the file ends with the
// line of the record logged before and at most one line end. That line is
// the file's last twenty values, so in a file that loads it is the last
// record and the new line goes right after it. Blank lines after it are left
// to the full scan: they count as values when a record is not yet complete,
// so the last line need not be a record of its own. Anything else (a file
// changed behind the program's back, a line another program wrote its own
// way) takes the full scan too.
std::optional<AppendPoint> appendPointFromTail(QFile& file, const ContactLog& log, int n)
{
    if (n < 2)
        return std::nullopt;
    const QByteArray last = formatContactLine(log.record(n - 1)).chopped(2);
    if (last.contains('\r') || last.contains('\n'))
        return std::nullopt;
    // The line, its line end and the character before it.
    const qint64 size = file.size();
    const qint64 start = std::max<qint64>(0, size - (last.size() + 3));
    if (!file.seek(start))
        return std::nullopt;
    const QByteArray tail = file.read(size - start);
    if (tail.size() != size - start)
        return std::nullopt;
    qsizetype contentEnd = tail.size();
    if (tail.endsWith("\r\n"))
        contentEnd -= 2;
    else if (tail.endsWith('\n') || tail.endsWith('\r'))
        contentEnd -= 1;
    const qsizetype lineStart = contentEnd - last.size();
    if (lineStart < 0 || tail.mid(lineStart, last.size()) != last)
        return std::nullopt;
    const bool startsALine =
        lineStart > 0 ? (tail.at(lineStart - 1) == '\n' || tail.at(lineStart - 1) == '\r') : start == 0;
    if (!startsALine)
        return std::nullopt;
    return AppendPoint{start + contentEnd, true};
}

AppendPoint appendPoint(const QString& path, const ContactLog& log, int n)
{
    // Only a plain file is opened (a pipe would block the open); the append
    // itself then refuses anything else with its reason.
    if (platform::examineFile(path).kind != platform::FileKind::PlainFile)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > platform::MaxFileBytes)
        return {};
    if (const std::optional<AppendPoint> fromTail = appendPointFromTail(file, log, n))
        return *fromTail;
    if (!file.seek(0))
        return {};
    return appendPointByScan(file.readAll());
}
}  // namespace

int firstUnreadableLine(const QByteArray& bytes)
{
    platform::SettingsReader reader(bytes);
    int count = 0;
    while (!reader.atEnd() && !reader.onlyBlankLinesLeft()) {
        const int start = reader.line();
        if (count >= ContactLog::MaxContacts)
            return start;
        // The first nineteen values stay on the record's line, and the
        // twentieth ends it (or the file).
        for (int v = 1; v < ValuesPerRecord; ++v)
            if (!reader.skipValue() || reader.lastValueHadStrayQuote() || reader.line() != start)
                return start;
        if (!reader.skipValue() || reader.lastValueHadStrayQuote())
            return start;
        if (reader.line() != start + 1 && !reader.atEnd())
            return start;
        ++count;
    }
    return 0;
}

platform::FileWriteResult AppendContact(ContactLog& log, int n, const QString& path)
{
    if (n < 1 || n > log.ContactCount())
        return {false, QStringLiteral("There is no contact number %1 to write.").arg(n)};
    QByteArray line = formatContactLine(log.record(n));
    const bool fileAsLeft = log.fileStamp && platform::fileStampOf(path) == *log.fileStamp;
    const AppendPoint at = appendPoint(path, log, n);
    if (at.needsLineEnd)
        line.prepend("\r\n");
    const platform::FileWriteResult written = platform::appendToFile(path, line, at.offset);
    // A file another program added to keeps its old stamp, so the next
    // rewrite still notices the lines the memory log lacks.
    if (fileAsLeft)
        log.fileStamp = platform::fileStampOf(path);
    return written;
}

QString changedBehindText(const QString& path)
{
    return QStringLiteral("%1 was changed by another program since this program last read it, so it was not "
                          "rewritten and nothing in it is lost.  The log is read again now: make the change again "
                          "if it is still wanted.")
        .arg(QDir::toNativeSeparators(path));
}

platform::FileWriteResult RewriteLog(ContactLog& log, const QString& path)
{
    if (log.fileStamp && platform::fileStampOf(path) != *log.fileStamp)
        return {false, changedBehindText(path)};
    const platform::FileWriteResult written = platform::writeFileSafely(path, formatLogFile(log));
    if (written.ok)
        log.fileStamp = platform::fileStampOf(path);
    return written;
}

platform::FileWriteResult DeleteContact(ContactLog& log, int k, const QString& path)
{
    if (k < 1 || k > log.ContactCount())
        return {false, QStringLiteral("There is no contact number %1 to delete.").arg(k)};
    const ContactRecord removed = log.record(k).toRecord();
    log.remove(k);
    auto result = RewriteLog(log, path);
    if (!result.ok)
        log.insert(k, removed);
    return result;
}

}  // namespace contactlog
