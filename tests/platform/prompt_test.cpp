// The prompt layer's real input box, as an operator answers it.
#include "platform/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the input box that is about to open: answer(line) works on its
// text box, then the box is accepted.
void whenTheInputBoxOpens(const std::function<void(QLineEdit&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* line = box->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        answer(*line);
        box->accept();
    });
}

// Looks at the input box once it is on the screen, then cancels it.
void whenTheInputBoxIsShown(const std::function<void(QInputDialog*)>& look)
{
    QTimer::singleShot(10, [look] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            whenTheInputBoxIsShown(look);
            return;
        }
        look(box);
        box->reject();
    });
}

}  // namespace

// The ADIF export's power and comment go onto every record of a file of one
// byte a character, one field list a line: a pasted tab, line break, escape
// or character beyond Latin-1 used to go into each record as it came.
TEST(InputBox, TakesAPasteAsTypingItWouldAndTypingAsTyped)
{
    platform::WidgetPrompt prompt;
    whenTheInputBoxOpens([](QLineEdit& line) {
        QApplication::clipboard()->setText(QStringLiteral("QRP\t5 W\r\nfrom the\x1b\x7f caf\u00e9 \U0001F600!"));
        line.selectAll();
        QTest::keyClick(&line, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(&line, QStringLiteral(" ok"));
    });
    EXPECT_EQ(prompt.inputBox(QStringLiteral("Please enter a comment."), QStringLiteral("Comment"),
                              QStringLiteral("CA State QSO Party Contest")),
              QStringLiteral("QRP5 Wfrom the caf\u00e9 ! ok"));

    // The default stands when nothing is typed; Cancel gives nothing.
    whenTheInputBoxOpens([](QLineEdit&) {});
    EXPECT_EQ(prompt.inputBox(QStringLiteral("Power?"), QStringLiteral("Power"), QStringLiteral("100")),
              QStringLiteral("100"));
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    EXPECT_EQ(prompt.inputBox(QStringLiteral("Power?"), QStringLiteral("Power"), QStringLiteral("100")), QString());
}

// The ADIF export's power box, one line of prompt, was 1,083 pixels wide:
// on a screen of 1,024 its Cancel button and the end of its prompt were
// beyond the edge. The longest prompts the program asks with wrap, and
// the box with its buttons and the whole prompt stays on a small screen.
TEST(InputBox, ALongPromptWrapsAndTheBoxStaysOnTheScreen)
{
    platform::WidgetPrompt prompt;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(screen.width(), 1024);
    const char* const prompts[] = {
        "Please enter the power value that you would like to record.  This is an optional value that will be "
        "included in each QSO record and displayed in Daybook's power output column.",
        "Please enter a comment that you would like to appear on each QSO record.  This is an optional description "
        "that will be displayed in Daybook's Comments column.",
        "Enter the % of the screen you would like the form to cover.  Try between 90 and 100 for best results.  "
        "Values below 75 do not display well.",
    };
    for (const char* text : prompts) {
        QRect box;
        QRect cancel;
        bool wholePrompt = false;
        whenTheInputBoxIsShown([&](QInputDialog* dialog) {
            box = dialog->frameGeometry();
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text().contains(QStringLiteral("Cancel")))
                    cancel = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
            const auto* label = dialog->findChild<QLabel*>();
            wholePrompt = label && label->text() == QString::fromLatin1(text) &&
                          (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                             : label->sizeHint().width() <= label->width());
        });
        (void)prompt.inputBox(QString::fromLatin1(text), QStringLiteral("Power"), QStringLiteral("100"));
        EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                                          << ": " << text;
        EXPECT_TRUE(screen.contains(cancel)) << text;
        EXPECT_TRUE(wholePrompt) << text;
    }
}

// The ADIF export asks for the power and at once for the comment: the
// second box, made while the window system still took the first (closed)
// one for the active window, must wait for its answer however long the
// operator takes, and not go with the first one when that is deleted.
TEST(InputBox, ABoxOpenedRightAfterAnotherWaitsForItsAnswer)
{
    platform::WidgetPrompt prompt;
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    whenTheInputBoxOpens([](QLineEdit& line) {
        line.selectAll();
        QTest::keyClicks(&line, QStringLiteral("5"));
    });
    EXPECT_EQ(prompt.inputBox(QStringLiteral("Power?"), QStringLiteral("Power"), QStringLiteral("100")),
              QStringLiteral("5"));
    QTimer::singleShot(2500, [] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* line = box->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("QRP"));
        box->accept();
    });
    EXPECT_EQ(prompt.inputBox(QStringLiteral("Comment?"), QStringLiteral("Comment"), QString()), QStringLiteral("QRP"));
}
