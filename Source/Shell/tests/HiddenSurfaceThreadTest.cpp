// The hidden-planet-surface thread: started by the galaxy once it has made a new map, it prepares
// the surfaces of the planets the map made, below the frame's priority, and stops between planets
// when asked. A planet takes the prepared surface only when it is the one it would build then, so
// a game plays the same with the thread as without it.
#include "LogCapture.h"

#include "Core/ModelHooks.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/PlanetSurface.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellWorkers.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Interface hooks that hand the model's start and stop of the surface thread to the shell (or, for
// the game to compare with, keep the thread from starting), and answer everything else as a game
// without a window.
class SurfaceThreadHooks : public IInterfaceHooks {
public:
    explicit SurfaceThreadHooks(bool withThread = true) : m_withThread(withThread) {}
    void StartPlanetSurfaceThread() override {
        ++starts;
        if (m_withThread) {
            m_shell.StartPlanetSurfaceThread();
        }
    }
    void StopPlanetSurfaceThread() override { m_shell.StopPlanetSurfaceThread(); }
    int32_t starts = 0;

private:
    bool m_withThread;
    ShellInterfaceHooks m_shell;
};

// Each tile of the surface: terrain, level and district bonus.
std::string SurfaceDigest(const CPlanetSurface& surface) {
    std::ostringstream out;
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            out << surface.GetTerrain(x, y) << '/' << surface.GetTileLevel(x, y) << '/'
                << surface.GetDistrictBonus(x, y) << ' ';
        }
    }
    return out.str();
}

// The surface generation makes for the planet as it stands, with the planet's seed.
std::string FreshSurfaceDigest(classPlanet& planet, uint32_t seed) {
    CoreRef<CPlanetSurface> fresh(new CPlanetSurface);
    fresh->SetRandomSeed(seed);
    fresh->Initialize(&planet, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
    const std::string digest = SurfaceDigest(*fresh.Get());
    fresh->Reset();
    return digest;
}

// The game's course and every planet's surface as it stands.
std::string GameDigest(ComputerTestGame& game) {
    std::ostringstream out;
    out << game.Fingerprint() << '\n';
    classGalaxy& galaxy = game.Galaxy();
    for (int32_t id = 0; id < galaxy.planetCount; ++id) {
        const classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        const CPlanetSurface* surface = planet != nullptr ? planet->GetGeneratedSurface() : nullptr;
        out << id << ':' << (surface != nullptr ? SurfaceDigest(*surface) : std::string("-")) << '\n';
    }
    return out.str();
}

class HiddenSurfaceThreadTest : public ::testing::Test {
protected:
    void TearDown() override {
        StopShellWorkers();
        ShellEvents().CloseAll();
    }

    static ComputerTestGameSetup Setup(IInterfaceHooks* hooks) {
        ComputerTestGameSetup setup;
        setup.seed = 11;
        setup.civilizations = 4;
        setup.interfaceHooks = hooks;
        return setup;
    }

    // Waits until the thread has ended, on its own or stopped.
    static void WaitForTheThread() {
        for (int32_t i = 0; i < 3000 && IsHiddenSurfaceThreadRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(IsHiddenSurfaceThreadRunning());
    }

    static int32_t CountPrepared(classGalaxy& galaxy) {
        int32_t prepared = 0;
        for (int32_t id = 0; id < galaxy.planetCount; ++id) {
            const classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
            prepared += planet != nullptr && planet->HasPreparedSurface() ? 1 : 0;
        }
        return prepared;
    }

    LogCapture log;
};

TEST_F(HiddenSurfaceThreadTest, ANewMapsPlanetsGetTheirSurfacesPreparedAndTakeThemWhenAsked) {
    SurfaceThreadHooks hooks;
    ComputerTestGame game(Setup(&hooks));
    classGalaxy& galaxy = game.Galaxy();
    EXPECT_EQ(hooks.starts, 1) << "the galaxy starts the thread once it has made its map";
    ASSERT_NO_FATAL_FAILURE(WaitForTheThread());
    EXPECT_TRUE(ShellEvents().IsSignalled(kHiddenSurfaceEvent));
    EXPECT_FALSE(ShellEvents().IsSignalled(kHiddenSurfaceAbortEvent));
    EXPECT_EQ(galaxy.PopCreatedPlanet(), nullptr) << "the thread works the list of created planets off";
    ASSERT_GT(CountPrepared(galaxy), 0);

    // Asked for its surface, a planet takes the one made ahead: the surface it would build now.
    int32_t taken = 0;
    for (int32_t id = 0; id < galaxy.planetCount; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        if (planet == nullptr || !planet->HasPreparedSurface() || !planet->IsActive()) {
            continue;
        }
        CPlanetSurface* surface = planet->GetSurface();
        ASSERT_NE(surface, nullptr);
        EXPECT_FALSE(planet->HasPreparedSurface());
        EXPECT_EQ(SurfaceDigest(*surface), FreshSurfaceDigest(*planet, surface->GetRandomSeed())) << planet->GetName();
        ++taken;
    }
    EXPECT_GT(taken, 0);
}

TEST_F(HiddenSurfaceThreadTest, APlanetChangedSinceItsSurfaceWasPreparedBuildsItsOwnAgain) {
    SurfaceThreadHooks hooks;
    ComputerTestGame game(Setup(&hooks));
    classGalaxy& galaxy = game.Galaxy();
    ASSERT_NO_FATAL_FAILURE(WaitForTheThread());
    classPlanet* changed = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && changed == nullptr; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->IsActive() && planet->HasPreparedSurface() && planet->GetOwner() < 0 &&
            planet->GetQuality() > 0 && planet->GetQuality() < 10) {
            changed = planet;
        }
    }
    ASSERT_NE(changed, nullptr);
    // A find raises the quality of a planet no one has looked at yet.
    changed->SetQuality(changed->GetQuality() + 4);
    CPlanetSurface* surface = changed->GetSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->CountUsableTiles(), changed->GetQuality());
    EXPECT_EQ(SurfaceDigest(*surface), FreshSurfaceDigest(*changed, surface->GetRandomSeed()));
    EXPECT_FALSE(changed->HasPreparedSurface());
}

