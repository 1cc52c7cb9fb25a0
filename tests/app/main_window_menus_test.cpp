// The main windows' menu bar: the tree as the operator sees it, and every
// command chosen the way a click would choose it.

#include "app/help_page.h"
#include "app/multiplier_colours.h"
#include "log/contest_bands.h"
#include "main_window_fixture.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "app/county_change_dialog.h"

#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

/// "name|caption" per item, "(hidden)" after a hidden one, "-" a separator
/// and "[...]" a submenu.
QStringList describe(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions) {
        // A separator shows only as "-". Any other item shows as its object name, a bar and its
        // caption, mnemonic ampersand included.
        QString line = a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('|') + a->text();
        if (a->menu()) {
            // For an item that opens a submenu, the name comes from the submenu rather than the
            // action. That is why the expected tree uses names such as mnuFile.
            line = a->menu()->objectName() + QLatin1Char('|') + a->text();
            // The children are described by the same function and joined inside brackets, so the
            // nesting follows the menus to any depth. A submenu with no items gives "[]", as Setup
            // does.
            line += QStringLiteral(" [") + describe(a->menu()->actions()).join(QStringLiteral(", ")) +
                    QLatin1Char(']');
        }
        // The hidden mark comes after the brackets, so a hidden submenu reads "name|caption [...]
        // (hidden)".
        if (!a->isVisible())
            line += QStringLiteral(" (hidden)");
        out << line;
    }
    return out;
}

// Builds the expected top-level list for either kind of main window. The in-state window shows
// Colors and Change County and uses the caption &DG. The out-of-state window hides Colors, carries
// a hidden empty Setup menu and uses &Digital.
QStringList menuTree(bool inState)
{
    // %1 sits right after the Colors caption, so the only difference in Options is whether Colors
    // is marked hidden.
    const QString options = QStringLiteral(
        "mnuOptions|&Options [mnuAppearance|&Appearance [mnuFormSize|&Form Size, mnuColors|&Colors%1, "
        "mnuTaskbar|&Taskbar], -, mnutrans|&Transmit [mnuCW|&CW Setup, mnuVoice|&Voice Setup], -, "
        "mnuRigInterface|&Rig Interface, -, mnuDX|&DX Spotting [mnuDXSpotting|&Configure, "
        "mnuSpectrumMap|&View Spectrum Map], -, mnuBlind|&Voice Navigation, -, "
        "mnuListPrevious|&List Previous Contacts, -, mnuPostContest|&Post Contest Mode]")
                                .arg(inState ? QString() : QStringLiteral(" (hidden)"));
    QStringList tree{
        QStringLiteral("mnuFile|&File [mnuNew|&New, -, mnuArchive|Archive Current &Log, -, "
                       "mnuRestore|&Restore from Archive or Backup, -, mnuOpen|&Open (hidden), "
                       "mnuWriteSumm|&Write Submission File, -, mnuDaybookImport|E&xport for Daybook Import (hidden), "
                       "mnuexportADIF|Export &ADIF File, -, mnuCopyListtoClipboard|&Copy Listed Items to Clipboard, "
                       "-, mnuExit|&Exit]"),
        options};
    if (!inState)
        tree << QStringLiteral("mnuSetup|&Setup [] (hidden)");
    // mnuBand160Ch|160 … mnuBand2Ch|2: one item for each contest band.
    QStringList bands;
    // The band items come from the contest band table, so the expected menu follows that table.
    // For example, a band named 40 gives "mnuBand40Ch|40".
    for (const contactlog::ContestBand& band : contactlog::ContestBands)
        bands << QStringLiteral("mnuBand%1Ch|%1").arg(QLatin1String(band.name));
    // The band items come first, then a separator, then Privileges, all inside the Band menu.
    tree << QStringLiteral("mnuBandChange|&Band [%1, -, mnuPrivileges|&Privileges]").arg(bands.join(QStringLiteral(", ")))
         << QStringLiteral("modeMenu|&Mode [cwModeItem|&CW, phoneModeItem|&PH, digitalModeItem|%1 (hidden)]")
                .arg(inState ? QStringLiteral("&DG") : QStringLiteral("&Digital"))
         << QStringLiteral("mnuClear|&Clear");
    if (inState)
        tree << QStringLiteral("mnuChangeCounty|Cha&nge County");
    tree << QStringLiteral("mnuMap|M&ap") << QStringLiteral("mnuGraph|&Graph") << QStringLiteral("mnuRecall|&Recall")
         << QStringLiteral("mnuCountyList|L&ist") << QStringLiteral("mnuHelp|&Help");
    return tree;
}

