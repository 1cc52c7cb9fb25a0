/*
 * Tests the contact log's file format and its store calls. It covers reading and writing a line of
 * 20 values, the error and record count given for damaged input, which line the user is sent to
 * mend, the cap on contacts, and load, append, rewrite and delete against files in a temporary
 * directory. Most inputs are copies of one fixture line, edited by byte replacement to drop, add
 * or damage a value. Store tests write bytes, run a store call, then read the file back with the
 * parser, so memory and disk are checked against each other.
 */
#include "log/contact_log.h"
#include "log_test_helpers.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace contactlog;
using namespace testing_support;

namespace {
// Twenty values ending in CR LF. The sixteenth is the unquoted number 0 that fills LogSpareNumber,
// and the other nineteen are quoted texts.
const QByteArray fixtureLine =
    "\"N0CALL\",\"\",\"\",\"\",\"ALAMEDA\",\"\",\"\",\"\",\"\",\"\",\"012\",\"2021/10/02\",\"16:02:41\",\"CW\",\"20\","
    "0,\"\",\"\",\"7\",\"\"\r\n";

// Repeats the fixture count times, so lines(0) is an empty array.
QByteArray lines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += fixtureLine;
    return bytes;
}
}  // namespace

// The last check needs formatContactLine to write exactly the parsed shape: every text quoted, the
// number bare as 0, and CR LF at the end.
TEST(ContactLogFile, FixtureLineRoundTripsByteForByte)
{
    const LogReadResult read = parseLogFile(fixtureLine);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.records.size(), 1u);
    const ContactRecord& r = read.records[0];
    EXPECT_EQ(r.LogCall, "N0CALL");
    EXPECT_EQ(r.LogCountyRcvd, "ALAMEDA");
    EXPECT_EQ(r.LogSerialSent, "012");
    EXPECT_EQ(r.LogDate, "2021/10/02");
    EXPECT_EQ(r.LogTime, "16:02:41");
    EXPECT_EQ(r.LogMode, "CW");
    EXPECT_EQ(r.LogBand, "20");
    EXPECT_EQ(r.LogSpareNumber, 0.0);
    EXPECT_EQ(r.LogSerialRcvd, "7");
    EXPECT_EQ(formatContactLine(r), fixtureLine);
}

TEST(ContactLogFile, EveryFieldKeepsItsPlaceAndCommasAndNumbersSurvive)
{
    ContactRecord r;
    // The nineteen text fields in file order, with the number left out. Each gets its own value
    // "v1,x" to "v19,x", so a value that moved to a neighbouring field fails the comparison.
    QString* texts[] = {&r.LogCall,       &r.LogRstSent,  &r.LogRstRcvd,   &r.LogSPC,        &r.LogCountyRcvd,
                        &r.LogState,      &r.LogCountySent, &r.LogSpare8,  &r.LogSpare9,     &r.LogSpare10,
                        &r.LogSerialSent, &r.LogDate,     &r.LogTime,      &r.LogMode,       &r.LogBand,
                        &r.LogSpare17,    &r.LogSpare18,  &r.LogSerialRcvd, &r.LogFrequency};
    int i = 0;
    for (QString* t : texts)
        *t = QStringLiteral("v%1,x").arg(++i);  // a comma inside a quoted value
    r.LogSpareNumber = 12.5;
    const QByteArray line = formatContactLine(r);
    // The number is written bare between commas, as 12.5 with no padding.
    EXPECT_TRUE(line.contains(",12.5,"));
    // Two copies make the second record depend on the first ending exactly at its line end. A
    // stray comma or line end taken by the first would shift every value of the second.
    const LogReadResult read = parseLogFile(line + line);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1], r);
}

