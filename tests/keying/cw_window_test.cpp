// The CW window's settings: what it shows without cw.txt, what Done writes
// and a restart reads back, and the input rules of its boxes.

#include "cw_fixture.h"

#include "keying/cw_sender.h"
#include "keying/winkey_window.h"
#include "keying/keyer_settings.h"
#include "keying/morse.h"
#include "keying/winkey_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::CwFixture;

namespace {

// Reads a key under the "Settings" section of the fixture's registry, passing "absent" as the
// default, so a test can tell a value that was never stored from one that was stored empty.
QString registryValue(CwFixture& f, const char* key)
{
    return f.fx.state.services.registry.readSetting(QStringLiteral("Settings"), QLatin1String(key), QStringLiteral("absent"));
}

// Gives the box the focus and then moves it to the next widget, processing events after each step
// so the box's focus-in and lost-focus handlers really run; the tests use this to apply the rules
// a box checks only when it is left.
void leave(QLineEdit* box, QWidget* next)
{
    box->setFocus();
    QApplication::processEvents();
    next->setFocus();
    QApplication::processEvents();
}

}  // namespace

TEST(CwWindow, WithoutSettingsFileShowsTheDesignValues)
{
    CwFixture f;
    // Replaces whatever settings the fixture holds with default-constructed ones, so the window
    // shows only its own starting values.
    f.fx.state.cwSettings = keying::CwWindowSettings{};
    CwWindow& w = f.cw();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CW String Selections"));
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("13"));
    EXPECT_EQ(w.serialPortBox->text(), QStringLiteral("0"));
    EXPECT_EQ(w.parallelAddressBox->text(), QStringLiteral("&H378"));
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtCWLoop->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.showTextOnMainCheck->isChecked());
    EXPECT_TRUE(w.keyLineNone->isChecked());
    EXPECT_TRUE(w.optTimer->isChecked());
    EXPECT_FALSE(w.txtLoop->isEnabled());
    // Index 8 is the ninth and last of the F1 to F9 boxes.
    EXPECT_TRUE(w.messageBoxesF1ToF9[8]->text().isEmpty());
    // With no keying line chosen, the WinKey configuration button stays hidden; it appears once
    // WinKey is the chosen line.
    EXPECT_TRUE(w.cmdConfWinkey->isHidden());
}

