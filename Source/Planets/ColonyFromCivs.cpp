// classColony: the economy formulas the civilization's treasury sums (tax, industry, spending,
// production, propaganda, maintenance, RecalcAll) (borrowed for the civilizations).
#include "Planets/Colony.h"

#include "Civs/Civilization.h"
#include "Civs/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"

#include <algorithm>
#include <cmath>

namespace {

// The colony's improvement bonus entries.
constexpr int32_t kManufactureBonus = 0;
constexpr int32_t kEconomicBonus = 2;
constexpr int32_t kResearchBonus = 6;
// These two entries are base amounts of output, while the bonus entries above are applied as
// percentages.
constexpr int32_t kIndustry = 8;
constexpr int32_t kResearch = 9;
// The planet's bonus values: tax revenue, production and research.
constexpr int32_t kPlanetTaxBonus = 1;
constexpr int32_t kPlanetProductionBonus = 4;
constexpr int32_t kPlanetResearchBonus = 8;
// Galaxy event switches: corruption and the Omnicron find.
constexpr int32_t kEventCorruption = 23;
constexpr int32_t kEventOmnicron = 7;
constexpr int32_t kPrisonLaw = 20;
constexpr int32_t kTripleTaxLaw = 13;
// The test is strictly below: at exactly -500 a colony still works, while at -501 its industry,
// research spending and social carry drop to 0.
constexpr int32_t kBrokeTreasury = -500;

// Null for an owner slot outside 0 to kMaxCivs - 1, which is how an unowned colony reaches the
// zero results of the formulas below.
classCivilization* OwnerOf(const classColony& colony) {
    return colony.owner >= 0 && colony.owner < kMaxCivs ? CivilizationOfSlot(colony.owner) : nullptr;
}

// The answer follows g_currentPlayer and not a property of the civilization, so it changes if the
// current player does.
bool IsComputer(const classCivilization& owner) {
    return owner.slotIndex != g_currentPlayer;
}

// Without a galaxy no event counts as active. The index must lie within eventState.
bool EventActive(int32_t index) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && galaxy->eventState[static_cast<size_t>(index)] != 0;
}

// A computer player's output grows with its intelligence (halved below 20).
float IntelligenceFactor(const classCivilization& owner) {
    // At intelligence 99 this is 100^1.1 / 100, about 1.58. At 19 it is 20^1.1 / 100, about 0.27,
    // which the halving brings to about 0.13.
    float factor = std::pow(static_cast<float>(owner.intelligence + 1), 1.1f) / 100.0f;
    return owner.intelligence < 20 ? factor / 2.0f : factor;
}

} // namespace

