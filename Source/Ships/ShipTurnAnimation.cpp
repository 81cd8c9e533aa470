// A ship turning on the map while a battle is shown: the turn step in front of its path and the
// shown heading turned toward it a little each frame.
#include "Ships/StarShip.h"

#include "Core/ModelHooks.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kTurnPi = std::numbers::pi_v<float>;
// Half a turn a second.
constexpr float kShownTurnRate = kTurnPi;
} // namespace

void classStarShip::PushTurnStep(int32_t direction) {
    if (direction < 0 || direction > 7) {
        return;
    }
    InsertTurnStep(direction, 0);
    if (pPathHead != nullptr) {
        pPathHead->flags |= ShipPathStep::kStarted;
    }
}

bool classStarShip::AnimateMoveStep(float seconds) {
    ShipPathStep* step = pPathHead;
    if (step == nullptr || step->kind != ShipPathStep::kKindTurn) {
        return true;
    }
    const float target = FacingRotation(step->direction).y;
    float difference = std::remainder(target - m_rotation.y, 2.0f * kTurnPi);
    const float turn = kShownTurnRate * std::max(seconds, 0.0f);
    if (std::fabs(difference) <= turn || std::fabs(difference) < 0.0001f) {
        SetFacing(step->direction);
        PopPathStep();
        MapViewHooks().NotifyMapViewObject(kNoticeMoved, this);
        return true;
    }
    m_rotation.y += difference > 0.0f ? turn : -turn;
    MapViewHooks().NotifyMapViewObject(kNoticeMoved, this);
    return false;
}
