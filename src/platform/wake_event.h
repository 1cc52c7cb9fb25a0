#pragma once
// A wake-up one thread (or a signal handler) gives another that sleeps
// until a deadline: an eventfd, which the sleeper watches beside its timer
// (see keying::StopFlags), so that it sleeps until the deadline and still
// wakes at once when it is raised. Raised, it stays readable until cleared.

namespace platform {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    /// The descriptor to watch for reading; -1 when none could be made (the
    /// sleeper then wakes at its deadline only).
    [[nodiscard]] int fd() const { return m_fd; }
    /// Makes the descriptor readable. One write, so a signal handler may
    /// call it.
    void raise() const;
    /// Makes it unreadable again.
    void clear() const;

private:
    int m_fd = -1;
};

}  // namespace platform
