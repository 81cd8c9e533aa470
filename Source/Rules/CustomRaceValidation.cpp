// Custom race validation against the base race.
#include "Rules/CustomRaceValidation.h"

#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/RaceConfig.h"
#include "Rules/RuleLookups.h"

#include <algorithm>
#include <string>
#include <vector>

// A value below zero makes ValidateCustomRace reject each race except a base configuration passed
// in as itself; zero still passes.
int32_t g_remainingCustomizationPoints = 0;

namespace {
constexpr int32_t kCustomRaceId = 12;
constexpr int32_t kSpeedAbility = 3;
constexpr int32_t kCustomTechBudget = 200;

// Adds up the cost of the race's levels and compares it with the base's points. A level equal to
// the base's is accepted even when it is not offered and then costs nothing, while a changed level
// must be offered or the race fails at once.
bool AbilitiesFit(const CPropertyBucket& race, const CPropertyBucket& base) {
    std::array<int32_t, kRaceAbilityCount> levels{};
    std::array<int32_t, kRaceAbilityCount> baseLevels{};
    ReadRaceAbilityLevels(race, levels);
    ReadRaceAbilityLevels(base, baseLevels);
    IRuleLookups& lookups = RuleLookups();
    int64_t total = 0;
    for (int32_t n = 0; n < kRaceAbilityCount; ++n) {
        int32_t value = levels[n];
        if (value == baseLevels[n]) {
            if (lookups.IsAbilityLevelOffered(n, value)) {
                total += lookups.GetAbilityLevelCost(n, value);
            }
            continue;
        }
        // Speed is stored as ten times its level.
        int32_t level = n == kSpeedAbility ? value / 10 : value;
        if (!lookups.IsAbilityLevelOffered(n, level)) {
            return false;
        }
        total += lookups.GetAbilityLevelCost(n, level);
    }
    // Signed numbers: options of negative cost make a total below zero fit, and negative points
    // let no total pass.
    const int64_t points = base.GetInt("CustomizationPoints", 10);
    // Spending exactly the allowance passes: with the default of 10 points, a total of 10 fits and
    // 11 does not.
    return points >= total;
}

// The values must be equal at each index. Missing keys read as 0, so an absent key matches an
// explicit 0.
bool InherentValuesMatch(const CPropertyBucket& race, const CPropertyBucket& base) {
    std::array<int32_t, kRaceAbilityCount> values{};
    std::array<int32_t, kRaceAbilityCount> baseValues{};
    ReadRaceInherentValues(race, values);
    ReadRaceInherentValues(base, baseValues);
    return values == baseValues;
}

// A race without "Tech" values passes whatever its base has.
bool StartingTechsFit(const CPropertyBucket& race, const CPropertyBucket& base, int32_t raceId) {
    std::vector<std::string> techs;
    if (race.GetAllValues("Tech", techs) == 0) {
        return true;
    }
    if (raceId != kCustomRaceId) {
        std::vector<std::string> baseTechs;
        base.GetAllValues("Tech", baseTechs);
        // Sorting both lists makes file order irrelevant, but duplicates still count: A, B matches
        // B, A and not A, A, B.
        std::sort(techs.begin(), techs.end());
        std::sort(baseTechs.begin(), baseTechs.end());
        return techs == baseTechs;
    }
    int64_t cost = 0;
    for (const std::string& name : techs) {
        TechnologyInfo info;
        if (RuleLookups().FindTechnology(name.c_str(), false, info)) {
            cost += info.cost;
            // The limit is inclusive, so techs costing 150 and 50 pass and one more point fails.
            if (cost > kCustomTechBudget) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

void ReadRaceAbilityLevels(const CPropertyBucket& race, std::array<int32_t, kRaceAbilityCount>& levels) {
    for (int32_t n = 0; n < kRaceAbilityCount; ++n) {
        levels[n] = race.GetInt(FormatText("Ability%lu", n), 0);
    }
}

void ReadRaceInherentValues(const CPropertyBucket& race, std::array<int32_t, kRaceAbilityCount>& values) {
    for (int32_t n = 0; n < kRaceAbilityCount; ++n) {
        values[n] = race.GetInt(GetAbilityKey(n), 0);
    }
}

int32_t ValidateCustomRace(const CPropertyBucket* race) {
    if (race == nullptr) {
        return 1;
    }
    int32_t raceId = race->GetInt("RaceID", kCustomRaceId);
    const CPropertyBucket* base = GetDefaultRaceConfig(raceId);
    // Compares addresses, not contents. It has to come before the points check, or negative
    // remaining points would reject the base itself.
    if (base == race) {
        return 0;
    }
    // The null test must precede the checks below, which dereference base.
    if (base == nullptr || g_remainingCustomizationPoints < 0) {
        return 1;
    }
    if (!AbilitiesFit(*race, *base) || !InherentValuesMatch(*race, *base) || !StartingTechsFit(*race, *base, raceId)) {
        return 1;
    }
    return 0;
}

int32_t ValidateCustomRaceByName(const char* name) {
    const CPropertyBucket* race = FindRaceConfigByName(name);
    return race ? ValidateCustomRace(race) : 1;
}
