#include "platform/line_release.h"

#include "platform/parallel_port.h"

#include <array>
#include <atomic>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

// A slot holds 0 (free) or (fd + 1) << FdShift with the bits below,
// where taken is set once the watchdog has the descriptor: zero-initialised,
// the table is ready before any constructor runs. Ten serial ports, the
// rig's, the TNC's and the parallel port fit with room to spare.
constexpr int SlotCount = 32;
constexpr int Free = 0;
constexpr int TakenBit = 1;
constexpr int ParallelBit = 2;
constexpr int KeyingBit = 4;
constexpr int FdShift = 3;
constinit std::array<std::atomic<int>, SlotCount> registered{};
static_assert(std::atomic<int>::is_always_lock_free);
constinit std::atomic<int> soundsToAir{0};

// The parallel port keys a transmitter or nothing.
constexpr int encode(int fd, LineKind kind)
{
    return ((fd + 1) << FdShift) | (kind == LineKind::Parallel ? ParallelBit | KeyingBit : 0);
}
constexpr int fdOf(int value) { return (value >> FdShift) - 1; }

std::atomic<int>* slotOf(int fd)
{
    for (auto& slot : registered) {
        const int value = slot.load();
        if (value != Free && fdOf(value) == fd)
            return &slot;
    }
    return nullptr;
}

void letUp(int value)
{
    const int fd = fdOf(value);
    if ((value & ParallelBit) == 0) {
        int lines = TIOCM_DTR | TIOCM_RTS;
        ioctl(fd, TIOCMBIC, &lines);
    } else {
        unsigned char control = ParallelPort::ReleasedControl;
        ioctl(fd, PPWCONTROL, &control);
    }
}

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

void markKeyingLines(int fd)
{
    if (fd < 0)
        return;
    // Only fd's own layer frees its slot, and not while it marks it.
    std::atomic<int>* slot = slotOf(fd);
    if (!slot)
        return;
    int value = slot->load();
    while ((value & KeyingBit) == 0 && !slot->compare_exchange_weak(value, value | KeyingBit)) {
    }
}

bool unregisterLines(int fd)
{
    if (fd < 0)
        return true;
    std::atomic<int>* slot = slotOf(fd);
    if (!slot)
        return true;
    int value = slot->load();
    // A mark made meanwhile is tried again; a take keeps the descriptor.
    while ((value & TakenBit) == 0) {
        if (slot->compare_exchange_weak(value, Free))
            return true;
    }
    return false;
}

int releaseRegisteredLines(Lines which)
{
    int released = 0;
    for (auto& slot : registered) {
        int value = slot.load();
        bool ours = false;
        while (value != Free && (which == Lines::All || (value & KeyingBit) != 0)) {
            // A slot already taken stays taken: its descriptor is still open.
            if ((value & TakenBit) != 0 || slot.compare_exchange_weak(value, value | TakenBit)) {
                ours = true;
                break;
            }
        }
        if (!ours)
            continue;
        letUp(value);
        ++released;
    }
    return released;
}

void soundToAirBegins() { soundsToAir.fetch_add(1); }

void soundToAirEnded() { soundsToAir.fetch_sub(1); }

bool soundToAir() { return soundsToAir.load() > 0; }

}  // namespace platform