// Flattens the menu bar depth first, each item before the items of its submenu, with separators
// included.
QList<QAction*> allActions(QMenuBar* bar)
{
    QList<QAction*> all;
    // Held in a std::function because the lambda calls itself, which a plain auto lambda cannot do
    // by name.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& list) {
        for (QAction* a : list) {
            all << a;
            if (a->menu())
                walk(a->menu()->actions());
        }
    };
    walk(bar->actions());
    return all;
}

}  // namespace

TEST(MainWindowMenus, TheWholeTreeWithItsCaptionsAndNoShortcutKeys)
{
    // Runs 1 (out of state) first and 0 (in state) second, each on a fresh fixture and window.
    for (int outOfState : {1, 0}) {
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(outOfState);
        f.fx.state.prefs.RoverFlag = 1;
        auto& w = f.open();
        // The flag is streamed into a failure message, so a mismatch says which kind of window it
        // came from.
        EXPECT_EQ(describe(w.menuBar()->actions()), menuTree(outOfState == 0)) << outOfState;
        // No item at any depth, separators included, has a shortcut key. The keyboard reaches the
        // menus only through their & mnemonics.
        for (QAction* a : allActions(w.menuBar()))
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
    }
}

// A band or mode chosen from the keyboard's menu while a county name is
// being completed: the menu bar takes the focus for the while, and the
// county box gets it back as it was, the typed part and the selected rest,
// so the letters typed next go on completing the name.
TEST(MainWindowMenus, ABandOrModeChosenFromTheMenuLeavesTheCountyBeingCompletedAsItWas)
{
    // A location kind, the Alt letter that opens a menu, the keys pressed inside it, and the band
    // and mode expected afterwards.
    struct Case {
        int outOfState;
        Qt::Key menu;
        QList<Qt::Key> inMenu;
        const char* band;
        const char* mode;
    };
    // In the Band menu, two Downs and Return are expected to choose 40. In the Mode menu, the P
    // mnemonic chooses &PH. Each pair runs for both kinds of window.
    for (const Case& c : {Case{1, Qt::Key_B, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "40", "CW"},
                          Case{1, Qt::Key_M, {Qt::Key_P}, "20", "PH"},
                          Case{0, Qt::Key_B, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "40", "CW"},
                          Case{0, Qt::Key_M, {Qt::Key_P}, "20", "PH"}}) {
        // The trace value packs the case into one number: ten for out of state plus one for the
        // Band menu. For example, 11 is the out-of-state Band case and 0 is the in-state Mode
        // case.
        SCOPED_TRACE(c.outOfState * 10 + (c.menu == Qt::Key_B));
        MainWindowFixture f;
        f.fx.state.prefs.OutOfStateFlag = static_cast<quint8>(c.outOfState);
        auto& w = f.open();
        // In-state, the letters after the serial are the party state.
        f.type(c.outOfState ? QStringLiteral("K6ABC 5 na") : QStringLiteral("K6ABC 5ca na"));
        ASSERT_EQ(w.txtSec->text(), QStringLiteral("Napa"));
        // The Alt letter goes to the county box itself, the way the operator presses it while
        // completing the name.
        QTest::keyClick(w.txtSec, c.menu, Qt::AltModifier);
        // The open menu is the active popup, so the keys that follow go to it rather than to the
        // window.
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        for (const Qt::Key k : c.inMenu)
            QTest::keyClick(menu, k);
        (void)QTest::qWaitForWindowActive(&w);
        EXPECT_EQ(w.bandLabel->text(), QLatin1String(c.band));
        EXPECT_EQ(w.modeLabel->text(), QLatin1String(c.mode));
        ASSERT_TRUE(w.txtSec->hasFocus());
        // The completion survives only if the untyped rest is still selected, so the next letters
        // replace it.
        EXPECT_EQ(w.txtSec->selectedText(), QStringLiteral("pa"));
        // Typing "pa" over the selected "pa" keeps the name Napa.
        f.type(QStringLiteral("pa"));
        f.enter();
        // Exactly one contact is logged. On failure, the window's dialog label explains why.
        ASSERT_EQ(f.contacts(), 1) << w.lblDialog->text().toStdString();
        EXPECT_EQ(f.fx.state.log.contacts.record(1).LogCountyRcvd(), QStringLiteral("Napa"));
    }
}

