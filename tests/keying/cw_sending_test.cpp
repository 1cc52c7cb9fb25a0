// Sending from the main window's keys through the CW window and the keying
// thread onto the parallel port's control register (recorded, no device):
// the element pattern, "!" logging, Esc, a new function key, the repeat,
// closing while sending, the port report and code practice. The keying
// thread keys while the window goes on: a test waits for the sending's end
// (bounded) before it looks at what was keyed.

#include "cw_fixture.h"

#include "keying/code_practice_window.h"
#include "keying/morse.h"
#include "platform/events.h"
#include "platform/registry.h"
#include "support/pty_peer.h"
#include "support/when_true.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using testing_support::CwFixture;

namespace {

/// The key-down edges a text keys.
int downsOf(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += static_cast<int>(keying::morseUnits(c).split(QLatin1Char('0'), Qt::SkipEmptyParts).size());
    return n;
}

/// A message of one-element characters long enough that the window's
/// thread acts in the middle of it however busy the machine is: each "E"
/// is one key-down.
const QString Es(40, QLatin1Char('E'));

void setMessage(CwFixture& f, int index, const QString& text)
{
    if (index < 9)
        f.cw().messageBoxesF1ToF9[static_cast<std::size_t>(index)]->setText(text);
}

}  // namespace

TEST(CwSending, FunctionKeyKeysTheMessageWithMorseTiming)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 0, QStringLiteral("TE"));
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(f.controlValues(), (std::vector<int>{3, 2, 3, 2}));
    const auto& e = f.recorder.events();
    ASSERT_GE(e.size(), 4u);
    // 99 WPM: 12.12 ms units; T is down 3 units, then 3 up before E.
    const double unit = keying::unitMs(99);
    const double tDown = static_cast<double>(e[1].monotonicNs - e[0].monotonicNs) / 1e6;
    const double gap = static_cast<double>(e[2].monotonicNs - e[1].monotonicNs) / 1e6;
    // Never cut short by more than half a unit, however busy the machine.
    EXPECT_GE(tDown, 2.5 * unit - 0.5);
    EXPECT_GE(gap, 2.5 * unit - 0.5);
    EXPECT_EQ(e[0].device.toUpper(), QStringLiteral("&H378")) << "the default address";
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
    EXPECT_TRUE(f.window->lblDialog->text().isEmpty());
}

TEST(CwSending, ABusyWindowDoesNotDelayTheKeying)
{
    // Events that take a while (a redraw, a spot arriving) run on the
    // window's thread while the keying thread keys: the characters still
    // follow one another on the message's timeline. Judged by cause, not
    // speed: the window's thread is held busy, letting no event run, from
    // the key on, and the message is keyed whole meanwhile, which it could
    // not be if any edge waited for the window's thread.
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 0, QStringLiteral("EEEE"));
    f.key(Qt::Key_F1);
    QElapsedTimer held;
    held.start();
    while (f.keyDowns() < 4 && held.elapsed() < 10000)
        platform::waitMs(1);
    EXPECT_EQ(f.keyDowns(), 4) << "the keying waited for the window's thread";
    ASSERT_TRUE(f.waitSent());
    std::vector<std::int64_t> downs;
    for (const auto& e : f.recorder.events())
        if (e.kind == platform::LineEvent::Kind::ParallelControl && e.value == 3)
            downs.push_back(e.monotonicNs);
    ASSERT_EQ(downs.size(), 4u);
    // Never cut short either: "E" is one unit down and three up, and a
    // busy machine can only make that longer.
    const double unit = keying::unitMs(99);
    for (std::size_t i = 1; i < downs.size(); ++i)
        EXPECT_GE(static_cast<double>(downs[i] - downs[i - 1]) / 1e6, 4 * unit - 0.5 * unit) << "key-down " << i;
}

TEST(CwSending, WordSpacesAndProsignsAreKeyed)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    f.cw().txtSpace->setText(QStringLiteral("-8"));
    setMessage(f, 0, QStringLiteral("E E[("));
    const std::int64_t t0 = platform::monotonicNs();
    f.keyAndWait(Qt::Key_F1);
    const double elapsed = static_cast<double>(platform::monotonicNs() - t0) / 1e6;
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("EE[")));
    // E, E and AR: 4 + 4 + 16 units; the blank keys nothing at -8 and "(" takes no time.
    EXPECT_GE(elapsed, 24 * keying::unitMs(99) - 1);
    EXPECT_LT(elapsed, 32 * keying::unitMs(99) + 200);
}

