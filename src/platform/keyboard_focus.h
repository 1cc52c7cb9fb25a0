#pragma once
// The window system's keyboard focus, which decides where a typed key goes
// before the program sees it.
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
// Elsewhere than under X (the offscreen platform of the tests) these do
// nothing.

class QWindow;

namespace platform {

/// Whether window has the window system's keyboard focus now.
[[nodiscard]] bool hasKeyboardFocus(const QWindow* window);

/// Gives the window system's keyboard focus to window, which must be shown
/// and not minimised; false if the window system refused it.
bool giveKeyboardFocus(const QWindow* window);

}  // namespace platform
