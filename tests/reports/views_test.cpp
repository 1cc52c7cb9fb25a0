// The rate graph, the county map and the county list, opened from the menus
// of both main windows as an operator opens them.

#include "app/main_windows.h"
#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/program_wiring.h"
#include "platform/controls.h"
#include "reports/county_map_window.h"
#include "reports/activity_graph_window.h"
#include "reports/county_map.h"
#include "reports/county_list_window.h"
#include "reports/report_windows.h"

#include "../app/main_window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Pure white, compared against unworked county seeds and the graph's white background.
const QRgb White = qRgb(255, 255, 255);

/// A main window whose menus open the real views. Each view shown modally
/// goes to onModal in place of an event loop of its own.
struct ViewsFixture : ::testing::Test {
    MainWindowFixture m;
    reports::ReportWindows reportWindows{m.fx.state};
    app::MainWindowServices services;
    app::MainWindowRouter router;
    // Receives each dialog the window would run modally. Tests set it before triggering a menu
    // item; when it is unset, the dialog is only counted.
    std::function<void(QDialog&)> onModal;
    // Number of dialogs the window has tried to run modally; tests that open more than one window
    // reset it themselves.
    int modalCount = 0;

    // Wiring happens once, before any window is opened, so every window that open builds reaches
    // the real report views.
    void SetUp() override { app::wireProgram(m.fx.state, services, router, {.reports = &reportWindows}); }

    /// Writes log lines (call, county, date, time, band) and opens the window.
    MainWindowBase& open(bool outOfState, const std::vector<std::array<const char*, 5>>& contacts = {})
    {
        QByteArray bytes;
        // Serials run from 1 in list order. The mode is CW and the last field is "1" for every
        // contact.
        int serial = 0;
        for (const auto& c : contacts) {
            ++serial;
            bytes += logLine(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::number(serial),
                             QString::fromLatin1(c[2]), QString::fromLatin1(c[3]), QStringLiteral("CW"),
                             QString::fromLatin1(c[4]), QStringLiteral("1"));
        }
        writeBytes(m.fx.path(QStringLiteral("log.txt")), bytes);
        m.fx.state.prefs.OutOfStateFlag = outOfState ? 1 : 0;
        // A Yes is queued before onLoad, as the reports fixture does when it opens a window.
        m.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        if (outOfState)
            m.window = std::make_unique<OutOfStateWindow>(m.fx.state, services);
        else
            m.window = std::make_unique<InStateWindow>(m.fx.state, services);
        router.setMainWindow(m.window.get());
        // runModal stands in for a modal loop: the dialog is counted and handed to onModal, and
        // the menu action returns as soon as onModal does. All checks on a view therefore happen
        // inside onModal.
        m.window->runModal = [this](QDialog& d) {
            ++modalCount;
            if (onModal)
                onModal(d);
        };
        m.window->onLoad();
        m.window->show();
        return *m.window;
    }

    /// A log of n contacts, one every 45 s from 2021/10/02 16:00 UTC over
    /// three bands.
    static std::vector<std::array<const char*, 5>> contactsEvery45s(int n)
    {
        // The returned arrays hold raw pointers, so the date and time strings live in a static
        // store. It is cleared on every call, and reserving two entries per contact keeps them in
        // place as it fills.
        static std::vector<QByteArray> store;
        store.clear();
        store.reserve(static_cast<std::size_t>(2 * n));
        std::vector<std::array<const char*, 5>> out;
        static const char* const bands[] = {"20", "40", "15"};
        for (int i = 0; i < n; ++i) {
            // Contact i is at 16:00 plus 45·i seconds: i = 80 gives 17:00:00, and the 300th
            // contact (i = 299) falls at 19:44:15.
            const QDateTime t = QDateTime(QDate(2021, 10, 2), QTime(16, 0), Qt::UTC).addSecs(45 * i);
            store.push_back(t.toString(QStringLiteral("yyyy/MM/dd")).toLatin1());
            store.push_back(t.toString(QStringLiteral("hh:mm:ss")).toLatin1());
            // The band changes every 40 contacts, that is every 30 minutes: contacts 0–39 are on
            // 20, 40–79 on 40, 80–119 on 15, then 20 again.
            out.push_back({"K6AA", "Alameda", store[store.size() - 2].constData(), store.back().constData(),
                           bands[i / 40 % 3]});
        }
        return out;
    }
};

