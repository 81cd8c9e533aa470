// The galaxy's spatial index: the grid of 100-unit tiles and 15 x 15-tile sectors, conversions
// between world positions, tiles, sectors and sector keys, and everything laid over the grid —
// the per-kind object buckets and per-tile ship lists, the occupied-tile set, the current
// player's sensor grid, the path finder pool, the starbase list, the camera's view rectangle and
// the flags through which the main loop rebuilds the zone of control and the distance layers.
//
// Source files: SectorMapper.cpp (grid, conversions, flags), SectorBuckets.cpp (buckets and tile
// lists), SectorLookups.cpp (objects at tiles and positions), OccupiedTiles.cpp (occupied tiles
// and free-tile searches), PathRequests.cpp (path finder pool and path requests),
// SectorTerritory.cpp (zone-of-control and distance rebuilds), SectorSaveSections.cpp (the fog of
// war and zone-of-control save sections), MapPicking.cpp (picking and ship encounters).
#pragma once

#include "Galaxy/AStarCalculator.h"
#include "Galaxy/DistanceGrid.h"
#include "Galaxy/SensorGrid.h"
#include "Galaxy/XRObject.h"
#include "Galaxy/ZocMap.h"

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CAscensionCrystal;
class CAsteroidField;
class CAsteroidFieldMiningBase;
class MemBuffer;
class classAnomaly;
class classGalaxy;
class classPlanet;
class classRallyPoint;
class classResource;
class classStar;
class classStarShip;

// Result of a tile path request from a tile to itself.
constexpr int32_t kPathFailed = static_cast<int32_t>(0x80004005u);

// A rectangle of tiles, both corners included.
struct TileRect {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t lastColumn = 0;
    int32_t lastRow = 0;
};

class CSectorMapper {
public:
    enum Bucket : int32_t {
        kBucketShips,
        kBucketStars,
        kBucketPlanets,
        kBucketAnomalies,
        kBucketStarbases,
        kBucketResources,
        kBucketRallyPoints,
        kBucketAsteroidFields,
        kBucketMiningBases,
        kBucketCrystals,
        kBucketOther,
        kBucketCount
    };
    // Entries with equal keys stay in the order they were filed.
    using BucketMap = std::multimap<int32_t, XRObject*>;
    using BucketRange = std::pair<BucketMap::const_iterator, BucketMap::const_iterator>;
    // The first and last entry of one key in a bucket, and how many there are.
    struct BucketSpan {
        BucketMap::iterator first;
        BucketMap::iterator last;
        uint32_t count = 0;
    };

    CSectorMapper();
    ~CSectorMapper();
    CSectorMapper(const CSectorMapper&) = delete;
    CSectorMapper& operator=(const CSectorMapper&) = delete;

    // ------------------------------------------------------------------------------------------
    // Lifecycle (SectorMapper.cpp)
    void Init(uint32_t tileWidth, uint32_t tileHeight, uint32_t tilesPerSectorAcross, uint32_t tilesPerSectorDown,
              uint32_t sectorsAcross, uint32_t sectorsDown);
    void SetPathFinderParams(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6);
    void SetPathFinderWeights(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4);
    // Empties the starbase list, the buckets, the occupied tiles and the tile lists (Init must run
    // again before tiles are used) and destroys every path finder.
    void Clear();

