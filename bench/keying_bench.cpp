// CW keyed by the keying thread, through the CW window's own path (F1, the
// sender, the keying thread, the CW port the window opens itself), while
// the window's thread runs its event loop as the program's does. For each
// method ("Timer", "Sleep") at 20 and 40 WPM it reports:
//  - the element edges' error: each edge of the message against the ideal
//    schedule of the whole message, counted from its first edge (p99 and
//    worst), and each element's and gap's length against its ideal length;
//  - the CPU time the program takes per second of keying;
//  - the window's answer time: how long an event posted to the window's
//    thread waits before it runs, sampled every few milliseconds while the
//    message is keyed (p99 and worst).
// The line is a pty's RTS line whose modem ioctl is replaced by a
// time-stamping recorder.
// Targets: CPU under 0.1 of a core (the program's, the keying thread's
// shown apart); edge error p99 under 0.5 ms and worst
// under 1 ms on a quiet machine; answer time under 20 ms at every sample.

#include "../tests/support/modem_line_shim.h"

#include "app/app_state.h"
#include "keying/cw_window.h"
#include "keying/morse.h"
#include "keying/keying_thread.h"
#include "keying/morse_engine.h"
#include "platform/events.h"
#include "platform/serial_link.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString Message = QStringLiteral("CQ TEST N6ABC");
constexpr int PortNumber = 3;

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
std::vector<int> idealEdgeUnits(const QString& message)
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

keying::TimingMethod methodOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? keying::TimingMethod::Timer : keying::TimingMethod::Sleep;
}

double percentile99(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(static_cast<double>(v.size()) * 0.99)) - 1)];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

/// The CPU time of the keying thread so far, found by its name; 0 when it
/// is not running.
double keyingThreadCpuNs()
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != keying::KeyingThread::ThreadName)
            continue;
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // Past the name in parentheses: utime and stime are the 12th and
        // 13th fields after it, in clock ticks.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        const double ticks = fields[11].toDouble() + fields[12].toDouble();
        return ticks * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return 0;
}

std::int64_t processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

/// The CW window with the program's services around it, keying RTS on the
/// port number the port table points at the pty.
struct CwWindowPath {
    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();
    platform::ScriptedPrompt prompt;
    platform::Beeper beeper{false};
    platform::ManualClock clock;
    platform::FixedScreen screen;
    platform::Registry registry{folder.filePath(QStringLiteral("registry.ini"))};
    platform::Services services{prompt, beeper, clock, screen, registry};
    app::AppState appState{services};
    std::unique_ptr<CwWindow> window;

    bool open(const QString& device)
    {
        if (!folder.isValid())
            return false;
        QDir::setCurrent(folder.path());
        appState.folders.ProgramFolder = folder.path();
        QFile table(QStringLiteral("serialports.txt"));
        if (!table.open(QIODevice::WriteOnly))
            return false;
        table.write(QStringLiteral("%1=%2\n").arg(PortNumber).arg(device).toLocal8Bit());
        table.close();
        window = std::make_unique<CwWindow>(appState, [] { return nullptr; });
        window->onLoad();
        window->keyLineRts->click();  // RTS
        window->serialPortBox->setText(QString::number(PortNumber));
        return true;
    }
    ~CwWindowPath()
    {
        if (window)
            window->releaseLine();
        window.reset();
        QDir::setCurrent(previousFolder);
    }
};

