// The in-state logging routine through the window: its checks in their
// order, what a stored contact becomes, duplicates with the own county, and
// the routine never running inside itself.

#include "app/in_state_fixture.h"
#include "platform/key_events.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(InStateWindowLogging, FirstContactScoresAndTheSameCallAndSerialAgainScoresNothing)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    f.logIn(QStringLiteral("W5XX"), QStringLiteral("3"), QStringLiteral("TX"));
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(w.cwContactsLabel->text(), QStringLiteral("1"));
    // The same station on another band with the same serial: stored, no points.
    w.onBandItemClicked(2);  // 40 m
    f.logIn(QStringLiteral("W5XX"), QStringLiteral("3"), QStringLiteral("TX"));
    ASSERT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.record(2).LogBand, QStringLiteral("40"));
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(w.cwContactsLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(w.multipliersLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("3"));
    // The record: what was typed, the own county, the contest's UTC.
    const auto& r = f.record(1);
    EXPECT_EQ(r.LogCall, QStringLiteral("W5XX"));
    EXPECT_EQ(r.LogSerialRcvd, QStringLiteral("3"));
    EXPECT_EQ(r.LogSPC, QStringLiteral("TX"));
    EXPECT_TRUE(r.LogCountyRcvd.isEmpty());
    EXPECT_EQ(r.LogCountySent, QStringLiteral("Alameda"));
    EXPECT_EQ(r.LogSerialSent, QStringLiteral("001"));
    EXPECT_EQ(r.LogDate, QStringLiteral("2021/10/02"));
    EXPECT_EQ(r.LogTime, QStringLiteral("16:02:41"));
    EXPECT_TRUE(f.logBytes().contains("\"W5XX\""));
    // Cleared for the next contact.
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_TRUE(w.txtCntry->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
    EXPECT_FALSE(w.lblStation[4]->isEnabled());
}

TEST(InStateWindowLogging, RefusalsSayWhyInTheOrderOfTheChecks)
{
    struct Case {
        const char* call;
        const char* serial;
        const char* spc;
        const char* county;
        const char* message;   // what stays on the dialog line
        int beeps;
        QLineEdit* MainWindowBase::*focus;
    };
    const Case cases[] = {
        // Everything empty: serial, call, country, then the section check.
        {"", "", "", "", "Invald Section!", 4, &MainWindowBase::txtCntry},
        {"W5", "3", "TX", "", "Need Call Sign!", 1, &MainWindowBase::txtCall},
        {"W5XX", "", "TX", "", "Need Serial!", 1, &MainWindowBase::serialReceivedBox},
        {"W5XX", "3", "ZZ", "", "Invald Section!", 1, &MainWindowBase::txtCntry},
        {"K6AB", "3", "CA", "", "Need County!", 1, &MainWindowBase::txtSec},
        {"K6AB", "3", "ca", "Xyz", "Xyz is not a valid county!", 1, &MainWindowBase::txtSec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        InStateFixture f;
        auto& w = f.openTimedOn();
        w.txtCall->setText(QString::fromLatin1(c.call));
        w.serialReceivedBox->setText(QString::fromLatin1(c.serial));
        w.txtCntry->setText(QString::fromLatin1(c.spc));
        w.txtSec->setText(QString::fromLatin1(c.county));
        w.txtCall->setFocus();
        f.enter();
        EXPECT_EQ(f.contacts(), 0);
        EXPECT_EQ(w.lblDialog->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(f.fx.fakes.beeper.count(), c.beeps);
        EXPECT_TRUE((w.*c.focus)->hasFocus());
        // A refused entry stays for the operator to mend.
        EXPECT_EQ(w.serialReceivedBox->text(), QString::fromLatin1(c.serial));
    }
}

TEST(InStateWindowLogging, CountyOnlyForThePartyStateAndAbbreviationsStoredInFull)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    // A Nevada station: a county in the box is not stored.
    w.txtCall->setText(QStringLiteral("K7AA"));
    w.serialReceivedBox->setText(QStringLiteral("1"));
    w.txtCntry->setText(QStringLiteral("NV"));
    w.txtSec->setText(QStringLiteral("Alpine"));
    f.enter();
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_TRUE(f.record(1).LogCountyRcvd.isEmpty());
    // A party-state station by the county's abbreviation, in small letters.
    w.txtCall->setText(QStringLiteral("K6AA"));
    w.serialReceivedBox->setText(QStringLiteral("2"));
    w.txtCntry->setText(QStringLiteral("CA"));
    w.txtSec->setText(QStringLiteral("alpi"));
    f.enter();
    ASSERT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.record(2).LogCountyRcvd, QStringLiteral("Alpine"));
    EXPECT_EQ(f.items(w.countiesWorkedList), QStringList{QStringLiteral("Alpine")});
    EXPECT_EQ(w.lblStation[8]->text(), QStringLiteral("Cnty Wkd - 1"));
    EXPECT_EQ(w.lblStation[7]->text(), QStringLiteral("Cnty Rem - 57"));
    // Typed as an operator does: the county box completes the name.
    f.logIn(QStringLiteral("K6BB"), QStringLiteral("4"), QStringLiteral("ca"), QStringLiteral("but"));
    ASSERT_EQ(f.contacts(), 3);
    EXPECT_EQ(f.record(3).LogSPC, QStringLiteral("CA"));
    EXPECT_EQ(f.record(3).LogCountyRcvd, QStringLiteral("Butte"));
}

TEST(InStateWindowLogging, DuplicateCountsTheOwnCounty)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    auto enterContact = [&](const char* call, const char* serial) {
        w.txtCall->setText(QString::fromLatin1(call));
        w.serialReceivedBox->setText(QString::fromLatin1(serial));
        w.txtCntry->setText(QStringLiteral("TX"));
        w.txtCall->setFocus();
        f.enter();
    };
    enterContact("W5XX", "3");
    ASSERT_EQ(f.contacts(), 1);
    f.fx.fakes.beeper.resetCount();
    enterContact("W5XX", "4");
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_TRUE(w.lblDialog->text().contains(QStringLiteral("W5XX")));
    EXPECT_EQ(w.lblDialog->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(f.services.promptsPlayed.contains(QStringLiteral("Dupe")));
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
    // Refused, yet the boxes are emptied for the next call.
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_TRUE(w.serialReceivedBox->text().isEmpty());
    EXPECT_TRUE(w.txtCntry->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
    // From another own county it is a new contact (typed once the entry
    // takes keys again).
    ASSERT_TRUE(f.waitOutDupeHold());
    f.fx.state.prefs.MyCounty = QStringLiteral("Butte");
    enterContact("W5XX", "4");
    ASSERT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.record(2).LogCountySent, QStringLiteral("Butte"));
}

TEST(InStateWindowLogging, EnterStartsTheClockAndPostContestBoxesGiveDateAndTime)
{
    InStateFixture f;
    auto& w = f.open();
    w.mnuPostContest->trigger();
    ASSERT_FALSE(w.txtPostConTime->isHidden());
    w.txtPostConDate->setText(QStringLiteral("2021/10/03"));
    w.txtPostConTime->setText(QStringLiteral("945"));
    f.logIn(QStringLiteral("W5XX"), QStringLiteral("3"), QStringLiteral("TX"));
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_EQ(f.fx.state.log.TimedOnFlag, 1);
    EXPECT_EQ(f.record(1).LogDate, QStringLiteral("2021/10/03"));
    EXPECT_EQ(f.record(1).LogTime, QStringLiteral("09:45"));
    // The boxes keep their text for the next contacts; a bad date stops all.
    w.txtPostConDate->setText(QStringLiteral("2021/13/45"));
    f.logIn(QStringLiteral("W5YY"), QStringLiteral("4"), QStringLiteral("TX"));
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Invalid date format!"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("W5YY"));
}

TEST(InStateWindowLogging, SecondEnterWhileLoggingLogsNothingMore)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    w.txtCall->setText(QStringLiteral("W5XX"));
    w.serialReceivedBox->setText(QStringLiteral("3"));
    w.txtCntry->setText(QStringLiteral("TX"));
    w.txtCntry->setFocus();
    // Enter pressed twice quickly: the second waits in the queue and is
    // handled while the routine lets pending events run.
    QCoreApplication::postEvent(w.txtCntry, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                          QStringLiteral("\r")));
    f.enter();
    QApplication::processEvents();
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.lblDialog->palette().color(QPalette::Window), QColor(0, 192, 192));
}

