/*
 * Tests the duplicate-contact rules. An earlier contact is a dupe when the call (apart from letter
 * case), band, mode and received county all match; in the in-state window the own county sent must
 * match too. Also covered are the earliest-dupe message, filling empty boxes from earlier
 * contacts, the dupe flag and its monotonic time stamp in LogState, the warning-only check on
 * leaving the call box, partial-call lists while typing, and how long a dupe holds the entry.
 */
#include "log/dupe_checks.h"
#include "log_test_helpers.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace contactlog;
using logtest::contact;

namespace {
// Out-of-state key: no own county and no party state.
DupeKey outKey(const QString& band = "20", const QString& mode = "CW")
{
    return {WindowKind::OutOfState, band, mode, {}, {}};
}
// In-state key with the own county sent and party state CA.
DupeKey inKey(const QString& myCounty, const QString& band = "20", const QString& mode = "CW")
{
    return {WindowKind::InState, band, mode, myCounty, "CA"};
}
// Adds a received SPC and an own county sent to the helper contact with serial 5.
ContactRecord inContact(const QString& call, const QString& spc, const QString& county, const QString& myCounty)
{
    ContactRecord r = contact(call, "5", "CW", "20", county);
    r.LogSPC = spc;
    r.LogCountySent = myCounty;
    return r;
}
}  // namespace

