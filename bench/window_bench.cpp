// Logging one contact through the out-of-state window on a full log, with
// "All" listed: the time from the operator's Enter until the entry fields
// are cleared for the next contact and the window is drawn again. The
// contact list is a view of the log, so listing all 11,000 contacts must not
// slow logging down: the run with the last twenty listed is the yardstick.
// Target: < 5 ms per contact. And a band change on the same log, < 20 ms.
//
// Logging one contact against the main before the log's file-safety and
// packed-record work (2e0440b), and the main that had them (5acc9f4),
// Release builds of each, alternated in one run (5 rounds, the order turned
// each round; the machine shared, load average 5.5 to 7 on 8 cores): median
// wall time, and instructions per contact from callgrind (from the Enter to
// the window drawn again).
//                      2e0440b            5acc9f4             now
//   last twenty     4.43 ms  17.1 M    4.21 ms  19.1 M    4.30 ms  16.7 M
//   all listed      5.13 ms  17.3 M    4.62 ms  19.4 M    5.26 ms  16.9 M

#include "app/out_of_state_window.h"
#include "app/app_state.h"
#include "app/contact_list_model.h"
#include "log/contact_log.h"

#include "bench_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char* const Counties[] = {"Alameda", "Amador", "Butte", "Fresno", "Kern", "Marin", "Napa", "Yolo"};

QByteArray logOf(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        contactlog::ContactRecord r = bench_support::benchContact(i);
        r.LogCountyRcvd = QString::fromLatin1(Counties[i % 8]);
        bytes += contactlog::formatContactLine(r);
    }
    return bytes;
}

void pressEnter(QWidget* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &release);
}

// Argument 1 lists all contacts, 0 the last twenty (for comparison).
void BM_LogOneContact(benchmark::State& bench)
{
    bench_support::BenchProgram fixture;
    app::AppState& state = fixture.state;
    const QString logPath = fixture.path(QStringLiteral("log.txt"));
    {
        QFile f(logPath);
        if (!f.open(QIODevice::WriteOnly))
            return bench.SkipWithError("cannot write the log");
        f.write(logOf(contactlog::ContactLog::MaxContacts - 1));
    }
    app::MainWindowServices none;
    OutOfStateWindow window(state, none);
    window.onLoad();
    window.show();
    if (bench.range(0) == 1)
        window.cmdList->click();  // "All"

    for (auto _ : bench) {
        window.txtCall->setText(QStringLiteral("K6ZZZ"));
        window.serialReceivedBox->setText(QStringLiteral("123"));
        window.txtSec->setText(QStringLiteral("Alameda"));
        pressEnter(window.txtCall);
        // Whatever the logging left to be drawn is drawn before the clock stops.
        QApplication::processEvents();
        if (!window.txtCall->text().isEmpty() || state.log.contacts.contactCount() != contactlog::ContactLog::MaxContacts)
            return bench.SkipWithError("the contact was not logged");
        bench.PauseTiming();
        // Back to 10,999 contacts for the next round, through the log: a
        // file cut behind its back would be another program's change, which
        // the next append checks the whole file for.
        state.log.contacts.removeLast();
        if (!contactlog::rewriteLog(state.log.contacts, logPath).ok)
            return bench.SkipWithError("cannot write the log");
        window.listRecentContacts();
        // Let the list settle (its delayed layout, then its drawing).
        QApplication::processEvents();
        QApplication::processEvents();
        bench.ResumeTiming();
    }
    bench.counters["rows listed"] = window.contactList().rowCount();
}
BENCHMARK(BM_LogOneContact)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(300);

// A band change from the Band menu on a full log: the preferences saved,
// then the log's totals, lists, rates and score shown afresh (the rig's band
// hand-over runs the same). Target: < 20 ms.
void BM_BandChangeOnFullLog(benchmark::State& bench)
{
    bench_support::BenchProgram fixture;
    {
        QFile f(fixture.path(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(bench_support::weekendLogFile(contactlog::ContactLog::MaxContacts)) < 0)
            return bench.SkipWithError("cannot write the log");
    }
    app::MainWindowServices none;
    OutOfStateWindow window(fixture.state, none);
    window.onLoad();
    window.show();
    QApplication::processEvents();
    std::size_t next = 0;
    for (auto _ : bench) {
        window.bandItems[++next % window.bandItems.size()]->trigger();
        QApplication::processEvents();
    }
    if (fixture.state.log.contacts.contactCount() != contactlog::ContactLog::MaxContacts)
        bench.SkipWithError("the log was not loaded");
}
BENCHMARK(BM_BandChangeOnFullLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runBenchmarks(argc, argv); }
