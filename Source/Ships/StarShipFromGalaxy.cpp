// classStarShip::CheckModuleRestrictionLaw, UpdateHitPoints, CancelConstruction, IsPositionInRange
// and ShipsAtWar, which the sector map's encounters and the galaxy's map objects use.
#include "Ships/StarShip.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"

namespace {
// The race of the monsters, which roam without range limits.
constexpr int32_t kMonsterRace = 29;
// Tiles a ship may go beyond its supply range.
constexpr float kRangeAllowance = 10.0f;
} // namespace

void classStarShip::CheckModuleRestrictionLaw(classStarShip*) {}

int32_t classStarShip::UpdateHitPoints() {
    hitPoints = maxHitPoints - damage;
    return hitPoints;
}

bool ShipsAtWar(const classStarShip* ship, const classStarShip* other) {
    if (ship == nullptr || other == nullptr || ship->GetOwner() == other->GetOwner()) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    return civ != nullptr && civ->GetRelation(other->GetOwner()) == 1;
}

void classStarShip::CancelConstruction() {
    constructionTargetId = -1;
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
}

bool classStarShip::IsPositionInRange(int32_t column, int32_t row, int32_t) const {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("Warning: No sector mapper in IsTileInRange");
        return false;
    }
    if (!mapper->IsTileInMap(column, row)) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(m_owner) : nullptr;
    if (civ != nullptr && (civ->raceID == kMonsterRace || civ->civType == kCivTypeMinor)) {
        return true;
    }
    const int32_t allowed = static_cast<int32_t>(static_cast<float>(nRange) + kRangeAllowance);
    return galaxy != nullptr && allowed >= galaxy->GetDistanceFromCivilization(m_owner, column, row);
}
