// Fleets formed on a tile or from a list of ships, the strongest ship on a tile, and the free ship
// of a random design: who may form fleets, which number a fleet takes, which ships join, and that
// a free ship is never one the rules refuse (nor an endless search when none qualifies).
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/MapTestSupport.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/ShipStyle.h"
#include "Ships/Fleet.h"

#include <set>
#include <string>

namespace {

constexpr int32_t kOwner = 2;
constexpr int32_t kOther = 3;
constexpr int32_t kLogistics = 28;

class GalaxyFleetFormationTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        for (int32_t slot : {kOwner, kOther}) {
            auto* civ = new classCivilization(slot);
            civ->slotIndex = slot;
            civ->name = "Zeriru" + std::to_string(slot);
            civ->displayName = civ->name;
            civ->shortEmpireName = civ->name;
            civ->SetAssignedAbility(kLogistics, 10);
            civ->RecalcAllAbilities();
            galaxy->civs[static_cast<size_t>(slot)] = civ;
        }
        galaxy->year = 2231;
    }

    void TearDown() override {
        // Fleets the galaxy made are its own; the test's ships leave the map before it is emptied.
        MapTest::TearDown();
    }

    std::vector<CFleet*> FleetsOfGalaxy() const {
        std::vector<CFleet*> fleets;
        for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            auto* ship = static_cast<classStarShip*>(node);
            if (ship->IsFleet() && !ship->IsDestroyed()) {
                fleets.push_back(static_cast<CFleet*>(ship));
            }
        }
        return fleets;
    }

    // The owner's ship style, whose configuration of the model "M1" the interface holds.
    void GiveOwnerAStyle() {
        hooks.cachedShipConfigs.push_back("ZE_M1.shipcfg");
        auto* style = new CShipStyle();
        CPropertyBucket properties;
        properties.AddProperty("Name", "Zeriru Style");
        properties.AddProperty("Prefix", "ZE");
        style->ReadProperties(properties);
        AddShipStyleToGalaxy(*galaxy, style);
        galaxy->civs[kOwner]->shipStyle = style;
    }

    // A design of the owner's in the galaxy's list (ids follow the order of adding).
    classShipTypes* AddGalaxyDesign(const std::string& name, int32_t cost, uint32_t abilities) {
        auto* design = new classShipTypes();
        design->name = name;
        design->model = "M1";
        design->ownerKey = static_cast<int32_t>(galaxy->civs[kOwner]->GetNameHash());
        design->currentStats.cost = cost;
        design->currentStats.abilityFlags = abilities;
        design->currentStats.hitPoints = 10;
        galaxy->AddShipType(design);
        return design;
    }
};

} // namespace

TEST_F(GalaxyFleetFormationTest, ACivilizationWithoutLogisticsNeverFormsAFleet) {
    galaxy->civs[kOwner]->SetAssignedAbility(kLogistics, 0);
    galaxy->civs[kOwner]->RecalcAllAbilities();
    classStarShip* first = AddShip(kOwner, 20, 20, 3);
    classStarShip* second = AddShip(kOwner, 20, 20, 4);
    EXPECT_EQ(galaxy->CreateFleet(TileCentre(20, 20), kOwner, -1), nullptr);
    EXPECT_EQ(galaxy->FormFleetAtTile(20, 20, kOwner, -1), nullptr);
    EXPECT_EQ(galaxy->FormFleetFromShips(20, 20, {first, second}, kOwner), nullptr);
    EXPECT_TRUE(FleetsOfGalaxy().empty());
    EXPECT_EQ(first->nFleetID, -1);
    EXPECT_TRUE(first->IsActive());
    // No civilization in the slot, and slots beyond the observed one, form nothing either.
    EXPECT_EQ(galaxy->CreateFleet(TileCentre(20, 20), 7, -1), nullptr);
    EXPECT_EQ(galaxy->CreateFleet(TileCentre(20, 20), 40, -1), nullptr);
}

