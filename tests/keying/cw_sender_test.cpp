/*
 * Tests CwSender by driving it through a fixture whose hooks record into a trace, a dialog list
 * and counters, while runKeyer plays the keying thread that drains CWSendBuffer one character at a
 * time. Each test uses press(), which calls sendCwMessage and then runs the keyer until the
 * sending ends. Scheduled callbacks in afterCharacter or beforeDrainedReport clear the buffer,
 * press another key or type text partway through. Assertions check the keyed text, CWSendingFlag,
 * the buffer, the mirrored dialog line, repeat arming and the order of the WinKey hand-off.
 */
#include "keying/cw_sender.h"
#include "keying/winkey_driver.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <utility>

using namespace keying;

namespace {

// The sender with every hook recording into one trace. The keying thread
// is played by runKeyer(): it takes the buffer's characters one at a time,
// reports each as keyed and, when the buffer is empty, reports it drained,
// as the thread's reports reach the sender on the window's thread; "events"
// run by whatever the test scheduled after the n-th character.
struct SenderFixture {
    KeyingState state;
    // Indexed by the hook's argument: in these tests key code 112 reads index 0 and 113 reads
    // index 1.
    std::array<QString, 11> messages;
    double repeatSeconds = 0;
    // The serial defaults to "7", so "#" expands to 7 in the expected strings below.
    QString call, serial = QStringLiteral("7"), rst, county;
    bool mirror = true;
    QString keyed;
    QStringList trace;
    QStringList dialog;
    // Keyed by the index of the character counted from 0 across the whole run; each entry runs at
    // most once.
    std::map<int, std::function<void()>> afterCharacter;
    /// Runs once, after the keying thread found the buffer empty and before
    /// its report reaches the sender.
    std::function<void()> beforeDrainedReport;
    int characters = 0;
    int eventRuns = 0;
    int keyingStarts = 0;
    int endings = 0;
    // Stays -1 when the keyer loop never takes a character, as in the WinKey case.
    int flagSeenWhileKeying = -1;

    // Declared after state and the recording fields, so the sender's reference and the hook
    // captures refer to members that are already constructed.
    CwSender sender{state, CwSenderHooks{
        .message = [this](int i) { return messages[static_cast<std::size_t>(i)]; },
        .repeatSeconds = [this] { return repeatSeconds; },
        .macroValues = [this] { return MacroValues{call, serial, &rst, county, nullptr}; },
        .startKeying =
            [this] {
                // runKeyer compares this count before and after a drained report to tell whether
                // the sender restarted the keying.
                ++keyingStarts;
                return true;
            },
        .logStep = [this] { trace << QStringLiteral("log"); },
        .mirrorOn = [this] { return mirror; },
        .setDialog = [this](const QString& t) { dialog << t; },
        .startRepeatTimer = [this] { trace << QStringLiteral("repeat"); },
        .letEventsRun = [this] { ++eventRuns; },
        .messageStarts = {},
        .startRepeatWhenKeyerDone = [this] { trace << QStringLiteral("repeat when the keyer is done"); },
        .sendingEnded = [this] { ++endings; },
        .stopRequested = {},
        .takeTransmitter = {},
    }};

    // A nonzero option lets messages be sent by default; one test sets 0 to show that nothing is
    // sent.
    SenderFixture() { state.CWKeyingOption = 1; }

    /// The keying thread's part, until the sending has ended.
    void runKeyer()
    {
        // Starting at -1 forces the first pass. A new pass runs only if onKeyingDrained started
        // the keying again. For example, with "Z" typed before the drained report, keyingStarts
        // goes from 1 to 2 and Z is keyed on the second pass.
        int started = -1;
        while (sender.sendingOnALine() && keyingStarts != started) {
            started = keyingStarts;
            while (const auto c = state.CWSendBuffer.takeFirst()) {
                keyed += *c;
                flagSeenWhileKeying = state.CWSendingFlag;
                // Stands in for the logging that the real keyer causes when it reaches "!".
                if (*c == QLatin1Char('!'))
                    trace << QStringLiteral("log");
                sender.onCharacterKeyed();
                auto it = afterCharacter.find(characters++);
                if (it != afterCharacter.end()) {
                    // Copied and erased before the call, so the callback can schedule more entries
                    // or re-enter sendCwMessage without invalidating the iterator.
                    auto f = it->second;
                    afterCharacter.erase(it);
                    f();
                }
            }
            if (beforeDrainedReport)
                std::exchange(beforeDrainedReport, {})();
            sender.onKeyingDrained();
        }
    }
    void press(int keyCode)
    {
        sender.sendCwMessage(keyCode);
        runKeyer();
    }
};

}  // namespace