TEST(MainWindowMenus, ChecksFollowThePreferences)
{
    MainWindowFixture f;
    f.fx.state.prefs.CurrentMode = QStringLiteral("ph");
    f.fx.state.prefs.CurrentBand = QStringLiteral("40");
    f.fx.state.prefs.ListPreviousFlag = 1;
    f.fx.state.prefs.TaskbarDisplay = 1;
    auto& w = f.open();
    EXPECT_TRUE(w.phoneModeItem->isChecked());
    EXPECT_FALSE(w.cwModeItem->isChecked());
    // Exactly one band item is checked, the one captioned 40.
    for (QAction* band : w.bandItems)
        EXPECT_EQ(band->isChecked(), band->text() == QStringLiteral("40"));
    EXPECT_TRUE(w.mnuListPrevious->isChecked());
    EXPECT_TRUE(w.mnuTaskbar->isChecked());

    // Choosing the band that is already checked keeps it checked.
    w.bandItems[2]->trigger();
    EXPECT_TRUE(w.bandItems[2]->isChecked());
    w.phoneModeItem->trigger();
    EXPECT_TRUE(w.phoneModeItem->isChecked());

    // List Previous Contacts twice: back where it was, saved each time.
    QFile::remove(f.fx.path(QStringLiteral("QSOpref.txt")));
    w.mnuListPrevious->trigger();
    EXPECT_EQ(f.fx.state.prefs.ListPreviousFlag, 0);
    EXPECT_TRUE(QFile::exists(f.fx.path(QStringLiteral("QSOpref.txt"))));
    QFile::remove(f.fx.path(QStringLiteral("QSOpref.txt")));
    w.mnuListPrevious->trigger();
    EXPECT_EQ(f.fx.state.prefs.ListPreviousFlag, 1);
    EXPECT_TRUE(w.mnuListPrevious->isChecked());
    EXPECT_TRUE(QFile::exists(f.fx.path(QStringLiteral("QSOpref.txt"))));
}

TEST(MainWindowMenus, TaskbarSwitchesOnlyAtFullSizeAndItsMarkShowsTheOption)
{
    MainWindowFixture f;
    // 99 is just short of full size, the one size at which the taskbar option is allowed.
    f.fx.state.prefs.FormSizePercent = 99;
    auto& w = f.open();
    w.mnuTaskbar->trigger();
    // The fake prompt records every box. A refusal shows a box with this title and leaves both the
    // flag and the check mark off.
    EXPECT_TRUE(f.fx.fakes.prompt.anyShownWithTitle(
        QStringLiteral("Please set your form size to 100% to use this option.")));
    EXPECT_EQ(f.fx.state.prefs.TaskbarDisplay, 0);
    EXPECT_FALSE(w.mnuTaskbar->isChecked());

    // Set directly on the preferences, not through the Form Size menu item.
    f.fx.state.prefs.FormSizePercent = 100;
    w.mnuTaskbar->trigger();
    EXPECT_EQ(f.fx.state.prefs.TaskbarDisplay, 1);
    EXPECT_TRUE(w.mnuTaskbar->isChecked());
    // Refitted, the window still takes the operator's typing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    f.type(QStringLiteral("K6"));
    EXPECT_EQ(w.txtCall->text(), QStringLiteral("K6"));
    // A second trigger turns the option off again.
    w.mnuTaskbar->trigger();
    EXPECT_EQ(f.fx.state.prefs.TaskbarDisplay, 0);
    EXPECT_FALSE(w.mnuTaskbar->isChecked());
}

TEST(MainWindowMenus, FormSizeIsStoredForTheNextStartOnly)
{
    MainWindowFixture f;
    auto& w = f.open();
    const QSize before = w.size();
    // The fake prompt answers the size input box with "85".
    f.fx.fakes.prompt.answer(QStringLiteral("85"));
    w.mnuFormSize->trigger();
    EXPECT_EQ(f.fx.state.prefs.FormSizePercent, 85);
    // The open window keeps its size. The new percentage takes effect only when the window next
    // opens.
    EXPECT_EQ(w.size(), before);
    // A new state on the same services and folders reads the preferences back from disk, which
    // proves that the value was saved and not just held in memory.
    app::AppState reread(f.fx.services);
    reread.folders = f.fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.FormSizePercent, 85);
}

