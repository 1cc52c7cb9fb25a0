#include "platform/end_signals.h"

#include "platform/line_recorder.h"
#include "platform/line_release.h"
#include "platform/wake_event.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> EndSignalNumbers{SIGTERM, SIGINT, SIGHUP};

// Lock-free, so a handler may store to it.
std::atomic<bool> requestFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> pipeWrite{-1};
std::atomic<int> watchdogWrite{-1};
// Made before main(), so it is there before any handler is installed;
// never cleared, as the flag is never cleared, and never closed: the
// handlers stay to the process's end, and a descriptor closed under them
// could be another file's by then.
const WakeEvent& endWake = *new WakeEvent;

// The grace period, and the moment it runs out for the first end signal
// (0 until one came): process-wide, as the handler reads them.
std::atomic<std::int64_t> graceNs{std::chrono::nanoseconds(EndSignals::DefaultGracePeriod).count()};
std::atomic<std::int64_t> graceEndsNs{0};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

// The end the signal would have brought had the program never caught it,
// with every line it holds let up first and a word for the operator's
// terminal or the service's journal.
[[noreturn]] void endNow(int signalNumber)
{
    platform::releaseRegisteredLines(Lines::All);
    static constexpr char Words[] =
        "zqplog: the program did not end after an end signal; its key and PTT lines were let up and it was ended.\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, Words, sizeof Words - 1);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber);
}

// One end signal taken, by the watchdog from its signal descriptor or by
// the handler on a thread that does not block the signals: the flag and the
// wake event first, then the grace period, then the event loop's pipe and
// the watchdog's. Only atomics and write(), so a handler may run it.
//
// A desktop ends its programs with more than one signal at once (a logout
// sends SIGTERM and SIGHUP together), so every signal after the first only
// asks again: the ending the first began goes on, its backup written whole.
// Only a signal that comes once that ending has had its grace period ends
// the program at once; the watchdog does the same at that moment, but it
// stands down before the program's last steps.
void takeEndSignal(int signalNumber)
{
    requestFlag.store(true);
    endWake.raise();
    const std::int64_t now = monotonicNs();
    int none = 0;
    if (firstSignal.compare_exchange_strong(none, signalNumber)) {
        graceEndsNs.store(now + graceNs.load());
    } else if (const std::int64_t ends = graceEndsNs.load(); ends != 0 && now >= ends) {
        endNow(signalNumber);
    }
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request: a lost byte loses nothing.
    for (const std::atomic<int>* end : {&pipeWrite, &watchdogWrite}) {
        const int fd = end->load(std::memory_order_relaxed);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
        }
    }
}

extern "C" void onEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    takeEndSignal(signalNumber);
    errno = savedErrno;
}

sigset_t endSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : EndSignalNumbers)
        sigaddset(&set, number);
    return set;
}

}  // namespace

void ignoreBrokenPipes()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

const std::atomic<bool>& endRequestFlag() { return requestFlag; }

int endRequestWakeFd() { return endWake.fd(); }

bool endSignalPending()
{
    // The set holds the signals pending for this thread or the process that
    // this thread blocks.
    sigset_t pending;
    if (sigpending(&pending) != 0)
        return false;
    return std::any_of(EndSignalNumbers.begin(), EndSignalNumbers.end(),
                       [&pending](int number) { return sigismember(&pending, number) == 1; });
}

bool endSignalled()
{
    // The pending set first, then the flag: the watchdog sets the flag before
    // it takes a signal off the set, so one of the two shows a signal sent
    // before this call, whenever the watchdog takes it.
    if (endSignalPending())
        return true;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return requestFlag.load();
}

