/*
 * Drives RoverRelogger through a fixture that plays the in-state window. The relogger is handed
 * the county list, the source contact and a set of hooks; for each county after the first it sets
 * the own county through setOwnCounty, asks logCopy to store a copy, and then sets the first
 * county back. The fixture's logCopy checks that county and rover index were set before it runs,
 * and can run duringCopy to throw or log other contacts in the middle of a run. The last test
 * checks the helpers that build the entry and context for one copy.
 */
#include "log/instate_score.h"
#include "log/rover_relog.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace contactlog;

namespace {

// Stands in for the in-state window: its own county, its contact log, and
// a logging step that refuses a call already logged from the same own county.
struct RoverWindow : ::testing::Test {
    RoverRelogger relogger;
    LogState state;
    DXWorkedList dx;
    QString MyCounty;
    QString ownCountyLabel;
    int beeps = 0;
    std::vector<RoverCopy> copiesSeen;
    std::function<void(const RoverCopy&)> duringCopy;

    RoverRelogHooks hooks()
    {
        RoverRelogHooks h;
        // Sets both the county used for storing and the label, so tests can check that each is
        // restored.
        h.setOwnCounty = [this](const QString& county) {
            MyCounty = county;
            ownCountyLabel = county;
        };
        h.logCopy = [this](const RoverCopy& copy) {
            copiesSeen.push_back(copy);
            // Checked before duringCopy runs: the relogger must already have moved its index and
            // the own county to this copy's county.
            EXPECT_EQ(relogger.roverIndex(), copy.listIndex);
            EXPECT_EQ(MyCounty, copy.county);
            if (duringCopy)
                duringCopy(copy);
            // Copies go through the same duplicate check as typed contacts, with the copy flag set
            // so points and mode counts are not added again; keepSerialSent repeats the source's
            // serial, otherwise the next one is issued.
            return store(copy.source.LogCall, copy.source.LogSerialRcvd, copy.source.LogSPC,
                         copy.keepSerialSent ? copy.source.LogSerialSent : nextSerial(), true)
                       ? RoverCopyOutcome::Stored
                       : RoverCopyOutcome::NotStored;
        };
        h.reportFailure = [this] { ++beeps; };
        return h;
    }

    QString nextSerial() const
    {
        // Serial of the contact about to be stored: count plus one, zero-padded, so the first is
        // 001.
        return QString::number(state.contacts.contactCount() + 1).rightJustified(3, u'0');
    }

    bool store(const QString& call, const QString& serialRcvd, const QString& spc,
               const QString& serialSent, bool copy = false)
    {
        // The same call is refused only when it was already logged from the current own county;
        // from another county it is accepted.
        for (const ContactView r : state.contacts.records())
            if (r.LogCall() == call && r.LogCountySent() == MyCounty)
                return false;
        ContactRecord r;
        r.LogCall = call;
        r.LogSerialRcvd = serialRcvd;
        r.LogSPC = spc;
        r.LogSerialSent = serialSent;
        r.LogMode = QStringLiteral("CW");
        r.LogCountySent = MyCounty;
        if (!state.contacts.add(r))
            return false;
        // Totals and worked lists are updated only after the record is in the log; the last
        // argument marks a rover copy.
        applyStoredInStateContact(state, dx, false, copy);
        return true;
    }

    /// Logs a contact the way the window does and returns what the
    /// re-logging would be handed.
    RoverSource logContact(const char* call, const char* serial)
    {
        // A refused contact returns a default source whose record is 0; otherwise record is the
        // 1-based number of the new entry.
        if (!store(QString::fromLatin1(call), QString::fromLatin1(serial), QStringLiteral("NV"),
                   nextSerial()))
            return {};
        const int n = state.contacts.contactCount();
        const ContactRecord r = state.contacts.record(n).toRecord();
        return {n, r.LogCall, r.LogSerialRcvd, r.LogSerialSent, r.LogSPC, r.LogCountyRcvd, {}, {}, {}, {}, {}};
    }

    QStringList countiesSent() const
    {
        QStringList l;
        for (const ContactView r : state.contacts.records())
            l << r.LogCountySent();
        return l;
    }
};

const QStringList ABC{QStringLiteral("Alpine"), QStringLiteral("Butte"), QStringLiteral("Colusa")};

}  // namespace

TEST_F(RoverWindow, OneCountyOrNoRoverMeansNoReLogging)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    // Re-logging needs the first argument set, at least two counties, and a source naming a stored
    // record.
    EXPECT_FALSE(relogger.shouldRun(true, {QStringLiteral("Alpine")}, src));
    EXPECT_FALSE(relogger.shouldRun(false, ABC, src));
    EXPECT_TRUE(relogger.shouldRun(true, ABC, src));
    const RoverRelogResult r =
        relogger.logRoverCounties({QStringLiteral("Alpine")}, false, src, hooks());
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(copiesSeen.empty());
    EXPECT_EQ(state.contacts.contactCount(), 1);
}