TEST(CwSending, ExclamationLogsTheContactWhenTheSenderReachesIt)
{
    CwFixture f;
    OutOfStateWindow& w = f.open();
    f.usePrinter();
    setMessage(f, 1, QStringLiteral("TU #!"));
    // An empty call box: keyed in full, nothing logged.
    f.keyAndWait(Qt::Key_F2);
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("TU 1")));
    EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 0);

    f.recorder.clear();
    f.type(QStringLiteral("k6abc5"));
    f.type(QStringLiteral("ala"));
    f.keyAndWait(Qt::Key_F2);
    EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 1);
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("TU 1")));
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_EQ(w.nextSerialLabel->text(), QStringLiteral("002"));
}

// A function key whose message ends in "!" logs the contact that stood in
// the boxes when it was pressed. What the operator types while the message
// is keyed is the next contact: it waits, and goes to the call box once the
// "!" has logged; the window's own keys still act at once (Up, the speed).
TEST(CwSending, KeysTypedBeforeTheExclamationIsReachedGoToTheNextContact)
{
    for (const bool inState : {true, false}) {
        SCOPED_TRACE(inState ? "in-state" : "out-of-state");
        CwFixture f;
        MainWindowBase& w = inState ? static_cast<MainWindowBase&>(f.openInState()) : f.open();
        f.usePrinter();
        f.cw().speedBox->setText(QStringLiteral("60"));
        setMessage(f, 3, QStringLiteral("$ # ^ !"));
        if (inState) {
            f.type(QStringLiteral("k5dd"));
            f.key(Qt::Key_Space);
            f.type(QStringLiteral("5"));
            f.key(Qt::Key_Space);
            f.type(QStringLiteral("tx"));
        } else {
            f.type(QStringLiteral("k6abc5ala"));
        }
        f.key(Qt::Key_F4);
        ASSERT_EQ(f.fx.state.keying.CWSendingFlag, 1) << "F4 returns while the message is keyed";
        f.type(QStringLiteral("k7f"));
        f.key(Qt::Key_Up);
        EXPECT_EQ(w.lblDialog->text(), QStringLiteral("61 WPM"));
        EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 0) << "nothing is logged before the \"!\"";
        ASSERT_TRUE(f.waitSent());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtCall->text() == QStringLiteral("K7F"); }, 3000))
            << w.txtCall->text().toStdString();
        ASSERT_EQ(f.fx.state.log.contacts.contactCount(), 1);
        const auto r = f.fx.state.log.contacts.record(1).toRecord();
        EXPECT_EQ(r.LogCall, inState ? QStringLiteral("K5DD") : QStringLiteral("K6ABC"));
        EXPECT_EQ(r.LogSerialRcvd, QStringLiteral("5"));
        if (inState)
            EXPECT_EQ(r.LogSPC, QStringLiteral("TX"));
        else
            EXPECT_EQ(r.LogCountyRcvd, QStringLiteral("Alameda"));
        EXPECT_TRUE(w.txtCall->hasFocus());
    }
}

// Esc stops the message before its "!" at once: nothing is logged, and what
// was typed meanwhile goes on into the box it was typed in.
TEST(CwSending, EscBeforeTheExclamationStopsAtOnceAndTheKeysTypedGoToTheirBox)
{
    CwFixture f;
    MainWindowBase& w = f.openInState();
    f.usePrinter();
    f.cw().speedBox->setText(QStringLiteral("20"));
    setMessage(f, 3, Es + QStringLiteral("!"));
    f.type(QStringLiteral("k5dd"));
    f.key(Qt::Key_F4);
    f.type(QStringLiteral("xy"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K5DD"));
    f.key(Qt::Key_Escape);
    ASSERT_TRUE(f.waitSent(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtCall->text() == QStringLiteral("K5DDXY"); }, 3000))
        << w.txtCall->text().toStdString();
    EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 0);
    EXPECT_LT(f.keyDowns(), static_cast<int>(Es.size()));
}

TEST(CwSending, AContactEnteredWhileACqIsKeyedIsLoggedAtOnce)
{
    // The operator types the next call while the CQ goes out: the window
    // answers every key at once, and Enter logs the contact without waiting
    // for the CQ to end (at 20 WPM this one lasts ten seconds).
    CwFixture f;
    OutOfStateWindow& w = f.open();
    f.usePrinter();
    f.cw().speedBox->setText(QStringLiteral("20"));
    setMessage(f, 0, Es);
    f.key(Qt::Key_F1);
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 1) << "F1 returns while the message is keyed";
    f.type(QStringLiteral("k6abc5"));
    f.type(QStringLiteral("ala"));
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.fx.state.log.contacts.contactCount(), 1);
    EXPECT_TRUE(w.txtCall->text().isEmpty());
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 1) << "the CQ is still being keyed";
    EXPECT_LT(f.keyDowns(), static_cast<int>(Es.size()));
    f.key(Qt::Key_Escape);
    ASSERT_TRUE(f.waitSent());
    EXPECT_EQ(f.controlValues().back(), 2);
}

