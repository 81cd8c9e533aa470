// The ship's turn toward its opponent.
#include "Battles/Scenes/RotateShipProcess.h"

#include "Ships/StarShip.h"

CRotateShipProcess::CRotateShipProcess(classStarShip* ship, classStarShip* target)
    : CProcess(kRotateShipProcessType), m_ship(ship), m_target(target) {
    if (m_ship != nullptr) {
        m_ship->PushTurnStep(DirectionToTarget());
    }
}

int32_t CRotateShipProcess::DirectionToTarget() const {
    return m_target != nullptr ? m_ship->GetDirectionTo(m_target->GetPosition()) : 8;
}

void CRotateShipProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    if (IsDead() || m_ship == nullptr) {
        return;
    }
    if (m_ship->IsDestroyed()) {
        Kill();
        return;
    }
    if (m_ship->GetPathHead() != nullptr) {
        m_ship->ClearPath(true);
    }
    m_ship->PushTurnStep(DirectionToTarget());
    if (m_ship->AnimateMoveStep(static_cast<float>(elapsedMs) / 1000.0f)) {
        Kill();
    }
}
