// Planet surfaces and colonies: generating the surface of every planet of the largest galaxy (320
// stars of up to five planets) from the game's descriptions and height maps, and one economy pass
// (every colony's turn update) over 1,000 colonies built up with the game's improvements.
#include "Civs/Civilization.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetDescriptions.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetSurface.h"
#include "Rules/TechTree.h"
#include "TestSupport/RecordingModelHooks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// Two timed passes share one fixture, PlanetsSetup, which installs a fresh galaxy as the global
// one and loads the game's planet and improvement data for it. Each benchmark function builds its
// own fixture, so planets and colonies of one pass don't reach the other. A planet's id is also
// its index in the galaxy's table, and a colony uses the same id as its planet. All filling of
// tables happens before the timed loops, which only rebuild surfaces or run colony turns.
constexpr int32_t kLargestGalaxyStars = 320;
constexpr int32_t kPlanetsPerStar = 5;
constexpr int32_t kColonies = 1000;

// A file that can't be opened gives an empty string instead of an error, so the parsers called
// with the result are the first to meet a wrong content path.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(HALVANE_CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A galaxy with the game's planet data and improvement records, and hooks that touch no disk.
class PlanetsSetup {
public:
    PlanetsSetup() {
        m_folder = (fs::temp_directory_path() / "halvane-planets-bench").string();
        fs::create_directories(m_folder);
        SetDebugFile((m_folder + "/debug.err").c_str());
        // The reset comes before the hooks and the galaxy are installed, so it acts on what an
        // earlier benchmark left and not on this fixture's own objects.
        ResetModelState();
        m_hooks = std::make_unique<RecordingModelHooks>(m_folder);
        SetModelServices(m_hooks->AsServices());
        m_galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(m_galaxy.get());
        pugi::xml_document descriptions;
        descriptions.load_string(ReadContent("Data/English/PlanetDescriptions.xml").c_str());
        ReadPlanetDescriptions(descriptions);
        ScanHeightMaps(std::string(HALVANE_CONTENT_DIR) + "/Data/HeightMaps", true);
        m_galaxy->improvementDb = new CPlanetImpDatabase();
        m_galaxy->improvementDb->LoadFromText(ReadContent("Data/English/PlanetImprovements.xml").c_str(), false);
        // Seeded after all loading, so the random sequence starts at the same point for the
        // benchmark's work whatever the loading drew.
        SeedRuntimeRandom(20250101);
    }
    ~PlanetsSetup() {
        // The galaxy is emptied while it is still the global one and the hooks are still
        // installed. The global pointer is cleared before the object is freed, and the services
        // are withdrawn before m_hooks goes, which happens only after this body ends.
        m_galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        m_galaxy.reset();
        SetModelServices({});
        ResetModelState();
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // A planet of the galaxy's table, as galaxy generation leaves it: type, quality, bonus counts
    // and the default files.
    classPlanet* AddPlanet(int32_t id) {
        auto* planet = new classPlanet();
        planet->SetId(id);
        // Every eleventh planet is of a special kind (heavy gravity to radioactive).
        planet->SetType(id % 11 == 0 ? kPlanetHeavyGravity + id % 5 : kPlanetNormal);
        // Quality runs from 1 to 24. As 7 and 24 share no factor, any 24 ids in a row cover every
        // value: id 0 gives 1, id 1 gives 8, id 4 gives 5.
        planet->SetQuality(1 + (id * 7) % 24);
        planet->SetTerrainMix(1 + id % 10, 1 + id % 3);
        planet->ChooseDefaultFiles();
        m_galaxy->planets[static_cast<size_t>(id)] = planet;
        // The count is the highest id plus one, so the order in which planets are added doesn't
        // matter.
        m_galaxy->planetCount = std::max(m_galaxy->planetCount, id + 1);
        return planet;
    }

    classGalaxy& Galaxy() { return *m_galaxy; }

private:
    std::string m_folder;
    std::unique_ptr<RecordingModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
};

void BM_GenerateLargestGalaxySurfaces(benchmark::State& state) {
    PlanetsSetup setup;
    const int32_t planets = kLargestGalaxyStars * kPlanetsPerStar;
    for (int32_t id = 0; id < planets; ++id) {
        setup.AddPlanet(id);
    }
    for (auto _ : state) {
        for (int32_t id = 0; id < planets; ++id) {
            classPlanet* planet = setup.Galaxy().planets[static_cast<size_t>(id)];
            // Dropping the old surface first makes every pass build from nothing; the release is
            // part of the measured time.
            planet->ReleaseSurface();
            planet->BuildSurface();
            benchmark::DoNotOptimize(planet->GetUsableTileCount());
        }
    }
    // Items are single planets: 320 stars of 5 make 1,600 for each iteration.
    state.SetItemsProcessed(state.iterations() * planets);
    state.counters["planets"] = planets;
}
// The iteration count is fixed at three, so the library doesn't repeat the pass to find one of its
// own.
BENCHMARK(BM_GenerateLargestGalaxySurfaces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColonyEconomyPass(benchmark::State& state) {
    PlanetsSetup setup;
    classGalaxy& galaxy = setup.Galaxy();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        auto* civ = new classCivilization();
        civ->slotIndex = slot;
        civ->taxRate = 35 + slot;
        civ->intelligence = 40 + 5 * slot;
        civ->techTree = galaxy.FindOrAddGameTechTree(("Bench_" + std::to_string(slot)).c_str());
        galaxy.civs[static_cast<size_t>(slot)] = civ;
    }
    g_currentPlayer = 0;
    CPlanetImpDatabase* database = galaxy.improvementDb;
    std::vector<classColony*> colonies;
    for (int32_t id = 0; id < kColonies; ++id) {
        classPlanet* planet = setup.AddPlanet(id);
        // Replaces the type and quality AddPlanet chose: no colony sits on a special planet, and
        // quality stays within 6 to 19 (id 20 gives 12).
        planet->SetType(kPlanetNormal);
        planet->SetQuality(6 + id % 14);
        const int32_t owner = id % kMaxMajorCivs;
        planet->SetOwner(owner);
        planet->SetColonised(1);
        auto* colony = new classColony();
        colony->colonyId = id;
        colony->owner = owner;
        // Populations climb evenly from 2,000 for colony 0 to 38,963 for colony 999.
        colony->population = static_cast<uint32_t>(2000 + 37 * id);
        colony->SetPlanet(id);
        galaxy.colonies[static_cast<size_t>(id)] = colony;
        galaxy.civs[static_cast<size_t>(owner)]->planetCount = 1 + id % 4;
        planet->BuildInitialImprovements(0);
        // A working colony: a few buildings standing and one in the queue.
        CPlanetSurface* surface = planet->GetSurface();
        // Each name must exist in the loaded improvement records, because the record is used
        // without a null check.
        for (const char* name : {"Factory", "Farm", "ResearchLab", "Marketplace"}) {
            IPlanetImprovement* made = nullptr;
            CPlanetImpDBRecord* record = database->FindRecord(name);
            const SurfacePos pos = surface->FindBestTile(record);
            // A negative x means no tile was found; that building is then left out, so a colony
            // may stand with fewer than these four.
            if (pos.x >= 0 && record->CreateImprovement(&made)) {
                surface->SetImprovementAt(pos, made, kImprovementBuilt);
                // The effects are applied before Release, after which this code no longer touches
                // the improvement.
                colony->ApplyImprovementEffects(made);
                made->Release();
            }
        }
        IPlanetImprovement* queued = nullptr;
        CPlanetImpDBRecord* factory = database->FindRecord("Factory");
        // Searched after the standing buildings are placed, so the choice of tile takes them into
        // account. The queued factory's effects are not applied here.
        const SurfacePos free = surface->FindBestTile(factory);
        if (free.x >= 0 && factory->CreateImprovement(&queued)) {
            surface->QueueImprovement(free, queued);
            queued->Release();
        }
        colonies.push_back(colony);
    }
    // Colonies are not restored between iterations: each pass continues from the state the one
    // before left.
    for (auto _ : state) {
        for (classColony* colony : colonies) {
            colony->ProcessTurn();
            colony->UpdateRating();
        }
    }
    state.SetItemsProcessed(state.iterations() * kColonies);
    state.counters["colonies"] = kColonies;
}
BENCHMARK(BM_ColonyEconomyPass)->Unit(benchmark::kMillisecond);

} // namespace