TEST(CwSending, CallAndReportWildcardsComeFromTheEntry)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 1, QStringLiteral("$ *"));
    f.type(QStringLiteral("k6t"));
    f.keyAndWait(Qt::Key_F2);
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("K6T 5NN")));
    EXPECT_EQ(f.fx.state.log.RstSentText, QStringLiteral("5NN"));
}

TEST(CwSending, EscStopsAfterTheCurrentCharacterWithTheLineUp)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 0, Es);
    f.atFirstKeyed([&f] { f.key(Qt::Key_Escape); });
    f.keyAndWait(Qt::Key_F1);
    // The character being keyed when Esc came is finished, no other.
    ASSERT_GE(f.downsAtFirstKeyed, 1);
    EXPECT_GE(f.keyDowns(), f.downsAtFirstKeyed);
    EXPECT_LE(f.keyDowns(), f.downsAtFirstKeyed + 1);
    EXPECT_EQ(f.controlValues().back(), 2);
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    EXPECT_TRUE(f.window->lblDialog->text().isEmpty());
}

TEST(CwSending, NewFunctionKeyCutsTheMessageBeingSent)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 0, Es);
    setMessage(f, 1, QStringLiteral("TU"));
    f.atFirstKeyed([&f] { f.key(Qt::Key_F2); });
    f.keyAndWait(Qt::Key_F1);
    // The "E" being keyed is finished, the rest of F1 dropped, then F2.
    const int ofF1 = f.keyDowns() - downsOf(QStringLiteral("TU"));
    EXPECT_GE(ofF1, f.downsAtFirstKeyed);
    EXPECT_LE(ofF1, f.downsAtFirstKeyed + 1);
    const std::vector<int> values = f.controlValues();
    ASSERT_GE(values.size(), 6u);
    EXPECT_EQ(std::vector<int>(values.end() - 6, values.end()), (std::vector<int>{3, 2, 3, 2, 3, 2}))
        << "T is one dash, U two dots and a dash";
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
}

TEST(CwSending, EscOrANewMessageInAGapKeysNothingMoreOfTheMessage)
{
    // Esc or F2 comes as the keyer has just keyed a character and waits out
    // its closing gap, or has begun a word space: that character is the
    // message's last, and a new message follows from there.
    struct Case {
        const char* what;
        QChar after;  ///< pressed as this character is reported keyed
        Qt::Key key;
        int moreDowns;  ///< what the key's own message keys
    };
    const Case cases[] = {
        {"Esc between characters", 'T', Qt::Key_Escape, 0},
        {"Esc in a word space", ' ', Qt::Key_Escape, 0},
        {"F2 between characters", 'T', Qt::Key_F2, 2},
        {"F2 in a word space", ' ', Qt::Key_F2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CwFixture f;
        f.open();
        f.usePrinter();
        f.cw().speedBox->setText(QStringLiteral("40"));
        setMessage(f, 0, QStringLiteral("TT TT"));
        setMessage(f, 1, QStringLiteral("EE"));
        int downsAtKey = -1;
        std::int64_t keyHandledNs = 0;
        f.cw().watchSending(
            &f.sendingWatcher,
            [&](QChar keyed) {
                if (downsAtKey >= 0 || keyed != c.after)
                    return;
                downsAtKey = f.keyDowns();
                f.key(c.key);
                keyHandledNs = platform::monotonicNs();
            },
            {});
        f.keyAndWait(Qt::Key_F1);
        ASSERT_GE(downsAtKey, 1);
        // A window held up on a busy machine may get to the report of the
        // character after the keyer has begun the next one: that one is
        // finished, as a key in the middle of a character finishes it, but
        // nothing of the message begins once the key has been handled.
        int downsByKey = 0;
        for (const auto& e : f.recorder.events())
            if (e.kind == platform::LineEvent::Kind::ParallelControl && e.value == 3 && e.monotonicNs <= keyHandledNs)
                ++downsByKey;
        const int inProgress = f.keyDowns() - downsAtKey - c.moreDowns;
        EXPECT_GE(inProgress, 0);
        EXPECT_LE(inProgress, 1);
        if (inProgress == 1)
            EXPECT_GT(downsByKey, downsAtKey) << "a character of the message begun after the key";
        EXPECT_EQ(f.controlValues().back(), 2);
        EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
    }
}

TEST(CwSending, LoopChosenMidMessageKeysWholeCharacters)
{
    // Loop chosen while F1 keys, never calibrated before: it is calibrated,
    // and no character goes out as a pulse meanwhile or after.
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    cw.speedBox->setText(QStringLiteral("50"));
    setMessage(f, 0, QString(12, QLatin1Char('E')));
    ASSERT_EQ(cw.loopsPer60ms(), 0);
    // The operator's click, as an event of its own; the window lets pending
    // events run before it calibrates, and one of them (a redraw, a spot
    // arriving) takes a while.
    f.atFirstKeyed([&cw] {
        QTimer::singleShot(0, cw.optLoop, [&cw] {
            QTimer::singleShot(0, cw.optLoop, [] { platform::waitMs(150); });
            cw.optLoop->click();
        });
    });
    f.keyAndWait(Qt::Key_F1);
    EXPECT_GT(cw.loopsPer60ms(), 0);
    EXPECT_EQ(f.keyDowns(), 12);
    std::vector<platform::LineEvent> events;
    for (const auto& e : f.recorder.events())
        if (e.kind == platform::LineEvent::Kind::ParallelControl)
            events.push_back(e);
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        if (events[i].value == 3 && events[i + 1].value == 2) {
            // A 24 ms dot. The counting loop runs as fast as the machine
            // lets it, so a count measured on a busy machine may be off
            // several times over; a pulse of microseconds is no dot at all.
            EXPECT_GE(static_cast<double>(events[i + 1].monotonicNs - events[i].monotonicNs) / 1e6, 1.0)
                << "element " << i / 2;
        }
    }
}

