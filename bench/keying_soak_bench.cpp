// A long run of CW through the CW window's own path (F1, the sender, the
// keying thread, the CW port on a pty whose RTS the modem-line shim
// records), message after message for ZQP_SOAK_MINUTES minutes (10 unless
// set) at 35 WPM, with every core busy (a spinning thread per core) unless
// ZQP_SOAK_LOAD is 0. In the same seconds a plain keyer of the keying
// thread's class and priority keys the same messages on a pty of its own,
// so that what the machine does to any thread of that class shows beside
// what the program does to its own.
//
// Every mark (key-down element) of both is measured against its ideal
// length. A mark of the keying thread off by more than 20 ms is looked
// into: a sampler of a higher real-time priority reads, every millisecond,
// the scheduler's figures of the keying thread, the plain keyer and the
// window's thread (state, the kernel function a sleeping thread waits in,
// run time, time waiting for a processor, page faults), and the time the
// mark ran over is put down to what the keying thread did meanwhile:
//  - nothing: the sampler, above every thread of the program, did not
//    look either for most of that time (a processor held up: the machine);
//  - waited for a processor (runnable, not run: the machine);
//  - ran (the program's own work between edges);
//  - slept on a lock, or slept past its deadline (its timer fired late),
//    with the kernel functions it slept in and the processors it was on.
// Each such mark is printed (to stderr) with that account and with whether
// the plain keyer ran over in the same moments.
//
// With ZQP_SOAK_RECORDER=1 the hardware layer's line recorder watches the
// keying as a test does, the window's thread reading what it recorded every
// 5 ms while the message goes out.
//
// Counters: marks and how many were off by more than 20, 50 and 150 ms,
// p99 and worst, for the keying thread and the plain keyer (bare_); the
// keying thread's marks off by more than 20 ms by their account.
// Target: none off by more than 20 ms that the plain keyer was not off by
// in the same moments.

#include "../tests/support/modem_line_shim.h"

#include "keying_bench_support.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace keying_bench;

const QString SoakMessage = QStringLiteral("CQ CQ TEST N6ABC N6ABC TEST 5NN 123 ALAM TU");
constexpr double SoakWpm = 35;
constexpr double OffMs = 20;

/// One look at one thread.
struct Sample {
    std::int64_t ns = 0;
    int who = 0;  ///< the index of the thread among those watched
    char state = '?';
    long minorFaults = 0;
    long majorFaults = 0;
    int cpu = -1;  ///< the processor it last ran on
    std::int64_t runNs = 0;
    std::int64_t waitNs = 0;
    std::array<char, 40> wchan{};
};

/// Reads, every millisecond, the scheduler's figures of the threads it is
/// given, into room made beforehand; from a thread of a real-time priority
/// above the keyers', so that it looks while they are kept waiting.
class ThreadSampler {
public:
    static constexpr std::size_t Room = 200'000;
    explicit ThreadSampler(std::vector<pid_t> tids) : m_tids(std::move(tids))
    {
        m_samples.reserve(Room);
        for (pid_t tid : m_tids) {
            const std::string folder = "/proc/self/task/" + std::to_string(tid) + "/";
            m_files.push_back({::open((folder + "stat").c_str(), O_RDONLY | O_CLOEXEC),
                               ::open((folder + "schedstat").c_str(), O_RDONLY | O_CLOEXEC),
                               ::open((folder + "wchan").c_str(), O_RDONLY | O_CLOEXEC)});
        }
        m_thread = std::thread([this] { run(); });
    }
    ~ThreadSampler()
    {
        m_stop = true;
        m_thread.join();
        for (const Files& f : m_files)
            for (int fd : {f.stat, f.schedstat, f.wchan})
                if (fd >= 0)
                    ::close(fd);
    }
    ThreadSampler(const ThreadSampler&) = delete;
    ThreadSampler& operator=(const ThreadSampler&) = delete;

    /// The samples so far, handed over; the room is made again.
    std::vector<Sample> take()
    {
        std::lock_guard lock(m_mutex);
        std::vector<Sample> out;
        out.reserve(Room);
        out.swap(m_samples);
        return out;
    }

private:
    struct Files {
        int stat, schedstat, wchan;
    };

