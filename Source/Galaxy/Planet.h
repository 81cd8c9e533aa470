// One planet in orbit around a star: its physical description, the link to its star and colony,
// its homeworld state and bonus values, ten orbit slots for ships, espionage agents, the marks
// the computer players keep per civilization, its tile surface and its saved image.
//
// Galaxy/Planet.cpp holds the record and its map-side values; Planets/PlanetSurfaceLinks.cpp the
// surface, the colony figures passed on and the saved image; Planets/PlanetColonyLinks.cpp the
// operations that reach through to the colony, the agents and the orbit's defenders;
// Planets/PlanetOwnership.cpp the change of owner, influence and quality; Ships/PlanetOrbits.cpp
// the ships in orbit.
#pragma once

#include "Foundation/CoreRefCount.h"
#include "Galaxy/XRObject.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CFleet;
class CPlanetSurface;
class IPlanetSurface;
struct SurfacePos;
class MemBuffer;
class classColony;
class classCivilization;
class classStar;
class classStarShip;

constexpr int32_t kOrbitSlots = 10;
constexpr int32_t kPlanetBonusCount = 11;
constexpr int32_t kTerrainMixCount = 11;
// The planet bonus values by index, with the random-event bonus kind that changes each. The kinds
// without a settled meaning (8, 1, 6 and 2) carry the bonuses the colony formulas read.
constexpr int32_t kPlanetBonusStarshipHP = 0;      // kind 8
constexpr int32_t kPlanetBonusEconomy = 1;         // kind 5, tax revenue
constexpr int32_t kBonusUsableTiles = 2;           // kind 4, usable tiles
constexpr int32_t kPlanetBonusMorale = 3;          // kind 1
constexpr int32_t kPlanetBonusProduction = 4;      // kind 3, social and military production
constexpr int32_t kPlanetBonusInfluence = 5;       // kind 7, influence
constexpr int32_t kPlanetBonusStarshipQuality = 6; // kind 6
constexpr int32_t kPlanetBonusGrowth = 7;          // kind 2
constexpr int32_t kPlanetBonusResearch = 8;        // kind 9, research

// Planet types.
enum PlanetType : int32_t {
    kPlanetNoTiles = 0,
    kPlanetNormal = 1,
    kPlanetHeavyGravity = 2,
    kPlanetOceanic = 3,
    kPlanetToxic = 4,
    kPlanetBarren = 5,
    kPlanetRadioactive = 6,
};

class IPlanet {
public:
    virtual const std::string& GetName() const = 0;
    // quality x (100 + bonus) / 100 + the colony's bonus 12, at least 0: the number of usable
    // tiles the planet should have.
    virtual int32_t GetEffectiveQuality() const = 0;
    virtual int32_t GetType() const = 0;
    // The surface, built when needed; null when there is none.
    virtual IPlanetSurface* GetSurfaceInterface() = 0;
    virtual CPlanetSurface* GetSurface() = 0;

protected:
    ~IPlanet() = default;
};

class classPlanet : public XRObject, public IPlanet {
public:
    classPlanet();
    // Marks the planet destroyed and releases its surface.
    ~classPlanet() override;

    // Files the planet in the sector map's planet bucket.
    void UpdateSector() override;

    // --- IPlanet
    const std::string& GetName() const override { return m_name; }
    int32_t GetEffectiveQuality() const override;
    int32_t GetType() const override { return m_type; }
    IPlanetSurface* GetSurfaceInterface() override;
    CPlanetSurface* GetSurface() override;

    // --- naming and files
    // The base name takes the name when still empty; the name always.
    void SetNameKeepBase(const std::string& name);
    void SetNameAndBase(const std::string& name);
    const std::string& GetBaseName() const { return m_baseName; }
    void SetTerrainFile(const char* file);
    void SetSecondTerrainFile(const char* file);
    const char* GetTerrainFile() const { return m_terrainFile; }
    const char* GetSecondTerrainFile() const { return m_secondTerrainFile; }
    void SetTextureFile(const char* file);
    const char* GetTextureFile() const { return m_textureFile; }
    void SetTextA(const char* text);
    void SetTextB(const char* text);
    const char* GetTextA() const { return m_textA; }
    const char* GetTextB() const { return m_textB; }
    // The moon's texture file, "M%02d.png" from its number when none was chosen.
    std::string GetMoonTextureName() const;
    std::string GetRingTextureName() const;
    // The moon's and the ring's own texture files (a predefined planet's; at most 259 characters).
    void SetMoonTextureFile(const char* file);
    void SetRingTextureFile(const char* file);
    // Picks the terrain (height map) and texture files by type, else by quality.
    void ChooseDefaultFiles();