TEST_F(HiddenSurfaceThreadTest, AStoppedThreadLosesNoPlanetAndTheNextStartGoesOnWithTheRest) {
    SurfaceThreadHooks noThread(false);
    ComputerTestGame game(Setup(&noThread));
    classGalaxy& galaxy = game.Galaxy();
    // The list as the map left it (taken off and put back in its order); a planet that has its
    // surface already (a colony's) needs none prepared.
    std::vector<classPlanet*> created;
    while (classPlanet* planet = galaxy.PopCreatedPlanet()) {
        created.push_back(planet);
    }
    ASSERT_GT(created.size(), 4u);
    size_t needNone = 0;
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        galaxy.AddCreatedPlanet(*it);
        needNone += (*it)->IsSurfaceGenerated() != 0 || (*it)->GetQuality() <= 0 ? 1 : 0;
    }
    // Stopped as soon as it starts: every planet is prepared or still on the list.
    StartHiddenSurfaceThread(&galaxy);
    StopHiddenSurfaceThread();
    ASSERT_FALSE(IsHiddenSurfaceThreadRunning());
    std::vector<classPlanet*> rest;
    while (classPlanet* planet = galaxy.PopCreatedPlanet()) {
        rest.push_back(planet);
    }
    size_t restNeedNone = 0;
    for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
        galaxy.AddCreatedPlanet(*it);
        restNeedNone += (*it)->IsSurfaceGenerated() != 0 || (*it)->GetQuality() <= 0 ? 1 : 0;
    }
    EXPECT_EQ(static_cast<size_t>(CountPrepared(galaxy)) + rest.size() + (needNone - restNeedNone), created.size());
    // Started again (as after a save), it prepares the rest.
    StartHiddenSurfaceThread(&galaxy);
    ASSERT_NO_FATAL_FAILURE(WaitForTheThread());
    EXPECT_EQ(static_cast<size_t>(CountPrepared(galaxy)) + needNone, created.size());
    EXPECT_EQ(galaxy.PopCreatedPlanet(), nullptr);
}

TEST_F(HiddenSurfaceThreadTest, AGameWithTheThreadPlaysAsTheSameSeedsGameWithout) {
    constexpr int32_t kTurns = 6;
    std::string without;
    {
        SurfaceThreadHooks noThread(false);
        ComputerTestGame game(Setup(&noThread));
        ASSERT_TRUE(game.PlayUntilTurn(kTurns));
        without = GameDigest(game);
    }
    std::string with;
    {
        SurfaceThreadHooks hooks;
        ComputerTestGame game(Setup(&hooks));
        ASSERT_EQ(hooks.starts, 1);
        ASSERT_TRUE(game.PlayUntilTurn(kTurns));
        ASSERT_NO_FATAL_FAILURE(WaitForTheThread());
        with = GameDigest(game);
        EXPECT_EQ(game.Galaxy().PopCreatedPlanet(), nullptr);
    }
    EXPECT_EQ(with, without);
}

} // namespace
