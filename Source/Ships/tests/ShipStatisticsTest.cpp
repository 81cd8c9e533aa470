// A ship's maximum hit points, attack percentages, sensor range and movement allowance, worked
// out from its design, its owner, the map under it, the council's laws and the galaxy's events.
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidField.h"
#include "Rules/SuperAbilities.h"
#include "Ships/Starbase.h"
#include "ShipTestSupport.h"

namespace {

TEST_F(ShipTest, MaximumHitPointsGrowWithTheLevelAndShrinkWhileUpgrading) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nBaseHitPoints = 20;
    for (auto [level, most] : {std::pair{0, 20}, {1, 21}, {5, 25}}) {
        ship->nLevel = level;
        EXPECT_EQ(ship->CalcMaxHitPoints(), most) << "level " << level;
    }
    ship->nHitPoints = 17;
    ship->nUpgradeTurns = 2;
    EXPECT_EQ(ship->CalcMaxHitPoints(), 1);
    EXPECT_EQ(ship->nHitPoints, 17) << "an upgrade leaves the hit points alone";
    ship->nUpgradeTurns = 0;
    ship->nLevel = 0;
    ship->nHitPoints = 0;
    ship->nDamage = 3;
    EXPECT_EQ(ship->CalcMaxHitPoints(), 20);
    EXPECT_EQ(ship->nDamage, 20) << "a ship without hit points is wrecked at its maximum";

    // Values a damaged saved image may hold: the product stays inside 32 bits, never overflows.
    ship->nHitPoints = 5;
    ship->nBaseHitPoints = INT32_MAX;
    ship->nHitPointBonus = INT32_MAX;
    ship->nLevel = INT32_MAX;
    EXPECT_EQ(ship->CalcMaxHitPoints(), INT32_MAX);
    ship->nHitPointBonus = INT32_MIN;
    ship->nBaseHitPoints = INT32_MIN;
    EXPECT_EQ(ship->CalcMaxHitPoints(), 1);
}

// A ship just made holds no hit points until it is counted. Given a design (or made a starbase, or
// built by a colony) it is made whole; before, the count took it for a wreck and set its damage to
// its hit points, so its next recount left it with none.
TEST_F(ShipTest, AShipMadeWholeAfterItsDesignIsNotTakenForAWreck) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nHitPoints = 0; // as a ship made with no design holds
    ship->nDamage = 0;
    classShipTypes* bigger = MakeDesign(0);
    bigger->currentStats.hitPoints = 20;
    ship->ApplyDesign(bigger);
    EXPECT_EQ(ship->nDamage, 0);
    EXPECT_EQ(ship->nHitPoints, 20);
    EXPECT_EQ(ship->UpdateHitPoints(), 20);

    // A wreck stays a wreck when it is only counted.
    ship->nHitPoints = 0;
    EXPECT_EQ(ship->CalcMaxHitPoints(), 20);
    EXPECT_EQ(ship->UpdateHitPoints(), 0);
    // Made whole, a damaged ship loses its damage and keeps no more than its most.
    ship->nDamage = 7;
    ship->nHitPoints = 13;
    ship->RestoreFullHitPoints();
    EXPECT_EQ(ship->nDamage, 0);
    EXPECT_EQ(ship->nHitPoints, 20);
}

// Damage beyond the most a ship holds (a battle's overkill, or a damaged saved image) leaves a
// wreck with 0 hit points at once, and every later recount answers the same: a fleet's member
// saved after one recount reads back as it was written.
TEST_F(ShipTest, AWreckSettlesAtZeroHitPointsOnTheFirstRecount) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nBaseHitPoints = 20;
    for (int32_t damage : {20, 21, 2031624}) {
        ship->nHitPoints = 5;
        ship->nDamage = damage;
        EXPECT_EQ(ship->UpdateHitPoints(), 0) << "damage " << damage;
        EXPECT_EQ(ship->nDamage, 20) << "damage " << damage;
        EXPECT_EQ(ship->UpdateHitPoints(), 0) << "damage " << damage;
    }
    ship->nHitPoints = 5;
    ship->nDamage = 7;
    EXPECT_EQ(ship->UpdateHitPoints(), 13) << "a ship still afloat keeps its damage";
    EXPECT_EQ(ship->nDamage, 7);
    ship->nDamage = INT32_MIN;
    EXPECT_EQ(ship->UpdateHitPoints(), INT32_MAX) << "a damaged file's damage never wraps the hit points";
}

