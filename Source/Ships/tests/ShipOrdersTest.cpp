// Orders and the marks they leave, the automatic modes, the council's refusals, the free
// directions around a ship and the paths it plans.
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Ships/Starbase.h"
#include "Galaxy/RallyPoint.h"
#include "ShipTestSupport.h"

#include <thread>

namespace {

TEST_F(ShipTest, ClearOrdersUndoesTheMarksItsOrdersLeft) {
    AddCiv(0);
    AddCiv(1);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    classStarShip* target = AddMovingShip(1, 6, 6, 2);
    classAnomaly anomaly;
    anomaly.SetActive(1);
    anomaly.SetSurveyingShipId(4);
    CAsteroidField field;
    field.SetActive(1);

    ship->SetTargetObject(&field);
    EXPECT_EQ(ship->pTargetAsteroidField, &field);
    EXPECT_NE(field.GetWorkMark(0), 0);
    ship->pTargetShip = target;
    target->anTargetedBy[0] = 1;
    ship->pTargetAnomaly = &anomaly;
    ship->bSentry = 1;
    ship->bAutoPilot = 1;
    ship->ClearOrders(1);
    EXPECT_EQ(target->anTargetedBy[0], 0);
    EXPECT_EQ(anomaly.GetSurveyingShipId(), -1);
    EXPECT_EQ(field.GetWorkMark(0), 0);
    EXPECT_EQ(ship->pTargetShip, nullptr);
    EXPECT_EQ(ship->pTargetAsteroidField, nullptr);
    EXPECT_EQ(ship->bSentry, 0);
    EXPECT_EQ(ship->bAutoPilot, 0) << "the map would go on labelling the ship as on autopilot";
    EXPECT_FALSE(ship->HasOrders());

    // A count zeroed at the start of the target's turn stays at zero.
    ship->pTargetShip = target;
    ship->ClearOrders(0);
    EXPECT_EQ(target->anTargetedBy[0], 0);
}

TEST_F(ShipTest, AutomaticRetreatBelowHalfTheHitPoints) {
    // A minor race reaches every tile: the retreat is not held up by the supply range.
    AddCiv(0)->civType = kCivTypeMonsters;
    classPlanet* home = AddPlanet(0, 9, 9);
    home->SetOwner(0);
    home->SetActive(1);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nBaseHitPoints = 100;
    ship->nHitPoints = 100;
    ship->CalcTotalMoves();
    ship->bAutoRetreat = 1;
    struct Case {
        int32_t damage;
        bool retreats;
    };
    for (const Case& c : {Case{50, false}, Case{51, true}}) {
        ship->ClearOrders(0);
        ship->nDamage = c.damage;
        ship->UpdateHitPoints();
        ship->ResumeAutomation();
        EXPECT_EQ(ship->pTargetPlanet == home, c.retreats) << 100 - c.damage << "%";
    }
    // A damaged ship in orbit stays where it is.
    ship->ClearOrders(0);
    ship->pOrbitPlanet = home;
    ship->ResumeAutomation();
    EXPECT_EQ(ship->pTargetPlanet, nullptr);
    ship->pOrbitPlanet = nullptr;
}

TEST_F(ShipTest, OneAutomaticModeRunsInItsOrder) {
    AddCiv(0)->civType = kCivTypeMonsters;
    classPlanet* home = AddPlanet(0, 9, 9);
    home->SetOwner(0);
    home->SetActive(1);
    classStarShip* ship = AddMovingShip(0, 3, 3, 2);
    ship->nBaseHitPoints = 100;
    ship->nHitPoints = 100;
    ship->nDamage = 80;
    ship->UpdateHitPoints();
    ship->bAutoRetreat = 1;
    ship->bSectorSweep = 1;
    ship->ResumeAutomation();
    EXPECT_NE(ship->pTargetPlanet, home) << "a sector sweep goes before the retreat";
    ship->bSectorSweep = 0;
    ship->bAutoRetreat = 1;
    ship->ClearOrders(0);
    ship->ResumeAutomation();
    EXPECT_EQ(ship->pTargetPlanet, home);
    EXPECT_TRUE(ship->bAutoRetreat) << "the retreat mode outlives the cleared orders";
}

// The start of the human player's turn refreshes the orders of the player's ships not on a trade
// route: a ship ordered at another ship follows it to where it went (the player's ship otherwise
// moves as first ordered, to where the target was), and a target that is gone ends the orders.
TEST_F(ShipTest, RefreshingOrdersFollowsAMovedTargetShipAndEndsWithIt) {
    classCivilization* civ = AddCiv(0);
    AddCiv(1);
    galaxy->disableRangeRules = 1;
    classStarShip* hunter = AddMovingShip(0, 3, 3, 2);
    classStarShip* freighter = AddMovingShip(0, 3, 5, 2);
    classStarShip* target = AddMovingShip(1, 8, 3, 2);
    for (classStarShip* ship : {hunter, freighter}) {
        ship->OrderAttackShip(target);
        ASSERT_TRUE(ship->HasOrders());
        EXPECT_EQ(ship->pDestinationCursor->GetTileX(), 8);
    }
    freighter->bOnTradeRoute = 1;
    target->MoveToTile(9, 6);
    target->UpdateSector();
    civ->RunShipAutomation();
    EXPECT_EQ(hunter->pDestinationCursor->GetTileX(), 9);
    EXPECT_EQ(hunter->pDestinationCursor->GetTileY(), 6);
    EXPECT_EQ(hunter->pTargetShip, target);
    EXPECT_GT(hunter->nPathSteps, 0) << "the path is plotted to the new place";
    EXPECT_EQ(freighter->pDestinationCursor->GetTileX(), 8) << "a ship on a trade route is left alone";

    target->nHitPoints = 0;
    hunter->RefreshOrders();
    EXPECT_FALSE(hunter->HasOrders());
    EXPECT_EQ(hunter->pTargetShip, nullptr);
    freighter->bOnTradeRoute = 0;
}

TEST_F(ShipTest, TheAntiAggressionLawCountsOnlyWhenExactlyOne) {
    classCivilization* civ = AddCiv(0);
    AddCiv(1);
    galaxy->turn = 12;
    civ->warDeclaredTurn[1] = -12;
    SetLaw(kLawAntiAggression, 2);
    EXPECT_FALSE(IsAggressionForbidden(0, 1)) << "an in-force word of 2 blocks nothing";
    SetLaw(kLawAntiAggression, 1);
    EXPECT_TRUE(IsAggressionForbidden(0, 1)) << "a mark of -n blocks on turn n";
    galaxy->turn = 13;
    EXPECT_FALSE(IsAggressionForbidden(0, 1));
    // Every other law is in force while its word is non-zero.
    SetLaw(kLawModuleLimit, 2, 0);
    EXPECT_TRUE(IsLawInForce(kLawModuleLimit));
    EXPECT_EQ(GetLawValue(kLawModuleLimit), 0);
    EXPECT_FALSE(IsLawInForce(-1));
    EXPECT_FALSE(IsLawInForce(kMaxUpLaws));
}

TEST_F(ShipTest, AConstructorMeetingAFullStarbaseUnderTheModuleLawIsRefused) {
    AddCiv(0);
    classStarShip* starbase = AddMovingShip(0, 5, 5, 0);
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(4);
    classStarShip* constructor = AddMovingShip(0, 4, 5, 2);
    constructor->nAbilities |= kShipAbilityConstruct;
    constructor->pTargetShip = starbase;
    SetLaw(kLawModuleLimit, 1, 0);
    constructor->nMoveMode = kMoveInstantEnter;
    constructor->OnMeetShip(starbase);
    EXPECT_EQ(constructor->pTargetShip, nullptr) << "the orders drop";
    const auto shown = hooks.CallsNamed("QueueMessageBoxAt");
    ASSERT_EQ(shown.size(), 1u) << "law 16 with value 0 refuses every upgrade";
    EXPECT_EQ(shown[0].text.rfind("Gfx\\DavudiVizuzid_small.png|", 0), 0u);
    EXPECT_EQ(starbase->GetStarbase()->CountModules(), 0);

    // A computer player's constructor is refused without a word.
    hooks.calls.clear();
    constructor->SetOwner(1);
    AddCiv(1);
    starbase->SetOwner(1);
    constructor->pTargetShip = starbase;
    constructor->OnMeetShip(starbase);
    EXPECT_EQ(constructor->pTargetShip, nullptr);
    EXPECT_TRUE(hooks.CallsNamed("QueueMessageBoxAt").empty());
}

TEST_F(ShipTest, FindFreeDirectionTriesAllNineCodes) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 5, 5, 2);
    int32_t id = 0;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                AddPlanet(id++, 5 + dx, 5 + dy)->SetActive(1);
            }
        }
    }
    int32_t direction = 0;
    EXPECT_EQ(ship->FindFreeDirection(&direction), 0);
    EXPECT_EQ(direction, 8) << "the ship's own tile, the ninth code tried";
    AddPlanet(id, 5, 5)->SetActive(1);
    direction = 3;
    EXPECT_EQ(ship->FindFreeDirection(&direction), 1);
}

