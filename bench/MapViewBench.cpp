// The galaxy map view of the largest galaxy off-screen at 1024 x 768 on the OpenGL device: 22 x 22
// sectors, 1,600 planets and 1,000 ships of the current player made through the graphics factory,
// the sky and star field, the fog, grids and quad tree, every planet and ship in its overlay. The
// pictures, models and effects are the generated content's, through the resource manager as the
// program registers them (the sky's nebulae and star sprites among them).
// Building the map, and one frame drawn far (icons in place of the models) and near (one sector)
// through the view, with the frame's draw calls and overlay quads reported; the eye still (the sky
// copied from the picture the view keeps of it) and, far, panning (the picture copied as well) and
// turning (the scene draws the sky every frame, as without the picture: the stars, and the nebulae
// laid from the six faces the sky draws them into once).
// The frame's goal is the map at 60 frames a second on the software renderer: a median under
// 16.7 ms and a 90th percentile under 25 ms (the counters median_ms and p90_ms). The CPU column is
// the whole process's, the rasteriser's threads included.
#include "MapView/3DWindow.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"

#include "Rendra/Camera.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Texture.h"

#include "ContentResources.h"
#include "FrameTimes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gfx;

const bool kMapViewOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kBenchSectors = 22;
constexpr int kBenchPlanets = 1600;
constexpr int kBenchShips = 1000;

class MapViewBenchHooks : public LibraryAppHooks {
public:
    Device* GetDevice() override { return device; }
    ScreenSize GetScreenSize() override { return {1024, 768}; }
    uint16_t GetScreenWidth() override { return 1024; }
    uint16_t GetScreenHeight() override { return 768; }
    Device* device = nullptr;
};

// The largest galaxy with its planets and the view over it, map not yet built.
struct MapViewWorld {
    MapViewWorld() {
        GlDeviceParams params;
        params.present.backBufferWidth = 1024;
        params.present.backBufferHeight = 768;
        params.hidden = true;
        if (Failed(GlDevice::Create(params, device.Out()))) {
            return;
        }
        resources = std::make_unique<benchsupport::ContentResources>();
        hooks.device = device.Get();
        SetAppHooks(&hooks);
        InitGalaxyModule();
        delete GetGalaxy();
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        // The largest standard size (index 6) is 22 sectors across.
        galaxy->SetGalaxySize(6, 0);
        g_currentPlayer = 0;
        CSectorMapper* mapper = GetGlobalSectorMapper();
        const int tiles = kBenchSectors * 15;
        for (int id = 0; id < kBenchPlanets; ++id) {
            auto* planet = new classPlanet;
            planet->SetId(id);
            planet->SetSectorMapper(mapper);
            const int tile = id * (tiles * tiles / kBenchPlanets);
            planet->SetPosition(
                {static_cast<float>((tile % tiles) * 100 + 50), static_cast<float>((tile / tiles) * 100 + 50), 0.0f});
            planet->UpdateSector();
            planet->SetOwner(0);
            planet->SetQuality(5);
            planet->SetActive(1);
            planet->SetUniqueKey("Planet" + std::to_string(id));
            galaxy->planets[static_cast<size_t>(id)] = planet;
        }
        galaxy->planetCount = kBenchPlanets;
        // The current player's ships of one design spread over the map, each in its overlay.
        shipDesign = std::make_unique<classShipTypes>();
        shipDesign->currentStats.hitPoints = 10;
        for (int id = 0; id < kBenchShips; ++id) {
            auto* ship = new classStarShip;
            ship->SetId(id);
            ship->SetSectorMapper(mapper);
            const int tile = (id * 7919 + 3) % (tiles * tiles);
            ship->SetPosition(
                {static_cast<float>((tile % tiles) * 100 + 50), static_cast<float>((tile / tiles) * 100 + 50), 0.0f});
            ship->UpdateSector();
            ship->SetOwner(0);
            ship->SetActive(1);
            ship->pShipType = shipDesign.get();
            ship->nHitPoints = 10;
            ship->AddToList(galaxy->shipList);
        }
        root = std::make_unique<MWin>(nullptr);
        root->SetSize(1024, 768);
        view = new C3DWindow(root.get());
        view->SetPosition(0, 0);
        view->SetSize(1024, 768);
        view->Show();
    }
    ~MapViewWorld() {
        delete view;
        root.reset();
        if (galaxy != nullptr) {
            for (QVLinkedList* node = galaxy->shipList; node != nullptr;) {
                auto* ship = static_cast<classStarShip*>(node);
                node = node->GetNext();
                GetGlobalSectorMapper()->RemoveShip(ship);
                delete ship;
            }
            galaxy->shipList = nullptr;
            galaxy->KillGalaxy();
        }
        SetGalaxy(nullptr);
        galaxy.reset();
        DestroyGlobalSectorMapper();
        ShutdownGalaxyModule();
        SetAppHooks(nullptr);
        ResetEventRouting();
        resources.reset();
    }

    void Look(bool far) {
        ICamera* camera = view->GetCamera();
        view->SetCameraPreset(3);
        camera->SetSmoothing(false, 0.1f);
        camera->ClearPending();
        const float centre = 750.0f * kBenchSectors;
        camera->SetTarget(far ? Vec2{centre, centre} : Vec2{750.0f, 750.0f});
        camera->SetDistance(far ? 25000.0f : 1830.1011f, true);
        view->Update(0.0f);
    }

