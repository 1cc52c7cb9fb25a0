/*
 * Tests the fitting of the main window to the screen: scaling it by the stored form-size
 * percentage, stretching it to fill the work area at full size, ending the multiplier lists at a
 * dividing line, and the menu handlers for the Taskbar option and the form size. A fake main
 * window lays out real widgets at fixed twip positions and hands them to the fitting code as an
 * app::MainWindowFrame, while a fake screen supplies the work area and window-manager frame
 * margins. Results are read back as twip geometry, fonts, header section widths, the prompts the
 * fake records and the preferences file written to the test's program folder.
 */
#include "app/app_state.h"
#include "app/form_size.h"
#include "platform/controls.h"
#include "support/test_support.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::ControlKind;
using platform::FontSpec;
using platform::makeControl;
using platform::twipGeometry;
using platform::windowTwipGeometry;

namespace {

/// The parts of a main window that the fitting touches, laid out in twips.
struct FakeMainWindow {
    QWidget window;
    // Zero rows and three columns; as the contact view's model it gives that header the three
    // sections the constructor sizes, and the spot model below gives two.
    QStandardItemModel contactColumns{0, 3};
    QStandardItemModel spotColumns{0, 2};
    // Each control gets its place and size in twips relative to its parent; all but the label
    // inside the frame hang directly off the window.
    QLabel* lblDialog = makeControl<QLabel>(&window, "lblDialog", ControlKind::Label,
                                            QRectF(1000, 400, 2000, 300), FontSpec{});
    QLineEdit* txtCall = makeControl<QLineEdit>(&window, "txtCall", ControlKind::TextBox,
                                                QRectF(1000, 800, 1500, 300), FontSpec{});
    QListWidget* firstMultiplierList = makeControl<QListWidget>(&window, "firstMultiplierList", ControlKind::ListBox,
                                                  QRectF(300, 2000, 1500, 1000), FontSpec{});
    QListWidget* countiesWorkedList = makeControl<QListWidget>(&window, "countiesWorkedList", ControlKind::ListBox,
                                                  QRectF(2000, 2000, 1500, 600), FontSpec{});
    QListWidget* countiesToGoList = makeControl<QListWidget>(&window, "countiesToGoList", ControlKind::ListBox,
                                                  QRectF(3700, 2000, 1500, 800), FontSpec{});
    QTableView* contactListView = makeControl<QTableView>(&window, "contactListView", ControlKind::ListView,
                                                    QRectF(300, 4500, 6000, 1500), FontSpec{});
    QTableView* txtDX = makeControl<QTableView>(&window, "txtDX", ControlKind::ListView,
                                                QRectF(6500, 4500, 2000, 1500), FontSpec{});
    QGroupBox* frameGroup = makeControl<QGroupBox>(&window, "frameGroup", ControlKind::Frame,
                                               QRectF(5500, 300, 3000, 1200), FontSpec{});
    // Parented to the frame, so its rectangle is measured from the frame's corner, not the
    // window's: the scaling test expects 200,300 to become 150,225.
    QLabel* lblInFrame = makeControl<QLabel>(frameGroup, "labelInFrame", ControlKind::Label,
                                             QRectF(200, 300, 1000, 300), FontSpec{});
    // The horizontal line the multiplier lists are fitted down to, owned by the window as its
    // parent.
    platform::LineControl* multiplierListsLine = new platform::LineControl(&window);
    // Stands for the Taskbar menu item; the fitting code only sets its check mark.
    QAction mnuTaskbar{QStringLiteral("&Taskbar")};

