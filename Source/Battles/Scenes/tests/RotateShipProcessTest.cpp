// A ship turning on the map to face its opponent: the shown heading moves a little each frame,
// the facing is set when the turn ends, and the path it had is given up for the turn.
#include "Battles/Scenes/RotateShipProcess.h"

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
