// The start of the human player's turn: ships, rally points, map objects, anomalies and mining
// bases that were removed during the turns are freed (ships only after four more turns, so that
// what still refers to them finds them), and ship designs that nothing uses any more are retired.
#include "Ships/RetireIdleShipTypes.h"

#include "Galaxy/Galaxy.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <vector>

namespace {
// A dead ship leaves the ship list on its first pass and is deleted on this one at the earliest.
constexpr int32_t kDeadShipDeletePass = 5;

void Forget(XRObject* object) {
    MapViewHooks().NotifyMapViewObject(kNoticeDestroyed, object);
    InterfaceHooks().ForgetObjectInPanels(object);
}

// The model's own references to a ship about to be freed: the colony that launched it, the
// orbits and orbit fleets that still list it, the ship the move playback stands on and the map's
// tile and sector lists. Each would otherwise point at freed memory.
void ForgetDeletedShip(classGalaxy& galaxy, classStarShip* ship) {
    if (galaxy.movingShip == ship) {
        galaxy.movingShip = nullptr;
    }
    for (classPlanet* planet : galaxy.planets) {
        if (planet == nullptr) {
            continue;
        }
        if (classColony* colony = galaxy.GetColonyByPlanetID(planet->GetId());
            colony != nullptr && colony->launchedShip == ship) {
            colony->launchedShip = nullptr;
        }
        if (planet->GetOrbitFleet() == ship) {
            planet->SetOrbitFleet(nullptr);
        }
        for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
            if (planet->GetOrbitingShip(slot) == ship) {
                planet->ClearOrbitSlot(slot);
            }
        }
    }
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RemoveShip(ship);
    }
}

// Counts the ships and build queues that use each design id.
std::vector<int32_t> CountDesignUse(classGalaxy& galaxy) {
    std::vector<int32_t> uses(static_cast<size_t>(std::max(galaxy.shipTypeCounters[2], 0)), 0);
    auto use = [&uses](int32_t id) {
        if (id >= 0 && static_cast<size_t>(id) < uses.size()) {
            ++uses[static_cast<size_t>(id)];
        }
    };
    for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (ship->IsDestroyed()) {
            if (galaxy.activeShip == ship) {
                galaxy.activeShip = nullptr;
            }
            if (std::find(galaxy.deadShips.begin(), galaxy.deadShips.end(), ship) == galaxy.deadShips.end()) {
                galaxy.deadShips.push_back(ship);
            }
            continue;
        }
        use(ship->nShipTypeID);
        // A refit under way keeps the design it turns the ship into.
        if (ship->nUpgradeTurns > 0) {
            use(ship->nUpgradeTypeID);
        }
    }
    for (const classColony* colony : galaxy.colonies) {
        // The design a colony builds, by its id (the colony names it in its build slot).
        if (const classShipTypes* design = colony != nullptr ? colony->FindBuildDesign() : nullptr) {
            use(design->designId);
        }
    }
    return uses;
}

using ProcessStopper = std::function<void(const XRObject*)>;

void StopProcesses(const ProcessStopper& stopProcesses, const XRObject* object) {
    if (stopProcesses) {
        stopProcesses(object);
    }
}

void PurgeDeadShips(classGalaxy& galaxy, const ProcessStopper& stopProcesses) {
    std::vector<classStarShip*> keep;
    for (classStarShip* ship : galaxy.deadShips) {
        const int32_t pass = ++galaxy.deadShipTurns[ship];
        if (pass == 1) {
            ship->RemoveFromList(galaxy.shipList);
            galaxy.ShipUnlinked(ship);
            for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
                auto* other = static_cast<classStarShip*>(node);
                if (other->pTargetShip == ship) {
                    other->ClearOrders(1);
                    other->pTargetShip = nullptr;
                }
            }
        }
        // A ship whose battle is still being shown is held by the battle's end step, which clears its
        // battle mark: it is freed on a pass after that. (The move block holds the turn for one
        // shown battle; where it is let go early, the turn may begin while a battle still shows.)
        if (pass < kDeadShipDeletePass || ship->pBattle != 0) {
            keep.push_back(ship);
            continue;
        }
        if (galaxy.activeShip == ship) {
            galaxy.activeShip = nullptr;
        }
        if (galaxy.selectedShip == ship) {
            galaxy.selectedShip = nullptr;
        }
        StopProcesses(stopProcesses, ship);
        ForgetDeletedShip(galaxy, ship);
        Forget(ship);
        galaxy.deadShipTurns.erase(ship);
        delete ship;
    }
    galaxy.deadShips = std::move(keep);
}

