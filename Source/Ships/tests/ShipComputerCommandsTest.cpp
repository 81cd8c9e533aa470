// The computer players' commands for ships: the assignment check, invasion and attack through the
// owner's planning, colonisation, trade, exploration and the rally point a blocker stands on.
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "ShipTestSupport.h"

namespace {

// A computer player whose planning answers are set by the test.
class PlanningCiv : public classCivilization {
public:
    using classCivilization::classCivilization;
    // Overwrites the ship's target even when invasionTarget is null, and answers 1 exactly when
    // there is a target. The counter lets a test prove that a command really went through the
    // planning.
    int32_t OrderTroopShip(classStarShip* ship) override {
        ++invasionOrders;
        ship->pTargetPlanet = invasionTarget;
        return invasionTarget != nullptr ? 1 : 0;
    }
    // Unlike the two other overrides, the answer does not depend on the targets: both are written
    // first, so they are set on the ship even when warshipAnswer is 0.
    int32_t OrderWarship(classStarShip* ship) override {
        ship->pTargetShip = targetShip;
        ship->pTargetRallyPoint = rallyPoint;
        return warshipAnswer;
    }
    int32_t OrderExplore(classStarShip* ship) override {
        ship->pTargetPlanet = exploreTarget;
        return exploreTarget != nullptr ? 1 : 0;
    }
    classPlanet* invasionTarget = nullptr;
    int32_t invasionOrders = 0;
    classStarShip* targetShip = nullptr;
    XRObject* rallyPoint = nullptr;
    int32_t warshipAnswer = 1;
    classPlanet* exploreTarget = nullptr;
};

// The player under test sits in slot 1, while g_currentPlayer is 0, so its ships are handled as a
// computer player's. Slots 0 and 2 hold plain civilizations.
class ShipComputerCommandsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        galaxy->disableRangeRules = 1;
        g_currentPlayer = 0;
        AddCiv(0);
        // Made and placed by hand rather than through AddCiv, because the tests need this subclass
        // and its overrides in slot 1.
        civ = new PlanningCiv(1);
        civ->slotIndex = 1;
        civ->relations[1] = 5;
        galaxy->civs[1] = civ;
        other = AddCiv(2);
        other->slotIndex = 2;
    }
    void TearDown() override {
        // A test may hang a colony into the galaxy, as the exploration test does. It is deleted
        // here and its slot cleared before the base TearDown runs, so that nothing there meets a
        // freed pointer. Deleting an empty slot does nothing.
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        ShipTest::TearDown();
    }
    // Ships start on tile 5, 5, from which the distances in the tests are counted. The abilities
    // are added to what AddMovingShip gave, not put in their place.
    classStarShip* Ship(uint32_t abilities, int32_t assignment, int32_t attack = 0) {
        classStarShip* ship = AddMovingShip(1, 5, 5, 3, attack);
        ship->nAbilities |= abilities;
        ship->nAIAssignment = assignment;
        return ship;
    }
    // An owner of -1 makes a free planet. Setting an owner does not mark the planet as colonised;
    // tests that need that call SetColonised themselves.
    classPlanet* Planet(int32_t id, int32_t column, int32_t row, int32_t owner, int32_t quality = 20) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetActive(1);
        planet->SetType(1);
        planet->SetQuality(quality);
        planet->SetOwner(owner);
        return planet;
    }

    PlanningCiv* civ = nullptr;
    classCivilization* other = nullptr;
};

TEST_F(ShipComputerCommandsTest, TheAssignmentCheckTestsTheCommandsAbility) {
    classStarShip* unarmed = Ship(0, kCommandAttack);
    // The check judges the command passed in, not the assignment the ship holds: asked about a
    // retreat, the ship keeps its attack assignment, and only the question about attack takes it
    // away.
    unarmed->CheckAIAssignment(kCommandRetreat);
    EXPECT_EQ(unarmed->nAIAssignment, kCommandAttack) << "a retreat needs no ability";
    unarmed->CheckAIAssignment(kCommandAttack);
    EXPECT_EQ(unarmed->nAIAssignment, kNoAssignment);
    for (uint32_t command : {1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 14u, 15u}) {
        EXPECT_EQ(unarmed->ExecuteAICommand(command), 0) << "a computer ship without assignment: " << command;
    }
    EXPECT_FALSE(unarmed->HasOrders());
}

