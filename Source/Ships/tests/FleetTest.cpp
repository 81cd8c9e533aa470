// Fleets: who may join, the sums over the members, merged moves, members taken out by ability,
// the clean-up after a battle, disbanding, and destruction of a member.
#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "ShipBattleTestSupport.h"

#include <algorithm>

namespace {

// Each test builds an empty fleet and a few warships for civilization 0, usually on tile 4,4,
// joins them through AddShip, then changes, removes or destroys members. The fleet's totals are
// compared with the members' own values, so the checks don't depend on the rules' exact numbers.
// What leaves a fleet is followed as well: a former member must be active on the map, carry no
// fleet number and be absent from the member list. SetUp gives every test the same owner, whose
// logistics bound what may join.
class FleetTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        civ = AddCiv(0);
        // The join test runs into this ceiling of 20 with a design that weighs 30, which is too
        // heavy even by itself.
        civ->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 20;
    }
    classCivilization* civ = nullptr;
};

TEST_F(FleetTest, AShipJoinsUnlessItIsInAnotherFleetInABattleOrOverTheLogisticsLimit) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    CFleet* other = Fleet(0, 4, 4, 2);
    classStarShip* a = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* b = Warship(0, 4, 4, {Weapon(1, 3)});
    ASSERT_EQ(fleet->AddShip(a), 1);
    EXPECT_EQ(fleet->AddShip(a), 0) << "already a member";
    EXPECT_EQ(fleet->AddShip(fleet), 0);
    EXPECT_EQ(other->AddShip(a), 0) << "a member of another fleet";
    // The mark is never cleared, so the forced join below succeeds with b still in its battle.
    b->SetBattle(1);
    EXPECT_EQ(fleet->AddShip(b), 0) << "in a battle";
    EXPECT_EQ(fleet->AddShip(b, 1, 1), 1) << "force skips the battle test";

    classStarShip* heavy = Warship(0, 4, 4, {Weapon(0, 1)});
    heavy->pShipType->logistics = 30;
    EXPECT_EQ(fleet->AddShip(heavy), 0) << "over the owner's logistics";
    // Other tests join an unarmed ship without trouble, so the two job turns left are what refuses
    // this one.
    classStarShip* working = Warship(0, 4, 4, {});
    working->nTruckJobTurns = 2;
    EXPECT_EQ(fleet->AddShip(working), 0) << "a running job";

    // Refused ships must not be counted: only a and the forced b are in.
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    EXPECT_EQ(a->GetFleetID(), 1);
    EXPECT_FALSE(a->IsActive()) << "a member is off the map";
    EXPECT_EQ(a->GetFleet(), fleet);
    // The attack of a class is its sum, -1 the sum of the classes.
    EXPECT_EQ(fleet->GetAttack(0), a->GetAttack(0));
    // The two members are armed in different classes, so each class sum comes from a single ship
    // and a mix-up of classes would show.
    EXPECT_EQ(fleet->GetAttack(1), b->GetAttack(1));
    EXPECT_EQ(fleet->GetAttack(-1), a->GetAttack(0) + b->GetAttack(1));
    EXPECT_EQ(fleet->nHitPoints, a->nHitPoints + b->nHitPoints);
    EXPECT_TRUE(fleet->HasAbility(kShipAbilityAttack));
    EXPECT_FALSE(fleet->HasAbility(kShipAbilityStarbase));
    EXPECT_EQ(fleet->GetDisplayShip(0) != nullptr, true);
    // Index 3 lies beyond the two members and must answer null.
    EXPECT_EQ(fleet->GetDisplayShip(3), nullptr);

    // A fleet joining hands over its members.
    classStarShip* c = Warship(0, 4, 4, {Weapon(2, 2)});
    ASSERT_EQ(other->AddShip(c), 1);
    // AddShip takes another fleet apart instead of nesting it: c changes from fleet 2 to fleet 1,
    // and the emptied list below shows that two fleets never hold the same ship.
    EXPECT_EQ(fleet->AddShip(other), 1);
    EXPECT_EQ(c->GetFleetID(), 1);
    EXPECT_TRUE(other->IsDestroyed()) << "the emptied fleet is disbanded";
    EXPECT_TRUE(other->vecMembers.empty());
}

TEST_F(FleetTest, AMembersRefitComesIntoTheFleetsSums) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* a = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* b = Warship(0, 4, 4, {Weapon(1, 3)});
    ASSERT_EQ(fleet->AddShip(a), 1);
    ASSERT_EQ(fleet->AddShip(b), 1);
    // The ship refits to its own design, which is entered in the galaxy's list under 31 so that
    // the id given to BeginUpgrade belongs to a listed design.
    a->pShipType->designId = 31;
    a->pShipType->AddToList(galaxy->shipTypes);
    a->BeginUpgrade(31, 2);
    EXPECT_EQ(a->nHitPoints, 1);
    // There is no RecalcStats call here: the refit itself has to bring the fleet's sum up to date.
    EXPECT_EQ(fleet->nHitPoints, 1 + b->nHitPoints) << "the fleet counts the refitting member's one hit point";
    // The list is emptied again so that the galaxy no longer reaches the ship's design when the
    // fixture is torn down.
    galaxy->shipTypes = nullptr;
}

