// The report screens' costs: the statistics graph screen's refresh a turn later at turn 500 (the
// incremental read of one new turn of twelve statistics and the drawing) and the summary's
// timeline of 13 civilizations over 500 turns. On the off-screen OpenGL device with the generated
// packages.
#include "WindowBenchSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Foundation/StringTable.h"
#include "Foundation/ZipPackage.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "Model/ModelReset.h"
#include "Screens/Empire/MainGraphWnd.h"
#include "Screens/Empire/SummaryGraphWnd.h"
#include "TestSupport/RecordingModelHooks.h"
#include "Window/FontManager.h"
#include "Window/TextureCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kReportBenchTurns = 500;
constexpr int32_t kReportBenchCivs = 13;

class ReportBenchHooks : public windowbench::BenchHooks {
public:
    IZipPackageManager* GetPackageFileSystem() override { return packages; }
    IZipPackageManager* packages = nullptr;
};

// The content folder as the working folder, the device, fonts and packages; a galaxy at turn 500
// with 13 civilizations whose histories are filled for every turn.
struct ReportBenchScope {
    ReportBenchScope() {
        previous = fs::current_path();
        folder = (fs::temp_directory_path() / "halvane-reportscreens-bench").string();
        fs::create_directories(folder);
        SetDebugFile((folder + "/debug.err").c_str());
        fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        device = windowbench::MakeDevice();
        fonts.AddFont("fonts/ARLRDBD.TTF", nullptr);
        fonts.AddFont("fonts/BankGthd.ttf", nullptr);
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
        g_currentPlayer = 0;
        for (int32_t slot = 0; slot < kReportBenchCivs; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->ResetState();
            civ->slotIndex = slot;
            civ->raceColor = 0xFF000000u | static_cast<uint32_t>(slot * 0x131F7F);
            for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
                int32_t* table = civ->GetHistoryTable(n);
                for (int32_t t = 0; t < kHistoryTurns; ++t) {
                    table[t] = (t * (slot + 3) * 7919 + n * 31) % 1000;
                }
            }
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        galaxy->turn = kReportBenchTurns;
    }
    ~ReportBenchScope() {
        for (MWin* window : {static_cast<MWin*>(mainGraph.get()), static_cast<MWin*>(summaryGraph.get())}) {
            if (window != nullptr) {
                GetDesktopWindow()->RemoveChild(window);
            }
        }
        mainGraph.reset();
        summaryGraph.reset();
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
    template <class Screen> Screen& Make(std::unique_ptr<Screen>& screen) {
        screen = std::make_unique<Screen>(GetDesktopWindow());
        screen->CreateSprite(device.Get());
        screen->Create();
        screen->Show();
        return *screen;
    }

    fs::path previous;
    std::string folder;
    gfx::Ref<gfx::GlDevice> device;
    FontManager fonts;
    ReportBenchHooks window;
    std::unique_ptr<RecordingModelHooks> modelHooks;
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CMainGraphWnd> mainGraph;
    std::unique_ptr<CSummaryGraphWnd> summaryGraph;
};

// All twelve statistics shown and read to turn 500; each iteration is the refresh a turn later.
void BM_StatisticsGraphRefreshAtTurn500(benchmark::State& state) {
    ReportBenchScope scope;
    CMainGraphWnd& screen = scope.Make(scope.mainGraph);
    screen.OnEvent(nullptr, EventCode(wevent::ButtonClicked, screen.GetObjId("Graphs_Desplay_Button_13")), 0, 0);
    for (auto _ : state) {
        ++scope.galaxy->turn;
        if (scope.galaxy->turn >= kHistoryTurns - 1) {
            state.PauseTiming();
            scope.galaxy->turn = kReportBenchTurns;
            screen.Refresh();
            state.ResumeTiming();
        }
        screen.Refresh();
        scope.device->Finish();
    }
    state.counters["reads_per_refresh"] =
        benchmark::Counter(static_cast<double>(screen.GetHistoryReads()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatisticsGraphRefreshAtTurn500)->Unit(benchmark::kMillisecond);

void BM_SummaryGraphOf13CivilizationsAt500Turns(benchmark::State& state) {
    ReportBenchScope scope;
    CSummaryGraphWnd& page = scope.Make(scope.summaryGraph);
    for (auto _ : state) {
        page.Refresh();
        scope.device->Finish();
    }
}
BENCHMARK(BM_SummaryGraphOf13CivilizationsAt500Turns)->Unit(benchmark::kMillisecond);

} // namespace
