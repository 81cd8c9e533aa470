// The colony's figures: approval with its breakdown, growth and the population limit, tax
// revenue, industry and its split into social, military and research spending, the production
// on top of that spending, propaganda, maintenance, and the colony's turn update. Figures are
// single-precision floats truncated toward zero where they become whole numbers.
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/PlanetSurface.h"
#include "Rules/Tech.h"
#include "Planets/PlanetsShared.h"
#include "Rules/SuperAbilities.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <cmath>

namespace {
// Galaxy event switches the formulas read.
constexpr size_t kEventRecession = 0;
constexpr size_t kEventBoom = 1;
constexpr size_t kEventOmnicron = 7;
constexpr size_t kEventPopulationBoom = 12;
constexpr size_t kEventPlague = 14;
constexpr size_t kEventCorruption = 23;
constexpr size_t kEventSuperTourism = 25;
constexpr size_t kEventSomber = 28;
// Owner abilities the formulas read.
constexpr int32_t kAbilityPopulationGrowth = 5;
constexpr int32_t kAbilitySocialProduction = 6;
constexpr int32_t kAbilityMilitaryProduction = 7;
// Below this treasury nothing is produced.
constexpr int32_t kBankruptTreasury = -500;
// Mining base bonus kinds.
constexpr int32_t kMiningResearch = 1;
constexpr int32_t kMiningGrowth = 3;
constexpr int32_t kMiningIndustry = 4;
// The race whose worlds hold at most 20 people.
constexpr int32_t kRaceOfTwenty = 23;
constexpr uint32_t kMaxPopulationLimit = 100000;
constexpr uint32_t kMinimumPopulation = 5;
// Below this approval a colony counts as unhappy (the map's low-morale marker).
constexpr int32_t kLowApproval = 30;

// A null galaxy counts as every event being off, so the formulas can run before there is a galaxy.
bool EventOn(const classGalaxy* galaxy, size_t index) {
    return galaxy != nullptr && galaxy->eventState[index] != 0;
}

// The computer players' intelligence factor: pow(intelligence + 1, 1.1) / 100, halved below 20.
float IntelligenceFactor(const classCivilization* civ) {
    // Intelligence 99 gives 100^1.1 / 100, about 1.58. The halving makes a step at 20:
    // intelligence 20 gives about 0.28, while 19 gives about 0.27 / 2 = 0.13.
    float factor = std::pow(static_cast<float>(civ->intelligence + 1), 1.1f) / 100.0f;
    if (civ->intelligence < 20) {
        factor /= 2.0f;
    }
    return factor;
}

// A focus on this spending adds half the other spending's share and a fifth of the research share;
// a focus on the other halves it; a focus on research takes a quarter off.
float FocusedSpending(float base, int32_t own, int32_t otherShare, int32_t researchShare, int32_t focus) {
    // Both shares are divided as whole numbers before they are added: a base of 50 with another
    // share of 25 and a research share of 14 gives 50 + 12 + 2 = 64.
    if (focus == own) {
        return base + static_cast<float>(otherShare / 2) + static_cast<float>(researchShare / 5);
    }
    // The case of focus == own has already returned, so either value here means the focus lies on
    // the other spending.
    if (focus == kFocusMilitary || focus == kFocusSocial) {
        return base / 2.0f;
    }
    return focus == kFocusResearch ? base * 0.75f : base;
}

// The exponent applies to the whole rate, not just the part above a bracket's edge, so the
// approval penalty jumps at each edge: 29 percent costs about 30 points, 30 percent about 32, 80
// percent about 124 and 81 percent about 157.
float TaxExponent(int32_t rate) {
    if (rate < 30) {
        return 1.01f;
    }
    if (rate < 40) {
        return 1.02f;
    }
    if (rate < 50) {
        return 1.04f;
    }
    if (rate < 60) {
        return 1.07f;
    }
    if (rate < 70) {
        return 1.08f;
    }
    if (rate < 81) {
        return 1.1f;
    }
    return 1.15f;
}

// Used on the computer players' income percentage, with inclusive upper bounds. At 100 percent the
// early 1.02 multiplies revenue by about 1.10, the final 1.16 by about 2.09.
float TaxTurnExponent(int32_t turn) {
    if (turn <= 32) {
        return 1.02f;
    }
    if (turn <= 62) {
        return 1.04f;
    }
    if (turn <= 102) {
        return 1.05f;
    }
    if (turn <= 202) {
        return 1.08f;
    }
    if (turn <= 452) {
        return 1.12f;
    }
    if (turn <= 752) {
        return 1.14f;
    }
    return 1.16f;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Approval and growth

int32_t classColony::CalcApproval(ApprovalBreakdown* breakdown) {
    ApprovalBreakdown parts;
    // The planet pointer is filled in on demand from the stored id. It is tested again below
    // because the lookup may leave it null; in that case approval keeps its old value and 0 is
    // returned, which the clamped result can never be.
    if (planet == nullptr) {
        SetPlanet(planetId);
    }
    classCivilization* civ = GetOwnerCivilization();
    if (planet == nullptr || civ == nullptr) {
        if (breakdown != nullptr) {
            *breakdown = parts;
        }
        return 0;
    }
    const classGalaxy* galaxy = GetGalaxy();
    // Crowding costs 1 point at 1000 people, about 25 at 10000, and reaches the cap of 90 near
    // 25000. Headroom therefore never falls below 10, and the percentage bonuses below are taken
    // from it, so they shrink as the colony fills.
    const float q = std::min(std::pow(static_cast<float>(population) / 1000.0f, 1.4f), 90.0f);
    const float headroom = 100.0f - q;
    parts.population = q;
    parts.taxes = std::pow(static_cast<float>(civ->taxRate), TaxExponent(civ->taxRate));
    if (EventOn(galaxy, kEventSuperTourism)) {
        parts.taxes *= 1.25f;
    }
    parts.nicePlanet = planet->GetEffectiveQuality() > 10 ? 10.0f : 0.0f;
    // The percentage yields points of headroom: a bonus of 20 with a headroom of 80 adds 16.
    parts.buildings = (static_cast<float>(abilityBonuses[kBonusMorale]) / 100.0f + 1.0f) * headroom - headroom;
    parts.planetBonus =
        (static_cast<float>(planet->GetBonus(kPlanetBonusMorale)) / 100.0f + 1.0f) * headroom - headroom;
    parts.debt = std::pow(static_cast<float>(civ->debtTurns), 0.6f) * 1.5f;
    int32_t morale = civ->GetAbilityBonus(kAbilityMorale);
    if (EventOn(galaxy, kEventSomber)) {
        morale = static_cast<int32_t>(static_cast<float>(morale) / 1.5f);
    }
    // A negative ability is treated as none; it does not lower approval.
    morale = std::max(morale, 0);
    parts.ability = std::min(headroom * static_cast<float>(morale) / 100.0f, 100.0f);
    // The population penalty is already inside headroom, so parts.population is left out here;
    // subtracting it would count it twice.
    float sum =
        parts.planetBonus + parts.ability + headroom + parts.buildings - parts.debt + parts.nicePlanet - parts.taxes;
    if (CPlanetSurface* surface = GetGeneratedSurface()) {
        if (IPlanetImprovement* police = surface->FindImprovement("SecretPoliceCenter", kImprovementBuilt)) {
            const float zero = 0.0f;
            const float boost = police->GetFloat("F_AbilityFactor", &zero) * 100.0f;
            parts.buildings += boost;
            // The sum was totalled before this building was looked up, so the boost has to go into
            // both the breakdown and the sum. A factor of 0.15 is worth 15 points.
            sum += boost;
        }
    }
    auto result = static_cast<int32_t>(sum);
    if (result < 100) {
        if (propagandaPercent != 0) {
            // Uses the revenue stored by the last CalcTaxRevenue, which ProcessTurn runs after
            // approval, so a turn works with the previous figure. Revenue 400 at 25 percent spends
            // 100 and gains 10 points.
            result += static_cast<int32_t>(std::sqrt(static_cast<float>(taxRevenue * propagandaPercent / 100)));
        }
        if (result < 100) {
            // The request is the square of the shortfall, limited by approvalBoostCap. At 95 the
            // request is 25; with a cap of 10 the boost is 10 and costs 4 with propaganda running
            // or 12 without. The overshoot to 105 is cut by the final clamp.
            const int32_t request = static_cast<int32_t>(static_cast<float>(100 - result) * (100 - result));
            const int32_t boost = std::min(request, approvalBoostCap);
            boostCost = static_cast<int32_t>(static_cast<float>(boost) * (propagandaPercent != 0 ? 0.4f : 1.2f));
            result += boost;
        }
    }
    // Added after the paid boost, so a festival does not reduce what the boost requests or costs.
    if (IsLawInForce(galaxy, kLawFestival)) {
        const int32_t festival = GetLawValue(galaxy, kLawFestival);
        result += festival;
        parts.misc = static_cast<float>(festival);
    }
    // The stored value is what CalcGrowth reads, so approval has to be calculated before growth.
    approval = std::clamp(result, 1, 100);
    if (breakdown != nullptr) {
        *breakdown = parts;
    }
    return approval;
}

// Not a plain read: each call recalculates approval and rewrites the stored field, and may rewrite
// boostCost as well.
int32_t classColony::GetApproval() {
    return CalcApproval(nullptr);
}

// Works from the stored approval, in bands: below 20 a tenth of the people leave, from 20 to 40
// there is no natural growth, and above 40 growth is a percentage that rises with quality,
// approval and government. The result is a change in people, not a new total, and the caller
// applies the floor and the limit.
int32_t classColony::CalcGrowth() {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr || planet == nullptr) {
        return 0;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const int32_t f = approval;
    const int32_t g = planet->GetEffectiveQuality();
    const auto p = static_cast<int32_t>(population);
    const int32_t miningGrowth = GetMiningBaseBonus(kMiningGrowth, true);
    float b = 0.0f;
    if (f > 40) {
        // Quality 15, approval 79 and government 1 give (4 * 50 * 2)^0.25, about 4.5 percent. The
        // fourth root flattens gains in any one factor.
        b = std::pow(std::sqrt(static_cast<float>(g + 1)) * static_cast<float>((f - 29) * (civ->government + 1)),
                     0.25f);
    }
    // These bonuses raise the growth percentage itself: 4 percent with bonuses of 25 becomes 5.
    // The ability, building and mining bonuses are applied again to the head count further down;
    // the planet's own bonus counts only here.
    const float k =
        static_cast<float>(civ->GetAbilityBonus(kAbilityPopulationGrowth) + abilityBonuses[kBonusPopulationGrowth] +
                           planet->GetBonus(kPlanetBonusGrowth) + miningGrowth) /
        100.0f;
    if (b != 0.0f) {
        b += b * k;
    }
    int32_t change = 0;
    if (f < 20) {
        change = static_cast<int32_t>(-0.1f * static_cast<float>(p));
    } else {
        change = static_cast<int32_t>((b + 100.0f) * static_cast<float>(p) / 100.0f) - p;
        if (change > 0) {
            if (EventOn(galaxy, kEventPopulationBoom)) {
                change *= 2;
            }
            // Quality sets a ceiling on growth: quality 9 gives 20 * 10^3 = 20000 people, above
            // which a growing colony stops at once. The cast widens the whole product to 64 bits.
            // A shrinking colony never reaches this test.
            const int64_t room = 20 * static_cast<int64_t>(g + 1) * (g + 1) * (g + 1);
            if (room < p) {
                return 0;
            }
        }
        if (f > 40) {
            // Adds 0 to 2 people at random, so two calls on the same state can return different
            // figures.
            change += RuntimeRand() % 3;
        }
        // The cap comes before the multipliers, so the final change can exceed it: 75 with bonuses
        // of 20 becomes 90, then 180 at full approval, or 720 for the breeders.
        change = std::min(change, 75);
        change =
            static_cast<int32_t>(static_cast<float>(change) *
                                 (1.0f + static_cast<float>(civ->GetAbilityBonus(kAbilityPopulationGrowth) +
                                                            abilityBonuses[kBonusPopulationGrowth] + miningGrowth) /
                                             100.0f));
        if (f == 100) {
            change *= civ->GetSuperAbility() == kSuperAbilityBreeders ? 8 : 2;
        } else if (f > 75) {
            change = static_cast<int32_t>(static_cast<float>(change) * 1.25f);
        }
    }
    // The loss is 5 percent of the whole population and adds to the other changes, so a colony
    // below 20 approval loses about 15 percent. If the technology cannot be found, the owner
    // counts as uncured.
    if (EventOn(galaxy, kEventPlague)) {
        const classTech* cure = galaxy->FindTech("Plague Cure", true);
        if (cure == nullptr || !civ->HasTech(cure->id)) {
            change = static_cast<int32_t>(static_cast<float>(change) - static_cast<float>(p) * 0.05f);
        }
    }
    return change;
}

uint32_t classColony::GetPopulationLimit() const {
    const classCivilization* civ = GetOwnerCivilization();
    if (civ != nullptr && civ->raceID == kRaceOfTwenty) {
        return 20;
    }
    // Negative food must become zero before the unsigned cast, or it would turn into a huge limit.
    // Food 12 feeds 12000 people, and 100 or more reaches the maximum. A result of 0 does not cap
    // the population in ProcessTurn.
    const int32_t food = std::max(GetFoodSupply(), 0);
    return std::min(static_cast<uint32_t>(food) * 1000u, kMaxPopulationLimit);
}

// The second bonus is a percentage on the first: 10 food with 25 percent gives 12.5, truncated to
// 12.
int32_t classColony::GetFoodSupply() const {
    return static_cast<int32_t>(static_cast<float>(abilityBonuses[kBonusFood]) *
                                (static_cast<float>(abilityBonuses[kBonusFoodProduction]) / 100.0f + 1.0f));
}

// ---------------------------------------------------------------------------------------------
// Tax and industry

int32_t classColony::CalcTaxRevenue() {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        taxRevenue = 0;
        return 0;
    }
    const classGalaxy* galaxy = GetGalaxy();
    // The rate's part is truncated before use: 50 percent gives 33.8, taken as 33. With the square
    // root below, 10000 people then yield a base of 33, and four times the people only double it.
    const float e = std::trunc(std::pow(static_cast<float>(civ->taxRate), 0.9f));
    const int32_t ability = civ->GetAbilityBonus(kAbilityEconomics);
    // An ability of zero or less counts as 1, so at least one percent is added below.
    const float c = ability > 0 ? static_cast<float>(ability) : 1.0f;
    const float econ = static_cast<float>(std::max(abilityBonuses[kBonusEconomic], 0) + 100);
    float x = std::sqrt(static_cast<float>(population)) * e / 100.0f;
    x = econ * x / 100.0f;
    x += x * static_cast<float>(planet ? planet->GetBonus(kPlanetBonusEconomy) : 0) / 100.0f;
    x += x * c / 100.0f;
    static constexpr float kGovernment[] = {1.0f, 1.1f, 1.2f, 1.4f};
    // The range check guards the table index; a government outside 0 to 3 keeps a factor of 1.
    if (civ->government >= 0 && civ->government <= 3) {
        x *= kGovernment[civ->government];
    }
    x = (10.0f * static_cast<float>(civ->bonusLevels[2]) + 100.0f) * x / 100.0f;
    if (IsLawInForce(galaxy, kLawCommerceCapital) && GetLawValue(galaxy, kLawCommerceCapital) == colonyId) {
        x *= 3.0f;
    }
    if (EventOn(galaxy, kEventBoom)) {
        x *= 2.0f;
    }
    if (EventOn(galaxy, kEventRecession)) {
        x *= 0.75f;
    }
    const int32_t turn = galaxy ? galaxy->turn : 0;
    // Human players get help on low settings and none from 50 up. With no galaxy the difficulty
    // reads as 0, which gives the largest bonus.
    if (IsHumanPlayer(owner)) {
        const int32_t difficulty = galaxy ? galaxy->setupLevel : 0;
        if (difficulty < 30) {
            x *= 1.3f;
        } else if (difficulty < 40) {
            x *= 1.2f;
        } else if (difficulty < 50) {
            x *= 1.1f;
        }
    } else {
        // For computer players d is a percentage of normal income. From intelligence 120 it gains
        // a point every 50 turns. Values below 80 are raised by 20, so 79 counts as 99 while 80
        // stays 80.
        int32_t d = civ->financialResources + (civ->intelligence >= 120 ? turn / 50 : 0);
        if (d < 80) {
            d += 20;
        }
        // In the first ten turns the percentage is applied twice, here and below: at 90 revenue is
        // multiplied by 0.9 and then by about 0.985.
        if (turn <= 10) {
            x = std::pow(static_cast<float>(d), 1.0f) * x / 100.0f;
        }
        x = std::pow(static_cast<float>(d), TaxTurnExponent(turn)) * x / 100.0f;
    }
    // A rich treasury dampens large incomes more than small ones: 100 falls to about 79.
    if (civ->treasury > 20000) {
        x = std::pow(x, 0.95f);
    }
    // The penalty begins past 15 planets and grows slowly: 16 planets divide by 1, 25 by about
    // 1.12.
    if (civ->planetCount > 15) {
        x = x / std::pow(static_cast<float>(civ->planetCount - 15), 0.05f);
    }
    if (EventOn(galaxy, kEventCorruption)) {
        x /= 1.15f;
    }
    taxRevenue = static_cast<int32_t>(x);
    return taxRevenue;
}

// Fills the industry field from which the military and social shares and spendings are taken, so
// it has to run before them. Industry 40 with a manufacture bonus of 25 starts at 50, before the
// spending rate and the planet's habitability scale it.
int32_t classColony::CalcIndustry() {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        industry = 0;
        return 0;
    }
    const float a = static_cast<float>(std::max(abilityBonuses[kBonusIndustry], 0));
    const float m = static_cast<float>(std::max(abilityBonuses[kBonusManufacture], 0));
    float d = a * (m / 100.0f + 1.0f);
    if (IsDavudiVizuzidPrison()) {
        d *= 2.0f;
    }
    if (!IsHumanPlayer(owner)) {
        d = IntelligenceFactor(civ) * d;
    }
    // Added after the intelligence factor, so mining output is not scaled by it, but the spending
    // rate and habitability below still apply.
    d += static_cast<float>(GetMiningBaseBonus(kMiningIndustry, true));
    d = static_cast<float>(civ->spendingRate) / 100.0f * d;
    if (civ->treasury < kBankruptTreasury || planet == nullptr) {
        d = 0.0f;
    } else {
        d *= civ->GetHabitabilityBonus(planet->GetType());
    }
    industry = static_cast<int32_t>(d);
    return industry;
}

