// The main window router: every call reaches the one main window it holds,
// whichever kind it is; calls with no main window are dropped; and the
// feed's spots reach the window's spot display, as the program wires them.

#include "app/app_state.h"
#include "app/main_window_router.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "main_window_fixture.h"
#include "spots/spots_subsystem.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

/// Both main windows, each loaded on a program folder of its own; the
/// router holds one of them at a time.
struct MainWindowRouterFixture : ::testing::Test {
    MainWindowFixture outOfStateFolder;
    MainWindowFixture inStateFolder;
    MainWindowBase* outOfState = nullptr;
    MainWindowBase* inState = nullptr;
    app::MainWindowRouter router;

    void SetUp() override
    {
        outOfState = &outOfStateFolder.open();
        inStateFolder.fx.state.prefs.OutOfStateFlag = 0;
        inState = &inStateFolder.open();
    }

    void callEveryOperation()
    {
        router.followRigFrequency(7.025f);
        router.followRigMode(QStringLiteral("PH"));
    }

    /// What reached the window: its band and mode.
    static QStringList reached(MainWindowBase& window)
    {
        return QStringList{window.bandLabel->text(), window.modeLabel->text()};
    }
};

const QStringList AllCalls{QStringLiteral("40"), QStringLiteral("PH")};
const QStringList NoCalls{QStringLiteral("20"), QStringLiteral("CW")};

}  // namespace

TEST_F(MainWindowRouterFixture, EveryCallReachesTheWindowItHoldsOfEitherKind)
{
    router.setMainWindow(outOfState);
    callEveryOperation();
    EXPECT_EQ(reached(*outOfState), AllCalls);
    EXPECT_EQ(reached(*inState), NoCalls);
    EXPECT_EQ(outOfStateFolder.fx.state.log.RigFrequencyText, QStringLiteral("7.025"));
    EXPECT_EQ(router.mainWindow(), outOfState);

    router.setMainWindow(inState);
    callEveryOperation();
    EXPECT_EQ(reached(*inState), AllCalls);
    EXPECT_EQ(inStateFolder.fx.state.log.RigFrequencyText, QStringLiteral("7.025"));
    EXPECT_EQ(router.mainWindow(), inState);
}

TEST_F(MainWindowRouterFixture, CallsWithoutTheMainWindowAreDropped)
{
    callEveryOperation();
    router.setMainWindow(outOfState);
    router.setMainWindow(nullptr);
    callEveryOperation();
    EXPECT_EQ(router.mainWindow(), nullptr);
    EXPECT_EQ(reached(*outOfState), NoCalls);
    EXPECT_EQ(reached(*inState), NoCalls);

    // A window that is gone is never called.
    router.setMainWindow(outOfState);
    outOfStateFolder.window.reset();
    callEveryOperation();
    EXPECT_EQ(router.mainWindow(), nullptr);
}

TEST(MainWindowRouter, IsNoWindow)
{
    const app::MainWindowRouter router;
    EXPECT_FALSE(router.isWidgetType());
    EXPECT_EQ(router.mainWindow(), nullptr);
}

// Setup's hand-over opens the main window of the operator's location and
// gives it to the router; the spot feed's spots go to its spot display, as
// the program wires them, until the window's closing lets go of it.
TEST(MainWindowRouter, TheFeedsSpotsReachTheWindowSetupOpened)
{
    for (int outOfState : {1, 0}) {
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        spots::SpotsSubsystem spots(f.fx.state);
        app::MainWindows windows(f.fx.state);
        app::wireProgram(windows, {.spots = &spots});
        f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        windows.open();
        ASSERT_EQ(windows.router().mainWindow(), windows.window());
        EXPECT_EQ(windows.window()->kind(), outOfState ? contactlog::WindowKind::OutOfState
                                                       : contactlog::WindowKind::InState);

        const spots::ClusterSpotLine spot{QStringLiteral("14025.0"), QStringLiteral("JA1ABC"),
                                          QStringLiteral("CW 1200Z")};
        emit spots.feed.spotReceived(spot);
        emit spots.feed.burstEnded();
        const auto* list = qobject_cast<QStandardItemModel*>(windows.window()->txtDX->model());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rowCount(), 1) << outOfState;
        EXPECT_EQ(spots.display.store().slot(spots::SpotStore::Newest).SpotCall, QStringLiteral("JA1ABC"));

        windows.window()->close();
        emit spots.feed.spotReceived({QStringLiteral("14030.0"), QStringLiteral("K1ABC"), QString()});
        emit spots.feed.burstEnded();
        EXPECT_EQ(list->rowCount(), 1);
        EXPECT_EQ(spots.display.store().slot(spots::SpotStore::Newest).SpotCall, QStringLiteral("JA1ABC"));
    }
}
