// The galaxy map view of the largest galaxy off-screen at 1024 x 768 on the OpenGL device: 22 x 22
// sectors, 1,600 planets of the current player made through the graphics factory, the sky and star
// field, the fog, grids and quad tree. Building the map, and one frame drawn far (the whole map) and
// near (one sector) through the view, with the frame's draw calls reported.
#include "MapView/3DWindow.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"

#include "Rendra/Camera.h"
#include "Rendra/ResManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Mesh.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace gfx;

const bool kMapViewOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kBenchSectors = 22;
constexpr int kBenchPlanets = 1600;

// The sphere and plain pictures the planets ask for, made in memory.
class MapViewBenchResources : public CoreRefCounted<IResManager> {
public:
    explicit MapViewBenchResources(Device* device) {
        m_sphere = MakeBenchSphere(device, 24, 12);
        for (const char* file :
             {"Class_5.png", "PlanetHalo.png", "Light_Noise.png", "Star0.png", "Star1.png", "Star2.png", "Star3.png",
              "nebula0.png", "nebula1.png", "white_Star2.png", "selected.dds"}) {
            Ref<Texture> texture;
            device->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Out());
            LockedRect locked;
            texture->LockRect(0, &locked, nullptr, 0);
            for (int y = 0; y < 4; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
                for (int x = 0; x < 4; ++x) {
                    row[x] = 0x80C0A060u;
                }
            }
            texture->UnlockRect(0);
            m_textures[file] = texture;
        }
    }
    bool QueryInterface(const CoreGuid& iid, void** out) override { return AnswerInterface(iid, IID_IResManager, out); }
    Result RestoreDeviceObjects(Device*) override { return kOk; }
    Result InvalidateDeviceObjects(Device*) override { return kOk; }
    Result GetImageInfo(ImageInfo*, const char*, const char*, const char*) override { return kFail; }
    Result AddTexture(Device*, const char*, const char*, const char*, Texture*) override { return kOk; }
    Texture* GetTexture(Device*, const char*, const char* file, const char*, int) override {
        auto it = m_textures.find(file != nullptr ? file : "");
        if (it == m_textures.end()) {
            return nullptr;
        }
        it->second->AddRef();
        return it->second.Get();
    }
    Surface* GetSurface(Device*, const char*, uint32_t, uint32_t, Format, int) override { return nullptr; }
    VolumeTexture* GetVolumeTexture(Device*, const char*, const char*, const char*, int) override { return nullptr; }
    Texture* GetTextureFromResource(Device*, const ModuleResources*, const char*, int) override { return nullptr; }
    Effect* GetEffect(Device*, const char*, const char*, int) override { return nullptr; }
    Effect* GetEffectInstance(Device*, const char*, const char*) override { return nullptr; }
    Mesh* GetMesh(Device*, const char*, const char*, int, uint32_t*) override {
        m_sphere->AddRef();
        return m_sphere.Get();
    }
    D3DXFRAME_EX* GetFrameHierarchy(Device*, const char*, const char*, const char*, const char*, int) override {
        return nullptr;
    }
    Result CloneAnimationController(AnimationController**, const char*, const char*) override { return kFail; }
    Result GetAnimationCollection(IAnimationCollection**, const char*, const char*) override { return kFail; }

private:
    static Ref<Mesh> MakeBenchSphere(Device* device, int slices, int stacks) {
        struct V {
            float x, y, z, nx, ny, nz, u, v;
        };
        Ref<Mesh> mesh;
        Mesh::CreateFVF(static_cast<uint32_t>(slices * stacks * 2), static_cast<uint32_t>((slices + 1) * (stacks + 1)),
                        meshflag::Managed, fvf::Xyz | fvf::Normal | fvf::Tex1, device, mesh.Out());
        void* bits = nullptr;
        mesh->LockVertexBuffer(0, &bits);
        auto* v = static_cast<V*>(bits);
        for (int j = 0; j <= stacks; ++j) {
            float theta = 3.1415927f * static_cast<float>(j) / static_cast<float>(stacks);
            for (int i = 0; i <= slices; ++i) {
                float phi = 6.2831855f * static_cast<float>(i) / static_cast<float>(slices);
                float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
                *v++ = {nx, ny, nz, nx, ny, nz, static_cast<float>(i) / slices, static_cast<float>(j) / stacks};
            }
        }
        mesh->UnlockVertexBuffer();
        mesh->LockIndexBuffer(0, &bits);
        auto* index = static_cast<uint16_t*>(bits);
        for (int j = 0; j < stacks; ++j) {
            for (int i = 0; i < slices; ++i) {
                auto a = static_cast<uint16_t>(j * (slices + 1) + i), b = static_cast<uint16_t>(a + slices + 1);
                for (uint16_t k : {a, static_cast<uint16_t>(a + 1), b, b, static_cast<uint16_t>(a + 1),
                                   static_cast<uint16_t>(b + 1)}) {
                    *index++ = k;
                }
            }
        }
        mesh->UnlockIndexBuffer();
        return mesh;
    }

    Ref<Mesh> m_sphere;
    std::map<std::string, Ref<Texture>> m_textures;
};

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
        resources = new MapViewBenchResources(device.Get());
        resources->AddRef();
        rendra::SetGlobalResourceManager(resources);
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
            galaxy->KillGalaxy();
        }
        SetGalaxy(nullptr);
        galaxy.reset();
        DestroyGlobalSectorMapper();
        ShutdownGalaxyModule();
        SetAppHooks(nullptr);
        ResetEventRouting();
        rendra::SetGlobalResourceManager(nullptr);
        if (resources != nullptr) {
            resources->Release();
        }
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
    MapViewBenchResources* resources = nullptr;
    MapViewBenchHooks hooks;
    std::unique_ptr<classGalaxy> galaxy;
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

void RenderMapView(benchmark::State& state, bool far) {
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
    for (auto _ : state) {
        world.Frame();
    }
}

void BM_MapViewFarFrame(benchmark::State& state) {
    RenderMapView(state, true);
}
BENCHMARK(BM_MapViewFarFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapViewNearFrame(benchmark::State& state) {
    RenderMapView(state, false);
}
BENCHMARK(BM_MapViewNearFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