TEST_F(ShipTest, PathsGoAroundPlanetsThatAreNotTheTarget) {
    AddCiv(0);
    classStarShip* ship = AddMovingShip(0, 2, 2, 9);
    ship->CalcTotalMoves();
    ASSERT_EQ(ship->PlotPath(2, 2, 6, 2), 0);
    EXPECT_EQ(ship->CountPathSteps(), 4) << "straight east";
    for (const ShipPathStep* step = ship->GetPathHead(); step != nullptr; step = step->next) {
        EXPECT_EQ(step->direction, 3);
    }
    AddPlanet(0, 4, 2)->SetActive(1);
    ASSERT_EQ(ship->PlotPath(2, 2, 6, 2), 0);
    int32_t column = 2;
    int32_t row = 2;
    for (const ShipPathStep* step = ship->GetPathHead(); step != nullptr; step = step->next) {
        column += kShipDirections[step->direction].columnStep;
        row += kShipDirections[step->direction].rowStep;
        EXPECT_FALSE(column == 4 && row == 2) << "the planet's tile is passed by";
    }
    EXPECT_EQ(column, 6);
    EXPECT_EQ(row, 2);
}

// A computer player's ship standing on its own rally point keeps the orders it is given: preparing
// its move does not tell the point the ship arrived again (that would drop the orders, and a warship
// gathered there could never leave for its target).
TEST_F(ShipTest, AShipOnItsOwnRallyPointKeepsTheOrdersItIsGiven) {
    g_currentPlayer = 0;
    AddCiv(0);
    // A minor race reaches every tile: the order is not held up by the supply range.
    AddCiv(1)->civType = kCivTypeMonsters;
    classStarShip* ship = AddMovingShip(1, 3, 3, 4);
    ship->CalcTotalMoves();
    ship->nMovesLeft = ship->nTotalMoves;
    classRallyPoint* point = galaxy->CreateRallyPoint(1);
    point->MoveToTile(3, 3);
    point->UpdateSector();
    ASSERT_TRUE(ship->SetDestination(TileCentre(9, 3), false));
    ASSERT_TRUE(ship->HasOrders());
    EXPECT_EQ(ship->PrepareMove(), 0);
    EXPECT_TRUE(ship->HasOrders()) << "the rally point it stands on dropped its orders";
    EXPECT_NE(ship->GetPathHead(), nullptr);
    point->SetDestroyed(1);
}

} // namespace