// Fleets are numbered apart from ships: building ships moves no fleet number, and a fleet's id
// is the next ship id.
TEST_F(GalaxyFleetFormationTest, FleetNumbersCountFleetsWhileTheirIdsAreShipIds) {
    galaxy->fleetCounters[0] = 0;
    galaxy->nextShipId = 40;
    for (int32_t i = 0; i < 3; ++i) {
        classStarShip* built = galaxy->CreateShip(nullptr, kOwner, nullptr);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetId(), 40 + i);
    }
    EXPECT_EQ(galaxy->fleetCounters[0], 0) << "ships take no fleet number";
    CFleet* fleet = galaxy->CreateFleet(TileCentre(30, 30), kOwner, -1);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->nFleetID, 0);
    EXPECT_EQ(fleet->GetId(), 43);
    EXPECT_EQ(fleet->GetUniqueKey(), "Fleet0");
    EXPECT_EQ(fleet->GetName().substr(fleet->GetName().size() - 2), " 0");
    EXPECT_EQ(galaxy->fleetCounters[0], 1);
    EXPECT_EQ(galaxy->nextShipId, 44);
}

TEST_F(GalaxyFleetFormationTest, FormingAtATileGathersTheOwnersShipsUnderTheNextNumber) {
    galaxy->fleetCounters[0] = 7;
    classStarShip* first = AddShip(kOwner, 20, 20, 3);
    classStarShip* second = AddShip(kOwner, 20, 20, 4);
    classStarShip* foreign = AddShip(kOther, 20, 20, 9);
    classStarShip* elsewhere = AddShip(kOwner, 21, 20, 2);

    // A number no fleet on the tile has gives the next number, not the one asked for.
    CFleet* fleet = galaxy->FormFleetAtTile(20, 20, kOwner, 42);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->nFleetID, 7);
    EXPECT_EQ(galaxy->fleetCounters[0], 8);
    EXPECT_EQ(fleet->GetOwner(), kOwner);
    EXPECT_EQ(fleet->GetUniqueKey(), "Fleet7");
    EXPECT_EQ(fleet->GetName().rfind("Zeriru2 ", 0), 0u) << fleet->GetName();
    EXPECT_EQ(fleet->GetName().substr(fleet->GetName().size() - 2), " 7");
    EXPECT_EQ(fleet->nCreationYear, 2231);
    EXPECT_EQ(fleet->GetTileX(), 20);
    EXPECT_EQ(fleet->GetTileY(), 20);
    EXPECT_EQ(std::set<classStarShip*>(fleet->GetMembers().begin(), fleet->GetMembers().end()),
              (std::set<classStarShip*>{first, second}));
    EXPECT_EQ(foreign->nFleetID, -1);
    EXPECT_EQ(elsewhere->nFleetID, -1);

    // Asking again with the fleet's own number on its tile finds that fleet.
    classStarShip* late = AddShip(kOwner, 20, 20, 1);
    EXPECT_EQ(galaxy->CreateFleet(TileCentre(20, 20), kOwner, 7), fleet);
    EXPECT_EQ(galaxy->FormFleetAtTile(20, 20, kOwner, 7), fleet);
    EXPECT_EQ(late->nFleetID, 7);
    EXPECT_EQ(FleetsOfGalaxy().size(), 1u);

    // A tile without the owner's ships forms nothing.
    EXPECT_EQ(galaxy->FormFleetAtTile(25, 25, kOwner, -1), nullptr);
}

