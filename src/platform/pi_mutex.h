#pragma once
// A mutex whose holder is lent the priority of the threads waiting for it
// (priority inheritance). The CW keying thread runs in a real-time class and
// the window's thread in the ordinary one: with a plain mutex, a keying
// thread waiting for a lock the window's thread holds would wait as long as
// the window's thread waits behind every other ordinary thread of a busy
// machine, milliseconds at a time, and key its edge that much late. Lent the
// keying thread's priority, the holder runs at once to its unlock.
//
// A system that refuses priority inheritance gets an ordinary mutex. It
// meets the standard's Lockable and TimedLockable: std::lock_guard,
// std::unique_lock and std::condition_variable_any take it.

#include <chrono>
#include <cstdint>
#include <pthread.h>

namespace platform {

class PiMutex {
public:
    PiMutex();
    ~PiMutex();
    PiMutex(const PiMutex&) = delete;
    PiMutex& operator=(const PiMutex&) = delete;

    void lock();
    [[nodiscard]] bool try_lock();
    void unlock();
    /// Waits at most timeout (on the monotonic clock, so a change of the
    /// wall clock never stretches it) for the lock.
    template <class Rep, class Period>
    [[nodiscard]] bool try_lock_for(const std::chrono::duration<Rep, Period>& timeout)
    {
        return tryLockForNs(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count());
    }

    /// The holder is lent the waiters' priority (false: an ordinary mutex).
    [[nodiscard]] bool inheritsPriority() const { return m_inherits; }

private:
    bool tryLockForNs(std::int64_t timeoutNs);

    pthread_mutex_t m_mutex;
    bool m_inherits = false;
};

}  // namespace platform
