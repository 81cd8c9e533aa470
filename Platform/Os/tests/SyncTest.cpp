/*
 * Checks events, threads and the recursive mutex, using zero waits and joined threads so that no
 * result depends on timing.
 */
#include "Platform/Os/Sync.h"
#include "Platform/Os/Threads.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Event, AutoResetReleasesOneWait) {
    os::Event event(false);
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    // The first wait consumed the signal; the manual event below stays set through both waits.
    EXPECT_FALSE(event.Wait(0));
    os::Event manual(true, true);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
}

TEST(Threads, ReportExitCodeAndHonourTheStackSize) {
    auto state = os::StartThread(
        [](uintptr_t p) -> uint32_t {
            volatile char big[200 * 1024]; // needs more than the minimum stack
            big[0] = static_cast<char>(p);
            return static_cast<uint32_t>(big[0]) + 1;
        },
        5, 1024 * 1024);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->WaitFinished(os::kInfinite));
    // The argument 5 comes back as 5 + 1.
    EXPECT_EQ(state->ExitCode(), 6u);
    EXPECT_EQ(os::StartThread(nullptr, 0), nullptr);
}

TEST(RecursiveMutex, TryLockFromAnotherThreadFails) {
    os::RecursiveMutex mutex;
    ASSERT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.TryLock());
    bool other = true;
    // The owner may lock again, so only another thread can show that the mutex is held.
    std::thread([&] { other = mutex.TryLock(); }).join();
    EXPECT_FALSE(other);
    // One unlock for each successful lock above.
    mutex.Unlock();
    mutex.Unlock();
    std::thread([&] {
        other = mutex.TryLock();
        if (other) {
            mutex.Unlock();
        }
    }).join();
    EXPECT_TRUE(other);
}