    // ------------------------------------------------------------------------------------------
    // Conversions
    uint32_t WorldToTileX(uint32_t x) const { return x / m_tileWidth; }
    uint32_t WorldToTileY(uint32_t y) const { return y / m_tileHeight; }
    int32_t TileToWorldX(int32_t column) const { return column * static_cast<int32_t>(m_tileWidth); }
    int32_t TileToWorldY(int32_t row) const { return row * static_cast<int32_t>(m_tileHeight); }
    uint32_t WorldToSectorX(uint32_t x) const { return x / m_tileWidth / m_tilesPerSectorAcross; }
    uint32_t WorldToSectorY(uint32_t y) const { return y / m_tileHeight / m_tilesPerSectorDown; }
    uint32_t TileToSectorX(uint32_t column) const { return column / m_tilesPerSectorAcross; }
    uint32_t TileToSectorY(uint32_t row) const { return row / m_tilesPerSectorDown; }
    int32_t SectorToTileX(int32_t sectorColumn) const {
        return sectorColumn * static_cast<int32_t>(m_tilesPerSectorAcross);
    }
    int32_t SectorToTileY(int32_t sectorRow) const { return sectorRow * static_cast<int32_t>(m_tilesPerSectorDown); }
    uint32_t WorldToLocalTileX(uint32_t x) const { return (x / m_tileWidth) % m_tilesPerSectorAcross; }
    uint32_t WorldToLocalTileY(uint32_t y) const { return (y / m_tileHeight) % m_tilesPerSectorDown; }
    int32_t SectorToWorldX(int32_t sectorColumn) const { return sectorColumn * static_cast<int32_t>(m_sectorWidth); }
    int32_t SectorToWorldY(int32_t sectorRow) const { return sectorRow * static_cast<int32_t>(m_sectorHeight); }
    Vec3 GetTileCorner(int32_t column, int32_t row) const;

    // ------------------------------------------------------------------------------------------
    // Keys and bounds
    // (row << 16) | column; -1 outside the map.
    int32_t MakeSectorKey(int32_t sectorColumn, int32_t sectorRow) const;
    int32_t GetSectorKeyAt(const Vec3& position) const;
    // The key of the sector holding a tile; -1 outside.
    int32_t GetSectorKeyOfTile(int32_t column, int32_t row) const;
    static void SplitSectorKey(int32_t key, int32_t& column, int32_t& row);
    bool IsTileInMap(int32_t column, int32_t row) const;
    bool IsPositionInMap(const Vec3& position) const;
    // Moves a position outside the map to half a tile inside its nearest edge.
    void ClampToMap(Vec3& position) const;
    // The tile of a world position (truncated, then divided without sign).
    PathTile TileOfPosition(const Vec3& position) const;

    uint32_t GetTileWidth() const { return m_tileWidth; }
    uint32_t GetTileHeight() const { return m_tileHeight; }
    uint32_t GetTilesPerSectorAcross() const { return m_tilesPerSectorAcross; }
    uint32_t GetTilesPerSectorDown() const { return m_tilesPerSectorDown; }
    uint32_t GetSectorsAcross() const { return m_sectorsAcross; }
    uint32_t GetSectorsDown() const { return m_sectorsDown; }
    uint32_t GetMapWidth() const { return m_mapWidth; }
    uint32_t GetMapHeight() const { return m_mapHeight; }
    int32_t GetTilesAcross() const { return m_tilesAcross; }
    int32_t GetTilesDown() const { return m_tilesDown; }

    // ------------------------------------------------------------------------------------------
    // View rectangle (world units), written by the map view each frame
    void SetViewRect(int32_t lowX, int32_t highY, int32_t highX, int32_t lowY);
    void GetViewRect(int32_t& highY, int32_t& lowY, int32_t& lowX, int32_t& highX) const;

    // ------------------------------------------------------------------------------------------
    // Rebuild flags, polled by the main loop once per frame
    void SetZocDirty(int32_t flag) { m_zocDirty = flag ? 1 : 0; }
    // Stores the value in the distance layer flag of a slot, or of every slot for an index that
    // is negative or kMaxCivs or more; the distance dirty flag then says whether any layer is flagged.
    void SetDistanceDirty(int32_t value, int32_t civIndex);
    void SuspendRebuilds(int32_t flag) { m_rebuildsHeld = flag ? 1 : 0; }
    bool NeedsZocRebuild() const { return m_zocDirty && !m_rebuildsHeld; }
    bool NeedsDistanceRebuild() const { return m_distanceDirty && !m_rebuildsHeld; }
    uint8_t GetDistanceLayerFlag(int32_t slot) const {
        return slot >= 0 && slot < kMaxCivs ? m_distanceLayerFlags[slot] : 0;
    }