TEST(CwWindow, DoneWritesEverySettingAndARestartFindsThemBack)
{
    // Declared outside the inner block so the written bytes and the registry value outlive the
    // first fixture; the second fixture below then plays the next run of the program.
    QByteArray written;
    QString registryTiming;
    {
        CwFixture f;
        // A file the operator made with capitals: Done rewrites that one.
        testing_support::writeLines(f.fx.path(QStringLiteral("CW.txt")), {QStringLiteral("\"OLD\"")});
        CwWindow& w = f.cw();
        w.messageBoxesF1ToF9[0]->setText(QStringLiteral("CQ TEST $"));
        w.messageBoxesF1ToF9[1]->setText(QStringLiteral("$ 5NN #"));
        w.messageBoxF10->setText(QStringLiteral("F10 TEXT"));
        w.messageBoxF11->setText(QStringLiteral("F11, WITH COMMA"));
        w.serialPortBox->setText(QStringLiteral("4"));
        w.speedBox->setText(QStringLiteral("28"));
        w.txtSpace->setText(QStringLiteral("2"));
        w.parallelAddressBox->setText(QStringLiteral("&H278"));
        w.showTextOnMainCheck->setChecked(false);
        w.txtCWLoop->setText(QStringLiteral("3.5"));
        // The loop box's value is taken when the box loses focus, so it is left here before Done;
        // the restart later finds a repeat interval of 3500 ms from it.
        leave(w.txtCWLoop, w.messageBoxesF1ToF9[0]);
        // DTR is keying option 2: the unquoted 2 in the written file and the restart's
        // CWKeyingOption both show it.
        w.keyLineDtr->click();
        w.optSleep->click();
        w.show();
        w.doneButton->click();
        EXPECT_FALSE(w.isVisible());
        // Lists the folder's files matching cw.txt in any letter case: exactly one, the operator's
        // CW.txt, must be left after Done.
        const QStringList cwFiles = QDir(f.fx.path(QStringLiteral("."))).entryList(QDir::Files).filter(
            QRegularExpression(QStringLiteral("^cw\\.txt$"), QRegularExpression::CaseInsensitiveOption));
        EXPECT_EQ(cwFiles, QStringList{QStringLiteral("CW.txt")}) << "one settings file";
        written = testing_support::readBytes(f.fx.path(QStringLiteral("CW.txt")));
        registryTiming = registryValue(f, "UserCWSelection");
        // The loop offset also goes to the registry; with loop timing never chosen it is stored as
        // "0".
        EXPECT_EQ(registryValue(f, "UserCWLoopOffset"), QStringLiteral("0"));
    }
    // The layout of cw.txt: nine quoted message lines, then quoted serial port, speed, F10 and F11
    // texts and word space, the unquoted keying option, the quoted parallel address, an unquoted
    // show-text flag (0 because the box was unchecked) and the quoted loop seconds.
    EXPECT_EQ(written, QByteArray("\"CQ TEST $\"\r\n\"$ 5NN #\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                                  "\"\"\r\n\"4\"\r\n\"28\"\r\n\"F10 TEXT\"\r\n\"F11, WITH COMMA\"\r\n\"2\"\r\n"
                                  "2\r\n\"&H278\"\r\n0\r\n\"3.5\"\r\n"));
    // The timing method is not in cw.txt; Sleep was written to the registry.
    EXPECT_EQ(registryTiming, QStringLiteral("Sleep"));

    // The next run: the setup window reads the file, the window shows it.
    CwFixture g;
    testing_support::writeBytes(g.fx.path(QStringLiteral("CW.txt")), written);
    g.fx.state.cwSettings = keying::CwWindowSettings{};
    // Loads by the lower-case name while the file written is CW.txt, as the setup window would on
    // the next run.
    keying::loadCwSettings(g.fx.state.folders.programFile(QStringLiteral("cw.txt")), g.fx.state.cwSettings,
                           g.fx.state.keying.CWKeyingOption);
    CwWindow& w = g.cw();
    EXPECT_EQ(w.messageBoxesF1ToF9[1]->text(), QStringLiteral("$ 5NN #"));
    EXPECT_EQ(w.messageBoxF11->text(), QStringLiteral("F11, WITH COMMA"));
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("28"));
    EXPECT_FALSE(w.showTextOnMainCheck->isChecked());
    EXPECT_TRUE(w.keyLineDtr->isChecked());
    EXPECT_EQ(g.fx.state.keying.CWKeyingOption, 2);
    // 3.5 seconds read from the file becomes 3.5 × 1000 = 3500 ms on the repeat timer.
    EXPECT_EQ(w.tmrRepeat->interval(), 3500);
}

// The timing method and loop count go to the registry file: when it
// cannot be written, Done says so and names it.
TEST(CwWindow, DoneNamesARegistryFileThatCannotBeWritten)
{
    CwFixture f;
    platform::Registry& registry = f.fx.state.services.registry;
    // Storing a first value makes sure registry.ini exists before its permissions are changed.
    ASSERT_TRUE(registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Timer")));
    const QString file = f.fx.fakes.registryDir.filePath(QStringLiteral("registry.ini"));
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    CwWindow& w = f.cw();
    w.optSleep->click();
    w.show();
    w.doneButton->click();
    // Write permission is restored before the assertions, so an ASSERT that fails and returns
    // still leaves the file writable.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("File Error")));
    const QString shown = f.fx.fakes.prompt.shown().back().text;
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file) + QStringLiteral(" is read-only"))) << shown.toStdString();
    // The failed save changed nothing: the earlier "Timer" is still stored.
    EXPECT_EQ(registryValue(f, "UserCWSelection"), QStringLiteral("Timer"));
}

TEST(CwWindow, TimingMethodComesFromTheRegistryByExactName)
{
    // Only the exact spelling "Sleep" selects sleep timing; "sleep" in lower case falls back to
    // the timer, as "Timer" does.
    for (const auto& [value, timer, sleep] : {std::tuple{"Sleep", false, true}, std::tuple{"sleep", true, false},
                                              std::tuple{"Timer", true, false}}) {
        CwFixture f;
        f.fx.state.services.registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"),
                                                 QLatin1String(value));
        CwWindow& w = f.cw();
        // Loading the window only reads the value: it is still stored as written, spelling
        // included.
        EXPECT_EQ(registryValue(f, "UserCWSelection"), QLatin1String(value));
        EXPECT_EQ(w.optTimer->isChecked(), timer) << value;
        EXPECT_EQ(w.optSleep->isChecked(), sleep) << value;
    }
}