TEST_F(RoverWindow, EachFurtherCountyGetsACopyAndTheFirstComesBack)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    const RoverRelogResult r = relogger.logRoverCounties(ABC, false, src, hooks());
    EXPECT_TRUE(r.ran);
    // Alpine was the entry itself, so three counties give two copies; afterwards own county, index
    // and running state are back to where they started.
    EXPECT_EQ(r.stored, 2);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(countiesSent(), ABC);
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
    EXPECT_EQ(ownCountyLabel, QStringLiteral("Alpine"));
    EXPECT_EQ(relogger.roverIndex(), 0);
    EXPECT_FALSE(relogger.running());
    // The same serial sent on all three, and the points of one contact.
    for (const ContactView rec : state.contacts.records())
        EXPECT_EQ(rec.LogSerialSent(), QStringLiteral("001"));
    // One CW contact is 3 points; the two copies add neither points nor to the CW count.
    EXPECT_EQ(state.totals.QSOPoints, 3);
    EXPECT_EQ(state.totals.CWQSOCount, 1);
}

TEST_F(RoverWindow, TickedBoxGivesEachCopyTheNextSerial)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    // A ticked box clears keepSerialSent, so each copy takes the fixture's next serial.
    relogger.logRoverCounties(ABC, true, src, hooks());
    ASSERT_EQ(copiesSeen.size(), 2u);
    EXPECT_FALSE(copiesSeen[0].keepSerialSent);
    QStringList serials;
    for (const ContactView rec : state.contacts.records())
        serials << rec.LogSerialSent();
    EXPECT_EQ(serials, QStringList({"001", "002", "003"}));
}

TEST_F(RoverWindow, DuplicateFromOneCountyIsSkippedAndTheRestLogged)
{
    MyCounty = QStringLiteral("Butte");
    ASSERT_TRUE(logContact("W1AW", "5").record);
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    const RoverRelogResult r = relogger.logRoverCounties(ABC, false, src, hooks());
    // The Butte copy is refused as a duplicate of the earlier Butte contact and counted as not
    // stored; the run still goes on to Colusa.
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(r.notStored, 1);
    EXPECT_EQ(countiesSent(), QStringList({"Butte", "Alpine", "Colusa"}));
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
}

TEST_F(RoverWindow, FailureHalfWayRestoresTheFirstCountyAndStops)
{
    const QStringList four = ABC + QStringList{QStringLiteral("Lake")};
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    duringCopy = [](const RoverCopy& copy) {
        if (copy.county == QStringLiteral("Colusa"))
            throw std::runtime_error("log file unavailable");
    };
    // The throw comes at the Colusa copy, after Butte is stored: one failure beep, Alpine is set
    // back, and Lake is not logged.
    const RoverRelogResult r = relogger.logRoverCounties(four, false, src, hooks());
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.stored, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(countiesSent(), QStringList({"Alpine", "Butte"}));
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
    EXPECT_EQ(ownCountyLabel, QStringLiteral("Alpine"));
    EXPECT_FALSE(relogger.running());

    // A step that reports failure without throwing ends it the same way, and
    // the next contact is re-logged normally.
    duringCopy = nullptr;
    RoverRelogHooks failing = hooks();
    failing.logCopy = [](const RoverCopy&) { return RoverCopyOutcome::Failed; };
    const RoverSource next = logContact("K2AA", "3");
    // A Failed outcome at the first copy ends the run the same way, with a second beep and nothing
    // stored by the hook.
    EXPECT_TRUE(relogger.logRoverCounties(four, false, next, failing).failed);
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
    EXPECT_EQ(beeps, 2);
    const RoverSource third = logContact("K3AA", "4");
    // The relogger is not left stuck: the next source gets all three further counties.
    EXPECT_EQ(relogger.logRoverCounties(four, false, third, hooks()).stored, 3);
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
}

TEST_F(RoverWindow, RefusedEntryNeverBringsBackAnOlderContact)
{
    MyCounty = QStringLiteral("Alpine");
    ASSERT_TRUE(logContact("W1AW", "12").record);
    // W1AW is already logged from Alpine, so this entry is refused as well and hands over record
    // 0, which produces no copies.
    relogger.logRoverCounties(ABC, false, logContact("W1AW", "12"), hooks());
    // The next entry is refused (a duplicate): nothing was stored.
    const RoverSource refused = logContact("W1AW", "12");
    EXPECT_EQ(refused.record, 0);
    const int before = state.contacts.contactCount();
    EXPECT_FALSE(relogger.shouldRun(true, ABC, refused));
    EXPECT_FALSE(relogger.logRoverCounties(ABC, false, refused, hooks()).ran);
    EXPECT_EQ(state.contacts.contactCount(), before);
}