EndSignals::EndSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    int watchFds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    if (::pipe2(watchFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    m_watchRead = watchFds[0];
    m_watchWrite = watchFds[1];
    // The end signals blocked on this thread, and so on every thread made
    // from it (main() makes this object before any other thread): they stay
    // pending until the watchdog takes them from its descriptor, having set
    // the flag first, so that a thread which looks at both (the keying
    // thread, before each key-down) never finds a signal between the two. A
    // handler would take it off the pending set before it runs, and a thread
    // held up meanwhile (a process stopped and continued) would see neither.
    const sigset_t endSet = endSignalSet();
    m_signalFd = ::signalfd(-1, &endSet, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_signalFd >= 0)
        m_blocked = pthread_sigmask(SIG_BLOCK, &endSet, nullptr) == 0;
    // Every signal blocked in the watchdog, so that no handler ever runs on
    // it: it waits in poll() and nothing else.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    m_watchdog = std::thread([this] { watch(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    watchdogWrite.store(m_watchWrite);

    pipeWrite.store(fds[1]);
    m_pipeRead = fds[0];

    struct sigaction action {};
    action.sa_handler = onEndSignal;
    // For a thread that does not block the end signals (one made before this
    // object). One handler at a time on a thread: the first signal's grace is
    // set before the next is weighed against it.
    sigemptyset(&action.sa_mask);
    for (int number : EndSignalNumbers)
        sigaddset(&action.sa_mask, number);
    // Restarted system calls, so that no file write of the program fails
    // because a signal came. The keying thread blocks these signals; it
    // wakes on the end's wake event instead.
    action.sa_flags = SA_RESTART;
    for (int number : EndSignalNumbers)
        sigaction(number, &action, nullptr);
    m_installed = true;
    if (QCoreApplication::instance())
        reportThroughEventLoop();
}

void EndSignals::reportThroughEventLoop()
{
    if (m_notifier || m_pipeRead < 0)
        return;
    // A byte a signal wrote before now is still in the pipe: the notifier
    // reports it once the event loop runs.
    m_notifier = new QSocketNotifier(m_pipeRead, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignals::readPipe);
}

EndSignals::~EndSignals()
{
    // The handlers stay: the program is ending, and a signal now must not
    // cut its last steps short (see onEndSignal). They only set the flag
    // once the pipes are gone.
    const int writeEnd = pipeWrite.exchange(-1);
    watchdogWrite.store(-1);
    if (m_watchdog.joinable()) {
        m_quit.store(true);
        const unsigned char wake = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_watchWrite, &wake, 1);
        m_watchdog.join();
    }
    if (m_watchRead >= 0) {
        ::close(m_watchRead);
        ::close(m_watchWrite);
    }
    if (m_signalFd >= 0)
        ::close(m_signalFd);
    // From now on the handlers take them on this thread, a signal still
    // pending first.
    if (m_blocked) {
        const sigset_t endSet = endSignalSet();
        pthread_sigmask(SIG_UNBLOCK, &endSet, nullptr);
    }
    delete m_notifier;
    m_notifier = nullptr;
    if (m_pipeRead >= 0)
        ::close(m_pipeRead);
    if (writeEnd >= 0)
        ::close(writeEnd);
}

void EndSignals::readPipe()
{
    unsigned char bytes[64];
    int first = 0;
    ssize_t n = 0;
    while ((n = ::read(m_pipeRead, bytes, sizeof bytes)) > 0)
        if (first == 0)
            first = bytes[0];
    if (first == 0 || m_reported)
        return;
    m_reported = true;
    emit endRequested(first);
}

void EndSignals::setGracePeriod(std::chrono::milliseconds grace)
{
    graceNs.store(std::chrono::nanoseconds(grace).count());
}

void EndSignals::watch()
{
    for (;;) {
        int timeoutMs = -1;
        if (const std::int64_t ends = graceEndsNs.load(); ends != 0) {
            const std::int64_t leftNs = ends - monotonicNs();
            if (leftNs <= 0)
                endNow(firstSignal.load());
            timeoutMs = static_cast<int>(std::min<std::int64_t>((leftNs + 999'999) / 1'000'000, 60'000));
        }
        std::array<pollfd, 2> p{{{m_watchRead, POLLIN, 0}, {m_signalFd, POLLIN, 0}}};
        const int ready = ::poll(p.data(), m_signalFd >= 0 ? 2 : 1, timeoutMs);
        if (m_quit.load())
            return;
        if (ready <= 0)
            continue;
        if ((p[1].revents & POLLIN) != 0) {
            // The flag before the signal leaves the pending set (see the
            // constructor and endSignalled).
            requestFlag.store(true);
            endWake.raise();
            signalfd_siginfo taken[4];
            const ssize_t got = ::read(m_signalFd, taken, sizeof taken);
            for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof taken[0]); ++i)
                takeEndSignal(static_cast<int>(taken[i].ssi_signo));
        }
        if ((p[0].revents & POLLIN) == 0)
            continue;
        unsigned char bytes[64];
        const ssize_t n = ::read(m_watchRead, bytes, sizeof bytes);
        // Every key and PTT line goes up now, whatever the main thread is
        // doing (a voice message's PTT is let down by the window's thread,
        // which may be held in a file); the main thread then has the grace
        // period to end its own way.
        if (std::any_of(bytes, bytes + std::max<ssize_t>(n, 0), [](unsigned char b) { return b != 0; }))
            releaseRegisteredLines(Lines::Keying);
    }
}

}  // namespace platform