TEST(InStateWindowLogging, LogRequestFromTheCwSenderWhileLoggingIsRefused)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    int runs = 0;
    // The CW sender reaches a "!" while the routine lets events run.
    f.duringNextEvents([&] {
        ++runs;
        w.logEnteredContact();
    });
    f.logIn(QStringLiteral("W5XX"), QStringLiteral("3"), QStringLiteral("TX"));
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("3"));
}

TEST(InStateWindowLogging, BandChangeFromTheRigWhileLoggingWaitsForTheContact)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    f.duringNextEvents([&] {
        float mhz = 7.025f;
        w.followRigFrequency(mhz);
        QString mode = QStringLiteral("PH");
        w.followRigMode(mode);
        // Nothing changes under the routine's feet.
        EXPECT_EQ(f.fx.state.prefs.CurrentBand, QStringLiteral("20"));
        EXPECT_EQ(f.fx.state.prefs.CurrentMode, QStringLiteral("CW"));
    });
    f.logIn(QStringLiteral("W5XX"), QStringLiteral("3"), QStringLiteral("TX"));
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_EQ(f.record(1).LogBand, QStringLiteral("20"));
    EXPECT_EQ(f.record(1).LogMode, QStringLiteral("CW"));
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("3"));
    // Then the rig's band, mode and frequency apply, for the next contact.
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("40"));
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("PH"));
    f.logIn(QStringLiteral("W5YY"), QStringLiteral("4"), QStringLiteral("TX"));
    ASSERT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.record(2).LogBand, QStringLiteral("40"));
    EXPECT_EQ(f.record(2).LogFrequency, QStringLiteral("7.025"));
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("5"));
}

