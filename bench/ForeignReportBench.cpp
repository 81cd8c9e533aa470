// One foreign report on a small galaxy: the phrase with every placeholder, a technology list of
// 200 known technologies under the widest view limit, and the relations block.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"
#include "Shell/ForeignReport.h"
#include "TestSupport/SmallGalaxy.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace {

// Two civilizations sharing one technology tree are set up in a small galaxy, and the report one
// receives about the other is then built repeatedly into the same string. The galaxy is installed
// globally first, the phrases are loaded into the global topics, and the technologies are added
// before either civilization's progress is sized. Both globals are cleared at the end.
constexpr int32_t kBenchTechCount = 200;

// Writes the same text for five levels and three morality bands, 15 phrases in all, so the level
// and band picked do not change the text being expanded.
void LoadReportPhrase() {
    const std::string text = "[RaceDescription] [RaceRelations] The [TheirEmpireName] of [TheirLeaderName], "
                             "[TheirShortCivName] from [TheirHomeworld]. [LowShipInfo] [LowPlanetInfo] "
                             "[MidPlanetInfo] [Ability1Name] [Ability1Value] [Ability2Name] [Ability2Value] "
                             "They know [TechList] and study [TechnologyName].";
    std::string xml = "<Topics>";
    for (int32_t level = 0; level <= 4; ++level) {
        xml += "<Topic Name=\"Foreign_Descriptions_Esp" + std::to_string(level) + "\">";
        for (int32_t band = 0; band < 3; ++band) {
            xml += "<Phrase Morality=\"" + std::to_string(band) + "\"><Text>" + text + "</Text></Phrase>";
        }
        xml += "</Topic>";
    }
    xml += "</Topics>";
    pugi::xml_document document;
    document.load_string(xml.c_str());
    LoadTopics(GameTopics(), document);
}

void ForeignReport(benchmark::State& state) {
    auto galaxy = std::make_unique<classGalaxy>();
    SetGalaxy(galaxy.get());
    if (galaxy->SetGalaxySize(3, 1) != 0) {
        state.SkipWithError("no galaxy");
        // Uninstalls the galaxy before the return frees it, so the global pointer is not left
        // dangling.
        SetGalaxy(nullptr);
        return;
    }
    g_currentPlayer = 0;
    LoadReportPhrase();
    classCivilization& observer = PlaceCivilization(*galaxy, 0, "Terrans");
    classCivilization& target = PlaceCivilization(*galaxy, 1, "Orrin");
    target.description = "A proud people of traders and builders.";
    CTechTree* tree = galaxy->FindOrAddGameTechTree("BenchTree");
    for (int32_t i = 0; i < kBenchTechCount; ++i) {
        const std::string name = "Technology" + std::to_string(i);
        classTech* tech = galaxy->FindOrAddTech(name.c_str());
        tech->displayName = name;
        tech->cost = 10 * i;
        tree->AddEntry(galaxy->CreateTechTreeEntry(name.c_str(), tech->id, true));
    }
    for (classCivilization* civ : {&observer, &target}) {
        civ->techTree = tree;
        // Sized from techCount, so this must follow the loop that adds the technologies and
        // precede MarkTechKnown.
        civ->ResizeTechProgress(galaxy->techCount);
    }
    // Steps by two, marking indices 0, 2, up to 198: 100 of the 200 are known.
    for (int32_t i = 0; i < kBenchTechCount; i += 2) {
        target.MarkTechKnown(i);
    }
    // Index 1 is odd, so the technology under study is not one of those marked known.
    target.currentResearch = 1;
    observer.SetEspionageLevel(target.GetSlot(), 4); // the widest view: every technology is listed
    // Declared outside the loop so that passes can reuse its storage and its final length can be
    // reported.
    std::string report;
    for (auto _ : state) {
        BuildForeignReport(&target, &observer, report);
        benchmark::DoNotOptimize(report.data());
    }
    state.counters["chars"] = static_cast<double>(report.size());
    // The topics outlive this function unless cleared, and would still be loaded for a later
    // benchmark in the process.
    ClearGameTopics();
    DestroySmallGalaxy(galaxy);
}
BENCHMARK(ForeignReport)->Unit(benchmark::kMicrosecond);

} // namespace
