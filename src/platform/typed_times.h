#pragma once
// When a key was typed, on the program's monotonic clock. A program that
// lags (a busy moment, a long handler, a slow machine) handles a key well
// after it was typed; what the key means may depend on when the operator
// typed it, not on when the program got to it.
//
// The window system stamps each key event with the time it was typed, in
// milliseconds on a clock of its own (the X server's, under X). The link
// between that clock and the program's is learnt from the key events
// themselves: each is handled some time after its stamp, and the least of
// those lags is the closest the two clocks come; a typed time is its stamp
// moved by that. The least lag is let grow again by a millisecond a second,
// so that two clocks drifting apart are followed. A key without a stamp (one
// a program or a test sends), or one whose stamp the link cannot place (the
// window system's clock restarted or wrapped), counts as typed when it is
// handled.
//
// The least lag is only as good as the program was quick: a program that
// lagged behind every key it has seen (a busy machine from the start) takes
// each key for typed that much later than it was. Where the window system's
// clock can be read (Clock::windowSystemMs), the link is read from it when a
// key's fate hangs on when it was typed (leadNow), whatever the lag.

#include <QtGlobal>

#include <optional>

class QKeyEvent;

namespace platform {

class Clock;

class TypedTimes {
public:
    explicit TypedTimes(const Clock& clock) : m_clock(&clock) {}

    void setClock(const Clock& clock) { m_clock = &clock; }

    /// A key event is handled now: learns from its stamp and returns when it
    /// was typed, on the clock's monotonic milliseconds.
    qint64 handledNow(const QKeyEvent& key);
    /// When a key stamped stamp was typed, without learning from it (a key
    /// handled again, after it was kept back).
    [[nodiscard]] qint64 typedAt(quint64 stamp) const;

    /// The stamp clock's lead over the program's clock now, to judge keys
    /// by one link from now on: read from the window system's clock where it
    /// can be read (never less than the true lead, by as much as the reading
    /// took), else the link learnt; nothing before any key has taught one.
    [[nodiscard]] std::optional<qint64> leadNow();
    /// When a key stamped stamp was typed, by the stamp clock's lead given:
    /// keys judged by one lead are placed in the order they were typed.
    [[nodiscard]] qint64 typedAt(quint64 stamp, qint64 leadMs) const;

private:
    /// The stamp clock's lead over the program's clock, now.
    [[nodiscard]] qint64 offsetNow(qint64 nowMs) const;

    const Clock* m_clock;
    /// The stamp clock's time minus the program's, at the least lag seen.
    qint64 m_offsetMs = 0;
    bool m_linked = false;
    qint64 m_learntAtMs = 0;
};

}  // namespace platform