int32_t classColony::GetMilitaryShare() const {
    const classCivilization* civ = GetOwnerCivilization();
    return civ ? static_cast<int32_t>(static_cast<float>(industry) * static_cast<float>(civ->militaryShare) / 100.0f)
               : 0;
}

int32_t classColony::GetSocialShare() const {
    const classCivilization* civ = GetOwnerCivilization();
    return civ ? static_cast<int32_t>(static_cast<float>(industry) * static_cast<float>(civ->socialShare) / 100.0f) : 0;
}

// Research draws on the research buildings and not on industry. With a spending rate of 80, a
// share of 50 and a research bonus of 60 this is 24. The focus and intelligence adjustments are
// left to CalcResearchSpending.
int32_t classColony::GetResearchShareAmount() const {
    const classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        return 0;
    }
    const float research = static_cast<float>(std::max(abilityBonuses[kBonusResearch], 0));
    return static_cast<int32_t>(static_cast<float>(civ->spendingRate) *
                                (static_cast<float>(civ->researchShare) / 100.0f * research) / 100.0f);
}

// ---------------------------------------------------------------------------------------------
// Spending

int32_t classColony::CalcSocialSpending(int32_t full) {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        socialSpending = 0;
        return 0;
    }
    // A nonzero full asks what the colony would spend if all its industry went here.
    float base = static_cast<float>(industry) * (full ? 1.0f : static_cast<float>(civ->socialShare) / 100.0f);
    base = FocusedSpending(base, kFocusSocial, GetMilitaryShare(), GetResearchShareAmount(), focus);
    // With nothing under construction the money is not spent here but parked in socialCarry, from
    // which CalcMilitarySpending takes it. In the other case the carry is cleared so that the same
    // money is not spent twice.
    if (GetConstructionName().empty() && full == 0) {
        socialCarry = civ->treasury < kBankruptTreasury ? 0 : static_cast<int32_t>(base);
        socialSpending = 0;
        return socialSpending;
    }
    socialCarry = 0;
    socialSpending = static_cast<int32_t>(base);
    return socialSpending;
}