TEST(CwWindow, EachSetOfOptionsIsOneGroupMadeOnce)
{
    CwFixture f;
    CwWindow& w = f.cw();
    const auto groups = w.findChildren<QButtonGroup*>();
    // Exactly two button groups among the window's children; a second load that made its groups
    // again would show up here as more.
    ASSERT_EQ(groups.size(), 2);
    QButtonGroup* keying = w.keyLineNone->group();
    QButtonGroup* timing = w.optTimer->group();
    ASSERT_TRUE(keying && timing && keying != timing);
    EXPECT_EQ(keying->buttons().size(), 5);
    // The timing group holds the three timing choices; the timer, sleep and loop buttons are the
    // ones seen in these tests.
    EXPECT_EQ(timing->buttons().size(), 3);
}

TEST(CwWindow, ChoosingLoopCalibratesOnce)
{
    CwFixture f;
    CwWindow& w = f.cw();
    // Choosing loop timing measures the machine once and shows the count in the now-enabled loop
    // box.
    w.optLoop->click();
    EXPECT_TRUE(w.txtLoop->isEnabled());
    EXPECT_GT(w.loopsPer60ms(), 0);
    EXPECT_EQ(w.txtLoop->text().toDouble(), w.loopsPer60ms());
    w.txtLoop->setText(QStringLiteral("1000"));
    w.cmdLoopFaster->click();
    // From 1000, Faster gives 900, and the box and loopsPer60ms agree; Slower then brings it back
    // to 1000.
    EXPECT_EQ(w.txtLoop->text(), QStringLiteral("900"));
    EXPECT_EQ(w.loopsPer60ms(), 900);
    w.cmdLoopSlower->click();
    EXPECT_EQ(w.txtLoop->text(), QStringLiteral("1000"));
    w.optTimer->click();
    // Leaving loop timing disables its step buttons again.
    EXPECT_FALSE(w.cmdLoopFaster->isEnabled());
}

TEST(CwWindow, MessageBoxesTypeCapitalsAndDropDoubleQuotes)
{
    CwFixture f;
    CwWindow& w = f.cw();
    w.show();
    w.messageBoxesF1ToF9[2]->setFocus();
    // Typed letters become capitals and double quotes are dropped, since cw.txt keeps each message
    // inside double quotes.
    QTest::keyClicks(w.messageBoxesF1ToF9[2], QStringLiteral("cq \"de\" k"));
    EXPECT_EQ(w.messageBoxesF1ToF9[2]->text(), QStringLiteral("CQ DE K"));
    // Text set from code passes the same filter, so a quote cannot reach a message box by any
    // route.
    w.messageBoxF10->setText(QStringLiteral("PASTED \"QUOTE\""));
    EXPECT_EQ(w.messageBoxF10->text(), QStringLiteral("PASTED QUOTE"));
}

TEST(CwWindow, PastesKeepWhatTypingWould)
{
    CwFixture f;
    CwWindow& w = f.cw();
    w.show();
    const std::pair<QLineEdit*, const char*> cases[] = {
        {w.messageBoxesF1ToF9[0], "cq \"de\"\r\nk6abc\t^"},
        {w.speedBox, "2 5\r\n wpm"},
        {w.txtSpace, "-8\n"},
    };
    // What each box keeps: line breaks and the tab vanish from the message, so "DE" and "K6ABC"
    // join; the speed box keeps only digits; the word space box keeps the minus sign.
    const char* const kept[] = {"CQ DEK6ABC^", "25", "-8"};
    // Shift+Insert, and Ctrl+V, whose control character the digits-only
    // boxes' typing rules would drop.
    for (const QKeyCombination pasteKey : {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert),
                                           QKeyCombination(Qt::ControlModifier, Qt::Key_V)}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            QLineEdit* box = cases[i].first;
            SCOPED_TRACE(box->objectName().toStdString());
            QApplication::clipboard()->setText(QString::fromLatin1(cases[i].second));
            box->setFocus();
            // Selecting everything first makes the paste replace the box's text rather than insert
            // into it.
            box->selectAll();
            QTest::keyClick(box, pasteKey.key(), pasteKey.keyboardModifiers());
            EXPECT_EQ(box->text(), QString::fromLatin1(kept[i]));
        }
    }
}

