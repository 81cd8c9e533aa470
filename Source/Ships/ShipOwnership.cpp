// A ship handed to another civilization: orbit, starbase resource, sensor footprint, home colony,
// orders and map graphic follow the new owner, and the story records the change.
#include "Ships/StarShip.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Ships/ShipWorld.h"
#include "Ships/Starbase.h"

namespace {
constexpr int32_t kStoryShipChangedHands = 127;
} // namespace

void classStarShip::SetToNewOwner(int32_t newOwner) {
    if (bOnTradeRoute != 0) {
        // A freighter on a trade route stays with its route.
        DebugMessage("ASSERT ERROR in file %s at line %u.", "Source/Starship", 4940u);
        return;
    }
    const int32_t old = GetOwner();
    if (old == g_currentPlayer) {
        ClassifyRole();
    }
    SetOwner(newOwner);
    if (pOrbitPlanet != nullptr) {
        pOrbitPlanet->RemoveOrbitingShip(this);
    }
    if (CanTrade()) {
        nTradeRouteIndex = -1;
    }
    if (IsStarbase() && pStarbase != nullptr && pStarbase->pResource != nullptr) {
        pStarbase->pResource->SetOwner(newOwner);
    }
    // A held ascension crystal belongs to whoever holds its starbase: the new owner counts it
    // towards ascension from now on, the old one no longer does.
    if (IsStarbase() && pStarbase != nullptr && pStarbase->pCrystal != nullptr) {
        pStarbase->pCrystal->SetClaimant(this);
        InterfaceHooks().RefreshAscensionDisplay();
    }
    if (newOwner == g_currentPlayer) {
        UpdateSensorCoverage(0);
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    } else if (old == g_currentPlayer) {
        bAIMove = 0;
        UpdateSensorCoverage(1);
        InterfaceHooks().UpdateShipInPlanetShipList(this, false);
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr) {
        galaxy->AssignHomeColony(this);
    }
    // Sentry and guard stay as they were: clearing the orders would end them too.
    const int32_t sentry = bSentry;
    const int32_t guard = bGuard;
    ClearOrders(1);
    bSentry = sentry;
    bGuard = guard;
    CheckTileOccupancy();
    bAutoAttack = 0;
    bAutoSurvey = 0;
    bAutoRetreat = 0;
    bSectorSweep = 0;
    bAutoImprove = 0;
    bSurveyExhausted = 0;
    bImproveExhausted = 0;
    nSweepSector = -1;
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    if (galaxy != nullptr) {
        RecordShipStory(kStoryShipChangedHands, *this, {old, newOwner, ZoneOwnerAt(GetTileX(), GetTileY())}, {GetId()},
                        {GetName()});
    }
}