int32_t classColony::CalcMilitarySpending(int32_t full) {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        militarySpending = 0;
        return 0;
    }
    const float share = full ? 1.0f : static_cast<float>(civ->militaryShare) / 100.0f;
    float base = static_cast<float>(industry) * share;
    base = FocusedSpending(base, kFocusMilitary, GetSocialShare(), GetResearchShareAmount(), focus);
    // The factor is applied before the social carry joins, so carried money is not multiplied.
    if (IPlanetImprovement* slaves = civ->FindOwnImprovementNamed("ArtificialSlaveCenter")) {
        const float zero = 0.0f;
        base *= 1.0f + slaves->GetFloat("F_AbilityFactor", &zero);
    }
    // The carry is whatever the last CalcSocialSpending left. RecalcAll refreshes it first;
    // ProcessTurn runs military before social and so uses the carry from an earlier calculation.
    if (GetConstructionName().empty() && share != 0.0f) {
        base += static_cast<float>(socialCarry);
    }
    // A ship is under way only with both a starport and a chosen design. Otherwise the amount goes
    // to militaryCarry; militarySpending holds it in either case.
    const bool building = hasStarport != 0 && shipDesignName[0] != '\0';
    if (!building && full == 0) {
        militaryBuildSpending = 0;
        militaryCarry = static_cast<int32_t>(base);
    } else {
        militaryCarry = 0;
        militaryBuildSpending = static_cast<int32_t>(base);
    }
    militarySpending = static_cast<int32_t>(base);
    return militarySpending;
}

