// What the rule-definition readers share: the race record's two lists of the 38 racial ability
// values, the case-insensitive order of the name-keyed registries, and a sampled text hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPropertyBucket;

constexpr int32_t kRacialAbilityCount = 38;

// The racial abilities' names by index.
const char* RacialAbilityName(int32_t index);
// Entry i is the record's integer "Ability<i>" (0 when absent); the list holds at least 38.
void ReadNumberedAbilities(const CPropertyBucket& bucket, std::vector<int32_t>& list);
// Entry i is the record's integer under the i-th ability name (0 when absent).
void ReadNamedAbilities(const CPropertyBucket& bucket, std::vector<int32_t>& list);
// Whether a sorts before b, comparing without regard to case.
bool CaseInsensitiveLess(std::string_view a, std::string_view b);
// A hash of every step-th character (step = length / 16 + 1) added to 0xDEADBEEF.
uint32_t HashSampledText(std::string_view text);