// The parallel port's address box took anything: tabs, line breaks,
// escapes and characters beyond Latin-1, which cw.txt stored as "?".
TEST(CwWindow, TheParallelAddressBoxTakesWhatAnAddressHolds)
{
    CwFixture f;
    CwWindow& w = f.cw();
    w.show();
    QLineEdit* box = w.parallelAddressBox;
    box->setFocus();
    box->selectAll();
    // Typed input is capitalised and the quote dropped: &h"2 becomes &H2.
    QTest::keyClicks(box, QStringLiteral("&h\"2"));
    EXPECT_EQ(box->text(), QStringLiteral("&H2"));
    QApplication::clipboard()->setText(QStringLiteral("7\t8\r\n\x1b\x7f\U0001F600\u0416"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Of the pasted tab, CR, LF, escape, delete, emoji and Cyrillic letter, only the digits 7 and
    // 8 are kept, giving &H278.
    EXPECT_EQ(box->text(), QStringLiteral("&H278"));
    w.doneButton->click();
    // Done writes the address as a quoted line of its own between the keying option and the
    // show-text flag.
    EXPECT_TRUE(testing_support::readBytes(f.fx.path(QStringLiteral("cw.txt"))).contains("\r\n\"&H278\"\r\n"));
}

// Done with the focus in a box, then the window destroyed with the
// program: the toolkit takes the focus from each dying box, and its
// lost-focus handler ran on a window already half destroyed.
TEST(CwWindow, DestroyedWithTheFocusInABoxRunsNoHandlerOnIt)
{
    // Nothing is asserted: the test passes if closing with Done and destroying the window with the
    // fixture does not crash.
    CwFixture f;
    CwWindow& w = f.cw();
    w.show();
    w.parallelAddressBox->setFocus();
    // A key press makes sure the address box really holds the focus when Done is clicked.
    QTest::keyClick(w.parallelAddressBox, Qt::Key_End);
    w.doneButton->click();
}

TEST(CwWindow, NumberBoxesFollowTheirRules)
{
    CwFixture f;
    CwWindow& w = f.cw();
    w.show();
    QApplication::processEvents();

    w.txtSpace->setFocus();
    w.txtSpace->clear();
    QTest::keyClicks(w.txtSpace, QStringLiteral("-"));
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("-"));
    QTest::keyClicks(w.txtSpace, QStringLiteral("9"));
    // Typing 9 after the minus sign gives -8, so the box stops the word space at -8 even before it
    // is left.
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("-8"));
    w.txtSpace->setText(QStringLiteral("-"));
    leave(w.txtSpace, w.messageBoxesF1ToF9[0]);
    // A lone minus sign is allowed while typing, but leaving the box with it turns it into 0.
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("0"));

    w.speedBox->setFocus();
    w.speedBox->clear();
    QTest::keyClicks(w.speedBox, QStringLiteral("2a5"));
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("25"));

    struct Case {
        const char* typed;
        const char* shown;
        int interval;
    } cases[] = {{"59.9", "59.9", 59900}, {"60", "0", 0}, {"abc", "0", 0}, {"5", "5", 5000}};
    for (const Case& c : cases) {
        w.txtCWLoop->setText(QLatin1String(c.typed));
        leave(w.txtCWLoop, w.messageBoxesF1ToF9[0]);
        EXPECT_EQ(w.txtCWLoop->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(w.tmrRepeat->interval(), c.interval) << c.typed;
    }
}

