// The foreign affairs statistics page's refresh over a galaxy of 36 civilizations: the statistics
// of every civilization, the ranks, the columns and one category of rows. On the off-screen OpenGL
// device with the generated packages.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Model/ModelReset.h"
#include "Screens/Diplomacy/ForeignStatsWnd.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class ForeignStatsBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

struct ForeignStatsBenchScope {
    ForeignStatsBenchScope() {
        previous = fs::current_path();
        folder = (fs::temp_directory_path() / "halvane-foreignstats-bench").string();
        fs::create_directories(folder);
        SetDebugFile((folder + "/debug.err").c_str());
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        window.device = device.Get();
        window.fonts = &fonts;
        CreateZipPackageManager(&window.packages);
        SetAppHooks(&window);
        ResetModelState();
        modelHooks = std::make_unique<RecordingModelHooks>(folder);
        SetModelServices(modelHooks->AsServices());
        GameStrings().LoadFiles("Data/English/*.str");
        InitGalaxyModule();
        delete GetGalaxy();
        galaxy = std::make_unique<classGalaxy>();
        SetGalaxy(galaxy.get());
        galaxy->SetGalaxySize(3, 1);
        g_currentPlayer = 0;
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->ResetState();
            civ->slotIndex = slot;
            civ->displayName = "Civ" + std::to_string(slot);
            civ->grossIncome = 100 + 37 * slot;
            civ->militaryMight = 1000 - 13 * slot;
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        for (int32_t slot = 1; slot < kMaxMajorCivs; ++slot) {
            galaxy->civs[0]->relations[static_cast<size_t>(slot)] = 5;
            galaxy->civs[0]->SetEspionageLevel(slot, 2);
        }
        page = std::make_unique<CForeignStatsWnd>(GetDesktopWindow());
        page->CreateSprite(device.Get());
        page->Create();
        page->Show();
    }
    ~ForeignStatsBenchScope() {
        GetDesktopWindow()->RemoveChild(page.get());
        page.reset();
        galaxy->KillGalaxy();
        SetGalaxy(nullptr);
        galaxy.reset();
        ShutdownGalaxyModule();
        SetModelServices({});
        ResetModelState();
        GameStrings().Clear();
        ClearTextureCache();
        SetAppHooks(nullptr);
        window.packages->Release();
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path previous;
    std::string folder;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    ForeignStatsBenchHooks window;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CForeignStatsWnd> page;
};

void BM_ForeignStatsRefreshThirtySixCivilizations(benchmark::State& state) {
    ForeignStatsBenchScope scope;
    for (auto _ : state) {
        scope.page->Refresh();
    }
    state.counters["chosen"] = static_cast<double>(scope.page->GetChosenCivilization());
}
BENCHMARK(BM_ForeignStatsRefreshThirtySixCivilizations)->Unit(benchmark::kMillisecond);

} // namespace