TEST(CwSending, ClosingTheMainWindowWhileSendingIsRefused)
{
    CwFixture f;
    OutOfStateWindow& w = f.open();
    f.usePrinter();
    setMessage(f, 0, Es);
    f.atFirstKeyed([&w] { w.close(); });
    f.keyAndWait(Qt::Key_F1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_LE(f.keyDowns(), f.downsAtFirstKeyed + 1) << "the refusal still stops the sending";
}

TEST(CwSending, F1RepeatsUntilAKeyIsPressed)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    setMessage(f, 0, QStringLiteral("E"));
    cw.txtCWLoop->setText(QStringLiteral("0.05"));
    cw.tmrRepeat->setInterval(50);
    f.key(Qt::Key_F1);
    EXPECT_EQ(f.fx.state.keying.CWRepeatArmed, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.keyDowns() >= 3; }, 10000));
    f.type(QStringLiteral("a"));
    EXPECT_EQ(f.fx.state.keying.CWRepeatArmed, 0);
    EXPECT_FALSE(cw.tmrRepeat->isActive());
    // An "E" being keyed when the key came is finished.
    ASSERT_TRUE(f.waitSent());
    const int sent = f.keyDowns();
    QTest::qWait(200);
    EXPECT_EQ(f.keyDowns(), sent);
}

TEST(CwSending, CtrlCOpensTheCwWindowAndTheRepeatGoesOn)
{
    // The operator opens the CW window to change the pause while the CQ
    // repeats: the Ctrl key going down and Ctrl+C both leave it running.
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    setMessage(f, 0, QStringLiteral("E"));
    cw.txtCWLoop->setText(QStringLiteral("0.05"));
    cw.tmrRepeat->setInterval(50);
    f.key(Qt::Key_F1);
    QTest::keyClick(f.window->txtCall, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(cw.isVisible());
    EXPECT_EQ(f.fx.state.keying.CWRepeatArmed, 1);
    const int sent = f.keyDowns();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.keyDowns() >= sent + 2; }, 10000));
    QTest::keyClick(f.window->txtCall, Qt::Key_A);
    EXPECT_EQ(f.fx.state.keying.CWRepeatArmed, 0);
}

TEST(CwSending, TheRepeatPauseIsNeverCutShort)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    setMessage(f, 0, QStringLiteral("E"));
    cw.txtCWLoop->setText(QStringLiteral("0.5"));
    cw.tmrRepeat->setInterval(500);
    f.key(Qt::Key_F1);
    (void)QTest::qWaitFor([&] { return f.keyDowns() >= 6; }, 20000);
    f.type(QStringLiteral("a"));
    std::vector<std::int64_t> downs;
    for (const auto& e : f.recorder.events())
        if (e.kind == platform::LineEvent::Kind::ParallelControl && e.value == 3)
            downs.push_back(e.monotonicNs);
    ASSERT_GE(downs.size(), 6u);
    // Each sending of "E" ends 4 units after its key-down; the next starts
    // no sooner than the pause after that.
    const double sendingMs = 4 * keying::unitMs(99);
    for (std::size_t i = 1; i < downs.size(); ++i) {
        const double pauseMs = static_cast<double>(downs[i] - downs[i - 1]) / 1e6 - sendingMs;
        EXPECT_GE(pauseMs, 500.0 - 0.5) << "pause " << i;
    }
}

