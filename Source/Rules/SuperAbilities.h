// The races' super abilities: the index a race's "SuperAbility" value names. A civilization
// answers kSuperAbilityNone while a game runs with super abilities switched off.
#pragma once

#include <cstdint>

inline constexpr int32_t kSuperAbilityNone = -1;
inline constexpr int32_t kSuperAbilityDiplomat = 0;     // talks again sooner, helps its allies
inline constexpr int32_t kSuperAbilityDominator = 1;    // war brings it a squadron
inline constexpr int32_t kSuperAbilityOrganizer = 2;    // a war on it draws in its allies
inline constexpr int32_t kSuperAbilityWarrior = 3;      // its ships strike first
inline constexpr int32_t kSuperAbilityBreeders = 4;     // colonies grow faster at full approval
inline constexpr int32_t kSuperAbilityIsolationist = 5; // slows foreign ships in its territory
inline constexpr int32_t kSuperAbilityTrader = 6;       // older trade routes earn more
inline constexpr int32_t kSuperAbilityPatron = 7;       // helps its allies at war
inline constexpr int32_t kSuperAbilityHive = 8;         // industry improvements cost a quarter
inline constexpr int32_t kSuperAbilityAquatic = 9;      // settles toxic and water worlds
inline constexpr int32_t kSuperAbilityBioWeapons = 10;  // starts with germ warfare
inline constexpr int32_t kSuperAbilitySpy = 11;         // a spy and a higher espionage cap
