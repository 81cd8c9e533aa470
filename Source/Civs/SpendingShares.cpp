// The economic page's distribution of spending shares.
#include "Civs/SpendingShares.h"

#include "Civs/Civilization.h"
#include "Civs/ShipDesignFocus.h"

#include <algorithm>

std::array<int32_t, 3> GetSpendingShares(const classCivilization& civ) {
    // The order here must match the SpendingShare values, which index the balanced result when it
    // is written back.
    return {std::clamp(civ.militaryShare, 0, 100), std::clamp(civ.socialShare, 0, 100),
            std::clamp(civ.researchShare, 0, 100)};
}

std::array<int32_t, 3> DistributeSpendingShares(classCivilization& civ, const std::array<int32_t, 3>& positions,
                                                const std::array<bool, 3>& locked, int32_t moved) {
    // The stored shares are read before the three assignments replace them, because locked sliders
    // keep these old values and an all-zero set of positions falls back on them.
    const std::array<int32_t, 3> shares = BalanceFocusGroup(GetSpendingShares(civ), positions, locked, moved);
    civ.militaryShare = shares[kSpendingMilitary];
    civ.socialShare = shares[kSpendingSocial];
    civ.researchShare = shares[kSpendingResearch];
    return shares;
}
