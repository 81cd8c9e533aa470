/*
 * Checks the text of the info cards the galaxy writes for designs, ships, fleets, starbases and
 * improvements, and of the ability lists. The fixture first puts the labels into the string table,
 * so that the expected cards can be written out as literals. The ship tests start from one shared
 * design and change just the fields whose effect they look for. The card functions write into the
 * caller's string, and the tests pin down which calls replace it, which append to it and which
 * leave it alone, because this differs by kind of card and for a null object.
 */
#include "Galaxy/Galaxy.h"

#include "TestSupport/ShipRulesTestSupport.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Rules/InfoCardSources.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <gtest/gtest.h>

namespace {

// An improvement whose description, rule values and ability amount a test can set; the other
// answers are fixed, so the cards below can count on an upkeep of 2 and a cost of 80.
class FakeImprovement : public IImprovementRules {
public:
    std::string description;
    std::map<std::string, int32_t> values;
    int32_t abilityAmount = 0;

    std::string GetInternalName() const override { return "Mine"; }
    // Answers one key from the field and hands back the default for other keys. The default is
    // turned into a std::string, so it must not be null.
    std::string GetText(const char* key, const char* defaultValue) const override {
        return std::string(key) == "S_Description" ? description : defaultValue;
    }
    // A key stored with 0 answers 0, not the default, so a test can tell a value that is set to
    // zero from one that is missing.
    int32_t GetIntValue(const char* key, int32_t defaultValue) const override {
        auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    int32_t GetMaintenance() const override { return 2; }
    int32_t GetCost() const override { return 80; }
    int32_t GetType() const override { return 0; }
    int32_t GetSpecialId() const override { return -1; }
    int32_t GetAbilityAmount() const override { return abilityAmount; }
    classPlanet* GetPlanet() const override { return nullptr; }
    int32_t GetTileColumn() const override { return 0; }
    int32_t GetTileRow() const override { return 0; }
};

class GalaxyInfoTextsFixture : public ShipRulesFixture {
protected:
    // The base set-up runs first, then the labels are stored; a card built before this would not
    // have them.
    void SetUp() override {
        ShipRulesFixture::SetUp();
        StringTable& strings = GameStrings();
        // Each row is section, key, text. Several texts differ from their keys on purpose:
        // "Maintenance" reads "Upkeep", so a card that printed the key would fail.
        const char* texts[][3] = {
            {"GameScrStrings", "string_cost", "Cost"},
            {"GameScrStrings", "Maintenance", "Upkeep"},
            {"GameScrStrings", "string_TotalAttack", "Attack"},
            {"GameScrStrings", "string_TotalDefense", "Defense"},
            {"GameScrStrings", "string_Attack", "Attack"},
            {"GameScrStrings", "string_Defense", "Defense"},
            {"GameScrStrings", "string_Hitpoints", "Hit Points"},
            {"GameScrStrings", "string_Speed", "Speed"},
            {"GameScrStrings", "Range", "Range"},
            {"GameScrStrings", "Sensor", "Sensors"},
            {"GameScrStrings", "Logistics", "Logistics"},
            {"ShipStr", "ParsecAbbreviation", "pc"},
            {"StarportWnd", "ParsecsAbbreviation", "pcs"},
            {"Abilities", "ShipAbilityColonize", "Colonize"},
            {"Abilities", "ShipAbilityAttack", "Attack"},
            {"Abilities", "ShipAbilitySurvey", "Survey"},
            {"Abilities", "ShipAbilityDriver", "Driver"},
            {"Abilities", "ShipAbilityFleet", "Fleet"},
            {"Abilities", "ShipAbilityDockShips", "Docking"},
            {"Abilities", "Ability8", "Research"},
            {"GalaxySetup", "bc", "bc"},
            {"Improvements", "MaintenanceLabel", "Upkeep:"},
            {"Improvements", "CostLabel", "Cost:"},
            {"Improvements", "IndustryLabel", "Industry:"},
            {"Improvements", "ResearchBonusLabel", "Research bonus:"},
            {"Improvements", "MoraleBonusLabel", "Morale bonus:"},
            {"PlanetWnd", "ManufacturingUnit", "mp"},
            {"PlanetWnd", "Percent", "%"},
            {"StarbaseAbilities", "RepairAssist", "Repair"},
            {"StarbaseAbilities", "SpeedAssist", "Speed"},
            {"StarbaseAbilities", "Mining", "Mining"},
            {"StarbaseAbilities", "StarbaseSensors", "Sensors"},
        };
        for (const auto& text : texts) {
            strings.SetString(text[0], text[1], text[2]);
        }
    }