    // --- moon, ring and drawing flags
    void SetMoon(int32_t has, int32_t number);
    void SetRing(int32_t has, int32_t number);
    int32_t HasMoon() const { return m_hasMoon; }
    int32_t HasRing() const { return m_hasRing; }
    int32_t GetMoonNumber() const { return m_moonNumber; }
    int32_t GetRingNumber() const { return m_ringNumber; }
    void SetFlipVertical(int32_t flag);
    void SetFlipHorizontal(int32_t flag);
    void SetTileOffset(int32_t offset);
    int32_t GetFlipVertical() const;
    int32_t GetFlipHorizontal() const;

    // --- star and colony
    classStar* GetStar() const;
    int32_t GetStarId() const { return m_starId; }
    void SetStarId(int32_t id) { m_starId = id; }
    classColony* GetColony() const;
    int32_t IsColonised() const { return m_colonised; }
    void SetColonised(int32_t flag) { m_colonised = flag; }
    int32_t GetPopulation() const;
    int32_t GetMorale() const;
    int32_t CalcApproval() const;
    int32_t HasStarport() const;
    int32_t GetColonyAbilityBonus(int32_t index) const;
    // percent x ((100 - the colony's share value) x population / 100) / 100.
    int32_t GetPopulationShare(int32_t percent) const;
    int32_t GetRevenue() const;
    int32_t GetUpkeep() const;
    uint32_t GetMaxPopulation() const;
    // Unless skip is set, the colony places its first improvements.
    void BuildInitialImprovements(int32_t skip);
    // A newly built ship waiting at the colony enters orbit.
    void AcceptColonyShip();
    // Takes min(amount, population, limit unless -1) from the colony.
    void ReducePopulation(int32_t amount, int32_t limit);
    // Takes fraction x population (fraction at most 1, nothing at or below 0), at most the limit
    // unless -1, and answers the amount.
    int32_t TakePopulationShare(float fraction, int32_t limit);
    void AddPopulation(int32_t amount, int32_t reset);
    // The fleet last formed from the orbiting ships (PlanetColonyLinks.cpp).
    CFleet* GetOrbitFleet() const;
    void SetOrbitFleet(CFleet* fleet);

    // --- homeworld
    // On: this planet becomes its owner's homeworld; off: it stops being one.
    void SetHomeworld(int32_t on, int32_t tellSurface);
    int32_t IsHomeworld() const;
    int32_t GetHomeworldFlag() const { return m_homeworldFlag; }
    int32_t GetHomeworldCiv() const { return m_homeworldCiv; }
    int32_t HasCapitalCity() const;

    // --- surface and tiles
    // Builds the surface when it is missing or not generated (never for a planet without usable tiles).
    void BuildSurface();
    void ReleaseSurface();
    int32_t IsSurfaceGenerated() const;
    // The surface when it has been generated, else null; never builds one. A planet without a
    // surface has no improvements, queue or construction, so readers of those need not build it.
    CPlanetSurface* GetGeneratedSurface() const;
    int32_t GetSurfaceBuildCount() const { return m_surfaceBuildCount; }
    int32_t GetUsableTileCount() const;
    // Usable tiles without an improvement, counted on the surface.
    int32_t CountFreeTiles() const;
    int32_t CountImprovements() const;
    void RecountFreeTiles();
    int32_t GetFreeTileCount() const { return m_freeTileCount; }
    // The colony raises and lowers the free-tile count as improvements come and go.
    void AdjustFreeTileCount(int32_t delta) { m_freeTileCount = std::max(m_freeTileCount + delta, 0); }
    int32_t GetSurfaceInfo() const;
    // Makes n unusable tiles usable (n > 0) or n usable tiles unusable (n < 0); answers how many
    // tiles had to stay usable.
    int32_t AdjustUsableTiles(int32_t n);
    // Destroys that percentage of the surface's improvements (invasions), appending their names.
    int32_t DestroyImprovementsPercent(int32_t percent, std::vector<std::string>& names);

