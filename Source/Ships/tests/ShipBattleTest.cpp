// Battles between two ships: the rolls, luck, pool depletion, the rounds and what ends them,
// mutual destruction, the projection between computer players, missiles and vampires, and the
// outcome applied when nobody presents the battle.
#include "Ships/ShipBattleRules.h"
#include "Ships/Starbase.h"
#include "Turn/StoryGenerator.h"
#include "ShipBattleTestSupport.h"

#include <cmath>

namespace {

TEST_F(BattleTest, LuckSetsTheGuaranteedShareOfEveryAttackRoll) {
    CComponentDef* gun = Weapon(0, 40);
    for (int32_t i = 0; i < 50; ++i) {
        int32_t pools[3] = {0, 0, 0};
        EXPECT_EQ(RollWeaponDamage(gun, 0, pools[0], pools[1], pools[2], 100), 40) << "luck 100 rolls the full value";
        int32_t more[3] = {0, 0, 0};
        EXPECT_EQ(RollWeaponDamage(gun, 0, more[0], more[1], more[2], 250), 40) << "luck above 100 is full luck";
    }
    int32_t lowest = 1000;
    int32_t highest = -1;
    for (int32_t i = 0; i < 2000; ++i) {
        int32_t pools[3] = {0, 0, 0};
        const int32_t roll = RollWeaponDamage(gun, 0, pools[0], pools[1], pools[2], 0);
        lowest = std::min(lowest, roll);
        highest = std::max(highest, roll);
    }
    EXPECT_EQ(lowest, 0) << "luck 0 rolls from nothing";
    EXPECT_EQ(highest, 40) << "up to the full value";

    // An attack below 0 deals nothing and draws nothing.
    const uint32_t before = GetRandomStreamState(RandomStream::Main);
    int32_t pools[3] = {5, 5, 5};
    EXPECT_EQ(RollWeaponDamage(gun, -60, pools[0], pools[1], pools[2], 0), 0);
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), before);
    EXPECT_EQ(RollWeaponDamage(nullptr, 0, pools[0], pools[1], pools[2], 100), 0);
}

TEST_F(BattleTest, AnEmptyMatchingPoolPassesTheHitToTheLargerOfTheOthers) {
    CComponentDef* beam = Weapon(1, 30);
    struct Case {
        std::array<int32_t, 3> pools;
        std::array<int32_t, 3> after;
    };
    // Luck 100: the roll is 30 every time.
    const Case cases[] = {
        {{50, 40, 2}, {50, 10, 2}},  // the own pool absorbs it
        {{50, 0, 20}, {20, 0, 20}},  // own pool empty: the larger other loses the roll
        {{10, 0, 45}, {10, 0, 15}},  //
        {{10, -4, 45}, {10, -4, 15}} // a negative own pool counts as empty
    };
    for (const Case& c : cases) {
        std::array<int32_t, 3> pools = c.pools;
        RollWeaponDamage(beam, 0, pools[0], pools[1], pools[2], 100);
        EXPECT_EQ(pools, c.after) << c.pools[0] << " " << c.pools[1] << " " << c.pools[2];
    }
    // Equal other pools: the draw picks one of them, the other stays whole.
    std::array<int32_t, 3> pools{25, 0, 25};
    RollWeaponDamage(beam, 0, pools[0], pools[1], pools[2], 100);
    EXPECT_TRUE((pools == std::array<int32_t, 3>{0, 0, 25}) || (pools == std::array<int32_t, 3>{25, 0, 0}));

    // Class attacks deplete every class by its own roll.
    std::array<int32_t, 3> classPools{10, 10, 10};
    RollClassDamage({4.0f, 6.0f, 0.0f}, classPools[0], classPools[1], classPools[2], 100);
    EXPECT_EQ(classPools, (std::array<int32_t, 3>{6, 4, 10}));
}

// Two warships of computer players fight; the same seed gives the same battle.
struct Fought {
    int32_t result = 0;
    int32_t attackerHp = 0;
    int32_t defenderHp = 0;
    std::vector<int32_t> log;
};

