// The scenario editor's reader over a whole file: the counts stay capped, every event read has a
// kind, and a scenario the writer accepts reads back with the same values.
#include "FuzzSupport.h"

#include "ScenarioFile.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScenarioData scenario = ReadScenarioText(text);
    FUZZ_CHECK(scenario.Events.size() <= static_cast<size_t>(kMaxScenarioListEntries));
    for (const CWinLoseEvent& event : scenario.Events) {
        FUZZ_CHECK(event.Kind >= 0 && event.Kind < kWinLoseKindCount);
        FUZZ_CHECK(event.Describe().size() <= kMaxEventTextChars);
    }
    for (const ScenarioTechLists& lists : scenario.Techs) {
        FUZZ_CHECK(lists.Starting.size() <= static_cast<size_t>(kMaxScenarioListEntries));
        FUZZ_CHECK(lists.Restricted.size() <= static_cast<size_t>(kMaxScenarioListEntries));
    }
    std::string written;
    if (!BuildScenarioText(text, scenario, written)) {
        return 0;
    }
    const ScenarioData again = ReadScenarioText(written);
    FUZZ_CHECK(again.Events == scenario.Events);
    FUZZ_CHECK(again.Teams.Relation == scenario.Teams.Relation);
    FUZZ_CHECK(again.Teams.Team == scenario.Teams.Team);
    FUZZ_CHECK(again.Agents == scenario.Agents);
    FUZZ_CHECK(again.Morality == scenario.Morality);
    FUZZ_CHECK(again.Universe == scenario.Universe);
    FUZZ_CHECK(again.Info.Title == scenario.Info.Title);
    return 0;
}
