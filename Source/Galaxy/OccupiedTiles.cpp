// The occupied-tile set (tiles on or near which something stands) and the searches for free
// tiles that galaxy generation, ships and the computer players use.
#include "Galaxy/SectorMapper.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"

#include <algorithm>

// Keeps one byte per map tile and a count of the bytes set; the marking methods write them and the
// searches for free tiles read them through IsTileOccupied. A search knows only what was marked
// before it, so the set must be rebuilt once objects have moved. RebuildOccupiedTiles and
// MarkPathObstacles start from an empty set, while the other marking methods add to it and so have
// to come afterwards. CollectPathObstacles fills a grid of its own and leaves the set alone.
void CSectorMapper::MarkTilesOccupied(int32_t column, int32_t row, int32_t radius) {
    auto mark = [this](int32_t c, int32_t r) {
        // Tiles outside the map are dropped here, so a square around an object at the map's edge
        // needs no clipping by the caller.
        if (!IsTileInMap(c, r) || m_occupied.empty()) {
            return;
        }
        // Tiles are stored column by column: with 30 tiles down, column 2, row 5 is at 2 * 30 + 5
        // = 65. Every reader of the grid must use the same formula.
        uint8_t& cell = m_occupied[static_cast<size_t>(c) * static_cast<size_t>(m_tilesDown) + r];
        // Overlapping squares count a tile once. The count has to stay exact because
        // ClearOccupiedTiles skips its work when it is 0.
        if (!cell) {
            cell = 1;
            ++m_occupiedCount;
        }
    };
    if (radius <= 0) {
        mark(column, row);
        return;
    }
    // The area is a full square with its corners: radius 1 marks 9 tiles, radius 2 marks 25.
    for (int32_t c = column - radius; c <= column + radius; ++c) {
        for (int32_t r = row - radius; r <= row + radius; ++r) {
            mark(c, r);
        }
    }
}

void CSectorMapper::MarkObjectTiles(const XRObject* object, int32_t radius) {
    if (object) {
        MarkTilesOccupied(object->GetTileX(), object->GetTileY(), radius);
    }
}

// False also covers tiles outside the map, which is why FindFreeTileInRing asks IsTileInMap first.
bool CSectorMapper::IsTileOccupied(int32_t column, int32_t row) const {
    return IsTileInMap(column, row) && !m_occupied.empty() &&
           m_occupied[static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + row] != 0;
}

void CSectorMapper::ClearOccupiedTiles() {
    if (m_occupiedCount != 0) {
        std::fill(m_occupied.begin(), m_occupied.end(), 0);
    }
    m_occupiedCount = 0;
}

std::vector<PathTile> CSectorMapper::GetOccupiedTiles() const {
    std::vector<PathTile> tiles;
    tiles.reserve(static_cast<size_t>(m_occupiedCount));
    for (int32_t c = 0; c < m_tilesAcross && !m_occupied.empty(); ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            if (m_occupied[static_cast<size_t>(c) * static_cast<size_t>(m_tilesDown) + r]) {
                tiles.push_back(PathTile{c, r});
            }
        }
    }
    return tiles;
}

// Key -1 takes the objects of the whole map, any other key those of one sector; an object in a
// neighbouring sector is then left out even if its radius reaches across the border. Owner -1
// marks everyone's objects, while a civilization's number leaves out its own ships, mining bases
// and asteroid fields.
void CSectorMapper::RebuildOccupiedTiles(int32_t key, int32_t radius, int32_t owner) {
    // The whole set is emptied even when only one sector is filled again.
    ClearOccupiedTiles();
    auto foreign = [owner](const XRObject* o) { return owner == -1 || o->GetOwner() != owner; };
    auto markBucket = [&](Bucket bucket, auto qualifies) {
        auto visit = [&](XRObject* object) {
            if (object != nullptr && qualifies(object)) {
                MarkObjectTiles(object, radius);
            }
        };
        if (key == -1) {
            for (auto& entry : m_buckets[bucket]) {
                visit(entry.second);
            }
        } else {
            for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
                visit(it->second);
            }
        }
    };
    markBucket(kBucketShips, [&](const XRObject* o) { return o->IsActive() && foreign(o); });
    markBucket(kBucketStars, [](const XRObject* o) { return o->IsActive() && !o->IsDestroyed(); });
    markBucket(kBucketPlanets, [](const XRObject* o) { return o->IsActive() && !o->IsDestroyed(); });
    markBucket(kBucketAnomalies, [](const XRObject* o) { return o->IsActive(); });
    markBucket(kBucketResources, [](const XRObject* o) { return o->IsActive(); });
    markBucket(kBucketCrystals, [](const XRObject* o) { return o->IsActive(); });
    markBucket(kBucketMiningBases, [&](const XRObject* o) { return o->IsActive() && foreign(o); });
    markBucket(kBucketAsteroidFields, [&](const XRObject* o) { return o->IsActive() && foreign(o); });
}

