// CW keyed end to end through the serial layer on a pty: the port number
// points at a pty in the port table, and the modem-line calls the layer
// makes are watched (a pty has no modem lines of its own; the shim gives it
// some and records every call).

#include "cw_fixture.h"
#include "end_signal_child.h"

#include "keying/code_practice_window.h"
#include "keying/winkey_support.h"
#include "keying/morse.h"
#include "radio/rig_port.h"
#include "support/modem_line_shim.h"
#include "support/pty_peer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>
#include <asm/termbits.h>
#include <atomic>
#include <fcntl.h>
#include <sched.h>
#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these on every block asked for and
// freed (its allocator_interface.h, which not every compiler ships).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocation)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#define ZQP_ALLOCATION_HOOKS 1
#endif

using testing_support::CwFixture;

namespace {

struct ShimOn {
    ShimOn() { modem_line_shim::enable(true); }
    ~ShimOn() { modem_line_shim::enable(false); }
};

/// The RTS or DTR levels set, in order, as 1 (down) and 0 (up).
std::vector<int> levels(int bit)
{
    std::vector<int> v;
    for (const auto& c : modem_line_shim::calls())
        if (c.bits & bit)
            v.push_back(c.set ? 1 : 0);
    return v;
}

/// The levels with repeats removed: the edges as the transmitter sees them.
std::vector<int> edges(const std::vector<int>& v)
{
    std::vector<int> e;
    for (int x : v)
        if (e.empty() || e.back() != x)
            e.push_back(x);
    return e;
}

/// The keying thread's id, found by its name; 0 when it is not running.
pid_t keyingThreadId()
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == keying::KeyingThread::ThreadName)
            return static_cast<pid_t>(tid.toInt());
    }
    return 0;
}

#ifdef ZQP_ALLOCATION_HOOKS
/// Counts the blocks of memory the watched thread asks for, through the
/// sanitizer's allocator hooks (installed once, for the process's life).
struct AllocationCount {
    static inline std::atomic<pid_t> watched{0};
    static inline std::atomic<int> count{0};
    static void onAllocation(const volatile void*, std::size_t)
    {
        const pid_t tid = watched.load(std::memory_order_relaxed);
        if (tid != 0 && gettid() == tid)
            count.fetch_add(1, std::memory_order_relaxed);
    }
    static void onFree(const volatile void*) {}
    explicit AllocationCount(pid_t tid)
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree) != 0;
        EXPECT_TRUE(installed);
        count = 0;
        watched = tid;
    }
    ~AllocationCount() { watched = 0; }
};
#endif

/// The CW keyer on a pty's modem lines: the port table points a port
/// number at the pty, the shim gives the pty the lines a serial port has
/// (a case about a port without them switches it off), and a second pty
/// stands by for a case that moves the key line to another port.
class CwSerial : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(peer.isOk() && otherPeer.isOk()); }

    /// The main window open (unless the case opens it later), and the CW
    /// window keying line (RTS or DTR) on port, which the port table points
    /// at peer.
    CwWindow& keyOn(QRadioButton* CwWindow::*line, int port = 3, bool openMainWindow = true)
    {
        testing_support::pointSerialPortAt(port, peer.devicePath());
        if (openMainWindow)
            f.open();
        CwWindow& cw = f.cw();
        (cw.*line)->click();
        cw.serialPortBox->setText(QString::number(port));
        return cw;
    }

    testing_support::PtyPeer peer;
    testing_support::PtyPeer otherPeer;
    ShimOn shim;
    CwFixture f;
};

}  // namespace

