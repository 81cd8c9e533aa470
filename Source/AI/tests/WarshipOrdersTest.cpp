// Orders of armed ships with the attack assignment, the hunt in the own sector and the enemy
// planet nearest the own territory.
#include "AITestSupport.h"

#include "AI/AIPlanningSupport.h"
#include "Galaxy/RallyPoint.h"

namespace {

class WarshipOrdersTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        galaxy->disableRangeRules = 1;
    }
};

// The cheap tests come first: a troop carrier turns invader, a ship at a third of its hit points
// keeps fighting while one below goes home, and a dull or minor civilization's ship keeps a
// living target at war.
TEST_F(WarshipOrdersTest, EarlyStepsDecideBeforeAnySearch) {
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    civ.civType = ai::kCategoryMajor;
    ColonyAt(3, 1, 2, 2);

    classStarShip& carrier = ShipAt(1, 4, 5, 5, kShipAbilityAttack | kShipAbilityTroops);
    carrier.SetAIAssignment(3);
    EXPECT_EQ(civ.OrderWarship(&carrier), 0);
    EXPECT_EQ(carrier.nAIAssignment, 1);

    classStarShip& ship = ShipAt(1, 4, 5, 6);
    ship.nBaseHitPoints = 30;
    ship.nHitPoints = 30;
    ASSERT_EQ(ship.CalcMaxHitPoints(), 30);
    classStarShip& target = ShipAt(2, 1, 7, 6);
    ship.pTargetShip = &target;
    ship.nDamage = 21;
    ship.nHitPoints = 9;
    EXPECT_EQ(civ.OrderAttackForce(&ship), 0);
    EXPECT_TRUE(ship.HasOrders()) << "one below a third: home for repairs";

    ship.ClearOrders(1);
    ship.nDamage = 20;
    ship.nHitPoints = 10;
    ship.pTargetShip = &target;
    civ.intelligence = 39;
    EXPECT_EQ(civ.OrderAttackForce(&ship), 0);
    EXPECT_EQ(ship.pTargetShip, &target) << "kept at intelligence 39";
    civ.intelligence = 60;
    civ.civType = 3;
    EXPECT_EQ(civ.OrderWarship(&ship), 0);
    EXPECT_EQ(ship.pTargetShip, &target) << "kept by a civilization that is not a major";

    // A target no longer at war is dropped and its chase count with it.
    Meet(civ, enemy, 5);
    target.anTargetedBy[1] = 1;
    civ.civType = ai::kCategoryMajor;
    civ.OrderAttackForce(&ship);
    EXPECT_NE(ship.pTargetShip, &target);
    EXPECT_EQ(target.anTargetedBy[1], 0);
}

// The hunt takes the first enemy at war in the sector nearer than the target held, and counts
// itself among that enemy's chasers.
TEST_F(WarshipOrdersTest, HuntTakesAnEnemyInTheSectorWithACount) {
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    auto& neutral = AICiv(3);
    Meet(civ, enemy, 1);
    Meet(civ, neutral, 5);
    classStarShip& hunter = ShipAt(1, 6, 5, 5);
    ShipAt(3, 1, 6, 5);
    classStarShip& prey = ShipAt(2, 1, 8, 5);
    EXPECT_EQ(civ.OrderHuntShip(&hunter), 1);
    EXPECT_EQ(hunter.pTargetShip, &prey);
    EXPECT_EQ(prey.anTargetedBy[1], 1);
    civ.intelligence = 40;
    EXPECT_EQ(civ.OrderHuntShip(&hunter), 0) << "a living target at war is kept below intelligence 50";
    EXPECT_EQ(hunter.pTargetShip, &prey);
}

// The enemy planet nearest the own territory within the largest distance; planets of the first
// colony groups count half as far with flag 1, and flag 16 leaves out the later groups.
TEST_F(WarshipOrdersTest, NearestPlanetForWeighsColonyGroups) {
    galaxy->disableRangeRules = 0;
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    civ.civType = 1; // measured from its capital
    civ.capitalPlanet = &ColonyAt(3, 1, 2, 2);
    classPlanet& near = ColonyAt(4, 2, 12, 2); // 10 tiles, group 6
    classPlanet& far = ColonyAt(5, 2, 20, 2);  // 18 tiles, group 1
    ColonyAt(6, 2, 40, 2);                     // 38 tiles
    enemy.colonyGroups[4] = 6;
    enemy.colonyGroups[5] = 1;
    enemy.colonyGroups[6] = 1;
    enemy.planetCount = 3;
    EXPECT_EQ(civ.FindNearestPlanetFor(&enemy, 0, 20), &near);
    EXPECT_EQ(civ.FindNearestPlanetFor(&enemy, 1, 20), &far) << "18 halved beats 10";
    EXPECT_EQ(civ.FindNearestPlanetFor(&enemy, 0x10, 20), &far) << "group 6 lies above 3 / 3";
    EXPECT_EQ(civ.FindNearestPlanetFor(&enemy, 1, 9), nullptr);
    EXPECT_EQ(civ.FindNearestPlanetFor(nullptr, 1, 20), nullptr);
}

