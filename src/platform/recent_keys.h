#pragma once
// The last keys the program's windows were handed, kept for a close request
// that comes after keys typed after it: the window manager sends its close
// request (a close button clicked, Alt+F4, a taskbar's close) when it gets
// to it, and on a busy machine the keys typed after the click or the key
// reach the window first. The request carries the time of the click or key
// that asked for it; the keys typed after that time are taken back from
// here, to go on as typed after the window closed (closing_keys.h).

#include <QPointer>
#include <QtGlobal>

#include <deque>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

namespace platform {

/// Whether time stamp a is later than b, or the same, on the window
/// system's clock (milliseconds, wrapping round every 49 days).
[[nodiscard]] bool stampNotBefore(quint64 a, quint64 b);

/// A key, and the window it reached.
struct KeyInWindow {
    std::unique_ptr<QKeyEvent> key;
    QPointer<QWidget> window;
};

class RecentKeys {
public:
    RecentKeys();
    ~RecentKeys();
    RecentKeys(const RecentKeys&) = delete;
    RecentKeys& operator=(const RecentKeys&) = delete;

    /// key was handed to window (each key once, however far it travels up
    /// its parents).
    void remember(const QKeyEvent& key, QWidget* window);
    /// The keys handed to window that were typed at stamp or after, in the
    /// order typed, forgotten here.
    [[nodiscard]] std::vector<KeyInWindow> takeTypedSince(const QWidget* window, quint32 stamp);

private:
    std::deque<KeyInWindow> m_keys;
    const QKeyEvent* m_last = nullptr;
};

}  // namespace platform