TEST_F(CwSerial, RtsKeysTheMessageOnThePortAndEndsUp)
{
    CwWindow& cw = keyOn(&CwWindow::keyLineRts);
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("TE"));
    f.keyAndWait(Qt::Key_F1);
    EXPECT_TRUE(cw.portOpen());
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 0);
    // Opened with both lines down, then T and E on RTS; DTR never raised.
    const std::vector<int> rts = edges(levels(TIOCM_RTS));
    EXPECT_EQ(rts, (std::vector<int>{0, 1, 0, 1, 0}));
    for (int level : levels(TIOCM_DTR))
        EXPECT_EQ(level, 0);
    // The recorder of the hardware layer saw the same edges with their times.
    std::vector<std::int64_t> downs, ups;
    for (const auto& e : f.recorder.events()) {
        if (e.kind == platform::LineEvent::Kind::Rts)
            (e.value ? downs : ups).push_back(e.monotonicNs);
    }
    ASSERT_EQ(downs.size(), 2u);
    const double unit = keying::unitMs(99);
    const auto firstUp = std::find_if(ups.begin(), ups.end(), [&](std::int64_t t) { return t > downs[0]; });
    ASSERT_NE(firstUp, ups.end());
    // How exactly the dash is timed is the benchmark's business; a loaded
    // machine may hold the thread up between edges. Here it must at least
    // be keyed as a dash, longer than any dot.
    EXPECT_GE(static_cast<double>(*firstUp - downs[0]) / 1e6, 1.5 * unit) << "T is a dash";

    // Closing the main window's keyers lets go of the port with the line up.
    f.keyer->unloadCwWindow();
    EXPECT_EQ(edges(levels(TIOCM_RTS)).back(), 0);
}

TEST_F(CwSerial, DtrKeysAndEscLeavesTheLineUp)
{
    CwWindow& cw = keyOn(&CwWindow::keyLineDtr, 2);
    cw.messageBoxesF1ToF9[0]->setText(QString(40, QLatin1Char('E')));
    const auto downs = [] {
        int n = 0;
        for (int level : edges(levels(TIOCM_DTR)))
            n += level;
        return n;
    };
    int downsAtEsc = -1;
    f.atFirstKeyed([&] {
        downsAtEsc = downs();
        f.key(Qt::Key_Escape);
    });
    f.keyAndWait(Qt::Key_F1);
    // The "E" being keyed when Esc came is finished, no other.
    ASSERT_GE(downsAtEsc, 1);
    EXPECT_LE(downs(), downsAtEsc + 1);
    EXPECT_EQ(edges(levels(TIOCM_DTR)).back(), 0);
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
}

TEST_F(CwSerial, AnotherKeyerTakingThePortClosesTheCwPort)
{
    CwWindow& cw = keyOn(&CwWindow::keyLineRts, 4, false);
    cw.setUpKeyingPort();
    ASSERT_TRUE(cw.portOpen());
    f.fx.state.keying.closePort.cwKeyingPort();
    EXPECT_FALSE(cw.portOpen());
    EXPECT_FALSE(f.fx.state.hardware.serial(4).isOpen());
}

namespace {

/// Leaves the CW window's port box with text in it, as the operator does.
void enterPort(CwWindow& cw, const QString& text)
{
    cw.show();
    cw.activateWindow();
    (void)QTest::qWaitForWindowActive(&cw);
    cw.serialPortBox->setFocus();
    QApplication::processEvents();
    cw.serialPortBox->setText(text);
    cw.speedBox->setFocus();
    QApplication::processEvents();
}

/// The baud rate the tty behind devicePath is set to.
speed_t baudOf(const QString& devicePath)
{
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    struct termios2 tio {};
    if (fd >= 0) {
        ioctl(fd, TCGETS2, &tio);
        ::close(fd);
    }
    return tio.c_ospeed;
}

int eventsOf(const CwFixture& f, platform::LineEvent::Kind kind, int value = -1)
{
    int n = 0;
    for (const auto& e : f.recorder.events())
        n += e.kind == kind && (value < 0 || e.value == value) ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(CwSerial, APortTheRigHoldsIsRefusedAndTheRigKeepsIt)
{
    testing_support::pointSerialPortAt(2, peer.devicePath());
    radio::RigPort rig(f.fx.state.hardware);
    QString error;
    ASSERT_TRUE(rig.open(2, QStringLiteral("4800,N,8,2"), false, error)) << error.toStdString();
    const quint64 rigConnection = f.fx.state.hardware.serial(2).connection();
    f.open();
    CwWindow& cw = f.cw();
    cw.keyLineRts->click();
    f.recorder.clear();

    enterPort(cw, QStringLiteral("2"));
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    // The box says who has the port, so the operator knows where to look.
    EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.endsWith(
        QStringLiteral("  Serial port 2 is in use by the rig interface.")))
        << f.fx.fakes.prompt.shown().back().text.toStdString();
    EXPECT_FALSE(cw.portOpen());
    enterPort(cw, QStringLiteral("0"));
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);

