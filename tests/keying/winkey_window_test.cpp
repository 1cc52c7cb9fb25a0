// The WinKey window: its settings and WK.txt, Open and Close, the settings
// sent, and the boxes' rules, against an emulated keyer.
#include "keying/winkey_window_fixture.h"

#include "radio/rig_port.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using testing_support::WinKeyEmulator;
using testing_support::WinKeyWindowFixture;

namespace {

class WinKeyWindowTest : public ::testing::Test, public WinKeyWindowFixture {};

TEST_F(WinKeyWindowTest, WithoutWkTxtTheWindowShowsItsDefaultsAndTheCwSpeed)
{
    // WK.txt is never written here, so the window is built from its defaults, with the speed box
    // taken from the CW speed "22" that the fixture sets.
    WinKeyWindow& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" WinKey Setup"));
    EXPECT_EQ(w.txtWKComPort->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtWKWPM->text(), QStringLiteral("22"));
    EXPECT_EQ(w.txtWeight->text(), QStringLiteral("50"));
    EXPECT_EQ(w.txtLeadIn->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtTail->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtRatio->text(), QStringLiteral("50"));
    EXPECT_TRUE(w.optTone->isChecked());
    EXPECT_TRUE(w.optIambicB->isChecked());
    EXPECT_EQ(w.lblOpenStatus->text(), QStringLiteral("Closed"));
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version #"));
    // Asking for the window does not show it; only show() does.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(WinKeyWindowTest, ASixLineFileKeepsThePinAndModeDefaultsAndDoneWritesEightLines)
{
    // The file is written before the window is first asked for, so what the boxes show comes from
    // these six lines; the speed line "25" is read but not shown.
    testing_support::writeLines(wkFile(), {"3", "\"25\"", "\"55\"", "\"1\"", "\"2\"", "\"45\""});
    WinKeyWindow& w = show();
    EXPECT_EQ(w.txtWKComPort->text(), QStringLiteral("3"));
    EXPECT_EQ(w.txtWKWPM->text(), QStringLiteral("22"));  // the CW window's speed wins
    EXPECT_EQ(w.txtWeight->text(), QStringLiteral("55"));
    EXPECT_EQ(w.txtLeadIn->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtTail->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtRatio->text(), QStringLiteral("45"));
    EXPECT_TRUE(w.optTone->isChecked());
    EXPECT_TRUE(w.optIambicB->isChecked());

    w.cmdDone->click();
    EXPECT_FALSE(w.isVisible());
    // Done appends the pin and mode the window still holds, 6 and 0, so six lines come back as
    // eight, and the speed line carries 22 rather than 25.
    EXPECT_EQ(testing_support::readBytes(wkFile()),
              QByteArray("3\r\n\"22\"\r\n\"55\"\r\n\"1\"\r\n\"2\"\r\n\"45\"\r\n6\r\n0\r\n"));
}

TEST_F(WinKeyWindowTest, TheLastTwoLinesSelectThePinAndModeButtons)
{
    // With 8 and 32 as the last two lines, the window selects optKey5Out3Off and optUltimatic.
    testing_support::writeLines(wkFile(), {"4", "\"20\"", "\"50\"", "\"0\"", "\"0\"", "\"50\"", "8", "32"});
    WinKeyWindow& w = window();
    EXPECT_TRUE(w.optKey5Out3Off->isChecked());
    EXPECT_TRUE(w.optUltimatic->isChecked());
    EXPECT_EQ(w.WinKeyPinConfig, 8);
    EXPECT_EQ(w.WinKeyKeyerMode, 32);
}

TEST_F(WinKeyWindowTest, AValueWithoutAButtonKeepsTheDesignSelectionAndIsWrittenBack)
{
    // No button matches 7 or 64, so optTone and optIambicB stay selected, yet the numbers
    // themselves are kept and saved unchanged.
    testing_support::writeLines(wkFile(), {"4", "\"20\"", "\"50\"", "\"0\"", "\"0\"", "\"50\"", "7", "64"});
    WinKeyWindow& w = window();
    EXPECT_TRUE(w.optTone->isChecked());
    EXPECT_TRUE(w.optIambicB->isChecked());
    w.cmdDone->click();
    EXPECT_TRUE(testing_support::readBytes(wkFile()).endsWith("7\r\n64\r\n"));
}

