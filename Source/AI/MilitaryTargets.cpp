// The computer players' military picture: the war target, the sectors to invade, the heartland
// sectors, rally points near the better planets, and the three tests the ship orders and the
// colony production ask (safe to colonise, explored, enemy warship near).
#include "AI/AICivilizationGeneral.h"
#include "AI/AIPlanningSupport.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace ai;

namespace {

constexpr uint32_t kFarAway = std::numeric_limits<uint32_t>::max();
constexpr int32_t kLastMajorSlot = 12;
constexpr size_t kInvasionTargetSlots = 22;
constexpr int32_t kFirstColonyGroup = 1;
constexpr int32_t kLastColonyGroup = 5;

int32_t AtWarLevel() {
    return 1;
}

// The living ship on the tile with the highest power rating that is not a starbase, or null.
classStarShip* StrongestShipOnTile(const CSectorMapper& mapper, int32_t column, int32_t row) {
    std::vector<classStarShip*> ships;
    mapper.GetShipsInTile(column, row, ships, -1, 0);
    classStarShip* best = nullptr;
    for (classStarShip* ship : ships) {
        if (!ship->IsStarbase() && (best == nullptr || ship->GetPowerRating() > best->GetPowerRating())) {
            best = ship;
        }
    }
    return best;
}

} // namespace

void classCivilization::PlaceRallyPoints() {
    classGalaxy* galaxy = GetGalaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr || Turn() < 5 || intelligence < 40) {
        return;
    }
    uint32_t d = kFarAway;
    for (classPlanet* planet : galaxy->planets) {
        if (planet == nullptr || planet->GetOwner() != slotIndex || planet->GetQuality() <= 5) {
            continue;
        }
        planet->SetExploredBy(slotIndex, 1);
        const int32_t column = planet->GetTileX();
        const int32_t row = planet->GetTileY();
        if (XRObject* nearest = FindNearestRallyPoint(column, row)) {
            const int32_t qx = nearest->GetTileX();
            const int32_t qy = nearest->GetTileY();
            // The point itself stands on its tile: only a foreign ship there (or a tile off the map)
            // takes it away, else every point would be given up and made anew each turn.
            const classStarShip* holder = StrongestShipOnTile(*mapper, qx, qy);
            const bool held = !mapper->IsTileInMap(qx, qy) || (holder != nullptr && holder->GetOwner() != slotIndex);
            if (!held) {
                d = static_cast<uint32_t>(nearest->GetTileDistance(qx, qy, column, row, 0));
            } else {
                // A point held by a foreign ship is given up, and so are the orders aimed at it.
                nearest->SetDestroyed(1);
                galaxy->CancelOrdersToTarget(nearest);
            }
        }
        if (d <= 10) {
            continue;
        }
        classRallyPoint* point = galaxy->CreateRallyPoint(slotIndex);
        int32_t freeColumn = 0;
        int32_t freeRow = 0;
        if (mapper->PickRandomFreeTileInRect(freeColumn, freeRow, std::max(column - 4, 0), std::max(row - 4, 0),
                                             column + 4, row + 4) != 0) {
            if (mapper->IsTileInMap(freeColumn, freeRow) && !mapper->IsTileOccupied(freeColumn, freeRow)) {
                point->SetPositionXYZ(static_cast<float>(mapper->TileToWorldX(freeColumn)),
                                      static_cast<float>(mapper->TileToWorldY(freeRow)), 0.0f);
            } else {
                DebugMessage("AI made bad rally point. Try again.");
            }
        }
    }
}

classCivilization* classCivilization::ChooseWarTarget() {
    classGalaxy* galaxy = GetGalaxy();
    int32_t best = 5;
    classCivilization* choice = nullptr;
    for (int32_t i = 0; galaxy != nullptr && i <= kLastMajorSlot; ++i) {
        classCivilization* other = CivilizationOfSlot(i);
        if (i == slotIndex || !IsLiving(other) || other->civType != kCategoryMajor || GetRelation(i) == 0) {
            continue;
        }
        const classPlanet* planet = other->GetRandomColonyPlanet();
        if (planet == nullptr) {
            continue;
        }
        int32_t v = CalcRelationTarget(other);
        const auto distance = static_cast<uint32_t>(
            galaxy->GetDistanceFromCivilization(slotIndex, planet->GetTileX(), planet->GetTileY()));
        v -= (distance < 30 ? 1 : 0) + (distance < 20 ? 1 : 0) + (distance < 15 ? 1 : 0) + (distance < 10 ? 1 : 0);
        v -= std::abs(alignmentScore - other->alignmentScore) > 50 ? 1 : 0;
        if (enemiesMight != 0 && other->GetRelation(slotIndex) != AtWarLevel()) {
            v += 5;
        }
        if (v < best) {
            best = v;
            choice = other;
        }
    }
    warTargetSlot = choice ? choice->slotIndex : -1;
    return choice;
}

