// The ability summary of a starbase.
#include "Screens/Ships/StarbaseAbilityText.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Resource.h"
#include "Rules/ResourceType.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// The ability keys by ability kind, as the starbase module rules name them.
constexpr std::array<const char*, kStarbaseAbilityCount> kStarbaseAbilityKeys = {
    "RepairAssist",   "AttackAssist",    "DefenseAssist",   "SpeedAssist",   "SlowEnemies", "ProductionAssist",
    "Trade",          "Culture",         "Mining",          "StarbaseRange", "TerrorStar",  "ShipDocking",
    "StarbaseAttack", "StarbaseDefense", "StarbaseSensors", "RepairQV"};
// A starbase on a resource mines this much more.
constexpr int32_t kResourceMiningBonus = 5;
} // namespace

std::string DescribeStarbaseAbilities(const classStarShip* ship) {
    const classStarbase* record = ship != nullptr ? ship->GetStarbase() : nullptr;
    if (record == nullptr) {
        return {};
    }
    std::vector<std::pair<const char*, std::string>> lines;
    for (int32_t code = 0; code < kStarbaseAbilityCount; ++code) {
        const char* key = kStarbaseAbilityKeys[static_cast<size_t>(code)];
        int32_t value = record->GetModuleAbilityValue(code);
        const bool mining = code == kStarbaseAbilityMining && record->nType == kStarbaseMining;
        if (value == 0 && !mining) {
            continue;
        }
        if (mining && record->pResource != nullptr) {
            value += kResourceMiningBonus;
            const classResourceType* type = record->pResource->GetResourceType();
            lines.emplace_back(key, FormatText("%s (%s): %+ld\n", GameString("StarbaseAbilities", key),
                                               type != nullptr ? type->title.c_str() : "", value));
        } else {
            lines.emplace_back(key, FormatText("%s: %+ld\n", GameString("StarbaseAbilities", key), value));
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first, b.first) < 0; });
    std::string text;
    for (const auto& line : lines) {
        text += line.second;
    }
    return text;
}
