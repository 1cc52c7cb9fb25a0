/*
 * Tests the window that picks the worked and remaining multiplier colours. The fixture sets both
 * colours in the preferences, and open() builds a fresh window on that state, runs onLoad and
 * shows it. Each test then clicks the window's buttons while the fake prompt answers the colour
 * dialog. The tests check the captions, that a chosen colour reaches both the preference and the
 * sample label's text colour, that a cancelled choice leaves both alone, that Done hides the
 * window, and how fonts, lines and placement scale with the screen.
 */
#include "app/multiplier_colours.h"
#include "app/app_state.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "support/test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using platform::rgb;

namespace {

// Shared by every test here: a program folder with fake services and its state, plus the window
// under test.
struct ColorsFixture : ::testing::Test {
    ProgramFolderFixture fx;
    std::unique_ptr<MultiplierColoursWindow> window;

    void SetUp() override
    {
        // Green for worked and red for remaining give a known starting point, so any change made
        // by a click shows up in both the preferences and the labels.
        fx.state.prefs.WorkedMultColor = rgb(0, 128, 0);
        fx.state.prefs.RemainingMultColor = rgb(255, 0, 0);
    }

    void open()
    {
        // Each call builds a new window, which destroys the one opened before, so every case
        // starts from the colours held in the preferences right now.
        window = std::make_unique<MultiplierColoursWindow>(fx.state);
        window->onLoad();
        window->show();
    }

    // The sample labels show their colour as the palette's WindowText, so this is the colour the
    // operator sees.
    static QColor textColor(QLabel* l) { return l->palette().color(QPalette::WindowText); }
};

}  // namespace

TEST_F(ColorsFixture, OpensWithItsCaptionsAndTheCurrentColours)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Modify Multiplier Color Selections"));
    EXPECT_EQ(window->workedSample->text(), QStringLiteral("Appearance of multiplier worked"));
    EXPECT_EQ(window->remainingSample->text(), QStringLiteral("Appearance of multiplier remaining"));
    EXPECT_EQ(window->changeWorkedButton->text(), QStringLiteral("Change \"Worked\" Color"));
    EXPECT_EQ(window->changeRemainingButton->text(), QStringLiteral("Change \"Remaining\" Color"));
    EXPECT_EQ(window->doneButton->text(), QStringLiteral("Done"));
    EXPECT_EQ(textColor(window->workedSample), QColor(0, 128, 0));
    EXPECT_EQ(textColor(window->remainingSample), QColor(255, 0, 0));
    // Opening the window raises no box or dialog of its own.
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(ColorsFixture, ChosenColourBecomesThePreferenceAndTheLabelsColour)
{
    struct Case {
        const char* name;
        bool worked;
    };
    // Both buttons run through the same steps. Clearing the prompt first means shown() holds only
    // the colour dialog opened by this case.
    for (const Case c : {Case{"worked", true}, Case{"remaining", false}}) {
        fx.fakes.prompt.clear();
        open();
        fx.fakes.prompt.answerColor(rgb(0, 0, 255));
        QTest::mouseClick(c.worked ? window->changeWorkedButton : window->changeRemainingButton, Qt::LeftButton);
        QLabel* label = c.worked ? window->workedSample : window->remainingSample;
        // The preference is read after the click, so it holds whatever the click stored.
        const qint32 pref = c.worked ? fx.state.prefs.WorkedMultColor : fx.state.prefs.RemainingMultColor;
        EXPECT_EQ(pref, rgb(0, 0, 255)) << c.name;
        EXPECT_EQ(textColor(label), QColor(0, 0, 255)) << c.name;
        // The dialog starts from black, not from the current colour.
        ASSERT_EQ(fx.fakes.prompt.shown().size(), 1u);
        // The fake prompt records the dialog's starting colour as text, and "0" means the dialog
        // opened on black.
        EXPECT_EQ(fx.fakes.prompt.shown()[0].text, QStringLiteral("0"));
    }
    // Nothing reaches the file until the opener saves after Done.
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("QSOpref.txt"))));
}

TEST_F(ColorsFixture, CancelKeepsTheColourTheOperatorHad)
{
    open();
    // A nullopt answer stands for the operator cancelling the colour dialog. One answer is queued
    // for each click.
    fx.fakes.prompt.answerColor(std::nullopt);
    QTest::mouseClick(window->changeWorkedButton, Qt::LeftButton);
    fx.fakes.prompt.answerColor(std::nullopt);
    QTest::mouseClick(window->changeRemainingButton, Qt::LeftButton);
    // After two cancels, both preferences and both labels still hold the fixture's green and red.
    EXPECT_EQ(fx.state.prefs.WorkedMultColor, rgb(0, 128, 0));
    EXPECT_EQ(fx.state.prefs.RemainingMultColor, rgb(255, 0, 0));
    EXPECT_EQ(textColor(window->workedSample), QColor(0, 128, 0));
    EXPECT_EQ(textColor(window->remainingSample), QColor(255, 0, 0));
}

TEST_F(ColorsFixture, DoneHidesTheWindow)
{
    open();
    ASSERT_TRUE(window->isVisible());
    // Done only hides the window. It is not destroyed, and the fixture still owns it.
    QTest::mouseClick(window->doneButton, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ColorsFixture, FontsFollowTheUncappedWidthFactorAndTheWindowSitsAtTheCentre)
{
    // A screen of 28800 by 16200 twips whose work area stops at 15600.
    fx.fakes.screen.set({28800, 16200, QRectF(0, 0, 28800, 15600), {}});
    // Both windows are built without onLoad, so their point sizes are the design sizes before any
    // scaling.
    const double labelPoints = MultiplierColoursWindow(fx.state).workedSample->font().pointSizeF();
    const double buttonPoints = MultiplierColoursWindow(fx.state).changeRemainingButton->font().pointSizeF();
    open();
    // On this screen onLoad multiplies both fonts by exactly three. The divider's x2 at 7320 × 3
    // below uses the same factor.
    EXPECT_DOUBLE_EQ(window->workedSample->font().pointSizeF(), labelPoints * 3);
    EXPECT_DOUBLE_EQ(window->changeRemainingButton->font().pointSizeF(), buttonPoints * 3);
    const QRectF g = platform::windowTwipGeometry(window.get());
    // Centred in the work area, above the taskbar's 600 twips.
    EXPECT_DOUBLE_EQ(g.left(), (28800 - g.width()) / 2);
    EXPECT_DOUBLE_EQ(g.top(), (15600 - g.height()) / 2);
    EXPECT_DOUBLE_EQ(window->workedDivider->x2(), 7320 * 3);
    // Vertical positions grow by 2.25 rather than 3, so the window scales its two axes separately.
    EXPECT_DOUBLE_EQ(window->workedDivider->y1(), 960 * 2.25);
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}
