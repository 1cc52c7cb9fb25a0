// The lock the keying thread shares with the window's thread: a waiter in a
// real-time class lends the holder its priority, and a bounded wait gives up
// at its bound.

#include "platform/pi_mutex.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

/// The scheduler's priority of thread tid as /proc shows it (its stat
/// file's 18th field): 20 for an ordinary thread of nice 0, below 0 for
/// one running in a real-time class; 0 when it cannot be read.
int schedulerPriority(pid_t tid)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 15 ? fields[15].toInt() : 0;
}

bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(PiMutex, ABoundedWaitGivesUpWhileAnotherThreadHoldsItAndTakesItOnceLetGo)
{
    platform::PiMutex mutex;
    std::atomic<bool> held{false};
    std::atomic<bool> letGo{false};
    std::thread holder([&] {
        std::lock_guard lock(mutex);
        held = true;
        while (!letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(waitFor([&] { return held.load(); }));
    EXPECT_FALSE(mutex.try_lock());
    EXPECT_FALSE(mutex.try_lock_for(std::chrono::milliseconds(20)));
    letGo = true;
    EXPECT_TRUE(mutex.try_lock_for(std::chrono::seconds(10)));
    mutex.unlock();
    holder.join();
}

TEST(PiMutex, AWaiterInARealTimeClassLendsTheHolderItsPriority)
{
    platform::PiMutex mutex;
    ASSERT_TRUE(mutex.inheritsPriority());
    std::atomic<pid_t> holderId{0};
    std::atomic<bool> letGo{false};
    std::thread holder([&] {
        std::lock_guard lock(mutex);
        holderId = gettid();
        while (!letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(waitFor([&] { return holderId.load() != 0; }));
    EXPECT_EQ(schedulerPriority(holderId), 20);

    std::atomic<int> waiterClass{-1};
    std::thread waiter([&] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 9;
        waiterClass = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0 ? SCHED_FIFO : SCHED_OTHER;
        if (waiterClass == SCHED_FIFO)
            std::lock_guard lock(mutex);
    });
    ASSERT_TRUE(waitFor([&] { return waiterClass.load() >= 0; }));
    if (waiterClass != SCHED_FIFO) {
        letGo = true;
        waiter.join();
        holder.join();
        GTEST_SKIP() << "the system refuses a real-time class here";
    }
    // While the real-time thread waits, the holder runs at its priority.
    EXPECT_TRUE(waitFor([&] { return schedulerPriority(holderId) < 0; }))
        << "holder's priority " << schedulerPriority(holderId);
    letGo = true;
    waiter.join();
    holder.join();
}
