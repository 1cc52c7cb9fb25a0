/*
 * Tests the county typeahead function, the County Change dialog and the rover county window by
 * driving keys and mouse clicks through QTest, then checking the stored own county, the bytes of
 * QSOpref.txt, the beeper count and the Invalid mark. The fixture fills a county table, sets Butte
 * as the own county and builds a rover holder. The County Change dialog and every rover window
 * share that holder. A dialog must be loaded, shown, made the active window and given focus before
 * typed keys and focus moves reach its box.
 */
#include "app/county_typeahead.h"
#include "app/county_change_dialog.h"
#include "app/rover_county_change_dialog.h"
#include "platform/controls.h"
#include "support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// Keeps the order the names are given in, with an empty second column, because typeahead picks the
// last row that matches.
contactlog::CountyTable countyRows(std::initializer_list<const char*> names)
{
    contactlog::CountyTable t;
    for (const char* n : names)
        t.rows.push_back({QString::fromLatin1(n), QString()});
    return t;
}

struct CountyChangeFixture : ::testing::Test {
    ProgramFolderFixture fx;
    // Takes fx.state, so fx must be declared above it: members are built in declaration order.
    RoverCountyWindow rover{fx.state};

    void SetUp() override
    {
        // The table is in alphabetical order; the expectations below, such as "al" completing to
        // Alpine, depend on that.
        fx.state.counties = countyRows({"Alameda", "Alpine", "Butte", "Lake", "Lassen",
                                        "Los Angeles", "San Benito", "San Diego", "Santa Clara"});
        fx.state.prefs.MyCounty = QStringLiteral("Butte");
        fx.state.prefs.PartyState = QStringLiteral("CA");
    }

    std::unique_ptr<CountyChangeDialog> openCountyChange()
    {
        // onLoad runs before show, as the scaling test shows that onLoad is what resizes the
        // controls.
        auto dlg = std::make_unique<CountyChangeDialog>(fx.state, rover);
        dlg->onLoad();
        dlg->show();
        // Without the active window and focus, QTest key clicks and focus-out checks would not
        // reach the box.
        QApplication::setActiveWindow(dlg.get());
        dlg->countyBox->setFocus();
        return dlg;
    }

    RoverCountyChangeDialog& showRover()
    {
        // Returns the holder's own window, which is the same object on each call, so its list and
        // box carry over between calls.
        RoverCountyChangeDialog& r = rover.window();
        r.show();
        QApplication::setActiveWindow(&r);
        r.countyBox->setFocus();
        return r;
    }

    static void typeCounty(QLineEdit* box, const QString& text)
    {
        // Selecting all puts the cursor at the start, so the first key empties the box before
        // completion begins.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Raw bytes, so a test can compare them before and after to prove nothing was written.
    QByteArray prefsFile() const { return readBytes(fx.path(QStringLiteral("QSOpref.txt"))); }
};

}  // namespace