int32_t classColony::CalcResearchSpending(int32_t full) {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        researchSpending = 0;
        return 0;
    }
    // This does not start from industry, so the intelligence factor, the spending rate and the
    // bankruptcy test have to be applied again here.
    float base = static_cast<float>(std::max(abilityBonuses[kBonusResearch], 0)) *
                 (full ? 1.0f : static_cast<float>(civ->researchShare) / 100.0f);
    if (focus == kFocusMilitary || focus == kFocusSocial) {
        base *= 0.75f;
    } else if (focus == kFocusResearch) {
        base += static_cast<float>(GetMilitaryShare() / 5) + static_cast<float>(GetSocialShare() / 5);
    }
    if (!IsHumanPlayer(owner)) {
        base *= IntelligenceFactor(civ);
    }
    base *= static_cast<float>(civ->spendingRate) / 100.0f;
    if (civ->treasury < kBankruptTreasury) {
        base = 0.0f;
    }
    researchSpending = static_cast<int32_t>(base);
    return researchSpending;
}

// ---------------------------------------------------------------------------------------------
// Production on top of the spending

int32_t classColony::GetProductionBonusTotal() const {
    int32_t planetPart = 0;
    if (planet != nullptr) {
        planetPart = planet->GetBonus(kPlanetBonusProduction) + (planet->GetProductionFlag() ? 10 : 0);
    }
    // An amount of 100 makes the starbase assistance come back as a percentage, so it can be added
    // to the other two.
    return planetPart + abilityBonuses[kBonusManufacture] + CalcStarbaseAssist(100);
}