TEST_F(ShipTest, TheAttackPercentageBelowMinusOneHundredCountsAsMinusNinetyNine) {
    classCivilization* civ = AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2, 10);
    // Percent = bonus + 10 x combat level + weapons ability + 1.
    struct Case {
        int32_t bonus, attack;
    };
    for (const Case& c : {Case{0, 10}, Case{-101, 1}, Case{-151, 0}, Case{49, 15}}) {
        ship->nAttackPercentBonus = c.bonus;
        const int32_t percent = c.bonus + 1;
        const int32_t clamped = percent < -100 ? -99 : percent;
        EXPECT_EQ(ship->GetAttack(-1), std::max(10 * (clamped + 100) / 100, 1)) << c.bonus;
    }
    ship->nAttackPercentBonus = -151;
    EXPECT_EQ(ship->GetAttack(-1), 1) << "-150 counts as -99: 10 x 1 / 100, at least 1";
    ship->nAttackPercentBonus = -101;
    EXPECT_EQ(ship->GetAttack(-1), 1) << "exactly -100 stays: 0, raised to 1";
    civ->bonusLevels[4] = 2;
    ship->nAttackPercentBonus = 0;
    EXPECT_EQ(ship->GetAttack(-1), 10 * 121 / 100) << "ten points per combat level";
}

// Bonuses from a damaged saved image never wrap the attack: the sum is held to the 32-bit range.
TEST_F(ShipTest, HugeAttackBonusesAreHeldToTheIntegerRange) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2, 10);
    struct Case {
        int32_t bonus, percent, expected;
    };
    for (const Case& c : {Case{INT32_MAX, 0, INT32_MAX}, Case{INT32_MAX, INT32_MAX, INT32_MAX}, Case{INT32_MIN, 0, 1},
                          Case{0, INT32_MAX, 214748374}, Case{5, INT32_MIN, 1}}) {
        ship->nAttackBonus = c.bonus;
        ship->nAttackPercentBonus = c.percent;
        EXPECT_EQ(ship->GetAttack(-1), c.expected) << c.bonus << " " << c.percent;
    }
}

TEST_F(ShipTest, SensorRangeNeverPassesFifteen) {
    classCivilization* civ = AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->pShipType->currentStats.sensorRange = 2;
    civ->abilityTotals[14] = 1;
    EXPECT_EQ(ship->GetSensorRange(), 3);
    galaxy->eventState[8] = 1;
    EXPECT_EQ(ship->GetSensorRange(), 9) << "hyper sensors triple it";
    ship->pShipType->currentStats.sensorRange = 6;
    EXPECT_EQ(ship->GetSensorRange(), 15);
    EXPECT_EQ(ship->CalcSensorRange(), 15);
}

