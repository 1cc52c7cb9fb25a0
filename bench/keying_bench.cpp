// CW keyed by the keying thread, through the CW window's own path (F1, the
// sender, the keying thread, the CW port the window opens itself, the main
// window's dialog line mirroring the text still to go), while the window's
// thread runs its event loop as the program's does. For each method
// ("Timer", "Sleep", and "Loop" with the count the window calibrated on a
// quiet machine) at 20 and 40 WPM it reports:
//  - the element edges' error: each edge of the message against the ideal
//    schedule of the whole message, counted from its first edge (p99 and
//    worst), and each element's and gap's length against its ideal length
//    (the element error: p50, p99 and worst);
//  - the CPU time the program takes per second of keying;
//  - the window's answer time: how long an event posted to the window's
//    thread waits before it runs, sampled every few milliseconds while the
//    message is keyed (p99 and worst);
//  - how often the keying thread wakes per second keyed (its context
//    switches), beside how often the line changes.
// The line is a pty's RTS line whose modem ioctl is replaced by a
// time-stamping recorder.
//
// Beside it, on the same machine and the same kind of line, a plain keyer:
// a thread that sleeps to each edge's absolute deadline (clock_nanosleep,
// TIMER_ABSTIME) and sets the line, nothing else, with the keying thread's
// timer slack and real-time class. It is the floor the keying thread is
// measured against. It keys the same message at the same time as the
// keying thread, half a unit behind it, so that both meet the same machine
// in the same seconds: its figures come beside the thread's (bare_*), with
// the thread's element error p99 over its own (p99_element_vs_bare).
// BM_AbsoluteDeadlineSleeper runs it alone on a quiet machine.
//
// Each runs on a quiet machine (load:0) and beside a CPU load of its own
// (load:1): a thread per core spinning in the ordinary class, so that every
// core is busy and the window's thread is preempted as on a machine that
// builds beside the logger, wherever the benchmark runs. The label says
// which scheduling class each keyer got (a system may refuse the real-time
// class to an unprivileged user) and the load; loadavg_1min is the
// machine's load average at the end.
// Targets: CPU under 0.1 of a core (the program's, the keying thread's
// shown apart) and within a few times the plain keyer's; edge error p99
// under 0.5 ms and worst under 1 ms on a quiet machine; under the load, the
// element error p99 at most 1.2 times the plain keyer's; wake-ups about as
// many as line changes; answer time under 20 ms at every sample.

#include "../tests/support/modem_line_shim.h"

#include "keying_bench_support.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace keying_bench;

const QString Message = QStringLiteral("CQ TEST N6ABC");

/// The method of a run: 0 Timer, 1 Sleep, 2 Loop.
keying::TimingMethod methodOf(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 1: return keying::TimingMethod::Sleep;
    case 2: return keying::TimingMethod::Loop;
    default: return keying::TimingMethod::Timer;
    }
}

