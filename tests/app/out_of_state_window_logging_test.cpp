// Logging contacts in the out-of-state window from the keyboard: the quick
// entry, the refusals, the duplicate checks and the file that results.

#include "app/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TEST(OutOfStateWindowLogging, QuickEntryLogsScoresAndClearsTheFields)
{
    MainWindowFixture f;
    auto& w = f.open();
    // The typed call is uppercased as it goes in, and the digit after it moves both itself and the
    // focus to the serial box.
    f.type(QStringLiteral("k6abc5"));  // the digit after a complete call starts the serial
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));
    EXPECT_EQ(w.serialReceivedBox->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.serialReceivedBox->hasFocus());
    f.type(QStringLiteral("a"));  // a letter in the serial box starts the county
    EXPECT_TRUE(w.txtSec->hasFocus());
    // The first letter completes to the first county that starts with it. Typing more narrows the
    // match to Alameda, and the untyped remainder is left selected so that further keys replace
    // it.
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Amador"));
    f.type(QStringLiteral("la"));
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Alameda"));
    EXPECT_EQ(w.txtSec->selectedText(), QStringLiteral("meda"));
    f.enter();

    // The stored line has 20 comma-separated fields ending in CRLF. Text fields are quoted and the
    // points field is an unquoted 0. The serial sent is 001 and the received serial 5; the date
    // and time come from the fixture's clock.
    EXPECT_EQ(f.logBytes(),
              QByteArray("\"K6ABC\",\"\",\"\",\"\",\"Alameda\",\"\",\"\",\"\",\"\",\"\",\"001\","
                         "\"2021/10/02\",\"16:02:41\",\"CW\",\"20\",0,\"\",\"\",\"5\",\"\"\r\n"));
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(w.contactList().rowCount(), 1);
    EXPECT_EQ(f.cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(f.cell(0, 5), QStringLiteral("10/02 16:02"));
    // The label shows the next serial padded to three digits, while NextSerialText holds it
    // unpadded as "2".
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("002"));
    EXPECT_EQ(w.cwContactsLabel->text(), QStringLiteral("1"));
    // This CW contact scores 3 points, and one county gives one multiplier, so the total is 3 × 1
    // = 3.
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(w.multipliersLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("3"));
    EXPECT_EQ(w.countiesWorkedList->count(), 1);
    EXPECT_EQ(w.firstMultiplierList->count(), 57);
    EXPECT_EQ(w.lblStation[5]->text(), QStringLiteral("Counties Worked - 1"));
    for (QLineEdit* box : {w.txtCall, w.serialReceivedBox, w.txtSec})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
    EXPECT_TRUE(w.lblDialog->text().isEmpty());
    EXPECT_EQ(w.lblAQSO60->text(), QStringLiteral("1"));
    EXPECT_EQ(w.lblAQSO20->text(), QStringLiteral("3"));
    // Enter started the operating-time clock.
    EXPECT_EQ(f.fx.state.log.TimedOnFlag, 1);
    // With the clock running, the button's caption offers Time Off instead.
    EXPECT_EQ(w.cmdLogOn->text(), QStringLiteral("&Log \"Time Off\""));
    EXPECT_EQ(f.fx.state.log.NextSerialText, QStringLiteral("2"));
}

// Keys typed for the next contact while this one is being stored (they wait
// in the queue until the logging lets events run) belong to the next call.
TEST(OutOfStateWindowLogging, KeysTypedWhileAContactIsStoredGoToTheNextCall)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.type(QStringLiteral("k6abc5"));
    f.type(QStringLiteral("ala"));
    // The zero-delay timer fires the first time events are run, which is inside the logging after
    // Enter. The "w1" it types must land in the emptied call box and leave the stored county as
    // Alameda.
    QTimer::singleShot(0, &w, [&f] { f.type(QStringLiteral("w1")); });
    f.enter();
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_EQ(f.fx.state.log.contacts.record(1).LogCountyRcvd(), QStringLiteral("Alameda"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("W1"));
    EXPECT_TRUE(w.txtCall->hasFocus());
    EXPECT_TRUE(w.txtSec->text().isEmpty());
}

TEST(OutOfStateWindowLogging, AbbreviationIsStoredAsTheFullCountyName)
{
    MainWindowFixture f;
    f.open();
    // The abbreviation "lang" must be expanded to the full county name before it is stored.
    f.logContact(QStringLiteral("N6XYZ"), QStringLiteral("12"), QStringLiteral("lang"));
    ASSERT_EQ(f.contacts(), 1);
    EXPECT_EQ(f.fx.state.log.contacts.record(1).LogCountyRcvd(), QStringLiteral("Los Angeles"));
}