TEST_F(ShipTest, MovementAllowanceUnderTheMapEventsAndZones) {
    classCivilization* civ = AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 4);
    // Speed 4 + (speed ability 0 + 10) / 10 = 5.
    EXPECT_EQ(ship->CalcTotalMoves(), 5) << "speed ability 0 still adds a move";
    galaxy->eventState[6] = 1;
    EXPECT_EQ(ship->CalcTotalMoves(), 7) << "UltraDrive: trunc(5 x 1.5)";
    ship->pShipType->currentStats.speed = 9;
    galaxy->eventState[29] = 1;
    EXPECT_EQ(ship->CalcTotalMoves(), 5) << "Subspace Tear caps at 5";
    ship->pShipType->currentStats.driverStrength = 2;
    EXPECT_EQ(ship->CalcTotalMoves(), 7) << "the driver strength comes after the caps";
    galaxy->eventState[6] = 0;
    galaxy->eventState[29] = 0;
    ship->pShipType->currentStats.driverStrength = 0;

    // Inside the zone of an isolationist civilization of another race: at most 3.
    classCivilization* isolationist = AddCiv(1, 7);
    isolationist->superAbility = kSuperAbilityIsolationist;
    galaxy->SetGameOption(3, 1);
    ASSERT_TRUE(mapper->GetZocMap().AddSource(3, 3, 1, 16.0f, 4.0f));
    mapper->GetZocMap().AddInfluence(3, 3, 1, 16.0f, 4.0f, true);
    ASSERT_EQ(galaxy->GetZocOwner(3, 3), 1);
    EXPECT_EQ(ship->CalcTotalMoves(), 3);
    isolationist->raceID = civ->raceID;
    EXPECT_EQ(ship->CalcTotalMoves(), 10) << "one's own race is not held back";

    // An asteroid field allows exactly one move, whatever the engines.
    CAsteroidField field;
    field.SetSectorMapper(mapper);
    field.SetPosition(TileCentre(3, 3));
    field.UpdateSector();
    EXPECT_EQ(ship->CalcTotalMoves(), 1);
}

TEST_F(ShipTest, NoMovesWhileHeldUpgradingOrWorkingAndOneForAMobileStarbase) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 4);
    for (int32_t classStarShip::*field :
         {&classStarShip::nHoldTurns, &classStarShip::nUpgradeTurns, &classStarShip::nTruckJobTurns}) {
        ship->*field = 2;
        EXPECT_EQ(ship->CalcTotalMoves(), 0);
        ship->*field = 0;
    }
    classStarShip* ownerless = AddMovingShip(-1, 4, 4, 4);
    EXPECT_EQ(ownerless->CalcTotalMoves(), 0);
    EXPECT_TRUE(log.Contains("Ship does not have an owner"));

    ship->nAbilities |= kShipAbilityStarbase;
    ship->pStarbase = std::make_unique<classStarbase>(0);
    EXPECT_EQ(ship->CalcTotalMoves(), 0) << "a fixed starbase";
}

TEST_F(ShipTest, MovesLeftStayWithinTheAllowance) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->CalcTotalMoves();
    EXPECT_EQ(ship->SetMovesLeft(9), 3);
    EXPECT_EQ(ship->nMovesLeft, 3);
    EXPECT_EQ(ship->AddMovesLeft(-5), 0);
    EXPECT_EQ(ship->AddMovesLeft(2), 2);
}

TEST_F(ShipTest, RepairNeverTakesTheDamageBelowZero) {
    classCivilization* civ = AddCiv(0);
    civ->abilityTotals[13] = 99;
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    SeedRuntimeRandom(7);
    for (int32_t round = 0; round < 40; ++round) {
        ship->nDamage = 1;
        ship->UpdateHitPoints();
        ship->pOrbitPlanet = round % 2 ? AddPlanet(round, 9, 9) : nullptr;
        ship->RepairDamage(civ);
        EXPECT_GE(ship->nDamage, 0);
        EXPECT_LE(ship->nHitPoints, ship->CalcMaxHitPoints());
    }
    ship->pOrbitPlanet = nullptr;
}

TEST_F(ShipTest, TheTurnStartOffersEveryShipToTheMostPowerfulShipRecord) {
    classCivilization* civ = AddCiv(0);
    classStarShip* weak = AddMovingShip(0, 3, 3, 2, 4);
    weak->SetName("Picket");
    classStarShip* strong = AddMovingShip(0, 5, 5, 2, 9);
    strong->SetName("Lancer");
    BeginCivilizationShipsTurn(0);
    EXPECT_EQ(civ->summaryRecords.mostPowerfulShipRating, strong->GetAttack(-1) + strong->GetDefense(-1) / 2);
    EXPECT_EQ(civ->summaryRecords.mostPowerfulShipName, "Lancer");
}

} // namespace
