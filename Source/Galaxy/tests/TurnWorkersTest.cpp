// The turn's worker threads: started once, woken for each pass, their effects on the interface
// handed over on the main thread, and stopped cooperatively (and waited for) by the kill.
#include "Galaxy/TurnWorkers.h"

#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {
// Passes that count themselves, tell the map view about a star, and can be held until stopped.
class CountingPasses : public ITurnWorkerPasses {
public:
    void RunComputerPlayerPass(classGalaxy&, const CWorkerSignal& stop) override {
        ++computerPasses;
        if (work) {
            work();
        }
        Hold(stop);
    }
    void RunCultureDefectionPass(classGalaxy&, const CWorkerSignal& stop) override {
        ++culturePasses;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, star);
        InterfaceHooks().RequestMainScreenRefresh();
        Hold(stop);
    }
    void Hold(const CWorkerSignal& stop) {
        if (!holdUntilStopped) {
            return;
        }
        inside = true;
        while (!stop.StopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sawStop = true;
    }
    std::atomic<int32_t> computerPasses{0};
    std::atomic<int32_t> culturePasses{0};
    std::atomic<bool> holdUntilStopped{false};
    std::atomic<bool> inside{false};
    std::atomic<bool> sawStop{false};
    XRObject* star = nullptr;
    // Run inside the computer players' pass, on its thread.
    std::function<void()> work;
};

// Waits (bounded) until the flag reads 1.
bool WaitForDone(const std::atomic<int32_t>& done) {
    for (int32_t i = 0; i < 5000 && done.load() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done.load() == 1;
}

class TurnWorkersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        passes.star = AddStar(0, 3, 3);
        galaxy->workerPasses = &passes;
    }
    void TearDown() override {
        galaxy->StopWorkerThreads();
        galaxy->workerPasses = nullptr;
        MapTest::TearDown();
    }
    CountingPasses passes;
};
} // namespace

TEST_F(TurnWorkersTest, WorkersStartOnceAndRunAPassForEachStart) {
    galaxy->StartWorkerThreads();
    Thread* culture = galaxy->cultureThread.get();
    Thread* computer = galaxy->aiThread.get();
    ASSERT_NE(culture, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(g_workerThreadsStarted.load(), 1);
    galaxy->StartWorkerThreads();
    EXPECT_EQ(galaxy->cultureThread.get(), culture) << "a second start makes nothing";
    EXPECT_EQ(galaxy->aiThread.get(), computer);

    for (int32_t pass = 1; pass <= 3; ++pass) {
        galaxy->StartCulturePass();
        galaxy->StartComputerPlayerPass();
        ASSERT_TRUE(WaitForDone(galaxy->cultureDone));
        ASSERT_TRUE(WaitForDone(galaxy->aiDone));
        EXPECT_EQ(passes.culturePasses.load(), pass);
        EXPECT_EQ(passes.computerPasses.load(), pass);
    }
    EXPECT_FALSE(log.Contains("ERROR: Thread starting when it shouldn't."));
}

TEST_F(TurnWorkersTest, AWorkersEffectsReachTheInterfaceOnTheMainThreadOnly) {
    galaxy->StartWorkerThreads();
    const size_t before = hooks.calls.size();
    galaxy->StartCulturePass();
    ASSERT_TRUE(WaitForDone(galaxy->cultureDone));
    EXPECT_EQ(hooks.calls.size(), before) << "nothing reaches the interface from the worker";
    galaxy->DrainWorkerNotices();
    const auto notices = hooks.CallsNamed("NotifyMapViewObject");
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().code, kNoticeRebuild);
    EXPECT_EQ(notices.back().object, passes.star);
    EXPECT_EQ(hooks.CallsNamed("RequestMainScreenRefresh").size(), 1u);
    galaxy->DrainWorkerNotices();
    EXPECT_EQ(hooks.CallsNamed("RequestMainScreenRefresh").size(), 1u) << "each effect is handed over once";
}

