// The movie layer: one frame of a 640 x 480 MPEG-4 movie decoded, a frame of the generated title
// movie decoded, and decoded then uploaded into the six 256 x 256 tile textures a movie window of
// that size uses, drawn on the OpenGL device.
#include "Platform/Gfx/GlDevice.h"
#include "Platform/Gfx/Texture.h"
#include "Platform/Movie/Movie.h"
#include "Platform/Movie/MovieTexture.h"

#include "Platform/Movie/tests/TestMovies.h"
#include "Platform/Os/tests/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace gfx;

const bool kOffscreen = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);

constexpr int kWidth = 640, kHeight = 480;
constexpr uint32_t kTile = 256;

// The movie, written once for the run.
const std::string& MoviePath() {
    static testutil::TempDir folder;
    static const std::string path = [] {
        movie::testing::TestMovieSpec movieShape;
        movieShape.width = kWidth;
        movieShape.height = kHeight;
        movieShape.frames = 60;
        movieShape.gop = 30;
        movieShape.detailed = true;
        const std::string file = folder / "bench.avi";
        const std::string error = movie::testing::WriteTestMovie(file, movieShape);
        if (!error.empty()) {
            fprintf(stderr, "The benchmark movie could not be written: %s\n", error.c_str());
        }
        return file;
    }();
    return path;
}

// The next frame, from the start again after the last.
bool Advance(movie::Movie& m) {
    if (m.AtEnd()) {
        m.Goto(1);
    }
    const bool ok = m.DoFrame();
    m.NextFrame();
    return ok;
}

void BM_MovieFrameDecoded(benchmark::State& state) {
    std::string error;
    auto m = movie::Movie::Open(MoviePath(), {}, &error);
    if (!m) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Advance(*m));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieFrameDecoded)->Unit(benchmark::kMillisecond);

// The generated title movie (640 x 480 VP8 with its sound track, which is not played here), frame
// after frame as the title screen decodes it: 100 frames a second or more keeps it far ahead of its
// 20 frames a second.
void BM_TitleMovieFrameDecoded(benchmark::State& state) {
    const std::string path = std::string(HALVANE_SOURCE_DIR) + "/Content/Movies/TitleAnim.bik";
    movie::MovieOptions options;
    options.sound = false;
    std::string error;
    auto m = movie::Movie::Open(path, options, &error);
    if (!m) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Advance(*m));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TitleMovieFrameDecoded)->Unit(benchmark::kMillisecond);

struct TileVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

void BM_MovieFrameDecodedAndUploaded(benchmark::State& state) {
    std::string error;
    auto m = movie::Movie::Open(MoviePath(), {}, &error);
    GlDeviceParams p;
    p.present.backBufferWidth = kWidth;
    p.present.backBufferHeight = kHeight;
    p.hidden = true;
    Ref<GlDevice> device;
    if (!m || GlDevice::Create(p, device.Out(), &error) != kOk) {
        state.SkipWithError(error.c_str());
        return;
    }
    struct Tile {
        Ref<Texture> texture;
        movie::FrameRect rect;
        TileVertex quad[4];
    };
    std::vector<Tile> tiles;
    for (uint32_t y = 0; y < kHeight; y += kTile) {
        for (uint32_t x = 0; x < kWidth; x += kTile) {
            Tile t;
            device->CreateTexture(kTile, kTile, 1, 0, Format::A8R8G8B8, Pool::Managed, t.texture.Out());
            t.rect = {x, y, std::min(kTile, kWidth - x), std::min(kTile, kHeight - y)};
            const float l = static_cast<float>(x) - 0.5f, top = static_cast<float>(y) - 0.5f;
            const float r = l + static_cast<float>(t.rect.width), b = top + static_cast<float>(t.rect.height);
            const float u = static_cast<float>(t.rect.width) / kTile, v = static_cast<float>(t.rect.height) / kTile;
            t.quad[0] = {l, b, 0, 1, 0xFFFFFFFFu, 0, v};
            t.quad[1] = {l, top, 0, 1, 0xFFFFFFFFu, 0, 0};
            t.quad[2] = {r, b, 0, 1, 0xFFFFFFFFu, u, v};
            t.quad[3] = {r, top, 0, 1, 0xFFFFFFFFu, u, 0};
            tiles.push_back(std::move(t));
        }
    }
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetFVF(fvf::XyzRhw | fvf::Diffuse | fvf::Tex1);
    for (auto _ : state) {
        Advance(*m);
        device->BeginScene();
        for (Tile& t : tiles) {
            movie::UploadFrame(*m, *t.texture, t.rect);
            device->SetTexture(0, t.texture.Get());
            device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, t.quad, sizeof(TileVertex));
        }
        device->EndScene();
        device->Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieFrameDecodedAndUploaded)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
