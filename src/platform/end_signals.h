#pragma once
// Ending the program on SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C)
// and SIGHUP (the terminal closed) the way closing the main window ends it,
// never with a transmitter left keyed.
//
// A signal may arrive anywhere, in the middle of a Morse element as well, so
// the handler does no work of its own: it sets the request flag, raises the
// end's wake event and writes one byte to a pipe. The event loop reads the
// pipe and runs the ending. A thread that sleeps until a deadline (the CW
// keying thread, between two edges of a character) watches the wake event
// beside its timer, so it wakes at once, reads the flag and gives up the
// rest, with the line up.
//
// The handler can reach only process-wide state, so the flag and the pipe
// are the one thing here that is not passed by reference.
//
// The event loop may never come back to read the pipe: the main thread can
// be blocked in a file (a log that is a named pipe, a device that does not
// answer). So a watchdog thread, waiting from the start on a pipe of its
// own that the handler also writes, lets every key and PTT line up itself
// the moment an end signal comes (line_release.h), and gives the program a
// grace period from the first end signal to end its own way. If it is
// still alive then, the watchdog lets every other line it holds up too and
// ends the process by that signal, as if the program had never caught it:
// a shell sees 128 + the signal, a service manager a process stopped by its
// signal. Further end signals within the grace period change nothing (a
// logout sends SIGTERM and SIGHUP together): an ending once begun finishes,
// its log backup written whole. One that comes after the grace period ends
// the program at once. A program that ends in time never sees the watchdog
// act beyond its lines.

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class QSocketNotifier;

namespace platform {

/// Set once an end signal has arrived; never cleared.
[[nodiscard]] const std::atomic<bool>& endRequestFlag();
/// A descriptor that turns readable when an end signal arrives and stays so
/// (the flag is set first); -1 when none could be made.
[[nodiscard]] int endRequestWakeFd();
[[nodiscard]] inline bool endRequested() { return endRequestFlag().load(std::memory_order_relaxed); }

/// Installs the handlers of SIGTERM, SIGINT and SIGHUP and reports the first
/// end signal through the event loop. Its watchdog stands down when it is
/// destroyed, the handlers stay until the process ends: main() makes it
/// first, so that it is the last thing the program's end takes away.
class EndSignals final : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    /// How long the program has, from the first end signal, to end its own
    /// way before the watchdog ends it: room for a healthy ending, whose
    /// ports may each wait up to two seconds for their last bytes.
    static constexpr std::chrono::milliseconds DefaultGracePeriod{5000};

    /// False when the handlers could not be installed.
    [[nodiscard]] bool installed() const { return m_notifier != nullptr; }

    /// Sets the grace period (tests); read when the first signal comes.
    void setGracePeriod(std::chrono::milliseconds grace);

signals:
    /// The first end signal, from the event loop (once per run).
    void endRequested(int signalNumber);

private:
    void readPipe();
    void watch();

    QSocketNotifier* m_notifier = nullptr;
    bool m_reported = false;
    std::atomic<bool> m_quit{false};
    int m_watchRead = -1;
    int m_watchWrite = -1;
    std::thread m_watchdog;
};

}  // namespace platform
