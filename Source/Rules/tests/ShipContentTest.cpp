// The game's own ship, style and race content reads without a logged error and holds every name
// the rules look up.
#include "Foundation/StringTable.h"
#include "Foundation/XmlParse.h"
#include "Platform/Os/Paths.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ComponentDef.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/RaceConfig.h"
#include "Rules/RulesLoader.h"
#include "Rules/Tech.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Loads the game's real content through the rules loader and checks that the records hold
// together: components, designs, templates, styles, races and texts. The fixture runs the full
// load anew for a test, and the test bodies then read the component registry, the race
// configurations and the galaxy's lists. A tab-separated list of required names drives two of the
// tests, which look up the names in the families they know. Both paths are fixed at build time, so
// they do not depend on the folder the tests start in.
const std::string kContent = HALVANE_CONTENT_DIR;
const std::string kRequiredNames =
    std::string(HALVANE_SOURCE_DIR) + "/Source/Rules/tests/data/required-names-ships.txt";

// (family, name) pairs of the required-names list.
std::vector<std::pair<std::string, std::string>> RequiredNames() {
    std::vector<std::pair<std::string, std::string>> names;
    std::ifstream in(kRequiredNames);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string family;
        std::string name;
        // A line needs two fields: "family, tab, name" gives a pair, and further fields are
        // ignored. Empty lines and lines without a tab are skipped. A list that cannot be opened
        // gives no pairs, which the minimum counts in the callers turn into a failure.
        if (std::getline(fields, family, '\t') && std::getline(fields, name, '\t')) {
            names.emplace_back(family, name);
        }
    }
    return names;
}

class ShipContentFixture : public ShipRulesFixture {
protected:
    // The whole rule set through the rules loader, from the content folder as the working folder.
    void SetUp() override {
        // The base set-up goes first, since the services, hooks and galaxy used below come from
        // it. The services and ability tags are then in place before the load starts.
        ShipRulesFixture::SetUp();
        ModelServices services = Services();
        services.ruleLookups = nullptr; // the lookups that read the galaxy
        SetModelServices(services);
        RegisterDefaultAbilityTags();
        // Both folders point into the test's temporary folder, so the records come from the
        // content folder and not from an installed game or a mod.
        hooks.baseGamePath = folder.File("nobase");
        hooks.modFolder = folder.File("mod");
        std::filesystem::path previous = std::filesystem::current_path();
        // The loader looks for the game's own files relative to the working folder. The previous
        // folder is put back right after the load, so later tests do not inherit this one.
        std::filesystem::current_path(kContent);
        galaxy->LoadGameData(kDataNormal);
        std::filesystem::current_path(previous);
    }

    static std::vector<std::string> ErrorLines(const std::vector<std::string>& lines) {
        std::vector<std::string> errors;
        for (const std::string& line : lines) {
            // Warnings and failed lookups count as errors too, because the loader carries on after
            // them and the gap would otherwise go unnoticed.
            if (line.find("Debug Error") != std::string::npos || line.find("WARNING") != std::string::npos ||
                line.find("Cannot find") != std::string::npos) {
                errors.push_back(line);
            }
        }
        return errors;
    }
};

} // namespace

TEST_F(ShipContentFixture, TheContentReadsWithoutALoggedError) {
    // Comparing with an empty list, rather than checking the size, makes a failure print the
    // offending lines.
    EXPECT_EQ(ErrorLines(log.Lines()), std::vector<std::string>());
    // A lower limit of 104 components, so content may grow; the style and race counts below are
    // exact and must change with the content.
    EXPECT_GE(GetComponentRegistry().size(), 52u + 13u + 13u + 26u);
    EXPECT_EQ(galaxy->shipStyles.size(), 13u);
    EXPECT_EQ(GetRaceConfigCount(), 13);
    EXPECT_EQ(GetMinorRaceConfigCount(), 8);
}

TEST_F(ShipContentFixture, EveryRequiredShipAndRaceNameIsPresent) {
    size_t checked = 0;
    // Hull categories are values inside the hull components, not records with a lookup of their
    // own, so they are gathered once before the names are checked.
    std::set<std::string> hullCategories;
    for (auto& [name, def] : GetComponentRegistry()) {
        if (def.GetClass() == kComponentHull) {
            hullCategories.insert(def.GetString("Category", ""));
        }
    }
    for (const auto& [family, name] : RequiredNames()) {
        SCOPED_TRACE(family + " " + name);
        if (family == "component") {
            CComponentDef* def = FindComponentDef(name.c_str());
            ASSERT_NE(def, nullptr);
            // The registry can also hold entries of the ship and template classes, so finding the
            // name is not enough: it must belong to a real component.
            EXPECT_NE(def->GetClass(), kComponentShip);
            EXPECT_NE(def->GetClass(), kComponentShipTemplate);
        } else if (family == "hullcategory") {
            EXPECT_EQ(hullCategories.count(name), 1u);
        } else if (family == "design") {
            EXPECT_NE(FindShipTypeInList(galaxy->shipTypes, name.c_str(), false, 0, false), nullptr);
        } else if (family == "template") {
            EXPECT_NE(FindStyleTemplate(name.c_str()), nullptr);
        } else if (family == "shipstyle") {
            EXPECT_NE(FindShipStyleInGalaxy(*galaxy, name.c_str()), nullptr);
        } else if (family == "race") {
            EXPECT_NE(FindRaceConfigByName(name.c_str()), nullptr);
        } else if (family == "minorrace") {
            EXPECT_NE(FindMinorRaceConfigByName(name.c_str()), nullptr);
        } else {
            // Families this test does not know, such as "string", belong to other checks and must
            // not raise the count.
            continue;
        }
        ++checked;
    }
    // Guards against an empty or unreadable list, with which the loop would pass without checking
    // anything.
    EXPECT_GT(checked, 80u);
}

