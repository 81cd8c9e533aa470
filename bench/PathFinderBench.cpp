// Path finding on the largest standard galaxy (22 x 22 sectors, 330 x 330 tiles) with stars and
// planets placed from a fixed seed: one corner-to-corner tile path, a thousand random paths of up
// to 50 tiles, the same corner-to-corner search with the open list kept as a sorted list (the
// order the calculator's heap reproduces), and the memory one warm path finder holds.
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AStarCalculator.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

namespace {
constexpr int32_t kSectors = 22;
constexpr int32_t kTiles = kSectors * 15;
constexpr int32_t kStars = 320;
constexpr uint32_t kSeed = 20240611;

// The largest galaxy: 320 stars, each with up to five planets on the tiles around it.
struct LargestGalaxy {
    LargestGalaxy() {
        mapper.Init(100, 100, 15, 15, kSectors, kSectors);
        mapper.SetPathFinderWeights(1, 1, 2, 2, 3);
        mapper.SetPathFinderParams(0, 0, 0, 1, 65535, 0);
        RuntimeRandom random(kSeed);
        for (int32_t i = 0; i < kStars; ++i) {
            const int32_t column = 2 + random.Next() % (kTiles - 4);
            const int32_t row = 2 + random.Next() % (kTiles - 4);
            auto star = std::make_unique<classStar>();
            star->SetSectorMapper(&mapper);
            star->MoveToTile(column, row);
            star->UpdateSector();
            const int32_t planetCount = random.Next() % 6;
            for (int32_t p = 0; p < planetCount; ++p) {
                auto planet = std::make_unique<classPlanet>();
                planet->SetSectorMapper(&mapper);
                planet->MoveToTile(column + random.Next() % 5 - 2, row + random.Next() % 5 - 2);
                planet->UpdateSector();
                planets.push_back(std::move(planet));
            }
            stars.push_back(std::move(star));
        }
        mapper.MarkPathObstacles();
        // A thousand start and goal pairs at most 50 tiles apart, both on free tiles.
        while (pairs.size() < 1000) {
            const int32_t sc = random.Next() % kTiles, sr = random.Next() % kTiles;
            const int32_t gc = std::clamp(sc + random.Next() % 101 - 50, 0, kTiles - 1);
            const int32_t gr = std::clamp(sr + random.Next() % 101 - 50, 0, kTiles - 1);
            if ((sc != gc || sr != gr) && !mapper.IsTileOccupied(sc, sr) && !mapper.IsTileOccupied(gc, gr)) {
                pairs.push_back({PathTile{sc, sr}, PathTile{gc, gr}});
            }
        }
    }