    static std::string readAll(int fd)
    {
        char buffer[1024];
        const ssize_t n = fd >= 0 ? ::pread(fd, buffer, sizeof buffer - 1, 0) : -1;
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

    Sample look(int who, const Files& f) const
    {
        Sample s;
        s.ns = platform::monotonicNs();
        s.who = who;
        // stat: "tid (name) state ..." with the faults the 10th and 12th
        // field, the processor the 39th.
        const std::string stat = readAll(f.stat);
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size()) {
            std::vector<std::string> fields;  // from the 3rd (the state) on
            std::size_t at = close + 2;
            while (at < stat.size()) {
                const std::size_t end = std::min(stat.find(' ', at), stat.size());
                fields.push_back(stat.substr(at, end - at));
                at = end + 1;
            }
            const auto field = [&fields](std::size_t n) {
                return n >= 3 && n - 3 < fields.size() ? std::atol(fields[n - 3].c_str()) : -1L;
            };
            s.state = fields.empty() || fields[0].empty() ? '?' : fields[0][0];
            s.minorFaults = field(10);
            s.majorFaults = field(12);
            s.cpu = static_cast<int>(field(39));
        }
        long long run = 0;
        long long wait = 0;
        std::sscanf(readAll(f.schedstat).c_str(), "%lld %lld", &run, &wait);
        s.runNs = run;
        s.waitNs = wait;
        const std::string wchan = readAll(f.wchan);
        std::strncpy(s.wchan.data(), wchan.c_str(), s.wchan.size() - 1);
        return s;
    }

