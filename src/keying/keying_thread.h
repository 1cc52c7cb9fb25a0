#pragma once
// The keying thread: keys the send buffer's characters on a serial or
// parallel line, one after another on one timeline, on a thread of its own,
// so that the window's thread never waits on the keying and the keying
// never waits on the window.
//
// The window's thread owns the windows, the meaning of the buffer and the
// log; it hands this thread the settings (speed, word space, timing
// method) and the line, starts a run when there is text, and reads back
// what was done through the reporter, which hands the reports to the
// window's thread (KeyingReports):
//   CharacterKeyed  a character's elements are keyed and the line is up
//                   (the mirror on the dialog line follows);
//   LogStep         a "!" was reached (the contact is logged there);
//   LineFailed      a line change failed: the message was stopped (the
//                   buffer emptied, the line dropped), with the reason;
//   LineLetGo       a line handed over by setLine took the place of the one
//                   before, which this thread will not touch again (the
//                   window may close a port it gave up);
//   Drained         the buffer was found empty once the last character's
//                   gap had passed: the run is over, the line up.
// Every report carries the number of its run, so a report that a later
// run has overtaken can be told apart.
//
// A character is taken from the buffer only when its first element is due,
// once the character before has ended with its closing gap. Esc and the like
// only empty the buffer: the character being keyed is finished, and nothing
// after it; a new message put in the buffer meanwhile starts at that
// boundary, with nothing of the old one. Settings and a new line are taken
// at the same boundary, so a character is keyed whole with one speed, one
// method and one line, whichever the method: each element is bounded by
// its own end on the clock (morse_engine.h).
//
// dropLine() is for the window's thread before it
// closes or reopens the port the line is on, or lets another keyer have
// the transmitter: the character being keyed is given up at once with the
// line up, the run ends, and the line is let go; it waits (bounded) until
// this thread no longer touches the line. It and the end of the program
// asked for by a signal wake the thread's waits at once; between them the
// thread sleeps until its next edge.
//
// The thread starts with the first run and is ended (and joined) by end()
// or the destructor. It asks for a real-time scheduling class for every
// method (each sleeps between its edges), and runs without one when the
// system refuses it.
//
// So that it keys as closely to the clock as the machine lets any thread,
// nothing between two of its edges, nor between a gap's end and the next
// character's first edge, waits on the window's thread or on the memory
// system: the locks it shares with the window's thread lend its priority
// to their holder (platform::PiMutex), it asks for no memory while it keys
// (the unit texts are made once, a character is taken from the buffer
// without copying it, the reporter must hand a report over without asking
// for any: see KeyingReports), and its stack is touched and locked in
// memory before its first character.
//
// Collaborations
//   - The CW window owns it (keying/cw_window_sending.cpp) and feeds it,
//     as code practice's Send does (keying/code_practice_window.cpp): the
//     window's thread puts text in the shared send buffer (SendBuffer,
//     app/send_buffer.h, part of the keying state AppState holds) and
//     gets the reports back through KeyingReports, so no window ever waits
//     on the keying.
//   - The CW window hands over a number typed into a keying box (port,
//     speed, word space, Loop Delay, parallel address) only once it is
//     whole (the box left, Enter, the window left), so no character is
//     keyed by half a number. It closes or reopens the CW port only once
//     dropLine() has returned true; the program's ending joins the thread
//     (end(), from the CW keyer's release and unload).
//   - The end signals (platform/end_signals.h): before every key-down edge
//     the engine looks at the pending set, then at the flag
//     (platform::endSignalled), so no key-down goes out once an end signal
//     was sent, not even when the process was stopped and continued and
//     this thread runs first. Between edges it sleeps on a timer, watching
//     the end's wake event and its own abort event (raised by dropLine and
//     end) beside it, so it wakes for its edges and its stops only.
//
// Locks
//   Every lock shared with the window's thread is a platform::PiMutex: the
//   send buffer's, this thread's run state and settings (m_mutex), its line
//   (m_lineMutex), the reports' (KeyingReports), and the parallel port's
//   (platform::ParallelPort, taken as a line writes its control register).
//   The one order in which two are held together: the line lock first, then
//   m_mutex (taking a new line), or then the parallel port's (keying on it).
//   The buffer's and the reports' locks are taken alone, never with another
//   held; dropLine() takes m_mutex and lets it go before it waits for the
//   line lock. No lock is held across a report: a report's handler on the
//   window's thread may take any of them.