    CSectorMapper mapper;
    std::vector<std::unique_ptr<classStar>> stars;
    std::vector<std::unique_ptr<classPlanet>> planets;
    std::vector<std::pair<PathTile, PathTile>> pairs;
};

LargestGalaxy& Galaxy() {
    static LargestGalaxy galaxy;
    return galaxy;
}

void CornerToCornerPath(benchmark::State& state) {
    LargestGalaxy& galaxy = Galaxy();
    TilePath path;
    path.reserve(kTiles * 2);
    int32_t result = 0;
    for (auto _ : state) {
        result |= galaxy.mapper.FindTilePath(0, 0, kTiles - 1, kTiles - 1, path);
    }
    state.counters["tiles"] = static_cast<double>(path.size());
    state.counters["failed"] = result;
}
BENCHMARK(CornerToCornerPath)->Unit(benchmark::kMillisecond);

void ThousandShortPaths(benchmark::State& state) {
    LargestGalaxy& galaxy = Galaxy();
    TilePath path;
    path.reserve(256);
    int32_t found = 0;
    size_t tiles = 0;
    for (auto _ : state) {
        found = 0;
        tiles = 0;
        for (const auto& [start, goal] : galaxy.pairs) {
            if (galaxy.mapper.FindTilePath(start.column, start.row, goal.column, goal.row, path) == 0) {
                ++found;
                tiles += path.size();
            }
        }
    }
    state.counters["found"] = found;
    state.counters["tilesPerPath"] = found ? static_cast<double>(tiles) / found : 0.0;
}
BENCHMARK(ThousandShortPaths)->Unit(benchmark::kMillisecond);

// The same search with the open list as a list sorted by priority, each node going in front of
// the first of greater or equal priority.
void CornerToCornerSortedList(benchmark::State& state) {
    LargestGalaxy& galaxy = Galaxy();
    const CSectorMapper& mapper = galaxy.mapper;
    struct Node {
        int32_t c, r;
        uint32_t priority, cost;
    };
    const uint32_t marker = 65535;
    std::vector<uint32_t> cells(static_cast<size_t>(kTiles) * kTiles, marker);
    auto heuristic = [](int32_t dx, int32_t dy) {
        const int32_t a = std::abs(dx), b = std::abs(dy);
        return static_cast<uint32_t>(a > b ? (a - b) * 2 + b * 3 : (b - a) * 2 + a * 3);
    };
    CAStarCalculator goalHolder(0, 0, 0, 1, 65535, 0, kTiles, kTiles);
    TilePath unused;
    // The map's step costs need a calculator that knows the goal and the signs of the search.
    goalHolder.CalcAStarPath(
        nullptr, 0, 0,
        [](void*, CAStarCalculator*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return kAStarBlocked; },
        kTiles - 1, kTiles - 1, kAStarStandardFlags, nullptr, 0, 1, unused, 0);
    size_t expanded = 0;
    for (auto _ : state) {
        std::fill(cells.begin(), cells.end(), marker);
        std::list<Node> open{{0, 0, 0, 0}};
        cells[0] = 0;
        expanded = 0;
        while (!open.empty()) {
            const Node n = open.front();
            open.pop_front();
            if (n.c == kTiles - 1 && n.r == kTiles - 1) {
                break;
            }
            ++expanded;
            for (const AStarDirection& d : kAStarDirections) {
                const int32_t c = n.c + d.columnStep, r = n.r + d.rowStep;
                if (c < 0 || r < 0 || c >= kTiles || r >= kTiles) {
                    continue;
                }
                uint32_t& cell = cells[static_cast<size_t>(c) * kTiles + r];
                if (cell != marker) {
                    continue;
                }
                const int32_t step = mapper.TileStepCost(n.c, n.r, c, r, d.angle, &goalHolder);
                if (step == kAStarBlocked) {
                    cell = marker - 1;
                    continue;
                }
                const uint32_t cost = n.cost + static_cast<uint32_t>(step);
                const uint32_t priority = std::min(cost + heuristic(kTiles - 1 - c, kTiles - 1 - r), marker);
                auto at = std::find_if(open.begin(), open.end(), [&](const Node& o) { return o.priority >= priority; });
                open.insert(at, Node{c, r, priority, cost});
                cell = cost;
            }
        }
    }
    state.counters["expanded"] = static_cast<double>(expanded);
}
BENCHMARK(CornerToCornerSortedList)->Unit(benchmark::kMillisecond);

// What one path finder keeps between searches once it has run the longest search of the map.
void WarmPathFinderMemory(benchmark::State& state) {
    LargestGalaxy& galaxy = Galaxy();
    TilePath path;
    for (auto _ : state) {
        galaxy.mapper.FindTilePath(0, 0, kTiles - 1, kTiles - 1, path);
    }
    CAStarCalculator* finder = galaxy.mapper.GetPathFinder();
    state.counters["finderBytes"] = static_cast<double>(finder->GetMemoryBytes());
    state.counters["astarPoolBytes"] = static_cast<double>(GetMemPool(MemPool::AStar).GetLiveBytes());
    state.counters["finders"] = static_cast<double>(galaxy.mapper.GetPathFinderCount());
    galaxy.mapper.ReturnPathFinder(finder);
}
BENCHMARK(WarmPathFinderMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