TEST_F(WinKeyWindowTest, ADamagedFileKeepsWhatWasReadAndThePortBoxShowsThePortInUse)
{
    // Reading stops at the quoted text on line seven: weight 61 and port 7 stay as read, and the
    // pin stays at its default 6.
    testing_support::writeLines(wkFile(), {"7", "\"20\"", "\"61\"", "\"0\"", "\"0\"", "\"50\"", "\"text\""});
    WinKeyWindow& w = window();
    EXPECT_EQ(w.txtWeight->text(), QStringLiteral("61"));
    EXPECT_EQ(w.WinKeyComPort, 7);
    EXPECT_EQ(w.txtWKComPort->text(), QStringLiteral("7"));
    EXPECT_EQ(w.WinKeyPinConfig, 6);
}

TEST_F(WinKeyWindowTest, OpenTakesTheOtherKeyersPortsSendsTheSettingsAndShowsTheVersion)
{
    WinKeyWindow& w = show();
    // openKeyer sets the port field and the box before clicking, so the click reaches the keyer on
    // port 4.
    openKeyer();
    // The voice PTT port is given up before the CW keying port.
    EXPECT_EQ(closed, (QStringList{"ptt", "cw"}));
    EXPECT_EQ(w.lblOpenStatus->text(), QStringLiteral("WK Success!"));
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version # 23"));
    // WinKeyOpen holds the version number the keyer reported, and zero when the keyer is closed.
    EXPECT_EQ(keying().WinKeyOpen, 23);
    EXPECT_TRUE(prompt().shown().empty());
    EXPECT_EQ(QApplication::focusWidget(), w.cmdDone);
    // The settings reach the keyer after the click returns, so the test waits for mode 0 before it
    // reads the keyer's state.
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.mode == 0; }, 2000));
    const auto s = keyer.state();
    EXPECT_EQ(s.wpm, 22);
    EXPECT_EQ(s.weight, 50);
    EXPECT_EQ(s.leadIn, 0);
    EXPECT_EQ(s.tail, 0);
    EXPECT_EQ(s.ratio, 50);
    EXPECT_EQ(s.pinConfig, 6);

    // Open again: only the status text changes.
    keyer.pty().clearReceived();
    w.cmdOpenWinkey->click();
    EXPECT_EQ(w.lblOpenStatus->text(), QStringLiteral("WK Already Open"));
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version # 23"));
    EXPECT_EQ(keying().WinKeyOpen, 23);
    EXPECT_TRUE(prompt().shown().empty());
    // Nothing arrives within 100 ms, which shows a second Open sends no bytes to the keyer.
    EXPECT_FALSE(keyer.pty().waitForReceivedCount(1, 100));

    w.cmdCloseWinkey->click();
    EXPECT_EQ(w.lblOpenStatus->text(), QStringLiteral("Closed"));
    EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version #"));
    EXPECT_EQ(keying().WinKeyOpen, 0);
    // Close must release the serial port, which the emulator sees as the host side going away.
    EXPECT_TRUE(keyer.waitFor([](const auto& st) { return !st.hostOpen; }, 2000));
}

