/*
 * Reads the window system's clock for the real clock; the manual clock holds a wall time with a
 * UTC offset, and a monotonic count a test moves.
 */
#include "platform/clock.h"

#include "platform/window_system_time.h"

namespace platform {

std::optional<quint64> SystemClock::windowSystemMs() const { return windowSystemTimeMs(); }

ManualClock::ManualClock() { set(QDate(2026, 10, 3), QTime(16, 0, 0), 0); }

void ManualClock::set(const QDate& date, const QTime& time, int offsetFromUtcSeconds)
{
    m_now = QDateTime(date, time, Qt::OffsetFromUTC, offsetFromUtcSeconds);
}

void ManualClock::advanceMs(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    // Both clocks move together here; set() changes only the wall time.
    m_mono += ms;
}

}  // namespace platform