// Leaving the call box of a station already worked refuses it at once and
// holds the entry for three seconds. What the operator typed on meanwhile,
// ahead of the window and without looking (the serial, the state, Enter),
// reaches no box and logs nothing, a beep for each key; the window stays
// alive, and the next call typed once the hold is over is a contact of its
// own.
TEST(InStateWindowLogging, KeysTypedDuringTheDupeHoldReachNoBox)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    f.logIn(QStringLiteral("W1AW"), QStringLiteral("3"), QStringLiteral("CT"));
    ASSERT_EQ(f.contacts(), 1);
    const QByteArray before = f.logBytes();
    f.fx.fakes.beeper.resetCount();

    f.typeAhead(QStringLiteral("w1aw\t6\tct\r"));
    EXPECT_EQ(f.logBytes(), before);
    // The red duplicate message stays, and the line says under it that the
    // keys are not taken, and for how long.
    const QStringList shown = w.lblDialog->text().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 2);
    const QString duplicate = shown[0];
    EXPECT_TRUE(duplicate.startsWith(QStringLiteral("Duplicate W1AW")));
    EXPECT_EQ(shown[1], QStringLiteral("Keys not taken: wait 3 s"));
    EXPECT_EQ(w.lblDialog->palette().color(QPalette::Window), QColor(255, 0, 0));
    for (QLineEdit* box : {w.txtCall, w.serialReceivedBox, w.txtCntry, w.txtSec})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(w.txtCall->hasFocus());
    // The duplicate's beep, then one for each of 6, Tab, c, t and Enter.
    EXPECT_EQ(f.fx.fakes.beeper.count(), 6);

    // Timers run meanwhile; the last moment of the hold still takes no key.
    f.fx.fakes.clock.advanceMs(2990);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.lblDialog->text() == duplicate + QStringLiteral("\nKeys not taken: wait 1 s"); }, 5000))
        << w.lblDialog->text().toStdString();
    f.type(QStringLiteral("w"));
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_EQ(f.fx.state.log.DupeFlag, 1);
    f.fx.fakes.clock.advanceMs(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.fx.state.log.DupeFlag == 0; }, 2000));
    // The typing the w began is refused on until a pause, and the line says
    // so; then the duplicate message alone.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.lblDialog->text() == duplicate + QStringLiteral("\nKeys not taken: wait 2 s"); }, 2000))
        << w.lblDialog->text().toStdString();
    f.fx.fakes.clock.advanceMs(platform::KeyRouter::TypingPauseMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblDialog->text() == duplicate; }, 2000))
        << w.lblDialog->text().toStdString();

    f.logIn(QStringLiteral("w7zz"), QStringLiteral("7"), QStringLiteral("NY"));
    ASSERT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.record(2).LogCall, QStringLiteral("W7ZZ"));
    EXPECT_EQ(f.record(2).LogSerialRcvd, QStringLiteral("7"));
    EXPECT_EQ(f.record(2).LogSPC, QStringLiteral("NY"));
}