void classCivilization::SelectInvasionTargets() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || enemiesMight == 0 || intelligence < 40) {
        return;
    }
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(SectorsAcross(), 0) / 6 + 1), kInvasionTargetSlots);
    auto& targets = planningValues;
    // The nearest enemy planet per sector, in table order: one pass collects every enemy
    // planet's distance once, each round then takes the nearest whose sector is not chosen.
    struct Candidate {
        uint32_t distance;
        int32_t sector;
    };
    std::vector<Candidate> candidates;
    for (classPlanet* planet : galaxy->planets) {
        if (planet == nullptr) {
            continue;
        }
        const int32_t owner = planet->GetOwner();
        if (owner < 0 || owner == slotIndex || GetRelation(owner) != AtWarLevel()) {
            continue;
        }
        candidates.push_back({static_cast<uint32_t>(galaxy->GetDistanceFromCivilization(slotIndex, planet->GetTileX(),
                                                                                        planet->GetTileY())),
                              planet->GetSectorKey()});
    }
    for (size_t i = 0; i < n; ++i) {
        const Candidate* winner = nullptr;
        for (const Candidate& c : candidates) {
            if (std::find(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(n), c.sector) !=
                targets.begin() + static_cast<std::ptrdiff_t>(n)) {
                continue;
            }
            if (winner == nullptr || c.distance < winner->distance) {
                winner = &c;
            }
        }
        if (winner != nullptr) {
            targets[i] = winner->sector;
        }
    }
    // Colonies are grouped 1-5; asking for a group beyond them answers the most industrious colony
    // again and again, so the walk keeps to the groups that exist.
    size_t written = 0;
    for (int32_t group = kFirstColonyGroup; group <= kLastColonyGroup && written < colonyGroupSectors.size(); ++group) {
        if (const classPlanet* planet = FindPlanetInColonyGroup(group)) {
            colonyGroupSectors[written++] = planet->GetSectorKey();
        }
    }
}

int32_t classCivilization::IsPlanetSafeToColonize(classPlanet* planet) {
    if (Turn() > 200) {
        return 1;
    }
    if (planet == nullptr || planet->GetExploredBy(slotIndex) == 0) {
        return 0;
    }
    if (planet->HasDefenses() != 0) {
        return 1;
    }
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 1;
    }
    const auto range = mapper->GetShipsInSector(planet->GetSectorKey());
    for (auto it = range.first; it != range.second; ++it) {
        const auto* ship = static_cast<const classStarShip*>(it->second);
        const int32_t owner = ship->GetOwner();
        if (ship->GetAttack(-1) != 0 && owner != slotIndex && owner >= 0 && GetRelation(owner) == AtWarLevel()) {
            return 0;
        }
    }
    return 1;
}

int32_t classCivilization::IsSystemExplored(XRObject* object) {
    if (object == nullptr) {
        return 0;
    }
    if (object->GetExploredBy(slotIndex) != 0) {
        return 1;
    }
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const auto range = mapper->GetPlanetsInSector(object->GetSectorKey());
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second->GetExploredBy(slotIndex) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t classCivilization::IsEnemyWarshipNear(int32_t sectorKey) {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const auto range = mapper->GetShipsInSector(sectorKey);
    for (auto it = range.first; it != range.second; ++it) {
        const auto* ship = static_cast<const classStarShip*>(it->second);
        const int32_t owner = ship->GetOwner();
        if (ship->GetAttack(-1) > 1 && owner != slotIndex && owner >= 0 && owner <= kLastMajorSlot &&
            GetRelation(owner) == AtWarLevel() && ship->pOrbitPlanet == nullptr && ship->GetTotalMoves() > 1) {
            return 1;
        }
    }
    return 0;
}
