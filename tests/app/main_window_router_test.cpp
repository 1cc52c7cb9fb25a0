// The main window router: every call reaches the main window the flag
// names, the flag read afresh at every call; calls with no main window are
// dropped; and the feed's spots take the same road, as the program wires
// them.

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

/// Both main windows, each loaded on a program folder of its own, and the
/// router on a third, whose flag chooses between them.
struct MainWindowRouterFixture : ::testing::Test {
    ProgramFolderFixture fx;
    MainWindowFixture outOfStateFolder;
    MainWindowFixture inStateFolder;
    MainWindowBase* outOfState = nullptr;
    MainWindowBase* inState = nullptr;
    app::MainWindowRouter router{fx.state};

    void SetUp() override
    {
        outOfState = &outOfStateFolder.open();
        inStateFolder.fx.state.prefs.OutOfStateFlag = 0;
        inState = &inStateFolder.open();
        router.setMainWindows(outOfState, inState);
        outOfStateFolder.services.calls.clear();
        inStateFolder.services.calls.clear();
    }

    void callEveryOperation()
    {
        router.followRigFrequency(7.025f);
        router.followRigMode(QStringLiteral("PH"));
        router.layOutSpotDisplay();
        router.displayBandMapLabels();
    }

    /// What reached the window: its band and mode, and what it asked of its
    /// spot display.
    static QStringList reached(MainWindowBase& window, MainWindowFixture& folder)
    {
        return QStringList{window.bandLabel->text(), window.modeLabel->text()} + folder.services.calls;
    }
};

const QStringList AllCalls{QStringLiteral("40"), QStringLiteral("PH"), QStringLiteral("PacketResize"),
                           QStringLiteral("DisplayBandMapLabels")};
const QStringList NoCalls{QStringLiteral("20"), QStringLiteral("CW")};

}  // namespace

TEST_F(MainWindowRouterFixture, EveryCallReachesTheMainWindowTheFlagNames)
{
    fx.state.prefs.OutOfStateFlag = 1;
    callEveryOperation();
    EXPECT_EQ(reached(*outOfState, outOfStateFolder), AllCalls);
    EXPECT_EQ(reached(*inState, inStateFolder), NoCalls);
    EXPECT_EQ(outOfStateFolder.fx.state.log.RigFrequencyText, QStringLiteral("7.025"));
    EXPECT_EQ(router.mainWindow(), outOfState);

    outOfStateFolder.services.calls.clear();
    fx.state.prefs.OutOfStateFlag = 0;
    callEveryOperation();
    EXPECT_EQ(reached(*inState, inStateFolder), AllCalls);
    EXPECT_EQ(outOfStateFolder.services.calls, QStringList());
    EXPECT_EQ(inStateFolder.fx.state.log.RigFrequencyText, QStringLiteral("7.025"));
    EXPECT_EQ(router.mainWindow(), inState);
}

TEST_F(MainWindowRouterFixture, AnyNonZeroFlagMeansOutOfStateAndIsReadAtEveryCall)
{
    fx.state.prefs.OutOfStateFlag = 7;
    router.layOutSpotDisplay();
    fx.state.prefs.OutOfStateFlag = 0;
    router.layOutSpotDisplay();
    EXPECT_EQ(outOfStateFolder.services.calls, QStringList{QStringLiteral("PacketResize")});
    EXPECT_EQ(inStateFolder.services.calls, QStringList{QStringLiteral("PacketResize")});
    EXPECT_EQ(router.mainWindow(), inState);
}

TEST_F(MainWindowRouterFixture, CallsWithoutTheMainWindowAreDropped)
{
    router.setMainWindows(nullptr, nullptr);
    for (quint8 flag : {quint8(1), quint8(0)}) {
        fx.state.prefs.OutOfStateFlag = flag;
        callEveryOperation();
        EXPECT_EQ(router.mainWindow(), nullptr);
    }
    EXPECT_EQ(reached(*outOfState, outOfStateFolder), NoCalls);
    EXPECT_EQ(reached(*inState, inStateFolder), NoCalls);

    // A window that is gone is never called.
    router.setMainWindows(outOfState, inState);
    fx.state.prefs.OutOfStateFlag = 1;
    outOfStateFolder.window.reset();
    callEveryOperation();
    EXPECT_EQ(router.mainWindow(), nullptr);
}

TEST(MainWindowRouter, IsNoWindow)
{
    ProgramFolderFixture fx;
    const app::MainWindowRouter router(fx.state);
    EXPECT_FALSE(router.isWidgetType());
    EXPECT_EQ(router.mainWindow(), nullptr);
}

// The spot feed's spots go to the spot display of the window the router
// names, as the program wires them, until the window's closing unloads it.
TEST(MainWindowRouter, TheFeedsSpotsReachTheWindowTheFlagNames)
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
