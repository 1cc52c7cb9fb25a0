// The in-state main window: what its loading builds, the grid of states and
// provinces, and a contact through its entry row.

#include "app/main_window_fixture.h"

#include <QAction>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Collects the display text of each header of the contact grid, left to right, so a test can
// compare the whole column layout at once.
QStringList headersOf(MainWindowBase& w)
{
    QStringList headers;
    for (int i = 0; i < w.contactList().columnCount(); ++i)
        headers << w.contactList().headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    return headers;
}

// Clears OutOfStateFlag in the constructor, before open() builds the window, so the in-state
// window is the one built; in() is a static_cast and is valid only for that window.
class InStateFixture : public MainWindowFixture {
public:
    InStateFixture() { fx.state.prefs.OutOfStateFlag = 0; }
    InStateWindow& in() { return static_cast<InStateWindow&>(*window); }
};

TEST(InStateWindowLoad, BuildsTheGridColumnsAndLabels)
{
    InStateFixture f;
    auto& w = f.open();
    auto& in = f.in();
    // Nine columns when the station is no rover; the rover test below expects a tenth.
    EXPECT_EQ(headersOf(w), QStringList({"Rec#", "Call", "Rec", "SPC", "County", "Snt", "Date/Time", "Mo", "Bnd"}));
    EXPECT_FALSE(w.mnuChangeCounty->isEnabled());
    EXPECT_EQ(w.lblDialog->text(), QStringLiteral("Select a band, mode and Click Log \"Time On\"!"));
    EXPECT_EQ(w.lblStation[4]->text(), QStringLiteral("CA County"));
    EXPECT_EQ(w.txtSec->toolTip(),
              QStringLiteral("Enter CA in the St / Prv / Country field to enable the County field"));
    EXPECT_EQ(w.ownLocationLabel->text(), QStringLiteral("Alameda"));
    EXPECT_EQ(f.fx.state.log.OperatorCountyText, QStringLiteral("Alameda"));
    EXPECT_FLOAT_EQ(in.StateProvCount, 58);
    EXPECT_EQ(in.sectionGrid[1]->text(), QStringLiteral("CT"));
    EXPECT_EQ(in.sectionGrid[51]->text(), QStringLiteral("MR"));
    EXPECT_EQ(in.sectionGrid[51]->toolTip(), QStringLiteral("NB, NL, NS, PE"));
    EXPECT_EQ(in.sectionGrid[58]->toolTip(), QStringLiteral("Northern Territories"));
    // Grid cells past the 58 sections stay in the grid but are hidden, each still carrying the
    // text "WWW".
    for (int i = 59; i <= 64; ++i) {
        EXPECT_TRUE(in.sectionGrid[static_cast<std::size_t>(i)]->isHidden());
        EXPECT_EQ(in.sectionGrid[static_cast<std::size_t>(i)]->text(), QStringLiteral("WWW"));
    }
    EXPECT_EQ(in.gridHeadings.size(), 11u);
    // One entry per county still to work, matching the 58 in the "Cnty Rem" label.
    EXPECT_EQ(in.countiesToGoList->count(), 58);
    EXPECT_EQ(w.lblStation[7]->text(), QStringLiteral("Cnty Rem - 58"));
    EXPECT_FALSE(w.txtCntry->isHidden());
    EXPECT_EQ(w.digitalModeItem->text(), QStringLiteral("&DG"));
}

// RoverFlag must be set before open(), since the columns and the Change County action are settled
// while loading.
TEST(InStateWindowLoad, RoverGetsTheCountySentColumn)
{
    InStateFixture f;
    f.fx.state.prefs.RoverFlag = 1;
    auto& w = f.open();
    EXPECT_EQ(headersOf(w).size(), 10);
    EXPECT_EQ(headersOf(w).back(), QStringLiteral("County Sent"));
    EXPECT_TRUE(w.mnuChangeCounty->isEnabled());
}