// Counts pixels that equal the colour exactly, alpha included, since QImage::pixel returns the
// full ARGB value.
int countColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The label's text colour as its palette sets it, which is what the background switch changes.
QColor textColor(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

}  // namespace

// ----- rate graph --------------------------------------------------------

TEST_F(ViewsFixture, GraphWithFewerThanSevenContactsSaysSoAndOpensBlank)
{
    // Both window kinds are checked; open replaces the window on each pass.
    for (const bool outOfState : {true, false}) {
        MainWindowBase& w = open(outOfState, contactsEvery45s(6));
        m.fx.fakes.prompt.clear();
        ActivityGraphWindow* shown = nullptr;
        onModal = [&](QDialog& d) {
            shown = dynamic_cast<ActivityGraphWindow*>(&d);
            ASSERT_NE(shown, nullptr);
            // With six contacts the graph still opens, but it keeps its placeholder labels and
            // draws no blue curve.
            EXPECT_EQ(shown->lblTime[3]->text(), QStringLiteral("00:00"));
            EXPECT_EQ(shown->lblDate[3]->text(), QStringLiteral("MM/DD"));
            EXPECT_EQ(shown->lblY[16]->text(), QStringLiteral("0"));
            EXPECT_EQ(countColour(shown->image(), qRgb(0, 0, 255)), 0);
        };
        w.mnuGraph->trigger();
        EXPECT_NE(shown, nullptr);
        // The warning is the only prompt raised.
        ASSERT_EQ(m.fx.fakes.prompt.shown().size(), 1U);
        EXPECT_EQ(m.fx.fakes.prompt.shown()[0].title, QStringLiteral("Not Enough Contacts to Graph."));
        EXPECT_EQ(m.fx.fakes.prompt.shown()[0].text,
                  QStringLiteral("The graph will not display with less than 7 contacts.  The graph becomes "
                                 "more meaningful as several hours of contest logging are accumulated."));
    }
}

TEST_F(ViewsFixture, GraphDrawsTheLogAndSwitchesBackground)
{
    // 300 contacts at 45 s intervals span 16:00:00 to 19:44:15, matching the last time label.
    MainWindowBase& w = open(false, contactsEvery45s(300));
    onModal = [&](QDialog& d) {
        auto& g = dynamic_cast<ActivityGraphWindow&>(d);
        EXPECT_EQ(g.windowTitle(), QStringLiteral(" Activity Graph - QSOs per Hour Rate   (# QSOs over 10 minutes X 6)"));
        EXPECT_EQ(g.lblTime[0]->text(), QStringLiteral("16:00"));
        EXPECT_EQ(g.lblDate[0]->text(), QStringLiteral("10/02"));
        EXPECT_EQ(g.lblTime[14]->text(), QStringLiteral("19:44"));
        // 13 or 14 contacts in every ten minutes: the top label is 84.0.
        EXPECT_EQ(g.lblY[16]->text(), QStringLiteral("84.0"));
        const QImage first = g.image();
        // The picture the graph keeps is exactly the window's size.
        EXPECT_EQ(first.size(), g.size());
        EXPECT_GT(countColour(first, qRgb(0, 0, 255)), 300);  // the curve
        EXPECT_GT(countColour(first, qRgb(0, 255, 0)), 100);  // 20 m in the strip
        EXPECT_GT(countColour(first, qRgb(255, 0, 0)), 100);  // 40 m

        // The first click turns the picture's corner white and the time, axis and band labels
        // black, while the blue curve stays.
        QTest::mouseClick(g.backgroundButton, Qt::LeftButton);
        EXPECT_EQ(g.backgroundButton->text(), QStringLiteral("White Background"));
        EXPECT_EQ(g.image().pixel(2, 2), White);
        EXPECT_EQ(textColor(g.lblTime[0]), QColor(Qt::black));
        EXPECT_EQ(textColor(g.lblY[5]), QColor(Qt::black));
        EXPECT_EQ(textColor(g.bandLabel), QColor(Qt::black));
        EXPECT_EQ(textColor(g.lblBnd[1]), QColor(0, 0, 255));  // the legend keeps its colours
        EXPECT_GT(countColour(g.image(), qRgb(0, 0, 255)), 300);

        QTest::mouseClick(g.backgroundButton, Qt::LeftButton);
        EXPECT_EQ(g.backgroundButton->text(), QStringLiteral("Black Background"));
        // A second click restores the first picture pixel for pixel and turns the label text white
        // again.
        EXPECT_EQ(g.image(), first);
        EXPECT_EQ(textColor(g.lblDate[0]), QColor(Qt::white));
        // The grid is white now, never grey again.
        const QImage shot = g.grab().toImage();
        const QPoint onGrid = g.gridLines[7]->geometry().center();
        EXPECT_EQ(QColor(shot.pixel(onGrid)), QColor(Qt::white));
    };
    w.mnuGraph->trigger();
    EXPECT_EQ(modalCount, 1);
    EXPECT_TRUE(m.fx.fakes.prompt.shown().empty() ||
                !m.fx.fakes.prompt.anyShownWithTitle(QStringLiteral("Not Enough Contacts to Graph.")));
}

