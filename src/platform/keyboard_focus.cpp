#include "platform/keyboard_focus.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>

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

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Reads the events of the X server that say what the window manager does
/// with the program's windows, before the toolkit handles them, and sends
/// the keys of a closed window whose native window the toolkit has let go
/// on to the next window.
class WindowSystemWatch final : public QAbstractNativeEventFilter {
public:
    explicit WindowSystemWatch(xcb_connection_t* connection)
        : m_protocols(atomNamed(connection, "WM_PROTOCOLS")),
          m_deleteWindow(atomNamed(connection, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_CLIENT_MESSAGE: return onClientMessage(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        case XCB_FOCUS_OUT: onFocusOut(*reinterpret_cast<const xcb_focus_out_event_t*>(event)); return false;
        case XCB_FOCUS_IN: onFocusIn(*reinterpret_cast<const xcb_focus_in_event_t*>(event)); return false;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            onKey(*static_cast<xcb_key_press_event_t*>(message));
            return false;
        default: return false;
        }
    }

    struct Taken {
        bool held = true;       ///< the other client holds the keyboard still
        qint64 givenBackMs = 0;  ///< when it gave it back
    };

    xcb_atom_t m_protocols;
    xcb_atom_t m_deleteWindow;
    std::map<xcb_window_t, quint32> closeStamps;
    /// The native windows closed, with the window their keys go to.
    std::map<xcb_window_t, QPointer<QWindow>> closedTo;
    std::map<xcb_window_t, Taken> taken;

private:
    bool onClientMessage(const xcb_client_message_event_t& message)
    {
        // The time of the key or click that asked for the close; 0 when the
        // window manager gave none.
        if (message.type == m_protocols && message.format == 32 && message.data.data32[0] == m_deleteWindow &&
            message.data.data32[1] != XCB_CURRENT_TIME)
            closeStamps[message.window] = message.data.data32[1];
        return false;
    }

    void onKey(xcb_key_press_event_t& key)
    {
        const auto it = closedTo.find(key.event);
        if (it == closedTo.end())
            return;
        // While the toolkit keeps the closed window, it takes its keys (and
        // the closing keys' watch hands them on).
        const QWindowList windows = QGuiApplication::allWindows();
        if (std::any_of(windows.begin(), windows.end(),
                        [&key](const QWindow* w) { return xWindowOf(w) == key.event; }))
            return;
        const xcb_window_t next = xWindowOf(it->second);
        if (next == 0)
            return;
        key.event = next;
        key.child = XCB_WINDOW_NONE;
    }

    void onFocusOut(const xcb_focus_out_event_t& focus)
    {
        // Another client took the keyboard while this window had it: the
        // window manager, one of its keys pressed.
        if (focus.mode != XCB_NOTIFY_MODE_GRAB || focus.detail == XCB_NOTIFY_DETAIL_POINTER ||
            focus.detail == XCB_NOTIFY_DETAIL_POINTER_ROOT || focus.detail == XCB_NOTIFY_DETAIL_NONE)
            return;
        // A menu or a list dropped down of the program's own holds it.
        if (QApplication::activePopupWidget())
            return;
        taken[focus.event] = Taken{};
    }

    void onFocusIn(const xcb_focus_in_event_t& focus)
    {
        if (focus.mode != XCB_NOTIFY_MODE_UNGRAB)
            return;
        // Given back, wherever the focus has gone meanwhile.
        const qint64 now = nowMs();
        for (auto& [window, entry] : taken)
            if (entry.held) {
                entry.held = false;
                entry.givenBackMs = now;
            }
    }
};

WindowSystemWatch* theWatch = nullptr;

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

void watchWindowSystemEvents()
{
    xcb_connection_t* connection = xConnection();
    if (theWatch || !connection)
        return;
    theWatch = new WindowSystemWatch(connection);
    qApp->installNativeEventFilter(theWatch);
    // Lives as long as the toolkit's connection.
    QObject::connect(qApp, &QObject::destroyed, [] {
        delete theWatch;
        theWatch = nullptr;
    });
}

void sendKeysOfClosedWindowTo(const QWindow* closing, const QWindow* next)
{
    const xcb_window_t closed = xWindowOf(closing);
    if (!theWatch || closed == 0)
        return;
    // A native window let go is never used again; the last few are plenty.
    constexpr std::size_t Kept = 16;
    if (theWatch->closedTo.size() >= Kept)
        theWatch->closedTo.clear();
    theWatch->closedTo[closed] = const_cast<QWindow*>(next);
}

void keepKeysOfWindow(const QWindow* window)
{
    if (theWatch)
        theWatch->closedTo.erase(xWindowOf(window));
}

std::optional<quint32> takeCloseRequestStamp(const QWindow* window)
{
    const xcb_window_t own = xWindowOf(window);
    if (!theWatch || own == 0)
        return std::nullopt;
    const auto it = theWatch->closeStamps.find(own);
    if (it == theWatch->closeStamps.end())
        return std::nullopt;
    const quint32 stamp = it->second;
    theWatch->closeStamps.erase(it);
    return stamp;
}

bool keyboardTakenByAnotherClient(const QWindow* window, int withinMs)
{
    const xcb_window_t own = xWindowOf(window);
    if (!theWatch || own == 0)
        return false;
    const auto it = theWatch->taken.find(own);
    if (it == theWatch->taken.end())
        return false;
    if (it->second.held || nowMs() - it->second.givenBackMs < withinMs)
        return true;
    theWatch->taken.erase(it);
    return false;
}

void forgetKeyboardTaken(const QWindow* window)
{
    if (theWatch)
        theWatch->taken.erase(xWindowOf(window));
}

}  // namespace platform
