/*
 * Exercises how a galaxy files, replaces, looks up and clears ship designs, templates, styles,
 * mining modules, wonders and trade goods. The tests work on the galaxy, log and folder inherited
 * from the base fixture, and build their input either by hand or by reading small XML texts into
 * the component registry. Designs go into linked lists, where a newcomer that matches a listed one
 * pushes the old name aside but leaves the old entry in place. Later tests follow that data
 * onwards, from definitions to registered designs, to links between the two, and to the plan for a
 * new ship. Expectations within a test build on its earlier steps, so the order of the calls
 * matters.
 */
#include "Galaxy/Galaxy.h"

#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/InfoCardSources.h"
#include "Rules/ShipCreationPlan.h"
#include "Rules/ShipDesignFile.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class GalaxyShipDesignsFixture : public ShipRulesFixture {
protected:
    // Returns a heap design that is on no list yet. The default id of -1 stands for a design that
    // was never numbered, so adding it makes the galaxy assign an id.
    classShipTypes* NewDesign(const char* name, int32_t id = -1) {
        auto* design = new classShipTypes();
        design->name = name;
        design->designId = id;
        return design;
    }

    // Walks from the head in list order, so a comparison checks the order as well as the content;
    // a null head gives an empty vector. The cast is unchecked, so pass nothing but lists whose
    // nodes are classShipTypes.
    std::vector<std::string> Names(QVLinkedList* head) {
        std::vector<std::string> names;
        for (QVLinkedList* node = head; node != nullptr; node = node->GetNext()) {
            names.push_back(static_cast<classShipTypes*>(node)->name);
        }
        return names;
    }
};

// Stands in for an improvement with settable answers. The defaults describe a wonder: type 2 with
// special id 40, which the wonder index accepts and the trade good index ignores. The test
// switches to type 3 to get a trade good.
class FakeDesignImprovement : public IImprovementRules {
public:
    std::string name = "Forge";
    int32_t type = 2;
    int32_t specialId = 40;
    classPlanet* planet = nullptr;
    // Keys missing here fall back to the caller's default, so cost and maintenance read 0 until a
    // test sets them.
    std::map<std::string, int32_t> values;
    std::string description;
    int32_t abilityAmount = 0;

    std::string GetInternalName() const override { return name; }
    std::string GetText(const char* key, const char* defaultValue) const override {
        return std::string(key) == "S_Description" ? description : defaultValue;
    }
    int32_t GetIntValue(const char* key, int32_t defaultValue) const override {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    int32_t GetMaintenance() const override { return GetIntValue("Maintenance", 0); }
    int32_t GetCost() const override { return GetIntValue("Cost", 0); }
    int32_t GetType() const override { return type; }
    int32_t GetSpecialId() const override { return specialId; }
    int32_t GetAbilityAmount() const override { return abilityAmount; }
    classPlanet* GetPlanet() const override { return planet; }
    int32_t GetTileColumn() const override { return 4; }
    int32_t GetTileRow() const override { return 2; }
};

} // namespace

TEST_F(GalaxyShipDesignsFixture, FreshDesignsTakeTheNextId) {
    // Starting the counter at 0 makes the ids predictable: the first design gets 0 and the second
    // gets 1.
    galaxy->shipTypeCounters[2] = 0;
    classShipTypes* first = NewDesign("First");
    galaxy->AddShipType(first);
    EXPECT_EQ(first->designId, 0);
    EXPECT_EQ(galaxy->shipTypeCounters[2], 1);
    classShipTypes* unknownId = NewDesign("Second", 55);
    galaxy->AddShipType(unknownId);
    EXPECT_EQ(unknownId->designId, 1) << "an id that names no listed design is replaced too";
    EXPECT_EQ(first->name, "First");
    // A null design is ignored and uses up no id: the counter stays at 2 after the two real
    // additions.
    galaxy->AddShipType(nullptr);
    EXPECT_EQ(galaxy->shipTypeCounters[2], 2);
}

