// The map editor's frame on a display (run under xvfb-run with Mesa's software renderer): one
// frame of a randomized 22 x 22 map painted at 1024 x 768, and a mouse move in the Asteroid Field
// mode (status text, nearest star and the preview's light and place).
#include "MapEditorCanvas.h"
#include "MapEditorFrame.h"

#include "EditorTestSupport.h"

#include "Platform/Gfx/GlDevice.h"

#include "Rendra/Application.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// One frame for the whole program: the toolkit starts once.
CMapEditorFrame* BenchFrame() {
    static ScriptedPrompt prompt;
    static CMapEditorFrame* frame = [] {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        if (!StartEditorTestFramework(argc, argv)) {
            return static_cast<CMapEditorFrame*>(nullptr);
        }
        auto* made = new CMapEditorFrame(prompt, HALVANE_SOURCE_DIR);
        made->askNewMapSize = [] { return 6; };
        made->SetClientSize(1024, 768 + 90);
        made->Show();
        PumpEditorEvents();
        if (!made->InitScene()) {
            return static_cast<CMapEditorFrame*>(nullptr);
        }
        made->Canvas()->StopPacing();
        made->RunCommand(mapcmd::New);
        made->RunCommand(mapcmd::RandomizeAll);
        return made;
    }();
    return frame;
}

void BM_MapEditorPaintRandomizedImmenseMap(benchmark::State& state) {
    CMapEditorFrame* frame = BenchFrame();
    if (frame == nullptr) {
        state.SkipWithError("no display or no GL 4.5 core context");
        return;
    }
    auto* device = static_cast<gfx::GlDevice*>(frame->Canvas()->GetApplication()->GetDevice());
    frame->PaintNow();
    for (auto _ : state) {
        frame->PaintNow();
        device->Finish();
    }
    state.counters["stars"] = frame->Document().GetStarCount();
    state.counters["planets"] = frame->Document().GetPlanetCount();
}
BENCHMARK(BM_MapEditorPaintRandomizedImmenseMap)->Unit(benchmark::kMillisecond);

void BM_MapEditorMouseMoveInAsteroidFieldMode(benchmark::State& state) {
    CMapEditorFrame* frame = BenchFrame();
    if (frame == nullptr) {
        state.SkipWithError("no display or no GL 4.5 core context");
        return;
    }
    frame->SetMode(mapcmd::AsteroidFieldMode);
    int32_t x = 100;
    for (auto _ : state) {
        frame->MouseMove(x, 300, false);
        x = x >= 900 ? 100 : x + 7;
    }
    frame->SetMode(mapcmd::SelectMode);
}
BENCHMARK(BM_MapEditorMouseMoveInAsteroidFieldMode)->Unit(benchmark::kMicrosecond);

} // namespace