// Starts from the square root of the population times the tax rate, then applies bonuses, the
// computer player's scaling and the reductions one after another. Each step works on the amount so
// far and some are powers, so moving a step changes the result.
int32_t classColony::CalcTaxRevenue() {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        taxRevenue = 0;
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    // Only the whole part of the power is kept: a tax rate of 50 gives 33.8, so 33.
    const float e = static_cast<float>(static_cast<int32_t>(std::pow(static_cast<float>(owner->taxRate), 0.9f)));
    int32_t c = owner->GetAbilityBonus(kAbilityEconomics);
    // Never less than 1, so the ability step below adds at least 1 percent.
    c = c > 0 ? c : 1;
    const float econ = static_cast<float>(std::max(abilityBonus[kEconomicBonus], 0) + 100);
    // With population 10000 and tax rate 50 this is 100 * 33 / 100 = 33. An economic bonus of 20
    // then makes it 120 * 33 / 100 = 39.6.
    float x = std::sqrt(static_cast<float>(static_cast<uint32_t>(population))) * e / 100.0f;
    x = econ * x / 100.0f;
    const float planetBonus = planet ? static_cast<float>(planet->GetBonus(kPlanetTaxBonus)) : 0.0f;
    x += x * planetBonus / 100.0f;
    x += x * static_cast<float>(c) / 100.0f;
    // Indexed by the government number. Numbers outside 1 to 3 leave the amount as it is, so entry
    // 0 is only a placeholder for the indexing.
    static constexpr float kGovernmentFactor[4] = {1.0f, 1.1f, 1.2f, 1.4f};
    if (owner->government >= 1 && owner->government <= 3) {
        x *= kGovernmentFactor[owner->government];
    }
    x = static_cast<float>(10 * owner->bonusLevels[2] + 100) * x / 100.0f;
    if (const UpLawRecord* law = CouncilLawInForce(kTripleTaxLaw); law != nullptr && LawValue(*law) == colonyId) {
        x *= 3.0f;
    }
    if (IsComputer(*owner)) {
        const int32_t turn = galaxy ? galaxy->turn : 0;
        // d acts as a percentage on a computer player's revenue. From intelligence 120 it gains a
        // point for every 50 turns, and a total below 80 is lifted by 20, so 70 becomes 90 while
        // 80 stays 80.
        int32_t d = owner->financialResources + (owner->intelligence >= 120 ? turn / 50 : 0);
        d += d < 80 ? 20 : 0;
        const float df = static_cast<float>(d);
        // Up to turn 10 this comes on top of the step with q below, so the percentage is felt
        // twice.
        if (turn <= 10) {
            x = std::pow(df, 1.0f) * x / 100.0f;
        }
        // The exponent climbs with the turn, so the same d yields more later on: for d = 100 the
        // factor is about 1.10 at turn 20 and about 2.09 after turn 752.
        const float q = turn <= 32    ? 1.02f
                        : turn <= 62  ? 1.04f
                        : turn <= 102 ? 1.05f
                        : turn <= 202 ? 1.08f
                        : turn <= 452 ? 1.12f
                        : turn <= 752 ? 1.14f
                                      : 1.16f;
        x = std::pow(df, q) * x / 100.0f;
    }
    // A rich treasury dampens the yield, and large yields more than small ones: 1000 falls to
    // about 708.
    if (owner->treasury > 20000) {
        x = std::pow(x, 0.95f);
    }
    if (owner->planetCount > 15) {
        // At 16 planets the divisor is 1^0.05 = 1, so the reduction first shows at 17, where it is
        // about 1.035.
        x = x / std::pow(static_cast<float>(owner->planetCount - 15), 0.05f);
    }
    if (EventActive(kEventCorruption)) {
        x = x / 1.15f;
    }
    taxRevenue = static_cast<int32_t>(x);
    return taxRevenue;
}

// The result is kept in industry, which the military and social spending read, so this has to run
// before them. For the current player, base 20 with a manufacturing bonus of 50 gives 30, and a
// spending rate of 80 leaves 24 before the habitability factor.
int32_t classColony::CalcIndustry() {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr || planet == nullptr) {
        industry = 0;
        return 0;
    }
    // Negative entries count as 0, so penalties cannot push the output below nothing.
    const float a = static_cast<float>(std::max(abilityBonus[kIndustry], 0));
    const float m = static_cast<float>(std::max(abilityBonus[kManufactureBonus], 0));
    float d = a * (m / 100.0f + 1.0f);
    if (const UpLawRecord* law = CouncilLawInForce(kPrisonLaw); law != nullptr && LawValue(*law) == planetId) {
        d *= 2.0f;
    }
    if (IsComputer(*owner)) {
        d = IntelligenceFactor(*owner) * d;
    }
    d = static_cast<float>(owner->spendingRate) / 100.0f * d;
    if (owner->treasury < kBrokeTreasury) {
        d = 0.0f;
    }
    d *= owner->GetHabitabilityBonus(planet->GetType());
    industry = static_cast<int32_t>(d);
    return industry;
}

namespace {

struct ShareAmounts {
    int32_t military;
    int32_t social;
    int32_t research;
};

// Splits the output by the owner's shares before any focus is applied. industry already holds the
// spending rate from CalcIndustry, whereas research comes straight from the colony's entry and so
// has the rate applied here.
ShareAmounts Shares(const classColony& colony, const classCivilization& owner) {
    const float research = static_cast<float>(std::max(colony.abilityBonus[kResearch], 0));
    return {static_cast<int32_t>(static_cast<float>(colony.industry) * owner.militaryShare / 100.0f),
            static_cast<int32_t>(static_cast<float>(colony.industry) * owner.socialShare / 100.0f),
            static_cast<int32_t>(static_cast<float>(owner.spendingRate) *
                                 (static_cast<float>(owner.researchShare) / 100.0f * research) / 100.0f)};
}

} // namespace