TEST(CwSender, FunctionKeySendsItsExpandedMessage)
{
    SenderFixture f;
    // "$ * #" expands to the call, 5NN and the serial: "K6AA 5NN 7".
    f.messages[1] = QStringLiteral("$ * #");
    f.call = QStringLiteral("K6AA");
    f.press(113);
    EXPECT_EQ(f.keyed, QStringLiteral("K6AA 5NN 7"));
    EXPECT_EQ(f.flagSeenWhileKeying, 1);
    EXPECT_EQ(f.state.CWSendingFlag, 0);
    EXPECT_TRUE(f.state.CWSendBuffer.isEmpty());
    // The dialog line shrinks from the left, then is emptied.
    EXPECT_EQ(f.dialog.first(), QStringLiteral("6AA 5NN 7"));
    EXPECT_EQ(f.dialog.last(), QString());
}

TEST(CwSender, NothingIsSentWithoutAnInterfaceOrAMessage)
{
    SenderFixture f;
    f.messages[0] = QStringLiteral("CQ");
    f.state.CWSendBuffer = QStringLiteral("LEFT");
    f.state.CWKeyingOption = 0;
    // With option 0, F1 keys nothing but still empties the leftover "LEFT".
    f.press(112);
    EXPECT_TRUE(f.keyed.isEmpty());
    EXPECT_TRUE(f.state.CWSendBuffer.isEmpty()) << "the buffer is emptied whatever follows";
    f.state.CWKeyingOption = 1;
    // Key codes 121 and 114 read message slots that are empty, so nothing is keyed either.
    f.press(121);
    f.press(114);
    EXPECT_TRUE(f.keyed.isEmpty());
    EXPECT_EQ(f.eventRuns, 3) << "each call lets events run once";
}

