// A planet's tile surface: a fixed grid of tiles, each with a terrain class, an enhancement level,
// a district bonus, an optional improvement and an optional espionage agent; the planet's build
// queue of improvements; the per-name counts behind placement limits; and the names of the height
// map, planet description and colour scheme the surface was made from. The planet holds the one
// counted reference; everyone else reaches the surface through IPlanetSurface.
//
// The operations live in files by job: PlanetSurface.cpp (record, counters, image),
// PlanetSurfaceGeneration.cpp, PlanetSurfacePlacement.cpp and PlanetSurfaceQueue.cpp
// (improvements), PlanetSurfaceImages.cpp (pictures and colour schemes), PlanetSurfaceAgents.cpp.
#pragma once

#include "Foundation/CoreRefCount.h"
#include "Planets/PlanetImprovement.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class IHeightField;
class MemBuffer;
class classPlanet;
class ICorePropertyHolder;

// {6A0C1E4B-2F57-4E0A-9B3D-3C1F7A52D9E1}
inline constexpr CoreGuid IID_IPlanetSurface = CoreGuid::FromString("6A0C1E4B-2F57-4E0A-9B3D-3C1F7A52D9E1");

// The planet's standard grid and height sampling.
constexpr int32_t kSurfaceColumns = 12;
constexpr int32_t kSurfaceRows = 6;
constexpr int32_t kSurfaceSamplesPerTile = 32;

// Terrain classes (the names of the terrain colour schemes' "TerrainType" values).
enum SurfaceTerrain : int32_t {
    kTerrainUsable = 0,
    kTerrainPolarImprovable1 = 1,
    kTerrainEquatorialImprovable1 = 2,
    kTerrainPolarImprovable2 = 3,
    kTerrainEquatorialImprovable2 = 4,
    kTerrainPolarImprovable3 = 5,
    kTerrainEquatorialImprovable3 = 6,
    kTerrainLowAltUnusable = 7,
    kTerrainHighAltUnusable = 8,
    kTerrainPolarUnusable = 9,
    kTerrainEquatorialUnusable = 10,
    kTerrainNone = 11,
};
constexpr int32_t kTerrainClassCount = 11;

// District bonus codes 0 (none) to 10.
constexpr int32_t kDistrictBonusCount = 11;
// The multiplier of each bonus code, and the improvement value each one multiplies.
extern const float kDistrictBonusMultipliers[kDistrictBonusCount];
extern const char* const kDistrictBonusResourceKeys[kDistrictBonusCount];
// The bonus yield of an improvement's value of a key on a tile of that bonus: the plain value
// without bonus, trunc(multiplier) x value when the bonus multiplies that key, else 0.
int32_t DistrictBonusYield(int32_t value, std::string_view key, int32_t code, float multiplier);

struct PlanetTile {
    CoreRef<IPlanetImprovement> improvement;
    int32_t bonusCode = 0;
    float bonusMultiplier = 1.0f;
    int32_t level = -1;
    int32_t terrain = kTerrainNone;
    uint8_t agentPresent = 0;
    int32_t agentOwner = -1;
};

