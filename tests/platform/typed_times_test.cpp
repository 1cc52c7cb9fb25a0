// When a key was typed, from the stamp the window system gave it, on the
// program's clock.
#include "platform/clock.h"
#include "platform/typed_times.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

/// The window system's clock, this far ahead of the program's.
constexpr qint64 Lead = 5'000'000;

class Keyboard {
public:
    /// A key typed at typedMs on the program's clock, handled now; returns
    /// when the link says it was typed.
    qint64 handle(qint64 typedMs, qint64 lead = Lead)
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        key.setTimestamp(static_cast<quint64>(typedMs + lead));
        return times.handledNow(key);
    }
    qint64 now() const { return clock.monotonicMs(); }

    platform::ManualClock clock;
    platform::TypedTimes times{clock};
};

TEST(TypedTimes, AKeyHandledLateIsPlacedWhenItWasTypedByTheLeastLagSeen)
{
    Keyboard k;
    k.clock.advanceMs(10'000);
    // Keys handled 20 ms and 3 ms after they were typed.
    EXPECT_EQ(k.handle(k.now() - 20), k.now());
    k.clock.advanceMs(500);
    EXPECT_EQ(k.handle(k.now() - 3), k.now());
    // The program stalls: a key typed 900 ms ago comes now. It is placed 3
    // ms after it was typed (and the millisecond the least lag may grow in
    // a second).
    k.clock.advanceMs(1000);
    const qint64 typed = k.now() - 900;
    EXPECT_EQ(k.handle(typed), typed + 3 + 1);
    // A key with no stamp (sent by the program itself) is typed now.
    QKeyEvent unstamped(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(k.times.handledNow(unstamped), k.now());
    EXPECT_EQ(k.times.typedAt(0), k.now());
}

TEST(TypedTimes, TheLinkFollowsClocksThatDriftApartAndOneThatStartsAfresh)
{
    Keyboard k;
    k.handle(k.now());
    // Ten minutes on, the window system's clock has lost 300 ms. The least
    // lag learnt has been let grow meanwhile, so a key handled 40 ms after it
    // was typed is not put 300 ms before it came.
    k.clock.advanceMs(600'000);
    EXPECT_EQ(k.handle(k.now() - 40, Lead - 300), k.now());
    // The window system's clock starts again from nothing (a new server, a
    // wrap): the key counts as typed now, and the link starts afresh from
    // it; a key of a stall after it is placed by the new link.
    constexpr qint64 Restarted = -590'000;
    k.clock.advanceMs(1000);
    EXPECT_EQ(k.handle(k.now() - 10, Restarted), k.now());
    k.clock.advanceMs(2000);
    EXPECT_NEAR(k.handle(k.now() - 500, Restarted), k.now() - 500, 15);
}

/// A window system whose clock takes readMs of the program's to read, for
/// as many readings as slowReadings, then a millisecond.
class SlowWindowSystemClock final : public platform::Clock {
public:
    QDateTime now() const override { return {}; }
    qint64 monotonicMs() const override { return mono; }
    std::optional<quint64> windowSystemMs() const override
    {
        const qint64 took = slowReadings > 0 ? readMs : 1;
        --slowReadings;
        // Read halfway through.
        mono += took / 2;
        const auto reading = static_cast<quint64>(mono + Lead);
        mono += took - took / 2;
        return reading;
    }

    mutable qint64 mono = 100'000;
    qint64 readMs = 0;
    mutable int slowReadings = 0;
};

TEST(TypedTimes, ALeadReadWhileTheProgramIsHeldUpIsNeverLessThanTheTrueOne)
{
    SlowWindowSystemClock clock;
    platform::TypedTimes times(clock);
    // A program that lagged 2.6 s behind every key it has seen learnt a lead
    // 2.6 s short: a key typed inside a hold would be placed after its end.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    key.setTimestamp(static_cast<quint64>(clock.mono - 2600 + Lead));
    times.handledNow(key);

    struct Case {
        qint64 readMs;
        int slowReadings;
        qint64 atMostOverMs;
    };
    // Every reading held up 300 ms, only the first, and none.
    for (const Case c : {Case{300, 100, 150}, Case{300, 1, 1}, Case{0, 0, 1}}) {
        clock.readMs = c.readMs;
        clock.slowReadings = c.slowReadings;
        const std::optional<qint64> lead = times.leadNow();
        ASSERT_TRUE(lead.has_value());
        EXPECT_GE(*lead, Lead) << c.readMs << " " << c.slowReadings;
        EXPECT_LE(*lead, Lead + c.atMostOverMs) << c.readMs << " " << c.slowReadings;
    }
}

}  // namespace
