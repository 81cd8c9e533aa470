// The turn's processes: each waits for a game in progress (and the phases that read the workers'
// data for both workers), does its work once and ends; the player's phase restarts the workers
// as it ends; a next-turn request is queued once.
#include "Battles/TurnProcesses.h"
#include "Battles/BattleProcesses.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Planet.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "TestSupport/TurnTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class TurnProcessesTest : public TurnTest {
protected:
    int32_t Count(int32_t type) const { return CountProcesses(type); }
    void Update() { GameProcessManager().UpdateProcesses(16); }
};
} // namespace

TEST_F(TurnProcessesTest, APhaseWaitsForAGameInProgressAndThenRunsOnce) {
    turnHooks.gameInProgress = false;
    galaxy->SetTurnPhase(1);
    for (int32_t i = 0; i < 3; ++i) {
        Update();
    }
    EXPECT_EQ(Count(kTurnPhaseProcessType), 1) << "still waiting";
    EXPECT_EQ(turnHooks.Count("SetTurnControls 1"), 0);
    turnHooks.gameInProgress = true;
    Update();
    Update();
    EXPECT_EQ(Count(kTurnPhaseProcessType), 0);
    EXPECT_EQ(turnHooks.Count("SetTurnControls 1"), 1) << "the end of the player's turn ran once";
}

TEST_F(TurnProcessesTest, ThePlayersPhaseWaitsForBothWorkersAndRestartsThemAsItEnds) {
    galaxy->aiDone = 0;
    galaxy->SetTurnPhase(0);
    Update();
    EXPECT_EQ(galaxy->movingCivilization, -1) << "its initialisation waits too";
    EXPECT_EQ(Count(kResetWorkerThreadsProcessType), 0);
    galaxy->aiDone = 1;
    Update();
    EXPECT_EQ(galaxy->movingCivilization, 0);
    EXPECT_EQ(Count(kTurnPhaseProcessType), 0);
    EXPECT_EQ(Count(kResetWorkerThreadsProcessType), 1);

    turnHooks.loadingScreenShown = true;
    Update();
    EXPECT_EQ(Count(kResetWorkerThreadsProcessType), 1) << "no restart under the loading screen";
    turnHooks.loadingScreenShown = false;
    Update();
    EXPECT_EQ(Count(kResetWorkerThreadsProcessType), 0);
    EXPECT_EQ(galaxy->aiDone.load(), 1) << "without worker threads a pass ends at once";
    EXPECT_EQ(turnHooks.Count("Beep"), 0);
}

// The player's phase runs the start-of-turn purge: a ship destroyed during the turn leaves the
// ship list, and a pass already under way is not entered again.
TEST_F(TurnProcessesTest, ThePlayersPhaseFreesWhatTheTurnDestroyedUnlessAPurgeIsUnderWay) {
    auto inShipList = [this](const classStarShip* ship) {
        for (const QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
            if (node == ship) {
                return true;
            }
        }
        return false;
    };
    auto* first = new classStarShip;
    first->AddToList(galaxy->shipList);
    first->SetDestroyed(1);
    galaxy->retirePassBusy = 1;
    galaxy->SetTurnPhase(0);
    Update();
    EXPECT_TRUE(inShipList(first)) << "a purge under way is not entered again";

    galaxy->retirePassBusy = 0;
    galaxy->SetTurnPhase(0);
    Update();
    EXPECT_FALSE(inShipList(first));
    ASSERT_EQ(galaxy->deadShips.size(), 1u);
    EXPECT_EQ(galaxy->deadShips[0], first);
    EXPECT_EQ(galaxy->retirePassBusy, 0);
}

// A mining base destroyed during the turn is freed as the player's turn begins; the shown end of
// an attack that still holds it is stopped first, while one on a standing base is left alone.
TEST_F(TurnProcessesTest, ThePlayersPhaseStopsTheShownAttacksOnAMiningBaseItFrees) {
    auto* doomed = new CAsteroidFieldMiningBase;
    auto* standing = new CAsteroidFieldMiningBase;
    galaxy->miningBases[0] = doomed;
    galaxy->miningBases[1] = standing;
    doomed->SetDestroyed(1);
    galaxy->SetTurnPhase(0);
    ProcessPtr onDoomed(new CEndBattleVsAsteroidFieldMiningBaseProcess(nullptr, doomed));
    ProcessPtr onStanding(new CEndBattleVsAsteroidFieldMiningBaseProcess(nullptr, standing));
    // Both wait (paused) behind the phase, as a presentation still on screen would.
    for (const ProcessPtr& process : {onDoomed, onStanding}) {
        process->TogglePause();
        GameProcessManager().Attach(process);
    }
    Update();
    EXPECT_EQ(galaxy->miningBases[0], nullptr);
    EXPECT_TRUE(onDoomed->IsDead()) << "nothing may run on with the freed base";
    EXPECT_FALSE(onStanding->IsDead());
    EXPECT_EQ(galaxy->miningBases[1], standing);
    onStanding->Kill();
}

