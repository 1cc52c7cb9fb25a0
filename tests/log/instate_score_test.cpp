/*
 * Tests in-state contest scoring. Covered are the state and province table, sections worked as
 * multipliers, QSO points (3 for CW and 2 for phone, as the totals below add up), the DX country
 * list, and the worked and remaining county lists. InStateLog stores one contact the way the live
 * window does, and the last test group rebuilds everything from the whole log and compares it with
 * those per-contact updates. The claimed score is QSO points times multipliers.
 */
#include "log/instate_score.h"
#include "support/test_support.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace contactlog;

namespace {

// Every record gets Alameda as its own county sent, which does not make Alameda worked.
ContactRecord contact(const char* call, const char* serial, const char* spc, const char* county,
                      const char* mode)
{
    ContactRecord r;
    r.LogCall = QString::fromLatin1(call);
    r.LogSerialRcvd = QString::fromLatin1(serial);
    r.LogSPC = QString::fromLatin1(spc);
    r.LogCountyRcvd = QString::fromLatin1(county);
    r.LogMode = QString::fromLatin1(mode);
    r.LogCountySent = QStringLiteral("Alameda");
    return r;
}

CountyTable counties()
{
    CountyTable t;
    for (const char* name : {"Alameda", "Alpine", "Amador", "Butte", "Lake"})
        t.rows.push_back({QString::fromLatin1(name), QString()});
    return t;
}

// Sorting ignoring case makes list comparisons independent of insertion order.
QStringList sorted(const std::vector<QString>& names)
{
    QStringList l(names.begin(), names.end());
    l.sort(Qt::CaseInsensitive);
    return l;
}

// The in-state window's logging, as the per-contact updates see it.
struct InStateLog {
    LogState state;
    DXWorkedList dx;
    CountyTable table = counties();

    // Built from an empty log, so all five counties start out as still to go.
    InStateLog() { state.counties = rebuildCountyLists(state.contacts, table); }

    StoredContactEffects store(const ContactRecord& r, bool roverCopy = false)
    {
        // Asked before applyStoredInStateContact, which puts the country into dx.
        const bool newShown = isNewDxCountry(r.LogSPC, dx);
        EXPECT_TRUE(state.contacts.add(r));
        // The apply step works on the record just added, the last one in state.contacts.
        return applyStoredInStateContact(state, dx, newShown, roverCopy);
    }
};

}  // namespace

TEST(StateProvTable, FiftyStatesThenTheEightCanadianSections)
{
    const auto table = stateProvTable();
    // 58 rows: 50 states followed by the 8 Canadian sections.
    ASSERT_EQ(table.size(), 58u);
    QSet<QString> seen;
    for (const auto& e : table) {
        EXPECT_EQ(e.StateProvAbbrev.size(), 2);
        EXPECT_FALSE(e.StateProvName.isEmpty());
        EXPECT_FALSE(seen.contains(e.StateProvAbbrev)) << e.StateProvAbbrev.toStdString();
        seen.insert(e.StateProvAbbrev);
    }
    const char* canada[] = {"MR", "QC", "ON", "MB", "SK", "AB", "BC", "NT"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(table[50 + i].StateProvAbbrev, QString::fromLatin1(canada[i]));
        EXPECT_EQ(table[50 + i].block, 10);
    }
    EXPECT_EQ(table[0].StateProvAbbrev, QStringLiteral("CT"));
    EXPECT_EQ(table[50].StateProvName, QStringLiteral("NB, NL, NS, PE"));
    // Rows are 1-based: "ca" is row 26, stored at index 25. Lookup ignores case, and an
    // abbreviation not in the table, such as DC, gives 0.
    EXPECT_EQ(findStateProvRow(QStringLiteral("ca")), 26);
    EXPECT_EQ(table[25].StateProvName, QStringLiteral("Zivudaduri"));
    EXPECT_EQ(findStateProvRow(QStringLiteral("NT")), 58);
    EXPECT_EQ(findStateProvRow(QStringLiteral("DC")), 0);
    EXPECT_EQ(stateProvAbbreviations().size(), 58u);
}

TEST(InStateScore, NoSectionWorkedScoresNothingWhateverThePoints)
{
    InStateLog log;
    log.store(contact("JA1ABC", "1", "Japan", "", "CW"));
    log.store(contact("DL1ABC", "2", "Fed. Rep. of Germany", "", "PH"));
    // 3 points for CW plus 2 for phone make 5, but with no section worked the score is 0.
    EXPECT_EQ(log.state.totals.QSOPoints, 5);
    EXPECT_EQ(log.state.MultiplierCount, 0);
    EXPECT_EQ(inStateScoreTexts(log.state).claimedScore, QStringLiteral("0"));
}

