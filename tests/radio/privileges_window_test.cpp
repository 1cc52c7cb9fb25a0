// The privileges window as the operator meets it: opened from either main
// window by Ctrl+F or Band > Privileges, the Extra chart at once, a class
// button for each licence class, the colours it paints, and a band plan
// that is missing or damaged.

#include "app/main_windows.h"
#include "app/main_window_router.h"
#include "app/main_window_services.h"
#include "app/program_wiring.h"
#include "platform/caption_label.h"
#include "platform/controls.h"
#include "radio/privileges_window.h"
#include "radio/radio_control.h"
#include "support/category_log_capture.h"

#include "../app/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
using radio::PrivilegesWindow;

namespace {

struct PrivilegesFixture : ::testing::Test {
    MainWindowFixture m;
    app::MainWindowServices services;
    app::MainWindowRouter router;
    std::unique_ptr<radio::RadioControl> radio;
    std::function<void(PrivilegesWindow&)> onModal;
    int shown = 0;

    void SetUp() override
    {
        m.fx.copyShipped(QStringLiteral("BandPlan.txt"));
        radio = std::make_unique<radio::RadioControl>(m.fx.state);
        app::wireProgram(m.fx.state, services, router, {.rig = radio.get()});
    }
    // Resets the main window here because m is declared first and so destroyed last; without this
    // the window would outlive the services, router and radio it was built with.
    void TearDown() override { m.window.reset(); }

    // Builds a fresh main window of the chosen kind, wires it to the router and intercepts its
    // modal dialogs, so a test must call this before openByCtrlF or any menu action.
    MainWindowBase& open(bool outOfState)
    {
        // Drops any previous window first so only one main window is ever routed to at a time.
        m.window.reset();
        m.fx.state.prefs.OutOfStateFlag = outOfState ? 1 : 0;
        // Any question asked while the main window loads is answered Yes, so loading never waits
        // on the operator.
        m.fx.fakes.prompt.answer(platform::MsgResult::Yes);
        if (outOfState)
            m.window = std::make_unique<OutOfStateWindow>(m.fx.state, services);
        else
            m.window = std::make_unique<InStateWindow>(m.fx.state, services);
        router.setMainWindow(m.window.get());
        // Instead of running the dialog modally, counts it and hands it to onModal synchronously;
        // an ASSERT failure inside this lambda returns only from the lambda, not from the test.
        m.window->runModal = [this](QDialog& d) {
            ++shown;
            auto* w = dynamic_cast<PrivilegesWindow*>(&d);
            ASSERT_NE(w, nullptr);
            if (onModal)
                onModal(*w);
        };
        // onLoad runs before show so the window is loaded as it would be at start-up.
        m.window->onLoad();
        m.window->show();
        // Forgets prompts raised during loading, so later checks of shown() see only those the
        // privileges window raised.
        m.fx.fakes.prompt.clear();
        return *m.window;
    }

    /// Opens the window by Ctrl+F from the main window and runs check on it.
    void openByCtrlF(const std::function<void(PrivilegesWindow&)>& check)
    {
        // Stored before the key press because runModal calls onModal during keyClick itself,
        // before it returns.
        onModal = check;
        QTest::keyClick(m.window->txtCall, Qt::Key_F, Qt::ControlModifier);
    }
};

// Collects every label whose object name begins with prefix, so "priv" matches priv1 through
// priv20; elsewhere in this file blbl names the bars, bnlb the band boxes and priv the privilege
// segments.
std::vector<QLabel*> chartLabels(const PrivilegesWindow& w, const char* prefix)
{
    std::vector<QLabel*> out;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String(prefix)))
            out.push_back(l);
    return out;
}

QStringList barCaptions(const PrivilegesWindow& w)
{
    QStringList out;
    // Reads captions from the window's chart model rather than its widgets, so the test can check
    // the band order the chart holds.
    for (const radio::ChartLabel& bar : w.chart().bars)
        out << bar.caption;
    return out;
}

/// The colour painted a little inside a label's top left corner, clear of
/// its border and its centred caption.
QRgb colourInside(const QImage& image, const QLabel* l)
{
    // Three pixels in along both axes.
    return image.pixel(l->x() + 3, l->y() + 3);
}

}  // namespace