// Members read from a damaged file can hold any values: the fleet's sums stay at the 32-bit
// limit instead of wrapping.
TEST_F(FleetTest, TheFleetsSumsStopAtTheLimitOfTheirNumbers) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* a = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* b = Warship(0, 4, 4, {Weapon(1, 3)});
    ASSERT_EQ(fleet->AddShip(a), 1);
    ASSERT_EQ(fleet->AddShip(b), 1);
    // Two members at 2147483647 add up to 4294967294, which would wrap to -2 in 32 bits.
    for (classStarShip* member : {a, b}) {
        member->nBaseHitPoints = INT32_MAX;
        member->nHitPoints = INT32_MAX;
        member->nDamage = 0;
        member->nCargo = INT32_MAX;
    }
    // The members' fields were written directly, so the fleet's sums are stale until this call.
    fleet->RecalcStats();
    EXPECT_EQ(fleet->nHitPoints, INT32_MAX);
    EXPECT_EQ(fleet->nBaseHitPoints, INT32_MAX);
    EXPECT_EQ(fleet->nCargo, INT32_MAX);
}

TEST_F(FleetTest, TheBestDriverGivesEveryMemberItsMovesAndTakingOneOfTwoDisbands) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* slow = Warship(0, 4, 4, {});
    slow->pShipType->currentStats.speed = 3;
    classStarShip* driver = Warship(0, 4, 4, {});
    driver->pShipType->currentStats.speed = 3;
    // Both designs have speed 3, so the driver strength of 2 is the only source of the fleet's
    // extra moves.
    driver->pShipType->currentStats.driverStrength = 2;
    driver->nAbilities |= kShipAbilityColony;
    slow->nMovesLeft = slow->CalcTotalMoves();
    driver->nMovesLeft = driver->CalcTotalMoves();
    fleet->AddShip(slow);
    fleet->AddShip(driver);
    // The merged driver strength and total moves are read after the turn has begun, with both
    // members already in.
    fleet->BeginTurn(civ);
    EXPECT_EQ(fleet->nDriverStrength, 2);
    EXPECT_EQ(fleet->nTotalMoves, slow->CalcTotalMoves() + 2) << "the driver's strength adds to every member";
    // One move is spent by the fleet, not by a ship; the driver must carry that loss with it when
    // it is taken out.
    fleet->nMovesLeft -= 1;

    // This call takes a single member and lets a fleet of one live on, unlike
    // TakeMembersWithAbility, which dissolves it in the next test.
    classStarShip* taken = fleet->TakeMemberWithAbility(kShipAbilityColony);
    EXPECT_EQ(taken, driver);
    EXPECT_FALSE(driver->IsInFleet());
    EXPECT_TRUE(driver->IsActive());
    EXPECT_EQ(driver->nMovesLeft, driver->CalcTotalMoves() - 1) << "it keeps what the fleet had not spent";
    EXPECT_FALSE(fleet->IsDestroyed()) << "one member is enough to stay a fleet here";
    EXPECT_EQ(fleet->GetMemberCount(), 1u);
    // The strength came from the ship that left, so it has to be worked out anew from those that
    // remain.
    EXPECT_EQ(fleet->nDriverStrength, 0);
    EXPECT_EQ(fleet->TakeMemberWithAbility(kShipAbilityColony), nullptr);
}

TEST_F(FleetTest, DisbandingLeavesNoPointerAndEveryShipStandsOnTheMapAgain) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* a = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* b = Warship(0, 4, 4, {});
    b->nAbilities |= kShipAbilityTroops;
    fleet->AddShip(a);
    fleet->AddShip(b);
    // One move left of two means one spent, and that difference is what each ship loses from its
    // own total below.
    fleet->nMovesLeft = 1;
    fleet->nTotalMoves = 2;
    std::vector<classStarShip*> out;
    // Only b carries troops, so a stays behind alone; the fleet then dissolves and a is released
    // too, although it isn't in the result.
    fleet->TakeMembersWithAbility(kShipAbilityTroops, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(fleet->IsDestroyed()) << "a fleet left with one ship is dissolved";
    EXPECT_TRUE(fleet->vecMembers.empty()) << "no pointer to a former member stays behind";
    EXPECT_EQ(fleet->GetMemberCount(), 0u);
    for (classStarShip* ship : {a, b}) {
        EXPECT_EQ(ship->GetFleetID(), -1);
        EXPECT_TRUE(ship->IsActive());
        EXPECT_EQ(ship->GetTileX(), 4);
        EXPECT_EQ(ship->nMovesLeft, ship->CalcTotalMoves() - 1) << "the moves the fleet had spent stay spent";
    }
}

