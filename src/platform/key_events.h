#pragma once
// Keyboard and focus events in the form the windows' handlers are written in.
//
// A window sees every key before its controls (key preview). For each key
// press the router calls, in order:
//   1. the window's KeyDown(keyCode, shift), then the control's KeyDown;
//      a handler that sets keyCode to 0 suppresses the control's own handling
//      of a non-character key (arrows, Delete, function keys);
//   2. for a key that types a character: the window's KeyPress(keyAscii),
//      then the control's KeyPress; a handler that sets keyAscii to 0 cancels
//      the character, one that changes it makes the control receive the new
//      character instead.
// A key that types a character beyond Latin-1 types nothing and reaches no
// handler: the program's files hold one byte a character.
// Got-focus and lost-focus handlers are called for the controls registered.
// Text changes, typed or set by code, are QLineEdit::textChanged.
//
// Responsibilities
//   - Judging each key by when it was typed, not by when the window gets to
//     it: every key is given its typed time on the program's monotonic clock
//     (TypedTimes, from the stamp the window system puts on the key event;
//     a key without a stamp counts as typed when handled).
//   - Holds (refuseKeys, refuseKeysTypedBefore): a time during which the
//     window takes no typing is no wait on the GUI thread. The keys meant
//     for the boxes refuseKeys names are refused, Tab and Enter included,
//     each with the refused callback (a beep), while timers, the rig, the
//     spots and the mouse go on; the window's own handlers still see every
//     key first, so its function keys, Esc and Ctrl shortcuts still work.
//   - A typing is taken whole or not at all: one that began before the
//     hold's end (a run of typing keys without a pause) is refused whole, up
//     to and including its Enter or up to its first pause (TypingPauseMs),
//     also where it runs past the end. A call whose first letter fell in the
//     hold is never logged as the rest of it.
//   - Keys kept back (deferKeysWhile, deferTypingWhile): a key that must
//     wait is kept, with every key typed after it that must wait too, and
//     handed on in the order typed by handleDeferredKeys.
//
// Collaborations
//   - The main windows (app/main_window_base.cpp) set up all three. The
//     hold after an in-state duplicate is MainWindowBase::holdEntryAfterDupe
//     (app/main_window_logging.cpp): three seconds, counted from the end of
//     the "Dupe" prompt when voice navigation is on (five seconds at most
//     allowed for it), ended on the program's clock by dupeHoldTimer, with
//     the seconds left on the dialog line under the duplicate message.
//   - An Enter typed ahead and handled inside the logging routine's own pass
//     of pending events waits (deferKeysWhile), with every key typed after
//     it, and is served once the routine has finished: the routine never
//     runs inside itself.
//   - A CW message on its way to a "!" (keying::SendBuffer::logStepAhead: a
//     "!" still in the buffer, or taken by the keying thread and not yet
//     acted on) logs the contact standing in the boxes when the sender
//     reaches it, so typing waits (deferTypingWhile) while the window's own
//     keys (Esc, the function keys, Up and Down, Ctrl and Alt combinations)
//     act at once. The CW window hands the kept keys on as its sending moves
//     on (MainWindowBase::takeKeysKeptBack): to the next contact once the
//     "!" has logged, or to the boxes they were typed in when the message
//     stopped short of it.
//   - Keys typed as a window closes are the business of closing_keys.h and
//     keyboard_focus.h; they reach this router as typed into the window
//     they are handed on to.
//
// Invariants
//   - The hold's end is placed on the window system's clock once, as the
//     hold begins (refuseKeysTypedBefore), by a reading of that clock
//     (TypedTimes::leadNow, window_system_time.h: under X a round trip on a
//     connection of its own), not by the lag of the keys: a program that
//     lagged behind every key it ever got would take a key typed in the
//     hold for one typed after it. Each key is then judged by its own stamp
//     against that one end, so a key typed before it is refused whenever it
//     is handled, one typed after it is the next contact's even while the
//     window is still in the hold, and the keys' fates follow the order
//     they were typed in, whatever the lag.
//   - Each key is judged once, as its handling begins (a key handed on to
//     another control, or handled inside another's handler, keeps its own
//     fate), and the typing it belongs to is told by the gaps between the
//     typed times of the typing keys, in the order they come. The window's
//     own keys are judged by the end alone: they neither carry a refused
//     typing on nor end it.
//   - A kept-back key is handled by the control that has the focus when its
//     turn comes, as the keyboard would deliver it; none is dropped.

