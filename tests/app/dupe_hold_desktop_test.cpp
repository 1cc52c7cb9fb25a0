// The hold after an in-state duplicate on a desktop, with keys stamped by a
// real X server as they are typed, in a program held up while they come (a
// busy machine): every key the window gets comes late, so the lag it could
// learn from them was as late as it always was. Each key is still judged by
// when it was typed: the contact typed inside the hold is refused whole,
// the one typed after it taken whole. And the program stopped around the
// hold's end while the next contact is typed, a key every 10 ms, from just
// before the end across it: it is refused whole, never logged as the rest
// of its call, under openbox and under icewm with its taskbar.

#include "app/desktop_program.h"
#include "keying/end_signal_child.h"
#include "platform/events.h"
#include "platform/key_events.h"
#include "support/desktop_session.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

using namespace testing_support;

namespace {

constexpr char ChildTest[] = "DupeHoldOnADesktop.DISABLED_ChildRefusesTheContactTypedInTheHold";
constexpr char ChildMode[] = "desktop-dupe-hold";
/// A key every this many milliseconds, as the operator typed.
constexpr int KeyDelayMs = 40;

/// Types text (Tab and Enter as "\t" and "\n") through the X server while
/// the window takes no event for heldMs from the start: the keys wait, with
/// the stamps of when they were typed, until the window gets to them.
/// Returns once all was typed and the window has had them.
bool typeWhileHeldUp(const QString& text, int heldMs)
{
    QStringList runs;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            runs << QStringLiteral("xdotool type --delay %1 '%2'").arg(KeyDelayMs).arg(lines[i]);
        if (i + 1 < lines.size())
            runs << QStringLiteral("xdotool key Return");
    }
    QProcess typing;
    typing.start(QStringLiteral("sh"), {QStringLiteral("-c"), runs.join(QStringLiteral(" && "))});
    if (!typing.waitForStarted(5000))
        return false;
    platform::waitMs(heldMs);
    return QTest::qWaitFor([&] { return typing.state() == QProcess::NotRunning; }, 30000) &&
           typing.exitCode() == 0;
}

TEST(DupeHoldOnADesktop, DISABLED_ChildRefusesTheContactTypedInTheHold)
{
    if (endSignalChildMode() != ChildMode)
        GTEST_SKIP() << "run by DupeHoldOnADesktop's other test";
    printReady();
    DesktopProgram program(false, FixtureClock::System);
    MainWindowBase& w = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    w.txtCall->setFocus();
    const platform::Clock& clock = program.fx.state.services.clock;

    // Held up for 3 s from the first key of the log's first contact.
    ASSERT_TRUE(typeWhileHeldUp(QStringLiteral("w1aw\t5\tct\n"), 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() == 1; }, 5000));
    // The same again, a duplicate found once the window gets to its Tab.
    ASSERT_TRUE(typeWhileHeldUp(QStringLiteral("w1aw\t"), 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.fx.state.log.DupeFlag == 1; }, 5000));
    const qint64 found = program.fx.state.log.DupeTimeMs;
    // 1.2 s into the hold the next contact is typed, the window held up
    // until 0.6 s after the hold's end; then the one after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.monotonicMs() >= found + 1200; }, 5000));
    ASSERT_TRUE(typeWhileHeldUp(QStringLiteral("k6xx\t44\tca\tkern\n"),
                                static_cast<int>(found + 3600 - clock.monotonicMs())));
    ASSERT_GE(clock.monotonicMs(), found + 3000);
    ASSERT_TRUE(typeOnDesktop(QStringLiteral("k6xy\t45\tca\tsdie\n"), KeyDelayMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() >= 2; }, 5000)) << w.txtCall->text().toStdString();
    QTest::qWait(300);
    ASSERT_EQ(program.contacts(), 2);
    const auto r = program.fx.state.log.contacts.record(2);
    EXPECT_EQ(r.LogCall(), QStringLiteral("K6XY"));
    EXPECT_EQ(r.LogSerialRcvd(), QStringLiteral("45"));
    EXPECT_EQ(r.LogCountyRcvd(), QStringLiteral("San Diego"));
}