TEST(CwSender, EmptyExpansionRunsOnlyTheEndSteps)
{
    SenderFixture f;
    // "$$" with an empty call expands to nothing, so only the end step writes the keyboard-mode
    // notice.
    f.messages[0] = QStringLiteral("$$");
    f.state.KeyboardCWMode = 1;
    f.press(112);
    EXPECT_TRUE(f.keyed.isEmpty());
    EXPECT_EQ(f.dialog, QStringList{QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.")});
}

TEST(CwSender, EscEmptiesTheBufferAndTheLoopEndsAfterTheCharacter)
{
    SenderFixture f;
    f.messages[0] = QStringLiteral("CQ TEST");
    // Runs after "Q", the second character, so the sending ends with just "CQ".
    f.afterCharacter[1] = [&] { f.state.CWSendBuffer.clear(); };
    f.press(112);
    EXPECT_EQ(f.keyed, QStringLiteral("CQ"));
    EXPECT_EQ(f.state.CWSendingFlag, 0);
}

TEST(CwSender, NewFunctionKeyDropsTheRestAndSendsFromTheNextBoundary)
{
    SenderFixture f;
    f.messages[0] = QStringLiteral("CQ CQ");
    f.messages[1] = QStringLiteral("TU");
    int flagAfterInner = -1;
    // After "CQ", F2 drops " CQ" and queues "TU" within the same loop, giving "CQTU".
    f.afterCharacter[1] = [&] {
        f.sender.sendCwMessage(113);
        flagAfterInner = f.state.CWSendingFlag;
    };
    f.press(112);
    EXPECT_EQ(f.keyed, QStringLiteral("CQTU"));
    EXPECT_EQ(flagAfterInner, 1) << "one loop runs: the flag drops once, at the end";
    EXPECT_EQ(f.state.CWSendingFlag, 0);
    EXPECT_EQ(f.dialog.count(QString()), 2) << "the last character's mirror and the end step";
}

TEST(CwSender, TypedCharactersJoinTheRunningLoop)
{
    SenderFixture f;
    f.messages[0] = QStringLiteral("AB");
    // Appended after "A" is keyed, so it follows "B".
    f.afterCharacter[0] = [&] { f.state.CWSendBuffer += QStringLiteral("Z"); };
    f.press(112);
    EXPECT_EQ(f.keyed, QStringLiteral("ABZ"));
}

TEST(CwSender, TextAddedAsTheKeyingStopsGoesOutInTheSameSending)
{
    // Typed in the moment between the keying thread finding the buffer
    // empty and the window hearing of it: the window starts the thread
    // again, and the sending (its flag, its end steps) is still one.
    SenderFixture f;
    f.messages[0] = QStringLiteral("AB");
    int flagWhenTyped = -1;
    f.beforeDrainedReport = [&] {
        flagWhenTyped = f.state.CWSendingFlag;
        f.state.CWSendBuffer += QStringLiteral("Z");
    };
    f.press(112);
    EXPECT_EQ(f.keyed, QStringLiteral("ABZ"));
    EXPECT_EQ(flagWhenTyped, 1) << "keyboard CW leaves it to the sending under way";
    EXPECT_EQ(f.keyingStarts, 2);
    EXPECT_EQ(f.endings, 1);
    EXPECT_EQ(f.state.CWSendingFlag, 0);
}

TEST(CwSender, F1ArmsTheRepeatOnlyWithAPause)
{
    SenderFixture f;
    f.messages[0] = QStringLiteral("CQ");
    // With a pause of 0 seconds, F1 neither arms the repeat nor starts the timer.
    f.press(112);
    EXPECT_EQ(f.state.CWRepeatArmed, 0);
    EXPECT_FALSE(f.trace.contains(QStringLiteral("repeat")));
    f.repeatSeconds = 5;
    f.press(112);
    EXPECT_EQ(f.state.CWRepeatArmed, 1);
    EXPECT_EQ(f.trace, QStringList{QStringLiteral("repeat")}) << "the timer starts after the sending";
    f.trace.clear();
    f.press(113);  // F2 leaves an armed repeat as it is
    EXPECT_EQ(f.state.CWRepeatArmed, 1);
}

TEST(CwSender, MirrorOffLeavesTheDialogLineAlone)
{
    SenderFixture f;
    f.mirror = false;
    f.messages[0] = QStringLiteral("CQ");
    f.press(112);
    EXPECT_TRUE(f.dialog.isEmpty());
}

namespace {
// Moves the whole buffer into handed and clears it, so runKeyer finds nothing to key.
struct FakeWinKey final : WinKeyDriver {
    KeyingState* state = nullptr;
    QString handed;
    QStringList* trace = nullptr;
    void transmitToKeyer() override
    {
        *trace << QStringLiteral("wk");
        handed += state->CWSendBuffer;
        state->CWSendBuffer.clear();
    }
    bool keyerSending() override { return false; }
    void clearKeyerBuffer() override {}
    void setKeyerSpeed(int) override {}
    void loadWindow() override {}
    void showWindowModally() override {}
};
}  // namespace

TEST(CwSender, WinKeyLogsBeforeHandingTheMessageOver)
{
    SenderFixture f;
    FakeWinKey wk;
    wk.state = &f.state;
    wk.trace = &f.trace;
    f.state.winKey = &wk;
    f.state.CWKeyingOption = CwSender::WinKeyOption;
    // A nonzero pause with the keyer gives the "when the keyer is done" start instead of the plain
    // timer.
    f.repeatSeconds = 3;
    f.messages[0] = QStringLiteral("TU #!");
    f.press(112);
    // Logging comes first because "!" reaches the hook before the driver takes the text.
    EXPECT_EQ(f.trace, (QStringList{QStringLiteral("log"), QStringLiteral("wk"),
                                    QStringLiteral("repeat when the keyer is done")}));
    EXPECT_EQ(wk.handed, QStringLiteral("TU 7!"));
    EXPECT_TRUE(f.keyed.isEmpty());
    EXPECT_TRUE(f.dialog.isEmpty()) << "nothing is mirrored with the keyer";
    EXPECT_EQ(f.flagSeenWhileKeying, -1);
}

TEST(CwSender, WinKeyWithoutADriverSendsNothingAndEmptiesTheBuffer)
{
    SenderFixture f;
    // No driver is assigned to winKey here.
    f.state.CWKeyingOption = CwSender::WinKeyOption;
    f.messages[0] = QStringLiteral("CQ");
    f.press(112);
    EXPECT_TRUE(f.state.CWSendBuffer.isEmpty());
}