TEST(CwSending, EscInTheCwWindowStopsTheTestMessageAndKeepsTheWindowOpen)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    cw.messageBoxesF1ToF9[8]->setText(Es);
    cw.show();
    cw.activateWindow();
    (void)QTest::qWaitForWindowActive(&cw);
    // Esc as soon as the sending has begun.
    f.atFirstKeyed([&cw] {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &cw, Qt::Key_Escape);
    });
    cw.testButton->click();
    EXPECT_FALSE(cw.sendingLabel->isHidden()) << "\"Sending!\" shows while the message is keyed";
    ASSERT_TRUE(f.waitSent());
    EXPECT_GE(f.downsAtFirstKeyed, 1);
    EXPECT_LE(f.keyDowns(), f.downsAtFirstKeyed + 1);
    EXPECT_EQ(f.controlValues().back(), 2);
    EXPECT_TRUE(cw.sendingLabel->isHidden());
    EXPECT_TRUE(cw.isVisible());
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);

    // Esc also ends an F1 repeat, and with nothing sent it does nothing more.
    setMessage(f, 0, QStringLiteral("E"));
    cw.txtCWLoop->setText(QStringLiteral("0.05"));
    cw.tmrRepeat->setInterval(50);
    f.key(Qt::Key_F1);
    cw.activateWindow();
    (void)QTest::qWaitForWindowActive(&cw);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &cw, Qt::Key_Escape);
    EXPECT_EQ(f.fx.state.keying.CWRepeatArmed, 0);
    EXPECT_FALSE(cw.tmrRepeat->isActive());
    EXPECT_TRUE(cw.isVisible());
}

TEST(CwSending, UnopenablePortIsReportedOncePerMessage)
{
    CwFixture f;
    f.open();
    CwWindow& cw = f.cw();
    cw.keyLineRts->click();
    // Port 7 names an adapter that is not plugged in.
    const QString absent = f.fx.path(QStringLiteral("ttyUSB7"));
    testing_support::pointSerialPortAt(7, absent);
    cw.serialPortBox->setText(QStringLiteral("7"));
    setMessage(f, 0, QStringLiteral("EEE"));
    f.key(Qt::Key_F1);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    // The box says which device and why, not "invalid" alone.
    EXPECT_EQ(f.fx.fakes.prompt.shown().back().text,
              QStringLiteral("The port you have selected for CW keying is invalid.  Please select another or enter 0 "
                             "for none.  Cannot open %1: No such file or directory.  No such device is there: plug "
                             "the adapter in, or name the port's device in serialports.txt.")
                  .arg(absent));
    EXPECT_EQ(f.modalShows, 1) << "the hidden window is shown so the port can be corrected";
    // A new message, whether or not the first is still being timed.
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 2);
}

TEST(CwSending, TestButtonNeedsAPortForTheSerialLines)
{
    CwFixture f;
    f.open();
    CwWindow& cw = f.cw();
    cw.keyLineDtr->click();
    cw.testButton->click();
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("A com port is required.")), 1);
    f.usePrinter();
    cw.messageBoxesF1ToF9[8]->setText(QStringLiteral("VVV"));
    cw.testButton->click();
    ASSERT_TRUE(f.waitSent());
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("VVV")));
    EXPECT_TRUE(cw.sendingLabel->isHidden());
}

TEST(CwSending, ExitLetsTheLineUp)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    setMessage(f, 0, QStringLiteral("E"));
    f.keyAndWait(Qt::Key_F1);
    f.recorder.clear();
    f.services.releaseKeyingAndPorts();
    EXPECT_EQ(f.controlValues(), std::vector<int>{2});
}

TEST(CwSending, PortSetUpClosesTheVoiceKeyersPort)
{
    CwFixture f;
    int voiceClosed = 0;
    f.fx.state.keying.closePort.voicePttPort = [&] { ++voiceClosed; };
    CwWindow& cw = f.cw();
    cw.serialPortBox->setText(QStringLiteral("0"));
    cw.setUpKeyingPort();
    EXPECT_EQ(voiceClosed, 0);
    cw.serialPortBox->setText(QStringLiteral("5"));
    cw.setUpKeyingPort();
    EXPECT_EQ(voiceClosed, 1);
}