class IPlanetSurface : public ICoreUnknown {
public:
    virtual uint32_t Save(MemBuffer& buffer) = 0;
    virtual bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version, classPlanet* planet) = 0;
    virtual void GetSize(int32_t& width, int32_t& height) const = 0;
    virtual classPlanet* GetPlanet() = 0;
    virtual IHeightField* GetHeightField() = 0;
    virtual bool IsGenerated() const = 0;
    virtual int32_t GetSamplesPerTile() const = 0;
    virtual int32_t GetTileLevel(int32_t x, int32_t y) const = 0;
    virtual void SetTileLevel(SurfacePos pos, int32_t level) = 0;
    virtual int32_t CountUsableTiles() const = 0;
    virtual int32_t CountFreeBuildableTiles() const = 0;
    virtual int32_t CountFreeEnhanceableTiles() const = 0;
    virtual int32_t CountFreeUsableTiles() const = 0;
    virtual int32_t CountImprovements() const = 0;
    virtual bool CanBuildAt(ICoreUnknown* object, SurfacePos pos) = 0;
    virtual bool CanReplaceAt(ICoreUnknown* object, SurfacePos pos) = 0;
    virtual int32_t SwapCapitalImprovement(bool toCapital) = 0;
    virtual SurfacePos FindBestTile(ICoreUnknown* object) = 0;
    virtual IPlanetImprovement* GetImprovement(int32_t x, int32_t y) const = 0;
    virtual SurfacePos FindWeakestImprovement(std::string_view key) = 0;
    virtual SurfacePos FindAgentTarget(std::string_view key, int32_t kind) = 0;
    virtual SurfacePos FindBestAgentTile(std::string_view key, int32_t kind) = 0;
    virtual SurfacePos FindBestOccupiedAgentTile(std::string_view key, int32_t kind) = 0;
    virtual void RemoveImprovementAt(SurfacePos pos) = 0;
    virtual int32_t GetTerrain(int32_t x, int32_t y) const = 0;
    virtual void SetTerrain(int32_t x, int32_t y, int32_t terrain) = 0;
    virtual int32_t GetDistrictBonus(int32_t x, int32_t y) const = 0;
    virtual float GetDistrictBonusMultiplier(int32_t x, int32_t y) const = 0;
    virtual std::string GetDistrictBonusImage(int32_t x, int32_t y) const = 0;
    virtual int32_t GetDistrictBonusWeight(int32_t code) const = 0;
    virtual void ClearDistrictBonus(int32_t x, int32_t y) = 0;
    virtual void CollectImprovementsAtLimit(std::set<std::string>& names) = 0;
    virtual bool IsPlacementLimitReached(ICoreUnknown* object) = 0;
    virtual void GetBuiltImprovements(std::vector<IPlanetImprovement*>& list, bool includeProtected) = 0;
    virtual int32_t CountImprovementsOfRecord(CPlanetImpDBRecord* record, bool includeUnfinished) = 0;
    virtual std::string GetConstructionOverlay(int32_t x, int32_t y) = 0;
    virtual std::string GetTileOverlay(int32_t x, int32_t y) = 0;
    virtual IPlanetImprovement* GetCurrentConstruction() = 0;
    virtual int32_t GetQueueLength() const = 0;
    virtual IPlanetImprovement* FindImprovement(std::string_view name, int32_t state) = 0;
    virtual bool SetImprovementAt(SurfacePos pos, IPlanetImprovement* improvement, int32_t state) = 0;
    virtual IPlanetImprovement* FindQueuedAt(SurfacePos pos) = 0;
    virtual void QueueImprovement(SurfacePos pos, IPlanetImprovement* improvement) = 0;
    virtual void QueueImprovementFirst(SurfacePos pos, IPlanetImprovement* improvement) = 0;
    virtual void RemoveFromQueue(IPlanetImprovement* improvement) = 0;
    virtual void MoveInQueue(IPlanetImprovement* improvement, int32_t places) = 0;
    virtual void MoveToFrontOfQueue(IPlanetImprovement* improvement) = 0;
    virtual void GetQueue(std::vector<IPlanetImprovement*>& list) = 0;
    virtual void CancelQueuedOfRecord(IPlanetImprovement* improvement) = 0;
    virtual void ClearQueue() = 0;
    virtual int32_t RemoveImprovementsWithoutTech() = 0;
    virtual void ApplyUpgrade(CPlanetImpDBRecord* record) = 0;
    virtual void QueueEnhancements(CPlanetImpDBRecord* record) = 0;
    virtual int32_t ApplyEnhanceLevel(int32_t level) = 0;
    virtual int32_t GetTotalFood() = 0;
    virtual int32_t GetTotalMaintenance() = 0;
    virtual bool AddProduction(int32_t amount) = 0;
    virtual void Reset() = 0;
    virtual void ApplyOwnerBonuses() = 0;
    virtual std::string GetColorSchemeName() const = 0;
    virtual std::string GetHeightMapName() const = 0;
    virtual bool GetSurfaceLightColor(uint8_t& r, uint8_t& g, uint8_t& b) const = 0;
    virtual bool PickInvasionTextures(std::string& ground, std::string& horizon) const = 0;
    virtual void GetUsableElevationRange(float& low, float& high) const = 0;
    virtual void Initialize(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile) = 0;
    virtual bool PlaceAgent(int32_t x, int32_t y, int32_t civ) = 0;
    virtual bool RecallAgent(int32_t x, int32_t y, int32_t civ, int32_t target) = 0;
    virtual bool HasAgent(int32_t x, int32_t y) const = 0;
    virtual int32_t GetAgentOwner(int32_t x, int32_t y) const = 0;
    virtual bool ExpelAgent(int32_t x, int32_t y) = 0;
    virtual void SetHighlightAgentTargets(bool on) = 0;
    virtual void SetFlipHorizontal(bool on) = 0;
    virtual bool GetFlipHorizontal() const = 0;
    virtual void SetFlipVertical(bool on) = 0;
    virtual bool GetFlipVertical() const = 0;
    virtual void SetTerrainTileOffset(int32_t offset) = 0;
    virtual int32_t GetTerrainTileOffset() const = 0;

    // The position forms of the (x, y) operations.
    int32_t GetTileLevel(SurfacePos pos) const { return GetTileLevel(pos.x, pos.y); }
    IPlanetImprovement* GetImprovement(SurfacePos pos) const { return GetImprovement(pos.x, pos.y); }
    int32_t GetTerrain(SurfacePos pos) const { return GetTerrain(pos.x, pos.y); }
    int32_t GetDistrictBonus(SurfacePos pos) const { return GetDistrictBonus(pos.x, pos.y); }
    float GetDistrictBonusMultiplier(SurfacePos pos) const { return GetDistrictBonusMultiplier(pos.x, pos.y); }
    void ClearDistrictBonus(SurfacePos pos) { ClearDistrictBonus(pos.x, pos.y); }

