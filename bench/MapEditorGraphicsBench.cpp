// The map editor's graphics over the generated content, off-screen at 1024 x 768 on the OpenGL
// device. The largest map made through the editor's factories from document objects (400 stars,
// 1,200 planets each with a moon or a ring, 300 resources, 200 asteroid fields of 15; all but the
// stars in overlay wrappers) and then one frame of the whole map drawn from above with the icons; 500 ships of 20
// configurations through the ship caches (the first ship of each configuration loads it, the others share it); the star
// box with the 500 ships, each in an overlay wrapper, drawn with the icons showing.
#include "MapEditorAsteroidFieldGraphic.h"
#include "MapEditorGraphicsFactory.h"
#include "MapEditorOverlayWrapper.h"
#include "MapEditorScenery.h"
#include "MapEditorShipGraphics.h"
#include "MapObjectGraphics.h"
#include "MapObjects.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/ShipConfig.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "Graphics/Starbox.h"

#include "Rules/ShipDesignFile.h"

#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gfx;

const bool kEditorBenchOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kEditorSectors = 22;
constexpr int kEditorTiles = kEditorSectors * 15;

// A device, the content's resource manager and a scene.
struct EditorView {
    EditorView() {
        std::filesystem::current_path(HALVANE_SOURCE_DIR "/Content");
        GlDeviceParams params;
        params.present.backBufferWidth = 1024;
        params.present.backBufferHeight = 768;
        params.hidden = true;
        if (Failed(GlDevice::Create(params, device.Out()))) {
            return;
        }
        InitializeGlobalResourceManager();
        ResourceManagerSetBaseDirectory("Gfx");
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
        RegisterShipConfigFolders(false, "");
        scene = CreateScene(device.Get());
        scene->SetRenderFlags(sceneflags::Clear | sceneflags::BeginEnd);
        scene->GetCamera()->SetViewport({0, 0, 1024, 768, 10.0f, 100000.0f});
        SetMapEditorAmbient();
        SetMapSceneStates(device.Get());
    }
    ~EditorView() {
        for (ISceneNode* node : nodes) {
            node->Release();
        }
        ClearSectorGrids(grids);
        ClearMapEditorShipCaches();
        ClearShipConfigCache();
        if (scene != nullptr) {
            scene->ReleaseDeviceObjects();
            scene->Destroy();
        }
        // The device keeps the textures last bound to its stages; unbound, the resource manager's
        // release is their last.
        if (device) {
            for (uint32_t stage = 0; stage < 8; ++stage) {
                device->SetTexture(stage, nullptr);
            }
        }
        DestroyGlobalResourceManager();
        ResetShipConfigRegistry();
        CLitNode::ResetGlobalAmbient();
    }
    void Keep(ISceneNode* node) {
        if (node != nullptr) {
            scene->AddNode(node);
            nodes.push_back(node);
        }
    }
    void LookDown(float x, float z, float height) {
        ICamera* camera = scene->GetCamera();
        camera->SetFreeView(true);
        camera->SetEyeAndDirection({x, height, z - height * 0.5f}, {0, -height, height * 0.5f});
        camera->Update(0);
    }

    Ref<GlDevice> device;
    IScene* scene = nullptr;
    std::vector<ISceneNode*> nodes;
    SectorGridTable grids;
};

// The largest map's objects, spread over its tiles.
struct LargestMap {
    LargestMap() {
        for (int i = 0; i < 400; ++i) {
            auto star = std::make_unique<CXRStar>();
            star->SetPosition((i * 37) % kEditorTiles, (i * 53) % kEditorTiles);
            star->SetType(i % 7);
            star->SetSize(60);
            star->SetName("Star" + std::to_string(i));
            stars.push_back(std::move(star));
        }
        for (int i = 0; i < 1200; ++i) {
            auto planet = std::make_unique<CXRPlanet>();
            CXRStar* star = stars[static_cast<size_t>(i % 400)].get();
            planet->SetPosition((star->GetX() + 1 + i % 3) % kEditorTiles, star->GetY());
            planet->SetStar(star);
            planet->SetQuality(i % 27);
            planet->SetSize(40);
            planet->SetName("Planet" + std::to_string(i));
            auto satellite = std::make_unique<CXRSatellite>();
            satellite->SetSatelliteKind(i % 2);
            satellite->SetPlanet(planet.get());
            planet->SetSatellite(std::move(satellite));
            planets.push_back(std::move(planet));
        }
        for (int i = 0; i < 300; ++i) {
            auto resource = std::make_unique<CXRResource>();
            resource->SetPosition((i * 41 + 7) % kEditorTiles, (i * 29 + 3) % kEditorTiles);
            resource->SetType(i % 6);
            resources.push_back(std::move(resource));
        }
        for (int i = 0; i < 200; ++i) {
            auto field = std::make_unique<CXRAsteroidField>();
            field->SetPosition((i * 59 + 11) % kEditorTiles, (i * 31 + 5) % kEditorTiles);
            field->SetNumAsteroids(15);
            field->SetRandomSeed(i + 1);
            fields.push_back(std::move(field));
        }
    }
    std::vector<std::unique_ptr<CXRStar>> stars;
    std::vector<std::unique_ptr<CXRPlanet>> planets;
    std::vector<std::unique_ptr<CXRResource>> resources;
    std::vector<std::unique_ptr<CXRAsteroidField>> fields;
};