TEST(CodePractice, GeneratesGroupsAndSendsThemWithAnEcho)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    CodePracticeWindow practice(f.fx.state, cw);
    practice.onLoad();
    practice.show();
    EXPECT_EQ(practice.speedLabel->text(), QStringLiteral("99"));
    practice.includeLettersOnly->setChecked(true);
    practice.groupCountBox->setText(QStringLiteral("3"));
    practice.groupLengthBox->setText(QStringLiteral("4"));
    practice.onGenerateClicked();
    const QString text = practice.textToSendBox->toPlainText();
    ASSERT_EQ(text.size(), 15);
    for (int g = 0; g < 3; ++g) {
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(text[g * 5 + c].isUpper());
        EXPECT_EQ(text[g * 5 + 4], QLatin1Char(' '));
    }
    practice.groupCountBox->setText(QStringLiteral("abc"));
    practice.groupLengthBox->setText(QStringLiteral("1"));
    practice.onGenerateClicked();
    EXPECT_EQ(practice.groupCountBox->text(), QStringLiteral("10"));
    EXPECT_EQ(practice.textToSendBox->toPlainText().size(), 20);

    practice.textToSendBox->setPlainText(QStringLiteral("EE T"));
    practice.onSendClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !practice.isSending(); }, 30000));
    EXPECT_EQ(practice.textSentBox->toPlainText(), QStringLiteral("EE T"));
    EXPECT_EQ(f.keyDowns(), 3);
    practice.fasterButton->click();
    EXPECT_EQ(practice.speedLabel->text(), QStringLiteral("99"));
    practice.slowerButton->click();
    EXPECT_EQ(practice.speedLabel->text(), QStringLiteral("98"));
}

TEST(CodePractice, StopEndsTheSendingAndTypingSendsAtOnce)
{
    CwFixture f;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    CodePracticeWindow practice(f.fx.state, cw);
    practice.onLoad();
    practice.show();
    practice.textToSendBox->setPlainText(QStringLiteral("EEEEEE"));
    f.atFirstKeyed([&] { practice.onStopClicked(); });
    practice.onSendClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !practice.isSending(); }, 30000));
    EXPECT_EQ(practice.textSentBox->toPlainText(), QStringLiteral("E"));
    EXPECT_EQ(f.keyDowns(), 1);

    practice.textSentBox->clear();
    practice.typingBox->setFocus();
    QTest::keyClicks(practice.typingBox, QStringLiteral("te"));
    EXPECT_TRUE(practice.typingBox->text().isEmpty());
    EXPECT_EQ(practice.textSentBox->toPlainText(), QStringLiteral("TE"));
    QTest::keyClick(practice.typingBox, Qt::Key_Backspace);
    EXPECT_EQ(practice.textSentBox->toPlainText(), QStringLiteral("T"));
    // A paste is sent as typing it would be: capitals, no line break, and
    // the typing box keeps nothing.
    QApplication::clipboard()->setText(QStringLiteral("e\r\ne"));
    QTest::keyClick(practice.typingBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return practice.textSentBox->toPlainText() == QStringLiteral("TEE"); }, 3000))
        << practice.textSentBox->toPlainText().toStdString();
    EXPECT_TRUE(practice.typingBox->text().isEmpty());
    ASSERT_TRUE(f.waitSent());
    EXPECT_TRUE(practice.onUnload());
}

