// The voice keyer and voice navigation behind a real main window: the phone
// F-keys and Esc, the field prompts on focus at each level, "Dupe" at every
// level, the menu items and Ctrl+P, and the closing.

#include "voice_main_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::LineEvent;

namespace {
// Each test gets a fresh program folder, voice keying and recorders; open() builds the main
// window.
class VoiceMainWindowTest : public ::testing::Test, public VoiceMainWindowFixture {};
}  // namespace

TEST_F(VoiceMainWindowTest, FieldsSpeakByTheNavigationLevel)
{
    auto& w = open();
    const std::vector<QLineEdit*> boxes = {w.serialReceivedBox, w.txtSec, w.txtCall};
    fx.state.prefs.VoiceNavLevel = 0;
    EXPECT_TRUE(promptsOnFocus(boxes).isEmpty());
    fx.state.prefs.VoiceNavLevel = 1;
    // Level 1 speaks only the call box; level 2 speaks every box; level 0 speaks none.
    EXPECT_EQ(promptsOnFocus(boxes), QStringList{QStringLiteral("Call")});
    fx.state.prefs.VoiceNavLevel = 2;
    EXPECT_EQ(promptsOnFocus(boxes),
              (QStringList{QStringLiteral("SerNum"), QStringLiteral("County"), QStringLiteral("Call")}));
}

TEST_F(VoiceMainWindowTest, TheInStateWindowNamesTheStateProvinceOrCountryBox)
{
    auto& w = open(false);
    fx.state.prefs.VoiceNavLevel = 2;
    // The in-state window's country box speaks "SPC" at level 2.
    EXPECT_EQ(promptsOnFocus({w.txtCntry}), QStringList{QStringLiteral("SPC")});
}

TEST_F(VoiceMainWindowTest, ADuplicateSaysDupeAtEveryLevel)
{
    auto& w = open();
    for (int level : {0, 1, 2}) {
        fx.state.prefs.VoiceNavLevel = static_cast<quint8>(level);
        w.txtCall->setFocus();
        // 'A' + level gives K6ABA, K6ABB and K6ABC, so an earlier level's contact cannot make this
        // first entry a duplicate.
        QTest::keyClicks(w.txtCall, QStringLiteral("K6AB") + QChar(QLatin1Char(static_cast<char>('A' + level))));
        // Space moves focus to the next field, so the following keys go to whatever field now has
        // focus.
        QTest::keyClick(w.txtCall, Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("alam"));
        const int before = fx.state.log.contacts.contactCount();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(fx.state.log.contacts.contactCount(), before + 1)
            << "level " << level << ": " << w.lblDialog->text().toStdString();

        played.clear();
        w.txtCall->setFocus();
        QTest::keyClicks(w.txtCall, QStringLiteral("K6AB") + QChar(QLatin1Char(static_cast<char>('A' + level))));
        QTest::keyClick(w.txtCall, Qt::Key_Space);
        // The same call again with serial 6 is not logged; "Dupe" must be among what played.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("alam"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(fx.state.log.contacts.contactCount(), before + 1);
        bool dupe = false;
        for (const auto& e : played.played())
            dupe = dupe || e.path.endsWith(QStringLiteral("/Dupe.wav"));
        EXPECT_TRUE(dupe) << "level " << level;
    }
}

TEST_F(VoiceMainWindowTest, PhoneFKeysPlayAndEscStopsThemInPhoneModeOnly)
{
    auto& w = open();
    phone().waveBoxF2->setText(wave(QStringLiteral("cq.wav"), 3000));
    phone().pttLineParallel->setChecked(true);
    w.txtCall->setFocus();
    QTest::keyClick(w.txtCall, Qt::Key_F2);
    ASSERT_EQ(played.played().size(), 1u);
    EXPECT_TRUE(phone().wavPlayer.isPlaying());
    QTest::keyClick(w.txtCall, Qt::Key_Escape);
    EXPECT_FALSE(phone().wavPlayer.isPlaying());
    ASSERT_TRUE(waitStoppedBeforeItsEnd());
    ASSERT_EQ(lineEvents(LineEvent::Kind::ParallelControl).size(), 2u);

    // Outside phone mode F2 plays nothing, so the count stays at 1.
    fx.state.prefs.CurrentMode = QStringLiteral("CW");
    QTest::keyClick(w.txtCall, Qt::Key_F2);
    EXPECT_EQ(played.played().size(), 1u);
}

