// The driver of the keyer's host protocol against an emulated keyer on a pty.
#include "keying/winkey_emulator.h"
#include "keying/winkey_link.h"
#include "platform/events.h"
#include "platform/hardware.h"
#include "support/category_log_capture.h"
#include "support/pty_peer.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using keying::WinKeyLink;
using testing_support::WinKeyEmulator;

namespace {

constexpr int Port = 4;

class WinKeyLinkTest : public ::testing::Test {
protected:
    WinKeyLinkTest() { testing_support::pointSerialPortAt(Port, keyer.devicePath()); }

    /// Opens the driver on the emulated keyer; the test fails when it cannot.
    void open()
    {
        int version = 0;
        ASSERT_EQ(link.openKeyerPort(version, Port), keying::WkSuccess);
        ASSERT_EQ(version, 23);
    }

    /// Polls the status the way the sender does until it reads want.
    bool statusBecomes(long want, int timeoutMs = 2000)
    {
        return testing_support::waitUntil([&] { return link.keyerStatus() == want; }, timeoutMs);
    }

    /// Hands text over from index from as the sender does: a character
    /// whenever the status lets one go, then a pause, until all of it went
    /// or forMs is over. Returns the index of the next character to go.
    int handOver(const QByteArray& text, int from, int forMs)
    {
        QElapsedTimer t;
        t.start();
        int next = from;
        while (next < text.size() && t.elapsed() < forMs) {
            if (link.keyerStatus() < keying::WinKeyFull)
                link.sendKeyerCharacter(text[next++]);
            platform::waitMs(10);
        }
        return next;
    }

    static QByteArray longMessage(int size)
    {
        QByteArray text;
        while (text.size() < size)
            text += "CQ TEST DE K6XX ";
        return text.left(size);
    }

