// A new game's galaxy made at every standard size from the default content's star, anomaly and
// resource types: stars, planets, anomalies, resources, crystals, bonuses and asteroid fields
// (the previous game is emptied first, as a new game does).
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/RulesLoader.h"
#include "TestSupport/RecordingModelHooks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;

class GenerationContent {
public:
    GenerationContent() {
        std::string pattern = (fs::temp_directory_path() / "halvane-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        m_root = pattern;
        SetDebugFile((m_root + "/debug.err").c_str());
        m_hooks = std::make_unique<RecordingModelHooks>(m_root);
        m_hooks->baseGamePath = m_root + "/nobase";
        m_hooks->modFolder = m_root + "/mod";
        SetModelServices(m_hooks->AsServices());
        RegisterDefaultAbilityTags();
        const fs::path previous = fs::current_path();
        fs::current_path(HALVANE_CONTENT_DIR);
        m_galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(m_galaxy.get());
        m_galaxy->LoadGameData(kDataNormal);
        fs::current_path(previous);
    }
    ~GenerationContent() {
        m_galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        m_galaxy.reset();
        DestroyGlobalSectorMapper();
        SetModelServices({});
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    classGalaxy& Galaxy() { return *m_galaxy; }

private:
    std::string m_root;
    std::unique_ptr<RecordingModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
};

GenerationContent& Content() {
    static GenerationContent content;
    return content;
}

void BM_CreateGalaxy(benchmark::State& state) {
    classGalaxy& galaxy = Content().Galaxy();
    NewGameSetup setup;
    setup.galaxySize = static_cast<int32_t>(state.range(0));
    setup.minorRaces = 9;
    uint32_t seed = 1;
    for (auto _ : state) {
        SeedRuntimeRandom(seed++);
        benchmark::DoNotOptimize(galaxy.CreateGalaxy(&setup));
    }
    state.counters["sectors"] = galaxy.sectorsAcross;
    state.counters["stars"] = galaxy.starCount;
    state.counters["planets"] = galaxy.planetCount;
    state.counters["fields"] = galaxy.asteroidFieldCount;
}
BENCHMARK(BM_CreateGalaxy)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
} // namespace