// The program lags around the end of the hold (held 0.4 to 1 s there by a
// busy moment or a slow machine) while the next contact is typed, a key
// every 10 ms, from just before the end or just after it. Each key is judged
// by when it was typed, not by when the window gets to it, and a contact is
// taken whole or not at all: one begun before the end is refused whole, up
// to and including its Enter, and the dialog line says so; typed again
// after a pause it is taken whole, as is one begun just after the end.
TEST(InStateWindowLogging, AContactBegunBeforeTheHoldsEndIsRefusedWholeOneBegunAfterItTakenWhole)
{
    const QString contact = QStringLiteral("k9xv\t12\tin\r");
    for (const qint64 heldMs : {qint64{400}, qint64{1000}}) {
        for (const qint64 beginsMs : {qint64{-20}, qint64{10}}) {
            SCOPED_TRACE(
                QStringLiteral("held %1 ms, begun %2 ms from the end").arg(heldMs).arg(beginsMs).toStdString());
            InStateFixture f;
            auto& w = f.openTimedOn();
            f.logIn(QStringLiteral("W1AW"), QStringLiteral("3"), QStringLiteral("CT"));
            ASSERT_EQ(f.contacts(), 1);
            f.fx.fakes.beeper.resetCount();
            const qint64 start = f.fx.fakes.clock.monotonicMs();
            f.typeAheadAt(QStringLiteral("w1aw\t"), start, 0);
            ASSERT_EQ(f.fx.state.log.DupeFlag, 1);
            const QString duplicate = w.lblDialog->text().split(QLatin1Char('\n')).first();

            // Held from 2.8 s on; the keys wait until the window gets to them.
            const qint64 end = start + 3000;
            f.fx.fakes.clock.advanceMs(2800 + heldMs);
            f.typeAheadAt(contact, end + beginsMs, 10);
            if (beginsMs > 0) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == 2; }, 2000))
                    << w.txtCall->text().toStdString();
                // The duplicate's beep alone.
                EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
            } else {
                // None of it reached a box; a beep for each of its 11 keys.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return w.lblDialog->text() == duplicate + QStringLiteral("\nKeys not taken: wait 2 s");
                    },
                    2000))
                    << w.lblDialog->text().toStdString();
                EXPECT_EQ(f.contacts(), 1);
                for (QLineEdit* box : {w.txtCall, w.serialReceivedBox, w.txtCntry, w.txtSec})
                    EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
                EXPECT_EQ(f.fx.fakes.beeper.count(), 12);
                // Typed again after a pause from its Enter.
                const qint64 again = end + beginsMs + 100 + platform::KeyRouter::TypingPauseMs;
                f.fx.fakes.clock.advanceMs(std::max<qint64>(again - f.fx.fakes.clock.monotonicMs(), 0) + 100);
                f.typeAheadAt(contact, again, 10);
                ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == 2; }, 2000))
                    << w.txtCall->text().toStdString();
            }
            EXPECT_EQ(f.record(2).LogCall, QStringLiteral("K9XV"));
            EXPECT_EQ(f.record(2).LogSerialRcvd, QStringLiteral("12"));
            EXPECT_EQ(f.record(2).LogSPC, QStringLiteral("IN"));
        }
    }
}