TEST_F(BattleTest, TheSameSeedFightsTheSameBattleAndLuckChangesIt) {
    g_currentPlayer = 5;
    classCivilization* red = AddCiv(0);
    AddCiv(1);
    auto fight = [&](uint32_t seed, int32_t luck) {
        red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = luck;
        classStarShip* a = Warship(0, 2, 2, {Weapon(0, 12), Weapon(1, 8)}, 60, 4);
        classStarShip* d = Warship(1, 3, 2, {Weapon(2, 10)}, 60, 6);
        SeedRandomStream(RandomStream::Main, seed);
        Fought f;
        f.result = a->ResolveBattle(a, d);
        f.attackerHp = a->nHitPoints;
        f.defenderHp = d->nHitPoints;
        for (const BattleLogEntry& e : a->GetBattleLog()) {
            f.log.insert(f.log.end(), {e.kind, e.damage, e.targetDestroyed});
        }
        EXPECT_EQ(d->GetBattleLogCount(), 0) << "the log is the resolving ship's";
        EXPECT_TRUE(a->nHitPoints <= 0 || d->nHitPoints <= 0);
        return f;
    };
    const Fought first = fight(77, 0);
    const Fought again = fight(77, 0);
    EXPECT_EQ(first.result, again.result);
    EXPECT_EQ(first.attackerHp, again.attackerHp);
    EXPECT_EQ(first.defenderHp, again.defenderHp);
    EXPECT_EQ(first.log, again.log);
    ASSERT_FALSE(first.log.empty());
    const Fought lucky = fight(77, 100);
    EXPECT_NE(first.log, lucky.log) << "full luck rolls other damage";
}

TEST_F(BattleTest, ShipsThatCannotHurtEachOtherEndAtRound51AndTiesGoToTheDefender) {
    g_currentPlayer = 0;
    AddCiv(0);
    AddCiv(1);
    classStarShip* a = Warship(0, 2, 2, {}, 10);
    classStarShip* d = Warship(1, 3, 2, {}, 500);
    EXPECT_EQ(a->ResolveBattle(a, d), kBattleAttackerDestroyed);
    // Each round without a hit costs the defender one hit point; the ship holds what the 50th
    // round wrote.
    EXPECT_EQ(d->nHitPoints, 500 - 50);
    EXPECT_EQ(a->nHitPoints, 0);
    EXPECT_EQ(a->nDamage, a->CalcMaxHitPoints());
    ASSERT_FALSE(a->GetBattleLog().empty());
    const BattleLogEntry& newest = a->GetBattleLog().front();
    EXPECT_EQ(newest.kind, 6) << "the decisive blow is the newest entry";
    EXPECT_EQ(newest.shooter, d);
    EXPECT_EQ(a->GetBattleLog().back().kind, 3) << "the oldest entry is the first volley";
    EXPECT_EQ(d->bLostLastBattle, 0);
    EXPECT_EQ(a->bLostLastBattle, 1);
}

TEST_F(BattleTest, InMutualDestructionTheLargerMaximumSurvivesWithOneHitPointMeasuredAgainstIt) {
    g_currentPlayer = 0;
    classCivilization* red = AddCiv(0);
    classCivilization* blue = AddCiv(1);
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    blue->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    classStarShip* a = Warship(0, 2, 2, {Weapon(0, 500)}, 20);
    classStarShip* d = Warship(1, 3, 2, {Weapon(0, 500)}, 40);
    d->nLevel = 3;
    const int32_t maxD = d->CalcMaxHitPoints();
    ASSERT_GT(maxD, d->nBaseHitPoints) << "levels raise the maximum above the design's hit points";
    d->nHitPoints = maxD;
    EXPECT_EQ(a->ResolveBattle(a, d), kBattleAttackerDestroyed);
    EXPECT_EQ(d->nHitPoints, 1);
    EXPECT_EQ(d->nDamage, maxD - 1) << "one hit point left of the maximum, not of the design's hit points";
    EXPECT_EQ(a->nHitPoints, 0);
}

