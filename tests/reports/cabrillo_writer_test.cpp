/*
 * Tests the Cabrillo export: the header that writeCabrillo puts before the contacts, the
 * fixed-column QSO line that cabrilloQsoLine makes from one contact record, and claimedScoreOf.
 * The helpers build one California station and in-state contacts on 20 m CW, which the tests then
 * change one field at a time. The tests check lines in three ways. Some compare whole lines. Some
 * compare 1-based column ranges through columns(). Some split a line on blanks, because a log
 * checker reads a QSO line as blank-separated fields, so a value must never run into its
 * neighbour.
 */
#include "log/log_test_helpers.h"
#include "reports/cabrillo_writer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using logtest::contact;

namespace {

// Station K6AA in California, section SV, program version 2.3 and claimed score 1234. The header
// expectations below echo these values, and outOfState keeps its default here.
reports::CabrilloStation inState()
{
    reports::CabrilloStation s;
    s.MyCall = QStringLiteral("K6AA");
    s.MySPC = QStringLiteral("CA");
    s.MyArrlSection = QStringLiteral("SV");
    s.PartyState = QStringLiteral("CA");
    s.programVersion = QStringLiteral("2.3");
    s.claimedScore = 1234;
    return s;
}

// Contact on CW and band 20, with the received county passed as county and the sent county passed
// as sent. The sent serial is always "7", so it lands in column 44 of the QSO line.
contactlog::ContactRecord inStateContact(const QString& call, const QString& serial, const QString& spc,
                                         const QString& county, const QString& sent)
{
    auto r = contact(call, serial, QStringLiteral("CW"), QStringLiteral("20"), county);
    r.LogSPC = spc;
    r.LogCountySent = sent;
    r.LogSerialSent = QStringLiteral("7");
    return r;
}

// Requires a final CR LF and no bare LF. It drops the last CR LF before splitting so that no empty
// last element appears: "A\r\nB\r\n" gives ["A", "B"].
QStringList linesOf(const QByteArray& bytes)
{
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    return QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}

// The text in columns first..last (1-based) of a line.
QString columns(const QString& line, int first, int last) { return line.mid(first - 1, last - first + 1); }

}  // namespace

// The whole list is compared, so a header line that is reordered, missing or extra fails the test.
// The email goes in as a third ADDRESS line with an "(e-mail)" prefix. With no category set, the
// CATEGORY line reads SINGLE-OP ALL LOW MIXED.
TEST(CabrilloWriter, EmptyLogGivesTheHeaderInOrderThenEndOfLog)
{
    reports::CabrilloEntry entry;
    entry.clubName = QStringLiteral("Northern California Contest Club");
    entry.name = QStringLiteral("Pat Operator");
    entry.address1 = QStringLiteral("1 Main St");
    entry.address2 = QStringLiteral("Springfield");
    entry.email = QStringLiteral("pat@example.org");
    entry.soapbox = QStringLiteral("Fun!");
    auto station = inState();
    // A seven-digit score, to check the padding that the expected CLAIMED-SCORE line shows.
    station.claimedScore = 1234567;
    const QStringList lines =
        linesOf(reports::writeCabrillo(contactlog::ContactLog{}, logtest::counties(), station, entry));
    EXPECT_EQ(lines, QStringList({
                         "START-OF-LOG: 2.0",
                         "CREATED-BY: Ostrel's CA State QSO Party Program 2.3",
                         "CALLSIGN: K6AA",
                         "ARRL-SECTION: SV",
                         "CONTEST: NCCC-CQP",
                         "CATEGORY: SINGLE-OP ALL LOW MIXED",
                         "CLUB-NAME: Northern California Contest Club",
                         "CLAIMED-SCORE:  1234567 ",
                         "OPERATORS: K6AA",
                         "NAME: Pat Operator",
                         "ADDRESS: 1 Main St",
                         "ADDRESS: Springfield",
                         "ADDRESS: (e-mail) pat@example.org",
                         "SOAPBOX: Fun!",
                         "END-OF-LOG:",
                     }));
}