TEST_F(FleetTest, TheCleanUpAfterABattleDestroysTheDeadAndDissolvesALoneSurvivor) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* dead = Warship(0, 4, 4, {Weapon(0, 5)});
    // Two dead ships are added one after the other, so a clean-up that skips an entry after
    // removing one would leave the second behind.
    classStarShip* alsoDead = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* survivor = Warship(0, 4, 4, {Weapon(0, 5)});
    for (classStarShip* ship : {dead, alsoDead, survivor}) {
        fleet->AddShip(ship);
        ship->nBattleStartMaxHitPoints = ship->CalcMaxHitPoints();
    }
    // Damage equal to the maximum at the start of the battle already means dead, and damage beyond
    // it does too: with a maximum of 10 the two ships stand at 10 and 13.
    dead->nDamage = dead->nBattleStartMaxHitPoints;
    alsoDead->nDamage = alsoDead->nBattleStartMaxHitPoints + 3;
    fleet->RemoveDeadShips();
    EXPECT_TRUE(dead->IsDestroyed());
    EXPECT_TRUE(alsoDead->IsDestroyed());
    EXPECT_FALSE(survivor->IsDestroyed());
    // The flag must still be readable after the fleet has been dissolved.
    EXPECT_EQ(fleet->bSingleSurvivor, 1);
    EXPECT_TRUE(fleet->IsDestroyed());
    EXPECT_TRUE(survivor->IsActive());
}

TEST_F(FleetTest, ADestroyedMemberLeavesItsFleet) {
    CFleet* fleet = Fleet(0, 4, 4, 1);
    classStarShip* a = Warship(0, 4, 4, {Weapon(0, 5)});
    classStarShip* b = Warship(0, 4, 4, {Weapon(0, 7)});
    classStarShip* c = Warship(0, 4, 4, {Weapon(0, 9)});
    for (classStarShip* ship : {a, b, c}) {
        fleet->AddShip(ship);
    }
    // The ship is destroyed directly, not through the fleet, so it has to take itself off the
    // member list and out of the sums.
    b->Destroy(1);
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    EXPECT_EQ(std::count(fleet->vecMembers.begin(), fleet->vecMembers.end(), b), 0);
    EXPECT_EQ(fleet->GetAttack(0), a->GetAttack(0) + c->GetAttack(0));
    // Destroying the fleet destroys its members.
    fleet->Destroy(1);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_TRUE(fleet->IsDestroyed());
}

// A fleet ordered onto an asteroid field hands the job to its space truck: the truck leaves the
// fleet with the fleet's automatic improvement and works the field, the fleet keeps its moves and
// goes on, and a fleet left with one ship is dissolved.
TEST_F(FleetTest, AFleetArrivingOnItsFieldHandsTheJobToItsTruck) {
    AddPlanet(0, 2, 2)->SetOwner(0);
    // Without the truck, one escort is too few to remain a fleet, while two are enough.
    for (const int32_t escorts : {1, 2}) {
        SCOPED_TRACE(escorts);
        CAsteroidField field;
        field.SetId(0);
        field.SetSectorMapper(mapper);
        field.SetActive(1);
        field.MoveToTile(10, 4);
        CFleet* fleet = Fleet(0, 9, 4, 10 + escorts);
        classStarShip* truck = Warship(0, 9, 4, {});
        truck->nAbilities |= kShipAbilitySpaceTruck;
        ASSERT_EQ(fleet->AddShip(truck), 1);
        for (int32_t i = 0; i < escorts; ++i) {
            ASSERT_EQ(fleet->AddShip(Warship(0, 9, 4, {Weapon(0, 2)})), 1);
        }
        // The flag is set on the fleet alone, so the truck can only have it by handover.
        fleet->bAutoImprove = 1;
        fleet->SetTargetObject(&field);
        // The arrival is called by hand, so the state a real move would leave is set up first: the
        // field as target, the fleet on the field's tile and the step ended.
        fleet->MoveToTile(10, 4);
        fleet->nMoveMode = kMoveStepEnded;
        fleet->OnEnterAsteroidField(&field);

        EXPECT_EQ(truck->GetFleetID(), -1) << "the truck leaves the fleet";
        EXPECT_EQ(std::count(fleet->vecMembers.begin(), fleet->vecMembers.end(), truck), 0);
        EXPECT_EQ(truck->bAutoImprove, 1) << "with the fleet's automatic improvement";
        EXPECT_EQ(fleet->nTruckJobTurns, 0) << "the fleet itself takes no job";
        EXPECT_EQ(fleet->pTruckJobTarget, nullptr);
        if (escorts == 1) {
            EXPECT_TRUE(fleet->IsDestroyed()) << "a fleet of one is dissolved";
        } else {
            EXPECT_FALSE(fleet->IsDestroyed());
            EXPECT_EQ(fleet->GetMemberCount(), 2u);
            EXPECT_FALSE(fleet->HasAbility(kShipAbilitySpaceTruck));
        }
        fleet->vecMembers.clear();
        // The field is a local of this loop pass and the truck outlives it, so the pointer must be
        // cleared before the field goes.
        truck->pTruckJobTarget = nullptr;
    }
}

} // namespace
