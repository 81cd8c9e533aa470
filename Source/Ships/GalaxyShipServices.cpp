// The galaxy's services to ships: home colonies, mining bases and asteroid fields of a planet that
// changes hands, and orders cancelled or retargeted when their target goes.
#include "Galaxy/Galaxy.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/AscensionCrystal.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"
#include <new>

namespace {

classStarShip* ServiceShipOf(QVLinkedList* node) {
    return static_cast<classStarShip*>(node);
}

// Clears the orders of every ship of the list the test picks.
template <class Test> void ClearOrdersWhere(QVLinkedList* ships, Test test) {
    // The next node is read after ClearOrders, so that call must leave the ship linked in the
    // list.
    for (QVLinkedList* node = ships; node != nullptr; node = node->GetNext()) {
        classStarShip* ship = ServiceShipOf(node);
        if (test(*ship)) {
            ship->ClearOrders(1);
        }
    }
}

} // namespace

// A home colony that still belongs to the ship's owner is kept, so repeated calls change nothing;
// otherwise a new one is looked up among the owner's colonies.
void classGalaxy::AssignHomeColony(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (ship->pHomeColony != nullptr && ship->pHomeColony->owner == ship->GetOwner()) {
        return;
    }
    // Cleared before the search, so a ship whose owner has no colony left ends with none instead
    // of keeping one that changed hands.
    ship->pHomeColony = nullptr;
    // Searches from the highest id down and takes the first match: an owner with colonies in slots
    // 3 and 9 gets the one in slot 9.
    for (int32_t id = kMaxPlanets - 1; id >= 0; --id) {
        classColony* colony = colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == ship->GetOwner()) {
            ship->pHomeColony = colony;
            return;
        }
    }
}

// Stops the ships working on fields whose mining base sends to this planet. The base itself is not
// changed here; ReassignMiningBasesOfPlanet deals with that.
void classGalaxy::ReleaseAsteroidFieldsOfPlanet(const classPlanet* planet, int32_t previousOwner) {
    if (planet == nullptr) {
        return;
    }
    // The cap keeps id below kMaxAsteroidFields even if the stored count is larger. The same id
    // picks both the field and its base.
    const int32_t count = std::min(asteroidFieldCount, kMaxAsteroidFields);
    for (int32_t id = 0; id < count; ++id) {
        const CAsteroidFieldMiningBase* base = miningBases[static_cast<size_t>(id)];
        if (asteroidFields[static_cast<size_t>(id)] == nullptr || base == nullptr || base->IsDestroyed() ||
            base->GetTargetPlanet() != planet) {
            continue;
        }
        const classPlanet* target = base->GetTargetPlanet();
        // The owner is read at the time of the call, so this takes effect only once the planet has
        // changed hands. With previousOwner 2, a planet now owned by 3 stops the work and one
        // still owned by 2 does not; an unowned planet, -1, stops it in either case.
        if (target->GetOwner() == -1 || target->GetOwner() != previousOwner) {
            if (classStarShip* worker = FindShipWorkingOnAsteroidField(id)) {
                worker->CancelConstruction();
            }
        }
    }
}

// Each living base aimed at the planet looks for a new target for its own owner, and is demolished
// if it finds none. The second argument plays no part in the choice.
void classGalaxy::ReassignMiningBasesOfPlanet(const classPlanet* planet, int32_t) {
    if (planet == nullptr) {
        return;
    }
    for (int32_t id = 0; id < kMaxMiningBases; ++id) {
        CAsteroidFieldMiningBase* base = miningBases[static_cast<size_t>(id)];
        if (base == nullptr || base->IsDestroyed() || base->GetTargetPlanet() != planet) {
            continue;
        }
        if (base->ChooseTargetPlanet(base->GetOwner()) != nullptr) {
            // The base now points at another planet, so its lines on the map have to be drawn
            // again.
            MapViewHooks().UpdateMapBonusLines(base);
            continue;
        }
        // The worker is found through the base's field id and stopped before the base is
        // demolished, so it does not go on building on a base that is gone.
        if (classStarShip* worker = FindShipWorkingOnAsteroidField(base->GetAsteroidFieldId())) {
            worker->CancelConstruction();
        }
        base->Demolish();
    }
}

// Expects a real planet: the plain pointer comparison would match null with every ship that has no
// planet target.
void classGalaxy::CancelOrdersToPlanet(const classPlanet* planet) {
    ClearOrdersWhere(shipList, [planet](const classStarShip& ship) { return ship.pTargetPlanet == planet; });
}

void classGalaxy::CancelOrdersToAnomaly(const XRObject* anomaly) {
    ClearOrdersWhere(shipList, [anomaly](const classStarShip& ship) { return ship.pTargetAnomaly == anomaly; });
}

// Leaves the matching to the ship's HasTargetObject, where the two methods above compare a single
// target field.
void classGalaxy::CancelOrdersToTarget(const XRObject* object) {
    ClearOrdersWhere(shipList, [object](const classStarShip& ship) { return ship.HasTargetObject(object); });
}

// A starbase site is a resource or an ascension crystal: only a constructor's site target of that
// kind names it; the ship's other targets stand.
void classGalaxy::CancelOrdersToStarbaseSite(const XRObject* object) {
    if (object == nullptr || (object->GetKind() != kKindResource && object->GetKind() != kKindCrystal)) {
        return;
    }
    ClearOrdersWhere(shipList, [object](const classStarShip& ship) { return ship.HasTargetObject(object); });
}

// Ships of the resource's present owner are sent on to the starbase that claims it; ships of
// anyone else lose their orders. The resource must therefore already carry its new owner when this
// is called.
void classGalaxy::RetargetResourceOrders(const classResource* resource) {
    if (resource == nullptr) {
        return;
    }
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        classStarShip* ship = ServiceShipOf(node);
        if (ship->pTargetResource != resource) {
            continue;
        }
        if (ship->GetOwner() == resource->GetOwner()) {
            // The two targets are swapped in place without ClearOrders, so the rest of the ship's
            // orders stand.
            ship->pTargetResource = nullptr;
            ship->pTargetShip = resource->GetClaimingStarbase();
        } else {
            ship->ClearOrders(1);
        }
    }
}

// Looks at all ships heading for the planet, and keeps the orders of those at war with its owner
// or on a trade route.
void classGalaxy::CancelInvasionOrders(const classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        classStarShip* ship = ServiceShipOf(node);
        if (ship->pTargetPlanet != planet) {
            continue;
        }
        // Stays false when the ship's owner has no civilization, so such a ship keeps its orders
        // only on a trade route. A relation of 1 is the one that counts as war here.
        bool atWar = false;
        if (const classCivilization* civ = GetCivilization(ship->GetOwner())) {
            atWar = civ->GetRelation(planet->GetOwner()) == 1;
        }
        // A destroyed planet cancels the orders of every ship bound for it, war and trade
        // included.
        if (planet->IsDestroyed() || (!atWar && !ship->IsOnTradeRoute())) {
            ship->ClearOrders(1);
        }
    }
}
