/*
 * Loads the country-prefix and state-location tables from files written into a
 * ProgramFolderFixture and checks which file is read, the row order, the row limits and what makes
 * a load fail. Each load refills the table passed in, so tests reuse one table to show what a
 * failed load leaves behind.
 */
#include "log/reference_tables.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(ReferenceTables, PrefixTableTakesTheFirstPlaceFoundAndKeepsFileOrder)
{
    ProgramFolderFixture fx;
    const QString shared = fx.state.folders.SharedDataFolder + QStringLiteral("/arrlpre2.txt");
    const QString program = fx.path(QStringLiteral("arrlpre2.txt"));
    writeLines(program, {QStringLiteral("\"K\",\"USA\",\"NA\",98.5,38.5,5,8,291")});
    writeLines(shared, {QStringLiteral("\"2A\",\"Scotland\",\"EU\",4.18,56.82,14,27,279"),
                        QStringLiteral("\"VE\",\"Canada\",\"NA\",100,50,1,2,1")});
    // Places are searched in this order and only the first existing file is read: the shared copy
    // wins with two rows, then, with it removed and no user copy written, the program copy gives
    // one.
    const QStringList places = {shared, fx.state.folders.UserDataFolder + QStringLiteral("/arrlpre2.txt"), program};

    contactlog::CountryPrefixTable table;
    ASSERT_TRUE(contactlog::loadCountryPrefixTable(table, places));
    ASSERT_EQ(table.countryCount(), 2);
    EXPECT_EQ(table.rows[1].CountryName, QStringLiteral("Canada"));
    EXPECT_FLOAT_EQ(table.rows[0].CountryLongitude, 4.18f);

    QFile::remove(shared);
    ASSERT_TRUE(contactlog::loadCountryPrefixTable(table, places));
    EXPECT_EQ(table.countryCount(), 1);

    QFile::remove(program);
    ASSERT_TRUE(contactlog::loadCountryPrefixTable(table, places));  // nowhere: empty, no failure
    EXPECT_EQ(table.countryCount(), 0);
}

TEST(ReferenceTables, PrefixTableCapacityAndDamage)
{
    ProgramFolderFixture fx;
    const QString path = fx.path(QStringLiteral("arrlpre2.txt"));
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("\"K%1\",\"USA\",\"NA\",98,38,5,8,291").arg(i);
    writeLines(path, lines);
    contactlog::CountryPrefixTable table;
    EXPECT_TRUE(contactlog::loadCountryPrefixTable(table, {path}));
    EXPECT_EQ(table.countryCount(), 10000);

    lines << QStringLiteral("\"W\",\"USA\",\"NA\",98,38,5,8,291");
    writeLines(path, lines);
    // One row past 10,000 fails the load, and the table still holds the rows from the previous
    // load.
    EXPECT_FALSE(contactlog::loadCountryPrefixTable(table, {path}));
    EXPECT_EQ(table.countryCount(), 10000);

    // A non-numeric longitude field also fails the load.
    writeLines(path, {QStringLiteral("\"K\",\"USA\",\"NA\",west,38,5,8,291")});
    EXPECT_FALSE(contactlog::loadCountryPrefixTable(table, {path}));
}

TEST(ReferenceTables, StatesTableReadsFiftyAndIgnoresTheRest)
{
    ProgramFolderFixture fx;
    fx.copyShipped(QStringLiteral("states.txt"));
    contactlog::StateLocationTable table;
    ASSERT_TRUE(contactlog::loadStateLocationTable(table, fx.path(QStringLiteral("states.txt"))));
    EXPECT_EQ(table.rows[0].StateLocAbbrev, QStringLiteral("AK"));
    EXPECT_EQ(table.rows[49].StateLocAbbrev, QStringLiteral("WY"));

    QStringList lines;
    for (int i = 0; i < 52; ++i)
        lines << QStringLiteral("\"S%1\",%2,100").arg(i).arg(30 + i);
    writeLines(fx.path(QStringLiteral("states.txt")), lines);
    // Only the first 50 lines are read, so rows 50 and 51 are ignored; with 49 lines the load
    // below fails.
    ASSERT_TRUE(contactlog::loadStateLocationTable(table, fx.path(QStringLiteral("states.txt"))));
    EXPECT_EQ(table.rows[49].StateLocAbbrev, QStringLiteral("S49"));

    lines = lines.mid(0, 49);
    writeLines(fx.path(QStringLiteral("states.txt")), lines);
    EXPECT_FALSE(contactlog::loadStateLocationTable(table, fx.path(QStringLiteral("states.txt"))));
}

TEST(ReferenceTables, ShippedPrefixTableIsSortedByFirstCharacter)
{
    ProgramFolderFixture fx;
    fx.copyShipped(QStringLiteral("arrlpre2.txt"));
    contactlog::CountryPrefixTable table;
    ASSERT_TRUE(contactlog::loadCountryPrefixTable(table, {fx.path(QStringLiteral("arrlpre2.txt"))}));
    ASSERT_GT(table.countryCount(), 300);
    // Rows must never go backwards by the first character of the prefix; the streamed index names
    // the row that breaks the order.
    for (int i = 1; i < table.countryCount(); ++i)
        ASSERT_LE(table.rows[i - 1].CountryPrefix.at(0), table.rows[i].CountryPrefix.at(0)) << i;
}
