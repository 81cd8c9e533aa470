// A civilization, as far as the galaxy's lookups read it: its slot and race, whether it is still
// in the game, its name hash and intelligence, and what it knows of the others. The economy,
// research, diplomacy and planning grow on this class.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>
#include <string>

// Race categories ("CivType").
constexpr int32_t kCivTypeMajor = 4;
constexpr int32_t kCivTypeMinor = 5;

class classCivilization {
public:
    explicit classCivilization(int32_t raceId = -1) : raceId(raceId) {}
    virtual ~classCivilization() = default;

    // Relation level 0-10 toward a slot: 1 war, 5 itself, 9 allied, 0 not met or a slot outside the table.
    int32_t GetRelation(int32_t slot) const { return slot >= 0 && slot < kMaxCivs ? relations[slot] : 0; }
    // Intelligence level 0-4 held on slots 0-13 and 23; 0 for the others.
    int32_t GetEspionageLevel(int32_t slot) const {
        return (slot >= 0 && slot <= 13) || slot == 23 ? espionageLevels[slot] : 0;
    }
    // The civilization's effective ability value.
    int32_t GetAbilityBonus(int32_t index) const { return index >= 0 && index < kAbilityCount ? abilities[index] : 0; }
    bool IsDead() const { return dead != 0; }

    int32_t raceId;
    int32_t slot = -1;
    int32_t civType = kCivTypeMajor;
    int32_t dead = 0;
    std::string name;
    uint32_t nameHash = 0;
    int32_t intelligence = 0;
    std::array<int32_t, kMaxCivs> relations{};
    std::array<int32_t, kMaxCivs> espionageLevels{};
    std::array<int32_t, kAbilityCount> abilities{};
};
