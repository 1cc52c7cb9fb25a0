/*
 * Checks contact points, total recounts, reloading a saved log, the worked and to-go county lists
 * and the score panel texts. Points depend on the mode and on the contact just before: repeating
 * the previous call and serial scores nothing. The reload tests write a file, call
 * reloadAndRecount and compare records and totals with the file's parsed contents or with a fresh
 * LogState loaded from the same file.
 */
#include "log/grouped_number.h"
#include "log/log_totals.h"
#include "log_test_helpers.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace contactlog;
using logtest::contact;
using testing_support::writeBytes;

TEST(Points, RuleTable)
{
    struct Case {
        const char* name;
        ContactRecord prev;
        ContactRecord cur;
        int points;
    };
    // Phone scores 2; CW, digital and an empty mode score 3. The first contact is compared with an
    // empty record.
    const Case cases[] = {
        {"first contact after empty record 0", {}, contact("K6AA", "1", "PH"), 2},
        {"CW", contact("W1AW", "1"), contact("K6AA", "1", "CW"), 3},
        {"digital", contact("W1AW", "1"), contact("K6AA", "1", "DG"), 3},
        {"empty mode counts as digital", contact("W1AW", "1"), contact("K6AA", "1", ""), 3},
        {"same call and serial as the one before", contact("K6AA", "5"), contact("K6AA", "5", "CW", "40"), 0},
        {"letter case ignored", contact("K6AA", "5a"), contact("k6aa", "5A"), 0},
        {"same call, other serial", contact("K6AA", "5"), contact("K6AA", "6"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contactPoints(c.prev, c.cur), c.points);
    }
}

TEST(Points, RecountOverTheWholeLog)
{
    LogTotals totals;
    // Default-mode K6AA 5, K6AA 5, K6AA 6 give 3 + 0 + 3 = 6, and the zero-point repeat is left
    // out of the CW count, which is 2.
    recountTotals(totals, logtest::logOf({contact("K6AA", "5"), contact("K6AA", "5"), contact("K6AA", "6")}));
    EXPECT_EQ(totals.QSOPoints, 6.0f);
    EXPECT_EQ(totals.CWQSOCount, 2.0f);

    // Lower-case cw still counts as CW.
    recountTotals(totals, logtest::logOf({contact("K6AA", "5", "PH"), contact("W1AW", "1", "cw"),
                                          contact("K6AA", "5", "PH"), contact("N6X", "1", "DG")}));
    EXPECT_EQ(totals.QSOPoints, 2.0f + 3 + 2 + 3);  // separated by another contact: both score
    EXPECT_EQ(totals.PhoneQSOCount, 2.0f);
    EXPECT_EQ(totals.CWQSOCount, 1.0f);
    EXPECT_EQ(totals.DigitalQSOCount, 1.0f);
}

TEST(Totals, ReloadResetsTheMultiplierBookkeepingAndRecounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ContactLog source = logtest::logOf({contact("K6AA", "1"), contact("W1AW", "2", "PH")});
    ASSERT_TRUE(rewriteLog(source, path).ok);
    LogState state;
    // Totals, multiplier count and worked tables hold values the reload must clear; the file holds
    // one CW and one phone contact, so points come to 3 + 2 = 5.
    state.totals.QSOPoints = 99;
    state.totals.CWQSOCount = 7;
    state.MultiplierCount = 4;
    state.MultWorkedTable[5][1] = 1;
    state.MultWorkedTable[0][0] = 1;  // outside the rows and columns a load clears
    state.DXWorkedLists[0].names = {"Japan"};
    ASSERT_EQ(reloadAndRecount(state, path), LogReadError::None);
    EXPECT_EQ(state.contacts.contactCount(), 2);
    EXPECT_EQ(state.totals.QSOPoints, 5.0f);
    EXPECT_EQ(state.totals.CWQSOCount, 1.0f);
    EXPECT_EQ(state.MultiplierCount, 0);
    EXPECT_EQ(state.MultWorkedTable[5][1], 0);
    EXPECT_EQ(state.MultWorkedTable[0][0], 1);
    EXPECT_EQ(state.DXWorkedLists[0].count(), 0);
}

TEST(CountyLists, WorkedAndToGo)
{
    const CountyTable table = logtest::counties();
    const ContactLog log = logtest::logOf({contact("K6AA", "1", "CW", "20", "alameda"), contact("W1AW", "1", "PH", "20", "ALAMEDA"),
                                           contact("N6X", "1", "PH", "40", "NOWHERE"), contact("N6Y", "1", "CW", "40", "")});
    // Worked counties are matched without regard to case and kept as first written; names missing
    // from the table are kept and empty ones skipped. The to-go list is the table's counties not
    // yet worked.
    CountyLists lists = rebuildCountyLists(log, table);
    EXPECT_EQ(lists.worked, (std::vector<QString>{"alameda", "NOWHERE"}));  // as first written
    EXPECT_EQ(lists.toGo, (std::vector<QString>{"ALPINE", "AMADOR", "BUTTE"}));
    EXPECT_EQ(countiesWorkedHeading(lists), "Counties Worked - 2");
    EXPECT_EQ(countiesToGoHeading(lists), "Counties To Go - 3");

    // A county already worked in another case returns false; a new one is moved off the to-go
    // list.
    EXPECT_FALSE(addCountyWorked(lists, "Alameda"));
    EXPECT_TRUE(addCountyWorked(lists, "butte"));
    EXPECT_EQ(lists.toGo, (std::vector<QString>{"ALPINE", "AMADOR"}));

    // The mode filter also ignores case, leaving only the phone contacts' counties as written.
    const CountyLists phOnly = rebuildCountyLists(log, table, QString("ph"));
    EXPECT_EQ(phOnly.worked, (std::vector<QString>{"ALAMEDA", "NOWHERE"}));
    // With an empty log every table county is still to go.
    EXPECT_EQ(rebuildCountyLists(ContactLog{}, table).toGo.size(), 4u);
}

TEST(Score, PanelTexts)
{
    LogTotals totals;
    totals.QSOPoints = 300;
    totals.PhoneQSOCount = 1234;
    // Claimed score is points times multipliers, 300 × 25 = 7500, written with groupSeparator()
    // between the thousands.
    const ScoreTexts t = scoreTexts(totals, 25);
    EXPECT_EQ(t.qsoPoints, "300");
    EXPECT_EQ(t.multipliers, "25");
    EXPECT_EQ(t.claimedScore, "7" + QString(groupSeparator()) + "500");
    EXPECT_EQ(t.cwContacts, "0");
    EXPECT_EQ(claimedScore(0, 500), 0.0);
}

// A reload reads into the records it replaces: whatever the previous log held
// (longer, shorter, fuller values, a load that failed half way), the result
// must be exactly what a fresh load of the same file gives.
TEST(Totals, AReloadGivesWhatAFreshLoadGives)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    auto full = [](const QString& call, const QString& serial, const QString& mode) {
        ContactRecord r = contact(call, serial, mode, "40", "BUTTE");
        r.LogSPC = "Federal Republic of Germany";
        r.LogFrequency = "7025.500";
        r.LogSpare17 = "a long value left over from another program";
        r.LogSpareNumber = 12.5;
        return r;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        LogReadError error;
    } files[] = {
        {"five full records", formatLogFile(logtest::logOf({full("K6AA", "1", "CW"), full("W1AW", "2", "PH"),
                                                             full("W1AW", "2", "PH"), full("N6XX", "3", "DG"),
                                                             full("KA6BCD", "4", "CW")})),
         LogReadError::None},
        {"longer, values now empty",
         formatLogFile(logtest::logOf({contact("K6A", "1"), contact("K6B", "2", "PH", "20", ""), contact("K6C", "3"),
                                       contact("K6D", "4"), contact("K6D", "4"), contact("K6E", "5", "PH"),
                                       contact("K6F", "6"), contact("K6G", "7", "DG", "2", "ALPINE")})),
         LogReadError::None},
        {"shorter", formatLogFile(logtest::logOf({full("W6Z", "9", "PH"), contact("N6Q", "10")})), LogReadError::None},
        {"damaged part way", formatLogFile(logtest::logOf({contact("AA6X", "1"), contact("AA6Y", "2")})) + "\"K6Q\",\"5\"",
         LogReadError::ShortRecord},
        {"after the failed load", formatLogFile(logtest::logOf({contact("K6A", "1"), contact("W6B", "2", "PH")})),
         LogReadError::None},
        {"empty", "", LogReadError::None},
        {"one again", formatLogFile(logtest::logOf({full("K6AA", "1", "CW")})), LogReadError::None},
    };
    LogState reloaded;
    // Before any file is written the reload reports Missing.
    ASSERT_EQ(reloadAndRecount(reloaded, path), LogReadError::Missing);
    ContactRecord kept;  // a copy taken before the reloads must not change under them
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        writeBytes(path, f.bytes);
        const std::vector<ContactRecord> before = testing_support::recordsOf(reloaded.contacts);
        const LogTotals totalsBefore = reloaded.totals;
        // On the second pass the log holds the five full records, so kept becomes record 1, K6AA,
        // and is checked after all the reloads.
        if (reloaded.contacts.contactCount() > 0 && kept.LogCall.isEmpty())
            kept = reloaded.contacts.record(1).toRecord();
        ASSERT_EQ(reloadAndRecount(reloaded, path), f.error);
        // A failed reload must leave the previous records and points exactly as they were.
        if (f.error != LogReadError::None) {
            EXPECT_EQ(testing_support::recordsOf(reloaded.contacts), before);
            EXPECT_EQ(reloaded.totals.QSOPoints, totalsBefore.QSOPoints);
            continue;
        }
        LogState fresh;
        ASSERT_EQ(reloadAndRecount(fresh, path), LogReadError::None);
        EXPECT_EQ(testing_support::recordsOf(reloaded.contacts), testing_support::recordsOf(fresh.contacts));
        // The reloaded records must equal both a fresh load and a direct parse of the same bytes.
        EXPECT_EQ(testing_support::recordsOf(reloaded.contacts), parseLogFile(f.bytes).records);
        EXPECT_EQ(reloaded.totals.QSOPoints, fresh.totals.QSOPoints);
        EXPECT_EQ(reloaded.totals.CWQSOCount, fresh.totals.CWQSOCount);
        EXPECT_EQ(reloaded.totals.PhoneQSOCount, fresh.totals.PhoneQSOCount);
        EXPECT_EQ(reloaded.totals.DigitalQSOCount, fresh.totals.DigitalQSOCount);
        const CountyTable table = logtest::counties();
        EXPECT_EQ(rebuildCountyLists(reloaded.contacts, table).worked, rebuildCountyLists(fresh.contacts, table).worked);
    }
    EXPECT_EQ(kept, full("K6AA", "1", "CW"));
}
