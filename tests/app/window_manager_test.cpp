// The main windows on a desktop with a window manager, typed into at once
// after start-up through the X server, as an operator types. A window
// manager frames the window, hands out the activation on its own time and
// maps a window again after a hide; refitting the window to its frame once
// left every box without focus events (the checks of leaving the call box,
// the field prompts, the caret), which no offscreen test could see.

#include "app/in_state_fixture.h"
#include "support/desktop_session.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr char InStateMode[] = "desktop-in-state";
constexpr char OutOfStateMode[] = "desktop-out-of-state";
constexpr char TaskbarMode[] = "desktop-taskbar";

/// The program's screen as the program reads it, the window manager's frame
/// included: the fixture's fixed screen takes the real screen's reading
/// whenever a window is shown or activated, before the window sees it.
class RealScreenReadings : public QObject {
public:
    explicit RealScreenReadings(platform::FixedScreen& screen) : m_screen(screen)
    {
        m_screen.set(m_real.metrics());
        qApp->installEventFilter(this);
    }
    ~RealScreenReadings() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
            m_screen.set(m_real.metrics());
        return false;
    }

private:
    platform::FixedScreen& m_screen;
    platform::Screen m_real;
};

QString describe(const QWidget& w)
{
    const QRect f = w.frameGeometry();
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    return QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(s.width())
        .arg(s.height());
}

/// Opens the fixture's window as the program does after setup, waits until
/// the window manager has framed it and the window has kept its frame on
/// the screen, and leaves the keyboard to the desktop.
template <class Fixture>
MainWindowBase& openOnDesktop(Fixture& f, const RealScreenReadings&)
{
    f.fx.state.prefs.VoiceNavLevel = 2;
    MainWindowBase& w = f.open();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.frameGeometry().height() > w.height() && screen.contains(w.frameGeometry()); }, 5000))
        << describe(w).toStdString();
    f.services.promptsPlayed.clear();
    return w;
}

// The child's part: one of the main windows, on the desktop, typed into.
TEST(DesktopStartUp, DISABLED_ChildTypesAContactAtOnce)
{
    const QByteArray mode = endSignalChildMode();
    if (!mode.startsWith("desktop-"))
        GTEST_SKIP() << "run by the other DesktopStartUp tests";
    printReady();
    if (mode == OutOfStateMode) {
        MainWindowFixture f;
        const RealScreenReadings readings(f.fx.fakes.screen);
        MainWindowBase& w = openOnDesktop(f, readings);
        // Leaving the call box of a call worked on this band and mode warns.
        ASSERT_TRUE(typeOnDesktop(QStringLiteral("w6aa\t5\talameda\nw6aa\t")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == 1; }, 5000));
        EXPECT_EQ(f.fx.state.log.contacts.record(1).LogCountyRcvd(), QStringLiteral("Alameda"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w.lblDialog->text().startsWith(QStringLiteral("Duplicate Unless Rover!")); }, 5000))
            << w.lblDialog->text().toStdString();
        EXPECT_TRUE(f.services.promptsPlayed.contains(QStringLiteral("SerNum")))
            << f.services.promptsPlayed.join(u' ').toStdString();
        EXPECT_TRUE(f.services.promptsPlayed.contains(QStringLiteral("County")));
        EXPECT_EQ(QApplication::focusWidget(), w.serialReceivedBox);
        return;
    }
    InStateFixture f;
    const RealScreenReadings readings(f.fx.fakes.screen);
    MainWindowBase& w = openOnDesktop(f, readings);
    if (mode == TaskbarMode) {
        // The taskbar option fits the window again while it is active.
        w.mnuTaskbar->trigger();
        QTest::qWait(300);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.txtCall; }, 10000));
    // Leaving the call box fills in the station's province.
    ASSERT_TRUE(typeOnDesktop(QStringLiteral("ve3abc\t7\n")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.contacts() == 1; }, 5000))
        << (QStringList{w.lblDialog->text(), w.txtCall->text(), w.serialReceivedBox->text(), w.txtCntry->text()}
                .join(u'|'))
               .toStdString();
    const auto r = f.record(1);
    EXPECT_EQ(r.LogCall, QStringLiteral("VE3ABC"));
    EXPECT_EQ(r.LogSPC, QStringLiteral("ON"));
    EXPECT_EQ(r.LogSerialRcvd, QStringLiteral("7"));
    // The serial box's name as it got the keyboard, the call box's once
    // the contact was logged.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w.txtCall; }, 2000));
    EXPECT_EQ(f.services.promptsPlayed, (QStringList{QStringLiteral("SerNum"), QStringLiteral("Call")}));
}

void expectChildPasses(const char* mode)
{
    const DesktopSession desktop;
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QStringLiteral("DesktopStartUp.DISABLED_ChildTypesAContactAtOnce"), mode);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(DesktopStartUp, InStateChecksAndPromptsWorkFromTheFirstKey) { expectChildPasses(InStateMode); }

TEST(DesktopStartUp, OutOfStateChecksAndPromptsWorkFromTheFirstKey) { expectChildPasses(OutOfStateMode); }

TEST(DesktopStartUp, TheTaskbarOptionLeavesTheBoxesTheirFocus) { expectChildPasses(TaskbarMode); }

}  // namespace