// A program that lags behind every key it gets (a busy machine from the
// start) learns from them a link between the keys' stamps and its own clock
// that is as late as it always was, and took the next contact, typed 1.5 s
// into the hold and handled after its end, for one typed after it. The
// window system's clock, read as the hold begins, places each key where it
// was typed: the contact typed in the hold is refused whole, the one typed
// after it taken whole, whatever the lag each comes with.
TEST(InStateWindowLogging, AContactTypedInTheHoldIsRefusedWholeHoweverLateEveryKeyCame)
{
    InStateFixture f;
    f.fx.fakes.clock.setWindowSystemLead(MainWindowFixture::StampClockLeadMs);
    auto& w = f.openTimedOn();
    f.logIn(QStringLiteral("W1AW"), QStringLiteral("3"), QStringLiteral("CT"));
    ASSERT_EQ(f.contacts(), 1);
    f.fx.fakes.beeper.resetCount();
    // The window was held up for 2 s: the duplicate's keys, the first it
    // gets stamped, come 2 s after they were typed. The hold runs 3 s from
    // the moment the window found the duplicate.
    const qint64 found = f.fx.fakes.clock.monotonicMs();
    f.typeAheadAt(QStringLiteral("w1aw\t"), found - 2000, 0);
    ASSERT_EQ(f.fx.state.log.DupeFlag, 1);
    // Held up again past the hold's end: the next contact, typed 1.5 s
    // into the hold, comes 1.7 s late, and the one after it, typed once the
    // hold was over, just after it.
    f.fx.fakes.clock.advanceMs(3300);
    f.typeAheadAt(QStringLiteral("k6xx\t44\tca\tkern\r"), found + 1500, 40);
    f.typeAheadAt(QStringLiteral("k6xy\t45\tca\tsdie\r"), found + 3050, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == 2; }, 2000)) << w.txtCall->text().toStdString();
    EXPECT_EQ(f.record(2).LogCall, QStringLiteral("K6XY"));
    EXPECT_EQ(f.record(2).LogSerialRcvd, QStringLiteral("45"));
    EXPECT_EQ(f.record(2).LogSPC, QStringLiteral("CA"));
    EXPECT_EQ(f.record(2).LogCountyRcvd, QStringLiteral("San Diego"));
    // The duplicate's beep and one for each of the 16 keys refused.
    EXPECT_EQ(f.fx.fakes.beeper.count(), 17);
}

// With voice navigation on, the hold's three seconds count from the end of
// the "Dupe" prompt, and nothing waits for the prompt meanwhile; one that
// never ends holds the boxes for a bounded time only.
TEST(InStateWindowLogging, WithVoiceNavigationTheHoldCountsFromTheEndOfTheDupePrompt)
{
    for (const qint64 promptMs : {qint64{1000}, qint64{-1}}) {
        SCOPED_TRACE(promptMs);
        InStateFixture f;
        f.fx.state.prefs.VoiceNavLevel = 1;
        f.services.dupePromptMs = promptMs;
        auto& w = f.openTimedOn();
        f.logIn(QStringLiteral("W1AW"), QStringLiteral("3"), QStringLiteral("CT"));
        f.typeAhead(QStringLiteral("w1aw\t"));
        ASSERT_EQ(f.fx.state.log.DupeFlag, 1);
        // The prompt ends (or its bound of five seconds passes), then three
        // seconds more.
        f.fx.fakes.clock.advanceMs(promptMs > 0 ? promptMs : 5000);
        QTest::qWait(50);
        f.fx.fakes.clock.advanceMs(2900);
        QTest::qWait(150);
        f.type(QStringLiteral("w"));
        EXPECT_TRUE(w.txtCall->text().isEmpty());
        f.fx.fakes.clock.advanceMs(100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.fx.state.log.DupeFlag == 0; }, 2000));
        // The next call after a pause from the w refused.
        f.fx.fakes.clock.advanceMs(platform::KeyRouter::TypingPauseMs);
        f.logIn(QStringLiteral("w7zz"), QStringLiteral("7"), QStringLiteral("NY"));
        ASSERT_EQ(f.contacts(), 2);
        EXPECT_EQ(f.record(2).LogCall, QStringLiteral("W7ZZ"));
    }
}

// A duplicate found by Enter holds the entry too: the next contact typed at
// once is refused key by key, never logged from what is left of it.
TEST(InStateWindowLogging, ContactTypedAtOnceAfterADuplicateAtEnterIsRefusedWhole)
{
    InStateFixture f;
    auto& w = f.openTimedOn();
    f.logIn(QStringLiteral("K6AA"), QStringLiteral("3"), QStringLiteral("CA"), QStringLiteral("alame"));
    ASSERT_EQ(f.contacts(), 1);
    f.typeAhead(QStringLiteral("k6aa 4 ca alame\rk6bb 5 ca butte\r"));
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_TRUE(w.lblDialog->text().startsWith(QStringLiteral("Duplicate K6AA")));
    EXPECT_TRUE(w.txtCall->text().isEmpty());
}

}  // namespace
