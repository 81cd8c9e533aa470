// Ship graphics on the map: 500 ships of 10 shipped configurations built through the ship model
// caches (the first build of each model, then ships of cached models), and the 500 drawn from
// their merged buffers at 1024 x 768 on the OpenGL device. The draw calls of one frame are reported.
#include "Graphics/OffscreenScene.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"
#include "Graphics/ShipModelCache.h"

#include "Rules/ShipDesignFile.h"

#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace gfx;

// Builds, draws and renders thumbnails of ships through one fixture, ShipMap, which holds the
// device, the scene and the ships made so far. Each benchmark creates a map, gives up if its scene
// is null, and warms what it does not want to measure before its loop starts. Build and Drop work
// as a pair: Build appends to the ship list, so Drop has to empty it before the next round. The
// variable here exists for its initializer, which picks the video driver before main runs; the 0
// leaves a value already in the environment alone.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kShips = 500;
// Both users index with i % 10, so at least ten names are needed, and each has to begin with the
// three characters that the thumbnail benchmark skips.
constexpr const char* kModels[] = {"DE_Attacker", "DE_Battleship",  "DE_ColonyShip", "DE_Constructor",
                                   "DE_Defender", "DE_Dreadnought", "DE_Fighter",    "DE_Freighter",
                                   "DE_Frigate",  "DE_HeavyFighter"};

struct ShipMap {
    ShipMap() {
        std::filesystem::current_path(HALVANE_SOURCE_DIR "/Content");
        GlDeviceParams params;
        params.present.backBufferWidth = 1024;
        params.present.backBufferHeight = 768;
        params.hidden = true;
        // On failure the scene stays null, which is the sign the benchmarks test for.
        if (Failed(GlDevice::Create(params, device.Out()))) {
            return;
        }
        InitializeGlobalResourceManager();
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
        scene = CreateScene(device.Get());
        scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
        scene->GetCamera()->SetViewport({0, 0, 1024, 768, 10.0f, 100000.0f});
    }
    // Ships go first, then the caches, the scene and the resource manager. The device is a member,
    // so its reference is dropped only after this body has finished.
    ~ShipMap() {
        Drop();
        FlushShipModelCaches(false);
        ClearShipConfigCache();
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
        DestroyGlobalResourceManager();
    }
    // 500 ships in a 25 x 20 grid of tiles, the models in turn.
    void Build(bool onScene) {
        ShipGraphicFlags flags;
        flags.cache = true;
        // For i = 137 the model is kModels[7], DE_Freighter, and the tile is column 12, row 5.
        for (int i = 0; i < kShips; ++i) {
            const std::string config = std::string("Data/ShipCfg/") + kModels[i % 10] + ".shipcfg";
            CShipGraphic* ship = CreateShipGraphicFromModelName(scene, i % 25, i / 25, config.c_str(), flags);
            // A ship that cannot be made is left out, so the list may end up shorter than kShips.
            if (ship == nullptr) {
                continue;
            }
            ship->FitToSize(80.0f, false);
            if (onScene) {
                scene->AddNode(ship);
            }
            ships.push_back(ship);
        }
    }
    void Drop() {
        for (CShipGraphic* ship : ships) {
            // Ships built with onScene false were never added to the scene; the others are
            // detached before their reference is released.
            if (ship->GetParent() != nullptr) {
                ship->GetParent()->RemoveChild(ship);
            }
            ship->Release();
        }
        ships.clear();
    }

    Ref<GlDevice> device;
    IScene* scene = nullptr;
    std::vector<CShipGraphic*> ships;
};

void BM_500ShipsFirstBuild(benchmark::State& state) {
    ShipMap map;
    if (map.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    map.Build(false); // the resource manager's hierarchies and textures loaded once
    map.Drop();
    for (auto _ : state) {
        // Emptying both caches is timed along with the build. No ship is alive at this point,
        // because Drop ran at the end of the round before.
        FlushShipModelCaches(false);
        ClearShipConfigCache();
        map.Build(false);
        state.PauseTiming();
        map.Drop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_500ShipsFirstBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_500ShipsCachedBuild(benchmark::State& state) {
    ShipMap map;
    if (map.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // This round fills the caches, and Drop releases only the ships, so the timed builds find
    // their models cached.
    map.Build(false);
    map.Drop();
    for (auto _ : state) {
        map.Build(false);
        state.PauseTiming();
        map.Drop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_500ShipsCachedBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawShips(benchmark::State& state, bool merged) {
    ShipMap map;
    if (map.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    // The switches are shared by all ships, so this is set before Build and put back to the
    // defaults at the end.
    CShipGraphic::Switches().useEnhancedRendering = merged;
    map.Build(true);
    ICamera* camera = map.scene->GetCamera();
    camera->SetFreeView(true);
    // With 100 units to a tile the grid spans 2500 by 2000, so the camera looks at its middle from
    // 2200 up in y and 1600 back in z.
    const Vec3 at(1250, 0, 1000), eye(1250, 2200, -600);
    camera->SetEyeAndDirection(eye, at - eye);
    camera->Update(0);
    map.scene->FrameMove(0);
    map.scene->Render(); // warm: programs compiled, buffers built and uploaded
    // The device's count keeps running, so one frame's draws are the difference around a single
    // Render.
    const uint64_t drawsBefore = map.device->GlDrawCount();
    map.scene->Render();
    state.counters["draws"] = static_cast<double>(map.device->GlDrawCount() - drawsBefore);
    state.counters["ships"] = static_cast<double>(map.ships.size());
    for (auto _ : state) {
        map.scene->Render();
        map.device->Present();
    }
    CShipGraphic::Switches() = ShipGraphicSwitches();
}

void BM_500ShipsDrawnMerged(benchmark::State& state) {
    DrawShips(state, true);
}
BENCHMARK(BM_500ShipsDrawnMerged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_500ShipsDrawnPerMesh(benchmark::State& state) {
    DrawShips(state, false);
}
BENCHMARK(BM_500ShipsDrawnPerMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 ship thumbnails of the 10 configurations, each on its off-screen scene of its own as the
// ship lists ask for them (the models' files already loaded by the resource manager).
void BM_100ShipThumbnails(benchmark::State& state) {
    ShipMap map;
    if (map.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    RegisterShipConfigFolders(false, "");
    auto hundred = [&map]() {
        int made = 0;
        for (int i = 0; i < 100; ++i) {
            const char* design = kModels[i % 10] + 3; // the design name after "DE_"
            // Cleared for each request, so a failed one that sets no texture has nothing to
            // release.
            Texture* thumbnail = nullptr;
            if (RenderShipConfigThumbnail(map.device.Get(), design, "DE", 0xFFC03030u, 0xFF3050C0u, false, &thumbnail,
                                          false, "./Gfx/Race/", "RaceLogo03", ".png")) {
                ++made;
            }
            if (thumbnail != nullptr) {
                thumbnail->Release();
            }
        }
        return made;
    };
    // The first hundred run untimed and supply the reported count.
    state.counters["made"] = hundred();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hundred());
    }
    ResetShipConfigRegistry();
}
BENCHMARK(BM_100ShipThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
