#include "platform/line_release.h"

#include "platform/parallel_port.h"

#include <array>
#include <atomic>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

// A slot holds 0 (free) or (fd + 1) * 4 + kind * 2 + taken, where taken is
// set once the watchdog has the descriptor: zero-initialised, the table is
// ready before any constructor runs. Ten serial ports, the rig's, the TNC's
// and the parallel port fit with room to spare.
constexpr int SlotCount = 32;
constexpr int Free = 0;
constexpr int TakenBit = 1;
constinit std::array<std::atomic<int>, SlotCount> registered{};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int encode(int fd, LineKind kind) { return (fd + 1) * 4 + (kind == LineKind::Parallel ? 2 : 0); }
constexpr int fdOf(int value) { return value / 4 - 1; }
constexpr LineKind kindOf(int value) { return (value & 2) != 0 ? LineKind::Parallel : LineKind::Serial; }

}  // namespace

void registerLines(int fd, LineKind kind)
{
    if (fd < 0)
        return;
    for (auto& slot : registered) {
        int expected = Free;
        if (slot.compare_exchange_strong(expected, encode(fd, kind)))
            return;
    }
}

bool unregisterLines(int fd)
{
    if (fd < 0)
        return true;
    for (auto& slot : registered) {
        int value = slot.load();
        if (value == Free || fdOf(value) != fd)
            continue;
        // Fails only when the watchdog took the slot meanwhile.
        return (value & TakenBit) == 0 && slot.compare_exchange_strong(value, Free);
    }
    return true;
}

int releaseRegisteredLines()
{
    int released = 0;
    for (auto& slot : registered) {
        int value = slot.load();
        if (value == Free || (value & TakenBit) != 0 || !slot.compare_exchange_strong(value, value | TakenBit))
            continue;
        // The slot is ours: its layer cannot close the descriptor now.
        const int fd = fdOf(value);
        if (kindOf(value) == LineKind::Serial) {
            int lines = TIOCM_DTR | TIOCM_RTS;
            ioctl(fd, TIOCMBIC, &lines);
        } else {
            unsigned char control = ParallelPort::ReleasedControl;
            ioctl(fd, PPWCONTROL, &control);
        }
        ++released;
    }
    return released;
}

}  // namespace platform