TEST_F(VoiceMainWindowTest, F1RepeatIsCancelledByAnyKeyInTheMainWindow)
{
    auto& w = open();
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 60));
    phone().txtPHLoop->setText(QStringLiteral("0.1"));
    phone().tmrRepeat.setInterval(100);
    w.txtCall->setFocus();
    QTest::keyClick(w.txtCall, Qt::Key_F1);
    ASSERT_TRUE(waitFor([this] { return played.played().size() >= 2; }));
    // A letter typed in the call box clears the flag. waitIdle then lets the current message
    // finish, and 300 ms covers several 100 ms intervals.
    QTest::keyClick(w.txtCall, Qt::Key_A);
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 0);
    ASSERT_TRUE(waitIdle());
    const auto count = played.played().size();
    QTest::qWait(300);
    EXPECT_EQ(played.played().size(), count);
}

TEST_F(VoiceMainWindowTest, CtrlPOpensTheVoiceWindowAndTheRepeatGoesOn)
{
    auto& w = open();
    phone().waveBoxF1->setText(wave(QStringLiteral("cq.wav"), 60));
    phone().txtPHLoop->setText(QStringLiteral("0.1"));
    phone().tmrRepeat.setInterval(100);
    w.txtCall->setFocus();
    QTest::keyClick(w.txtCall, Qt::Key_F1);
    // Ctrl+P opens the voice window but does not count as a key that cancels the repeat.
    QTest::keyClick(w.txtCall, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(phone().isVisible());
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 1);
    ASSERT_TRUE(waitFor([this] { return played.played().size() >= 3; }));
    QTest::keyClick(w.txtCall, Qt::Key_A);
    EXPECT_EQ(fx.state.keying.VoiceRepeatArmed, 0);
    ASSERT_TRUE(waitIdle());
}

TEST_F(VoiceMainWindowTest, MenusAndCtrlPOpenTheWindowsAndClosingUnloadsThem)
{
    auto& w = open();
    int modalRuns = 0;
    // Replaces the modal run so the menu item returns at once; the dialog's title is checked
    // instead.
    phone().runModal = [&modalRuns](QDialog& d) {
        ++modalRuns;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Phone Wave Selections"));
    };
    w.mnuVoice->trigger();
    EXPECT_EQ(modalRuns, 1);

    w.txtCall->setFocus();
    QTest::keyClick(w.txtCall, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(phone().isVisible());
    // Ctrl+P types nothing into the call box.
    EXPECT_TRUE(w.txtCall->text().isEmpty());

    w.mnuBlind->trigger();
    ASSERT_NE(voice->blindIfLoaded(), nullptr);
    EXPECT_TRUE(blind().isVisible());
    EXPECT_EQ(blind().windowTitle(), QStringLiteral("Voice Navigation Settings"));

    // Closing the main window unloads both voice windows.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(voice->phoneIfLoaded(), nullptr);
    EXPECT_EQ(voice->blindIfLoaded(), nullptr);
}

// The voice navigation window left from the keyboard, by Esc as by Done's
// Alt+D, with the next contact typed at once and ahead of the program: the
// window goes as Done takes it (the level chosen is kept), and every key
// typed after it reaches the call box; none of it is lost in the window's
// options.
TEST_F(VoiceMainWindowTest, TheNavigationWindowLeftByEscOrAltDHandsTheNextContactToTheCallBox)
{
    auto& w = open();
    fx.copyShipped(QStringLiteral("NavDis.wav"));
    struct Leaving {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int level;
    };
    int logged = 0;
    for (const Leaving& leaving : {Leaving{"Esc", Qt::Key_Escape, Qt::NoModifier, 2},
                                   Leaving{"Alt+D", Qt::Key_D, Qt::AltModifier, 0}}) {
        SCOPED_TRACE(leaving.name);
        w.mnuBlind->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&blind()));
        (leaving.level == 2 ? blind().levelAllFields : blind().levelOff)->click();
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &blind();
        QTest::keyClick(focused, leaving.key, leaving.modifiers);
        // w6xba, then w6xbb: each round logs a new call, typed lower case and logged upper case.
        const QString call = QStringLiteral("w6xb%1").arg(QChar(u'a' + logged));
        // The keys are queued at the navigation window before it has gone, and must still reach
        // the call box.
        typeAheadInto(&blind(), call + QStringLiteral(" 5 alameda\r"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.state.log.contacts.contactCount() == logged + 1; }, 3000));
        ++logged;
        // record is counted from 1, so after the increment it names the contact just logged.
        EXPECT_EQ(fx.state.log.contacts.record(logged).LogCall(), call.toUpper());
        EXPECT_FALSE(blind().isVisible());
        EXPECT_EQ(fx.state.prefs.VoiceNavLevel, leaving.level);
        // The main window is made active again so the next round starts from it.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The caption shows no shortcut; Alt+D is Done's all the same.
    EXPECT_EQ(blind().doneButton->text(), QStringLiteral("Done"));
}
