/*
 * Tests spots::spotCountry against a small prefix table built by a helper. Each case checks that a
 * call finds the country of its longest known prefix, or the country named by its slash-separated
 * portable part. Calls that start with lower case, punctuation, a blank or a non-ASCII letter find
 * nothing.
 */
#include "log/reference_tables.h"
#include "spots/spot_country.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// KG4 lies inside K and VK9N inside VK, so these eleven rows make longest-prefix matching choose
// between nested prefixes. The trailing fields of each row stay empty or zero.
contactlog::CountryPrefixTable table()
{
    contactlog::CountryPrefixTable t;
    for (const auto& [prefix, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"2E", "England"}, {"4X", "Israel"}, {"DL", "Germany"}, {"G", "England"},
             {"JA", "Japan"}, {"K", "USA"}, {"KG4", "Guantanamo Bay"}, {"VE", "Canada"},
             {"VK", "Australia"}, {"VK9N", "Norfolk I."}, {"W", "USA"}})
        t.rows.push_back({QString::fromLatin1(prefix), QString::fromLatin1(name), {}, 0, 0});
    return t;
}

}  // namespace

TEST(SpotCountry, LongestPrefixOfTheCallOrItsPortablePart)
{
    const auto t = table();
    // KG4AB finds Guantanamo Bay but KG4ABC finds USA, so the result depends on the call's length
    // and not only on its prefix.
    const struct {
        const char* call;
        const char* country;
    } cases[] = {
        {"DL1ABC", "Germany"},      {"VK9NA", "Norfolk I."},  {"VK2AB", "Australia"},
        {"2E0ABC", "England"},      {"4X6TT", "Israel"},      {"K6ABC/VE3", "Canada"},
        {"VE3/K6ABC", "Canada"},    {"DL1ABC/7", "Germany"},  {"KG4AB", "Guantanamo Bay"},
        {"KG4ABC", "USA"},          {"ZZ9ZZ", ""},            {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spots::spotCountry(t, QString::fromLatin1(c.call)), QString::fromLatin1(c.country)) << c.call;
}

TEST(SpotCountry, AFirstCharacterOutsideLettersAndDigitsFindsNothing)
{
    const auto t = table();
    // A lower-case portable part, as in K6ABC/ve3, makes the whole call find nothing rather than
    // falling back to the country of K6.
    for (const QString& call : {QStringLiteral("dl1abc"), QStringLiteral("#DL1ABC"), QStringLiteral("\u00c4L1A"),
                               QStringLiteral("~~~"), QStringLiteral(" DL1ABC"), QStringLiteral("K6ABC/ve3")})
        EXPECT_EQ(spots::spotCountry(t, call), QString()) << call.toStdString();
    // An empty table finds nothing, even for a call that the other table knows.
    EXPECT_EQ(spots::spotCountry(contactlog::CountryPrefixTable{}, QStringLiteral("DL1ABC")), QString());
}