    // --- agents
    int32_t GetAgentCount(int32_t slot) const;
    void SetAgentCount(int32_t slot, int32_t count);
    int32_t HasAgents() const { return m_agentsOnPlanet != 0; }
    void AddAgent() { ++m_agentsOnPlanet; }
    void RemoveAgent() {
        if (m_agentsOnPlanet > 0) {
            --m_agentsOnPlanet;
        }
    }
    int32_t GetAgentsOnPlanet() const { return m_agentsOnPlanet; }
    // For the name "None" the tile of the first agent found, else the tile of the named
    // improvement; false (and (-1, -1)) when there is none.
    bool FindAgentTile(SurfacePos& tile, const char* improvementName);
    void RemoveAgentAt(SurfacePos tile);
    // Set when agents change, for the screens.
    int32_t GetRefreshFlag() const { return m_refreshFlag; }
    void SetRefreshFlag(int32_t flag) { m_refreshFlag = flag; }
    // While the counter-espionage flag is set no agent can be placed on the planet.
    int32_t HasCounterEspionage() const { return m_counterEspionage; }
    void SetCounterEspionage(int32_t flag) { m_counterEspionage = flag; }

    // --- orbit slots
    // Into the given slot when it is free, else the first free slot; 1 when the orbit is full or
    // the ship is in another orbit.
    int32_t AddOrbitingShip(classStarShip* ship, int32_t slot);
    void RemoveOrbitingShip(classStarShip* ship);
    void ClearOrbitSlot(int32_t index);
    classStarShip* GetOrbitingShip(int32_t index) const {
        return index >= 0 && index < kOrbitSlots ? m_orbitSlots[index] : nullptr;
    }
    int32_t CountFreeOrbitSlots() const;
    // Armed ships only.
    int32_t CountOrbitingShips() const;
    int32_t AreOrbitSlotsFull() const;
    classStarShip* GetFirstLivingOrbitingShip() const;
    void UpdateOrbitalPower();
    int32_t GetOrbitalPower() const { return m_orbitalPower; }
    int32_t SumOrbitingSupport() const;
    int32_t HasDefenses() const;
    // How many ships' logistics the orbit's defender may combine.
    int32_t GetLogisticsLimit() const;
    // The orbit's defender: null without living designed ships; the strongest ship when the
    // logistics limit is below 2; otherwise with combine set a temporary ship summing the ships
    // the limit lets combine (answered true, the caller frees it with ReleaseCombinedDefender),
    // without combine the planet's orbit fleet of those ships, which the galaxy disbands at the
    // end of the turn phase.
    bool GetOrbitalDefender(classStarShip*& defender, int32_t combine);
    // Frees a combined defender that GetOrbitalDefender made: off the map's lists, then deleted.
    static void ReleaseCombinedDefender(classStarShip* defender);

    // --- ownership, influence and quality (PlanetOwnership.cpp)
    float CalcInfluence() const;
    float GetLocalInfluence() const;
    int32_t GetStrongestForeignInfluence() const;
    void SetDefectionWarning(int32_t on);
    int32_t GetDefectionWarning() const { return m_defectionWarning; }
    // Event type 7 a culture defection, 4 a transfer that marks the receiver, -1 records nothing.
    void ChangeOwner(int32_t newOwner, int32_t keepOrbit, int32_t recount, int32_t eventType);
    void Conquer(int32_t newOwner, int32_t bySpores);
    void DestroyByTerrorStar(int32_t attacker);
    // The old owner's colonies recounted after such a loss, and its elimination announced.
    void ReportTerrorStarLoss(int32_t oldOwner, int32_t attacker);

