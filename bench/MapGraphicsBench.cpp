// The largest galaxy map's graphics, off-screen at 1024 x 768 on the OpenGL device: 22 x 22 sectors
// with their grids (border lines, as a new map shows them), fog and quad tree, 320 stars with their
// glows, 1,600 planets with their halos and the star box; drawn from far (the whole map) and near
// (one sector). The tree is the map view's: each sector's grid sits under its quad tree leaf and
// holds the sector's fog and bodies. The draw calls of one frame are reported. The grid, the fog
// and the sky are also drawn alone over the same galaxy; and the fog colours of the whole galaxy.
// The pictures are the generated content's (the sky's nebulae and star sprites, a star type's
// texture and halo, a planet's texture and model). The goal of a whole map frame is the map view's:
// 60 frames a second on the software renderer, under 16.7 ms (the parts alone must leave room within
// it). The far view draws every planet's model, which the map view replaces by icons from afar.
#include "Graphics/FOWGraphic.h"
#include "Graphics/Grid.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/QuadTreeNode.h"
#include "Graphics/StarGraphic.h"
#include "Graphics/Starbox.h"

#include "Galaxy/SensorGrid.h"

#include "Rendra/ParticleEmitter.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/Texture.h"

#include "ContentResources.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gfx;

const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kSectors = 22;
constexpr int kTilesPerSector = 15;
constexpr int kTileSize = 100;
constexpr int kStars = 320;
constexpr int kPlanets = 1600;

// The sensor grid of the whole galaxy: the western half explored, a band of it seen now.
void FillSensors(CSensorGrid& sensors) {
    const int tiles = kSectors * kTilesPerSector;
    sensors.Init(tiles, tiles, kTilesPerSector);
    for (int x = 0; x < tiles / 2; ++x) {
        for (int y = 0; y < tiles; ++y) {
            sensors.SetCell(x, y, x % 20 < 8 ? 1 : 0, 1);
        }
    }
    for (int sx = 0; sx < kSectors / 2; ++sx) {
        for (int sy = 0; sy < kSectors; ++sy) {
            sensors.SetSectorExplored(sx, sy, true);
        }
    }
}

// What a benchmark's galaxy holds.
enum Contents : unsigned {
    kSky = 1,
    kGrids = 2,
    kFog = 4,
    kBodies = 8,
    kEverything = kSky | kGrids | kFog | kBodies,
};

struct GalaxyMap {
    explicit GalaxyMap(unsigned contents = kEverything) {
        GlDeviceParams params;
        params.present.backBufferWidth = 1024;
        params.present.backBufferHeight = 768;
        params.hidden = true;
        if (Failed(GlDevice::Create(params, device.Out()))) {
            return;
        }
        resources = std::make_unique<benchsupport::ContentResources>();
        scene = CreateScene(device.Get());
        scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
        scene->GetCamera()->SetViewport({0, 0, 1024, 768, 10.0f, 100000.0f});
        device->SetRenderState(RenderState::Ambient, 0xFF404040u);
        GraphicsRandom().Seed(1);
        FillSensors(sensors);

        if (contents & kSky) {
            CStarbox* sky = CreateStarbox(scene, 1500, 40, false);
            scene->AddNode(sky);
            sky->Release();
        }
        auto* root = new CQuadTreeNode(0, 0, kSectors - 1, kSectors - 1);
        scene->AddNode(root);
        // The grids are the sector nodes, as on the map view; they draw nothing when not wanted.
        CreateSectorGrids(scene, kSectors, kSectors, kTilesPerSector, kTileSize, grids);
        CGrid::SetLineMode(false, (contents & kGrids) != 0);
        const float span = static_cast<float>(kTilesPerSector * kTileSize);
        int stars = 0, planets = 0;
        for (int sx = 0; sx < kSectors; ++sx) {
            for (int sy = 0; sy < kSectors; ++sy) {
                CGrid* sector = grids[sx][sy];
                sector->AddRef();
                scene->GetRoot()->RemoveChild(sector);
                root->FindLeaf(sx, sy)->AddChild(sector);
                sector->Release();
                if (contents & kFog) {
                    auto* fog = new CFOWGraphic();
                    fog->SetGrid(kTilesPerSector, kTilesPerSector, kTileSize, kTilesPerSector);
                    fog->SetTileRange(sx * kTilesPerSector, sy * kTilesPerSector, (sx + 1) * kTilesPerSector - 1,
                                      (sy + 1) * kTilesPerSector - 1);
                    fog->SetSensorGrid(&sensors);
                    fog->Init(scene);
                    fog->UpdateColors(-1, -1, -1, -1);
                    sector->AddChild(fog);
                    fogs.push_back(fog);
                }
                if (!(contents & kBodies)) {
                    continue;
                }
                const int sectorIndex = sx * kSectors + sy;
                // Stars in 320 of the 484 sectors, planets spread over all.
                const bool hasStar =
                    sectorIndex * kStars / (kSectors * kSectors) != (sectorIndex + 1) * kStars / (kSectors * kSectors);
                if (hasStar && stars < kStars) {
                    auto* star = new CStarGraphic();
                    star->SetParameters(0.2f, 60, "Gfx\\Stars\\YellowStar.png", "Gfx\\Stars\\YellowStar_Halo.png", 0.5f,
                                        0.5f, 0.5f, 0.05f, Color(1, 1, 1, 1));
                    star->Init(scene);
                    Matrix middle;
                    MatrixTranslation(&middle, span / 2, 0, span / 2);
                    star->SetLocalTransform(&middle);
                    sector->AddChild(star);
                    ++stars;
                }
                const int planetsHere = (sectorIndex + 1) * kPlanets / (kSectors * kSectors) -
                                        sectorIndex * kPlanets / (kSectors * kSectors);
                for (int p = 0; p < planetsHere && planets < kPlanets; ++p, ++planets) {
                    auto* planet = new CPlanetoidGraphic();
                    planet->SetUpWithFile(0.1f, 40, "Gfx\\Planets\\C01.png", {1, 0, 0}, {1, 1, 1, 1});
                    planet->SetPopulation(0.3f);
                    planet->SetQuality(3);
                    planet->Init(scene);
                    Matrix place;
                    MatrixTranslation(&place, 200.0f + 350.0f * p, 0, 300.0f + 250.0f * (p % 3));
                    planet->SetLocalTransform(&place);
                    sector->AddChild(planet);
                }
            }
        }
        scene->FrameMove(0);
    }
    ~GalaxyMap() {
        ClearSectorGrids(grids);
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
        resources.reset();
    }
    // Far: the whole map from above; near: one sector; eye: from inside the sky, as its hosts keep it.
    enum class View { kFar, kNear, kEye };
    void Look(View view) {
        const float centre = kSectors * kTilesPerSector * kTileSize / 2.0f;
        ICamera* camera = scene->GetCamera();
        camera->SetFreeView(true);
        Vec3 eye = view == View::kFar    ? Vec3(centre, 42000, centre - 100)
                   : view == View::kNear ? Vec3(750, 2500, -600)
                                         : Vec3(0, 0, 0);
        Vec3 at = view == View::kFar    ? Vec3(centre, 0, centre)
                  : view == View::kNear ? Vec3(750, 0, 750)
                                        : Vec3(0, -0.3f, 1);
        camera->SetEyeAndDirection(eye, at - eye);
        camera->Update(0);
        scene->FrameMove(0);
    }

