// The map editor's document on a full 22 by 22 sector map (random stars, planets and resources,
// 500 asteroid fields and 1000 ships): the nearest star at radius 12 by the tile scan and by the
// star walk, and the custom map file written and read.
#include "MapDocument.h"
#include "MapSerializer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Builds one crowded map from a fixed seed and times searches, saving and loading on it. The
// benchmarks share the map through TheMap(), so the first one to run builds it, before its timed
// loop starts. The searches and saves use the shared map as it stands, while loading fills a new
// map each round, so the order of the benchmarks does not change their input.
struct FullMap {
    CXRMap map;
    std::vector<std::pair<int32_t, int32_t>> queries;

    FullMap() {
        map.SetMapStyle(2);
        map.SetTilesPerSector(15);
        map.SetMapSize(6);
        // Seeding must come before the Randomize calls, or their results would not follow from the
        // fixed seed.
        map.GetRandom().Seed(2024);
        map.RandomizeStars(1);
        map.RandomizePlanets(30);
        map.RandomizeResources();
        int32_t fields = 0;
        int32_t ships = 0;
        // Starting at 4 and stopping before 326 leaves four tiles free at each edge of the
        // 330-tile map; steps of 3 give 108 positions on an axis.
        for (int32_t y = 4; y < 326; y += 3) {
            for (int32_t x = 4; x < 326; x += 3) {
                // A nonzero result rules the tile out.
                if (map.CanPlaceAt(x, y, true) != 0) {
                    continue;
                }
                // Even sums take fields and odd ones ships: (4, 4) gets a field, (7, 4) a ship.
                // Once the fields are full, even sums take ships too.
                if (fields < CXRMap::kMaxAsteroidFields && (x + y) % 2 == 0) {
                    CXRAsteroidField* field = nullptr;
                    map.AddAsteroidField(x, y, &field);
                    field->SetName("Field " + std::to_string(fields++));
                } else if (ships < 1000) {
                    CXRShip* ship = nullptr;
                    map.AddShip(x, y, &ship);
                    ship->SetName("Ship " + std::to_string(ships));
                    ship->SetType("Frigate");
                    // The increment waits until here so that the name and the owner use the same
                    // number.
                    ship->SetOwner(ships++ % kMapRaceCount);
                }
            }
        }
        // The steps scatter 64 fixed points over tiles 0 to 329; i = 4 gives (58, 257).
        for (int32_t i = 0; i < 64; ++i) {
            queries.push_back({(i * 97) % 330, (i * 61 + 13) % 330});
        }
    }
};

FullMap& TheMap() {
    static FullMap full;
    return full;
}

void BM_NearestStarByTileScan(benchmark::State& state) {
    FullMap& full = TheMap();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = full.queries[i++ % full.queries.size()];
        benchmark::DoNotOptimize(full.map.FindNearestStarByTiles(x, y, 12));
    }
}
BENCHMARK(BM_NearestStarByTileScan)->Unit(benchmark::kMicrosecond);

// Walks the same queries in the same order as the tile scan, so the two times compare directly.
void BM_NearestStarByStarWalk(benchmark::State& state) {
    FullMap& full = TheMap();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = full.queries[i++ % full.queries.size()];
        benchmark::DoNotOptimize(full.map.FindNearestStar(x, y, 12));
    }
}
BENCHMARK(BM_NearestStarByStarWalk)->Unit(benchmark::kMicrosecond);

void BM_SaveFullMap(benchmark::State& state) {
    FullMap& full = TheMap();
    const std::string path = (std::filesystem::temp_directory_path() / "MapEditorBench.XR2Map").string();
    CXRMapSerializer serializer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(serializer.Save(full.map, path));
    }
    // Read after the loop, so it is the size of the last save.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveFullMap)->Unit(benchmark::kMillisecond);

void BM_WriteFullMapText(benchmark::State& state) {
    FullMap& full = TheMap();
    CXRMapSerializer serializer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(serializer.WriteText(full.map));
    }
}
BENCHMARK(BM_WriteFullMapText)->Unit(benchmark::kMillisecond);

// The file is written once before timing. Creating and destroying the map is part of each timed
// round.
void BM_LoadFullMap(benchmark::State& state) {
    FullMap& full = TheMap();
    const std::string path = (std::filesystem::temp_directory_path() / "MapEditorBenchLoad.XR2Map").string();
    CXRMapSerializer serializer;
    serializer.Save(full.map, path);
    for (auto _ : state) {
        CXRMap map;
        map.SetMapStyle(2);
        benchmark::DoNotOptimize(serializer.Load(map, path));
        state.counters["objects"] = map.GetStarCount() + map.GetPlanetCount() + map.GetShipCount() +
                                    map.GetAsteroidFieldCount() + map.GetResourceCount();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFullMap)->Unit(benchmark::kMillisecond);
} // namespace