    // The rig's connection was neither closed nor reconfigured, nor keyed.
    EXPECT_TRUE(rig.isOpen());
    EXPECT_EQ(f.fx.state.hardware.serial(2).connection(), rigConnection);
    EXPECT_EQ(baudOf(peer.devicePath()), 4800u);
    EXPECT_EQ(eventsOf(f, platform::LineEvent::Kind::Closed), 0);
    EXPECT_EQ(eventsOf(f, platform::LineEvent::Kind::Rts, 1), 0);
    EXPECT_TRUE(rig.write("FA;"));
    EXPECT_EQ(peer.read(1000, 3), QByteArray("FA;"));
}

namespace {

/// A key line a pty does not have, and how the box names it.
struct MissingLine {
    const char* name;
    QRadioButton* CwWindow::*line;
    platform::LineEvent::Kind kind;
    const char* named;
};

const MissingLine MissingLines[] = {
    {"Rts", &CwWindow::keyLineRts, platform::LineEvent::Kind::Rts, "Cannot set RTS on "},
    {"Dtr", &CwWindow::keyLineDtr, platform::LineEvent::Kind::Dtr, "Cannot set DTR on "},
};

void PrintTo(const MissingLine& c, std::ostream* os) { *os << c.name; }

class CwSerialMissingLine : public CwSerial, public testing::WithParamInterface<MissingLine> {};

}  // namespace

TEST_P(CwSerialMissingLine, ALineThatCannotBeSetStopsTheMessageSaysWhichAndIsTriedAgain)
{
    const MissingLine& c = GetParam();
    // A pty has no modem lines: every line change fails.
    modem_line_shim::enable(false);
    CwWindow& cw = keyOn(c.line);
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("PARIS PARIS PARIS"));
    f.keyAndWait(Qt::Key_F1);
    ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    const QString text = f.fx.fakes.prompt.shown().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The CW key line could not be keyed: ") + QLatin1String(c.named)))
        << text.toStdString();
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    EXPECT_FALSE(cw.portOpen());
    EXPECT_EQ(eventsOf(f, c.kind, 1), 1) << "one key-down tried, the rest of the message given up";

    // The next message opens the port afresh and says so again.
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(eventsOf(f, platform::LineEvent::Kind::Opened), 2);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, CwSerialMissingLine, testing::ValuesIn(MissingLines),
                         [](const testing::TestParamInfo<MissingLine>& info) { return info.param.name; });

TEST_F(CwSerial, APortThatFailsMidMessageStopsItOnceAndTheNextMessageKeys)
{
    CwWindow& cw = keyOn(&CwWindow::keyLineRts);
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("EEEEEEEE"));
    cw.setUpKeyingPort();
    ASSERT_TRUE(cw.portOpen());
    modem_line_shim::failAfter(6);  // three E keyed, then the adapter is gone
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(edges(levels(TIOCM_RTS)), (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    EXPECT_TRUE(f.fx.fakes.prompt.shown().back().text.contains(QStringLiteral("Cannot set RTS")));
    EXPECT_FALSE(cw.portOpen());

    // Plugged back in: the next F1 opens the port again and keys it all.
    modem_line_shim::failAfter(-1);
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    EXPECT_TRUE(cw.portOpen());
    int downs = 0;
    for (int level : edges(levels(TIOCM_RTS)))
        downs += level;
    EXPECT_EQ(downs, 3 + 8);
}

TEST_F(CwSerial, TheKeyingThreadAsksForNoMemoryWhileItKeysAMessageMirroredOnTheMainWindow)
{
    // Memory asked for between two edges may wait on the window's thread
    // (the allocator's lock, while it frees what the keying thread handed
    // it) or on the system (a page to be found): the edge then goes out that
    // much late on a busy machine. The mirror shares the text still to be
    // keyed with the main window's dialog line, and every character keyed is
    // reported to the window's thread.
#ifndef ZQP_ALLOCATION_HOOKS
    GTEST_SKIP() << "needs the sanitizer's allocator hooks";
#else
    OutOfStateWindow& main = f.open();
    CwWindow& cw = keyOn(&CwWindow::keyLineRts, 3, false);
    cw.showTextOnMainCheck->setChecked(true);
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("CQ ZQP W1AW"));
    // The first message starts the thread and opens the port.
    f.keyAndWait(Qt::Key_F1);
    const pid_t keying = keyingThreadId();
    ASSERT_NE(keying, 0);
    f.recorder.clear();
    QStringList mirrored;
    QObject watcher;
    cw.watchSending(&watcher, [&](QChar) { mirrored << main.lblDialog->text(); }, {});
    {
        AllocationCount allocations(keying);
        f.keyAndWait(Qt::Key_F1);
        EXPECT_EQ(allocations.count.load(), 0);
    }
    EXPECT_TRUE(mirrored.contains(QStringLiteral("ZQP W1AW"))) << mirrored.join(u'|').toStdString();
    // The whole message went out.
    int elements = 0;
    for (QChar c : QStringLiteral("CQ ZQP W1AW"))
        elements += static_cast<int>(keying::morseUnits(c).split(QLatin1Char('0'), Qt::SkipEmptyParts).size());
    int downs = 0;
    for (const auto& e : f.recorder.events())
        downs += e.kind == platform::LineEvent::Kind::Rts && e.value == 1 ? 1 : 0;
    EXPECT_EQ(downs, elements);
#endif
}

