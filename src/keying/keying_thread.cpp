#include "keying/keying_thread.h"

#include "keying/morse.h"
#include "platform/end_signals.h"

#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace keying {

namespace {

/// The stack the keying thread's edges use, touched now and locked in
/// memory where the system allows it, so that no edge waits for a page of
/// it to be found (the first edge of a character goes deepest).
[[gnu::noinline]] void touchStack()
{
    constexpr std::size_t Bytes = 64 * 1024;
    volatile unsigned char depth[Bytes];
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
    for (std::size_t at = 0; at < Bytes; at += step)
        depth[at] = 0;
    depth[Bytes - 1] = 0;
    // Refused (a small limit on locked memory), the pages are still there.
    mlock(const_cast<unsigned char*>(depth), Bytes);
}

/// A real-time class, so that its wake-ups at its edges are not queued
/// behind other work: every method sleeps between edges (none counts a loop
/// while it keys), so the class costs the machine nothing but the edges. A
/// system that refuses it keys without it.
void askForRealTimeClass()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 9;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

/// The keying thread's own settings: the end signals go to the window's
/// thread, whose event loop runs the program's ending (this thread is woken
/// by the end's wake event and sees the flag), and its sleeps wake with no
/// slack beyond the clock's own.
void setUpKeyingThread()
{
    sigset_t endSignalSet;
    sigemptyset(&endSignalSet);
    sigaddset(&endSignalSet, SIGTERM);
    sigaddset(&endSignalSet, SIGINT);
    sigaddset(&endSignalSet, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endSignalSet, nullptr);
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // So that an operator's top -H (and the benchmark) can tell it apart.
    pthread_setname_np(pthread_self(), KeyingThread::ThreadName);
    askForRealTimeClass();
    touchStack();
}

}  // namespace

KeyingThread::KeyingThread(SendBuffer& buffer, Reporter reporter, const KeyClock& clock,
                           const std::atomic<bool>* endFlag)
    : m_buffer(buffer),
      m_reporter(std::move(reporter)),
      m_endFlag(endFlag ? endFlag : &platform::endRequestFlag()),
      m_engine(clock, m_endFlag, &m_abort, m_abortWake.fd())
{
    // The unit texts are made here, on the window's thread, not as the
    // first character is keyed.
    (void)characterUnits(QLatin1Char(' '), 0);
}

KeyingThread::~KeyingThread() { end(); }

void KeyingThread::setSettings(const Settings& settings)
{
    std::lock_guard lock(m_mutex);
    const UnitTiming inUse = m_settings.timing;
    m_settings = settings;
    m_settings.timing.wpm = keyingWpm(settings.timing.wpm);
    if (!isWholeTiming(settings.timing)) {
        m_settings.timing.method = inUse.method;
        m_settings.timing.loopsPer60ms = inUse.loopsPer60ms;
    }
}

void KeyingThread::setLine(std::unique_ptr<KeyLine> line)
{
    std::lock_guard lock(m_mutex);
    m_newLine = std::move(line);
    m_lineChanged = true;
}

bool KeyingThread::dropLine(std::chrono::milliseconds bound)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_running) {
            m_abort = true;
            m_abortWake.raise();
        }
        m_newLine.reset();
        m_lineChanged = false;
    }
    // The abort wakes the thread's wait: it lets the line up and leaves it at
    // once; only a line change that hangs in the driver could hold it longer.
    std::unique_lock lineLock(m_lineMutex, std::defer_lock);
    if (!lineLock.try_lock_for(bound))
        return false;
    m_line.reset();
    return true;
}

std::uint64_t KeyingThread::start()
{
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable()) {
        m_quit = false;
        m_thread = std::thread([this] { body(); });
    }
    if (!m_running) {
        m_running = true;
        m_runRequested = true;
        ++m_run;
        m_wake.notify_one();
    }
    return m_run;
}

bool KeyingThread::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