TEST_F(WinKeyWindowTest, AFailedOpenShowsTheMessageAndTheResultAndLeavesTheKeyerClosed)
{
    struct Case {
        WinKeyEmulator::Mode mode;
        int port;
        const char* status;
    };
    // Port 9 fails before any byte is sent; each of the other three modes fails at a later step of
    // the handshake on port 4.
    const Case cases[] = {
        {WinKeyEmulator::Mode::Normal, 9, "Com Open Failed"},
        {WinKeyEmulator::Mode::Silent, Port, "No Echo Response"},
        {WinKeyEmulator::Mode::WrongEcho, Port, "Echo Mismatch"},
        {WinKeyEmulator::Mode::NoOpenAnswer, Port, "No Open Response"},
    };
    WinKeyWindow& w = window();
    for (const Case& c : cases) {
        // The prompt is cleared for each case, so exactly one message must come from each failed
        // open.
        prompt().clear();
        keyer.setMode(c.mode);
        w.WinKeyComPort = c.port;
        w.cmdOpenWinkey->click();
        // Streaming the status names the case that failed.
        ASSERT_EQ(prompt().shown().size(), 1u) << c.status;
        EXPECT_EQ(prompt().shown()[0].title, QStringLiteral("Unable to establish connection with Winkey."));
        // A port that would not open says why; a keyer that did not answer
        // has no more to say than the message.
        const QString why = c.port == Port ? QString()
                                           : QStringLiteral("  Serial port 9 is not set up in serialports.txt: that "
                                                            "file, in the program folder, says which device each port "
                                                            "number is, one line each (9=/dev/ttyUSB0, for example).");
        EXPECT_EQ(prompt().shown()[0].text,
                  QStringLiteral("Unable to establish connection with WinKey on com port %1.  Please check to make "
                                 "sure that you have specified the correct port and that the Winkey device is "
                                 "properly connected.")
                          .arg(c.port) +
                      why);
        EXPECT_EQ(w.lblOpenStatus->text(), QLatin1String(c.status));
        EXPECT_EQ(w.lblVersion->text(), QStringLiteral("Version #"));
        EXPECT_EQ(keying().WinKeyOpen, 0);
    }
}

TEST_F(WinKeyWindowTest, AnOpenRefusedBecauseTheRigHoldsThePortSaysSoAndLeavesTheRigItsPort)
{
    radio::RigPort rig(fx.state.hardware);
    QString error;
    // The rig opens port 4 first, so the WinKey must find the port taken and report which
    // interface holds it.
    ASSERT_TRUE(rig.open(Port, QStringLiteral("4800,N,8,2"), false, error)) << error.toStdString();
    WinKeyWindow& w = window();
    w.WinKeyComPort = Port;
    w.cmdOpenWinkey->click();
    ASSERT_EQ(prompt().shown().size(), 1u);
    EXPECT_EQ(prompt().shown()[0].text,
              QStringLiteral("Unable to establish connection with WinKey on com port 4.  Please check to make sure "
                             "that you have specified the correct port and that the Winkey device is properly "
                             "connected.  Serial port 4 is in use by the rig interface."));
    EXPECT_EQ(w.lblOpenStatus->text(), QStringLiteral("Com Open Failed"));
    EXPECT_EQ(keying().WinKeyOpen, 0);
    // The failed WinKey open must not close the rig's port, and the emulator must receive nothing.
    EXPECT_TRUE(rig.isOpen());
    EXPECT_TRUE(keyer.pty().received().isEmpty());
}

