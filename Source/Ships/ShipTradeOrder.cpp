// A freighter's side of trade: founding a route at a foreign planet with the players' messages,
// turning around at the ends of its route, and its release when the route is cancelled.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

namespace {
constexpr const char* kRouteEstablishedPicture = "Gfx\\TradeRouteEstablished.png";
constexpr int32_t kFreighterRetired = 3;
} // namespace

int32_t classStarShip::EstablishTradeRoute(classPlanet* planet) {
    classCivilization* civ = OwnerCivilization();
    classGalaxy* galaxy = GetGalaxy();
    if (civ == nullptr || planet == nullptr || galaxy == nullptr) {
        return 0;
    }
    classTradeRoute* route = civ->CreateTradeRoute(this, planet);
    const classCivilization* planetOwner = galaxy->GetCivilization(planet->GetOwner());
    if (route != nullptr) {
        if (IsHumanPlayers()) {
            const int32_t income = civ->CalcTradeRouteIncome(route);
            const classPlanet* home = GetHomePlanet();
            galaxy->ShowMapMessage(kRouteEstablishedPicture,
                                   FormatText(GameText("Trade", "RouteEstablished").c_str(),
                                              home != nullptr ? home->GetName().c_str() : "", planet->GetName().c_str(),
                                              income),
                                   "", Vec3{-1.0f, -1.0f, 0.0f});
        } else if (planet->GetOwner() == g_currentPlayer) {
            const int32_t income = civ->CalcTradeRouteIncome(route);
            galaxy->ShowMapMessage(
                kRouteEstablishedPicture,
                FormatText(GameText("Trade", "AlienTradeRoute").c_str(), civ->displayName.c_str(), income), "",
                Vec3{-1.0f, -1.0f, 0.0f});
        }
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
        return 1;
    }
    if (IsHumanPlayers() && civ->CountActiveTradeRoutes() >= civ->GetMaxTradeRoutes()) {
        const Vec3& at = planet->GetPosition();
        ShowPlayerMessageAt(
            PlayerMessagePortrait(),
            FormatText(GameText("Trade", "TradeRouteLimit").c_str(), planet->GetName().c_str(),
                       planetOwner != nullptr ? planetOwner->displayName.c_str() : "", civ->displayName.c_str()),
            Vec3{static_cast<float>(static_cast<int32_t>(at.x)), static_cast<float>(static_cast<int32_t>(at.y)), 0.0f});
    }
    return 0;
}

void classStarShip::RetireFreighter() {
    if (IsDestroyed()) {
        return;
    }
    nFreighterLosses = kFreighterRetired;
    // A cancelled route lost no battle: the freighter leaves without the loss story, the "route
    // destroyed" message and a route notice of its own (the cancellation reports the end once).
    SetOnTradeRoute(0);
    Destroy(0);
    nTradeRouteIndex = -1;
}

void classStarShip::ReachRoutePlanet(classPlanet* planet, int32_t distance) {
    Stop();
    classCivilization* owner = OwnerCivilization();
    classTradeRoute* route = owner != nullptr ? owner->FindTradeRouteByFreighter(this) : nullptr;
    if (route == nullptr) {
        if (distance <= 1) {
            ClearOrders(0);
            DebugMessage("Trade ship without a route");
        }
        return;
    }
    if (planet != route->source && planet != route->destination) {
        if (planet == pTargetPlanet) {
            ClearOrders(0);
        }
        return;
    }
    if (distance > 1) {
        return;
    }
    if (planet->GetOwner() == GetOwner() && planet != route->source) {
        // The destination became the owner's own planet: there is nothing left to trade with.
        ClearOrders(0);
        owner->CancelTradeRoutesToPlanet(planet);
        return;
    }
    owner->TurnFreighterAround(this, planet);
}