void KeyingThread::end()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_quit = true;
        m_abort = true;
        m_abortWake.raise();
        m_wake.notify_all();
    }
    m_thread.join();
    {
        std::lock_guard lock(m_mutex);
        m_thread = {};
        m_quit = false;
        m_abort = false;
        m_abortWake.clear();
        m_running = false;
        m_runRequested = false;
    }
    std::lock_guard lineLock(m_lineMutex);
    m_line.reset();
}

bool KeyingThread::takeNewLine()
{
    std::lock_guard lock(m_mutex);
    if (!m_lineChanged)
        return false;
    m_line = std::move(m_newLine);
    m_lineChanged = false;
    return true;
}

void KeyingThread::body()
{
    setUpKeyingThread();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_runRequested; });
        if (m_quit)
            break;
        m_runRequested = false;
        const std::uint64_t run = m_run;
        lock.unlock();
        keyRun(run);
        lock.lock();
        m_running = false;
        m_abort = false;
        m_abortWake.clear();
        lock.unlock();
        m_reporter({Report::Kind::Drained, {}, {}, run});
        lock.lock();
    }
}

void KeyingThread::keyRun(std::uint64_t run)
{
    const auto ending = [this] { return m_endFlag->load(std::memory_order_relaxed); };
    for (;;) {
        if (ending()) {
            // Nothing more is keyed once the program is ending.
            m_buffer.clear();
            break;
        }
        if (m_abort.load(std::memory_order_relaxed))
            break;
        // The character before ends with its closing gap; only then is the
        // next one due, and taken. What empties the buffer meanwhile (Esc,
        // another message, closing) leaves nothing of the old text to key; a
        // character typed meanwhile goes out on the message's timeline.
        if (m_engine.finishCharacter() != MorseEngine::Outcome::Keyed)
            continue;  // the end or the abort, seen at the top
        const std::optional<QChar> c = m_buffer.takeFirstToKey();
        if (!c)
            break;
        if (*c == QLatin1Char('!')) {
            // Keys nothing and takes no time; the window logs the contact.
            m_reporter({Report::Kind::LogStep, *c, {}, run});
            m_reporter({Report::Kind::CharacterKeyed, *c, {}, run});
            continue;
        }
        Settings settings;
        {
            std::lock_guard lock(m_mutex);
            settings = m_settings;
        }
        bool lineLetGo = false;
        QString why;
        const MorseEngine::Outcome outcome =
            keyCharacter(characterUnits(*c, settings.wordSpace), settings.timing, lineLetGo, why);
        if (lineLetGo)
            m_reporter({Report::Kind::LineLetGo, *c, {}, run});
        if (outcome == MorseEngine::Outcome::LineFailed) {
            m_buffer.clear();
            m_reporter({Report::Kind::LineFailed, *c, why, run});
            break;
        }
        if (outcome == MorseEngine::Outcome::Stopped)
            continue;  // the end or the abort, seen at the top
        m_reporter({Report::Kind::CharacterKeyed, *c, {}, run});
    }
    // A line handed over after the last character is taken with the run's
    // end, so that the one before is let go now, not with the next message.
    bool lineLetGo = false;
    {
        std::lock_guard lineLock(m_lineMutex);
        lineLetGo = takeNewLine();
    }
    if (lineLetGo)
        m_reporter({Report::Kind::LineLetGo, {}, {}, run});
    // The next run is a message of its own, on a timeline of its own.
    m_engine.resetTimeline();
}

MorseEngine::Outcome KeyingThread::keyCharacter(const QString& units, const UnitTiming& timing, bool& lineLetGo,
                                                QString& why)
{
    std::lock_guard lineLock(m_lineMutex);
    lineLetGo = takeNewLine();
    for (;;) {
        const MorseEngine::Outcome outcome = m_engine.keyToGap(units, timing, m_line.get());
        if (outcome != MorseEngine::Outcome::LineFailed)
            return outcome;
        // The engine has let the line up as far as it could; a line that
        // failed keys nothing more.
        why = m_line->failureText();
        m_line.reset();
        // A line handed over meanwhile (the operator moved to another port
        // as this one failed): the character is keyed again, whole, on it.
        if (!takeNewLine())
            return outcome;
        lineLetGo = true;
    }
}

}  // namespace keying
