/*
 * Tests the band-plan reader and the lookups built on it. The plan text is a quoted effective
 * date, then comma-separated rows of band, licence class, mode, low MHz and high MHz.
 * parseBandPlan can keep rows of one class only, stops at 200 kept rows, and reports a Problem for
 * an overfull table, a short row or a missing file. sidebandFromBandPlan turns a frequency into
 * the mode to set, and tuneChangesBand compares the rows that enclose two frequencies. The last
 * tests load the shipped data file and check it against the Band menu's contest bands.
 */
#include "radio/band_plan.h"

#include "log/contest_bands.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace radio;

namespace {

// Builds text in the plan file's shape: the quoted date line, then one line per row, each ended by
// CR LF.
QByteArray planText(const QStringList& rows)
{
    // parseBandPlan strips the quotes and returns this line as EffectiveDate.
    QByteArray text = "\"December 15, 2006\"\r\n";
    for (const QString& r : rows)
        text += r.toLatin1() + "\r\n";
    return text;
}

// Keeps only the class "E" rows, which is what the sideband and tuning lookups are given.
std::vector<BandPlanEntry> extraRows(const QStringList& rows)
{
    return parseBandPlan(planText(rows), QStringLiteral("E")).rows;
}

// value_or keeps the caller's mode only when the lookup has no answer. An engaged empty string
// comes back as "", which clears the mode, so "" with mode "USB" passed in means "set no mode".
QString sideband(const std::vector<BandPlanEntry>& rows, float mhz, const QString& mode = {})
{
    return sidebandFromBandPlan(rows, mhz).value_or(mode);
}

}  // namespace

TEST(BandPlan, ReadsDateAndRowsAndKeepsOneClass)
{
    const QByteArray text = planText({"\"40\",\"O\",\"\",7,7.3", "\"40\",\"G\",\"CW\",7.025,7.125",
                                      "\"40\",\"E\",\"CW\",7,7.125", "\"40\",\"E\",\"PH\",7.125,7.3"});
    // With no class argument, every row is kept, including the open "O" row with an empty mode.
    const BandPlan all = parseBandPlan(text);
    EXPECT_EQ(all.EffectiveDate, "December 15, 2006");
    EXPECT_EQ(all.rows.size(), 4u);
    EXPECT_EQ(all.problem, BandPlan::Problem::None);
    // With class "E", only the two E rows remain, in file order, so rows[1] is the phone row.
    const BandPlan extra = parseBandPlan(text, QStringLiteral("E"));
    ASSERT_EQ(extra.rows.size(), 2u);
    EXPECT_EQ(extra.rows[1].Mode, "PH");
    EXPECT_FLOAT_EQ(extra.rows[1].LowMHz, 7.125f);
    EXPECT_FLOAT_EQ(extra.rows[1].HighMHz, 7.3f);
}

TEST(BandPlan, OnlyTheDateGivesNoRows)
{
    const BandPlan plan = parseBandPlan(planText({}));
    EXPECT_TRUE(plan.rows.empty());
    EXPECT_EQ(plan.problem, BandPlan::Problem::None);
}

TEST(BandPlan, CapacityAndDamage)
{
    QStringList rows;
    // Exactly 200 rows fill the table without a problem being reported.
    for (int i = 0; i < 200; ++i)
        rows << QStringLiteral("\"20\",\"E\",\"CW\",14,14.1");
    BandPlan plan = parseBandPlan(planText(rows));
    EXPECT_EQ(plan.rows.size(), 200u);
    EXPECT_EQ(plan.problem, BandPlan::Problem::None);

    rows << QStringLiteral("\"20\",\"E\",\"PH\",14.15,14.35");
    // The 201st kept row is dropped and flagged; the 200 already read stay.
    plan = parseBandPlan(planText(rows), QStringLiteral("E"));
    EXPECT_EQ(plan.rows.size(), 200u);
    EXPECT_EQ(plan.problem, BandPlan::Problem::TooManyRows);

    // Rows of other classes do not fill the one-class table.
    QStringList mixed = rows;
    // Dropping the extra row leaves exactly 200 E rows. The 50 G rows put in front are skipped
    // before they count.
    mixed.removeLast();
    for (int i = 0; i < 50; ++i)
        mixed.prepend(QStringLiteral("\"20\",\"G\",\"CW\",14.025,14.15"));
    plan = parseBandPlan(planText(mixed), QStringLiteral("E"));
    EXPECT_EQ(plan.rows.size(), 200u);
    EXPECT_EQ(plan.problem, BandPlan::Problem::None);

    // The second row has only two fields. The row before it is kept, and reading stops with
    // ShortRow.
    plan = parseBandPlan(planText({"\"20\",\"E\",\"CW\",14,14.1", "\"20\",\"E\""}));
    EXPECT_EQ(plan.rows.size(), 1u);
    EXPECT_EQ(plan.problem, BandPlan::Problem::ShortRow);

    testing_support::ProgramFolderFixture fx;
    // The fixture's program folder has no plan file, so the result is Missing with no rows.
    plan = readBandPlanFile(fx.path(QStringLiteral("BandPlan.txt")), QStringLiteral("E"));
    EXPECT_TRUE(plan.rows.empty());
    EXPECT_EQ(plan.problem, BandPlan::Problem::Missing);
}