TEST(CountyTypeAhead, CompletesFromTheLastMatchingRow)
{
    const auto t = countyRows({"Lake", "Lassen", "Los Angeles"});
    int key = 'l';
    // Trace: an empty box with the cursor at 0 gives the prefix "l". Of Lake, Lassen and Los
    // Angeles the last match is Los Angeles. The key is consumed (set to 0) and "os Angeles" is
    // selected: start 1, length 10.
    const app::TypeAheadEdit e = app::countyTypeAhead(t, QString(), 0, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(e.text, QStringLiteral("Los Angeles"));
    EXPECT_EQ(e.selectionStart, 1);
    EXPECT_EQ(e.selectionLength, 10);

    // Typing over the selected rest narrows the choice.
    key = 'a';
    // With the cursor at 1, the prefix becomes "La". Lake and Lassen both match, and the last one,
    // Lassen, wins.
    const app::TypeAheadEdit la = app::countyTypeAhead(t, e.text, 1, key);
    EXPECT_EQ(la.text, QStringLiteral("Lassen"));
    // The whole name shows as the table spells it, the typed part too.
    key = 'S';
    // The prefix "LaS" matches without regard to case, and the result takes the table's spelling.
    EXPECT_EQ(app::countyTypeAhead(t, QStringLiteral("LaSSEN"), 2, key).text,
              QStringLiteral("Lassen"));
    // No county fits: the key goes in as typed.
    key = 'x';
    // "Lax" matches no row, so the text is not replaced and the key stays as typed.
    const app::TypeAheadEdit none = app::countyTypeAhead(t, QStringLiteral("La"), 2, key);
    EXPECT_FALSE(none.replaceText);
    EXPECT_EQ(key, 'x');
}

TEST(CountyTypeAhead, StartOfBoxReplacesAndCapitalsFollowBlanks)
{
    const auto t = countyRows({"San Benito", "San Diego"});
    // A key at the start empties the box first.
    int key = 'q';
    // Position 0 means a replace: the text comes back empty and 'q' is upper-cased to 'Q'.
    const app::TypeAheadEdit start = app::countyTypeAhead(t, QStringLiteral("Butte"), 0, key);
    EXPECT_TRUE(start.replaceText);
    EXPECT_EQ(start.text, QString());
    EXPECT_EQ(key, 'Q');
    // After a blank inside the text the key is upper-cased.
    key = 'b';
    const app::TypeAheadEdit word =
        app::countyTypeAhead(t, QStringLiteral("San Diego"), 4, key);
    EXPECT_EQ(word.text, QStringLiteral("San Benito"));
    // Backspace at the start empties the box and then does its own work.
    key = 8;
    const app::TypeAheadEdit back = app::countyTypeAhead(t, QStringLiteral("San"), 0, key);
    EXPECT_EQ(back.text, QString());
    EXPECT_EQ(key, 8);
}

TEST_F(CountyChangeFixture, LoadShowsTheOwnCountyAndDoneStoresTheBox)
{
    auto dlg = openCountyChange();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("County Change"));
    EXPECT_EQ(dlg->countyBox->text(), QStringLiteral("Butte"));
    EXPECT_TRUE(dlg->countyInvalidMark->isHidden());
    // 'a' at the start becomes 'A' and completes to Alpine, the last "A" row. 'l' keeps Alpine.
    // Enter stores it and hides the dialog.
    typeCounty(dlg->countyBox, QStringLiteral("al"));
    // "al" completes to Alpine (the last row beginning with it); Enter takes it.
    EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Alpine"));
    EXPECT_TRUE(prefsFile().contains("\"Alpine\""));
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(CountyChangeFixture, BoxesOpenWithTheirCountySelectedSoTypingReplacesIt)
{
    // No setFocus here: the check is that the box opens with its whole text selected.
    CountyChangeDialog dlg(fx.state, rover);
    dlg.onLoad();
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    EXPECT_EQ(dlg.countyBox->selectedText(), QStringLiteral("Butte"));
    // The keys "l", "a", "k", "e" narrow through Los Angeles, then Lassen, to Lake.
    QTest::keyClicks(dlg.countyBox, QStringLiteral("lake"));
    EXPECT_EQ(dlg.countyBox->text(), QStringLiteral("Lake"));
    dlg.hide();

    RoverCountyChangeDialog& r = rover.window();
    r.show();
    QApplication::setActiveWindow(&r);
    EXPECT_EQ(r.countyBox->selectedText(), QStringLiteral("Butte"));
    QTest::keyClicks(r.countyBox, QStringLiteral("alp"));
    QTest::keyClick(r.countyBox, Qt::Key_Return);
    EXPECT_EQ(r.counties(), QStringList{QStringLiteral("Alpine")});
}

TEST_F(CountyChangeFixture, LeavingTheBoxChecksTheCounty)
{
    auto dlg = openCountyChange();
    dlg->countyBox->setText(QStringLiteral("Nowhere"));
    // A tab-reason focus move to Done fires the box's focus-out check.
    dlg->doneButton->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(dlg->countyInvalidMark->isHidden());
    EXPECT_EQ(dlg->countyInvalidMark->text(), QStringLiteral("   Invalid!"));
    EXPECT_EQ(dlg->CountyInvalidFlag, 1);
    EXPECT_EQ(fx.fakes.beeper.count(), 1);
    // Focus goes back to the box only once events are processed.
    QApplication::processEvents();
    EXPECT_TRUE(dlg->countyBox->hasFocus());

    // Lower case passes the check and is stored as the table spells it.
    dlg->countyBox->setText(QStringLiteral("lake"));
    dlg->doneButton->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dlg->countyInvalidMark->isHidden());
    EXPECT_EQ(dlg->CountyInvalidFlag, 0);
    QTest::mouseClick(dlg->doneButton, Qt::LeftButton);
    EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Lake"));
}