TEST_F(CwSerial, ChangingThePortMidMessageLosesNoCharacterAndCutsNone)
{
    // The Serial box goes from 3 to 4 (and Tab) while F1 keys, in the
    // middle of a dash: that dash ends whole on port 3, the rest of the
    // message goes out on port 4, and port 3 is closed once let go of.
    const testing_support::PtyPeer& three = peer;
    const testing_support::PtyPeer& four = otherPeer;
    testing_support::pointSerialPortAt(4, four.devicePath());
    CwWindow& cw = keyOn(&CwWindow::keyLineRts);
    cw.speedBox->setText(QStringLiteral("20"));
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("TTTT"));
    const auto rtsOf = [this](const QString& device) {
        std::vector<platform::LineEvent> v;
        for (const auto& e : f.recorder.events())
            if (e.kind == platform::LineEvent::Kind::Rts && e.device == device)
                v.push_back(e);
        return v;
    };
    const auto downsOn = [](const std::vector<platform::LineEvent>& line) {
        return std::count_if(line.begin(), line.end(), [](const auto& e) { return e.value == 1; });
    };
    f.key(Qt::Key_F1);
    // In the second dash.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto line = rtsOf(three.devicePath());
            return downsOn(line) >= 2 && line.back().value == 1;
        },
        10000));
    enterPort(cw, QStringLiteral("4"));
    ASSERT_TRUE(f.waitSent());

    const double unit = keying::unitMs(20);
    long dashes = 0;
    for (const QString& device : {three.devicePath(), four.devicePath()}) {
        const auto line = rtsOf(device);
        dashes += downsOn(line);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back().value, 0) << "ends up";
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i].value == 1 && line[i + 1].value == 0) {
                // Never cut short by more than half a unit.
                EXPECT_GE(static_cast<double>(line[i + 1].monotonicNs - line[i].monotonicNs) / 1e6,
                          2.5 * unit - 1)
                    << "a dash cut short";
            }
        }
    }
    EXPECT_EQ(dashes, 4) << "none lost";
    EXPECT_GE(downsOn(rtsOf(three.devicePath())), 2) << "the dash in progress ended on port 3";
    EXPECT_FALSE(f.fx.state.hardware.serial(3).isOpen());
    EXPECT_TRUE(cw.portOpen());
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 0);
}

namespace {

/// The RTS levels the recorder saw on device, with their times.
std::vector<platform::LineEvent> rtsOn(const CwFixture& f, const QString& device)
{
    std::vector<platform::LineEvent> v;
    for (const auto& e : f.recorder.events())
        if (e.kind == platform::LineEvent::Kind::Rts && e.device == device)
            v.push_back(e);
    return v;
}

long downsOn(const std::vector<platform::LineEvent>& line)
{
    return std::count_if(line.begin(), line.end(), [](const auto& e) { return e.value == 1; });
}

/// The CW window shown with the focus in its port box, as the operator
/// leaves it before a message goes out.
void focusPortBox(CwWindow& cw)
{
    cw.show();
    cw.activateWindow();
    (void)QTest::qWaitForWindowActive(&cw);
    cw.serialPortBox->setFocus();
    QApplication::processEvents();
}

/// The operator types text over the port box's number and leaves it.
void retypePort(CwWindow& cw, const QString& text)
{
    cw.serialPortBox->selectAll();
    QTest::keyClicks(cw.serialPortBox, text);
    QTest::keyClick(cw.serialPortBox, Qt::Key_Tab);
}

}  // namespace