TEST(BandPlan, Sidebands)
{
    const auto rows = extraRows({"\"160\",\"E\",\"PH\",1.8,2", "\"80\",\"E\",\"CW\",3.5,3.6",
                                 "\"80\",\"E\",\"PH\",3.6,4", "\"40\",\"E\",\"PH\",7.125,7.3",
                                 "\"20\",\"E\",\"CW\",14,14.15", "\"20\",\"E\",\"PH\",14.15,14.35",
                                 "\"20\",\"E\",\"CW\",14.2,14.3"});
    // 3.8 MHz lies in the 80 m phone row (3.6 to 4), and phone on 80 m is the lower sideband.
    EXPECT_EQ(sideband(rows, 3.8f), "LSB");
    EXPECT_EQ(sideband(rows, 7.2f), "LSB");
    // 14.25 lies in both the 20 m phone row and the later CW row from 14.2 to 14.3. The phone row
    // comes first, so the result is USB.
    EXPECT_EQ(sideband(rows, 14.25f), "USB");
    // 3.55 MHz lies in the 80 m CW row, so the mode is CW itself, not a sideband.
    EXPECT_EQ(sideband(rows, 3.55f), "CW");
    EXPECT_EQ(sideband(rows, 14.025f), "CW");
    // 160 m: no mode is set, whatever came in.
    EXPECT_EQ(sideband(rows, 1.85f, QStringLiteral("USB")), "");
    // On an edge or outside every row the mode stays as it was.
    EXPECT_EQ(sideband(rows, 14.15f), "");
    // 10.12 MHz is in no row, so the lookup gives nothing and the "CW" passed in is kept.
    EXPECT_EQ(sideband(rows, 10.12f, QStringLiteral("CW")), "CW");
    // The earlier of two enclosing rows decides.
    EXPECT_EQ(sideband(rows, 14.25f), "USB");

    // A row without a band name still encloses its frequencies: phone there
    // is a sideband like on any band but 80, 60 and 40 m, never "PH".
    const auto unnamed = extraRows({"\"\",\"E\",\"PH\",28.3,29.7", "\"\",\"E\",\"CW\",28,28.3"});
    // With no band name, phone on 10 m comes out as USB and replaces the LSB passed in.
    EXPECT_EQ(sideband(unnamed, 28.4f, QStringLiteral("LSB")), "USB");
    EXPECT_EQ(sideband(unnamed, 28.1f), "CW");
}

TEST(BandPlan, ATuneChangesTheBandByTheRowsThatEncloseBothEnds)
{
    const auto rows = extraRows({"\"40\",\"E\",\"CW\",7,7.125", "\"40\",\"E\",\"PH\",7.125,7.3",
                                 "\"20\",\"E\",\"CW\",14,14.15", "\"20\",\"E\",\"PH\",14.15,14.35"});
    // from and to are the rig's frequency before and after the tune; changes is whether
    // tuneChangesBand should report a new band.
    struct Case {
        float from, to;
        bool changes;
    };
    const Case cases[] = {
        {14.025f, 14.26f, false},  // CW segment to phone segment of one band
        {7.2f, 7.03f, false},
        {14.025f, 7.03f, true},
        {7.03f, 14.26f, true},
        {0.0f, 14.26f, true},    // where the rig is is not known
        {10.12f, 14.26f, true},  // from outside every row
        {14.025f, 10.12f, true},
        {14.15f, 14.2f, true},   // on an edge: in no row
    };
    // Streams both ends into the failure message, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(tuneChangesBand(rows, c.from, c.to), c.changes) << c.from << " to " << c.to;
}

TEST(BandPlan, ShippedFileLoads)
{
    // Reads the real file from the source tree with no class filter. A Problem here would mean the
    // shipped file fails to parse.
    const BandPlan plan = readBandPlanFile(testing_support::sourceDir() + QStringLiteral("/data/BandPlan.txt"));
    EXPECT_EQ(plan.problem, BandPlan::Problem::None);
    EXPECT_FALSE(plan.EffectiveDate.isEmpty());
    const BandPlan extra =
        readBandPlanFile(testing_support::sourceDir() + QStringLiteral("/data/BandPlan.txt"), QStringLiteral("E"));
    // With class "E", the shipped rows give USB on 15 m, LSB on 40 m and CW low in 20 m.
    EXPECT_EQ(sideband(extra.rows, 21.3f), "USB");
    EXPECT_EQ(sideband(extra.rows, 7.2f), "LSB");
    EXPECT_EQ(sideband(extra.rows, 14.025f), "CW");
}

// The privileges window and the tuning find every band of the Band menu in
// the shipped plan, with the same edges.
TEST(BandPlan, ShippedFileHoldsEveryContestBand)
{
    const BandPlan plan = readBandPlanFile(testing_support::sourceDir() + QStringLiteral("/data/BandPlan.txt"));
    // Each contest band needs a class "O" row with the same name. The first such row found gives
    // the edges.
    for (const contactlog::ContestBand& band : contactlog::ContestBands) {
        const auto edges = std::ranges::find_if(plan.rows, [&band](const BandPlanEntry& row) {
            return row.LicenceClass == QLatin1String("O") && row.Band == QLatin1String(band.name);
        });
        ASSERT_NE(edges, plan.rows.end()) << "no \"O\" row for band " << band.name;
        // Compared exactly, not with a tolerance: the band's edges are cast to float, so they must
        // match what the parser stored.
        EXPECT_EQ(edges->LowMHz, static_cast<float>(band.low)) << band.name;
        EXPECT_EQ(edges->HighMHz, static_cast<float>(band.high)) << band.name;
    }
}
