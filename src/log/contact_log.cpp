#include "log/contact_log.h"

#include "log/log_file.h"
#include "log/log_log.h"
#include "platform/settings_stream.h"

#include <QDir>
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
void writeRecord(platform::Latin1Writer& w, const ContactView& record)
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
    platform::Latin1Writer w(static_cast<qsizetype>(record.packedSize() + 3 * ContactFieldCount + 24));
    writeRecord(w, record);
    return w.take();
}

QByteArray formatLogFile(const ContactLog& log)
{
    // Written once, into bytes sized for the whole: a record's texts are
    // Latin-1 as the file holds them, and each value takes at most three
    // bytes more (its quotes and comma) and the number its own.
    std::size_t size = 0;
    for (const ContactView r : log.records())
        size += r.packedSize() + 3 * ContactFieldCount + 24;
    platform::Latin1Writer w(static_cast<qsizetype>(size));
    for (const ContactView r : log.records())
        writeRecord(w, r);
    return w.take();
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

LogReadError loadLog(ContactLog& log, const QString& path)
{
    const platform::FileReadResult read = readLogFileWhole(path);
    if (!read.bytes) {
        // No log yet is a new contest, not a failure.
        if (read.missing)
            qCDebug(logLog).noquote() << QDir::toNativeSeparators(path) << "not there yet: a new log";
        else
            qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << "not read:" << read.error;
        return LogReadError::Missing;
    }
    const LogReadError error = parseInto(*read.bytes, log.storeForLoad());
    if (error != LogReadError::None) {
        qCWarning(logLog).noquote() << QDir::toNativeSeparators(path) << "refused: it cannot be read from line"
                                    << firstUnreadableLine(*read.bytes) << "on";
        return error;
    }
    log.fileStamp = read.stamp;
    holdLogFile(log, path);
    if (!log.countAtLoadTaken) {
        log.ContactCountAtLoad = static_cast<float>(log.contactCount());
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

platform::FileWriteResult deleteContact(ContactLog& log, int k, const QString& path)
{
    if (k < 1 || k > log.contactCount())
        return {false, QStringLiteral("There is no contact number %1 to delete.").arg(k)};
    const ContactRecord removed = log.record(k).toRecord();
    log.remove(k);
    auto result = rewriteLog(log, path);
    if (!result.ok)
        log.insert(k, removed);
    return result;
}

}  // namespace contactlog