TEST_F(BattleTest, ComputerPlayersProjectTheBattleAfterRoundFive) {
    g_currentPlayer = 7;
    classCivilization* red = AddCiv(0);
    classCivilization* blue = AddCiv(1);
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    blue->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    classStarShip* a = Warship(0, 2, 2, {Weapon(0, 3)}, 100);
    classStarShip* d = Warship(1, 3, 2, {Weapon(0, 2)}, 100);
    const int32_t result = a->ResolveBattle(a, d);
    EXPECT_EQ(result, kBattleAttackerSurvives);
    // Five real rounds write the ships; the projection only moves the running values, and the
    // loser is written as destroyed at the end.
    EXPECT_GT(a->nHitPoints, 0);
    EXPECT_EQ(d->nHitPoints, 0);
    int32_t volleys = 0;
    for (const BattleLogEntry& e : a->GetBattleLog()) {
        volleys += e.kind == 3 ? 1 : 0;
    }
    EXPECT_GT(volleys, 10) << "projected rounds are logged as volleys";
    EXPECT_LE(a->GetBattleLogCount(), 2 * 56 + 2) << "at most five real and 51 projected rounds";
}

TEST_F(BattleTest, AMissileSpendsItselfAndAVampireNeverHealsAboveItsMaximum) {
    g_currentPlayer = 0;
    classCivilization* red = AddCiv(0);
    AddCiv(1);
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    classStarShip* missile = Warship(0, 2, 2, {Weapon(2, 50)}, 10);
    missile->nAbilities |= kShipAbilityMissile;
    classStarShip* target = Warship(1, 3, 2, {}, 20);
    EXPECT_EQ(missile->ResolveBattle(missile, target), kBattleBothDestroyed) << "the missile is gone with its target";
    EXPECT_EQ(missile->nHitPoints, 0);

    classStarShip* vampire = Warship(0, 2, 3, {Weapon(0, 5)}, 30);
    vampire->nAbilities |= kShipAbilityVampire;
    vampire->nDamage = 4;
    vampire->nHitPoints = vampire->CalcMaxHitPoints() - 4;
    classStarShip* prey = Warship(1, 3, 3, {}, 400);
    vampire->ResolveBattle(vampire, prey);
    EXPECT_EQ(vampire->nHitPoints, vampire->CalcMaxHitPoints());
    EXPECT_EQ(vampire->nDamage, 0);
}

TEST_F(BattleTest, AnAttackNobodyPresentsRemovesTheLoserAndAFleetTargetFightsAsAFleet) {
    g_currentPlayer = 0;
    classCivilization* red = AddCiv(0);
    classCivilization* blue = AddCiv(1);
    red->relations[1] = 5;
    blue->relations[0] = 5;
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    classStarShip* a = Warship(0, 2, 2, {Weapon(0, 300)}, 30);
    a->nTotalMoves = 2;
    a->nMovesLeft = 2;
    classStarShip* d = Warship(1, 3, 2, {}, 10);
    EXPECT_EQ(a->Attack(d, nullptr), nullptr);
    EXPECT_TRUE(d->IsDestroyed());
    EXPECT_FALSE(a->IsDestroyed());
    EXPECT_EQ(a->GetBattle(), 0) << "unpresented, the battle ends at once";
    EXPECT_EQ(a->nMovesLeft, 1);
    EXPECT_EQ(red->GetRelation(1), 1) << "the attack declares war";

    classStarShip* unarmed = Warship(0, 4, 4, {}, 10);
    EXPECT_EQ(unarmed->Attack(a, nullptr), unarmed) << "no attack, no battle";

    CFleet* fleet = Fleet(1, 5, 5, 9);
    classStarShip* first = Warship(1, 5, 5, {}, 10);
    classStarShip* second = Warship(1, 5, 5, {}, 10);
    fleet->AddShip(first, 1, 1);
    fleet->AddShip(second, 1, 1);
    a->nMovesLeft = 2;
    a->Attack(fleet, nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_TRUE(fleet->IsDestroyed()) << "a fleet with no member left is gone";
    EXPECT_TRUE(fleet->vecMembers.empty());
}

TEST_F(BattleTest, TacticalValueWithoutDefenceOrHitPointsIsNoRatio) {
    AddCiv(0);
    classStarShip* ship = Warship(0, 2, 2, {Weapon(0, 6)}, 10, 4);
    EXPECT_FLOAT_EQ(ship->GetTacticalValue(), static_cast<float>(ship->GetAttack(-1)) /
                                                  static_cast<float>(ship->GetDefense(-1) + ship->nHitPoints));
    ship->pShipType->currentStats.driverStrength = 2;
    ship->pShipType->currentStats.battleRatings[5] = 10;
    EXPECT_FLOAT_EQ(
        ship->GetTacticalValue(),
        static_cast<float>(ship->GetAttack(-1)) / static_cast<float>(ship->GetDefense(-1) + ship->nHitPoints) + 16.0f);
    // Hit points that cancel the defence: the ratio would divide by zero.
    classStarShip* bare = Warship(0, 3, 3, {Weapon(0, 6)}, 10, 1);
    bare->nHitPoints = -bare->GetDefense(-1);
    ASSERT_EQ(bare->GetDefense(-1) + bare->nHitPoints, 0);
    EXPECT_TRUE(std::isfinite(bare->GetTacticalValue()));
    EXPECT_FLOAT_EQ(bare->GetTacticalValue(), 0.0f);
}

} // namespace