    testing_support::ProgramFolderFixture fx;
    WinKeyEmulator keyer;
    platform::Hardware hardware;
    WinKeyLink link{hardware};
};

TEST_F(WinKeyLinkTest, OpensWithTheEchoTestAndHostOpenAndReportsTheVersion)
{
    open();
    EXPECT_TRUE(link.isOpen());
    EXPECT_EQ(link.portNumber(), Port);
    EXPECT_TRUE(keyer.state().hostOpen);
    const QByteArray sent = keyer.pty().received();
    EXPECT_TRUE(sent.startsWith(QByteArray("\x00\x04\x55\x00\x02", 5))) << sent.toHex().toStdString();
    EXPECT_EQ(link.keyerStatus(), keying::WinKeyIdle);

    int version = 0;
    EXPECT_EQ(link.openKeyerPort(version, Port), keying::WkAlreadyOpen);
    EXPECT_EQ(version, 0);
    EXPECT_TRUE(link.isOpen());
}

TEST_F(WinKeyLinkTest, EveryFailedOpenHasItsCodeNoVersionAndLeavesThePortClosed)
{
    struct Case {
        WinKeyEmulator::Mode mode;
        int port;
        int code;
    };
    const Case cases[] = {
        {WinKeyEmulator::Mode::Silent, Port, keying::WkNoEchoResponse},
        {WinKeyEmulator::Mode::WrongEcho, Port, keying::WkEchoMismatch},
        {WinKeyEmulator::Mode::NoOpenAnswer, Port, keying::WkNoOpenResponse},
        {WinKeyEmulator::Mode::Normal, 9, keying::WkComOpenFailed},  // not in the port table
        {WinKeyEmulator::Mode::Normal, 0, keying::WkComOpenFailed},
    };
    for (const Case& c : cases) {
        keyer.setMode(c.mode);
        int version = 99;
        EXPECT_EQ(link.openKeyerPort(version, c.port), c.code) << c.code;
        EXPECT_EQ(version, 0) << c.code;
        EXPECT_FALSE(link.isOpen()) << c.code;
        EXPECT_FALSE(hardware.serial(c.port).isOpen()) << c.code;
        EXPECT_EQ(link.keyerStatus(), keying::WkNotOpen) << c.code;
    }
    // A keyer that answers again opens as usual.
    keyer.setMode(WinKeyEmulator::Mode::Normal);
    open();
}

TEST_F(WinKeyLinkTest, APortAnotherWindowHoldsIsNotTakenFromIt)
{
    ASSERT_TRUE(hardware.serial(Port).open(Port, {}));
    int version = 0;
    EXPECT_EQ(link.openKeyerPort(version, Port), keying::WkComOpenFailed);
    EXPECT_TRUE(hardware.serial(Port).isOpen());
    EXPECT_TRUE(keyer.pty().received().isEmpty());
}

TEST_F(WinKeyLinkTest, ResultCodesHaveTheStatusTextsAndOthersNone)
{
    EXPECT_EQ(keying::winKeyResultText(0), QStringLiteral("WK Success!"));
    EXPECT_EQ(keying::winKeyResultText(-1), QStringLiteral("No Echo Response"));
    EXPECT_EQ(keying::winKeyResultText(-2), QStringLiteral("Echo Mismatch"));
    EXPECT_EQ(keying::winKeyResultText(-3), QStringLiteral("No Open Response"));
    EXPECT_EQ(keying::winKeyResultText(-4), QStringLiteral("Com Open Failed"));
    EXPECT_EQ(keying::winKeyResultText(-5), QStringLiteral("Get Com ST Failed"));
    EXPECT_EQ(keying::winKeyResultText(-6), QStringLiteral("Set Com ST Failed"));
    EXPECT_EQ(keying::winKeyResultText(-8), QStringLiteral("WK Already Open"));
    EXPECT_EQ(keying::winKeyResultText(-9), QStringLiteral("WK Not Open"));
    EXPECT_FALSE(keying::winKeyResultText(-7));
    EXPECT_FALSE(keying::winKeyResultText(1));
}

TEST_F(WinKeyLinkTest, EverySettingReachesTheKeyerWithinItsRange)
{
    // Nothing goes out while the keyer is closed.
    link.setKeyerSpeed(30);
    EXPECT_TRUE(keyer.pty().received().isEmpty());

    open();
    link.setKeyerSpeed(30);
    link.setKeyerWeight(60);
    link.setKeyerPttLeadTail(5, 12);
    link.setKeyerDitDahRatio(40);
    link.setKeyerPinConfiguration(8);
    link.setKeyerMode(32);
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.mode == 32; }, 2000));
    auto s = keyer.state();
    EXPECT_EQ(s.wpm, 30);
    EXPECT_EQ(s.weight, 60);
    EXPECT_EQ(s.leadIn, 5);
    EXPECT_EQ(s.tail, 12);
    EXPECT_EQ(s.ratio, 40);
    EXPECT_EQ(s.pinConfig, 8);

    // Values the keyer would not take are brought to its limits.
    link.setKeyerSpeed(0);
    link.setKeyerWeight(99);
    link.setKeyerDitDahRatio(67);
    link.setKeyerMode(48);
    ASSERT_TRUE(keyer.waitFor([](const auto& st) { return st.mode == 48; }, 2000));
    s = keyer.state();
    EXPECT_EQ(s.wpm, 5);
    EXPECT_EQ(s.weight, 90);
    EXPECT_EQ(s.ratio, 66);
    EXPECT_EQ(s.unknownCommands, 0);
}

TEST_F(WinKeyLinkTest, StatusIsBusyFromTheFirstCharacterUntilTheKeyerIsDone)
{
    open();
    keyer.setUnitScale(100);  // a letter in about 10 ms at 99 WPM
    link.setKeyerSpeed(99);
    for (char c : QByteArray("CQ TEST"))
        EXPECT_TRUE(link.sendKeyerCharacter(c));
    // Busy at once, before the keyer has said anything.
    EXPECT_EQ(link.keyerStatus(), keying::WinKeyBusy);
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.keyed == QStringLiteral("CQ TEST"); }, 3000));
    EXPECT_TRUE(statusBecomes(keying::WinKeyIdle));
}