// The category, power and mode of the entry join into the single CATEGORY line. OPERATORS takes
// the entry's list in place of the station's own call.
TEST(CabrilloWriter, HeaderTakesTheCategoryAndTheMultiOpCalls)
{
    reports::CabrilloEntry entry;
    entry.category = QStringLiteral("MULTI-SINGLE");
    entry.power = QStringLiteral("QRP");
    entry.mode = QStringLiteral("CW");
    entry.operators = QStringLiteral("K6AA N6BB");
    entry.soapbox = QStringLiteral("two\r\nlines");
    const QStringList lines =
        linesOf(reports::writeCabrillo(contactlog::ContactLog{}, logtest::counties(), inState(), entry));
    // Indexes 5 and 8 match the header order of the empty-log test.
    EXPECT_EQ(lines[5], QStringLiteral("CATEGORY: MULTI-SINGLE ALL QRP CW"));
    EXPECT_EQ(lines[8], QStringLiteral("OPERATORS: K6AA N6BB"));
    // A pasted line break never starts a line the robot cannot read.
    EXPECT_EQ(lines[13], QStringLiteral("SOAPBOX: two  lines"));
    // Club, name and addresses are empty here, yet there are still 15 lines, so each header line
    // is written even without a value. That keeps the positions fixed. The soapbox "two\r\nlines"
    // has shown each of its CR and LF turned into a blank.
    EXPECT_EQ(lines.size(), 15);
}

// Band 20 is written as 14000. The date and time come from logtest::contact. Both serials end in
// fixed columns (44 and 69). The received exchange starts at column 71, which mid(70) reaches
// because it counts from 0.
TEST(CabrilloWriter, QsoLinePutsEveryFieldInItsColumns)
{
    auto r = inStateContact(QStringLiteral("W1AW"), QStringLiteral("12"), QStringLiteral("CT"), QString(),
                            QStringLiteral("ALAMEDA"));
    // With no abbreviation table the sent county ALAMEDA is written whole.
    const QString line = reports::cabrilloQsoLine(r, inState(), nullptr);
    EXPECT_EQ(line,
              QStringLiteral("QSO: 14000 CW 2021-10-02 1602 K6AA         7 ALAMEDA   W1AW        12 CT"));
    EXPECT_EQ(columns(line, 1, 4), QStringLiteral("QSO:"));
    EXPECT_EQ(columns(line, 6, 10), QStringLiteral("14000"));
    EXPECT_EQ(columns(line, 12, 13), QStringLiteral("CW"));
    EXPECT_EQ(columns(line, 15, 24), QStringLiteral("2021-10-02"));
    EXPECT_EQ(columns(line, 26, 29), QStringLiteral("1602"));
    EXPECT_EQ(columns(line, 31, 34), QStringLiteral("K6AA"));
    EXPECT_EQ(columns(line, 44, 44), QStringLiteral("7"));
    EXPECT_EQ(columns(line, 46, 52), QStringLiteral("ALAMEDA"));
    EXPECT_EQ(columns(line, 56, 59), QStringLiteral("W1AW"));
    EXPECT_EQ(columns(line, 68, 69), QStringLiteral("12"));
    EXPECT_EQ(line.mid(70), QStringLiteral("CT"));

    // A four-digit serial fills 41 to 44; a nine-character call fills 56-64.
    r.LogSerialSent = QStringLiteral("1234");
    // Values that just fit their columns move nothing: serial 1234 fills 41-44, the nine-character
    // call fills 56-64, and the received serial still ends at 69.
    r.LogCall = QStringLiteral("KH6/W1AWX");
    const QString wide = reports::cabrilloQsoLine(r, inState(), nullptr);
    EXPECT_EQ(columns(wide, 41, 44), QStringLiteral("1234"));
    EXPECT_EQ(columns(wide, 56, 64), QStringLiteral("KH6/W1AWX"));
    EXPECT_EQ(columns(wide, 68, 69), QStringLiteral("12"));
}

