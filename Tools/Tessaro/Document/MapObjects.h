// The map editor's map objects: stars, planets with their moon or ring, resources, ships, asteroid
// fields and ascension crystals, as a custom map file stores them. The document (MapDocument.h)
// creates, places and owns them; the links between objects own nothing, except a planet, which
// owns its satellite.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXRMap;
class CXRPlanet;
class CXRAsteroidField;

class CXRMapObject {
public:
    CXRMapObject() = default;
    virtual ~CXRMapObject() = default;
    CXRMapObject(const CXRMapObject&) = delete;
    CXRMapObject& operator=(const CXRMapObject&) = delete;

    std::string GetName() const { return m_name; }
    // Also the default name while that is still empty.
    void SetName(const std::string& name);
    std::string GetDefaultName() const { return m_defaultName; }
    void GetPosition(int32_t& x, int32_t& y) const {
        x = m_x;
        y = m_y;
    }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    void SetPosition(int32_t x, int32_t y) {
        m_x = x;
        m_y = y;
    }
    CXRMap* GetMap() const { return m_map; }
    void SetMap(CXRMap* map) { m_map = map; }

protected:
    // Stars and asteroid fields start without a name.
    void ClearNameForNewObject() { m_name.clear(); }

private:
    std::string m_name = "Unknown";
    std::string m_defaultName;
    int32_t m_x = -1;
    int32_t m_y = -1;
    CXRMap* m_map = nullptr;
};

class CXRStar : public CXRMapObject {
public:
    static constexpr int32_t kMaxPlanets = 5;

    CXRStar() { ClearNameForNewObject(); }
    ~CXRStar() override = default;

    int32_t GetType() const { return m_type; }
    // Colours 0 to 6; another value is refused.
    int32_t SetType(int32_t type);
    bool GetCustomName() const { return m_customName; }
    void SetCustomName(bool custom) { m_customName = custom; }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float speed) { m_rotationSpeed = speed; }
    float GetPattern() const { return m_pattern; }
    void SetPattern(float pattern) { m_pattern = pattern; }
    float GetDensity() const { return m_density; }
    void SetDensity(float density) { m_density = density; }

    // A sixth planet is refused with E_MAP_STAR_FULL.
    int32_t AddPlanet(CXRPlanet* planet);
    int32_t RemovePlanet(CXRPlanet* planet);
    int32_t AddAsteroidField(CXRAsteroidField* field);
    int32_t RemoveAsteroidField(CXRAsteroidField* field);
    int32_t GetPlanetCount() const { return static_cast<int32_t>(m_planets.size()); }
    const std::vector<CXRPlanet*>& GetPlanets() const { return m_planets; }
    const std::vector<CXRAsteroidField*>& GetAsteroidFields() const { return m_fields; }
    // False when a planet of this star stands at most r columns and r rows from (x, y).
    bool IsPlanetSpotFree(int32_t x, int32_t y, int32_t r) const;

private:
    int32_t m_type = 1;
    std::vector<CXRPlanet*> m_planets;
    std::vector<CXRAsteroidField*> m_fields;
    bool m_customName = false;
    float m_size = 75.0f;
    float m_rotationSpeed = 0.02f;
    float m_pattern = 0.2f;
    float m_density = 0.1f;
};

class CXRSatellite : public CXRMapObject {
public:
    static constexpr int32_t kMoon = 0;
    static constexpr int32_t kRing = 1;

    float GetSatelliteSize() const { return m_satelliteSize; }
    void SetSatelliteSize(float size) { m_satelliteSize = size; }
    float GetOrbit() const { return m_orbit; }
    void SetOrbit(float orbit) { m_orbit = orbit; }
    float GetOrbitSpeed() const { return m_orbitSpeed; }
    void SetOrbitSpeed(float speed) { m_orbitSpeed = speed; }
    float GetTilt1() const { return m_tilt1; }
    void SetTilt1(float tilt) { m_tilt1 = tilt; }
    float GetTilt2() const { return m_tilt2; }
    void SetTilt2(float tilt) { m_tilt2 = tilt; }
    CXRPlanet* GetPlanet() const { return m_planet; }
    void SetPlanet(CXRPlanet* planet) { m_planet = planet; }
    int32_t GetSatelliteKind() const { return m_kind; }
    void SetSatelliteKind(int32_t kind) { m_kind = kind; }

private:
    float m_satelliteSize = 5.0f;
    float m_orbit = 100.0f;
    float m_orbitSpeed = 0.5f;
    float m_tilt1 = 0.0f;
    float m_tilt2 = 0.0f;
    CXRPlanet* m_planet = nullptr;
    int32_t m_kind = kMoon;
};

