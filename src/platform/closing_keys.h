#pragma once
// The keys typed around the closing of a window. An operator answers a box
// or leaves a window from the keyboard ("y" to "Are you sure?", Alt+D on
// Done) and types the next contact at once: none of those keys may be lost,
// and none may land in the window that is closing.
//
// - The toolkit clicks a button reached by its shortcut (Alt+D), or a
//   message box's button by its letter ("y"), only after showing it pressed
//   for a tenth of a second, and the keys typed meanwhile go to the window
//   about to close. Such a button is clicked at once here, as Enter or a
//   mouse click does it; the keys that reach its window while the click is
//   handled wait for the handler's end.
// - Enter on a button that has the keyboard clicks it, as Space does, in
//   every window: the toolkit leaves Enter to a dialog's default button.
// - Keys typed before the window system has given the keyboard to the next
//   window still come to the closed one. They go on, in the order typed, to
//   the window the closed one took the keyboard from (or the one below, if
//   that closed too), to its focused control, as the keyboard would have
//   delivered them; the main windows take them as typed into the call box.
//   They are handed on from an event loop once the handlers of that window
//   are done (the one that opened the box goes on first), and keys typed
//   there meanwhile wait behind them. So it is whichever way the window
//   closes: a key of its own (Esc, Alt+D, Enter on Done), its close button
//   or the window manager's close request (Alt+F4, a taskbar's close).
// - The window manager sends its close request (the close button clicked,
//   Alt+F4, a taskbar's close) when it gets to it: on a busy machine the
//   keys typed after the click or the key come first, and the window takes
//   them. The request carries the time of the click or key that asked for
//   it; the keys the window got that were typed after that time go on with
//   the rest when it closes at the request. And after a key of the window
//   manager's own over a window (it takes the keyboard while the key is
//   down), the keys typed next wait a moment for what it does: a window it
//   closes never gets them.
//
// The watch covers the whole program. makeControl and the prompt layer put
// it in place, so every window and box of the program has it.
//
// Collaborations
//   - A window manager's close box, and Esc where it leaves a window, click
//     Done through clickFromKeyboard from the close request itself, not
//     later from a timer while the window is still shown.
//   - keyboard_focus.h gives the keyboard to the next window just before
//     the program unmaps one, so every key goes either to the window
//     closing or to the next one; it sends the next window the keys that
//     still come for a closed window whose native window the toolkit has
//     let go (a window ended as a dialog lets it go at once), and it reads
//     the close requests' times and the window manager's keys.
//   - execModal (nested_loops.h) takes the keys the toolkit still holds for
//     a modal window before its caller destroys it (takeKeysTypedInto), and
//     makes a window opened modally over another modal window transient for
//     it: the toolkit drops the keys addressed to a closed window that a
//     modal window still open blocks (the rover county window closing, its
//     County Change window below still up).
//   - The keys are handed on from an event loop no deeper than the
//     receiving window's own (whenLoopsUnwoundTo, nested_loops.h), through
//     that window's key router (key_events.h).

class QAbstractButton;
class QWidget;

namespace platform {

/// Puts the watch in place for the program (once; later calls do nothing).
void watchClosingKeys();

/// Clicks button at once, as a key typed for it does: the keys that reach
/// its window while the click is handled wait for the handler's end, then
/// go where the keyboard is (the window left, the call box). Also the way a
/// window manager's close box takes Done.
void clickFromKeyboard(QAbstractButton* button);

/// From now on Enter on control, when it is a button and has the keyboard,
/// clicks it, as Space does (a dialog's default button takes Enter itself).
/// The window's own key handlers see the key first.
void clickOnEnter(QWidget* control);

/// Gives a window's Done its Alt+D, whatever its caption shows: every
/// window that hands the keyboard back is left the same way.
void takeAltDForDone(QAbstractButton* done);

/// window has closed and is about to be destroyed (a window run modally,
/// its caller goes on): the keys the window system handed it before the
/// keyboard went on are taken now, to be handed on, rather than dropped with
/// it.
void takeKeysTypedInto(QWidget* closed);

/// Deletes window, closed, once the window system has given the keyboard to
/// another window of the program (the keys typed before reached it by
/// then, and have been handed on), or after two seconds at most.
void deleteOnceKeysHandedOn(QWidget* window);

}  // namespace platform