TEST_F(BattleTest, AComputerShipThatBeatsAPlanetsDefenderCallsItsTroopShipsInTheSector) {
    g_currentPlayer = 0;
    classCivilization* red = AddCiv(1);
    classCivilization* blue = AddCiv(2);
    red->relations[2] = 5;
    blue->relations[1] = 5;
    classPlanet* planet = AddPlanet(3, 4, 4);
    planet->SetOwner(2);
    planet->SetColonised(1);
    planet->SetActive(1);
    planet->SetExploredBy(1, 1);
    classStarShip* defender = Warship(2, 4, 4, {}, 10);
    planet->AddOrbitingShip(defender, -1);
    ASSERT_EQ(planet->HasDefenses(), 1);
    classStarShip* attacker = Warship(1, 3, 4, {Weapon(0, 300)}, 30);
    attacker->nTotalMoves = 2;
    attacker->nMovesLeft = 2;
    classStarShip* troops = AddMovingShip(1, 4, 5, 3);
    troops->nAbilities |= kShipAbilityTroops;
    troops->nMovesLeft = 3;
    galaxy->disableRangeRules = 1; // no territory here: every tile is within range
    ASSERT_EQ(troops->GetSectorKey(), attacker->GetSectorKey());

    attacker->EngagePlanetDefenders(planet);
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_EQ(planet->HasDefenses(), 0);
    EXPECT_EQ(troops->pTargetPlanet, planet) << "the troop ship heads for the opened planet";
    EXPECT_EQ(planet->troopShipsHeading[1], 1);
}

