// The starbase ability summary: nonzero abilities sorted by name, the Mining line of a mining
// starbase even at zero, and on a resource what the resource's kind feeds; nothing without a record.
#include "ShipScreensTestSupport.h"

#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Rules/StarbaseModule.h"
#include "Screens/Ships/StarbaseAbilityText.h"

namespace {

// Checks the ability summary as one whole string. The helpers fill in module and starbase records
// by hand on the base fixture's galaxy; a test then fits modules or attaches a resource and reads
// the text again. Modules have to exist before Starbase() is called, because the starbase record
// is created from the galaxy's module count at that moment.
class StarbaseAbilityTextTest : public ShipScreenTest {
protected:
    classStarbaseModule* Module(const char* name, const char* ability, int32_t value) {
        classStarbaseModule* module = galaxy->FindOrCreateStarbaseModule(name);
        module->szName = name;
        module->szAbility = ability;
        module->nAbility = FindStarbaseAbility(ability);
        module->nAbilityValue = value;
        module->nModuleType = kModuleTypeGeneral;
        return module;
    }
    classStarShip* Starbase(int32_t type) {
        classStarShip* base = AddShip(0, 4, 4, Design("Base", {Component(kComponentHull, "Hull", {})}), "Base");
        base->nAbilities |= kShipAbilityStarbase;
        // The flag alone is not enough: the abilities are kept in this record, and a ship without
        // one gives an empty text.
        base->pStarbase = std::make_unique<classStarbase>(galaxy->starbaseModuleCount);
        base->pStarbase->nType = type;
        base->pStarbase->SetOwner(0);
        return base;
    }
    static std::string Line(const char* key, const char* value) {
        return std::string(GameString("StarbaseAbilities", key)) + ": " + value + "\n";
    }
};

TEST_F(StarbaseAbilityTextTest, NonzeroAbilitiesAreListedByKey) {
    Module("Placeholder", "Trade", 0);
    classStarbaseModule* trade = Module("Exchange", "Trade", 3);
    classStarbaseModule* assist = Module("Targeting", "AttackAssist", 2);
    classStarShip* base = Starbase(kStarbaseEconomic);
    EXPECT_EQ(DescribeStarbaseAbilities(base), "");
    base->pStarbase->AddModule(trade);
    base->pStarbase->AddModule(assist);
    // Trade was fitted first but comes second, so the order follows the keys and not the order of
    // fitting.
    EXPECT_EQ(DescribeStarbaseAbilities(base), Line("AttackAssist", "+2") + Line("Trade", "+3"));
    classStarShip* plain = AddShip(0, 5, 5, nullptr, "Plain");
    EXPECT_EQ(DescribeStarbaseAbilities(plain), "");
    EXPECT_EQ(DescribeStarbaseAbilities(nullptr), "");
}

TEST_F(StarbaseAbilityTextTest, AMiningStarbaseAlwaysShowsMiningAndItsResource) {
    classStarShip* base = Starbase(kStarbaseMining);
    EXPECT_EQ(DescribeStarbaseAbilities(base), Line("Mining", "+0"));
    classResourceType type("Crystals", 1);
    type.title = "Star Crystals";
    type.type = 1;
    classResource resource;
    resource.SetResourceType(&type);
    base->pStarbase->pResource = &resource;
    // No module is fitted, so the whole +5 comes from the attached resource, where the same
    // starbase showed +0 before.
    EXPECT_EQ(DescribeStarbaseAbilities(base), std::string(GameString("StarbaseAbilities", "Mining")) + " (" +
                                                   GameString("Abilities", "Ability9") + "): +5\n");
    // The resource is a local variable, so the starbase must let go of it before the test body
    // ends.
    base->pStarbase->pResource = nullptr;
}

} // namespace