TEST(OutOfStateWindowLogging, RefusalsKeepTheEntryAndSayWhy)
{
    struct Case {
        const char* call;
        const char* serial;
        const char* county;
        const char* message;
        const char* focus;
    };
    // Each case leaves exactly one field wrong, and Space is used to move between the boxes. The
    // expected result is the message, focus in the box to fix, nothing written, the call kept and
    // at least one beep.
    const Case cases[] = {
        {"K6ABC", "5", "xyz", "Xyz is not a valid county!", "txtSec"},
        {"K6ABC", "5", "", "Need County!", "txtSec"},
        {"K6ABC", "", "alam", "Need Serial!", "serialReceivedBox"},
        {"K6", "5", "alam", "Need Call Sign!", "txtCall"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case keeps the beeps and the log from one case out of the next.
        MainWindowFixture f;
        auto& w = f.open();
        f.type(QString::fromLatin1(c.call));
        f.press(Qt::Key_Space);
        f.type(QString::fromLatin1(c.serial));
        f.press(Qt::Key_Space);
        f.type(QString::fromLatin1(c.county));
        // Beeps are counted from just before Enter, and a rise of at least one is required,
        // because typing may beep too.
        const int beepsBefore = f.fx.fakes.beeper.count();
        f.enter();
        EXPECT_EQ(w.lblDialog->text(), QString::fromLatin1(c.message)) << c.message;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.message;
        EXPECT_EQ(f.contacts(), 0);
        EXPECT_TRUE(f.logBytes().isEmpty());
        EXPECT_EQ(w.txtCall->text(), QString::fromLatin1(c.call));
        EXPECT_GE(f.fx.fakes.beeper.count(), beepsBefore + 1) << c.message;
    }
}

TEST(OutOfStateWindowLogging, DuplicateIsRefusedRedWithBeepAndPromptAndEmptiesTheFields)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 1);
    const QByteArray before = f.logBytes();
    // The beep count is reset so that only the duplicate's beeps are counted.
    f.fx.fakes.beeper.resetCount();
    // A lower-case call with a new serial and the same county still counts as a duplicate of
    // record 1.
    f.logContact(QStringLiteral("k6abc"), QStringLiteral("7"), QStringLiteral("alam"));
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_EQ(f.logBytes(), before);
    // The message names the call, the first contact's date and time, and its record number. Unlike
    // the refusals above, a duplicate also empties the fields.
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Duplicate K6ABC  2021/10/02  16:02:41   Rec# 1"));
    EXPECT_EQ(w.lblDialog->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(f.services.promptsPlayed.contains(QStringLiteral("Dupe")));
    EXPECT_GE(f.fx.fakes.beeper.count(), 1);
    for (QLineEdit* box : {w.txtCall, w.serialReceivedBox, w.txtSec})
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
}

// The out-of-state window refuses a duplicate only on Enter and holds
// nothing: the next contact, typed at once ahead of the window, is logged
// whole, its Enter included, and nothing of the refused one is in it.
TEST(OutOfStateWindowLogging, ContactTypedAtOnceAfterARefusedDuplicateIsLoggedWhole)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 1);
    // The whole text is queued at once, with Tab between fields and CR ending each contact. The
    // duplicate adds nothing and the other two are logged: 1 + 0 + 1 + 1 = 3. Record 2 must carry
    // serial 8, so nothing of the refused serial 7 leaks into it.
    f.typeAhead(QStringLiteral("k6abc\t7\talam\rk6abd\t8\tbut\rk6abe\t9\tala\r"));
    ASSERT_EQ(f.contacts(), 3);
    const auto& r = f.fx.state.log.contacts.record(2);
    EXPECT_EQ(r.LogCall(), QStringLiteral("K6ABD"));
    EXPECT_EQ(r.LogSerialRcvd(), QStringLiteral("8"));
    EXPECT_EQ(r.LogCountyRcvd(), QStringLiteral("Butte"));
    EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCall(), QStringLiteral("K6ABE"));
    EXPECT_EQ(f.fx.state.log.contacts.record(3).LogCountyRcvd(), QStringLiteral("Alameda"));
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
}

// Nothing waits for the "Dupe" prompt, even one that never ends: the next
// contact, typed at once, is logged whole.
TEST(OutOfStateWindowLogging, DupePromptIsNotWaitedFor)
{
    MainWindowFixture f;
    // Voice level 1 and a dupePromptMs of -1 are set before opening. The second contact must still
    // become record 2, and the Dupe prompt must show as played.
    f.fx.state.prefs.VoiceNavLevel = 1;
    f.services.dupePromptMs = -1;
    f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    f.typeAhead(QStringLiteral("k6abc\t6\talam\rk6abd\t7\tbut\r"));
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.fx.state.log.contacts.record(2).LogCall(), QStringLiteral("K6ABD"));
    EXPECT_TRUE(f.services.promptsPlayed.contains(QStringLiteral("Dupe")));
}

