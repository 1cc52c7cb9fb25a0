#include "keying/morse_engine.h"

#include "platform/end_signals.h"
#include "platform/line_recorder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace keying {

namespace {

timespec toTimespec(std::int64_t ns)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return ts;
}

/// The waiting thread's own timer, armed for each deadline: it fires at the
/// deadline itself, with no slack added for the length of the wait.
class DeadlineTimer {
public:
    DeadlineTimer() : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}
    ~DeadlineTimer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

    /// Arms the timer for deadlineNs; false when there is no timer.
    bool arm(std::int64_t deadlineNs) const
    {
        itimerspec spec{};
        spec.it_value = toTimespec(deadlineNs);
        return m_fd >= 0 && timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr) == 0;
    }
    [[nodiscard]] int fd() const { return m_fd; }

private:
    int m_fd;
};

/// Sleeps until deadlineNs on the monotonic clock, woken before it only by
/// a stop (its wake descriptors); false when a stop was seen.
bool sleepUntil(std::int64_t deadlineNs, const StopFlags& stop)
{
    thread_local const DeadlineTimer timer;
    std::array<pollfd, 3> watched{};
    nfds_t count = 0;
    for (int fd : {stop.endWake, stop.abortWake})
        if (fd >= 0)
            watched[count++] = {fd, POLLIN, 0};
    const bool armed = timer.arm(deadlineNs);
    if (armed)
        watched[count++] = {timer.fd(), POLLIN, 0};
    for (;;) {
        if (stop.raised())
            return false;
        const std::int64_t now = platform::monotonicNs();
        if (now >= deadlineNs)
            return true;
        if (armed) {
            // An EINTR, or a wake descriptor read before its flag: look again.
            ::poll(watched.data(), count, -1);
        } else {
            // No timer to be had (no descriptor left): the same sleep, with
            // the slack the system adds to a poll's timeout.
            const timespec left = toTimespec(deadlineNs - now);
            ::ppoll(watched.data(), count, &left, nullptr);
        }
    }
}

class MonotonicKeyClock final : public KeyClock {
public:
    [[nodiscard]] std::int64_t nowNs() const override { return platform::monotonicNs(); }
    void waitUntil(std::int64_t deadlineNs, TimingMethod method, const StopFlags& stop) const override
    {
        if (method == TimingMethod::Sleep) {
            sleepUntil(deadlineNs, stop);
            return;
        }
        // Timer and Loop: asleep until just before the edge, then on the
        // clock.
        if (!sleepUntil(deadlineNs - SpinNs, stop))
            return;
        while (platform::monotonicNs() < deadlineNs) {
            if (stop.raised())
                return;
        }
    }
};

/// The counting loop the Loop method's count is measured in. volatile, so
/// the compiler keeps every round.
void countRounds(double limit)
{
    volatile double counter = 0;
    while (counter < limit)
        counter = counter + 1;
}

}  // namespace

bool isWholeTiming(const UnitTiming& timing)
{
    return timing.method != TimingMethod::Loop || (timing.loopsPer60ms > 0 && isLoopCount(timing.loopsPer60ms));
}

double loopUnitRounds(const UnitTiming& timing)
{
    if (timing.loopsPer60ms <= 0)
        return 0;
    const double rounds = timing.loopsPer60ms / timing.wpm * 20;
    if (timing.loopCalibration <= 0)
        return rounds;
    return std::min(rounds, timing.loopCalibration / MinWpm * 20);
}

double loopUnitNs(const UnitTiming& timing)
{
    const double rounds = loopUnitRounds(timing);
    if (rounds <= 0)
        return 0;
    // A count never measured against this machine is taken as its own.
    const double perSixtyMs = timing.loopCalibration > 0 ? timing.loopCalibration : timing.loopsPer60ms;
    return std::min(rounds / perSixtyMs * 60e6, static_cast<double>(LongestLoopUnitNs));
}

double unitNs(const UnitTiming& timing)
{
    return timing.method == TimingMethod::Loop ? loopUnitNs(timing) : 1'200'000'000.0 / timing.wpm;
}

double maxLoopCount(double calibration)
{
    if (calibration <= 0)
        return MaxLoopsPer60ms;
    return std::min(std::nearbyint(calibration * MaxWpm / MinWpm), MaxLoopsPer60ms);
}

const KeyClock& monotonicKeyClock()
{
    static const MonotonicKeyClock clock;
    return clock;
}

MorseEngine::MorseEngine(const KeyClock& clock, const std::atomic<bool>* stop, const std::atomic<bool>* abort,
                         int abortWake)
    : m_clock(&clock),
      m_stop{stop ? stop : &platform::endRequestFlag(), abort,
             (!stop || stop == &platform::endRequestFlag()) ? platform::endRequestWakeFd() : -1, abortWake},
      m_watchesEndSignals(!stop || stop == &platform::endRequestFlag())
{
}

