// The hold after an in-state duplicate on a desktop, with keys stamped by a
// real X server as they are typed, in a program held up while they come (a
// busy machine): every key the window gets comes late, so the lag it could
// learn from them was as late as it always was. Each key is still judged by
// when it was typed: the contact typed inside the hold is refused whole,
// the one typed after it taken whole.

#include "app/desktop_program.h"
#include "keying/end_signal_child.h"
#include "platform/events.h"
#include "support/desktop_session.h"

#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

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

TEST(DupeHoldOnADesktop, AContactTypedInTheHoldIsRefusedWholeInAProgramThatLaggedBehindEveryKey)
{
    const DesktopSession desktop;
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QString::fromLatin1(ChildTest), ChildMode, 120000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

}  // namespace
