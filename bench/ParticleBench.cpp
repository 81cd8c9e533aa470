// 100,000 particles a frame: a thousand emitters of 100 particles each, every one updated and
// drawn under its own world matrix, off-screen at 1024 x 768 on the OpenGL device.
#include "Rendra/ParticleEmitter.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/GlDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace gfx;

// Runs during static initialization, before any device is created. The 0 leaves a driver already
// set in the environment alone, and the comma expression only gives the constant a value.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

void BM_ParticlesUpdatedAndDrawn(benchmark::State& state) {
    GlDeviceParams params;
    params.present.backBufferWidth = 1024;
    params.present.backBufferHeight = 768;
    params.hidden = true;
    Ref<GlDevice> device;
    if (Failed(GlDevice::Create(params, device.Out()))) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    IScene* scene = CreateScene(device.Get());
    constexpr int kEmitters = 1000;
    std::vector<IParticleEmitter*> emitters;
    std::vector<Matrix> places;
    GraphicsRandom().Seed(1);
    for (int i = 0; i < kEmitters; ++i) {
        IParticleEmitter* e = CreateParticleEmitter();
        e->SetDefaults();
        for (int b : {0, 1}) {
            // At this rate the first update of 0.05 asks for 6000 x 0.05 = 300 particles, and each
            // 1/60 frame for 100 more.
            e->SetEmissionRate(b, 6000.0f); // the pool stays full
            e->SetLife(b, 1000.0f);
            e->SetParticleSize(b, 0.3f);
        }
        e->SetColor(Color(0.2f, 0.4f, 1.0f, 1.0f));
        e->Update(0.05f);
        emitters.push_back(e);
        Matrix at;
        // Lays the emitters out in 40 columns and 25 rows, two units apart and centred on the
        // origin: x runs from -39 to 39 and y from -24 to 24. Emitter 41 falls in column 1, row 1,
        // at (-37, -22).
        MatrixTranslation(&at, static_cast<float>(i % 40) * 2.0f - 39.0f, static_cast<float>(i / 40) * 2.0f - 24.0f, 0);
        places.push_back(at);
    }
    Matrix view, projection;
    Vec3 eye(0, 0, -70), target(0, 0, 0), up(0, 1, 0);
    MatrixLookAtLH(&view, &eye, &target, &up);
    // The field of view is 45 degrees, so from 70 units away the view reaches about 29 units above
    // and below the centre, enough for the rows at -24 and 24.
    MatrixPerspectiveFovLH(&projection, 0.7853982f, 1024.0f / 768.0f, 1.0f, 500.0f);
    device->SetTransform(TransformState::View, &view);
    device->SetTransform(TransformState::Projection, &projection);
    size_t particles = 0;
    uint64_t drawsBefore = 0;
    for (auto _ : state) {
        // Taken again each pass, as particles is reset, so both counters describe the last frame
        // and not the whole run.
        drawsBefore = device->GlDrawCount();
        device->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        particles = 0;
        for (int i = 0; i < kEmitters; ++i) {
            // The cast is unchecked and relies on CreateParticleEmitter returning a
            // CParticleEmitter.
            auto* e = static_cast<CParticleEmitter*>(emitters[static_cast<size_t>(i)]);
            e->Update(1.0f / 60.0f);
            particles += e->Active().size();
            device->SetTransform(TransformState::World, &places[static_cast<size_t>(i)]);
            e->Render(scene);
        }
        device->EndScene();
        device->Present();
        device->Finish();
    }
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["glDraws/frame"] = static_cast<double>(device->GlDrawCount() - drawsBefore);
    // Emitters go first, then the scene and the resource manager. The device reference is a local,
    // so it outlives them all.
    for (IParticleEmitter* e : emitters) {
        e->Release();
    }
    scene->ReleaseDeviceObjects();
    scene->Destroy();
    DestroyGlobalResourceManager();
}
BENCHMARK(BM_ParticlesUpdatedAndDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
