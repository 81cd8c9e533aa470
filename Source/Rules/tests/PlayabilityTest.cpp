// The shipped rule set is complete and playable: it loads with nothing logged that points at a
// fault, every technology can be reached from the start, every race can reach each victory's
// technologies, every hull can carry a weapon, and every race can build a colony ship at once.
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Rules/ComponentDef.h"
#include "Rules/RaceConfig.h"
#include "Rules/RulesLoader.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Platform/Os/Paths.h"
#include "TestSupport/RulesTestSupport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

using namespace rulestest;

namespace {
class PlayabilityFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        GameStrings().Clear();
        GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
        WorkingFolder content(HALVANE_CONTENT_DIR);
        galaxy->LoadGameData(kDataNormal);
    }

    // The tech tree definition each race researches from, by race name.
    std::vector<std::pair<std::string, CTechTree*>> RaceTrees() const {
        std::vector<std::pair<std::string, CTechTree*>> trees;
        for (int32_t i = 0; i < GetRaceConfigCount(); ++i) {
            const CPropertyBucket* race = GetRaceConfig(i);
            const char* tree = race->GetString("TechTree", "");
            trees.emplace_back(race->GetString("Name", "?"), galaxy->FindTechTreeDef(tree));
        }
        return trees;
    }
};

bool ContainsNoCase(std::string text, const char* fragment) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(fragment) != std::string::npos;
}
} // namespace

TEST_F(PlayabilityFixture, NothingLoggedPointsAtAFault) {
    const char* const kFaultWords[] = {"error",   "warning", "not found", "could not", "cannot", "missing",
                                       "invalid", "unknown", "failed",    "skipped",   "refused"};
    for (const std::string& line : log.Lines()) {
        for (const char* word : kFaultWords) {
            EXPECT_FALSE(ContainsNoCase(line, word)) << line;
        }
    }
    EXPECT_GT(GameStrings().GetCount(), 700u) << "the string tables were not all read";
}

TEST_F(PlayabilityFixture, EveryTechnologyIsReachableFromTheStart) {
    ASSERT_GT(galaxy->techCount, 50);
    // Depth-first over the prerequisites: every one must exist and no chain may loop back.
    std::vector<int> state(static_cast<size_t>(galaxy->techCount), 0); // 0 new, 1 on the path, 2 reachable
    std::function<bool(int32_t)> reachable = [&](int32_t id) {
        if (id < 0 || id >= galaxy->techCount || galaxy->techs[static_cast<size_t>(id)] == nullptr) {
            return false;
        }
        int& mark = state[static_cast<size_t>(id)];
        if (mark != 0) {
            return mark == 2;
        }
        mark = 1;
        bool ok = true;
        for (int32_t prerequisite : galaxy->techs[static_cast<size_t>(id)]->prerequisites) {
            ok = ok && (prerequisite == -1 || reachable(prerequisite));
        }
        mark = ok ? 2 : 1;
        return ok;
    };
    for (int32_t id = 0; id < galaxy->techCount; ++id) {
        EXPECT_TRUE(reachable(id)) << galaxy->techs[static_cast<size_t>(id)]->internalName;
    }

    // Within each race's tree, every entry's prerequisites are entries of the same tree.
    for (const auto& [race, tree] : RaceTrees()) {
        ASSERT_NE(tree, nullptr) << race;
        for (const CTechTreeEntry* entry : tree->entries) {
            for (int32_t prerequisite : entry->prerequisites) {
                if (prerequisite != -1) {
                    EXPECT_NE(tree->FindEntryByID(prerequisite, true), nullptr)
                        << race << ": " << entry->internalName << " needs technology " << prerequisite;
                }
            }
        }
    }
}

TEST_F(PlayabilityFixture, EveryRaceCanReachTheTechnologiesOfEachVictory) {
    // Research wins with "Technology Victory"; alliances need "Alliances"; conquest needs troops.
    const char* const kVictoryTechs[] = {"Technology Victory", "Alliances", "Planetary Invasion"};
    for (const auto& [race, tree] : RaceTrees()) {
        ASSERT_NE(tree, nullptr) << race;
        for (const char* name : kVictoryTechs) {
            const classTech* tech = galaxy->FindTech(name, false);
            ASSERT_NE(tech, nullptr) << name;
            // The technology and everything it needs is in the race's tree.
            std::vector<int32_t> pending = {tech->id};
            std::vector<bool> seen(static_cast<size_t>(galaxy->techCount), false);
            while (!pending.empty()) {
                int32_t id = pending.back();
                pending.pop_back();
                if (id < 0 || seen[static_cast<size_t>(id)]) {
                    continue;
                }
                seen[static_cast<size_t>(id)] = true;
                const CTechTreeEntry* entry = tree->FindEntryByID(id, false);
                ASSERT_NE(entry, nullptr)
                    << race << " cannot research " << galaxy->techs[static_cast<size_t>(id)]->internalName
                    << " on the way to " << name;
                for (int32_t prerequisite : entry->prerequisites) {
                    pending.push_back(prerequisite);
                }
            }
        }
    }
}