// A call cut short is a wrong call, and a wrong call costs the contact when
// the log is checked: whatever its length, a call is written whole, and
// only what follows it on its line moves.
TEST(CabrilloWriter, CallsLongerThanTheirColumnsAreWrittenWhole)
{
    struct Case {
        const char* myCall;
        const char* call;
        const char* serialSent;
        const char* serialReceived;
        const char* line;
    };
    // A trace of the third case: VP2E/N6ABC takes 56-65. Serial 1234 right-aligned to 69 would
    // start at 66 and touch the call, so it starts one column later. It ends at 70, and CT follows
    // after a blank.
    const Case cases[] = {
        // Nine characters or fewer: the columns as ever.
        {"K6AA", "KH6/W1AWX", "7", "12",
         "QSO: 14000 CW 2021-10-02 1602 K6AA         7 ALAMEDA   KH6/W1AWX   12 CT"},
        // Ten: the received call reaches column 65, the serial keeps its
        // end column.
        {"K6AA", "VP2E/N6ABC", "7", "12",
         "QSO: 14000 CW 2021-10-02 1602 K6AA         7 ALAMEDA   VP2E/N6ABC  12 CT"},
        // A serial of four digits after it starts a blank later.
        {"K6AA", "VP2E/N6ABC", "7", "1234",
         "QSO: 14000 CW 2021-10-02 1602 K6AA         7 ALAMEDA   VP2E/N6ABC 1234 CT"},
        // Longer still: the serial and the exchange move on.
        {"K6AA", "VP2E/N6ABC/QRP", "7", "12",
         "QSO: 14000 CW 2021-10-02 1602 K6AA         7 ALAMEDA   VP2E/N6ABC/QRP 12 CT"},
        // The station's own call likewise.
        {"VP2E/K6AAA", "W1AW", "7", "12",
         "QSO: 14000 CW 2021-10-02 1602 VP2E/K6AAA   7 ALAMEDA   W1AW        12 CT"},
        {"VP2E/K6AAA/P", "W1AW", "1234", "12",
         "QSO: 14000 CW 2021-10-02 1602 VP2E/K6AAA/P 1234 ALAMEDA W1AW       12 CT"},
    };
    // Each case is checked as a whole line and also as exactly 11 blank-separated fields, so a
    // long call must push the later fields right and never merge with them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        auto station = inState();
        station.MyCall = QString::fromLatin1(c.myCall);
        auto r = inStateContact(QString::fromLatin1(c.call), QString::fromLatin1(c.serialReceived),
                                QStringLiteral("CT"), QString(), QStringLiteral("ALAMEDA"));
        r.LogSerialSent = QString::fromLatin1(c.serialSent);
        const QString line = reports::cabrilloQsoLine(r, station, nullptr);
        EXPECT_EQ(line, QString::fromLatin1(c.line));
        EXPECT_EQ(line.split(u' ', Qt::SkipEmptyParts),
                  QStringList({"QSO:", "14000", "CW", "2021-10-02", "1602", station.MyCall, r.LogSerialSent,
                               "ALAMEDA", r.LogCall, r.LogSerialRcvd, "CT"}));
    }
}

// Known bands give the band's lower edge, right-aligned in columns 6-10, and 6 m and 2 m give the
// values the table shows. Band 30 and an empty band give five blanks.
TEST(CabrilloWriter, BandsDatesAndTimes)
{
    const struct {
        const char* band;
        const char* freq;
    } bands[] = {{"160", " 1800"}, {"80", " 3500"}, {"40", " 7000"}, {"20", "14000"}, {"15", "21000"},
                 {"10", "28000"}, {"6", "   50"},  {"2", "  144"},   {"30", "     "}, {"", "     "}};
    for (const auto& b : bands) {
        auto r = inStateContact("W1AW", "1", "CT", {}, "ALAMEDA");
        r.LogBand = QString::fromLatin1(b.band);
        const QString line = reports::cabrilloQsoLine(r, inState(), nullptr);
        // Columns 5-11 also cover the blank on each side of the frequency field.
        EXPECT_EQ(columns(line, 5, 11), u' ' + QString::fromLatin1(b.freq) + u' ') << b.band;
        EXPECT_EQ(columns(line, 12, 13), QStringLiteral("CW")) << b.band;
    }
    auto r = inStateContact("W1AW", "1", "CT", {}, "ALAMEDA");
    // A date that does not parse stays as stored, padded to its columns. The time "09:05" is
    // written without its colon.
    r.LogDate = QStringLiteral("Oct 2");  // not a date: written as stored
    r.LogTime = QStringLiteral("09:05");
    const QString line = reports::cabrilloQsoLine(r, inState(), nullptr);
    EXPECT_EQ(columns(line, 15, 25), QStringLiteral("Oct 2      "));
    EXPECT_EQ(columns(line, 26, 29), QStringLiteral("0905"));
}