    // The zone-of-control rebuild: sources from the planets and starbases of living major
    // civilizations, borders and outlines; clears the dirty flag and tells the map view (1054).
    void UpdateZoc(classGalaxy* galaxy);
    // The borders and outlines of the zones as they stand, and the map view's notice (1054); the
    // owners stay as they are (a loaded game keeps the zones it saved).
    void UpdateZocBorders();
    // Places a source for each active planet in the range owned by a living major civilization.
    void AddPlanetZocSources(BucketMap::const_iterator first, BucketMap::const_iterator end, float minRadius);
    // -1: every flagged layer, then every flag cleared; 0-13: that layer when flagged.
    void RebuildDistance(int32_t civIndex);
    // The radius limit of one distance layer (0-13) or of all (-1).
    void SetDistanceRadius(int32_t radius, int32_t layer);
    CZocMap& GetZocMap() { return m_zocMap; }
    const CZocMap& GetZocMap() const { return m_zocMap; }
    CDistanceGrid& GetDistanceGrid() { return m_distanceGrid; }
    const CDistanceGrid& GetDistanceGrid() const { return m_distanceGrid; }
    bool IsZocDirty() const { return m_zocDirty != 0; }
    bool IsDistanceDirty() const { return m_distanceDirty != 0; }

    // ------------------------------------------------------------------------------------------
    // Save sections (SectorSaveSections.cpp)
    // The fog of war ("FOW Map") and zone-of-control ("ZOC Map") images. Save answers the image's
    // length; Load reads the bytes after the image's length field and answers false, with the
    // error logged, when the counts and sizes do not fit the image.
    uint32_t SaveFogOfWar(MemBuffer& buffer) const;
    bool LoadFogOfWar(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);
    uint32_t SaveZoc(MemBuffer& buffer) const;
    bool LoadZoc(const uint8_t* bytes, uint32_t count, uint32_t& consumed);

    CSensorGrid& GetSensorGrid() { return m_sensorGrid; }
    const CSensorGrid& GetSensorGrid() const { return m_sensorGrid; }
    const Vec3& GetPickPosition() const { return m_pickPosition; }
    void SetPickPosition(const Vec3& position) { m_pickPosition = position; }

    // The starbase list as a range; 1 when it is not empty.
    int32_t GetStarbaseList(std::list<classStarShip*>::const_iterator& first,
                            std::list<classStarShip*>::const_iterator& end) const;
    const std::list<classStarShip*>& GetStarbases() const { return m_starbases; }

    // ------------------------------------------------------------------------------------------
    // Buckets (SectorBuckets.cpp)
    void UpdateStarSector(classStar* star);
    void UpdatePlanetSector(classPlanet* planet);
    void UpdateAnomalySector(XRObject* anomaly);
    // Resources are filed while no starbase mines them, asteroid fields while they carry no
    // mining base, crystals while unclaimed and active: the object says whether it qualifies.
    void UpdateResourceSector(XRObject* resource, bool filed);
    void UpdateCrystalSector(XRObject* crystal, bool filed);
    void UpdateAsteroidFieldSector(XRObject* field, bool filed);
    void UpdateRallyPointSector(XRObject* rallyPoint);
    void UpdateMiningBaseSector(XRObject* base);
    void UpdateObjectSector(XRObject* object);
    void UpdateShipSector(classStarShip* ship);

    void RemoveStar(classStar* star);
    void RemovePlanet(classPlanet* planet);
    void RemoveRallyPoint(XRObject* rallyPoint);
    void RemoveAsteroidField(XRObject* field);
    void RemoveMiningBase(XRObject* base);
    void RemoveResource(XRObject* resource);
    void RemoveCrystal(XRObject* crystal);
    void RemoveAnomaly(XRObject* anomaly);
    void RemoveShip(classStarShip* ship);

