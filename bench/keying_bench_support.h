#pragma once
// What the keying benchmarks share: a pty for the program's CW port and one
// for a plain keyer of their own, the CPU load of a spinning thread per
// core, the keying thread found by its name with its CPU time and wake-ups,
// the line changes the modem-line shim recorded, the plain keyer (the floor
// the keying thread is measured against), the figures of keyed edges, and
// the CW window with the main window beside it, keying RTS on the pty.
//
// The benchmark's own source includes tests/support/modem_line_shim.h whole
// before this header, so that its ioctl stands in front of the C library's.

#define MODEM_LINE_SHIM_CONTROLS_ONLY
#include "../tests/support/modem_line_shim.h"

#include "app/app_state.h"
#include "app/out_of_state_window.h"
#include "bench_support.h"
#include "keying/cw_window.h"
#include "keying/keying_thread.h"
#include "keying/morse.h"
#include "keying/morse_engine.h"
#include "platform/events.h"
#include "platform/line_recorder.h"
#include "platform/serial_link.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace keying_bench {

inline constexpr int PortNumber = 3;

/// The pty's program side, kept open while the benchmark runs.
struct Pty {
    int master = -1;
    QString slave;
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};

/// The ideal unit index of every edge of the message, counted from the first.
inline std::vector<int> idealEdgeUnits(const QString& message)
{
    std::vector<int> edges;
    int unit = 0;
    int level = 0;
    for (QChar c : message) {
        for (QChar u : keying::characterUnits(c, 0)) {
            const int want = u == QLatin1Char('1') ? 1 : 0;
            if (want != level)
                edges.push_back(unit);
            level = want;
            ++unit;
        }
    }
    return edges;
}

/// The load beside the keyers: a thread per core spinning in the ordinary
/// class (nice 0) from construction to destruction, none when off.
class CpuLoad {
public:
    explicit CpuLoad(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            m_threads.emplace_back([this] {
                sched_param param{};
                pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
                setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 0);
                pthread_setname_np(pthread_self(), "cpu load");
                volatile std::uint64_t rounds = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    rounds = rounds + 1;
            });
        }
    }
    ~CpuLoad()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

    [[nodiscard]] int threads() const { return static_cast<int>(m_threads.size()); }
    /// The CPU time the load's threads have taken so far, so that the
    /// program's own share can be told apart from it.
    [[nodiscard]] double cpuNs()
    {
        double ns = 0;
        for (std::thread& t : m_threads) {
            clockid_t clock{};
            timespec ts{};
            if (pthread_getcpuclockid(t.native_handle(), &clock) == 0 && clock_gettime(clock, &ts) == 0)
                ns += static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
        }
        return ns;
    }
    /// What the label says of it.
    [[nodiscard]] std::string text() const
    {
        return m_threads.empty() ? std::string("no load")
                                 : std::to_string(m_threads.size()) + " spinning threads (SCHED_OTHER)";
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

/// The scheduling class and priority of thread tid, as the label says it.
inline std::string schedulingClassOf(pid_t tid)
{
    const int policy = sched_getscheduler(tid);
    sched_param param{};
    if (policy < 0 || sched_getparam(tid, &param) != 0)
        return "unknown";
    switch (policy) {
    case SCHED_FIFO: return "SCHED_FIFO " + std::to_string(param.sched_priority);
    case SCHED_RR: return "SCHED_RR " + std::to_string(param.sched_priority);
    case SCHED_OTHER: return "SCHED_OTHER";
    default: return "policy " + std::to_string(policy);
    }
}

/// The 1-minute load average, as uptime shows it.
inline double loadAverage()
{
    double one = 0;
    return getloadavg(&one, 1) == 1 ? one : 0;
}

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(static_cast<double>(v.size()) * p));
    return v[std::min(v.size() - 1, std::max<std::size_t>(rank, 1) - 1)];
}

inline double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

/// The /proc folder of the keying thread, found by its name; empty when it
/// is not running.
inline QString keyingThreadFolder()
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == keying::KeyingThread::ThreadName)
            return tasks.filePath(tid);
    }
    return {};
}

/// The keying thread's id; 0 when it is not running.
inline pid_t keyingThreadId()
{
    const QString folder = keyingThreadFolder();
    return folder.isEmpty() ? 0 : static_cast<pid_t>(folder.section(QLatin1Char('/'), -1).toInt());
}

