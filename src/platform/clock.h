#pragma once
// Clocks: the computer's local date and time (with its offset from UTC, so
// local time and UTC always come from one reading), and a monotonic
// millisecond clock for waits and rates that must not jump with the wall clock.

#include <QDateTime>
#include <QElapsedTimer>

#include <optional>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    /// Local date and time, carrying the computer's current offset from UTC.
    [[nodiscard]] virtual QDateTime now() const = 0;
    /// Milliseconds from an arbitrary start; never goes backwards.
    [[nodiscard]] virtual qint64 monotonicMs() const = 0;
    /// The window system's clock now, the one its key events are stamped
    /// on (window_system_time.h), if it can be read.
    [[nodiscard]] virtual std::optional<quint64> windowSystemMs() const { return std::nullopt; }

    [[nodiscard]] QDateTime utcNow() const { return now().toUTC(); }
    /// Seconds since local midnight (with fractions), like a day timer.
    [[nodiscard]] double secondsSinceMidnight() const
    {
        const QTime t = now().time();
        return t.msecsSinceStartOfDay() / 1000.0;
    }
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 monotonicMs() const override { return m_elapsed.elapsed(); }
    std::optional<quint64> windowSystemMs() const override;

private:
    QElapsedTimer m_elapsed;
};

/// A clock that a test sets and moves by hand.
class ManualClock final : public Clock {
public:
    ManualClock();
    /// Sets the local date and time and the computer's offset east of UTC.
    void set(const QDate& date, const QTime& time, int offsetFromUtcSeconds = 0);
    void advanceMs(qint64 ms);
    /// A window system whose clock can be read, and stands this far ahead
    /// of the monotonic one.
    void setWindowSystemLead(qint64 leadMs) { m_windowSystemLead = leadMs; }
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_mono; }
    std::optional<quint64> windowSystemMs() const override
    {
        if (!m_windowSystemLead)
            return std::nullopt;
        return static_cast<quint64>(m_mono + *m_windowSystemLead);
    }

private:
    QDateTime m_now;
    qint64 m_mono = 0;
    std::optional<qint64> m_windowSystemLead;
};

}  // namespace platform
