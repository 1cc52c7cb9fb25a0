#include "cw_fixture.h"
#include "keying/code_practice.h"
#include "keying/code_practice_window.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace keying;
using testing_support::CwFixture;

TEST(CodePracticeText, PoolHoldsLettersDigitsAndPunctuation)
{
    EXPECT_EQ(practicePool().size(), 41);
    EXPECT_EQ(practicePool().left(26), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(practicePool().right(5), QStringLiteral(".,?/-"));
}

TEST(CodePracticeText, GroupsAreFollowedByOneBlankEach)
{
    double r = 0;
    auto draw = [&r] {
        const double v = r;
        r += 0.13;
        if (r >= 1)
            r -= 1;
        return v;
    };
    const QString letters = generatePracticeGroups(3, 4, true, draw);
    ASSERT_EQ(letters.size(), 15);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(letters[g * 5 + 4], QLatin1Char(' '));
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(letters[g * 5 + c].isLetter());
    }
    EXPECT_EQ(generatePracticeGroups(2, 0, false, draw), QStringLiteral("  "));
    // The last draw below 1 still lands on the pool's last character.
    EXPECT_EQ(generatePracticeGroups(1, 1, false, [] { return 0.9999999; }), QStringLiteral("- "));
    EXPECT_EQ(generatePracticeGroups(1, 1, true, [] { return 0.9999999; }), QStringLiteral("Z "));
}

TEST(CodePracticeText, AMistypedHugeCountIsBounded)
{
    const QString text = generatePracticeGroups(50'000'000, 50'000'000, false, [] { return 0.5; });
    EXPECT_EQ(text.size(), MaxPracticeGroups * (MaxPracticeGroupSize + 1));
}

TEST(CodePracticeWindowBoxes, GroupBoxesThatHoldNoNumberGenerateTheDefaults)
{
    CwFixture f;
    CodePracticeWindow practice(f.fx.state, f.cw());
    practice.onLoad();
    // "nan" and "inf" read as numbers to the toolkit, not to the window.
    for (const char* typed : {"abc", "nan", "inf"}) {
        SCOPED_TRACE(typed);
        practice.groupCountBox->setText(QLatin1String(typed));
        practice.groupLengthBox->setText(QLatin1String(typed));
        practice.generateButton->click();
        EXPECT_EQ(practice.groupCountBox->text(), QStringLiteral("10"));
        EXPECT_EQ(practice.groupLengthBox->text(), QStringLiteral("5"));
        EXPECT_EQ(practice.textToSendBox->toPlainText().size(), 10 * 6);
    }
}

// Under X a middle click with nothing selected anywhere, or a paste from an
// empty clipboard another program owns, hands a box data of no format. The
// toolkit's multi-line box read the first format of it and ended the
// program; the practice window's boxes take nothing from it.
TEST(CodePracticeWindowBoxes, DataOfNoFormatPastesNothing)
{
    CwFixture f;
    f.open();
    CodePracticeWindow practice(f.fx.state, f.cw());
    practice.onLoad();
    practice.show();
    QApplication::clipboard()->setMimeData(new QMimeData);
    for (QPlainTextEdit* box : {practice.textToSendBox, practice.textSentBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setPlainText(QStringLiteral("EE"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("EE"));
    }
    // A paste that holds text still pastes.
    QApplication::clipboard()->setText(QStringLiteral("TEST"));
    practice.textToSendBox->setFocus();
    practice.textToSendBox->moveCursor(QTextCursor::End);
    QTest::keyClick(practice.textToSendBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(practice.textToSendBox->toPlainText(), QStringLiteral("EETEST"));
}

// Text to Send took a paste whole: small letters and characters no key
// types showed there, and under Text Sent, though only what could be keyed
// went out. A paste, and Paste from Clipboard, give what typing gives.
TEST(CodePracticeWindowBoxes, TextToSendTakesAPasteAsTypingGivesIt)
{
    CwFixture f;
    f.open();
    CodePracticeWindow practice(f.fx.state, f.cw());
    practice.onLoad();
    practice.show();
    const QString pasted = QStringLiteral("cq de k6aa\r\n\u00e9\x1b\U0001F600 tu\x7f\u0416");
    const QString typed = QStringLiteral("CQ DE K6AA\n\u00e9 TU");
    QApplication::clipboard()->setText(pasted);
    practice.textToSendBox->setFocus();
    QTest::keyClick(practice.textToSendBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(practice.textToSendBox->toPlainText(), typed);
    practice.textToSendBox->clear();
    practice.pasteButton->click();
    EXPECT_EQ(practice.textToSendBox->toPlainText(), typed);
}
