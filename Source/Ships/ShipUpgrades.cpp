// A running refit: its countdown at the start of the owner's turns, its completion with the new
// design, and its cancellation.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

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
    classShipTypes* design = galaxy ? galaxy->FindShipTypeById(nUpgradeTypeID, true) : nullptr;
    if (design == nullptr || design->deleted) {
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
    MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    RefreshSelection(*this);
}