TEST(MainWindowMenus, WindowsOfOtherPartsOpenThroughTheServicesFromTheProgramFolder)
{
    MainWindowFixture f;
    auto& w = f.open();
    using M = app::MenuWindow;
    // Each menu item paired with the window it must ask the services to open.
    const std::pair<QAction*, M> items[] = {
        {w.mnuWriteSumm, M::WriteSubmission}, {w.mnuexportADIF, M::ExportAdif},
        {w.mnuDaybookImport, M::ExportDaybook}, {w.mnuCopyListtoClipboard, M::CopyListToClipboard},
        {w.mnuCW, M::CwSetup}, {w.mnuVoice, M::VoiceSetup}, {w.mnuRigInterface, M::RigInterface},
        {w.mnuDXSpotting, M::DxSpotting}, {w.mnuSpectrumMap, M::SpectrumMap},
        {w.mnuBlind, M::VoiceNavigation}, {w.mnuPrivileges, M::Privileges}, {w.mnuMap, M::CountyMap},
        {w.mnuGraph, M::Graph}, {w.mnuCountyList, M::CountyList}};
    for (const auto& [action, which] : items) {
        // Cleared before each trigger so that only this item's calls are counted.
        f.services.calls.clear();
        // The working folder is moved away first, so the check below shows the trigger itself
        // moved it to the program folder.
        QDir::setCurrent(QDir::tempPath());
        QFile::remove(f.fx.path(QStringLiteral("QSOpref.txt")));
        action->trigger();
        // Exactly one call, named after the expected window.
        EXPECT_EQ(f.services.calls, QStringList{RecordingServices::name(which)}) << action->objectName().toStdString();
        // The program folder is compared in canonical form, as a path with no links or relative
        // steps.
        EXPECT_EQ(QDir::currentPath(), QDir(f.fx.state.folders.ProgramFolder).canonicalPath());
        // The spotting window starts from the saved preferences.
        EXPECT_EQ(QFile::exists(f.fx.path(QStringLiteral("QSOpref.txt"))), which == M::DxSpotting);
    }
}

TEST(MainWindowMenus, HelpShowsTheHelpTextAfreshAtEachOpening)
{
    MainWindowFixture f;
    auto& w = f.open();
    QStringList seen;
    // runModal receives each modal dialog in place of a blocking run, so the test drives the help
    // page from inside the call.
    w.runModal = [&](QDialog& d) {
        auto* help = dynamic_cast<HelpPage*>(&d);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->windowTitle(), QStringLiteral("Help Page"));
        // Collects the text shown at each opening.
        seen << help->helpText->toPlainText();
        // Close with the mouse, or with Enter on the button that has the focus.
        if (seen.size() == 1)
            QTest::mouseClick(help->closeButton, Qt::LeftButton);
        else
            QTest::keyClick(help->closeButton, Qt::Key_Return);
        // Either way of closing leaves the page hidden.
        EXPECT_TRUE(help->isHidden());
    };
    // The file uses CRLF line ends, and the text expected below has only "\n", so the page shows
    // the line break without the carriage return.
    writeBytes(f.fx.path(QStringLiteral("ReadSQSO.txt")), "Press F12\r\nfor keyboard CW.");
    w.mnuHelp->trigger();
    writeBytes(f.fx.path(QStringLiteral("ReadSQSO.txt")), "Changed.");
    // The file has changed, so a second opening that shows the new text proves the page reads the
    // file each time.
    w.mnuHelp->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Press F12\nfor keyboard CW."), QStringLiteral("Changed.")}));
}