TEST_F(WinKeyWindowTest, TheBoxesSendValidValuesAndFallBackOnTextThatIsNoNumber)
{
    WinKeyWindow& w = show();
    openKeyer();
    // A ratio of 50 on the keyer shows that the settings sent on open have arrived.
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.ratio == 50; }, 2000));

    struct Case {
        QLineEdit* WinKeyWindow::*box;
        const char* typed;
        const char* shown;  // the text after leaving the box
        int sent;           // the keyer's value afterwards
    };
    // Values the box refuses are not sent at all: "31" leaves the keyer at the 40 it had, and
    // "68", "" and "nan" leave it at 66, while the empty and non-numeric entries are replaced with
    // "50" in the box.
    const Case cases[] = {
        // 32 and 67 are sent; the keyer's own range is 33 to 66.
        {&WinKeyWindow::txtRatio, "32", "32", 33},   {&WinKeyWindow::txtRatio, "40", "40", 40},
        {&WinKeyWindow::txtRatio, "31", "31", 40},
        {&WinKeyWindow::txtRatio, "67", "67", 66},   {&WinKeyWindow::txtRatio, "68", "68", 66},
        {&WinKeyWindow::txtRatio, "", "50", 66},     {&WinKeyWindow::txtRatio, "nan", "50", 66},
        {&WinKeyWindow::txtWeight, "40", "40", 40},  {&WinKeyWindow::txtWeight, "", "50", 40},
    };
    // A pointer to a member picks the box, and the same pointer picks which of the keyer's fields
    // to compare.
    auto keyerValue = [this](QLineEdit* WinKeyWindow::*box) {
        const auto s = keyer.state();
        return box == &WinKeyWindow::txtRatio ? s.ratio : s.weight;
    };
    for (const Case& c : cases) {
        // Leaving the box is what applies the text, so each value is typed in and then focus moves
        // to the typing box.
        enterAndLeave(w.*c.box, QLatin1String(c.typed));
        EXPECT_EQ((w.*c.box)->text(), QLatin1String(c.shown)) << c.typed;
        // A status request is answered after everything sent before it.
        EXPECT_TRUE(keyer.waitFor([&](const auto&) { return keyerValue(c.box) == c.sent; }, 5000))
            << c.typed << ": the keyer has " << keyerValue(c.box);
    }

    // Lead-in and tail go together; an empty tail makes the lead-in "0".
    enterAndLeave(w.txtLeadIn, QStringLiteral("3"));
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.leadIn == 3 && s.tail == 0; }, 2000));
    enterAndLeave(w.txtTail, QStringLiteral("7"));
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.leadIn == 3 && s.tail == 7; }, 2000));
    // setText alone runs no leave check, so the tail becomes empty without anything being sent.
    w.txtTail->setText(QString());
    enterAndLeave(w.txtLeadIn, QStringLiteral("9"));
    // With the tail empty, leaving the lead-in resets it to "0" and sends nothing, which is why
    // the keyer still has 3 after 100 ms.
    EXPECT_EQ(w.txtLeadIn->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtTail->text(), QString());
    platform::waitMs(100);
    EXPECT_EQ(keyer.state().leadIn, 3);
}

TEST_F(WinKeyWindowTest, TheSpeedBoxShowsTheSpeedTheKeyerHas)
{
    WinKeyWindow& w = show();
    openKeyer();
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.wpm == 22; }, 2000));

    // Typed, then what the box shows once left and the keyer's speed: a
    // speed refused leaves the box at the speed the keyer keeps.
    const struct {
        const char* typed;
        const char* shown;
        int keyer;
    } cases[] = {
        {"35", "35", 35}, {"100", "35", 35}, {"", "35", 35},   {"250", "35", 35},
        {"99", "99", 99}, {"040", "40", 40}, {"3", "5", 5}, {"0", "5", 5},
    };
    for (const auto& c : cases) {
        enterAndLeave(w.txtWKWPM, QLatin1String(c.typed));
        EXPECT_EQ(w.txtWKWPM->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_TRUE(keyer.waitFor([&](const auto& s) { return s.wpm == c.keyer; }, 5000))
            << c.typed << ": the keyer has " << keyer.state().wpm;
    }

    // The CW window's speed reaches the keyer, and the box shows it; an
    // option chosen afterwards sends that speed again, not an older one.
    support->setKeyerSpeed(31);
    // setKeyerSpeed updates the box straight away, without any leave event.
    EXPECT_EQ(w.txtWKWPM->text(), QStringLiteral("31"));
    w.optIambicA->click();
    // Choosing optIambicA sends the settings again with mode 16, and they must carry 31, the speed
    // that setKeyerSpeed gave.
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.mode == 16; }, 2000));
    EXPECT_EQ(keyer.state().wpm, 31);

    // With the keyer closed the box holds the speed it is given when it opens.
    w.cmdCloseWinkey->click();
    // While the keyer is closed, 27 is accepted into the box and 120 is refused, so the box falls
    // back to 27.
    enterAndLeave(w.txtWKWPM, QStringLiteral("27"));
    enterAndLeave(w.txtWKWPM, QStringLiteral("120"));
    EXPECT_EQ(w.txtWKWPM->text(), QStringLiteral("27"));
    openKeyer();
    // When the keyer opens, it gets the speed in the box, not the 31 it had before it was closed.
    EXPECT_TRUE(keyer.waitFor([](const auto& s) { return s.wpm == 27; }, 2000));
    EXPECT_EQ(w.txtWKWPM->text(), QStringLiteral("27"));
}

