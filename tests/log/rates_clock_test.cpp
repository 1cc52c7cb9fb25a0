/*
 * Checks the contact-rate windows, the local and UTC clock texts, the operating-time clock and the
 * recent-contacts list against a fixed "now" and small hand-built logs. The operating-time test
 * drives one LogState through start, tick and stop in that order and checks the banked seconds
 * after each step.
 */
#include "log/rates_clock.h"
#include "log/recent_contacts.h"
#include "log_test_helpers.h"

#include <gtest/gtest.h>

using namespace contactlog;

namespace {
// withSeconds false writes HH:mm, the short time form used by the three-days-old record below.
ContactRecord at(const QDateTime& utc, bool withSeconds = true)
{
    ContactRecord r = logtest::contact("K6AA", "1");
    r.LogDate = utc.toString("yyyy/MM/dd");
    r.LogTime = utc.toString(withSeconds ? "HH:mm:ss" : "HH:mm");
    return r;
}
}  // namespace

TEST(Rates, WindowEdges)
{
    const QDateTime now(QDate(2021, 10, 2), QTime(18, 0, 0), Qt::UTC);
    auto minutesAgo = [&](int s) { return at(now.addSecs(-s)); };
    // 61, 59, 25, 20 (exactly 1,200 s: the hour only), 15 and 5 minutes ago.
    const ContactLog log = logtest::logOf({minutesAgo(61 * 60), minutesAgo(59 * 60), minutesAgo(25 * 60),
                                           minutesAgo(1200), minutesAgo(15 * 60), minutesAgo(5 * 60)});
    // Worked numbers: walking back from the newest record, the 5, 15, 20, 25 and 59 minute records
    // count into last60 and the 61-minute one stops the walk; only 5 and 15 fall inside twenty
    // minutes, so last20x3 is 2 × 3 = 6.
    auto rates = computeQsoRates(log, now);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->last60, 5);
    EXPECT_EQ(rates->last20x3, 6);

    // Exactly an hour old stops the walk; a record from the future counts in both.
    rates = computeQsoRates(logtest::logOf({minutesAgo(5 * 60), minutesAgo(3600), at(now.addSecs(60))}), now);
    // Walking back from the last entry, the future record counts in both windows, then the
    // one-hour-old record ends the walk before the 5-minute one is reached.
    EXPECT_EQ(rates->last60, 1);
    EXPECT_EQ(rates->last20x3, 3);
    // A post-contest contact of days ago entered last stops the walk at once.
    rates = computeQsoRates(logtest::logOf({minutesAgo(60), at(now.addDays(-3), false)}), now);
    EXPECT_EQ(rates->last60, 0);
    EXPECT_EQ(computeQsoRates(ContactLog{}, now)->last20x3, 0);

    ContactRecord bad = minutesAgo(60);
    bad.LogTime = "25:00:00";
    // An unreadable time makes the whole computation return no value rather than a partial count.
    EXPECT_FALSE(computeQsoRates(logtest::logOf({bad}), now).has_value());
}

TEST(Clock, ContestUtcAndLabels)
{
    const QDateTime local(QDate(2021, 10, 2), QTime(20, 30, 0), Qt::LocalTime);
    // The offset is added to local time: 20:30 + 7 h gives 03:30 on the next day, and 20:30 + 5.5
    // h gives 02:00.
    EXPECT_EQ(contestUtc(local, 7).toString("yyyy/MM/dd HH:mm:ss"), "2021/10/03 03:30:00");
    EXPECT_EQ(contestUtc(local, 5.5f).toString("HH:mm"), "02:00");
    const ClockTexts t = clockTexts(local, 7);
    // Local time uses a 12-hour clock without a leading zero; UTC keeps 24 hours.
    EXPECT_EQ(t.lblCurTime, "8:30:00");
    EXPECT_EQ(t.lblutctime, "03:30:00");
}

