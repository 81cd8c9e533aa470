// A ship taken out of play: it leaves its fleet, a trade-route freighter only leaves the map the
// first times it is beaten, a starbase lets go of what it held, and the ship leaves orbit and the
// sector map with every order and automatic mode dropped. And the messages both owners get after
// a battle.
#include "Civs/CivMessage.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Ships/TradeRoute.h"

#include <cstring>
#include <vector>

namespace {
constexpr int32_t kStatShipsLost = 21;
constexpr int32_t kStatPeopleLost = 23;
constexpr int32_t kStoryFreighterLost = 93;
constexpr int32_t kStoryTradeRouteLost = 94;
constexpr int32_t kPersistentTradeRoutesAbility = 37;
// A freighter comes back from this many defeats; the next one ends its route.
constexpr int32_t kFreighterLossesSurvived = 3;
constexpr int32_t kMessageShipDestroyed = 32;
constexpr int32_t kMessageShipDefeated = 4;
// The galaxy's first-time flag of the first lost freighter, kept with the game's other first-time
// flags so that a saved game shows it once as well.
constexpr size_t kFirstTimeFreighterLost = 14;

// The freighter's last defeat ends its route: the current player hears of it when one end is
// theirs (unless its owner is gone or at war with them), and the route's line leaves the map.
void EndFreighterRoute(const classStarShip& ship, const classCivilization* owner, classTradeRoute* route) {
    if (route == nullptr || !route->IsEstablished()) {
        return;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const bool touchesPlayer = g_currentPlayer >= 0 && (route->source->GetOwner() == g_currentPlayer ||
                                                        route->destination->GetOwner() == g_currentPlayer);
    if (galaxy != nullptr && touchesPlayer && owner != nullptr && !owner->IsDead() &&
        owner->GetRelation(g_currentPlayer) != kRelationWar) {
        const std::string text = FormatText(GameText("Trade", "RouteDestroyed").c_str(), route->slotIndex,
                                            route->source->GetName(), route->destination->GetName());
        galaxy->ShowMapMessage("Gfx\\conquered.png", text, "", ship.GetPosition());
    }
    const int32_t routeSlot = route->slotIndex;
    route->ReportEnded();
    MapViewHooks().NotifyTradeRouteRemoved(ship.GetOwner(), routeSlot);
}

// The story of a route whose freighter was beaten: the owner and the partner, the two planets,
// the route's slot, the freighter's losses so far and the route's last income.
void RecordTradeRouteLoss(const classStarShip& ship, const classTradeRoute* route) {
    if (route == nullptr || !route->IsEstablished()) {
        return;
    }
    RecordShipStory(kStoryTradeRouteLost, ship, {ship.GetOwner(), route->destination->GetOwner()},
                    {route->slotIndex, ship.nFreighterLosses, route->lastIncome},
                    {route->source->GetName(), route->destination->GetName()});
}

// Answers whether the freighter only leaves the map (its route goes on).
bool FreighterSurvives(classStarShip& ship, int32_t notify) {
    classGalaxy* galaxy = GetGalaxy();
    RecordShipStory(kStoryFreighterLost, ship, {ship.GetOwner()}, {}, {ship.GetName()});
    ship.nMovesLeft = 0;
    if (galaxy != nullptr) {
        galaxy->CancelOrdersToTarget(&ship);
    }
    ship.nDamage = 0;
    if (notify && galaxy != nullptr && galaxy->campaign == nullptr && ship.GetOwner() == g_currentPlayer &&
        galaxy->firstTimeEvents[kFirstTimeFreighterLost] == 0) {
        PopupHooks().QueueMiniEventMessage("mini_freighterblown", GameText("EventScreen", "FirstFreighterKilled"));
        galaxy->firstTimeEvents[kFirstTimeFreighterLost] = 1;
    }
    classCivilization* owner = galaxy != nullptr ? galaxy->GetCivilization(ship.GetOwner()) : nullptr;
    classTradeRoute* route = owner != nullptr ? owner->FindTradeRouteByFreighter(&ship) : nullptr;
    if (ship.nFreighterLosses >= kFreighterLossesSurvived) {
        EndFreighterRoute(ship, owner, route);
        return false;
    }
    if (notify) {
        RecordTradeRouteLoss(ship, route);
        MapViewHooks().NotifyMapViewObject(kNoticeDestroyed, &ship);
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, &ship);
    }
    if (owner != nullptr && owner->GetAbilityBonus(kPersistentTradeRoutesAbility) > 0) {
        ship.nFreighterLosses = 0;
    } else {
        ++ship.nFreighterLosses;
    }
    // The route puts its freighter back on the source planet; it stays off the map until the
    // owner's next turn brings an inactive route freighter back.
    if (route != nullptr) {
        route->RestartFreighter();
    }
    ship.SetActive(0);
    ship.nMovesLeft = 0;
    ship.SetDestroyed(0);
    return true;
}
} // namespace

