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

    // --- the colony's own rules the galaxy calls, built with the colonies
    void Reset();
    void SetOwner(int32_t owner);
    void AddPopulation(int32_t amount);
    void SetPopulation(uint32_t value);
    void SetPlanet(int32_t planetId);
    void NoteOwnershipChange(int32_t turn, int32_t kind, int32_t previousOwner);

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

    // --- economy (the formulas the owner's treasury sums)
    // Tax revenue per turn, cached in taxRevenue.
    int32_t CalcTaxRevenue();
    // Industrial output per turn, cached in industry.
    int32_t CalcIndustry();
    // Spending per turn of each kind (full: the whole industry instead of the owner's share).
    int32_t CalcSocialSpending(int32_t full);
    int32_t CalcMilitarySpending(int32_t full);
    int32_t CalcResearchSpending(int32_t full);
    // Production added on top of the spending.
    int32_t CalcSocialProduction(int32_t full, int32_t withCarry);
    int32_t CalcMilitaryProduction(int32_t full, int32_t withCarry);
    int32_t CalcResearch(int32_t full, int32_t withExtra);
    // amount x the summed assistance of the owner's economic starbases in range / 100.
    int32_t CalcStarbaseAssist(int32_t amount);
    int32_t CalcPropagandaCost();
    int32_t CalcImprovementMaintenance();
    // Recomputes every figure; answers the expenses.
    int32_t RecalcAll();

    int32_t taxRevenue = 0;
    int32_t expenses = 0;
    int32_t colonyId = -1;
    int32_t industry = 0;
    int32_t researchTotal = 0;
    char shipDesignName[40]{};
    int32_t turnApproval = 50;
    int32_t militaryBuildSpending = 0;
    int32_t militarySpending = 0;
    int32_t socialSpending = 0;
    int32_t researchSpending = 0;
    int32_t militaryCarry = 0;
    int32_t socialCarry = 0;
    int32_t researchExtra = 0;
    int32_t propagandaPercent = 0;
    // Production focus: 0 none, 1 military, 2 social, 3 research.
    int32_t focus = 0;
};