void BM_KeyingThread(benchmark::State& state)
{
    const double wpm = static_cast<double>(state.range(1));
    Pty pty;
    CwWindowPath path;
    if (pty.slave.isEmpty() || !path.open(pty.slave)) {
        state.SkipWithError("no pty or no program folder");
        return;
    }
    CwWindow& cw = *path.window;
    (methodOf(state) == keying::TimingMethod::Timer ? cw.optTimer : cw.OptSleep)->click();
    cw.speedBox->setText(QString::number(wpm));
    cw.messageBoxesF1ToF9[0]->setText(Message);
    const int& sending = path.appState.keying.CWSendingFlag;

    // The window's answer time: an event posted every few milliseconds,
    // stamped when posted, measured when it runs.
    std::vector<double> answerMs;
    bool probing = false;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const std::int64_t posted = platform::monotonicNs();
        QMetaObject::invokeMethod(
            &probe,
            [&, posted] {
                if (probing)
                    answerMs.push_back(static_cast<double>(platform::monotonicNs() - posted) / 1e6);
            },
            Qt::QueuedConnection);
    });
    probe.start();

    const std::vector<int> ideal = idealEdgeUnits(Message);
    const double unitNs = 1e9 * keying::unitMs(wpm) / 1000;
    std::vector<double> errorsMs;
    std::vector<double> elementErrorsMs;
    double cpuNs = 0;
    double threadCpuNs = 0;
    double keyedNs = 0;
    for (auto _ : state) {
        platform::waitMs(static_cast<int>(std::ceil(10 * keying::unitMs(wpm))));
        modem_line_shim::enable(true);
        const std::int64_t cpu0 = processCpuNs();
        const double threadCpu0 = keyingThreadCpuNs();
        // Probes posted before the message (the pause above held the event
        // loop) are no answer time of the window while it keys.
        QCoreApplication::processEvents();
        const std::int64_t t0 = platform::monotonicNs();
        probing = true;
        int f1 = 112;
        cw.FKeyCW(f1);
        // The program's event loop while the message goes out: asleep until
        // an event comes (the probe's, the keying thread's reports).
        while (sending != 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        probing = false;
        keyedNs += static_cast<double>(platform::monotonicNs() - t0);
        cpuNs += static_cast<double>(processCpuNs() - cpu0);
        threadCpuNs += keyingThreadCpuNs() - threadCpu0;
        const auto calls = modem_line_shim::calls();
        modem_line_shim::enable(false);
        // Only the level changes count as edges (the line is set at the
        // first unit of every character, up when it already is).
        std::vector<std::int64_t> edges;
        bool down = false;
        for (const auto& c : calls) {
            if ((c.bits & TIOCM_RTS) && c.set != down) {
                edges.push_back(c.monotonicNs);
                down = c.set;
            }
        }
        if (edges.size() != ideal.size()) {
            state.SkipWithError("edge count differs from the schedule");
            return;
        }
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const double idealNs = static_cast<double>(edges[0]) + ideal[i] * unitNs;
            errorsMs.push_back(std::abs(static_cast<double>(edges[i]) - idealNs) / 1e6);
            if (i > 0) {
                const double lengthNs = static_cast<double>(edges[i] - edges[i - 1]);
                elementErrorsMs.push_back(std::abs(lengthNs - (ideal[i] - ideal[i - 1]) * unitNs) / 1e6);
            }
        }
    }
    probe.stop();
    state.counters["edges"] = static_cast<double>(errorsMs.size());
    state.counters["p99_error_ms"] = percentile99(errorsMs);
    state.counters["worst_error_ms"] = worst(errorsMs);
    state.counters["p99_element_ms"] = percentile99(elementErrorsMs);
    state.counters["worst_element_ms"] = worst(elementErrorsMs);
    // Seconds of CPU per second keyed: the share of one core.
    // The whole program (the event loop and this benchmark's probe events
    // included), and the keying thread alone.
    state.counters["cpu_per_keyed_s"] = keyedNs > 0 ? cpuNs / keyedNs : 0;
    state.counters["keying_cpu_per_keyed_s"] = keyedNs > 0 ? threadCpuNs / keyedNs : 0;
    state.counters["answers"] = static_cast<double>(answerMs.size());
    state.counters["p99_answer_ms"] = percentile99(answerMs);
    state.counters["worst_answer_ms"] = worst(answerMs);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (int method : {0, 1}) {
        for (int wpm : {20, 40}) {
            benchmark::RegisterBenchmark("BM_KeyingThread", BM_KeyingThread)
                ->ArgNames({"sleep", "wpm"})
                ->Args({method, wpm})
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
