// Window library controls on the OpenGL device: a text list of 10,000 rows scrolled (the scroll
// alone, and scrolled and drawn each frame), and a movie window decoding one frame of a 640 x 480
// movie and uploading it into its tiles each frame.
#include "WindowBenchSupport.h"

#include "Window/AppHooks.h"
#include "Window/BinkMovieWin.h"
#include "Window/FontManager.h"
#include "Window/ListBoxWin.h"
#include "Window/RenderStateStack.h"
#include "Window/ScrollbarWin.h"

#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"

#include "Platform/Gfx/GlDevice.h"
#include "Platform/Movie/tests/TestMovies.h"
#include "Platform/Os/tests/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace gfx;
using namespace windowbench;

// Measures two heavier controls, a long text list and a movie window, each driven by its benchmark
// loop instead of by user input or real time. The list is built once by TextList and then scrolled
// through its bar's slider, with drawing as an option. The movie is written to a temporary folder
// on first use, registered with the movie files and advanced by a clock that the loop controls. In
// both, the controls are destroyed before the application hooks are cleared.
constexpr int32_t kRows = 10000;

// A list of 10,000 rows of 14 pixels in a window 40 rows high, with its scroll bar.
struct TextList {
    explicit TextList(Device* device, FontManager& fonts) {
        root.SetSize(kWidth, kHeight);
        root.CreateSprite(device);
        list.SetPosition(20, 20);
        list.SetLineHeight(14);
        // 560 pixels at 14 a line give the 40 visible rows. The bar below has the same height and
        // covers the rightmost 16 pixels, from 384 to 400.
        list.SetSize(400, 560);
        std::string key;
        fonts.RequestFont(&key, "Arial", -11, false, false, device, true);
        list.SetFontName(key.c_str());
        list.SetTextColor(0xFFFFFFFFu);
        list.SetTextFormat(0x20);
        bar.SetPosition(384, 0);
        bar.SetSize(16, 560);
        list.SetScrollBar(&bar);
        for (int32_t i = 0; i < kRows; ++i) {
            list.AddItem(("Star system " + std::to_string(i)).c_str(), i, listplace::Last, 0, 0);
        }
    }
    // Members are destroyed in reverse order, so the bar goes before the list. Detaching it first
    // keeps the list from holding a pointer to a destroyed bar.
    ~TextList() { list.SetScrollBar(nullptr); }
    // The declaration order matters: the list takes the root's address as it is constructed, and
    // the bar takes the list's.
    MWin root{nullptr};
    ListBoxWin list{&root, &GetMemPool(MemPool::EditFields), 1};
    ScrollbarWin bar{&list, 2};
};

void BM_TextListOf10000RowsScrolled(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Ref<GlDevice> device = MakeDevice();
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    BenchHooks hooks;
    FontManager fonts;
    hooks.device = device.Get();
    hooks.fonts = &fonts;
    SetAppHooks(&hooks);
    {
        TextList t(device.Get(), fonts);
        SliderWin* slider = t.bar.GetSlider();
        // The step below wraps at maximum + 1, so line stays within 0 to maximum. With a maximum
        // of 9960, for example, the tenth step reaches 9970 and wraps to 9.
        const int32_t maximum = t.list.GetScrollMaximum();
        int32_t line = 0;
        for (auto _ : state) {
            // A jump through the whole list each frame, as a dragged thumb does.
            line = (line + 997) % (maximum + 1);
            // The new position goes in as the slider's own drag notification, so the timing covers
            // the path from slider to list and not just a change of the list's first row.
            slider->Notify(slider->GetId(), wchange::Dragged, notifyflag::SetValue, line);
            benchmark::DoNotOptimize(t.list.ItemAtRow(0));
            if (draw) {
                device->BeginScene();
                SetInterfaceDrawingStates(device.Get());
                t.list.Render(device.Get(), &fonts);
                device->EndScene();
                device->Finish();
            }
        }
        state.counters["frames"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    // Cleared before fonts, hooks and device go out of scope, so the library keeps no pointer to
    // them.
    SetAppHooks(nullptr);
}
BENCHMARK(BM_TextListOf10000RowsScrolled)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The movie, written once for the run.
const std::string& MovieFolder() {
    // The statics are initialized once and in this order, so later calls reuse the movie already
    // written. The folder object lasts until the program exits, and an empty path tells the caller
    // that writing failed.
    static testutil::TempDir folder;
    static const bool written = [] {
        movie::testing::TestMovieSpec movieShape;
        movieShape.width = 640;
        movieShape.height = 480;
        movieShape.frames = 60;
        movieShape.gop = 30;
        movieShape.detailed = true;
        const std::string error = movie::testing::WriteTestMovie(folder / "Bench.avi", movieShape);
        if (!error.empty()) {
            fprintf(stderr, "The benchmark movie could not be written: %s\n", error.c_str());
        }
        return error.empty();
    }();
    static const std::string path = written ? std::string(folder.Path()) : std::string();
    return path;
}

void BM_MovieFrameDecodedIntoTheWindowsTiles(benchmark::State& state) {
    Ref<GlDevice> device = MakeDevice();
    // The movie is written only if there is a device. This happens before the loop, so encoding is
    // not timed.
    if (!device || MovieFolder().empty()) {
        state.SkipWithError("no OpenGL device or no movie");
        return;
    }
    BenchHooks hooks;
    hooks.device = device.Get();
    SetAppHooks(&hooks);
    // Registered before Open looks for "Bench", and shut down only after the inner scope has
    // destroyed the window that plays it.
    RegisterMovieFiles((MovieFolder() + "\\*.avi").c_str(), MovieFileTag());
    {
        MWin root(nullptr);
        root.SetSize(kWidth, kHeight);
        BinkMovieWin window(&root, 0, 1);
        window.SetSize(640, 480);
        int64_t now = 0;
        // The window reads now by reference. The loop advances it by the same step before each
        // Render, so playback follows the iterations and not the machine's speed.
        window.SetClock([&now] { return now; });
        if (window.Open("Bench", 30, 1, 0) != 0) {
            // There is no return here: after SkipWithError the loop below runs no iterations, and
            // control still reaches the shutdown calls at the end.
            state.SkipWithError("the movie window did not open the movie");
        }
        for (auto _ : state) {
            now += 33334;
            device->BeginScene();
            SetInterfaceDrawingStates(device.Get());
            window.Render(device.Get(), nullptr);
            device->EndScene();
            device->Finish();
        }
        // A rate counter is divided by the elapsed time, which UseRealTime makes wall time, so
        // this is frames per second as a viewer would see them.
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["tiles"] = static_cast<double>(window.GetTileColumns() * window.GetTileRows());
    }
    ShutdownMovieFiles();
    SetAppHooks(nullptr);
}
BENCHMARK(BM_MovieFrameDecodedIntoTheWindowsTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