TEST_F(ViewsFixture, GraphFitsTheWorkArea)
{
    // A 1,280 by 1,024 screen with a 40-pixel taskbar.
    m.fx.fakes.screen.set({19200, 15360, QRectF(0, 0, 19200, 14760), {}});
    // At 15 twips per pixel, 19,200 by 15,360 twips is 1,280 by 1,024 pixels, and the work area's
    // 14,760 twips are 984 pixels.
    MainWindowBase& w = open(true, contactsEvery45s(20));
    onModal = [&](QDialog& d) {
        // The scaled sizes in pixels: 18,930 twips make 1,262 and about 13,991 make 933. The
        // plot's right edge doubles likewise, from 9,240 to 18,480 twips.
        auto& g = dynamic_cast<ActivityGraphWindow&>(d);
        EXPECT_NEAR(g.width(), 1262, 1);  // 9,465 twips × 19,200 / 9,600
        EXPECT_NEAR(g.height(), 933, 1);  // 6,825 twips × 14,760 / 7,200
        EXPECT_NEAR(g.plotRightLine->x1(), 9240 * 2.0, 1);
        EXPECT_NEAR(g.plotBottomLine->y1(), 5880 * 14760 / 7200.0, 1);
        EXPECT_EQ(g.image().size(), g.size());
    };
    w.mnuGraph->trigger();
    EXPECT_EQ(modalCount, 1);
}

// With the window manager's frame around it, the graph and its frame are
// inside the work area, centred in it.
TEST_F(ViewsFixture, GraphWithItsFrameStaysInsideTheWorkArea)
{
    platform::ScreenMetrics screen{19200, 15360, QRectF(0, 0, 19200, 14760), {}};
    // The frame adds 15 twips on each side, 300 on top and 75 below: 30 across and 375 down, as
    // the adjusted rectangle adds them to the client geometry.
    screen.frameTwips = QMarginsF(15, 300, 15, 75);
    m.fx.fakes.screen.set(screen);
    MainWindowBase& w = open(true, contactsEvery45s(20));
    onModal = [&](QDialog& d) {
        const QRectF g = platform::windowTwipGeometry(&d);
        const QRectF framed = g.adjusted(0, 0, 30, 375);
        EXPECT_GE(framed.top(), 0);
        EXPECT_LE(framed.bottom(), 14760 + 8) << framed.bottom();
        EXPECT_LE(framed.right(), 19200 + 8) << framed.right();
        // Margins equal within 16 twips on the left and right mean the framed window is centred
        // across the work area.
        EXPECT_NEAR(framed.left(), 19200 - framed.right(), 16);
        // The width is scaled from what the work area leaves after the frame: (19,200 − 30) ×
        // 9,465 / 9,600 ≈ 18,900 twips.
        EXPECT_NEAR(g.width(), (19200 - 30) * 9465 / 9600.0, 1);
    };
    w.mnuGraph->trigger();
    EXPECT_EQ(modalCount, 1);
}

