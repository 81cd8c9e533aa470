// The front end's costs a player waits for: the save screen listing and sorting 500 saves (its
// every showing), New Game on the title screen up to the galaxy setup page shown, its layout
// built on that first showing, the race designer made with its six pages, and the technologies a
// custom race can buy listed from a tree of 400, and the options screen made with its hundred
// entries from six entry packages. On the off-screen OpenGL device with the
// generated packages.
#include "WindowBenchSupport.h"

#include "Foundation/ZipPackage.h"
#include "Saves/SaveGameManager.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/OptionsWnd.h"
#include "Screens/FrontEnd/SetupTechnologiesWnd.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "Screens/FrontEnd/TitleWnd.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"
#include "Window/WindowEvents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class FrontEndBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, the fonts and the packages.
struct FrontEndBenchScope {
    FrontEndBenchScope() {
        previous = fs::current_path();
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
        hooks.device = device.Get();
        hooks.fonts = &fonts;
        CreateZipPackageManager(&hooks.packages);
        SetAppHooks(&hooks);
        ResetShellState();
    }
    ~FrontEndBenchScope() {
        ResetScreenCreation();
        ResetShellState();
        ClearTextureCache();
        SetAppHooks(nullptr);
        hooks.packages->Release();
        fs::current_path(previous);
    }
    fs::path previous;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    FrontEndBenchHooks hooks;
};

void BM_FiveHundredSavesListedAndSorted(benchmark::State& state) {
    FrontEndBenchScope scope;
    const fs::path folder = fs::temp_directory_path() / "halvane-bench-saves";
    fs::remove_all(folder);
    fs::create_directories(folder / "A Campaign");
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 500; ++i) {
        const fs::path file = (i % 5 == 0 ? folder / "A Campaign" : folder) / ("Save " + std::to_string(i) + ".sav");
        std::ofstream(file) << std::string(1200, 's');
        // A scattered order of times, so the sort has work to do.
        fs::last_write_time(file, now - std::chrono::seconds((i * 7919) % 100000));
    }
    Shell().saveGames = std::make_unique<CSaveGameManager>(folder.string());
    auto screen = std::make_unique<CSaveGameWnd>(GetDesktopWindow());
    screen->Create();
    for (auto _ : state) {
        screen->Refresh();
        benchmark::DoNotOptimize(screen->RowCount());
    }
    if (screen->RowCount() != 500) {
        state.SkipWithError("not every save was listed");
    }
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_FiveHundredSavesListedAndSorted)->Unit(benchmark::kMillisecond);

void BM_TitleNewGameToGalaxyPage(benchmark::State& state) {
    FrontEndBenchScope scope;
    ShellEvents().Create(kGameWindowsCreatedEvent);
    ShellEvents().Signal(kGameWindowsCreatedEvent);
    auto title = std::make_unique<CTitleWnd>(GetDesktopWindow());
    title->Show();
    for (auto _ : state) {
        state.PauseTiming();
        auto galaxy = std::make_unique<CGalaxyWnd>(GetDesktopWindow());
        SetCreatedScreen("CGalaxyWnd", galaxy.get());
        title->Show();
        ClearTextureCache();
        state.ResumeTiming();
        title->OnEvent(nullptr, EventCode(wevent::ButtonClicked, title->NewGameId()), 0, 0);
        if (galaxy->IsHiddenInTree() != 0) {
            state.SkipWithError("the galaxy page did not show");
            break;
        }
        state.PauseTiming();
        SetCreatedScreen("CGalaxyWnd", nullptr);
        GetDesktopWindow()->RemoveChild(galaxy.get());
        galaxy.reset();
        ResetGalaxyPageTables();
        state.ResumeTiming();
    }
    GetDesktopWindow()->RemoveChild(title.get());
    title.reset();
    ShellEvents().CloseAll();
}
BENCHMARK(BM_TitleNewGameToGalaxyPage)->Unit(benchmark::kMillisecond);

// The designer as the player first opens it: its layout, pickers and six pages built, the window
// textures loaded afresh. The scene library's shared textures (the star boxes' nebulae, which the
// race page has loaded before the designer opens) stay loaded after the first iteration; a run of
// one iteration (--benchmark_min_time=0.000001) gives the cold figure.
void BM_RaceDesignerFirstCreate(benchmark::State& state) {
    FrontEndBenchScope scope;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTextureCache();
        auto designer = std::make_unique<CCustomRaceWnd>(GetDesktopWindow());
        state.ResumeTiming();
        designer->Create();
        benchmark::DoNotOptimize(designer->PropertyPage());
        state.PauseTiming();
        GetDesktopWindow()->RemoveChild(designer.get());
        designer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RaceDesignerFirstCreate)->Unit(benchmark::kMillisecond);

// The technologies page lists what a custom race can buy from a tree of 400 technologies, each
// needing the one before it in a chain of ten, with 20 bought.
void BM_AvailableListOfFourHundredTechs(benchmark::State& state) {
    FrontEndBenchScope scope;
    auto galaxy = std::make_unique<classGalaxy>();
    SetGalaxy(galaxy.get());
    galaxy->FindOrAddTech("None");
    CTechTree* tree = galaxy->FindOrAddTechTreeDef("BenchTree");
    for (int32_t i = 1; i <= 400; ++i) {
        classTech* tech = galaxy->FindOrAddTech(("Tech" + std::to_string(i)).c_str());
        tech->cost = 5 + i % 40;
        tech->SetDisplayName(tech->internalName.c_str());
        if (i % 10 != 1) {
            tech->AddPrerequisite(i - 1);
        }
        tech->requirementsResolved = 1;
        tree->AddEntry(galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, true));
    }
    auto designer = std::make_unique<CCustomRaceWnd>(GetDesktopWindow());
    designer->Create();
    GetCustomRace()->SetTechTreeObject(tree);
    CSetupTechnologiesWnd& page = *designer->Technologies();
    for (int32_t i = 1; i <= 20; ++i) {
        page.AddTech(i);
    }
    for (auto _ : state) {
        page.RebuildAvailable();
        benchmark::DoNotOptimize(page.Available().size());
    }
    GetDesktopWindow()->RemoveChild(designer.get());
    designer.reset();
    galaxy->KillGalaxy();
    SetGalaxy(nullptr);
}
BENCHMARK(BM_AvailableListOfFourHundredTechs)->Unit(benchmark::kMillisecond);

// The options screen's Create: the layout, then about a hundred entries from six packages, each
// package parsed once (its layout cache gives the later entries their copy).
void BM_OptionsScreenCreate(benchmark::State& state) {
    FrontEndBenchScope scope;
    int32_t parsed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearTextureCache();
        auto options = std::make_unique<COptionsWnd>(GetDesktopWindow());
        options->UseDisplaySizes({{1024, 768}, {1280, 1024}, {1920, 1080}, {0, 0}});
        state.ResumeTiming();
        options->Create();
        state.PauseTiming();
        parsed = options->PackageParseCount();
        GetDesktopWindow()->RemoveChild(options.get());
        options.reset();
        state.ResumeTiming();
    }
    state.counters["entry_packages_parsed"] = parsed;
}
BENCHMARK(BM_OptionsScreenCreate)->Unit(benchmark::kMillisecond);

} // namespace
