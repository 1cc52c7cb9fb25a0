#include "platform/keyboard_focus.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

/// The program's own connection to the X server: requests on it reach the
/// server in the order the toolkit's own (the unmap of a window) do.
xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

/// The window's X window, 0 if it has none yet.
xcb_window_t xWindowOf(const QWindow* window)
{
    return window && window->handle() ? static_cast<xcb_window_t>(window->winId()) : 0;
}

}  // namespace

bool hasKeyboardFocus(const QWindow* window)
{
    xcb_connection_t* connection = xConnection();
    const xcb_window_t own = xWindowOf(window);
    if (!connection || own == 0)
        return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    if (!reply)
        return false;
    const bool focused = reply->focus == own;
    std::free(reply);
    return focused;
}

bool giveKeyboardFocus(const QWindow* window)
{
    xcb_connection_t* connection = xConnection();
    const xcb_window_t own = xWindowOf(window);
    if (!connection || own == 0 || !window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized))
        return false;
    // At the current time: the program has the focus and hands it on at
    // once, before anything else it asks of the server. A window the
    // server cannot focus (not viewable after all) answers with an error,
    // taken here rather than left for the toolkit to warn of.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_PARENT, own, XCB_CURRENT_TIME));
    if (!error)
        return true;
    std::free(error);
    return false;
}

}  // namespace platform