TEST(OutOfStateWindowLogging, SameCallOtherCountyWarnsOnLeavingTheCallAndLogs)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    w.txtCall->setFocus();
    f.type(QStringLiteral("K6ABC"));
    f.press(Qt::Key_Space);
    // Leaving the call box on a call already logged warns at once and names the earlier record,
    // without refusing anything.
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Duplicate Unless Rover!  K6ABC  2021/10/02  16:02:41   Rec# 1"));
    // The earlier county was offered in the empty county box.
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Alameda"));
    // The county offered from the earlier contact is replaced by typing, so the same call is
    // logged again with Amador as record 2.
    f.type(QStringLiteral("6"));
    f.press(Qt::Key_Space);
    f.type(QStringLiteral("amad"));
    f.enter();
    EXPECT_EQ(f.contacts(), 2);
    EXPECT_EQ(f.fx.state.log.contacts.record(2).LogCountyRcvd(), QStringLiteral("Amador"));
}

TEST(OutOfStateWindowLogging, PossibleDuplicatesListAsYouType)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    f.logContact(QStringLiteral("K6ABD"), QStringLiteral("6"), QStringLiteral("alam"));
    w.txtCall->setFocus();
    f.type(QStringLiteral("K6A"));
    // Each call that matches the typed prefix is followed by a space, newest first. "K6A" matches
    // both calls and "K6ABD" only one, and a single remaining match also raises the Possible
    // Duplicate message.
    EXPECT_EQ(w.lblDupe->text(), QStringLiteral("K6ABD K6ABC "));
    f.type(QStringLiteral("BD"));
    EXPECT_EQ(w.lblDupe->text(), QStringLiteral("K6ABD "));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Possible Duplicate!"));
    // Switched off, the list stays empty.
    w.cmdDup->click();
    EXPECT_EQ(w.cmdDup->text(), QStringLiteral("Off"));
    f.type(QStringLiteral("X"));
    EXPECT_TRUE(w.lblDupe->text().isEmpty());
}

TEST(OutOfStateWindowLogging, ThirdCharacterTestBeeps)
{
    MainWindowFixture f;
    auto& w = f.open();
    // The clock is started first, because otherwise the keys are refused as in the next test.
    // "KAB" has letters in the second and third places, which gives one message and exactly one
    // beep.
    w.cmdLogOn->click();
    f.fx.fakes.beeper.resetCount();
    f.type(QStringLiteral("KAB"));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("The second or third character is not numeric!"));
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
}

TEST(OutOfStateWindowLogging, KeysWithTheClockStoppedAskForTimeOn)
{
    MainWindowFixture f;
    auto& w = f.open();
    // With the clock stopped, the first key already brings the Time On message and one beep.
    f.type(QStringLiteral("K"));
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Click Log \"Time On\"!"));
    EXPECT_EQ(f.fx.fakes.beeper.count(), 1);
}

TEST(OutOfStateWindowLogging, QuotesNeverReachTheFields)
{
    MainWindowFixture f;
    auto& w = f.open();
    // Both kinds of quote are dropped as they are typed, and the rest is uppercased.
    f.type(QStringLiteral("K6\"A'BC"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));
}

TEST(OutOfStateWindowLogging, EscClearsTheEntry)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.type(QStringLiteral("K6ABC5"));
    // Escape clears both the call box and the serial box and puts focus back in the call box.
    f.press(Qt::Key_Escape);
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_TRUE(w.serialReceivedBox->text().isEmpty());
    EXPECT_TRUE(w.txtCall->hasFocus());
}

TEST(OutOfStateWindowLogging, CountySpaceRules)
{
    MainWindowFixture f;
    auto& w = f.open();
    w.txtSec->setFocus();
    // "Los" completes to Los Angeles. Because the name has a further word, the first Space selects
    // that word instead of leaving the box, and only the second Space accepts the name and moves
    // on.
    f.type(QStringLiteral("Los"));
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Los Angeles"));
    f.press(Qt::Key_Space);  // the name goes on with another word
    EXPECT_TRUE(w.txtSec->hasFocus());
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Los Angeles"));
    EXPECT_EQ(w.txtSec->selectedText(), QStringLiteral("Angeles"));
    f.press(Qt::Key_Space);  // accepts and moves on
    EXPECT_FALSE(w.txtSec->hasFocus());
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Los Angeles"));
}

