/*
 * Tests reading the county table for one party state, expanding typed county abbreviations, the
 * two key filters for text boxes, and turning a call into a file name. Each county file line is a
 * quoted pair: a two-letter state followed directly by the county name, then a four-letter
 * abbreviation.
 */
#include "log/county_table.h"
#include "log/key_filters.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;
using contactlog::CountyLoadResult;

TEST(CountyTable, LoadsOnlyThePartyStateAndExpandsAbbreviations)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("county2.txt"));
    // "caFake" is skipped because its state is lower case, so only Alameda, Alpine and San Diego
    // load. Alpine reuses ALAM, so two rows share one abbreviation.
    writeLines(path, {QStringLiteral("\"CAAlameda\",\"ALAM\""), QStringLiteral("\"NVClark\",\"CLAR\""),
                      QStringLiteral("\"caFake\",\"FAKE\""), QStringLiteral("\"CAAlpine\",\"ALAM\""),
                      QStringLiteral("\"CASan Diego\",\"SDIE\"")});
    contactlog::CountyTable table;
    ASSERT_EQ(contactlog::readCountyTable(table, path, QStringLiteral("CA")), CountyLoadResult::Ok);
    ASSERT_EQ(table.countyCount(), 3);
    EXPECT_EQ(table.rows[2].CountyName, QStringLiteral("San Diego"));
    // The name check ignores case.
    EXPECT_TRUE(table.contains(QStringLiteral("SAN DIEGO")));

    QString result, typed = QStringLiteral("sDie");
    // The typed text is upper-cased in place, and the matching row's full name goes to result; no
    // match leaves result empty.
    contactlog::expandCountyAbbreviation(table, result, typed);
    EXPECT_EQ(typed, QStringLiteral("SDIE"));
    EXPECT_EQ(result, QStringLiteral("San Diego"));
    typed = QStringLiteral("alam");  // two rows share it: the first wins
    contactlog::expandCountyAbbreviation(table, result, typed);
    EXPECT_EQ(result, QStringLiteral("Alameda"));
    typed = QStringLiteral("Alameda");  // a full name is no abbreviation
    contactlog::expandCountyAbbreviation(table, result, typed);
    EXPECT_EQ(result, QString());

    // Reloading for TX leaves no rows, so a load replaces the old rows rather than appending to
    // them.
    ASSERT_EQ(contactlog::readCountyTable(table, path, QStringLiteral("TX")), CountyLoadResult::Ok);
    EXPECT_EQ(table.countyCount(), 0);
    // A missing file reports Missing rather than Ok with an empty table.
    EXPECT_EQ(contactlog::readCountyTable(table, dir.filePath(QStringLiteral("none.txt")), QStringLiteral("CA")),
              CountyLoadResult::Missing);
}

TEST(CountyTable, ShippedTableHoldsFiftyEightCounties)
{
    contactlog::CountyTable table;
    ASSERT_EQ(contactlog::readCountyTable(table, sourceDir() + QStringLiteral("/data/county2.txt"), QStringLiteral("CA")),
              CountyLoadResult::Ok);
    EXPECT_EQ(table.countyCount(), 58);
}

TEST(KeyFilters, UpperCaseAndDigitsOnly)
{
    struct Case {
        int in, upper, digits;
    };
    // upperCaseKey changes only letters. digitsOnlyKey turns every key except digits and Backspace
    // (8) into 0, so Backspace still edits while Enter (13) is swallowed.
    const Case cases[] = {{'q', 'Q', 0}, {'Q', 'Q', 0}, {'7', '7', '7'}, {'/', '/', 0},
                          {8, 8, 8},     {'-', '-', 0}, {' ', ' ', 0},   {13, 13, 0}};
    for (const Case& c : cases) {
        int u = c.in, d = c.in;
        contactlog::upperCaseKey(u);
        contactlog::digitsOnlyKey(d);
        EXPECT_EQ(u, c.upper) << c.in;
        EXPECT_EQ(d, c.digits) << c.in;
    }
}

#include "log/call_file_name.h"

TEST(CallToFileName, LeadingDigitsAndCapitals)
{
    // The name is the leading run of capitals and digits, so "/P" and the lower-case "x" are cut
    // off. A call starting lower case, or an empty one, gives "YourCall".
    EXPECT_EQ(contactlog::callToFileName(QStringLiteral("K6AA/P")), QStringLiteral("K6AA"));
    EXPECT_EQ(contactlog::callToFileName(QStringLiteral("k6aa")), QStringLiteral("YourCall"));
    EXPECT_EQ(contactlog::callToFileName(QString()), QStringLiteral("YourCall"));
    EXPECT_EQ(contactlog::callToFileName(QStringLiteral("W1AWx")), QStringLiteral("W1AW"));
}
