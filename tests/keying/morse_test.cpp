#include "keying/morse.h"
#include "keying/morse_engine.h"
#include "platform/line_recorder.h"
#include "platform/wake_event.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace keying;

TEST(MorseTable, UnitTextsFollowTheEncodingRule)
{
    struct Case {
        QChar c;
        const char* units;
    };
    const Case cases[] = {
        {'A', "10111000"},
        {'a', "10111000"},
        {'E', "1000"},
        {'T', "111000"},
        {'0', "1110111011101110111000"},
        {'.', "10111010111010111000"},
        {',', "1110111010101110111000"},
        {'?', "101011101110101000"},
        {'/', "1110101011101000"},
        {'-', "1110101010111000"},
        {'=', "1110101010111000"},
        {'[', "1011101011101000"},
        {']', "101010111010111000"},
        {';', "111010111011101000"},
        {'\\', "111010111010101110101000"},
        {' ', "00000000"},
        {'!', ""},
        {'(', ""},
        {QChar(0x00E9), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(morseUnits(c.c), QString::fromLatin1(c.units)) << QString(c.c).toStdString();
}

TEST(MorseTable, EveryLetterAndDigitHasAPattern)
{
    auto elements = [](const QString& units) {
        return units.left(units.size() - 3).split(QLatin1Char('0'), Qt::SkipEmptyParts).size();
    };
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString u = morseUnits(QLatin1Char(c));
        EXPECT_TRUE(u.endsWith(QLatin1String("1000"))) << c;
        EXPECT_GE(elements(u), 1) << c;
        EXPECT_LE(elements(u), 4) << c;
    }
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_EQ(elements(morseUnits(QLatin1Char(c))), 5) << c;
}

TEST(MorseTable, WordSpaceFollowsTheSetting)
{
    EXPECT_EQ(characterUnits(' ', 0), QString(8, '0'));
    EXPECT_EQ(characterUnits(' ', 3), QString(11, '0'));
    EXPECT_EQ(characterUnits(' ', -5), QString(3, '0'));
    EXPECT_EQ(characterUnits(' ', -8), QString());
    EXPECT_EQ(characterUnits(' ', -20), QString());
    EXPECT_EQ(characterUnits(' ', std::numeric_limits<int>::max()), QString(8 + MaxWordSpace, '0'));
    EXPECT_EQ(characterUnits('E', 5), QStringLiteral("1000"));

    // What the word-space box holds, as keyed: any run of digits keys.
    const std::pair<const char*, int> boxes[] = {
        {"0", 0},   {"3", 3},   {"-8", -8}, {"-9", -8}, {"2.6", 3}, {"2147483648", MaxWordSpace},
        {"99999999999999999999", MaxWordSpace}, {"", 0}, {"-", 0}, {"nan", 0}, {"inf", 0}};
    for (const auto& [box, keyed] : boxes)
        EXPECT_EQ(keyedWordSpace(QString::fromLatin1(box)), keyed) << box;
}

TEST(MorseTable, SpeedIsKeptWithinTheWindowsRange)
{
    EXPECT_EQ(keyingWpm(0), MinWpm);
    EXPECT_EQ(keyingWpm(-12), MinWpm);
    EXPECT_EQ(keyingWpm(150), MaxWpm);
    EXPECT_EQ(keyingWpm(std::numeric_limits<double>::quiet_NaN()), MinWpm);
    EXPECT_EQ(keyingWpm(20), 20);
    EXPECT_DOUBLE_EQ(unitMs(20), 60);
}

TEST(MorseTable, TheSpeedShownIsTheSpeedKeyedAndStepsStayInRange)
{
    const std::pair<const char*, const char*> shown[] = {
        {"0", "5"}, {"4", "5"}, {"5", "5"}, {"13", "13"}, {"13.5", "13.5"},
        {"99", "99"}, {"100", "99"}, {"150", "99"}, {"", "5"}, {"x", "5"}};
    for (const auto& [box, expected] : shown)
        EXPECT_EQ(keyedSpeedText(QString::fromLatin1(box)), QString::fromLatin1(expected)) << box;

    struct Step {
        double box;
        int step;
        int expected;
    };
    const Step steps[] = {{0, +1, 6},   {0, -1, 5},   {150, -1, 98}, {150, +1, 99}, {99, +1, 99},
                          {5, -1, 5},   {20, +1, 21}, {20, -1, 19},  {13.5, +1, 14}, {13.5, -1, 13},
                          {-3, +1, 6}};
    for (const Step& s : steps)
        EXPECT_EQ(steppedWpm(s.box, s.step), s.expected) << s.box << " step " << s.step;
}

namespace {

/// A clock that stands still but for the engine's waits, each of which ends
/// exactly at its deadline plus the lateness the test gives that wait (a
/// busy machine holding the thread up).
struct ManualKeyClock final : KeyClock {
    mutable std::int64_t now = 1'000'000'000;
    mutable int waits = 0;
    std::map<int, std::int64_t> lateNs;  ///< by the index of the wait
    /// The wait of this index is cut short, 5 ms in, by an end request.
    int endRequestAt = -1;
    std::atomic<bool>* endRequest = nullptr;
    [[nodiscard]] std::int64_t nowNs() const override { return now; }
    void waitUntil(std::int64_t deadlineNs, TimingMethod, const StopFlags& stop) const override
    {
        if (waits++ == endRequestAt && endRequest) {
            now += 5'000'000;
            endRequest->store(true);
        }
        if (stop.raised())
            return;
        const auto late = lateNs.find(waits - 1);
        now = std::max(now, deadlineNs) + (late == lateNs.end() ? 0 : late->second);
    }
};

struct RecordingLine final : KeyLine {
    struct Change {
        std::int64_t ns;
        bool down;
    };
    explicit RecordingLine(const KeyClock& clock = monotonicKeyClock()) : clock(clock) {}
    const KeyClock& clock;
    std::vector<Change> changes;
    int failAt = -1;  ///< the index of the change that fails
    bool setKey(bool down) override
    {
        const bool ok = static_cast<int>(changes.size()) != failAt;
        changes.push_back({clock.nowNs(), down});
        return ok;
    }
    /// Milliseconds from the first change to each change.
    [[nodiscard]] std::vector<double> edgesMs() const
    {
        std::vector<double> out;
        for (const Change& c : changes)
            out.push_back(static_cast<double>(c.ns - changes.front().ns) / 1e6);
        return out;
    }
};

double ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

using Edges = std::vector<double>;

/// A count of the Loop method, and the machine's own count it was measured
/// against: equal, so that a Loop unit lasts what a Timer unit does.
constexpr double LoopCount = 1e6;

/// The timing of method at wpm; Loop with the machine's own count.
UnitTiming timingOf(TimingMethod method, double wpm)
{
    if (method == TimingMethod::Loop)
        return {wpm, method, LoopCount, LoopCount};
    return {wpm, method, 0};
}

constexpr TimingMethod AllMethods[] = {TimingMethod::Timer, TimingMethod::Sleep, TimingMethod::Loop};

const char* nameOf(TimingMethod method)
{
    switch (method) {
    case TimingMethod::Timer: return "Timer";
    case TimingMethod::Sleep: return "Sleep";
    case TimingMethod::Loop: return "Loop";
    }
    return "?";
}

}  // namespace

TEST(MorseEngine, KeysEdgesAtUnitBoundariesAndEndsUp)
{
    for (TimingMethod method : AllMethods) {
        SCOPED_TRACE(nameOf(method));
        ManualKeyClock clock;
        MorseEngine engine(clock);
        RecordingLine line(clock);
        const std::int64_t t0 = clock.now;
        // 60 WPM: 20 ms units. "A" is down 1, up 1, down 3, up 3.
        EXPECT_EQ(engine.key(morseUnits('A'), timingOf(method, 60), &line), MorseEngine::Outcome::Keyed);
        EXPECT_EQ(line.edgesMs(), (Edges{0, 20, 40, 100}));
        ASSERT_EQ(line.changes.size(), 4u);
        EXPECT_TRUE(line.changes[0].down);
        EXPECT_FALSE(line.changes[3].down);
        // The trailing gap is part of the character.
        EXPECT_EQ(ms(clock.now - t0), 160);
    }
}

TEST(MorseEngine, OnTheRealClockNoEdgeIsEverEarly)
{
    // How late an edge may be is the benchmark's business; early it never is.
    for (TimingMethod method : AllMethods) {
        SCOPED_TRACE(nameOf(method));
        MorseEngine engine;
        RecordingLine line;
        const std::int64_t t0 = platform::monotonicNs();
        engine.key(morseUnits('A'), timingOf(method, 60), &line);
        const double took = ms(platform::monotonicNs() - t0);
        // The timeline starts inside the call, so no later than t0; the
        // first change is recorded a moment after the timeline's start.
        ASSERT_EQ(line.changes.size(), 4u);
        EXPECT_GE(ms(line.changes[1].ns - t0), 20);
        EXPECT_GE(ms(line.changes[2].ns - t0), 40);
        EXPECT_GE(ms(line.changes[3].ns - t0), 100);
        EXPECT_GE(took, 160);
        EXPECT_FALSE(line.changes.back().down);
    }
}

TEST(MorseEngine, EachElementAndGapIsOneWaitEndingAtTheNextEdge)
{
    // The keying thread wakes for its edges only: a dash, or a gap of
    // several units, is one wait, not one a unit.
    const std::pair<QChar, int> cases[] = {{'E', 2}, {'T', 2}, {'A', 4}, {'0', 10}, {' ', 1}};
    for (const auto& [c, waits] : cases) {
        for (TimingMethod method : AllMethods) {
            ManualKeyClock clock;
            MorseEngine engine(clock);
            RecordingLine line(clock);
            const std::int64_t t0 = clock.now;
            engine.key(morseUnits(c), timingOf(method, 60), &line);
            EXPECT_EQ(clock.waits, waits) << QString(c).toStdString() << " " << nameOf(method);
            EXPECT_EQ(ms(clock.now - t0), 20.0 * static_cast<double>(morseUnits(c).size()));
        }
    }
}

TEST(MorseEngine, OnTheRealClockAWaitSleepsToItsDeadlineAndAStopWakesItAtOnce)
{
    // The thread sleeps until its edge, not in slices nor counting: a "T" at
    // 40 WPM (waits of 90 ms and 90 ms) costs a few wake-ups, not one every
    // few milliseconds, and a sliver of the processor's time, not the
    // character's length. An abort raised meanwhile, with its wake event,
    // ends a wait at once.
    const auto sleeps = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    const auto cpuNs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
    };
    const double calibration = MorseEngine::calibrateLoop();
    for (TimingMethod method : AllMethods) {
        SCOPED_TRACE(nameOf(method));
        MorseEngine engine;
        UnitTiming timing = timingOf(method, 40);
        timing.loopsPer60ms = timing.loopCalibration = calibration;
        const long before = sleeps();
        const std::int64_t cpu0 = cpuNs();
        const std::int64_t t0 = platform::monotonicNs();
        engine.key(morseUnits('T'), timing, nullptr);
        const std::int64_t took = platform::monotonicNs() - t0;
        EXPECT_LE(sleeps() - before, 6);
        EXPECT_LT(cpuNs() - cpu0, took / 4) << "the processor held while waiting";
    }
    std::atomic<bool> abort{false};
    platform::WakeEvent abortWake;
    MorseEngine engine(monotonicKeyClock(), nullptr, &abort, abortWake.fd());
    RecordingLine line;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        abort = true;
        abortWake.raise();
    });
    const std::int64_t t0 = platform::monotonicNs();
    const long before = sleeps();
    // 5 WPM: the dash alone is 720 ms.
    EXPECT_EQ(engine.key(morseUnits('T'), {5, TimingMethod::Sleep, 0}, &line), MorseEngine::Outcome::Stopped);
    const double took = ms(platform::monotonicNs() - t0);
    stopper.join();
    EXPECT_LT(took, 3 * keying::unitMs(5)) << "woken by the abort, not the dash's end";
    EXPECT_LE(sleeps() - before, 3);
    ASSERT_FALSE(line.changes.empty());
    EXPECT_FALSE(line.changes.back().down);
}

