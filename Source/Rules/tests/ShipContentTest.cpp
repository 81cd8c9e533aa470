// The game's own ship, style and race content reads without a logged error and holds every name
// the rules look up.
#include "Foundation/StringTable.h"
#include "Foundation/XmlParse.h"
#include "Platform/Os/Paths.h"
#include "ShipRulesTestSupport.h"
#include "Rules/ComponentDef.h"
#include "Rules/CustomRaceValidation.h"
#include "Rules/RaceConfig.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const std::string kContent = HALVANE_CONTENT_DIR;
const std::string kRequiredNames =
    std::string(HALVANE_SOURCE_DIR) + "/Source/Rules/tests/data/required-names-ships.txt";

pugi::xml_document& Parse(pugi::xml_document& document, const std::string& path) {
    EXPECT_TRUE(LoadXmlFile(document, path.c_str(), XmlParseOption::RuleFiles)) << path;
    return document;
}

// (family, name) pairs of the required-names list.
std::vector<std::pair<std::string, std::string>> RequiredNames() {
    std::vector<std::pair<std::string, std::string>> names;
    std::ifstream in(kRequiredNames);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string family;
        std::string name;
        if (std::getline(fields, family, '\t') && std::getline(fields, name, '\t')) {
            names.emplace_back(family, name);
        }
    }
    return names;
}

class ShipContentFixture : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        ReadTechnologies();
        ReadAbilityOptions();
        pugi::xml_document types;
        ReadComponentFile(Parse(types, kContent + "/Data/English/XR2Types.xml"), false);
        pugi::xml_document ships;
        ReadComponentFile(Parse(ships, kContent + "/Data/English/XR2Ships.xml"), false);
        for (const std::string& name : os::ListFolder(kContent + "/Data/ShipTemplates", "*.xml", os::ListKind::Files)) {
            pugi::xml_document templates;
            ReadShipTemplateFile(Parse(templates, kContent + "/Data/ShipTemplates/" + name), false);
        }
        FileDesigns();
        for (const std::string& name :
             os::ListFolder(kContent + "/Data/English/ShipStyles", "*.xml", os::ListKind::Files)) {
            pugi::xml_document styles;
            ReadShipStyleFile(Parse(styles, kContent + "/Data/English/ShipStyles/" + name));
        }
        for (CShipStyle* style : galaxy->shipStyles) {
            style->ResolveTemplates();
        }
        LinkComponentTechRequirements();
        pugi::xml_document races;
        ReadRaceConfigFile(Parse(races, kContent + "/Data/English/RaceConfig.xml"), false);
        SaveDefaultRaceConfigs();
    }

    // The technologies by their ids, as the technology reader numbers them (file order).
    void ReadTechnologies() {
        pugi::xml_document document;
        for (pugi::xml_node tech : Parse(document, kContent + "/Data/English/TechTree.xml").child("Technologies")) {
            if (tech.attribute("NoParse") || !tech.attribute("ID")) {
                continue;
            }
            std::string alignment = tech.child_value("Alignment");
            int32_t id = lookups.AddTech(tech.attribute("ID").value(), std::atoi(tech.child_value("Cost")),
                                         alignment == "Good"   ? 2
                                         : alignment == "Evil" ? 1
                                                               : 0);
            ASSERT_EQ(id + 1, static_cast<int32_t>(lookups.techs.size()));
        }
    }

    void ReadAbilityOptions() {
        pugi::xml_document document;
        for (pugi::xml_node set :
             Parse(document, kContent + "/Data/English/AbilityBonuses.xml").child("AbilityBonuses")) {
            if (set.attribute("NoParse")) {
                continue;
            }
            int32_t ability = std::atoi(set.child_value("AbilityIndex"));
            int32_t count = std::atoi(set.child_value("AvailableOptions"));
            for (int32_t i = 1; i <= count; ++i) {
                std::string prefix = "Option" + std::to_string(i);
                int32_t bonus = std::atoi(set.child_value((prefix + "Bonus").c_str()));
                int32_t cost = std::atoi(set.child_value((prefix + "Cost").c_str()));
                lookups.abilityOptions.try_emplace({ability, bonus}, cost);
            }
        }
    }

    // Designs and templates from their definitions, named and filed as the loader files them.
    void FileDesigns() {
        for (auto& [name, definition] : GetComponentRegistry()) {
            int32_t kind = definition.GetClass();
            if (kind != kComponentShip && kind != kComponentShipTemplate) {
                continue;
            }
            auto* design = new classShipTypes();
            design->name = name;
            EXPECT_EQ(design->InitFromDefinition(definition), 0) << name;
            if (kind == kComponentShip) {
                galaxy->AddShipType(design);
            } else {
                galaxy->AddShipTemplate(design);
            }
        }
    }

    static std::vector<std::string> ErrorLines(const std::vector<std::string>& lines) {
        std::vector<std::string> errors;
        for (const std::string& line : lines) {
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
    EXPECT_EQ(ErrorLines(log.Lines()), std::vector<std::string>());
    EXPECT_GE(GetComponentRegistry().size(), 52u + 13u + 13u + 26u);
    EXPECT_EQ(galaxy->shipStyles.size(), 13u);
    EXPECT_EQ(GetRaceConfigCount(), 13);
    EXPECT_EQ(GetMinorRaceConfigCount(), 8);
}

TEST_F(ShipContentFixture, EveryRequiredShipAndRaceNameIsPresent) {
    size_t checked = 0;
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
            continue;
        }
        ++checked;
    }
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
    ASSERT_NE(colony, nullptr);
    EXPECT_TRUE(colony->currentStats.abilityFlags & ShipAbility::Colonize);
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
        std::filesystem::path previous = std::filesystem::current_path();
        WorkingFolder() { std::filesystem::current_path(kContent); }
        ~WorkingFolder() { std::filesystem::current_path(previous); }
    } working;
    RegisterShipConfigFolders(false, "");
    for (CShipStyle* style : galaxy->shipStyles) {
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
        CPropertyBucket copy = *GetRaceConfig(i);
        SCOPED_TRACE(copy.GetString("Name", ""));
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
    std::set<std::string> tables = {"Abilities",    "GameScrStrings", "ShipStr",    "StarportWnd",
                                    "Improvements", "PlanetWnd",      "GalaxySetup"};
    StringTable strings;
    strings.LoadFiles((kContent + "/Data/English/*.str").c_str());
    size_t checked = 0;
    for (const auto& [family, name] : RequiredNames()) {
        size_t dot = name.find('.');
        if (family != "string" || dot == std::string::npos || tables.count(name.substr(0, dot)) == 0) {
            continue;
        }
        EXPECT_NE(strings.GetString(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str(), true), nullptr) << name;
        ++checked;
    }
    EXPECT_GT(checked, 60u);
}