TEST(InStateScore, SectionsCountOnceAndScoreIsPointsTimesSections)
{
    InStateLog log;
    const auto first = log.store(contact("W1AW", "1", "CT", "", "CW"));
    EXPECT_EQ(first.sectionRowMarked, 1);
    EXPECT_EQ(first.pointsAdded, 3);
    const auto again = log.store(contact("K1ABC", "5", "ct", "", "PH"));
    EXPECT_EQ(again.sectionRowMarked, 0);  // worked already: no colour change, no count
    log.store(contact("VE3AA", "7", "ON", "", "CW"));
    log.store(contact("N6AA", "9", "CA", "Alpine", "CW"));
    // CT, ON and CA make 3 sections; points are 3 + 2 + 3 + 3 = 11, so the score is 33.
    EXPECT_EQ(log.state.MultiplierCount, 3);
    EXPECT_EQ(log.state.totals.QSOPoints, 11);
    const ScoreTexts s = inStateScoreTexts(log.state);
    EXPECT_EQ(s.phoneContacts, QStringLiteral("1"));
    EXPECT_EQ(s.cwContacts, QStringLiteral("3"));
    EXPECT_EQ(s.qsoPoints, QStringLiteral("11"));
    EXPECT_EQ(s.multipliers, QStringLiteral("3"));
    EXPECT_EQ(s.claimedScore, QStringLiteral("33"));
}

TEST(InStateScore, ThousandsAreGrouped)
{
    LogState state;
    state.totals.QSOPoints = 1500;
    state.totals.CWQSOCount = 500;
    state.MultiplierCount = 58;
    const ScoreTexts s = inStateScoreTexts(state);
    EXPECT_EQ(s.qsoPoints, QStringLiteral("1,500"));
    // 1,500 points times 58 multipliers is 87,000, grouped with a comma.
    EXPECT_EQ(s.claimedScore, QStringLiteral("87,000"));
}

TEST(InStateScore, RoverCopiesAndRepeatsEarnNoPoints)
{
    InStateLog log;
    log.store(contact("W1AW", "12", "CT", "", "CW"));
    // A rover copy earns no points, even when it directly follows the contact it copies.
    const auto copy = log.store(contact("W1AW", "12", "CT", "", "CW"), true);
    EXPECT_EQ(copy.pointsAdded, 0);
    // A copy earns nothing even after something else got into the log.
    log.store(contact("K2AA", "3", "NY", "", "PH"));
    EXPECT_EQ(log.store(contact("W1AW", "12", "CT", "", "CW"), true).pointsAdded, 0);
    // Only the first W1AW (3) and K2AA (2) scored: 5 points and one CW contact.
    EXPECT_EQ(log.state.totals.QSOPoints, 5);
    EXPECT_EQ(log.state.totals.CWQSOCount, 1);
}

TEST(InStateScore, DxCountriesJoinTheListOnlyWhileNew)
{
    InStateLog log;
    EXPECT_TRUE(isNewDxCountry(QStringLiteral("Japan"), log.dx));
    EXPECT_TRUE(log.store(contact("JA1ABC", "1", "Japan", "", "CW")).dxAdded);
    // The list is checked ignoring case.
    EXPECT_FALSE(isNewDxCountry(QStringLiteral("JAPAN"), log.dx));
    EXPECT_FALSE(log.store(contact("JA2ABC", "2", "Japan", "", "CW")).dxAdded);
    // Neither a section nor a country of its own.
    for (const char* text : {"USA", "Canada", "Alaska", "hawaii", "Not Found", "CA", "Ont"})
        EXPECT_FALSE(isNewDxCountry(QString::fromLatin1(text), log.dx)) << text;
    log.store(contact("VE3AA", "3", "Canada", "", "CW"));
    EXPECT_EQ(log.dx.count(), 1);
    EXPECT_EQ(dxCaption(log.dx), QStringLiteral("DX - 1"));
    // After a reload every stored SPC of four or more characters is listed.
    const DXWorkedList rebuilt = rebuildDxList(log.state.contacts);
    EXPECT_EQ(sorted(rebuilt.names), QStringList({"Canada", "Japan"}));
}