void expectChildPasses(const char* childTest, const char* mode, WindowManager manager, int finishMs)
{
    const DesktopSession desktop(1280, 1024, manager);
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QString::fromLatin1(childTest), mode, finishMs);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(DupeHoldOnADesktop, AContactTypedInTheHoldIsRefusedWholeInAProgramThatLaggedBehindEveryKey)
{
    expectChildPasses(ChildTest, ChildMode, WindowManager::Openbox, 120000);
}

constexpr char StoppedChildTest[] = "DupeHoldOnADesktop.DISABLED_ChildRefusesWholeAContactBegunJustBeforeTheEnd";
constexpr char StoppedChildMode[] = "desktop-dupe-hold-stopped";

/// The stamps the X server gave the key presses that reach the program,
/// each once.
class PressStamps : public QObject {
public:
    PressStamps() { qApp->installEventFilter(this); }
    ~PressStamps() override { qApp->removeEventFilter(this); }
    PressStamps(const PressStamps&) = delete;
    PressStamps& operator=(const PressStamps&) = delete;

    std::set<std::pair<quint64, int>> presses;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous()) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->timestamp() != 0)
                presses.emplace(key->timestamp(), key->key());
        }
        return false;
    }
};

/// The X server's clock's lead over the program's now, read between two
/// looks at the program's clock that lie close together.
std::optional<qint64> serverLeadMs(const platform::Clock& clock)
{
    for (int reading = 0; reading < 20; ++reading) {
        const qint64 before = clock.monotonicMs();
        const std::optional<quint64> server = clock.windowSystemMs();
        const qint64 after = clock.monotonicMs();
        if (!server)
            return std::nullopt;
        if (after - before <= 2)
            return static_cast<qint64>(*server) - (before + after) / 2;
    }
    return std::nullopt;
}

