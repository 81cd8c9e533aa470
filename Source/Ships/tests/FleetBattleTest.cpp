// Battles with a fleet on a side: the same seed gives the same battle, kills move the target
// along, the stalemate when both sides lose their last armed ship, and the decision after round
// 300 whose losers the clean-up then destroys; the fleet strengths of one member's design reach
// every member, on paper and in the battle.
#include "Ships/ShipBattleRules.h"
#include "ShipBattleTestSupport.h"

#include <algorithm>
#include <map>

namespace {

// Fixture for two civilizations, red in slot 0 and blue in slot 1. The tests place the sides on
// neighbouring columns of row 4, call ResolveBattle on the attacker, and then judge the result
// code, the members' hit points and the battle log kept by the attacking side.
class FleetBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        red = AddCiv(0);
        blue = AddCiv(1);
        // Ample logistics for both sides; FleetOf expects every ship it adds to be accepted.
        red->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 100;
        blue->abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 100;
        // Slot 5 is neither side, so no battle here involves the current player.
        g_currentPlayer = 5;
    }

    // Spreads the weapon kinds over the members: ship 0 carries kinds 0 and 1, ship 1 kinds 1 and
    // 2, ship 2 kinds 2 and 0, and so on. The second weapon has half the strength in whole
    // numbers, so 9 gives 9 and 4.
    CFleet* FleetOf(int32_t owner, int32_t column, int32_t id, int32_t count, int32_t strength, int32_t hitPoints) {
        CFleet* fleet = Fleet(owner, column, 4, id);
        for (int32_t i = 0; i < count; ++i) {
            classStarShip* ship =
                Warship(owner, column, 4, {Weapon(i % 3, strength), Weapon((i + 1) % 3, strength / 2)}, hitPoints, i);
            EXPECT_EQ(fleet->AddShip(ship), 1);
        }
        return fleet;
    }

    classCivilization* red = nullptr;
    classCivilization* blue = nullptr;
};

TEST_F(FleetBattleTest, TheSameSeedFightsTheSameFleetBattle) {
    // Builds fresh fleets on each call, so no damage carries over from one battle to the next.
    auto fight = [&](uint32_t seed) {
        CFleet* a = FleetOf(0, 3, 1, 4, 9, 30);
        CFleet* d = FleetOf(1, 4, 2, 4, 8, 30);
        // Seeded after the fleets are built, so that the battle starts at the same point of the
        // stream even if building them draws from it.
        SeedRandomStream(RandomStream::Main, seed);
        // Everything compared goes into one flat list: the result code, two values per member,
        // then four values per log entry. A single difference in any of them makes the lists
        // unequal.
        std::vector<int32_t> outcome{a->ResolveBattle(a, d)};
        for (CFleet* side : {a, d}) {
            for (const classStarShip* member : side->vecMembers) {
                outcome.push_back(member->nHitPoints);
                outcome.push_back(member->nDamage);
            }
        }
        for (const BattleLogEntry& e : a->GetBattleLog()) {
            outcome.insert(outcome.end(), {e.kind, e.damage, e.targetDestroyed, e.weaponsFired[0]});
        }
        // Makes sure there was a real exchange of fire to compare, not a battle that ended at
        // once.
        EXPECT_GT(a->GetBattleLogCount(), 8);
        return outcome;
    };
    const std::vector<int32_t> first = fight(99);
    EXPECT_EQ(first, fight(99));
    // Without this the equality above would also hold for a battle that ignored its seed.
    EXPECT_NE(first, fight(100));
}

TEST_F(FleetBattleTest, AFleetDestroysASingleShipAndTheRestOfItsShipsHoldFire) {
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    // Strength 200 against 20 hit points, so the first volley is expected to finish the target.
    CFleet* a = FleetOf(0, 3, 1, 3, 200, 30);
    classStarShip* d = Warship(1, 4, 4, {}, 20);
    EXPECT_EQ(a->ResolveBattle(a, d), kBattleAttackerSurvives);
    EXPECT_EQ(d->nHitPoints, 0);
    EXPECT_EQ(d->bLostLastBattle, 1);
    int32_t kills = 0;
    int32_t volleys = 0;
    for (const BattleLogEntry& e : a->GetBattleLog()) {
        // Entries of kind 3 are the volleys; the strongest-volley test below picks them the same
        // way.
        volleys += e.kind == 3 ? 1 : 0;
        kills += e.targetDestroyed;
    }
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(volleys, 1) << "the other members find no target with hit points";
    // The log is kept on the attacker; the defending ship's own stays empty.
    EXPECT_EQ(d->GetBattleLogCount(), 0);
}