// An autopilot ship selected at the start of the player's turn with no other ship to move is let
// go, so that no selection of it can end the turn on its own.
TEST_F(TurnProcessesTest, ALoneAutopilotShipIsDeselectedAsThePlayersTurnBegins) {
    AddCiv(0);
    classStarShip autopilot;
    autopilot.SetOwner(0);
    autopilot.bAutoPilot = 1;
    galaxy->activeShip = &autopilot;
    galaxy->SetTurnPhase(0);
    Update();
    EXPECT_EQ(Count(kTurnPhaseProcessType), 0);
    const auto deselected = hooks->CallsNamed("DeselectShip");
    galaxy->activeShip = nullptr;
    galaxy->movingShip = nullptr;
    ASSERT_EQ(deselected.size(), 1u);
}

// The orbit fleets a phase formed wait in the galaxy's pending set and are given up as the
// player's turn and the computers' turn end.
TEST_F(TurnProcessesTest, TheEndOfEachTurnGivesUpThePendingOrbitFleets) {
    AddCiv(0);
    for (int32_t phase : {1, 3}) {
        SCOPED_TRACE(phase);
        classPlanet planet;
        auto* fleet = new CFleet;
        fleet->AddToList(galaxy->shipList);
        planet.SetOrbitFleet(fleet);
        galaxy->NoteOrbitFleetPlanet(&planet);
        galaxy->aiDone = 1;
        galaxy->cultureDone = 1;
        turnHooks.gameInProgress = true; // the victory check of the first pass may end the game
        galaxy->SetTurnPhase(phase);
        Update();
        Update();
        EXPECT_EQ(Count(kTurnPhaseProcessType), 0);
        EXPECT_EQ(planet.GetOrbitFleet(), nullptr);
        EXPECT_TRUE(fleet->IsDestroyed());
        EXPECT_TRUE(galaxy->orbitFleetPlanets.empty());
        planet.SetOrbitFleet(nullptr);
    }
}

TEST_F(TurnProcessesTest, RestartingABusyPlannerIsReportedButDone) {
    galaxy->aiDone = 0;
    GameProcessManager().Attach(ProcessPtr(new CResetAIThreadsProcess));
    Update();
    EXPECT_EQ(turnHooks.Count("Beep"), 1);
    EXPECT_TRUE(log.Contains("ERROR: Thread starting when it shouldn't."));
    EXPECT_EQ(galaxy->aiDone.load(), 1);
}

TEST_F(TurnProcessesTest, TheComputersPhaseTakesTheLowestLivingComputerSlot) {
    for (int32_t slot : {0, 3, 5}) {
        auto* civ = new classCivilization(slot);
        civ->slotIndex = slot;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
    }
    galaxy->civs[3]->dead = 1;
    galaxy->SetTurnPhase(2);
    Update();
    EXPECT_EQ(galaxy->movingCivilization, 5);
    EXPECT_TRUE(GetGlobalSectorMapper()->NeedsZocRebuild() == false);
}

// With every computer civilization dead no slot moves, and the phase's work still runs to its end.
// A phase outside the four is stored and queues nothing.
TEST_F(TurnProcessesTest, WithEveryComputerDeadNoSlotMovesAndAnUnknownPhaseQueuesNothing) {
    for (int32_t slot : {3, 5}) {
        auto* civ = new classCivilization(slot);
        civ->slotIndex = slot;
        civ->dead = 1;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
    }
    galaxy->movingCivilization = 4;
    galaxy->SetTurnPhase(2);
    Update();
    EXPECT_EQ(galaxy->movingCivilization, -1);
    EXPECT_EQ(Count(kTurnPhaseProcessType), 0) << "the phase ended";

    galaxy->SetTurnPhase(7);
    EXPECT_EQ(galaxy->turnPhase, 7);
    EXPECT_EQ(Count(kTurnPhaseProcessType), 0);
}

TEST_F(TurnProcessesTest, ANextTurnRequestIsQueuedOnce) {
    QueueRequestNextTurn();
    QueueRequestNextTurn();
    EXPECT_EQ(Count(kRequestNextTurnProcessType), 1);
    Update();
    EXPECT_EQ(Count(kRequestNextTurnProcessType), 0);
    EXPECT_EQ(galaxy->turnPhase, 1) << "the request was made";
}
