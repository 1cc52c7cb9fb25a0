#pragma once
// The window system's keyboard focus, which decides where a typed key goes
// before the program sees it, and the events of the X server that tell what
// the window manager does with the program's windows.
//
// Under X a window the program hides loses the keyboard focus as it is
// unmapped: the server hands it to the window's parent (the window
// manager's frame) or to nothing, and the window manager gives it to the
// next window only once it has seen the unmap, on its own time (tens of
// milliseconds on a busy machine). A key typed in between goes to no window
// of the program and is lost without a trace. The program gives the focus
// to the next window itself, just before the unmap, on the same connection:
// the server takes the two requests in order, so every key goes either to
// the window closing (still mapped; the program hands such keys on) or to
// the next one. A client may move the focus among its own windows while it
// has it; the window manager follows the focus change it sees.
//
// A window ended as a dialog (Esc, a close request, accept or reject) lets
// its native window go at once, and the toolkit drops a key the server sent
// that native window when it reads it afterwards: the keys typed before the
// focus went on are still on their way then. Such keys go to the next
// window instead (sendKeysOfClosedWindowTo), as typed there.
//
// The watch of the toolkit's connection (watchWindowSystemEvents) also
// reads, before the toolkit handles them: the time stamp the window manager
// gives a close request (the time of the key or click that asked for it), and a
// key of the window manager's own pressed over a window of the program (the
// keyboard taken by another client and given back).
//
// Elsewhere than under X (the offscreen platform of the tests) these do
// nothing.

#include <QtGlobal>

#include <optional>

class QWindow;

namespace platform {

/// Whether window has the window system's keyboard focus now.
[[nodiscard]] bool hasKeyboardFocus(const QWindow* window);

/// Gives the window system's keyboard focus to window, which must be shown
/// and not minimised; false if the window system refused it.
bool giveKeyboardFocus(const QWindow* window);

/// Watches the toolkit's connection for the events below (once; later calls
/// do nothing).
void watchWindowSystemEvents();

/// closing is about to be unmapped and next takes the keyboard after it: a
/// key the server still sends closing's native window once the toolkit has
/// let it go goes to next instead.
void sendKeysOfClosedWindowTo(const QWindow* closing, const QWindow* next);
/// window is shown again: the keys sent to it are its own.
void keepKeysOfWindow(const QWindow* window);

/// The time stamp of the close request the window manager sent window last,
/// taken (a second call gives nothing); nothing when it sent none or gave no
/// time.
[[nodiscard]] std::optional<quint32> takeCloseRequestStamp(const QWindow* window);

/// Whether another client took the keyboard while window had it (a key of
/// the window manager's own pressed over it) and holds it still, or gave it
/// back within the last withinMs milliseconds.
[[nodiscard]] bool keyboardTakenByAnotherClient(const QWindow* window, int withinMs);
/// Forgets that another client took the keyboard from window.
void forgetKeyboardTaken(const QWindow* window);

}  // namespace platform