class CXRPlanet : public CXRMapObject {
public:
    ~CXRPlanet() override = default;

    CXRStar* GetStar() const { return m_star; }
    // No star is refused.
    int32_t SetStar(CXRStar* star);
    // Forgets the star (the document does it when the star is removed).
    void DetachStar() { m_star = nullptr; }
    int32_t GetQuality() const { return m_quality; }
    // A negative quality is refused.
    int32_t SetQuality(int32_t quality);
    float GetRotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float speed) { m_rotationSpeed = speed; }
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    int32_t GetType() const { return m_type; }
    // Types 0 to 6; another value stores 0.
    void SetType(int32_t type) { m_type = type < 0 || type > 6 ? 0 : type; }
    int32_t GetInfluence() const { return m_influence; }
    int32_t SetInfluence(int32_t influence) {
        m_influence = influence;
        return 0;
    }
    int32_t GetOwner() const { return m_owner; }
    // Any value is kept; users range-check it before indexing a race table.
    int32_t SetOwner(int32_t owner) {
        m_owner = owner;
        return 0;
    }
    // The planet owns its moon or ring.
    CXRSatellite* GetSatellite() const { return m_satellite.get(); }
    void SetSatellite(std::unique_ptr<CXRSatellite> satellite) { m_satellite = std::move(satellite); }
    bool GetCustomName() const { return m_customName; }
    void SetCustomName(bool custom) { m_customName = custom; }
    bool GetFlipTerrainHorz() const { return m_flipHorz; }
    void SetFlipTerrainHorz(bool flip) { m_flipHorz = flip; }
    bool GetFlipTerrainVert() const { return m_flipVert; }
    void SetFlipTerrainVert(bool flip) { m_flipVert = flip; }
    int32_t GetTerrainTileOffset() const { return m_terrainTileOffset; }
    // Offsets 0 to 11; another value is ignored.
    void SetTerrainTileOffset(int32_t offset) {
        if (static_cast<uint32_t>(offset) <= 11u) {
            m_terrainTileOffset = offset;
        }
    }

private:
    CXRStar* m_star = nullptr;
    int32_t m_quality = 1;
    float m_rotationSpeed = 0.1f;
    float m_size = 25.0f;
    int32_t m_type = 0;
    int32_t m_influence = 0;
    int32_t m_owner = -1;
    std::unique_ptr<CXRSatellite> m_satellite;
    bool m_customName = false;
    bool m_flipHorz = false;
    bool m_flipVert = false;
    int32_t m_terrainTileOffset = 0;
};

class CXRResource : public CXRMapObject {
public:
    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }

private:
    int32_t m_type = 0;
};

class CXRShip : public CXRMapObject {
public:
    int32_t GetOwner() const { return m_owner; }
    void SetOwner(int32_t owner);
    int32_t GetShipStyle() const { return m_shipStyle; }
    void SetShipStyle(int32_t style);
    std::string GetType() const { return m_type; }
    void SetType(const std::string& type);
    std::string GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const std::string& name);
    std::string GetModel() const { return m_model; }
    // Keeps the cached paths.
    void SetModel(const std::string& model) { m_model = model; }

    // The ship configuration file in the base, first expansion and expansion data folders, built
    // on first use after a change: empty when the Model could leave the folder (a path separator
    // or "..") or the path would not fit.
    std::string GetShipCfgPath();
    std::string GetVornOrielShipCfgPath();
    std::string GetVelmoraShipCfgPath();

private:
    void ForgetPaths();

    int32_t m_owner = 0;
    int32_t m_shipStyle = 0;
    std::string m_type;
    std::string m_displayName;
    std::string m_model;
    std::string m_shipCfgPath;
    std::string m_vornOrielShipCfgPath;
    std::string m_velmoraShipCfgPath;
};

class CXRAsteroidField : public CXRMapObject {
public:
    CXRAsteroidField() { ClearNameForNewObject(); }

    int32_t GetNumAsteroids() const { return m_numAsteroids; }
    void SetNumAsteroids(int32_t count) { m_numAsteroids = count; }
    int32_t GetRandomSeed() const { return m_randomSeed; }
    void SetRandomSeed(int32_t seed) { m_randomSeed = seed; }
    CXRStar* GetStar() const { return m_star; }
    void SetStar(CXRStar* star) { m_star = star; }
    bool GetCustomName() const { return m_customName; }
    void SetCustomName(bool custom) { m_customName = custom; }

private:
    int32_t m_numAsteroids = 0;
    int32_t m_randomSeed = 0;
    CXRStar* m_star = nullptr;
    bool m_customName = false;
};

class CXRAscensionCrystal : public CXRMapObject {};