// The base fixture leaves OutOfStateFlag unchanged, so the out-of-state window is built: there is
// no Change County action at all, and the digital mode item keeps its long text.
TEST(InStateWindowLoad, OutOfStateRunNeverBuildsTheTable)
{
    MainWindowFixture f;
    auto& w = f.open();
    EXPECT_EQ(w.mnuChangeCounty, nullptr);
    EXPECT_EQ(w.digitalModeItem->text(), QStringLiteral("&Digital"));
}

TEST(InStateWindow, WorkedSectionsTakeTheWorkedColourAndTheGridCountsThem)
{
    InStateFixture f;
    contactlog::ContactRecord r;
    r.LogCall = QStringLiteral("W5XX");
    r.LogSPC = QStringLiteral("TX");
    r.LogSerialSent = QStringLiteral("001");
    r.LogDate = QStringLiteral("2021/10/02");
    r.LogTime = QStringLiteral("15:00:00");
    r.LogMode = QStringLiteral("CW");
    r.LogBand = QStringLiteral("20");
    r.LogSerialRcvd = QStringLiteral("3");
    r.LogCountySent = QStringLiteral("Alameda");
    // The contact is written to log.txt before open(), so the loading has to rebuild the section
    // colours and counts from the file.
    writeBytes(f.fx.path(QStringLiteral("log.txt")), contactlog::formatContactLine(r));
    auto& w = f.open();
    auto& in = f.in();
    const int tx = 24;
    EXPECT_EQ(in.sectionGrid[tx]->text(), QStringLiteral("TX"));
    EXPECT_EQ(in.sectionGrid[tx]->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(in.sectionGrid[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w.multipliersLabel->text(), QStringLiteral("1"));
    // One contact is worth 3 points and TX is 1 section, so the score is 3 × 1 = 3.
    EXPECT_EQ(w.lblTotScore->text(), QStringLiteral("3"));
    // Hovering shows the count, clicking fills the box.
    QTest::mouseMove(in.sectionGrid[tx]);
    // Hovering over a cell shows that section's full name and how many contacts have been logged
    // for it.
    EXPECT_EQ(w.lblDupe->text(), QStringLiteral("  Texas    Total = 1"));
    QTest::mouseClick(in.sectionGrid[tx], Qt::LeftButton);
    EXPECT_EQ(w.txtCntry->text(), QStringLiteral("TX"));
}

TEST(InStateWindow, ContactFromTheEntryRowIsLoggedWithSectionAndOwnCounty)
{
    InStateFixture f;
    auto& w = f.open();
    // Typed as one run, the trailing digit goes to the serial box; the later "tx" goes to the
    // section box and is uppercased.
    f.type(QStringLiteral("w5xx3"));
    EXPECT_EQ(w.serialReceivedBox->text(), QStringLiteral("3"));
    f.type(QStringLiteral("tx"));
    EXPECT_EQ(w.txtCntry->text(), QStringLiteral("TX"));
    f.enter();
    ASSERT_EQ(f.contacts(), 1);
    const auto& r = f.fx.state.log.contacts.record(1);
    EXPECT_EQ(r.LogSPC(), QStringLiteral("TX"));
    EXPECT_EQ(r.LogCountySent(), QStringLiteral("Alameda"));
    EXPECT_EQ(w.multipliersLabel->text(), QStringLiteral("1"));
    // Row 0, column 3 is the SPC column of the newest contact in the grid.
    EXPECT_EQ(f.cell(0, 3), QStringLiteral("TX"));
}

TEST(InStateWindow, CountyBoxTakesTheFocusOnlyForThePartyState)
{
    InStateFixture f;
    auto& w = f.open();
    w.txtCntry->setText(QStringLiteral("TX"));
    w.txtSec->setFocus();
    // The county box takes no focus for any section but CA; the focus goes back to the call box.
    EXPECT_TRUE(w.txtCall->hasFocus());
    EXPECT_FALSE(w.lblStation[4]->isEnabled());
    // Lowercase "ca" counts as the party state too and enables the county label.
    w.txtCntry->setText(QStringLiteral("ca"));
    EXPECT_TRUE(w.lblStation[4]->isEnabled());
    w.txtSec->setFocus();
    EXPECT_TRUE(w.txtSec->hasFocus());
}

}  // namespace
