// Activation, the mouse over the window, closing and Exit of the main
// window, and the router that reaches it.

#include "app/end_on_signal.h"
#include "app/main_windows.h"
#include "main_window_fixture.h"
#include "app/rover_county_change_dialog.h"

#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// The calls the recording services must hold, in exactly this order, once a closing has unloaded
// every window. The router's entry comes from the hook that openWithRecordingRouter installs, and
// the others come from RecordingServices::unload.
const QStringList UnloadOrder{
    QStringLiteral("unload:VoiceKeyerWindow"),      QStringLiteral("unload:CwWindow"),
    QStringLiteral("unload:VoiceNavigationWindow"),      QStringLiteral("unload:SpottingWindow"),
    QStringLiteral("unload:SpectrumMap"),   QStringLiteral("unload:RigInterfaceWindow"),
    QStringLiteral("unload:MainWindowRouter"),         QStringLiteral("unload:WinKeyWindow")};

struct ClosingFixture : MainWindowFixture {
    MainWindowBase& openWithRecordingRouter()
    {
        auto& w = open();
        // Records the router's unload in the same list as the satellite windows. The tests can
        // then compare the complete order, router included, against UnloadOrder.
        w.setRouterUnload([this] { services.calls << QStringLiteral("unload:MainWindowRouter"); });
        return w;
    }
    QStringList backups() const
    {
        // Lists only the files in BACKUP, which excludes "." and "..". If the folder was never
        // created, the list is empty.
        return QDir(fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP")).entryList(QDir::Files);
    }
    QString prefsPath() const { return fx.path(QStringLiteral("QSOpref.txt")); }
};

}  // namespace

TEST(MainWindowClosing, RefusedWhileThePortSenderKeysThenUnloadsEveryWindowInOrder)
{
    ClosingFixture f;
    auto& w = f.openWithRecordingRouter();
    auto& k = f.fx.state.keying;
    k.CWSendingFlag = 1;
    k.CWSendBuffer = QStringLiteral("CQ ZQP");
    // close() returns false because the close event was ignored. The window stays up and nothing
    // is unloaded.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // The queued message text is dropped even though the close is refused.
    EXPECT_TRUE(k.CWSendBuffer.isEmpty());  // the message stops after its character
    EXPECT_TRUE(f.services.calls.isEmpty());
    EXPECT_EQ(f.programEnds, 0);

    // With the flag cleared, the same close goes through, unloads every window in UnloadOrder and
    // ends the program once.
    k.CWSendingFlag = 0;  // the sender has finished its character
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.services.calls, UnloadOrder);
    EXPECT_EQ(f.programEnds, 1);
    // The fixture's default OutOfStateFlag of 1 opens the out-of-state window, which has no rover
    // window.
    EXPECT_EQ(w.roverCountyWindow(), nullptr);  // out-of-state: never a rover window
}

