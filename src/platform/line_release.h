#pragma once
// The open key and PTT lines, reachable from any thread: when an end signal
// comes, the end-signal watchdog lets the key and PTT lines up itself at
// once, whatever the main thread is doing (blocked on a file, say), and
// every other line it holds up (a rig's or a TNC's power) when the program
// did not end in time; all without a lock that the stuck thread could hold.
// A serial link registers its descriptor while it is open (DTR and RTS go
// down), the parallel port its ppdev descriptor while it is claimed (the
// control register goes to ParallelPort::ReleasedControl). A serial link
// whose DTR or RTS keys a transmitter (a CW key, PTT) is marked as keying;
// the parallel port only ever keys.
//
// A descriptor's number is used again as soon as it is closed, so the
// watchdog must never touch one that was closed meanwhile: it might be a
// log file or another port by then. Each registration is a slot taken over
// by compare-and-swap: the watchdog takes a slot before it touches the
// descriptor, and a layer closes its descriptor only after it took its slot
// back. One of the two wins; when the watchdog won, the layer leaves the
// descriptor open (the process is ending, and the system closes it then).
//
// A voice message is on the air for as long as its sound leaves the device,
// which is a little after it is stopped (the server's buffer and the
// device's). While one is, the watchdog holds the key and PTT lines up after
// an end signal until the sound output says the last sample has left (the
// output stops the message on its own thread, whatever the main thread is
// doing), for SoundToAirBound at most: so the end of what is heard goes out
// on the air, as at a message's own end, and a sound server that no longer
// answers never keeps the transmitter keyed for longer than that.

#include <chrono>

namespace platform {

enum class LineKind { Serial, Parallel };

/// Registers the open descriptor fd, whose lines are of kind. A full table
/// (more ports than any station opens) leaves fd unregistered: its serial
/// lines still drop when the process ends (the port closes with HUPCL).
void registerLines(int fd, LineKind kind);

/// Marks fd's lines as keying a transmitter, so that an end signal lets
/// them up at once. Lasts until fd's registration is taken back.
void markKeyingLines(int fd);

/// Takes fd's registration back before it is closed. False when the
/// watchdog has taken it to let its lines up: then fd must stay open.
[[nodiscard]] bool unregisterLines(int fd);

enum class Lines { Keying, All };

/// Lets up the lines of every registered descriptor of which (serial DTR
/// and RTS down, the parallel control register released) and keeps them
/// from being closed under it; the count of descriptors touched. Uses only
/// atomics and ioctl, so it is safe in a signal handler or any thread.
int releaseRegisteredLines(Lines which = Lines::All);

/// How long the key and PTT lines wait, after an end signal, for a sound on
/// its way to the air to leave the device; within the end's grace period.
inline constexpr std::chrono::milliseconds SoundToAirBound{1000};

/// A sound that keys a transmitter has started on its way to the device,
/// or (ended) its last sample has left it, it failed or was let go.
/// Lock-free, for the sound output's own thread.
void soundToAirBegins();
void soundToAirEnded();
/// Some sound that keys a transmitter is still on its way out.
[[nodiscard]] bool soundToAir();

}  // namespace platform
