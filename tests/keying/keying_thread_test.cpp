// The keying thread on its own: the buffer keyed in order with a report for
// each character, then drained; the buffer emptied or replaced in a gap; a
// line dropped, an end of the program and a line that fails, each in the
// middle of a character; the line handed over at a character boundary; the
// timing taken only whole. Its clock either passes every wait at once or
// holds every wait until the wait is stopped or let go, so nothing here
// depends on how fast the machine is.

#include "keying/keying_thread.h"
#include "keying/morse.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace keying;
using Kind = KeyingThread::Report::Kind;

namespace {

/// Passes every wait at once (moving its time to the deadline), or, held,
/// keeps every wait until it is stopped or let go. Counts the waits it was
/// asked for, and those it has held.
struct TestClock final : KeyClock {
    mutable std::atomic<std::int64_t> now{1'000'000'000};
    std::atomic<bool> held{false};
    mutable std::atomic<int> waits{0};
    mutable std::atomic<int> heldWaits{0};
    [[nodiscard]] std::int64_t nowNs() const override { return now; }
    void waitUntil(std::int64_t deadlineNs, TimingMethod, const StopFlags& stop) const override
    {
        ++waits;
        if (held && !stop.raised())
            ++heldWaits;
        while (held && !stop.raised())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stop.raised() && now < deadlineNs)
            now = deadlineNs;
    }
};

/// Records the levels set, from the keying thread, for the test's thread.
struct SharedLine final : KeyLine {
    const QString name;
    mutable std::mutex mutex;
    std::vector<bool> levels;
    int failAt = -1;
    explicit SharedLine(QString n = {}) : name(std::move(n)) {}
    bool setKey(bool down) override
    {
        std::lock_guard lock(mutex);
        const bool ok = static_cast<int>(levels.size()) != failAt;
        levels.push_back(down);
        return ok;
    }
    [[nodiscard]] QString failureText() const override { return QStringLiteral("Cannot set RTS on ") + name; }
    [[nodiscard]] std::vector<bool> seen() const
    {
        std::lock_guard lock(mutex);
        return levels;
    }
    [[nodiscard]] int downs() const
    {
        int n = 0;
        for (bool d : seen())
            n += d ? 1 : 0;
        return n;
    }
};

/// A line the thread owns, whose levels the test reads through the
/// SharedLine it forwards to.
struct ForwardingLine final : KeyLine {
    SharedLine& to;
    explicit ForwardingLine(SharedLine& t) : to(t) {}
    bool setKey(bool down) override { return to.setKey(down); }
    [[nodiscard]] QString failureText() const override { return to.failureText(); }
};

struct ThreadFixture {
    SendBuffer buffer;
    TestClock clock;
    std::atomic<bool> endFlag{false};
    std::mutex mutex;
    std::condition_variable reported;
    std::vector<KeyingThread::Report> reports;
    /// The clock is held from the moment the character of this number (1
    /// the first) has been reported keyed: the thread then waits out that
    /// character's rest, as a window's Esc would find it.
    std::atomic<int> holdAfterKeyed{0};
    int charactersKeyed = 0;
    KeyingThread thread{buffer,
                        [this](const KeyingThread::Report& r) {
                            std::lock_guard lock(mutex);
                            reports.push_back(r);
                            if (r.kind == Kind::CharacterKeyed && ++charactersKeyed == holdAfterKeyed)
                                clock.held = true;
                            reported.notify_all();
                        },
                        clock, &endFlag};

    ThreadFixture() { thread.setSettings({{20, TimingMethod::Timer, 0}, 0}); }