TEST_F(ViewsFixture, GraphKeepsItsColumnsNotAPictureOfItself)
{
    // 1,600 by 1,000 pixels: a picture of the window would take about 6 MB.
    m.fx.fakes.screen.set({24000, 15000, QRectF(0, 0, 24000, 15000), {}});
    MainWindowBase& w = open(true, contactsEvery45s(300));
    // grown first holds the heap in use before the menu item, then inside onModal becomes the
    // growth since then. It therefore measures what opening and drawing the graph kept.
    std::size_t grown = 0;
    onModal = [&](QDialog& d) {
        grown = heapInUse() - grown;
        auto& g = dynamic_cast<ActivityGraphWindow&>(d);
        EXPECT_GT(countColour(g.image(), qRgb(0, 0, 255)), 300);  // drawn all the same
        // Covered and shown again: drawn again from what it keeps.
        const QImage shown = g.grab().toImage();
        // repaint draws again at once from what the graph keeps; grabs taken before and after must
        // match.
        g.repaint();
        EXPECT_EQ(g.grab().toImage(), shown);
    };
    grown = heapInUse();
    w.mnuGraph->trigger();
    EXPECT_EQ(modalCount, 1);
    // Under 2 MiB, against about 6 MB for a full picture (1,600 × 1,000 pixels × 4 bytes).
    EXPECT_LT(grown, 2U * 1024U * 1024U) << grown;
}

// ----- county map -------------------------------------------------------

TEST_F(ViewsFixture, MapOfAnEmptyLogShowsTheHintAndStaysWhite)
{
    // With no contacts, open writes an empty log.
    MainWindowBase& w = open(true);
    onModal = [&](QDialog& d) {
        auto& map = dynamic_cast<CountyMapWindow&>(d);
        EXPECT_EQ(map.windowTitle(), QStringLiteral(" Zivudaduri County Map"));
        EXPECT_FALSE(map.hintLabel->isHidden());
        EXPECT_EQ(map.hintLabel->text(), QStringLiteral("Counties will change color when worked."));
        // A paint tick with nothing worked leaves the picture equal to the blank county map.
        map.onPaintTick();
        EXPECT_EQ(map.mapPicture->image, reports::countyMapPicture());
    };
    w.mnuMap->trigger();
    EXPECT_EQ(modalCount, 1);
}

