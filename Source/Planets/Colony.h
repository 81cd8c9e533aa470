// The record of one colonised planet: who owns it, how many live there, what its improvements add,
// what it spends and produces, which ship it is building and where new ships go. The galaxy keeps
// one record per colonised planet in its colony table under the planet id. The improvements
// themselves live on the planet's surface; the record keeps the sums they contribute.
//
// The operations live in files by job: Colony.cpp (record, accessors, image, "Colonies" section),
// ColonyEconomy.cpp (figures and the turn update), ColonyConstruction.cpp (ships and
// improvements), ColonyEffects.cpp (improvement effects and the first colony), ColonyRemarks.cpp.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>

class CPlanetImpDBRecord;
class CPlanetSurface;
class IPlanetImprovement;
class MemBuffer;
class XRObject;
class classCivilization;
class classPlanet;
class classShipTypes;
class classStar;
class classStarShip;
struct ImprovementEffectValues;
struct SurfacePos;

// The colony's improvement sums, by index (the improvement key each one sums).
enum ColonyBonus : int32_t {
    kBonusManufacture = 0,
    kBonusMorale = 1,
    kBonusEconomic = 2,
    kBonusPrestige = 3,
    kBonusPlanetaryDefense = 4,
    kBonusStarshipQuality = 5,
    kBonusResearchPercent = 6,
    kBonusResist = 7,
    kBonusIndustry = 8,
    kBonusResearch = 9,
    kBonusUnused = 10,
    kBonusFood = 11,
    kBonusPlanetQuality = 12,
    kBonusPopulationGrowth = 13,
    kBonusFoodProduction = 14,
    kBonusShipMove = 15,
    kBonusStarshipHP = 16,
};
constexpr int32_t kColonyAbilityCount = 17;

// Production focus.
enum ColonyFocus : int32_t { kFocusNone = 0, kFocusMilitary = 1, kFocusSocial = 2, kFocusResearch = 3 };

// How a planet came to its owner.
enum ColonyAcquisition : int32_t {
    kAcquiredColonised = 1,
    kAcquiredAttack = 2,
    kAcquiredTrade = 3,
    kAcquiredSurrender = 4,
    kAcquiredRevolt = 7,
};

// The breakdown of the approval figure.
struct ApprovalBreakdown {
    float ability = 0.0f;
    float buildings = 0.0f;
    float planetBonus = 0.0f;
    float debt = 0.0f;
    float nicePlanet = 0.0f;
    float taxes = 0.0f;
    float population = 0.0f;
    float misc = 0.0f;
};

constexpr size_t kDesignNameSize = 40;

class classColony {
public:
    // Every field at its reset value.
    classColony() = default;
    ~classColony() = default;
    classColony(const classColony&) = delete;
    classColony& operator=(const classColony&) = delete;
    void Reset();

    // --- identity and ownership (Colony.cpp)
    void SetPlanet(int32_t id);
    void SetOwner(int32_t slot);
    void SetAcquisition(int32_t turn, int32_t how, int32_t previous);
    int32_t GetAcquisitionYear() const { return acquiredTurn / 48 + 2227; }
    CPlanetSurface* GetSurface() const;
    // The planet's surface when it has been generated, else null (reads of improvements, queue and
    // construction, which a surface not yet made does not have).
    CPlanetSurface* GetGeneratedSurface() const;
    classStar* GetStar() const;
    bool IsDefended() const;
    classCivilization* GetOwnerCivilization() const;
    void SetPopulation(uint32_t value);
    void AddPopulation(int32_t amount);
    int32_t GetAbilityBonus(int32_t index) const {
        return index >= 0 && index < kColonyAbilityCount ? abilityBonuses[static_cast<size_t>(index)] : 0;
    }
    // Totals of a planet value and an improvement sum.
    int32_t GetGrowthBonus() const;
    int32_t GetPlanetClassBonus() const;
    int32_t GetMoraleBonus() const;
    int32_t GetEconomicBonus() const;
    int32_t GetResearchBonus() const;
    int32_t GetStarshipQualityBonus() const;
    int32_t GetStarshipHPBonus() const;
    bool IsDavudiVizuzidPrison() const;
    bool IsDavudiVizuzidHeadquarters() const;
    classShipTypes* FindBuildDesign() const;
    int32_t GetBuildDesignIndex() const;
    void ClearBuildIfDesign(const classShipTypes* design);
    // The shipyard's obsoleting: the ship order is dropped when it is for the design (nothing for
    // no design, where ClearBuildIfDesign drops any order).
    void CancelShipBuildOfDesign(const classShipTypes* design);
    void SetRallyTarget(XRObject* object);
    void SetRallyPointById(int32_t id);
    void ApplyUpgradeRecord(CPlanetImpDBRecord* record);
    void QueueEnhancementsOf(CPlanetImpDBRecord* record);
    void ApplyTerraformingLevel(int32_t level);
    void UpdateRating();
    // Sets the focus, or clears it when that focus is set already.
    void ToggleFocus(int32_t value);
    // Sets the focus outright (kFocusNone clears it); the caller recalculates.
    void SetFocus(int32_t value) { focus = value; }
    // The governor's switches: upgrade improvements and enhance (terraform) the planet on its own.
    void ToggleAutoUpgrade() { autoUpgrade = autoUpgrade == 0 ? 1 : 0; }
    void ToggleAutoEnhance() { autoEnhance = autoEnhance == 0 ? 1 : 0; }
    // The name of the design of the last finished ship, null when none.
    const char* GetLastBuiltDesign() const;
    bool HasStarport() const { return hasStarport != 0; }
    int32_t GetApproval();