TEST_F(GalaxyShipDesignsFixture, ANewDesignCarryingAnOldIdReplacesIt) {
    classShipTypes* raider = NewDesign("Raider");
    galaxy->AddShipType(raider);
    // Passing the listed design's id is what marks this one as its successor. The galaxy then
    // gives it a new id, so the two never share one.
    classShipTypes* successor = NewDesign("Raider", raider->designId);
    galaxy->AddShipType(successor);
    EXPECT_EQ(raider->name, "Raider*0");
    EXPECT_EQ(successor->revision, 1);
    EXPECT_NE(successor->designId, raider->designId);
    // The replaced design stays listed, ahead of its successor, so existing pointers to it remain
    // valid.
    EXPECT_EQ(Names(galaxy->shipTypes), (std::vector<std::string>{"Raider*0", "Raider"}));
    classShipTypes* third = NewDesign("Raider", successor->designId);
    galaxy->AddShipType(third);
    EXPECT_EQ(successor->name, "Raider*1");
    EXPECT_EQ(third->revision, 2);
    // Retired revisions carry a suffix, so the plain name leads to the newest one: after two
    // replacements the list holds Raider*0, Raider*1 and Raider.
    EXPECT_EQ(FindShipTypeInList(galaxy->shipTypes, "Raider", false, 0, false), third);
}

TEST_F(GalaxyShipDesignsFixture, TemplatesAreMatchedByIdOrName) {
    classShipTypes* base = NewDesign("Base Hull");
    galaxy->AddShipTemplate(base);
    EXPECT_EQ(base->isTemplate, 1);
    classShipTypes* byId = NewDesign("Base Hull", base->designId);
    galaxy->AddShipTemplate(byId);
    EXPECT_EQ(base->name, "Base Hull_t0");
    EXPECT_EQ(byId->revision, 1);
    // No template has id 999, so the match falls back to the name. That finds byId, which still
    // has the plain name, and retires it as revision 1 with the suffix _t1.
    classShipTypes* byName = NewDesign("Base Hull", 999);
    galaxy->AddShipTemplate(byName);
    EXPECT_EQ(byId->name, "Base Hull_t1");
    EXPECT_EQ(byName->revision, 2);
    EXPECT_EQ(Names(galaxy->shipTemplates), (std::vector<std::string>{"Base Hull_t0", "Base Hull_t1", "Base Hull"}));
}

TEST_F(GalaxyShipDesignsFixture, MiningBaseModulesAreLookedUpByKind) {
    // These kinds have no module name to search for, so they return null without logging. Kind 2
    // does have one, and its absence is logged. The silent kinds must come first, because the log
    // keeps growing through the test.
    for (uint32_t kind : {0u, 5u, 1000u}) {
        EXPECT_EQ(galaxy->GetMiningBaseModule(kind), nullptr);
    }
    EXPECT_FALSE(log.Contains("Cannot find base asteroid field mining base module"));
    EXPECT_EQ(galaxy->GetMiningBaseModule(2), nullptr);
    EXPECT_TRUE(log.Contains("Debug Error:  Cannot find base asteroid field mining base module: MoraleMiningBase00"));
}

TEST_F(GalaxyShipDesignsFixture, AMiningBaseModuleIsLookedUpInTheGalaxyAsked) {
    // A second galaxy holds the module; the global one does not.
    classGalaxy other;
    CAsteroidFieldMiningBaseModule* own =
        other.AddMiningModule("MoraleMiningBase00", "Morale", "", 3, 5, 100, "", "", "Model", "Thumb");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(other.GetMiningBaseModule(2), own);
    EXPECT_EQ(galaxy->GetMiningBaseModule(2), nullptr);
    // The local galaxy is not the fixture's, so the test frees the definitions it added itself.
    other.FreeDefinitionLists();
}

TEST_F(GalaxyShipDesignsFixture, WondersAndTradeGoodsAreIndexedByKind) {
    // Only the address is compared; the planet itself is never read.
    static char planetStorage[16];
    auto* planet = reinterpret_cast<classPlanet*>(planetStorage);
    galaxy->planetCount = 10;
    // The index is found by comparing addresses in the planet table. Slot 6 lies below the planet
    // count of 10, so the wonder is recorded with planet index 6.
    galaxy->planets[6] = planet;
    FakeDesignImprovement forge;
    forge.planet = planet;
    galaxy->IndexTradeGood(&forge);
    EXPECT_TRUE(galaxy->takenTradeGoods.empty()) << "a wonder is no trade good";
    galaxy->IndexGalacticAchievement(&forge);
    EXPECT_EQ(galaxy->builtWonders, (std::set<int32_t>{40}));
    ASSERT_EQ(galaxy->wondersByName.count("Forge"), 1u);
    EXPECT_EQ(galaxy->wondersByName["Forge"].planetIndex, 6);
    EXPECT_EQ(galaxy->wondersByName["Forge"].column, 4);

    FakeDesignImprovement silk;
    silk.name = "Silk";
    silk.type = 3;
    silk.specialId = 7;
    galaxy->IndexTradeGood(&silk);
    EXPECT_EQ(galaxy->takenTradeGoods, (std::set<int32_t>{7}));
    // The fake silk has a null planet, so the search finds no slot and kMaxPlanets is stored as
    // the mark for none.
    EXPECT_EQ(galaxy->tradeGoodsByName["Silk"].planetIndex, kMaxPlanets) << "no planet in the table";
    galaxy->IndexGalacticAchievement(nullptr);
    // Takes the fake address out again, so that no later code can treat these 16 bytes as a
    // planet.
    galaxy->planets[6] = nullptr;
}

