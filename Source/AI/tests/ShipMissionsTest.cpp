// The mission pass of the computer players: where idle ships go home, where a Dividez colony ship
// may settle, and how a guard takes up the chase of a transport it intercepts.
#include "AITestSupport.h"

#include "Galaxy/ZocMap.h"

namespace {

class ShipMissionsTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        galaxy->disableRangeRules = 1;
    }
    // A ship of the owner whose hit points are gone: the mission pass passes it by.
    classStarShip& Wreck(int32_t owner) {
        classStarShip& ship = Ship(owner, 0);
        ship.nHitPoints = 0;
        return ship;
    }
    // A planet nobody owns, explored by the slot, at the tile.
    classPlanet& FreePlanetAt(int32_t id, int32_t explorer, int32_t column, int32_t row) {
        classPlanet& planet = ColonyAt(id, -1, column, row);
        planet.SetColonised(0);
        planet.SetType(1);
        planet.SetQuality(5);
        planet.SetExploredBy(explorer, 1);
        delete galaxy->colonies[static_cast<size_t>(id)];
        galaxy->colonies[static_cast<size_t>(id)] = nullptr;
        return planet;
    }
};

// An explorer with nothing left to explore goes home: to the own colony nearest as the crow flies
// whose orbit has room, which becomes its target planet.
TEST_F(ShipMissionsTest, AnIdleExplorerHeadsForTheNearestColonyWithRoomInOrbit) {
    auto& civ = AICiv(1);
    classPlanet& diagonal = ColonyAt(3, 1, 15, 15); // 5 tiles, 707 world units away
    classPlanet& straight = ColonyAt(4, 1, 16, 10); // 6 tiles, 600 world units away
    classStarShip& explorer = ShipAt(1, 0, 10, 10, 0);
    explorer.nHitPoints = 10;
    explorer.SetAIAssignment(14);
    civ.ExecuteShipMissions();
    EXPECT_EQ(explorer.pTargetPlanet, &straight) << "the nearest by world distance";
    EXPECT_TRUE(explorer.HasOrders());

    // With the nearer colony's orbit full the explorer heads for the other one.
    explorer.ClearOrders(1);
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        ASSERT_EQ(straight.AddOrbitingShip(&Wreck(1), slot), 0);
    }
    civ.ExecuteShipMissions();
    EXPECT_EQ(explorer.pTargetPlanet, &diagonal);
    EXPECT_TRUE(explorer.HasOrders());
}

// A Dividez colony ship passes by a planet where another culture outweighs its own more than four
// to one, and settles the next nearest one.
TEST_F(ShipMissionsTest, ADividezColonyShipPassesByAPlanetUnderForeignInfluence) {
    auto& civ = AICiv(1, kPersonalityDividez);
    AICiv(2);
    classPlanet& near = FreePlanetAt(3, 1, 12, 10);
    classPlanet& farther = FreePlanetAt(4, 1, 16, 10);
    CZocMap& zones = GetGlobalSectorMapper()->GetZocMap();
    zones.AddInfluence(12, 10, 1, 1.0f, 2.0f, true);
    zones.AddInfluence(12, 10, 2, 100.0f, 2.0f, true);
    zones.AddInfluence(16, 10, 1, 10.0f, 2.0f, true);
    ASSERT_GT(civ.GetInfluencePressure(10, 12, 0), 4.0f);
    ASSERT_LE(civ.GetInfluencePressure(10, 16, 0), 4.0f);

    classStarShip& colonyShip = ShipAt(1, 0, 10, 10, kShipAbilityColony);
    EXPECT_EQ(civ.OrderColonyShip(&colonyShip), 1);
    EXPECT_EQ(colonyShip.pTargetPlanet, &farther);
    EXPECT_EQ(near.colonyShipsHeading[1], 0);

    // The General's colony ship knows no such test: it takes the nearer one.
    auto& general = AICiv(5);
    near.SetExploredBy(5, 1);
    classStarShip& settler = ShipAt(5, 0, 10, 10, kShipAbilityColony);
    EXPECT_EQ(general.OrderColonyShip(&settler), 1);
    EXPECT_EQ(settler.pTargetPlanet, &near);
}

// A guard in a well-held orbit takes up a transport of an enemy at war that it can reach this turn
// and follows it: the transport is its target ship and its tile the guard's destination.
TEST_F(ShipMissionsTest, AGuardFollowsTheTransportItIntercepts) {
    auto& civ = AICiv(1, kPersonalityGeneral, 70);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    classPlanet& home = ColonyAt(3, 1, 10, 10);
    for (int32_t slot = 1; slot < 4; ++slot) {
        ASSERT_EQ(home.AddOrbitingShip(&Wreck(1), slot), 0);
    }
    classStarShip& guard = ShipAt(1, 4, 10, 10);
    guard.nHitPoints = 10;
    guard.nMovesLeft = 3;
    ASSERT_EQ(home.AddOrbitingShip(&guard, 0), 0);
    guard.SetAIAssignment(11);
    classStarShip& transport = TransportAt(2, 12, 10);
    civ.ExecuteShipMissions();
    EXPECT_EQ(guard.pTargetShip, &transport);
    EXPECT_EQ(transport.anTargetedBy[1], 1);
    EXPECT_EQ(guard.nDestTileX, 12);
    EXPECT_EQ(guard.nDestTileY, 10);
}

} // namespace