namespace {

// An automatic attack looks with its owner's eyes, and only the human player hears of a failure.
TEST_F(ShipTest, AutomaticAttackUsesTheOwnersSightAndTellsOnlyThePlayer) {
    g_currentPlayer = 0;
    AddCiv(0);
    classCivilization* hunter = AddCiv(1);
    classCivilization* prey = AddCiv(2);
    hunter->relations[2] = 1;
    prey->relations[1] = 1;
    galaxy->disableRangeRules = 1;
    classStarShip* ship = AddMovingShip(1, 3, 3, 2, 5);
    ship->pShipType->currentStats.sensorRange = 3;
    classStarShip* enemy = AddMovingShip(2, 5, 5, 2, 5);
    ship->AutoAttackStep();
    EXPECT_EQ(ship->pTargetShip, enemy) << "seen by the hunter's ship, though not by the player";
    EXPECT_TRUE(ship->bAutoAttack);

    enemy->SetPosition(TileCentre(20, 20));
    enemy->UpdateSector();
    ship->pTargetShip = nullptr;
    ship->AutoAttackStep();
    EXPECT_EQ(ship->pTargetShip, nullptr);
    EXPECT_FALSE(ship->bAutoAttack) << "nothing in sight ends the mode";
    EXPECT_TRUE(hooks.CallsNamed("PromptCantAutoAttack").empty()) << "a computer player is not told";

    classStarShip* mine = AddMovingShip(0, 30, 30, 2, 5);
    mine->AutoAttackStep();
    EXPECT_EQ(hooks.CallsNamed("PromptCantAutoAttack").size(), 1u);
}

} // namespace

