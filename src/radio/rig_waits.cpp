/*
 * Carries out the tuning waits with the platform's event and timer helpers. The drain wait looks
 * at the pending count each millisecond and stops when it is zero or unknown, or when the deadline
 * passes.
 */
#include "radio/rig_waits.h"

#include "platform/events.h"
#include "platform/line_recorder.h"

#include <cmath>

namespace radio {

void RigWaits::letEventsRun() { platform::letPendingEventsRun(); }

void RigWaits::waitMilliseconds(double ms)
{
    letEventsRun();
    // Rounded to the nearest millisecond, so 99.6 waits 100.
    platform::waitMs(static_cast<int>(std::lround(ms)));
    letEventsRun();
}

void RigWaits::waitForOutputDrain(const std::function<std::optional<int>()>& outputPending)
{
    const std::int64_t deadline = platform::monotonicNs() + std::int64_t{DrainLimitMs} * 1'000'000;
    for (;;) {
        const std::optional<int> pending = outputPending();
        if (!pending || *pending <= 0 || platform::monotonicNs() >= deadline)
            return;
        // A millisecond between looks, as fine as the waits are measured.
        platform::waitMsLettingEventsRun(1);
    }
}

}  // namespace radio