    BucketRange GetBucketRange(Bucket bucket, int32_t key) const;
    BucketRange GetShipsInSector(int32_t key) const { return GetBucketRange(kBucketShips, key); }
    BucketRange GetStarbasesInSector(int32_t key) const { return GetBucketRange(kBucketStarbases, key); }
    BucketRange GetStarsInSector(int32_t key) const { return GetBucketRange(kBucketStars, key); }
    BucketRange GetPlanetsInSector(int32_t key) const { return GetBucketRange(kBucketPlanets, key); }
    const BucketMap& GetBucket(Bucket bucket) const { return m_buckets[bucket]; }

    // Tile lists.
    void AddShipToTile(classStarShip* ship);
    void RemoveShipFromTile(classStarShip* ship);
    // Copies the tile's ships into out (null, destroyed, inactive when asked and other owners'
    // ships dropped) and answers how many; a tile outside the map answers 0 and leaves out alone.
    int32_t GetShipsInTile(int32_t column, int32_t row, std::vector<classStarShip*>& out, int32_t owner,
                           int32_t activeOnly) const;
    int32_t GetShipsAt(const Vec3& position, std::vector<classStarShip*>& out, int32_t owner, int32_t activeOnly) const;
    void QueueTileSort(int32_t column, int32_t row);
    void SortQueuedTiles();
    void SortTile(int32_t column, int32_t row);
    // Shows the ship of highest stacking priority and hides the others (ships in fleets are left
    // to their fleet).
    void PostTileOrder(std::vector<classStarShip*>& ships);
    size_t GetQueuedTileCount() const { return m_tileSortQueue.size(); }

    // Visibility refresh and marks.
    void RefreshSectorVisibility(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow);
    void ClearSearchMarks(const XRObject* object);
    void ClearCycleMarks(const XRObject* object);
    void ClearPickMarks(int32_t key);

    // ------------------------------------------------------------------------------------------
    // Objects at tiles and positions (SectorLookups.cpp)
    XRObject* GetRallyPointInTile(int32_t column, int32_t row, int32_t owner) const;
    XRObject* GetAsteroidFieldInTile(int32_t column, int32_t row) const;
    XRObject* GetMiningBaseInTile(int32_t column, int32_t row) const;
    XRObject* GetCrystalInTile(int32_t column, int32_t row) const;
    XRObject* GetResourceInTile(int32_t column, int32_t row) const;
    classPlanet* GetPlanetInTile(int32_t column, int32_t row) const;
    XRObject* GetRallyPointAt(const Vec3& position, int32_t owner) const;
    XRObject* GetAsteroidFieldAt(const Vec3& position) const;
    XRObject* GetMiningBaseAt(const Vec3& position) const;
    XRObject* GetCrystalAt(const Vec3& position) const;
    XRObject* GetResourceAt(const Vec3& position) const;
    classPlanet* GetPlanetAt(const Vec3& position) const;

    // The n-th active object of a kind on the position's tile (marked when asked); with fewer,
    // n becomes the number found and the answer is null.
    classStarShip* FindShipAt(const Vec3& position, int32_t& n, int32_t mark) const;
    classStarShip* FindStarbaseAt(const Vec3& position, int32_t& n, int32_t mark) const;
    classStar* FindStarAt(const Vec3& position, int32_t& n, int32_t mark) const;
    classPlanet* FindPlanetAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindAnomalyAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindResourceAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindRallyPointAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindAsteroidFieldAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindMiningBaseAt(const Vec3& position, int32_t& n, int32_t mark) const;
    // Counts only ships of another owner than the given ship.
    classStarShip* FindForeignShipAt(const classStarShip* ship, const Vec3& position, int32_t& n, int32_t mark) const;