    FakeMainWindow()
    {
        // The design size of 9600 by 7200 twips at the origin is the base for every expected
        // geometry, e.g. fitToScreen's factor of 28800/9600 = 3 across.
        platform::setWindowTwipSize(&window, 9600, 7200);
        platform::setWindowTwipPos(&window, 0, 0);
        // At y 4000 the line sits below all three lists (bottoms 3000, 2600 and 2800), so fitting
        // can lengthen each one down to it.
        multiplierListsLine->setLine(200, 4000, 9000, 4000);
        contactListView->setModel(&contactColumns);
        txtDX->setModel(&spotColumns);
        // Section widths of 100, 200 and 300 pixels; after a 75 % scaling they are expected as 75,
        // 150 and 225.
        for (int i = 0; i < 3; ++i)
            contactListView->horizontalHeader()->resizeSection(i, 100 * (i + 1));
        txtDX->horizontalHeader()->resizeSection(0, 80);
        txtDX->horizontalHeader()->resizeSection(1, 160);
    }

    // Bundles the parts in the order app::MainWindowFrame takes them: window, line, first list,
    // the two county lists, contact view, spot view and Taskbar action. It is built afresh on each
    // call, so a test may move the line first.
    app::MainWindowFrame frame()
    {
        return {&window, multiplierListsLine, firstMultiplierList, {countiesWorkedList, countiesToGoList}, contactListView, txtDX, &mnuTaskbar};
    }

    // Reads back each header section's width, in section order.
    static std::vector<int> columns(QTableView* v)
    {
        std::vector<int> widths;
        for (int i = 0; i < v->horizontalHeader()->count(); ++i)
            widths.push_back(v->horizontalHeader()->sectionSize(i));
        return widths;
    }
};

// Each test gets a fresh program folder with fake screen and prompt services plus one fake window;
// tests that need another layout per case build their own FakeMainWindow.
struct FormSizeFixture : ::testing::Test {
    ProgramFolderFixture fx;
    FakeMainWindow main;

    // A screen of 28800 by 16200 twips; the default work area is 600 twips shorter, the room a
    // bottom taskbar leaves.
    void setScreen(QRectF workArea = QRectF(0, 0, 28800, 15600))
    {
        fx.fakes.screen.set({28800, 16200, workArea, {}});
    }

    // Reads QSOpref.txt back into a scratch state that shares only the folders, so checks see what
    // was written to disk rather than the live preferences; the read itself must succeed.
    app::StationPrefs savedPrefs()
    {
        app::AppState scratch(fx.services);
        scratch.folders = fx.state.folders;
        EXPECT_TRUE(app::readQSOPref(scratch));
        return scratch.prefs;
    }
};

}  // namespace

