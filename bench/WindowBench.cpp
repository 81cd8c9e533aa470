// The window library drawn off-screen on the OpenGL device: a screen of 200 windows, each with an
// image and a line of text, per frame; and 10,000 coloured primitives in one batch per frame.
#include "WindowBenchSupport.h"

#include "Window/AppHooks.h"
#include "Window/FontManager.h"
#include "Window/PrimitiveBatch.h"
#include "Window/RenderStateStack.h"
#include "Window/StaticStringWin.h"
#include "Window/TexturePainter.h"

#include "Platform/Gfx/GlDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gfx;
using namespace windowbench;

// Measures whole frames of the window library, from BeginScene to Finish, and reports the GL draws
// of the last frame beside the time. Both benchmarks follow one course: make a device, install
// hooks that point to it, build the content once, then time only the drawing. The content lives in
// an inner scope so that it is destroyed while the hooks and the device still exist; the hooks are
// cleared after that. A missing device skips the run before any hooks are installed.
void BM_ScreenOf200WindowsWithText(benchmark::State& state) {
    const bool withImages = state.range(0) != 0;
    Ref<GlDevice> device = MakeDevice();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    BenchHooks hooks;
    hooks.device = device.Get();
    SetAppHooks(&hooks);
    {
        FontManager fonts;
        std::string key;
        fonts.RequestFont(&key, "Arial", -11, false, false, device.Get(), true);
        Ref<Texture> image;
        // Created in both variants, so the runs with and without images differ only in the
        // painters set below.
        device->CreateTexture(64, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, image.Out());
        MWin screen(nullptr);
        screen.SetSize(kWidth, kHeight);
        screen.CreateSprite(device.Get());
        std::vector<std::unique_ptr<StaticStringWin>> windows;
        for (uint32_t i = 0; i < 200; ++i) {
            auto w = std::make_unique<StaticStringWin>(&screen, nullptr, i + 1, 0);
            // Eight columns of 128 fill the width of 1024, and 200 windows make 25 rows. The last
            // window, 199, lands at (896, 720) and ends at 748, inside the height of 768, so no
            // window lies off the screen.
            w->SetPosition(static_cast<int16_t>((i % 8) * 128), static_cast<int16_t>((i / 8) * 30));
            w->SetSize(124, 28);
            w->SetFontName(key.c_str());
            w->SetTextColor(0xFFFFFFFFu);
            w->SetText(("Window number " + std::to_string(i)).c_str());
            if (withImages) {
                w->SetPainter(std::make_unique<TexturePainter>());
                w->GetPainter()->SetRect(w->GetScreenRect());
                w->GetPainter()->SetTexture(device.Get(), "cell", image.Get(), 1, false);
            }
            windows.push_back(std::move(w));
        }
        uint64_t draws = 0;
        for (auto _ : state) {
            // The device's count keeps running, so a frame's draws are the difference between its
            // end and its start.
            uint64_t before = device->GlDrawCount();
            device->BeginScene();
            SetInterfaceDrawingStates(device.Get());
            screen.Render(device.Get(), &fonts);
            device->EndScene();
            device->Finish();
            draws = device->GlDrawCount() - before;
        }
        state.counters["gl_draws_per_frame"] = static_cast<double>(draws);
        // The windows were given a pointer to screen as their parent, so they go before it does.
        windows.clear();
    }
    SetAppHooks(nullptr);
}
BENCHMARK(BM_ScreenOf200WindowsWithText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument 0 fills a triangle batch and argument 1 a batch of thick lines. Filling happens once,
// before the loop, so the time is that of rendering a finished batch.
void BM_TenThousandPrimitivesInOneBatch(benchmark::State& state) {
    Ref<GlDevice> device = MakeDevice();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    BenchHooks hooks;
    hooks.device = device.Get();
    SetAppHooks(&hooks);
    {
        std::unique_ptr<PrimitiveBatch> batch;
        if (state.range(0) == 0) {
            auto triangles = std::make_unique<TriangleListBatch>();
            for (uint32_t i = 0; i < 10000; ++i) {
                float x = static_cast<float>(i % 100) * 10, y = static_cast<float>(i / 100) * 7;
                // The grid is 100 by 100: primitive 9999 starts at (990, 693) and still fits the
                // screen. The product wraps at 32 bits and the shift leaves 24, so the colour
                // varies while the top byte stays 0xFF; i = 1 gives 0xFF9E3779.
                triangles->AddTriangle(x, y, 0, x + 9, y, 0, x, y + 6, 0, 0xFF000000u | (i * 2654435761u >> 8));
            }
            batch = std::move(triangles);
        } else {
            auto lines = std::make_unique<QuadBatch>();
            for (uint32_t i = 0; i < 10000; ++i) {
                float x = static_cast<float>(i % 100) * 10, y = static_cast<float>(i / 100) * 7;
                lines->AddThickLine(x, y, 0, x + 8, y + 5, 0, 2, 0xFF000000u | (i * 2654435761u >> 8));
            }
            batch = std::move(lines);
        }
        uint64_t draws = 0;
        for (auto _ : state) {
            uint64_t before = device->GlDrawCount();
            device->BeginScene();
            SetInterfaceDrawingStates(device.Get());
            batch->Render(device.Get());
            device->EndScene();
            device->Finish();
            draws = device->GlDrawCount() - before;
        }
        state.counters["gl_draws_per_frame"] = static_cast<double>(draws);
    }
    SetAppHooks(nullptr);
}
BENCHMARK(BM_TenThousandPrimitivesInOneBatch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
