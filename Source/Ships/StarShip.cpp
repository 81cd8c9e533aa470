// The ship state the galaxy's map code reads, and the base behaviour of its operations.
#include "Ships/StarShip.h"

#include "Galaxy/SectorMapper.h"

#include <cmath>

classStarShip::classStarShip() {
    SetKind(kKindShip);
}

classStarShip::~classStarShip() = default;

void classStarShip::UpdateSector() {
    if (m_sectorMapper) {
        m_sectorMapper->UpdateShipSector(this);
    }
}

bool classStarShip::IsFleet() const {
    return !m_destroyed && (abilityFlags & kShipAbilityFleet) != 0;
}

bool classStarShip::IsStarbase() const {
    return (abilityFlags & kShipAbilityStarbase) != 0;
}

bool classStarShip::IsInFleet() const {
    return !m_destroyed && !IsFleet() && fleetId != -1;
}

float classStarShip::GetPowerRating() const {
    if (attackTotal == 0) {
        return 0.0f;
    }
    return std::round(static_cast<float>(2 * attackTotal + defenseTotal + hitPoints / 2));
}

int32_t classStarShip::GetAttack(int32_t) const {
    return attackTotal;
}

void classStarShip::SetOrbitPlanet(classPlanet* planet, int32_t exitValue) {
    orbitPlanet = planet;
    orbitExitValue = exitValue;
    if (planet == nullptr) {
        orbitSlot = -1;
    }
}

void classStarShip::ClearOrders(int32_t) {
    path.clear();
    queuedMoves.clear();
}

void classStarShip::ClearAutomation() {}

void classStarShip::ApplyPath(const TilePath& found) {
    queuedMoves = found;
}

void classStarShip::OnEnterStar(classStar*) {}
void classStarShip::OnEnterPlanet(classPlanet*) {}
void classStarShip::OnEnterAnomaly(XRObject*) {}
void classStarShip::OnEnterResource(XRObject*) {}
void classStarShip::OnEnterAscensionCrystal(XRObject*) {}
void classStarShip::OnReachRallyPoint(XRObject*) {}
void classStarShip::OnEnterAsteroidField(XRObject*) {}
void classStarShip::OnEnterMiningBase(XRObject*) {}
