#include "platform/caption_label.h"
#include "platform/prompt.h"
#include "platform/scaling.h"
#include "support/category_log_capture.h"

#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::ControlKind;
using platform::ScaleRule;

namespace {

Q_LOGGING_CATEGORY(windowLog, "zqp.windowtest", QtInfoMsg)

struct TestWindow {
    QWidget window;
    QLabel* label;
    QLineEdit* box;
    QLabel* image;
    QTreeWidget* list;
    platform::LineControl* line;

    TestWindow()
    {
        platform::setWindowTwipSize(&window, 4800, 3600);
        label = platform::makeControl<QLabel>(&window, "captionLabel", ControlKind::Label,
                                              QRectF(120, 240, 1200, 300),
                                              {QStringLiteral("Arial"), 8.25, false});
        box = platform::makeControl<QLineEdit>(&window, "entryBox", ControlKind::TextBox,
                                               QRectF(1500, 240, 1200, 300));
        image = platform::makeControl<QLabel>(&window, "pictureImage", ControlKind::Image,
                                              QRectF(0, 0, 600, 600), {QStringLiteral("Arial"), 10, false});
        list = platform::makeControl<QTreeWidget>(&window, "reportList", ControlKind::ListView,
                                                  QRectF(120, 900, 3000, 1500));
        list->setColumnCount(2);
        list->header()->resizeSection(0, 100);
        line = new platform::LineControl(&window);
        line->setLine(0, 3000, 4800, 3000);
    }
};

}  // namespace

TEST(Scaling, DesignScreenKeepsSizesAndSits170TwipsAboveCentre)
{
    TestWindow t;
    platform::ScriptedPrompt prompt;
    platform::resizeForm(&t.window, platform::FixedScreen({9600, 7200, {0, 0, 9600, 7200}, {}}), prompt, windowLog());
    const QRectF g = platform::windowTwipGeometry(&t.window);
    EXPECT_DOUBLE_EQ(g.width(), 4800);
    EXPECT_DOUBLE_EQ(g.left(), 2400);
    EXPECT_DOUBLE_EQ(g.top(), 1630);

    TestWindow exact;
    platform::scaleWindow(&exact.window, {9600, 7200, {}, {}}, ScaleRule::phoneSettings());
    EXPECT_DOUBLE_EQ(platform::windowTwipGeometry(&exact.window).top(), 1800);
    EXPECT_TRUE(prompt.shown().empty());
}

TEST(Scaling, LargeScreenScalesGeometryFontsLinesAndColumns)
{
    TestWindow t;
    platform::ScriptedPrompt prompt;
    platform::resizeForm(&t.window, platform::FixedScreen({28800, 16200, {}, {}}), prompt, windowLog());
    const QRectF g = platform::windowTwipGeometry(&t.window);
    EXPECT_DOUBLE_EQ(g.width(), 14400);
    EXPECT_DOUBLE_EQ(g.height(), 8100);
    EXPECT_DOUBLE_EQ(g.left(), 7200);
    EXPECT_DOUBLE_EQ(g.top(), 3880);
    EXPECT_EQ(platform::twipGeometry(t.label), QRectF(360, 540, 3600, 675));
    EXPECT_DOUBLE_EQ(t.label->font().pointSizeF(), 8.25 * 2.25);  // the smaller factor
    EXPECT_DOUBLE_EQ(t.image->font().pointSizeF(), 10);           // an image's font is never touched
    EXPECT_EQ(t.list->header()->sectionSize(0), 300);             // columns follow the width
    EXPECT_DOUBLE_EQ(t.line->x2(), 14400);
    EXPECT_DOUBLE_EQ(t.line->y1(), 6750);

    TestWindow capped;
    platform::scaleWindow(&capped.window, {28800, 16200, {}, {}}, ScaleRule::phoneSettings());
    EXPECT_DOUBLE_EQ(capped.label->font().pointSizeF(), 8.25 * 1.5);
    TestWindow uncapped;
    platform::scaleWindow(&uncapped.window, {28800, 16200, {}, {}}, ScaleRule::multiplierColors());
    EXPECT_DOUBLE_EQ(uncapped.label->font().pointSizeF(), 8.25 * 3);
}