TEST_F(CwSerial, APortThatCannotBeOpenedMidMessageStopsItAtOnceAndSaysSo)
{
    // Port 3 changed to 9, which names no device, while F1 keys: nothing
    // more goes out on port 3, the rest is not timed on no line and lost,
    // and putting 3 back does not take the message up again.
    CwWindow& cw = keyOn(&CwWindow::keyLineRts);
    cw.speedBox->setText(QStringLiteral("20"));
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("PARIS PARIS PARIS"));
    focusPortBox(cw);
    int key = 112;
    cw.sendCwMessage(key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downsOn(rtsOn(f, peer.devicePath())) >= 3; }, 10000));
    const std::int64_t changedNs = platform::monotonicNs();
    retypePort(cw, QStringLiteral("9"));
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty()) << "the message stops";
    ASSERT_TRUE(f.waitSent(3000)) << "the rest timed on no line";
    // An element keyed at the change goes up for it, before even a dash
    // begun then would have ended; nothing is keyed after it.
    const auto line = rtsOn(f, peer.devicePath());
    const auto atChange = std::find_if(line.begin(), line.end(), [&](const auto& e) { return e.monotonicNs > changedNs; });
    ASSERT_NE(atChange, line.begin());
    if (std::prev(atChange)->value == 1) {
        ASSERT_NE(atChange, line.end()) << "left keyed";
        EXPECT_LT(atChange->monotonicNs, std::prev(atChange)->monotonicNs + 3 * keying::unitMs(20) * 1e6) << "up at once";
    }
    for (auto e = atChange; e != line.end(); ++e)
        EXPECT_EQ(e->value, 0) << "keyed after the change";
    EXPECT_EQ(line.back().value, 0);

    retypePort(cw, QStringLiteral("3"));
    QTest::qWait(500);
    for (const auto& e : f.recorder.events())
        EXPECT_FALSE(e.kind == platform::LineEvent::Kind::Rts && e.value == 1 && e.monotonicNs > changedNs)
            << "keyed after the change";
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
}

TEST_F(CwSerial, APortChangeDuringALoopCharacterEndsItWholeOnItsPortAndTheNextGoesOutOnTheNew)
{
    // The Loop method keys each element on the clock, as Timer does: the
    // character being keyed keeps its port to its end.
    const testing_support::PtyPeer& three = peer;
    const testing_support::PtyPeer& four = otherPeer;
    testing_support::pointSerialPortAt(4, four.devicePath());
    CwWindow& cw = keyOn(&CwWindow::keyLineRts);
    cw.optLoop->click();
    cw.speedBox->setText(QStringLiteral("5"));  // 240 ms units: a 720 ms dash
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("TE"));
    focusPortBox(cw);
    int key = 112;
    cw.sendCwMessage(key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return downsOn(rtsOn(f, three.devicePath())) >= 1; }, 10000));
    retypePort(cw, QStringLiteral("4"));
    ASSERT_TRUE(f.waitSent());
    const auto onThree = rtsOn(f, three.devicePath());
    EXPECT_EQ(downsOn(onThree), 1) << "the T, whole, on port 3";
    ASSERT_FALSE(onThree.empty());
    EXPECT_EQ(onThree.back().value, 0);
    const auto onFour = rtsOn(f, four.devicePath());
    EXPECT_EQ(downsOn(onFour), 1) << "the E on port 4";
    ASSERT_FALSE(onFour.empty());
    EXPECT_EQ(onFour.back().value, 0);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 0);
}

