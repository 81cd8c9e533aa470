// The sector map's per-kind object buckets, the per-tile ship lists with their stacking order,
// and the visibility refresh of sectors.
#include "Galaxy/SectorMapper.h"

#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

// Keeps one multimap per kind of object, keyed by sector, and beside it a table of spans that
// leads from a sector key straight to its entries. FileObject moves an object when its key
// changes, through InsertEntry and EraseAt, which adjust map and span together; the sector loops
// read through GetBucketRange. Multimap iterators survive inserts and the erasure of other
// entries, which is what lets a span hold them. Ships on tiles sit in separate lists, and a queue
// gathers the tiles whose stacking order must be settled. Init has to size the grid before tiles
// are used.
void CSectorMapper::RebuildBucketSpans() {
    for (size_t b = 0; b < kBucketCount; ++b) {
        // Replaces all old spans, whose iterators may point into a bucket that has since been
        // emptied. A fresh span has count 0 and iterators that must not be read.
        m_bucketSpans[b].assign(static_cast<size_t>(m_sectorsAcross) * m_sectorsDown, BucketSpan{});
        for (auto it = m_buckets[b].begin(); it != m_buckets[b].end(); ++it) {
            if (BucketSpan* span = SpanOf(static_cast<Bucket>(b), it->first)) {
                // The map is walked in key order, so entries of one key are neighbours: the first
                // one met sets first, and last moves on with each further one. Entries filed under
                // -1 have no span and are passed over.
                if (span->count++ == 0) {
                    span->first = it;
                }
                span->last = it;
            }
        }
    }
}

// Takes the key apart again and indexes the table row by row. With 10 sectors across, key 131075
// is row 2, column 3 and gives span 2 * 10 + 3 = 23.
const CSectorMapper::BucketSpan* CSectorMapper::SpanOf(Bucket bucket, int32_t key) const {
    const uint32_t column = static_cast<uint32_t>(key) & 0xFFFFu;
    const uint32_t row = static_cast<uint32_t>(key) >> 16;
    // Without the column test, a key whose column is too large would land on a span of a later
    // row.
    if (key < 0 || column >= m_sectorsAcross || row >= m_sectorsDown) {
        return nullptr;
    }
    return &m_bucketSpans[bucket][static_cast<size_t>(row) * m_sectorsAcross + column];
}

CSectorMapper::BucketSpan* CSectorMapper::SpanOf(Bucket bucket, int32_t key) {
    // std::as_const picks the const overload, which would otherwise be this function calling
    // itself. Casting the const away is allowed because this object is not const here.
    return const_cast<BucketSpan*>(std::as_const(*this).SpanOf(bucket, key));
}

// Answers a half-open range in filing order. The key -1 is accepted too and yields the objects
// filed outside the map.
CSectorMapper::BucketRange CSectorMapper::GetBucketRange(Bucket bucket, int32_t key) const {
    if (const BucketSpan* span = SpanOf(bucket, key)) {
        // With count 0 the iterators are unset or left over from an erased entry, so the count has
        // to be tested before they are touched.
        if (span->count == 0) {
            return {m_buckets[bucket].end(), m_buckets[bucket].end()};
        }
        // The span's last is the final entry itself, so the end of the range lies one step after
        // it.
        return {span->first, std::next(BucketMap::const_iterator(span->last))};
    }
    // Keys without a span, such as -1, need the ordinary search of the map.
    return m_buckets[bucket].equal_range(key);
}

void CSectorMapper::InsertEntry(Bucket bucket, int32_t key, XRObject* object) {
    // A multimap files an entry after those of its key already there: it becomes the key's last.
    const auto entry = m_buckets[bucket].emplace(key, object);
    if (BucketSpan* span = SpanOf(bucket, key)) {
        // On an empty span first may still name an erased entry, so it is set anew; otherwise the
        // earlier first stays.
        if (span->count++ == 0) {
            span->first = entry;
        }
        span->last = entry;
    }
}

