// The planets' sphere textures as the galaxy map view makes them: 1,600 planets' 256 x 128 pictures
// painted from their surfaces through the shipped terrain colour schemes and blending masks (on the
// null device: the painting is the processor's work). And one planet window tile of 32 x 32.
#include "Graphics/PlanetTerrainGraphic.h"
#include "Graphics/TerrainColorScheme.h"

#include "Galaxy/HeightField.h"
#include "Planets/PlanetSurface.h"

#include "Foundation/CoreRefCount.h"

#include "Platform/Gfx/NullDevice.h"
#include "Platform/Gfx/RefCounted.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kPlanets = 1600;
constexpr int kDistinctSurfaces = 16;

struct PlanetTextureSetup {
    PlanetTextureSetup() {
        pugi::xml_document document;
        document.load_file(HALVANE_SOURCE_DIR "/Content/Data/English/TerrainColorSchemes.xml");
        LoadTerrainColorSchemes(document);
        RegisterTerrainPatterns(HALVANE_SOURCE_DIR "/Content/Gfx/Terrain");
        for (int i = 0; i < kDistinctSurfaces; ++i) {
            CoreRef<CPlanetSurface> surface(new CPlanetSurface());
            surface->SetRandomSeed(static_cast<uint32_t>(100 + i));
            surface->Initialize(nullptr, kSurfaceColumns, kSurfaceRows, kSurfaceSamplesPerTile);
            surface->GetHeightField();
            surfaces.push_back(surface);
        }
        gfx::PresentParams params;
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        gfx::NullDevice::Create(params, device.Out());
        device->SetRecording(false);
    }
    std::vector<CoreRef<CPlanetSurface>> surfaces;
    gfx::Ref<gfx::NullDevice> device;
};

PlanetTextureSetup& Setup() {
    static PlanetTextureSetup setup;
    return setup;
}

void BM_SphereTexturesFor1600Planets(benchmark::State& state) {
    PlanetTextureSetup& setup = Setup();
    for (auto _ : state) {
        for (int i = 0; i < kPlanets; ++i) {
            gfx::Texture* texture = nullptr;
            RenderPlanetSurfaceTexture(setup.device.Get(),
                                       setup.surfaces[static_cast<size_t>(i % kDistinctSurfaces)].Get(), &texture);
            if (texture != nullptr) {
                texture->Release();
            }
        }
    }
    // The time per planet (an inverted rate of planets, shown in seconds).
    state.counters["per_planet"] = benchmark::Counter(
        static_cast<double>(kPlanets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SphereTexturesFor1600Planets)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlanetWindowTile(benchmark::State& state) {
    PlanetTextureSetup& setup = Setup();
    auto* tile = new CPlanetTerrainGraphic();
    tile->AddRef();
    tile->SetLayout(32, 32, 32);
    std::vector<uint16_t> texels;
    int x = 0;
    for (auto _ : state) {
        tile->GenerateTileTexels(setup.surfaces[0].Get(), kSurfaceColumns, kSurfaceRows, x % kSurfaceColumns, 2,
                                 "Temperate", texels);
        ++x;
    }
    tile->Release();
}
BENCHMARK(BM_PlanetWindowTile)->Unit(benchmark::kMicrosecond);

} // namespace