// Distances run from the own planet nearest each enemy planet, not from the territory: a far
// outpost brings the enemy planet beside it within reach.
TEST_F(WarshipOrdersTest, NearestPlanetForMeasuresFromTheNearestOwnPlanet) {
    galaxy->disableRangeRules = 0;
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    civ.civType = 1; // its territory measured from its capital
    civ.capitalPlanet = &ColonyAt(3, 1, 2, 2);
    ColonyAt(4, 1, 40, 2);                              // an outpost far from the capital
    ColonyAt(5, 2, 14, 2);                              // 12 from the capital
    classPlanet& besideOutpost = ColonyAt(6, 2, 44, 2); // 4 from the outpost, 42 from the capital
    ASSERT_GT(galaxy->GetDistanceFromCivilization(1, 44, 2), 20);
    EXPECT_EQ(civ.FindNearestPlanetFor(&enemy, 0, 20), &besideOutpost);
}

// A rally point of the civilization on the tile.
classRallyPoint& RallyPointAt(classGalaxy& galaxy, int32_t owner, int32_t column, int32_t row) {
    classRallyPoint* point = galaxy.CreateRallyPoint(owner);
    point->MoveToTile(column, row);
    point->UpdateSector();
    return *point;
}

// A ship tired of waiting on its rally point advances on the strongest enemy. When the free tile
// beside that enemy's nearest ship lies beyond supply range, the move would be refused; the ship
// heads for the enemy planet nearest the own territory instead of standing idle.
TEST_F(WarshipOrdersTest, AdvanceSkipsAnUnreachableTileNearTheEnemyShip) {
    galaxy->disableRangeRules = 0;
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    civ.civType = 1; // ranges measured from the capital
    civ.capitalPlanet = &ColonyAt(3, 1, 2, 10);
    civ.enemiesMight = 10;
    classPlanet& outpost = ColonyAt(5, 2, 9, 10); // its ring of 3 lies within 10 of the capital
    classStarShip& ship = ShipAt(1, 4, 2, 10);
    ship.GetDesign()->logistics = 1; // a share of 1: above the threshold
    ship.GetDesign()->currentStats.range = 0;
    classStarShip& guard = ShipAt(2, 4, 2, 12);
    guard.GetDesign()->currentStats.range = 5;

    // The ship waits at the edge of its reach; the guard stands 5 tiles beyond it, near its capital.
    const int32_t reach = ship.ComputeRange() + 10;
    ASSERT_GE(reach, 10);
    MoveTo(ship, 2 + reach, 10);
    RallyPointAt(*galaxy, 1, 2 + reach, 10);
    MoveTo(guard, 2 + reach + 5, 10);
    enemy.civType = 1;
    enemy.capitalPlanet = &ColonyAt(4, 2, 2 + reach + 7, 10);
    ASSERT_EQ(ship.FindNearestShipOfCivilization(&enemy, 6), &guard);
    ASSERT_FALSE(ship.IsTileInRange(2 + reach + 1, 10, false)) << "the nearest ring tile beside the guard";

    EXPECT_EQ(civ.OrderAttackForce(&ship), 0);
    EXPECT_TRUE(ship.HasOrders()) << "heads for the planet instead";
    EXPECT_EQ(ship.pTargetShip, nullptr);
    const XRObject* cursor = ship.GetDestinationCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(outpost.GetDistanceToTile(cursor->GetTileX(), cursor->GetTileY(), 0), 3)
        << "bound for the ring around the planet";
}

// Under the plain rules a ship on its rally point with a large share of the logistics moves next
// to an enemy it may engage. When that move is refused (the free tile beside the enemy lies beyond
// supply range), the decision goes on: here the ship, outside its home and target sectors, turns
// back toward its own colonies instead of standing idle with no orders.
TEST_F(WarshipOrdersTest, PlainRulesGoOnAfterARefusedMove) {
    galaxy->disableRangeRules = 0;
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    ASSERT_EQ(civ.GetCPUUsage(), 0u);
    civ.civType = 1; // ranges measured from the capital
    civ.capitalPlanet = &ColonyAt(3, 1, 40, 10);
    civ.enemiesMight = 10;
    civ.planningValues[0] = 999; // one invasion target elsewhere: the ship's sector is no target
    classStarShip& ship = ShipAt(1, 4, 40, 12);
    ship.GetDesign()->logistics = 1; // a share of 1: above 0.8
    ship.GetDesign()->currentStats.range = 0;
    // Far too strong to be taken as prey.
    classStarShip& giant = ShipAt(2, 400, 40, 14);

    // The ship waits at the edge of its reach with the giant beside it; the first free tile beside
    // the giant lies one step beyond that reach.
    const int32_t reach = ship.ComputeRange() + 10;
    ASSERT_GE(reach, 10);
    const int32_t column = 40 - reach;
    MoveTo(ship, column, 10);
    RallyPointAt(*galaxy, 1, column, 10);
    MoveTo(giant, column, 11);
    ASSERT_EQ(ship.FindEnemyShipToEngage(0), &giant);
    ASSERT_FALSE(ship.IsTileInRange(column - 1, 10, false));

    EXPECT_EQ(civ.OrderWarship(&ship), 0);
    EXPECT_TRUE(ship.HasOrders()) << "the refused move must not end the decision";
    EXPECT_EQ(ship.pTargetShip, nullptr);
}

} // namespace
