#include "log/contact_log.h"

#include "log/log_file.h"
#include "platform/settings_stream.h"


#include <algorithm>
#include <optional>

namespace contactlog {

namespace {
const ContactRecord& emptyRecord()
{
    static const ContactRecord empty;
    return empty;
}
}  // namespace

const ContactRecord& ContactLog::record(int n) const
{
    if (n < 1 || n > ContactCount())
        return emptyRecord();
    return m_records[static_cast<std::size_t>(n - 1)];
}

ContactRecord& ContactLog::recordForEdit(int n)
{
    Q_ASSERT(n >= 1 && n <= ContactCount());
    if (n < 1 || n > ContactCount()) {
        // A number outside the log edits a scratch record that is never
        // stored, instead of memory that is not the log's.
        static ContactRecord scratch;
        scratch = {};
        return scratch;
    }
    return m_records[static_cast<std::size_t>(n - 1)];
}

bool ContactLog::add(const ContactRecord& record)
{
    if (isFull())
        return false;
    m_records.push_back(record);
    return true;
}

void ContactLog::remove(int n)
{
    if (n < 1 || n > ContactCount())
        return;
    m_records.erase(m_records.begin() + (n - 1));
}

void ContactLog::insert(int n, const ContactRecord& record)
{
    if (n < 1 || n > ContactCount() + 1 || isFull())
        return;
    m_records.insert(m_records.begin() + (n - 1), record);
}

void ContactLog::removeLast()
{
    if (!m_records.empty())
        m_records.pop_back();
}

void ContactLog::replaceAll(std::vector<ContactRecord> records)
{
    if (records.size() > static_cast<std::size_t>(MaxContacts))
        records.resize(MaxContacts);
    m_records = std::move(records);
}

void ContactLog::takeLoadBuffer(std::size_t count)
{
    m_spare.resize(std::min(count, static_cast<std::size_t>(MaxContacts)));
    m_records.swap(m_spare);
}

namespace {
void writeRecord(platform::SettingsWriter& w, const ContactRecord& r)
{
    w.text(r.LogCall)
        .text(r.LogRstSent)
        .text(r.LogRstRcvd)
        .text(r.LogSPC)
        .text(r.LogCountyRcvd)
        .text(r.LogState)
        .text(r.LogCountySent)
        .text(r.LogSpare8)
        .text(r.LogSpare9)
        .text(r.LogSpare10)
        .text(r.LogSerialSent)
        .text(r.LogDate)
        .text(r.LogTime)
        .text(r.LogMode)
        .text(r.LogBand)
        .number(r.LogSpareNumber)
        .text(r.LogSpare17)
        .text(r.LogSpare18)
        .text(r.LogSerialRcvd)
        .text(r.LogFrequency)
        .endLine();
}

constexpr int ValuesPerRecord = 20;

// Reads the next twenty values into r: one line, and the whole of it. The
// first nineteen values end with a comma and the twentieth ends the line
// (or the file). A line of nineteen or twenty-one values is no contact:
// taking the twenty values wherever the line ends fall would shift every
// later field into the wrong place, even when the counts add up.
LogReadError readRecord(platform::SettingsReader& reader, ContactRecord& r)
{
    const int line = reader.line();
    int taken = 0;
    LogReadError error = LogReadError::None;
    auto next = [&](QString& into) {
        if (!reader.readTextInto(into)) {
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
    QString* const texts[] = {&r.LogCall,       &r.LogRstSent,  &r.LogRstRcvd,    &r.LogSPC,
                              &r.LogCountyRcvd, &r.LogState,    &r.LogCountySent, &r.LogSpare8,
                              &r.LogSpare9,     &r.LogSpare10,  &r.LogSerialSent, &r.LogDate,
                              &r.LogTime,       &r.LogMode,     &r.LogBand};
    for (QString* field : texts)
        if (!next(*field))
            return error;
    QString number;
    if (!next(number))
        return error;
    // A value that is not a number reads as 0, as it always has.
    r.LogSpareNumber = number.isEmpty() ? 0.0 : platform::parseNumber(number).value_or(0.0);
    QString* const tail[] = {&r.LogSpare17, &r.LogSpare18, &r.LogSerialRcvd, &r.LogFrequency};
    for (QString* field : tail)
        if (!next(*field))
            return error;
    return LogReadError::None;
}

// Reads the records of bytes into records, reusing the records already
// there; count is the number read (the rest of records is left over).
LogReadError parseInto(const QByteArray& bytes, std::vector<ContactRecord>& records, std::size_t& count)
{
    platform::SettingsReader reader(bytes);
    count = 0;
    // Blank lines after the last record are tolerated: an editor that added
    // one must not make the whole log unreadable.
    while (!reader.atEnd() && !reader.onlyBlankLinesLeft()) {
        if (count >= static_cast<std::size_t>(ContactLog::MaxContacts))
            return LogReadError::TooMany;
        if (count == records.size())
            records.emplace_back();
        if (const LogReadError error = readRecord(reader, records[count]); error != LogReadError::None)
            return error;
        ++count;
    }
    return LogReadError::None;
}
}  // namespace

QByteArray formatContactLine(const ContactRecord& record)
{
    platform::SettingsWriter w;
    writeRecord(w, record);
    return w.bytes();
}

QByteArray formatLogFile(const ContactLog& log)
{
    platform::SettingsWriter w;
    for (const ContactRecord& r : log.records())
        writeRecord(w, r);
    return w.bytes();
}

LogReadResult parseLogFile(const QByteArray& bytes)
{
    LogReadResult result;
    std::size_t count = 0;
    result.error = parseInto(bytes, result.records, count);
    result.records.resize(count);
    return result;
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
    const platform::FileReadResult read = readLogFileWhole(path);
    if (!read.bytes)
        return LogReadError::Missing;
    std::size_t count = 0;
    const LogReadError error = parseInto(*read.bytes, log.loadBuffer(), count);
    if (error != LogReadError::None)
        return error;
    log.takeLoadBuffer(count);
    log.fileStamp = read.stamp;
    holdLogFile(log, path);
    if (!log.countAtLoadTaken) {
        log.ContactCountAtLoad = static_cast<float>(log.ContactCount());
        log.countAtLoadTaken = true;
    }
    return LogReadError::None;
}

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

platform::FileWriteResult DeleteContact(ContactLog& log, int k, const QString& path)
{
    if (k < 1 || k > log.ContactCount())
        return {false, QStringLiteral("There is no contact number %1 to delete.").arg(k)};
    const ContactRecord removed = log.record(k);
    log.remove(k);
    auto result = RewriteLog(log, path);
    if (!result.ok)
        log.insert(k, removed);
    return result;
}

}  // namespace contactlog
