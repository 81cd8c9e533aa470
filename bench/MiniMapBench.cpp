// Minimap painting on the largest standard galaxy (22 x 22 sectors) with 1000 stars, a third of
// the sectors explored with holes of fog: one rebuild of the canvas's batches (unexplored area,
// sector grid, stars) at the whole view and at the deepest zoom, on a null device, so the figure
// is the painters' own cost without the drawing.
#include "MapView/MiniMap.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Window/LayeredCanvas.h"

#include "Platform/Gfx/NullDevice.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int32_t kLargestSizeIndex = 6;
// Taken from the game's own size table, so the sector count follows it; 22 sectors of 15 tiles
// give kTiles = 330 a side.
constexpr int32_t kSectors = kStandardGalaxySizes[kLargestSizeIndex];
constexpr int32_t kTiles = kSectors * 15;
constexpr int32_t kStars = kMaxStars;
constexpr uint32_t kSeed = 20261215;
constexpr int32_t kCanvas = 256;

// One generator with a fixed seed places the stars first and then the fog, so runs are comparable,
// but changing the number of stars also shifts the fog pattern.
struct MiniMapGalaxy {
    MiniMapGalaxy() {
        InitGalaxyModule();
        galaxy = GetGalaxy();
        galaxy->SetGalaxySize(kLargestSizeIndex, 0);
        g_currentPlayer = 0;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        RuntimeRandom random(kSeed);
        for (int32_t i = 0; i < kStars; ++i) {
            auto* star = new classStar;
            star->SetId(i);
            star->SetSectorMapper(mapper);
            star->MoveToTile(random.Next() % kTiles, random.Next() % kTiles);
            star->SetActive(1);
            // Comes after the mapper and the tile are set, since the sector follows from both.
            star->UpdateSector();
            galaxy->stars[static_cast<size_t>(i)] = star;
        }
        galaxy->starCount = kStars;
        // Every third sector explored, with a scattering of tiles still in fog.
        CSensorGrid& sensors = mapper->GetSensorGrid();
        for (int32_t sy = 0; sy < kSectors; ++sy) {
            for (int32_t sx = 0; sx < kSectors; ++sx) {
                // Explored sectors form diagonals: row 0 has sx = 0, 3, ... 21, row 1 has sx = 2,
                // 5, ... 20. That makes 162 of the 484.
                if ((sx + sy) % 3 != 0) {
                    continue;
                }
                sensors.SetSectorExplored(sx, sy, true);
                for (int32_t y = sy * 15; y < sy * 15 + 15; ++y) {
                    for (int32_t x = sx * 15; x < sx * 15 + 15; ++x) {
                        // About one tile in four gets 0 and stays a hole in its explored sector.
                        // For sx = 3 the loop covers x = 45 to 59.
                        sensors.SetCell(x, y, 0, random.Next() % 4 != 0 ? 1 : 0);
                    }
                }
            }
        }
        gfx::PresentParams params;
        params.backBufferWidth = kCanvas;
        params.backBufferHeight = kCanvas;
        params.backBufferFormat = gfx::Format::A8R8G8B8;
        gfx::NullDevice::Create(params, device.Out());
        minimap.Create(device.Get(), kCanvas, kCanvas, kSectors, kSectors, true, false);
        minimap.Reset();
    }
    ~MiniMapGalaxy() { ShutdownGalaxyModule(); }

    // Clearing comes first so that every iteration repeats the same work instead of adding to the
    // batches of the last. The setup adds stars but no resources, anomalies, asteroid fields or
    // rally points, so those painters run without any objects from it.
    void Repaint() {
        minimap.GetCanvas()->ClearLayer(-1);
        minimap.PaintUnexplored();
        minimap.DrawGrid();
        minimap.PaintStars();
        minimap.PaintResources();
        minimap.PaintAnomalies();
        minimap.PaintAsteroidFields();
        minimap.PaintRallyPoints();
        minimap.PaintAutoPilot();
    }

    classGalaxy* galaxy = nullptr;
    // Declared before the minimap that is created on it, so it is destroyed after the minimap.
    gfx::Ref<gfx::NullDevice> device;
    CMiniMap minimap;
};

// Built on the first call and kept until the program exits, so neither benchmark times the setup,
// and repeated runs reuse it. The zoom carries over between them, which is why each benchmark sets
// its own before its loop.
MiniMapGalaxy& SharedMiniMapGalaxy() {
    static MiniMapGalaxy galaxy;
    return galaxy;
}

void BM_MiniMapRepaintWholeGalaxy(benchmark::State& state) {
    MiniMapGalaxy& g = SharedMiniMapGalaxy();
    g.minimap.SetZoom(1);
    for (auto _ : state) {
        g.Repaint();
        benchmark::DoNotOptimize(g.minimap.GetCanvas()->BatchCount(kMiniMapMarkerLayer));
    }
}
BENCHMARK(BM_MiniMapRepaintWholeGalaxy)->Unit(benchmark::kMicrosecond);

void BM_MiniMapRepaintDeepestZoom(benchmark::State& state) {
    MiniMapGalaxy& g = SharedMiniMapGalaxy();
    g.minimap.SetZoom(g.minimap.GetMaxZoom());
    // The middle of the map at 100 units a tile: 330 * 50 = 16,500 of 33,000.
    g.minimap.CenterOn(kTiles * 50, kTiles * 50);
    for (auto _ : state) {
        g.Repaint();
        benchmark::DoNotOptimize(g.minimap.GetCanvas()->BatchCount(kMiniMapMarkerLayer));
    }
}
BENCHMARK(BM_MiniMapRepaintDeepestZoom)->Unit(benchmark::kMicrosecond);

} // namespace
