/*
 * Tests the help page. Opening it reads ReadSQSO.txt from the program folder afresh each time,
 * matching the name in any letter case, turns CRLF line ends into single line breaks, and shows
 * the text read-only with focus on Close. A missing or empty file, or a failed scaling, leaves an
 * empty page and shows no message. The page scales to the screen, centres itself in the work area
 * and scales fonts by the smaller factor. showModal blocks until the page is closed, either by its
 * button or by its close box.
 */
#include "app/help_page.h"
#include "app/app_state.h"
#include "platform/controls.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct HelpFixture : ::testing::Test {
    ProgramFolderFixture fx;

    // Mirrors how the page is opened: load first, then show. The unique_ptr destroys the page when
    // the caller's scope ends, so each opening within a test starts from a new page.
    std::unique_ptr<HelpPage> open()
    {
        auto w = std::make_unique<HelpPage>(fx.state);
        w->onLoad();
        w->show();
        return w;
    }
};

}  // namespace

TEST_F(HelpFixture, ShowsTheHelpFileWithItsLineBreaks)
{
    // CRLF pairs become single line breaks, while the quotes and leading spaces are kept.
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")),
               "HELP\r\n\r\nLine two, \"quoted\"\r\n  indented\r\nlast");
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Help Page"));
    EXPECT_EQ(w->helpText->toPlainText(), QStringLiteral("HELP\n\nLine two, \"quoted\"\n  indented\nlast"));
    EXPECT_EQ(w->closeButton->text(), QStringLiteral("Close"));
    EXPECT_EQ(w->focusWidget(), w->closeButton);
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

// The help is only read. Under X a middle click with nothing selected
// anywhere hands a text box data of no format, on which the toolkit's box
// ended the program; the page takes no typing, paste or such data at all.
TEST_F(HelpFixture, TheHelpTextIsOnlyToBeRead)
{
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "HELP");
    auto w = open();
    EXPECT_TRUE(w->helpText->isReadOnly());
    w->helpText->setFocus();
    // Typing, pasting text, pasting format-less data and a middle click must all leave the text as
    // it was loaded.
    QTest::keyClicks(w->helpText, QStringLiteral("typed"));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(w->helpText, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(w->helpText, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(w->helpText->viewport(), Qt::MiddleButton);
    EXPECT_EQ(w->helpText->toPlainText(), QStringLiteral("HELP"));
}

TEST_F(HelpFixture, ShowsTheShippedHelpText)
{
    fx.copyShipped(QStringLiteral("ReadSQSO.txt"));
    auto w = open();
    // Reads a copy of the shipped help file and checks only its first words.
    EXPECT_TRUE(w->helpText->toPlainText().startsWith(QStringLiteral("ZIVUDADURI QSO PARTY LOGGER")));
}

TEST_F(HelpFixture, FileNameLetterCaseIsIgnored)
{
    // The file is found even though its name is stored in a different letter case.
    writeBytes(fx.path(QStringLiteral("readsqso.TXT")), "lower case name");
    auto w = open();
    EXPECT_EQ(w->helpText->toPlainText(), QStringLiteral("lower case name"));
}

TEST_F(HelpFixture, MissingOrEmptyFileGivesAnEmptyPageWithoutMessage)
{
    {
        // With no file at all, the page still shows, empty.
        auto w = open();
        EXPECT_TRUE(w->helpText->toPlainText().isEmpty());
        EXPECT_TRUE(w->isVisible());
    }
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "");
    auto w = open();
    EXPECT_TRUE(w->helpText->toPlainText().isEmpty());
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(HelpFixture, EachOpeningReadsTheFileAfresh)
{
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "first");
    {
        auto w = open();
        EXPECT_EQ(w->helpText->toPlainText(), QStringLiteral("first"));
    }
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "second");
    auto w = open();
    EXPECT_EQ(w->helpText->toPlainText(), QStringLiteral("second"));
}

TEST_F(HelpFixture, ScalesToTheScreenAndCentresExactly)
{
    fx.fakes.screen.set({28800, 16200, QRectF(0, 0, 28800, 15600), {}});
    auto w = open();
    const QRectF g = platform::windowTwipGeometry(w.get());
    // The width grows by a factor of 3 and the height by 2.25, giving 23175 by 13500 twips.
    EXPECT_DOUBLE_EQ(g.width(), 7725 * 3);
    EXPECT_DOUBLE_EQ(g.height(), 6000 * 2.25);
    // Centred exactly in the work area, above the taskbar's 600 twips.
    EXPECT_DOUBLE_EQ(g.left(), (28800 - g.width()) / 2);
    // (28800 − 23175)/2 = 2812.5 across and (15600 − 13500)/2 = 1050 down.
    EXPECT_DOUBLE_EQ(g.top(), (15600 - g.height()) / 2);
    EXPECT_EQ(platform::twipGeometry(w->closeButton), QRectF(3240 * 3, 5400 * 2.25, 1215 * 3, 375 * 2.25));
    // Control fonts follow the smaller factor.
    EXPECT_DOUBLE_EQ(w->helpText->font().pointSizeF(), 9.75 * 2.25);
    EXPECT_DOUBLE_EQ(w->closeButton->font().pointSizeF(), 8.25 * 2.25);
}

TEST_F(HelpFixture, FailedScalingEndsTheLoadingSilently)
{
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "text");
    // A screen width of 1e300 makes the scaling fail, and the loading stops before the text is
    // shown.
    fx.fakes.screen.set({1e300, 7200, QRectF(0, 0, 9600, 7200), {}});
    auto w = open();
    EXPECT_TRUE(w->helpText->toPlainText().isEmpty());
    EXPECT_TRUE(fx.fakes.prompt.shown().empty());
}

TEST_F(HelpFixture, CloseAndTheCloseBoxBothEndTheModalDisplay)
{
    writeBytes(fx.path(QStringLiteral("ReadSQSO.txt")), "text");
    for (bool useCloseBox : {false, true}) {
        // Counts how often the page was found open, so a missed opening and a repeated one both
        // fail.
        int seen = 0;
        QTimer operatorAction;
        operatorAction.setSingleShot(true);
        // A zero-delay timer fires once showModal's loop is running and plays the operator.
        QObject::connect(&operatorAction, &QTimer::timeout, [&] {
            // Null when the active modal widget is not a help page; seen then stays 0 and the
            // check below fails.
            auto* help = dynamic_cast<HelpPage*>(QApplication::activeModalWidget());
            if (!help)
                return;
            ++seen;
            EXPECT_EQ(help->helpText->toPlainText(), QStringLiteral("text"));
            if (useCloseBox)
                help->close();
            else
                QTest::mouseClick(help->closeButton, Qt::LeftButton);
        });
        // Never leave the test waiting, whatever happens above.
        QTimer safety;
        safety.setSingleShot(true);
        // After three seconds any help page still up is hidden, which ends the modal wait.
        QObject::connect(&safety, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (dynamic_cast<HelpPage*>(w))
                    w->hide();
        });
        operatorAction.start(0);
        safety.start(3000);
        // Blocks until the page is closed.
        HelpPage::showModal(fx.state);
        EXPECT_EQ(seen, 1) << useCloseBox;
    }
    // Once showModal has returned, no help page is left among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<HelpPage*>(w), nullptr);
}