// Adds to the set without clearing it, so it belongs after RebuildOccupiedTiles, which would wipe
// these marks.
void CSectorMapper::MarkRallyPointTiles(int32_t key, int32_t radius) {
    auto visit = [&](const XRObject* point) {
        if (point != nullptr && !point->IsDestroyed()) {
            MarkObjectTiles(point, radius);
        }
    };
    if (key == -1) {
        for (auto& entry : m_buckets[kBucketRallyPoints]) {
            visit(entry.second);
        }
        return;
    }
    for (auto [it, end] = GetBucketRange(kBucketRallyPoints, key); it != end; ++it) {
        visit(it->second);
    }
}

// Only stars, planets and resources count as obstacles; ships, anomalies and the rest do not. The
// result has the same column-by-column layout as the occupied set, so both can be indexed alike.
std::vector<uint8_t> CSectorMapper::CollectPathObstacles() const {
    std::vector<uint8_t> obstacles(static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown), 0);
    auto mark = [&](const XRObject* object) {
        const int32_t column = object->GetTileX();
        const int32_t row = object->GetTileY();
        if (IsTileInMap(column, row)) {
            obstacles[static_cast<size_t>(column) * static_cast<size_t>(m_tilesDown) + static_cast<size_t>(row)] = 1;
        }
    };
    for (Bucket bucket : {kBucketStars, kBucketPlanets}) {
        for (auto& entry : m_buckets[bucket]) {
            if (entry.second->IsActive() && !entry.second->IsDestroyed()) {
                mark(entry.second);
            }
        }
    }
    for (auto& entry : m_buckets[kBucketResources]) {
        if (entry.second->IsActive()) {
            mark(entry.second);
        }
    }
    return obstacles;
}

// Replaces the occupied set with the path obstacles. Going through MarkTilesOccupied keeps the
// count in step, which copying the grid over would not.
void CSectorMapper::MarkPathObstacles() {
    ClearOccupiedTiles();
    const std::vector<uint8_t> obstacles = CollectPathObstacles();
    for (int32_t c = 0; c < m_tilesAcross; ++c) {
        for (int32_t r = 0; r < m_tilesDown; ++r) {
            if (obstacles[static_cast<size_t>(c) * static_cast<size_t>(m_tilesDown) + static_cast<size_t>(r)]) {
                MarkTilesOccupied(c, r, 0);
            }
        }
    }
}

// Draws tiles at random from the whole map (key -1) or one sector. It can give up although a free
// tile exists; it then answers 0 and sets the outputs to the area's first tile, occupied or not,
// so callers must check the result.
int32_t CSectorMapper::GetRandomFreeTile(int32_t key, int32_t& column, int32_t& row) const {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t width = m_tilesAcross;
    int32_t height = m_tilesDown;
    if (key != -1) {
        // The key holds the sector's column in its low 16 bits and its row in the high 16. With 15
        // tiles per sector each way, key 0x00020003 is sector column 3, row 2, starting at tile
        // (45, 30).
        firstColumn = (key & 0xFFFF) * static_cast<int32_t>(m_tilesPerSectorAcross);
        firstRow = static_cast<int32_t>(static_cast<uint32_t>(key) >> 16) * static_cast<int32_t>(m_tilesPerSectorDown);
        width = static_cast<int32_t>(m_tilesPerSectorAcross);
        height = static_cast<int32_t>(m_tilesPerSectorDown);
    }
    // An empty area would make the remainder below divide by zero.
    if (width > 0 && height > 0) {
        for (int32_t attempt = 0; attempt < 1001; ++attempt) {
            const int32_t c = firstColumn + RuntimeRand() % width;
            const int32_t r = firstRow + RuntimeRand() % height;
            if (!IsTileOccupied(c, r)) {
                column = c;
                row = r;
                return 1;
            }
        }
    }
    column = firstColumn;
    row = firstRow;
    return 0;
}

