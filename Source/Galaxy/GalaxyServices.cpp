// The galaxy's services to the map objects: creating rally points, stars and ascension crystals,
// placing the crystals of a new map, home colonies, the planets' notices, mining bases that lose
// their planet, and ship orders kept consistent when their targets change or vanish.
#include "Galaxy/Galaxy.h"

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

#include <new>

namespace {

} // namespace

// Creates rally points, stars and ascension crystals, hands each the global sector mapper, spreads
// a fresh set of crystals over the map and sends change notices to planets. Rally point and
// crystal ids come from counters kept by the galaxy, while a star's id comes from the caller.
// Placement works through the mapper's occupied-tile marks: they are rebuilt, the sector borders
// are blocked, and a placed crystal then blocks its own sector before the next tile is drawn.
classRallyPoint* classGalaxy::CreateRallyPoint(int32_t owner) {
    auto* point = new classRallyPoint;
    point->SetSectorMapper(GetGlobalSectorMapper());
    point->SetId(nextRallyPointId);
    point->SetOwner(owner);
    // Id, key and name carry the same number, because the counter moves on only after all three
    // are set: with the counter at 7 the key is RallyPoint7.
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
    // Only this allocation uses std::nothrow, so callers must be ready for a null result.
    if (crystal == nullptr) {
        DebugMessage("Failed to create new ascension crystal.");
        return nullptr;
    }
    crystal->SetId(nextCrystalId++);
    crystal->SetSectorMapper(GetGlobalSectorMapper());
    crystal->SetActive(1);
    // The counter has already moved on, so the name takes its number from the crystal itself.
    crystal->SetName(FormatText("%s %lu", GameString("Common", "AscensionCrystal"), crystal->GetId()));
    return crystal;
}

void classGalaxy::PlaceAscensionCrystals() {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    // The old crystals go before the occupied tiles are rebuilt, and the emptied slots stay null
    // wherever a creation below fails. Since crystalCount is kMaxCrystals regardless, code that
    // walks the slots must test for null.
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
        // Integer division drops the offset within the sector: with 15 tiles per sector, row 37
        // gives 37 / 15 = 2, so the sector starts at row 30.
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

void classGalaxy::NotifyOwnerPlanets(int32_t owner) {
    // The count is capped at the array size, and slots below it may still be null. An owner of -1
    // reaches the planets of all owners.
    const int32_t count = std::min(planetCount, kMaxPlanets);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && (owner == -1 || planet->GetOwner() == owner)) {
            planet->NotifyInfoChanged();
        }
    }
}

