// The keying thread's reports reaching the window's thread: in the order
// they were made, each once, however many wait while the window's thread is
// busy, and, when a handler lets events run, the ones made after it handled
// there, as queued calls of the toolkit would be.

#include "keying/keying_reports.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using keying::KeyingReports;
using keying::KeyingThread;
using Kind = KeyingThread::Report::Kind;

namespace {

KeyingThread::Report numbered(std::uint64_t n) { return {Kind::CharacterKeyed, QLatin1Char('E'), {}, n}; }

}  // namespace

TEST(KeyingReports, ReportsMadeWhileTheWindowsThreadIsBusyAreHandledInOrderEachOnce)
{
    std::vector<std::uint64_t> handled;
    KeyingReports reports([&](const KeyingThread::Report& r) { handled.push_back(r.run); });
    // More than the room made beforehand, from another thread, while this
    // one handles no event.
    const std::uint64_t count = 3 * KeyingReports::Room + 7;
    std::thread keying([&] {
        for (std::uint64_t n = 1; n <= count; ++n)
            reports.post(numbered(n));
    });
    keying.join();
    EXPECT_TRUE(handled.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() >= count; }, 10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(handled.size(), count);
    for (std::uint64_t n = 1; n <= count; ++n)
        ASSERT_EQ(handled[n - 1], n);

    // And the next ones, once those are done.
    std::thread more([&] { reports.post(numbered(count + 1)); });
    more.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == count + 1; }, 10000));
    EXPECT_EQ(handled.back(), count + 1);
}

TEST(KeyingReports, AHandlerThatLetsEventsRunHandlesTheLaterReportsThereInOrder)
{
    struct Handled {
        std::uint64_t run;
        int depth;
    };
    std::vector<Handled> handled;
    int depth = 0;
    KeyingReports* self = nullptr;
    KeyingReports reports([&](const KeyingThread::Report& r) {
        handled.push_back({r.run, depth});
        if (r.run != 1)
            return;
        // A "!" logs the contact, which lets pending events run: the
        // characters keyed meanwhile are reported then.
        std::thread keying([&] {
            self->post(numbered(2));
            self->post(numbered(3));
        });
        keying.join();
        ++depth;
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() >= 3; }, 10000));
        --depth;
    });
    self = &reports;
    std::thread keying([&] { reports.post(numbered(1)); });
    keying.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() >= 3; }, 10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(handled.size(), 3u);
    EXPECT_EQ(handled[0].run, 1u);
    EXPECT_EQ(handled[1].run, 2u);
    EXPECT_EQ(handled[2].run, 3u);
    EXPECT_EQ(handled[1].depth, 1);
    EXPECT_EQ(handled[2].depth, 1);
}
