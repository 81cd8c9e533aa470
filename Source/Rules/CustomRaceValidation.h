// Checks that a custom race buys no more than the base race it derives from allows: offered
// ability levels within the base's customization points, the base's inherent values, and the
// base's starting technologies (or, for a fully custom race, at most 200 research points of them).
#pragma once

#include "Rules/CivilizationRules.h"

#include <array>
#include <cstdint>

class CPropertyBucket;

// The points still free in the race being edited; the custom race screen keeps it current.
extern int32_t g_remainingCustomizationPoints;

// 0 valid, 1 invalid.
int32_t ValidateCustomRace(const CPropertyBucket* race);
int32_t ValidateCustomRaceByName(const char* name);

// The assigned values "Ability0".."Ability37" and the inherent values named by the ability keys.
void ReadRaceAbilityLevels(const CPropertyBucket& race, std::array<int32_t, kRaceAbilityCount>& levels);
void ReadRaceInherentValues(const CPropertyBucket& race, std::array<int32_t, kRaceAbilityCount>& values);
