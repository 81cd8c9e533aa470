// The ship's turn toward its opponent.
#include "Battles/Scenes/RotateShipProcess.h"

#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"

#include <new>

// Turns a ship on the map toward a target over several frames and builds the opening in which both
// sides do so. The constructor queues the first turn step; each update then drops any path left,
// works out the direction afresh and animates, until the step reports it is finished or the ship
// is destroyed. The factory puts up to two such turns into one composite behind a delay, so the
// caller's battle goes on that delay's chain.
CRotateShipProcess::CRotateShipProcess(classStarShip* ship, XRObject* target)
    : CProcess(kRotateShipProcessType), m_ship(ship), m_target(target) {
    if (m_ship != nullptr) {
        m_ship->PushTurnStep(DirectionToTarget());
    }
}

// Uses m_ship without a test, so callers check it first. With no target the answer is 8.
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

ProcessPtr CreateFaceEachOtherProcess(classStarShip* ship, XRObject* target, float seconds) {
    // Negative seconds become 0 before the unsigned cast; 0.5 gives 500 ms.
    const float milliseconds = seconds > 0.0f ? seconds * 1000.0f : 0.0f;
    ProcessPtr wait(new (std::nothrow) CDelayProcess(static_cast<uint32_t>(milliseconds)));
    ProcessPtr turns(new (std::nothrow) CCompositeProcess(kFaceEachOtherProcessType));
    if (!wait || !turns) {
        return {};
    }
    auto* both = static_cast<CCompositeProcess*>(turns.Get());
    if (ship != nullptr && target != nullptr && !ship->IsStarbase()) {
        both->Attach(ProcessPtr(new CRotateShipProcess(ship, target)));
    }
    if (ship != nullptr && target != nullptr && target->GetKind() == kKindShip) {
        auto* targetShip = static_cast<classStarShip*>(target);
        if (!targetShip->IsStarbase()) {
            both->Attach(ProcessPtr(new CRotateShipProcess(targetShip, ship)));
        }
    }
    wait->AppendToChain(turns);
    return wait;
}

bool CRotateShipProcess::RefersTo(const XRObject* object) const {
    return object != nullptr && (object == m_ship || object == m_target);
}