TEST(MainWindowMenus, ColorsAreChosenSavedAndTheGridRecoloured)
{
    MainWindowFixture f;
    f.fx.state.prefs.OutOfStateFlag = 0;
    auto& w = f.open();
    // The in-state window is needed to reach its section grid.
    auto& in = static_cast<InStateWindow&>(w);
    const qint32 oldWorked = f.fx.state.prefs.WorkedMultColor;
    w.runModal = [&](QDialog& d) {
        auto* colors = dynamic_cast<MultiplierColoursWindow*>(&d);
        ASSERT_NE(colors, nullptr);
        // The fake prompt gives one queued answer per colour dialog: blue for the first click and
        // a cancel for the second.
        f.fx.fakes.prompt.answerColor(platform::rgb(0, 0, 255));
        QTest::mouseClick(colors->changeRemainingButton, Qt::LeftButton);  // Remaining: blue
        f.fx.fakes.prompt.answerColor(std::nullopt);
        QTest::mouseClick(colors->changeWorkedButton, Qt::LeftButton);  // Worked: cancelled
        QTest::mouseClick(colors->doneButton, Qt::LeftButton);
    };
    w.mnuColors->trigger();
    EXPECT_EQ(f.fx.state.prefs.RemainingMultColor, platform::rgb(0, 0, 255));
    // The cancelled choice leaves the worked colour as it was.
    EXPECT_EQ(f.fx.state.prefs.WorkedMultColor, oldWorked);
    app::AppState reread(f.fx.services);
    reread.folders = f.fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.RemainingMultColor, platform::rgb(0, 0, 255));
    // An unworked section is drawn in the new colour after the reload.
    EXPECT_EQ(in.sectionGrid[1]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST(MainWindowMenus, ChangeCountySetsTheOwnCountyAndItsLabel)
{
    MainWindowFixture f;
    f.fx.state.prefs.OutOfStateFlag = 0;
    // The rover flag is set, as in the whole-tree test, where Change County appears in the
    // in-state menus.
    f.fx.state.prefs.RoverFlag = 1;
    auto& w = f.open();
    w.runModal = [&](QDialog& d) {
        auto* dialog = dynamic_cast<CountyChangeDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        // The county is typed straight into the dialog's box, and then Done is clicked.
        dialog->countyBox->setText(QStringLiteral("Butte"));
        QTest::mouseClick(dialog->doneButton, Qt::LeftButton);
    };
    w.mnuChangeCounty->trigger();
    EXPECT_EQ(f.fx.state.prefs.MyCounty, QStringLiteral("Butte"));
    // The window's own-location label follows at once, without reopening the window.
    EXPECT_EQ(w.ownLocationLabel->text(), QStringLiteral("Butte"));
    app::AppState reread(f.fx.services);
    reread.folders = f.fx.state.folders;
    ASSERT_TRUE(app::readQSOPref(reread));
    EXPECT_EQ(reread.prefs.MyCounty, QStringLiteral("Butte"));
}

TEST(MainWindowSize, TheLoadedWindowTakesItsShareOfTheWorkArea)
{
    struct Case {
        int percent;
        int taskbar;
        QRectF expected;
    };
    // The work area is 28800 by 15600 twips. At 75%, the width is 21600 and the height 11700.
    // Centred, the left edge is (28800 − 21600) / 2 = 3600 and the top is (15600 − 11700) / 2 =
    // 1950. At 100%, the window fills the work area whether or not the taskbar option is on.
    const Case cases[] = {{75, 0, {3600, 1950, 21600, 11700}},
                          {100, 0, {0, 0, 28800, 15600}},
                          {100, 1, {0, 0, 28800, 15600}}};
    for (const Case& c : cases) {
        MainWindowFixture f;
        // The screen is 16200 twips high, and its work area stops 600 twips short of that.
        f.fx.fakes.screen.set({28800, 16200, QRectF(0, 0, 28800, 15600), {}});
        f.fx.state.prefs.FormSizePercent = static_cast<quint8>(c.percent);
        f.fx.state.prefs.TaskbarDisplay = static_cast<quint8>(c.taskbar);
        auto& w = f.open();
        const QRectF g = platform::windowTwipGeometry(&w);
        // A tolerance of 15 twips allows for rounding to whole pixels.
        EXPECT_NEAR(g.left(), c.expected.left(), 15) << c.percent << c.taskbar;
        EXPECT_NEAR(g.top(), c.expected.top(), 15);
        EXPECT_NEAR(g.width(), c.expected.width(), 15);
        EXPECT_NEAR(g.height(), c.expected.height(), 15);
        EXPECT_EQ(w.mnuTaskbar->isChecked(), c.taskbar == 1);
        // The multiplier lists reach the line under them.
        const QRectF list = platform::twipGeometry(w.firstMultiplierList);
        // The bottom of the first multiplier list meets the line drawn under the lists.
        EXPECT_NEAR(list.bottom(), w.multiplierListsLine->y1(), 15);
        // The worked-counties list is as tall as the first multiplier list.
        EXPECT_NEAR(platform::twipGeometry(w.countiesWorkedList).height(), list.height(), 15);
    }
}