TEST_F(ShipComputerCommandsTest, ATroopShipInvadesWhateverItIsToldAndHeadsForThePlanningsTarget) {
    classStarShip* troops = Ship(kShipAbilityTroops, kCommandInvade);
    troops->nAIMissionTurns = 7;
    civ->invasionTarget = Planet(3, 12, 8, 2);
    // Trade is passed on purpose: a ship with troops goes through the troop order whatever the
    // command says. The mission counter falls from 7 to 0 because a new mission starts.
    EXPECT_EQ(troops->ExecuteAICommand(kCommandTrade), 1);
    EXPECT_EQ(civ->invasionOrders, 1);
    EXPECT_EQ(troops->nAIMissionTurns, 0);
    EXPECT_EQ(troops->pTargetPlanet, civ->invasionTarget);
    EXPECT_TRUE(troops->HasOrders());
}

// A computer player of the plain class (the pirates, or a race whose personality has no class of
// its own) gives its troop ships the invasion command: the troop order finds the undefended planet
// of the enemy in the ship's sector, and the ship heads for it.
TEST_F(ShipComputerCommandsTest, APlainComputerPlayersTroopShipHeadsForTheUndefendedEnemyPlanetInItsSector) {
    classCivilization* raider = AddCiv(3);
    raider->relations[2] = 1;
    other->relations[3] = 1;
    classPlanet* prize = Planet(3, 9, 6, 2);
    prize->SetColonised(1);
    prize->SetExploredBy(3, 1);
    // A precondition of the whole test: with defenses on the planet, the checks below would no
    // longer be about an undefended target.
    ASSERT_EQ(prize->HasDefenses(), 0);
    classStarShip* troops = AddMovingShip(3, 5, 5, 3);
    troops->nAbilities |= kShipAbilityTroops;
    troops->nAIAssignment = kCommandInvade;
    // Its home world is near and it has waited there its five turns.
    Planet(4, 6, 8, 3)->SetColonised(1);
    troops->nAIWaitTurns = 5;
    EXPECT_EQ(troops->ExecuteAICommand(kCommandInvade), 1);
    EXPECT_EQ(troops->pTargetPlanet, prize);
    EXPECT_TRUE(troops->HasOrders()) << "it heads for the planet";
    EXPECT_EQ(troops->nAIMissionTurns, 0) << "the invasion mission starts";
    // Asked again (the next turn's planning), the transport that has waited does not wait again.
    const int32_t moves = troops->nMovesLeft;
    EXPECT_EQ(troops->ExecuteAICommand(kCommandInvade), 1);
    EXPECT_EQ(troops->pTargetPlanet, prize);
    EXPECT_TRUE(troops->HasOrders());
    EXPECT_EQ(troops->nMovesLeft, moves);
}

TEST_F(ShipComputerCommandsTest, ColonisationTakesTheNearestFreePlanetAndGivesUpOneTakenMeanwhile) {
    // Seen from 5, 5 the planets lie 10, 3, 1, 2 and 1 tiles away. The three nearest are ruled out
    // by quality, by the mark of a colony ship already heading there, and by their owner, so
    // planet 4 at distance 3 wins over planet 3 at 10.
    Planet(3, 15, 5, -1);
    classPlanet* nearer = Planet(4, 8, 5, -1);
    Planet(5, 6, 5, -1, 1); // too poor
    classPlanet* marked = Planet(6, 7, 5, -1);
    marked->colonyShipsHeading[1] = 1;
    Planet(7, 6, 6, 2); // another's
    classStarShip* settler = Ship(kShipAbilityColony, kCommandColonize);
    EXPECT_EQ(settler->ExecuteAICommand(kCommandColonize), 1);
    EXPECT_EQ(settler->pTargetPlanet, nearer);
    // Taking the target sets the same mark that made the ship pass over planet 6, so one planet
    // does not draw several settlers of the same player.
    EXPECT_EQ(nearer->colonyShipsHeading[1], 1);
    EXPECT_TRUE(settler->HasOrders());

    nearer->SetOwner(2);
    nearer->SetColonised(1);
    // Planet 3 is still free, yet the answer is 0: this call drops the lost target and the orders
    // without choosing a new planet at once.
    EXPECT_EQ(settler->ExecuteAICommand(kCommandColonize), 0);
    EXPECT_EQ(settler->pTargetPlanet, nullptr);
    EXPECT_FALSE(settler->HasOrders());

    for (int32_t id : {3, 6}) {
        galaxy->planets[static_cast<size_t>(id)]->SetColonised(1);
    }
    // With the last two candidates colonised, a failed search must also bring the need down from 4
    // to 0.
    civ->colonizationNeeds[0] = 4;
    EXPECT_EQ(settler->ExecuteAICommand(kCommandColonize), 0) << "nothing left to settle";
    EXPECT_EQ(civ->colonizationNeeds[0], 0u);
}