TEST_F(FleetBattleTest, KillsMoveTheTargetAlongAndABeatenFleetIsRemovedAfterTheBattle) {
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    // A single ship with weapons of strength 500 and 250, each far above the 5 hit points of a
    // defender.
    CFleet* a = FleetOf(0, 3, 1, 1, 500, 500);
    CFleet* d = Fleet(1, 4, 4, 2);
    std::vector<classStarShip*> defenders;
    for (int32_t i = 0; i < 3; ++i) {
        defenders.push_back(Warship(1, 4, 4, {}, 5));
        d->AddShip(defenders.back());
    }
    // One shooter with two weapons: every weapon after a kill fires at the next ship.
    EXPECT_EQ(a->ResolveBattle(a, d), kBattleAttackerSurvives);
    for (classStarShip* ship : defenders) {
        EXPECT_EQ(ship->nHitPoints, 0);
    }
    EXPECT_EQ(d->nHitPoints, 0);
    // The battle is checked for hit points at 0; being destroyed is checked after this clean-up,
    // which also removes the emptied fleet.
    d->RemoveDeadShips();
    EXPECT_TRUE(d->IsDestroyed());
    for (classStarShip* ship : defenders) {
        EXPECT_TRUE(ship->IsDestroyed());
    }
}

TEST_F(FleetBattleTest, WhenBothLastArmedShipsDieTheAttackerKeepsOneHitPointOnEqualHitPoints) {
    // Both sides get the same luck, and each gunship has strength 100 against 10 hit points, so
    // the two can kill each other in the same round.
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    blue->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    CFleet* a = Fleet(0, 3, 4, 1);
    classStarShip* shooterA = Warship(0, 3, 4, {Weapon(0, 100)}, 10);
    a->AddShip(shooterA);
    CFleet* d = Fleet(1, 4, 4, 2);
    classStarShip* shooterD = Warship(1, 4, 4, {Weapon(0, 100)}, 10);
    // Unarmed, so after the exchange the defender still has a ship but nothing to shoot with.
    classStarShip* tender = Warship(1, 4, 4, {}, 10);
    d->AddShip(shooterD);
    d->AddShip(tender);
    // The attacker kills the defending gunship; it fires back in the round it dies.
    const int32_t result = a->ResolveBattle(a, d);
    EXPECT_EQ(shooterA->nHitPoints, 1) << "the attacking side survives through its last shooter";
    EXPECT_EQ(shooterD->nHitPoints, 0);
    EXPECT_EQ(tender->nHitPoints, 0) << "the defender's remaining ship is finished";
    EXPECT_EQ(tender->bLostLastBattle, 1);
    EXPECT_EQ(result, kBattleAttackerSurvives);
    // Searches the whole log, since the entry that recorded the attacker's death must have been
    // corrected, wherever it stands.
    bool shooterAStillMarked = false;
    for (const BattleLogEntry& e : a->GetBattleLog()) {
        shooterAStillMarked = shooterAStillMarked || (e.target == shooterA && e.targetDestroyed);
    }
    EXPECT_FALSE(shooterAStillMarked) << "the log no longer shows the survivor destroyed";
}

TEST_F(FleetBattleTest, AfterRound300TheRatingDecidesAndBothSidesStillCountShips) {
    CFleet* a = Fleet(0, 3, 4, 1);
    classStarShip* blank = Warship(0, 3, 4, {Weapon(0, 0)}, 10);
    // The weapon has strength 0 while the design's attack is 3, so this ship takes part as an
    // attacker and is expected to destroy nobody in 300 rounds.
    blank->pShipType->currentStats.attack[0] = 3.0f;
    a->AddShip(blank);
    CFleet* d = Fleet(1, 4, 4, 2);
    classStarShip* wall = Warship(1, 4, 4, {}, 40);
    wall->nLevel = 2;
    // Refilled after the level is set, so the ship starts at full strength whatever the level adds
    // to its maximum.
    wall->nHitPoints = wall->CalcMaxHitPoints();
    classStarShip* wall2 = Warship(1, 4, 4, {}, 40);
    d->AddShip(wall);
    d->AddShip(wall2);
    const int32_t result = a->ResolveBattle(a, d);
    EXPECT_EQ(result, kBattleBothSurvive) << "nobody was destroyed in a round";
    // The entry of kind 6 is expected at the front of the log, not after the rounds.
    EXPECT_EQ(a->GetBattleLog().front().kind, 6);
    EXPECT_EQ(wall->bLostLastBattle, 1);
    // Being beaten shows in the damage, not in the result code: damage equal to the maximum is
    // what lets the clean-up below remove the ship.
    EXPECT_EQ(wall->nDamage, wall->CalcMaxHitPoints()) << "beaten measured against its maximum";
    d->RemoveDeadShips();
    EXPECT_TRUE(wall->IsDestroyed()) << "the clean-up finds the losers beaten";
    EXPECT_TRUE(wall2->IsDestroyed());
    EXPECT_FALSE(blank->IsDestroyed());
}

// The design values of the fleet strengths, as the rules name them.
constexpr size_t kFirstRoundRating = 2;
constexpr size_t kFleetAttackRating = 5;
constexpr size_t kFleetDefenseRating = 6;

