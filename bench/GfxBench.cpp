// The OpenGL device off-screen: frames of 10,000 textured quads drawn one call each from memory, and
// uploading a changed 1024 x 1024 texture.
#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/PixelFormat.h"
#include "Platform/Gfx/Texture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace gfx;

// The benchmarks never need a display; an environment that chose a driver keeps it.
const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

// The field order must match XyzRhw | Diffuse | Tex1: four position floats, a packed colour and
// one texture coordinate pair, 28 bytes. The draws pass sizeof(ScreenVertex) as the stride, so a
// new field needs a matching format flag.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// A failure is printed to stderr and shows in the returned Ref, which both callers test so they
// can skip their benchmark.
Ref<GlDevice> MakeDevice(uint32_t w, uint32_t h) {
    GlDeviceParams p;
    p.present.backBufferWidth = w;
    p.present.backBufferHeight = h;
    p.hidden = true;
    Ref<GlDevice> device;
    std::string error;
    if (GlDevice::Create(p, device.Out(), &error) != kOk) {
        fprintf(stderr, "The OpenGL device could not be created: %s\n", error.c_str());
    }
    return device;
}

Ref<Texture> MakeTexture(Device* device, uint32_t size) {
    Ref<Texture> tex;
    device->CreateTexture(size, size, 1, 0, Format::A8R8G8B8, Pool::Managed, tex.Out());
    LockedRect locked;
    tex->LockRect(0, &locked, nullptr, 0);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // The first argument alternates in 8-texel squares: at (8, 0) the XOR is 8 and gives
            // 255, at (8, 8) it is 0 and gives 128.
            uint32_t c = MakeArgb(((x ^ y) & 8) ? 255 : 128, x * 8, y * 8, 128);
            EncodePixel(Format::A8R8G8B8, c, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4);
        }
    }
    tex->UnlockRect(0);
    return tex;
}

void BM_TexturedQuadsPerFrame(benchmark::State& state) {
    constexpr uint32_t kWidth = 1024, kHeight = 768, kQuads = 10000;
    Ref<GlDevice> device = MakeDevice(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Ref<Texture> tex = MakeTexture(device.Get(), 32);
    std::vector<ScreenVertex> quads(kQuads * 4);
    uint32_t seed = 12345;
    // The fixed seed repeats the same quads in every run. The shift binds before the mask, so a
    // call yields bits 16 to 30: seed 12345 becomes 2644521496 and the first result is 7584.
    auto next = [&seed] { return (seed = seed * 214013 + 2531011) >> 16 & 0x7FFF; };
    for (uint32_t i = 0; i < kQuads; ++i) {
        // The remainder keeps the whole 16-pixel quad on the target: 7584 % 1008 = 528 puts the
        // first left edge at 527.5. The half-pixel shift lines texel centres up with pixel
        // centres.
        float x = static_cast<float>(next() % (kWidth - 16)) - 0.5f,
              y = static_cast<float>(next() % (kHeight - 16)) - 0.5f;
        // Alpha stays at 0xC0; the 15 random bits land in bits 9 to 23, which leaves blue at zero.
        uint32_t c = 0xC0000000u | (next() << 9 & 0xFFFFFF);
        ScreenVertex* q = &quads[i * 4];
        q[0] = {x, y + 16, 0, 1, c, 0, 1};
        q[1] = {x, y, 0, 1, c, 0, 0};
        q[2] = {x + 16, y + 16, 0, 1, c, 1, 1};
        q[3] = {x + 16, y, 0, 1, c, 1, 0};
    }
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, blend::InvSrcAlpha);
    device->SetTexture(0, tex.Get());
    device->SetFVF(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
    for (auto _ : state) {
        device->Clear(0, nullptr, clear::Target, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        for (uint32_t i = 0; i < kQuads; ++i) {
            device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, &quads[i * 4], sizeof(ScreenVertex));
        }
        device->EndScene();
        device->Present();
        // Finishing inside the timed loop charges a frame with its drawing, not just with queuing
        // the calls.
        device->Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads"] = kQuads;
}
BENCHMARK(BM_TexturedQuadsPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextureUpload1024(benchmark::State& state) {
    constexpr uint32_t kSize = 1024;
    Ref<GlDevice> device = MakeDevice(64, 64);
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    Ref<Texture> tex = MakeTexture(device.Get(), kSize);
    // The quad spans only two by two pixels, so filling adds little to the upload time.
    ScreenVertex quad[4] = {{-0.5f, 1.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                            {-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                            {1.5f, 1.5f, 0, 1, 0xFFFFFFFFu, 1, 1},
                            {1.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0}};
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetTexture(0, tex.Get());
    device->SetFVF(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
    uint32_t frame = 0;
    for (auto _ : state) {
        // Change one texel so the whole image goes up again when next drawn.
        LockedRect locked;
        tex->LockRect(0, &locked, nullptr, 0);
        // The counter is raised before the write, so each round stores a value unlike the last.
        static_cast<uint32_t*>(locked.bits)[0] = ++frame;
        tex->UnlockRect(0);
        device->BeginScene();
        device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(ScreenVertex));
        device->EndScene();
        device->Finish();
    }
    // A round counts the whole image, 1024 * 1024 * 4 = 4,194,304 bytes, though one texel changed.
    // The leading cast keeps the product in 64 bits.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_TextureUpload1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