    void Frame() {
        device->BeginScene();
        view->Render(device.Get(), nullptr);
        device->EndScene();
        device->Present();
    }

    Ref<GlDevice> device;
    std::unique_ptr<benchsupport::ContentResources> resources;
    MapViewBenchHooks hooks;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<classShipTypes> shipDesign;
    std::unique_ptr<MWin> root;
    C3DWindow* view = nullptr;
};

void BM_BuildMapViewLargestGalaxy(benchmark::State& state) {
    MapViewWorld world;
    if (world.view == nullptr || world.view->GetScene() == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    world.view->BuildMapView(world.galaxy.get());
    state.counters["sectors"] = world.view->SectorRows();
    world.view->ClearMapView();
    for (auto _ : state) {
        world.view->BuildMapView(world.galaxy.get());
        state.PauseTiming();
        world.view->ClearMapView();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildMapViewLargestGalaxy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Finding the graphics of all the planets and ships by their keys, as the view's notices do, and of
// as many objects that have none (a key the map never drew): the answer without a walk of the
// whole scene for either.
void BM_MapViewFindGraphic(benchmark::State& state) {
    MapViewWorld world;
    if (world.view == nullptr || world.view->GetScene() == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    world.view->BuildMapView(world.galaxy.get());
    std::vector<XRObject*> objects;
    for (int id = 0; id < kBenchPlanets; ++id) {
        objects.push_back(world.galaxy->planets[static_cast<size_t>(id)]);
    }
    for (QVLinkedList* node = world.galaxy->shipList; node != nullptr; node = node->GetNext()) {
        objects.push_back(static_cast<classStarShip*>(node));
    }
    std::vector<std::unique_ptr<classPlanet>> undrawn;
    for (int id = 0; id < kBenchPlanets + kBenchShips; ++id) {
        auto planet = std::make_unique<classPlanet>();
        planet->SetSectorMapper(GetGlobalSectorMapper());
        planet->SetPosition({static_cast<float>((id % 300) * 100 + 50), 50.0f, 0.0f});
        planet->UpdateSector();
        planet->SetUniqueKey("Undrawn" + std::to_string(id));
        objects.push_back(planet.get());
        undrawn.push_back(std::move(planet));
    }
    int64_t found = 0;
    for (auto _ : state) {
        for (XRObject* object : objects) {
            ISceneNode* graphic = nullptr;
            found += world.view->FindGraphic(object, &graphic, nullptr) ? 1 : 0;
        }
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(objects.size()));
}
BENCHMARK(BM_MapViewFindGraphic)->Unit(benchmark::kMillisecond)->UseRealTime();

enum class Eye { Still, Panning, Turning };

void RenderMapView(benchmark::State& state, bool far, Eye eye = Eye::Still) {
    MapViewWorld world;
    if (world.view == nullptr || world.view->GetScene() == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    world.view->BuildMapView(world.galaxy.get());
    world.Look(far);
    world.Frame(); // warm: programs compiled, buffers uploaded
    const uint64_t drawsBefore = world.device->GlDrawCount();
    world.Frame();
    state.counters["draws"] = static_cast<double>(world.device->GlDrawCount() - drawsBefore);
    state.counters["polys"] = world.view->GetScene()->GetPolyCount();
    state.counters["overlayQuads"] = static_cast<double>(world.view->LastOverlayQuadCount());
    if (eye == Eye::Still) {
        benchsupport::TimeFrames(state, [&world] { world.Frame(); });
        return;
    }
    // Each frame pans the eye a little (back and forth over the map) or turns it a little.
    ICamera* camera = world.view->GetCamera();
    int frame = 0;
    benchsupport::TimeFrames(state, [&world, camera, eye, &frame] {
        if (eye == Eye::Panning) {
            const float step = (frame++ / 40) % 2 == 0 ? 50.0f : -50.0f;
            camera->AddPan({step, step}, true);
        } else {
            camera->AddOrbit(0.0f, 0.01f, true);
        }
        world.view->Update(0.0f);
        world.Frame();
    });
}

void BM_MapViewFarFrame(benchmark::State& state) {
    RenderMapView(state, true);
}
// Goal: median under 16.7 ms, 90th percentile under 25 ms.
BENCHMARK(BM_MapViewFarFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MapViewNearFrame(benchmark::State& state) {
    RenderMapView(state, false);
}
// Goal: median under 16.7 ms, 90th percentile under 25 ms.
BENCHMARK(BM_MapViewNearFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MapViewFarFramePanning(benchmark::State& state) {
    RenderMapView(state, true, Eye::Panning);
}
// The eye panning (the sky copied from its picture). Goal: median under 16.7 ms, 90th percentile
// under 25 ms.
BENCHMARK(BM_MapViewFarFramePanning)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MapViewFarFrameTurning(benchmark::State& state) {
    RenderMapView(state, true, Eye::Turning);
}
// The eye turning (the scene draws the sky each frame). Goal: median under 16.7 ms, 90th percentile
// under 25 ms.
BENCHMARK(BM_MapViewFarFrameTurning)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