TEST_F(FleetBattleTest, EveryMemberTakesTheBestFleetStrengthsOfItsFleet) {
    CFleet* fleet = Fleet(0, 3, 4, 1);
    classStarShip* leader = Warship(0, 3, 4, {Weapon(0, 10)}, 10, 10);
    classStarShip* escort = Warship(0, 3, 4, {Weapon(0, 10)}, 10, 10);
    // Has the same ratings as the leader but joins no fleet, so its figures come from its own
    // design.
    classStarShip* loner = Warship(0, 5, 4, {Weapon(0, 10)}, 10, 10);
    for (classStarShip* carrier : {leader, loner}) {
        carrier->pShipType->currentStats.battleRatings[kFleetAttackRating] = 20;
        carrier->pShipType->currentStats.battleRatings[kFirstRoundRating] = 15;
        carrier->pShipType->currentStats.battleRatings[kFleetDefenseRating] = 30;
    }
    // A weaker carrier in the same fleet gives nothing more: the best value counts.
    classStarShip* weaker = Warship(0, 3, 4, {}, 10);
    weaker->pShipType->currentStats.battleRatings[kFleetAttackRating] = 5;
    ASSERT_EQ(fleet->AddShip(leader), 1);
    ASSERT_EQ(fleet->AddShip(escort), 1);
    ASSERT_EQ(fleet->AddShip(weaker), 1);
    // The first-round rating adds to attack alone: 20 + 15 = 35, while defence stays at 30. With
    // the fleet left out the escort falls back on its own design, which has none of these ratings,
    // and gets 0.
    const struct {
        const char* what;
        classStarShip* ship;
        int32_t firstRound, includeFleet;
        int32_t attack, defense;
    } cases[] = {
        {"escort, fleet included", escort, 0, 1, 20, 30},      {"escort, first round", escort, 1, 1, 35, 30},
        {"escort, fleet left out", escort, 1, 0, 0, 0},        {"carrier in the fleet", leader, 0, 1, 20, 30},
        {"weaker carrier in the fleet", weaker, 0, 1, 20, 30}, {"carrier alone: its own design", loner, 1, 1, 35, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ship->GetAttackBonusPercent(0, c.firstRound, c.includeFleet), c.attack) << c.what;
        EXPECT_EQ(c.ship->GetDefenseBonusPercent(0, c.includeFleet), c.defense) << c.what;
    }
    // The escort's bonus in points: 20% of its attack and 30% of its defence.
    EXPECT_EQ(escort->GetAttackBonus(0, 0, 1), 2);
    // 30% of a defence of 10.
    EXPECT_EQ(escort->GetDefenseBonus(0, 1), 3);
    // The fleet's figure sums its members'.
    EXPECT_EQ(fleet->GetAttackBonusPercent(0, 0, 1), 60);
    // Without the carrier the fleet has no fleet strength left.
    fleet->RemoveShip(leader, 1, 0);
    // The weaker carrier has to leave as well, or its rating of 5 would become the fleet's best.
    fleet->RemoveShip(weaker, 1, 0);
    EXPECT_EQ(escort->GetAttackBonusPercent(0, 0, 1), 0);
    EXPECT_EQ(escort->GetDefenseBonusPercent(0, 1), 0);
}

// In a battle the members' volleys carry the fleet's attack strength: without it a volley of one
// gun of strength 4 never deals more than 4.
TEST_F(FleetBattleTest, AFleetsAttackStrengthRaisesEveryMembersVolleys) {
    CFleet* a = Fleet(0, 3, 4, 1);
    classStarShip* carrier = Warship(0, 3, 4, {Weapon(0, 4)}, 50);
    classStarShip* escort = Warship(0, 3, 4, {Weapon(0, 4)}, 50);
    // A bonus of 500% on a gun of strength 4 adds 20, which gives the upper limit of 24 checked
    // below.
    carrier->pShipType->currentStats.battleRatings[kFleetAttackRating] = 500;
    a->AddShip(carrier);
    a->AddShip(escort);
    // Unarmed and with 400 hit points, so it lasts long enough for both members to fire many
    // volleys.
    classStarShip* target = Warship(1, 4, 4, {}, 400);
    a->ResolveBattle(a, target);
    std::map<const classStarShip*, int32_t> strongest;
    for (const BattleLogEntry& e : a->GetBattleLog()) {
        if (e.kind == 3) {
            // A shooter not seen before starts at 0, so one that never fired fails the check
            // below.
            strongest[e.shooter] = std::max(strongest[e.shooter], e.damage);
        }
    }
    for (const classStarShip* shooter : {carrier, escort}) {
        EXPECT_GT(strongest[shooter], 4) << (shooter == carrier ? "carrier" : "escort");
        EXPECT_LE(strongest[shooter], 24);
    }
}

TEST_F(FleetBattleTest, AnEmptySideFightsNoBattle) {
    CFleet* a = FleetOf(0, 3, 1, 2, 10, 10);
    // A fleet that exists but has no members.
    CFleet* empty = Fleet(1, 4, 4, 2);
    EXPECT_EQ(a->ResolveBattle(a, empty), kBattleBothSurvive);
    EXPECT_EQ(a->GetBattleLogCount(), 0);
}

} // namespace
