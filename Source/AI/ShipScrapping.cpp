// Scrapping of ships a computer civilization no longer needs, on the main thread before the
// computer ships' moves: unarmed defenders, idle colony ships with nothing left to settle,
// freighters beyond the route limit, scouts resting in orbit, and by chance old or unaffordable
// ships.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Ships/StarShip.h"

#include <cstdlib>

using namespace ai;

namespace {

bool ScrapByRole(classCivilization& civ, classStarShip& ship, int32_t activeRoutes) {
    const bool inOrbit = ship.pOrbitPlanet != nullptr;
    switch (ship.nRole) {
    case 1:
        return ship.GetAttack(-1) == 0 && DrawBelow(5) == 1;
    case 7:
        if (civ.colonyTargetCount != 0 || ship.pTargetPlanet != nullptr) {
            return false;
        }
        return DrawBelow(20) == 2 || (inOrbit && DrawBelow(6) == 2);
    case 8:
        return activeRoutes > civ.GetMaxTradeRoutes();
    case 17:
        return inOrbit;
    default: {
        const int32_t age = std::abs(Year() - ship.nCreationYear);
        if (age > 2 && DrawBelow(23) == 1 && inOrbit) {
            return true;
        }
        return civ.treasury < 100 && civ.grossIncome < civ.totalExpenses && age > 1 && DrawBelow(10) == 1 &&
               !ship.IsStarbase();
    }
    }
}

} // namespace

void classCivilization::ScrapUnneededShips() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || Year() < 2229) {
        return;
    }
    const int32_t activeRoutes = CountActiveTradeRoutes();
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;) {
        auto* next = static_cast<classStarShip*>(ship->GetNext());
        if (ship->GetOwner() == slotIndex && ship->IsDestroyed() == 0 && ScrapByRole(*this, *ship, activeRoutes)) {
            ship->Destroy(0);
        }
        ship = next;
    }
}
