// The map editor's document: the custom galaxy map being edited. It owns the map objects in one
// list per kind, knows the map's size, the occupied tiles, the homeworld of each race slot, the
// title, the description and two map-wide flags, and is the only place where objects are placed,
// looked up and taken off the map; every placement rule is enforced here and answered with the
// status codes of MapStatus.h. A refusal leaves the document unchanged.
#pragma once

#include "Foundation/RuntimeRandom.h"
#include "MapObjects.h"
#include "MapStatus.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The 14 race slots of a custom map: a planet's or ship's Owner and the homeworld table's index.
constexpr int32_t kMapRaceCount = 14;

class CXRMap {
public:
    static constexpr int32_t kMaxStars = 1000;
    static constexpr int32_t kMaxPlanets = 5000;
    static constexpr int32_t kMaxResources = 100;
    static constexpr int32_t kMaxAsteroidFields = 500;
    static constexpr int32_t kMaxAscensionCrystals = 5;
    static constexpr int32_t kEdgeMargin = 3;
    // The largest width or height in sectors a map may have (the tables go to 22).
    static constexpr int32_t kMaxSectors = 256;
    static constexpr int32_t kMinStarDistance = 7;
    static constexpr int32_t kPlanetStarReach = 3;
    // Sectors across by size index 0 to 6.
    static constexpr std::array<int32_t, 7> kMapSizeTable = {3, 4, 5, 8, 12, 18, 22};

    CXRMap() = default;
    ~CXRMap();
    CXRMap(const CXRMap&) = delete;
    CXRMap& operator=(const CXRMap&) = delete;