void BM_KeyingThread(benchmark::State& state)
{
    const double wpm = static_cast<double>(state.range(1));
    Pty pty;
    CwWindowPath path;
    BareLine bareLine;
    if (pty.slave.isEmpty() || bareLine.fd < 0 || !path.open(pty.slave)) {
        state.SkipWithError("no pty or no program folder");
        return;
    }
    CwWindow& cw = *path.window;
    // Loop is chosen before the load starts: the window calibrates its count
    // on a quiet machine, as an operator does once.
    switch (methodOf(state)) {
    case keying::TimingMethod::Timer: cw.optTimer->click(); break;
    case keying::TimingMethod::Sleep: cw.optSleep->click(); break;
    case keying::TimingMethod::Loop: cw.optLoop->click(); break;
    }
    cw.speedBox->setText(QString::number(wpm));
    cw.messageBoxesF1ToF9[0]->setText(Message);
    const int& sending = path.program.state.keying.CWSendingFlag;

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

    CpuLoad load(state.range(2) != 0);
    KeyedFigures figures(Message, wpm);
    KeyedFigures bare(Message, wpm);
    std::string keyingClass = "not running";
    std::string bareClass = "not running";
    double cpuNs = 0;
    const double unitNs = 1e6 * keying::unitMs(wpm);
    for (auto _ : state) {
        startWatching(wpm);
        const std::int64_t cpu0 = processCpuNs();
        const double loadCpu0 = load.cpuNs();
        const double threadCpu0 = keyingThreadCpuNs();
        const double switches0 = keyingThreadSwitches();
        // Probes posted before the message (the pause above held the event
        // loop) are no answer time of the window while it keys.
        QCoreApplication::processEvents();
        const std::int64_t t0 = platform::monotonicNs();
        // The plain keyer keys the same message in the same seconds, half a
        // unit behind, so that no edge of one meets an edge of the other.
        PlainKeyer plain(Message, bareLine.fd, wpm, t0 + static_cast<std::int64_t>(unitNs / 2));
        probing = true;
        int f1 = 112;
        cw.sendCwMessage(f1);
        // The program's event loop while the message goes out: asleep until
        // an event comes (the probe's, the keying thread's reports).
        while (sending != 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        probing = false;
        const auto keyedNs = static_cast<double>(platform::monotonicNs() - t0);
        // The program's own share: the plain keyer's and the load's apart.
        const double threadCpu = keyingThreadCpuNs() - threadCpu0;
        const double switches = keyingThreadSwitches() - switches0;
        plain.join();
        cpuNs += static_cast<double>(processCpuNs() - cpu0) - (load.cpuNs() - loadCpu0) - plain.cpuNs();
        // The class the thread keeps from one run to the next.
        keyingClass = schedulingClassOf(keyingThreadId());
        bareClass = plain.schedulingClass();
        const std::vector<modem_line_shim::Call> calls = stopWatching();
        if (!figures.addMessage(rtsEdges(calls, -1, bareLine.fd), keyedNs, threadCpu, switches)) {
            state.SkipWithError("edge count differs from the schedule");
            return;
        }
        if (!bare.addMessage(rtsEdges(calls, bareLine.fd), plain.keyedNs(), plain.cpuNs(), plain.switches())) {
            state.SkipWithError("the plain keyer's edge count differs from the schedule");
            return;
        }
    }
    probe.stop();
    figures.report(state);
    bare.report(state, "bare_");
    const double bareP99 = percentile(bare.elementMs, 0.99);
    state.counters["p99_element_vs_bare"] = bareP99 > 0 ? percentile(figures.elementMs, 0.99) / bareP99 : 0;
    // The whole program's share (the event loop and this benchmark's probe
    // events included), beside the keying thread's alone.
    state.counters["cpu_per_keyed_s"] = figures.keyedNs > 0 ? cpuNs / figures.keyedNs : 0;
    state.counters["answers"] = static_cast<double>(answerMs.size());
    state.counters["p99_answer_ms"] = percentile(answerMs, 0.99);
    state.counters["worst_answer_ms"] = worst(answerMs);
    state.counters["load_threads"] = load.threads();
    state.counters["loadavg_1min"] = loadAverage();
    state.SetLabel("keying thread " + keyingClass + ", plain keyer " + bareClass + ", " + load.text());
}

/// The plain keyer alone, message after message, on a quiet machine.
void BM_AbsoluteDeadlineSleeper(benchmark::State& state)
{
    const double wpm = static_cast<double>(state.range(0));
    BareLine line;
    if (line.fd < 0) {
        state.SkipWithError("no pty");
        return;
    }
    KeyedFigures figures(Message, wpm);
    std::string bareClass = "not running";
    for (auto _ : state) {
        startWatching(wpm);
        PlainKeyer plain(Message, line.fd, wpm, platform::monotonicNs());
        plain.join();
        bareClass = plain.schedulingClass();
        if (!figures.addMessage(rtsEdges(stopWatching(), line.fd), plain.keyedNs(), plain.cpuNs(), plain.switches())) {
            state.SkipWithError("edge count differs from the schedule");
            return;
        }
    }
    figures.report(state);
    state.counters["loadavg_1min"] = loadAverage();
    state.SetLabel("plain keyer " + bareClass);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Under the load, more messages: its p99 is of several hundred elements.
    const auto messages = [](int load) { return load ? 12 : 3; };
    for (int load : {0, 1}) {
        for (int method : {0, 1, 2}) {
            for (int wpm : {20, 40}) {
                benchmark::RegisterBenchmark("BM_KeyingThread", BM_KeyingThread)
                    ->ArgNames({"method", "wpm", "load"})
                    ->Args({method, wpm, load})
                    ->Iterations(messages(load))
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (int wpm : {20, 40}) {
        benchmark::RegisterBenchmark("BM_AbsoluteDeadlineSleeper", BM_AbsoluteDeadlineSleeper)
            ->ArgNames({"wpm"})
            ->Args({wpm})
            ->Iterations(messages(0))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
