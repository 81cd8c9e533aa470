// The text of what a technology grants and unlocks.
#include "Galaxy/Galaxy.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Rules/MiningBaseModule.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "TestSupport/ShipRulesTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Builds on ShipRulesFixture for the galaxy and adds only what the unlock text reads: section
// titles, two ability names and one technology. Each test then attaches modules, designs or a
// player to that technology before asking for the text.
class TechUnlockTextTest : public ShipRulesFixture {
protected:
    void SetUp() override {
        ShipRulesFixture::SetUp();
        StringTable& strings = GameStrings();
        for (const char* key :
             {"Ability", "Modules", "NewShips", "NewImprovements", "NewShipComponents", "NewTechs", "NewTactics",
              "NewAsteroidFieldMiningBaseModules", "OtherTechsReq", "NeedsMiniturization"}) {
            // Each title is its own key in brackets, so an expected text shows exactly which key
            // every heading was looked up under.
            strings.SetString("ResearchScrStrings", key, (std::string("[") + key + "]").c_str());
        }
        strings.SetString("Abilities", "Ability3", "Speed");
        strings.SetString("Abilities", "Ability31", "Heavy worlds");
        tech = galaxy->FindOrAddTech("Fusion");
        tech->displayName = "Fusion Drives";
        // Requirements reach the technology in two ways: starbase modules and ship designs name
        // this id 4, while the mining module names "Fusion".
        tech->id = 4;
    }
    classTech* tech = nullptr;
};
} // namespace

TEST_F(TechUnlockTextTest, AbilitiesAndModulesWithoutATreeToLookFurther) {
    // Starts non-empty to show that the call replaces the text instead of appending to it.
    std::string text = "old";
    galaxy->BuildTechUnlockText(text, tech);
    EXPECT_EQ(text, "") << "a technology that grants and unlocks nothing";

    tech->abilities[3] = 5;
    // The same stored 5 is shown per ability: ability 3 reads +5, ability 31 reads +250%.
    tech->abilities[31] = 5;
    classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule("Shipyard");
    module->szName = "Orbital Shipyard";
    module->AddTechRequirementID(4);
    galaxy->AddMiningModule("Drill", "Deep Drill", "", 2, 1, 1, "Fusion", "", "", "");
    galaxy->BuildTechUnlockText(text, tech);
    EXPECT_EQ(text, "[Ability]\nSpeed: +5\nHeavy worlds: +250%\n\n[Modules]\nOrbital Shipyard\n")
        << "the player has no tree: the sections after the modules are left out";

    FakeCivilization& player = PlaceCivilization(0);
    g_currentPlayer = 0;
    // Nothing else about the technology changes here, so the tree alone lets the mining module,
    // added before the first text, appear.
    player.hasTree = true;
    galaxy->BuildTechUnlockText(text, tech);
    EXPECT_EQ(text, "[Ability]\nSpeed: +5\nHeavy worlds: +250%\n\n[Modules]\nOrbital Shipyard\n\n"
                    "[NewAsteroidFieldMiningBaseModules]\nDeep Drill\n");
}

TEST_F(TechUnlockTextTest, NewShipsAreOnlyTheDesignsThePlayerMayBuild) {
    // The player's style has a configuration for the design's model: the design is available to it.
    hooks.cachedShipConfigs.push_back("DE_M1.shipcfg");
    auto* style = new CShipStyle();
    CPropertyBucket properties;
    properties.AddProperty("Name", "Dividez Empire Style");
    // The prefix DE and the design's model M1 together match the cached DE_M1.shipcfg; changing
    // one alone would leave the design without its configuration.
    properties.AddProperty("Prefix", "DE");
    style->ReadProperties(properties);
    AddShipStyleToGalaxy(*galaxy, style);
    FakeCivilization& player = PlaceCivilization(0, 5);
    player.race.shipStyle = style;
    player.hasTree = true;
    g_currentPlayer = 0;
    auto* paladin = new classShipTypes();
    paladin->name = "Paladin";
    paladin->displayName = "Paladin";
    paladin->model = "M1";
    // The same 5 that was given to PlaceCivilization, which ties the design to this player.
    paladin->ownerKey = 5;
    paladin->requiredTechs = {4};
    paladin->currentStats.goodOnly = 1;
    galaxy->AddShipType(paladin);

    const struct {
        int32_t alignment;
        const char* text;
    } cases[] = {
        {kAlignmentGood, "[NewShips]\nPaladin\n"},
        {kAlignmentNeutral, ""},
        {kAlignmentEvil, ""},
    };
    // Only the alignment changes between rounds, and where the design is barred its heading goes
    // too, leaving an empty text.
    for (const auto& c : cases) {
        player.alignment = c.alignment;
        std::string text;
        galaxy->BuildTechUnlockText(text, tech);
        EXPECT_EQ(text, c.text) << "a design for good civilizations only, alignment " << c.alignment;
    }
}