TEST_F(GalaxyShipDesignsFixture, ClearingRemovesEveryShipDefinition) {
    ReadComponents("<XR2Types><Hull Name='Frame'><Size>5</Size></Hull></XR2Types>");
    galaxy->AddShipType(NewDesign("A"));
    galaxy->AddShipTemplate(NewDesign("B"));
    AddShipStyleToGalaxy(*galaxy, new CShipStyle());
    galaxy->ClearShipDefinitions();
    EXPECT_TRUE(GetComponentRegistry().empty());
    EXPECT_EQ(galaxy->shipTypes, nullptr);
    EXPECT_EQ(galaxy->shipTemplates, nullptr);
    EXPECT_TRUE(galaxy->shipStyles.empty());
    EXPECT_TRUE(log.Contains("Debug Message:  Killing ship styles:"));
}

TEST_F(GalaxyShipDesignsFixture, ANewShipIsNamedAfterItsDesignAndDressedInItsOwnersStyle) {
    // Names a style through a property bucket, as its reader expects, and files it in the galaxy.
    // The returned pointer is kept for identity checks against the plan.
    auto makeStyle = [&](const char* name, const char* prefix) {
        CPropertyBucket properties;
        properties.AddProperty("Name", name);
        properties.AddProperty("Prefix", prefix);
        auto* style = new CShipStyle();
        style->ReadProperties(properties);
        AddShipStyleToGalaxy(*galaxy, style);
        return style;
    };
    CShipStyle* mine = makeStyle("Mine", "MI");
    CShipStyle* theirs = makeStyle("Theirs", "TH");
    // The civilization in slot 2 has key 100. Slots select who receives the ship, while keys tell
    // whose design it is, so the two can differ.
    FakeCivilization& owner = PlaceCivilization(2, 100);
    owner.race.shipStyle = mine;
    owner.race.moduleStyle = 1;
    owner.race.raceID = 4;
    FakeCivilization& maker = PlaceCivilization(5, 200);
    maker.race.shipStyle = theirs;
    galaxy->year = 2231;

    classShipTypes scout;
    scout.displayName = "Scout";
    scout.model = "Scout";
    scout.ownerKey = 100;
    ShipCreationPlan plan;
    galaxy->PlanShipCreation(&scout, 2, 7, plan);
    EXPECT_EQ(plan.uniqueKey, "Ship7");
    EXPECT_EQ(plan.name, "Scout 7");
    EXPECT_EQ(plan.creationYear, 2231);
    EXPECT_EQ(plan.style, mine);
    EXPECT_EQ(plan.moduleStyle, 1);
    // The path joins the style's prefix MI, the design's Scout, and R with the owner's race id 4.
    EXPECT_EQ(plan.thumbnail, "./Gfx/Thumbnails/MI_ScoutR4.png");

    struct Case {
        int32_t ownerKey;
        int32_t autoDesigned;
        int32_t userDefined;
        CShipStyle* style;
    };
    // The designer's style wins when the key finds another civilization and the design is either
    // automatic or user defined. With neither flag, or with key 300 that belongs to nobody, the
    // ship wears its owner's style.
    const Case cases[] = {{200, 1, 0, theirs}, {200, 0, 1, theirs}, {200, 0, 0, mine}, {300, 1, 0, mine}};
    for (const Case& c : cases) {
        scout.ownerKey = c.ownerKey;
        scout.autoDesigned = c.autoDesigned;
        scout.userDefined = c.userDefined;
        galaxy->PlanShipCreation(&scout, 2, 8, plan);
        EXPECT_EQ(plan.style, c.style) << c.ownerKey << " " << c.autoDesigned << c.userDefined;
    }
    EXPECT_EQ(plan.thumbnail, "./Gfx/Thumbnails/MI_ScoutR4.png");

    // The plan is reused on purpose: owner, name and style must be reset rather than left over
    // from the last case. The unique key needs just the number, so it is still built.
    galaxy->PlanShipCreation(nullptr, 9, 3, plan);
    EXPECT_EQ(plan.owner, nullptr);
    EXPECT_EQ(plan.name, "");
    EXPECT_EQ(plan.uniqueKey, "Ship3");
    EXPECT_EQ(plan.style, nullptr);
}

