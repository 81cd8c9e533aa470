// classStarbase::GetInfluenceRadius and classStarbase::GetRange, which the zone-of-control map reads.
#include "Ships/Starbase.h"

#include "Galaxy/Galaxy.h"
#include "Rules/StarbaseModule.h"

namespace {
constexpr float kStarbaseInfluence = 6.0f;
constexpr float kStarbaseBaseRange = 8.0f;
} // namespace

// A terror star projects nothing, a type other than culture gets the flat 6, and a culture base
// sums its fitted culture modules with 6 as the floor: values 2 and 3 give 6, values 4 and 5 give
// 9.
float classStarbase::GetInfluenceRadius() const {
    if (nType == kStarbaseTerrorStar) {
        return 0.0f;
    }
    if (nType != kStarbaseCulture) {
        return kStarbaseInfluence;
    }
    int32_t sum = 0;
    if (const classGalaxy* galaxy = GetGalaxy()) {
        for (QVLinkedList* node = galaxy->starbaseModules; node != nullptr; node = node->GetNext()) {
            const auto* module = static_cast<const classStarbaseModule*>(node);
            // The module's id indexes the counts, so its range is checked before the lookup; a
            // count above 0 adds the value once.
            const bool fitted = module->nID >= 0 && module->nID < static_cast<int32_t>(pModuleCounts.size()) &&
                                pModuleCounts[static_cast<size_t>(module->nID)] > 0;
            if (module->nModuleType == kStarbaseCulture && fitted) {
                sum += module->nAbilityValue;
            }
        }
    }
    return sum < kStarbaseInfluence ? kStarbaseInfluence : static_cast<float>(sum);
}

float classStarbase::GetRange() const {
    if (nType == kStarbaseTerrorStar) {
        return 0.0f;
    }
    // A range ability of 3 gives 11.
    return static_cast<float>(anAbilityValues[kStarbaseAbilityRange]) + kStarbaseBaseRange;
}
