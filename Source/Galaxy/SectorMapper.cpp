// The sector map's grid: set-up, conversions between world positions, tiles and sectors, keys and
// bounds, the view rectangle and the rebuild flags.
#include "Galaxy/SectorMapper.h"

namespace {
// Sets up the grid and translates between world units, tiles, sectors and the packed sector keys
// used by the buckets. Init derives the sizes from which conversions and bounds tests work, and
// allocates the per-tile data; Clear empties the contents but keeps the sizes, so Init must run
// again before tile lists are used. Coordinates are divided without sign, which turns negative
// ones into values far beyond the map that the bounds tests reject. The program-wide instance is
// reached through this pointer, which DestroyGlobalSectorMapper deletes.
CSectorMapper* g_sectorMapper = nullptr;
} // namespace

CSectorMapper* GetGlobalSectorMapper() {
    return g_sectorMapper;
}

// Only swaps the pointer: a mapper held before is not deleted, so whoever replaces it must deal
// with the old one.
void SetGlobalSectorMapper(CSectorMapper* mapper) {
    g_sectorMapper = mapper;
}

CSectorMapper::CSectorMapper() = default;

CSectorMapper::~CSectorMapper() {
    Clear();
    m_tileSortQueue.clear();
}

void CSectorMapper::Init(uint32_t tileWidth, uint32_t tileHeight, uint32_t tilesPerSectorAcross,
                         uint32_t tilesPerSectorDown, uint32_t sectorsAcross, uint32_t sectorsDown) {
    // Zero sizes would divide by zero in every conversion.
    m_tileWidth = tileWidth ? tileWidth : 1;
    m_tileHeight = tileHeight ? tileHeight : 1;
    m_tilesPerSectorAcross = tilesPerSectorAcross ? tilesPerSectorAcross : 1;
    m_tilesPerSectorDown = tilesPerSectorDown ? tilesPerSectorDown : 1;
    // Sector counts may be 0, unlike the sizes above. The map is then empty and MakeSectorKey
    // answers -1 for any sector.
    m_sectorsAcross = sectorsAcross;
    m_sectorsDown = sectorsDown;
    // Must follow the two sector counts, because the span tables are sized from them and keys are
    // checked against them.
    RebuildBucketSpans();
    // With 100-unit tiles, 15 tiles per sector and 10 sectors across, a sector is 1500 units wide
    // and the map 15000 units or 150 tiles.
    m_sectorWidth = m_tileWidth * m_tilesPerSectorAcross;
    m_sectorHeight = m_tileHeight * m_tilesPerSectorDown;
    m_mapWidth = m_sectorWidth * m_sectorsAcross;
    m_mapHeight = m_sectorHeight * m_sectorsDown;
    m_tilesAcross = static_cast<int32_t>(m_sectorsAcross * m_tilesPerSectorAcross);
    m_tilesDown = static_cast<int32_t>(m_sectorsDown * m_tilesPerSectorDown);

    const size_t tiles = static_cast<size_t>(m_tilesAcross) * static_cast<size_t>(m_tilesDown);
    // resize alone would keep existing blocks, whose lists were laid out for the former sector
    // size.
    m_tileShipBlocks.clear();
    m_tileShipBlocks.resize(static_cast<size_t>(m_sectorsAcross) * static_cast<size_t>(m_sectorsDown));
    m_tileQueued.assign(tiles, 0);
    m_tileSortQueue.clear();
    m_occupied.assign(tiles, 0);
    m_occupiedCount = 0;
    m_sensorGrid.Init(m_tilesAcross, m_tilesDown, 15);
    m_zocMap.Resize(m_tilesAcross, m_tilesDown);
    m_distanceGrid.Resize(m_tilesAcross, m_tilesDown);
    m_distanceGrid.SetRadius(kMinDistanceReach, -1);
}

void CSectorMapper::SetPathFinderParams(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6) {
    m_pathFinderParams = {p1, p2, p3, p4, p5, p6};
}

void CSectorMapper::SetPathFinderWeights(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4) {
    m_pathFinderWeights = {w0, w1, w2, w3, w4};
}

void CSectorMapper::Clear() {
    m_pickPosition = Vec3{-1.0f, -1.0f, 0.0f};
    m_starbases.clear();
    for (BucketMap& bucket : m_buckets) {
        bucket.clear();
    }
    // The spans still hold iterators into the buckets just emptied; rebuilding sets their counts
    // to 0 before anything can follow them.
    RebuildBucketSpans();
    ClearOccupiedTiles();
    // Leaves no blocks at all, which TileList recognises and answers with null until Init makes
    // room again.
    m_tileShipBlocks.clear();
    // Flags and queue must be emptied together: a tile still flagged but no longer queued would be
    // refused by QueueTileSort from then on.
    m_tileQueued.assign(m_tileQueued.size(), 0);
    m_tileSortQueue.clear();
    // The pool can be used from several threads, so releasing and dropping the finders happens
    // under its lock.
    std::lock_guard<std::mutex> lock(m_pathFinderLock);
    for (auto& finder : m_pathFinders) {
        finder->Release();
    }
    m_pathFinders.clear();
}

Vec3 CSectorMapper::GetTileCorner(int32_t column, int32_t row) const {
    return Vec3{static_cast<float>(TileToWorldX(column)), static_cast<float>(TileToWorldY(row)), 0.0f};
}

// Sector column 3, row 2 gives 2 * 65536 + 3 = 131075. Columns must fit in 16 bits and rows in 15
// for the key to be unique and not negative.
int32_t CSectorMapper::MakeSectorKey(int32_t sectorColumn, int32_t sectorRow) const {
    if (sectorColumn < 0 || sectorRow < 0 || static_cast<uint32_t>(sectorColumn) >= m_sectorsAcross ||
        static_cast<uint32_t>(sectorRow) >= m_sectorsDown) {
        return -1;
    }
    return static_cast<int32_t>((static_cast<uint32_t>(sectorRow) << 16) |
                                (static_cast<uint32_t>(sectorColumn) & 0xFFFFu));
}