TEST(CwWindow, AWordSpaceOrLoopCountOfAnyDigitsIsBoundedBeforeItIsKeyed)
{
    CwFixture f;
    // Twenty digits, far beyond an int, as if read from cw.txt.
    f.fx.state.cwSettings.txtSpace = QStringLiteral("99999999999999999999");
    CwWindow& w = f.cw();
    EXPECT_EQ(w.txtSpace->text(), QString::number(keying::MaxWordSpace)) << "as read from cw.txt";
    w.show();
    // 2147483648 is one more than the largest 32-bit int, and is still bounded to MaxWordSpace.
    QApplication::clipboard()->setText(QStringLiteral("2147483648"));
    w.txtSpace->setFocus();
    w.txtSpace->selectAll();
    QTest::keyClick(w.txtSpace, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.txtSpace->text(), QString::number(keying::MaxWordSpace)) << "as pasted";
    // At the upper bound, More space leaves the value where it is.
    w.moreSpaceButton->click();
    EXPECT_EQ(w.txtSpace->text(), QString::number(keying::MaxWordSpace));

    // A loop count beyond any machine's, typed or in the registry, is not
    // taken; nor is one that is no finite number.
    w.txtLoop->setText(QStringLiteral("1000"));
    w.txtLoop->setText(QStringLiteral("99999999999999999999"));
    // A count too large to be real is refused, and the last good count, 1000, stays.
    EXPECT_EQ(w.loopsPer60ms(), 1000);
    // Setting 0 first makes a refused value show up as the count staying 0.
    w.txtLoop->setText(QStringLiteral("0"));
    f.fx.state.services.registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset"),
                                             QStringLiteral("inf"));
    // Reloading with "inf" in the registry takes no loop count from it.
    w.onLoad();
    EXPECT_EQ(w.loopsPer60ms(), 0);
    EXPECT_EQ(w.txtLoop->text(), QStringLiteral("0"));
}

TEST(CwWindow, SpeedStaysWithinTheKeyableRange)
{
    CwFixture f;
    CwWindow& w = f.cw();
    w.speedBox->setText(QStringLiteral("98"));
    w.fasterButton->click();
    w.fasterButton->click();
    // The step buttons keep the speed within 5 to 99: two clicks from 98 stop at 99, two from 6
    // stop at 5.
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("99"));
    w.speedBox->setText(QStringLiteral("6"));
    w.slowerButton->click();
    w.slowerButton->click();
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("5"));
    w.speedBox->setText(QStringLiteral("x"));
    w.fasterButton->click();
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("x")) << "a box without a number is left alone";
    w.show();
    w.speedBox->setText(QStringLiteral("0"));
    leave(w.speedBox, w.messageBoxesF1ToF9[0]);
    // A speed of 0 is raised to 5 when the box is left.
    EXPECT_EQ(w.speedBox->text(), QStringLiteral("5"));
    w.lessSpaceButton->click();
    // The word space starts at 0, so Less space gives -1 and two clicks of More space give 1.
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("-1"));
    w.moreSpaceButton->click();
    w.moreSpaceButton->click();
    EXPECT_EQ(w.txtSpace->text(), QStringLiteral("1"));
}

TEST(CwWindow, MainWindowArrowsChangeTheSpeedAndShowIt)
{
    CwFixture f;
    f.open();
    f.cw().speedBox->setText(QStringLiteral("20"));
    f.usePrinter();
    // The up arrow in the main window raises the CW window's speed by one and shows it in the
    // dialog line as "21 WPM".
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.cw().speedBox->text(), QStringLiteral("21"));
    EXPECT_EQ(f.window->lblDialog->text(), QStringLiteral("21 WPM"));
    f.key(Qt::Key_Down);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.window->lblDialog->text(), QStringLiteral("19 WPM"));
}

