// The turn cycle: the end-turn request and its refusals, the driver's gates from phase to phase,
// the stuck-battle guard, the move queue's small operations and whose turn a phase is.
#include "Ships/StarShip.h"
#include "TestSupport/TurnTestFixture.h"

namespace {
// These tests drive the galaxy's turn cycle through RequestNextTurn, UpdateTurn and SetTurnPhase,
// then read back the phase, the pending flag and the move queue. The phases run 0, 1, 2, 3 and
// back to 0: a granted request moves 0 to 1, and the driver's frames do the rest as each gate
// opens. Tests often set turnPhase by hand to start at the gate they check. Slot 0 is the human
// player's civilization and slot 1 a computer's. The queue and activeShip hold plain pointers to
// ships on the test's stack, so they must be emptied before those ships go.
class TurnCycleTest : public TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        AddCiv(0);
        AddCiv(1);
    }
};
} // namespace

TEST_F(TurnCycleTest, AnEndTurnRequestWithAPopupShowingIsRefusedUnlessNoHumanPlays) {
    turnHooks.popupShowing = true;
    // A result of 1 only says the turn did not move on; endTurnRequested tells a refusal (0) from
    // a request still waiting (1).
    EXPECT_EQ(galaxy->RequestNextTurn(), 1);
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->endTurnRequested, 0);
    EXPECT_EQ(CountProcesses(kTurnPhaseProcessType), 0);

    g_computerTestGame = true;
    EXPECT_EQ(galaxy->RequestNextTurn(), 0);
    EXPECT_EQ(galaxy->turnPhase, 1);
    EXPECT_EQ(galaxy->endTurnRequested, 0);
    EXPECT_EQ(CountProcesses(kTurnPhaseProcessType), 1);
}

TEST_F(TurnCycleTest, AnEndTurnRequestOutsideThePlayersPhaseStartsItAgainAndStaysPending) {
    galaxy->turnPhase = 2;
    EXPECT_EQ(galaxy->RequestNextTurn(), 0);
    // The request does not jump from phase 2 to 1: it goes back to 0 and keeps its flag set.
    EXPECT_EQ(galaxy->turnPhase, 0);
    EXPECT_EQ(galaxy->endTurnRequested, 1);
    EXPECT_EQ(CountProcesses(kTurnPhaseProcessType), 1);
}

TEST_F(TurnCycleTest, AnEndTurnRequestDropsShipsAwaitingOrdersAndWaitsForAutopilotShips) {
    classStarShip waiting;
    waiting.SetOwner(0);
    waiting.nMovesLeft = 3;
    classStarShip autopilot;
    autopilot.SetOwner(0);
    autopilot.bAutoPilot = 1;
    galaxy->activeShip = &waiting;

    // Three entries become one: the null and the waiting ship are dropped, and the autopilot ship
    // alone holds the turn back.
    galaxy->moveQueue = {&waiting, nullptr, &autopilot};
    EXPECT_EQ(galaxy->RequestNextTurn(), 1) << "the autopilot ship still moves";
    EXPECT_EQ(galaxy->endTurnRequested, 1);
    EXPECT_EQ(galaxy->turnPhase, 0);
    ASSERT_EQ(galaxy->moveQueue.size(), 1u);
    EXPECT_EQ(galaxy->moveQueue.front(), &autopilot);
    EXPECT_EQ(waiting.nMovesLeft, 0) << "the player's active ship forgoes its moves";

    // With no autopilot ship left to wait for, the same request goes through and clears its flag.
    galaxy->moveQueue = {&waiting};
    EXPECT_EQ(galaxy->RequestNextTurn(), 0);
    EXPECT_TRUE(galaxy->moveQueue.empty());
    EXPECT_EQ(galaxy->turnPhase, 1);
    EXPECT_EQ(galaxy->endTurnRequested, 0);
    galaxy->activeShip = nullptr;
}

TEST_F(TurnCycleTest, PhasesMoveOnAtTheDriversGates) {
    galaxy->turnPhase = 1;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 2) << "phase 1 lasts one driver frame";

    galaxy->turnPhase = 3;
    galaxy->cultureDone = 0;
    // Several frames show that the gate hangs on the flag and not on time passed.
    for (int32_t i = 0; i < 5; ++i) {
        galaxy->UpdateTurn(0.016f);
    }
    EXPECT_EQ(galaxy->turnPhase, 3) << "phase 3 waits for both workers";
    galaxy->cultureDone = 1;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 0);

    galaxy->turnPhase = 2;
    galaxy->aiDone = 0;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 2) << "no computer move before the planner is done";
    galaxy->aiDone = 1;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 3) << "with nothing to move, the computer turn closes";

    turnHooks.popupShowing = true;
    galaxy->turnPhase = 1;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 1) << "a popup holds the driver";
    g_computerTestGame = true;
    galaxy->UpdateTurn(0.016f);
    EXPECT_EQ(galaxy->turnPhase, 2) << "but not in a game without a human player";
}