// A worker's calls name their objects by kind and id; the main thread finds them again when it
// takes the pass in, and drops a call whose object was freed in between, or whose id another
// object has taken since: the interface is never handed freed memory.
TEST_F(TurnWorkersTest, AWorkersCallOnAnObjectFreedBeforeTheDrainIsDropped) {
    auto listedShip = [this](int32_t id) {
        auto* ship = new classStarShip;
        ship->SetId(id);
        ship->SetOwner(1);
        ship->AddToList(galaxy->shipList);
        return ship;
    };
    classStarShip* kept = listedShip(1);
    classStarShip* freed = listedShip(2);
    classStarShip* replaced = listedShip(3);
    classPlanet* planet = AddPlanet(4, 5, 5);
    passes.work = [&] {
        for (classStarShip* ship : {kept, freed, replaced}) {
            MapViewHooks().DeselectShip(ship);
            MapViewHooks().NotifyMapViewObject(kNoticeDeselected, ship);
            InterfaceHooks().UpdateShipInPlanetShipList(ship, false);
        }
        MapViewHooks().DeselectPlanet(planet);
        // A call that names nothing still arrives.
        MapViewHooks().SelectStarSystem(nullptr);
    };
    galaxy->StartWorkerThreads();
    galaxy->StartCulturePass();
    galaxy->StartComputerPlayerPass();
    ASSERT_TRUE(WaitForDone(galaxy->aiDone));
    ASSERT_TRUE(WaitForDone(galaxy->cultureDone));

    // A later step on the main thread frees two of the ships; a new ship takes the id of one.
    for (classStarShip* ship : {freed, replaced}) {
        ship->RemoveFromList(galaxy->shipList);
        delete ship;
    }
    classStarShip* newcomer = listedShip(3);
    hooks.calls.clear();
    galaxy->DrainWorkerNotices();

    for (const char* call : {"DeselectShip", "UpdateShipInPlanetShipList"}) {
        const auto calls = hooks.CallsNamed(call);
        ASSERT_EQ(calls.size(), 1u) << call;
        EXPECT_EQ(calls[0].object, kept) << call;
    }
    auto notices = hooks.CallsNamed("NotifyMapViewObject");
    std::erase_if(notices, [](const auto& notice) { return notice.code != kNoticeDeselected; });
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].object, kept);
    ASSERT_EQ(hooks.CallsNamed("DeselectPlanet").size(), 1u);
    EXPECT_EQ(hooks.CallsNamed("DeselectPlanet")[0].object, planet);
    ASSERT_EQ(hooks.CallsNamed("SelectStarSystem").size(), 1u);
    EXPECT_EQ(hooks.CallsNamed("SelectStarSystem")[0].object, nullptr);
    EXPECT_TRUE(log.Contains("A worker's ship deselection was dropped: what it names is gone."));

    for (classStarShip* ship : {kept, newcomer}) {
        ship->RemoveFromList(galaxy->shipList);
        delete ship;
    }
}

TEST_F(TurnWorkersTest, AWorkersSaveAndLoadGetTheParsedHardpointTableAtOnce) {
    // A saved game written or read on a worker waits for the table: queued, the save would write
    // an empty one and the load would hand over bytes gone by the time the queue is drained.
    hooks.parsedHardpoints = {{1, 2, 3}, {4}};
    std::vector<std::vector<uint8_t>> saved;
    const std::vector<uint8_t> image{9, 8, 7};
    passes.work = [&] {
        InterfaceHooks().SaveParsedHardpoints(saved);
        const std::vector<uint8_t> local = image;
        InterfaceHooks().LoadParsedHardpoints({{local.data(), static_cast<uint32_t>(local.size())}}, 58);
    };
    galaxy->StartWorkerThreads();
    galaxy->StartCulturePass();
    galaxy->StartComputerPlayerPass();
    ASSERT_TRUE(WaitForDone(galaxy->aiDone));
    EXPECT_EQ(saved, hooks.parsedHardpoints);
    EXPECT_EQ(hooks.loadedParsedHardpoints, std::vector<std::vector<uint8_t>>{image});
    EXPECT_EQ(hooks.loadedParsedHardpointsVersion, 58);
}

TEST_F(TurnWorkersTest, TheKillStopsAPassInProgressAndWaitsForIt) {
    galaxy->StartWorkerThreads();
    passes.holdUntilStopped = true;
    galaxy->StartComputerPlayerPass();
    for (int32_t i = 0; i < 5000 && !passes.inside; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(passes.inside.load());
    galaxy->StartComputerPlayerPass();
    EXPECT_TRUE(log.Contains("ERROR: Thread starting when it shouldn't.")) << "the pass has not ended";

    galaxy->KillGame();
    EXPECT_TRUE(passes.sawStop.load()) << "the pass was asked to stop, and the kill waited for it";
    EXPECT_EQ(galaxy->aiThread, nullptr);
    EXPECT_EQ(galaxy->cultureThread, nullptr);
    EXPECT_EQ(galaxy->aiDone.load(), 1);
    EXPECT_EQ(galaxy->cultureDone.load(), 1);

    // The next game starts the workers again (the killed game's star is gone with it).
    passes.holdUntilStopped = false;
    passes.star = nullptr;
    galaxy->StartWorkerThreads();
    ASSERT_NE(galaxy->aiThread, nullptr);
    galaxy->StartCulturePass();
    EXPECT_TRUE(WaitForDone(galaxy->cultureDone));
}

TEST_F(TurnWorkersTest, WithoutWorkersAPassEndsAtOnce) {
    galaxy->StartCulturePass();
    galaxy->StartComputerPlayerPass();
    EXPECT_EQ(galaxy->cultureDone.load(), 1);
    EXPECT_EQ(galaxy->aiDone.load(), 1);
    EXPECT_EQ(passes.culturePasses.load(), 0);
}