// The production added on top of a spending d: the planet's production bonus (+10 with its
// production flag) and the owner's ability as percentages of d, plus the starbases' assistance;
// never negative, doubled for a strong computer player.
int32_t classColony::ProductionOnTop(float d, int32_t ability) const {
    // The owner is used without a null test, so callers must rule out a colony without one first.
    // Spending 80 with a planet bonus of 15, the production flag, an ability of 10 and starbases
    // worth 5 gives 20 + 8 + 4 = 32.
    const classCivilization* civ = GetOwnerCivilization();
    const float planetBonus =
        planet ? static_cast<float>(planet->GetBonus(kPlanetBonusProduction) + (planet->GetProductionFlag() ? 10 : 0))
               : 0.0f;
    float r = planetBonus * d / 100.0f + static_cast<float>(civ->GetAbilityBonus(ability)) * d / 100.0f +
              static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(d)));
    r = std::max(r, 0.0f);
    if (!IsHumanPlayer(owner) && civ->intelligence > 95) {
        r *= 2.0f;
    }
    return static_cast<int32_t>(r);
}

// Returns only the addition, not the spending itself. It also reruns CalcSocialSpending, so
// socialSpending and socialCarry are refreshed as a side effect.
int32_t classColony::CalcSocialProduction(int32_t full, int32_t withCarry) {
    if (GetOwnerCivilization() == nullptr) {
        return 0;
    }
    float d = static_cast<float>(CalcSocialSpending(full));
    if (full == 0 && withCarry != 0) {
        d += static_cast<float>(socialCarry);
    }
    return ProductionOnTop(d, kAbilitySocialProduction);
}