// The child's part: a duplicate, then the program stopped (SIGSTOP) from
// just before the hold's end until after the next contact has been typed
// through the X server, a key every 10 ms. Where its first key fell before
// the end it is refused whole: no box holds any of it, nothing is logged;
// where it fell after, it is logged whole. Typed again after a pause, it is
// logged whole. The moment the typing starts is moved each time towards
// its first key falling 30 ms before the end, until three typings have run
// across the end.
TEST(DupeHoldOnADesktop, DISABLED_ChildRefusesWholeAContactBegunJustBeforeTheEnd)
{
    if (endSignalChildMode() != StoppedChildMode)
        GTEST_SKIP() << "run by DupeHoldOnADesktop's other tests";
    printReady();
    DesktopProgram program(false, FixtureClock::System);
    MainWindowBase& w = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    w.txtCall->setFocus();
    const platform::Clock& clock = program.fx.state.services.clock;
    ASSERT_TRUE(typeOnDesktop(QStringLiteral("w1aw\t3\tct\n"), 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() == 1; }, 5000));

    constexpr std::size_t Keys = 11;
    qint64 startAheadMs = 40;
    int across = 0;
    QStringList seen;
    for (int attempt = 0; attempt < 12 && across < 3; ++attempt) {
        const QString letter(QChar(u'a' + attempt));
        const QString call = QStringLiteral("K9X") + letter.toUpper();
        const int before = program.contacts();
        const qint64 lastDupe = program.fx.state.log.DupeTimeMs;
        ASSERT_TRUE(typeOnDesktop(QStringLiteral("w1aw\t"), 10));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return program.fx.state.log.DupeFlag == 1 && program.fx.state.log.DupeTimeMs != lastDupe; }, 5000));
        const qint64 end = program.fx.state.log.DupeTimeMs + contactlog::DupeHoldMs;
        const std::optional<qint64> lead = serverLeadMs(clock);
        ASSERT_TRUE(lead.has_value());
        const qint64 endOnServer = end + *lead;

        const qint64 startAt = end - startAheadMs;
        QTest::qWait(static_cast<int>(std::max<qint64>(startAt - clock.monotonicMs() - 30, 0)));
        while (clock.monotonicMs() < startAt)
            QCoreApplication::processEvents();
        PressStamps stamps;
        QProcess typing;
        const QString pid = QString::number(QCoreApplication::applicationPid());
        typing.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                            QStringLiteral("kill -STOP %1; xdotool key --delay 10 k 9 x %2 %3; "
                                                           "sleep 0.3; kill -CONT %1")
                                                .arg(pid, letter, QStringLiteral("space 1 2 space i n Return"))});
        ASSERT_TRUE(QTest::qWaitFor([&] { return typing.state() == QProcess::NotRunning; }, 30000));
        ASSERT_EQ(typing.exitCode(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return stamps.presses.size() >= Keys; }, 5000)) << stamps.presses.size();
        QTest::qWait(200);

        const qint64 firstMs = static_cast<qint64>(stamps.presses.begin()->first) - endOnServer;
        const qint64 lastMs = static_cast<qint64>(stamps.presses.rbegin()->first) - endOnServer;
        seen << QStringLiteral("%1 to %2 ms").arg(firstMs).arg(lastMs);
        // Which side of the end the first key fell on is told here to a
        // few milliseconds only.
        constexpr qint64 Unsure = 25;
        if (program.contacts() == before + 1) {
            EXPECT_EQ(program.fx.state.log.contacts.record(before + 1).LogCall(), call) << firstMs;
            EXPECT_GT(firstMs, -Unsure) << "typed before the end, and taken";
        } else {
            ASSERT_EQ(program.contacts(), before);
            for (QLineEdit* box : {w.txtCall, w.serialReceivedBox, w.txtCntry, w.txtSec})
                ASSERT_TRUE(box->text().isEmpty())
                    << box->objectName().toStdString() << " holds \"" << box->text().toStdString() << "\", typed "
                    << firstMs << " to " << lastMs << " ms from the end";
            EXPECT_LT(firstMs, Unsure) << "typed after the end, and refused";
            across += firstMs < 0 && lastMs > 0;
            // After a pause, the same again: taken whole.
            QTest::qWait(static_cast<int>(platform::KeyRouter::TypingPauseMs) + 100);
            ASSERT_TRUE(typeOnDesktop(call.toLower() + QStringLiteral("\t12\tin\n"), 10));
            ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() == before + 1; }, 5000))
                << w.txtCall->text().toStdString();
        }
        const auto r = program.fx.state.log.contacts.record(before + 1);
        EXPECT_EQ(r.LogCall(), call);
        EXPECT_EQ(r.LogSerialRcvd(), QStringLiteral("12"));
        EXPECT_EQ(r.LogSPC(), QStringLiteral("IN"));
        // Its first key towards 30 ms before the end.
        startAheadMs = std::clamp<qint64>(startAheadMs + firstMs + 30, 0, 1000);
    }
    EXPECT_GE(across, 1) << "no typing ran across the hold's end: " << seen.join(QStringLiteral(", ")).toStdString();
}

TEST(DupeHoldOnADesktop, AContactBegunJustBeforeTheEndIsRefusedWholeInAProgramStoppedAroundItUnderOpenbox)
{
    expectChildPasses(StoppedChildTest, StoppedChildMode, WindowManager::Openbox, 240000);
}

TEST(DupeHoldOnADesktop, AContactBegunJustBeforeTheEndIsRefusedWholeInAProgramStoppedAroundItUnderIceWm)
{
    expectChildPasses(StoppedChildTest, StoppedChildMode, WindowManager::IceWm, 240000);
}

}  // namespace
