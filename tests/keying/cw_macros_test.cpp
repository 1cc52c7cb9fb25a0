/*
 * Tests the CW macro helpers: which key codes pick a message box, how the wildcards in a message
 * take the call, serial, report and county abbreviation, in which order the passes run, and the
 * county abbreviation and quote stripping on their own.
 */
#include "keying/cw_macros.h"
#include "log/county_table.h"

#include <gtest/gtest.h>

using namespace keying;

namespace {
contactlog::CountyTable counties()
{
    contactlog::CountyTable t;
    // Kern has an empty abbreviation, so abbreviateCounty must fall back to the county's name;
    // Inyo's abbreviation is as long as its name.
    t.rows = {{QStringLiteral("Alameda"), QStringLiteral("ALAM")},
              {QStringLiteral("Inyo"), QStringLiteral("INYO")},
              {QStringLiteral("Los Angeles"), QStringLiteral("LANG")},
              {QStringLiteral("Kern"), QString()}};
    return t;
}
}  // namespace

TEST(CwMacros, KeyCodesChooseTheMessageBox)
{
    // Codes 112 to 120 map to boxes 0 to 8, 124 to box 9 and 122 to box 10; 121, 123 and other
    // codes give -1.
    EXPECT_EQ(messageIndexForKey(112), 0);
    EXPECT_EQ(messageIndexForKey(120), 8);
    EXPECT_EQ(messageIndexForKey(124), 9);
    EXPECT_EQ(messageIndexForKey(122), 10);
    EXPECT_EQ(messageIndexForKey(121), -1);
    EXPECT_EQ(messageIndexForKey(123), -1);
    EXPECT_EQ(messageIndexForKey(13), -1);
}

TEST(CwMacros, WildcardsAreReplacedByTrimmedValues)
{
    QString rst = QStringLiteral("579");
    const auto table = counties();
    MacroValues v{QStringLiteral(" K6AA "), QStringLiteral("12"), &rst, QStringLiteral("Alameda"), &table};
    // The call is trimmed, "*" gives the report, "#" the serial and "^" the county's abbreviation,
    // with "!" kept as it is.
    EXPECT_EQ(expandCwMacros(QStringLiteral("$ TU * #^ !"), v), QStringLiteral("K6AA TU 579 12ALAM !"));
    EXPECT_EQ(rst, QStringLiteral("579"));
    EXPECT_EQ(expandCwMacros(QStringLiteral("$$"), v), QStringLiteral("K6AAK6AA"));
}

TEST(CwMacros, EmptyValuesVanishAndLeaveTheBlanks)
{
    QString rst;
    MacroValues v{QString(), QString(), &rst, QString(), nullptr};
    // Each empty value removes only its wildcard, so both blanks around the first "$" stay.
    EXPECT_EQ(expandCwMacros(QStringLiteral("$ DE $ K"), v), QStringLiteral(" DE  K"));
    EXPECT_EQ(expandCwMacros(QStringLiteral("$$"), v), QString());
}

TEST(CwMacros, ReportRule599And5NN)
{
    struct Case {
        const char* rst;
        const char* sent;
        const char* after;
    } cases[] = {{"599", "5NN", "5NN"}, {"", "5NN", "5NN"}, {"579", "579", "579"}, {"5nn", "5nn", "5nn"}};
    for (const Case& c : cases) {
        QString rst = QString::fromLatin1(c.rst);
        MacroValues v{QString(), QString(), &rst, QString(), nullptr};
        EXPECT_EQ(expandCwMacros(QStringLiteral("*"), v), QString::fromLatin1(c.sent)) << c.rst;
        EXPECT_EQ(rst, QString::fromLatin1(c.after)) << c.rst;
    }
}

TEST(CwMacros, ValuesAreNotExpandedAgainByTheirPass)
{
    QString rst = QStringLiteral("599");
    // A call holding "#" is expanded by the later "#" pass (passes run in
    // order), but a value is never scanned by its own pass.
    MacroValues v{QStringLiteral("A$B"), QStringLiteral("7"), &rst, QString(), nullptr};
    EXPECT_EQ(expandCwMacros(QStringLiteral("$"), v), QStringLiteral("A$B"));
    v.call = QStringLiteral("A#");
    // The "#" inside the call is expanded by the later pass, giving "A7".
    EXPECT_EQ(expandCwMacros(QStringLiteral("$"), v), QStringLiteral("A7"));
}

TEST(CwMacros, AbbreviateCountyTakesTheShorterAbbreviation)
{
    const auto table = counties();
    // The lower-case name still matches, so the lookup ignores case.
    EXPECT_EQ(abbreviateCounty(QStringLiteral("los angeles"), &table), QStringLiteral("LANG"));
    EXPECT_EQ(abbreviateCounty(QStringLiteral("Inyo"), &table), QStringLiteral("Inyo"));
    EXPECT_EQ(abbreviateCounty(QStringLiteral("Kern"), &table), QStringLiteral("Kern"));
    EXPECT_EQ(abbreviateCounty(QStringLiteral("LANG"), &table), QStringLiteral("LANG"));
    EXPECT_EQ(abbreviateCounty(QStringLiteral("Nowhere"), &table), QStringLiteral("Nowhere"));
    EXPECT_EQ(abbreviateCounty(QString(), &table), QString());
    EXPECT_EQ(abbreviateCounty(QStringLiteral("Alameda"), nullptr), QStringLiteral("Alameda"));
}

TEST(CwMacros, DoubleQuotesAreDropped)
{
    EXPECT_EQ(withoutDoubleQuotes(QStringLiteral("CQ \"TEST\" DE")), QStringLiteral("CQ TEST DE"));
}