int32_t classColony::CalcMilitaryProduction(int32_t full, int32_t withCarry) {
    if (GetOwnerCivilization() == nullptr) {
        return 0;
    }
    float s = static_cast<float>(CalcMilitarySpending(full));
    if (full == 0 && withCarry != 0) {
        s += static_cast<float>(militaryCarry);
    }
    // Money carried over from social spending earns no military bonus: 70 with a carry of 20
    // counts as 50. If the spending is smaller than the carry it is left whole, which keeps d from
    // going negative.
    const float d = s >= static_cast<float>(socialCarry) ? s - static_cast<float>(socialCarry) : s;
    return ProductionOnTop(d, kAbilityMilitaryProduction);
}

// Returns the research gained on top of researchSpending. With full at zero it reads the stored
// spending, so CalcResearchSpending must have run for the figure to be current. Spending 100 with
// a colony bonus of 25 percent and an ability of 25 totals 150, giving 50, plus the one point
// added below.
int32_t classColony::CalcResearch(int32_t full, int32_t withExtra) {
    classCivilization* civ = GetOwnerCivilization();
    if (civ == nullptr) {
        return 0;
    }
    const classGalaxy* galaxy = GetGalaxy();
    float b = 0.0f;
    if (full != 0) {
        b = static_cast<float>(CalcResearchSpending(full));
    } else {
        b = static_cast<float>(researchSpending + (withExtra ? researchExtra : 0));
    }
    float h = (planet ? static_cast<float>(planet->GetBonus(kPlanetBonusResearch)) / 100.0f : 0.0f) +
              static_cast<float>(abilityBonuses[kBonusResearchPercent]) / 100.0f;
    if (planet != nullptr && planet->GetResearchFlag()) {
        h += 0.1f;
    }
    // The test for -1 keeps an empty research slot from being passed on as a technology id.
    const float extra =
        !IsHumanPlayer(owner) && civ->currentResearch != -1 && civ->IsResearchAdvantage(civ->currentResearch) ? 0.1f
                                                                                                              : 0.0f;
    const float total = (extra + static_cast<float>(civ->GetAbilityBonus(kAbilityResearch)) / 100.0f +
                         static_cast<float>(GetMiningBaseBonus(kMiningResearch, true)) / 100.0f + h + 1.0f) *
                            b +
                        static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(b)));
    auto t = static_cast<int32_t>(total - static_cast<float>(researchSpending));
    // A small bonus would vanish in truncation: spending 5 with 10 percent adds 0.5, which becomes
    // 0; this point makes it 1.
    if (h > 0.0f && researchSpending != 0) {
        t += 1;
    }
    if (EventOn(galaxy, kEventOmnicron)) {
        t += researchSpending;
    }
    // Scales only the addition, and applies to human owners as well: intelligence 100 gives
    // 1.5^1.2, about 1.63.
    if (civ->intelligence > 80) {
        t = static_cast<int32_t>(static_cast<float>(t) *
                                 std::pow(static_cast<float>(civ->intelligence) * 1.2f / 80.0f, 1.2f));
    }
    return std::max(t, 0);
}