TEST(ContactLogFile, DamagedAndShortFiles)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        LogReadError error;
        int records;
    };
    // chop(2) drops the CR LF of the second line only.
    QByteArray noFinalLineEnd = lines(2);
    noFinalLineEnd.chop(2);
    QByteArray nineteen = fixtureLine;
    // Dropping the last empty value gives 19 values. The next replacement adds one, giving 21.
    nineteen.replace(",\"\"\r\n", "\r\n");  // the last value missing
    QByteArray twentyOne = fixtureLine;
    twentyOne.replace("\r\n", ",\"\"\r\n");
    // records is how many contacts come back. On an error it counts those read before the bad
    // line: lines(1) + nineteen + lines(1) gives 1. A line end before the twentieth value gives
    // LineNotOneContact, while bytes that end inside a record give ShortRecord.
    const Case cases[] = {
        {"empty file", "", LogReadError::None, 0},
        {"last line without line end", noFinalLineEnd, LogReadError::None, 2},
        {"blank lines after the last record", lines(2) + "\r\n\r\n", LogReadError::None, 2},
        // A line that is not one contact never lends or borrows a value: the
        // counts adding up over two lines does not make them contacts.
        {"a line of 19 values", lines(1) + nineteen + lines(1), LogReadError::LineNotOneContact, 1},
        {"19 values, then 21", lines(2) + nineteen + twentyOne + lines(1), LogReadError::LineNotOneContact, 2},
        {"21 values, then 19", lines(1) + twentyOne + nineteen, LogReadError::LineNotOneContact, 1},
        {"a blank line between two records", lines(1) + "\r\n" + lines(1), LogReadError::LineNotOneContact, 1},
        {"one value short at the end", nineteen, LogReadError::LineNotOneContact, 0},
        {"values running out on the last line", "\"K6Q\",\"5\"", LogReadError::ShortRecord, 0},
        {"text in the number field", QByteArray(fixtureLine).replace(",0,", ",abc,"), LogReadError::None, 1},
        // A quote typed inside a value: taking the value up to it would lose
        // the rest at the next rewrite.
        {"a quote inside the call", lines(1) + QByteArray(fixtureLine).replace("\"N0CALL\"", "\"N0\"CALL\""),
         LogReadError::QuoteInsideValue, 1},
        {"a quote inside the last value", QByteArray(fixtureLine).replace(",\"\"\r\n", ",\"\"\"\r\n"),
         LogReadError::QuoteInsideValue, 0},
        {"a quote inside the number", QByteArray(fixtureLine).replace(",0,", ",0\",") + lines(1),
         LogReadError::QuoteInsideValue, 0},
        {"blanks after a closing quote", QByteArray(fixtureLine).replace("\"N0CALL\"", "\"N0CALL\"  "),
         LogReadError::None, 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + lines(2), LogReadError::None, 2},
    };
    // SCOPED_TRACE names the case in any failure, so one table covers all inputs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LogReadResult read = parseLogFile(c.bytes);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(static_cast<int>(read.records.size()), c.records);
    }
    // Text in the number field is no error, and the value reads as 0.
    EXPECT_EQ(parseLogFile(QByteArray(fixtureLine).replace(",0,", ",abc,")).records[0].LogSpareNumber, 0.0);
}