TEST_F(WinKeyLinkTest, ANearlyFullBufferHoldsTheSenderBack)
{
    open();
    keyer.setXoffAt(4);
    keyer.setUnitScale(2000);  // slow enough that the buffer fills
    for (char c : QByteArray("ABCDE"))
        link.sendKeyerCharacter(c);
    EXPECT_TRUE(statusBecomes(keying::WinKeyFull));
    link.clearKeyerBuffer();
    // An emptied keyer no longer holds the sender back.
    EXPECT_LT(link.keyerStatus(), keying::WinKeyFull);
    EXPECT_TRUE(keyer.waitFor([](const auto& s) { return s.clears == 1 && s.buffered.isEmpty(); }, 2000));
    EXPECT_TRUE(statusBecomes(keying::WinKeyIdle));
}

TEST_F(WinKeyLinkTest, TextTheKeyerTakesLateIsKeyedWhole)
{
    // The keyer's side held up, as a busy machine holds a thread: the host
    // hears no XOFF and goes on sending, as it would while a real keyer's
    // report is on its way. The keyer takes all of it when it runs again.
    open();
    keyer.setXoffAt(4);
    keyer.setUnitScale(10);
    keyer.holdUp(true);
    const QByteArray text("CQ CQ TEST DE K6XX K6XX TEST");
    for (char c : text)
        EXPECT_TRUE(link.sendKeyerCharacter(c));
    // More text than the host lets go before the keyer answers for it: the
    // host waits for its word.
    EXPECT_EQ(link.keyerStatus(), keying::WinKeyFull);
    keyer.holdUp(false);
    EXPECT_TRUE(keyer.waitFor([&](const auto& s) { return s.keyed == QString::fromLatin1(text); }, 10000))
        << keyer.state().keyed.toStdString();
    EXPECT_EQ(keyer.state().overflows, 0);
    EXPECT_TRUE(statusBecomes(keying::WinKeyIdle));
}

TEST_F(WinKeyLinkTest, AStoppedKeyerIsHandedNoMoreThanItHasRoomForAndKeysItAllOnceItRunsAgain)
{
    // The keyer hangs as a long message starts: it says nothing, neither
    // XOFF nor anything else. What the host writes meanwhile waits on the
    // line and lands in the keyer's buffer all at once when it runs again.
    open();
    link.setAnswerTimeoutMs(6000);  // it runs again well within the answer time
    keyer.setUnitScale(10);
    const QByteArray text = longMessage(2 * WinKeyEmulator::BufferRoom);
    keyer.stop(true);
    const int handed = handOver(text, 0, 1500);
    // No more than a keyer short of its XOFF mark has room for.
    EXPECT_LE(handed, WinKeyEmulator::BufferRoom - WinKeyEmulator::DefaultXoffAt);
    EXPECT_EQ(link.keyerStatus(), keying::WinKeyFull);
    EXPECT_FALSE(link.keyerLost());
    keyer.stop(false);
    EXPECT_EQ(handOver(text, handed, 30000), text.size());
    EXPECT_TRUE(keyer.waitFor([&](const auto& s) { return s.keyed == QString::fromLatin1(text); }, 10000))
        << keyer.state().keyed.toStdString();
    const auto s = keyer.state();
    EXPECT_EQ(s.overflows, 0);
    EXPECT_GE(s.statusRequests, 1);
    EXPECT_FALSE(link.keyerLost());
}

TEST_F(WinKeyLinkTest, AKeyerThatStopsWithTextInHandIsNoticedWithoutEverSayingXoff)
{
    open();
    link.setAnswerTimeoutMs(200);
    keyer.setUnitScale(100000);
    keyer.stop(true);
    for (char c : QByteArray("CQ"))
        link.sendKeyerCharacter(c);
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.keyerLost();
        },
        3000));
    keyer.stop(false);
}