TEST_F(CwSerial, AParallelPortThatCannotBeOpenedIsReportedOncePerMessage)
{
    f.fx.state.hardware.parallel().setRecordOnly(false);
    testing_support::writeBytes(f.fx.path(QStringLiteral("parports.txt")), "0x378=/nonexistent/parport0\n");
    f.open();
    f.usePrinter();
    f.cw().messageBoxesF1ToF9[0]->setText(QStringLiteral("PARIS PARIS"));
    f.keyAndWait(Qt::Key_F1);
    ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    const QString text = f.fx.fakes.prompt.shown().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("Cannot open the parallel port /nonexistent/parport0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("parports.txt")));
    EXPECT_EQ(f.keyDowns(), 1);
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    f.keyAndWait(Qt::Key_F1);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 2);
    EXPECT_EQ(f.keyDowns(), 2);
}

namespace {

struct PrinterAddress {
    const char* name;
    const char* address;
};

const PrinterAddress AddressesOfNoPort[] = {{"Empty", ""}, {"Lpt1", "LPT1"}, {"HexWithoutDigits", "&HZZZ"}};

void PrintTo(const PrinterAddress& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class CwSerialPrinterAddress : public CwSerial, public testing::WithParamInterface<PrinterAddress> {};

}  // namespace

TEST_P(CwSerialPrinterAddress, APrinterAddressThatNamesNoPortIsReportedOncePerMessage)
{
    const char* address = GetParam().address;
    f.open();
    f.usePrinter();
    CwWindow& cw = f.cw();
    cw.parallelAddressBox->setText(QString::fromLatin1(address));
    cw.messageBoxesF1ToF9[0]->setText(QStringLiteral("PARIS PARIS"));
    f.key(Qt::Key_F1);
    ASSERT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 1);
    const QString text = f.fx.fakes.prompt.shown().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The CW key line could not be keyed: ")
                                + QStringLiteral("The parallel port address \"%1\" names no port").arg(address)))
        << text.toStdString();
    EXPECT_EQ(f.keyDowns(), 0);
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    f.key(Qt::Key_F1);
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(QStringLiteral("Invalid port.")), 2);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CwSerialPrinterAddress, testing::ValuesIn(AddressesOfNoPort),
                         [](const testing::TestParamInfo<PrinterAddress>& info) { return info.param.name; });

namespace {

/// A key line code practice cannot key, and the title of the box that says so.
struct FailingLine {
    const char* name;
    enum class Line { PrinterWithoutDevice, RtsWithoutModemLines, RtsOnAPortNotSetUp, WinKeyNotSetUp } line;
};

const FailingLine FailingLines[] = {
    {"PrinterWithoutDevice", FailingLine::Line::PrinterWithoutDevice},
    {"RtsWithoutModemLines", FailingLine::Line::RtsWithoutModemLines},
    {"RtsOnAPortNotSetUp", FailingLine::Line::RtsOnAPortNotSetUp},
    {"WinKeyNotSetUp", FailingLine::Line::WinKeyNotSetUp},
};

void PrintTo(const FailingLine& c, std::ostream* os) { *os << c.name; }

class CwSerialCodePractice : public CwSerial, public testing::WithParamInterface<FailingLine> {};

}  // namespace