#include "platform/typed_times.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform {

class Clock;

/// Key codes as the handlers compare them (the Windows virtual-key numbers).
namespace vbkey {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27, Space = 32,
              PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113, F3 = 114, F4 = 115,
              F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}
/// Shift-state bits passed with KeyDown.
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;

/// The key code of a Qt key event; a key without a code of its own gets 255,
/// so that every key goes down through the handlers (0 only for an event
/// that is no key).
[[nodiscard]] int vbKeyCode(const QKeyEvent& event);
/// The character code a key types (Enter 13, Backspace 8, Esc 27, Ctrl+letter
/// its control code), 0 for a key that types nothing.
[[nodiscard]] int vbKeyAscii(const QKeyEvent& event);
[[nodiscard]] int vbShiftState(const QKeyEvent& event);

class KeyRouter : public QObject {
public:
    using KeyDownHandler = std::function<void(int& keyCode, int shift)>;
    using KeyPressHandler = std::function<void(int& keyAscii)>;
    using FocusHandler = std::function<void()>;

    /// Routes the keys of window and of its controls. Call attach() for
    /// controls created after construction, or attachAll() once they exist.
    explicit KeyRouter(QWidget* window);

    void setFormKeyDown(KeyDownHandler h) { m_formKeyDown = std::move(h); }
    void setFormKeyPress(KeyPressHandler h) { m_formKeyPress = std::move(h); }

    void onKeyDown(QWidget* control, KeyDownHandler h);
    void onKeyPress(QWidget* control, KeyPressHandler h);
    void onGotFocus(QWidget* control, FocusHandler h);
    void onLostFocus(QWidget* control, FocusHandler h);

    /// Puts the router in front of every focusable child of the window.
    void attachAll();
    void attach(QWidget* control);

    /// The clock the keys' typed times are given on (its monotonic
    /// milliseconds); the system's until set.
    void setClock(const Clock& clock) { m_typedTimes.setClock(clock); }

    /// A gap between two keys this long ends a typing: the rest of one
    /// that began in a hold is refused up to it. Fast typing leaves a tenth
    /// or two of a second between keys, two fingers half a second; a call
    /// typed letter by letter as it is copied by ear leaves up to 1.3 s at
    /// 20 WPM (a 0, five dahs and the gap after it). After a duplicate the
    /// next call comes only once the station worked before has been told
    /// so and the next one has called: two seconds at the least, by voice
    /// or by CW. A second and a half lies between the two: the rest of a
    /// call is not taken for a new one, and a new call is not refused for
    /// coming too soon after the one refused.
    static constexpr qint64 TypingPauseMs = 1500;

    /// A key typed before the end set by refuseKeysTypedBefore, or in a
    /// typing that began before it, does not reach a control appliesTo is
    /// true for: neither its handlers nor the control itself, Tab included.
    /// The window's own handlers still see every key first (a function key,
    /// Esc, a Ctrl shortcut work as ever); refused runs once for each key
    /// that would have typed something or moved on.
    void refuseKeys(std::function<bool(const QWidget* control)> appliesTo, std::function<void()> refused);
    /// The keys typed before endMs (on the program's clock; the largest
    /// value for every key until further notice) are refused from now on,
    /// those typed after it taken; nothing: none is refused.
    ///
    /// The end is placed on the window system's clock once, here, and
    /// every key is judged by its own stamp against it: the keys' fates
    /// follow the order they were typed in, whatever the lag the program
    /// handles each of them with, and in whatever order it gets to them.
    /// A key typed before one refused is refused, one typed after one taken
    /// is taken; no entry is made of pieces of two typings. A typing that
    /// began before the end is refused on past it, up to and including its
    /// Enter, or up to its first pause.
    void refuseKeysTypedBefore(std::optional<qint64> endMs);
    /// Whether the key being handled now is refused to control (a window's
    /// own handler of a key that edits a box asks it); none is, outside the
    /// handling of a key.
    [[nodiscard]] bool refusesKeyBeingHandled(const QWidget* control);

