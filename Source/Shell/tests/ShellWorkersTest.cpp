// The galaxy-creation thread's cooperative stop, its restart after a second of frames, the named
// events, and the seeds of the game's random streams.
#include "ShellTestSupport.h"

#include "Core/ModelHooks.h"
#include "Foundation/RuntimeRandom.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Shell/Shutdown.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs the shell's worker threads with a small creation body in place of the real one: it raises
// one flag, blocks in WaitForCivilizationCreation, and raises a second flag once it is let go.
// Tests poll the first flag to know the thread is parked, then close the window, signal the begin
// event or restart the thread, and read the second flag to see that the body ran to its end. The
// save processes, the hidden surface thread and the seeding of the random streams are checked with
// the same fixture.
class ShellWorkersTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The creation thread is held and reports back through these named events, so they have to
        // exist before a test starts it.
        for (const char* name : {kBeginCreateCivEvent, kGalaxyCreatedEvent}) {
            ShellEvents().Create(name);
        }
        waiting = false;
        finished = false;
        // A creation that stops where the real one waits for the civilizations' screens.
        SetGalaxyCreationBody([this] {
            waiting = true;
            InterfaceHooks().WaitForCivilizationCreation();
            finished = true;
        });
    }
    void TearDown() override {
        // The workers stop before the body is cleared and the fixture goes away, because the body
        // holds this and writes the two flags from its own thread.
        StopShellWorkers();
        SetGalaxyCreationBody(nullptr);
        ShellTest::TearDown();
    }
    // Polls for about a second at most (500 times 2 ms). A failed ASSERT here leaves this helper
    // but not the calling test.
    void WaitUntilWaiting() {
        for (int i = 0; i < 500 && !waiting; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(waiting.load());
    }
    // Written on the creation thread and read on the test's thread, hence atomic.
    std::atomic<bool> waiting{false};
    std::atomic<bool> finished{false};
};

TEST_F(ShellWorkersTest, ShutdownDuringAGalaxyBuildStopsTheCreationAndCompletes) {
    StartGalaxyThread();
    WaitUntilWaiting();
    EXPECT_TRUE(IsGalaxyThreadRunning());
    auto start = std::chrono::steady_clock::now();
    OnCloseWindow();
    auto took = std::chrono::steady_clock::now() - start;
    // The flag is set after the wait inside the body, so it shows that the close let the creation
    // run out instead of abandoning it.
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(IsGalaxyThreadRunning());
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(m_log.Contains("GameUninitialize end"));
    EXPECT_EQ(HandleNextMessage(), -1);
}

TEST_F(ShellWorkersTest, ACreationThatIsLetGoSignalsThatTheGalaxyExists) {
    StartGalaxyThread();
    WaitUntilWaiting();
    ShellEvents().Signal(kBeginCreateCivEvent);
    EXPECT_TRUE(ShellEvents().Wait(kGalaxyCreatedEvent, 5000));
    KillGalaxyThread();
    EXPECT_TRUE(finished.load());
}

TEST_F(ShellWorkersTest, ARestartStopsTheOldCreationAndStartsAfterASecond) {
    StartGalaxyThread();
    WaitUntilWaiting();
    uint32_t counter = 0;
    // The counter is compared before the frame's time is added: the third call brings it to 1200
    // and still returns 0, and the fourth, which finds 1200 on entry, returns 1 and starts the new
    // creation.
    EXPECT_EQ(RestartGalaxyThread(400, counter), 0);
    EXPECT_EQ(counter, 400u);
    EXPECT_EQ(RestartGalaxyThread(400, counter), 0);
    EXPECT_EQ(counter, 800u);
    EXPECT_EQ(RestartGalaxyThread(400, counter), 0);
    EXPECT_EQ(counter, 1200u);
    // Cleared so that the later wait sees the new thread's flag and not the one the old creation
    // left set.
    waiting = false;
    EXPECT_EQ(RestartGalaxyThread(400, counter), 1);
    EXPECT_TRUE(finished.load());
    WaitUntilWaiting();
    EXPECT_TRUE(IsGalaxyThreadRunning());
}

