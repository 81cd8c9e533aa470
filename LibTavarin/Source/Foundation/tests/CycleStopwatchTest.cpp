// Counter calibration on counters the tests drive, and the stopwatch on the platform's fake clock.
#include "Foundation/CycleStopwatch.h"

#include "Platform/Os/Clock.h"

#include <gtest/gtest.h>

namespace {

// Counters driven by one fake time in nanoseconds that only the busy task advances.
struct FakeCounters {
    int64_t now = 1'000'000;
    int busyCalls = 0;
    bool hasPerformanceCounter = true;
    int64_t performanceDivisor = 1000; // performance ticks of 1 microsecond
    uint64_t cyclesPerNanosecond = 3;
    int64_t taskNanoseconds = 1'000'000;

    // The lambdas hold a pointer to this object and read its fields at each call. The object has
    // to stay in place while the sources are in use, and a field changed later still takes effect,
    // as the overhead test does with hasPerformanceCounter.
    CycleClockSources Sources() {
        CycleClockSources sources;
        sources.performanceCounter = [this](int64_t& count) {
            // The division drops the fraction, so the count moves only when a full tick has
            // passed. With a divisor of 1'000'000'000, 23 busy tasks take the time from 1 ms to 24
            // ms and the count stays 0.
            count = now / performanceDivisor;
            return hasPerformanceCounter;
        };
        sources.performanceFrequency = [this](int64_t& frequency) {
            frequency = 1'000'000'000 / performanceDivisor;
            return hasPerformanceCounter;
        };
        sources.cycleCounter = [this] { return static_cast<uint64_t>(now) * cyclesPerNanosecond; };
        sources.busyTask = [this] {
            ++busyCalls;
            now += taskNanoseconds;
        };
        return sources;
    }
};

// In the 3 GHz case a busy task of 1 ms is 1000 performance ticks and 3'000'000 cycles, so the
// result is 3'000'000 * 1'000'000 / 1000 = 3'000'000'000. The 12 calls are two warm-ups and four
// passes for each of the two counters. In the last case 6 is the counter that settles, and 17 is
// two warm-ups and the limit of fifteen passes for the one that does not.
TEST(CycleCalibration, FrequencyFromTheCounters) {
    struct Case {
        const char* what;
        bool hasPerformanceCounter;
        int64_t performanceDivisor;
        uint64_t cyclesPerNanosecond;
        uint64_t expected;
        int busyCalls;
    } cases[] = {
        {"no performance counter", false, 1000, 3, 1'000'000'000, 0},
        {"counters run alike: the performance rate, untimed", true, 1, 1, 1'000'000'000, 0},
        // Two warm-ups and four passes on each counter: the fourth pass finds the ring settled.
        {"a 3 GHz counter timed against a 1 MHz one", true, 1000, 3, 3'000'000'000, 12},
        // A 1 Hz counter never moves during the test: its ring never settles, and the answer is
        // its own rate rather than a division by zero.
        {"a performance counter that stands still", true, 1'000'000'000, 3, 1, 6 + 17},
    };
    for (const Case& c : cases) {
        FakeCounters counters;
        counters.hasPerformanceCounter = c.hasPerformanceCounter;
        counters.performanceDivisor = c.performanceDivisor;
        counters.cyclesPerNanosecond = c.cyclesPerNanosecond;
        EXPECT_EQ(MeasureCycleFrequency(counters.Sources()), c.expected) << c.what;
        EXPECT_EQ(counters.busyCalls, c.busyCalls) << c.what;
    }
}

TEST(CycleCalibration, UnsettledTimingsStopAfterFifteenPasses) {
    FakeCounters counters;
    CycleClockSources sources = counters.Sources();
    int64_t lengths[] = {1'000'000, 2'000'000, 4'000'000, 8'000'000};
    // Successive tasks take 1, 2, 4 and 8 ms in turn, so neighbouring timings never agree and both
    // counters run to the pass limit. This replacement has to count busyCalls itself, as the
    // lambda it displaces did.
    sources.busyTask = [&] { counters.now += lengths[counters.busyCalls++ % 4]; };
    EXPECT_GT(MeasureCycleFrequency(sources), 0u);
    EXPECT_EQ(counters.busyCalls, 2 * (2 + 15));
}

TEST(CycleCalibration, OverheadAndUnitFactors) {
    FakeCounters counters;
    CycleClockSources sources = counters.Sources();
    uint64_t reads = 0;
    // Each read is 7 above the one before, so two reads with nothing between them differ by
    // exactly the overhead to be found.
    sources.cycleCounter = [&] { return (reads += 7); };
    EXPECT_EQ(MeasureCounterOverhead(sources), 7u);

    // Without a performance counter a cycle is taken as a nanosecond.
    counters.hasPerformanceCounter = false;
    const CycleCalibration& calibration = CalibrateCycleCounter(sources);
    EXPECT_EQ(calibration.frequency, 1'000'000'000u);
    EXPECT_EQ(calibration.overhead, 7u);
    EXPECT_DOUBLE_EQ(calibration.millisecondsPerCycle, 1e-6);
    EXPECT_DOUBLE_EQ(calibration.minutesPerCycle, 1.0 / 60e9);
    // Calibrates again without the test's sources, so that the made-up rate and the overhead of 7
    // do not carry over into later tests.
    CalibrateCycleCounter();
}

class CycleStopwatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stopwatch reads the platform clock, so an even 1 GHz with no overhead makes its
        // counts the fake clock's nanoseconds.
        FakeCounters counters;
        CycleClockSources sources = counters.Sources();
        // A counter that stands still gives an overhead of 0. The performance counter below
        // returns the same 1, so the two count as running alike and the frequency of 1'000'000'000
        // is taken as given, without timing.
        sources.cycleCounter = [] { return uint64_t(1); };
        sources.performanceCounter = [](int64_t& count) {
            count = 1;
            return true;
        };
        sources.performanceFrequency = [](int64_t& frequency) {
            frequency = 1'000'000'000;
            return true;
        };
        // The busyTask in these sources still refers to the local counters, so they can be used
        // only until SetUp returns.
        CalibrateCycleCounter(sources);
        os::testing::SetFakeClock(&m_now);
    }
    void TearDown() override {
        // The clock holds the address of m_now, so it has to be withdrawn before the fixture goes.
        // Doing it first also keeps the fake clock out of the recalibration.
        os::testing::SetFakeClock(nullptr);
        CalibrateCycleCounter();
    }
    void Advance(int64_t nanoseconds) { m_now += nanoseconds; }

    int64_t m_now = 5'000'000'000;
};

TEST_F(CycleStopwatchTest, StartStopResumeAndReset) {
    CycleStopwatch watch(CycleStopwatch::kMilliseconds);
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.Elapsed(), 0);
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning()) << "stopping a stopped watch changes nothing";

    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    Advance(4'999'999);
    EXPECT_EQ(watch.Elapsed(), 4) << "truncated";
    Advance(1);
    EXPECT_EQ(watch.Elapsed(), 5);
    // Stop does not return the elapsed time: the result is 0 with 5 ms on the watch.
    EXPECT_EQ(watch.Stop(), 0);
    Advance(10'000'000);
    EXPECT_EQ(watch.Elapsed(), 5) << "a stopped watch holds its time";
    watch.Stop();
    EXPECT_EQ(watch.Elapsed(), 5);

    // Resume keeps the 5 ms and counts on from now. The 10 ms spent stopped are left out, so 2 ms
    // more make 7.
    watch.Resume();
    Advance(2'000'000);
    EXPECT_EQ(watch.Elapsed(), 7);
    watch.Start();
    Advance(1'000'000);
    EXPECT_EQ(watch.Elapsed(), 1) << "a start begins from zero";

    watch.SetUnit(CycleStopwatch::kMicroseconds);
    EXPECT_FALSE(watch.IsRunning()) << "changing the unit stops and clears";
    EXPECT_EQ(watch.Elapsed(), 0);
    watch.Reset();
    EXPECT_EQ(watch.GetUnit(), uint32_t(CycleStopwatch::kMicroseconds));
}

// The 90 seconds are 90'000'000'000 ns, which does not fit 32 bits, and 1.5 minutes, which the
// integer forms cut to 1 while the float keeps the half. Unit 7 is not a known one and reads 0 in
// all three forms.
TEST_F(CycleStopwatchTest, ElapsedInEveryUnit) {
    struct Case {
        uint32_t unit;
        int64_t elapsed;
        float asFloat;
    } cases[] = {
        {CycleStopwatch::kCycles, 90'000'000'000, 9e10f},
        {CycleStopwatch::kNanoseconds, 90'000'000'000, 9e10f},
        {CycleStopwatch::kMicroseconds, 90'000'000, 9e7f},
        {CycleStopwatch::kMilliseconds, 90'000, 9e4f},
        {CycleStopwatch::kSeconds, 90, 90.0f},
        {CycleStopwatch::kMinutes, 1, 1.5f},
        {7, 0, 0.0f},
    };
    for (const Case& c : cases) {
        CycleStopwatch watch(c.unit);
        watch.Start();
        Advance(90'000'000'000);
        watch.Stop();
        EXPECT_EQ(watch.Elapsed(), c.elapsed) << "unit " << c.unit;
        // Both targets start with a value that no case expects, so a call that left its target
        // unwritten for unit 7 would fail here.
        uint64_t into = 12345;
        watch.ElapsedInto(into);
        EXPECT_EQ(into, static_cast<uint64_t>(c.elapsed)) << "all 64 bits, unit " << c.unit;
        float asFloat = -1;
        watch.ElapsedFloat(asFloat);
        EXPECT_FLOAT_EQ(asFloat, c.asFloat) << "unit " << c.unit;
    }
}

} // namespace