// Takes out one entry and pulls in the end of the span it stood at. With entries A, B, C, erasing
// C moves last to B, while erasing B only lowers the count.
void CSectorMapper::EraseAt(Bucket bucket, BucketMap::iterator entry) {
    if (BucketSpan* span = SpanOf(bucket, entry->first)) {
        // At 0 both iterators are left as they are, since readers test the count first. Above 0
        // the entry cannot be first and last at once, so one branch is enough.
        if (--span->count > 0) {
            if (entry == span->first) {
                span->first = std::next(entry);
            } else if (entry == span->last) {
                span->last = std::prev(entry);
            }
        }
    }
    // The erase comes last because the key, the next and the previous entry are all read through
    // this iterator.
    m_buckets[bucket].erase(entry);
}

// Looks only under the given key, so the caller must pass the key the object was filed with. It
// takes out the first match and answers false when there is none.
bool CSectorMapper::EraseEntry(Bucket bucket, XRObject* object, int32_t key) {
    BucketMap::iterator first, last;
    if (const BucketSpan* span = SpanOf(bucket, key)) {
        first = span->count > 0 ? span->first : m_buckets[bucket].end();
        last = span->count > 0 ? std::next(span->last) : m_buckets[bucket].end();
    } else {
        std::tie(first, last) = m_buckets[bucket].equal_range(key);
    }
    for (auto it = first; it != last; ++it) {
        if (it->second == object) {
            // Erasing ends the life of the iterator, so the loop must be left at once and not
            // stepped.
            EraseAt(bucket, it);
            return true;
        }
    }
    return false;
}

// Moves an object to the bucket entry of its new key. keepOutsideKey: the object is filed (and
// keeps its key) also when the key is -1.
void CSectorMapper::FileObject(Bucket bucket, XRObject* object, int32_t key, bool filed, bool keepOutsideKey) {
    // An unchanged key ends the call before filed is looked at, so movement within one sector
    // costs no map work and filed counts only on a change of key.
    if (object == nullptr || key == object->GetSectorKey()) {
        return;
    }
    // The old entry can be found only through the key the object still carries, so this must run
    // before SetSectorKey.
    EraseEntry(bucket, object, object->GetSectorKey());
    if (filed && (keepOutsideKey || key != -1)) {
        InsertEntry(bucket, key, object);
    }
    // The key is stored even when the object was not filed, so a key on an object does not prove
    // that an entry exists.
    object->SetSectorKey(keepOutsideKey || key != -1 ? key : -1);
}

// The null test protects GetPosition; FileObject itself drops the null object. The updates below
// follow the same pattern, each with its own bucket.
void CSectorMapper::UpdateStarSector(classStar* star) {
    FileObject(kBucketStars, star, star ? GetSectorKeyAt(star->GetPosition()) : -1, true, true);
}

void CSectorMapper::UpdatePlanetSector(classPlanet* planet) {
    FileObject(kBucketPlanets, planet, planet ? GetSectorKeyAt(planet->GetPosition()) : -1, true, true);
}

void CSectorMapper::UpdateAnomalySector(XRObject* anomaly) {
    FileObject(kBucketAnomalies, anomaly, anomaly ? GetSectorKeyAt(anomaly->GetPosition()) : -1, true, true);
}

// With filed false, a move to another sector takes the resource out of its old place and stores
// the new key without making an entry.
void CSectorMapper::UpdateResourceSector(XRObject* resource, bool filed) {
    FileObject(kBucketResources, resource, resource ? GetSectorKeyAt(resource->GetPosition()) : -1, filed, true);
}

void CSectorMapper::UpdateCrystalSector(XRObject* crystal, bool filed) {
    FileObject(kBucketCrystals, crystal, crystal ? GetSectorKeyAt(crystal->GetPosition()) : -1, filed, true);
}

void CSectorMapper::UpdateAsteroidFieldSector(XRObject* field, bool filed) {
    FileObject(kBucketAsteroidFields, field, field ? GetSectorKeyAt(field->GetPosition()) : -1, filed, true);
}