// Tries the tiles of a square ring from the lowest column and row upward and returns the first
// that fits, so the same map gives the same answer. Range 2 covers 25 - 9 = 16 tiles. The answer
// is (-1, -1) when none fits or the range is not positive; the centre itself is never tried.
template <class Accept>
PathTile CSectorMapper::FindFreeTileInRing(int32_t column, int32_t row, int32_t range, Accept accept) const {
    if (range <= 0) {
        return PathTile{-1, -1};
    }
    for (int32_t dx = -range; dx <= range; ++dx) {
        for (int32_t dy = -range; dy <= range; ++dy) {
            // Only the ring at Chebyshev distance range.
            if (std::abs(dx) < range && std::abs(dy) < range) {
                continue;
            }
            const int32_t c = column + dx;
            const int32_t r = row + dy;
            // The order matters: accept runs last, so the territory lookup is asked only about
            // tiles inside the map.
            if (IsTileInMap(c, r) && !IsTileOccupied(c, r) && accept(c, r)) {
                return PathTile{c, r};
            }
        }
    }
    return PathTile{-1, -1};
}

PathTile CSectorMapper::FindFreeTileAtRange(int32_t column, int32_t row, int32_t range) const {
    return FindFreeTileInRing(column, row, range, [](int32_t, int32_t) { return true; });
}

PathTile CSectorMapper::FindFreeTileOutsideTerritory(int32_t column, int32_t row, int32_t range, int32_t civ) const {
    return FindFreeTileInRing(column, row, range, [this, civ](int32_t c, int32_t r) {
        const int32_t owner = m_zocMap.GetOwner(c, r);
        // With civ -1 only unowned tiles pass; otherwise any tile passes that this civilization
        // does not own, including those of others.
        return civ == -1 ? owner == -1 : owner != civ;
    });
}

// Lists all free tiles before drawing one, so unlike GetRandomFreeTile it cannot miss the last
// free one. Rows may be given in either order, but columns must ascend or nothing is found. On 0
// the outputs stay unchanged.
int32_t CSectorMapper::PickRandomFreeTileInRect(int32_t& column, int32_t& row, int32_t firstColumn, int32_t firstRow,
                                                int32_t lastColumn, int32_t lastRow) const {
    std::vector<uint32_t> free;
    const int32_t rowFrom = std::min(firstRow, lastRow);
    const int32_t rowTo = std::max(firstRow, lastRow);
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
        for (int32_t r = rowFrom; r <= rowTo; ++r) {
            if (IsTileOccupied(c, r)) {
                continue;
            }
            // Row and column share one value, the row in the high half: column 3, row 2 becomes
            // 0x00020003 and is taken apart again below.
            free.push_back((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(c) & 0xFFFFu));
        }
    }
    if (free.empty()) {
        return 0;
    }
    const uint32_t chosen = free[static_cast<size_t>(RuntimeRand()) % free.size()];
    column = static_cast<int32_t>(chosen & 0xFFFFu);
    row = static_cast<int32_t>(chosen >> 16);
    return 1;
}

int32_t CSectorMapper::PickRandomFreeTileNear(PathTile& tile, const PathTile& centre, int32_t largestDistance,
                                              const TileRect& rect, int32_t smallestDistance) const {
    std::vector<PathTile> free;
    const int32_t rowFrom = std::min(rect.firstRow, rect.lastRow);
    const int32_t rowTo = std::max(rect.firstRow, rect.lastRow);
    for (int32_t c = rect.firstColumn; c <= rect.lastColumn; ++c) {
        for (int32_t r = rowFrom; r <= rowTo; ++r) {
            if (IsTileOccupied(c, r)) {
                continue;
            }
            // Distance is counted in straight steps, so a diagonal neighbour is 2 away, and both
            // limits are inclusive. From centre (10, 10), tile (12, 11) is at 2 + 1 = 3.
            const int32_t distance = std::abs(c - centre.column) + std::abs(r - centre.row);
            if (distance > largestDistance || distance < smallestDistance) {
                continue;
            }
            free.push_back(PathTile{c, r});
        }
    }
    if (free.empty()) {
        return 0;
    }
    tile = free[static_cast<size_t>(RuntimeRand()) % free.size()];
    return 1;
}
