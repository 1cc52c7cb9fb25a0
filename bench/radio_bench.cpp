// Rig control on the GUI thread. Every answered poll reads the reply and
// hands frequency and mode to the main window; at the fastest poll rate that
// happens ten times a second, between the operator's keystrokes.
// Targets: reply parse and hand-over < 50 us; with the fastest poll rate the
// main window's keystroke latency within 1 ms of the latency without a rig.

#include "bench_support.h"
#include "app/app_state.h"
#include "app/main_window_router.h"
#include "app/out_of_state_window.h"
#include "radio/poll_loop.h"
#include "radio/radio_control.h"
#include "radio/rig_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

/// A loaded out-of-state main window on an empty log in a folder of its own.
struct MainWindowBench : bench_support::BenchProgram {
    app::MainWindowServices none;
    std::unique_ptr<OutOfStateWindow> window;
    std::unique_ptr<app::MainWindowRouter> router;

    explicit MainWindowBench(app::MainWindowServices* with = nullptr)
    {
        QFile::copy(QStringLiteral(ZQP_SOURCE_DIR "/data/BandPlan.txt"), path(QStringLiteral("BandPlan.txt")));
        state.prefs.MyCall = QStringLiteral("W1AW");
        router = std::make_unique<app::MainWindowRouter>();
        window = std::make_unique<OutOfStateWindow>(state, with ? *with : none);
        router->setMainWindow(window.get());
        window->onLoad();
        window->show();
        QApplication::processEvents();
    }
};

// One answered poll of a Kenwood on 20 m CW while the main window is on 20 m
// CW: the reply read into frequency and mode and both handed over (the
// frequency kept for the next contact). Arg 1 also moves the band each time
// (the band menu's own work: preferences saved, list reloaded), for scale.
void BM_ReplyParseAndHandOver(benchmark::State& bench)
{
    MainWindowBench m;
    radio::PollLoop loop;
    loop.setRigType(QStringLiteral("Kenwood"));
    loop.rig.frequencyQuery = QStringLiteral("FA;");
    loop.rig.modeQuery = QStringLiteral("MD;");
    const QByteArray replies[2] = {"FA00014025000;MD3;", "FA00007040000;MD3;"};
    int n = 0;
    for (auto _ : bench) {
        const QByteArray& reply = bench.range(0) == 1 ? replies[n++ % 2] : replies[0];
        const auto outcome = loop.readReplies(reply);
        if (outcome.frequencyRead)
            m.router->followRigFrequency(loop.RigFrequency);
        m.router->followRigMode(loop.RigMode);
    }
    if (m.state.log.RigFrequencyText.isEmpty())
        bench.SkipWithError("nothing was handed over");
}
BENCHMARK(BM_ReplyParseAndHandOver)->ArgName("band change")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// A Kenwood that answers its frequency and mode queries on a pty, on a
/// thread of its own, as fast as the line allows.
class PtyKenwood {
public:
    PtyKenwood()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        // Keep a slave open so that the pty lives while the program reopens it.
        m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        m_thread = std::thread([this] { run(); });
    }
    ~PtyKenwood()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    [[nodiscard]] QString path() const { return m_path; }

private:
    void run()
    {
        QByteArray pending;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                continue;
            pending.append(buf, n);
            qsizetype end;
            QByteArray reply;
            while ((end = pending.indexOf(';')) >= 0) {
                const QByteArray command = pending.left(end + 1);
                pending.remove(0, end + 1);
                if (command == "FA;")
                    reply += "FA00014025000;";
                else if (command == "MD;")
                    reply += "MD3;";
            }
            if (!reply.isEmpty())
                (void)!::write(m_master, reply.constData(), static_cast<size_t>(reply.size()));
        }
    }

    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void postKey(QWidget* target, int key, const QString& text)
{
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// The operator types into the call box while (arg 1) a Kenwood is polled at
// the fastest rate: the time from a key's arrival in the queue until it has
// been handled, the poll ticks due meanwhile included, per key (a letter and
// a Backspace, halved). Arg 0 has no rig. worst_us is the slowest key.
void BM_KeystrokeLatency(benchmark::State& bench)
{
    const bool withRig = bench.range(0) == 1;
    MainWindowBench m;
    PtyKenwood rig;
    std::unique_ptr<radio::RadioControl> radio;
    if (withRig) {
        if (rig.path().isEmpty())
            return bench.SkipWithError("no pty");
        QFile table(m.dir.filePath(QStringLiteral("serialports.txt")));
        if (!table.open(QIODevice::WriteOnly))
            return bench.SkipWithError("cannot write the port table");
        table.write("1=" + rig.path().toLocal8Bit() + "\n");
        table.close();
        radio::RigSettings s;
        s.Baud = QStringLiteral("4800 ");
        s.StopBits = QStringLiteral("2");
        s.FrequencyQuery = QStringLiteral("FA;");
        s.ModeQuery = QStringLiteral("MD;");
        s.PortSettings = QStringLiteral("4800,N,8,2");
        s.PollRate = QStringLiteral("F");
        s.RigType = QStringLiteral("Kenwood");
        QFile file(m.dir.filePath(QStringLiteral("RigCntrl.txt")));
        if (!file.open(QIODevice::WriteOnly))
            return bench.SkipWithError("cannot write RigCntrl.txt");
        file.write(radio::formatRigSettings(s));
        file.close();
        m.state.prefs.RigType = QStringLiteral("Kenwood");
        radio = std::make_unique<radio::RadioControl>(m.state);
        // To the router, as the program wires them.
        QObject::connect(radio.get(), &app::RigServices::frequencyRead, m.router.get(),
                         &app::MainWindowRouter::followRigFrequency, Qt::DirectConnection);
        QObject::connect(radio.get(), &app::RigServices::modeRead, m.router.get(),
                         &app::MainWindowRouter::followRigMode, Qt::DirectConnection);
        radio->startRigPolling();
        if (!radio->session().pollingRunning())
            return bench.SkipWithError("the rig is not polled");
    }
    QLineEdit* box = m.window->txtCall;
    box->setFocus();
    double worstUs = 0;
    for (auto _ : bench) {
        // The operator's pause between keys (about 7 ms, so that keys meet
        // the 50 ms poll ticks at every phase); the ticks due run here.
        const auto idleUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(7000);
        while (std::chrono::steady_clock::now() < idleUntil) {
            QApplication::processEvents();
            usleep(200);
        }
        const auto start = std::chrono::steady_clock::now();
        postKey(box, Qt::Key_K, QStringLiteral("K"));
        QApplication::processEvents();
        postKey(box, Qt::Key_Backspace, QStringLiteral("\b"));
        QApplication::processEvents();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 2;
        worstUs = std::max(worstUs, us);
        bench.SetIterationTime(us / 1e6);
    }
    bench.counters["worst_us"] = worstUs;
    if (withRig && m.state.log.RigFrequencyText != QStringLiteral("14.025"))
        bench.SkipWithError("the rig was not read while typing");
}
BENCHMARK(BM_KeystrokeLatency)
    ->ArgName("rig polled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::runBenchmarks(argc, argv); }