TEST_F(ViewsFixture, MapPaintsTheCountiesWorkedFromBothWindows)
{
    const auto& rects = reports::countyRectangles();
    // Finds a county's rectangle by exact name and returns its seed point, or QPoint() when no
    // rectangle has that name.
    auto seedOf = [&](const char* name) {
        for (const auto& r : rects)
            if (QLatin1String(r.name) == QLatin1String(name))
                return reports::countySeed(r);
        return QPoint();
    };
    for (const bool outOfState : {true, false}) {
        // The count is reset because the same fixture opens one window per kind.
        modalCount = 0;
        // A county written in small letters still paints; a name that is no
        // county paints nothing and the painting goes on.
        MainWindowBase& w = open(outOfState, {{"K6AA", "los angeles", "2021/10/02", "16:00:00", "20"},
                                              {"K6AB", "Atlantis", "2021/10/02", "16:01:00", "20"},
                                              {"K6AC", "Butte", "2021/10/02", "16:02:00", "20"}});
        onModal = [&](QDialog& d) {
            auto& map = dynamic_cast<CountyMapWindow&>(d);
            EXPECT_TRUE(map.hintLabel->isHidden());
            // Before the window shows, even a worked county's seed is still white.
            EXPECT_EQ(map.mapPicture->image.pixel(seedOf("Los Angeles")), White);
            // The painting waits for the start timer, after the window shows.
            map.show();
            // Waits up to 2,000 ms for the paint timer to stop before reading the picture.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !map.paintTimer->isActive(); }, 2000));
            const QImage& img = map.mapPicture->image;
            for (const char* painted : {"Los Angeles", "Butte"}) {
                const QRgb c = img.pixel(seedOf(painted));
                EXPECT_NE(c, White) << painted;
                // Painted colours keep every channel at 253 or below, so none can pass for white.
                EXPECT_LE(std::max({qRed(c), qGreen(c), qBlue(c)}), 253) << painted;
            }
            // Counties absent from the log stay white, and Atlantis matches no rectangle.
            for (const char* untouched : {"Orange", "Kern", "Modoc", "Glenn"})
                EXPECT_EQ(img.pixel(seedOf(untouched)), White) << untouched;
            // The painted picture is what the window shows.
            const QImage shot = map.mapPicture->grab().toImage();
            EXPECT_EQ(QColor(shot.pixel(seedOf("Butte"))), QColor(img.pixel(seedOf("Butte"))));
            map.hide();
        };
        w.mnuMap->trigger();
        EXPECT_EQ(modalCount, 1);
    }
}

TEST_F(ViewsFixture, MapPaintsEveryCountyInItsOwnColourWhateverTheTableLength)
{
    // A county table longer than the map's 58 rectangles and a log that
    // holds every county: all 58 painted, in colours of their own although
    // painted within one tick of the clock.
    std::vector<std::array<const char*, 5>> contacts;
    // One contact per map rectangle plus one for Atlantis, which the county table gains as an
    // extra row with abbreviation ATLA.
    for (const auto& r : reports::countyRectangles())
        contacts.push_back({"K6AA", r.name, "2021/10/02", "16:00:00", "20"});
    contacts.push_back({"K6ZZ", "Atlantis", "2021/10/02", "16:00:00", "20"});
    m.fx.state.counties.rows.push_back({QStringLiteral("Atlantis"), QStringLiteral("ATLA")});
    MainWindowBase& w = open(true, contacts);
    onModal = [&](QDialog& d) {
        auto& map = dynamic_cast<CountyMapWindow&>(d);
        // A single tick, called directly, paints every worked county and stops the timer.
        map.onPaintTick();
        QSet<QRgb> colours;
        for (const auto& r : reports::countyRectangles())
            colours.insert(map.mapPicture->image.pixel(reports::countySeed(r)));
        EXPECT_FALSE(colours.contains(White));
        // The 58 seeds show more than 50 distinct colours, none of them white.
        EXPECT_GT(colours.size(), 50);
        EXPECT_FALSE(map.paintTimer->isActive());
    };
    w.mnuMap->trigger();
    EXPECT_EQ(modalCount, 1);
}

TEST_F(ViewsFixture, MapNamesTheCountyUnderTheMouse)
{
    MainWindowBase& w = open(true);
    onModal = [&](QDialog& d) {
        auto& map = dynamic_cast<CountyMapWindow&>(d);
        for (const auto& r : reports::countyRectangles()) {
            // childAt finds the label over each rectangle. Its tooltip carries the county name,
            // and its text stays empty.
            const QWidget* under = map.mapPicture->childAt(reports::countySeed(r));
            ASSERT_NE(under, nullptr) << r.name;
            if (under == map.hintLabel)
                continue;  // the hint lies over the desert while the log is empty
            EXPECT_FALSE(under->toolTip().isEmpty()) << r.name;
            EXPECT_TRUE(qobject_cast<const QLabel*>(under)->text().isEmpty());
        }
        // Rectangle 55 is checked by its tooltip to be Los Angeles.
        const QWidget* la = map.mapPicture->childAt(reports::countySeed(reports::countyRectangles()[55]));
        EXPECT_EQ(la->toolTip(), QStringLiteral("Los Angeles"));
        EXPECT_EQ(map.mapPicture->childAt(QPoint(400, 20)), nullptr);  // outside every rectangle
    };
    w.mnuMap->trigger();
    EXPECT_EQ(modalCount, 1);
}

