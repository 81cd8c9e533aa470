// classGalaxy::CreateShip, the ship factory the colonies launch their ships through.
#include "Galaxy/Galaxy.h"

#include "Galaxy/Planet.h"
#include "Rules/ShipCreationPlan.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <algorithm>

// Builds a ship, fills it from its design, ties it to the planet's colony and adds it to the ship
// list. Without a design the ship keeps its constructed name, hit points, attack and defense;
// without a planet no home colony is set.
classStarShip* classGalaxy::CreateShip(const classShipTypes* design, int32_t owner, classPlanet* planet) {
    int32_t id = 0;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        // The new id is one above the highest ship id: ids 3 and 7 give 8, a list without ships
        // gives 0. Other nodes are passed over.
        if (auto* ship = dynamic_cast<classStarShip*>(node)) {
            id = std::max(id, ship->GetId() + 1);
        }
    }
    auto* ship = new classStarShip();
    ship->SetOwner(owner);
    ship->SetId(id);
    if (design != nullptr) {
        ShipCreationPlan plan;
        PlanShipCreation(design, owner, id, plan);
        ship->SetUniqueKey(plan.uniqueKey);
        ship->SetName(plan.name);
        ship->nCreationYear = plan.creationYear;
        ship->pShipType = const_cast<classShipTypes*>(design);
        ship->abilityFlags = design->currentStats.abilityFlags;
        ship->maxHitPoints = design->currentStats.hitPoints;
        ship->hitPoints = design->currentStats.hitPoints;
        ship->attackTotal = static_cast<int32_t>(design->GetAttack(-1));
        ship->defenseTotal = static_cast<int32_t>(design->GetDefense(-1));
    }
    if (planet != nullptr) {
        ship->pHomeColony = planet->GetColony();
    }
    ship->AddToList(shipList);
    return ship;
}