TEST_F(WinKeyWindowTest, APortAbove255StaysInTheBoxAndSetsPortZero)
{
    WinKeyWindow& w = show();
    // "300" stays in the box, but the port used becomes 0.
    enterAndLeave(w.txtWKComPort, QStringLiteral("300"));
    EXPECT_EQ(w.txtWKComPort->text(), QStringLiteral("300"));
    EXPECT_EQ(w.WinKeyComPort, 0);
    // A dash is no number, so the box is reset to "0".
    enterAndLeave(w.txtWKComPort, QStringLiteral("-"));
    EXPECT_EQ(w.txtWKComPort->text(), QStringLiteral("0"));
    enterAndLeave(w.txtWKComPort, QStringLiteral("12"));
    EXPECT_EQ(w.WinKeyComPort, 12);
    enterAndLeave(w.txtWKComPort, QStringLiteral("300"));
    w.cmdDone->click();
    // Done saves the port actually used, 0, and not the "300" that the box shows.
    EXPECT_TRUE(testing_support::readBytes(wkFile()).startsWith("0\r\n"));
}

TEST_F(WinKeyWindowTest, TheSettingsBoxesTakeOnlyDigitsAndBackspace)
{
    WinKeyWindow& w = show();
    w.txtRatio->clear();
    w.txtRatio->setFocus();
    // Letters, the minus sign and the point are dropped as they are typed, leaving only the
    // digits.
    QTest::keyClicks(w.txtRatio, "4a-5.");
    EXPECT_EQ(w.txtRatio->text(), QStringLiteral("45"));
    QTest::keyClick(w.txtRatio, Qt::Key_Backspace);
    EXPECT_EQ(w.txtRatio->text(), QStringLiteral("4"));
}

TEST_F(WinKeyWindowTest, APinOrModeChoiceWhileOpenResendsEverySetting)
{
    WinKeyWindow& w = show();
    // While the keyer is closed, the choice only changes WinKeyPinConfig to 4, and the first open
    // sends it.
    w.optKey5Off3Out->click();  // closed: only remembered
    EXPECT_EQ(w.WinKeyPinConfig, 4);
    openKeyer();
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.pinConfig == 4 && s.mode == 0; }, 2000));
    // The weight is changed without leaving the box, yet optBug sends every box's current value,
    // so 70 arrives together with mode 48.
    w.txtWeight->setText(QStringLiteral("70"));
    w.optBug->click();
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.mode == 48; }, 2000));
    EXPECT_EQ(keyer.state().weight, 70);
    EXPECT_EQ(keyer.state().pinConfig, 4);
    w.cmdDone->click();
    // The pin and mode lines written on Done reflect the last choices, 4 and 48.
    EXPECT_TRUE(testing_support::readBytes(wkFile()).endsWith("4\r\n48\r\n"));
}

TEST_F(WinKeyWindowTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    WinKeyWindow& w = show();
    // Pointing the user data folder at a folder that does not exist makes the write fail; the
    // window still hides, and the failure is reported with a prompt.
    fx.state.folders.UserDataFolder = fx.path(QStringLiteral("no such folder"));
    w.cmdDone->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompt().anyShownWithTitle(QStringLiteral("Unable to write file.")));
}

TEST_F(WinKeyWindowTest, TheTitleBarCloseAndEscHideTheWindowWithTheKeyerLeftOpen)
{
    WinKeyWindow& w = show();
    openKeyer();
    // Escape in a box leaves the window open.
    QTest::keyClick(w.txtWeight, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // The title bar close only hides the window, so the keyer stays open with version 23.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(keying().WinKeyOpen, 23);
    EXPECT_TRUE(support->keyer().isOpen());
}

}  // namespace
