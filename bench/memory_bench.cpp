// What a full log costs in memory: the peak resident memory of a program
// that opens the out-of-state main window on a log, changes band ten times,
// reads the log again ten times, deletes a contact and opens the rate
// graph, with a log of 11,000 contacts beside the same on an empty log.
// Each run is a process of its own (this program started again with
// --scenario), so that one run's peak is not another's.
// Target: the full log adds at most 6 MB to the empty log's peak.

#include "app/out_of_state_window.h"
#include "app/app_state.h"
#include "log/contact_log.h"
#include "reports/activity_graph_window.h"

#include "bench_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

// A value of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when not found.
long statusKb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The child's work: the operator's day on the log at logFile.
int runScenario(int argc, char** argv, const QString& logFile)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench_support::BenchProgram fixture;
    app::AppState& state = fixture.state;
    if (!QFile::copy(logFile, fixture.path(QStringLiteral("log.txt"))))
        return 2;
    app::MainWindowServices none;
    OutOfStateWindow window(state, none);
    window.onLoad();
    window.show();
    QApplication::processEvents();
    for (std::size_t k = 0; k < 10; ++k) {
        window.bandItems[(k + 1) % window.bandItems.size()]->trigger();
        QApplication::processEvents();
    }
    for (int k = 0; k < 10; ++k) {
        window.reloadLog();
        QApplication::processEvents();
    }
    if (state.log.contacts.contactCount() > 0) {
        (void)contactlog::deleteContact(state.log.contacts, 1, fixture.path(QStringLiteral("log.txt")));
        window.reloadLog();
        QApplication::processEvents();
    }
    ActivityGraphWindow graph(state, &window);
    graph.onLoad();
    graph.show();
    QApplication::processEvents();
    std::printf("%ld %ld %d\n", statusKb("VmHWM"), statusKb("VmRSS"), state.log.contacts.contactCount());
    return 0;
}

struct Peak {
    double peakMB = 0;
    double residentMB = 0;
    bool ok = false;
};

Peak measure(int contacts)
{
    QTemporaryDir dir;
    const QString logFile = dir.filePath(QStringLiteral("log.txt"));
    QFile f(logFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(bench_support::weekendLogFile(contacts)) < 0)
        return {};
    f.close();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scenario"), logFile});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 3 || figures[2].toInt() < contacts - 1)
        return {};
    return {figures[0].toDouble() / 1024, figures[1].toDouble() / 1024, true};
}

void BM_PeakResidentMemory(benchmark::State& bench)
{
    Peak empty;
    Peak full;
    for (auto _ : bench) {
        empty = measure(0);
        full = measure(contactlog::ContactLog::MaxContacts);
        if (!empty.ok || !full.ok)
            return bench.SkipWithError("a run did not finish");
    }
    bench.counters["empty_peak_MB"] = empty.peakMB;
    bench.counters["full_peak_MB"] = full.peakMB;
    bench.counters["added_peak_MB"] = full.peakMB - empty.peakMB;
    bench.counters["empty_end_MB"] = empty.residentMB;
    bench.counters["full_end_MB"] = full.residentMB;
}
BENCHMARK(BM_PeakResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--scenario") == 0)
        return runScenario(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
