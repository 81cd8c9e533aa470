// The galaxy's services to the map objects: creating rally points, stars and ascension crystals,
// placing the crystals of a new map, home colonies, the planets' notices, mining bases that lose
// their planet, and ship orders kept consistent when their targets change or vanish.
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
    for (QVLinkedList* node = ships; node != nullptr; node = node->GetNext()) {
        classStarShip* ship = ServiceShipOf(node);
        if (test(*ship)) {
            ship->ClearOrders(1);
        }
    }
}
} // namespace

classRallyPoint* classGalaxy::CreateRallyPoint(int32_t owner) {
    auto* point = new classRallyPoint;
    point->SetSectorMapper(GetGlobalSectorMapper());
    point->SetId(nextRallyPointId);
    point->SetOwner(owner);
    point->SetUniqueKey(FormatText("RallyPoint%lu", nextRallyPointId));
    point->AddToList(rallyPointList);
    point->SetName(FormatText("%s %lu", GameString("Common", "RallyPoint"), nextRallyPointId));
    ++rallyPointCount;
    ++nextRallyPointId;
    point->SetActive(1);
    return point;
}

classStar* classGalaxy::CreateStarObject(int32_t id) {
    auto* star = new classStar;
    star->SetId(id);
    star->SetSectorMapper(GetGlobalSectorMapper());
    return star;
}

CAscensionCrystal* classGalaxy::CreateAscensionCrystal() {
    auto* crystal = new (std::nothrow) CAscensionCrystal;
    if (crystal == nullptr) {
        DebugMessage("Failed to create new ascension crystal.");
        return nullptr;
    }
    crystal->SetId(nextCrystalId++);
    crystal->SetSectorMapper(GetGlobalSectorMapper());
    crystal->SetActive(1);
    crystal->SetName(FormatText("%s %lu", GameString("Common", "AscensionCrystal"), crystal->GetId()));
    return crystal;
}

void classGalaxy::PlaceAscensionCrystals() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (CAscensionCrystal*& crystal : crystals) {
        delete crystal;
        crystal = nullptr;
    }
    crystalCount = kMaxCrystals;
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    const int32_t perSector = static_cast<int32_t>(mapper->GetTilesPerSectorAcross());
    const int32_t sectors = static_cast<int32_t>(mapper->GetSectorsAcross());
    // The border ring of every sector stays free of crystals.
    for (int32_t sx = 0; sx < sectors; ++sx) {
        for (int32_t sy = 0; sy < sectors; ++sy) {
            const int32_t firstColumn = sx * perSector;
            const int32_t firstRow = sy * perSector;
            const int32_t last = perSector - 1;
            for (int32_t i = 0; i < perSector; ++i) {
                mapper->MarkTilesOccupied(firstColumn + i, firstRow, 0);
                mapper->MarkTilesOccupied(firstColumn + i, firstRow + last, 0);
                mapper->MarkTilesOccupied(firstColumn, firstRow + i, 0);
                mapper->MarkTilesOccupied(firstColumn + last, firstRow + i, 0);
            }
        }
    }
    for (int32_t i = 0; i < kMaxCrystals; ++i) {
        CAscensionCrystal* crystal = CreateAscensionCrystal();
        if (crystal == nullptr) {
            continue;
        }
        int32_t column = 0;
        int32_t row = 0;
        if (!mapper->GetRandomFreeTile(-1, column, row)) {
            DebugMessage("Error! Could not find an unblocked tile to place an ascension crystal!");
        }
        // The rest of the crystal's sector is taken, so that the next crystal lands elsewhere.
        const int32_t sectorColumn = column / perSector * perSector;
        const int32_t sectorRow = row / perSector * perSector;
        for (int32_t c = sectorColumn; c < sectorColumn + perSector + 1; ++c) {
            for (int32_t r = sectorRow; r < sectorRow + perSector + 1; ++r) {
                mapper->MarkTilesOccupied(c, r, 0);
            }
        }
        crystal->MoveToTile(column, row);
        crystal->UpdateSector();
        crystals[static_cast<size_t>(i)] = crystal;
    }
}

void classGalaxy::AssignHomeColony(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (ship->pHomeColony != nullptr && ship->pHomeColony->owner == ship->GetOwner()) {
        return;
    }
    ship->pHomeColony = nullptr;
    for (int32_t id = kMaxPlanets - 1; id >= 0; --id) {
        classColony* colony = colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == ship->GetOwner()) {
            ship->pHomeColony = colony;
            return;
        }
    }
}

void classGalaxy::NotifyOwnerPlanets(int32_t owner) {
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && (owner == -1 || planet->GetOwner() == owner)) {
            planet->NotifyInfoChanged();
        }
    }
}

void classGalaxy::ReleaseAsteroidFieldsOfPlanet(const classPlanet* planet, int32_t previousOwner) {
    if (planet == nullptr) {
        return;
    }
    const int32_t count = std::min(asteroidFieldCount, kMaxAsteroidFields);
    for (int32_t id = 0; id < count; ++id) {
        const CAsteroidFieldMiningBase* base = miningBases[static_cast<size_t>(id)];
        if (asteroidFields[static_cast<size_t>(id)] == nullptr || base == nullptr || base->IsDestroyed() ||
            base->GetTargetPlanet() != planet) {
            continue;
        }
        const classPlanet* target = base->GetTargetPlanet();
        if (target->GetOwner() == -1 || target->GetOwner() != previousOwner) {
            if (classStarShip* worker = FindShipWorkingOnAsteroidField(id)) {
                worker->CancelConstruction();
            }
        }
    }
}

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
            MapViewHooks().UpdateMapBonusLines(base);
            continue;
        }
        if (classStarShip* worker = FindShipWorkingOnAsteroidField(base->GetAsteroidFieldId())) {
            worker->CancelConstruction();
        }
        base->Demolish();
    }
}

void classGalaxy::CancelOrdersToPlanet(const classPlanet* planet) {
    ClearOrdersWhere(shipList, [planet](const classStarShip& ship) { return ship.pTargetPlanet == planet; });
}

void classGalaxy::CancelOrdersToAnomaly(const XRObject* anomaly) {
    ClearOrdersWhere(shipList, [anomaly](const classStarShip& ship) { return ship.pTargetAnomaly == anomaly; });
}

void classGalaxy::CancelOrdersToTarget(const XRObject* object) {
    ClearOrdersWhere(shipList, [object](const classStarShip& ship) { return ship.IsTargeting(object); });
}

void classGalaxy::CancelOrdersToStarbaseSite(const XRObject* object) {
    ClearOrdersWhere(shipList, [object](const classStarShip& ship) { return ship.IsTargeting(object); });
}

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
            ship->pTargetResource = nullptr;
            ship->pTargetShip = resource->GetClaimingStarbase();
        } else {
            ship->ClearOrders(1);
        }
    }
}

void classGalaxy::CancelInvasionOrders(const classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    for (QVLinkedList* node = shipList; node != nullptr; node = node->GetNext()) {
        classStarShip* ship = ServiceShipOf(node);
        if (ship->pTargetPlanet != planet) {
            continue;
        }
        bool atWar = false;
        if (const classCivilization* civ = GetCivilization(ship->GetOwner())) {
            atWar = civ->GetRelation(planet->GetOwner()) == 1;
        }
        if (planet->IsDestroyed() || (!atWar && !ship->IsOnTradeRoute())) {
            ship->ClearOrders(1);
        }
    }
}