bool MorseEngine::endSignalled() const
{
    return stopRequested() || (m_watchesEndSignals && platform::endSignalled());
}

MorseEngine::Outcome MorseEngine::key(const QString& units, const UnitTiming& timing, KeyLine* line)
{
    const Outcome outcome = keyToGap(units, timing, line);
    return outcome == Outcome::Keyed ? finishCharacter() : outcome;
}

MorseEngine::Outcome MorseEngine::stop(KeyLine* keyedLine)
{
    if (keyedLine)
        keyedLine->setKey(false);
    resetTimeline();
    return Outcome::Stopped;
}

MorseEngine::Outcome MorseEngine::keyToGap(const QString& units, const UnitTiming& timing, KeyLine* line)
{
    if (const Outcome before = finishCharacter(); before != Outcome::Keyed)
        return before;
    if (units.isEmpty())
        return Outcome::Keyed;
    const double unitNs = keying::unitNs(timing);
    const std::int64_t now = m_clock->nowNs();
    // Continue the previous character's timeline when it ended a moment ago
    // (events ran in between); start afresh after a longer pause.
    std::int64_t start = now;
    if (m_timelineNs > 0 && now >= m_timelineNs && now - m_timelineNs < unitNs / 2)
        start = m_timelineNs;
    // The trailing key-up units: the gap the caller may use.
    qsizetype gap = units.size();
    while (gap > 0 && units[gap - 1] != QLatin1Char('1'))
        --gap;

    const auto unitEnd = [&](qsizetype k) {
        return start + static_cast<std::int64_t>(std::llround(unitNs * static_cast<double>(k)));
    };
    int level = -1;
    // One run of equal units at a time (an element, or a gap inside the
    // character): its edge, then one wait to its end, the next edge.
    for (qsizetype k = 0; k < units.size();) {
        if (stopRequested())
            return stop(level == 1 ? line : nullptr);
        const int want = units[k] == QLatin1Char('1') ? 1 : 0;
        qsizetype next = k + 1;
        while (next < units.size() && units[next] == units[k])
            ++next;
        if (line) {
            // The last look before the transmitter is keyed: an end signal
            // that has been sent wins, even one not taken yet.
            if (want == 1 && endSignalled())
                return stop(level == 1 ? line : nullptr);
            if (!line->setKey(want == 1)) {
                if (want == 1)
                    line->setKey(false);
                resetTimeline();
                return Outcome::LineFailed;
            }
            level = want;
        }
        // Held up far past this edge (a busy machine, or a line change that
        // took its time: a slow adapter, a lock), as the line took it: the
        // rest of the character moves with it, so that no element is cut
        // short by more than half a unit. Either way the element ends no
        // later than its length after this edge.
        const std::int64_t late = m_clock->nowNs() - unitEnd(k);
        if (late > unitNs / 2)
            start += late;
        if (k == gap) {
            // The line is up for the rest: leave the gap to finishCharacter.
            m_pending = {true, timing.method};
            break;
        }
        m_clock->waitUntil(unitEnd(next), timing.method, m_stop);
        k = next;
    }
    // A character that ends on a key-down unit (none does in the table)
    // still leaves the line up.
    if (line && level == 1)
        line->setKey(false);
    m_timelineNs = unitEnd(units.size());
    if (stopRequested()) {
        resetTimeline();
        return Outcome::Stopped;
    }
    return Outcome::Keyed;
}

MorseEngine::Outcome MorseEngine::finishCharacter()
{
    if (!m_pending.active)
        return Outcome::Keyed;
    const PendingGap gap = m_pending;
    m_pending = {};
    m_clock->waitUntil(m_timelineNs, gap.method, m_stop);
    if (stopRequested()) {
        resetTimeline();
        return Outcome::Stopped;
    }
    return Outcome::Keyed;
}

double MorseEngine::calibrateLoop()
{
    constexpr std::int64_t MinimumNs = 20'000'000;
    double rounds = 5'000'000;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::int64_t t0 = platform::monotonicNs();
        countRounds(rounds);
        const std::int64_t elapsed = platform::monotonicNs() - t0;
        if (elapsed >= MinimumNs)
            return std::nearbyint(rounds / (static_cast<double>(elapsed) / 1e6) * 60.0);
        rounds *= 4;
    }
    // A machine that counts this fast: the last count, measured as 20 ms.
    return std::nearbyint(rounds / 4 / 20.0 * 60.0);
}

}  // namespace keying