// The result counts lines from 1, and 0 means nothing to mend. The byte-order mark is not a line:
// the mark followed by nineteen gives 1. With MaxContacts + 1 good lines, the first line past the
// room is the one reported.
TEST(ContactLogFile, FirstUnreadableLineIsTheLineToMend)
{
    QByteArray nineteen = fixtureLine;
    nineteen.replace(",\"\"\r\n", "\r\n");
    QByteArray twentyOne = fixtureLine;
    twentyOne.replace("\r\n", ",\"\"\r\n");
    QByteArray noFinalLineEnd = lines(2);
    noFinalLineEnd.chop(2);
    // A call with a line break in it: eight lines for seven contacts.
    const QByteArray split = lines(2) + QByteArray(fixtureLine).replace("N0CALL", "N6BBB\r\nW1XYZ") + lines(4);
    ASSERT_EQ(split.count('\n'), 8);
    EXPECT_EQ(parseLogFile(split).error, LogReadError::LineNotOneContact);

    struct Case {
        const char* name;
        QByteArray bytes;
        int line;
    };
    const Case cases[] = {
        {"one contact on every line", lines(3), 0},
        {"last line without line end", noFinalLineEnd, 0},
        {"blank lines after the last record", lines(2) + "\r\n\r\n", 0},
        {"a line break inside the third call", split, 3},
        {"the same with bare line feeds", QByteArray(split).replace("\r\n", "\n"), 3},
        {"a line of 19 values", lines(1) + nineteen + lines(1), 2},
        {"a line of 21 values", lines(1) + twentyOne + lines(1), 2},
        {"a blank line between two records", lines(1) + "\r\n" + lines(1), 2},
        {"a short last line", lines(2) + nineteen, 3},
        {"one line beyond the room", lines(ContactLog::MaxContacts + 1), ContactLog::MaxContacts + 1},
        {"a quote inside the second call", lines(1) + QByteArray(fixtureLine).replace("\"N0CALL\"", "\"N6\"BB\"") +
                                               lines(1),
         2},
        {"a quote inside the last value of the last line",
         lines(2) + QByteArray(fixtureLine).replace(",\"\"\r\n", ",\"1\"4\"\r\n"), 3},
        {"a byte-order mark", "\xEF\xBB\xBF" + lines(2), 0},
        {"a byte-order mark and a short first line", "\xEF\xBB\xBF" + nineteen + lines(1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstUnreadableLine(c.bytes), c.line);
    }
}

// The second test file reaches the last record as K10999AB, so MaxContacts is 11000. Exactly that
// many lines load; one more gives TooMany instead of a cut log.
TEST(ContactLogFile, HoldsElevenThousandContactsAndNoMore)
{
    const LogReadResult full = parseLogFile(lines(ContactLog::MaxContacts));
    EXPECT_TRUE(full.ok());
    EXPECT_EQ(static_cast<int>(full.records.size()), ContactLog::MaxContacts);
    EXPECT_EQ(parseLogFile(lines(ContactLog::MaxContacts + 1)).error, LogReadError::TooMany);

    ContactLog log;
    log.replaceAll(full.records);
    EXPECT_TRUE(log.isFull());
    // add refuses once the log is full, and the count stays at MaxContacts.
    EXPECT_FALSE(log.add(logtest::contact("K6AA", "1")));
    EXPECT_EQ(log.contactCount(), ContactLog::MaxContacts);
}

// ContactCountAtLoad is set by the first successful load and kept by later ones: 3 stays after the
// file grows to 5. A failed load leaves the records in memory as they were.
TEST(ContactLogStore, LoadSetsCountAtLoadOnlyOnceAndKeepsMemoryOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ContactLog log;
    EXPECT_EQ(loadLog(log, dir.filePath("missing.txt")), LogReadError::Missing);
    writeBytes(path, lines(3));
    EXPECT_EQ(loadLog(log, path), LogReadError::None);
    EXPECT_EQ(log.ContactCountAtLoad, 3.0f);
    writeBytes(path, lines(5));
    EXPECT_EQ(loadLog(log, path), LogReadError::None);
    EXPECT_EQ(log.contactCount(), 5);
    EXPECT_EQ(log.ContactCountAtLoad, 3.0f);

    // A run that started on an empty log: the contacts logged since are new
    // after a re-read too, so the closing backup still takes them.
    ContactLog fresh;
    writeBytes(path, "");
    EXPECT_EQ(loadLog(fresh, path), LogReadError::None);
    writeBytes(path, lines(2));
    EXPECT_EQ(loadLog(fresh, path), LogReadError::None);
    EXPECT_EQ(fresh.ContactCountAtLoad, 0.0f);

    // Thirty bytes end inside the fourth value with no line end, which is read as ShortRecord, not
    // as a damaged line.
    writeBytes(path, QByteArray(fixtureLine).left(30));
    EXPECT_EQ(loadLog(log, path), LogReadError::ShortRecord);
    EXPECT_EQ(log.contactCount(), 5);
    EXPECT_EQ(loadLog(log, dir.filePath("missing.txt")), LogReadError::Missing);
}

// appendContact writes one record, counted from 1, as one line at the end of the file, and creates
// the file if it is missing. A directory that does not exist gives ok false.
TEST(ContactLogStore, AppendCreatesTheFileAndNeverJoinsAnUnfinishedLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ContactLog log = logtest::logOf({logtest::contact("K6AA", "1"), logtest::contact("W1AW", "2")});
    ASSERT_TRUE(appendContact(log, 1, path).ok);
    // The file was created by the append, so it holds record 1's line and nothing else.
    EXPECT_EQ(readBytes(path), formatContactLine(log.record(1)));

    // A last line without its line end (an editor's save) gets one first.
    QByteArray cut = readBytes(path);
    // Removing CR LF leaves the last record unended. The append must add a line end before its own
    // line, or W1AW would join K6AA's line as 40 values.
    cut.chop(2);
    writeBytes(path, cut);
    ASSERT_TRUE(appendContact(log, 2, path).ok);
    const LogReadResult read = readLogFile(path);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].LogCall, "W1AW");

    EXPECT_FALSE(appendContact(log, 1, dir.filePath("nope/log.txt")).ok);
}

