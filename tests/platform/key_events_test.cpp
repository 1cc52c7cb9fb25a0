#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/key_events.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using platform::KeyRouter;
using testing_support::typedKey;

TEST(KeyRouter, WindowSeesKeysBeforeTheControlAndMayChangeThem)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* button = new QPushButton(&window);
    KeyRouter keys(&window);
    std::vector<QString> order;
    keys.setFormKeyDown([&](int& code, int) { order.push_back(QStringLiteral("formDown %1").arg(code)); });
    keys.setFormKeyPress([&](int& ascii) {
        order.push_back(QStringLiteral("formPress %1").arg(ascii));
        if (ascii == '\'')
            ascii = 0;  // quotes never reach a field
    });
    keys.onKeyPress(box, [&](int& ascii) {
        order.push_back(QStringLiteral("boxPress %1").arg(ascii));
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    keys.attachAll();
    window.show();
    box->setFocus();

    QTest::keyClicks(box, QStringLiteral("k'6"));
    EXPECT_EQ(box->text(), QStringLiteral("K6"));
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], QStringLiteral("formDown 75"));
    EXPECT_EQ(order[1], QStringLiteral("formPress 107"));
    EXPECT_EQ(order[2], QStringLiteral("boxPress 107"));

    // A function key on a button still reaches the window's handler once.
    order.clear();
    QTest::keyClick(button, Qt::Key_F1);
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("formDown 112")});
}

TEST(KeyRouter, SuppressedKeyDownStopsTheControlsOwnHandling)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    KeyRouter keys(&window);
    keys.setFormKeyDown([](int& code, int) {
        if (code == platform::vbkey::Left)
            code = 0;
    });
    keys.attachAll();
    window.show();
    box->setText(QStringLiteral("AB"));
    box->setFocus();
    box->setCursorPosition(2);
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->cursorPosition(), 2);
}

TEST(KeyRouter, FocusHandlers)
{
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    KeyRouter keys(&window);
    int got = 0, lost = 0;
    keys.onGotFocus(b, [&] { ++got; });
    keys.onLostFocus(a, [&] { ++lost; });
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus(Qt::TabFocusReason);
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 1);
}

TEST(KeyRouter, AltCombinationsTypeNothing)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    KeyRouter keys(&window);
    keys.attachAll();
    window.show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(box->text(), QStringLiteral("a"));
}

