/*
 * Wraps a pthread mutex, initialised with the priority-inheritance protocol when the system
 * accepts it and as a default mutex otherwise, with m_inherits recording which. Lock, try-lock and
 * unlock map straight onto the pthread calls. The timed lock waits on the monotonic clock and
 * falls back to polling when that wait reports EINVAL.
 */
#include "platform/pi_mutex.h"

#include "platform/line_recorder.h"

#include <cerrno>
#include <time.h>

namespace platform {

PiMutex::PiMutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // If either setting the protocol or initialising with it fails, m_inherits is false and the
    // mutex is initialised again without attributes.
    m_inherits = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) == 0 &&
                 pthread_mutex_init(&m_mutex, &attributes) == 0;
    if (!m_inherits)
        pthread_mutex_init(&m_mutex, nullptr);
    pthread_mutexattr_destroy(&attributes);
}

PiMutex::~PiMutex() { pthread_mutex_destroy(&m_mutex); }

void PiMutex::lock() { pthread_mutex_lock(&m_mutex); }

bool PiMutex::try_lock() { return pthread_mutex_trylock(&m_mutex) == 0; }

void PiMutex::unlock() { pthread_mutex_unlock(&m_mutex); }

bool PiMutex::tryLockForNs(std::int64_t timeoutNs)
{
    // A negative timeout counts as zero, so the deadline is now and the wait amounts to a single
    // try.
    const std::int64_t deadline = monotonicNs() + (timeoutNs > 0 ? timeoutNs : 0);
    timespec at{};
    // The deadline in nanoseconds is split into seconds and remainder: 2'500'000'000 gives 2 s and
    // 500'000'000 ns.
    at.tv_sec = static_cast<time_t>(deadline / 1'000'000'000);
    at.tv_nsec = static_cast<long>(deadline % 1'000'000'000);
    const int result = pthread_mutex_clocklock(&m_mutex, CLOCK_MONOTONIC, &at);
    // Any answer but EINVAL, success or a timeout, is final.
    if (result != EINVAL)
        return result == 0;
    // A C library or kernel that cannot wait for a priority-inheriting
    // mutex on the monotonic clock: tried every millisecond until then.
    for (;;) {
        if (try_lock())
            return true;
        const std::int64_t now = monotonicNs();
        if (now >= deadline)
            return false;
        // Naps at most a millisecond, and only what is left near the deadline: with 300 µs to go,
        // the nap is 300'000 ns.
        const std::int64_t nap = deadline - now < 1'000'000 ? deadline - now : 1'000'000;
        const timespec pause{0, static_cast<long>(nap)};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace platform