TEST(ContactLogStore, RewriteAndDelete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ContactLog log = logtest::logOf(
        {logtest::contact("K6AA", "1"), logtest::contact("W1AW", "2"), logtest::contact("N6XX", "3")});
    // The delete renumbers the records from 1 and rewrites the whole file from memory, so the file
    // holds the remaining two lines in order.
    ASSERT_TRUE(deleteContact(log, 1, path).ok);
    ASSERT_EQ(log.contactCount(), 2);
    EXPECT_EQ(log.record(1).LogCall(), "W1AW");
    EXPECT_EQ(log.record(2).LogCall(), "N6XX");
    EXPECT_EQ(readBytes(path), formatContactLine(log.record(1)) + formatContactLine(log.record(2)));

    // A delete that cannot be written puts the record back: memory and file agree.
    const QString unwritable = dir.filePath("nope/log.txt");
    // Record 2 is removed and then put back when the write fails. The error text must say why.
    const auto failed = deleteContact(log, 2, unwritable);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(log.contactCount(), 2);
    EXPECT_EQ(log.record(2).LogCall(), "N6XX");
    // Only two records remain, so index 3 is refused.
    EXPECT_FALSE(deleteContact(log, 3, path).ok);

    log.clear();
    // Rewriting an empty log still leaves an empty file in place of no file.
    ASSERT_TRUE(rewriteLog(log, path).ok);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(readBytes(path).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

// Records are numbered from 1. Index 0 and any index past the count give an empty record rather
// than failing.
TEST(ContactLogStore, RecordZeroAndOutsideReadEmpty)
{
    ContactLog log = logtest::logOf({logtest::contact("K6AA", "1")});
    EXPECT_EQ(log.record(0), ContactRecord{});
    EXPECT_EQ(log.record(2), ContactRecord{});
    log.removeLast();
    ASSERT_TRUE(log.add(ContactRecord{}));
    EXPECT_EQ(log.record(1), ContactRecord{});  // a reused slot starts empty
}

// Whatever the reader accepts, an append must leave loadable: blank lines
// after the last record would otherwise end up between two records.
TEST(ContactLogStore, AppendGoesRightAfterTheLastRecord)
{
    // Every before is accepted by the loader with records contacts. After two appends the file
    // must read back with both new contacts, in order, right after the old ones.
    const struct {
        const char* name;
        QByteArray before;
        int records;
    } cases[] = {
        {"one blank line", lines(2) + "\r\n", 2},
        {"several blank lines with blanks", lines(2) + "\r\n  \r\n\t\r\n", 2},
        {"bare line feeds", lines(1) + "\n\n", 1},
        {"carriage returns", lines(1) + "\r\r", 1},
        {"no line end, trailing blanks", lines(1).chopped(2) + "   ", 1},
        {"only blank lines", "\r\n\r\n", 0},
        {"a comma after the last value", lines(1).chopped(2) + ",", 1},
        {"empty", "", 0},
        {"many blank lines", lines(2) + QByteArray(4000, '\n'), 2},
        {"a byte-order mark", "\xEF\xBB\xBF" + lines(1), 1},
        {"a byte-order mark and a blank line", "\xEF\xBB\xBF" + lines(2) + "\r\n", 2},
        {"only a byte-order mark", "\xEF\xBB\xBF", 0},
        {"a byte-order mark and a line end", "\xEF\xBB\xBF\n", 0},
        {"a last line written another way", lines(1) + "\"K6AA\", \"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\","
                                              "\"\",\"\",\"CW\",\"20\",0.0,\"\",\"\",\"1\",\"\"\r\n\r\n", 2},
    };
    // Records that would take their values from more or less than a line
    // are refused at the load, so no append ever follows them.
    const QByteArray notOneContactALine[] = {
        lines(2).chopped(5) + "\r\n\r\n",  // a last value that is a blank line
        "\"\",\"\",\"\",\"\"\r\n" + formatContactLine(ContactRecord{}) + QByteArray(16, '\n'),
        "\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"J\",\"K\",\"L\",\"M\",\"N\",\"O\",0,\"Q\",\"R\",\"S\",\"T\"," +
            lines(1),  // two records on one line
    };
    // Each of these fails to load, and firstUnreadableLine points at a line to mend, never at 0.
    for (const QByteArray& bytes : notOneContactALine) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        writeBytes(path, bytes);
        ContactLog log;
        EXPECT_NE(loadLog(log, path), LogReadError::None);
        EXPECT_GT(firstUnreadableLine(bytes), 0);
    }
    // A fresh directory for each case keeps every file from sharing state with the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        writeBytes(path, c.before);
        ContactLog log;
        ASSERT_EQ(loadLog(log, path), LogReadError::None);
        ASSERT_EQ(log.contactCount(), c.records);
        ASSERT_TRUE(log.add(logtest::contact("W6ZZ", "9")));
        // The record just added is the last one, so its index is contactCount().
        ASSERT_TRUE(appendContact(log, log.contactCount(), path).ok);
        ASSERT_TRUE(log.add(logtest::contact("K6YY", "10")));
        ASSERT_TRUE(appendContact(log, log.contactCount(), path).ok);
        const LogReadResult read = readLogFile(path);
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(static_cast<int>(read.records.size()), c.records + 2);
        EXPECT_EQ(read.records[c.records].LogCall, "W6ZZ");
        EXPECT_EQ(read.records.back().LogCall, "K6YY");
        // The file ends with the empty last value and CR LF of the formatted line. Blank lines or
        // blanks from before do not stay after the new record.
        EXPECT_TRUE(readBytes(path).endsWith("\"\"\r\n"));
    }
}

// The file starts with a blank line after two records, so the append has to place its line against
// the last record, and it runs out of room partway.
TEST(ContactLogStore, AnAppendThatFailsPartWayLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ContactLog log;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(log.add(logtest::contact(QStringLiteral("K6A%1").arg(i), "1")));
    writeBytes(path, formatContactLine(log.record(1)) + formatContactLine(log.record(2)) + "\r\n");
    const QByteArray before = readBytes(path);
    {
        // Room for only part of the new line.
        FileSizeLimit limit(before.size() + 20);
        const auto written = appendContact(log, 3, path);
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.error, QString::fromLocal8Bit(strerror(EFBIG)));
    }
    // The limit ended with its scope. The file must be byte for byte what it was, with no part of
    // the new line and no blank lines removed.
    EXPECT_EQ(readBytes(path), before);

    // The disk has room again: the next append makes a whole, loadable log.
    ASSERT_TRUE(appendContact(log, 3, path).ok);
    // The retry adds K6A2 as the third record and leaves a log that reads back whole.
    const LogReadResult read = readLogFile(path);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[2].LogCall, "K6A2");
}