TEST_F(GalaxyFleetFormationTest, FormingFromAListMergesFleetsAndDropsAnEmptyOne) {
    classStarShip* a = AddShip(kOwner, 20, 20, 3);
    classStarShip* b = AddShip(kOwner, 20, 20, 4);
    classStarShip* c = AddShip(kOwner, 20, 20, 5);
    classStarShip* foreign = AddShip(kOther, 20, 20, 6);
    CFleet* existing = galaxy->FormFleetFromShips(20, 20, {a}, kOwner);
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(existing->GetMemberCount(), 1u);

    // The list's fleet takes the other listed ships of its owner; a foreign ship stays out.
    CFleet* fleet = galaxy->FormFleetFromShips(20, 20, {b, existing, c, foreign}, kOwner);
    EXPECT_EQ(fleet, existing);
    EXPECT_EQ(fleet->GetMemberCount(), 3u);
    EXPECT_EQ(foreign->nFleetID, -1);

    // Ships that cannot join (here: in a battle) leave a new fleet empty: it is destroyed at once.
    classStarShip* fighting = AddShip(kOwner, 22, 22, 2);
    fighting->pBattle = 1;
    EXPECT_EQ(galaxy->FormFleetFromShips(22, 22, {fighting}, kOwner), nullptr);
    EXPECT_EQ(FleetsOfGalaxy().size(), 1u);
    EXPECT_EQ(galaxy->FormFleetFromShips(22, 22, {}, kOwner), nullptr);
}

TEST_F(GalaxyFleetFormationTest, TheStrongestShipOnATileSkipsStarbasesAndTheExcludedOwner) {
    EXPECT_EQ(galaxy->FindStrongestShipAt(20, 20, -1), nullptr);
    classStarShip* weak = AddShip(kOwner, 20, 20, 2);
    classStarShip* strong = AddShip(kOwner, 20, 20, 8);
    classStarShip* tie = AddShip(kOther, 20, 20, 8);
    classStarShip* starbase = AddShip(kOther, 20, 20, 50);
    starbase->nAbilities |= kShipAbilityStarbase;
    AddShip(kOther, 21, 20, 90);
    ASSERT_GT(strong->GetPowerRating(), weak->GetPowerRating());
    ASSERT_EQ(strong->GetPowerRating(), tie->GetPowerRating());
    EXPECT_EQ(galaxy->FindStrongestShipAt(20, 20, -1), strong) << "the first of equals";
    EXPECT_EQ(galaxy->FindStrongestShipAt(20, 20, kOwner), tie);
    EXPECT_EQ(galaxy->FindStrongestShipAt(20, 20, kOther), strong);
    strong->SetActive(0);
    EXPECT_EQ(galaxy->FindStrongestShipAt(20, 20, kOther), weak);
}

TEST_F(GalaxyFleetFormationTest, AFreeShipIsACheapWarshipOrNothing) {
    // Without designs there is nothing to draw from.
    EXPECT_EQ(galaxy->GrantRandomShip(kOwner), nullptr);
    GiveOwnerAStyle();

    AddGalaxyDesign("Costly", 121, kShipAbilityAttack);
    AddGalaxyDesign("Colonist", 10, kShipAbilityColony);
    AddGalaxyDesign("Bomber", 10, kShipAbilityBombard);
    AddGalaxyDesign("Base", 10, kShipAbilityStarbase);
    classShipTypes* hidden = AddGalaxyDesign("Secret", 10, kShipAbilityAttack);
    hidden->hidden = 1;
    classShipTypes* foreign = AddGalaxyDesign("Foreign", 10, kShipAbilityAttack);
    foreign->ownerKey = static_cast<int32_t>(galaxy->civs[kOther]->GetNameHash());
    // Every design is refused: the draw ends instead of going on forever.
    SeedRuntimeRandom(5);
    EXPECT_EQ(galaxy->GrantRandomShip(kOwner), nullptr);
    EXPECT_EQ(galaxy->GrantRandomShip(40), nullptr);

    AddGalaxyDesign("Corvette", 120, kShipAbilityAttack);
    std::set<std::string> given;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRuntimeRandom(seed);
        classStarShip* ship = galaxy->GrantRandomShip(kOwner);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->GetOwner(), kOwner);
        ASSERT_NE(ship->pShipType, nullptr);
        given.insert(ship->pShipType->name);
    }
    EXPECT_EQ(given, (std::set<std::string>{"Corvette"}));
}