void CSectorMapper::UpdateRallyPointSector(XRObject* rallyPoint) {
    FileObject(kBucketRallyPoints, rallyPoint, rallyPoint ? GetSectorKeyAt(rallyPoint->GetPosition()) : -1, true, true);
}

void CSectorMapper::UpdateMiningBaseSector(XRObject* base) {
    FileObject(kBucketMiningBases, base, base ? GetSectorKeyAt(base->GetPosition()) : -1, true, true);
}

void CSectorMapper::UpdateObjectSector(XRObject* object) {
    if (object == nullptr) {
        return;
    }
    // Plain objects take their key from their tile, and none at all outside the map.
    int32_t key = -1;
    const int32_t tileX = object->GetTileX();
    const int32_t tileY = object->GetTileY();
    // Signed division rounds towards zero, so tile -1 / 15 would give sector 0; negative tiles
    // must be turned away before dividing.
    if (object->InBounds() && tileX >= 0 && tileY >= 0) {
        // With 15 tiles per sector, tile 37 falls into sector 2. MakeSectorKey answers -1 beyond
        // the far edges.
        key = MakeSectorKey(tileX / static_cast<int32_t>(m_tilesPerSectorAcross),
                            tileY / static_cast<int32_t>(m_tilesPerSectorDown));
    }
    // With keepOutsideKey false, an object that leaves the map is taken out of the bucket and not
    // filed under -1.
    FileObject(kBucketOther, object, key, true, false);
}

// The key goes back to -1 whether or not an entry was found, so a later update inside the map
// differs from it and files the star again.
void CSectorMapper::RemoveStar(classStar* star) {
    if (star) {
        EraseEntry(kBucketStars, star, star->GetSectorKey());
        star->SetSectorKey(-1);
    }
}

void CSectorMapper::RemovePlanet(classPlanet* planet) {
    if (planet) {
        EraseEntry(kBucketPlanets, planet, planet->GetSectorKey());
        planet->SetSectorKey(-1);
    }
}

// Clears the key when an entry was erased. When none was found, alwaysClearKey decides whether the
// object keeps the key it carries.
void CSectorMapper::RemoveFiled(Bucket bucket, XRObject* object, bool alwaysClearKey) {
    if (object == nullptr) {
        return;
    }
    if (EraseEntry(bucket, object, object->GetSectorKey())) {
        object->SetSectorKey(-1);
        return;
    }
    if (alwaysClearKey) {
        object->SetSectorKey(-1);
    }
}

void CSectorMapper::RemoveRallyPoint(XRObject* rallyPoint) {
    RemoveFiled(kBucketRallyPoints, rallyPoint, false);
}

void CSectorMapper::RemoveAsteroidField(XRObject* field) {
    RemoveFiled(kBucketAsteroidFields, field, false);
}

void CSectorMapper::RemoveMiningBase(XRObject* base) {
    RemoveFiled(kBucketMiningBases, base, false);
}

void CSectorMapper::RemoveResource(XRObject* resource) {
    RemoveFiled(kBucketResources, resource, false);
}

void CSectorMapper::RemoveCrystal(XRObject* crystal) {
    RemoveFiled(kBucketCrystals, crystal, true);
}

void CSectorMapper::RemoveAnomaly(XRObject* anomaly) {
    if (anomaly) {
        // Made inactive first, so lookups that ask for active objects pass it over whether or not
        // it was filed.
        anomaly->SetActive(0);
        RemoveFiled(kBucketAnomalies, anomaly, false);
    }
}