TEST_F(RoverWindow, CopiesRepeatTheStoredContactEvenIfTheLogMovesOn)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    // Events run between the copies: the operator logs another station, then
    // empties the rover list. The copies still repeat W1AW, from the list as
    // it was, and end on its first county.
    QStringList list = ABC;
    duringCopy = [&](const RoverCopy& copy) {
        if (copy.listIndex == 1) {
            const QString keep = MyCounty;
            // The injected entry must be stored from Alpine and the copy's county put back
            // afterwards, because logCopy stores the Butte copy with MyCounty once duringCopy
            // returns; that is also why N6XX lands before W1AW@Butte.
            MyCounty = QStringLiteral("Alpine");
            ASSERT_TRUE(logContact("N6XX", "7").record);
            MyCounty = keep;
            list.clear();
        }
    };
    relogger.logRoverCounties(list, false, src, hooks());
    QStringList calls;
    for (const ContactView rec : state.contacts.records())
        calls << rec.LogCall() + u'@' + rec.LogCountySent();
    EXPECT_EQ(calls, QStringList({"W1AW@Alpine", "N6XX@Alpine", "W1AW@Butte", "W1AW@Colusa"}));
    EXPECT_EQ(MyCounty, QStringLiteral("Alpine"));
    EXPECT_EQ(state.totals.QSOPoints, 6);  // W1AW once, N6XX once
}

TEST_F(RoverWindow, NoSecondReLoggingStartsInsideTheFirst)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    int nestedRuns = 0;
    duringCopy = [&](const RoverCopy& copy) {
        // While a run is in progress shouldRun refuses and a nested logRoverCounties returns
        // without running, so each copy is stored once.
        EXPECT_FALSE(relogger.shouldRun(true, ABC, copy.source));
        if (relogger.logRoverCounties(ABC, false, copy.source, hooks()).ran)
            ++nestedRuns;
    };
    relogger.logRoverCounties(ABC, false, src, hooks());
    EXPECT_EQ(nestedRuns, 0);
    EXPECT_EQ(state.contacts.contactCount(), 3);
}

TEST_F(RoverWindow, FailingToRestoreTheCountyStillEndsTheReLogging)
{
    MyCounty = QStringLiteral("Alpine");
    const RoverSource src = logContact("W1AW", "12");
    RoverRelogHooks h = hooks();
    // Every county change throws, the first included; the run still reports failure, stops running
    // and leaves the index at 0.
    h.setOwnCounty = [](const QString&) { throw std::runtime_error("label gone"); };
    const RoverRelogResult r = relogger.logRoverCounties(ABC, false, src, h);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(relogger.running());
    EXPECT_EQ(relogger.roverIndex(), 0);
}

TEST(RoverCopyEntry, CopyRepeatsTheStoredContactFromTheFurtherCounty)
{
    LogState state;
    ContactRecord r;
    r.LogCall = "W5XX";
    r.LogSerialRcvd = "7";
    r.LogSerialSent = "012";
    r.LogSPC = "TX";
    r.LogDate = "2021/10/02";
    r.LogTime = "16:02:41";
    r.LogMode = "PH";
    r.LogBand = "40";
    r.LogFrequency = "7.200";
    ASSERT_TRUE(state.contacts.add(r));
    // Record numbers start at 1: index 0 and an index past the single record both give a source
    // with record 0.
    EXPECT_EQ(roverSourceOf(state.contacts, 0).record, 0);
    EXPECT_EQ(roverSourceOf(state.contacts, 2).record, 0);

    RoverCopy copy;
    copy.listIndex = 1;
    copy.county = "Butte";
    copy.source = roverSourceOf(state.contacts, 1);
    ASSERT_EQ(copy.source.record, 1);

    // RoverCopy keeps the source's sent serial by default, so the offered serial 013 is used only
    // once keepSerialSent is cleared.
    const EntryValues kept = roverCopyEntry(copy, "013");
    EXPECT_EQ(kept.call, "W5XX");
    EXPECT_EQ(kept.serialRcvd, "7");
    EXPECT_EQ(kept.spc, "TX");
    EXPECT_EQ(kept.nextSerial, "012");
    ASSERT_TRUE(kept.stamp.has_value());
    EXPECT_EQ(kept.stamp->LogTime, "16:02:41");
    EXPECT_EQ(kept.stamp->LogFrequency, "7.200");
    copy.keepSerialSent = false;
    EXPECT_EQ(roverCopyEntry(copy, "013").nextSerial, "013");

    LoggingContext window;
    window.CurrentBand = "20";
    window.CurrentMode = "CW";
    window.MyCounty = "Alameda";
    // The copy's context takes its county from the copy and its band and mode from the stored
    // contact, not from the window.
    const LoggingContext c = roverCopyContext(window, copy);
    EXPECT_EQ(c.MyCounty, "Butte");
    EXPECT_EQ(c.CurrentBand, "40");
    EXPECT_EQ(c.CurrentMode, "PH");
}
