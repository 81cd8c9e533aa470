/*
 * Checks the tick counter's catch-up, polling and rate calibration, and the stopwatch's report
 * text, without waiting for real time. A fake clock owned by each test feeds the platform clock,
 * so time moves only when the test advances it. The rate tests start a counter, set its rate and
 * clear it, then advance the clock and poll before reading the pending ticks. The fake clock is
 * declared before the objects that read it, so it outlives them.
 */
#include "Foundation/TickCounter.h"

#include "Foundation/Semaphores.h"
#include "LogCapture.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/DebugOutput.h"

#include <gtest/gtest.h>

namespace {
constexpr int64_t kMs = 1'000'000; // clock counts are nanoseconds

// Drives the platform clocks by hand for the life of the object.
class FakeClock {
public:
    // The platform layer gets the address of m_now, so a later Advance is seen at once; the
    // destructor takes that pointer back before the member goes away.
    FakeClock() { os::testing::SetFakeClock(&m_now); }
    ~FakeClock() { os::testing::SetFakeClock(nullptr); }
    void Advance(int64_t ns) { m_now += ns; }

private:
    int64_t m_now = 1000 * kMs;
};
} // namespace

TEST(TickCounter, CatchesUpOneTickPerPeriodThatPassed) {
    FakeClock clock;
    TickCounter counter(false);
    counter.Start();
    counter.SetTickRate(30);
    counter.ClearTick();

    struct Case {
        int64_t advance;
        uint32_t ticks;
    } cases[] = {
        {110 * kMs, 3}, // due at 33.3, 66.7 and 100 ms
        {0, 0},         // nothing new without time passing
        {30 * kMs, 1},  // 140 ms: past the tick due at 133.3 ms
    };
    for (const Case& c : cases) {
        // Drops the pending count but keeps the schedule: the last case reaches 140 ms in total
        // and ticks for 133.3, whereas a period restarted at 110 ms would not be due before 143.3.
        counter.ResetTick();
        clock.Advance(c.advance);
        counter.PollAll();
        EXPECT_EQ(counter.GetPendingTicks(), c.ticks) << "after advancing " << c.advance;
    }
}

TEST(TickCounter, ATickAtExactlyTheDueTimeIsNotYetDue) {
    FakeClock clock;
    TickCounter counter(false);
    counter.Start();
    counter.SetTickRate(50); // 20 ms
    counter.ClearTick();
    clock.Advance(20 * kMs);
    counter.PollAll();
    EXPECT_FALSE(counter.HasTicked());
    // A single nanosecond beyond 20 ms is enough, so the comparison with the due time is strict.
    clock.Advance(1);
    counter.PollAll();
    EXPECT_TRUE(counter.HasTicked());
}

TEST(TickCounter, WithoutARateEveryPollCountsOne) {
    FakeClock clock;
    TickCounter counter(false);
    counter.Start();
    counter.PollAll();
    counter.PollAll();
    EXPECT_EQ(counter.GetPendingTicks(), 2u);
    counter.ClearTick();
    EXPECT_FALSE(counter.HasTicked());
}

TEST(TickCounter, OnePollServesAChainAndEventModeSetsTheEvent) {
    FakeClock clock;
    TickCounter first(false);
    TickCounter second(true);
    QVLinkedList* head = nullptr;
    first.AddToList(head);
    second.AddToList(head);
    first.Start();
    second.Start();
    second.SetTickRate(10);
    second.ClearTick();
    clock.Advance(150 * kMs);
    // Polling the head reaches both counters. The first has no rate and counts the poll itself;
    // the second has a 100 ms period, which 150 ms has passed.
    static_cast<TickCounter*>(head)->PollAll();
    EXPECT_EQ(first.GetPendingTicks(), 1u);
    ASSERT_NE(second.GetEvent(), nullptr);
    EXPECT_TRUE(second.GetEvent()->WaitOn(0));
    second.ClearTick();
    EXPECT_FALSE(second.HasTicked());
    first.RemoveFromList(head);
    second.RemoveFromList(head);
}

TEST(TickCounter, CalibrationNeverGoesBelowThirty) {
    LogCapture log;
    FakeClock clock;
    TickCounter counter(false);
    counter.Start();
    counter.StartTickRateSetCountdown();
    clock.Advance(5 * kMs);
    counter.CheckTickCountdown(0); // first call only notes the start
    for (int i = 0; i < 150; ++i) {
        // 1505 over 150 calls is about 10, so the floor of 30 applies and the assert text is
        // logged. The second round's 9005 gives 60, which is kept.
        counter.CheckTickCountdown(5 + 150 * 10); // 10 per call: too slow
    }
    EXPECT_EQ(counter.GetTickRate(), 30u);
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/Timer at line"));

    counter.StartTickRateSetCountdown();
    counter.CheckTickCountdown(0);
    for (int i = 0; i < 150; ++i) {
        counter.CheckTickCountdown(5 + 150 * 60);
    }
    EXPECT_EQ(counter.GetTickRate(), 60u);
}

TEST(ScopedStopwatch, ReportsInTheFittingUnit) {
    struct Case {
        int64_t elapsed;
        const char* text;
    } cases[] = {
        {2'500'000, "step 2.50ms\n"},
        {400, "step 400.00ns\n"},
        {25'000, "step 25.00us\n"},
        {3'250'000'000, "step 3.25s\n"},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        std::string reported;
        os::SetDebugOutputSink([&](std::string_view text) { reported = text; });
        {
            // The inner scope ends the stopwatch, and so makes it report, while the sink is still
            // set.
            ScopedStopwatch watch("step");
            clock.Advance(c.elapsed);
        }
        os::SetDebugOutputSink({});
        EXPECT_EQ(reported, c.text);
    }
}
