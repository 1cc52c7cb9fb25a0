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

    /// Reads the screen again now (the frames of the windows shown with it).
    void readAgain() { m_screen.set(m_real.metrics()); }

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

constexpr char PlacementMode[] = "desktop-placement";
constexpr char PlacementAfterSetupMode[] = "desktop-placement-after-setup";

/// The window with its frame fills the work area the window manager gives,
/// its title bar on the screen (a pixel of rounding allowed). seen says
/// where it stands when it does not.
bool fillsTheWorkArea(const QWidget& w, QString& seen)
{
    const QRect area = desktopWorkArea();
    const QRect frame = frameOnDesktop(w);
    seen = QStringLiteral("frame %1,%2 %3x%4 in a work area %5,%6 %7x%8")
               .arg(frame.x())
               .arg(frame.y())
               .arg(frame.width())
               .arg(frame.height())
               .arg(area.x())
               .arg(area.y())
               .arg(area.width())
               .arg(area.height());
    if (area.isEmpty() || frame.isEmpty())
        return false;
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    return near(frame.left(), area.left()) && near(frame.top(), area.top()) && near(frame.right(), area.right()) &&
           near(frame.bottom(), area.bottom());
}

// The child's part: the main window placed on the desktop, as the program
// opens it; in the second mode the window manager has framed a window of
// the program (the setup window) before, so the frame is known when the
// main window lays itself out.
TEST(DesktopPlacementChild, DISABLED_ChildOpensTheMainWindow)
{
    const QByteArray mode = endSignalChildMode();
    if (!mode.startsWith("desktop-placement"))
        GTEST_SKIP() << "run by the other DesktopPlacement tests";
    printReady();
    MainWindowFixture f;
    RealScreenReadings readings(f.fx.fakes.screen);
    if (mode == PlacementAfterSetupMode) {
        QWidget setup;
        setup.resize(400, 300);
        setup.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frameOnDesktop(setup).isEmpty(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return setup.frameGeometry().height() > setup.height(); }, 10000));
        readings.readAgain();
        setup.hide();
    }
    MainWindowBase& w = openOnDesktop(f, readings);
    QString seen;
    EXPECT_TRUE(QTest::qWaitFor([&] { return fillsTheWorkArea(w, seen); }, 10000)) << seen.toStdString();
    // And stays there.
    QTest::qWait(500);
    EXPECT_TRUE(fillsTheWorkArea(w, seen)) << seen.toStdString();
    // Either way of the Taskbar option.
    for (int i = 0; i < 2; ++i) {
        w.mnuTaskbar->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return fillsTheWorkArea(w, seen); }, 10000))
            << "taskbar " << int(f.fx.state.prefs.TaskbarDisplay) << ": " << seen.toStdString();
    }
    // The window still takes the operator's typing.
    ASSERT_TRUE(typeOnDesktop(QStringLiteral("w6aa")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.txtCall->text() == QStringLiteral("W6AA"); }, 5000))
        << w.txtCall->text().toStdString();
}

struct PlacementCase {
    const char* name;
    WindowManager manager;
    int width;
    int height;
    const char* mode;
};

class DesktopPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Under a desktop with a panel the main window stood with its title bar off
// the top of the screen: sized to the whole screen, it was pushed up by a
// window manager that keeps its panel in sight.
TEST_P(DesktopPlacement, TheMainWindowFillsTheWorkAreaWithItsTitleBarOnTheScreen)
{
    const PlacementCase& c = GetParam();
    const DesktopSession desktop(c.width, c.height, c.manager);
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QStringLiteral("DesktopPlacementChild.DISABLED_ChildOpensTheMainWindow"), c.mode);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopPlacement,
    ::testing::Values(PlacementCase{"IceWm1280x1024", WindowManager::IceWm, 1280, 1024, PlacementMode},
                      PlacementCase{"IceWm1366x768", WindowManager::IceWm, 1366, 768, PlacementMode},
                      PlacementCase{"IceWm1920x1080", WindowManager::IceWm, 1920, 1080, PlacementMode},
                      PlacementCase{"IceWm1366x768AfterSetup", WindowManager::IceWm, 1366, 768,
                                    PlacementAfterSetupMode},
                      PlacementCase{"Openbox1280x1024", WindowManager::Openbox, 1280, 1024, PlacementMode},
                      PlacementCase{"Openbox1366x768AfterSetup", WindowManager::Openbox, 1366, 768,
                                    PlacementAfterSetupMode}),
    [](const auto& info) { return std::string(info.param.name); });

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
