#pragma once
// What the hardware layers did, for tests and benchmarks: every modem-line
// or parallel-port change and every block of bytes written, with a monotonic
// time stamp. A layer given no recorder records nothing. The CW keying
// thread records while the window's thread reads, so every call is whole
// under a lock and events() is a copy; room for many events is made at
// once, so that recording an edge asks for no memory on the keying thread.

#include "platform/pi_mutex.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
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
    LineRecorder() { m_events.reserve(Room); }
    void record(LineEvent event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    [[nodiscard]] std::vector<LineEvent> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

private:
    mutable PiMutex m_mutex;
    std::vector<LineEvent> m_events;
};

/// Nanoseconds on CLOCK_MONOTONIC.
[[nodiscard]] std::int64_t monotonicNs();

}  // namespace platform
