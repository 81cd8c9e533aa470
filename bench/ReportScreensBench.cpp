// The report screens' costs: the statistics graph screen's refresh a turn later at turn 500 (the
// incremental read of one new turn of twelve statistics and the drawing) and the summary's
// timeline of 13 civilizations over 500 turns. On the off-screen OpenGL device with the generated
// packages.
#include "ScreenBenchSupport.h"

#include "Core/Limits.h"
#include "Screens/Empire/MainGraphWnd.h"
#include "Screens/Empire/SummaryGraphWnd.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kReportBenchTurns = 500;
constexpr int32_t kReportBenchCivs = 13;

// A galaxy at turn 500 with 13 civilizations whose histories are filled for every turn.
struct ReportBenchScope : screenbench::ScreenBenchScope {
    ReportBenchScope() : ScreenBenchScope("reportscreens", 0) {
        for (int32_t slot = 0; slot < kReportBenchCivs; ++slot) {
            auto* made = new classCivilization(slot);
            made->ResetState();
            made->slotIndex = slot;
            made->raceColor = 0xFF000000u | static_cast<uint32_t>(slot * 0x131F7F);
            for (int32_t n = 0; n < CMainGraphWnd::kSeries; ++n) {
                int32_t* table = made->GetHistoryTable(n);
                for (int32_t t = 0; t < kHistoryTurns; ++t) {
                    table[t] = (t * (slot + 3) * 7919 + n * 31) % 1000;
                }
            }
            galaxy->civs[static_cast<size_t>(slot)] = made;
        }
        galaxy->turn = kReportBenchTurns;
    }
};

// All twelve statistics shown and read to turn 500; each iteration is the refresh a turn later.
void BM_StatisticsGraphRefreshAtTurn500(benchmark::State& state) {
    ReportBenchScope scope;
    auto& screen = scope.Make<CMainGraphWnd>();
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
    auto& page = scope.Make<CSummaryGraphWnd>();
    for (auto _ : state) {
        page.Refresh();
        scope.device->Finish();
    }
}
BENCHMARK(BM_SummaryGraphOf13CivilizationsAt500Turns)->Unit(benchmark::kMillisecond);

} // namespace