TEST_F(GalaxyShipDesignsFixture, RegisteringFromAConfigurationReusesTheVisibleDesign) {
    classShipTypes* scout = NewDesign("Scout");
    galaxy->AddShipType(scout);
    // A null entry is enough to show that reloading empties the list, and it means the clearing
    // must cope with null components.
    scout->components.push_back(nullptr);
    int32_t id = scout->designId;
    EXPECT_EQ(galaxy->RegisterShipTypeFromConfig("Scout", true, true), scout);
    EXPECT_TRUE(scout->components.empty()) << "reloading empties the design";
    EXPECT_EQ(scout->designId, id);
    EXPECT_EQ(scout->name, "Scout");
    EXPECT_TRUE(log.Contains("Found existing ship type with class name: Scout"));

    // This design is on no list, so the test owns it and must delete it.
    std::unique_ptr<classShipTypes> loose(galaxy->RegisterShipTypeFromConfig("Scout", false, false));
    EXPECT_NE(loose.get(), scout);
    EXPECT_EQ(loose->designId, id) << "an unfiled design carries the id of the one it would replace";

    scout->hidden = 1;
    classShipTypes* fresh = galaxy->RegisterShipTypeFromConfig("Scout", true, true);
    EXPECT_NE(fresh, scout) << "hidden designs are not reused";
    // The hidden design keeps its plain name beside the new one, so a name alone can match two
    // entries.
    EXPECT_EQ(Names(galaxy->shipTypes), (std::vector<std::string>{"Scout", "Scout"}));

    classShipTypes* shipTemplate = galaxy->RegisterShipTemplateFromConfig("Hull_t", true, false);
    EXPECT_EQ(shipTemplate->isTemplate, 1);
    EXPECT_EQ(galaxy->RegisterShipTemplateFromConfig("Hull_t", true, false), shipTemplate);
    EXPECT_TRUE(log.Contains("Found existing ship template type with class name: Hull_t"));
}

TEST_F(GalaxyShipDesignsFixture, ThePlayersConfigurationFilesAreNeverDeleted) {
    ReadComponents(R"(<XR2Ships><Hull Name="Frame"><Size>10</Size></Hull>
        <Ship Name="Scout"><UserDefined>1</UserDefined><Model>Scout</Model><Component>Frame</Component></Ship>
        <Ship Name="Liner"><Model>Liner</Model></Ship>
        <ShipTemplate Name="Hull_t"><Model>Hull</Model><Component>Frame</Component></ShipTemplate></XR2Ships>)");
    std::string ships = folder.File("ships");
    std::filesystem::create_directories(ships);
    for (const char* name : {"DE_Scout.shipcfg", "DE_Gone.shipcfg"}) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before registration reads the folder.
        std::ofstream(ships + "/" + name) << "[HULL]\n";
    }
    galaxy->RegisterShipConfigurations(ships, false, "");
    EXPECT_TRUE(std::filesystem::exists(ships + "/DE_Scout.shipcfg"));
    EXPECT_TRUE(std::filesystem::exists(ships + "/DE_Gone.shipcfg"));
    EXPECT_TRUE(log.Contains("DE_Gone.shipcfg belongs to no ship design; it is kept."));
    EXPECT_FALSE(log.Contains("DE_Scout.shipcfg belongs to no ship design"));
    EXPECT_EQ(Names(galaxy->shipTypes), (std::vector<std::string>{"Liner", "Scout"}));
    classShipTypes* scout = FindShipTypeInList(galaxy->shipTypes, "Scout", false, 0, false);
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->components.size(), 1u);
    EXPECT_EQ(scout->model, "Scout");
    EXPECT_EQ(Names(galaxy->shipTemplates), (std::vector<std::string>{"Hull_t"}));
    EXPECT_NE(GetShipConfigRegistry(), nullptr);
    EXPECT_EQ(ShipConfigExists(scout, "DE"), 1) << "the player's own configuration is registered";

    // Loading again rebuilds the same designs in place.
    galaxy->RegisterShipConfigurations(ships, false, "");
    EXPECT_EQ(FindShipTypeInList(galaxy->shipTypes, "Scout", false, 0, false), scout);
    // The count stays at 1 because the design is emptied before it is filled again; appending
    // would give 2.
    EXPECT_EQ(scout->components.size(), 1u);
}