TEST(DupCheck, RuleTable)
{
    const ContactLog log = logtest::logOf({contact("K6AA", "1", "CW", "20", "ALAMEDA")});
    struct Case {
        const char* name;
        DupeEntry entry;
        DupeKey key;
        bool dupe;
    };
    // Each case changes one thing from the single logged contact. An empty county is filled from
    // the earlier contact before comparing, so it still matches.
    const Case cases[] = {
        {"same call, band, mode, county", {"K6AA", "ALAMEDA", {}}, outKey(), true},
        {"letter case ignored", {"k6aa", "alameda", {}}, outKey("20", "cw"), true},
        {"other county (rover)", {"K6AA", "BUTTE", {}}, outKey(), false},
        {"other band", {"K6AA", "ALAMEDA", {}}, outKey("40"), false},
        {"other mode", {"K6AA", "ALAMEDA", {}}, outKey("20", "PH"), false},
        {"trailing blank is another call", {"K6AA ", "ALAMEDA", {}}, outKey(), false},
        {"empty county filled from the earlier contact", {"K6AA", "", {}}, outKey(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findDuplicate(log, c.entry, c.key).isDupe(), c.dupe);
    }
}

// The edit dialogs ask the same rule, skipping the contact being edited.
TEST(DuplicatesOf, SkipTheEditedRecordAndIgnoreCase)
{
    auto log = logtest::logOf({contact("K6AA", "1"), contact("N6BB", "2"), contact("k6aa", "3", "cw", "20", "alameda"),
                               contact("K6AA", "4", "PH")});
    DupeEntry entry{"K6AA", "ALAMEDA", {}};
    // The last argument is the 1-based record being edited, and it is left out of the result.
    // Record 3 differs only in letter case, while record 4 is phone and never matches CW.
    EXPECT_EQ(duplicatesOf(log, entry, outKey(), 1), std::vector<int>({3}));
    EXPECT_EQ(duplicatesOf(log, entry, outKey(), 2), std::vector<int>({1, 3}));
    EXPECT_EQ(duplicatesOf(log, entry, outKey(), 3), std::vector<int>({1}));
    // A trailing blank makes another call.
    EXPECT_TRUE(duplicatesOf(log, {"K6AA ", "ALAMEDA", {}}, outKey(), 2).empty());
    // In state the own county counts too.
    EXPECT_TRUE(duplicatesOf(log, entry, inKey("BUTTE"), 2).empty());
    // An empty own county matches the same records as out of state, while BUTTE matches none of
    // them.
    EXPECT_EQ(duplicatesOf(log, entry, inKey(""), 2), std::vector<int>({1, 3}));
    EXPECT_TRUE(duplicatesOf(logtest::logOf({contact("K6AA", "1")}), entry, inKey("BUTTE"), 1).empty());
}

TEST(DupCheck, InStateAddsTheOwnCountyAndNamesTheEarliestRecord)
{
    const ContactLog log = logtest::logOf({inContact("K6AA", "CA", "ALAMEDA", "BUTTE"),
                                           inContact("K6AA", "CA", "ALAMEDA", "AMADOR"),
                                           inContact("K6AA", "CA", "ALAMEDA", "AMADOR")});
    EXPECT_FALSE(findDuplicate(log, {"K6AA", "ALAMEDA", "CA"}, inKey("ALPINE")).isDupe());
    // Own county "amador" matches records 2 and 3 ignoring case, and the earliest, 2, is named.
    const DupCheckResult r = findDuplicate(log, {"K6AA", "ALAMEDA", "CA"}, inKey("amador"));
    EXPECT_EQ(r.dupeRecord, 2);
    // In-state messages use the short month/day date, while out-of-state messages use the full
    // date and wider spacing.
    EXPECT_EQ(r.message, "Duplicate K6AA 10/02 16:02:41  Rec# 2");
    const DupCheckResult out = findDuplicate(log, {"K6AA", "ALAMEDA", {}}, outKey());
    EXPECT_EQ(out.message, "Duplicate K6AA  2021/10/02  16:02:41   Rec# 1");
}

TEST(DupCheck, FillsEmptyBoxesFromTheEarliestContactThatHasThem)
{
    const ContactLog log = logtest::logOf(
        {inContact("W7XX", "", "", "BUTTE"), inContact("W7XX", "NV", "", "BUTTE"), inContact("W7XX", "CA", "BUTTE", "X")});
    // Empty boxes are filled from the earliest record holding a value: SPC NV from record 2 and
    // county BUTTE from record 3. Band 40 keeps this from being a dupe.
    const DupCheckResult r = findDuplicate(log, {"W7XX", "", ""}, inKey("ALPINE", "40"));
    EXPECT_EQ(r.entry.spc, "NV");
    EXPECT_EQ(r.entry.county, "BUTTE");
    EXPECT_TRUE(r.countyFilled);
    EXPECT_TRUE(r.spcFilled);
    EXPECT_FALSE(r.isDupe());
}

TEST(DupCheck, SetsTheFlagAndStampsTheMonotonicMoment)
{
    LogState state;
    state.contacts = logtest::logOf({contact("K6AA", "1")});
    // The manual clock fixes monotonic time, so the stamp can be checked exactly.
    platform::ManualClock clock;
    clock.advanceMs(5000);
    EXPECT_TRUE(dupeCheck(state, {"K6AA", "ALAMEDA", {}}, outKey(), clock).isDupe());
    EXPECT_EQ(state.DupeFlag, 1);
    EXPECT_EQ(state.DupeTimeMs, 5000);
    EXPECT_FALSE(dupeCheck(state, {"K6AB", "ALAMEDA", {}}, outKey(), clock).isDupe());
    // A clean check clears the flag set by the dupe before it.
    EXPECT_EQ(state.DupeFlag, 0);
}

TEST(DupCheck2, WarnsWithoutBlockingAndListsEarlierContacts)
{
    LogState state;
    state.contacts = logtest::logOf({contact("K6AA", "1", "CW", "20", "ALAMEDA"), contact("W1AW", "2"),
                                     contact("K6AA", "3", "CW", "20", "BUTTE"), contact("K6AA", "4", "PH", "20", "BUTTE")});
    platform::ManualClock clock;
    // The empty county is filled from the earliest K6AA contact (ALAMEDA). Leaving the call box
    // only warns, so DupeFlag stays 0.
    LeaveCallResult quick = dupeCheckOnLeavingCall(state, {"K6AA", "", {}}, outKey(), false, clock);
    EXPECT_EQ(quick.warningRecord, 1);  // without the list the earliest is named
    EXPECT_EQ(quick.warning, "Duplicate Unless Rover!  K6AA  2021/10/02  16:02:41   Rec# 1");
    EXPECT_EQ(quick.entry.county, "ALAMEDA");
    EXPECT_TRUE(quick.listRows.empty());
    EXPECT_EQ(state.DupeFlag, 0);

    LeaveCallResult listed = dupeCheckOnLeavingCall(state, {"K6AA", "BUTTE", {}}, outKey(), true, clock);
    // The list holds every earlier K6AA contact whatever its county or mode, so record 1 (ALAMEDA)
    // and record 4 (phone) are included.
    EXPECT_EQ(listed.listRows, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(listed.warningRecord, 3);  // with the list the latest is named
    EXPECT_EQ(listed.warningBeeps, 2);
    EXPECT_FALSE(listed.countyFilled);
}

TEST(DupCheck2, InStateBlocksAStationOutsideThePartyStateAtOnce)
{
    LogState state;
    state.contacts = logtest::logOf({inContact("W7XX", "NV", "", "BUTTE")});
    platform::ManualClock clock;
    // An earlier contact outside the party state (NV) with the same own county blocks at once and
    // sets the flag; moving to ALPINE lifts the block and clears the flag.
    const LeaveCallResult same = dupeCheckOnLeavingCall(state, {"W7XX", "", ""}, inKey("BUTTE"), false, clock);
    ASSERT_TRUE(same.blocking.has_value());
    EXPECT_EQ(same.blocking->dupeRecord, 1);
    EXPECT_EQ(state.DupeFlag, 1);
    const LeaveCallResult moved = dupeCheckOnLeavingCall(state, {"W7XX", "", ""}, inKey("ALPINE"), false, clock);
    EXPECT_FALSE(moved.blocking.has_value());
    EXPECT_EQ(moved.warningRecord, 0);
    EXPECT_EQ(state.DupeFlag, 0);
}

TEST(PartialCallCheck, ListsMatchesOfBandAndModeNewestFirst)
{
    LogState state;
    state.contacts = logtest::logOf({contact("K6AA", "1"), contact("K6AB", "1", "PH"), contact("W6AA", "1"),
                                     contact("k6ac", "1"), contact("K6", "1")});
    // The text typed so far plus the key just pressed forms "K6". Matches need the key's band and
    // mode, ignore case and are listed newest first, each with a trailing blank; K6AB is phone and
    // W6AA does not start with K6.
    const PartialCallResult r = partialCallCheck(state, "K", '6', outKey());
    EXPECT_EQ(r.dupeList, "K6 k6ac K6AA ");
    EXPECT_FALSE(r.dialog.has_value());
    EXPECT_EQ(partialCallCheck(state, "K6A", 'A', outKey()).dupeList, "K6AA ");
    // "K6AA" typed in full equals a logged call and also raises the dialog.
    EXPECT_EQ(partialCallCheck(state, "K6A", 'A', outKey()).dialog, "Possible Duplicate!");

    state.PartialDupesFlag = 0;
    // Clearing PartialDupesFlag turns the list off.
    EXPECT_TRUE(partialCallCheck(state, "K", '6', outKey()).dupeList.isEmpty());
}

TEST(PartialCallCheck, TheListStopsOnceItPassesOneHundredCharacters)
{
    LogState state;
    std::vector<ContactRecord> records;
    for (int i = 0; i < 40; ++i)
        records.push_back(contact(QStringLiteral("K6A%1").arg(i, 2, 10, QChar('0')), "1"));
    state.contacts.replaceAll(records);
    const PartialCallResult r = partialCallCheck(state, "K", '6', outKey());
    // Six characters a match with its blank: 17 matches make 102, the first
    // length past 100; they are the earliest 17, newest of them first.
    EXPECT_EQ(r.dupeList.size(), 102);
    EXPECT_TRUE(r.dupeList.startsWith("K6A16 "));
    EXPECT_TRUE(r.dupeList.endsWith("K6A00 "));
}

TEST(PartialCallCheck, ThirdCharacterRuleAndKeysOutsideTheRange)
{
    LogState state;
    struct Case {
        const char* text;
        int key;
        std::optional<QString> dialog;
        bool beep;
    };
    // The typed text plus the key must have a digit as its second or third character. "KA" plus B
    // fails with a beep, while Backspace, Enter and the hyphen skip the test and give no dialog.
    const Case cases[] = {
        {"K6", 'A', " ", false},
        {"KA", '6', " ", false},
        {"K/", 'A', " ", false},
        {"KA", 'B', "The second or third character is not numeric!", true},
        {"KA", 8, std::nullopt, false},   // Backspace: no test
        {"KA", 13, std::nullopt, false},  // Enter
        {"KA", 45, std::nullopt, false},  // hyphen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PartialCallResult r = partialCallCheck(state, c.text, c.key, outKey());
        EXPECT_EQ(r.dialog, c.dialog);
        EXPECT_EQ(r.beep, c.beep);
    }
    state.TimedOnFlag = 1;
    EXPECT_EQ(partialCallCheck(state, "K", '6', outKey()).dialog, " ");
}

TEST(DupeHold, ThreeSecondsAtMost)
{
    LogState state;
    platform::ManualClock clock;
    clock.advanceMs(10'000);
    state.DupeFlag = 1;
    state.DupeTimeMs = 9'000;
    // Flag stamped at 9,000 with now at 10,000: 3,000 minus the 1,000 elapsed leaves 2,000. At
    // 12,000 the full three seconds have passed and nothing remains.
    EXPECT_EQ(dupeHoldRemainingMs(state, clock.monotonicMs()), 2000);
    EXPECT_EQ(dupeHoldRemainingMs(state, 12'000), 0);
    // A stamp far ahead (a clock set back) holds three seconds at most; a
    // cleared flag holds nothing.
    state.DupeTimeMs = clock.monotonicMs() + 1'000'000;
    EXPECT_EQ(dupeHoldRemainingMs(state, clock.monotonicMs()), 3000);
    state.DupeFlag = 0;
    EXPECT_EQ(dupeHoldRemainingMs(state, clock.monotonicMs()), 0);
}