    uint32_t Save(MemBuffer& buffer) const;
    // Reads the image; status answers the bytes read. False (logged) for an image that is damaged:
    // a length that runs past the block. A block that simply ends early leaves the later fields at
    // their reset values.
    bool Load(const uint8_t* block, uint32_t length, uint32_t* status, int32_t version);

    // --- economy (ColonyEconomy.cpp)
    int32_t CalcApproval(ApprovalBreakdown* breakdown);
    int32_t CalcGrowth();
    uint32_t GetPopulationLimit() const;
    int32_t GetFoodSupply() const;
    int32_t CalcTaxRevenue();
    int32_t CalcIndustry();
    int32_t CalcSocialSpending(int32_t full);
    int32_t CalcMilitarySpending(int32_t full);
    int32_t CalcResearchSpending(int32_t full);
    int32_t CalcSocialProduction(int32_t full, int32_t withCarry);
    int32_t CalcMilitaryProduction(int32_t full, int32_t withCarry);
    int32_t CalcResearch(int32_t full, int32_t withExtra);
    int32_t CalcStarbaseAssist(int32_t amount) const;
    int32_t GetProductionBonusTotal() const;
    int32_t CalcPropagandaCost() const;
    int32_t GetPropagandaSpending() const;
    int32_t CalcImprovementMaintenance() const;
    int32_t RecalcAll();
    void ProcessTurn();
    int32_t GetMiningBaseBonus(int32_t kind, bool scaled) const;
    int32_t GetMilitaryShare() const;
    int32_t GetSocialShare() const;
    int32_t GetResearchShareAmount() const;

    // --- construction (ColonyConstruction.cpp)
    int32_t BuildShip(classShipTypes* design, int32_t mode);
    int32_t BuildShipByName(const char* name, int32_t mode);
    bool IsBuildingDesign(const classShipTypes* design) const;
    bool CanLaunchWithoutSlot(const classShipTypes* design) const;
    classStarShip* AdvanceShipConstruction();
    int32_t PlaceLaunchedShipInOrbit();
    int32_t PurchaseShip(int32_t price);
    int32_t AdvanceImprovementConstruction(int32_t amount);
    void PurchaseImprovement(int32_t price);
    // The player's purchase of an improvement: queued at the tile when it is not there yet, moved
    // to the front of the queue and completed for the price (already paid through the lease); one
    // purchase a turn. False when the colony has no surface.
    bool BuyImprovement(IPlanetImprovement* improvement, SurfacePos tile, int32_t price);
    // Builds the improvement at the tile at once, with its effects, and takes its cost from the
    // owner's treasury. False when the surface refuses the tile.
    bool BuyImprovementOutright(IPlanetImprovement* improvement, SurfacePos tile);
    // Tears down what stands at the tile: its effects leave the colony, then the tile is cleared.
    // False when nothing stands there.
    bool DemolishImprovementAt(SurfacePos tile);
    // Completes the ship being built (amount -1: the whole cost; else that much progress), so the
    // next AdvanceShipConstruction launches it.
    void FinishShipBuild(int32_t amount);
    // Completes the improvement under construction (amount -1: all that is left; else that much).
    void FinishImprovementBuild(int32_t amount);
    int32_t GetShipBuildTurns(const classShipTypes* design, int32_t progress);
    int32_t GetImprovementBuildTurns(CPlanetImpDBRecord* record, int32_t progress);
    int32_t GetImprovementTurns(int32_t cost, int32_t progress);
    int32_t GetConstructionTurns();
    std::string GetConstructionName() const;
    int32_t HasStarport(int32_t& queued) const;
    int32_t CountImprovementsOfRecord(CPlanetImpDBRecord* record, bool all) const;
    int32_t CountImprovementsByClass(int32_t improvementClass) const;
    int32_t FullSocialProduction();
    int32_t FullMilitaryProduction();
    int32_t FullResearch();
    void BroadcastToSurfaces(IPlanetImprovement* improvement, bool sameOwnerOnly);
    // Puts a finished ship that waits for a free orbit slot into one.
    void AcceptWaitingShip();

