// A running refit: its countdown at the start of the owner's turns, its completion with the new
// design, and its cancellation.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <cmath>

namespace {
// The ship, or its fleet while it is in an active one, as the map view shows it.
classStarShip* ShownObject(classStarShip& ship) {
    if (ship.IsInFleet()) {
        classStarShip* fleet = ship.GetFleet();
        if (fleet != nullptr && fleet->IsActive()) {
            return fleet;
        }
        return nullptr;
    }
    return ship.IsActive() ? &ship : nullptr;
}

void RefreshSelection(classStarShip& ship) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->selectedShip == &ship) {
        InterfaceHooks().RefreshSelectedShipPanel(&ship);
    }
}
} // namespace

int32_t classStarShip::GetUpgradeTurns(const classShipTypes* design) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (design == nullptr || design->designId == nShipTypeID) {
        return 0;
    }
    const int32_t size = galaxy != nullptr ? galaxy->sectorsAcross : 0;
    const int32_t distance =
        galaxy != nullptr ? galaxy->GetDistanceFromCivilization(GetOwner(), GetTileX(), GetTileY()) : 0;
    if (size <= 0 || distance <= 0) {
        return 1;
    }
    const uint32_t q = static_cast<uint32_t>(distance) * 100u / static_cast<uint32_t>(size * 15);
    const auto turns = static_cast<int32_t>(std::pow(static_cast<float>(q), 0.4f));
    return turns > 0 ? turns : 1;
}

namespace {
// The refit has started: the ship (or the fleet that shows it) is redrawn and a selected ship's
// panels follow.
void ShowRefitStarted(classStarShip& ship) {
    if (ship.IsInFleet() && !ship.IsDestroyed() && !ship.IsFleet()) {
        if (classStarShip* fleet = ship.GetFleet(); fleet != nullptr && fleet->IsActive()) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, fleet);
            fleet->ClearPath(true);
            // The member now stands still with one hit point: the fleet's sums follow.
            static_cast<CFleet*>(fleet)->RecalcStats();
        }
    } else if (ship.IsActive()) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, &ship);
    }
    RefreshSelection(ship);
}
} // namespace

void classStarShip::BeginUpgrade(int32_t designId, int32_t turns) {
    if (nTruckJobTurns > 0 || pTruckJobTarget != nullptr) {
        nTruckJobTurns = 0;
        pTruckJobTarget = nullptr;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->FindShipTypeById(designId, false) == nullptr) {
        return;
    }
    nUpgradeSavedDamage = nDamage;
    nUpgradeTurns = turns;
    nUpgradeTypeID = designId;
    nTotalMoves = 0;
    nMovesLeft = 0;
    nHitPoints = 1;
    nDamage = 0;
    ClearPath(true);
    ShowRefitStarted(*this);
}

void classStarShip::BeginUpgradeToDesign(const classShipTypes* design) {
    if (design == nullptr || (IsFleet() && !IsDestroyed())) {
        return;
    }
    nUpgradeTypeID = design->designId;
    nUpgradeTurns = GetUpgradeTurns(design);
    // The damage is kept as it stands; remembering it makes a later cancellation give back this
    // damage instead of whatever an earlier refit left behind.
    nUpgradeSavedDamage = nDamage;
    nTotalMoves = 0;
    nMovesLeft = 0;
    nHitPoints = 1;
    ClearPath(true);
    ShowRefitStarted(*this);
}

void classStarShip::TickUpgrade() {
    if (nUpgradeTurns <= 0) {
        return;
    }
    --nUpgradeTurns;
    nHitPoints = 1;
    if (nUpgradeTurns <= 0) {
        CompleteUpgrade();
        return;
    }
    if (classStarShip* shown = ShownObject(*this)) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, shown);
    }
}

void classStarShip::CompleteUpgrade() {
    classGalaxy* galaxy = GetGalaxy();
    const bool selected = IsSelected();
    if (selected) {
        MapViewHooks().NotifyMapViewObject(kNoticeDeselected, this);
    }
    // A design overwritten (superseded by its next revision), made obsolete or deleted since the
    // refit began is no longer built: the refit is called off.
    classShipTypes* design = galaxy ? galaxy->FindShipTypeById(nUpgradeTypeID, true) : nullptr;
    if (design == nullptr || design->hidden != 0 || design->deleted != 0) {
        CancelUpgrade();
        return;
    }
    if (ICivilizationRules* owner = CivilizationAt(GetOwner())) {
        nModuleStyle = owner->Race().moduleStyle;
        pShipStyle = owner->Race().shipStyle;
    }
    ApplyDesign(design);
    nUpgradeTurns = 0;
    nUpgradeTypeID = -1;
    nTotalMoves = CalcTotalMoves();
    nHitPoints = CalcMaxHitPoints();
    nDamage = 0;
    nUpgradeSavedDamage = 0;
    if (IsInFleet()) {
        if (classStarShip* fleet = GetFleet(); fleet != nullptr && fleet->IsActive()) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, fleet);
            static_cast<CFleet*>(fleet)->RecalcStats();
        }
    } else if (IsActive()) {
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    }
    if (bAutoSurvey && !HasAbility(kShipAbilitySurvey)) {
        SetAutoSurvey(false);
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    }
    if (bAutoImprove && !IsSpaceTruck()) {
        SetAutoImprove(false);
    }
    if (selected) {
        RefreshSelection(*this);
        MapViewHooks().NotifyMapViewObject(kNoticeSelected, this);
    }
}

void classStarShip::CancelUpgrade() {
    nUpgradeTurns = 0;
    nUpgradeTypeID = -1;
    nTotalMoves = CalcTotalMoves();
    nDamage = nUpgradeSavedDamage;
    nUpgradeSavedDamage = 0;
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    RefreshSelection(*this);
}
