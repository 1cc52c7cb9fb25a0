#include "platform/typed_times.h"

#include "platform/clock.h"

#include <QKeyEvent>
#include <algorithm>

namespace platform {

namespace {

/// A key placed further back than this was not stamped on the clock the
/// link was learnt from: no program lags that long with keys waiting.
constexpr qint64 FurthestBackMs = 60'000;
/// The least lag grows again by one millisecond in this many.
constexpr qint64 GrowthPerMs = 1000;
/// A reading of the window system's clock that took longer than this (the
/// program held up between its two looks at its own clock) is not trusted.
constexpr qint64 TrustedReadingMs = 20;
/// Readings of the window system's clock tried before the closest is taken
/// as it is.
constexpr int ReadingsTried = 3;

}  // namespace

qint64 TypedTimes::handledNow(const QKeyEvent& key)
{
    const qint64 now = m_clock->monotonicMs();
    const quint64 stamp = key.timestamp();
    if (stamp == 0)
        return now;
    // Handled now, so typed no later than now: the stamp clock is at least
    // this far ahead of the program's.
    const qint64 ahead = static_cast<qint64>(stamp) - now;
    if (!m_linked || ahead > offsetNow(now) || static_cast<qint64>(stamp) - offsetNow(now) < now - FurthestBackMs) {
        m_offsetMs = ahead;
        m_learntAtMs = now;
        m_linked = true;
    }
    return static_cast<qint64>(stamp) - offsetNow(now);
}

qint64 TypedTimes::typedAt(quint64 stamp) const
{
    if (!m_linked)
        return m_clock->monotonicMs();
    return typedAt(stamp, offsetNow(m_clock->monotonicMs()));
}

std::optional<qint64> TypedTimes::leadNow()
{
    // Each reading is taken at some moment between two looks at the
    // program's clock. Taken as read at the first, the lead is at its
    // largest, and a time on the program's clock falls at its latest on the
    // stamp clock: a key typed just before the end of a hold is never taken
    // for one typed after it. A reading the program was held up in is
    // tried again, and the least of those largest leads is used however
    // long its reading took: it errs towards refusing a key typed just after
    // the end, where a link learnt from keys the program lagged behind may
    // be seconds out the other way.
    std::optional<qint64> least;
    const qint64 first = m_clock->monotonicMs();
    for (int i = 0; i < ReadingsTried; ++i) {
        const qint64 before = m_clock->monotonicMs();
        const std::optional<quint64> reading = m_clock->windowSystemMs();
        if (!reading)
            break;
        const qint64 after = m_clock->monotonicMs();
        const qint64 lead = static_cast<qint64>(*reading) - before;
        least = least ? std::min(*least, lead) : lead;
        if (after - before <= TrustedReadingMs) {
            m_offsetMs = *least;
            m_learntAtMs = after;
            m_linked = true;
            return m_offsetMs;
        }
    }
    if (least)
        return least;
    if (!m_linked)
        return std::nullopt;
    return offsetNow(first);
}

qint64 TypedTimes::typedAt(quint64 stamp, qint64 leadMs) const
{
    const qint64 now = m_clock->monotonicMs();
    if (stamp == 0)
        return now;
    const qint64 typed = std::min(static_cast<qint64>(stamp) - leadMs, now);
    return typed < now - FurthestBackMs ? now : typed;
}

qint64 TypedTimes::offsetNow(qint64 nowMs) const
{
    // The least lag was learnt at m_learntAtMs; it may have grown since.
    return m_offsetMs - (nowMs - m_learntAtMs) / GrowthPerMs;
}

}  // namespace platform