TEST_F(ShipComputerCommandsTest, TradeWithNobodyLeavesTheFreighterWithoutTarget) {
    Planet(3, 12, 5, 2)->SetColonised(1);
    classStarShip* freighter = Ship(kShipAbilityTrade, kCommandTrade);
    civ->mayTrade = 0;
    // The command answers 1 even though no target was found, unlike colonisation, which answers 0
    // in that case.
    EXPECT_EQ(freighter->ExecuteAICommand(kCommandTrade), 1);
    EXPECT_EQ(freighter->pTargetPlanet, nullptr);
}

TEST_F(ShipComputerCommandsTest, AttackNeedsThePlanningsYesAndMovesARallyPointOffABlockedTile) {
    // The attack value of 5 is what sets this ship apart from the unarmed one in the first test,
    // which loses its attack assignment.
    classStarShip* warship = Ship(0, kCommandAttack, 5);
    civ->warshipAnswer = 0;
    EXPECT_EQ(warship->ExecuteAICommand(kCommandAttack), 0);

    civ->warshipAnswer = 1;
    auto* point = new classRallyPoint;
    point->SetOwner(1);
    point->SetSectorMapper(mapper);
    point->MoveToTile(10, 10);
    point->SetActive(1);
    // Comes after the move, so that the point is entered in the sector of the tile it stands on.
    point->UpdateSector();
    point->AddToList(galaxy->rallyPointList);
    AddStar(0, 10, 10);
    civ->rallyPoint = point;
    warship->nAIMissionTurns = 3;
    EXPECT_EQ(warship->ExecuteAICommand(kCommandAttack), 1);
    EXPECT_EQ(warship->nAIMissionTurns, 0);
    // The larger of the two axis distances is 1 for any of the eight neighbouring tiles, for
    // example 11, 9, and 0 if the point had stayed on the star. The choice among the neighbours is
    // left open.
    EXPECT_EQ(std::max(std::abs(point->GetTileX() - 10), std::abs(point->GetTileY() - 10)), 1)
        << "moved beside the star";
    EXPECT_FALSE(point->IsDestroyed());
    EXPECT_TRUE(warship->HasOrders());
}

TEST_F(ShipComputerCommandsTest, ExplorationWithoutTargetGoesHome) {
    classPlanet* home = Planet(3, 14, 5, 1);
    home->SetColonised(1);
    auto* colony = new classColony;
    colony->Reset();
    colony->owner = 1;
    colony->planet = home;
    // The slot number matches the planet's id. Owner and planet are filled in after Reset, so that
    // it cannot wipe them.
    galaxy->colonies[3] = colony;
    classStarShip* scout = Ship(0, kCommandExploreOrReturn);
    // exploreTarget is still null here, so OrderExplore answers 0 and the command falls back on
    // the way home, which also counts as success.
    EXPECT_EQ(scout->ExecuteAICommand(kCommandExploreOrReturn), 1);
    EXPECT_EQ(scout->pTargetPlanet, home) << "back to the nearest own colony";

    classPlanet* unexplored = Planet(4, 20, 20, -1);
    civ->exploreTarget = unexplored;
    // Drops the way home first, so that the target checked next comes from the new command alone.
    scout->ClearOrders(1);
    EXPECT_EQ(scout->ExecuteAICommand(kCommandExploreOrReturn), 1);
    EXPECT_EQ(scout->pTargetPlanet, unexplored);
    EXPECT_TRUE(scout->HasOrders());
}

} // namespace