TEST(OutOfStateWindowLogging, FullLogRefusesTheNextContactClearly)
{
    MainWindowFixture f;
    QByteArray full;
    const QByteArray line = logLine("W1XX", "Alameda", "001", "2021/10/01", "10:00:00", "PH", "40", "1");
    // 11000 identical lines are loaded, and the next contact is refused: the count and file size
    // stay unchanged, the message names 11,000, and the call is kept.
    full.reserve(line.size() * 11000);
    for (int i = 0; i < 11000; ++i)
        full += line;
    writeBytes(f.fx.path(QStringLiteral("log.txt")), full);
    auto& w = f.open();
    ASSERT_EQ(f.contacts(), 11000);
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    EXPECT_EQ(f.contacts(), 11000);
    EXPECT_EQ(f.logBytes().size(), full.size());
    EXPECT_TRUE(w.lblDialog->text().contains(QStringLiteral("11,000")));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));  // kept for the operator
}

TEST(OutOfStateWindowLogging, ContactThatCannotBeWrittenIsReportedAndNotShownAsLogged)
{
    MainWindowFixture f;
    auto& w = f.open();
    // log.txt turns into something that cannot be appended to.
    QFile::remove(f.fx.path(QStringLiteral("log.txt")));
    QDir().mkdir(f.fx.path(QStringLiteral("log.txt")));
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    EXPECT_EQ(f.contacts(), 0);
    EXPECT_EQ(w.contactList().rowCount(), 0);
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));
    EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("NOT logged")));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6ABC"));
}

TEST(OutOfStateWindowLogging, EnterArrivingWhileLoggingDoesNotLogTwice)
{
    MainWindowFixture f;
    auto& w = f.open();
    f.type(QStringLiteral("K6ABC5"));
    f.press(Qt::Key_Space);
    f.type(QStringLiteral("alam"));
    // A second Enter already waiting: it is handled while the logging
    // routine lets pending events run.
    QCoreApplication::postEvent(w.txtSec, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                        QStringLiteral("\r")));
    f.enter();
    // Anything still queued is handled before counting, so a late second logging would be caught.
    QApplication::processEvents();
    EXPECT_EQ(f.contacts(), 1);
    EXPECT_FALSE(w.lblDialog->text().startsWith(QStringLiteral("Duplicate")));
}

TEST(OutOfStateWindowLogging, RigFrequencyAndBandFollowTheRigIntoTheLog)
{
    MainWindowFixture f;
    auto& w = f.open();
    // 7.025 MHz puts the window on the 40 band and checks bandItems[2].
    float mhz = 7.025f;
    w.followRigFrequency(mhz);
    EXPECT_EQ(w.bandLabel->text(), QStringLiteral("40"));
    EXPECT_TRUE(w.bandItems[2]->isChecked());
    QString mode = QStringLiteral("PH");
    // The PH mode makes this a phone contact worth 2 points, where the CW contact above scored 3.
    w.followRigMode(mode);
    EXPECT_EQ(w.modeLabel->text(), QStringLiteral("PH"));
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    ASSERT_EQ(f.contacts(), 1);
    const auto& r = f.fx.state.log.contacts.record(1);
    // The rig frequency is stored as text with three decimals. The second contact gets an empty
    // frequency, so the value is used only once.
    EXPECT_EQ(r.LogFrequency(), QStringLiteral("7.025"));
    EXPECT_EQ(r.LogBand(), QStringLiteral("40"));
    EXPECT_EQ(r.LogMode(), QStringLiteral("PH"));
    EXPECT_EQ(w.phoneContactsLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(w.qsoPointsLabel->text(), QStringLiteral("2"));
    // The frequency is used once.
    f.logContact(QStringLiteral("K6ABD"), QStringLiteral("6"), QStringLiteral("alam"));
    EXPECT_TRUE(f.fx.state.log.contacts.record(2).LogFrequency().isEmpty());
}

}  // namespace

namespace {

TEST(OutOfStateWindowLogging, RigBandChangeDuringLoggingWaitsForTheContact)
{
    MainWindowFixture f;
    auto& w = f.open();
    // This timer fires during the logging that Enter starts. The rig frequency must not change
    // CurrentBand yet, so the check inside sees 20 still.
    QTimer::singleShot(0, [&] {
        float mhz = 7.025f;
        w.followRigFrequency(mhz);
        EXPECT_EQ(f.fx.state.prefs.CurrentBand, QStringLiteral("20"));
    });
    // The digit and the letter move between the boxes as in the quick entry, so this one string
    // fills all three fields.
    f.type(QStringLiteral("k6abc5alam"));
    f.enter();
    ASSERT_EQ(f.contacts(), 1);
    // The contact is stored on the band in force when Enter was pressed, and the rig's 40 applies
    // only after it.
    EXPECT_EQ(f.fx.state.log.contacts.record(1).LogBand(), QStringLiteral("20"));
    // The rig's band applies once the contact is stored.
    EXPECT_EQ(f.fx.state.prefs.CurrentBand, QStringLiteral("40"));
}

}  // namespace