TEST_F(ShellWorkersTest, EachQuickSaveAttachesASaveProcess) {
    // Emptied here and again at the end, so that the count of three covers this test's saves alone
    // and none is left for another test.
    ResetGameProcessManager();
    StartQuickSave();
    StartQuickSave();
    StartAutoSave();
    std::vector<ProcessPtr> saves;
    GameProcessManager().GetProcessesOfType(kSaveGameProcessType, saves, false, 0);
    ASSERT_EQ(saves.size(), 3u);
    // The list keeps the order of attachment: two quick saves, then the autosave at index 2.
    auto* quick = static_cast<CSaveGameProcess*>(saves[0].Get());
    auto* autoSave = static_cast<CSaveGameProcess*>(saves[2].Get());
    EXPECT_EQ(quick->IsAutosave(), 0);
    EXPECT_EQ(autoSave->IsAutosave(), 1);
    ResetGameProcessManager();
}

TEST_F(ShellWorkersTest, StoppingTheSurfaceThreadWithoutOneLogsNothing) {
    EXPECT_EQ(StopHiddenSurfaceThread(), 0);
    EXPECT_FALSE(m_log.Contains("Killing hidden planet surface"));
    ShellEvents().Create(kHiddenSurfaceEvent);
    ShellEvents().Create(kHiddenSurfaceAbortEvent);
    StartHiddenSurfaceThread(nullptr);
    // A thread that finishes its list on its own signals the done event, not the abort event.
    EXPECT_TRUE(ShellEvents().Wait(kHiddenSurfaceEvent, 5000));
    EXPECT_FALSE(ShellEvents().IsSignalled(kHiddenSurfaceAbortEvent));
    // The done event can be seen before the thread counts as ended, so its end is polled for up to
    // five seconds.
    for (int32_t i = 0; i < 500 && IsHiddenSurfaceThreadRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(IsHiddenSurfaceThreadRunning());
    // Ended on its own, it is no thread to stop: nothing is logged.
    EXPECT_EQ(StopHiddenSurfaceThread(), 0);
    EXPECT_FALSE(m_log.Contains("Killing hidden planet surface"));
}

TEST_F(ShellWorkersTest, NewGamesDrawFromFreshSeedsAndAFixedSeedRepeats) {
    // Returns eight draws together with the planner stream's state, so a comparison covers more
    // than the one stream drawn from.
    auto drawsAfterSeeding = [] {
        SeedGameStreams();
        std::vector<int32_t> draws;
        for (int i = 0; i < 8; ++i) {
            draws.push_back(RuntimeRand());
        }
        return std::make_pair(draws, GetRandomStreamState(RandomStream::Planner));
    };
    auto first = drawsAfterSeeding();
    auto second = drawsAfterSeeding();
    EXPECT_NE(first, second);
    Shell().switches.fixedSeed = true;
    Shell().switches.seed = 77;
    auto fixedA = drawsAfterSeeding();
    auto fixedB = drawsAfterSeeding();
    EXPECT_EQ(fixedA, fixedB);
    // Seeding the runtime stream directly gives the same first draw, which shows that the switch's
    // seed reaches that stream unchanged.
    SeedRuntimeRandom(77);
    EXPECT_EQ(RuntimeRand(), fixedA.first[0]);
}

TEST_F(ShellWorkersTest, TheCreationThreadSeedsTheStreamsItBuildsWith) {
    Shell().switches.fixedSeed = true;
    Shell().switches.seed = 1234;
    std::atomic<int32_t> firstDraw{-1};
    // The body does no seeding itself, so a matching draw must come from seeding done by the
    // thread before it calls the body.
    SetGalaxyCreationBody([&] { firstDraw = RuntimeRand(); });
    StartGalaxyThread();
    EXPECT_TRUE(ShellEvents().Wait(kGalaxyCreatedEvent, 5000));
    KillGalaxyThread();
    SeedRuntimeRandom(1234);
    EXPECT_EQ(firstDraw.load(), RuntimeRand());
}

} // namespace