int32_t CSectorMapper::GetSectorKeyAt(const Vec3& position) const {
    // The cast goes through a signed integer because turning a negative float straight into an
    // unsigned one is undefined. With 100-unit tiles and 15 per sector, x = -50 becomes 4294967246
    // and sector 2863311, which the test below rejects.
    const uint32_t column = WorldToSectorX(static_cast<uint32_t>(static_cast<int32_t>(position.x)));
    const uint32_t row = WorldToSectorY(static_cast<uint32_t>(static_cast<int32_t>(position.y)));
    if (column >= m_sectorsAcross || row >= m_sectorsDown) {
        return -1;
    }
    return MakeSectorKey(static_cast<int32_t>(column), static_cast<int32_t>(row));
}

int32_t CSectorMapper::GetSectorKeyOfTile(int32_t column, int32_t row) const {
    if (column < 0 || row < 0) {
        return -1;
    }
    return MakeSectorKey(static_cast<int32_t>(TileToSectorX(static_cast<uint32_t>(column))),
                         static_cast<int32_t>(TileToSectorY(static_cast<uint32_t>(row))));
}

void CSectorMapper::SplitSectorKey(int32_t key, int32_t& column, int32_t& row) {
    // Taken apart like other keys, -1 would come out as column 65535, row 65535.
    if (key == -1) {
        column = -1;
        row = -1;
        return;
    }
    column = key & 0xFFFF;
    row = static_cast<int32_t>(static_cast<uint32_t>(key) >> 16);
}

bool CSectorMapper::IsTileInMap(int32_t column, int32_t row) const {
    return column >= 0 && row >= 0 && column < m_tilesAcross && row < m_tilesDown;
}

bool CSectorMapper::IsPositionInMap(const Vec3& position) const {
    // Truncation goes towards zero, so a coordinate such as -0.5 counts as 0 and lies inside the
    // map.
    const int32_t x = static_cast<int32_t>(position.x);
    const int32_t y = static_cast<int32_t>(position.y);
    return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < m_mapWidth && static_cast<uint32_t>(y) < m_mapHeight;
}

// Each axis is treated by itself, and one already inside is not changed. With 100-unit tiles on a
// map 15000 wide, x = -20 becomes 50 and x = 15000 becomes 14950.
void CSectorMapper::ClampToMap(Vec3& position) const {
    const int32_t x = static_cast<int32_t>(position.x);
    const int32_t y = static_cast<int32_t>(position.y);
    if (x < 0) {
        position.x = static_cast<float>(m_tileWidth / 2);
    } else if (static_cast<uint32_t>(x) >= m_mapWidth) {
        position.x = static_cast<float>(m_mapWidth - m_tileWidth / 2);
    }
    if (y < 0) {
        position.y = static_cast<float>(m_tileHeight / 2);
    } else if (static_cast<uint32_t>(y) >= m_mapHeight) {
        position.y = static_cast<float>(m_mapHeight - m_tileHeight / 2);
    }
}

// Does not check bounds. With 100-unit tiles, x = -50 gives column 42949672 and not -1, so callers
// must test the result against the map and not for a negative value.
PathTile CSectorMapper::TileOfPosition(const Vec3& position) const {
    return PathTile{static_cast<int32_t>(WorldToTileX(static_cast<uint32_t>(static_cast<int32_t>(position.x)))),
                    static_cast<int32_t>(WorldToTileY(static_cast<uint32_t>(static_cast<int32_t>(position.y))))};
}

void CSectorMapper::SetViewRect(int32_t lowX, int32_t highY, int32_t highX, int32_t lowY) {
    // The stored order differs from the order of the parameters; GetViewRect reads the same four
    // places back.
    m_viewRect = {highY, lowY, lowX, highX};
}

void CSectorMapper::GetViewRect(int32_t& highY, int32_t& lowY, int32_t& lowX, int32_t& highX) const {
    highY = m_viewRect[0];
    lowY = m_viewRect[1];
    lowX = m_viewRect[2];
    highX = m_viewRect[3];
}

void CSectorMapper::SetDistanceDirty(int32_t value, int32_t civIndex) {
    // The index names every slot when it is no slot at all: the loader passes -1 for all.
    const bool everySlot = static_cast<uint32_t>(civIndex) >= static_cast<uint32_t>(kMaxCivs);
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (everySlot || slot == civIndex) {
            m_distanceLayerFlags[slot] = static_cast<uint8_t>(value != 0 ? 1 : 0);
        }
    }
    // Clearing one layer's flag leaves the others flagged, so the dirty flag follows them all.
    m_distanceDirty = 0;
    // Clearing slot 2 while slot 5 is still flagged leaves the dirty flag at 1; it falls to 0 only
    // with the last flagged slot.
    for (uint8_t flag : m_distanceLayerFlags) {
        if (flag != 0) {
            m_distanceDirty = 1;
        }
    }
}

int32_t CSectorMapper::GetStarbaseList(std::list<classStarShip*>::const_iterator& first,
                                       std::list<classStarShip*>::const_iterator& end) const {
    // The iterators point into the list itself, not a copy, so removing a starbase invalidates an
    // iterator that stands on it.
    first = m_starbases.begin();
    end = m_starbases.end();
    return m_starbases.empty() ? 0 : 1;
}

void DestroyGlobalSectorMapper() {
    // Deleting null does nothing, so this may run before a mapper exists. Nulling the pointer
    // makes a second call harmless.
    delete g_sectorMapper;
    g_sectorMapper = nullptr;
}