TEST(MorseEngine, UnknownCharacterTakesNoTimeAndNoLine)
{
    ManualKeyClock clock;
    MorseEngine engine(clock);
    RecordingLine line(clock);
    engine.key(morseUnits('('), {5, TimingMethod::Timer, 0}, &line);
    EXPECT_TRUE(line.changes.empty());
    EXPECT_EQ(clock.waits, 0);
}

TEST(MorseEngine, WithoutALineCharactersAreStillTimed)
{
    ManualKeyClock clock;
    MorseEngine engine(clock);
    const std::int64_t t0 = clock.now;
    engine.key(morseUnits('E'), {60, TimingMethod::Timer, 0}, nullptr);
    EXPECT_EQ(ms(clock.now - t0), 80);
}

TEST(MorseEngine, AFailingLineIsReleasedAndTheCharacterGivenUp)
{
    ManualKeyClock clock;
    MorseEngine engine(clock);
    RecordingLine line(clock);
    line.failAt = 0;
    EXPECT_EQ(engine.key(morseUnits('0'), {20, TimingMethod::Timer, 0}, &line),
              MorseEngine::Outcome::LineFailed);
    EXPECT_EQ(clock.waits, 0);
    ASSERT_EQ(line.changes.size(), 2u);
    EXPECT_FALSE(line.changes.back().down) << "the line is let up after the failure";
}

