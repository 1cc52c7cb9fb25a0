// Windows left as an operator leaves them, on a desktop with a window
// manager, with the next contact typed at once (a key every 15 ms): the
// rig interface by Ctrl+R or by Options > Rig Interface, the spotting
// window by Ctrl+D, each left by the window manager's close box or by Alt+D.
// Every key of the next contact must reach the call box, in order, and none
// the window closing. The window manager hands the keyboard back on its own
// time, and a key typed before it has done so went to no window at all; a
// close box whose Done ran only after the keys that followed it let those
// keys into the window's controls. Both happen now and then, so each way
// out is taken many times.

#include "app/desktop_program.h"
#include "keying/end_signal_child.h"
#include "radio/rig_interface_window.h"
#include "spots/spotting_window.h"
#include "support/desktop_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

constexpr char ChildTest[] = "LeavingWindowsOnADesktop.DISABLED_ChildTypesTheNextContactAsEachWindowCloses";
constexpr char ChildMode[] = "desktop-leaving-windows";
/// Contacts typed after each way out, each window manager.
constexpr int ContactsEachWay = 12;

struct WayOut {
    const char* name;
    QStringList openKeys;                   ///< typed into the main window
    std::function<QWidget*(DesktopProgram&)> window;  ///< the window they open
    bool closeBox;                          ///< left by the close box, else by Alt+D
};

// The child's part: the program on the desktop, each way out taken
// ContactsEachWay times, a contact typed at once after each.
TEST(LeavingWindowsOnADesktop, DISABLED_ChildTypesTheNextContactAsEachWindowCloses)
{
    if (endSignalChildMode() != ChildMode)
        GTEST_SKIP() << "run by LeavingWindowsOnADesktop's other tests";
    printReady();
    DesktopProgram program(true);
    MainWindowBase& w = program.main();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 10000));
    w.txtCall->setFocus();

    const auto rigWindow = [](DesktopProgram& p) -> QWidget* { return p.radio->loadedRigWindow(); };
    const auto spottingWindow = [](DesktopProgram& p) -> QWidget* { return p.spots->existingSpottingWindow(); };
    const WayOut waysOut[] = {
        {"Ctrl+R, close box", {QStringLiteral("ctrl+r")}, rigWindow, true},
        {"Options > Rig Interface, close box", {QStringLiteral("alt+o"), QStringLiteral("r")}, rigWindow, true},
        {"Ctrl+D, close box", {QStringLiteral("ctrl+d")}, spottingWindow, true},
        {"Ctrl+R, Alt+D", {QStringLiteral("ctrl+r")}, rigWindow, false},
    };
    QStringList faults;
    int typed = 0;
    for (const WayOut& way : waysOut) {
        for (int i = 0; i < ContactsEachWay; ++i, ++typed) {
            const QString call = QStringLiteral("w%1x%2z").arg(typed % 10).arg(QChar(u'a' + typed / 10));
            ASSERT_TRUE(pressOnDesktop(way.openKeys));
            QWidget* opened = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return (opened = way.window(program)) != nullptr && opened->isActiveWindow(); }, 10000))
                << way.name;
            // The operator sees the window before leaving it.
            QTest::qWait(100);
            const QString contact = call + QStringLiteral("\t25\tkern\n");
            if (way.closeBox)
                ASSERT_TRUE(closeAsByItsCloseBox(*opened) && typeOnDesktop(contact));
            else
                ASSERT_TRUE(pressThenTypeOnDesktop({QStringLiteral("alt+d")}, contact));
            const bool logged = QTest::qWaitFor([&] { return program.contacts() == typed + 1; }, 5000);
            const QString got = logged ? program.fx.state.log.contacts.record(typed + 1).LogCall() : QString();
            if (got == call.toUpper() && !opened->isVisible())
                continue;
            faults << QStringLiteral("%1: %2 logged as \"%3\"%4")
                          .arg(QLatin1String(way.name), call.toUpper(), got,
                               opened->isVisible() ? QStringLiteral(", the window still open") : QString());
            // Back to a main window with empty boxes and the count of
            // contacts the next one expects.
            opened->hide();
            w.activateWindow();
            (void)QTest::qWaitForWindowActive(&w, 5000);
            w.clearEntryFields();
            if (!logged) {
                ASSERT_TRUE(typeOnDesktop(QStringLiteral("k%1xxz\t25\tkern\n").arg(typed % 10)));
                ASSERT_TRUE(QTest::qWaitFor([&] { return program.contacts() == typed + 1; }, 5000));
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << typed << ":\n"
                                  << faults.join(u'\n').toStdString();
    // None of the keys reached the windows left: the rig list chose no rig.
    EXPECT_EQ(program.fx.state.prefs.RigType, QStringLiteral("None"));
}

void expectEveryContactWhole(WindowManager manager)
{
    const DesktopSession desktop(1280, 1024, manager);
    ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
    const ChildRun run = desktop.runChild(QString::fromLatin1(ChildTest), ChildMode, 600000);
    ASSERT_TRUE(run.ready) << run.output.toStdString();
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.out.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
}

TEST(LeavingWindowsOnADesktop, EveryKeyOfTheNextContactReachesTheCallBoxUnderOpenbox)
{
    expectEveryContactWhole(WindowManager::Openbox);
}

TEST(LeavingWindowsOnADesktop, EveryKeyOfTheNextContactReachesTheCallBoxUnderIceWmWithItsTaskbar)
{
    expectEveryContactWhole(WindowManager::IceWm);
}

}  // namespace