// Finds the list to change for a tile and makes the sector's block if needed. Null means a tile
// outside the map, or that there are no blocks, as after Clear. Init and Clear drop the blocks,
// and with them the lists this pointer leads to.
std::vector<classStarShip*>* CSectorMapper::TileList(int32_t column, int32_t row) {
    if (!IsTileInMap(column, row) || m_tileShipBlocks.empty()) {
        return nullptr;
    }
    const auto sectorColumn = static_cast<uint32_t>(column) / m_tilesPerSectorAcross;
    const auto sectorRow = static_cast<uint32_t>(row) / m_tilesPerSectorDown;
    // Blocks run column by column, unlike the spans, which run row by row. With 15 x 15 tiles per
    // sector and 10 sectors down, tile (37, 20) is in block 2 * 10 + 1 = 21, at local tile (7, 5),
    // list 7 * 15 + 5 = 110.
    std::unique_ptr<TileShipBlock>& block =
        m_tileShipBlocks[static_cast<size_t>(sectorColumn) * m_sectorsDown + sectorRow];
    if (block == nullptr) {
        block = std::make_unique<TileShipBlock>(static_cast<size_t>(m_tilesPerSectorAcross) * m_tilesPerSectorDown);
    }
    const uint32_t localColumn = static_cast<uint32_t>(column) % m_tilesPerSectorAcross;
    const uint32_t localRow = static_cast<uint32_t>(row) % m_tilesPerSectorDown;
    return &(*block)[static_cast<size_t>(localColumn) * m_tilesPerSectorDown + localRow];
}

const std::vector<classStarShip*>* CSectorMapper::TileList(int32_t column, int32_t row) const {
    if (!IsTileInMap(column, row) || m_tileShipBlocks.empty()) {
        return nullptr;
    }
    const auto sectorColumn = static_cast<uint32_t>(column) / m_tilesPerSectorAcross;
    const auto sectorRow = static_cast<uint32_t>(row) / m_tilesPerSectorDown;
    const std::unique_ptr<TileShipBlock>& block =
        m_tileShipBlocks[static_cast<size_t>(sectorColumn) * m_sectorsDown + sectorRow];
    // A const lookup makes no block. It answers the shared empty list, so callers can still tell
    // an empty tile from one outside the map, which gives null.
    if (block == nullptr) {
        return &m_noTileShips;
    }
    const uint32_t localColumn = static_cast<uint32_t>(column) % m_tilesPerSectorAcross;
    const uint32_t localRow = static_cast<uint32_t>(row) % m_tilesPerSectorDown;
    return &(*block)[static_cast<size_t>(localColumn) * m_tilesPerSectorDown + localRow];
}

int32_t CSectorMapper::GetShipsAt(const Vec3& position, std::vector<classStarShip*>& out, int32_t owner,
                                  int32_t activeOnly) const {
    // GetShipsInTile leaves out as it was for a tile outside the map; clearing it here keeps ships
    // of an earlier call from being taken for an answer.
    if (!IsPositionInMap(position)) {
        out.clear();
        return 0;
    }
    const PathTile tile = TileOfPosition(position);
    return GetShipsInTile(tile.column, tile.row, out, owner, activeOnly);
}

void CSectorMapper::QueueTileSort(int32_t column, int32_t row) {
    if (!IsTileInMap(column, row) || m_tileQueued.empty()) {
        return;
    }
    // One flag per tile, column by column, keeps a tile from standing in the queue twice. With 150
    // tiles down, tile (2, 7) has flag 2 * 150 + 7 = 307.
    uint8_t& queued = m_tileQueued[static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + row];
    if (!queued) {
        queued = 1;
        m_tileSortQueue.push_back(PathTile{column, row});
    }
}

void CSectorMapper::SortQueuedTiles() {
    while (!m_tileSortQueue.empty()) {
        const PathTile tile = m_tileSortQueue.front();
        m_tileSortQueue.pop_front();
        // The flag is lowered before the sort, so a tile queued again while it is being sorted is
        // accepted, and this same loop reaches it.
        m_tileQueued[static_cast<size_t>(tile.column) * static_cast<size_t>(m_tilesDown) + tile.row] = 0;
        SortTile(tile.column, tile.row);
    }
}

// Works on a copy of the tile's list, so reordering the vector in PostTileOrder does not disturb
// the list itself.
void CSectorMapper::SortTile(int32_t column, int32_t row) {
    std::vector<classStarShip*> ships;
    GetShipsInTile(column, row, ships, -1, 1);
    PostTileOrder(ships);
}

