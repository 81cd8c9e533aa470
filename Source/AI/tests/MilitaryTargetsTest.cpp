// The military picture: enemy warships near, war target, invasion target sectors, rally points.
#include "AITestSupport.h"

#include "Galaxy/RallyPoint.h"

#include <algorithm>

namespace {

using MilitaryTargetsTest = AITest;

// Each step changes one condition while the ships stand within a tile of each other, so a wrong
// answer points to the condition just set up.
TEST_F(MilitaryTargetsTest, OnlyAMovingArmedEnemyMajorOutsideOrbitCountsAsNear) {
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    auto& monster = AICiv(20);
    Meet(civ, enemy, 1);
    Meet(civ, monster, 1);
    classStarShip& weak = ShipAt(2, 1, 5, 5);
    const int32_t sector = weak.GetSectorKey();
    EXPECT_EQ(civ.IsEnemyWarshipNear(sector), 0); // attack 1 is not enough
    ShipAt(20, 50, 5, 6);
    EXPECT_EQ(civ.IsEnemyWarshipNear(sector), 0); // slots above 12 never count
    classStarShip& slow = ShipAt(2, 50, 6, 5);
    slow.nTotalMoves = 1;
    EXPECT_EQ(civ.IsEnemyWarshipNear(sector), 0);
    // Only the move total differs from the step before, so the change to 1 shows that this ship's
    // attack and sector already qualified.
    slow.nTotalMoves = 2;
    EXPECT_EQ(civ.IsEnemyWarshipNear(sector), 1);
    Meet(civ, enemy, 5);
    EXPECT_EQ(civ.IsEnemyWarshipNear(sector), 0); // at peace
}

TEST_F(MilitaryTargetsTest, NoMetMajorLeavesNoWarTarget) {
    auto& civ = AICiv(1);
    AICiv(2);
    // Presetting the slot shows that the call clears an old target instead of leaving it in place.
    civ.warTargetSlot = 2;
    EXPECT_EQ(civ.ChooseWarTarget(), nullptr);
    EXPECT_EQ(civ.warTargetSlot, -1);
}

TEST_F(MilitaryTargetsTest, InvasionTargetsAreTheNearestEnemySectorsAndStayWithoutWar) {
    auto& civ = AICiv(1, kPersonalityGeneral, 60);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    galaxy->disableRangeRules = 1; // every distance 0: the first planets in table order win
    for (int32_t id : {4, 5}) {
        classPlanet& planet = Colony(id, 2);
        planet.SetSectorKey(100 + id);
    }
    civ.planningValues.fill(-1);
    // The war with slot 2 is already on, so the unchanged -1 comes from the enemy might of 0
    // alone.
    civ.enemiesMight = 0;
    civ.SelectInvasionTargets();
    EXPECT_EQ(civ.planningValues[0], -1);
    civ.enemiesMight = 10;
    civ.SelectInvasionTargets();
    // 3 sectors across: one target.
    EXPECT_EQ(civ.planningValues[0], 104);
    // Sector 105 is still free, so this entry stays empty because of the limit on targets, not for
    // want of a candidate.
    EXPECT_EQ(civ.planningValues[1], -1);
}

TEST_F(MilitaryTargetsTest, RallyPointsWaitForTurnFiveAndIntelligenceForty) {
    auto& civ = AICiv(1, kPersonalityGeneral, 39);
    classPlanet& home = Colony(3, 1);
    home.SetQuality(8);
    galaxy->turn = 10;
    civ.PlaceRallyPoints();
    EXPECT_EQ(galaxy->rallyPointCount, 0);
    civ.intelligence = 40;
    galaxy->turn = 4;
    civ.PlaceRallyPoints();
    EXPECT_EQ(galaxy->rallyPointCount, 0);
    galaxy->turn = 5;
    civ.PlaceRallyPoints();
    EXPECT_EQ(galaxy->rallyPointCount, 1);
    // Within 10 tiles of it the next pass places none.
    civ.PlaceRallyPoints();
    EXPECT_EQ(galaxy->rallyPointCount, 1);
    // A foreign ship standing on it takes it away; a new one is placed.
    auto* point = static_cast<XRObject*>(galaxy->rallyPointList);
    AICiv(2);
    ShipAt(2, 5, point->GetTileX(), point->GetTileY());
    civ.PlaceRallyPoints();
    EXPECT_TRUE(point->IsDestroyed());
    // The count does not drop when a point is destroyed: the taken one and its replacement make 2.
    EXPECT_EQ(galaxy->rallyPointCount, 2);
}

TEST_F(MilitaryTargetsTest, EnoughForceMeansMoreThanThreeTimesTheTargetsAttackAndDefence) {
    // static_cast checks nothing at run time, so this holds only while AICiv builds a General when
    // no personality is given.
    auto& civ = static_cast<classAICivilization_General&>(AICiv(1));
    AICiv(2);
    classStarShip& target = Ship(2, 4, 2); // 3 x (4 + 2) = 18
    for (int32_t attack : {10, 8}) {
        Ship(1, attack).pTargetShip = &target;
    }
    EXPECT_EQ(civ.HaveEnoughForceAgainst(&target), 0); // exactly 18
    // The attackers now add up to 10 + 8 + 1 = 19, the first total above 18.
    Ship(1, 1).pTargetShip = &target;
    EXPECT_EQ(civ.HaveEnoughForceAgainst(&target), 1);
}

TEST_F(MilitaryTargetsTest, ThePlannerRefreshesTheGuardRatingFromGuardsInOrbit) {
    auto& civ = AICiv(1);
    classPlanet& planet = Colony(3, 1);
    classStarShip& guard = Ship(1, 6, 6);
    guard.nHitPoints = 10;
    classStarShip& passer = Ship(1, 6, 6);
    passer.nHitPoints = 10;
    planet.AddOrbitingShip(&guard, 0);
    planet.AddOrbitingShip(&passer, 1);
    // Both ships have the same attack, defence and hit points, and only this one gets assignment
    // 4. Counting the passer as well would raise the rating above the guard's own.
    guard.SetAIAssignment(4);
    civ.PlanPlanetImprovements();
    EXPECT_EQ(planet.guardRating, static_cast<uint32_t>(guard.GetPowerRating()));
    planet.RemoveOrbitingShip(&guard);
    planet.RemoveOrbitingShip(&passer);
}

// The invasion targets come from one list of enemy planets made per call; the plain walk over the
// planet table for every entry picks the same sectors.
TEST_F(MilitaryTargetsTest, InvasionTargetsMatchThePlainWalkOverThePlanetTable) {
    auto& civ = AICiv(1, kPersonalityGeneral, 60);
    civ.civType = 2; // distances from the capital
    auto& enemy = AICiv(2);
    auto& friendly = AICiv(3);
    Meet(civ, enemy, 1);
    Meet(civ, friendly, 6);
    civ.enemiesMight = 10;
    classPlanet& capital = Colony(0, 1);
    capital.SetPositionXYZ(2050.0f, 2050.0f, 0.0f);
    civ.capitalPlanet = &capital;
    RuntimeRandom layout(5);
    for (int32_t id = 1; id < 60; ++id) {
        classPlanet& planet = Colony(id, layout.Next() % 3 == 0 ? 3 : 2);
        planet.SetPositionXYZ(static_cast<float>(layout.Next() % 45 * 100 + 50),
                              static_cast<float>(layout.Next() % 45 * 100 + 50), 0.0f);
        // Twelve possible keys for 59 planets make many planets share a sector, so the rule that a
        // sector is listed once is really put to work.
        planet.SetSectorKey(1000 + layout.Next() % 12);
    }
    galaxy->sectorsAcross = 30; // six targets
    civ.planningValues.fill(-1);
    // The search below skips sectors found in any of the first six entries, the one being refilled
    // included. Sector 1004 is therefore barred for entries 0 to 3 and can be picked again only
    // for 4 and 5, once entry 3 has been overwritten.
    civ.planningValues[3] = 1004; // left from an earlier turn
    std::array<int32_t, 22> expected = civ.planningValues;
    for (size_t i = 0; i < 6; ++i) {
        const classPlanet* winner = nullptr;
        int32_t best = 0;
        for (classPlanet* planet : galaxy->planets) {
            if (planet == nullptr || planet->GetOwner() < 0 || planet->GetOwner() == 1 ||
                civ.GetRelation(planet->GetOwner()) != 1 ||
                std::find(expected.begin(), expected.begin() + 6, planet->GetSectorKey()) != expected.begin() + 6) {
                continue;
            }
            const int32_t d = galaxy->GetDistanceFromCivilization(1, planet->GetTileX(), planet->GetTileY());
            // The strict comparison lets the earlier planet in the table win a tie. Comparing as
            // unsigned makes a negative distance count as very far instead of nearest.
            if (winner == nullptr || static_cast<uint32_t>(d) < static_cast<uint32_t>(best)) {
                winner = planet;
                best = d;
            }
        }
        // Without a winner the entry keeps its earlier value; it is not reset to -1.
        if (winner != nullptr) {
            expected[i] = winner->GetSectorKey();
        }
    }
    civ.SelectInvasionTargets();
    // Comparing the whole array also checks that the entries after the sixth are left at -1.
    EXPECT_EQ(civ.planningValues, expected);
    EXPECT_NE(expected[0], -1);
}

} // namespace
