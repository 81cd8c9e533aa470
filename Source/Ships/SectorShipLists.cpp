// The sector map's lists of ships: each ship filed in its sector and tile, and the order of ships
// on one tile.
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include <algorithm>

// Keeps three records of a ship in step: the list of the tile it stands on, the sector buckets,
// and m_starbases. The ship remembers its listed tile and sector key, and those remembered values,
// not its position, say where the old entry lies. UpdateShipSector compares them with the position
// and refiles what changed, while RemoveShip takes the ship out of all three. PostTileOrder then
// sorts a tile's ships and tells the map view which one to show.
void CSectorMapper::UpdateShipSector(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    const PathTile tile = TileOfPosition(ship->GetPosition());
    if (tile.column != ship->listedTileX || tile.row != ship->listedTileY) {
        // Copied first because RemoveShipFromTile resets both fields to -1, and the tile being
        // left must still be queued for sorting.
        const PathTile old{ship->listedTileX, ship->listedTileY};
        RemoveShipFromTile(ship);
        ship->listedTileX = tile.column;
        ship->listedTileY = tile.row;
        // A destroyed ship records its new tile but joins no list, so the next call there sees no
        // move.
        if (!ship->IsDestroyed()) {
            if (std::vector<classStarShip*>* list = TileList(tile.column, tile.row)) {
                list->push_back(ship);
            }
        }
        QueueTileSort(old.column, old.row);
        QueueTileSort(tile.column, tile.row);
    }

    const int32_t key = GetSectorKeyOfTile(tile.column, tile.row);
    const int32_t stored = ship->GetSectorKey();
    if (key != stored) {
        EraseEntry(kBucketShips, ship, stored);
        if (!ship->IsDestroyed()) {
            InsertEntry(kBucketShips, key, ship);
        }
    }
    // Starbases are refiled even when the key is unchanged, so a ship that became a starbase
    // without moving still gets its entry. Erasing first prevents a duplicate.
    if (ship->IsStarbase()) {
        EraseEntry(kBucketStarbases, ship, stored);
        if (!ship->IsDestroyed()) {
            InsertEntry(kBucketStarbases, key, ship);
        }
        auto listed = std::find(m_starbases.begin(), m_starbases.end(), ship);
        if (ship->IsDestroyed()) {
            if (listed != m_starbases.end()) {
                m_starbases.erase(listed);
            }
        } else if (ship->IsActive() && listed == m_starbases.end()) {
            m_starbases.push_back(ship);
        }
    }
    if (key != stored) {
        ship->SetSectorKey(key);
    }
}

void CSectorMapper::RemoveShip(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    RemoveShipFromTile(ship);
    // Read before the reset to -1 below, as the erasures need the key the ship was filed under.
    const int32_t key = ship->GetSectorKey();
    EraseEntry(kBucketShips, ship, key);
    if (ship->IsStarbase()) {
        EraseEntry(kBucketStarbases, ship, key);
        m_starbases.remove(ship);
    }
    ship->SetSectorKey(-1);
    ship->SetActive(0);
}

// Does not leave an earlier tile: a ship still listed elsewhere must go through RemoveShipFromTile
// first, or it stands in two lists. Without a list for the tile, the remembered tile stays as it
// was.
void CSectorMapper::AddShipToTile(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    const PathTile tile = TileOfPosition(ship->GetPosition());
    if (std::vector<classStarShip*>* list = TileList(tile.column, tile.row)) {
        if (std::find(list->begin(), list->end(), ship) == list->end()) {
            list->push_back(ship);
        }
        ship->listedTileX = tile.column;
        ship->listedTileY = tile.row;
    }
}

void CSectorMapper::RemoveShipFromTile(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    if (std::vector<classStarShip*>* list = TileList(ship->listedTileX, ship->listedTileY)) {
        auto found = std::find(list->begin(), list->end(), ship);
        if (found != list->end()) {
            list->erase(found);
        }
    }
    ship->listedTileX = -1;
    ship->listedTileY = -1;
}

// Returns the number of ships put in out, replacing its contents; a tile without a list returns 0
// and leaves out untouched. Owner -1 accepts every owner.
int32_t CSectorMapper::GetShipsInTile(int32_t column, int32_t row, std::vector<classStarShip*>& out, int32_t owner,
                                      int32_t activeOnly) const {
    const std::vector<classStarShip*>* list = TileList(column, row);
    if (list == nullptr) {
        return 0;
    }
    out.clear();
    for (classStarShip* ship : *list) {
        if (ship == nullptr || ship->IsDestroyed() || (activeOnly && !ship->IsActive()) ||
            (owner != -1 && ship->GetOwner() != owner)) {
            continue;
        }
        out.push_back(ship);
    }
    return static_cast<int32_t>(out.size());
}

void CSectorMapper::PostTileOrder(std::vector<classStarShip*>& ships) {
    const classGalaxy* galaxy = GetGalaxy();
    const classStarShip* selected = galaxy ? galaxy->selectedShip : nullptr;
    auto priority = [selected](const classStarShip* ship) {
        // The cast drops fractions, so ratings 3.9 and 3.2 tie and the stable sort keeps their
        // order. A ship rated 50 that passes both selection tests scores 20050.
        int64_t value = static_cast<int64_t>(ship->GetPowerRating());
        if (ship->IsSelected()) {
            value += 10000;
        }
        if (ship == selected) {
            value += 10000;
        }
        return value;
    };
    std::stable_sort(ships.begin(), ships.end(),
                     [&](const classStarShip* a, const classStarShip* b) { return priority(a) > priority(b); });
    bool first = true;
    for (classStarShip* ship : ships) {
        const bool wasFirst = first;
        first = false;
        if (ship->IsInFleet()) {
            continue;
        }
        // Only the front ship can be shown. If it is in a fleet or hidden by fog, no later ship
        // takes its place.
        if (wasFirst && !ship->IsHiddenByFog()) {
            MapViewHooks().NotifyMapViewObject(kNoticeShow, ship);
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, ship);
            continue;
        }
        MapViewHooks().NotifyMapViewObject(kNoticeHide, ship);
    }
}
