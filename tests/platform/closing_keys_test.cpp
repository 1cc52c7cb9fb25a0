// The keys typed as a window over another one closes: those that still
// reach the window closed go on, in the order typed, to the window below,
// whichever way it closed; and the keys a late close request of the window
// manager's finds in the window are taken back by the time they were typed.

#include "platform/closing_keys.h"
#include "platform/recent_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using platform::RecentKeys;

namespace {

std::unique_ptr<QKeyEvent> keyAt(Qt::Key key, const QString& text, quint64 stamp)
{
    auto event = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier, text);
    event->setTimestamp(stamp);
    return event;
}

QString textOf(const std::vector<platform::KeyInWindow>& keys)
{
    QString text;
    for (const platform::KeyInWindow& k : keys)
        text += k.key->text();
    return text;
}

}  // namespace

TEST(RecentKeys, TakesTheKeysOfOneWindowTypedFromAStampOnInOrderAndKeepsTheRest)
{
    QWidget closing;
    QWidget other;
    RecentKeys keys;
    const auto before = keyAt(Qt::Key_Q, QStringLiteral("q"), 990);
    const auto w = keyAt(Qt::Key_W, QStringLiteral("w"), 1000);
    const auto elsewhere = keyAt(Qt::Key_X, QStringLiteral("x"), 1005);
    const auto five = keyAt(Qt::Key_5, QStringLiteral("5"), 1010);
    keys.remember(*before, &closing);
    keys.remember(*w, &closing);
    // The same key handed to the parents in turn is one key.
    keys.remember(*w, &closing);
    keys.remember(*elsewhere, &other);
    keys.remember(*five, &closing);

    EXPECT_EQ(textOf(keys.takeTypedSince(&closing, 1000)), QStringLiteral("w5"));
    // Taken once.
    EXPECT_TRUE(keys.takeTypedSince(&closing, 1000).empty());
    EXPECT_EQ(textOf(keys.takeTypedSince(&closing, 0)), QStringLiteral("q"));
    EXPECT_EQ(textOf(keys.takeTypedSince(&other, 0)), QStringLiteral("x"));
}

TEST(RecentKeys, StampsCompareAcrossTheWrapOfTheWindowSystemsClock)
{
    // The window system's clock wraps round after 49 days: a key typed just
    // after the wrap is later than a request just before it.
    const quint32 justBefore = 0xFFFFFFF0u;
    const quint32 justAfter = 0x10u;
    EXPECT_TRUE(platform::stampNotBefore(justAfter, justBefore));
    EXPECT_FALSE(platform::stampNotBefore(justBefore, justAfter));
    EXPECT_TRUE(platform::stampNotBefore(500, 500));

    QWidget closing;
    RecentKeys keys;
    const auto a = keyAt(Qt::Key_A, QStringLiteral("a"), 0xFFFFFFE0u);
    const auto b = keyAt(Qt::Key_B, QStringLiteral("b"), 0xFFFFFFF8u);
    const auto c = keyAt(Qt::Key_C, QStringLiteral("c"), 0x8u);
    keys.remember(*a, &closing);
    keys.remember(*b, &closing);
    keys.remember(*c, &closing);
    EXPECT_EQ(textOf(keys.takeTypedSince(&closing, justBefore)), QStringLiteral("bc"));
}

namespace {

/// A main window with its call box, and a window opened over it.
struct WindowOverMain {
    WindowOverMain()
    {
        platform::watchClosingKeys();
        call->setObjectName(QStringLiteral("call"));
        main.resize(300, 100);
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main, 5000));
        call->setFocus();
        over.resize(200, 100);
        overBox->setFocus();
        over.show();
        over.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&over, 5000));
    }

    QWidget main;
    QLineEdit* call = new QLineEdit(&main);
    QDialog over{&main};
    QLineEdit* overBox = new QLineEdit(&over);
    QPushButton* done = new QPushButton(QStringLiteral("Done"), &over);
};

}  // namespace

// Each way the window leaves: its own key (Esc), its Done clicked from the
// keyboard, or a close request. The keys that still come to it after it has
// gone go to the call box, in order, and keys typed into the main window
// meanwhile wait behind them.
TEST(ClosingKeys, KeysThatStillReachAWindowClosedGoOnInOrderToTheWindowBelowWhicheverWayItClosed)
{
    enum class Way { Esc, Done, CloseRequest };
    for (const Way way : {Way::Esc, Way::Done, Way::CloseRequest}) {
        SCOPED_TRACE(static_cast<int>(way));
        WindowOverMain windows;
        QObject::connect(windows.done, &QPushButton::clicked, &windows.over, &QDialog::accept);
        switch (way) {
        case Way::Esc: QTest::keyClick(windows.overBox, Qt::Key_Escape); break;
        case Way::Done: platform::clickFromKeyboard(windows.done); break;
        case Way::CloseRequest: windows.over.close(); break;
        }
        ASSERT_FALSE(windows.over.isVisible());
        // Typed before the keyboard went back: still addressed to the window
        // closed. Then the rest, into the main window, before those have
        // been handed on.
        QTest::keyClicks(windows.overBox, QStringLiteral("w5a"));
        QTest::keyClicks(windows.call, QStringLiteral("tg"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows.call->text() == QStringLiteral("w5atg"); }, 5000))
            << windows.call->text().toStdString();
        EXPECT_TRUE(windows.overBox->text().isEmpty()) << windows.overBox->text().toStdString();
    }
}
