#pragma once
// What the hardware layers did, for tests and benchmarks: every modem-line
// or parallel-port change and every block of bytes written, with a monotonic
// time stamp. A layer given no recorder records nothing. The CW keying
// thread records while the window's thread reads, so every call is whole
// under a lock and events() is a copy; room for many events is made at
// once (and made again by each read), so that recording an edge asks for
// no memory on the keying thread while a reader looks at least every Room
// events.

#include "platform/pi_mutex.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <vector>

namespace platform {

struct LineEvent {
    enum class Kind { Dtr, Rts, ParallelControl, Written, Opened, Closed };
    std::int64_t monotonicNs = 0;  ///< CLOCK_MONOTONIC
    QString device;                ///< device path (or the port's name)
    Kind kind = Kind::Written;
    int value = 0;                 ///< line level 0/1, or the control byte
    QByteArray bytes;              ///< the bytes of a Written event
};

class LineRecorder {
public:
    static constexpr std::size_t Room = 4096;
    LineRecorder()
    {
        m_fresh.reserve(Room);
        m_spare.reserve(Room);
    }
    void record(LineEvent event)
    {
        std::lock_guard lock(m_mutex);
        m_fresh.push_back(std::move(event));
    }
    /// Every event so far, in order. The lock the recording threads take is
    /// held only to swap the events recorded since the last call for room
    /// made beforehand, never for a copy of them all: a test that reads the
    /// events every few milliseconds while a message is keyed would
    /// otherwise hold the keying thread at its edge for as long as the copy
    /// of thousands of events takes.
    [[nodiscard]] std::vector<LineEvent> events() const
    {
        std::lock_guard reading(m_readMutex);
        takeFresh();
        return m_events;
    }
    void clear()
    {
        std::lock_guard reading(m_readMutex);
        takeFresh();
        m_events.clear();
    }

private:
    /// Moves the events recorded since the last call to m_events (reading
    /// lock held).
    void takeFresh() const
    {
        {
            std::lock_guard lock(m_mutex);
            m_fresh.swap(m_spare);
        }
        m_events.insert(m_events.end(), std::make_move_iterator(m_spare.begin()),
                        std::make_move_iterator(m_spare.end()));
        m_spare.clear();
    }

    mutable PiMutex m_mutex;      ///< m_fresh, for the recording threads
    mutable std::mutex m_readMutex;  ///< m_spare and m_events, for the readers
    mutable std::vector<LineEvent> m_fresh;
    mutable std::vector<LineEvent> m_spare;
    mutable std::vector<LineEvent> m_events;
};

/// Nanoseconds on CLOCK_MONOTONIC.
[[nodiscard]] std::int64_t monotonicNs();

}  // namespace platform