TEST(MainWindowClosing, WinKeySendingNeverRefusesAndTheInStateWindowDropsItsRoverList)
{
    ClosingFixture f;
    // In-state with the rover flag set is the case where roverCountyWindow() is not null.
    f.fx.state.prefs.OutOfStateFlag = 0;
    f.fx.state.prefs.RoverFlag = 1;
    auto& w = f.openWithRecordingRouter();
    // A non-empty buffer under keying option 5 still lets the close go through.
    f.fx.state.keying.CWKeyingOption = 5;
    f.fx.state.keying.CWSendBuffer = QStringLiteral("TEST");
    RoverCountyWindow* rover = w.roverCountyWindow();
    ASSERT_NE(rover, nullptr);
    // Adds an item so that the emptying of the rover's list after the close can be seen.
    rover->window().countyList->addItem(QStringLiteral("Alpine"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.services.calls, UnloadOrder);
    EXPECT_FALSE(rover->loaded());
    EXPECT_TRUE(rover->counties().isEmpty());
    EXPECT_EQ(f.programEnds, 1);
}

TEST(MainWindowClosing, ChangedLogIsBackedUpUnderTheTimeAndAnUnchangedOneIsNot)
{
    {
        ClosingFixture f;
        // This contact is loaded from disk, not logged in this run. The close that follows makes
        // no backup.
        writeBytes(f.fx.path(QStringLiteral("log.txt")),
                   logLine(QStringLiteral("K6AA"), QStringLiteral("Alameda"), QStringLiteral("1"),
                           QStringLiteral("2021/10/02"), QStringLiteral("16:00"), QStringLiteral("CW"),
                           QStringLiteral("20"), QStringLiteral("3")));
        auto& w = f.open();
        ASSERT_EQ(f.contacts(), 1);
        w.close();
        EXPECT_TRUE(f.backups().isEmpty());
    }
    {
        ClosingFixture f;
        auto& w = f.open();
        // A contact logged through the keys changes the log, so the close writes a backup.
        f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
        ASSERT_EQ(f.contacts(), 1);
        w.close();
        // Local 09:02 on 2 October 2021.
        EXPECT_EQ(f.backups(), QStringList{QStringLiteral("202110020902.log")});
        // The backup is a byte-for-byte copy of log.txt.
        EXPECT_EQ(readBytes(f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP/202110020902.log")),
                  f.logBytes());
    }
}

TEST(MainWindowClosing, ARunningClockIsBankedOnceAndAStoppedOneWritesNothing)
{
    {
        ClosingFixture f;
        auto& w = f.open();
        // Removes the prefs file first, so any write made by the close would be visible.
        QFile::remove(f.prefsPath());
        w.close();
        EXPECT_FALSE(QFile::exists(f.prefsPath()));
    }
    {
        ClosingFixture f;
        auto& w = f.open();
        // A running clock with 4000 seconds on it must be banked by the close and then stopped.
        f.fx.state.log.TimedOnFlag = 1;
        f.fx.state.log.OperatingSeconds = 4000;
        w.close();
        EXPECT_EQ(f.fx.state.log.TimedOnFlag, 0);
        // Reads the prefs back from disk into a fresh state that uses the same folders. This
        // proves the banked time was written, not just kept in memory.
        app::AppState reread(f.fx.services);
        reread.folders = f.fx.state.folders;
        ASSERT_TRUE(app::readQSOPref(reread));
        EXPECT_FLOAT_EQ(reread.prefs.BankedOpSeconds, 4000);
    }
}

TEST(MainWindowClosing, ExitReleasesTheKeyingLinesBanksAndEndsWithoutTheClosing)
{
    ClosingFixture f;
    auto& w = f.openWithRecordingRouter();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    auto& k = f.fx.state.keying;
    k.CWSendingFlag = 1;  // a message is being keyed
    k.CWSendBuffer = QStringLiteral("TU 5NN");
    f.fx.state.log.TimedOnFlag = 1;
    f.fx.state.log.OperatingSeconds = 77;
    // Clears the calls made while opening and logging, so only Exit's calls are left to compare.
    f.services.calls.clear();
    w.mnuExit->trigger();
    // Exit releases the keying and ports but unloads no windows. Unlike a close, it does not
    // refuse while a character is being sent.
    EXPECT_EQ(f.services.calls, QStringList{QStringLiteral("release")});
    EXPECT_TRUE(k.CWSendBuffer.isEmpty());
    EXPECT_EQ(f.programEnds, 1);
    // No backup is made even though a contact was logged.
    EXPECT_TRUE(f.backups().isEmpty());
    EXPECT_FLOAT_EQ(f.fx.state.prefs.BankedOpSeconds, 77);
    EXPECT_EQ(f.fx.state.log.TimedOnFlag, 0);
}

TEST(MainWindowClosing, AnEndSignalReleasesTheLinesThenClosesWithoutRefusing)
{
    ClosingFixture f;
    auto& w = f.openWithRecordingRouter();
    f.logContact(QStringLiteral("K6ABC"), QStringLiteral("5"), QStringLiteral("alam"));
    auto& k = f.fx.state.keying;
    k.CWSendingFlag = 1;  // the operator's close would be refused now
    k.CWSendBuffer = QStringLiteral("TU 5NN");
    f.fx.state.log.TimedOnFlag = 1;
    f.fx.state.log.OperatingSeconds = 77;
    f.services.calls.clear();
    // The prompt count before the signal. The signal must not show any prompt.
    const std::size_t shown = f.fx.fakes.prompt.shown().size();
    app::endOnSignal(f.services, f.fx.state, &w);
    // The release comes first, then the same unloads as an ordinary close. A backup and the banked
    // time follow as well.
    EXPECT_EQ(f.services.calls, QStringList{QStringLiteral("release")} + UnloadOrder);
    EXPECT_TRUE(k.CWSendBuffer.isEmpty());
    EXPECT_EQ(f.programEnds, 1);
    EXPECT_EQ(f.backups().size(), 1);
    EXPECT_FLOAT_EQ(f.fx.state.prefs.BankedOpSeconds, 77);
    EXPECT_EQ(f.fx.fakes.prompt.shown().size(), shown) << "nobody is asked anything";
    // The window closes afterwards without running the closing again.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.programEnds, 1);

    // Before a main window is open: the lines, then the end.
    ClosingFixture early;
    // With no window, the signal handling does only the release and then ends the program. The
    // test asserts only at least one end.
    app::endOnSignal(early.services, early.fx.state, nullptr);
    EXPECT_EQ(early.services.calls, QStringList{QStringLiteral("release")});
    EXPECT_GE(early.programEnds, 1);
}

TEST(MainWindowActivation, RedrawsTheBandMapOnlyWhileItIsShown)
{
    ClosingFixture f;
    auto& w = f.open();
    QWidget other;
    // Activates a different window and then the main window again, so the main window gets a fresh
    // activation event each time.
    auto reactivate = [&] {
        other.show();
        other.activateWindow();
        (void)QTest::qWaitForWindowActive(&other);
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
    };
    f.services.calls.clear();
    reactivate();
    // With lblDX hidden, activation asks nothing of the spot services.
    EXPECT_TRUE(f.services.calls.isEmpty());
    w.lblDX->show();
    reactivate();
    EXPECT_EQ(f.services.calls, QStringList{QStringLiteral("DisplayBandMapLabels")});
}

TEST(MainWindowActivation, MouseOverTheSurfaceClearsThePossibleDuplicatesLine)
{
    ClosingFixture f;
    auto& w = f.open();
    QWidget* surface = w.centralWidget();
    QPoint empty(-1, -1);
    // Scans every second pixel for a point of the central widget that has no child widget on it.
    // The break leaves the inner loop, and the outer condition stops the scan once a point is
    // found.
    for (int y = 0; y < surface->height() && empty.x() < 0; y += 2)
        for (int x = 0; x < surface->width(); x += 2)
            if (!surface->childAt(QPoint(x, y))) {
                empty = QPoint(x, y);
                break;
            }
    ASSERT_GE(empty.x(), 0);

    w.lblDupe->setText(QStringLiteral("K6ABC 20 CW"));
    // Moving over these child controls must leave the duplicates line alone. Only the bare surface
    // clears it.
    QTest::mouseMove(surface, w.firstMultiplierList->geometry().center());
    QTest::mouseMove(surface, w.lblDialog->geometry().center());
    QTest::mouseMove(surface, w.ownCallLabel->geometry().center());
    QTest::mouseMove(surface, w.lblRecentContacts->geometry().center());
    EXPECT_EQ(w.lblDupe->text(), QStringLiteral("K6ABC 20 CW"));
    QTest::mouseMove(surface, empty);
    EXPECT_TRUE(w.lblDupe->text().isEmpty());
}

TEST(MainWindows, TheRouterReachesTheOpenWindowUntilTheClosingUnloadsIt)
{
    // Runs once for each window kind: 1 builds the out-of-state window and 0 the in-state one.
    for (int outOfState : {1, 0}) {
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        app::MainWindows windows(f.fx.state);
        app::MainWindowRouter& router = windows.router();
        // Before open() the router has no window to reach.
        EXPECT_EQ(router.mainWindow(), nullptr);
        f.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        windows.open();
        ASSERT_NE(windows.window(), nullptr);
        EXPECT_EQ(router.mainWindow(), windows.window());
        // The router is a QObject but not a widget.
        EXPECT_FALSE(router.isWidgetType());

        // 7.025 MHz selects the 40 band and is stored as the text "7.025".
        router.followRigFrequency(7.025f);
        router.followRigMode(QStringLiteral("PH"));
        EXPECT_EQ(windows.window()->bandLabel->text(), QStringLiteral("40")) << outOfState;
        EXPECT_EQ(windows.window()->modeLabel->text(), QStringLiteral("PH"));
        EXPECT_EQ(f.fx.state.log.RigFrequencyText, QStringLiteral("7.025"));

        windows.window()->close();
        // The closing unloads the router's window, so router.mainWindow() is null again.
        EXPECT_EQ(router.mainWindow(), nullptr);
        EXPECT_EQ(f.programEnds, 1);
    }
}