// Each object's node under the scene's root; planets, resources and fields in an overlay wrapper
// with their icon, as the editor's frame shows them.
void BuildLargestMap(EditorView& view, const LargestMap& map) {
    auto wrapped = [&view](ISceneNode* node, const char* icon) {
        if (node == nullptr) {
            return;
        }
        view.scene->AddNode(node);
        auto* wrapper = new CMapEditorOverlayWrapper();
        wrapper->AddRef();
        wrapper->SetIcon(icon, 16.0f, 1, 1, 1, 1);
        wrapper->Create(view.scene);
        wrapper->Attach(node);
        node->Release();
        view.nodes.push_back(wrapper);
    };
    for (const auto& star : map.stars) {
        view.Keep(CreateMapObjectNode(view.scene, *star));
    }
    for (const auto& planet : map.planets) {
        wrapped(CreateMapObjectNode(view.scene, *planet), "Overlays/Planet_L1_16.png");
    }
    for (const auto& resource : map.resources) {
        wrapped(CreateMapObjectNode(view.scene, *resource), "Overlays/Resource_16.png");
    }
    for (const auto& field : map.fields) {
        wrapped(CreateMapObjectNode(view.scene, *field), "Overlays/AsteroidField_16.png");
    }
}

void BM_EditorLargestMapBuiltThroughTheFactories(benchmark::State& state) {
    const LargestMap map;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<EditorView>();
        if (view->scene == nullptr) {
            state.SkipWithError("no OpenGL device");
            return;
        }
        state.ResumeTiming();
        BuildLargestMap(*view, map);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorLargestMapBuiltThroughTheFactories)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EditorLargestMapFrame(benchmark::State& state) {
    EditorView view;
    if (view.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const LargestMap map;
    BuildLargestMap(view, map);
    CreateMapEditorGrids(view.scene, kEditorSectors, kEditorSectors, 15, view.grids);
    CStarbox* sky = CreateMapEditorStarbox(view.scene);
    view.Keep(sky);
    // The whole map from above: zoomed out, the wrapped objects show their icons.
    CMapEditorOverlayWrapper::SetFade(1.0f);
    view.LookDown(kEditorTiles * 50.0f, kEditorTiles * 50.0f, kEditorTiles * 120.0f);
    // One frame first: the driver compiles the effects' programs when they are first drawn.
    view.scene->FrameMove(0);
    view.scene->Render();
    for (auto _ : state) {
        view.scene->FrameMove(1.0f / 60);
        view.scene->Render();
    }
    CMapEditorOverlayWrapper::SetFade(0.0f);
}
BENCHMARK(BM_EditorLargestMapFrame)->Unit(benchmark::kMillisecond);

// The 20 configurations: ten designs in the default style and ten in the first ship style.
std::vector<std::pair<std::string, std::string>> EditorShipConfigurations() {
    const char* designs[] = {"Attacker",    "Battleship", "ColonyShip", "Constructor", "Defender",
                             "Dreadnought", "Fighter",    "Freighter",  "Frigate",     "HeavyFighter"};
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* prefix : {"S0", "DE"}) {
        for (const char* design : designs) {
            out.emplace_back(design, prefix);
        }
    }
    return out;
}

void Make500Ships(EditorView& view, bool wrapped) {
    const auto configurations = EditorShipConfigurations();
    for (int i = 0; i < 500; ++i) {
        const auto& [model, prefix] = configurations[static_cast<size_t>(i) % configurations.size()];
        CShipGraphic* ship =
            CreateMapEditorShipGraphic(view.scene, 0, 0, (i * 7) % 60, (i * 13) % 40, model.c_str(), prefix.c_str());
        if (ship == nullptr) {
            continue;
        }
        if (!wrapped) {
            view.Keep(ship);
            continue;
        }
        view.scene->AddNode(ship);
        auto* wrapper = new CMapEditorOverlayWrapper();
        wrapper->AddRef();
        wrapper->Create(view.scene);
        wrapper->Attach(ship);
        wrapper->SetIcon("Overlays/Scout_16.png", 16.0f, 1, 1, 1, 1);
        ship->Release();
        view.nodes.push_back(wrapper);
    }
}

void BM_Editor500ShipsOf20Configurations(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<EditorView>();
        if (view->scene == nullptr) {
            state.SkipWithError("no OpenGL device");
            return;
        }
        state.ResumeTiming();
        Make500Ships(*view, false);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Editor500ShipsOf20Configurations)->Unit(benchmark::kMillisecond)->Iterations(2);

// Ships of a configuration already cached: the cost of every ship after the first.
void BM_EditorCachedShip(benchmark::State& state) {
    EditorView view;
    if (view.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    CShipGraphic* first = CreateMapEditorShipGraphic(view.scene, 0, 0, 0, 0, "Battleship", "S0");
    view.Keep(first);
    for (auto _ : state) {
        CShipGraphic* ship = CreateMapEditorShipGraphic(view.scene, 0, 0, 1, 1, "Battleship", "S0");
        if (ship != nullptr) {
            ship->Release();
        }
    }
}
BENCHMARK(BM_EditorCachedShip)->Unit(benchmark::kMicrosecond);

void BM_EditorStarboxAnd500WrappedShipsFrame(benchmark::State& state) {
    EditorView view;
    if (view.scene == nullptr) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    view.Keep(CreateMapEditorStarbox(view.scene));
    Make500Ships(view, true);
    CMapEditorOverlayWrapper::SetFade(1.0f);
    view.LookDown(3000, 2000, 6000);
    view.scene->FrameMove(0);
    view.scene->Render();
    for (auto _ : state) {
        view.scene->FrameMove(1.0f / 60);
        view.scene->Render();
    }
    CMapEditorOverlayWrapper::SetFade(0.0f);
}
BENCHMARK(BM_EditorStarboxAnd500WrappedShipsFrame)->Unit(benchmark::kMillisecond);

} // namespace
