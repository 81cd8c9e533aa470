// The colony record of a colonised planet, as far as the planet reads it: population, the share
// value, approval, the starport and the improvement bonus values. Production, build queues and
// the colony's rules grow on this class.
#pragma once

#include "Core/Limits.h"

#include <array>
#include <cstdint>

class classPlanet;

class classColony {
public:
    classColony() = default;
    virtual ~classColony() = default;

    int32_t GetAbilityBonus(int32_t index) const {
        return index >= 0 && index < kColonyBonusCount ? abilityBonus[index] : 0;
    }
    int32_t GetApproval() const { return approval; }
    bool HasStarport() const { return hasStarport != 0; }

    int32_t population = 0;
    // Read as a percentage by the planet's population share.
    int32_t shareValue = 0;
    int32_t planetId = -1;
    classPlanet* planet = nullptr;
    int32_t owner = -1;
    int32_t approval = 50;
    int32_t hasStarport = 0;
    std::array<int32_t, kColonyBonusCount> abilityBonus{};
};