namespace {

// A ship blocked on its way plans again; the fiftieth plan of a turn gives up the move.
TEST_F(ShipTest, ABlockedShipGivesUpAfterFiftyPlans) {
    g_currentPlayer = 0;
    AddCiv(0);
    AddCiv(1);
    galaxy->disableRangeRules = 1;
    for (int32_t alreadyPlanned : {0, 48}) {
        classStarShip* ship = AddMovingShip(0, 2, 2, 9);
        ship->BeginTurn(galaxy->civs[0]);
        ship->bAIMove = 1;
        ASSERT_TRUE(ship->SetDestinationAt(850, 250));
        ship->nBlockedMoves = alreadyPlanned;
        ASSERT_EQ(ship->PlotPathToDestination(), 0);
        // A ship appears on the planned way after the plan was made.
        classStarShip* blocker = AddMovingShip(1, 3, 2, 1);
        ship->ExecuteMove();
        if (alreadyPlanned == 0) {
            EXPECT_EQ(ship->GetTileX(), 8) << "around the blocker to the destination";
            EXPECT_EQ(ship->nBlockedMoves, 2);
        } else {
            EXPECT_EQ(ship->nBlockedMoves, kMaxPathPlansPerTurn);
            EXPECT_EQ(ship->nMovesLeft, 0);
            EXPECT_FALSE(ship->HasOrders());
            EXPECT_EQ(ship->GetTileX(), 2);
        }
        blocker->SetActive(0);
        blocker->UpdateSector();
        ship->SetActive(0);
        ship->UpdateSector();
    }
}

// The player's ship keeps its destination in a saved game, not its path: once loaded it plans the
// path when it is to move, rather than keep its moves and hold the turn that waits for it.
TEST_F(ShipTest, APlayersShipWithADestinationAndNoPathPlansItsWayWhenItMoves) {
    g_currentPlayer = 0;
    AddCiv(0);
    galaxy->disableRangeRules = 1;
    classStarShip* ship = AddMovingShip(0, 2, 2, 9);
    ship->BeginTurn(galaxy->civs[0]);
    ASSERT_TRUE(ship->SetDestinationAt(850, 250));
    ASSERT_EQ(ship->GetPathHead(), nullptr);
    EXPECT_EQ(ship->PrepareMove(), 0);
    EXPECT_NE(ship->GetPathHead(), nullptr);
    ship->ClearPath(true);
    ship->ExecuteMove();
    EXPECT_EQ(ship->GetTileX(), 8) << "at the destination";
    EXPECT_EQ(ship->GetTileY(), 2);
    EXPECT_FALSE(ship->HasOrders()) << "arrived";
}

TEST_F(ShipTest, OrdersNamingADestroyedObjectAreDroppedWithALogLine) {
    g_currentPlayer = 0;
    AddCiv(1);
    galaxy->disableRangeRules = 1;
    classPlanet* planet = AddPlanet(0, 9, 3);
    planet->SetActive(1);
    classStarShip* ship = AddMovingShip(1, 3, 3, 4);
    ship->SetTargetObject(planet);
    ASSERT_TRUE(ship->SetDestinationAt(950, 350));
    planet->SetDestroyed(1);
    EXPECT_EQ(ship->PrepareMove(), 1);
    EXPECT_FALSE(ship->HasOrders());
    EXPECT_EQ(ship->pTargetPlanet, nullptr);
    EXPECT_TRUE(log.Contains("no longer exists"));
}

} // namespace

namespace {

// The computer players plan on their own thread while the main thread plans the player's ships:
// each request takes a path finder of its own and the path steps come from the guarded pool.
TEST_F(ShipTest, PathsPlannedOnTwoThreadsAtOnce) {
    AddCiv(0);
    AddCiv(1);
    AddPlanet(0, 10, 6)->SetActive(1);
    classStarShip* mine = AddMovingShip(0, 2, 6, 9);
    classStarShip* theirs = AddMovingShip(1, 2, 12, 9);
    auto plan = [](classStarShip* ship, int32_t row, int32_t* failures) {
        for (int32_t round = 0; round < 200; ++round) {
            if (ship->PlotPath(2, row, 18, row) != 0 || ship->CountPathSteps() != 16) {
                ++*failures;
            }
        }
    };
    int32_t failuresA = 0;
    int32_t failuresB = 0;
    std::thread planner(plan, theirs, 12, &failuresB);
    plan(mine, 6, &failuresA);
    planner.join();
    EXPECT_EQ(failuresA, 0) << "around the planet, still 16 steps";
    EXPECT_EQ(failuresB, 0);
}

} // namespace