// A window near the screen's height (the voice keyer's, the spotting
// window) on a screen of 1366 by 768 with a panel of 26 pixels: scaled from
// the whole screen, with its frame it reached under the panel, its bottom
// row of buttons hidden, or was pushed up by the window manager. It is
// scaled from a screen just small enough and stands inside the work area.
TEST(Scaling, AWindowTooTallForTheWorkAreaWithItsFrameIsScaledToFitInsideIt)
{
    const QMarginsF frame(75, 360, 75, 75);
    platform::ScreenMetrics screen{1366 * 15, 768 * 15, QRectF(0, 0, 1366 * 15, 742 * 15), {}};
    screen.frameTwips = frame;
    for (const ScaleRule& rule : {ScaleRule::resizeForm(), ScaleRule::phoneSettings()}) {
        TestWindow t;
        platform::setWindowTwipSize(&t.window, 8520, 6720);
        ASSERT_TRUE(platform::scaleWindow(&t.window, screen, rule).isEmpty());
        const QRectF g = platform::windowTwipGeometry(&t.window);
        // As tall as the room the frame leaves, a hair less at most.
        EXPECT_NEAR(g.height(), 742 * 15 - 435, 0.01);
        EXPECT_LE(g.height(), 742 * 15 - 435);
        // Its width follows the screen as ever.
        EXPECT_DOUBLE_EQ(g.width(), 8520.0 / 9600 * 1366 * 15);
        EXPECT_GE(g.top(), 0);
        EXPECT_LE(g.top() + g.height() + 435, 742 * 15 + 0.01);
        // Its controls come down with it: the line across it stays where it
        // was in the window, its fonts take the smaller factor.
        const double h = g.height() / 6720;
        EXPECT_NEAR(t.line->y1(), 3000 * h, 0.01);
        EXPECT_NEAR(platform::twipGeometry(t.label).top(), 240 * h, 0.01);
    }

    // A window that fits is centred, with its frame, in the work area.
    TestWindow small;
    ASSERT_TRUE(platform::scaleWindow(&small.window, screen, ScaleRule::phoneSettings()).isEmpty());
    const QRectF g = platform::windowTwipGeometry(&small.window);
    EXPECT_DOUBLE_EQ(g.height(), 3600.0 / 7200 * 768 * 15);
    EXPECT_DOUBLE_EQ(g.top(), (742 * 15 - (g.height() + 435)) / 2);
    EXPECT_DOUBLE_EQ(g.left(), (1366 * 15 - (g.width() + 150)) / 2);
}

TEST(Scaling, PlaceInsideWorkAreaMovesAWindowAsLittleAsNeeded)
{
    platform::ScreenMetrics screen{19200, 15360, QRectF(0, 450, 19200, 14400), {}};
    screen.frameTwips = QMarginsF(75, 360, 75, 75);
    const QSizeF size(9000, 9000);
    struct Case {
        QPointF asked, placed;
    };
    const Case cases[] = {
        {{3000, 3000}, {3000, 3000}},       // inside: stays
        {{3000, 0}, {3000, 450}},           // under a panel at the top: below it
        {{3000, 6000}, {3000, 14850 - 9435}},  // past the bottom: up to the work area's bottom
        {{-500, 3000}, {0, 3000}},          // off the left edge
        {{15000, 3000}, {19200 - 9150, 3000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::placeInsideWorkArea(c.asked, size, screen), c.placed) << c.asked.x() << "," << c.asked.y();
    // Larger than the work area: the title bar and the left edge in it.
    EXPECT_EQ(platform::placeInsideWorkArea({-300, -300}, QSizeF(30000, 30000), screen), QPointF(0, 450));
}

TEST(Scaling, ResizeFormToUsesTargetSizeAndFontName)
{
    TestWindow t;
    platform::ScriptedPrompt prompt;
    platform::resizeFormTo(&t.window, 19200, 14400, 9600, 7200, 1, 1.0f, QStringLiteral("Arial"), prompt, windowLog());
    const QRectF g = platform::windowTwipGeometry(&t.window);
    EXPECT_DOUBLE_EQ(g.width(), 19200);
    EXPECT_DOUBLE_EQ(g.left(), 0);
    EXPECT_EQ(t.box->font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(t.box->font().pointSizeF(), 8.25 * 4);
}

TEST(Scaling, AFailureIsReportedOnceInABoxAndAWarningOfTheWindowsCategory)
{
    testing_support::CategoryLogCapture log("zqp.windowtest");
    TestWindow t;
    platform::ScriptedPrompt prompt;
    platform::resizeForm(&t.window, platform::FixedScreen({1e300, 7200, {}, {}}), prompt, windowLog());
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].title, QStringLiteral("Form Resize Error"));
    ASSERT_EQ(log.lines(QtWarningMsg).size(), 1);
    EXPECT_EQ(log.lines(QtWarningMsg)[0], QStringLiteral("Form Resize Error: ") + prompt.shown()[0].text);
}

// A column that must show a text whole is as wide as that text at the list's
// font whenever it is fitted: at a larger print too, measured anew.
TEST(Scaling, AColumnThatMustShowATextFollowsTheListsFont)
{
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem(QStringLiteral("Kern")));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("K6AA")));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 300);
    const QString longest = QStringLiteral("San Luis Obispo");
    platform::setColumnsMustShow(&view, {{longest}, {}});
    for (const double points : {8.0, 14.0, 20.0, 8.0}) {
        QFont font = view.font();
        font.setPointSizeF(points);
        view.setFont(font);
        view.horizontalHeader()->setFont(font);
        view.horizontalHeader()->resizeSection(0, 10);
        platform::fitColumnsToContents(&view);
        EXPECT_GE(view.horizontalHeader()->sectionSize(0), QFontMetrics(font).horizontalAdvance(longest)) << points;
    }
}
