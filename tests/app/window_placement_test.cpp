// Where the windows stand when they open, on a screen whose panel runs
// along its top (icewm with its taskbar at the top, many desktops): each is
// placed in the work area with the window manager's frame around it, never
// from the screen's top. Placed from the screen's top, the county list had
// its title bar 7 pixels under the taskbar; centred on the screen, a window
// sat off the middle of what the panel leaves.

#include "app/help_page.h"
#include "app/logo_window.h"
#include "app/multiplier_colours.h"
#include "app/rover_county_change_dialog.h"
#include "app/station_setup_window.h"
#include "app/user_folders.h"
#include "keying/voice_keyer_window.h"
#include "keying/voice_navigation_window.h"
#include "keying/winkey_support.h"
#include "keying/winkey_window.h"
#include "main_window_fixture.h"
#include "platform/controls.h"
#include "platform/scaling.h"
#include "radio/radio_control.h"
#include "reports/activity_graph_window.h"
#include "reports/county_list_window.h"
#include "reports/county_map_window.h"
#include "reports/edit_contact_dialogs.h"
#include "reports/summary_sheet_dialog.h"
#include "spots/spots_subsystem.h"
#include "spots/spotting_window.h"
#include "support/desktop_session.h"

#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using platform::WindowPlacement;

namespace {

// 1280 by 1024 pixels, a taskbar of 30 pixels at the top, a frame of a
// 24-pixel title bar and 5-pixel borders.
const platform::ScreenMetrics TopPanel{19200, 15360, QRectF(0, 450, 19200, 14910), QMarginsF(75, 360, 75, 75)};

/// A window loaded as its opener loads it; owner keeps what it needs alive.
struct Loaded {
    std::shared_ptr<void> owner;
    QWidget* window = nullptr;
};

template <class W>
Loaded own(std::shared_ptr<W> w)
{
    QWidget* window = w.get();
    return {std::move(w), window};
}

struct Row {
    const char* name;
    WindowPlacement placement;
    std::function<Loaded(MainWindowFixture&)> load;
};

template <class W>
Loaded loadedWith(app::AppState& state)
{
    auto w = std::make_shared<W>(state);
    w->onLoad();
    return own(w);
}

const Row Rows[] = {
    {"station setup", WindowPlacement::AboveCentre170, [](auto& f) { return loadedWith<StationSetupWindow>(f.fx.state); }},
    {"help page", WindowPlacement::ExactCentre, [](auto& f) { return loadedWith<HelpPage>(f.fx.state); }},
    {"multiplier colours", WindowPlacement::ExactCentre,
     [](auto& f) { return loadedWith<MultiplierColoursWindow>(f.fx.state); }},
    {"rover county change", WindowPlacement::ExactCentre,
     [](auto& f) { return loadedWith<RoverCountyChangeDialog>(f.fx.state); }},
    {"voice keyer", WindowPlacement::ExactCentre, [](auto& f) { return loadedWith<keying::VoiceKeyerWindow>(f.fx.state); }},
    {"voice navigation", WindowPlacement::AboveCentre170,
     [](auto& f) { return loadedWith<keying::VoiceNavigationWindow>(f.fx.state); }},
    {"rate graph", WindowPlacement::ExactCentre, [](auto& f) { return loadedWith<ActivityGraphWindow>(f.fx.state); }},
    {"county list", WindowPlacement::SixthOfFreeHeight,
     [](auto& f) {
         auto w = std::make_shared<CountyListWindow>(f.fx.state, nullptr);
         w->onLoad();
         return own(w);
     }},
    {"county map", WindowPlacement::ExactCentre,
     [](auto& f) {
         auto w = std::make_shared<CountyMapWindow>(f.fx.state, [] { return QStringList(); });
         w->onLoad();
         return own(w);
     }},
    {"logo", WindowPlacement::AboveCentre170,
     [](auto& f) {
         app::UserFolderEnvironment env;
         env.profile = f.fx.path(QStringLiteral("profile"));
         env.driveRoot = f.fx.path(QString());
         return own(std::make_shared<LogoWindow>(f.fx.state, env));
     }},
    {"edit contact", WindowPlacement::AboveCentre170,
     [](auto& f) {
         auto w = std::make_shared<OutOfStateEditDialog>(f.fx.state, f.open(), 1);
         w->onLoad();
         return own(w);
     }},
    {"summary sheet", WindowPlacement::AboveCentre170,
     [](auto& f) {
         auto w = std::make_shared<SummarySheetDialog>(f.fx.state, f.open());
         w->onLoad();
         return own(w);
     }},
    {"spotting", WindowPlacement::NearTop,
     [](auto& f) {
         auto spots = std::make_shared<spots::SpotsSubsystem>(f.fx.state);
         return Loaded{spots, &spots->spottingWindow()};
     }},
    {"WinKey", WindowPlacement::ExactCentre,
     [](auto& f) {
         auto winKey = std::make_shared<keying::WinKeySupport>(f.fx.state, [] { return QStringLiteral("20"); });
         return Loaded{winKey, &winKey->window()};
     }},
    {"rig interface", WindowPlacement::ExactCentre,
     [](auto& f) {
         auto radio = std::make_shared<radio::RadioControl>(f.fx.state);
         return Loaded{radio, &radio->rigWindow()};
     }},
};

}  // namespace