    // Each call makes a new design that the test owns. It must outlive the ships built on it,
    // which is why the tests declare it before them.
    static std::unique_ptr<classShipTypes> Design() {
        auto design = std::make_unique<classShipTypes>();
        design->displayName = "Pathfinder";
        ShipDesignStats& stats = design->currentStats;
        stats.cost = 100;
        stats.maintenance = 3;
        // The components add up to 3.5, while the cards show the whole number 3.
        stats.attack = CVec3(2.5f, 1.0f, 0.0f);
        stats.defense = CVec3(1.0f, 0.0f, 0.0f);
        stats.hitPoints = 24;
        stats.speed = 4;
        stats.range = 45;
        stats.sensorRange = 2;
        // The order written here means nothing in a bit mask; the card lists Colonize, Attack,
        // Survey.
        stats.abilityFlags = ShipAbility::Survey | ShipAbility::Attack | ShipAbility::Colonize;
        design->rangeComponentCount = 1;
        design->logistics = 2;
        return design;
    }
};

} // namespace

TEST_F(GalaxyInfoTextsFixture, ADesignCardListsItsStatsAndAbilities) {
    auto design = Design();
    // The old content must vanish, which shows that a design card replaces the string instead of
    // appending to it.
    std::string text = "old";
    galaxy->DesignInfoText(text, design.get());
    // Two lines are not the raw fields: a maintenance of 3 appears as 7, and a range of 45 as
    // 3.0pc.
    EXPECT_EQ(text, "Pathfinder\n\n"
                    "Cost         100\n"
                    "Upkeep       7\n"
                    "Attack       3\n"
                    "Defense      1\n"
                    "Hit Points   24\n"
                    "Speed        4\n"
                    "Range        3.0pc\n"
                    "Sensors      2\n"
                    "Logistics    2\n"
                    "Colonize\nAttack\nSurvey\n");
    // A null design empties the string, unlike a null improvement or a null object further down,
    // which leave it as it was.
    galaxy->DesignInfoText(text, nullptr);
    EXPECT_EQ(text, "");
}

TEST_F(GalaxyInfoTextsFixture, TheDriverLineEndsTheAbilityList) {
    auto design = Design();
    // Colonize is the one flag set, so the driver line can come only from the strength, not from
    // an ability bit. Its unit is "pcs", while the range line uses "pc".
    design->currentStats.driverStrength = 3;
    design->currentStats.abilityFlags = ShipAbility::Colonize;
    std::string text;
    galaxy->DesignAbilityText(text, design.get());
    EXPECT_EQ(text, "Colonize\nDriver +3 pcs\n");

    classStarShip ship(design.get());
    // Assigning the flags drops the design's Colonize from the ship, and it is missing from the
    // list below. Docking comes out before Fleet although it is named second here.
    ship.nAbilities = ShipAbility::Fleet | ShipAbility::Docking;
    galaxy->ShipAbilityText(text, &ship);
    EXPECT_EQ(text, "Docking\nFleet\nDriver +3 pcs\n") << "the ship's own flags, its design's driver";
    galaxy->ShipAbilityText(text, nullptr);
    EXPECT_EQ(text, "");
}

// The cards of real ships: the numbers are the ship's own (its design's attack raised by the
// owner's bonuses, its maximum hit points, its supply range and sensors).
// One line per ability the starbase's modules give, in the order of the abilities' names; a mining
// starbase lists its mining value even at 0.
TEST_F(GalaxyInfoTextsFixture, StarbaseAbilityLinesInNameOrder) {
    auto design = Design();
    classStarShip starbase(design.get());
    // The flag alone is not enough: pStarbase is still null, so neither call may add a line to the
    // kept text.
    starbase.nAbilities |= ShipAbility::Starbase;
    std::string text = "kept\n";
    galaxy->BuildStarbaseAbilityText(text, &starbase);
    galaxy->BuildStarbaseAbilityText(text, nullptr);
    EXPECT_EQ(text, "kept\n") << "nothing without a starbase record";

    starbase.pStarbase = std::make_unique<classStarbase>(0);
    // Speed is set before Repair but printed after it, so the order of assignment has no
    // influence. The -1 is printed too: a value is left out for being 0, not for being negative.
    starbase.pStarbase->anAbilityValues[kStarbaseAbilitySpeedAssist] = 2;
    starbase.pStarbase->anAbilityValues[kStarbaseAbilityRepairAssist] = 3;
    starbase.pStarbase->anAbilityValues[kStarbaseAbilitySensors] = -1;
    text.clear();
    galaxy->BuildStarbaseAbilityText(text, &starbase);
    EXPECT_EQ(text, "Repair: +3\nSpeed: +2\nSensors: -1\n") << "RepairAssist, SpeedAssist, StarbaseSensors";

    starbase.pStarbase->anAbilityValues = {};
    text.clear();
    galaxy->BuildStarbaseAbilityText(text, &starbase);
    EXPECT_EQ(text, "");
    // The string is still empty from the check above, so the mining line stands alone. The values
    // are all 0 here; the type by itself brings the line out.
    starbase.pStarbase->nType = kStarbaseMining;
    galaxy->BuildStarbaseAbilityText(text, &starbase);
    EXPECT_EQ(text, "Mining: +0\n") << "without a mined resource the value is not raised";
}

TEST_F(GalaxyInfoTextsFixture, FleetCardsAppendAndStarbaseCardsAreShort) {
    auto design = Design();
    classStarShip fleet(design.get());
    fleet.SetName("Home Fleet");
    // Assigned, not added, so that the design's three abilities do not show up on the fleet's
    // card.
    fleet.nAbilities = ShipAbility::Fleet;
    // Differs from the design's speed of 4; the card's 3 proves that the ship's own moves are
    // shown.
    fleet.nTotalMoves = 3;
    std::string text = "Heading\n";
    galaxy->ObjectInfoText(text, &fleet);
    // The heading survives and the fleet's name is not printed: a fleet card continues a text the
    // caller has begun. It also has no logistics line.
    EXPECT_EQ(text, "Heading\n"
                    "Cost         100\n"
                    "Upkeep       7\n"
                    "Attack       3\n"
                    "Defense      1\n"
                    "Hit Points   24\n"
                    "Speed        3\n"
                    "Range        3.0pc\n"
                    "Sensors      2\n"
                    "Fleet\n");
    // Called directly with null, the fleet card clears the string, whereas ObjectInfoText with
    // null returns without touching it.
    galaxy->FleetInfoText(text, nullptr);
    EXPECT_EQ(text, "");

    classStarShip starbase(design.get());
    starbase.SetName("Outpost 3");
    starbase.nAbilities |= ShipAbility::Starbase;
    starbase.pStarbase = std::make_unique<classStarbase>(0);
    // The upkeep is worked out again once the starbase flag and record are in place; the expected
    // 0 depends on both being set first.
    starbase.CalcMaintenance();
    galaxy->ObjectInfoText(text, &starbase);
    // The design's abilities are still in the flags, yet the card ends after the sensors and has
    // no speed or range line.
    EXPECT_EQ(text, "Outpost 3\n\n"
                    "Cost         100\n"
                    "Upkeep       0\n"
                    "Attack       3\n"
                    "Defense      1\n"
                    "Hit Points   24\n"
                    "Sensors      2\n")
        << "a starbase that cannot move costs no upkeep";

    classStarShip ship(design.get());
    galaxy->ObjectInfoText(text, &ship);
    // Finding the name at position 0 means the starbase card was replaced, not extended. The ship
    // was given no name here, and its card opens with the design's display name.
    EXPECT_EQ(text.rfind("Pathfinder\n\n", 0), 0u);
    // A ship made without a design gets no card; one check covers this call and the null one,
    // since a change by either would show.
    classStarShip bare;
    text = "unchanged";
    galaxy->ObjectInfoText(text, &bare);
    galaxy->ObjectInfoText(text, nullptr);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(GalaxyInfoTextsFixture, ImprovementCardsListOnlyTheValuesThatAreSet) {
    FakeImprovement mine;
    // The research bonus of 0 must give no line while the morale of -5 must, so the test is for
    // zero and not for sign. AbilityType 8 selects the label "Ability8", and its amount comes from
    // GetAbilityAmount.
    mine.values = {{"Industry", 4}, {"ResearchBonus", 0}, {"MoraleBonus", -5}, {"AbilityType", 8}};
    mine.abilityAmount = 10;
    std::string text = "old";
    galaxy->ImprovementInfoText(text, &mine);
    EXPECT_EQ(text, "Upkeep: 2 bc\n"
                    "Cost: 80 bc\n"
                    "Industry: 4 mp\n"
                    "Morale bonus: -5 %\n"
                    "Research: 10 %\n");
    // A description goes on top, followed by a blank line; without one, as above, the card starts
    // straight with the upkeep.
    mine.description = "Digs deep.";
    mine.values.clear();
    mine.abilityAmount = 0;
    galaxy->ImprovementInfoText(text, &mine);
    EXPECT_EQ(text, "Digs deep.\n\nUpkeep: 2 bc\nCost: 80 bc\n");
    galaxy->ImprovementInfoText(text, nullptr);
    EXPECT_EQ(text, "Digs deep.\n\nUpkeep: 2 bc\nCost: 80 bc\n");
}