void classStarShip::Destroy(int32_t notify) {
    if (IsDestroyed()) {
        return;
    }
    classGalaxy* galaxy = GetGalaxy();
    nBattleStartDamage = nDamage;
    if (!IsFleet() && nFleetID != -1) {
        classStarShip* fleet = GetFleet();
        if (fleet != nullptr && fleet != this) {
            static_cast<CFleet*>(fleet)->RemoveShip(this, 1, 1);
        }
        nFleetID = -1;
    }
    if (bOnTradeRoute && FreighterSurvives(*this, notify)) {
        return;
    }
    SetDestroyed(1);
    if (galaxy != nullptr) {
        galaxy->CancelOrdersToTarget(this);
        nDestroyedTurn = static_cast<int16_t>(galaxy->turn);
    }
    CSectorMapper* mapper = GetSectorMapper();
    if (pStarbase) {
        if (mapper != nullptr) {
            mapper->SetZocDirty(1);
            mapper->SetDistanceDirty(1, GetOwner());
        }
        if (classResource* resource = pStarbase->pResource) {
            resource->SetOwner(-1);
            resource->SetSectorKey(-1);
            resource->SetClaimingStarbaseId(-1);
            resource->SetPosition(GetPosition());
            resource->UpdateSector();
            resource->CheckOnScreen(g_currentPlayer);
        } else if (CAscensionCrystal* crystal = pStarbase->pCrystal) {
            crystal->SetClaimant(nullptr);
            crystal->SetPosition(GetPosition());
            crystal->UpdateSector();
            InterfaceHooks().RefreshAscensionDisplay();
        }
        pStarbase->pResource = nullptr;
        pStarbase->pCrystal = nullptr;
        if (mapper != nullptr) {
            std::vector<classStarShip*> ships;
            mapper->GetShipsAt(GetPosition(), ships, GetOwner(), 1);
            for (classStarShip* ship : ships) {
                if (ship != this && !ship->IsDestroyed()) {
                    ship->StepAside();
                }
            }
        }
    }
    MapViewHooks().DeselectShip(this);
    if (notify && galaxy != nullptr) {
        galaxy->AddCivilizationStat(GetOwner(), kStatPeopleLost, nCargo);
        galaxy->AddCivilizationStat(GetOwner(), kStatShipsLost, 1);
    }
    DebugMessage("Destroying ship %s. Orbiting: %d", GetName().c_str(), pOrbitPlanet != nullptr ? 1 : 0);
    nHitPoints = -1;
    ClearPath(true);
    nMovesLeft = 0;
    ClearOrders(1);
    bAutoAttack = bAutoSurvey = bAutoRetreat = bSectorSweep = bAutoImprove = 0;
    nSweepSector = -1;
    bSentry = bGuard = 0;
    if (nTruckJobTurns > 0) {
        nTruckJobTurns = 0;
        pTruckJobTarget = nullptr;
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
    if (IsHumanPlayers() && IsActive()) {
        UpdateSensorCoverage(1);
    }
    nMovesLeft = nTotalMoves < 0 ? nTotalMoves : 0;
    if (pOrbitPlanet != nullptr) {
        DebugMessage("Was Orbiting: %s", pOrbitPlanet->GetName().c_str());
        pOrbitPlanet->RemoveOrbitingShip(this);
    }
    SetActive(0);
    if (mapper != nullptr) {
        mapper->RemoveShip(this);
    }
    nFleetID = -1;
}

void classStarShip::ReportDefeat(classStarShip* other) {
    classGalaxy* galaxy = GetGalaxy();
    if (other == nullptr || galaxy == nullptr) {
        return;
    }
    auto fill = [&](classStarShip* own, classStarShip* opponent) {
        classCivMessage message;
        message.objectId = own->GetId();
        const std::string picture = FormatText("Gfx\\%s", GetShipRoleOverlayImage(own, 0, nullptr).c_str());
        message.SetPicture(picture.c_str());
        const bool alive = own->nHitPoints > 0;
        message.type = alive ? kMessageShipDestroyed : kMessageShipDefeated;
        const std::string format = GameText("Dialog", alive ? "ShipDestroyed" : "ShipDefeated");
        std::string text = FormatText(format.c_str(), own->GetName(), opponent->GetName());
        if (text.size() > 259) {
            text.resize(259);
        }
        message.SetText(text.c_str());
        message.positionX = GetPosition().x;
        message.positionY = GetPosition().y;
        return message;
    };
    if (classCivilization* civ = galaxy->GetCivilization(GetOwner())) {
        civ->PostMessage(fill(this, other));
    }
    if (classCivilization* civ = galaxy->GetCivilization(other->GetOwner())) {
        civ->PostMessage(fill(other, this));
    }
}
