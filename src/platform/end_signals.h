#pragma once
// Ending the program on SIGTERM (logout, shutdown, kill), SIGINT (Ctrl+C)
// and SIGHUP (the terminal closed) the way closing the main window ends it,
// never with a transmitter left keyed.
//
// A signal may arrive anywhere, in the middle of a Morse element as well, so
// taking it does no work of its own: it sets the request flag, raises the
// end's wake event and writes one byte to a pipe. The event loop reads the
// pipe and runs the ending. A thread that sleeps until a deadline (the CW
// keying thread, between two edges of a character) watches the wake event
// beside its timer, so it wakes at once, reads the flag and gives up the
// rest, with the line up.
//
// The signals are blocked on every thread the program makes and taken by
// the watchdog (below) from a signal descriptor, the flag set before each
// leaves the process's pending set: a thread that looks at the pending set
// and then at the flag never misses a signal already sent, even one sent to
// a process stopped and continued, whose threads resume in no set order. A
// handler, which the kernel runs only after it has taken the signal off the
// set, serves the threads made before this object only.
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
//
// Collaborations
//   - main() makes this object first, before the toolkit, and it is the
//     last thing main() takes away: once the watchdog stands down, the
//     handlers take the signals to the process's end.
//   - app::endProgramOnSignals (app/end_on_signal.h) connects endRequested
//     to the program's ending: every key and PTT line up at once, the
//     nested loops ended (platform/nested_loops.h), then the main window
//     closed as the operator's close would, its log backup written whole.
//     The ending also sets keying::KeyingState::programEnding for good
//     (app::stopKeyingForGood, app/closing.h), as the main window's
//     unloading and File > Exit do: every send loop, repeat and paste still
//     running below the ending gives up, and no keyer opens its port again.
//   - The CW keying thread (keying/keying_thread.h) watches the wake event
//     between its edges and asks endSignalled() before every key-down.
//   - Serial links and the parallel port register their descriptors for
//     the watchdog while open, and a serial link whose DTR or RTS keys a
//     transmitter is marked so as it is keyed (line_release.h, lock-free,
//     so no lock of a stuck thread holds the watchdog back).

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class QSocketNotifier;

namespace platform {

/// A write into a pipe whose reader has gone (the error output piped into
/// a `tee` or `| head` that has ended) fails with EPIPE instead of ending
/// the program by SIGPIPE: its diagnostics, written since failures are
/// warnings, must never end a contest's program before its closing steps.
/// Ignored as a desktop program ignores it, for the whole process; main()
/// calls it first, before anything can write.
void ignoreBrokenPipes();

/// Set once an end signal has arrived; never cleared.
[[nodiscard]] const std::atomic<bool>& endRequestFlag();
/// A descriptor that turns readable when an end signal arrives and stays so
/// (the flag is set first); -1 when none could be made.
[[nodiscard]] int endRequestWakeFd();
[[nodiscard]] inline bool endRequested() { return endRequestFlag().load(std::memory_order_relaxed); }
/// An end signal has been sent to the process and not yet taken; seen only
/// by a thread that blocks the end signals.
[[nodiscard]] bool endSignalPending();
/// An end signal has been sent: pending, or taken (the flag). For the CW
/// keying thread, before it keys down: it answers for every signal sent
/// before the call, even one the watchdog is taking at that moment.
[[nodiscard]] bool endSignalled();

/// Takes SIGTERM, SIGINT and SIGHUP (blocked on the thread that makes it and
/// on those made from it, handled on the others) and reports the first end
/// signal through the event loop. Its watchdog stands down when it is
/// destroyed, the handlers stay until the process ends: main() makes it
/// first, before the toolkit (whose start takes a while, a display to
/// connect to, fonts to read), so that a signal at any moment of the start
/// ends the program its own way, and it is the last thing the program's end
/// takes away.
class EndSignals final : public QObject {
    Q_OBJECT
public:
    /// Made while the application object exists, it reports through the
    /// event loop at once; made before it, from reportThroughEventLoop().
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    /// How long the program has, from the first end signal, to end its own
    /// way before the watchdog ends it: room for a healthy ending, whose
    /// ports may each wait up to two seconds for their last bytes.
    static constexpr std::chrono::milliseconds DefaultGracePeriod{5000};

    /// False when the handlers could not be installed.
    [[nodiscard]] bool installed() const { return m_installed; }

    /// Reports the end signals through the event loop from now on; one that
    /// came before (during the toolkit's start) is reported as soon as the
    /// loop runs. For an object made before the application object, once
    /// that exists; nothing more when it already reports.
    void reportThroughEventLoop();

    /// Sets the grace period (tests); read when the first signal comes.
    void setGracePeriod(std::chrono::milliseconds grace);

signals:
    /// The first end signal, from the event loop (once per run).
    void endRequested(int signalNumber);

private:
    void readPipe();
    void watch();

    QSocketNotifier* m_notifier = nullptr;
    int m_pipeRead = -1;
    bool m_installed = false;
    bool m_reported = false;
    std::atomic<bool> m_quit{false};
    int m_watchRead = -1;
    int m_watchWrite = -1;
    /// The end signals, blocked on the thread that made this object, read
    /// by the watchdog.
    int m_signalFd = -1;
    bool m_blocked = false;
    std::thread m_watchdog;
};

}  // namespace platform