TEST(WindowPlacement, EveryWindowStandsInTheWorkAreaPlacedFromItNotFromTheScreen)
{
    const QRectF area = TopPanel.workAreaTwips;
    const QMarginsF frame = TopPanel.frameTwips;
    // A pixel either way: positions are whole pixels on the screen.
    constexpr double Pixel = platform::TwipsPerPixel;
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.name);
        MainWindowFixture f;
        f.fx.fakes.screen.set(TopPanel);
        writeBytes(f.fx.path(QStringLiteral("log.txt")), numberedLog(1));
        const Loaded loaded = row.load(f);
        ASSERT_NE(loaded.window, nullptr);
        // The window with its frame, as the window manager will show it.
        const QRectF placed = platform::windowTwipGeometry(loaded.window);
        const QRectF outer = placed.marginsAdded(frame).translated(frame.left(), frame.top());
        EXPECT_GE(outer.top(), area.top() - 0.01) << "its title bar under the panel";
        EXPECT_GE(outer.left(), area.left() - 0.01);
        EXPECT_LE(outer.right(), area.right() + Pixel);
        EXPECT_LE(outer.bottom(), area.bottom() + Pixel);
        EXPECT_NEAR(outer.center().x(), area.center().x(), Pixel) << "centred across the work area";
        const double free = area.height() - outer.height();
        switch (row.placement) {
        case WindowPlacement::ExactCentre:
            EXPECT_NEAR(outer.top() - area.top(), free / 2, Pixel);
            break;
        case WindowPlacement::AboveCentre170:
            EXPECT_NEAR(outer.top() - area.top(), std::max(0.0, free / 2 - 170), Pixel);
            break;
        case WindowPlacement::SixthOfFreeHeight:
            EXPECT_NEAR(outer.top() - area.top(), free / 6, Pixel);
            break;
        case WindowPlacement::NearTop:
            EXPECT_NEAR(outer.top() - area.top(), 2, Pixel);
            break;
        }
    }
}

namespace {
constexpr char TopTaskbarMode[] = "desktop-taskbar-at-top";
}  // namespace

// The child's part: on a desktop whose taskbar runs along the top, a window
// of the program framed first (the main window, before the list opens),
// then the county list, as the window manager shows it.
TEST(WindowPlacementDesktopChild, DISABLED_ChildOpensTheCountyList)
{
    if (endSignalChildMode() != TopTaskbarMode)
        GTEST_SKIP() << "run by WindowPlacementDesktop";
    printReady();
    MainWindowFixture f;
    QWidget first;
    first.resize(400, 300);
    first.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frameOnDesktop(first).isEmpty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.frameGeometry().height() > first.height(); }, 10000));
    f.fx.fakes.screen.set(platform::Screen().metrics());
    const QRect area = desktopWorkArea();
    ASSERT_GT(area.top(), 0) << "no taskbar at the top";

    CountyListWindow list(f.fx.state, nullptr);
    list.onLoad();
    list.show();
    QRect framed;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(framed = frameOnDesktop(list)).isEmpty(); }, 10000));
    QTest::qWait(300);  // the window manager has placed it for good
    framed = frameOnDesktop(list);
    EXPECT_GE(framed.top(), area.top()) << "its title bar under the taskbar";
    EXPECT_LE(framed.bottom(), area.bottom());
    EXPECT_NEAR(framed.top() - area.top(), (area.height() - framed.height()) / 6, 2);
    EXPECT_NEAR(framed.center().x(), area.center().x(), 2);
}

// Under icewm with its taskbar at the top, the county list stood with its
// title bar 7 pixels under the taskbar.
TEST(WindowPlacementDesktop, TheCountyListStandsBelowATaskbarAtTheTop)
{
    const DesktopSession desktop(1280, 1024, WindowManager::IceWmTaskbarAtTop);
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run =
        desktop.runChild(QStringLiteral("WindowPlacementDesktopChild.DISABLED_ChildOpensTheCountyList"), TopTaskbarMode);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}