TEST(ListHeightToLine, ReachesTheLineOrFails)
{
    struct Case {
        double lineY1, listTop;
        std::optional<double> height;
    };
    // The height a list needs for its bottom to meet the line is lineY1 minus its top: 4000 − 2000
    // = 2000. A line level with the top gives 0, and a line one twip above it gives no height at
    // all.
    const Case cases[] = {{4000, 2000, 2000}, {2000, 2000, 0}, {1999, 2000, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(app::listHeightToLine(c.lineY1, c.listTop), c.height) << c.lineY1;
}

TEST_F(FormSizeFixture, FitListHeightsEndsEveryMultiplierListAtTheLine)
{
    // The first list grows from 1000 to 2000 twips and the county lists from 600 and 800 to 2000,
    // all of them starting at y 2000.
    EXPECT_TRUE(app::fitListHeights(main.frame()));
    for (QWidget* list : {main.firstMultiplierList, main.countiesWorkedList, main.countiesToGoList})
        EXPECT_DOUBLE_EQ(twipGeometry(list).bottom(), 4000) << list->objectName().toStdString();

    // With the line above the lists nothing can reach it and nothing changes.
    main.multiplierListsLine->setLine(200, 1000, 9000, 1000);
    EXPECT_FALSE(app::fitListHeights(main.frame()));
    // The height checked is the 2000 the first fit left, not the design 1000, which shows that the
    // failed fit touched nothing.
    EXPECT_DOUBLE_EQ(twipGeometry(main.firstMultiplierList).height(), 2000);
}

TEST_F(FormSizeFixture, ApplyFormSizeShrinksToTheShareOfTheWorkAreaCentred)
{
    setScreen();
    fx.state.prefs.FormSizePercent = 75;
    const double frameFont = main.frameGroup->font().pointSizeF();
    // applyFormSize scales the controls by the percentage itself, not by the window's change of
    // size: every control rectangle below is the design one times 0.75.
    ASSERT_TRUE(app::applyFormSize(main.frame(), fx.state));

    // 75 % of the work area the taskbar leaves, centred in it.
    EXPECT_EQ(windowTwipGeometry(&main.window), QRectF(3600, 1950, 21600, 11700));
    EXPECT_TRUE(main.window.isVisible());
    // 6.1875 pt is 0.75 of an 8.25 pt font, so fonts shrink with the rest.
    EXPECT_DOUBLE_EQ(main.lblDialog->font().pointSizeF(), 6.1875);
    EXPECT_EQ(twipGeometry(main.lblDialog), QRectF(750, 300, 1500, 225));
    EXPECT_EQ(twipGeometry(main.txtCall), QRectF(750, 600, 1125, 225));
    // A frame keeps its place, size and font; its contents shrink.
    EXPECT_EQ(twipGeometry(main.frameGroup), QRectF(5500, 300, 3000, 1200));
    EXPECT_DOUBLE_EQ(main.frameGroup->font().pointSizeF(), frameFont);
    EXPECT_EQ(twipGeometry(main.lblInFrame), QRectF(150, 225, 750, 225));
    // The line moves with the scaling (4000 × 0.75 = 3000 and 9000 × 0.75 = 6750), and the lists
    // are refitted down to its new height.
    EXPECT_DOUBLE_EQ(main.multiplierListsLine->y1(), 3000);
    EXPECT_DOUBLE_EQ(main.multiplierListsLine->x2(), 6750);
    for (QWidget* list : {main.firstMultiplierList, main.countiesWorkedList, main.countiesToGoList})
        EXPECT_DOUBLE_EQ(twipGeometry(list).bottom(), 3000);
    // Both views' columns shrink: 100, 200, 300 become 75, 150, 225, and 80, 160 become 60, 120.
    EXPECT_EQ(FakeMainWindow::columns(main.contactListView), (std::vector<int>{75, 150, 225}));
    EXPECT_EQ(FakeMainWindow::columns(main.txtDX), (std::vector<int>{60, 120}));
    // A successful fitting writes no preferences file.
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
}

// With the window manager's frame around it the window and its frame take
// their share of the work area, centred in it; a window found reaching past
// the work area once framed (the frame unknown when it was fitted, or moved
// by the window manager) is fitted inside again.
TEST_F(FormSizeFixture, TheWindowWithItsFrameStandsInsideTheWorkArea)
{
    // The left and right margins total 30 twips and the top and bottom 375, so the room left for
    // the window is 28770 by 15225.
    const QMarginsF frame(15, 300, 15, 75);
    platform::ScreenMetrics framed{28800, 16200, QRectF(0, 0, 28800, 15600), {}};
    framed.frameTwips = frame;
    fx.fakes.screen.set(framed);
    fx.state.prefs.FormSizePercent = 80;
    // At 80 % this gives 23016 by 12180, placed at (28800 − 23016 − 30)/2 = 2877 across and (15600
    // − 12180 − 375)/2 = 1522.5 down.
    ASSERT_TRUE(app::applyFormSize(main.frame(), fx.state));
    const QRectF room(0, 0, 28800 - 30, 15600 - 375);
    const QRectF shrunk = windowTwipGeometry(&main.window);
    EXPECT_DOUBLE_EQ(shrunk.width(), 0.8 * room.width());
    EXPECT_DOUBLE_EQ(shrunk.height(), 0.8 * room.height());
    EXPECT_DOUBLE_EQ(shrunk.left(), (28800 - shrunk.width() - 30) / 2);
    EXPECT_DOUBLE_EQ(shrunk.top(), (15600 - shrunk.height() - 375) / 2);
    // Where it stands: inside, so nothing changes.
    const QRectF outer = shrunk.adjusted(0, 0, 30, 375);
    EXPECT_FALSE(app::keepFrameInWorkArea(main.frame(), fx.state, outer));
    // Placed with its title bar 21 pixels off the top of the screen: back
    // inside.
    EXPECT_TRUE(app::keepFrameInWorkArea(main.frame(), fx.state, outer.translated(0, -outer.top() - 21 * 15)));
    EXPECT_EQ(windowTwipGeometry(&main.window), shrunk);

    // At full size the window fills the work area with its frame.
    fx.state.prefs.FormSizePercent = 100;
    // With a frame starting 315 twips above the screen at 100 %, the window is refitted to the
    // whole room at the work area's corner.
    EXPECT_TRUE(app::keepFrameInWorkArea(main.frame(), fx.state, QRectF(0, -21 * 15, 28800, 16200)));
    EXPECT_EQ(windowTwipGeometry(&main.window), room);
    const QRectF filled = room.adjusted(0, 0, 30, 375);
    // Framed, that window covers exactly the 28800 by 15600 work area, so nothing is changed.
    EXPECT_FALSE(app::keepFrameInWorkArea(main.frame(), fx.state, filled));
    // An edited form size above 100 keeps the window as its scaling left it.
    fx.state.prefs.FormSizePercent = 120;
    // Even when moved 300 twips off the top, false comes back and the window is left alone.
    EXPECT_FALSE(app::keepFrameInWorkArea(main.frame(), fx.state, filled.translated(0, -300)));
}

TEST_F(FormSizeFixture, ApplyFormSizeFailureFallsBackToFullSizeFromTheNextStart)
{
    struct Case {
        const char* name;
        quint8 percent;
        bool lineAboveLists;
    };
    // Zero percent cannot scale anything, and a line above the lists leaves them no height with
    // which to reach it.
    for (const Case c : {Case{"zero percent", 0, false}, Case{"line above lists", 80, true}}) {
        // A fresh window per case, so the moved line of one case does not carry into the next.
        FakeMainWindow window;
        if (c.lineAboveLists)
            window.multiplierListsLine->setLine(200, 1000, 9000, 1000);
        fx.state.prefs.FormSizePercent = c.percent;
        // On failure the percentage falls back to 100 both in memory and in the saved file, so the
        // next start runs at full size; the window is still shown and no message is raised.
        EXPECT_FALSE(app::applyFormSize(window.frame(), fx.state)) << c.name;
        EXPECT_EQ(fx.state.prefs.FormSizePercent, 100) << c.name;
        EXPECT_EQ(savedPrefs().FormSizePercent, 100) << c.name;
        EXPECT_TRUE(window.window.isVisible()) << c.name;
        EXPECT_TRUE(fx.fakes.prompt.shown().empty()) << c.name;
    }
}

// A window manager that keeps its panel in sight pushes a window that
// reaches over it back into the work area, its title bar off the screen:
// the window fills the work area from its corner, the Taskbar option on or
// off, below a panel at the top too.
TEST_F(FormSizeFixture, FitToScreenFillsTheWorkAreaFromItsCorner)
{
    struct Case {
        quint8 taskbar;
        QRectF expected;
    };
    // Both Taskbar settings expect the same rectangle: the window fills the work area, which
    // starts 600 twips down, below a panel at the top.
    for (const Case c : {Case{0, QRectF(0, 600, 28800, 15600)}, Case{1, QRectF(0, 600, 28800, 15600)}}) {
        FakeMainWindow window;
        platform::setWindowTwipSize(&window.window, 9600, 7200);
        setScreen(QRectF(0, 600, 28800, 15600));
        fx.state.prefs.FormSizePercent = 100;
        fx.state.prefs.TaskbarDisplay = c.taskbar;
        const double font = window.lblDialog->font().pointSizeF();
        // At exactly 100 % fitToScreen stretches every control by the window's own change of size.
        app::fitToScreen(window.frame(), fx.state);

        EXPECT_EQ(windowTwipGeometry(&window.window), c.expected);
        EXPECT_EQ(window.mnuTaskbar.isChecked(), c.taskbar == 1);
        EXPECT_TRUE(window.window.isVisible());
        // rw = 28800/9600 = 3 and rh = 15600/7200 ≈ 2.17, so the label at 1000,400 lands at 3000
        // and about 866.7, and the spot columns 80 and 160 become 240 and 480.
        const double rw = c.expected.width() / 9600, rh = c.expected.height() / 7200;
        EXPECT_EQ(twipGeometry(window.lblDialog), QRectF(1000 * rw, 400 * rh, 2000 * rw, 300 * rh));
        // Every kind is stretched, frames and their contents too; no font changes.
        EXPECT_EQ(twipGeometry(window.frameGroup), QRectF(5500 * rw, 300 * rh, 3000 * rw, 1200 * rh));
        EXPECT_EQ(twipGeometry(window.lblInFrame), QRectF(200 * rw, 300 * rh, 1000 * rw, 300 * rh));
        EXPECT_DOUBLE_EQ(window.lblDialog->font().pointSizeF(), font);
        // The line and the lists' ends move together, both to 4000 × rh ≈ 8666.7.
        EXPECT_DOUBLE_EQ(window.multiplierListsLine->y1(), 4000 * rh);
        EXPECT_DOUBLE_EQ(twipGeometry(window.countiesToGoList).bottom(), 4000 * rh);
        // Only the spot list's columns follow the width.
        EXPECT_EQ(FakeMainWindow::columns(window.txtDX),
                  (std::vector<int>{int(std::lround(80 * rw)), int(std::lround(160 * rw))}));
        EXPECT_EQ(FakeMainWindow::columns(window.contactListView), (std::vector<int>{100, 200, 300}));
    }
}

TEST_F(FormSizeFixture, FitToScreenBelowOrAboveFullSizeOnlySetsTheCheckMark)
{
    setScreen();
    // At 75 % and at 120 % the geometry stays at the design 9600 by 7200, and only the menu's
    // check mark follows TaskbarDisplay.
    for (quint8 percent : {quint8(75), quint8(120)}) {
        FakeMainWindow window;
        fx.state.prefs.FormSizePercent = percent;
        fx.state.prefs.TaskbarDisplay = 1;
        app::fitToScreen(window.frame(), fx.state);
        EXPECT_TRUE(window.mnuTaskbar.isChecked()) << int(percent);
        EXPECT_EQ(windowTwipGeometry(&window.window), QRectF(0, 0, 9600, 7200)) << int(percent);
        EXPECT_EQ(twipGeometry(window.lblDialog), QRectF(1000, 400, 2000, 300)) << int(percent);
    }
}

TEST_F(FormSizeFixture, TaskbarIsSavedEachTimeAndTheWindowKeepsTheWorkArea)
{
    setScreen();
    fx.state.prefs.FormSizePercent = 100;
    // Fits at full size first, so the call box geometry compared below is the stretched one.
    app::fitToScreen(main.frame(), fx.state);
    const QRectF before = twipGeometry(main.txtCall);

    // Each toggle saves the new setting at once and refits the window to the 28800 by 15600 work
    // area.
    app::toggleTaskbarDisplay(main.frame(), fx.state);
    EXPECT_EQ(savedPrefs().TaskbarDisplay, 1);
    EXPECT_TRUE(main.mnuTaskbar.isChecked());
    EXPECT_EQ(windowTwipGeometry(&main.window), QRectF(0, 0, 28800, 15600));

    app::toggleTaskbarDisplay(main.frame(), fx.state);
    EXPECT_EQ(savedPrefs().TaskbarDisplay, 0);
    EXPECT_FALSE(main.mnuTaskbar.isChecked());
    EXPECT_EQ(windowTwipGeometry(&main.window), QRectF(0, 0, 28800, 15600));
    // Toggling on and back off leaves the call box where it was: top and height within 1e-6 twips
    // of rounding, left exactly.
    const QRectF after = twipGeometry(main.txtCall);
    EXPECT_NEAR(after.top(), before.top(), 1e-6);
    EXPECT_NEAR(after.height(), before.height(), 1e-6);
    EXPECT_EQ(after.left(), before.left());
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(FormSizeFixture, TaskbarIsRefusedBelowFullSize)
{
    setScreen();
    fx.state.prefs.FormSizePercent = 99;
    // Made checkable so that a check mark could stick; it must still read unchecked after the
    // refusal.
    main.mnuTaskbar.setCheckable(true);
    app::toggleTaskbarDisplay(main.frame(), fx.state);
    // Below 100 % the option is refused: nothing changes, nothing is saved and exactly one message
    // is shown.
    EXPECT_EQ(fx.state.prefs.TaskbarDisplay, 0);
    EXPECT_FALSE(main.mnuTaskbar.isChecked());
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
    ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fx.fakes.prompt.shown()[0].text,
              QStringLiteral("The form size must be set to 100% to use the taskbar display option."));
    EXPECT_EQ(fx.fakes.prompt.shown()[0].title,
              QStringLiteral("Please set your form size to 100% to use this option."));
}

TEST(FormSizeAnswer, NumbersAreForcedIntoRangeAndRounded)
{
    struct Case {
        const char* answer;
        std::optional<quint8> percent;
    };
    // Answers are trimmed, clamped to 30..100 and rounded half to even: 85.5 gives 86 but 84.5
    // gives 84, 150 gives 100, and 10 or −5 give 30. Empty text, letters, a trailing % sign, nan
    // and the infinities give no value.
    const Case cases[] = {{"150", 100}, {"10", 30}, {"85", 85}, {" 90 ", 90}, {"85.5", 86},
                          {"84.5", 84}, {"-5", 30}, {"", std::nullopt}, {"abc", std::nullopt},
                          {"85%", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
                          {"-inf", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(app::formSizeFromAnswer(QString::fromLatin1(c.answer)), c.percent) << c.answer;
}

TEST_F(FormSizeFixture, FormSizeMenuStoresTheAnswerAndAsksForARestart)
{
    fx.state.prefs.FormSizePercent = 100;
    fx.fakes.prompt.answer(QStringLiteral("150"));
    // The first answer of 150 is stored clamped to 100, which is why the second prompt again
    // offers 100 as its default.
    app::askFormSizePercent(fx.state);
    fx.fakes.prompt.answer(QStringLiteral("85"));
    app::askFormSizePercent(fx.state);

    const auto& shown = fx.fakes.prompt.shown();
    // Four prompts: each answer shows the input box and then the restart message.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Please enter screen percentage."));
    EXPECT_EQ(shown[0].defaultText, QStringLiteral("100"));
    EXPECT_EQ(shown[1].title, QStringLiteral("For this setting to take effect please restart this program."));
    EXPECT_EQ(shown[2].defaultText, QStringLiteral("100"));
    EXPECT_EQ(fx.state.prefs.FormSizePercent, 85);
    EXPECT_EQ(savedPrefs().FormSizePercent, 85);
    // The window keeps its layout until the next start.
    EXPECT_EQ(windowTwipGeometry(&main.window), QRectF(0, 0, 9600, 7200));
}

TEST_F(FormSizeFixture, FormSizeMenuRefusesWhatIsNotANumber)
{
    fx.state.prefs.FormSizePercent = 90;
    // An empty answer and a word each bring up the input box and then a numeric-values error,
    // leaving 90 in place and writing no file.
    for (const char* answer : {"", "lots"}) {
        // Cleared for each answer, so the count of two covers only this round.
        fx.fakes.prompt.clear();
        fx.fakes.prompt.answer(QString::fromLatin1(answer));
        app::askFormSizePercent(fx.state);
        ASSERT_EQ(fx.fakes.prompt.shown().size(), 2u) << answer;
        EXPECT_EQ(fx.fakes.prompt.shown()[1].text, QStringLiteral("Please enter only numeric values."));
        EXPECT_EQ(fx.fakes.prompt.shown()[1].title, QStringLiteral("Numeric Values Required"));
    }
    EXPECT_EQ(fx.state.prefs.FormSizePercent, 90);
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
}