TEST_F(ShipContentFixture, DesignsTotalsAndStylesHoldTogether) {
    // Every design that a yard can build fits its hull; the hull size word names its size class.
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        SCOPED_TRACE(design->name);
        EXPECT_LE(design->currentStats.usedSpace, design->currentStats.capacity);
        EXPECT_GT(design->currentStats.hitPoints, 0);
    }
    for (QVLinkedList* node = galaxy->shipTemplates; node != nullptr; node = node->GetNext()) {
        auto* shipTemplate = static_cast<classShipTypes*>(node);
        SCOPED_TRACE(shipTemplate->name);
        EXPECT_LE(shipTemplate->currentStats.usedSpace, shipTemplate->currentStats.capacity);
        EXPECT_EQ(shipTemplate->impossible, 0);
        EXPECT_LT(shipTemplate->GetHullSizeClass(), 7);
    }
    classShipTypes* colony = FindShipTypeInList(galaxy->shipTypes, "ColonyShip", false, 0, false);
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(colony, nullptr);
    EXPECT_TRUE(colony->currentStats.abilityFlags & ShipAbility::Colonize);
    // The expected capacity is read from the module itself, so the two stay in step when the
    // content changes; 7500 applies if the module gives no value.
    EXPECT_EQ(colony->currentStats.carryingCapacity, FindComponentDef("ColonyModule")->GetInt("MaxCapacity", 7500));

    // Every style has a prefix and a template in every slot.
    for (CShipStyle* style : galaxy->shipStyles) {
        SCOPED_TRACE(style->GetName());
        EXPECT_FALSE(style->GetPrefix().empty());
        for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
            EXPECT_NE(style->GetTemplate(slot, 0), nullptr) << slot;
        }
    }
}

TEST_F(ShipContentFixture, EveryStyleHasAConfigurationForEveryDesignAndTemplate) {
    struct WorkingFolder {
        // Initialised before the constructor body runs, so it holds the folder from before the
        // change. The destructor then restores it however the test ends.
        std::filesystem::path previous = std::filesystem::current_path();
        WorkingFolder() { std::filesystem::current_path(kContent); }
        ~WorkingFolder() { std::filesystem::current_path(previous); }
    } working;
    // Must come after the change of folder above, as SetUp has already left the content folder.
    RegisterShipConfigFolders(false, "");
    for (CShipStyle* style : galaxy->shipStyles) {
        // Designs and templates are separate lists, and a style needs a configuration for the
        // entries of both.
        for (QVLinkedList* head : {galaxy->shipTypes, galaxy->shipTemplates}) {
            for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
                auto* design = static_cast<classShipTypes*>(node);
                EXPECT_EQ(ShipConfigExists(design, style->GetPrefix().c_str()), 1)
                    << style->GetPrefix() << "_" << design->model;
            }
        }
    }
}

TEST_F(ShipContentFixture, TheBaseRacesAreValidCustomRaces) {
    for (int32_t i = 0; i < GetRaceConfigCount(); ++i) {
        // The check takes a pointer it could write through, so it gets a copy and the loaded race
        // configuration stays as it was.
        CPropertyBucket copy = *GetRaceConfig(i);
        SCOPED_TRACE(copy.GetString("Name", ""));
        // The fallback of -1 equals no index, so a race without an id fails here too.
        EXPECT_EQ(copy.GetInt("RaceID", -1), i) << "the position in the file is the race id";
        EXPECT_EQ(ValidateCustomRace(&copy), 0);
        EXPECT_NE(FindShipStyleInGalaxy(*galaxy, copy.GetString("ShipStyle", "")), nullptr);
    }
    for (int32_t i = 0; i < GetMinorRaceConfigCount(); ++i) {
        EXPECT_NE(FindShipStyleInGalaxy(*galaxy, GetMinorRaceConfig(i)->GetString("ShipStyle", "")), nullptr);
    }
}

TEST_F(ShipContentFixture, TheInfoCardTextsExist) {
    std::ifstream in(kRequiredNames);
    // Just the tables the info cards draw on; required strings of other tables are passed over
    // below.
    std::set<std::string> tables = {"Abilities",    "GameScrStrings", "ShipStr",    "StarportWnd",
                                    "Improvements", "PlanetWnd",      "GalaxySetup"};
    StringTable strings;
    strings.LoadFiles((kContent + "/Data/English/*.str").c_str());
    size_t checked = 0;
    for (const auto& [family, name] : RequiredNames()) {
        size_t dot = name.find('.');
        // A name has the form Table.Key and is split at the first dot, so further dots stay in the
        // key. Names without a dot are skipped.
        if (family != "string" || dot == std::string::npos || tables.count(name.substr(0, dot)) == 0) {
            continue;
        }
        EXPECT_NE(strings.GetString(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str(), true), nullptr) << name;
        ++checked;
    }
    EXPECT_GT(checked, 60u);
}