// Compares what the map view shows with what the current player may see, and sends notices for the
// differences. The bounds are sectors, last ones included. Handlers run while a bucket is being
// walked, so they must not erase the entry at hand: the loop still steps from it.
void CSectorMapper::RefreshSectorVisibility(int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                            int32_t lastRow) {
    IMapViewHooks& hooks = MapViewHooks();
    for (int32_t column = firstColumn; column <= lastColumn; ++column) {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            const int32_t key = MakeSectorKey(column, row);
            for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
                XRObject* ship = it->second;
                // A fogged, active ship is shown once the player may see it, and otherwise left
                // alone. Any other ship gets the hide notice if it is hidden or inactive, so a
                // fogged but inactive ship is told to hide again.
                if (ship->IsHiddenByFog() && ship->IsActive()) {
                    if (!ship->IsHidden(g_currentPlayer)) {
                        hooks.NotifyMapViewObject(kNoticeShow, ship);
                    }
                } else if (ship->IsHidden(g_currentPlayer) || !ship->IsActive()) {
                    hooks.NotifyMapViewObject(kNoticeHide, ship);
                }
            }
            for (Bucket bucket : {kBucketStarbases, kBucketStars, kBucketPlanets, kBucketResources, kBucketCrystals,
                                  kBucketAnomalies, kBucketAsteroidFields, kBucketMiningBases}) {
                for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
                    XRObject* object = it->second;
                    const bool was = object->IsHiddenByFog() != 0;
                    const bool hidden = object->IsHidden(g_currentPlayer) != 0;
                    // These kinds get a notice only when the state changes, and their activity is
                    // not asked for.
                    if (was != hidden) {
                        hooks.NotifyMapViewObject(hidden ? kNoticeHide : kNoticeShow, object);
                    }
                }
            }
            // A second pass, after the notices, because the lines are updated for each mining base
            // of the sector and not just for those whose visibility changed.
            for (auto [it, end] = GetBucketRange(kBucketMiningBases, key); it != end; ++it) {
                hooks.UpdateMapBonusLines(it->second);
            }
        }
    }
}

// Null clears the ships of the whole map. Otherwise the sector comes from the object's position,
// not its stored key, as it does in FindNth, which sets these marks.
void CSectorMapper::ClearSearchMarks(const XRObject* object) {
    if (object == nullptr) {
        for (auto& entry : m_buckets[kBucketShips]) {
            entry.second->SetSearchMark(0);
        }
        return;
    }
    for (auto [it, end] = GetBucketRange(kBucketShips, GetSectorKeyAt(object->GetPosition())); it != end; ++it) {
        it->second->SetSearchMark(0);
    }
}

// Covers the same ships as ClearSearchMarks, but resets the separate cycle mark.
void CSectorMapper::ClearCycleMarks(const XRObject* object) {
    if (object == nullptr) {
        for (auto& entry : m_buckets[kBucketShips]) {
            entry.second->SetCycleMark(false);
        }
        return;
    }
    for (auto [it, end] = GetBucketRange(kBucketShips, GetSectorKeyAt(object->GetPosition())); it != end; ++it) {
        it->second->SetCycleMark(false);
    }
}

void CSectorMapper::ClearPickMarks(int32_t key) {
    // Planets are cleared with the rest: a planet left marked would be skipped by every later
    // round of picks on its tile.
    for (Bucket bucket : {kBucketShips, kBucketStars, kBucketPlanets}) {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            // Destroyed ships, stars and planets keep their mark; the kinds in the second loop are
            // cleared without this test. Starbases, rally points and the remaining objects are not
            // touched here.
            if (!it->second->IsDestroyed()) {
                it->second->SetPickMark(0);
            }
        }
    }
    for (Bucket bucket :
         {kBucketAnomalies, kBucketResources, kBucketMiningBases, kBucketAsteroidFields, kBucketCrystals}) {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            it->second->SetPickMark(0);
        }
    }
}
