// Scrapping of ships a computer civilization no longer needs, on the main thread before the
// computer ships' moves: unarmed defenders, idle colony ships with nothing left to settle,
// freighters beyond the route limit, scouts resting in orbit, and by chance old or unaffordable
// ships. Then the warships sharing a tile are merged into fleets.
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Foundation/DebugLog.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <cstdlib>
#include <vector>

using namespace ai;

namespace {

constexpr int32_t kFleetMissionInvade = 1;
constexpr int32_t kFleetMissionAttack = 3;

// Joins the ships collected on one tile into a fleet; ships that end up in none are left single.
void FormFleetOnTile(classGalaxy& galaxy, int32_t slot, std::pair<int32_t, int32_t> tile,
                     std::vector<classStarShip*>& ships) {
    if (ships.size() >= 2) {
        CFleet* fleet = galaxy.FormFleetFromShips(tile.first, tile.second, ships, slot);
        if (fleet == nullptr || fleet->IsDestroyed() != 0) {
            for (classStarShip* ship : ships) {
                ship->SetFleetID(-1);
            }
        } else {
            fleet->SetAIAssignment(fleet->CanInvade() ? kFleetMissionInvade : kFleetMissionAttack);
        }
    }
    ships.clear();
}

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
    // Every own ship still in the list is judged, a destroyed one too (a fleet scrapped above takes
    // its members with it): the draws follow the list, and scrapping a destroyed ship does nothing.
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;) {
        auto* next = static_cast<classStarShip*>(ship->GetNext());
        if (ship->GetOwner() == slotIndex && ScrapByRole(*this, *ship, activeRoutes)) {
            ship->Destroy(0);
        }
        ship = next;
    }
}

void classCivilization::FormNewFleets() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    // The index is ordered by tile: each run of entries on one tile is one candidate fleet.
    std::vector<classStarShip*> collected;
    std::pair<int32_t, int32_t> tile{};
    bool first = true;
    for (const auto& [key, ship] : warshipPositions) {
        if (first || key != tile) {
            if (!first) {
                FormFleetOnTile(*galaxy, slotIndex, tile, collected);
            }
            tile = key;
            first = false;
        }
        if (ship == nullptr) {
            DebugMessage("CRASH WARNING: AICivilization pShip is corrupt!");
            continue;
        }
        if (ship->IsDestroyed() == 0 && ship->GetOwner() == slotIndex) {
            collected.push_back(ship);
        }
    }
    if (!first) {
        FormFleetOnTile(*galaxy, slotIndex, tile, collected);
    }
}
