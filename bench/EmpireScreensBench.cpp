// The civilization manager's costs: the colony list's rebuild over 500 colonies of the player,
// one row's update, and the line-graph control drawing 13 lines of 500 turns. On the off-screen
// OpenGL device with the generated packages.
#include "ScreenBenchSupport.h"

#include "Screens/Empire/CivManagerListWnd.h"
#include "Screens/Empire/GraphWnd.h"
#include "Window/CustomListBox.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kEmpireBenchColonies = 500;

// The model with the game's planet data and the human player's 500 colonies.
struct EmpireBenchScope : screenbench::ScreenBenchScope {
    EmpireBenchScope() : ScreenBenchScope("empirescreens") {
        LoadPlanetData();
        AddPlayer();
        for (int32_t id = 0; id < kEmpireBenchColonies; ++id) {
            AddColony(id, static_cast<uint32_t>((id * 7919) % 20000));
        }
    }
    // The graph control placed as the graphs page places it; it draws without a sprite of its own.
    CGraphWnd& Graph() {
        auto made = std::make_unique<CGraphWnd>(GetDesktopWindow());
        CGraphWnd& graph = *made;
        graph.SetPosition(256, 140);
        graph.SetSize(720, 460);
        graph.Show();
        graph.Create();
        screens.push_back(std::move(made));
        return graph;
    }
};

void BM_ColonyListRefreshOf500Colonies(benchmark::State& state) {
    EmpireBenchScope scope;
    auto& list = scope.Make<CCivManagerListWnd>();
    for (auto _ : state) {
        list.Refresh();
    }
    state.counters["rows"] = static_cast<double>(list.GetList()->GetEntryCount());
}
BENCHMARK(BM_ColonyListRefreshOf500Colonies)->Unit(benchmark::kMillisecond);

void BM_ColonyListOneRowUpdate(benchmark::State& state) {
    EmpireBenchScope scope;
    auto& list = scope.Make<CCivManagerListWnd>();
    list.Refresh();
    // Sorted by population, with the row's population moving each time: the re-sort is in it.
    list.SortBy(8);
    classColony* colony = scope.galaxy->colonies[250];
    uint32_t step = 0;
    for (auto _ : state) {
        colony->population = 1000 + (step++ % 2) * 5000;
        list.UpdatePlanet(250);
    }
}
BENCHMARK(BM_ColonyListOneRowUpdate)->Unit(benchmark::kMicrosecond);

void BM_ColonyListOneRowUpdateWithoutResort(benchmark::State& state) {
    EmpireBenchScope scope;
    auto& list = scope.Make<CCivManagerListWnd>();
    list.Refresh();
    // Sorted by name: the population changing refills the row and leaves the order alone.
    list.SortBy(0);
    classColony* colony = scope.galaxy->colonies[250];
    uint32_t step = 0;
    for (auto _ : state) {
        colony->population = 1000 + (step++ % 2) * 5000;
        list.UpdatePlanet(250);
    }
}
BENCHMARK(BM_ColonyListOneRowUpdateWithoutResort)->Unit(benchmark::kMicrosecond);

void BM_GraphDrawThirteenLinesOf500Turns(benchmark::State& state) {
    EmpireBenchScope scope;
    CGraphWnd& graph = scope.Graph();
    graph.ClearDataSet(0);
    for (uint32_t line = 0; line < 13; ++line) {
        std::vector<GraphPoint> points;
        for (uint32_t t = 0; t < 500; ++t) {
            points.push_back({t, (t * (line + 3) * 7919u) % 1000u});
        }
        graph.AddLine(0, 0xFF000000u | (line * 0x131F7Fu), points);
    }
    graph.SetDataSetRanges(0, 0, 499, 0, 1000);
    for (auto _ : state) {
        graph.DrawDataSet(0);
        scope.device->Finish();
    }
}
BENCHMARK(BM_GraphDrawThirteenLinesOf500Turns)->Unit(benchmark::kMillisecond);

} // namespace