// ---------------------------------------------------------------------------------------------
// Propaganda, maintenance and the whole recalculation

int32_t classColony::CalcPropagandaCost() const {
    // The size is a whole-number division, so cost rises in steps of 20 people. For 1980 people at
    // 50 percent the size is 100 and the cost 2.6 + 1, truncated to 3. At zero percent both terms
    // vanish.
    const float size = static_cast<float>(population / 20 + 1);
    return static_cast<int32_t>(std::pow(size, 0.3f) * std::pow(static_cast<float>(propagandaPercent), 1.07f) / 100.0f +
                                (propagandaPercent > 0 ? 1.0f : 0.0f));
}

int32_t classColony::GetPropagandaSpending() const {
    // The same whole amount whose square root CalcApproval adds to approval.
    return propagandaPercent != 0 ? taxRevenue * propagandaPercent / 100 : 0;
}

int32_t classColony::CalcImprovementMaintenance() const {
    int32_t total = 0;
    if (CPlanetSurface* surface = GetGeneratedSurface()) {
        std::vector<IPlanetImprovement*> built;
        surface->GetBuiltImprovements(built, true);
        for (IPlanetImprovement* improvement : built) {
            total += improvement->GetMaintenance();
        }
    }
    // A planet of zero quality costs a flat 5 more, even when it has no buildings.
    if (planet != nullptr && planet->GetEffectiveQuality() == 0) {
        total += 5;
    }
    return total;
}

int32_t classColony::RecalcAll() {
    // Industry comes next because the spendings read it, and social comes before military so that
    // socialCarry is current. The production calls are made for the fields they store; their
    // results are dropped.
    expenses = CalcPropagandaCost() + CalcImprovementMaintenance();
    CalcIndustry();
    CalcResearch(0, 0);
    CalcSocialProduction(0, 0);
    CalcMilitaryProduction(0, 0);
    // Idle social money is counted once: CalcSocialSpending returns 0 when nothing is being built,
    // and the carry is already part of militarySpending.
    expenses += militarySpending + CalcResearchSpending(0) + CalcSocialSpending(0);
    return expenses;
}

