// The program's ending inside a nested loop: the loops end, none opens
// again until they have unwound, and what tears windows down waits for the
// stack to be back in the event loop.

#include "platform/events.h"
#include "platform/nested_loops.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

/// A window whose own Cancel and close are refused, as a window that is
/// sending refuses them.
class StubbornDialog final : public QDialog {
public:
    void reject() override { ++refusals; }
    int refusals = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        ++refusals;
    }
};

}  // namespace

TEST(NestedLoops, AnEndingClosesTheOpenModalWindowsAndOpensNoneUntilTheStackHasUnwound)
{
    StubbornDialog outer;
    StubbornDialog inner;
    std::vector<std::string> seen;
    int innerResult = -1;
    int afterEnding = -1;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] {
            seen.push_back("both open, depth " + std::to_string(platform::nestedLoopDepth()));
            platform::endNestedLoops();
            platform::whenLoopsUnwound([&] {
                seen.push_back("unwound, depth " + std::to_string(platform::nestedLoopDepth()));
            });
            seen.push_back("job waits");
        });
        innerResult = platform::execModal(inner);
        // The handler under the inner window goes on: a window it opens now
        // returns at once.
        QDialog another;
        afterEnding = platform::execModal(another);
        EXPECT_FALSE(another.isVisible());
        EXPECT_TRUE(platform::nestedLoopsEnding());
    });
    const int outerResult = platform::execModal(outer);
    EXPECT_EQ(outerResult, QDialog::Rejected);
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_EQ(afterEnding, QDialog::Rejected);
    EXPECT_EQ(outer.refusals + inner.refusals, 0) << "the windows' own reject ran";
    EXPECT_EQ(seen, (std::vector<std::string>{"both open, depth 2", "job waits"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 3; }, 5000));
    EXPECT_EQ(seen.back(), "unwound, depth 0");
    EXPECT_FALSE(platform::nestedLoopsEnding());

    // Once unwound, windows open again as ever.
    QDialog later;
    QTimer::singleShot(0, &later, [&later] { later.accept(); });
    EXPECT_EQ(platform::execModal(later), QDialog::Accepted);
}

TEST(NestedLoops, AJobHandedOverWhileEventsRunInsideAHandlerWaitsForTheHandlerToReturn)
{
    bool handlerReturned = false;
    bool ranAfterTheHandler = false;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // A handler that lets events run in its middle (a send, a wait).
        QTimer::singleShot(0, [&] {
            platform::whenLoopsUnwound([&] {
                ran = true;
                ranAfterTheHandler = handlerReturned;
            });
        });
        for (int i = 0; i < 20; ++i)
            platform::waitMsLettingEventsRun(2);
        EXPECT_FALSE(ran);
        handlerReturned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_TRUE(ranAfterTheHandler);
}

TEST(NestedLoops, AJobHandedOverWithNoLoopOnTheStackRunsAtOnce)
{
    bool ran = false;
    platform::whenLoopsUnwound([&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(NestedLoops, AJobForADepthRunsFromTheLoopOfThatDepthOnceTheHandlerAboveHasReturned)
{
    QDialog dialog;
    bool handlerReturned = false;
    bool ranAfterTheHandler = false;
    bool ranWhileOpen = false;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        // A handler of the dialog (one loop deep) that lets events run.
        QTimer::singleShot(0, [&] {
            platform::whenLoopsUnwoundTo(1, [&] {
                ran = true;
                ranAfterTheHandler = handlerReturned;
                ranWhileOpen = dialog.isVisible();
                dialog.accept();
            });
        });
        for (int i = 0; i < 20; ++i)
            platform::waitMsLettingEventsRun(2);
        EXPECT_FALSE(ran);
        handlerReturned = true;
    });
    platform::execModal(dialog);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranAfterTheHandler);
    EXPECT_TRUE(ranWhileOpen);
}