    // The n-th ship, else the first star, planet, anomaly, resource, crystal, rally point,
    // asteroid field or mining base; n comes back as the sum of the counts met on the way.
    XRObject* FindObjectAt(const Vec3& position, int32_t& n, int32_t mark) const;
    XRObject* FindObjectInTile(int32_t column, int32_t row, int32_t& n, int32_t mark) const;
    // What a click on the position picks: the first ship on the tile that is not destroyed, else
    // the first object of the other kinds in FindObjectAt's order; null on an empty tile.
    XRObject* PickObjectAt(const Vec3& position) const;
    bool CountForeignShipsAt(const classStarShip* ship, int32_t mark) const;

    // Hands the first active object of the kind on the position's tile to the ship's reaction.
    void EnterStarAt(classStarShip* ship, const Vec3& position) const;
    void EnterPlanetAt(classStarShip* ship, const Vec3& position) const;
    void EnterAnomalyAt(classStarShip* ship, const Vec3& position) const;
    void EnterResourceAt(classStarShip* ship, const Vec3& position) const;
    void EnterRallyPointAt(classStarShip* ship, const Vec3& position) const;
    void EnterAsteroidFieldAt(classStarShip* ship, const Vec3& position) const;
    void EnterMiningBaseAt(classStarShip* ship, const Vec3& position) const;
    void EnterCrystalAt(classStarShip* ship, const Vec3& position) const;

    // Appends the objects on the position's tile (see the source for the order).
    void CollectObjectsAt(const Vec3& position, std::vector<XRObject*>& out, int32_t owner, int32_t activeOnly) const;
    void CollectAllObjectsAt(const Vec3& position, std::vector<XRObject*>& out, int32_t activeOnly) const;
    int32_t CollectFleetsAt(const Vec3& position, std::vector<classStarShip*>& out, int32_t owner) const;
    int32_t CollectFleetsInTile(int32_t column, int32_t row, std::vector<classStarShip*>& out, int32_t owner) const;

    // ------------------------------------------------------------------------------------------
    // Occupied tiles and free-tile searches (OccupiedTiles.cpp)
    void MarkTilesOccupied(int32_t column, int32_t row, int32_t radius);
    void MarkObjectTiles(const XRObject* object, int32_t radius);
    bool IsTileOccupied(int32_t column, int32_t row) const;
    void ClearOccupiedTiles();
    int32_t GetOccupiedTileCount() const { return m_occupiedCount; }
    // The occupied tiles ordered by column, then row.
    std::vector<PathTile> GetOccupiedTiles() const;
    void RebuildOccupiedTiles(int32_t key, int32_t radius, int32_t owner);
    void MarkRallyPointTiles(int32_t key, int32_t radius);
    // Replaces the set by the tiles of the active, living stars and planets and active resources.
    void MarkPathObstacles();
    int32_t GetRandomFreeTile(int32_t key, int32_t& column, int32_t& row) const;
    // The first free tile of the square ring at distance range; (-1, -1) when none.
    PathTile FindFreeTileAtRange(int32_t column, int32_t row, int32_t range) const;
    // The same, of tiles no civilization controls (civ -1) or that the civilization does not.
    PathTile FindFreeTileOutsideTerritory(int32_t column, int32_t row, int32_t range, int32_t civ) const;
    int32_t PickRandomFreeTileInRect(int32_t& column, int32_t& row, int32_t firstColumn, int32_t firstRow,
                                     int32_t lastColumn, int32_t lastRow) const;
    int32_t PickRandomFreeTileNear(PathTile& tile, const PathTile& centre, int32_t largestDistance,
                                   const TileRect& rect, int32_t smallestDistance) const;