TEST_F(WinKeyLinkTest, AnIdleReportOnItsWayAsTheTextWentIsNoWordAboutTheText)
{
    // The keyer said "idle" just before the text reached it, and hung with
    // the text in hand: that report is no answer about the text.
    open();
    link.setAnswerTimeoutMs(200);
    keyer.setUnitScale(100000);
    keyer.sendIdleReportLate(100);
    keyer.stop(true);
    for (char c : QByteArray("CQ"))
        link.sendKeyerCharacter(c);
    bool saidIdle = false;
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            saidIdle = saidIdle || link.keyerStatus() == keying::WinKeyIdle;
            return link.keyerLost();
        },
        3000));
    EXPECT_FALSE(saidIdle);
    keyer.stop(false);
}

TEST_F(WinKeyLinkTest, BackspaceTakesTheLastCharacterTheKeyerHolds)
{
    open();
    keyer.setUnitScale(20000);  // the first letter takes its time
    for (char c : QByteArray("TESTX"))
        link.sendKeyerCharacter(c);
    link.keyerBackspace();
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return s.backspaces == 1; }, 2000));
    EXPECT_EQ(keyer.state().buffered, QStringLiteral("TEST"));
}

TEST_F(WinKeyLinkTest, OnlyTextReachesTheKeyerNeverACommandByte)
{
    open();
    keyer.pty().clearReceived();
    for (int code : {0x00, 0x02, 0x08, 0x0A, 0x0E, 0x1B, 0x7F, 0x80, 0xC9, 0xFF, 0x20AC})
        EXPECT_FALSE(link.sendKeyerCharacter(code)) << code;
    EXPECT_TRUE(link.sendKeyerCharacter('E'));
    ASSERT_TRUE(keyer.pty().waitForReceivedCount(1, 2000));
    platform::waitMs(50);
    EXPECT_EQ(keyer.pty().received(), QByteArray("E"));
    EXPECT_EQ(keyer.state().unknownCommands, 0);
}

TEST_F(WinKeyLinkTest, ReadsTheSpeedPotAndTheEchoedText)
{
    open();
    keyer.setUnitScale(100);
    link.setKeyerSpeed(99);
    link.setKeyerMode(0x04);  // serial echo
    keyer.turnPot(17);
    for (char c : QByteArray("DE K6AA"))
        link.sendKeyerCharacter(c);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.echoed() == QByteArray("DE K6AA");
        },
        3000));
    EXPECT_EQ(link.speedPot(), 17);
}

TEST_F(WinKeyLinkTest, LineNoiseIsNeitherEchoNorTheKeyerAnswering)
{
    open();
    // Bytes no keyer sends: below the blank (commands) and 0xE0 and above.
    keyer.pty().send(QByteArray("\x00\xE5\x1F" "A" "\xFF", 5));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.echoed().contains('A');
        },
        2000));
    EXPECT_EQ(link.echoed(), QByteArray("A"));

    // The keyer holds the sender back, then goes away behind a line that
    // answers each question with noise: it is noticed all the same.
    link.setAnswerTimeoutMs(200);
    keyer.setXoffAt(3);
    keyer.setUnitScale(100000);
    for (char c : QByteArray("ABCD"))
        link.sendKeyerCharacter(c);
    ASSERT_TRUE(statusBecomes(keying::WinKeyFull));
    keyer.pty().setHandler([](testing_support::PtyEmulator& pty, const QByteArray&) { pty.send("\xFF"); });
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.keyerLost();
        },
        3000));
}

TEST_F(WinKeyLinkTest, CloseEndsHostModeAndThePort)
{
    open();
    link.closeKeyerPort();
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(hardware.serial(Port).isOpen());
    EXPECT_TRUE(keyer.waitFor([](const auto& s) { return !s.hostOpen; }, 2000));
    EXPECT_EQ(link.keyerStatus(), keying::WkNotOpen);
    link.closeKeyerPort();  // closing twice is harmless
    // The keyer opens again afterwards.
    open();
}