TEST_F(PrivilegesFixture, CtrlFAndTheBandMenuOpenTheExtraChartFromBothMainWindows)
{
    // All four pairings of main window and opening route are tried; shown is reset each round, so
    // a count of 1 means exactly one dialog per route.
    for (const bool outOfState : {true, false}) {
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(outOfState ? "out of state" : "in state");
            SCOPED_TRACE(byMenu ? "menu" : "Ctrl+F");
            MainWindowBase& w = open(outOfState);
            // The current folder is moved away so the check below proves the window leaves the
            // program folder current.
            QDir::setCurrent(QDir::tempPath());
            shown = 0;
            // QPointer turns null when the dialog is deleted, which is how the test sees the
            // window was unloaded after runModal returned.
            QPointer<PrivilegesWindow> opened;
            onModal = [&](PrivilegesWindow& p) {
                opened = &p;
                EXPECT_EQ(p.windowTitle(), "Frequency Privileges");
                EXPECT_EQ(p.headingLabel->text(), "Extra Frequency Privileges");
                EXPECT_EQ(p.planDateLabel->text(), "Frequencies Effective: December 15, 2006");
                // The shipped plan gives 94 rows, 11 bands and 20 segments for Extra, the same
                // figures the General and Advanced cases expect.
                EXPECT_EQ(p.bandPlanCount(), 94);
                EXPECT_EQ(chartLabels(p, "blbl").size(), 11u);
                EXPECT_EQ(chartLabels(p, "bnlb").size(), 11u);
                EXPECT_EQ(chartLabels(p, "priv").size(), 20u);
                // The window fills the work area.
                EXPECT_EQ(p.size(), QSize(640, 480));
            };
            if (byMenu)
                w.mnuPrivileges->trigger();
            else
                QTest::keyClick(w.txtCall, Qt::Key_F, Qt::ControlModifier);
            EXPECT_EQ(shown, 1);
            // Unloaded once shown; the program folder is current.
            EXPECT_TRUE(opened.isNull());
            EXPECT_EQ(QDir::current().canonicalPath(), QDir(m.fx.state.folders.ProgramFolder).canonicalPath());
            EXPECT_TRUE(m.fx.fakes.prompt.shown().empty());
            // Ctrl+F must not type an F into the call field.
            EXPECT_TRUE(w.txtCall->text().isEmpty());
        }
    }
}

TEST_F(PrivilegesFixture, EachClassButtonSetsItsHeadingAndDrawsItsBands)
{
    open(true);
    // The eleven bands a General, Advanced or Extra operator may use; vhf holds the six shared by
    // both Technician classes.
    const QStringList all = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2"};
    const QStringList vhf = {"80", "40", "15", "10", "6", "2"};
    struct Case {
        const char* caption;
        const char* heading;
        QStringList bands;
        std::size_t segments;
    } cases[] = {
        {"Novice", "Novice Frequency Privileges", {"80", "40", "15", "10"}, 5},
        {"Technician", "Technician Frequency Privileges", vhf, 9},
        {"Tech +", "Technician Plus Frequency Privileges", vhf, 9},
        {"General", "General Frequency Privileges", all, 20},
        {"Advanced", "Advanced Frequency Privileges", all, 20},
        {"Extra", "Extra Frequency Privileges", all, 20},
    };
    openByCtrlF([&](PrivilegesWindow& p) {
        std::size_t i = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caption);
            // classButtons is assumed to run in the same order as cases: Novice first, Extra last.
            QPushButton* button = p.classButtons[i++];
            EXPECT_EQ(button->text(), c.caption);
            // Twice: the second chart replaces the first whole, numbered from 1.
            for (int click = 0; click < 2; ++click) {
                button->click();
                EXPECT_EQ(p.headingLabel->text(), c.heading);
                EXPECT_EQ(barCaptions(p), c.bands);
                EXPECT_EQ(chartLabels(p, "blbl").size(), c.bands.size());
                EXPECT_EQ(chartLabels(p, "bnlb").size(), c.bands.size());
                // ASSERT, so a wrong count stops this case before the name checks below report
                // misleading results.
                ASSERT_EQ(chartLabels(p, "priv").size(), c.segments);
                // The last expected name exists and the next does not, so the second click
                // renumbered from 1 instead of continuing at segments + 1.
                EXPECT_NE(p.findChild<QLabel*>(QStringLiteral("priv%1").arg(c.segments)), nullptr);
                EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("priv%1").arg(c.segments + 1)), nullptr);
            }
        }
    });
    EXPECT_EQ(shown, 1);
}