// A nonzero full takes the whole industry as the base instead of the social share. The focus
// favours military spending at 1, social at 2 and research at 3, and the other kinds of spending
// are cut.
int32_t classColony::CalcSocialSpending(int32_t full) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return socialSpending = 0;
    }
    const ShareAmounts shares = Shares(*this, *owner);
    float base = static_cast<float>(industry) * (full ? 1.0f : static_cast<float>(owner->socialShare) / 100.0f);
    if (focus == 1) {
        base /= 2.0f;
    } else if (focus == 2) {
        // The favoured kind gains half of the other industry share and a fifth of research:
        // military 30 and research 20 add 15 + 4 = 19.
        base += static_cast<float>(shares.military / 2 + shares.research / 5);
    } else if (focus == 3) {
        base *= 0.75f;
    }
    // The surface builds nothing yet, so social spending waits in the carry.
    if (full == 0) {
        // The call returns 0 while the amount goes to socialCarry, where CalcMilitarySpending
        // picks it up.
        socialCarry = owner->treasury < kBrokeTreasury ? 0 : static_cast<int32_t>(base);
        return socialSpending = 0;
    }
    socialCarry = 0;
    return socialSpending = static_cast<int32_t>(base);
}

// Reads the socialCarry that CalcSocialSpending writes, so the result depends on when that method
// last ran and with which full.
int32_t classColony::CalcMilitarySpending(int32_t full) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return militarySpending = 0;
    }
    const ShareAmounts shares = Shares(*this, *owner);
    const float factor = full ? 1.0f : static_cast<float>(owner->militaryShare) / 100.0f;
    float base = static_cast<float>(industry) * factor;
    if (focus == 1) {
        base += static_cast<float>(shares.social / 2 + shares.research / 5);
    } else if (focus == 2) {
        base /= 2.0f;
    } else if (focus == 3) {
        base *= 0.75f;
    }
    // A military share of 0 keeps the social carry out of the military budget too, unless full is
    // set.
    if (factor != 0.0f) {
        base += static_cast<float>(socialCarry);
    }
    // Building needs both a starport and a chosen design. Without them the amount is stored in
    // militaryCarry instead of militaryBuildSpending, but it is still returned as spending.
    const bool building = hasStarport != 0 && shipDesignName[0] != '\0';
    if (!building && full == 0) {
        militaryBuildSpending = 0;
        militaryCarry = static_cast<int32_t>(base);
    } else {
        militaryCarry = 0;
        militaryBuildSpending = static_cast<int32_t>(base);
    }
    return militarySpending = static_cast<int32_t>(base);
}

// The base is the colony's research entry and not industry, so the intelligence factor, spending
// rate and treasury limit that CalcIndustry applies to industry are applied here separately.
int32_t classColony::CalcResearchSpending(int32_t full) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return researchSpending = 0;
    }
    const ShareAmounts shares = Shares(*this, *owner);
    float base = static_cast<float>(std::max(abilityBonus[kResearch], 0)) *
                 (full ? 1.0f : static_cast<float>(owner->researchShare) / 100.0f);
    // Focus on military or social work costs research a quarter, while focus 3 adds a fifth of
    // each of their shares.
    if (focus == 1 || focus == 2) {
        base *= 0.75f;
    } else if (focus == 3) {
        base += static_cast<float>(shares.military / 5 + shares.social / 5);
    }
    if (IsComputer(*owner)) {
        base *= IntelligenceFactor(*owner);
    }
    base *= static_cast<float>(owner->spendingRate) / 100.0f;
    if (owner->treasury < kBrokeTreasury) {
        base = 0.0f;
    }
    return researchSpending = static_cast<int32_t>(base);
}

// Returns only what the bonuses add on top of the spending, not the total. Spending of 100 with a
// planet bonus of 10 and an ability bonus of 5 gives 15.
int32_t classColony::CalcSocialProduction(int32_t full, int32_t withCarry) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return 0;
    }
    float d = static_cast<float>(CalcSocialSpending(full) + (full == 0 && withCarry != 0 ? socialCarry : 0));
    const float production = planet ? static_cast<float>(planet->GetBonus(kPlanetProductionBonus)) : 0.0f;
    float r = production * d / 100.0f + static_cast<float>(owner->GetAbilityBonus(6)) * d / 100.0f +
              static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(d)));
    r = std::max(r, 0.0f);
    if (IsComputer(*owner) && owner->intelligence > 95) {
        r *= 2.0f;
    }
    return static_cast<int32_t>(r);
}