TEST(OperatingTime, FormatAndClock)
{
    EXPECT_EQ(formatOperatingTime(0), "00:00:00");
    EXPECT_EQ(formatOperatingTime(3725), "01:02:05");
    EXPECT_EQ(formatOperatingTime(36000), "10:00:00");
    // Hours wrap at 100: 363600 s is 101 h and shows as 01.
    EXPECT_EQ(formatOperatingTime(363600), "01:00:00");
    EXPECT_EQ(formatOperatingTime(100 * 3600 + 5), "00:00:05");

    LogState state;
    float banked = 100;
    const QDateTime t0(QDate(2021, 10, 2), QTime(12, 0, 0));
    EXPECT_FALSE(tickOperatingClock(state, banked, t0));
    state.OperatingSeconds = banked;
    startOperatingTime(state, t0);
    // Time Off before the next tick banks the value shown before Time On.
    stopOperatingTime(state, banked, t0.addSecs(30), 0);
    EXPECT_EQ(banked, 100.0f);
    startOperatingTime(state, t0);
    // Started at t0 with 100 s banked, a tick 65 s later gives 100 + 65 = 165.
    ASSERT_TRUE(tickOperatingClock(state, banked, t0.addSecs(65)));
    EXPECT_EQ(state.OperatingSeconds, 165.0f);
    // The clock time 12:01:05 plus the offset gives the 18:01:05 in the message.
    const QString msg = stopOperatingTime(state, banked, t0.addSecs(65), 5.5f);
    EXPECT_EQ(banked, 165.0f);
    EXPECT_TRUE(msg.startsWith("Logged Off at "));
    EXPECT_TRUE(msg.endsWith(" 18:01:05"));  // 5.5 hours taken as 6 whole hours
    EXPECT_FALSE(bankRunningClock(state, banked));
}

TEST(RecentContacts, RowsAndNextSerial)
{
    std::vector<ContactRecord> records(21, logtest::contact("K6AA", "1"));
    ContactLog log;
    log.replaceAll(records);
    // Twenty-one identical records: with 0 the list stops at 20 rows, newest first (record 21 down
    // to 2); with 1 it holds all 21.
    auto rows = recentContactRecords(log, 0);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), 21);
    EXPECT_EQ(rows.back(), 2);
    EXPECT_EQ(recentContactRecords(log, 1).size(), 21u);

    ContactRecord r = logtest::contact("K6AA", "7", "CW", "40", "ALAMEDA");
    r.LogDate = "2008/10/04";
    r.LogTime = "17:05:33";
    r.LogSerialSent = "012";
    r.LogSPC = "CA";
    r.LogCountySent = "BUTTE";
    const ContactLog one = logtest::logOf({r});
    // The date loses its year and the time its seconds; with both flags set, the SPC is inserted
    // after the received serial and the county sent is appended.
    EXPECT_EQ(contactListRow(one, 1, false, false),
              (QStringList{"1", "K6AA", "7", "ALAMEDA", "012", "10/04 17:05", "CW", "40"}));
    EXPECT_EQ(contactListRow(one, 1, true, true),
              (QStringList{"1", "K6AA", "7", "CA", "ALAMEDA", "012", "10/04 17:05", "CW", "40", "BUTTE"}));

    struct Case {
        const char* lastSerial;
        int count;
        const char* next;
    };
    // A numeric last serial is incremented and zero-padded to three digits, growing past them at
    // 1000; non-numeric or empty text falls back to the record count plus one, so 41 records give
    // 042.
    const Case cases[] = {{"007", 1, "008"}, {"999", 1, "1000"}, {"099", 1, "100"}, {"ABC", 41, "042"}, {"", 5, "006"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSerial);
        std::vector<ContactRecord> rs(static_cast<std::size_t>(c.count), logtest::contact("K6AA", "1"));
        rs.back().LogSerialSent = c.lastSerial;
        ContactLog l;
        l.replaceAll(rs);
        EXPECT_EQ(nextSerialText(l), c.next);
    }
    EXPECT_EQ(nextSerialText(ContactLog{}), "001");
}