    // --- other
    void SetType(int32_t type) { m_type = type > 6 ? 1 : type; }
    int32_t GetQuality() const { return m_quality; }
    // Stores the quality, keeps the type in step and grows or shrinks the usable tiles.
    void SetQuality(int32_t quality);
    int32_t GetBaseInfluence() const { return m_baseInfluence; }
    void SetBaseInfluence(int32_t influence) { m_baseInfluence = influence; }
    // The planet's own defence value, which strengthens its defenders against invasions (0 at
    // creation; nothing raises it yet, and the planet's image does not carry it).
    int32_t GetDefenseValue() const { return m_defenseValue; }
    void SetDefenseValue(int32_t value) { m_defenseValue = value; }
    int32_t GetBonus(int32_t index) const { return index >= 0 && index < kPlanetBonusCount ? m_bonus[index] : 0; }
    void SetBonus(int32_t index, int32_t value);
    int32_t GetTerrainMix(int32_t index) const;
    void SetTerrainMix(int32_t index, int32_t value);
    int32_t GetPlanningCount(int32_t slot) const;
    void SetPlanningCount(int32_t slot, int32_t value);
    int32_t GetPlanningState(int32_t slot) const;
    void SetPlanningState(int32_t slot, int32_t value);
    int32_t GetPromptMark() const { return m_promptMark; }
    void SetPromptMark(int32_t mark) { m_promptMark = mark; }
    int32_t GetOrbitExitValue() const { return m_orbitExitValue; }
    void SetOrbitExitValue(int32_t value) { m_orbitExitValue = value; }
    int32_t GetCloudNumber() const { return m_cloudNumber; }
    void SetCloudNumber(int32_t number) { m_cloudNumber = number; }
    float GetRotationSpeed() const { return m_rotationSpeed; }
    void SetRotationSpeed(float speed) { m_rotationSpeed = speed; }
    float GetRingValue(int32_t index) const { return index >= 0 && index < 3 ? m_ringValues[index] : 0.0f; }
    void SetRingValue(int32_t index, float value);
    // Galaxy generation's values: the orbit radius around the star and the texture set of an
    // uninhabitable planet's graphic (neither saved), and the mark of a planet that a predefined
    // star system described.
    float GetOrbitRadius() const { return m_orbitRadius; }
    void SetOrbitRadius(float radius) { m_orbitRadius = radius; }
    int32_t GetTextureSet() const { return m_textureSet; }
    void SetTextureSet(int32_t index) { m_textureSet = index; }
    int32_t IsCustomPlanet() const { return m_customTerrain; }
    void SetCustomPlanet(int32_t flag) { m_customTerrain = flag; }
    int32_t GetDirectionToTile(int32_t tileX, int32_t tileY) const {
        return XRObject::GetDirectionToTile(tileX, tileY);
    }
    // Flags of the colony and the screens: research and production (+10 each), the build
    // changed flag, two display flags, the four capitals.
    int32_t GetResearchFlag() const { return m_researchFlag; }
    void SetResearchFlag(int32_t flag) { m_researchFlag = flag; }
    int32_t GetProductionFlag() const { return m_productionFlag; }
    void SetProductionFlag(int32_t flag) { m_productionFlag = flag; }
    int32_t GetBuildChanged() const { return m_buildChanged; }
    void SetBuildChanged(int32_t flag) { m_buildChanged = flag; }
    int32_t GetDisplayFlag(int32_t index) const { return index == 0 || index == 1 ? m_displayFlags[index] : 0; }
    void SetDisplayFlag(int32_t index, int32_t flag) {
        if (index == 0 || index == 1) {
            m_displayFlags[index] = flag;
        }
    }
    enum CapitalKind : int32_t { kManufacturingCapital, kTechnologyCapital, kEconomicCapital, kPoliticalCapital };
    int32_t GetCapitalFlag(int32_t kind) const { return kind >= 0 && kind < 4 ? m_capitalFlags[kind] : 0; }
    void SetCapitalFlag(int32_t kind, int32_t flag) {
        if (kind >= 0 && kind < 4) {
            m_capitalFlags[kind] = flag;
        }
    }
    int32_t GetOrbitFleetCount() const { return m_orbitFleet ? 1 : 0; }