TEST(MorseEngine, LoopMethodWithoutCalibrationDoesNotWait)
{
    MorseEngine engine;
    RecordingLine line;
    const std::int64_t t0 = platform::monotonicNs();
    engine.key(morseUnits('0'), {5, TimingMethod::Loop, 0}, &line);
    // Waited, a unit alone would take 240 ms and the character 5 seconds.
    EXPECT_LT(ms(platform::monotonicNs() - t0), keying::unitMs(5));
    EXPECT_FALSE(line.changes.back().down);
}

TEST(MorseEngine, NoLoopUnitIsLongerThanTheSlowestSpeedsWhateverTheCount)
{
    // The largest count there is (one set on another machine, or typed),
    // at the slowest speed: with this machine's calibration, an E keys a
    // 240 ms dot and its 720 ms gap, not a dot of minutes.
    const double calibration = MorseEngine::calibrateLoop();
    MorseEngine engine;
    RecordingLine line;
    const std::int64_t t0 = platform::monotonicNs();
    engine.key(morseUnits('E'), {MinWpm, TimingMethod::Loop, MaxLoopsPer60ms, calibration}, &line);
    EXPECT_LT(ms(platform::monotonicNs() - t0), 5000) << "a machine as busy as when it was measured keys it in 960 ms";
    EXPECT_FALSE(line.changes.back().down);
}

