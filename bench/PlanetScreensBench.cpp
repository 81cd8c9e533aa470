// The colony management screen's costs a player waits for: RefreshPanels of a colony with 200
// improvement records, both the routine refresh (queue, filter, check marks) and the full one a
// new turn brings (figures, project list over every record, tile query); and the five-largest
// colonies test of the maintenance figure over 5,000 colonies; and the planet details screen's
// statistics fill (ten figures ranked) over 5,000 colonies. On the off-screen OpenGL device
// with the generated packages and the game's improvement records.
#include "ScreenBenchSupport.h"

#include "Screens/Planets/PlanetDetailsWnd.h"
#include "Screens/Planets/PlanetWnd.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kBenchRecords = 200;
constexpr int32_t kBenchColonies = 5000;

// The model with the game's planet data, its improvement records filled up to 200 with plain ones,
// and a civilization of the human player that can build them without a technology.
struct PlanetScreenBenchScope : screenbench::ScreenBenchScope {
    PlanetScreenBenchScope() : ScreenBenchScope("planetscreens") {
        LoadPlanetData();
        std::string extra = "<?xml version=\"1.0\"?><PlanetImprovements>";
        for (int32_t i = galaxy->improvementDb->GetCount(); i < kBenchRecords; ++i) {
            extra += "<Improvement><S_InternalName>BenchProject" + std::to_string(i) +
                     "</S_InternalName><S_Name>Bench project " + std::to_string(i) +
                     "</S_Name><Cost>50</Cost><Food>1</Food><MoraleBonus>5</MoraleBonus></Improvement>";
        }
        extra += "</PlanetImprovements>";
        galaxy->improvementDb->LoadFromText(extra.c_str(), true);
        AddPlayer();
    }
};

void BM_RefreshPanelsRoutine(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    auto& screen = scope.Make<CPlanetWnd>(false, true);
    screen.SetPlanet(planet);
    screen.Show();
    screen.OnEvent(nullptr, (0x425u << 16), 3, 2);
    for (auto _ : state) {
        screen.RefreshPanels(true);
    }
    state.counters["records"] = static_cast<double>(scope.galaxy->improvementDb->GetCount());
    screen.Hide(1);
}
BENCHMARK(BM_RefreshPanelsRoutine)->Unit(benchmark::kMillisecond);

void BM_RefreshPanelsNewTurn(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    auto& screen = scope.Make<CPlanetWnd>(false, true);
    screen.SetPlanet(planet);
    screen.Show();
    // A free tile chosen, so the project list offers the records.
    screen.OnEvent(nullptr, (0x425u << 16), 3, 2);
    for (auto _ : state) {
        ++scope.galaxy->turn; // a new turn: the full refresh
        screen.RefreshPanels(true);
    }
    state.counters["records"] = static_cast<double>(scope.galaxy->improvementDb->GetCount());
    state.counters["listed"] = static_cast<double>(screen.GetProjectList()->GetEntryCount());
    screen.Hide(1);
}
BENCHMARK(BM_RefreshPanelsNewTurn)->Unit(benchmark::kMillisecond);

void BM_FiveLargestOfFiveThousandColonies(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    classPlanet* planet = scope.AddColony(3, 3000, true);
    for (int32_t id = 4; id < kBenchColonies; ++id) {
        scope.AddColony(id, static_cast<uint32_t>((id * 7919) % 20000), false);
    }
    auto& screen = scope.Make<CPlanetWnd>(false, true);
    screen.SetPlanet(planet);
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.IsAmongFiveLargestColonies());
    }
}
BENCHMARK(BM_FiveLargestOfFiveThousandColonies)->Unit(benchmark::kMillisecond);

void BM_DetailsStatisticsOverFiveThousandColonies(benchmark::State& state) {
    PlanetScreenBenchScope scope;
    // The planet table is read up to its first empty slot: colonies 0 to 4999.
    classPlanet* planet = scope.AddColony(0, 3000, true);
    for (int32_t id = 1; id < kBenchColonies; ++id) {
        scope.AddColony(id, static_cast<uint32_t>((id * 7919) % 20000), false);
    }
    auto* details = &scope.Make<CPlanetDetailsWnd>(false);
    details->ShowPlanet(planet, false);
    for (auto _ : state) {
        details->FillStatistics();
    }
    state.counters["rows"] = static_cast<double>(details->GetStatList()->GetEntryCount());
}
BENCHMARK(BM_DetailsStatisticsOverFiveThousandColonies)->Unit(benchmark::kMillisecond);

} // namespace
