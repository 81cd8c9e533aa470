// A ship turning on the map to face its opponent: the shown heading moves a little each frame,
// the facing is set when the turn ends, and the path it had is given up for the turn. Before a
// battle both sides turn after a short wait.
#include "Battles/Scenes/RotateShipProcess.h"

#include "Battles/ObjectProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/RetireIdleShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
class RotateShipTest : public MapTest {};
} // namespace

TEST_F(RotateShipTest, AShipTurnsToFaceItsTargetOverTheFramesAndTheRotationEnds) {
    classStarShip* ship = AddShip(1, 4, 4);
    classStarShip* target = AddShip(2, 2, 4);
    ship->SetFacing(3);
    const int32_t goal = ship->GetDirectionTo(target->GetPosition());
    ASSERT_NE(goal, 3);
    ASSERT_LT(goal, 8);
    CProcessManager manager;
    manager.Attach(ProcessPtr(new CRotateShipProcess(ship, target)));
    ASSERT_NE(ship->GetPathHead(), nullptr) << "the turn step is pushed at once";
    const float start = ship->GetRotation().y;
    manager.UpdateProcesses(100);
    const float after = ship->GetRotation().y;
    EXPECT_NE(after, start) << "turning";
    EXPECT_EQ(ship->GetFacing(), 3) << "the facing changes only when the turn is done";
    int32_t frames = 1;
    while (manager.GetProcessCount() != 0 && frames < 100) {
        manager.UpdateProcesses(100);
        ++frames;
    }
    EXPECT_EQ(manager.GetProcessCount(), 0u) << "the rotation ends";
    EXPECT_LE(frames, 11) << "half a turn a second: at most a second for a half turn";
    EXPECT_EQ(ship->GetFacing(), goal);
    EXPECT_FLOAT_EQ(ship->GetRotation().y, XRObject::FacingRotation(goal).y);
    EXPECT_EQ(ship->GetPathHead(), nullptr);
    EXPECT_FALSE(hooks.CallsNamed("NotifyMapViewObject").empty()) << "the map view follows the heading";
}

TEST_F(RotateShipTest, ADestroyedShipOrAShipAlreadyFacingEndsAtOnce) {
    classStarShip* ship = AddShip(1, 4, 4);
    classStarShip* target = AddShip(2, 5, 4);
    ship->SetFacing(ship->GetDirectionTo(target->GetPosition()));
    CProcessManager manager;
    ProcessPtr facing(new CRotateShipProcess(ship, target));
    manager.Attach(facing);
    manager.UpdateProcesses(16);
    EXPECT_TRUE(facing->IsDead());
    ship->ClearPath(true);
    ship->SetFacing(0);
    ProcessPtr doomed(new CRotateShipProcess(ship, target));
    manager.Attach(doomed);
    ship->Destroy(1);
    manager.UpdateProcesses(16);
    EXPECT_TRUE(doomed->IsDead());
    EXPECT_EQ(ship->GetFacing(), 0) << "a destroyed ship turns no further";
    ship->ClearPath(true);
}

// Before a battle both sides turn toward each other once a short wait is over; a starbase turns on
// neither side, and a target that is no ship stays as it is.
TEST_F(RotateShipTest, TwoShipsFaceEachOtherAfterTheWaitAndAStarbaseOrAPlanetDoesNotTurn) {
    struct Case {
        bool attackerIsStarbase;
        bool targetIsPlanet;
        bool targetIsStarbase;
        bool attackerTurns;
        bool targetTurns;
    };
    const Case cases[] = {
        {false, false, false, true, true},
        {true, false, false, false, true},
        {false, false, true, true, false},
        {true, true, false, false, false},
    };
    int32_t row = 2;
    for (const Case& c : cases) {
        classStarShip* ship = AddShip(1, 4, row);
        classStarShip* otherShip = AddShip(2, 2, row);
        classPlanet* planet = AddPlanet(100 + row, 2, row + 1);
        XRObject* target = c.targetIsPlanet ? static_cast<XRObject*>(planet) : otherShip;
        if (c.attackerIsStarbase) {
            ship->nAbilities |= kShipAbilityStarbase;
        }
        if (c.targetIsStarbase) {
            otherShip->nAbilities |= kShipAbilityStarbase;
        }
        const int32_t shipGoal = ship->GetDirectionTo(target->GetPosition());
        const int32_t otherGoal = otherShip->GetDirectionTo(ship->GetPosition());
        ASSERT_LT(shipGoal, 8);
        ASSERT_LT(otherGoal, 8);
        // Both look away from where they would turn.
        const int32_t shipStart = (shipGoal + 4) % 8;
        const int32_t otherStart = (otherGoal + 4) % 8;
        ship->SetFacing(shipStart);
        otherShip->SetFacing(otherStart);

        ProcessPtr opening = CreateFaceEachOtherProcess(ship, target, 0.1f);
        ASSERT_TRUE(opening);
        EXPECT_EQ(opening->GetType(), CDelayProcess::kType);
        ASSERT_TRUE(opening->GetNext());
        EXPECT_EQ(opening->GetNext()->GetType(), kFaceEachOtherProcessType);
        CProcessManager manager;
        manager.Attach(opening);
        manager.UpdateProcesses(50);
        EXPECT_EQ(ship->GetRotation().y, XRObject::FacingRotation(shipStart).y) << "no turn during the wait";
        for (int32_t frame = 0; manager.GetProcessCount() != 0 && frame < 40; ++frame) {
            manager.UpdateProcesses(100);
        }
        EXPECT_EQ(manager.GetProcessCount(), 0u);
        EXPECT_EQ(ship->GetFacing(), c.attackerTurns ? shipGoal : shipStart) << "row " << row;
        EXPECT_EQ(otherShip->GetFacing(), c.targetTurns ? otherGoal : otherStart) << "row " << row;
        ship->ClearPath(true);
        otherShip->ClearPath(true);
        row += 3;
    }
}

// A destroyed ship is freed on the purge's fifth pass; a turn still shown for it is stopped
// before, and one that holds only living ships runs on.
TEST_F(RotateShipTest, ThePurgeStopsAShownTurnOfTheShipItFrees) {
    auto* doomed = new classStarShip;
    doomed->SetOwner(1);
    doomed->AddToList(galaxy->shipList);
    classStarShip* target = AddShip(2, 2, 4);
    classStarShip* bystander = AddShip(3, 5, 5);
    ProcessPtr onDoomed(new CRotateShipProcess(doomed, target));
    ProcessPtr onOthers(new CRotateShipProcess(bystander, target));
    // Both wait (paused) as a presentation still on screen would.
    for (const ProcessPtr& process : {onDoomed, onOthers}) {
        process->TogglePause();
        GameProcessManager().Attach(process);
    }
    doomed->SetDestroyed(1);
    for (int32_t pass = 1; pass <= 4; ++pass) {
        RetireIdleShipTypes(*galaxy, KillProcessesReferringTo);
        EXPECT_FALSE(onDoomed->IsDead()) << "the ship is still held on pass " << pass;
    }
    RetireIdleShipTypes(*galaxy, KillProcessesReferringTo);
    EXPECT_TRUE(galaxy->deadShips.empty()) << "freed";
    EXPECT_TRUE(onDoomed->IsDead());
    EXPECT_FALSE(onOthers->IsDead());
    ResetGameProcessManager();
}