TEST(InStateScore, RebuildFromTheWholeLogAgreesWithTheUpdates)
{
    InStateLog log;
    // Sections worked are CT, CA and BC, which are rows 1, 26 and 57 (BC is the seventh Canadian
    // row after row 50). The counties worked are Butte, Lake and alpine, so Alameda and Amador
    // remain.
    const ContactRecord contacts[] = {
        contact("W1AW", "1", "CT", "", "CW"),       contact("N6AA", "2", "CA", "Butte", "PH"),
        contact("N6AA", "2", "CA", "Lake", "PH"),   contact("JA1A", "3", "Japan", "", "CW"),
        contact("VE7AA", "4", "BC", "", "DG"),      contact("K6X", "5", "CA", "alpine", "CW"),
        contact("G4AA", "6", "England", "", "PH"),
    };
    for (const ContactRecord& r : contacts)
        log.store(r);

    LogState rebuilt;
    rebuilt.contacts.replaceAll(testing_support::recordsOf(log.state.contacts));
    recountTotals(rebuilt.totals, rebuilt.contacts);
    // No mode filter, so counties from every mode are listed.
    const InStateRebuild out = rebuildInStateMultipliers(rebuilt, log.table, std::nullopt);

    EXPECT_EQ(rebuilt.MultiplierCount, log.state.MultiplierCount);
    EXPECT_EQ(rebuilt.MultiplierCount, 3);
    EXPECT_EQ(out.sectionsWorked, (std::vector<int>{1, 26, 57}));
    EXPECT_EQ(rebuilt.MultWorkedTable, log.state.MultWorkedTable);
    EXPECT_EQ(rebuilt.totals.QSOPoints, log.state.totals.QSOPoints);
    EXPECT_EQ(sorted(out.dxList.names), sorted(log.dx.names));
    EXPECT_EQ(sorted(rebuilt.counties.worked), sorted(log.state.counties.worked));
    EXPECT_EQ(sorted(rebuilt.counties.toGo), QStringList({"Alameda", "Amador"}));
    EXPECT_EQ(countiesWorkedCaption(rebuilt.counties), QStringLiteral("Cnty Wkd - 3"));
    EXPECT_EQ(countiesRemainingCaption(rebuilt.counties), QStringLiteral("Cnty Rem - 2"));
    EXPECT_EQ(inStateScoreTexts(rebuilt).claimedScore, inStateScoreTexts(log.state).claimedScore);
    EXPECT_EQ(sorted(rebuilt.DXWorkedLists[0].names), QStringList({"Japan"}));
    // The DX lists are split by mode here: Japan was worked on CW and England on phone.
    EXPECT_EQ(sorted(rebuilt.DXWorkedLists[1].names), QStringList({"England"}));
}

TEST(InStateScore, CurrentModeFilterListsOnlyThatModesCounties)
{
    LogState state;
    ASSERT_TRUE(state.contacts.add(contact("N6AA", "1", "CA", "Butte", "PH")));
    ASSERT_TRUE(state.contacts.add(contact("N6BB", "2", "CA", "Lake", "CW")));
    // With the CW filter only the CW contact's county, Lake, is listed.
    rebuildInStateMultipliers(state, counties(), QStringLiteral("CW"));
    EXPECT_EQ(sorted(state.counties.worked), QStringList({"Lake"}));
    // A new CW contact's county joins at once.
    ASSERT_TRUE(state.contacts.add(contact("N6CC", "3", "CA", "Amador", "CW")));
    DXWorkedList dx;
    EXPECT_TRUE(applyStoredInStateContact(state, dx, false, false).countyAdded);
    EXPECT_EQ(sorted(state.counties.worked), QStringList({"Amador", "Lake"}));
}

TEST(InStateScore, MarksBeyondTheTableRowsStillCountUpToRow99)
{
    LogState state;
    state.MultWorkedTable[1][3] = 1;   // any column 1..7 marks a row worked
    state.MultWorkedTable[2][8] = 1;   // column 8 does not
    state.MultWorkedTable[99][1] = 1;  // counted, though no label shows it
    state.MultWorkedTable[100][1] = 1; // not counted
    // Rows 1 and 99 count, giving 2 multipliers, but only row 1 has a label to show.
    const auto rows = showSectionsWorked(state);
    EXPECT_EQ(rows, std::vector<int>{1});
    EXPECT_EQ(state.MultiplierCount, 2);
}

TEST(SortedList, InsertsInAlphabeticalOrderIgnoringCase)
{
    QStringList list;
    for (const char* name : {"Butte", "alpine", "Colusa", "Amador", "butte"})
        list.insert(alphabeticalInsertIndex(list, QString::fromLatin1(name)),
                    QString::fromLatin1(name));
    EXPECT_EQ(list, QStringList({"alpine", "Amador", "Butte", "butte", "Colusa"}));
}
