// A new game's galaxy made at every standard size from the default content's star, anomaly and
// resource types: stars, planets, anomalies, resources, crystals, bonuses and asteroid fields
// (the previous game is emptied first, as a new game does).
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "LoadedContent.h"

#include <benchmark/benchmark.h>

namespace {
LoadedContent& Content() {
    static LoadedContent content;
    return content;
}

void BM_CreateGalaxy(benchmark::State& state) {
    classGalaxy& galaxy = Content().Galaxy();
    NewGameSetup setup;
    setup.galaxySize = static_cast<int32_t>(state.range(0));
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
