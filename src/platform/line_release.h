#pragma once
// The open key and PTT lines, reachable from any thread: when an end signal
// came and the program did not end in time (its main thread blocked on a
// file, say), the end-signal watchdog lets them up itself, without a lock
// that the stuck thread could hold. A serial link registers its descriptor
// while it is open (DTR and RTS go down), the parallel port its ppdev
// descriptor while it is claimed (the control register goes to
// ParallelPort::ReleasedControl).
//
// A descriptor's number is used again as soon as it is closed, so the
// watchdog must never touch one that was closed meanwhile: it might be a
// log file or another port by then. Each registration is a slot taken over
// by compare-and-swap: the watchdog takes a slot before it touches the
// descriptor, and a layer closes its descriptor only after it took its slot
// back. One of the two wins; when the watchdog won, the layer leaves the
// descriptor open (the watchdog ends the process a moment later, and the
// system closes it then).

namespace platform {

enum class LineKind { Serial, Parallel };

/// Registers the open descriptor fd, whose lines are of kind. A full table
/// (more ports than any station opens) leaves fd unregistered: its serial
/// lines still drop when the process ends (the port closes with HUPCL).
void registerLines(int fd, LineKind kind);

/// Takes fd's registration back before it is closed. False when the
/// watchdog is letting its lines up: then fd must stay open.
[[nodiscard]] bool unregisterLines(int fd);

/// Lets up the lines of every registered descriptor (serial DTR and RTS
/// down, the parallel control register released) and keeps them from being
/// closed under it; the count of descriptors touched. Uses only atomics and
/// ioctl, so it is safe in a signal handler or any thread.
int releaseRegisteredLines();

}  // namespace platform