TEST(MorseEngine, ALoopUnitLastsWhatItsCountTakesThisMachineNeverMoreThanTheSlowestSpeedsUnit)
{
    // The operator's count against the machine's own count in 60 ms: a
    // count 10 % short keys 10 % faster; the largest count there is keys
    // no unit longer than one at 5 WPM. The time is the clock's, never the
    // counting's: each element and gap is one wait to its end, however
    // slowly the machine would count meanwhile.
    struct Case {
        const char* what;
        double count;
        double calibration;
        double unitMs;  ///< at 60 WPM
    };
    const Case cases[] = {
        {"the machine's own count", LoopCount, LoopCount, 20},
        {"made faster with F", 0.9 * LoopCount, LoopCount, 18},
        {"made slower with S", 1.111111111111 * LoopCount, LoopCount, 22.22222222222},
        {"never measured here: taken as the machine's own", LoopCount, 0, 20},
        {"the largest count there is", MaxLoopsPer60ms, LoopCount, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitTiming timing{60, TimingMethod::Loop, c.count, c.calibration};
        ManualKeyClock clock;
        MorseEngine engine(clock);
        RecordingLine line(clock);
        const std::int64_t t0 = clock.now;
        ASSERT_EQ(engine.key(morseUnits('A'), timing, &line), MorseEngine::Outcome::Keyed);
        EXPECT_EQ(clock.waits, 4);
        const Edges edges = line.edgesMs();
        const Edges ideal{0, c.unitMs, 2 * c.unitMs, 5 * c.unitMs};
        ASSERT_EQ(edges.size(), ideal.size());
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_NEAR(edges[i], ideal[i], 1e-5) << i;
        EXPECT_NEAR(ms(clock.now - t0), 8 * c.unitMs, 1e-5);
    }
}

TEST(MorseEngine, CalibrationMeasuresAUsableCount)
{
    const double loops = MorseEngine::calibrateLoop();
    EXPECT_GT(loops, 0);
    EXPECT_EQ(loops, std::nearbyint(loops));
    // The calibrated loop waits in proportion to the unit (how exactly
    // depends on how busy the machine was while it counted).
    MorseEngine engine;
    const std::int64_t t0 = platform::monotonicNs();
    engine.key(QStringLiteral("0000"), {60, TimingMethod::Loop, loops}, nullptr);
    const double waited = ms(platform::monotonicNs() - t0);
    EXPECT_GT(waited, 10);
    EXPECT_LT(waited, 2000);
}

TEST(MorseEngine, ConsecutiveCharactersKeepOneTimeline)
{
    ManualKeyClock clock;
    MorseEngine engine(clock);
    RecordingLine line(clock);
    const UnitTiming timing{60, TimingMethod::Timer, 0};
    engine.key(morseUnits('E'), timing, &line);
    clock.now += 2'000'000;  // a short pause, as events running in the send loop
    engine.key(morseUnits('E'), timing, &line);
    engine.key(morseUnits('T'), timing, &line);
    // The second E is late by the pause; its key-up and T are back on the
    // timeline of the first E.
    EXPECT_EQ(line.edgesMs(), (Edges{0, 20, 82, 100, 160, 220}));

    // After a pause of half a unit or more the next character starts afresh.
    engine.resetTimeline();
    ManualKeyClock later;
    MorseEngine fresh(later);
    RecordingLine freshLine(later);
    fresh.key(morseUnits('E'), timing, &freshLine);
    later.now += 10'000'000;
    fresh.key(morseUnits('E'), timing, &freshLine);
    EXPECT_EQ(freshLine.edgesMs(), (Edges{0, 20, 90, 110}));
}

TEST(MorseEngine, AnEdgeHeldUpByMoreThanHalfAUnitMovesTheRestOfTheCharacter)
{
    struct Case {
        std::int64_t lateMs;  ///< the first unit's wait ends this late
        Edges edges;
        double charMs;
    };
    const Case cases[] = {
        // Within half a unit the timeline holds: the gap after the dot is
        // shortened by the lateness, never by more than half a unit.
        {5, {0, 25, 40, 100}, 160},
        // Later than that the rest moves with it: the dot is long, the gap
        // after it whole.
        {15, {0, 35, 55, 115}, 175},
    };
    for (TimingMethod method : AllMethods) {
        for (const Case& c : cases) {
            ManualKeyClock clock;
            clock.lateNs[0] = c.lateMs * 1'000'000;
            MorseEngine engine(clock);
            RecordingLine line(clock);
            const std::int64_t t0 = clock.now;
            engine.key(morseUnits('A'), timingOf(method, 60), &line);
            EXPECT_EQ(line.edgesMs(), c.edges) << c.lateMs << " " << nameOf(method);
            EXPECT_EQ(ms(clock.now - t0), c.charMs) << c.lateMs << " " << nameOf(method);
        }
    }
}

namespace {

/// A line whose change of a given index takes its time (a lock held by
/// another thread, a USB adapter's slow control transfer): the clock moves
/// on during the change, and the level is taken when the change returns.
struct SlowLine final : KeyLine {
    ManualKeyClock& clock;
    std::map<int, std::int64_t> slowNs;  ///< by the index of the change
    std::vector<double> edgesNs;
    explicit SlowLine(ManualKeyClock& c) : clock(c) {}
    bool setKey(bool) override
    {
        const auto slow = slowNs.find(static_cast<int>(edgesNs.size()));
        if (slow != slowNs.end())
            clock.now += slow->second;
        edgesNs.push_back(static_cast<double>(clock.now));
        return true;
    }
    [[nodiscard]] Edges edgesMs() const
    {
        Edges out;
        for (double ns : edgesNs)
            out.push_back((ns - edgesNs.front()) / 1e6);
        return out;
    }
};

}  // namespace

TEST(MorseEngine, AnEdgeMadeLateByItsLineChangeMovesTheRestOfTheCharacterAsALateWakeDoes)
{
    // The element is timed from the edge as the line took it: a change that
    // took more than half a unit does not eat the element after it.
    struct Case {
        int change;            ///< the change that is slow
        std::int64_t slowMs;
        Edges edges;           ///< from the first change as taken
    };
    const Case cases[] = {
        // The dot's key-down takes 15 ms: the dot still lasts its 20 ms.
        {0, 15, {0, 20, 40, 100}},
        // Within half a unit the timeline holds: the dot is 5 ms short.
        {0, 5, {0, 15, 35, 95}},
        // The key-up after the dot takes 15 ms: the gap after it whole.
        {1, 15, {0, 35, 55, 115}},
    };
    for (TimingMethod method : AllMethods) {
        for (const Case& c : cases) {
            SCOPED_TRACE(nameOf(method));
            SCOPED_TRACE(c.slowMs);
            ManualKeyClock clock;
            MorseEngine engine(clock);
            SlowLine line(clock);
            line.slowNs[c.change] = c.slowMs * 1'000'000;
            ASSERT_EQ(engine.key(morseUnits('A'), timingOf(method, 60), &line), MorseEngine::Outcome::Keyed);
            EXPECT_EQ(line.edgesMs(), c.edges);
        }
    }
}

TEST(MorseEngine, TheGapIsLeftToTheCallerWithTheLineUpAndKeptOnTheTimeline)
{
    for (TimingMethod method : AllMethods) {
        SCOPED_TRACE(nameOf(method));
        ManualKeyClock clock;
        MorseEngine engine(clock);
        RecordingLine line(clock);
        const UnitTiming timing = timingOf(method, 60);
        const std::int64_t t0 = clock.now;
        // "A" (20 ms units): the elements take 100 ms, then the line is up
        // and the engine returns, the 60 ms gap still to come.
        EXPECT_EQ(engine.keyToGap(morseUnits('A'), timing, &line), MorseEngine::Outcome::Keyed);
        EXPECT_EQ(ms(clock.now - t0), 100);
        ASSERT_FALSE(line.changes.empty());
        EXPECT_FALSE(line.changes.back().down);
        // Events take 30 ms of the gap; the wait ends on the timeline.
        clock.now += 30'000'000;
        EXPECT_EQ(engine.finishCharacter(), MorseEngine::Outcome::Keyed);
        EXPECT_EQ(ms(clock.now - t0), 160);
        EXPECT_EQ(engine.finishCharacter(), MorseEngine::Outcome::Keyed) << "nothing pending: no wait";
        EXPECT_EQ(ms(clock.now - t0), 160);
        // The next character starts on time, and a blank is all gap.
        engine.keyToGap(morseUnits('E'), timing, &line);
        EXPECT_EQ(ms(clock.now - t0), 180);
        engine.keyToGap(QStringLiteral("00000000"), timing, &line);
        EXPECT_EQ(ms(clock.now - t0), 240) << "E's gap is waited out before the blank";
        engine.keyToGap(morseUnits('E'), timing, &line);
        EXPECT_EQ(line.edgesMs(), (Edges{0, 20, 40, 100, 160, 180, 240, 400, 420}));
    }
}

TEST(MorseEngine, AnEndRequestLetsTheLineUpAndGivesUpTheCharacter)
{
    struct Case {
        TimingMethod method;
        int endAtWait;        ///< the wait an end request cuts short
        bool toGap;           ///< keyed up to the gap, then finished
        double endedAtMs;     ///< when the engine returned
        Edges edges;
    };
    const Case cases[] = {
        // In the middle of the dash of "T" (wait 0): up at once.
        {TimingMethod::Timer, 0, false, 5, {0, 5}},
        {TimingMethod::Sleep, 0, false, 5, {0, 5}},
        // In the trailing gap (wait 1, after the dash's one wait): the line
        // is up already.
        {TimingMethod::Timer, 1, false, 185, {0, 180}},
        {TimingMethod::Sleep, 1, true, 185, {0, 180}},
    };
    for (const Case& c : cases) {
        ManualKeyClock clock;
        std::atomic<bool> end{false};
        clock.endRequest = &end;
        clock.endRequestAt = c.endAtWait;
        MorseEngine engine(clock, &end);
        RecordingLine line(clock);
        const std::int64_t t0 = clock.now;
        const UnitTiming timing{20, c.method, 0};  // 60 ms units
        MorseEngine::Outcome outcome = MorseEngine::Outcome::Keyed;
        if (c.toGap) {
            // The dash is a single wait to the gap; the gap's wait is next.
            EXPECT_EQ(engine.keyToGap(morseUnits('T'), timing, &line), MorseEngine::Outcome::Keyed);
            outcome = engine.finishCharacter();
        } else {
            outcome = engine.key(morseUnits('T'), timing, &line);
        }
        EXPECT_EQ(outcome, MorseEngine::Outcome::Stopped) << c.endAtWait;
        EXPECT_EQ(ms(clock.now - t0), c.endedAtMs) << c.endAtWait;
        EXPECT_EQ(line.edgesMs(), c.edges) << c.endAtWait;
        EXPECT_FALSE(line.changes.back().down);
        // Nothing more is keyed once the end was asked for.
        EXPECT_EQ(engine.key(morseUnits('E'), timing, &line), MorseEngine::Outcome::Stopped);
        EXPECT_EQ(line.edgesMs(), c.edges);
    }
}