int32_t classColony::CalcMilitaryProduction(int32_t full, int32_t withCarry) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return 0;
    }
    const int32_t s = CalcMilitarySpending(full) + (full == 0 && withCarry != 0 ? militaryCarry : 0);
    // Takes out the social carry that CalcMilitarySpending mixed in, so the bonuses work on the
    // rest: 50 with a carry of 20 leaves 30. A sum smaller than the carry is kept whole, which
    // avoids a negative base.
    const float d = static_cast<float>(s >= socialCarry ? s - socialCarry : s);
    const float production = planet ? static_cast<float>(planet->GetBonus(kPlanetProductionBonus)) : 0.0f;
    float r = d * static_cast<float>(owner->GetAbilityBonus(7)) / 100.0f +
              static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(d))) + production * d / 100.0f;
    r = std::max(r, 0.0f);
    if (IsComputer(*owner) && owner->intelligence > 95) {
        r *= 2.0f;
    }
    return static_cast<int32_t>(r);
}

// Returns the research gained beyond researchSpending. With full at 0 it uses the stored
// researchSpending, so CalcResearchSpending must have run before. With full set it runs that
// method itself and overwrites the stored value.
int32_t classColony::CalcResearch(int32_t full, int32_t withExtra) {
    classCivilization* owner = OwnerOf(*this);
    if (owner == nullptr) {
        return 0;
    }
    const float b =
        static_cast<float>(full ? CalcResearchSpending(full) : researchSpending + (withExtra != 0 ? researchExtra : 0));
    const float planetResearch = planet ? static_cast<float>(planet->GetBonus(kPlanetResearchBonus)) : 0.0f;
    const float h = planetResearch / 100.0f + static_cast<float>(abilityBonus[kResearchBonus]) / 100.0f;
    const float extra = IsComputer(*owner) && owner->IsResearchAdvantage(owner->currentResearch) ? 0.1f : 0.0f;
    const float total = (extra + static_cast<float>(owner->GetAbilityBonus(kAbilityResearch)) / 100.0f + h + 1.0f) * b +
                        static_cast<float>(CalcStarbaseAssist(static_cast<int32_t>(b)));
    // Spending of 100 with a planet bonus of 25 and no other bonus gives 125 - 100 = 25, and the
    // line below adds 1 to make 26.
    int32_t t = static_cast<int32_t>(total - static_cast<float>(researchSpending));
    t += h > 0.0f && researchSpending != 0 ? 1 : 0;
    if (EventActive(kEventOmnicron)) {
        t += researchSpending;
    }
    // Applies to the current player as well as to computer players. At intelligence 100 the factor
    // is 1.5^1.2, about 1.63.
    if (owner->intelligence > 80) {
        t = static_cast<int32_t>(static_cast<float>(t) *
                                 std::pow(static_cast<float>(owner->intelligence) * 1.2f / 80.0f, 1.2f));
    }
    return std::max(t, 0);
}

int32_t classColony::CalcStarbaseAssist(int32_t) {
    // Economic starbases in range assist the colony; ships carry no starbase record yet.
    return 0;
}

// The population is divided in whole numbers and raised by 1, so the base is at least 1. At 0
// percent both terms vanish and the cost is 0, while a positive percentage costs at least 1.
int32_t classColony::CalcPropagandaCost() {
    const float people = static_cast<float>(static_cast<uint32_t>(population) / 20u + 1u);
    const float percent = static_cast<float>(propagandaPercent);
    return static_cast<int32_t>(std::pow(people, 0.3f) * std::pow(percent, 1.07f) / 100.0f +
                                (propagandaPercent > 0 ? 1.0f : 0.0f));
}

int32_t classColony::CalcImprovementMaintenance() {
    // The built improvements' maintenance is summed from the surface; a planet of class 0 costs 5.
    return planet != nullptr && planet->GetEffectiveQuality() == 0 ? 5 : 0;
}

// Industry is refreshed first because the spending methods read it. The results of the production
// calls are dropped, but those calls also refresh the stored spending and carry fields.
int32_t classColony::RecalcAll() {
    int32_t total = CalcPropagandaCost() + CalcImprovementMaintenance();
    CalcIndustry();
    CalcResearch(0, 0);
    CalcSocialProduction(0, 0);
    CalcMilitaryProduction(0, 0);
    // militarySpending was stored by the CalcMilitaryProduction call above. CalcSocialSpending(0)
    // adds 0 here, since its amount sits in socialCarry, which military spending has taken in
    // unless the military share is 0.
    total += militarySpending + CalcResearchSpending(0) + CalcSocialSpending(0);
    expenses = total;
    return total;
}