// A battle the game presents is told in its story: the attacker's place, both owners, the zone's
// owner, each side's ships, the planet, and the kind by the sides' sizes with the outcome; then the
// ships its volleys destroyed.
TEST_F(BattleTest, APresentedBattleIsToldInTheStoryWithTheShipsItDestroyed) {
    g_currentPlayer = 0;
    classCivilization* red = AddCiv(0);
    AddCiv(1);
    red->abilityTotals[static_cast<size_t>(kBattleLuckAbility)] = 100;
    galaxy->storyGenerator = new CStoryGenerator;
    const CStoryGenerator& story = *galaxy->storyGenerator;
    classStarShip* a = Warship(0, 2, 3, {Weapon(0, 300)}, 30);
    classStarShip* d = Warship(1, 3, 3, {}, 10);
    a->Attack(d, nullptr);
    // (The attack declared war first, which the story tells before the battle.)
    const CStoryEvent* told = story.FindEventForward(58, 0, 0, -1);
    ASSERT_NE(told, nullptr) << "a duel the attacker won";
    const CStoryEvent& duel = *told;
    EXPECT_EQ(duel.GetPlayers(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(duel.GetX(), 2);
    EXPECT_EQ(duel.GetY(), 3);
    EXPECT_EQ(duel.GetNumbers(), (std::vector<int32_t>{galaxy->GetZocOwner(2, 3), 1, a->GetId(), 1, d->GetId()}));
    EXPECT_EQ(duel.GetTexts(), (std::vector<std::string>{""})) << "no planet";
    const CStoryEvent& destroyed = *story.GetLastEvent();
    EXPECT_EQ(destroyed.GetStoryId(), 83);
    EXPECT_EQ(destroyed.GetPlayers(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(destroyed.GetNumbers(), (std::vector<int32_t>{a->GetId(), d->GetId()}));
    EXPECT_FALSE(CStoryGenerator::FormatStoryEntry(duel).empty());

    // Which hits the story tells is its own choice: telling a battle draws nothing from the game's
    // stream, so a game plays the same whether or not it keeps its story.
    ASSERT_GT(a->GetBattleLogCount(), 0);
    const uint32_t stream = GetRandomStreamState(RandomStream::Main);
    galaxy->storyGenerator->LogBattle(a, d, 2, "Vessa");
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), stream);
    EXPECT_EQ(story.GetLastEvent()->GetStoryId(), 83);
}

// The kind of battle by the two sides' ship counts (a starbase defender first of all), each with
// the outcome added: 0 both destroyed, 1 the defender won, 2 the attacker won.
TEST_F(BattleTest, TheStoryNamesABattleByTheSidesShipCounts) {
    AddCiv(0);
    AddCiv(1);
    CStoryGenerator story;
    int32_t nextFleet = 20;
    auto side = [&](int32_t owner, int32_t count, int32_t column) -> classStarShip* {
        if (count == 1) {
            return Warship(owner, column, 1, {}, 10);
        }
        CFleet* fleet = Fleet(owner, column, 1, nextFleet++);
        for (int32_t i = 0; i < count; ++i) {
            fleet->AddShip(Warship(owner, column, 1, {}, 10), 1, 1);
        }
        return fleet;
    };
    struct Case {
        int32_t attackers;
        int32_t defenders;
        int32_t outcome;
        int32_t storyId;
    } cases[] = {
        {1, 1, 2, 58},   // a duel
        {1, 4, 1, 72},   // a lone attacker on a fleet
        {2, 15, 0, 74},  // the attacker outnumbered (2 < 15 / 5)
        {15, 2, 2, 79},  // the defender outnumbered
        {2, 3, 1, 60},   // a small battle: five ships
        {3, 3, 0, 62},   // a medium one: six
        {13, 12, 2, 64}, // twenty-five is still medium
        {13, 13, 1, 66}, // a large one
    };
    for (const Case& c : cases) {
        const int32_t before = story.GetEventCount();
        story.LogBattle(side(0, c.attackers, 2), side(1, c.defenders, 3), c.outcome, "Vessa");
        ASSERT_EQ(story.GetEventCount(), before + 1) << "no volleys, no further events";
        const CStoryEvent& told = *story.GetLastEvent();
        EXPECT_EQ(told.GetStoryId(), c.storyId) << c.attackers << " against " << c.defenders;
        EXPECT_EQ(told.GetNumber(1), c.attackers);
        EXPECT_EQ(told.GetNumber(2 + c.attackers), c.defenders);
        EXPECT_EQ(told.GetText(0), "Vessa");
    }
    classStarShip* base = Warship(1, 4, 1, {});
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(4);
    story.LogBattle(side(0, 3, 2), base, 1, nullptr);
    EXPECT_EQ(story.GetLastEvent()->GetStoryId(), 81) << "a starbase battle the defender won";
    story.LogBattle(nullptr, base, 1, nullptr);
    EXPECT_EQ(story.GetLastEvent()->GetStoryId(), 81) << "nothing without an attacker";
}
