// The governors' swaps: rally targets of colonies, ships of a design sent to a rally point, and
// the designs colonies of a rally target build.
#include "Civs/CivilizationGovernors.h"

#include "Civs/Civilization.h"

#include "Galaxy/Galaxy.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"

#include <cstring>

namespace {
// The rally point a colony sends its ships to: null without one, or when its id no longer names a
// rally point of the galaxy.
XRObject* GovernedRallyTarget(const classColony& colony, const classGalaxy& galaxy) {
    if (colony.rallyTargetId == -1) {
        return nullptr;
    }
    return galaxy.FindRallyPoint(colony.rallyTargetId);
}
} // namespace

int32_t ReplaceColonyRallyTarget(classCivilization& civ, XRObject* oldPoint, XRObject* newPoint) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || oldPoint == newPoint) {
        return 0;
    }
    int32_t changed = 0;
    ForEachOwnColony(civ.slotIndex, [&](classColony& colony) {
        if (GovernedRallyTarget(colony, *galaxy) == oldPoint) {
            colony.SetRallyTarget(newPoint);
            ++changed;
        }
    });
    return changed;
}

int32_t RerouteShipType(classCivilization& civ, const char* designName, XRObject* point) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || designName == nullptr || designName[0] == 0) {
        return 0;
    }
    int32_t changed = 0;
    ForEachOwnColony(civ.slotIndex, [&](classColony& colony) {
        if (std::strcmp(colony.shipDesignName, designName) == 0) {
            colony.SetRallyTarget(point);
            ++changed;
        }
    });
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        const classShipTypes* design = ship->GetDesign();
        if (ship->IsDestroyed() || ship->GetOwner() != civ.slotIndex || ship->IsStarbase() || design == nullptr ||
            design->name != designName) {
            continue;
        }
        ship->pTargetRallyPoint = point;
        if (point != nullptr && ship->IsPositionInRange(static_cast<int32_t>(point->GetPosition().x),
                                                        static_cast<int32_t>(point->GetPosition().y), false)) {
            ship->ClearOrders(1);
            ship->SetDestination(point->GetPosition(), false);
            ship->bAIMove = 1;
        }
        ++changed;
    }
    return changed;
}

int32_t ReplaceBuildForRallyTarget(classCivilization& civ, XRObject* point, const char* designName) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || designName == nullptr) {
        return 0;
    }
    // Designs of other civilizations may share the name: the one this civilization can build.
    classShipTypes* design = nullptr;
    for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
        auto* candidate = static_cast<classShipTypes*>(node);
        if (candidate->name == designName && (design == nullptr || civ.CanBuildShipType(candidate))) {
            design = candidate;
        }
    }
    if (design == nullptr) {
        return 0;
    }
    int32_t changed = 0;
    ForEachOwnColony(civ.slotIndex, [&](classColony& colony) {
        if (colony.hasStarport != 0 && GovernedRallyTarget(colony, *galaxy) == point) {
            colony.BuildShip(design, 0);
            ++changed;
        }
    });
    return changed;
}
