#pragma once
// The keying engine: keys one character's units on a line and holds each
// unit for its time by one of three methods. It runs on the keying thread
// (see keying_thread.h), so no wait of it ever holds a window up:
//  - "Timer" sleeps to each edge's absolute deadline and spins only the
//    last fraction of a millisecond before it, which the sleep alone may
//    overshoot on a busy machine;
//  - "Sleep" sleeps to each deadline and never spins;
//  - "Loop" takes its unit's length from the operator's count of the
//    counting loop (the "Loop Delay" box), measured against this machine's
//    own count in 60 ms (calibrateLoop), and then waits as "Timer" does. A
//    count 10 % below the machine's keys 10 % faster, as the operator set
//    it; but the loop is never counted out while keying: a count runs only
//    as fast as the machine lets it, so on a busy machine every element
//    would stretch (to seconds), and the thread would hold a processor for
//    the whole message.
//
// All three wait for absolute ends on one timeline (character start + k
// units), so that rounding never piles up over a message, and wait once
// for each edge: an element or a gap of several units is one wait, bounded
// by its own end, so the thread wakes as often as the line changes and no
// more. A character that follows the one before at once (the keying thread
// only reported it in between) continues that one's timeline. An edge held
// up by more than half a unit (the machine was busy, or the line change
// itself took that long) moves the rest of the character with it, so that
// no element is cut short by more than that, nor lasts longer than its
// length from the edge that began it, as the line took it. The line is up
// on every way out: the last units of a character are key-up, and a line
// that fails is released before the rest of the character is given up.
//
// The keying thread keys a character up to the start of its trailing gap
// (keyToGap), reports it while the line is up, then waits out the gap on
// the same timeline (finishCharacter) before it takes the next character.
//
// An end of the program asked for by a signal, and an abort asked for by
// the window's thread (a port about to be closed, another keyer taking the
// transmitter), wake every wait at once (each comes with a wake event the
// wait watches beside its timer) and are seen between units: the line goes
// up and the rest of the character is given up, so a long character never
// keeps a transmitter keyed. No key-down edge is made once an end signal has
// been sent, even one not taken yet (a process stopped and continued wakes
// with it pending, and this thread may reach its edge first).

#include "keying/morse.h"

#include <QString>
#include <atomic>
#include <cstdint>

namespace keying {

enum class TimingMethod { Timer, Loop, Sleep };

/// The line a character is keyed on: a serial port's RTS or DTR line, or the
/// parallel port's control register.
class KeyLine {
public:
    virtual ~KeyLine() = default;
    /// Key down (true) or up; false when the line did not take the level.
    virtual bool setKey(bool down) = 0;
    /// Why the last change that failed failed, and what the operator can do.
    [[nodiscard]] virtual QString failureText() const { return {}; }
};

/// What ends a wait early: the end of the program (the signal handlers'
/// flag) or an abort of the character being keyed. Either may be null.
/// Each may come with a descriptor that turns readable when it is raised,
/// which wakes a sleeping wait at once (-1: the wait sees the flag at its
/// deadline only).
struct StopFlags {
    const std::atomic<bool>* end = nullptr;
    const std::atomic<bool>* abort = nullptr;
    int endWake = -1;
    int abortWake = -1;
    [[nodiscard]] bool raised() const
    {
        return (end && end->load(std::memory_order_relaxed)) || (abort && abort->load(std::memory_order_relaxed));
    }
};

/// Where the engine reads the time and waits for a unit's end. The
/// program keys on the monotonic clock; a test hands in its own clock so
/// that the timeline rules are checked to the nanosecond on any machine.
class KeyClock {
public:
    virtual ~KeyClock() = default;
    [[nodiscard]] virtual std::int64_t nowNs() const = 0;
    /// Returns at deadlineNs or later, or as soon as stop is seen raised.
    virtual void waitUntil(std::int64_t deadlineNs, TimingMethod method, const StopFlags& stop) const = 0;
};

/// The monotonic clock's waits: one sleep to the absolute deadline (a timer
/// armed for that moment), woken early only by a stop's wake descriptor;
/// the Timer and Loop methods spin the last SpinNs before the deadline,
/// which is what keeps their edges within a tenth of a millisecond when the
/// sleep wakes late.
inline constexpr std::int64_t SpinNs = 300'000;

/// The monotonic clock the program keys on.
const KeyClock& monotonicKeyClock();

/// The longest a Loop unit lasts, whatever its count: a unit at the slowest
/// speed.
inline constexpr std::int64_t LongestLoopUnitNs = 1'200'000'000 / MinWpm;

/// The largest count of the Loop method taken from the operator or the
/// registry: far above what any machine counts in 60 ms, and still a count
/// the counting loop reaches.
inline constexpr double MaxLoopsPer60ms = 1e10;

/// A Loop count the operator or the registry may set: 0 (not calibrated
/// yet) up to MaxLoopsPer60ms; false for anything else, NaN included.
[[nodiscard]] constexpr bool isLoopCount(double count) { return count >= 0 && count <= MaxLoopsPer60ms; }

struct UnitTiming {
    double wpm = 13;  ///< within MinWpm..MaxWpm (see keyingWpm)
    TimingMethod method = TimingMethod::Timer;
    double loopsPer60ms = 0;  ///< Loop: rounds of the counting loop in 60 ms
    /// Loop: the rounds this machine counted in 60 ms when it was measured
    /// (calibrateLoop); 0 when not measured, and then the count is taken
    /// as the machine's own (a unit of 1200 / WPM ms).
    double loopCalibration = 0;
};

/// The rounds the Loop method counts for one unit: loopsPer60ms / WPM x 20,
/// and never more than the calibration gives the slowest speed's unit
/// (MinWpm), whatever the count: a count set for another machine, or typed
/// beyond reason, keys no element longer than a slow one.
[[nodiscard]] double loopUnitRounds(const UnitTiming& timing);

/// How long a Loop unit lasts: the time this machine takes for
/// loopUnitRounds when it counts as fast as it did when it was measured,
/// at most LongestLoopUnitNs; 0 for a count of 0 (every unit passes at
/// once).
[[nodiscard]] double loopUnitNs(const UnitTiming& timing);

/// How long a unit of timing lasts, by its method.
[[nodiscard]] double unitNs(const UnitTiming& timing);

/// The largest Loop count the operator or the registry may set on a machine
/// whose calibration is calibration: the count that makes the fastest
/// speed's unit as long as the slowest speed's (no unit can use more). Up to
/// MaxLoopsPer60ms while the machine has not been measured (0).
[[nodiscard]] double maxLoopCount(double calibration);

/// A timing a character can be keyed by: Timer and Sleep need nothing
/// more; Loop needs its calibrated count (above 0, at most
/// MaxLoopsPer60ms). A Loop count of 0, its value before the first
/// calibration, would key every unit as a pulse of microseconds.
[[nodiscard]] bool isWholeTiming(const UnitTiming& timing);

class MorseEngine {
public:
    /// stop: the end of the program was asked for (the signal handlers'
    /// flag, with its wake descriptor, unless a test hands in its own);
    /// abort: the character being keyed is to be given up at once (none
    /// when null), abortWake the descriptor raised with it (-1: none).
    explicit MorseEngine(const KeyClock& clock = monotonicKeyClock(), const std::atomic<bool>* stop = nullptr,
                         const std::atomic<bool>* abort = nullptr, int abortWake = -1);

