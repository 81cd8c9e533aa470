/*
 * Checks how a thread is started, paused, stopped and waited for, and how the mutex and the event
 * behave between threads. Stopping is cooperative: a request is posted, and the thread function
 * has to ask for it and return by itself. One thread function here does so, while another ignores
 * the request until the test releases it. A test has to let its thread end before it returns,
 * since the thread works on the test's local objects or waits for a shared flag.
 */
#include "Foundation/Semaphores.h"
#include "Foundation/Thread.h"

#include "LogCapture.h"
#include "Platform/Os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
// Hands its parameter back as the exit code, so a test can see that both travel through the
// thread.
uint32_t ReturnAtOnce(uintptr_t parameter) {
    return static_cast<uint32_t>(parameter);
}

// Polls its thread's stop request, as the workers do.
struct Worker {
    Thread* thread = nullptr;
    // Set after the thread pointer has been stored. The thread may already run before its creator
    // can fill in the pointer, and this atomic flag is what makes the pointer readable for it.
    std::atomic<bool> ready{false};
    std::atomic<int> loops{0};
};

uint32_t PollUntilStopped(uintptr_t parameter) {
    auto* worker = reinterpret_cast<Worker*>(parameter);
    while (!worker->ready.load()) {
        std::this_thread::yield();
    }
    while (!worker->thread->isStopEventSignaled(5)) {
        // Suspend takes effect only here, so the pause point has to be passed in every round.
        worker->thread->PausePoint();
        ++worker->loops;
    }
    return 77;
}

// Shared by the tests with a stubborn thread. Each sets it to false before starting the thread and
// to true before Wait, which would otherwise not return.
std::atomic<bool> g_release{false};
uint32_t IgnoresStopRequests(uintptr_t) {
    while (!g_release.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
} // namespace

TEST(Thread, StopOnAFinishedThreadKeepsItsId) {
    Thread thread(&ReturnAtOnce, 42);
    ASSERT_EQ(thread.GetStatus(), kStatusOk);
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning(0));
    EXPECT_EQ(thread.getExitCode(), 42u);
    int32_t id = thread.GetThreadId();
    EXPECT_EQ(thread.Stop(), 1);
    // The thread ended by itself, so Stop succeeds and keeps the id. A thread that Stop had to end
    // loses it: the next test expects -1.
    EXPECT_EQ(thread.GetThreadId(), id);
}

TEST(Thread, StopAsksTheThreadAndWaits) {
    Worker worker;
    Thread thread(&PollUntilStopped, reinterpret_cast<uintptr_t>(&worker), 0, 256 * 1024);
    worker.thread = &thread;
    worker.ready = true;
    EXPECT_TRUE(thread.IsRunning(10));
    // 259 is what the exit code reads while the thread still runs; the function's own value, 77,
    // appears only after it has returned.
    EXPECT_EQ(thread.getExitCode(), 259u);
    EXPECT_EQ(thread.Stop(), 1);
    EXPECT_EQ(thread.GetThreadId(), -1);
    EXPECT_EQ(thread.getExitCode(), 77u);
}