void classColony::ProcessTurn() {
    classCivilization* civ = GetOwnerCivilization();
    CPlanetSurface* surface = GetSurface();
    // A computer player's colony switches this on once, when it has both kinds of free tile;
    // nothing here switches it off again.
    if (civ != nullptr && !IsHumanPlayer(owner) && autoEnhance == 0 && surface != nullptr &&
        surface->CountFreeEnhanceableTiles() > 0 && surface->CountFreeUsableTiles() > 0) {
        autoEnhance = 1;
        civ->techsChanged = 1;
    }
    CalcIndustry();
    turnApproval = CalcApproval(nullptr);
    const int32_t change = CalcGrowth();
    // The sum is done in signed 64 bits because population is unsigned and the change may be
    // negative; a large loss would otherwise wrap round.
    int64_t next = static_cast<int64_t>(population) + change;
    next = std::max<int64_t>(next, kMinimumPopulation);
    const uint32_t limit = GetPopulationLimit();
    // A limit of 0 leaves the population uncapped instead of emptying the colony.
    if (limit != 0 && next > limit) {
        next = limit;
    }
    population = static_cast<uint32_t>(next);

    militaryBuildSpending = CalcMilitarySpending(0);
    const int32_t military = CalcMilitaryProduction(0, 0);
    if (shipDesignName[0] != '\0') {
        // CalcMilitaryProduction has just rerun the spending, which sets either the carry or the
        // build spending to zero, so for an owned colony the money enters the ship once.
        shipProgress += militaryCarry + militaryBuildSpending + military;
    }
    // Must precede CalcResearch, which reads the stored spending when full is zero.
    CalcResearchSpending(0);
    const int32_t research = CalcResearch(0, 0);
    if (civ != nullptr) {
        civ->ApplyResearchPoints(researchSpending + research);
        // The technology receives spending and bonus together; this running count takes the bonus
        // alone.
        civ->researchPoints += research;
    }
    CalcSocialSpending(0);
    const int32_t social = CalcSocialProduction(0, 0);
    AdvanceImprovementConstruction(socialSpending + social);
    researchTotal += researchSpending;
    // Runs after growth, so it taxes the new population, and its result feeds the propaganda part
    // of the next approval calculation.
    CalcTaxRevenue();
    turnFlag = 0;
    if (civ != nullptr) {
        civ->UpdateSummaryPlanets(colonyId, 0);
    }
    remarkDirty = 1;
    // Display flag 0 says whether the colony's approval is low now (the map marks such a planet,
    // whose people leave once approval falls below 20), flag 1 what the map was last told: a
    // change refreshes the planet's markers.
    if (planet != nullptr) {
        planet->SetDisplayFlag(0, turnApproval < kLowApproval ? 1 : 0);
    }
    if (planet != nullptr &&
        ((planet->GetDisplayFlag(0) != 0) != (planet->GetDisplayFlag(1) != 0) || planet->GetBuildChanged())) {
        // Cleared once handled, so the same change does not refresh the markers again next turn.
        planet->SetBuildChanged(0);
        planet->SetDisplayFlag(1, planet->GetDisplayFlag(0));
        planet->NotifyInfoChanged();
    }
}

// ---------------------------------------------------------------------------------------------
// What neighbouring objects add

int32_t classColony::GetMiningBaseBonus(int32_t kind, bool scaled) const {
    const classGalaxy* galaxy = GetGalaxy();
    if (planet == nullptr || galaxy == nullptr) {
        return 0;
    }
    int32_t sum = 0;
    for (const CAsteroidFieldMiningBase* base : galaxy->miningBases) {
        if (base != nullptr) {
            // Ownership is not tested here; what a base gives this planet is left to the base.
            sum += base->GetBonusForPlanet(planet, kind, scaled ? 1 : 0);
        }
    }
    return sum;
}

int32_t classColony::CalcStarbaseAssist(int32_t amount) const {
    const classCivilization* civ = GetOwnerCivilization();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (civ == nullptr || mapper == nullptr || planet == nullptr) {
        return 0;
    }
    // The economic starbases reaching the planet: the owner's own, and its allies' while the
    // council lets allied starbases assist.
    const bool allies = IsLawInForce(kLawAlliedStarbases);
    // The assists are added first and applied once: bases worth 10 and 15 on an amount of 80 give
    // 80 * 25 / 100 = 20, with a single truncation.
    uint32_t sum = 0;
    for (const classStarShip* base : mapper->GetStarbases()) {
        const classStarbase* record = base->GetStarbase();
        // The null test has to come first, since the later conditions read the record. A base
        // exactly at its range still reaches the planet.
        if (record == nullptr || base->IsDestroyed() || record->nType != kStarbaseEconomic ||
            static_cast<float>(base->GetDistanceTo(planet, kMetricChebyshev)) > record->GetRange()) {
            continue;
        }
        const int32_t other = base->GetOwner();
        if (other == owner || (allies && civ->GetRelation(other) >= kRelationAllied)) {
            sum += static_cast<uint32_t>(std::max(record->GetProductionAssist(), 0));
        }
    }
    // Worked in unsigned integers; a negative amount has nothing to assist.
    return static_cast<int32_t>(static_cast<uint32_t>(std::max(amount, 0)) * sum / 100u);
}