// A long paste into the typing box is queued whole: Stop, closing the
// practice window and closing the main window each end it after the
// character being keyed, and nothing keys again afterwards.
TEST(CodePractice, ALongPasteIntoTheTypingBoxStopsAtEveryWayOut)
{
    struct Way {
        const char* name;
        std::function<void(CodePracticeWindow&, CwFixture&)> take;
    };
    const Way ways[] = {
        {"Stop", [](CodePracticeWindow& p, CwFixture&) { p.stopButton->click(); }},
        {"closing the practice window", [](CodePracticeWindow& p, CwFixture&) { p.close(); }},
        {"closing the main window", [](CodePracticeWindow&, CwFixture& f) { f.window->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CwFixture f;
        f.open();
        f.usePrinter();
        CodePracticeWindow practice(f.fx.state, f.cw());
        practice.onLoad();
        practice.show();
        practice.typingBox->setFocus();
        QApplication::clipboard()->setText(QString(400, QLatin1Char('e')));
        int downsAtStop = -1;
        int downsLater = -1;
        bool over = false;
        // The way out once the paste is being keyed; 600 ms later nothing
        // more has been.
        QObject steps;
        testing_support::whenTrue(&steps, [&] { return f.keyDowns() > 0; }, [&] {
            way.take(practice, f);
            downsAtStop = f.keyDowns();
            QTimer::singleShot(600, &steps, [&] {
                downsLater = f.keyDowns();
                over = true;
            });
        });
        QTest::keyClick(practice.typingBox, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 60000));
        EXPECT_GT(downsAtStop, 0) << "the paste was being keyed";
        EXPECT_LE(downsLater, downsAtStop + 1) << "the paste went on being keyed";
        EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
        EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
    }
}

TEST(CwSending, KeyboardCwSendsTypedCharacters)
{
    CwFixture f;
    OutOfStateWindow& w = f.open();
    f.usePrinter();
    f.key(Qt::Key_F12);
    EXPECT_EQ(f.fx.state.keying.KeyboardCWMode, 1);
    f.type(QStringLiteral("te"));
    ASSERT_TRUE(f.waitSent());
    EXPECT_EQ(f.keyDowns(), downsOf(QStringLiteral("TE")));
    EXPECT_TRUE(w.txtCall->text().isEmpty()) << "typed characters go on the air, not into the call box";
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit."));
    f.key(Qt::Key_F12);
    f.type(QStringLiteral("k"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K"));
}

namespace {

/// How long each key-down on the parallel port that ended before untilNs
/// lasted, in order (ms).
std::vector<double> elementsMs(const CwFixture& f, std::int64_t untilNs = INT64_MAX)
{
    std::vector<double> out;
    const auto& events = f.recorder.events();
    std::int64_t downNs = -1;
    for (const auto& e : events) {
        if (e.kind != platform::LineEvent::Kind::ParallelControl)
            continue;
        if (e.value == 3 && downNs < 0)
            downNs = e.monotonicNs;
        else if (e.value == 2 && downNs >= 0) {
            if (e.monotonicNs < untilNs)
                out.push_back(static_cast<double>(e.monotonicNs - downNs) / 1e6);
            downNs = -1;
        }
    }
    return out;
}

}  // namespace

TEST(CwSending, ALoopCountBeyondWhatThisMachineCanUseIsNeitherKeptNorTaken)
{
    // A count of 1e10 in the registry (this machine counts a few million
    // rounds in 60 ms) would hold one dot for minutes.
    CwFixture f;
    platform::Registry& registry = f.fx.state.services.registry;
    registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Loop"));
    registry.saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset"), QStringLiteral("10000000000"));
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    ASSERT_TRUE(cw.optLoop->isChecked());
    EXPECT_LT(cw.loopsPer60ms(), 1e10);
    EXPECT_EQ(cw.txtLoop->text(), QString::number(cw.loopsPer60ms(), 'f', 0));
    cw.speedBox->setText(QStringLiteral("5"));
    setMessage(f, 0, QStringLiteral("E"));
    f.key(Qt::Key_F1);
    ASSERT_TRUE(f.waitSent(20000)) << "a dot of minutes";
    ASSERT_EQ(elementsMs(f).size(), 1u);
    EXPECT_LT(elementsMs(f)[0], 2000) << "a 240 ms dot on a machine as busy as when it was measured";

    // Typed into the box, the same count is refused, with a beep: the box
    // shows the count still in force.
    const double inForce = cw.loopsPer60ms();
    cw.show();
    cw.activateWindow();
    (void)QTest::qWaitForWindowActive(&cw);
    cw.txtLoop->setFocus();
    cw.txtLoop->selectAll();
    const int beeps = f.fx.fakes.beeper.count();
    QTest::keyClicks(cw.txtLoop, QStringLiteral("10000000000"));
    QTest::keyClick(cw.txtLoop, Qt::Key_Tab);
    EXPECT_EQ(cw.loopsPer60ms(), inForce);
    EXPECT_EQ(cw.txtLoop->text(), QString::number(inForce, 'f', 0));
    EXPECT_EQ(f.fx.fakes.beeper.count(), beeps + 1);
}

TEST(CwSending, AStopDuringALoopCharacterEndsTheMessageAfterItAsWithTheOtherMethods)
{
    // A Loop dash is timed on the clock, bounded as a Timer dash is: what
    // stops the message (or the refused close, which stops it too) lets the
    // character being keyed finish, and nothing of the message follows it.
    enum class Stop { EscInTheMainWindow, EscInTheCwWindow, AnotherMessage, Closing };
    for (Stop how : {Stop::EscInTheMainWindow, Stop::EscInTheCwWindow, Stop::AnotherMessage, Stop::Closing}) {
        SCOPED_TRACE(static_cast<int>(how));
        CwFixture f;
        OutOfStateWindow& w = f.open();
        f.usePrinter();
        CwWindow& cw = f.cw();
        cw.optLoop->click();
        cw.speedBox->setText(QStringLiteral("5"));  // 240 ms units
        setMessage(f, 0, QStringLiteral("TT"));
        setMessage(f, 1, QStringLiteral("E"));
        QTest::keyClick(w.txtCall, Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([&f] { return f.keyDowns() >= 1; }, 10000));
        switch (how) {
        case Stop::EscInTheMainWindow: QTest::keyClick(w.txtCall, Qt::Key_Escape); break;
        case Stop::EscInTheCwWindow: QTest::keyClick(&cw, Qt::Key_Escape); break;
        case Stop::AnotherMessage: QTest::keyClick(w.txtCall, Qt::Key_F2); break;
        case Stop::Closing: w.close(); break;
        }
        ASSERT_TRUE(f.waitSent());
        EXPECT_EQ(f.keyDowns(), how == Stop::AnotherMessage ? 2 : 1) << "the first T; F2's E follows it";
        EXPECT_EQ(f.controlValues().back(), 2);
    }
}

TEST(CwSending, ANumberTypedIntoAKeyingBoxActsOnlyOnceWhole)
{
    // While F1 keys, the operator retypes the speed (50 to 25, then Enter)
    // or the Loop count (the same count, then Tab) a digit at a time, and
    // characters go out between the digits: none at the first digit's
    // speed (5 WPM, a 240 ms dot) or count (a pulse of microseconds).
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop count" : "speed");
        CwFixture f;
        f.open();
        f.usePrinter();
        CwWindow& cw = f.cw();
        cw.speedBox->setText(QStringLiteral("50"));  // 24 ms dots
        if (loop)
            cw.optLoop->click();
        QLineEdit* box = loop ? cw.txtLoop : cw.speedBox;
        const QString whole = loop ? QString::number(cw.loopsPer60ms(), 'f', 0) : QStringLiteral("25");
        setMessage(f, 0, Es);
        f.key(Qt::Key_F1);
        cw.show();
        cw.activateWindow();
        (void)QTest::qWaitForWindowActive(&cw);
        box->setFocus();
        box->selectAll();
        const auto keyTwoMore = [&f] {
            const int downs = f.keyDowns();
            return QTest::qWaitFor([&f, downs] { return f.keyDowns() >= downs + 2; }, 10000);
        };
        QTest::keyClicks(box, whole.left(1));
        ASSERT_TRUE(keyTwoMore());
        QTest::keyClicks(box, whole.mid(1));
        ASSERT_TRUE(keyTwoMore());
        QTest::keyClick(box, loop ? Qt::Key_Tab : Qt::Key_Return);
        ASSERT_TRUE(keyTwoMore());
        // Esc ends a Loop dot at once: the dots before it are the ones to see.
        const std::int64_t escNs = platform::monotonicNs();
        QTest::keyClick(&cw, Qt::Key_Escape);
        ASSERT_TRUE(f.waitSent());
        // A dot at the first digit's speed lasts its 240 ms at least; one at
        // 50 or 25 WPM its 24 or 48 ms and however late a busy machine
        // wakes the keying thread. A Loop dot lasts as long as the machine
        // makes it: only one of the first digit's count is a mere pulse.
        const std::vector<double> dots = elementsMs(f, escNs);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            EXPECT_GE(dots[i], 1.0) << "dot " << i;
            if (!loop) {
                EXPECT_LT(dots[i], keying::unitMs(5)) << "dot " << i;
            }
        }
        if (!loop) {
            EXPECT_GE(dots.back(), 0.75 * keying::unitMs(25)) << "25 WPM, taken with Enter";
        }
    }
}

TEST(CwSending, ASpeedTypedAndLeftForTheMainWindowKeysTheNextMessage)
{
    // The operator types 20 in the CW window's speed box and goes straight
    // to the main window for F1: leaving the window leaves the box.
    CwFixture f;
    OutOfStateWindow& w = f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    setMessage(f, 0, QStringLiteral("E"));
    cw.show();
    cw.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cw));
    cw.speedBox->setFocus();
    cw.speedBox->selectAll();
    QTest::keyClicks(cw.speedBox, QStringLiteral("20"));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.txtCall, Qt::Key_F1);
    ASSERT_TRUE(f.waitSent());
    ASSERT_EQ(elementsMs(f).size(), 1u);
    EXPECT_GE(elementsMs(f)[0], 0.75 * keying::unitMs(20)) << "keyed at 99 WPM, the speed before";
}