TEST(CabrilloWriter, CountyAbbreviationsAndExchanges)
{
    const auto counties = logtest::counties();
    const reports::CountyAbbreviations abbrevs(counties);
    // In state: the sent county and a received county of the table become
    // their abbreviations, letter case ignored.
    auto r = inStateContact("N6BB", "3", "CA", "alpine", "Butte");
    QString line = reports::cabrilloQsoLine(r, inState(), &abbrevs);
    EXPECT_EQ(columns(line, 46, 55), QStringLiteral("BUTT      "));
    EXPECT_EQ(line.mid(70), QStringLiteral("ALPI"));
    // Not in the table: the sent county cut to nine characters, the received
    // one whole.
    r.LogCountySent = QStringLiteral("San Bernardino");
    r.LogCountyRcvd = QStringLiteral("Contra Costa Extra");
    line = reports::cabrilloQsoLine(r, inState(), &abbrevs);
    EXPECT_EQ(columns(line, 46, 55), QStringLiteral("San Berna "));
    EXPECT_EQ(line.mid(70), QStringLiteral("Contra Costa Extra"));
    // No county received: the state or province, trimmed.
    r.LogCountyRcvd.clear();
    r.LogSPC = QStringLiteral(" TX ");
    EXPECT_EQ(reports::cabrilloQsoLine(r, inState(), &abbrevs).mid(70), QStringLiteral("TX"));
    // Without abbreviations the full names stay.
    r = inStateContact("N6BB", "3", "CA", "ALPINE", "BUTTE");
    EXPECT_EQ(reports::cabrilloQsoLine(r, inState(), nullptr).mid(70), QStringLiteral("ALPINE"));

    // Out of state the sent exchange is the own state on every line.
    auto out = inState();
    out.outOfState = true;
    out.MySPC = QStringLiteral("CT");
    r = contact("K6XX", "44", "PH", "40", "AMADOR");
    r.LogSerialSent = QStringLiteral("5");
    line = reports::cabrilloQsoLine(r, out, &abbrevs);
    EXPECT_EQ(columns(line, 46, 55), QStringLiteral("CT        "));
    EXPECT_EQ(line.mid(70), QStringLiteral("AMAD"));
    EXPECT_EQ(columns(line, 12, 13), QStringLiteral("PH"));
}

// A QSO line is read as blank-separated fields: a DX station's exchange is
// "DX", never its country's name, so its line has the fields of every other.
TEST(CabrilloWriter, DxStationsSendDxAsTheirExchange)
{
    struct Case {
        const char* spc;
        const char* county;
        const char* exchange;
    };
    // Long or multi-word place names become DX. Two-letter codes stay as written, even "on" in
    // lower case. A county, when one is given, takes precedence over the SPC.
    const Case cases[] = {
        {"Japan", "", "DX"},
        {"Fed. Rep. of Germany", "", "DX"},
        {" United Nations HQ ", "", "DX"},
        {"TX", "", "TX"},
        {"on", "", "on"},
        {"MR", "", "MR"},
        {"CA", "Alpine", "ALPI"},
    };
    const auto counties = logtest::counties();
    const reports::CountyAbbreviations abbrevs(counties);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spc);
        const auto r = inStateContact("DL1ABC", "3", QString::fromLatin1(c.spc), QString::fromLatin1(c.county),
                                      "Butte");
        const QString line = reports::cabrilloQsoLine(r, inState(), &abbrevs);
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // Eleven fields means no blank inside a country name reached the line.
        ASSERT_EQ(fields.size(), 11);
        EXPECT_EQ(fields.last(), QString::fromLatin1(c.exchange));
        EXPECT_EQ(line.mid(70), QString::fromLatin1(c.exchange));
    }
}

