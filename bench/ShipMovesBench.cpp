// One turn of moves for the ships of one civilization on the largest galaxy (22 x 22 sectors,
// 330 x 330 tiles) with stars and planets placed from a fixed seed: 200 ships, each with a
// destination up to 30 tiles away, start their turn, plan their paths with the ships' own step
// costs and carry out their moves. The ships go back to their starting tiles between iterations
// (not timed).
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Replays one identical turn of ship movement on a galaxy that is built once and then kept. The
// ShipsTurn constructor places stars, planets and ships, Reset puts the ships back, and the
// benchmark plans and moves them one after another. The whole layout comes from a single random
// stream with a fixed seed, so adding, removing or reordering a draw changes everything placed
// after it and makes times incomparable with earlier ones.
constexpr int32_t kSectors = 22;
constexpr int32_t kTiles = kSectors * 15;
constexpr int32_t kStars = 320;
constexpr int32_t kShips = 200;
constexpr uint32_t kSeed = 20241213;

// The start is stored because moving changes the ship's own position, and Reset needs the original
// tile.
struct Order {
    classStarShip* ship;
    PathTile start;
    PathTile goal;
};

struct ShipsTurn {
    ShipsTurn() {
        InitGalaxyModule();
        galaxy = GetGalaxy();
        galaxy->SetGalaxySize(kSectors, 1);
        galaxy->disableRangeRules = 1;
        g_currentPlayer = 0;
        auto* civ = new classCivilization(0);
        civ->slotIndex = 0;
        galaxy->civs[0] = civ;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        RuntimeRandom random(kSeed);
        int32_t planetId = 0;
        for (int32_t i = 0; i < kStars; ++i) {
            // With non-negative draws this gives 2 to 327, so a planet up to two tiles away still
            // lands within 0 to 329.
            const int32_t column = 2 + random.Next() % (kTiles - 4);
            const int32_t row = 2 + random.Next() % (kTiles - 4);
            auto* star = new classStar;
            star->SetId(i);
            star->SetSectorMapper(mapper);
            star->MoveToTile(column, row);
            star->SetActive(1);
            star->UpdateSector();
            galaxy->stars[static_cast<size_t>(i)] = star;
            // Zero to five planets per star, so up to 1600 in all; planetId is both the id and the
            // array index, and ends as the count.
            const int32_t planetCount = random.Next() % 6;
            for (int32_t p = 0; p < planetCount; ++p) {
                auto* planet = new classPlanet;
                planet->SetId(planetId);
                planet->SetSectorMapper(mapper);
                planet->MoveToTile(column + random.Next() % 5 - 2, row + random.Next() % 5 - 2);
                planet->SetActive(1);
                planet->UpdateSector();
                galaxy->planets[static_cast<size_t>(planetId++)] = planet;
            }
        }
        galaxy->starCount = kStars;
        galaxy->planetCount = planetId;
        design.currentStats.hitPoints = 20;
        design.currentStats.speed = 6;
        while (static_cast<int32_t>(orders.size()) < kShips) {
            const int32_t column = random.Next() % kTiles;
            const int32_t row = random.Next() % kTiles;
            // The offset runs from -30 to 30 and is clamped to the map: column 320 with offset 25
            // gives 329, not 345.
            const int32_t goalColumn = std::clamp(column + random.Next() % 61 - 30, 0, kTiles - 1);
            const int32_t goalRow = std::clamp(row + random.Next() % 61 - 30, 0, kTiles - 1);
            const PathTile start{column, row};
            const PathTile goal{goalColumn, goalRow};
            // Clamping can bring the goal back onto the start, so that case is rejected along with
            // tiles that hold a blocker. The loop draws again until 200 orders are accepted.
            if ((start.column == goal.column && start.row == goal.row) ||
                mapper->FindBlockerAt(Centre(start), -1, 0) != nullptr ||
                mapper->FindBlockerAt(Centre(goal), -1, 0) != nullptr) {
                continue;
            }
            // All ships share the one design member, which has to outlive them.
            auto* ship = new classStarShip(&design);
            ship->SetOwner(0);
            ship->SetId(static_cast<int32_t>(orders.size()));
            ship->SetSectorMapper(mapper);
            ship->nBaseHitPoints = 20;
            ship->nHitPoints = 20;
            ship->AddToList(galaxy->shipList);
            orders.push_back({ship, start, goal});
        }
    }
    ~ShipsTurn() {
        for (Order& order : orders) {
            order.ship->ClearPath(true);
        }
        ShutdownGalaxyModule();
    }

    // Tile (3, 7) becomes (350, 750, 0); the benchmark uses the same arithmetic for its
    // destinations.
    static Vec3 Centre(PathTile tile) {
        return Vec3{static_cast<float>(tile.column * 100 + 50), static_cast<float>(tile.row * 100 + 50), 0.0f};
    }

    // Every ship back on its starting tile with its destination and no path.
    void Reset() {
        for (Order& order : orders) {
            // Old orders go first, and the sector is updated last, once the position is final. The
            // goal is not set here: the benchmark gives it after BeginTurn.
            order.ship->ClearOrders(0);
            order.ship->SetPosition(Centre(order.start));
            order.ship->SetActive(1);
            order.ship->UpdateSector();
        }
    }

    classGalaxy* galaxy = nullptr;
    classShipTypes design;
    std::vector<Order> orders;
};

ShipsTurn& Turn() {
    // Built on the first call and kept until the program ends, so the library's repeated calls to
    // the benchmark do not pay for the setup again.
    static ShipsTurn turn;
    return turn;
}

void PlanAndMoveOneTurn(benchmark::State& state) {
    ShipsTurn& turn = Turn();
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        turn.Reset();
        state.ResumeTiming();
        for (Order& order : turn.orders) {
            classStarShip* ship = order.ship;
            ship->BeginTurn(turn.galaxy->civs[0]);
            ship->bAIMove = 1;
            ship->SetDestinationAt(order.goal.column * 100 + 50, order.goal.row * 100 + 50);
            ship->PlotPathToDestination();
            // Counted between planning and moving, so the figure is the planned path and not what
            // is left of it.
            steps += ship->CountPathSteps();
            ship->ExecuteMove();
        }
    }
    state.counters["ships"] = kShips;
    // The steps are summed over all iterations: 30,000 steps in 10 iterations are reported as
    // 3,000 a turn.
    state.counters["plannedSteps/turn"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(state.iterations(), 1)));
}
BENCHMARK(PlanAndMoveOneTurn)->Unit(benchmark::kMillisecond);

} // namespace