// The own county goes out with every later contact: Done takes only a
// county of the table, however it is reached, and stores it as the table
// spells it.
TEST_F(CountyChangeFixture, DoneRefusesACountyThatIsNotInTheTable)
{
    // Each way is a separate route to finishing the dialog. A refusal must behave the same on
    // every route.
    struct Way {
        const char* name;
        std::function<void(CountyChangeDialog&)> done;
    };
    const Way ways[] = {
        {"Enter", [](CountyChangeDialog& d) { QTest::keyClick(d.countyBox, Qt::Key_Return); }},
        {"Done", [](CountyChangeDialog& d) { QTest::mouseClick(d.doneButton, Qt::LeftButton); }},
        {"the rover window closed with no county",
         [](CountyChangeDialog& d) {
             // Replaces the modal run of the rover window, so the test can press its Done with an
             // empty list.
             d.showRoverModally = [](QDialog& window) {
                 auto& r = dynamic_cast<RoverCountyChangeDialog&>(window);
                 r.show();
                 QTest::mouseClick(r.doneButton, Qt::LeftButton);
             };
             QTest::mouseClick(d.cmdMultipleCounties, Qt::LeftButton);
         }},
    };
    // None of these three texts is a table name, even when letter case is ignored.
    const QString typed[] = {QStringLiteral("Nowhere"), QStringLiteral("\"Lake\", "), QStringLiteral(" Lake")};
    for (const Way& way : ways) {
        for (const QString& text : typed) {
            SCOPED_TRACE(std::string(way.name) + " with " + text.toStdString());
            // Beeps and file bytes are read fresh each pass, because the fixture lives across all
            // nine runs.
            const int beepsBefore = fx.fakes.beeper.count();
            const QByteArray prefsBefore = prefsFile();
            auto dlg = openCountyChange();
            dlg->countyBox->setText(text);
            // The cursor is put at the end so that Enter or Done sees the whole text, not a
            // selection.
            dlg->countyBox->setCursorPosition(static_cast<int>(text.size()));
            way.done(*dlg);
            QApplication::processEvents();
            EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Butte"));
            EXPECT_EQ(prefsFile(), prefsBefore);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_FALSE(dlg->countyInvalidMark->isHidden());
            EXPECT_EQ(dlg->CountyInvalidFlag, 1);
            // Exactly one beep per refusal; a second check on the same attempt would show up here
            // as an extra beep.
            EXPECT_EQ(fx.fakes.beeper.count(), beepsBefore + 1);  // one refusal, one beep
            EXPECT_EQ(dlg->focusWidget(), dlg->countyBox);
        }
    }

    // A county of the table, in any letter case, is taken as the table
    // spells it and the mark goes.
    auto dlg = openCountyChange();
    dlg->countyBox->setText(QStringLiteral("Nowhere"));
    // A refusal first, to show that a later valid entry clears the mark.
    QTest::keyClick(dlg->countyBox, Qt::Key_Return);
    ASSERT_FALSE(dlg->countyInvalidMark->isHidden());
    dlg->countyBox->setText(QStringLiteral("LOS ANGELES"));
    // 11 is the length of "LOS ANGELES".
    dlg->countyBox->setCursorPosition(11);
    QTest::keyClick(dlg->countyBox, Qt::Key_Return);
    EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Los Angeles"));
    EXPECT_TRUE(prefsFile().contains("\"Los Angeles\""));
    EXPECT_TRUE(dlg->countyInvalidMark->isHidden());
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(CountyChangeFixture, RoverListStaysSortedAndItsFirstCountyBecomesMyCounty)
{
    auto dlg = openCountyChange();
    bool roverShown = false;
    dlg->showRoverModally = [&](QDialog& window) {
        roverShown = true;
        auto& r = dynamic_cast<RoverCountyChangeDialog&>(window);
        EXPECT_EQ(r.windowTitle(), QStringLiteral("County Change for Rovers"));
        EXPECT_EQ(r.countyBox->text(), QStringLiteral("Butte"));  // the own county, at first use
        r.show();
        QApplication::setActiveWindow(&r);
        r.countyBox->setFocus();
        // "Butte" is entered first, but the list ends up sorted alphabetically. "Alam" narrows
        // from Alpine to Alameda at its third letter.
        typeCounty(r.countyBox, QStringLiteral("Butte"));
        typeCounty(r.countyBox, QStringLiteral("Alam"));
        typeCounty(r.countyBox, QStringLiteral("Santa Clara"));
        EXPECT_EQ(r.counties(), QStringList({"Alameda", "Butte", "Santa Clara"}));
        // The box is emptied after each county is added to the list.
        EXPECT_TRUE(r.countyBox->text().isEmpty());
        QTest::mouseClick(r.doneButton, Qt::LeftButton);
        EXPECT_FALSE(r.isVisible());
    };
    QTest::mouseClick(dlg->cmdMultipleCounties, Qt::LeftButton);
    EXPECT_TRUE(roverShown);
    // The first county of the sorted list becomes the own county. It is saved, and the dialog
    // closes.
    EXPECT_EQ(dlg->countyBox->text(), QStringLiteral("Alameda"));
    EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Alameda"));
    EXPECT_TRUE(prefsFile().contains("\"Alameda\""));
    EXPECT_FALSE(dlg->isVisible());
    // The logging routine reads the list through the main window's holder.
    EXPECT_EQ(rover.counties(), QStringList({"Alameda", "Butte", "Santa Clara"}));
}

TEST_F(CountyChangeFixture, InvalidRoverCountyIsNotAdded)
{
    RoverCountyChangeDialog& r = showRover();
    // An unknown county leaves the list as it was, keeps the typed text for correction and beeps
    // once.
    typeCounty(r.countyBox, QStringLiteral("Nowhere"));
    EXPECT_FALSE(r.countyInvalidMark->isHidden());
    EXPECT_EQ(r.countyList->count(), 0);
    EXPECT_EQ(r.countyBox->text(), QStringLiteral("Nowhere"));
    EXPECT_EQ(fx.fakes.beeper.count(), 1);
    // Letter case does not matter to the check; the county is listed as
    // the table spells it.
    typeCounty(r.countyBox, QStringLiteral("lAKE"));
    EXPECT_TRUE(r.countyInvalidMark->isHidden());
    EXPECT_EQ(r.counties(), QStringList({"Lake"}));
}

// A county taken into the list is gone from the box for good: Ctrl+Z does
// not bring it back for Enter to list it again.
TEST_F(CountyChangeFixture, CtrlZAfterARoverCountyIsListedLeavesTheBoxEmpty)
{
    RoverCountyChangeDialog& r = showRover();
    // Once the county is listed the box is empty, and undo must not restore it.
    typeCounty(r.countyBox, QStringLiteral("Lake"));
    ASSERT_EQ(r.counties(), QStringList({"Lake"}));
    QTest::keyClick(r.countyBox, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(r.countyBox->text().isEmpty());
    QTest::keyClick(r.countyBox, Qt::Key_Return);
    EXPECT_EQ(r.counties(), QStringList({"Lake"}));
}

TEST_F(CountyChangeFixture, ClickingAListedCountyRemovesIt)
{
    RoverCountyChangeDialog& r = showRover();
    // Entered out of order, shown sorted.
    for (const char* c : {"Lake", "Alpine", "Butte"})
        typeCounty(r.countyBox, QString::fromLatin1(c));
    ASSERT_EQ(r.counties(), QStringList({"Alpine", "Butte", "Lake"}));
    // Row 1 is Butte. A single click on it removes it and moves focus to Done.
    const QRect itemRect = r.countyList->visualItemRect(r.countyList->item(1));
    QTest::mouseClick(r.countyList->viewport(), Qt::LeftButton, {}, itemRect.center());
    EXPECT_EQ(r.counties(), QStringList({"Alpine", "Lake"}));
    EXPECT_TRUE(r.doneButton->hasFocus());
}

TEST_F(CountyChangeFixture, RoverWindowKeepsItsListAndBoxUntilUnloaded)
{
    RoverCountyChangeDialog& r = showRover();
    typeCounty(r.countyBox, QStringLiteral("Butte"));
    typeCounty(r.countyBox, QStringLiteral("Lake"));
    QTest::mouseClick(r.incrementSerialCheck, Qt::LeftButton);
    EXPECT_TRUE(r.doneButton->hasFocus());
    r.close();  // the close box only hides it
    // Closing keeps the same window object, so its list and checkbox survive until unload clears
    // both.
    EXPECT_EQ(&rover.window(), &r);
    EXPECT_EQ(rover.counties(), QStringList({"Butte", "Lake"}));
    EXPECT_TRUE(rover.incrementSerial());
    rover.unload();
    EXPECT_FALSE(rover.loaded());
    EXPECT_TRUE(rover.counties().isEmpty());
    EXPECT_FALSE(rover.incrementSerial());
}

TEST_F(CountyChangeFixture, RoverDoneWithAnEmptyListKeepsTheCountyChangeBox)
{
    auto dlg = openCountyChange();
    // Set before the rover window opens. Done with an empty list lets this box value stand and be
    // stored.
    dlg->countyBox->setText(QStringLiteral("Lassen"));
    dlg->showRoverModally = [](QDialog& window) {
        auto& r = dynamic_cast<RoverCountyChangeDialog&>(window);
        r.show();
        QTest::mouseClick(r.doneButton, Qt::LeftButton);
    };
    QTest::mouseClick(dlg->cmdMultipleCounties, Qt::LeftButton);
    EXPECT_EQ(fx.state.prefs.MyCounty, QStringLiteral("Lassen"));
}

TEST_F(CountyChangeFixture, TypingInTheBoxCompletesAndNarrows)
{
    auto dlg = openCountyChange();
    dlg->countyBox->selectAll();
    // After each key the completed rest of the name is selected, so the next key types over it.
    QTest::keyClick(dlg->countyBox, Qt::Key_L);
    EXPECT_EQ(dlg->countyBox->text(), QStringLiteral("Los Angeles"));
    EXPECT_EQ(dlg->countyBox->selectedText(), QStringLiteral("os Angeles"));
    QTest::keyClick(dlg->countyBox, Qt::Key_A);
    EXPECT_EQ(dlg->countyBox->text(), QStringLiteral("Lassen"));
    QTest::keyClick(dlg->countyBox, Qt::Key_K);
    EXPECT_EQ(dlg->countyBox->text(), QStringLiteral("Lake"));
    EXPECT_EQ(dlg->countyBox->selectedText(), QStringLiteral("e"));
}

TEST_F(CountyChangeFixture, DialogsScaleWithTheScreen)
{
    // A fake screen. The test expects every twip measure to double after onLoad.
    fx.fakes.screen.set({19200, 14400, QRectF(0, 0, 19200, 14400), {}});
    CountyChangeDialog dlg(fx.state, rover);
    // Measured before onLoad, to show that construction alone does not scale.
    const QRectF before = platform::twipGeometry(dlg.countyBox);
    dlg.onLoad();
    const QRectF after = platform::twipGeometry(dlg.countyBox);
    EXPECT_DOUBLE_EQ(after.width(), before.width() * 2);
    EXPECT_DOUBLE_EQ(after.top(), before.top() * 2);
    RoverCountyChangeDialog& r = rover.window();
    // The rover window comes from the holder already scaled: twice 3495 twips.
    EXPECT_DOUBLE_EQ(platform::twipGeometry(r.incrementSerialCheck).width(), 3495 * 2);
}