TEST(CabrilloWriter, OverlongFieldsKeepTheContactOnOneLine)
{
    auto r = inStateContact("W1AW", "123456789012", "CT", {}, "ALAMEDA");
    r.LogSerialSent = QStringLiteral("1234567");
    r.LogMode = QStringLiteral("RTTY");
    // The county table is passed, so ALAMEDA is abbreviated to ALAM. That makes 14 header lines,
    // then the QSO line at index 14, then END-OF-LOG.
    const QByteArray bytes = reports::writeCabrillo(logtest::logOf({r}), logtest::counties(), inState(), {});
    const QStringList lines = linesOf(bytes);
    ASSERT_EQ(lines.size(), 16);
    // The 7-digit and 12-digit serials and the four-letter mode widen the line, but every field
    // stays separate and the contact stays on one line.
    const QStringList words = lines[14].split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(words, QStringList({"QSO:", "14000", "RTTY", "2021-10-02", "1602", "K6AA", "1234567", "ALAM",
                                  "W1AW", "123456789012", "CT"}));
    EXPECT_EQ(lines[15], QStringLiteral("END-OF-LOG:"));
}

TEST(CabrilloWriter, AValueThatFillsItsColumnsIsFollowedByABlank)
{
    // A nine-character call followed by serial 10001, in both halves.
    auto station = inState();
    station.MyCall = QStringLiteral("KH6/K6AAX");
    auto r = inStateContact(QStringLiteral("KH6/W1AWX"), QStringLiteral("10001"), QStringLiteral("CT"), QString(),
                            QStringLiteral("ALAMEDA"));
    r.LogSerialSent = QStringLiteral("10001");
    const QString line = reports::cabrilloQsoLine(r, station, nullptr);
    // Trace: KH6/K6AAX fills 31-39 and a blank follows at 40. Serial 10001 would have to start at
    // 40, so it takes 41-45 and pushes ALAMEDA to 47. The received call keeps 56-64, and the
    // received 10001 moves to 66-70.
    EXPECT_EQ(line, QStringLiteral("QSO: 14000 CW 2021-10-02 1602 KH6/K6AAX 10001 ALAMEDA  KH6/W1AWX 10001 CT"));
    EXPECT_EQ(line.split(u' ', Qt::SkipEmptyParts),
              QStringList({"QSO:", "14000", "CW", "2021-10-02", "1602", "KH6/K6AAX", "10001", "ALAMEDA", "KH6/W1AWX",
                           "10001", "CT"}));
    // The columns before the full ones, and the received call, stay.
    EXPECT_EQ(columns(line, 31, 39), QStringLiteral("KH6/K6AAX"));
    EXPECT_EQ(columns(line, 56, 64), QStringLiteral("KH6/W1AWX"));

    // A serial one shorter still ends in its column, as before.
    r.LogSerialSent = QStringLiteral("1001");
    r.LogSerialRcvd = QStringLiteral("1001");
    EXPECT_EQ(reports::cabrilloQsoLine(r, station, nullptr),
              QStringLiteral("QSO: 14000 CW 2021-10-02 1602 KH6/K6AAX 1001 ALAMEDA   KH6/W1AWX 1001 CT"));

    // A three-letter mode and a date text of eleven characters fill theirs.
    r.LogMode = QStringLiteral("RTT");
    r.LogDate = QStringLiteral("October 2nd");
    // The date text contains a blank, so it splits into two words. The check is that RTT and the
    // date stay apart from their neighbours.
    const QStringList words = reports::cabrilloQsoLine(r, station, nullptr).split(u' ', Qt::SkipEmptyParts);
    ASSERT_GE(words.size(), 6);
    EXPECT_EQ(words.mid(2, 4), QStringList({"RTT", "October", "2nd", "1602"}));
}

TEST(CabrilloWriter, ClaimedScoreComesFromTheTotals)
{
    contactlog::LogState log;
    log.totals.QSOPoints = 250;
    log.counties.worked = {"ALAMEDA", "BUTTE", "AMADOR"};
    log.MultiplierCount = 7;
    // 750 is the 250 points times the three worked counties. 1750 is the 250 points times the
    // MultiplierCount of 7.
    EXPECT_EQ(reports::claimedScoreOf(log, true), 750);
    EXPECT_EQ(reports::claimedScoreOf(log, false), 1750);
}