void PurgeRallyPoints(classGalaxy& galaxy) {
    for (QVLinkedList* node = galaxy.rallyPointList; node != nullptr;) {
        auto* point = static_cast<classRallyPoint*>(node);
        node = node->GetNext();
        if (!point->IsDestroyed()) {
            continue;
        }
        for (QVLinkedList* shipNode = galaxy.shipList; shipNode != nullptr; shipNode = shipNode->GetNext()) {
            auto* ship = static_cast<classStarShip*>(shipNode);
            if (ship->pTargetRallyPoint == point) {
                ship->ClearOrders(1);
                ship->pTargetRallyPoint = nullptr;
            }
        }
        // Every colony that still sends its new ships there forgets it, whoever owns it: not every
        // way a point goes tells the colonies (a computer player gives its points up unannounced).
        for (classColony* colony : galaxy.colonies) {
            if (colony != nullptr && colony->rallyTarget == point) {
                colony->SetRallyTarget(nullptr);
            }
        }
        Forget(point);
        point->RemoveFromList(galaxy.rallyPointList);
        delete point;
    }
}

void PurgeOtherObjects(classGalaxy& galaxy) {
    for (QVLinkedList* node = galaxy.otherObjectList; node != nullptr;) {
        auto* object = static_cast<XRObject*>(node);
        node = node->GetNext();
        if (object->IsDestroyed()) {
            Forget(object);
            object->RemoveFromList(galaxy.otherObjectList);
            delete object;
        }
    }
}

template <class Table> void PurgeTable(Table& table, const ProcessStopper& stopProcesses) {
    for (auto*& object : table) {
        if (object != nullptr && object->IsDestroyed()) {
            StopProcesses(stopProcesses, object);
            InterfaceHooks().ForgetObjectInPanels(object);
            delete object;
            object = nullptr;
        }
    }
}

void RetireDesigns(classGalaxy& galaxy, const std::vector<int32_t>& uses) {
    for (QVLinkedList* node = galaxy.shipTypes; node != nullptr;) {
        auto* design = static_cast<classShipTypes*>(node);
        node = node->GetNext();
        const bool used = design->designId >= 0 && static_cast<size_t>(design->designId) < uses.size() &&
                          uses[static_cast<size_t>(design->designId)] > 0;
        if (used || (design->deleted == 0 && design->eventFlag == 0)) {
            continue;
        }
        // A design survives one full pass unused before it goes.
        if (design->idlePasses == 0) {
            design->idlePasses = 1;
            continue;
        }
        classCivilization* owner = galaxy.FindCivilizationByNameHash(static_cast<uint32_t>(design->ownerKey));
        if (owner == nullptr) {
            continue;
        }
        const CShipStyle* style = owner->GetShipStyle();
        const std::string styleName = style != nullptr ? style->GetName() : std::string();
        std::string thumbnail;
        design->GetThumbnailPath(owner->GetShipStylePrefix(), owner->raceID, thumbnail);
        InterfaceHooks().ReleaseDesignGraphics(FormatText("%s_%s_%lu", styleName.c_str(), design->name.c_str(),
                                                          static_cast<unsigned long>(design->designId)),
                                               thumbnail);
        owner->ForgetShipDesign(design);
        // The human player's own designs stay listed, so the player can still look them up; an
        // event's design is never the player's own work and goes.
        if (owner->slotIndex == g_currentPlayer && design->eventFlag == 0) {
            continue;
        }
        design->RemoveFromList(galaxy.shipTypes);
        // The design's component definition stays with the rules; the lists that read designs
        // through it must not find the deleted one.
        if (design->designComponent != nullptr && design->designComponent->linkedDesign == design) {
            design->designComponent->linkedDesign = nullptr;
        }
        InterfaceHooks().RefreshDesignListWindow(design);
        delete design;
    }
}
} // namespace

void RetireIdleShipTypes(classGalaxy& galaxy, const std::function<void(const XRObject*)>& stopProcesses) {
    for (classCivilization* civ : galaxy.civs) {
        if (civ != nullptr && civ->slotIndex != g_currentPlayer) {
            civ->DropDeadReferences();
        }
    }
    const std::vector<int32_t> uses = CountDesignUse(galaxy);
    PurgeDeadShips(galaxy, stopProcesses);
    PurgeRallyPoints(galaxy);
    PurgeOtherObjects(galaxy);
    // Anomalies are held by no presentation.
    PurgeTable(galaxy.anomalies, {});
    PurgeTable(galaxy.miningBases, stopProcesses);
    RetireDesigns(galaxy, uses);
}

void classGalaxy::RetireIdleShipTypes() {
    ::RetireIdleShipTypes(*this, {});
}
