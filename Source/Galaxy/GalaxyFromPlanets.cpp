// classGalaxy::CreateShip, the ship factory the colonies launch their ships through.
#include "Galaxy/Galaxy.h"

#include "Rules/ShipCreationPlan.h"
#include "Rules/ShipDesignStats.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <algorithm>

classStarShip* classGalaxy::CreateShip(classShipTypes* design, int32_t owner, classShipTypes*) {
    if (design == nullptr) {
        return nullptr;
    }
    int32_t id = 0;
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        if (auto* ship = dynamic_cast<classStarShip*>(node)) {
            id = std::max(id, ship->GetId() + 1);
        }
    }
    ShipCreationPlan plan;
    PlanShipCreation(design, owner, id, plan);
    auto* ship = new classStarShip();
    ship->SetOwner(owner);
    ship->SetId(id);
    ship->SetUniqueKey(plan.uniqueKey);
    ship->SetName(plan.name);
    ship->nCreationYear = plan.creationYear;
    ship->pShipType = design;
    ship->abilityFlags = design->currentStats.abilityFlags;
    ship->maxHitPoints = design->currentStats.hitPoints;
    ship->hitPoints = design->currentStats.hitPoints;
    ship->attackTotal = static_cast<int32_t>(design->GetAttack(-1));
    ship->defenseTotal = static_cast<int32_t>(design->GetDefense(-1));
    ship->AddToList(shipList);
    return ship;
}