    // --- improvement effects and the first colony (ColonyEffects.cpp)
    void ApplyImprovementEffects(IPlanetImprovement* improvement);
    void RemoveImprovementEffects(IPlanetImprovement* improvement);
    void RebuildAbilityBonuses();
    void RemoveImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code);
    void AddImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code);
    void PlaceInitialColony();

    // --- remarks (ColonyRemarks.cpp)
    const std::string& GetRemarkText();
    void PickWordOnStreet();

    // --- the record (declaration order of the saved and reset fields)
    uint32_t population = 0;
    int32_t approval = 0;
    int32_t reserved0 = 0;
    int32_t taxRevenue = 0;
    int32_t expenses = 0;
    int32_t planetId = -1;
    int32_t owner = -1;
    int32_t colonyId = 0;
    int32_t industry = 0;
    std::array<int32_t, kColonyAbilityCount> abilityBonuses{};
    int32_t hasStarport = 0;
    int32_t researchTotal = 0;
    classStarShip* launchedShip = nullptr;
    int32_t reserved1 = 0;
    char shipDesignName[kDesignNameSize]{};
    char purchasedDesignName[kDesignNameSize]{};
    char shipDesignLabel[kDesignNameSize]{};
    int32_t shipProgress = 0;
    int32_t shipCost = 0;
    int32_t turnApproval = 50;
    int32_t militaryBuildSpending = 0;
    int32_t militarySpending = 0;
    int32_t socialSpending = 0;
    int32_t researchSpending = 0;
    int32_t militaryCarry = 0;
    int32_t socialCarry = 0;
    int32_t researchExtra = 0;
    int32_t planNumber = 0;
    // The computer player's plan for the colony: its lasting specialisation (0 unset, 1 industry,
    // 2 economy, 3 research, 4 homeworld, 5 poor planet) and the score each kind of improvement gets
    // on top of its own (other, industry, economy, research). Both are saved with the colony.
    int32_t planKind = 0;
    std::array<int32_t, 4> planTargets{};
    int32_t buildOrderMode = 0;
    int32_t reserved2 = 1;
    uint16_t acquiredTurn = 0;
    int32_t acquiredHow = -1;
    int32_t previousOwner = -1;
    int32_t lastInvasionTurn = -1;
    int32_t lastInvader = -1;
    int32_t propagandaPercent = 0;
    int32_t approvalBoostCap = 0;
    classPlanet* planet = nullptr;
    int32_t shipPurchased = 0;
    int32_t turnFlag = 0;
    int32_t rating = 0;
    int32_t launchBesidePlanet = 0;
    int32_t autoUpgrade = 1;
    int32_t autoEnhance = 1;
    int32_t focus = kFocusNone;
    XRObject* rallyTarget = nullptr;
    int32_t rallyTargetId = -1;
    std::string remarkText;
    int32_t remarkDirty = 1;
    int32_t boostCost = 0;
    int32_t loaded = 0;
    uint8_t effectsDirty = 0;

    // The last finished ship's design: none, this record's own build name (which the field then
    // follows), or a copy of a design's name. A copy, not a pointer, so a deleted design never
    // leaves it dangling.
    enum class LastBuilt : uint8_t { None, BuildName, DesignName };
    LastBuilt lastBuiltKind = LastBuilt::None;
    std::string lastBuiltDesignName;

private:
    int32_t ProductionOnTop(float spending, int32_t ability) const;
    void AddImprovementValues(IPlanetImprovement* improvement, int32_t sign);
    void ChangeImprovementBonuses(IPlanetImprovement* improvement, float multiplier, int32_t code, int32_t sign);
    void AddDistrictShare(IPlanetImprovement* improvement, float multiplier, int32_t code, int32_t sign);
    void SetSpecialBuilding(IPlanetImprovement* improvement, bool on);
    bool TakesAgentTile(IPlanetImprovement* improvement, const char* targetText);
    void ClearShipOrder();
    void SendToRallyTarget(classStarShip* ship);
};

// The "Colonies" section of a saved game: a 20-byte name, the galaxy's planet count, and an image
// for each colony in planet id order.
void SaveColoniesSection(MemBuffer& buffer);
// Reads the section; a planet marked colonised without an image, or an image for a planet not so
// marked, is reported and handled (see the definition). False (logged) for a damaged section.
bool LoadColoniesSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);
