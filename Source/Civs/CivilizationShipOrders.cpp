// A civilization's orders by design name and rally point: build queues, colony rally targets, the
// ships of a design sent to a rally point, and the turn's resumption of the ships' automatic modes.
#include "Civs/Civilization.h"

#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cstring>

// A null or unknown name becomes a null design, and the pair still goes on to
// ReplaceShipTypeInBuildQueues; only a missing galaxy stops the call here.
void classCivilization::ReplaceShipTypeInBuildQueuesByName(const char* oldName, const char* newName, int32_t mode) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    classShipTypes* oldDesign = oldName != nullptr ? galaxy->FindShipType(oldName, 1, 0) : nullptr;
    classShipTypes* newDesign = newName != nullptr ? galaxy->FindShipType(newName, 0, 0) : nullptr;
    ReplaceShipTypeInBuildQueues(oldDesign, newDesign, mode);
}

// Matches by pointer, so a null oldTarget selects the own colonies that have no rally target.
// Ships already sent to the old target are not redirected here.
void classCivilization::RetargetColonyRallies(XRObject* oldTarget, XRObject* newTarget) {
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (colony.rallyTarget == oldTarget) {
            colony.SetRallyTarget(newTarget);
        }
    });
}

// Returns 1 once the design is found, even if no colony or ship changed, and 0 when the galaxy,
// the name or the design is missing. With a null rallyPoint the matching colonies are given a null
// target, and ships that had a rally point get their orders cleared.
int32_t classCivilization::SendShipTypeToRallyPoint(const char* designName, XRObject* rallyPoint) {
    classGalaxy* galaxy = GetGalaxy();
    classShipTypes* design =
        galaxy != nullptr && designName != nullptr ? galaxy->FindShipType(designName, 0, 0) : nullptr;
    if (design == nullptr) {
        return 0;
    }
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        if (std::strcmp(colony.shipDesignName, design->name.c_str()) == 0) {
            colony.SetRallyTarget(rallyPoint);
        }
    });
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        // A ship already bound for this rally point is passed over, so repeating the order does
        // not reset it. With a null rallyPoint the same test spares ships that have none.
        if (ship->IsDestroyed() || ship->GetOwner() != slotIndex || !ship->IsActive() || ship->IsStarbase() ||
            ship->nShipTypeID != design->designId || ship->pTargetRallyPoint == rallyPoint) {
            continue;
        }
        // Old orders go before the range test, so a ship that cannot reach the point loses them
        // too.
        ship->ClearOrders(1);
        if (rallyPoint != nullptr &&
            ship->IsPositionInRange(static_cast<int32_t>(rallyPoint->GetPosition().x),
                                    static_cast<int32_t>(rallyPoint->GetPosition().y), false)) {
            ship->SetDestination(rallyPoint->GetPosition(), false);
            ship->pTargetRallyPoint = rallyPoint;
            ship->bAIMove = 1;
        }
    }
    return 1;
}

void classCivilization::BuildShipTypeForRallyPoint(XRObject* target, const char* designName) {
    classGalaxy* galaxy = GetGalaxy();
    classShipTypes* design =
        galaxy != nullptr && designName != nullptr ? galaxy->FindShipType(designName, 0, 0) : nullptr;
    if (design == nullptr) {
        return;
    }
    ForEachOwnColony(slotIndex, [&](classColony& colony) {
        // This return ends the lambda for one colony; the walk goes on to the next.
        if (colony.rallyTarget != target) {
            return;
        }
        colony.BuildShip(design, 0);
        if (colony.planet != nullptr) {
            colony.planet->NotifyInfoChanged();
        }
    });
}

void classCivilization::RunShipAutomation() {
    classGalaxy* galaxy = GetGalaxy();
    // The next node is read after RefreshOrders, so that call must leave the ship in the list.
    for (QVLinkedList* node = galaxy ? galaxy->shipList : nullptr; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        // A destroyed ship still listed until the purge takes no orders.
        if (ship->GetOwner() == slotIndex && !ship->IsOnTradeRoute() && !ship->IsDestroyed()) {
            ship->RefreshOrders();
        }
    }
}
