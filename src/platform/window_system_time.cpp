#include "platform/window_system_time.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

/// How long a reading may wait for the server's answer.
constexpr int ReadingTimeoutMs = 100;

/// A connection of its own to the X server, with a window no one sees
/// whose property changes it watches. The toolkit's connection is not
/// used: the notice would reach the program through its event queue, after
/// the events waiting there.
class XServerClock {
public:
    XServerClock()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (!screen)
            return;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_connection);
        m_ready = true;
    }
    ~XServerClock() { xcb_disconnect(m_connection); }

    XServerClock(const XServerClock&) = delete;
    XServerClock& operator=(const XServerClock&) = delete;

    std::optional<quint64> now()
    {
        if (!m_ready || xcb_connection_has_error(m_connection))
            return std::nullopt;
        // Appending nothing changes nothing but the time of the change.
        xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(m_connection);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadingTimeoutMs);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                const bool ours = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == m_window;
                const quint64 time = ours ? change->time : 0;
                std::free(event);
                if (ours)
                    return time;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || xcb_connection_has_error(m_connection))
                return std::nullopt;
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            (void)::poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    bool m_ready = false;
};

}  // namespace

std::optional<quint64> windowSystemTimeMs()
{
    // The keys come through the toolkit's X platform only.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    static const std::unique_ptr<XServerClock> clock = std::make_unique<XServerClock>();
    return clock->now();
}

}  // namespace platform