#include "keying/morse_engine.h"
#include "app/send_buffer.h"
#include "platform/pi_mutex.h"
#include "platform/wake_event.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace keying {

class KeyingThread {
public:
    struct Settings {
        UnitTiming timing;
        int wordSpace = 0;
    };
    struct Report {
        enum class Kind { CharacterKeyed, LogStep, LineFailed, LineLetGo, Drained };
        Kind kind = Kind::Drained;
        QChar character;
        QString why;  ///< LineFailed: the line layer's reason
        std::uint64_t run = 0;
    };
    /// Called on the keying thread, between edges: must only hand the
    /// report over, without waiting on the window's thread or asking for
    /// memory (KeyingReports::post).
    using Reporter = std::function<void(const Report&)>;
    /// The thread's name, as the system shows it.
    static constexpr const char* ThreadName = "cw keying";

    /// endFlag: the end of the program (the signal handlers' flag unless a
    /// test hands in its own).
    KeyingThread(SendBuffer& buffer, Reporter reporter, const KeyClock& clock = monotonicKeyClock(),
                 const std::atomic<bool>* endFlag = nullptr);
    ~KeyingThread();
    KeyingThread(const KeyingThread&) = delete;
    KeyingThread& operator=(const KeyingThread&) = delete;

    /// The settings of the next character. A timing is taken only whole:
    /// the Loop method without its calibrated count (0 until the first
    /// calibration) is none, and the method in use goes on with the new
    /// speed until the count comes.
    void setSettings(const Settings& settings);
    /// The line of the next character (null: characters are timed only).
    /// Taken at the next character boundary, so a character in progress
    /// ends on the line it began on; if that line fails meanwhile, the
    /// character is keyed again, whole, on this one. The line it replaces
    /// is let go then (LineLetGo).
    void setLine(std::unique_ptr<KeyLine> line);
    /// Gives up the character in progress with the line up, ends the run
    /// and lets the line go. Returns once this thread no longer touches the
    /// line, or false if it did not within bound (the caller must then leave
    /// the port open).
    bool dropLine(std::chrono::milliseconds bound = std::chrono::milliseconds(1000));

    /// Starts keying the buffer when no run is going on; returns the
    /// number of the run that keys it (the running one, or a new one).
    std::uint64_t start();
    /// A run is going on (until its Drained report is made).
    [[nodiscard]] bool running() const;
    /// Ends the thread: the character in progress is given up with the line
    /// up, and the thread is joined. start() afterwards starts it again.
    void end();

private:
    void body();
    void keyRun(std::uint64_t run);
    /// Keys one character up to its closing gap on the line, taking a line
    /// handed over first; why is the reason of a line that failed.
    MorseEngine::Outcome keyCharacter(const QString& units, const UnitTiming& timing, bool& lineLetGo,
                                      QString& why);
    /// Takes the line handed over by setLine, if any (line mutex held);
    /// true when it did.
    bool takeNewLine();

    SendBuffer& m_buffer;
    Reporter m_reporter;
    const std::atomic<bool>* m_endFlag;
    std::atomic<bool> m_abort{false};
    /// Raised with m_abort (under m_mutex), so that a wait wakes for it.
    platform::WakeEvent m_abortWake;
    MorseEngine m_engine;

    mutable platform::PiMutex m_mutex;  ///< the run state and the settings
    std::condition_variable_any m_wake;
    bool m_quit = false;
    bool m_running = false;
    bool m_runRequested = false;
    std::uint64_t m_run = 0;
    Settings m_settings;
    std::unique_ptr<KeyLine> m_newLine;
    bool m_lineChanged = false;

    /// Held by this thread while it keys on the line; the window's thread
    /// takes it to let the line go.
    platform::PiMutex m_lineMutex;
    std::unique_ptr<KeyLine> m_line;

    std::thread m_thread;
};

}  // namespace keying