TEST(CwWindow, ASpeedReadOutsideTheRangeIsShownAsKeyedAndTheArrowsStepFromIt)
{
    // cw.txt holding 0 is keyed at 5 WPM, 150 at 99: the box and the main
    // window's dialog line show that speed, and the arrows step from it.
    struct Case {
        const char* inFile;
        const char* loaded;
        Qt::Key arrow;
        const char* after;
    };
    const Case cases[] = {{"0", "5", Qt::Key_Up, "6"},
                          {"0", "5", Qt::Key_Down, "5"},
                          {"150", "99", Qt::Key_Down, "98"},
                          {"150", "99", Qt::Key_Up, "99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inFile) + (c.arrow == Qt::Key_Up ? " up" : " down"));
        CwFixture f;
        QByteArray file;
        for (int i = 0; i < 9; ++i)
            file += "\"\"\r\n";
        // After nine empty message lines: serial port, the case's speed, empty F10 and F11 texts,
        // word space 0, keying option 3, address, show-text flag 1 and loop seconds 0.
        file += "\"0\"\r\n\"" + QByteArray(c.inFile) + "\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n3\r\n\"&H378\"\r\n1\r\n\"0\"\r\n";
        testing_support::writeBytes(f.fx.path(QStringLiteral("cw.txt")), file);
        f.fx.state.cwSettings = keying::CwWindowSettings{};
        keying::loadCwSettings(f.fx.state.folders.programFile(QStringLiteral("cw.txt")), f.fx.state.cwSettings,
                               f.fx.state.keying.CWKeyingOption);
        f.open();
        // The loaded speed is clamped into 5 to 99 and the box shows the clamped value.
        EXPECT_EQ(f.cw().speedBox->text(), QLatin1String(c.loaded));
        f.key(c.arrow);
        // The arrows step from the clamped value and stop at the bounds: down from 5 stays 5, up
        // from 99 stays 99.
        EXPECT_EQ(f.cw().speedBox->text(), QLatin1String(c.after));
        EXPECT_EQ(f.window->lblDialog->text(), QLatin1String(c.after) + QStringLiteral(" WPM"));
    }
}

TEST(CwWindow, ShortcutShowsTheWindowModeless)
{
    CwFixture f;
    f.open();
    QTest::keyClick(f.window->txtCall, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(f.cw().isVisible());
    // The Ctrl+C shortcut opens the window without typing anything into the call box.
    EXPECT_TRUE(f.window->txtCall->text().isEmpty());
}

namespace {

/// Stands in for the WinKey support: its window would read the CW window's
/// speed box when it loads, so each load notes what that box held, or that
/// no CW window was there yet.
struct SpeedReadingWinKey final : keying::WinKeyDriver {
    // Set by the test once the fixture exists; loadWindow reads the CW window through it.
    CwFixture* f = nullptr;
    QStringList loads;
    void transmitToKeyer() override {}
    bool keyerSending() override { return false; }
    void clearKeyerBuffer() override {}
    void setKeyerSpeed(int) override {}
    void loadWindow() override
    {
        // Records the speed box's text if the fixture's CW window already exists, or a marker when
        // it does not yet.
        loads << (f->keyer->existing() ? f->keyer->existing()->speedBox->text() : QStringLiteral("no CW window yet"));
    }
    void showWindowModally() override {}
};

}  // namespace

TEST(CwWindow, WinKeyChosenInTheSettingsLoadsItsWindowOnceTheCwWindowHasLoaded)
{
    // Declared before the fixture so it is destroyed after it.
    SpeedReadingWinKey winKey;  // outlives the fixture, which may still reach it
    CwFixture f;
    winKey.f = &f;
    f.fx.state.keying.winKey = &winKey;
    // Button 5 is the WinKey line: the keying option read back below is WinKeyOption.
    f.fx.state.cwSettings.keyingOptionButton = 5;
    f.fx.state.cwSettings.speed = QStringLiteral("27");
    CwWindow& w = f.cw();
    // Loaded at once, not one event later, and only with a whole CW window.
    EXPECT_EQ(winKey.loads, QStringList{QStringLiteral("27")});
    EXPECT_EQ(f.fx.state.keying.CWKeyingOption, keying::CwSender::WinKeyOption);
    EXPECT_FALSE(w.cmdConfWinkey->isHidden());
    // Another use of the window does not load it again; a click does.
    (void)f.cw();
    // Choosing another line and then WinKey again loads the WinKey window a second time, with the
    // same speed.
    w.keyLineRts->click();
    w.keyLineWinKey->click();
    EXPECT_EQ(winKey.loads, (QStringList{QStringLiteral("27"), QStringLiteral("27")}));
}

TEST(CwWindow, TheInstalledWinKeyWindowTakesTheSpeedOfTheCwWindowThatChoseIt)
{
    CwFixture f;
    keying::WinKeySupport* const support = &f.installWinKey();
    f.fx.state.cwSettings.keyingOptionButton = 5;
    f.fx.state.cwSettings.speed = QStringLiteral("27");
    (void)f.cw();
    ASSERT_NE(support->existing(), nullptr);
    // The WinKey window is made and loaded but not shown.
    EXPECT_FALSE(support->existing()->isVisible());
    // Its speed field takes the 27 from the CW window that chose WinKey.
    EXPECT_EQ(support->existing()->txtWKWPM->text(), QStringLiteral("27"));
}