    void run()
    {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 19;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        std::int64_t next = platform::monotonicNs();
        while (!m_stop.load()) {
            next += 1'000'000;
            timespec at{static_cast<time_t>(next / 1'000'000'000), static_cast<long>(next % 1'000'000'000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            std::lock_guard lock(m_mutex);
            for (std::size_t i = 0; i < m_files.size() && m_samples.size() < Room; ++i)
                m_samples.push_back(look(static_cast<int>(i), m_files[i]));
        }
    }

    std::vector<pid_t> m_tids;
    std::vector<Files> m_files;
    std::mutex m_mutex;
    std::vector<Sample> m_samples;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

enum Watched { KeyingThread = 0, PlainKeyerThread = 1, WindowThread = 2 };

/// A mark: when it went down and up, and how long it should have lasted.
struct Mark {
    std::int64_t downNs = 0;
    std::int64_t upNs = 0;
    double idealMs = 0;
    [[nodiscard]] double offMs() const { return static_cast<double>(upNs - downNs) / 1e6 - idealMs; }
};

/// The marks of a message keyed with these edges; empty when the edges are
/// not the schedule's.
std::vector<Mark> marksOf(const std::vector<std::int64_t>& edges, const std::vector<int>& ideal, double unitMs)
{
    std::vector<Mark> out;
    if (edges.size() != ideal.size())
        return out;
    for (std::size_t i = 0; i + 1 < edges.size(); i += 2)
        out.push_back({edges[i], edges[i + 1], (ideal[i + 1] - ideal[i]) * unitMs});
    return out;
}

/// What a thread did between fromNs and toNs, from the samples.
struct Account {
    double waitedMs = 0;  ///< runnable, not run
    double ranMs = 0;
    double sleptMs = 0;
    long faults = 0;
    long majorFaults = 0;
    std::string sleptIn;  ///< the kernel functions it slept in, most seen first
    bool sleptOnALock = false;  ///< most of its sleeps were on a lock
    std::string cpus;  ///< the processors it was seen on
    /// The longest time between two of the sampler's looks at it: the
    /// sampler runs above every thread of the program, so a long one is a
    /// processor that ran nothing of this process (the machine).
    double samplerGapMs = 0;
};

Account accountOf(const std::vector<Sample>& samples, int who, std::int64_t fromNs, std::int64_t toNs)
{
    Account a;
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    std::map<std::string, int> sleeps;
    std::vector<int> cpus;
    const Sample* before = nullptr;  // the look before this one
    for (const Sample& s : samples) {
        if (s.who != who)
            continue;
        // Gaps that overlap the span, those around it included (the
        // sampler may not have looked at all within it).
        if (before && s.ns >= fromNs && before->ns <= toNs)
            a.samplerGapMs = std::max(a.samplerGapMs, static_cast<double>(s.ns - before->ns) / 1e6);
        before = &s;
        if (s.ns < fromNs - 1'000'000 || s.ns > toNs + 1'000'000)
            continue;
        if (std::find(cpus.begin(), cpus.end(), s.cpu) == cpus.end())
            cpus.push_back(s.cpu);
        if (!first)
            first = &s;
        last = &s;
        if (s.state == 'S' || s.state == 'D')
            ++sleeps[std::string(1, s.state) + ":" + s.wchan.data()];
    }
    if (!first || first == last)
        return a;
    const double spanMs = static_cast<double>(last->ns - first->ns) / 1e6;
    a.waitedMs = static_cast<double>(last->waitNs - first->waitNs) / 1e6;
    a.ranMs = static_cast<double>(last->runNs - first->runNs) / 1e6;
    a.sleptMs = std::max(0.0, spanMs - a.waitedMs - a.ranMs);
    a.faults = last->minorFaults - first->minorFaults;
    a.majorFaults = last->majorFaults - first->majorFaults;
    std::vector<std::pair<int, std::string>> byCount;
    for (const auto& [where, n] : sleeps)
        byCount.emplace_back(n, where);
    std::sort(byCount.rbegin(), byCount.rend());
    for (const auto& [n, where] : byCount)
        a.sleptIn += where + " x" + std::to_string(n) + " ";
    a.sleptOnALock = !byCount.empty() && byCount.front().second.find("mutex") != std::string::npos;
    for (int cpu : cpus)
        a.cpus += (a.cpus.empty() ? "" : ",") + std::to_string(cpu);
    return a;
}

/// Counts of marks off by more than a few bounds, and their spread.
struct MarkFigures {
    std::vector<double> offMs;
    void add(const std::vector<Mark>& marks)
    {
        for (const Mark& m : marks)
            offMs.push_back(std::abs(m.offMs()));
    }
    [[nodiscard]] double over(double bound) const
    {
        return static_cast<double>(std::count_if(offMs.begin(), offMs.end(), [bound](double v) { return v > bound; }));
    }
    void report(benchmark::State& state, const std::string& prefix) const
    {
        state.counters[prefix + "marks"] = static_cast<double>(offMs.size());
        state.counters[prefix + "off_over_20ms"] = over(20);
        state.counters[prefix + "off_over_50ms"] = over(50);
        state.counters[prefix + "off_over_150ms"] = over(150);
        state.counters[prefix + "p99_off_ms"] = percentile(offMs, 0.99);
        state.counters[prefix + "worst_off_ms"] = worst(offMs);
    }
};

void BM_KeyingSoak(benchmark::State& state)
{
    const keying::TimingMethod method = state.range(0) == 2 ? keying::TimingMethod::Loop
                                        : state.range(0) == 1 ? keying::TimingMethod::Sleep
                                                              : keying::TimingMethod::Timer;
    const double minutes = qEnvironmentVariableIsSet("ZQP_SOAK_MINUTES")
                               ? qEnvironmentVariable("ZQP_SOAK_MINUTES").toDouble()
                               : 10.0;
    const bool loaded = qEnvironmentVariable("ZQP_SOAK_LOAD") != QStringLiteral("0");
    const bool recorded = qEnvironmentVariable("ZQP_SOAK_RECORDER") == QStringLiteral("1");
    Pty pty;
    // Before the window's path, which records as it goes.
    platform::LineRecorder recorder;
    CwWindowPath path;
    if (recorded)
        path.program.state.hardware.setRecorder(&recorder);
    BareLine bareLine;
    if (pty.slave.isEmpty() || bareLine.fd < 0 || !path.open(pty.slave)) {
        state.SkipWithError("no pty or no program folder");
        return;
    }
    CwWindow& cw = *path.window;
    switch (method) {
    case keying::TimingMethod::Timer: cw.optTimer->click(); break;
    case keying::TimingMethod::Sleep: cw.optSleep->click(); break;
    case keying::TimingMethod::Loop: cw.optLoop->click(); break;
    }
    cw.speedBox->setText(QString::number(SoakWpm));
    cw.messageBoxesF1ToF9[0]->setText(SoakMessage);
    const int& sending = path.program.state.keying.CWSendingFlag;
    const std::vector<int> ideal = idealEdgeUnits(SoakMessage);
    const double unitMs = keying::unitMs(SoakWpm);

    // A test watching the keying reads the recorder every few milliseconds.
    QTimer watching;
    watching.setInterval(5);
    std::size_t seen = 0;
    QObject::connect(&watching, &QTimer::timeout, [&] { seen = recorder.events().size(); });
    if (recorded)
        watching.start();
    CpuLoad load(loaded);
    MarkFigures program;
    MarkFigures bare;
    std::map<std::string, double> accounts;
    int messages = 0;
    const std::int64_t soakStart = platform::monotonicNs();
    const auto soakEnd = soakStart + static_cast<std::int64_t>(minutes * 60e9);
    for (auto _ : state) {
        while (platform::monotonicNs() < soakEnd) {
            startWatching(SoakWpm);
            QCoreApplication::processEvents();
            const std::int64_t t0 = platform::monotonicNs();
            PlainKeyer plain(SoakMessage, bareLine.fd, SoakWpm, t0 + static_cast<std::int64_t>(unitMs * 5e5));
            int f1 = 112;
            cw.sendCwMessage(f1);
            // The keying thread runs from the first message on.
            while (plain.threadId() == 0 || keyingThreadId() == 0)
                QCoreApplication::processEvents();
            ThreadSampler sampler({keyingThreadId(), plain.threadId(), static_cast<pid_t>(gettid())});
            while (sending != 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            plain.join();
            const std::vector<Sample> samples = sampler.take();
            const std::vector<modem_line_shim::Call> calls = stopWatching();
            const std::vector<Mark> ours = marksOf(rtsEdges(calls, -1, bareLine.fd), ideal, unitMs);
            const std::vector<Mark> theirs = marksOf(rtsEdges(calls, bareLine.fd), ideal, unitMs);
            if (ours.empty() || theirs.empty()) {
                state.SkipWithError("edge count differs from the schedule");
                return;
            }
            program.add(ours);
            bare.add(theirs);
            ++messages;
            for (const Mark& m : ours) {
                if (std::abs(m.offMs()) <= OffMs)
                    continue;
                // The time it ran over (or, cut short, the time it lasted).
                const std::int64_t idealUp = m.downNs + static_cast<std::int64_t>(m.idealMs * 1e6);
                const std::int64_t from = std::min(idealUp, m.upNs);
                const std::int64_t to = std::max(idealUp, m.upNs);
                const Account a = accountOf(samples, KeyingThread, from, to);
                const Account gui = accountOf(samples, WindowThread, from, to);
                const Account plainAccount = accountOf(samples, PlainKeyerThread, from, to);
                const bool theirsOff = std::any_of(theirs.begin(), theirs.end(), [&](const Mark& t) {
                    return std::abs(t.offMs()) > OffMs && t.downNs < to && t.upNs > from;
                });
                const double spanMs = static_cast<double>(to - from) / 1e6;
                // The sampler not running either comes first: then the
                // figures of that span are not to be had.
                const char* put = a.samplerGapMs >= spanMs / 2 ? "sampler_held_up_too"
                                  : a.waitedMs >= spanMs / 2   ? "waited_for_a_processor"
                                  : a.ranMs >= spanMs / 2      ? "ran"
                                  : a.sleptOnALock             ? "slept_on_a_lock"
                                                               : "slept_past_its_deadline";
                accounts[std::string("over20_") + put] += 1;
                if (theirsOff)
                    accounts["over20_plain_keyer_off_too"] += 1;
                std::fprintf(stderr,
                             "mark at %.1f s: %.1f ms, ideal %.1f: %s: waited %.1f ran %.1f slept %.1f faults %ld/%ld "
                             "[%s] on cpu %s, sampler's longest gap %.1f ms; plain keyer off too: %s (cpu %s); "
                             "window thread: waited %.1f ran %.1f [%s] on cpu %s\n",
                             static_cast<double>(m.downNs - soakStart) / 1e9,
                             static_cast<double>(m.upNs - m.downNs) / 1e6, m.idealMs, put, a.waitedMs, a.ranMs,
                             a.sleptMs, a.faults, a.majorFaults, a.sleptIn.c_str(), a.cpus.c_str(), a.samplerGapMs,
                             theirsOff ? "yes" : "no", plainAccount.cpus.c_str(), gui.waitedMs, gui.ranMs,
                             gui.sleptIn.c_str(), gui.cpus.c_str());
            }
        }
    }
    program.report(state, "");
    bare.report(state, "bare_");
    for (const auto& [name, n] : accounts)
        state.counters[name] = n;
    state.counters["messages"] = messages;
    state.counters["recorded_events"] = static_cast<double>(seen);
    state.counters["loadavg_1min"] = loadAverage();
    state.SetLabel("keying thread " + schedulingClassOf(keyingThreadId()) + ", " + load.text() +
                   (recorded ? ", line recorder read every 5 ms" : ""));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // 0 Timer, 1 Sleep, 2 Loop (the count calibrated before the load).
    for (int method : {0, 2}) {
        benchmark::RegisterBenchmark("BM_KeyingSoak", BM_KeyingSoak)
            ->ArgNames({"method"})
            ->Args({method})
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
