// The prompt layer's real input box, as an operator answers it.
#include "platform/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
