// The trade page's mini map: one rebuild of its canvas's batches (unexplored area, sector grid,
// stars, the trade routes of the player and of every civilization it has met, planets, freighters)
// on the largest standard galaxy with 1000 stars, 13 civilizations with all 12 routes each and
// show-all on, at the whole view, on a null device, so the figure is the painters' own cost.
#include "Screens/Empire/TradeMiniMap.h"

#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/NullDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// Fills the global galaxy by hand, then times clearing and repainting the trade mini map. The
// constructor sets the galaxy's size, places stars and planets, joins the planets in pairs by
// trade routes and creates the map last, on a null device. Ownership is split: the scope holds the
// civilizations and freighters, and the galaxy's arrays hold the stars and planets. The destructor
// therefore unlinks the routes and empties the array slots it filled with civilizations and
// planets before it shuts the galaxy module down.
constexpr int32_t kTradeBenchSizeIndex = 6;
constexpr int32_t kTradeBenchSectors = kStandardGalaxySizes[kTradeBenchSizeIndex];
constexpr int32_t kTradeBenchTiles = kTradeBenchSectors * 15;
constexpr int32_t kTradeBenchCivs = 13;
constexpr int32_t kTradeBenchRoutes = 12;
// Two planets for each route, so no planet serves two routes: 13 x 12 x 2 = 312.
constexpr int32_t kTradeBenchPlanets = kTradeBenchCivs * kTradeBenchRoutes * 2;
constexpr uint32_t kTradeBenchSeed = 20261215;
constexpr int32_t kTradeBenchCanvas = 256;

struct TradeMapGalaxy {
    TradeMapGalaxy() {
        InitGalaxyModule();
        galaxy = GetGalaxy();
        galaxy->SetGalaxySize(kTradeBenchSizeIndex, 0);
        galaxy->tradeRouteBase = kTradeBenchRoutes;
        g_currentPlayer = 0;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        RuntimeRandom random(kTradeBenchSeed);
        // Gives a tile index from 0 to kTradeBenchTiles - 1. The fixed seed repeats the same
        // layout on each run.
        const auto tile = [&random] { return static_cast<int32_t>(random.Next() % kTradeBenchTiles); };
        for (int32_t i = 0; i < kMaxStars; ++i) {
            auto* star = new classStar;
            star->SetId(i);
            star->SetSectorMapper(mapper);
            star->MoveToTile(tile(), tile());
            star->SetActive(1);
            // The position is set first, since the sector follows from it.
            star->UpdateSector();
            galaxy->stars[static_cast<size_t>(i)] = star;
        }
        galaxy->starCount = kMaxStars;
        mapper->GetSensorGrid().SetRevealAll(1);
        for (int32_t id = 0; id < kTradeBenchPlanets; ++id) {
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetSectorMapper(mapper);
            // A tile is 100 units wide here, and 50 more puts the planet at its centre: tile 3
            // gives 350.
            planet->SetPosition(Vec3{static_cast<float>(tile() * 100 + 50), static_cast<float>(tile() * 100 + 50), 0});
            planet->UpdateSector();
            planet->SetActive(1);
            // Blocks of 24 ids share an owner: 0 to 23 belong to slot 0, 24 to 47 to slot 1, and
            // 311 / 24 gives the last slot, 12.
            planet->SetOwner(id / (kTradeBenchRoutes * 2));
            planet->SetColonised(1);
            galaxy->planets[static_cast<size_t>(id)] = planet;
        }
        galaxy->planetCount = kTradeBenchPlanets;
        for (int32_t slot = 0; slot < kTradeBenchCivs; ++slot) {
            civs.push_back(std::make_unique<classCivilization>(slot));
            classCivilization& civ = *civs.back();
            civ.slotIndex = slot;
            // Gives each slot its own colour: slot 1 gets 0xFF305090. From slot 8 on the blue byte
            // carries into green, but the sum never reaches the alpha byte: slot 12 gives
            // 0xFFE10140.
            civ.raceColor = 0xFF204080u + static_cast<uint32_t>(slot) * 0x00101010u;
            galaxy->civs[static_cast<size_t>(slot)] = &civ;
            for (int32_t r = 0; r < kTradeBenchRoutes; ++r) {
                classTradeRoute* route = civ.GetTradeRoute(r);
                // Must agree with the owner blocks above, so that both ends of a route belong to
                // its civilization: slot 2, route 3 gives 2 x 24 + 6 = 54, and planets 54 and 55
                // have owner 2.
                const int32_t first = slot * kTradeBenchRoutes * 2 + r * 2;
                route->source = galaxy->planets[static_cast<size_t>(first)];
                route->destination = galaxy->planets[static_cast<size_t>(first + 1)];
                freighters.push_back(std::make_unique<classStarShip>());
                // The route gets a plain pointer; the freighters vector owns the ship and is
                // destroyed after the destructor's body, when the routes are already gone.
                route->freighter = freighters.back().get();
            }
        }
        // Starts at 1 because slot 0 is the player itself.
        for (int32_t slot = 1; slot < kTradeBenchCivs; ++slot) {
            civs[0]->SetRelation(slot, 1);
        }
        gfx::PresentParams params;
        params.backBufferWidth = kTradeBenchCanvas;
        params.backBufferHeight = kTradeBenchCanvas;
        params.backBufferFormat = gfx::Format::A8R8G8B8;
        gfx::NullDevice::Create(params, device.Out());
        minimap.Create(device.Get(), kTradeBenchCanvas, kTradeBenchCanvas, kTradeBenchSectors, kTradeBenchSectors,
                       true, false);
        minimap.Reset();
        minimap.SetShowAll(true);
    }
    ~TradeMapGalaxy() {
        // The routes let go of what the bench owns before the civilizations go.
        for (auto& civ : civs) {
            for (int32_t r = 0; r < kTradeBenchRoutes; ++r) {
                classTradeRoute* route = civ->GetTradeRoute(r);
                route->source = route->destination = nullptr;
                route->freighter = nullptr;
            }
            // The galaxy's slot is emptied before civs.clear() destroys the object, so the
            // module's shutdown finds no dangling pointer.
            galaxy->civs[static_cast<size_t>(civ->slotIndex)] = nullptr;
        }
        civs.clear();
        for (int32_t id = 0; id < kTradeBenchPlanets; ++id) {
            delete galaxy->planets[static_cast<size_t>(id)];
            galaxy->planets[static_cast<size_t>(id)] = nullptr;
        }
        galaxy->planetCount = 0;
        ShutdownGalaxyModule();
    }