    enum class Outcome {
        Keyed,       ///< every unit keyed and timed (or only timed, without a line)
        LineFailed,  ///< a line change failed: the rest of the character was given up
        Stopped,     ///< the program is ending or the character was aborted: the line was let up, the rest given up
    };

    /// Keys units ("1" down, "0" up) on line, or only times them when line
    /// is null (a port that is not open). Returns when the last unit has
    /// passed.
    Outcome key(const QString& units, const UnitTiming& timing, KeyLine* line);

    /// Keys units up to the first unit of the trailing key-up gap, with
    /// the line set up for it, and returns at once; finishCharacter (or the
    /// next character) waits out the rest of the gap on the timeline. A
    /// character still pending is finished first.
    Outcome keyToGap(const QString& units, const UnitTiming& timing, KeyLine* line);

    /// Waits until the end of the character keyToGap left pending; returns
    /// at once when none is.
    Outcome finishCharacter();

    /// Forgets the timeline, so the next character starts on its own.
    void resetTimeline()
    {
        m_timelineNs = 0;
        m_pending = {};
    }

    /// Counts the counting loop until it takes a measurable time and
    /// returns the rounds in 60 ms (rounded, halves to even). Starts with
    /// 5,000,000 rounds and counts more until at least 20 ms have passed,
    /// so the result never comes from a zero or noise-sized interval.
    [[nodiscard]] static double calibrateLoop();

private:
    /// The rest of a character's trailing gap, left by keyToGap.
    struct PendingGap {
        bool active = false;
        TimingMethod method = TimingMethod::Timer;
    };

    [[nodiscard]] bool stopRequested() const { return m_stop.raised(); }
    /// The end of the program was asked for, or an end signal was sent and
    /// is still to be taken (looked at before a key-down edge only: a
    /// system call).
    [[nodiscard]] bool endSignalled() const;
    /// Gives up the character: lets keyedLine (null when up) up.
    Outcome stop(KeyLine* keyedLine);

    const KeyClock* m_clock;
    StopFlags m_stop;
    /// The end flag is the signal handlers' own: a signal still pending
    /// counts as the end too.
    bool m_watchesEndSignals = false;
    std::int64_t m_timelineNs = 0;  ///< ideal end of the last character keyed
    PendingGap m_pending;
};

}  // namespace keying