    /// While wait() is true, and then until the keys kept back have been
    /// handled, a key pressed in the window waits in order instead of being
    /// handled: a key typed after one that must wait is handled after it.
    void deferKeysWhile(std::function<bool()> wait);
    /// The same for the keys that type or edit in a box (characters, Enter,
    /// Backspace, Tab, the arrows left and right, Delete...) while wait()
    /// is true: the window's own keys (the function keys, Esc, Up and Down,
    /// Ctrl and Alt combinations) are handled at once, ahead of them.
    void deferTypingWhile(std::function<bool()> wait);
    /// Handles the keys kept back, in the order typed, each by the control
    /// that has the focus when its turn comes (as the keyboard delivers a
    /// key); stops, keeping the rest, when a wait holds them again. A key
    /// of the window's own, handled at once while keys are kept back, calls
    /// it too: it may have ended the wait.
    void handleDeferredKeys();

    /// A key that types a character (Enter, Space, Backspace and Esc
    /// included, Ctrl combinations not) or Tab, pressed while from has the
    /// focus, gives the focus to to and is handled there as if typed there:
    /// from has no use for typing, and the key is not lost.
    void sendTypingTo(QWidget* from, QWidget* to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ControlHandlers {
        KeyDownHandler keyDown;
        KeyPressHandler keyPress;
        FocusHandler gotFocus;
        FocusHandler lostFocus;
    };
    /// Sends key on to the control typing is sent to from from, if any.
    bool sendTypingOn(QWidget* from, QKeyEvent* key);
    bool routeKey(QWidget* target, QKeyEvent* event);
    /// Refuses the key of a control keys are refused to; true when it was refused.
    bool refuseHeld(const QWidget* target, bool typesOrMovesOn);
    /// Whether key, typed at typedAtMs as the link learnt places it, is
    /// refused: typed before the refusal's end, or a typing key of a typing
    /// that began before it. Called once a key, as its handling begins.
    [[nodiscard]] bool judgeByRefusal(const QKeyEvent& key, qint64 typedAtMs);
    /// The focus leaving for the menu bar or coming back from it: no move
    /// between controls; a box gets back the caret and selection it had.
    bool keepThroughMenuBar(QObject* watched, QEvent* event);

    struct MenuBarCaret {
        QPointer<QObject> box;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    /// key must wait behind the keys kept back, or for a wait.
    [[nodiscard]] bool keyMustWait(const QKeyEvent& key) const;

    QPointer<QWidget> m_window;
    KeyDownHandler m_formKeyDown;
    KeyPressHandler m_formKeyPress;
    std::map<QObject*, ControlHandlers> m_controls;
    std::map<QObject*, QPointer<QWidget>> m_typingTo;
    std::function<bool(const QWidget*)> m_refusalAppliesTo;
    std::function<void()> m_refused;
    std::optional<qint64> m_refusalEndMs;
    /// The stamp clock's lead the refusal's end is placed by (read once).
    std::optional<qint64> m_refusalLeadMs;
    /// The typed time of the last key of the refused typing going on (one
    /// begun before the refusal's end, not yet ended by its Enter).
    std::optional<qint64> m_refusedTypingLastMs;
    /// The key being handled now, and whether it is refused.
    struct JudgedKey {
        const QEvent* event = nullptr;
        bool refused = false;
    };
    JudgedKey m_judged;
    std::function<bool()> m_wait;
    std::function<bool()> m_typingWait;
    std::deque<std::unique_ptr<QKeyEvent>> m_deferred;
    /// A key kept back by deferKeysWhile's wait: every key after it waits,
    /// the window's own too.
    bool m_deferredAll = false;
    /// The kept-back key being handled now (it passes the filter again).
    const QEvent* m_handling = nullptr;
    bool m_delivering = false;
    bool m_deliveringFocus = false;
    /// The control that had the focus last (null once the window is hidden).
    QPointer<QObject> m_focusedControl;
    /// The box the menu bar took the keyboard from, as it was then.
    MenuBarCaret m_menuBarCaret;
    TypedTimes m_typedTimes;
};

}  // namespace platform