/// The CPU time of the keying thread so far, in nanoseconds as the
/// scheduler counts it (its run time in schedstat), so that it compares with
/// the plain keyer's own thread clock; the clock ticks of its stat file are
/// 10 ms each, coarser than what the thread takes over a message. 0 when it
/// is not running.
inline double keyingThreadCpuNs()
{
    QFile schedstat(keyingThreadFolder() + QStringLiteral("/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    return schedstat.readAll().split(' ').value(0).toDouble();
}

/// How often the keying thread has been switched out so far (it slept, or
/// was preempted): each is a wake-up to come; 0 when it is not running.
inline double keyingThreadSwitches()
{
    QFile status(keyingThreadFolder() + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    double switches = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
            switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return switches;
}

/// The RTS level changes among the recorded calls made on line (any line
/// but notLine when line is -1), in order.
inline std::vector<std::int64_t> rtsEdges(const std::vector<modem_line_shim::Call>& calls, int line, int notLine = -1)
{
    // Only the level changes count as edges (the line may be set up when it
    // already is).
    std::vector<std::int64_t> edges;
    bool down = false;
    for (const auto& c : calls) {
        if (line >= 0 ? c.fd != line : c.fd == notLine)
            continue;
        if ((c.bits & TIOCM_RTS) && c.set != down) {
            edges.push_back(c.monotonicNs);
            down = c.set;
        }
    }
    return edges;
}

/// Before a message: a pause of ten units, then the lines are watched.
inline void startWatching(double wpm)
{
    platform::waitMs(static_cast<int>(std::ceil(10 * keying::unitMs(wpm))));
    modem_line_shim::enable(true);
}

/// After it: the calls made on the lines meanwhile.
inline std::vector<modem_line_shim::Call> stopWatching()
{
    std::vector<modem_line_shim::Call> calls = modem_line_shim::calls();
    modem_line_shim::enable(false);
    return calls;
}

/// What a keyer is measured by over the messages it keys: each edge against
/// the ideal schedule from the message's first edge, each element's and
/// gap's length against its ideal length, and its thread's CPU time and
/// wake-ups per second keyed, beside the line's changes.
struct KeyedFigures {
    std::vector<int> ideal;
    double unitNs;
    std::vector<double> edgeMs;
    std::vector<double> elementMs;
    double threadCpuNs = 0;
    double threadSwitches = 0;
    double lineChanges = 0;
    double keyedNs = 0;

    KeyedFigures(const QString& message, double wpm)
        : ideal(idealEdgeUnits(message)), unitNs(1e6 * keying::unitMs(wpm))
    {
    }

    /// A message keyed with these edges and what it took; false when the
    /// edges are not the schedule's.
    bool addMessage(const std::vector<std::int64_t>& edges, double messageNs, double cpuNs, double switches)
    {
        keyedNs += messageNs;
        threadCpuNs += cpuNs;
        threadSwitches += switches;
        lineChanges += static_cast<double>(edges.size());
        if (edges.size() != ideal.size())
            return false;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const double idealNs = static_cast<double>(edges[0]) + ideal[i] * unitNs;
            edgeMs.push_back(std::abs(static_cast<double>(edges[i]) - idealNs) / 1e6);
            if (i > 0) {
                const double lengthNs = static_cast<double>(edges[i] - edges[i - 1]);
                elementMs.push_back(std::abs(lengthNs - (ideal[i] - ideal[i - 1]) * unitNs) / 1e6);
            }
        }
        return true;
    }

    /// The figures as counters, their names led by prefix.
    void report(benchmark::State& state, const std::string& prefix = {}) const
    {
        state.counters[prefix + "edges"] = static_cast<double>(edgeMs.size());
        state.counters[prefix + "p50_element_ms"] = percentile(elementMs, 0.5);
        state.counters[prefix + "p99_error_ms"] = percentile(edgeMs, 0.99);
        state.counters[prefix + "worst_error_ms"] = worst(edgeMs);
        state.counters[prefix + "p99_element_ms"] = percentile(elementMs, 0.99);
        state.counters[prefix + "worst_element_ms"] = worst(elementMs);
        // Seconds of CPU per second keyed: the share of one core.
        state.counters[prefix + "keying_cpu_per_keyed_s"] = keyedNs > 0 ? threadCpuNs / keyedNs : 0;
        state.counters[prefix + "wakeups_per_keyed_s"] = keyedNs > 0 ? threadSwitches * 1e9 / keyedNs : 0;
        state.counters[prefix + "line_changes_per_keyed_s"] = keyedNs > 0 ? lineChanges * 1e9 / keyedNs : 0;
    }
};

/// The plain keyer's line: a pty's slave side of its own, opened for it.
struct BareLine {
    Pty pty;
    int fd = pty.slave.isEmpty() ? -1 : ::open(pty.slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ~BareLine()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

/// The plain keyer: sleeps to each edge's absolute deadline and sets the
/// pty's RTS line, on a thread of its own set up as the keying thread is
/// (the same timer slack, the same real-time class when the system grants
/// it), so that the two differ only in how they key. It keys message once,
/// from startNs on, while the caller goes on.
class PlainKeyer {
public:
    PlainKeyer(const QString& message, int line, double wpm, std::int64_t startNs)
    {
        int totalUnits = 0;
        for (QChar c : message)
            totalUnits += static_cast<int>(keying::characterUnits(c, 0).size());
        const std::vector<int> edges = idealEdgeUnits(message);
        m_thread = std::thread([=, this] {
            m_tid = gettid();
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
            sched_param param{};
            param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 9;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            m_schedulingClass = schedulingClassOf(gettid());
            const double unitNs = 1e6 * keying::unitMs(wpm);
            auto sleepTo = [startNs, unitNs](double units) {
                const auto at = startNs + static_cast<std::int64_t>(std::llround(units * unitNs));
                timespec ts{static_cast<time_t>(at / 1'000'000'000), static_cast<long>(at % 1'000'000'000)};
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
                }
            };
            sleepTo(0);
            rusage before{};
            getrusage(RUSAGE_THREAD, &before);
            timespec cpu0{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
            const int rts = TIOCM_RTS;
            bool down = false;
            for (int edge : edges) {
                sleepTo(edge);
                down = !down;
                ioctl(line, down ? TIOCMBIS : TIOCMBIC, &rts);
            }
            sleepTo(totalUnits);
            m_keyedNs = static_cast<double>(platform::monotonicNs() - startNs);
            timespec cpu1{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
            rusage after{};
            getrusage(RUSAGE_THREAD, &after);
            m_cpuNs = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e9 + static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec);
            m_switches =
                static_cast<double>((after.ru_nvcsw + after.ru_nivcsw) - (before.ru_nvcsw + before.ru_nivcsw));
        });
    }
    ~PlainKeyer() { join(); }
    PlainKeyer(const PlainKeyer&) = delete;
    PlainKeyer& operator=(const PlainKeyer&) = delete;

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    /// After join(): what the message took, and the class the thread got.
    [[nodiscard]] double keyedNs() const { return m_keyedNs; }
    [[nodiscard]] double cpuNs() const { return m_cpuNs; }
    [[nodiscard]] double switches() const { return m_switches; }
    [[nodiscard]] const std::string& schedulingClass() const { return m_schedulingClass; }
    /// Its thread's id, once it runs (0 before).
    [[nodiscard]] pid_t threadId() const { return m_tid; }

private:
    std::thread m_thread;
    std::atomic<pid_t> m_tid{0};
    double m_keyedNs = 0;
    double m_cpuNs = 0;
    double m_switches = 0;
    std::string m_schedulingClass = "not running";
};

inline std::int64_t processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

/// The CW window with the program's services around it and the
/// out-of-state main window open beside it (a log of a few hundred
/// contacts), whose dialog line mirrors the text still to be keyed as the
/// program's does; keying RTS on the port number the port table points at
/// the pty.
struct CwWindowPath {
    QString previousFolder = QDir::currentPath();
    bench_support::BenchProgram program;
    app::MainWindowServices none;
    std::unique_ptr<OutOfStateWindow> mainWindow;
    std::unique_ptr<CwWindow> window;

    bool open(const QString& device)
    {
        if (!program.dir.isValid())
            return false;
        QFile table(program.path(QStringLiteral("serialports.txt")));
        if (!table.open(QIODevice::WriteOnly))
            return false;
        table.write(QStringLiteral("%1=%2\n").arg(PortNumber).arg(device).toLocal8Bit());
        table.close();
        QFile log(program.path(QStringLiteral("log.txt")));
        if (!log.open(QIODevice::WriteOnly) || log.write(bench_support::weekendLogFile(300)) < 0)
            return false;
        log.close();
        mainWindow = std::make_unique<OutOfStateWindow>(program.state, none);
        mainWindow->onLoad();
        mainWindow->show();
        window = std::make_unique<CwWindow>(program.state, [this] { return mainWindow.get(); });
        window->onLoad();
        window->keyLineRts->click();  // RTS
        window->serialPortBox->setText(QString::number(PortNumber));
        window->showTextOnMainCheck->setChecked(true);
        return true;
    }
    ~CwWindowPath()
    {
        if (window)
            window->releaseLine();
        window.reset();
        mainWindow.reset();
        QDir::setCurrent(previousFolder);
    }
};

}  // namespace keying_bench
