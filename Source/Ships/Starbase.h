// The starbase record a starbase ship carries: its type, the module kinds fitted and the sums the
// modules give. The record's rules (fitting, upgrades, images) grow on this class.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAscensionCrystal;
class classResource;

// Starbase types.
constexpr int32_t kStarbaseCulture = 2;
constexpr int32_t kStarbaseMining = 3;
constexpr int32_t kStarbaseTerrorStar = 4;
constexpr int32_t kStarbaseAscension = 5;
// Ability codes of starbase modules read by the map.
constexpr int32_t kStarbaseAbilityRange = 9;

class classStarbase {
public:
    // The reach of its zone-of-control influence: for a culture starbase the summed values of its
    // fitted culture modules, at least 6; 0 for a terror star; 6 for every other type.
    float GetInfluenceRadius() const;
    // 0 for a terror star; else the range modules' value + 8.
    float GetRange() const;

    int32_t nModuleSlots = 0;
    int32_t nModuleCount = 0;
    int32_t nAvailableKinds = 0;
    int32_t reservedA = 0;
    int32_t reservedB = 50;
    int32_t nShipID = -1;
    classResource* pResource = nullptr;
    CAscensionCrystal* pCrystal = nullptr;
    int32_t nType = 0;
    std::string strModelName;
    std::array<float, 3> vecAttack{};
    std::array<float, 3> vecDefense{};
    std::array<float, 3> vecAttackAssist{};
    std::array<float, 3> vecDefenseAssist{};
    std::array<int32_t, 16> anAbilityValues{};
    std::vector<int32_t> pModuleCounts;
    int32_t nOwner = -1;
    int32_t bAutoUpgrade = 0;
};