    /// Waits (bounded) for a report of kind; false if none came.
    bool waitFor(Kind kind)
    {
        std::unique_lock lock(mutex);
        return reported.wait_for(lock, std::chrono::seconds(20), [&] {
            return std::any_of(reports.begin(), reports.end(), [kind](const auto& r) { return r.kind == kind; });
        });
    }
    /// The characters reported keyed, with "!" for each log step as well.
    QString keyed()
    {
        std::lock_guard lock(mutex);
        QString s;
        for (const auto& r : reports)
            if (r.kind == Kind::CharacterKeyed || r.kind == Kind::LogStep)
                s += r.kind == Kind::LogStep ? QStringLiteral("(log)") : QString(r.character);
        return s;
    }
    /// Waits (bounded) until the thread is held in a wait.
    bool waitForHeldWait()
    {
        for (int i = 0; i < 20000 && clock.heldWaits == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return clock.heldWaits > 0;
    }
    /// Waits (bounded) until the line has been set count times.
    static bool waitForLevels(const SharedLine& line, std::size_t count)
    {
        for (int i = 0; i < 20000 && line.seen().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return line.seen().size() >= count;
    }
};

int downsOf(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += static_cast<int>(morseUnits(c).split(QLatin1Char('0'), Qt::SkipEmptyParts).size());
    return n;
}

}  // namespace

TEST(KeyingThread, KeysTheBufferInOrderReportingEachCharacterThenDrains)
{
    ThreadFixture f;
    SharedLine line;
    f.thread.setLine(std::make_unique<ForwardingLine>(line));
    f.buffer = QStringLiteral("TU !E(");
    const auto run = f.thread.start();
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(f.keyed(), QStringLiteral("TU (log)!E(")) << "the log step comes as the sender reaches the \"!\"";
    EXPECT_EQ(line.downs(), downsOf(QStringLiteral("TUE")));
    EXPECT_FALSE(line.seen().back()) << "the line ends up";
    EXPECT_TRUE(f.buffer.isEmpty());
    EXPECT_FALSE(f.thread.running());
    for (const auto& r : f.reports)
        EXPECT_EQ(r.run, run);
    EXPECT_EQ(f.reports.back().kind, Kind::Drained) << "drained is the run's last report";
}

TEST(KeyingThread, WhatEmptiesOrReplacesTheBufferInAGapKeysNothingMoreOfTheOldText)
{
    // Esc or the next function key comes while the thread waits out a
    // character's closing gap, or a word space: that character is the last
    // of the old text, and a new message follows from that boundary on.
    struct Case {
        const char* where;
        int heldAfter;            ///< the character reported keyed before the hold
        const char* replacement;  ///< the buffer's new text (empty: Esc)
        const char* keyed;
    };
    const Case cases[] = {
        {"Esc in C's closing gap", 1, "", "C"},
        {"F2 in C's closing gap", 1, "TU", "CTU"},
        {"Esc in the word space after CQ", 3, "", "CQ "},
        {"F2 in the word space after CQ", 3, "TU", "CQ TU"},
    };
    for (const Case& c : cases) {
        for (TimingMethod method : {TimingMethod::Timer, TimingMethod::Loop}) {
            SCOPED_TRACE(c.where);
            SCOPED_TRACE(method == TimingMethod::Loop ? "Loop" : "Timer");
            ThreadFixture f;
            f.thread.setSettings({{20, method, 1000, 1000}, 0});
            SharedLine line;
            f.thread.setLine(std::make_unique<ForwardingLine>(line));
            f.holdAfterKeyed = c.heldAfter;
            f.buffer = QStringLiteral("CQ TEST");
            f.thread.start();
            ASSERT_TRUE(f.waitForHeldWait());
            f.buffer = QString::fromLatin1(c.replacement);
            f.clock.held = false;
            ASSERT_TRUE(f.waitFor(Kind::Drained));
            EXPECT_EQ(f.keyed(), QString::fromLatin1(c.keyed));
            EXPECT_EQ(line.downs(), downsOf(QString::fromLatin1(c.keyed)));
            EXPECT_FALSE(line.seen().back()) << "the line ends up";
        }
    }
}

TEST(KeyingThread, ALoopWithoutItsCountIsNoTimingAndTheMethodInUseGoesOn)
{
    // Loop chosen before its first calibration (count 0) would key every
    // unit as a pulse: the characters keep the method in use, at the new
    // speed, until the count comes; then Loop times them by it.
    ThreadFixture f;
    f.thread.setSettings({{40, TimingMethod::Loop, 0}, 0});
    f.buffer = QStringLiteral("EE");
    const std::int64_t t0 = f.clock.now;
    f.thread.start();
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(f.clock.waits, 4) << "each dot and gap timed on the clock";
    EXPECT_EQ(f.clock.now - t0, 240'000'000) << "two E at 40 WPM";

    f.thread.setSettings({{40, TimingMethod::Loop, 1000}, 0});
    {
        std::lock_guard lock(f.mutex);
        f.reports.clear();
    }
    f.clock.waits = 0;
    f.buffer = QStringLiteral("EE");
    const std::int64_t t1 = f.clock.now;
    f.thread.start();
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(f.clock.waits, 4) << "each dot and gap one wait on the clock, as the count gives it";
    EXPECT_EQ(f.clock.now - t1, 240'000'000) << "the count taken as the machine's own: two E at 40 WPM";
    EXPECT_EQ(f.keyed(), QStringLiteral("EE"));
}

TEST(KeyingThread, AStopInTheMiddleOfACharacterLetsTheLineUpAtOnce)
{
    // The clock holds the first dash of "0" for ever: only the stop ends it.
    enum class Stop { DropLine, EndOfProgram };
    for (Stop how : {Stop::DropLine, Stop::EndOfProgram}) {
        SCOPED_TRACE(how == Stop::DropLine ? "dropLine" : "end of the program");
        ThreadFixture f;
        SharedLine line;
        f.clock.held = true;
        f.thread.setLine(std::make_unique<ForwardingLine>(line));
        f.buffer = QStringLiteral("00");
        f.thread.start();
        ASSERT_TRUE(ThreadFixture::waitForLevels(line, 1));
        ASSERT_EQ(line.seen(), std::vector<bool>{true});
        if (how == Stop::DropLine)
            EXPECT_TRUE(f.thread.dropLine());
        else
            f.endFlag = true;
        ASSERT_TRUE(f.waitFor(Kind::Drained));
        EXPECT_EQ(line.seen(), (std::vector<bool>{true, false})) << "up, and nothing keyed after";
        EXPECT_EQ(f.keyed(), QString()) << "the character was given up";
        // Dropping the line leaves the rest to the window, which ends the
        // message or goes on with another line; nothing more is keyed once
        // the program is ending.
        EXPECT_EQ(f.buffer.text(), how == Stop::DropLine ? QStringLiteral("0") : QString());
        if (how == Stop::DropLine) {
            // The next run has no line until one is set.
            f.clock.held = false;
            f.thread.start();
            ASSERT_TRUE(f.waitFor(Kind::CharacterKeyed));
            EXPECT_EQ(line.seen().size(), 2u);
        }
    }
}

TEST(KeyingThread, AFailingLineStopsTheMessageWithItsReason)
{
    ThreadFixture f;
    SharedLine line(QStringLiteral("/dev/ttyUSB0"));
    line.failAt = 2;  // the second key-down: the adapter pulled out
    f.thread.setLine(std::make_unique<ForwardingLine>(line));
    f.buffer = QStringLiteral("EEEE");
    f.thread.start();
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(f.keyed(), QStringLiteral("E"));
    EXPECT_TRUE(f.buffer.isEmpty());
    std::lock_guard lock(f.mutex);
    const auto failed = std::find_if(f.reports.begin(), f.reports.end(),
                                     [](const auto& r) { return r.kind == Kind::LineFailed; });
    ASSERT_NE(failed, f.reports.end());
    EXPECT_EQ(failed->why, QStringLiteral("Cannot set RTS on /dev/ttyUSB0"));
    EXPECT_FALSE(line.seen().back()) << "let up after the failure";
}

TEST(KeyingThread, ANewLineIsTakenAtTheNextCharacterBoundary)
{
    ThreadFixture f;
    SharedLine first, second;
    f.clock.held = true;
    f.thread.setLine(std::make_unique<ForwardingLine>(first));
    f.buffer = QStringLiteral("TE");
    f.thread.start();
    ASSERT_TRUE(ThreadFixture::waitForLevels(first, 1));
    // Handed over in the middle of the "T": the "T" ends on its own line.
    f.thread.setLine(std::make_unique<ForwardingLine>(second));
    f.clock.held = false;
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(first.seen(), (std::vector<bool>{true, false}));
    EXPECT_EQ(second.seen(), (std::vector<bool>{true, false}));
    EXPECT_EQ(f.keyed(), QStringLiteral("TE"));
    EXPECT_TRUE(f.waitFor(Kind::LineLetGo)) << "the window may close the first line's port";
}

TEST(KeyingThread, ACharacterWhoseLineFailsIsKeyedWholeOnTheLineHandedOver)
{
    // The operator moves to another port as the one keyed on fails: the
    // character is not lost, it goes out again, whole, on the new line.
    ThreadFixture f;
    SharedLine first(QStringLiteral("/dev/ttyUSB0"));
    SharedLine second;
    first.failAt = 2;  // A's second key-down
    f.clock.held = true;
    f.thread.setLine(std::make_unique<ForwardingLine>(first));
    f.buffer = QStringLiteral("AE");
    f.thread.start();
    ASSERT_TRUE(ThreadFixture::waitForLevels(first, 1));
    f.thread.setLine(std::make_unique<ForwardingLine>(second));
    f.clock.held = false;
    ASSERT_TRUE(f.waitFor(Kind::Drained));
    EXPECT_EQ(f.keyed(), QStringLiteral("AE"));
    EXPECT_EQ(second.downs(), downsOf(QStringLiteral("AE"))) << "A whole, then E";
    EXPECT_FALSE(first.seen().back());
    EXPECT_FALSE(second.seen().back());
    std::lock_guard lock(f.mutex);
    EXPECT_TRUE(std::none_of(f.reports.begin(), f.reports.end(),
                             [](const auto& r) { return r.kind == Kind::LineFailed; }));
}

TEST(KeyingThread, EndingJoinsTheThreadAndAStartBringsItBack)
{
    ThreadFixture f;
    SharedLine line;
    f.clock.held = true;
    f.thread.setLine(std::make_unique<ForwardingLine>(line));
    f.buffer = QStringLiteral("0");
    f.thread.start();
    ASSERT_TRUE(ThreadFixture::waitForLevels(line, 1));
    f.thread.end();
    EXPECT_EQ(line.seen(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(f.thread.running());
    f.clock.held = false;
    f.buffer = QStringLiteral("E");
    f.thread.start();
    ASSERT_TRUE(f.waitFor(Kind::CharacterKeyed));
}

namespace {

/// The scheduling policy of this process's thread named name; -1 when none.
int policyOfThread(const char* name)
{
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return sched_getscheduler(static_cast<pid_t>(tid.toInt()));
    }
    return -1;
}

/// Whether this system grants a thread of this process the real-time class.
bool realTimeGranted()
{
    bool granted = false;
    std::thread probe([&granted] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    });
    probe.join();
    return granted;
}

}  // namespace

TEST(KeyingThread, EveryMethodWaitsForItsEdgesInTheRealTimeClass)
{
    // None counts a loop while it keys, so none holds a processor; each
    // wakes for its edges ahead of the machine's ordinary work.
    if (!realTimeGranted())
        GTEST_SKIP() << "this system grants no real-time class";
    for (TimingMethod method : {TimingMethod::Timer, TimingMethod::Sleep, TimingMethod::Loop}) {
        SCOPED_TRACE(static_cast<int>(method));
        ThreadFixture f;
        f.thread.setSettings({{20, method, 1000, 1000}, 0});
        f.clock.held = true;
        f.buffer = QStringLiteral("T");
        f.thread.start();
        ASSERT_TRUE(f.waitForHeldWait());
        EXPECT_EQ(policyOfThread(KeyingThread::ThreadName), SCHED_FIFO);
        f.clock.held = false;
        ASSERT_TRUE(f.waitFor(Kind::Drained));
    }
}
