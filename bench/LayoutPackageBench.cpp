// A layout package opened and its screen created, as the game builds its message box: the package
// read from the content folder, parsed, its controls made with their painters and fonts on the
// off-screen OpenGL device. Each round starts with no cached picture, as the first showing does.
#include "WindowBenchSupport.h"

#include "Window/EditFieldWin.h"
#include "Window/FontManager.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"

#include "Foundation/ZipPackage.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

class PackageBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

void BM_MessageBoxOpenedAndCreated(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    gfx::Ref<gfx::GlDevice> device = windowbench::MakeDevice();
    FontManager fonts;
    fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
    fonts.AddFont("fonts/BankGthd.ttf", nullptr);
    PackageBenchHooks hooks;
    hooks.device = device.Get();
    hooks.fonts = &fonts;
    CreateZipPackageManager(&hooks.packages);
    SetAppHooks(&hooks);
    for (auto _ : state) {
        classEditFieldWin box(GetDesktopWindow());
        box.SetName("MessageBoxWnd");
        if (box.LoadLayout("screens\\MessageBoxWnd.dxpack", 1) != 0) {
            state.SkipWithError("the message box package did not load");
            break;
        }
        benchmark::DoNotOptimize(box.GetField(box.GetObjId("MessageBox_Button_OK")));
        state.PauseTiming();
        ClearTextureCache();
        state.ResumeTiming();
    }
    SetAppHooks(nullptr);
    hooks.packages->Release();
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_MessageBoxOpenedAndCreated)->Unit(benchmark::kMillisecond);

} // namespace
