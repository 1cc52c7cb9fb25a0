/*
 * Checks the contest band tables from both directions: a rig frequency in megahertz maps to a band
 * index, and a band name as the log stores it maps to the same index. Indices run from 0 for 160
 * up to 7 for 2, in the order of the names list, and -1 means no band.
 */
#include "log/contest_bands.h"

#include <gtest/gtest.h>

using contactlog::contestBandIndex;
using contactlog::contestBandIndexOf;

// A rig's reading picks its band with a tenth of a kilohertz to spare at
// each edge; outside every band it picks none.
TEST(ContestBands, AFrequencyPicksItsBandUpToItsEdges)
{
    // Worked edges: 1.79995 MHz is 0.05 kHz under 1.8 and still picks band 0, while 1.7998 is 0.2
    // kHz under and picks none. 10.1 lies between bands and 440 lies above all of them.
    const struct {
        double mhz;
        int band;
    } cases[] = {{1.8, 0},     {1.79995, 0}, {1.7998, -1},  {2.0, 0},     {2.00005, 0}, {2.0002, -1},
                 {3.5, 1},     {7.3, 2},     {14.35, 3},    {14.3502, -1}, {21.45, 4},  {28.0, 5},
                 {29.7, 5},    {50.0, 6},    {54.0, 6},     {144.0, 7},    {148.0, 7},  {10.1, -1},
                 {0.0, -1},    {440.0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(contestBandIndex(c.mhz), c.band) << c.mhz;
}

TEST(ContestBands, ABandIsFoundByItsNameAsTheLogHoldsIt)
{
    const char* names[] = {"160", "80", "40", "20", "15", "10", "6", "2"};
    // Ties the name list to the band table at compile time, so adding a band without adding its
    // name here breaks the build.
    static_assert(std::size(names) == contactlog::ContestBands.size(), "a contest band has no name here");
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        EXPECT_EQ(contestBandIndexOf(QString::fromLatin1(names[i])), i) << names[i];
        // The QString and QLatin1StringView overloads must agree on every name.
        EXPECT_EQ(contestBandIndexOf(QLatin1StringView(names[i])), i) << names[i];
    }
    // Only an exact name matches: surrounding blanks, an "m" suffix, an empty string or a name
    // missing from the table ("30", "1.25") all give -1.
    for (const char* other : {"", "30", "20 ", " 20", "20m", "1.25", "440"})
        EXPECT_EQ(contestBandIndexOf(QString::fromLatin1(other)), -1) << other;
}