    Ref<GlDevice> device;
    std::unique_ptr<benchsupport::ContentResources> resources;
    IScene* scene = nullptr;
    CSensorGrid sensors;
    SectorGridTable grids;
    std::vector<CFOWGraphic*> fogs;
};

void RenderMap(benchmark::State& state, GalaxyMap::View view, unsigned contents = kEverything) {
    GalaxyMap map(contents);
    if (map.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    map.Look(view);
    map.scene->Render(); // warm: programs compiled, buffers uploaded
    uint64_t drawsBefore = map.device->GlDrawCount();
    map.scene->Render();
    state.counters["draws"] = static_cast<double>(map.device->GlDrawCount() - drawsBefore);
    state.counters["polys"] = map.scene->GetPolyCount();
    for (auto _ : state) {
        map.scene->Render();
        map.device->Present();
    }
}

void BM_GalaxyMapFarView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kFar);
}
// Goal: under 16.7 ms.
BENCHMARK(BM_GalaxyMapFarView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GalaxyMapNearView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kNear);
}
// Goal: under 16.7 ms.
BENCHMARK(BM_GalaxyMapNearView)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sector grids alone (border lines), the fog alone and the sky alone, over the whole galaxy.
void BM_GalaxyGridsFarView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kFar, kGrids);
}
BENCHMARK(BM_GalaxyGridsFarView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GalaxyFogFarView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kFar, kFog);
}
BENCHMARK(BM_GalaxyFogFarView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GalaxyFogNearView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kNear, kFog);
}
BENCHMARK(BM_GalaxyFogNearView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GalaxySkyView(benchmark::State& state) {
    RenderMap(state, GalaxyMap::View::kEye, kSky);
}
BENCHMARK(BM_GalaxySkyView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sector's fog colours refreshed, as after a turn's visibility change.
void BM_WholeGalaxyFogColours(benchmark::State& state) {
    PresentParams params;
    Ref<NullDevice> device;
    NullDevice::Create(params, device.Out());
    device->SetRecording(false);
    IScene* scene = CreateScene(device.Get());
    CSensorGrid sensors;
    FillSensors(sensors);
    std::vector<CFOWGraphic*> fogs;
    for (int sx = 0; sx < kSectors; ++sx) {
        for (int sy = 0; sy < kSectors; ++sy) {
            auto* fog = new CFOWGraphic();
            fog->AddRef();
            fog->SetGrid(kTilesPerSector, kTilesPerSector, kTileSize, kTilesPerSector);
            fog->SetTileRange(sx * kTilesPerSector, sy * kTilesPerSector, (sx + 1) * kTilesPerSector - 1,
                              (sy + 1) * kTilesPerSector - 1);
            fog->SetSensorGrid(&sensors);
            fog->Init(scene);
            fogs.push_back(fog);
        }
    }
    for (auto _ : state) {
        for (CFOWGraphic* fog : fogs) {
            fog->UpdateColors(-1, -1, -1, -1);
        }
    }
    for (CFOWGraphic* fog : fogs) {
        fog->Release();
    }
    scene->ReleaseDeviceObjects();
    scene->Destroy();
}
BENCHMARK(BM_WholeGalaxyFogColours)->Unit(benchmark::kMillisecond);

} // namespace