TEST(Thread, SuspendParksTheThreadAtItsPausePoint) {
    Worker worker;
    Thread thread(&PollUntilStopped, reinterpret_cast<uintptr_t>(&worker));
    worker.thread = &thread;
    worker.ready = true;
    thread.Suspend();
    // Suspend does not wait for the thread to park, so the test polls for it, up to 2000 times
    // with a pause of a millisecond.
    for (int i = 0; i < 2000 && !thread.IsPaused(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(thread.IsPaused());
    // The count is read only once the thread is parked; read earlier, it could still grow by a
    // round and fail the comparison.
    int loops = worker.loops.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(worker.loops.load(), loops);
    thread.Resume();
    // Stop also reaches a thread that is parked.
    EXPECT_EQ(thread.Stop(), 1);
}

TEST(Thread, AThreadThatWillNotStopIsLoggedAndLeftRunning) {
    LogCapture log;
    g_release = false;
    Thread thread(&IgnoresStopRequests, 0);
    thread.SetStopTimeout(20);
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_TRUE(thread.IsRunning(0));
    EXPECT_TRUE(log.Contains("did not stop within 20 ms"));
    g_release = true;
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning(0));
}

TEST(Thread, StopRequestIsSeenOnce) {
    LogCapture log;
    g_release = false;
    Thread thread(&IgnoresStopRequests, 0);
    // With a timeout of 0 Stop posts its request without waiting for the thread. The thread never
    // asks for the request, so it is still there for the test to query, and the first query uses
    // it up.
    thread.SetStopTimeout(0);
    EXPECT_FALSE(thread.isStopEventSignaled(0));
    thread.Stop();
    EXPECT_TRUE(thread.isStopEventSignaled(0));
    EXPECT_FALSE(thread.isStopEventSignaled(0));
    g_release = true;
    thread.Wait();
}

TEST(Thread, CreationFailuresAreReported) {
    LogCapture log;
    // The failure applies to the next object of that kind, so it is requested directly before each
    // constructor.
    os::testing::FailNextCreate(os::testing::FailKind::Thread);
    Thread thread(&ReturnAtOnce, 1);
    EXPECT_EQ(thread.GetStatus(), kStatusSyncCreateFailed);
    EXPECT_FALSE(thread.IsRunning(0));
    EXPECT_EQ(thread.Stop(), 0);
    thread.Wait(); // returns at once
    EXPECT_TRUE(log.Contains("Debug Error:  Thread: the system could not start a thread."));

    os::testing::FailNextCreate(os::testing::FailKind::Event);
    EventSem event;
    EXPECT_EQ(event.GetStatus(), kStatusSyncCreateFailed);
    EXPECT_TRUE(event.WaitOn(0)) << "a failed wait answers true";

    os::testing::FailNextCreate(os::testing::FailKind::Mutex);
    MutexSem mutex;
    EXPECT_EQ(mutex.GetStatus(), kStatusSyncCreateFailed);
    EXPECT_FALSE(mutex.RequestIfFree());
    EXPECT_TRUE(log.Contains("ASSERT ERROR in file Source/Semaphor at line"));
}

TEST(MutexSem, IsOwnedOnlyByAnotherThread) {
    MutexSem mutex;
    EXPECT_FALSE(mutex.IsOwned());
    mutex.Request();
    EXPECT_FALSE(mutex.IsOwned()) << "the holder gets false";
    EXPECT_TRUE(mutex.RequestIfFree()) << "the holder may take it again";
    // The mutex was taken twice, so this first release leaves it held. The other thread below must
    // still find it owned; the second release sets it free.
    mutex.Release();
    bool seenFromOther = false;
    bool takenByOther = true;
    std::thread other([&] {
        seenFromOther = mutex.IsOwned();
        takenByOther = mutex.RequestIfFree();
    });
    // The two flags are plain variables, so they may be read only after the join. They start with
    // the opposite of what is expected, so the thread must have set them for the checks to pass.
    other.join();
    EXPECT_TRUE(seenFromOther);
    EXPECT_FALSE(takenByOther);
    mutex.Release();
    std::thread after([&] { seenFromOther = mutex.IsOwned(); });
    after.join();
    EXPECT_FALSE(seenFromOther);
}

TEST(EventSem, StaysSetUntilReset) {
    EventSem event;
    EXPECT_FALSE(event.WaitOn(0));
    EXPECT_FALSE(event.IsPosted());
    event.Post();
    EXPECT_TRUE(event.WaitOn(0));
    EXPECT_TRUE(event.WaitOn(0)) << "every waiter passes while it is set";
    EXPECT_TRUE(event.IsPosted());
    event.Reset();
    EXPECT_FALSE(event.WaitOn(1));
}

TEST(EventSem, TimedWaitWakesWhenPostedFromAnotherThread) {
    EventSem event;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Post();
    });
    // Passes in either order: a post during the wait wakes it, and an earlier one leaves the event
    // set. The long timeout only bounds a failing run.
    EXPECT_TRUE(event.WaitOn(10000));
    poster.join();
}