    void Repaint() {
        // Clearing comes first so that each pass measures one full rebuild and doesn't add to the
        // batches of the pass before.
        minimap.GetCanvas()->ClearLayer(-1);
        minimap.PaintUnexplored();
        minimap.DrawGrid();
        minimap.PaintStars();
        minimap.PaintTradeRoutes();
        minimap.PaintPlanets();
        minimap.PaintShips();
    }

    classGalaxy* galaxy = nullptr;
    std::vector<std::unique_ptr<classCivilization>> civs;
    std::vector<std::unique_ptr<classStarShip>> freighters;
    // Declared before minimap, so it is destroyed after the map that was created on it.
    gfx::Ref<gfx::NullDevice> device;
    CTradeMiniMap minimap;
};

void BM_TradeMiniMapRepaint(benchmark::State& state) {
    TradeMapGalaxy g;
    g.minimap.SetZoom(1);
    for (auto _ : state) {
        g.Repaint();
        benchmark::DoNotOptimize(g.minimap.GetCanvas()->BatchCount(kMiniMapRouteLayer));
    }
    // The route lines of the last rebuild: 13 x 12 when every civilization's routes are drawn.
    const LayeredCanvas& canvas = *g.minimap.GetCanvas();
    size_t lines = 0;
    for (size_t i = 0; i < canvas.BatchCount(kMiniMapRouteLayer); ++i) {
        // A line takes two vertices, so 312 vertices count as 156 lines.
        lines += canvas.GetBatch(kMiniMapRouteLayer, i)->Vertices().size() / 2;
    }
    state.counters["routeLines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TradeMiniMapRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
