// What reaches a text box other than by a typed key: the clipboard (Ctrl+V),
// a drop, the program's own setText.

#include "platform/paste_filter.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets k to 0 for anything but an ASCII digit, and the cases below show that a 0 drops the
// character.
void digitsOnly(int& k)
{
    if (k < '0' || k > '9')
        k = 0;
}

// Subtracting 32 turns only ASCII 'a'..'z' into capitals: 'n' (110) becomes 'N' (78). 'é' is left
// as it is.
void capitals(int& k)
{
    if (k >= 'a' && k <= 'z')
        k -= 32;
}

// Goes through the clipboard and a real Ctrl+V, so the text arrives by the box's own paste path
// rather than by setText.
void pasteWithCtrlV(QLineEdit& box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

// Sends enter, move and drop in the order a real drag delivers them, so the box has seen the drag
// before the drop arrives.
void drop(QLineEdit& box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    // The drop point is near the right edge, so the dropped text lands after the existing "W".
    const QPointF at(box.width() - 2, box.height() / 2.0);  // past the end of the text
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

}  // namespace

TEST(TypedText, EachCharacterGoesThroughTheRuleAndControlCharactersNever)
{
    // Capitalises only the first character of an empty box, so "san diego" becomes "San diego".
    const platform::TypedKeyRule firstCapital = [](int& k, QString& before) {
        if (before.isEmpty())
            capitals(k);
    };
    // Tracing "J" + "apan": 'a' is capitalised to give "JA". When 'p' arrives, before is "JA", its
    // second character is lowered to "Ja", and 'P' is appended. 'a' and 'n' follow as capitals,
    // giving "JaPAN".
    const platform::TypedKeyRule secondSmall = [](int& k, QString& before) {
        capitals(k);
        if (before.size() == 2)
            before[1] = before.at(1).toLower();
    };
    struct Case {
        const char* name;
        QString before;
        QString arrived;
        platform::TypedKeyRule rule;
        int maxLength;
        QString expected;
    };
    // A maxLength of 0 sets no limit here. The Latin-1 case keeps é and drops the Hebrew letter,
    // both halves of the emoji, the euro sign and U+0100.
    const Case cases[] = {
        {"line breaks, tabs, C1 and separators", {}, QStringLiteral("a\r\nb\tc\u0085d\u2028e\u007f"), {}, 0,
         QStringLiteral("abcde")},
        {"the rule sees the text before", {}, QStringLiteral("san diego"), firstCapital, 0, QStringLiteral("San diego")},
        {"and may change it", QStringLiteral("J"), QStringLiteral("apan"), secondSmall, 0, QStringLiteral("JaPAN")},
        {"dropped characters take no room", {}, QStringLiteral("1 2 3 4 5"), [](int& k, QString&) { digitsOnly(k); },
         4, QStringLiteral("1234")},
        {"a full box takes nothing", QStringLiteral("12"), QStringLiteral("3"), {}, 2, QStringLiteral("12")},
        {"nothing beyond Latin-1, an emoji's two halves included", {},
         QStringLiteral("\u00e9\u05d0a\U0001F600b\u20ac\u0100"), {}, 0, QStringLiteral("\u00e9ab")},
        {"nor what the rule makes of a character", {}, QStringLiteral("ab"),
         [](int& k, QString&) { k = k == 'a' ? 0x05d0 : k; }, 0, QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        // Names the failing case in the failure output.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::typeInto(c.before, c.arrived, c.rule, c.maxLength), c.expected);
    }
}

TEST(PasteFilter, PastesAndDropsKeepWhatTypingWouldAndTheProgramsTextStaysAsSet)
{
    QLineEdit box;
    box.setMaxLength(6);
    platform::filterPastes(&box, capitals);
    box.show();
    box.setFocus();

    // Control characters go, the rest is capitalised, and the quote stays: "N6AB\"C" is exactly
    // the limit of 6.
    pasteWithCtrlV(box, QStringLiteral("n6\r\nab\t\"c"));
    EXPECT_EQ(box.text(), QStringLiteral("N6AB\"C"));  // this rule keeps the quote: only its rule decides
    EXPECT_EQ(box.cursorPosition(), 6);

    // A paste inside the text filters what it brings; the box's limit counts
    // what is kept, and the caret stays after it.
    box.setText(QStringLiteral("K6"));
    box.setCursorPosition(1);
    // Each line break is dropped and the letters are capitalised, so "XYZ" goes between 'K' and
    // '6' and the caret lands at 1 + 3 = 4.
    pasteWithCtrlV(box, QStringLiteral("\r\nx\r\ny\r\nz"));
    EXPECT_EQ(box.text(), QStringLiteral("KXYZ6"));
    EXPECT_EQ(box.cursorPosition(), 4);

    box.setText(QStringLiteral("W"));
    box.setCursorPosition(1);
    // "1AW/P EXTRA" survives the rule, but "W" leaves room for only five more characters.
    drop(box, QStringLiteral("1aw\n/p extra"));
    EXPECT_EQ(box.text(), QStringLiteral("W1AW/P"));

    // What the program sets is not typed: it stays as set, cut to the limit.
    box.setText(QStringLiteral("ab\tc"));
    EXPECT_EQ(box.text(), QStringLiteral("ab\tc"));
    // Eight characters with a limit of six keep the first six.
    box.setText(QStringLiteral("abcdefgh"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdef"));

    // Typed characters pass the same rule.
    box.clear();
    QTest::keyClicks(&box, QStringLiteral("k6"));
    EXPECT_EQ(box.text(), QStringLiteral("K6"));

    // Nothing beyond Latin-1 arrives, typed, pasted or from an input method.
    box.clear();
    testing_support::typeCharacters(&box, QStringLiteral("w\u05d0"));
    pasteWithCtrlV(box, QStringLiteral("\U0001F6001"));
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u4e2d\u00e9"));
    QApplication::sendEvent(&box, &composed);
    // The Hebrew letter, the emoji and the committed Chinese character are all dropped, leaving
    // 'W', then '1', then 'é'.
    EXPECT_EQ(box.text(), QStringLiteral("W1\u00e9"));
}

TEST(PasteFilter, AKeyFilterThatDropsEverythingLeavesThePasteOut)
{
    QLineEdit box;
    platform::filterPastes(&box, [](int& k) { k = 0; });
    box.show();
    box.setFocus();
    box.setText(QStringLiteral("kept"));
    box.selectAll();
    // The selected "kept" is replaced by a paste of which nothing is kept, so the box ends up
    // empty.
    pasteWithCtrlV(box, QStringLiteral("gone"));
    EXPECT_EQ(box.text(), QString());
}