TEST_P(CwSerialCodePractice, CodePracticeStopsAtTheFirstKeyingFailureWithOneBox)
{
    // One box per character would bury the Stop button under eight boxes.
    using Line = FailingLine::Line;
    const Line line = GetParam().line;
    modem_line_shim::enable(false);  // a pty has no modem lines
    testing_support::pointSerialPortAt(3, peer.devicePath());
    f.open();
    CwWindow& cw = f.cw();
    QString title = QStringLiteral("Invalid port.");
    switch (line) {
    case Line::PrinterWithoutDevice:
        f.fx.state.hardware.parallel().setRecordOnly(false);
        testing_support::writeBytes(f.fx.path(QStringLiteral("parports.txt")), "0x378=/nonexistent/parport0\n");
        f.usePrinter();
        break;
    case Line::RtsWithoutModemLines:
    case Line::RtsOnAPortNotSetUp:
        cw.keyLineRts->click();
        cw.serialPortBox->setText(line == Line::RtsWithoutModemLines ? QStringLiteral("3") : QStringLiteral("9"));
        break;
    case Line::WinKeyNotSetUp:  // no WK.txt: the keyer's port is 0
        (void)f.installWinKey();
        cw.keyLineWinKey->click();
        title = QStringLiteral("Unable to establish connection with Winkey.");
        break;
    }
    CodePracticeWindow practice(f.fx.state, cw);
    practice.onLoad();
    practice.show();
    practice.textToSendBox->setPlainText(QStringLiteral("TESTTEST"));
    const std::size_t boxesBefore = f.fx.fakes.prompt.shown().size();
    practice.onSendClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !practice.isSending(); }, 30000));
    // A port that could not be opened leaves its character timed only.
    ASSERT_TRUE(f.waitSent());
    EXPECT_EQ(f.fx.fakes.prompt.countShownWithTitle(title), 1);
    EXPECT_EQ(f.fx.fakes.prompt.shown().size(), boxesBefore + 1);
    EXPECT_EQ(practice.textSentBox->toPlainText(), QString()) << "nothing was sent";
    EXPECT_TRUE(f.fx.state.keying.CWSendBuffer.isEmpty());
    EXPECT_EQ(f.fx.state.keying.CWSendingFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(FailingLines, CwSerialCodePractice, testing::ValuesIn(FailingLines),
                         [](const testing::TestParamInfo<FailingLine>& info) { return info.param.name; });

// The child's part of the tests below: keys "0" (five dashes, 3.6 s of
// key-down at 5 WPM) on RTS or the parallel port until the signal comes;
// in mode "gaps", "E E E" on RTS (a 240 ms dot, then 2.64 s up).
TEST_F(CwSerial, DISABLED_EndSignalChildKeysDashes)
{
    const QByteArray mode = testing_support::endSignalChildMode();
    if (mode.isEmpty())
        GTEST_SKIP() << "the child of the end-signal test";
    if (mode == "gaps") {
        // One processor, as on a small station computer: every thread made
        // from here on shares it, so the keying thread, of a real-time class
        // where the system grants one, runs first whenever both are ready.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    testing_support::pointSerialPortAt(3, peer.devicePath());
    bool ended = false;
    f.fx.state.endProgram = [&ended] { ended = true; };
    f.open();
    // A contact logged in this run: the closing makes a backup copy.
    f.type(QStringLiteral("K6ABC"));
    f.key(Qt::Key_Space);
    f.type(QStringLiteral("5"));
    f.key(Qt::Key_Space);
    f.type(QStringLiteral("alam"));
    f.key(Qt::Key_Return);
    platform::EndSignals endSignals;
    ASSERT_TRUE(endSignals.installed());
    app::endProgramOnSignals(endSignals, f.services, f.fx.state, [this] { return f.window.get(); });
    CwWindow& cw = f.cw();
    if (mode == "rts" || mode == "gaps") {
        cw.keyLineRts->click();
        cw.serialPortBox->setText(QStringLiteral("3"));
    } else {
        cw.keyLinePrinter->click();
    }
    cw.speedBox->setText(QStringLiteral("5"));
    cw.messageBoxesF1ToF9[0]->setText(mode == "gaps" ? QStringLiteral("E E E") : QStringLiteral("0"));
    f.window->txtCall->setFocus();
    if (mode == "gaps") {
        // Ready once the first E is keyed and let up: the word space begins.
        f.key(Qt::Key_F1);
        const auto firstDotUp = [this] {
            bool down = false;
            for (const auto& e : f.recorder.events()) {
                if (e.kind != platform::LineEvent::Kind::Rts)
                    continue;
                if (e.value == 1)
                    down = true;
                else if (down)
                    return true;
            }
            return false;
        };
        if (QTest::qWaitFor(firstDotUp, 10000))
            testing_support::printReady();
    } else {
        // Ready once the first dash is down.
        f.key(Qt::Key_F1);
        const auto kind = mode == "rts" ? platform::LineEvent::Kind::Rts : platform::LineEvent::Kind::ParallelControl;
        const int down = mode == "rts" ? 1 : 3;
        const auto firstDashDown = [this, kind, down] {
            for (const auto& e : f.recorder.events())
                if (e.kind == kind && e.value == down)
                    return true;
            return false;
        };
        if (QTest::qWaitFor(firstDashDown, 10000))
            testing_support::printReady();
    }
    if (!QTest::qWaitFor([&ended] { return ended; }, 20000))
        std::printf("ZQP NOT ENDED\n");
    testing_support::printOutcome(f.recorder, ended,
                                  f.fx.state.folders.UserDataFolder + QStringLiteral("/BACKUP"));
}

TEST_F(CwSerial, AnEndSignalInTheMiddleOfADashLetsTheKeyUpAndEndsTheProgramAsClosingDoes)
{
    using platform::LineEvent;
    const auto dashNs = static_cast<std::int64_t>(3 * keying::unitMs(5) * 1e6);
    struct Case {
        const char* mode;
        LineEvent::Kind kind;
        int down, up;
    };
    for (const Case& c : {Case{"rts", LineEvent::Kind::Rts, 1, 0},
                          Case{"parallel", LineEvent::Kind::ParallelControl, 3, 2}}) {
        // 300 ms into the first dash, which lasts 720 ms (on a busy
        // machine the signal may come later, in a later dash or gap).
        const auto run = testing_support::runChildAndSignal(QStringLiteral("CwSerial.DISABLED_EndSignalChildKeysDashes"),
                                                            c.mode, SIGTERM, 300);
        ASSERT_TRUE(run.ready) << run.output.toStdString();
        EXPECT_TRUE(run.exitedNormally) << c.mode << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << c.mode;
        EXPECT_TRUE(run.ended) << c.mode;
        EXPECT_EQ(run.backups, 1) << c.mode;
        const auto line = run.of(c.kind);
        const auto atSignal = std::find_if(line.begin(), line.end(),
                                           [&](const LineEvent& e) { return e.monotonicNs > run.signalNs; });
        ASSERT_NE(atSignal, line.begin()) << c.mode;
        ASSERT_NE(atSignal, line.end()) << c.mode << ": nothing after the signal";
        // A dash keyed when the signal came goes up for the signal, before
        // its own end; nothing is keyed after the signal.
        if (std::prev(atSignal)->value == c.down) {
            EXPECT_LT(atSignal->monotonicNs, std::prev(atSignal)->monotonicNs + dashNs) << c.mode << ": the dash ran on";
        }
        for (auto e = atSignal; e != line.end(); ++e)
            EXPECT_EQ(e->value, c.up) << c.mode;
    }
}

TEST_F(CwSerial, AnEndSignalSentWhileTheProgramIsStoppedWinsOverTheEdgeDueWhenItResumes)
{
    // Stopped (SIGSTOP) in the word space after the first E, until past the
    // time the next E was due, then sent SIGTERM and continued: the keying
    // thread wakes late for that edge, and may run before any other thread
    // has taken the signal. No key-down goes out once the end was sent.
    using platform::LineEvent;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::int64_t stoppedNs = 0;
        const auto child = testing_support::runChildAndSignalEach(
            QStringLiteral("CwSerial.DISABLED_EndSignalChildKeysDashes"), "gaps", 300,
            {{SIGSTOP}, {SIGTERM, 2500}, {SIGCONT, 20}}, stoppedNs);
        ASSERT_TRUE(child.ready) << child.output.toStdString();
        ASSERT_TRUE(child.finished) << child.output.toStdString();
        EXPECT_EQ(child.exitStatus, QProcess::NormalExit) << child.output.toStdString();
        EXPECT_EQ(child.exitCode, 0);
        std::vector<LineEvent> rts;
        for (const QByteArray& text : child.out.split('\n')) {
            const QList<QByteArray> w = text.split(' ');
            if (w.size() == 5 && w[0] == "ZQP" && w[1] == "LINE" &&
                static_cast<LineEvent::Kind>(w[2].toInt()) == LineEvent::Kind::Rts)
            {
                LineEvent e;
                e.kind = LineEvent::Kind::Rts;
                e.value = w[3].toInt();
                e.monotonicNs = w[4].toLongLong();
                rts.push_back(e);
            }
        }
        const auto resumed = std::find_if(rts.begin(), rts.end(),
                                          [&](const LineEvent& e) { return e.monotonicNs > stoppedNs; });
        ASSERT_NE(resumed, rts.begin()) << child.output.toStdString();
        ASSERT_EQ(std::prev(resumed)->value, 0) << "stopped in a gap, as the test means to";
        for (auto e = resumed; e != rts.end(); ++e)
            EXPECT_EQ(e->value, 0) << "keyed " << static_cast<double>(e->monotonicNs - stoppedNs) / 1e6
                                   << " ms after the stop";
    }
}