protected:
    ~IPlanetSurface() = default;
};

class CPlanetSurface final : public CoreRefCounted<IPlanetSurface> {
public:
    CPlanetSurface();

    bool QueryInterface(const CoreGuid& iid, void** out) override;

    // --- the record, counters and image (PlanetSurface.cpp)
    uint32_t Save(MemBuffer& buffer) override;
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version, classPlanet* planet) override;
    void GetSize(int32_t& width, int32_t& height) const override;
    classPlanet* GetPlanet() override { return m_planet; }
    // Builds the height field first when nothing has needed its heights since the surface was
    // generated or read from an image.
    IHeightField* GetHeightField() override;
    bool IsGenerated() const override { return m_generated; }
    int32_t GetSamplesPerTile() const override { return m_samplesPerTile; }
    int32_t GetTileLevel(int32_t x, int32_t y) const override;
    void SetTileLevel(SurfacePos pos, int32_t level) override;
    int32_t CountUsableTiles() const override;
    int32_t CountFreeBuildableTiles() const override;
    int32_t CountFreeEnhanceableTiles() const override;
    int32_t CountFreeUsableTiles() const override;
    int32_t CountImprovements() const override;
    IPlanetImprovement* GetImprovement(int32_t x, int32_t y) const override;
    int32_t GetTerrain(int32_t x, int32_t y) const override;
    void SetTerrain(int32_t x, int32_t y, int32_t terrain) override;
    int32_t GetDistrictBonus(int32_t x, int32_t y) const override;
    float GetDistrictBonusMultiplier(int32_t x, int32_t y) const override;
    int32_t GetDistrictBonusWeight(int32_t code) const override;
    void ClearDistrictBonus(int32_t x, int32_t y) override;
    // Gives a tile a district bonus code with its multiplier (editors and tests).
    void SetDistrictBonus(int32_t x, int32_t y, int32_t code);
    int32_t GetQueueLength() const override { return static_cast<int32_t>(m_buildQueue.size()); }
    int32_t GetTotalFood() override;
    int32_t GetTotalMaintenance() override;
    void Reset() override;
    std::string GetHeightMapName() const override { return m_heightMapName; }
    void Initialize(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile) override;
    // Readies a surface whose tiles a saved image is about to overwrite: the grid and the planet as
    // Initialize takes them, but the height field is built only when GetHeightField is first asked,
    // exactly as Initialize would have built it now.
    void InitializeForImage(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile);
    // Whether the height field exists now (never builds it).
    bool HasHeightField() const;
    void SetHighlightAgentTargets(bool on) override { m_highlightAgentTargets = on; }
    void SetFlipHorizontal(bool on) override { m_flipHorizontal = on; }
    bool GetFlipHorizontal() const override { return m_flipHorizontal; }
    void SetFlipVertical(bool on) override { m_flipVertical = on; }
    bool GetFlipVertical() const override { return m_flipVertical; }
    void SetTerrainTileOffset(int32_t offset) override { m_terrainTileOffset = offset; }
    int32_t GetTerrainTileOffset() const override { return m_terrainTileOffset; }
    using IPlanetSurface::ClearDistrictBonus;
    using IPlanetSurface::GetDistrictBonus;
    using IPlanetSurface::GetDistrictBonusMultiplier;
    using IPlanetSurface::GetImprovement;
    using IPlanetSurface::GetTerrain;
    using IPlanetSurface::GetTileLevel;

    // Releases every tile's improvement; with resetTerrain each tile is cleared as well.
    void ClearAllTiles(bool resetTerrain);
    void ReleaseTileImprovement(SurfacePos pos);
    int32_t GetPlanetQuality() const;
    int32_t GetPlanetType() const;
    uint32_t GetRandomSeed() const { return m_seed; }
    void SetRandomSeed(uint32_t seed) { m_seed = seed; }
    const std::string& GetDescriptionName() const { return m_descriptionName; }
    bool InGrid(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    int32_t GetImprovementCount(std::string_view name) const;
    // The planet-side names of the surface's operations.
    // The tile of the first improvement of that internal or display name; (-1, -1) when none.
    SurfacePos GetImprovementTile(std::string_view name);

    // --- generation (PlanetSurfaceGeneration.cpp)
    // What generation reads of the planet, taken when the surface is initialised so that a height
    // field built later is the one generation would have built then.
    struct GenerationSource {
        bool fromPlanet = false;
        int32_t quality = 0;
        int32_t type = 0;
        bool textured = false;
        std::string terrainFile;
        std::string secondTerrainFile;
        int32_t width = 0;
        int32_t height = 0;
        int32_t samplesPerTile = 0;
    };
    // Chooses the description, builds the height field and classifies the tiles by it. Smoothing
    // the chosen tiles changes only the heights: generation whose heights are let go right after
    // (smoothHeights false) skips it, and the tiles come out the same.
    void Generate(bool smoothHeights = true);
    void MakeHeightField(float low, float high);
    void SmoothTile(int32_t x, int32_t y, float sx, float sy, float weight);
    void GetUsableElevationRange(float& low, float& high) const override;

    // --- placement rules (PlanetSurfacePlacement.cpp)
    bool CanBuildAt(ICoreUnknown* object, SurfacePos pos) override;
    bool CanReplaceAt(ICoreUnknown* object, SurfacePos pos) override;
    bool IsPlacementLimitReached(ICoreUnknown* object) override;
    SurfacePos FindBestTile(ICoreUnknown* object) override;
    SurfacePos FindWeakestImprovement(std::string_view key) override;
    bool SetImprovementAt(SurfacePos pos, IPlanetImprovement* improvement, int32_t state) override;
    void RemoveImprovementAt(SurfacePos pos) override;
    int32_t RemoveImprovementsWithoutTech() override;
    int32_t SwapCapitalImprovement(bool toCapital) override;
    IPlanetImprovement* FindImprovement(std::string_view name, int32_t state) override;
    void ApplyOwnerBonuses() override;
    void GetBuiltImprovements(std::vector<IPlanetImprovement*>& list, bool includeProtected) override;
    int32_t CountImprovementsOfRecord(CPlanetImpDBRecord* record, bool includeUnfinished) override;
    void CollectImprovementsAtLimit(std::set<std::string>& names) override;
    bool CanBuildAtDepth(ICoreUnknown* object, SurfacePos pos, int32_t depth);
    // Whether the target or a name of its upgrade chain has reached the limit.
    bool ChainAtLimit(const std::string& target, int32_t limit) const;
    void CountPlacement(IPlanetImprovement* improvement);
    void UncountPlacement(IPlanetImprovement* improvement);
    void RemoveImprovement(SurfacePos pos, bool forced);

    // --- build queue (PlanetSurfaceQueue.cpp)
    IPlanetImprovement* GetCurrentConstruction() override;
    IPlanetImprovement* FindQueuedAt(SurfacePos pos) override;
    void QueueImprovement(SurfacePos pos, IPlanetImprovement* improvement) override;
    void QueueImprovementFirst(SurfacePos pos, IPlanetImprovement* improvement) override;
    void RemoveFromQueue(IPlanetImprovement* improvement) override;
    void MoveInQueue(IPlanetImprovement* improvement, int32_t places) override;
    void MoveToFrontOfQueue(IPlanetImprovement* improvement) override;
    void GetQueue(std::vector<IPlanetImprovement*>& list) override;
    void CancelQueuedOfRecord(IPlanetImprovement* improvement) override;
    void ClearQueue() override;
    bool AddProduction(int32_t amount) override;
    void ApplyUpgrade(CPlanetImpDBRecord* record) override;
    void QueueEnhancements(CPlanetImpDBRecord* record) override;
    int32_t ApplyEnhanceLevel(int32_t level) override;
    bool IsQueuedAt(SurfacePos pos) const;
    void CancelQueuedByRecord(CPlanetImpDBRecord* record, bool clearTiles);

    // --- pictures and colour schemes (PlanetSurfaceImages.cpp)
    std::string GetDistrictBonusImage(int32_t x, int32_t y) const override;
    std::string GetConstructionOverlay(int32_t x, int32_t y) override;
    std::string GetTileOverlay(int32_t x, int32_t y) override;
    std::string GetColorSchemeName() const override;
    bool GetSurfaceLightColor(uint8_t& r, uint8_t& g, uint8_t& b) const override;
    bool PickInvasionTextures(std::string& ground, std::string& horizon) const override;

    // --- agents (PlanetSurfaceAgents.cpp)
    bool PlaceAgent(int32_t x, int32_t y, int32_t civ) override;
    bool RecallAgent(int32_t x, int32_t y, int32_t civ, int32_t target) override;
    bool HasAgent(int32_t x, int32_t y) const override;
    int32_t GetAgentOwner(int32_t x, int32_t y) const override;
    bool ExpelAgent(int32_t x, int32_t y) override;
    SurfacePos FindAgentTarget(std::string_view key, int32_t kind) override;
    SurfacePos FindBestAgentTile(std::string_view key, int32_t kind) override;
    SurfacePos FindBestOccupiedAgentTile(std::string_view key, int32_t kind) override;
    // The first tile (x outer, y inner) that has an agent and an improvement.
    SurfacePos FindAgentImprovement() const;
    // The first tile that has an agent; (-1, -1) when none.
    SurfacePos FindAgentTile() const;
    // Takes the agent on the tile back to its owner with all of the bookkeeping.
    void RemoveAgentAt(SurfacePos pos);

private:
    ~CPlanetSurface() override;
    PlanetTile* Tile(int32_t x, int32_t y) {
        return InGrid(x, y) ? &m_tiles[static_cast<size_t>(x) * static_cast<size_t>(m_height) + static_cast<size_t>(y)]
                            : nullptr;
    }
    const PlanetTile* Tile(int32_t x, int32_t y) const {
        return InGrid(x, y) ? &m_tiles[static_cast<size_t>(x) * static_cast<size_t>(m_height) + static_cast<size_t>(y)]
                            : nullptr;
    }
    void ResizeGrid(int32_t width, int32_t height);
    // Sets the grid, the planet and the generation source as both initialisations begin.
    void BeginInitialize(classPlanet* planet, int32_t width, int32_t height, int32_t samplesPerTile);
    void TakeGenerationSource();
    void ClearTile(PlanetTile& tile);
    void SetCurrentConstruction(IPlanetImprovement* improvement);
    void RefreshCurrentConstruction();
    // Binds an improvement read from an image to its tile or queue entry.
    CoreRef<IPlanetImprovement> LoadImprovement(class ImageReader& in, int32_t key, int32_t version);
    bool SearchAgentTile(std::string_view key, int32_t kind, bool occupied, SurfacePos& result);
    // The planet's counts, the colony's bonuses and the screens after an agent left the tile.
    void AgentLeft(const PlanetTile& tile, int32_t agentOwner);
    // Lowers the counts of a name and of each name of its upgrade chain by one, not below 0.
    void LowerChainCounts(const std::string& name);

    uint32_t m_seed = 0;
    bool m_generated = false;
    bool m_highlightAgentTargets = false;
    bool m_flipHorizontal = false;
    bool m_flipVertical = false;
    int32_t m_terrainTileOffset = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<PlanetTile> m_tiles;
    std::map<std::string, int32_t> m_improvementCounts;
    CoreRef<IPlanetImprovement> m_currentConstruction;
    std::deque<CoreRef<IPlanetImprovement>> m_buildQueue;
    classPlanet* m_planet = nullptr;
    std::string m_descriptionName;
    std::unique_ptr<IHeightField> m_heightField;
    GenerationSource m_source;
    // Set while the height field of a generated surface or one read from an image is not held.
    bool m_heightFieldDeferred = false;
    mutable std::mutex m_heightFieldLock;
    int32_t m_samplesPerTile = 0;
    std::string m_heightMapName;
};

// The terrain query picture of a tile, for the planet screens and colony messages.
std::string GetTileQueryImagePath(IPlanetSurface* surface, int32_t x, int32_t y);

// The surface seed of a planet: mixes the galaxy's surface seed base (drawn from the game's stream
// when the galaxy is made) with the planet's id, so that a surface is the same whenever it is built.
uint32_t MakeSurfaceSeed(uint32_t base, int32_t planetId);