    // Size and texts.
    void SetMapSize(int32_t sizeIndex);
    int32_t GetSizeIndex() const { return m_sizeIndex; }
    void GetDimensions(int32_t& width, int32_t& height) const {
        width = m_width;
        height = m_height;
    }
    // Sizes of 1 to kMaxSectors sectors; another value is refused and changes nothing.
    int32_t SetDimensions(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetTilesPerSector() const { return m_tilesPerSector; }
    void SetTilesPerSector(int32_t tiles) { m_tilesPerSector = tiles; }
    int32_t GetMapStyle() const { return m_mapStyle; }
    void SetMapStyle(int32_t style) { m_mapStyle = style; }
    void SelectMapStyle(int32_t) {}
    std::string GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    std::string GetDescription() const { return m_description; }
    void SetDescription(const std::string& description) { m_description = description; }
    void ClearTexts() {
        m_title.clear();
        m_description.clear();
    }
    int32_t GetHomelessPlayers() const { return m_homelessPlayers; }
    void SetHomelessPlayers(int32_t flag) { m_homelessPlayers = flag; }
    int32_t GetVornOrielMap() const { return m_vornOrielMap; }
    void SetVornOrielMap(int32_t flag) { m_vornOrielMap = flag; }
    // The tile columns and rows of the whole map.
    int32_t GetTileColumns() const { return m_width * m_tilesPerSector; }
    int32_t GetTileRows() const { return m_height * m_tilesPerSector; }

    int32_t GetStarCount() const { return static_cast<int32_t>(m_stars.size()); }
    int32_t GetPlanetCount() const { return static_cast<int32_t>(m_planets.size()); }
    int32_t GetResourceCount() const { return static_cast<int32_t>(m_resources.size()); }
    int32_t GetShipCount() const { return static_cast<int32_t>(m_ships.size()); }
    int32_t GetAsteroidFieldCount() const { return static_cast<int32_t>(m_fields.size()); }
    int32_t GetAscensionCrystalCount() const { return static_cast<int32_t>(m_crystals.size()); }
    // The lists in the order the objects were added.
    const std::vector<std::unique_ptr<CXRStar>>& GetStars() const { return m_stars; }
    const std::vector<std::unique_ptr<CXRPlanet>>& GetPlanets() const { return m_planets; }
    const std::vector<std::unique_ptr<CXRResource>>& GetResources() const { return m_resources; }
    const std::vector<std::unique_ptr<CXRShip>>& GetShips() const { return m_ships; }
    const std::vector<std::unique_ptr<CXRAsteroidField>>& GetAsteroidFields() const { return m_fields; }
    const std::vector<std::unique_ptr<CXRAscensionCrystal>>& GetAscensionCrystals() const { return m_crystals; }

    // Homeworlds: a planet holds at most one slot.
    CXRPlanet* GetHomeworld(int32_t slot) const;
    int32_t SetHomeworld(int32_t slot, CXRPlanet* planet);

    // Tiles.
    int32_t CanPlaceAt(int32_t x, int32_t y, bool check) const;
    bool IsSectorBlocked(int32_t x0, int32_t y0) const;
    void ReserveTiles(int32_t x, int32_t y, int32_t r);
    void ReleaseTile(int32_t x, int32_t y) { m_occupied.erase({x, y}); }
    void ClearReservedTiles() { m_occupied.clear(); }
    bool IsTileReserved(int32_t x, int32_t y) const { return m_occupied.count({x, y}) != 0; }
    size_t GetReservedTileCount() const { return m_occupied.size(); }

    // Lookups: the first match or null.
    CXRMapObject* FindObjectAt(int32_t x, int32_t y) const;
    CXRStar* FindStarAt(int32_t x, int32_t y) const;
    CXRPlanet* FindPlanetAt(int32_t x, int32_t y) const;
    CXRResource* FindResourceAt(int32_t x, int32_t y) const;
    CXRShip* FindShipAt(int32_t x, int32_t y) const;
    CXRMapObject* FindBlockingObjectAt(int32_t x, int32_t y) const;
    // The star nearest to the tile (by the sum of the coordinate differences) in the square of
    // radius r; on equal distance the lower column, then the lower row, wins. Walks the star list.
    CXRStar* FindNearestStar(int32_t x, int32_t y, int32_t r) const;
    // The same answer found by looking at every tile of the square in turn.
    CXRStar* FindNearestStarByTiles(int32_t x, int32_t y, int32_t r) const;
    CXRStar* FindStarByName(const std::string& name) const;

    // Placing: on success the new object stands at the tile, refers to this document and is
    // appended to its list; created, when given, receives it.
    int32_t PlaceStar(int32_t x, int32_t y, CXRStar** created = nullptr);
    int32_t AddPlanet(int32_t x, int32_t y, CXRPlanet** created = nullptr);
    int32_t AddResource(int32_t x, int32_t y, CXRResource** created = nullptr);
    int32_t AddShip(int32_t x, int32_t y, CXRShip** created = nullptr);
    int32_t AddAsteroidField(int32_t x, int32_t y, CXRAsteroidField** created = nullptr);
    int32_t AddAscensionCrystal(int32_t x, int32_t y, CXRAscensionCrystal** created = nullptr);

    // Removing: the object leaves the map, its tile is released and it is destroyed. Removing an
    // object the document does not hold is not an error.
    int32_t RemovePlanet(CXRPlanet* planet);
    // The star's asteroid fields go with it; its planets lose their star.
    int32_t RemoveStar(CXRStar* star);
    int32_t RemoveAsteroidField(CXRAsteroidField* field);
    int32_t RemoveResource(CXRResource* resource);
    int32_t RemoveShip(CXRShip* ship);
    int32_t RemoveAscensionCrystal(CXRAscensionCrystal* crystal);
    int32_t RemoveAllStars();
    int32_t RemoveAllPlanets();
    int32_t RemoveAllResources();
    int32_t RemoveAllShips();
    int32_t RemoveAllAsteroidFields();
    int32_t RemoveAllAscensionCrystals();
    // Destroys every object and empties the homeworld table; tiles, texts and flags stay.
    void DeleteAllObjects();
    int32_t Clear();

    // Random placement through the placement operations above, drawing from the editor's stream.
    int32_t RandomizeStars(int32_t density);
    int32_t RandomizePlanets(int32_t richness);
    int32_t RandomizeResources();
    RuntimeRandom& GetRandom() { return m_random; }

private:
    int32_t Rand() { return m_random.Next(); }
    bool OnMap(int32_t x, int32_t y) const;
    // True when some tile 2 to T - 3 inside the sector takes a star.
    bool SectorHasRoomForStar(int32_t sx, int32_t sy) const;

    int32_t m_width = 1;
    int32_t m_height = 1;
    int32_t m_tilesPerSector = 1;
    int32_t m_sizeIndex = -1;
    int32_t m_mapStyle = 0;
    std::vector<std::unique_ptr<CXRStar>> m_stars;
    std::vector<std::unique_ptr<CXRPlanet>> m_planets;
    std::vector<std::unique_ptr<CXRResource>> m_resources;
    std::vector<std::unique_ptr<CXRShip>> m_ships;
    std::array<CXRPlanet*, kMapRaceCount> m_homeworlds{};
    std::vector<std::unique_ptr<CXRAsteroidField>> m_fields;
    std::vector<std::unique_ptr<CXRAscensionCrystal>> m_crystals;
    std::string m_description;
    int32_t m_homelessPlayers = 0;
    int32_t m_vornOrielMap = 1;
    std::string m_title;
    std::set<std::pair<int32_t, int32_t>> m_occupied;
    RuntimeRandom m_random;
};
