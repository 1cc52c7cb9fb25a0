/*
 * Checks the spot store's free helpers and its ring of numbered slots. The helpers turn a call
 * into its prefix label, parse cluster frequency text into MHz, format the frequency column and
 * cut a record into list-row columns. The store tests show the ring: each stored spot enters at
 * slot 49 and shifts older ones toward slot 0, so the oldest falls out. They also show how a
 * repeated call marks an older copy dead and how an id follows its spot as it moves. Every test
 * builds its own store, so no state passes between tests.
 */
#include "spots/spot_store.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace spots;

namespace {
// A fixed time base: tests add seconds to it, so each spot's time is known exactly and can be
// compared.
const QDateTime T0(QDate(2021, 10, 2), QTime(10, 4, 31));
}

// Each case pairs a call with the label spotPrefix must return, covering calls with and without a
// digit, text after a slash and text before it, and the empty call; each failure streams the call
// so it names its case.
TEST(SpotPrefix, WorkedExamples)
{
    const struct {
        const char* call;
        const char* label;
    } cases[] = {
        {"Q1", ""},          {"QQQ", "QQQ"},       {"QQ1QQ", "QQ1"},     {"QQ7/Q1QQ", "QQ7"},
        {"QQ1QQ/7", "QQ7"},  {"QQ1QQ/P", "P"},     {"QQ1QQ/QQ2", "QQ2"}, {"Q1QQ/QRP", "QR"},
        {"JA1ABC", "JA1"},   {"VP2E/K1AB", "VP2E"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spotPrefix(QString::fromLatin1(c.call)), QString::fromLatin1(c.label)) << c.call;
}

// Worked case: 51 stores into a ring whose last slot is 49, so K51AA sits in slot 49 and K1AA has
// been pushed out, leaving K2AA at slot 0 with frequency 14.0 + 2/1000; asking for slot 50 gives
// an empty call.
TEST(SpotStore, NewestInSlot49AndThe51stPushesTheFirstOut)
{
    SpotStore store;
    for (int i = 1; i <= 51; ++i)
        store.store(QStringLiteral("K%1AA").arg(i), 14.0f + i / 1000.0f, T0.addSecs(i));
    EXPECT_EQ(store.slot(49).SpotCall, QStringLiteral("K51AA"));
    EXPECT_EQ(store.slot(49).SpotLabel, QStringLiteral("K51"));
    EXPECT_EQ(store.slot(49).SpotTime, T0.addSecs(51));
    EXPECT_EQ(store.slot(0).SpotCall, QStringLiteral("K2AA"));
    EXPECT_EQ(store.slot(50).SpotCall, QString());
    EXPECT_FLOAT_EQ(store.slot(0).SpotFrequency, 14.0f + 2 / 1000.0f);
}

// The lowercase "dl1abc" still matches DL1ABC, so the match ignores case; each store marks only
// one older copy dead, and both are gone here because the second store had already killed the
// first.
TEST(SpotStore, ARepeatedCallDeletesItsNewestOlderCopyOnly)
{
    SpotStore store;
    store.store(QStringLiteral("DL1ABC"), 14.010f, T0);
    store.store(QStringLiteral("DL1ABC"), 14.020f, T0);
    store.store(QStringLiteral("G3XYZ"), 7.010f, T0);
    store.store(QStringLiteral("dl1abc"), 14.030f, T0);
    // Slots 49 (new), 48 G3XYZ, 47 the second DL1ABC (deleted by the third),
    // 46 the first DL1ABC (deleted by the second).
    EXPECT_FLOAT_EQ(store.slot(49).SpotFrequency, 14.030f);
    EXPECT_TRUE(store.live(48));
    EXPECT_FALSE(store.live(47));
    EXPECT_FALSE(store.live(46));
    // A dead slot keeps its record: live() turns false but the call text is still there.
    EXPECT_EQ(store.slot(47).SpotCall, QStringLiteral("DL1ABC"));

}

// One spot and then 48 more fill slots 1 to 49, which puts VK2AB in slot 1 just before its repeat
// arrives.
TEST(SpotStore, ACopyInSlotZeroStaysLive)
{
    SpotStore store;
    store.store(QStringLiteral("VK2AB"), 21.010f, T0);
    for (int i = 0; i < 48; ++i)
        store.store(QStringLiteral("W%1X").arg(i), 14.1f, T0);
    ASSERT_EQ(store.slot(1).SpotCall, QStringLiteral("VK2AB"));
    // The new spot shifts the old copy into slot 0, which the scan skips.
    store.store(QStringLiteral("VK2AB"), 21.020f, T0);
    EXPECT_EQ(store.slot(0).SpotCall, QStringLiteral("VK2AB"));
    EXPECT_TRUE(store.live(0));
    EXPECT_TRUE(store.live(49));
}

// Id 0 names no spot, so slotOf(0) is -1 even on an empty store and a never-filled slot reports id
// 0.
TEST(SpotStore, ASpotIsFoundByItsIdWhereverLaterSpotsMovedItUntilItLeaves)
{
    SpotStore store;
    EXPECT_EQ(store.slotOf(0), -1);
    store.store(QStringLiteral("DL1ABC"), 14.025f, T0);
    const SpotId first = store.slot(49).id;
    ASSERT_NE(first, 0u);
    store.store(QStringLiteral("JA1XYZ"), 14.049f, T0);
    EXPECT_NE(store.slot(49).id, first);
    // One later store moved the first spot from 49 to 48, and slotOf follows it there by id.
    EXPECT_EQ(store.slotOf(first), 48);
    // Deleted from the maps it is still where it is.
    store.deleteSpot(48);
    EXPECT_EQ(store.slotOf(first), 48);
    // 48 more stores move it from 48 down to 0; the next one pushes it out, after which its id
    // finds nothing.
    for (int i = 0; i < 48; ++i)
        store.store(QStringLiteral("W%1X").arg(i), 7.01f, T0);
    EXPECT_EQ(store.slotOf(first), 0);
    store.store(QStringLiteral("K1ABC"), 7.02f, T0);
    EXPECT_EQ(store.slotOf(first), -1);
    // Slots never filled hold no spot to find.
    EXPECT_EQ(SpotStore().slot(0).id, 0u);
}

// Frequencies arrive in kHz and come back in MHz, e.g. "14025.0" becomes 14.025; blank,
// non-numeric, zero, negative, trailing-junk, nan, inf and huge input all give no value.
TEST(SpotFrequency, OnlyPositiveNumbersPass)
{
    EXPECT_DOUBLE_EQ(*spotFrequencyMHz(QStringLiteral("14025.0")), 14.025);
    EXPECT_DOUBLE_EQ(*spotFrequencyMHz(QStringLiteral("10368100")), 10368.1);
    for (const char* bad : {"", "  ", "abc", "0", "0.0", "-7025", "14025x", "nan", "inf", "1e45"})
        EXPECT_FALSE(spotFrequencyMHz(QString::fromLatin1(bad)).has_value()) << bad;
}

// The dots fill positions 12-34, which no column shows: text[4] joins positions 1-11 with the
// trimmed comment.
TEST(SpotList, RowColumnsFromTheRecord)
{
    // Record positions: 1-11 spotter, 35-59 comment, 62-66 prefix, 68-71
    // time, 73-76 from.
    QString record = QStringLiteral("de W3LPL:  ").leftJustified(34, u'.');
    record += QStringLiteral(" CQ Zone 25 ").leftJustified(25, u' ');  // 35-59
    record += QStringLiteral("  ");                                    // 60-61
    record += QStringLiteral(" JA1 ");                                 // 62-66
    record += u' ';                                                    // 67
    record += QStringLiteral("1804");                                  // 68-71
    record += u' ';                                                    // 72
    record += QStringLiteral(" W3 ");                                  // 73-76
    // The row's columns are the call, the frequency text, the country name passed in, an empty
    // column, spotter with comment, prefix, time and the from field.
    const SpotListRow row = spotListRow(QStringLiteral("JA1ABC"), 14.025, record, QStringLiteral("Japan"));
    EXPECT_EQ(row.text[0], QStringLiteral("JA1ABC"));
    EXPECT_EQ(row.text[1], QStringLiteral("14.025"));
    EXPECT_EQ(row.text[2], QStringLiteral("Japan"));
    EXPECT_EQ(row.text[3], QString());
    EXPECT_EQ(row.text[4], QStringLiteral("de W3LPL:  CQ Zone 25"));
    EXPECT_EQ(row.text[5], QStringLiteral("JA1"));
    EXPECT_EQ(row.text[6], QStringLiteral("1804"));
    EXPECT_EQ(row.text[7], QStringLiteral("W3"));

    // A record shorter than its columns gives empty strings, not a failure; the spotter part is
    // still padded out to 11 characters.
    const SpotListRow shortRow = spotListRow(QStringLiteral("K1A"), 7.0035, QStringLiteral("de K1TTT:"), {});
    EXPECT_EQ(shortRow.text[1], QStringLiteral("7.0035"));
    EXPECT_EQ(shortRow.text[4], QStringLiteral("de K1TTT:  "));
    EXPECT_EQ(shortRow.text[5], QString());
    EXPECT_EQ(shortRow.text[6], QString());
    EXPECT_EQ(shortRow.text[7], QString());
}

TEST(SpotList, TheFrequencyShowsTheDecimalsItHas)
{
    // Each cluster frequency in tenths of a kHz over the bands: the column
    // shows the MHz with the decimals the spot has, never the error the
    // division leaves in a double's last digit (28.997400000000003).
    const std::pair<int, int> bandsInKHz[] = {{1800, 2000},    {3500, 4000},    {7000, 7300},
                                              {10100, 10150},  {14000, 14350}, {18068, 18168},
                                              {21000, 21450},  {24890, 24990}, {28000, 29700},
                                              {50000, 54000},  {144000, 148000}};
    int wrong = 0;
    // Expected text comes from integer arithmetic alone: tenths 289974 is "28997.4" kHz and
    // 28.9974 MHz; 140000 gives "14.0000", chopped to "14." and then "14".
    for (const auto& [low, high] : bandsInKHz) {
        for (int tenths = low * 10; tenths <= high * 10; ++tenths) {
            const QString kHz = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
            QString expected = QStringLiteral("%1.%2").arg(tenths / 10000).arg(tenths % 10000, 4, 10, QChar(u'0'));
            while (expected.endsWith(u'0'))
                expected.chop(1);
            if (expected.endsWith(u'.'))
                expected.chop(1);
            const auto mhz = spotFrequencyMHz(kHz);
            ASSERT_TRUE(mhz.has_value()) << kHz.toStdString();
            const QString shown = frequencyColumnText(*mhz);
            // Failures are counted over every frequency but only the first five are reported, so
            // one formatting fault can't flood the output.
            if (shown != expected && ++wrong <= 5)
                ADD_FAILURE() << kHz.toStdString() << " kHz shows " << shown.toStdString() << ", not "
                              << expected.toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
    // Far outside the bands the text stays a plain decimal number.
    EXPECT_EQ(frequencyColumnText(*spotFrequencyMHz(QStringLiteral("135.7"))), QStringLiteral("0.1357"));
    EXPECT_EQ(frequencyColumnText(*spotFrequencyMHz(QStringLiteral("10368100"))), QStringLiteral("10368.1"));
    EXPECT_EQ(frequencyColumnText(*spotFrequencyMHz(QStringLiteral("0.5"))), QStringLiteral("0.0005"));
    // Even 1e20 is written out in plain digits, with no exponent.
    EXPECT_EQ(frequencyColumnText(1e20), QStringLiteral("100000000000000000000"));
}

// Only the text before the first CR is kept; a record with no CR passes unchanged.
TEST(SpotList, RecordIsCutBeforeItsFirstCR)
{
    EXPECT_EQ(recordBeforeCR(QStringLiteral("de K1TTT: x\r\nmore")), QStringLiteral("de K1TTT: x"));
    EXPECT_EQ(recordBeforeCR(QStringLiteral("plain")), QStringLiteral("plain"));
}
