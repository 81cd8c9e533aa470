// The starbase record that a starbase ship carries: its type, the module kinds fitted, and the
// sums the fitted modules contribute (own attack and defence, assistance to ships in reach, one
// value per module ability), with its saved image. The module kinds themselves are the galaxy's
// starbase module definitions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CAscensionCrystal;
class MemBuffer;
class classResource;
class classStarbaseModule;

// Starbase types.
enum StarbaseType : int32_t {
    kStarbaseMilitary = 0,
    kStarbaseEconomic = 1,
    kStarbaseCulture = 2,
    kStarbaseMining = 3,
    kStarbaseTerrorStar = 4,
    kStarbaseAscension = 5,
};

// Module ability codes (index into the record's ability values).
enum StarbaseAbility : int32_t {
    kStarbaseAbilityRepairAssist = 0,
    kStarbaseAbilityAttackAssist = 1,
    kStarbaseAbilityDefenseAssist = 2,
    kStarbaseAbilitySpeedAssist = 3,
    kStarbaseAbilitySlowEnemies = 4,
    kStarbaseAbilityProductionAssist = 5,
    kStarbaseAbilityTrade = 6,
    kStarbaseAbilityCulture = 7,
    kStarbaseAbilityMining = 8,
    kStarbaseAbilityRange = 9,
    kStarbaseAbilityTerrorStar = 10,
    kStarbaseAbilityShipDocking = 11,
    kStarbaseAbilityAttack = 12,
    kStarbaseAbilityDefense = 13,
    kStarbaseAbilitySensors = 14,
    kStarbaseAbilityRepairQV = 15,
};
constexpr int32_t kStarbaseAbilityCount = 16;
// Module type that fits every starbase type but the terror star.
constexpr int32_t kModuleTypeGeneral = 6;

// What a computer player weighs when it picks a module for one of its starbases: an own planet in
// the starbase's sector, one of its trade routes crossing that sector, and a starbase without guns
// whose owner fights at all.
struct StarbaseModuleFacts {
    bool ownPlanetInSector = false;
    bool tradeRouteCrossesSector = false;
    bool wantsGuns = false;
};
// The weight of a module of that ability on a starbase of that type (0: never chosen).
int32_t StarbaseModuleWeight(int32_t type, int32_t ability, const StarbaseModuleFacts& facts);

class classStarbase {
public:
    // A record with a zeroed module table of that many entries (the galaxy's module count).
    explicit classStarbase(int32_t moduleSlots);
    classStarbase(const classStarbase&) = default;
    classStarbase& operator=(const classStarbase&) = default;

    // Frees the module table and the pair list and empties the model name.
    void Clear();
    void SetOwner(int32_t slot) { nOwner = slot; }

    // Fits a module (refused for null and for an id outside the table).
    bool AddModule(const classStarbaseModule* module);
    bool HasModule(int32_t moduleId) const;
    // Sets the fitted count to the number of module kinds fitted and answers it.
    int32_t CountModules();
    // Fitted kinds x 100 / kinds that fit the type (caches the latter); 0 when no kind fits.
    float GetCompletionPercent();
    // The model name for the type and the number of fitted modules (at most 4).
    const std::string& GetModelName();
    // 0 for a terror star, else the range value + 8.
    float GetRange() const;
    float GetInfluenceRadius() const;
    // A class 0-2, or -1 for the sum of the three.
    float GetAttack(int32_t weaponClass) const;
    float GetDefense(int32_t defenseClass) const;
    float GetAttackAssist(int32_t weaponClass) const;
    float GetDefenseAssist(int32_t defenseClass) const;
    // The summed value of an ability, scaled by its multiplier when that is above 0.
    int32_t GetModuleAbilityValue(int32_t code) const;
    float GetAbilityMultiplier(int32_t code) const;
    int32_t GetRepairAssist() const { return anAbilityValues[kStarbaseAbilityRepairAssist]; }
    int32_t GetProductionAssist() const { return anAbilityValues[kStarbaseAbilityProductionAssist]; }
    int32_t GetTradeBonus() const { return anAbilityValues[kStarbaseAbilityTrade]; }
    int32_t GetStarbaseAttackValue() const { return anAbilityValues[kStarbaseAbilityAttack]; }
    int32_t GetStarbaseDefenseValue() const { return anAbilityValues[kStarbaseAbilityDefense]; }
    // The mining value + 5 on a resource, else 0.
    int32_t GetMiningBonus() const;
    // What a mining starbase adds to one civilization ability, by its resource's type.
    int32_t GetResourceAbilityBonus(int32_t abilityIndex) const;
    bool IsModuleRequirementMet(const classStarbaseModule* module) const;
    // Module kinds the owner could fit now (with requireMet, only those whose required module is in).
    int32_t CountBuildableModules(bool requireMet) const;

    // Appends the record's image (one length-prefixed chunk); answers the bytes after the length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads an image (the bytes after its length word) of a saved-game version; false when it is
    // cut short or claims more than it holds.
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);

    int32_t nModuleSlots = 0;
    int32_t nModuleCount = 0;
    int32_t nAvailableKinds = 0;
    // Kept for the image; nothing reads them.
    int32_t nKeptA = 0;
    int32_t nKeptB = 50;
    int32_t nShipID = -1;
    classResource* pResource = nullptr;
    CAscensionCrystal* pCrystal = nullptr;
    int32_t nType = kStarbaseMilitary;
    std::string strModelName;
    std::array<float, 3> vecAttack{};
    std::array<float, 3> vecDefense{};
    std::array<float, 3> vecAttackAssist{};
    std::array<float, 3> vecDefenseAssist{};
    std::array<int32_t, kStarbaseAbilityCount> anAbilityValues{};
    std::vector<int32_t> pModuleCounts;
    int32_t nOwner = -1;
    int32_t bAutoUpgrade = 0;
    std::vector<std::pair<int32_t, int32_t>> vecPairs;

private:
    void AddModuleVectors(const classStarbaseModule& module);
};