// ----- county list ------------------------------------------------------

TEST_F(ViewsFixture, CountyListClickFillsTheCountyBoxOfEitherWindow)
{
    for (const bool outOfState : {true, false}) {
        MainWindowBase& w = open(outOfState);
        if (!outOfState)
            w.txtCntry->setText(QStringLiteral("CA"));  // the county box takes input in-state
        onModal = [&](QDialog& d) {
            auto& list = dynamic_cast<CountyListWindow&>(d);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("County List"));
            list.show();
            // The list has one row per county table row, 58 here, in table order, each with a
            // non-empty abbreviation.
            ASSERT_EQ(list.countyList->topLevelItemCount(), 58);
            EXPECT_EQ(list.countyList->headerItem()->text(0), QStringLiteral("County"));
            EXPECT_EQ(list.countyList->headerItem()->text(1), QStringLiteral("Abbreviation"));
            for (int i = 0; i < 58; ++i) {
                EXPECT_EQ(list.countyList->topLevelItem(i)->text(0), m.fx.state.counties.rows[static_cast<std::size_t>(i)].CountyName);
                EXPECT_FALSE(list.countyList->topLevelItem(i)->text(1).isEmpty());
            }
            const auto found = list.countyList->findItems(QStringLiteral("Los Angeles"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            // The row is scrolled into view first, so its rectangle lies inside the viewport for
            // the click.
            list.countyList->scrollToItem(found[0]);
            QTest::mouseClick(list.countyList->viewport(), Qt::LeftButton, {},
                              list.countyList->visualItemRect(found[0]).center());
            // A click on a row closes the list and puts the county's full name in the window's
            // txtSec box.
            EXPECT_FALSE(list.isVisible());
        };
        w.mnuCountyList->trigger();
        EXPECT_EQ(w.txtSec->text(), QStringLiteral("Los Angeles"));
    }
}

TEST_F(ViewsFixture, CountyListClosedOrClickedBesideTheRowsChangesNothing)
{
    MainWindowBase& w = open(true);
    // A county already in the box must survive both a plain close and a click on no row.
    w.txtSec->setText(QStringLiteral("Kern"));
    onModal = [&](QDialog& d) {
        d.show();
        d.close();
    };
    w.mnuCountyList->trigger();
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Kern"));

    // With the county table emptied the list has no rows, so a click in its viewport hits nothing
    // and leaves the list open.
    m.fx.state.counties.rows.clear();
    onModal = [&](QDialog& d) {
        auto& list = dynamic_cast<CountyListWindow&>(d);
        list.show();
        EXPECT_EQ(list.countyList->topLevelItemCount(), 0);
        QTest::mouseClick(list.countyList->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_TRUE(list.isVisible());
        list.hide();
    };
    w.mnuCountyList->trigger();
    EXPECT_EQ(w.txtSec->text(), QStringLiteral("Kern"));
}

TEST_F(ViewsFixture, CountyListSitsASixthDownTheFreeHeight)
{
    // With the fixture's default screen, the expected values take the work area as 9,600 by 7,200
    // twips.
    MainWindowBase& w = open(true);
    onModal = [&](QDialog& d) {
        const QRectF g = platform::windowTwipGeometry(&d);
        // The top sits one sixth down the height left over, and the list is centred across. A list
        // 3,000 twips tall would sit at (7,200 − 3,000) / 6 = 700.
        EXPECT_NEAR(g.top(), (7200 - g.height()) / 6, 1);
        EXPECT_NEAR(g.left(), (9600 - g.width()) / 2, 1);
    };
    w.mnuCountyList->trigger();
    EXPECT_EQ(modalCount, 1);
}
