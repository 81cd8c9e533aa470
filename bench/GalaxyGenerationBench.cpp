// A new game's galaxy made at every standard size from the default content's star, anomaly and
// resource types: stars, planets, anomalies, resources, crystals, bonuses and asteroid fields,
// then the content's major races with their home planets and starting ships, the minor races the
// galaxy's size allows and the pirates (the previous game is emptied first, as a new game does).
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "LoadedContent.h"
#include "Rules/RaceConfig.h"

#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

namespace {
LoadedContent& Content() {
    static LoadedContent content;
    // The game's texts, as the program loads them: without them every object name would log a
    // missing-text line.
    static const bool texts =
        (GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str()), true);
    (void)texts;
    return content;
}

void BM_CreateGalaxy(benchmark::State& state) {
    classGalaxy& galaxy = Content().Galaxy();
    NewGameSetup setup;
    setup.galaxySize = static_cast<int32_t>(state.range(0));
    setup.minorRaces = 9;
    const int32_t races = std::min(GetRaceConfigCount(), kMaxMajorCivs);
    for (int32_t i = 0; i < races; ++i) {
        setup.slotRaceName[static_cast<size_t>(i)] = GetRaceConfig(i)->GetString("Name", "");
    }
    uint32_t seed = 1;
    for (auto _ : state) {
        // The test hooks record every notice; a game's hooks keep nothing, so neither does a pass.
        state.PauseTiming();
        Content().Hooks().calls.clear();
        state.ResumeTiming();
        SeedRuntimeRandom(seed++);
        benchmark::DoNotOptimize(galaxy.CreateGalaxy(&setup));
    }
    state.counters["sectors"] = galaxy.sectorsAcross;
    state.counters["stars"] = galaxy.starCount;
    state.counters["planets"] = galaxy.planetCount;
    state.counters["fields"] = galaxy.asteroidFieldCount;
    int32_t majors = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        majors += galaxy.civs[static_cast<size_t>(slot)] != nullptr ? 1 : 0;
    }
    state.counters["majors"] = majors;
    int32_t others = 0;
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        others += galaxy.civs[static_cast<size_t>(slot)] != nullptr ? 1 : 0;
    }
    state.counters["others"] = others;
}
BENCHMARK(BM_CreateGalaxy)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
} // namespace
