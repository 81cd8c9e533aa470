// The budget's split of spending between military, social and research production as the
// economic page's three sliders set it: the same balancing as the ship designer's emphasis
// groups (shares of the slider positions, then the moved slider's rule, then single points until
// the three add up to 100), over the civilization's stored shares.
#pragma once

#include <array>
#include <cstdint>

class classCivilization;

// Military, social, research, in that order.
enum SpendingShare : int32_t { kSpendingMilitary = 0, kSpendingSocial = 1, kSpendingResearch = 2 };

// The civilization's three shares, each held to 0..100 (a loaded value outside counts as its bound).
std::array<int32_t, 3> GetSpendingShares(const classCivilization& civ);
// Balances the shares after the slider `moved` went to its place: `positions` are the three
// sliders' raw positions (0..100), `locked` their lock boxes. A locked share keeps its stored
// value; when the positions add up to 0 the stored split stays. Every result lies in 0..100 and,
// unless every share that could move is locked or at its bound, the three add up to 100. The
// result is stored in the civilization and answered.
std::array<int32_t, 3> DistributeSpendingShares(classCivilization& civ, const std::array<int32_t, 3>& positions,
                                                const std::array<bool, 3>& locked, int32_t moved);