TEST_F(PlayabilityFixture, EveryHullCanCarryAWeapon) {
    std::vector<CComponentDef*> hulls;
    std::vector<CComponentDef*> weapons;
    GetComponentsOfClass(kComponentHull, hulls);
    GetComponentsOfClass(kComponentWeapon, weapons);
    ASSERT_FALSE(hulls.empty());
    ASSERT_FALSE(weapons.empty());
    for (const CComponentDef* hull : hulls) {
        bool fits = std::any_of(weapons.begin(), weapons.end(), [&](const CComponentDef* weapon) {
            return weapon->GetSize() + weapon->GetSizeModAmount(hull->GetSize()) <= hull->GetSize();
        });
        EXPECT_TRUE(fits) << hull->GetName() << " (capacity " << hull->GetSize() << ") fits no weapon";
    }
}

TEST_F(PlayabilityFixture, EveryRaceCanBuildAColonyShipFromTheStart) {
    const classShipTypes* colonyShip = FindShipTypeInList(galaxy->shipTypes, "ColonyShip", false, 0, false);
    ASSERT_NE(colonyShip, nullptr);
    EXPECT_NE(colonyShip->currentStats.abilityFlags & ShipAbility::Colonize, 0u);
    EXPECT_LE(colonyShip->currentStats.usedSpace, colonyShip->currentStats.capacity);
    // Whatever it needs is known from the first turn: technologies without prerequisites and
    // without research cost, which every race's tree holds.
    for (int32_t techId : colonyShip->requiredTechs) {
        if (techId < 0) {
            continue;
        }
        const classTech* tech = galaxy->techs[static_cast<size_t>(techId)];
        EXPECT_EQ(tech->PrerequisiteCount(), 0) << tech->internalName;
        EXPECT_EQ(tech->cost, 0) << tech->internalName;
        for (const auto& [race, tree] : RaceTrees()) {
            EXPECT_NE(tree->FindEntryByID(techId, false), nullptr) << race << " lacks " << tech->internalName;
        }
    }
}

namespace {
// Whether any element of the file carries the name as its text or as an attribute value.
bool XmlHoldsName(const std::string& path, const std::string& name) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        return false;
    }
    struct Finder : pugi::xml_tree_walker {
        std::string wanted;
        bool found = false;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata && wanted == node.value()) {
                found = true;
            }
            for (pugi::xml_attribute attribute : node.attributes()) {
                found = found || wanted == attribute.value();
            }
            return !found;
        }
    } finder;
    finder.wanted = name;
    document.traverse(finder);
    return finder.found;
}
} // namespace

// The names that readers of later parts of the game (surfaces, custom systems, fleet formations,
// pictures) look up are already in the content, even where no reader of this library reads them.
TEST(ContentFiles, EveryNamedFileAndRecordExists) {
    const std::string content = HALVANE_CONTENT_DIR;
    int32_t checked = 0;
    for (const char* list : {"required-names-planets.txt", "required-names-ships.txt"}) {
        std::ifstream in(std::string(HALVANE_SOURCE_DIR) + "/Source/Rules/tests/data/" + list);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string family;
            std::string name;
            if (!std::getline(fields, family, '\t') || !std::getline(fields, name, '\t')) {
                continue;
            }
            if (family == "file") {
                std::string folder = os::FolderOfPath(name);
                std::string pattern = name.substr(folder.size() + 1);
                EXPECT_FALSE(os::ListFolder(content + "/" + folder, pattern, os::ListKind::Files).empty()) << name;
            } else if (family == "fleetformation") {
                EXPECT_TRUE(os::FileExists(content + "/Data/FleetFormations/" + name + ".fleet")) << name;
            } else if (family == "customsystem") {
                EXPECT_TRUE(XmlHoldsName(content + "/Data/English/CustomPlanets.xml", name)) << name;
            } else if (family == "PlanetDescriptions") {
                EXPECT_TRUE(XmlHoldsName(content + "/Data/English/PlanetDescriptions.xml", name)) << name;
            } else {
                continue;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
}
