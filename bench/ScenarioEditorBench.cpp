// The scenario editor's document with 1,000 events and 200 starting and 200 restricted
// technologies for each of the fourteen race slots: the file opened and saved over itself.
#include "OstrinDoc.h"
#include "ScenarioFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {
class QuietScenarioPrompt : public IEditorPrompt {
public:
    void Warn(const std::string&, const std::string&) override {}
    PromptAnswer Ask(const std::string&, const std::string&, bool) override { return PromptAnswer::No; }
};

void BM_ScenarioOpenSave1000Events(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_scenario_editor";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Large.xr2scenario").string();
    ScenarioData data = NewScenarioData();
    for (int32_t i = 0; i < 1000; ++i) {
        CWinLoseEvent event(i % kWinLoseKindCount);
        event.Race = i % kScenarioRaceSlots;
        event.Planet = "Planet " + std::to_string(i);
        event.X = i;
        event.Y = i / 2;
        event.Team = 1 + i % kScenarioTeamCount;
        event.Description = i % 3 == 0 ? "Event number " + std::to_string(i) : "";
        data.Events.push_back(event);
    }
    for (ScenarioTechLists& lists : data.Techs) {
        for (int32_t i = 0; i < 200; ++i) {
            lists.Starting.push_back(ScenarioTech{"Starting Tech " + std::to_string(i), {}});
            lists.Restricted.push_back(ScenarioTech{"Restricted Tech " + std::to_string(i), {}});
        }
    }
    WriteScenarioFile(path, data);
    QuietScenarioPrompt prompt;
    COstrinDoc doc;
    for (auto _ : state) {
        doc.LoadFromPath(path);
        benchmark::DoNotOptimize(doc.Save(path, prompt));
    }
    state.counters["events"] = static_cast<double>(doc.Data().Events.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScenarioOpenSave1000Events)->Unit(benchmark::kMillisecond);
} // namespace