    // ------------------------------------------------------------------------------------------
    // Path finders (PathRequests.cpp)
    // An idle path finder, now in use; a new one when all are busy; null when none can be made.
    // Safe to call from several threads; give it back with ReturnPathFinder.
    CAStarCalculator* GetPathFinder();
    void ReturnPathFinder(CAStarCalculator* finder) { finder->Return(); }
    size_t GetPathFinderCount() const;
    int32_t RequestShipPath(classStarShip* ship, int32_t startColumn, int32_t startRow, AStarCostCallback callback,
                            int32_t goalColumn, int32_t goalRow, int32_t flags, AStarNodeRecord* record, uint32_t limit,
                            int32_t nodeBudget, int32_t& nodeCount, int32_t keepGoalFirst, int32_t apply);
    // A path around stars, planets and resources: 0 on success, kPathFailed from a tile to
    // itself, 1 when no path is found.
    int32_t FindTilePath(int32_t startColumn, int32_t startRow, int32_t goalColumn, int32_t goalRow, TilePath& path);
    // The step cost of a tile path; obstacles are the tiles a path may not enter (the occupied
    // tiles when none is given).
    int32_t TileStepCost(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow, int32_t angle,
                         const CAStarCalculator* calculator, const std::vector<uint8_t>* obstacles = nullptr) const;
    // Tiles of active, living stars and planets and of active resources, one byte per tile.
    std::vector<uint8_t> CollectPathObstacles() const;

    // ------------------------------------------------------------------------------------------
    // Picking and encounters (MapPicking.cpp)
    // The first star, planet, anomaly, resource, crystal, mining base, asteroid field, ship or
    // current player's rally point on the position's tile.
    XRObject* GetObjectAt(const Vec3& position);
    // Repeated picks on one tile step through its ships and then its other objects, and start
    // again at the first.
    XRObject* PickNextObjectAt(const Vec3& position);
    // Fills the ship's empty target slots with what it would act on at the position's tile.
    void ScanTargetTile(classStarShip* ship, const Vec3& position);
    // What keeps a ship of the owner from entering the tile.
    XRObject* FindBlockerAt(const Vec3& position, int32_t owner, int32_t activeOnly);
    // Chooses the ship the moving ship meets on the tile and hands it to the ship's reaction.
    void ResolveShipEncounter(classStarShip* ship, const Vec3& position);
    using ShipPredicate = bool (*)(const classStarShip* ship, const classStarShip* other);
    // The first ship near the ship (its sector, then the eight around it) within its sensor range
    // that the predicate accepts.
    classStarShip* FindNearShip(const classStarShip* ship, ShipPredicate predicate) const;
    // Appends the ships of the nine sectors around the ship within the distance (and accepted by
    // the predicate when there is one); answers how many.
    int32_t CollectShipsInRange(const classStarShip* ship, int32_t largestDistance, ShipPredicate predicate,
                                std::vector<classStarShip*>& out) const;

private:
    static bool NoOwnerTest(int32_t) { return true; }
    void FileObject(Bucket bucket, XRObject* object, int32_t key, bool filed, bool keepOutsideKey);
    bool EraseEntry(Bucket bucket, XRObject* object, int32_t key);
    // Files an entry and takes one out, keeping the spans.
    void InsertEntry(Bucket bucket, int32_t key, XRObject* object);
    void EraseAt(Bucket bucket, BucketMap::iterator entry);
    void RemoveFiled(Bucket bucket, XRObject* object, bool alwaysClearKey);
    // The span of a key in the bucket, when the key is a sector's.
    BucketSpan* SpanOf(Bucket bucket, int32_t key);
    const BucketSpan* SpanOf(Bucket bucket, int32_t key) const;
    void RebuildBucketSpans();
    template <class Test>
    XRObject* FindNth(Bucket bucket, const Vec3& position, int32_t& n, int32_t mark, Test test) const;
    template <class Test> XRObject* FirstInTile(Bucket bucket, int32_t column, int32_t row, Test test) const;
    std::vector<classStarShip*>* TileList(int32_t column, int32_t row);
    const std::vector<classStarShip*>* TileList(int32_t column, int32_t row) const;
    void EnterFirst(Bucket bucket, classStarShip* ship, const Vec3& position,
                    void (*react)(classStarShip*, XRObject*)) const;
    template <class Accept>
    PathTile FindFreeTileInRing(int32_t column, int32_t row, int32_t range, Accept accept) const;