TEST_F(PrivilegesFixture, TheChartIsPaintedInItsColours)
{
    open(false);
    openByCtrlF([&](PrivilegesWindow& p) {
        // General is chosen because its 80 m bar has a CW part, a gap and a phone part to sample.
        p.generalButton->click();  // General
        // Shown and its events processed so grab() paints the laid-out chart and not widgets at
        // their default geometry.
        p.show();
        QApplication::processEvents();
        const QImage image = p.grab().toImage();
        const QRgb blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), black = qRgb(0, 0, 0),
                   yellow = qRgb(255, 255, 0), navy = qRgb(0, 0, 128);

        // 80 m for a General, on a bar from 3.5 to 4: CW from 3.525 to 3.6,
        // phone from 3.8; the rest of the bar shows black.
        QLabel* bar = p.findChild<QLabel*>(QStringLiteral("blbl2"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->toolTip(), "80  3.500 - 4.000");
        const int y = bar->y() + 3;
        // Maps a frequency linearly across the bar: 3.5 gives the left edge, 4.0 the right, and
        // 3.56 lands 12% of the width in.
        auto xAt = [&](double mhz) { return bar->x() + static_cast<int>(bar->width() * (mhz - 3.5) / 0.5); };
        // 3.51 falls below the General CW start of 3.525, so black; 3.7 falls in the gap between
        // CW ending at 3.6 and phone starting at 3.8.
        EXPECT_EQ(image.pixel(xAt(3.51), y), black);
        EXPECT_EQ(image.pixel(xAt(3.56), y), blue);
        EXPECT_EQ(image.pixel(xAt(3.7), y), black);
        EXPECT_EQ(image.pixel(xAt(3.9), y), green);

        QLabel* box = p.findChild<QLabel*>(QStringLiteral("bnlb2"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "80");
        EXPECT_EQ(box->toolTip(), "80  3.500 - 4.000");
        EXPECT_EQ(colourInside(image, box), yellow);
        QLabel* first = p.findChild<QLabel*>(QStringLiteral("priv1"));
        ASSERT_NE(first, nullptr);
        // The first segment is the phone part of 160 m, its tooltip naming the mode ahead of the
        // edges the caption shows.
        EXPECT_EQ(first->toolTip(), "PH  1.800 - 2.000");
        EXPECT_EQ(first->text(), "1.800 - 2.000");
        EXPECT_EQ(colourInside(image, first), green);
        EXPECT_EQ(colourInside(image, p.cwLegend), blue);
        EXPECT_EQ(colourInside(image, p.phoneLegend), green);
        EXPECT_EQ(colourInside(image, p.headingLabel), navy);
        EXPECT_EQ(colourInside(image, p.planDateLabel), navy);
    });
}

TEST_F(PrivilegesFixture, DoneHidesTheWindow)
{
    open(true);
    openByCtrlF([&](PrivilegesWindow& p) {
        p.show();
        // Checked after show() but before any click, so it is the focus the window sets itself.
        EXPECT_EQ(p.focusWidget(), p.doneButton);  // Done has the focus first
        p.doneButton->click();
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(shown, 1);
}

TEST_F(PrivilegesFixture, AMissingOrDamagedPlanIsReportedAndNothingIsDrawnFromIt)
{
    // Each damaged plan keeps a valid date line, so the dateLine column shows the date was still
    // read even though the rows were rejected.
    const QByteArray date = "\"December 15, 2006\"\r\n";
    QByteArray tooMany = date;
    // 201 well-formed rows, so only the row count can be what makes this plan damaged.
    for (int i = 0; i < 201; ++i)
        tooMany += "\"20\",\"E\",\"CW\",14,14.1\r\n";
    struct Case {
        const char* what;
        std::optional<QByteArray> file;
        const char* dateLine;
    } cases[] = {
        {"missing", std::nullopt, "Frequencies Effective"},
        {"empty", QByteArray(), "Frequencies Effective"},
        {"short last row", date + "\"20\",\"O\",\"\",14,14.35\r\n\"20\",\"E\",\"CW\",14\r\n",
         "Frequencies Effective: December 15, 2006"},
        {"stray value", date + "\"20\",\"O\",\"\",14,14.35\r\n\"20\",\"E\",\"CW\",14,14.1\r\n\"x\"\r\n",
         "Frequencies Effective: December 15, 2006"},
        {"201 rows", tooMany, "Frequencies Effective: December 15, 2006"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built inside the loop so it holds only the warnings raised by this case.
        CategoryLogCapture log("zqp.radio");
        // Removed each round so the missing case really has no file and every other case starts
        // from its own bytes.
        QFile::remove(m.fx.path(QStringLiteral("BandPlan.txt")));
        if (c.file)
            writeBytes(m.fx.path(QStringLiteral("BandPlan.txt")), *c.file);
        // Reopened each round so the plan is read again from the file just written.
        open(true);
        openByCtrlF([&](PrivilegesWindow& p) {
            ASSERT_EQ(m.fx.fakes.prompt.shown().size(), 1u);
            EXPECT_EQ(m.fx.fakes.prompt.shown()[0].text, "Band data not available.");
            EXPECT_EQ(m.fx.fakes.prompt.shown()[0].title, "Band Data Not Available.");
            EXPECT_EQ(log.lines(QtWarningMsg), QStringList{"Band Data Not Available: Band data not available."});
            EXPECT_EQ(p.headingLabel->text(), "Privelages");
            // With no file, or no date line, the label shows its prefix alone.
            EXPECT_EQ(p.planDateLabel->text(), c.dateLine);
            EXPECT_TRUE(chartLabels(p, "blbl").empty());
            // The class buttons change the heading and still draw nothing.
            p.extraButton->click();
            p.generalButton->click();
            EXPECT_EQ(p.headingLabel->text(), "General Frequency Privileges");
            EXPECT_TRUE(chartLabels(p, "blbl").empty());
            EXPECT_TRUE(chartLabels(p, "priv").empty());
        });
        EXPECT_EQ(shown, 1);
        // Reset by hand because the fixture is not rebuilt between cases.
        shown = 0;
    }
}

TEST_F(PrivilegesFixture, APlanOfTheDateAloneOpensWithTheDateAndAnEmptyChart)
{
    // A date line and no rows is a valid plan: no warning, the date shown and no bars.
    writeBytes(m.fx.path(QStringLiteral("BandPlan.txt")), "\"January 1, 2027\"\r\n");
    open(true);
    openByCtrlF([&](PrivilegesWindow& p) {
        EXPECT_TRUE(m.fx.fakes.prompt.shown().empty());
        EXPECT_EQ(p.planDateLabel->text(), "Frequencies Effective: January 1, 2027");
        EXPECT_EQ(p.headingLabel->text(), "Extra Frequency Privileges");
        EXPECT_TRUE(chartLabels(p, "blbl").empty());
    });
    EXPECT_EQ(shown, 1);
}

// With the window manager's frame around it, the window and its frame fill
// the work area.
TEST_F(PrivilegesFixture, WithItsFrameTheWindowFillsTheWorkArea)
{
    platform::ScreenMetrics screen;
    screen.widthTwips = 28800;
    screen.heightTwips = 16200;
    screen.workAreaTwips = QRectF(0, 0, 28800, 15600);
    screen.frameTwips = QMarginsF(15, 300, 15, 75);
    m.fx.fakes.screen.set(screen);
    open(true);
    openByCtrlF([&](PrivilegesWindow& p) {
        // At 15 twips per pixel the work area is 1920 by 1040; the frame takes 15 + 15 twips (2
        // pixels) across and 300 + 75 twips (25 pixels) down, leaving 1918 by 1015 inside.
        EXPECT_EQ(p.size(), QSize(1920 - 2, 1040 - 25));
        // The frame's outer corner sits at the work area's origin.
        EXPECT_EQ(platform::windowTwipGeometry(&p).topLeft(), QPointF(0, 0));
        // The heading line reaches the client width, 28800 less the 30 twips of side frame.
        EXPECT_NEAR(p.headingLine->x2(), 28800 - 30, 0.01);
    });
}

TEST_F(PrivilegesFixture, TheWindowFillsALargerWorkAreaAndScalesItsControls)
{
    // A 1920 by 1080 screen with a 40-pixel taskbar at the bottom.
    platform::ScreenMetrics screen;
    screen.widthTwips = 28800;
    screen.heightTwips = 16200;
    screen.workAreaTwips = QRectF(0, 0, 28800, 15600);
    m.fx.fakes.screen.set(screen);
    open(true);
    openByCtrlF([&](PrivilegesWindow& p) {
        // No frame is set, so the client area is the whole 1920 by 1040 work area.
        EXPECT_EQ(p.size(), QSize(1920, 1040));
        // The heading line's height scales with the work area: 720 × 15600 / 6690, about 1678.9
        // twips.
        EXPECT_NEAR(p.headingLine->y1(), 720.0 * 15600 / 6690, 0.01);
        EXPECT_NEAR(p.headingLine->x2(), 28800, 0.01);
        // Fonts grow by the screen width, at most by half.
        EXPECT_DOUBLE_EQ(p.planDateLabel->font().pointSizeF(), 9 * 1.5);
        ASSERT_FALSE(p.chart().segments.empty());
        EXPECT_DOUBLE_EQ(p.chart().segments[0].fontPoints, 7 * 1.5);
        const radio::ChartLabel& last = p.chart().bars.back();
        // The last bar starts 80% of the way down the space below the heading line and is 4% of
        // the work area high, 624 twips, ending above the Done button.
        EXPECT_NEAR(last.twips.top(), p.headingLine->y1() + 0.8 * (15600 - p.headingLine->y1()), 0.01);
        EXPECT_NEAR(last.twips.height(), 0.04 * 15600, 0.01);
        EXPECT_LT(last.twips.bottom(), platform::twipGeometry(p.doneButton).top());
    });
}

// On the screens operators have, every segment shows its band edges whole
// and every band box its band, for each class: a segment too narrow for
// its caption on one line (the CW end of 6 m and 2 m) shows it on more
// lines, in smaller print where it must, never cut at its edges.
TEST_F(PrivilegesFixture, EverySegmentShowsItsEdgesWholeOnTheScreensOperatorsHave)
{
    struct Size {
        int width;
        int height;
    };
    // Three common screen sizes, each with a 40-pixel taskbar removed from the bottom of the work
    // area and the same frame as above.
    for (const Size size : {Size{1024, 768}, Size{1280, 1024}, Size{1920, 1080}}) {
        SCOPED_TRACE(size.width);
        platform::ScreenMetrics screen;
        screen.widthTwips = size.width * platform::TwipsPerPixel;
        screen.heightTwips = size.height * platform::TwipsPerPixel;
        screen.workAreaTwips = QRectF(0, 0, screen.widthTwips, screen.heightTwips - 40 * platform::TwipsPerPixel);
        screen.frameTwips = QMarginsF(15, 300, 15, 75);
        m.fx.fakes.screen.set(screen);
        open(true);
        openByCtrlF([&](PrivilegesWindow& p) {
            p.show();
            // Every class is drawn in turn, because each lays its segments out at different
            // widths.
            for (QPushButton* button : p.classButtons) {
                button->click();
                QApplication::processEvents();
                for (const char* prefix : {"priv", "bnlb"}) {
                    for (QLabel* l : chartLabels(p, prefix)) {
                        // A CaptionLabel may draw its caption in a font smaller than its own, so
                        // that font is the one measured.
                        const auto* fitted = qobject_cast<platform::CaptionLabel*>(l);
                        const QFont font = fitted ? fitted->captionFont() : l->font();
                        const QRect area = l->contentsRect();
                        // The measuring rectangle is as wide as the label and very tall, so only
                        // the width limits wrapping and the resulting height shows whether the
                        // wrapped caption fits.
                        const QRect needed = QFontMetrics(font).boundingRect(
                            QRect(0, 0, area.width(), 100000), l->wordWrap() ? Qt::TextWordWrap : 0, l->text());
                        EXPECT_TRUE(needed.width() <= area.width() && needed.height() <= area.height())
                            << button->text().toStdString() << " " << l->text().toStdString() << " needs "
                            << needed.width() << "x" << needed.height() << " of " << area.width() << "x"
                            << area.height();
                    }
                }
            }
        });
    }
}