TEST_F(GalaxyShipDesignsFixture, EachDesignAndTemplatePointsToItsDefinitionAndBack) {
    ReadComponents(R"(<XR2Ships><Hull Name="Frame"><Size>10</Size></Hull>
        <Ship Name="Scout"><Model>Scout</Model><Component>Frame</Component></Ship>
        <Ship Name="Liner"><Model>Liner</Model></Ship>
        <ShipTemplate Name="Hull_t"><Model>Hull</Model><Component>Frame</Component></ShipTemplate></XR2Ships>)");
    galaxy->RegisterShipConfigurations(folder.File("ships"), false, "");
    // Two ships and one template make three linked pairs.
    EXPECT_EQ(ExpectDesignsLinkedToTheirDefinitions(*galaxy), 3u);
    CComponentDef* scoutDefinition = FindComponentDef("Scout");
    ASSERT_NE(scoutDefinition, nullptr);
    classShipTypes* scout = scoutDefinition->linkedDesign;
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->isTemplate, 0);
    EXPECT_EQ(FindComponentDef("Hull_t")->linkedDesign->isTemplate, 1);

    // As a load leaves them: definitions and designs read apart, linked by name; a hidden design
    // only when no visible one has the name, and a definition without a design links none.
    for (const char* name : {"Scout", "Liner", "Hull_t"}) {
        // Clears one direction of the links, so the checks below can pass only if linking sets it
        // again.
        FindComponentDef(name)->linkedDesign = nullptr;
    }
    scout->hidden = 1;
    classShipTypes* visible = NewDesign("Scout");
    galaxy->AddShipType(visible);
    classShipTypes* liner = FindShipTypeInList(galaxy->shipTypes, "Liner", true, 0, false);
    ASSERT_NE(liner, nullptr);
    // Off the list, the design belongs to the test, and the pointer below deletes it at the end.
    // Its definition stays registered, which gives the case of a definition without a design.
    liner->RemoveFromList(galaxy->shipTypes);
    std::unique_ptr<classShipTypes> gone(liner);
    galaxy->LinkDesignComponents();
    EXPECT_EQ(scoutDefinition->linkedDesign, visible);
    EXPECT_EQ(visible->designComponent, scoutDefinition);
    EXPECT_EQ(FindComponentDef("Liner")->linkedDesign, nullptr);
    EXPECT_EQ(FindComponentDef("Hull_t")->linkedDesign,
              FindShipTypeInList(galaxy->shipTemplates, "Hull_t", true, 0, true));
    // With the older hidden Scout gone, hiding the remaining one leaves no visible candidate,
    // which forces the fallback.
    scout->RemoveFromList(galaxy->shipTypes);
    std::unique_ptr<classShipTypes> removed(scout);
    visible->hidden = 1;
    galaxy->LinkDesignComponents();
    EXPECT_EQ(scoutDefinition->linkedDesign, visible) << "a hidden design when it is the only one";
}

TEST_F(GalaxyShipDesignsFixture, TheStyleListFindsAddsAndRemovesByName) {
    for (const char* name : {"A", "B"}) {
        CPropertyBucket properties;
        properties.AddProperty("Name", name);
        auto* style = new CShipStyle();
        style->ReadProperties(properties);
        galaxy->AddShipStyle(style);
    }
    EXPECT_EQ(galaxy->FindShipStyle("B"), galaxy->shipStyles[1]);
    EXPECT_EQ(galaxy->FindShipStyle(nullptr), nullptr);
    galaxy->RemoveShipStyle("A");
    ASSERT_EQ(galaxy->shipStyles.size(), 1u);
    EXPECT_EQ(galaxy->shipStyles[0]->GetName(), "B");
    // Removal does not renumber: B keeps index 1 although it now sits at position 0. Do not use a
    // style's index as a position in the vector.
    EXPECT_EQ(galaxy->shipStyles[0]->GetIndex(), 1);
    galaxy->RemoveShipStyle("Nobody");
    galaxy->AddShipStyle(nullptr);
    EXPECT_EQ(galaxy->shipStyles.size(), 1u);

    // Adding a style that is already listed changes nothing (it is neither freed nor listed twice).
    CShipStyle* listed = galaxy->shipStyles[0];
    galaxy->AddShipStyle(listed);
    ASSERT_EQ(galaxy->shipStyles.size(), 1u);
    EXPECT_EQ(galaxy->shipStyles[0], listed);
    EXPECT_EQ(listed->GetName(), "B");
    EXPECT_EQ(listed->GetIndex(), 1);
}