TEST_F(TurnCycleTest, ABattleThatNeverEndsIsTakenAsStuckAfterTenThousandFrames) {
    galaxy->turnPhase = 1;
    g_bPreventMoveShip = 1;
    // One frame short of the limit, so the flag still holds; the 10000th call clears it, resets
    // the count and moves the phase on.
    for (int32_t i = 0; i < 9999; ++i) {
        galaxy->UpdateTurn(0.016f);
    }
    EXPECT_TRUE(g_bPreventMoveShip);
    EXPECT_EQ(galaxy->turnPhase, 1);
    galaxy->UpdateTurn(0.016f);
    EXPECT_FALSE(g_bPreventMoveShip);
    EXPECT_EQ(galaxy->turnPhase, 2) << "the driver goes on in the same frame";
    EXPECT_EQ(galaxy->stuckMoveFrames, 0);
    EXPECT_TRUE(log.Contains("PreventMoveShip getting stuck!"));

    g_bPreventMoveShip = 1;
    turnHooks.fleetCombatVisible = true;
    // Twice the limit: had these frames been counted, the flag would have dropped halfway.
    for (int32_t i = 0; i < 20000; ++i) {
        galaxy->UpdateTurn(0.016f);
    }
    EXPECT_TRUE(g_bPreventMoveShip) << "a battle being shown is never stuck";
    g_bPreventMoveShip = 0;
}

TEST_F(TurnCycleTest, APhaseOutsideTheFourIsStoredWithoutAProcess) {
    EXPECT_EQ(galaxy->SetTurnPhase(7), 7);
    EXPECT_EQ(galaxy->turnPhase, 7);
    EXPECT_EQ(CountProcesses(kTurnPhaseProcessType), 0);
    // Set beforehand so that the check proves entering phase 0 clears it.
    galaxy->handMovedThisTurn = 1;
    galaxy->SetTurnPhase(0);
    EXPECT_EQ(galaxy->handMovedThisTurn, 0);
}

TEST_F(TurnCycleTest, TheQueueSaysWhetherAShipAwaitsOrders) {
    classStarShip idle;
    idle.nMovesLeft = 2;
    classStarShip spent;
    classStarShip onAutopilot;
    onAutopilot.bAutoPilot = 1;
    onAutopilot.nMovesLeft = 2;
    struct Case {
        std::deque<classStarShip*> queue;
        int32_t none;
    };
    // Only the front entry decides: a null ahead of the idle ship gives 1, the idle ship in front
    // gives 0.
    const Case cases[] = {
        {{}, 1}, {{nullptr, &idle}, 1}, {{&onAutopilot}, 1}, {{&spent}, 1}, {{&idle, &spent}, 0},
    };
    for (const Case& c : cases) {
        galaxy->moveQueue = c.queue;
        EXPECT_EQ(galaxy->HasNoShipAwaitingOrders(), c.none);
    }
    // The idle ship is queued twice to show that removal stops at the first match.
    galaxy->moveQueue = {&idle, &spent, &idle};
    galaxy->RemoveFromMoveQueue(&idle);
    EXPECT_EQ(galaxy->moveQueue, (std::deque<classStarShip*>{&spent, &idle})) << "only the first entry goes";
    galaxy->moveQueue.clear();
}

TEST_F(TurnCycleTest, EachPhaseBelongsToItsCivilizations) {
    const struct {
        int32_t phase;
        bool human;
        bool computer;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        galaxy->turnPhase = c.phase;
        EXPECT_EQ(galaxy->IsCivsTurnPhase(0), c.human) << c.phase;
        EXPECT_EQ(galaxy->IsCivsTurnPhase(1), c.computer) << c.phase;
    }
    // No slot is the human player's now, so slot 0, turned away in phase 2 above, may move.
    g_currentPlayer = kMaxCivs;
    galaxy->turnPhase = 2;
    EXPECT_TRUE(galaxy->IsCivsTurnPhase(0)) << "without a human player every civilization moves in phase 2";
}
