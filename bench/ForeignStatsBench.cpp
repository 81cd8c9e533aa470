// The foreign affairs statistics page's refresh over a galaxy of 36 civilizations: the statistics
// of every civilization, the ranks, the columns and one category of rows. On the off-screen OpenGL
// device with the generated packages.
#include "ScreenBenchSupport.h"

#include "Screens/Diplomacy/ForeignStatsWnd.h"

#include <benchmark/benchmark.h>

namespace {

// Every slot filled, the player knowing each major at intelligence level 2; the page shown.
struct ForeignStatsBenchScope : screenbench::ScreenBenchScope {
    ForeignStatsBenchScope() : ScreenBenchScope("foreignstats") {
        for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
            auto* made = new classCivilization(slot);
            made->ResetState();
            made->slotIndex = slot;
            made->displayName = "Civ" + std::to_string(slot);
            made->grossIncome = 100 + 37 * slot;
            made->militaryMight = 1000 - 13 * slot;
            galaxy->civs[static_cast<size_t>(slot)] = made;
        }
        for (int32_t slot = 1; slot < kMaxMajorCivs; ++slot) {
            galaxy->civs[0]->relations[static_cast<size_t>(slot)] = 5;
            galaxy->civs[0]->SetEspionageLevel(slot, 2);
        }
        page = &Make<CForeignStatsWnd>();
    }
    CForeignStatsWnd* page = nullptr;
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