    uint32_t m_tileWidth = 100;
    uint32_t m_tileHeight = 100;
    uint32_t m_tilesPerSectorAcross = 1;
    uint32_t m_tilesPerSectorDown = 1;
    uint32_t m_sectorsAcross = 0;
    uint32_t m_sectorsDown = 0;
    uint32_t m_sectorWidth = 0;
    uint32_t m_sectorHeight = 0;
    uint32_t m_mapWidth = 0;
    uint32_t m_mapHeight = 0;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    // highest y, lowest y, lowest x, highest x
    std::array<int32_t, 4> m_viewRect{};
    std::array<int32_t, 6> m_pathFinderParams{-1, 0, 0, -1, 0, 0};
    std::array<int32_t, 5> m_pathFinderWeights{};
    std::vector<std::unique_ptr<CAStarCalculator>> m_pathFinders;
    mutable std::mutex m_pathFinderLock;
    // The occupied-tile set, one byte per tile ([column][row]); only tiles of the map are entered.
    std::vector<uint8_t> m_occupied;
    int32_t m_occupiedCount = 0;
    Vec3 m_pickPosition{-1.0f, -1.0f, 0.0f};
    CSensorGrid m_sensorGrid;
    CZocMap m_zocMap;
    CDistanceGrid m_distanceGrid;
    uint8_t m_zocDirty = 0;
    uint8_t m_distanceDirty = 0;
    std::array<uint8_t, kMaxCivs> m_distanceLayerFlags{};
    uint8_t m_rebuildsHeld = 0;
    std::list<classStarShip*> m_starbases;
    std::array<BucketMap, kBucketCount> m_buckets;
    // Where each sector's entries lie in each bucket, so that a sector's range is found without
    // a search of the whole bucket, [bucket][row * sectors across + column]. Kept as entries are filed and erased;
    // built again from the buckets when the map is sized or emptied.
    std::array<std::vector<BucketSpan>, kBucketCount> m_bucketSpans;
    // The ships standing on each tile, one block of tile lists per sector
    // ([sector column][sector row], each [column][row] within the sector), a block made when a
    // ship first stands in its sector: most of a new map holds no ship, and a list per tile of
    // the whole map would take megabytes of fresh memory.
    using TileShipBlock = std::vector<std::vector<classStarShip*>>;
    std::vector<std::unique_ptr<TileShipBlock>> m_tileShipBlocks;
    // The list of a tile of the map in a sector without a block.
    const std::vector<classStarShip*> m_noTileShips;
    std::deque<PathTile> m_tileSortQueue;
    std::vector<uint8_t> m_tileQueued;
};

// The one sector map of the program: null until the first galaxy size is set.
CSectorMapper* GetGlobalSectorMapper();
void SetGlobalSectorMapper(CSectorMapper* mapper);
// Destroys the global sector map and nulls the pointer (program shutdown).
void DestroyGlobalSectorMapper();

// The n-th active object of the bucket on the position's tile that passes the test (defined here
// for the galaxy's and the ships' lookups alike).
template <class Test>
XRObject* CSectorMapper::FindNth(Bucket bucket, const Vec3& position, int32_t& n, int32_t mark, Test test) const {
    int32_t found = 0;
    for (auto [it, end] = GetBucketRange(bucket, GetSectorKeyAt(position)); it != end; ++it) {
        XRObject* object = it->second;
        if (!object->IsActive() || !test(object) || object->GetTileDistanceToPoint(position, kMetricChebyshev) != 0) {
            continue;
        }
        ++found;
        if (mark) {
            object->SetSearchMark(1);
        }
        if (found == n) {
            return object;
        }
    }
    n = found;
    return nullptr;
}