TEST_F(WinKeyLinkTest, CloseEmptiesTheKeyerBeforeLeavingHostModeSoItKeysNoMore)
{
    // A keyer left in host mode with text in hand would key it all to the
    // end, the program gone.
    open();
    keyer.setUnitScale(1200);  // real time: a letter in half a second
    for (char c : QByteArray("CQ TEST K1ABC"))
        link.sendKeyerCharacter(c);
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return !s.keyed.isEmpty(); }, 2000));
    link.closeKeyerPort();
    ASSERT_TRUE(keyer.waitFor([](const auto& s) { return !s.hostOpen; }, 2000));
    const auto closed = keyer.state();
    EXPECT_TRUE(WinKeyEmulator::clearedThenClosed(closed)) << closed.buffered.toStdString();
    QTest::qWait(1500);
    EXPECT_EQ(keyer.state().keyed, closed.keyed);
}

TEST_F(WinKeyLinkTest, AKeyerThatStopsAnsweringWhileFullIsNoticed)
{
    open();
    link.setAnswerTimeoutMs(200);
    keyer.setXoffAt(3);
    keyer.setUnitScale(100000);
    for (char c : QByteArray("ABCD"))
        link.sendKeyerCharacter(c);
    ASSERT_TRUE(statusBecomes(keying::WinKeyFull));
    keyer.setMode(WinKeyEmulator::Mode::Silent);
    // The driver asks for the status and gets no answer.
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.keyerLost();
        },
        3000));

    // A keyer that keeps answering is never taken for lost.
    keyer.setMode(WinKeyEmulator::Mode::Normal);
    link.closeKeyerPort();
    open();
    link.setAnswerTimeoutMs(200);
    for (char c : QByteArray("ABCD"))
        link.sendKeyerCharacter(c);
    ASSERT_TRUE(statusBecomes(keying::WinKeyFull));
    (void)testing_support::waitUntil(
        [&] {
            (void)link.keyerStatus();
            return link.keyerLost();
        },
        1200);
    EXPECT_FALSE(link.keyerLost());
    EXPECT_GE(keyer.state().statusRequests, 1);
}

}  // namespace

// The keyer's bytes both ways are in the zqp.keying log when it is switched
// on, as the rig's are in zqp.radio; a keyer that does not open, or is lost,
// is a warning written without any setting.
TEST_F(WinKeyLinkTest, ItsBytesBothWaysAreLoggedAndItsFailuresAreWarnings)
{
    {
        testing_support::CategoryLogCapture log("zqp.keying", QStringLiteral("zqp.keying.debug=true"));
        open();
        keyer.setUnitScale(100);
        link.setKeyerSpeed(99);
        link.setKeyerMode(0x04);  // serial echo
        link.sendKeyerCharacter('E');
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                (void)link.keyerStatus();
                return link.echoed().contains('E');
            },
            3000));
        link.closeKeyerPort();
        const QString all = log.lines().join(u'\n');
        EXPECT_TRUE(log.has(QStringLiteral("WinKey port 4 sent 3 bytes: 00 04 55"), QtDebugMsg)) << all.toStdString();
        EXPECT_TRUE(log.has(QStringLiteral("WinKey port 4 received 1 bytes: 55"), QtDebugMsg)) << all.toStdString();
        EXPECT_TRUE(log.has(QStringLiteral("WinKey port 4 sent 2 bytes: 00 02"), QtDebugMsg)) << all.toStdString();
        EXPECT_TRUE(log.has(QStringLiteral("WinKey port 4 sent 1 bytes: 45"), QtDebugMsg)) << all.toStdString();
        EXPECT_TRUE(log.has(QStringLiteral("WinKey port 4 sent 3 bytes: 0A 00 03"), QtDebugMsg)) << all.toStdString();
        // The echo of the E, among what the keyer reported.
        EXPECT_FALSE(log.lines().filter(QRegularExpression(QStringLiteral("^WinKey port 4 received .*45"))).isEmpty())
            << all.toStdString();
    }
    testing_support::CategoryLogCapture log("zqp.keying");
    keyer.setMode(WinKeyEmulator::Mode::Silent);
    int version = 0;
    EXPECT_EQ(link.openKeyerPort(version, Port), keying::WkNoEchoResponse);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("the WinKey keyer on port 4 was not opened: No Echo Response")});
    EXPECT_EQ(log.lines(QtWarningMsg).size(), 1);
}