// The program's files hold one byte a character: a key that types a
// character beyond Latin-1 (a Hebrew letter, an emoji, the euro sign)
// types nothing, and no key-press handler acts on it. Latin-1 types.
TEST(KeyRouter, CharactersBeyondLatin1TypeNothing)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    KeyRouter keys(&window);
    std::vector<int> pressed;
    keys.setFormKeyPress([&](int& ascii) { pressed.push_back(ascii); });
    keys.onKeyPress(box, [&](int& ascii) { pressed.push_back(ascii); });
    keys.attachAll();
    window.show();
    box->setFocus();
    testing_support::typeCharacters(box, QStringLiteral("\u05d0\U0001F600\u20ac"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(pressed.empty());
    testing_support::typeCharacters(box, QStringLiteral("\u00e9a"));
    EXPECT_EQ(box->text(), QStringLiteral("\u00e9a"));
}

TEST(KeyRouter, EveryKeyGoesDownWithACode)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {{Qt::Key_Alt, Qt::AltModifier, 18},
                          {Qt::Key_CapsLock, Qt::NoModifier, 20},
                          {Qt::Key_Apostrophe, Qt::NoModifier, 222},
                          {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
                          {Qt::Key_Semicolon, Qt::NoModifier, 186},
                          {Qt::Key_Question, Qt::ShiftModifier, 191},
                          {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
                          {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
                          {Qt::Key_Minus, Qt::KeypadModifier, 109},
                          {Qt::Key_Minus, Qt::NoModifier, 189},
                          {Qt::Key_Eacute, Qt::NoModifier, 255}};
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(platform::vbKeyCode(e), c.code) << c.key;
    }
    const QKeyEvent none(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(platform::vbKeyCode(none), 0);
}

TEST(KeyRouter, GotFocusRunsAfterTheControlHasTakenTheFocus)
{
    QWidget window;
    auto* a = new QLineEdit(&window);
    auto* b = new QLineEdit(&window);
    b->setText(QStringLiteral("Sacramento"));
    KeyRouter keys(&window);
    // What the handler does must not be undone by the control's own
    // select-all on a Tab focus.
    keys.onGotFocus(b, [b] { b->deselect(); });
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus(Qt::TabFocusReason);
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(b->selectedText(), QString());
}

// While typing must wait, the keys that type or edit in a box are kept in
// order; the window's own keys (a function key, Esc, Up) are handled at
// once, ahead of them, and one that ends the wait lets them go.
TEST(KeyRouter, TypingKeptBackWhileTheWindowsOwnKeysActAtOnce)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    KeyRouter keys(&window);
    bool waiting = true;
    std::vector<int> windowKeys;
    keys.setFormKeyDown([&](int& code, int) {
        if (code == platform::vbkey::F1 || code == platform::vbkey::Up || code == platform::vbkey::Escape)
            windowKeys.push_back(code);
        if (code == platform::vbkey::Escape)
            waiting = false;
    });
    keys.deferTypingWhile([&] { return waiting; });
    keys.attachAll();
    window.show();
    box->setFocus();

    QTest::keyClicks(box, QStringLiteral("k7"));
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClicks(box, QStringLiteral("f"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(windowKeys, (std::vector<int>{platform::vbkey::F1, platform::vbkey::Up}));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), QStringLiteral("kf"));
}

// Enter on a button that has the keyboard clicks it, as Space does, in a
// dialog whose buttons are no default buttons (so that Enter in its boxes
// presses none) and in a plain window alike; the Summary Sheet's Done,
// which has the keyboard once the file is written, took Enter for nothing.
TEST(KeyRouter, EnterClicksTheButtonThatHasTheKeyboardAndNoOther)
{
    using platform::ControlKind;
    QDialog dialog;
    QWidget plain;
    for (QWidget* window : {static_cast<QWidget*>(&dialog), &plain}) {
        SCOPED_TRACE(window == &dialog ? "dialog" : "plain window");
        auto* box = platform::makeControl<QLineEdit>(window, "box", ControlKind::TextBox, QRectF(0, 0, 1500, 300));
        auto* write = platform::makeControl<QPushButton>(window, "write", ControlKind::CommandButton,
                                                         QRectF(0, 400, 1500, 400));
        auto* done = platform::makeControl<QPushButton>(window, "done", ControlKind::CommandButton,
                                                        QRectF(1600, 400, 1500, 400));
        int writes = 0, dones = 0;
        for (QPushButton* b : {write, done}) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
        QObject::connect(write, &QPushButton::clicked, [&] { ++writes; });
        QObject::connect(done, &QPushButton::clicked, [&] { ++dones; });
        // Keys on the box pass through the window's handlers, as a window
        // with key preview has them.
        KeyRouter keys(window);
        int windowSawEnter = 0;
        keys.setFormKeyPress([&](int& ascii) { windowSawEnter += ascii == 13; });
        keys.attachAll();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(writes + dones, 0);
        done->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dones, 1);
        EXPECT_EQ(windowSawEnter, 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(dones, 2);
        // Held down, the key clicks once; with Ctrl or Alt it is no click.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(done, &repeated);
        QTest::keyClick(done, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(done, Qt::Key_Return, Qt::AltModifier);
        EXPECT_EQ(dones, 2);
        write->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(dones, 2);
        window->hide();
    }
}

// A window that sends what is typed on its buttons elsewhere (the main
// window sends it to the call box) keeps Enter from clicking them.
TEST(KeyRouter, EnterSentOnByTheWindowClicksNoButton)
{
    using platform::ControlKind;
    QWidget window;
    auto* call = platform::makeControl<QLineEdit>(&window, "call", ControlKind::TextBox, QRectF(0, 0, 1500, 300));
    auto* timeOn = platform::makeControl<QPushButton>(&window, "timeOn", ControlKind::CommandButton,
                                                      QRectF(0, 400, 1500, 400));
    int clicks = 0, entersInCall = 0;
    QObject::connect(timeOn, &QPushButton::clicked, [&] { ++clicks; });
    KeyRouter keys(&window);
    keys.onKeyPress(call, [&](int& ascii) { entersInCall += ascii == 13; });
    keys.attachAll();
    keys.sendTypingTo(timeOn, call);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    timeOn->setFocus();
    QTest::keyClick(timeOn, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(entersInCall, 1);
}

// A hold whose end falls inside a typing. Each key is judged by its stamp,
// not by when the window gets to it: a typing begun before the end is
// refused whole, up to and including its Enter or up to its first pause,
// and one begun after the end is taken whole, whether the window handles
// each key as it is typed or all of them late. The window's own keys (F1)
// act throughout and neither carry a refused typing on nor end it; a key
// that a button sends on to the box keeps the fate it was given.
TEST(KeyRouter, ATypingBegunBeforeTheHoldsEndIsRefusedWholeUpToItsEnterOrItsFirstPause)
{
    /// Keys typed a key every 10 ms from firstMs after the hold's end ('#'
    /// is F1), from the box or, fromButton, from a button that sends typing
    /// on to it.
    struct Typing {
        const char* keys;
        qint64 firstMs;
        bool fromButton = false;
    };
    struct Case {
        const char* name;
        std::vector<Typing> typings;
        std::vector<QString> entered;  ///< the box's text at each Enter it took
        int refused;
    };
    const qint64 pause = KeyRouter::TypingPauseMs;
    const Case cases[] = {
        {"across the end, then a pause", {{"k9xv\r", -20}, {"w7zz\r", 40 + pause}}, {"w7zz"}, 5},
        {"across the end with a gap shorter than a pause",
         {{"k9", -20}, {"xv\r", pause - 100}, {"w7zz\r", 2 * pause + 100}},
         {"w7zz"},
         5},
        {"across the end, no Enter, then a pause", {{"k9xv", -20}, {"w7zz\r", 20 + pause}}, {"w7zz"}, 4},
        {"ended by its Enter in the hold", {{"k\r", -30}, {"w7zz\r", 5}}, {"w7zz"}, 2},
        {"begun just after the end", {{"w7zz\r", 1}}, {"w7zz"}, 0},
        {"F1 in it acts", {{"k9#xv\r", -20}, {"w7zz\r", 60 + pause}}, {"w7zz"}, 5},
        {"F1 carries it not on", {{"k", -10}, {"#", pause - 500}, {"w7zz\r", pause + 10}}, {"w7zz"}, 1},
        {"its Enter sent on by a button", {{"k", -10}, {"\r", 300, true}, {"w7zz\r", 400}}, {"w7zz"}, 2},
    };
    constexpr qint64 Lead = 5'000'000;
    for (const bool late : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (late ? ", handled late" : ", handled as typed"));
            QWidget window;
            auto* box = new QLineEdit(&window);
            auto* button = new QPushButton(&window);
            platform::ManualClock clock;
            clock.setWindowSystemLead(Lead);
            KeyRouter keys(&window);
            keys.setClock(clock);
            int refused = 0, f1 = 0, f1Expected = 0;
            std::vector<QString> entered;
            keys.setFormKeyDown([&](int& code, int) { f1 += code == platform::vbkey::F1; });
            keys.onKeyPress(box, [&](int& ascii) {
                if (ascii == 13) {
                    entered.push_back(box->text());
                    box->clear();
                    ascii = 0;
                }
            });
            keys.refuseKeys([&](const QWidget* w) { return w == box; }, [&] { ++refused; });
            keys.attachAll();
            keys.sendTypingTo(button, box);
            window.show();
            box->setFocus();

            clock.advanceMs(10'000);
            const qint64 end = clock.monotonicMs() + 3000;
            keys.refuseKeysTypedBefore(end);
            if (late)
                clock.advanceMs(3000 + 3 * pause + 1000);
            for (const Typing& t : c.typings) {
                if (t.fromButton)
                    button->setFocus();
                qint64 typed = end + t.firstMs;
                for (const char* k = t.keys; *k; ++k, typed += 10) {
                    if (!late && typed > clock.monotonicMs())
                        clock.advanceMs(typed - clock.monotonicMs());
                    f1Expected += *k == '#';
                    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                        const std::unique_ptr<QKeyEvent> key =
                            *k == '#' ? std::make_unique<QKeyEvent>(type, Qt::Key_F1, Qt::NoModifier)
                                      : typedKey(type, QChar::fromLatin1(*k));
                        key->setTimestamp(static_cast<quint64>(typed + Lead));
                        QApplication::sendEvent(window.focusWidget(), key.get());
                    }
                }
            }
            EXPECT_EQ(entered, c.entered);
            EXPECT_EQ(refused, c.refused);
            EXPECT_EQ(f1, f1Expected);
        }
    }
}