    // --- computer players' marks per civilization slot: troop and colony ships heading for the
    // planet (counted again), the explorers' claim (kept for the whole game) and the power of the
    // guards in its orbit (the owner's last planning pass's; the last two saved with the planet).
    std::array<int32_t, kMaxCivs> troopShipsHeading{};
    std::array<int32_t, kMaxCivs> colonyShipsHeading{};
    std::array<int32_t, kMaxCivs> exploreClaim{};
    uint32_t guardRating = 0;

    // One length-prefixed chunk; an active planet without a surface object gets an empty one first.
    uint32_t Save(MemBuffer& buffer);
    // Reads an image (the bytes after its length field) of the given file version; false when
    // the image is malformed or cut short inside a field every version has.
    bool Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t version);

private:
    friend struct PlanetImageLayout;
    void PopulationChanged();
    // What a change of owner and a conquest share: the owner, the maps' dirty marks, the colony,
    // its unusable improvements, the planet counts and the build order; answers the colony.
    classColony* HandOver(int32_t newOwner);
    void FinishOwnerChange(classCivilization* oldCiv, int32_t oldOwner, bool wasHomeworld);
    void ReportConquestElimination(const classCivilization& oldCiv, classCivilization* newCiv);
    // The two defenders of more than one ship (GetOrbitalDefender): the orbit's ships in order of
    // strength, the strongest first, and the planet's logistics limit.
    classStarShip* MakeCombinedDefender(const std::vector<classStarShip*>& ships, int32_t limit);
    classStarShip* FormOrbitFleet(const std::vector<classStarShip*>& ships, int32_t limit);

    int32_t m_surfaceBuildCount = 0;
    int32_t m_hasMoon = 0;
    int32_t m_hasRing = 0;
    int32_t m_moonNumber = 0;
    int32_t m_ringNumber = 0;
    char m_terrainFile[260]{};
    char m_secondTerrainFile[260]{};
    char m_textA[100]{};
    char m_textB[100]{};
    char m_textureFile[100]{};
    char m_moonTextureFile[260]{};
    char m_ringTextureFile[260]{};
    float m_rotationSpeed = 0.0f;
    std::array<float, 3> m_ringValues{};
    CoreRef<CPlanetSurface> m_surface;
    mutable std::recursive_mutex m_surfaceLock;
    int32_t m_type = kPlanetNormal;
    int32_t m_orbitExitValue = 0;
    int32_t m_freeTileCount = 0;
    std::string m_baseName;
    int32_t m_starId = -1;
    int32_t m_colonised = 0;
    int32_t m_quality = 0;
    int32_t m_cloudNumber = 0;
    int32_t m_baseInfluence = 0;
    int32_t m_defenseValue = 0;
    int32_t m_orbitalPower = 0;
    int32_t m_defectionWarning = 0;
    std::array<int32_t, kPlanetBonusCount> m_bonus{};
    int32_t m_homeworldFlag = 0;
    int32_t m_homeworldCiv = -1;
    int32_t m_promptMark = 0;
    std::array<classStarShip*, kOrbitSlots> m_orbitSlots{};
    classStarShip* m_orbitFleet = nullptr;
    int32_t m_customTerrain = 0;
    int32_t m_agentsOnPlanet = 0;
    std::array<int32_t, kMaxCivs> m_agentsPerCiv{};
    int32_t m_flipVertical = 0;
    int32_t m_flipHorizontal = 0;
    int32_t m_tileOffset = 0;
    std::array<int32_t, kTerrainMixCount> m_terrainMix{};
    std::array<int32_t, kMaxCivs> m_planningCounts{};
    std::array<int32_t, kMaxCivs> m_planningMarks{};
    std::array<int32_t, kMaxCivs> m_planningStates;
    // Not saved: the colony and the screens set them.
    int32_t m_refreshFlag = 0;
    int32_t m_counterEspionage = 0;
    int32_t m_researchFlag = 0;
    int32_t m_productionFlag = 0;
    int32_t m_buildChanged = 0;
    std::array<int32_t, 2> m_displayFlags{};
    std::array<int32_t, 4> m_capitalFlags{};
    float m_orbitRadius = 0.0f;
    int32_t m_textureSet = 0;
};
