// The automatic designer's weapon and defence emphasis, and the balancing of a group of three.
#include "Civs/ShipDesignFocus.h"

#include "Civs/Civilization.h"

#include <algorithm>

namespace {
constexpr size_t kWeaponFocusTriple = 2;
constexpr size_t kDefenceFocusTriple = 3;

int32_t FocusShare(uint32_t stored) {
    // The planning triples are unsigned; the unset value is -1 and anything above 100 is no share.
    return stored > 100u ? 0 : static_cast<int32_t>(stored);
}

std::array<int32_t, 3> ReadFocusGroup(const std::array<uint32_t, 3>& triple) {
    std::array<int32_t, 3> group{FocusShare(triple[0]), FocusShare(triple[1]), FocusShare(triple[2])};
    // FocusShare leaves no negative values, so a sum of 0 means that all three are 0. Other sums
    // are not corrected here: 30, 30, 30 comes back as it is.
    if (group[0] + group[1] + group[2] == 0) {
        group[0] = 100;
    }
    return group;
}

void WriteFocusGroup(std::array<uint32_t, 3>& triple, const std::array<int32_t, 3>& group) {
    for (size_t i = 0; i < 3; ++i) {
        triple[i] = static_cast<uint32_t>(std::clamp(group[i], 0, 100));
    }
}

int32_t FocusTotal(const std::array<int32_t, 3>& values) {
    return values[0] + values[1] + values[2];
}
} // namespace

ShipDesignFocus GetShipDesignFocus(const classCivilization& civ) {
    ShipDesignFocus focus;
    focus.weapons = ReadFocusGroup(civ.planningTriples[kWeaponFocusTriple]);
    focus.defences = ReadFocusGroup(civ.planningTriples[kDefenceFocusTriple]);
    return focus;
}

void SetShipDesignFocus(classCivilization& civ, const ShipDesignFocus& focus) {
    WriteFocusGroup(civ.planningTriples[kWeaponFocusTriple], focus.weapons);
    WriteFocusGroup(civ.planningTriples[kDefenceFocusTriple], focus.defences);
}

std::array<int32_t, 3> BalanceFocusGroup(const std::array<int32_t, 3>& stored, const std::array<int32_t, 3>& positions,
                                         const std::array<bool, 3>& locked, int32_t moved) {
    std::array<int32_t, 3> values{};
    std::array<int32_t, 3> held{};
    std::array<int32_t, 3> place{};
    for (size_t i = 0; i < 3; ++i) {
        held[i] = std::clamp(stored[i], 0, 100);
        place[i] = std::clamp(positions[i], 0, 100);
    }
    const int32_t sum = FocusTotal(place);
    if (sum > 0) {
        // A locked share keeps its stored value, though its position still counts in the sum.
        // Rounding can miss the total: positions 50, 50, 20 with no locks have the sum 120 and
        // give 42, 42, 17, which is 101, so the steps below have a point to remove.
        for (size_t i = 0; i < 3; ++i) {
            // round(position x 100 / sum), halves up.
            values[i] = locked[i] ? held[i] : (place[i] * 200 + sum) / (2 * sum);
        }
        if (FocusTotal(values) == 100) {
            return values;
        }
    } else {
        // With all sliders at 0 there is no proportion to take and the division would be by zero,
        // so the stored values are the starting point.
        values = held;
    }

    std::array<bool, 3> fixed = locked;
    if (moved >= 0 && moved < 3) {
        const auto m = static_cast<size_t>(moved);
        const size_t first = (m + 1) % 3;
        const size_t second = (m + 2) % 3;
        const int lockedOthers = (locked[first] ? 1 : 0) + (locked[second] ? 1 : 0);
        if (lockedOthers == 0) {
            // With both others free, the moved slider stands still and they absorb the difference.
            // In the example of 42, 42, 17 with slider 0 moved, value 1 gives up the point and the
            // result is 42, 41, 17.
            fixed[m] = true;
        } else if (lockedOthers == 1) {
            const size_t free = locked[first] ? second : first;
            const size_t other = locked[first] ? first : second;
            // The single free slider takes whatever remains. If the moved value is 80 and the
            // locked one 30, nothing remains, the free value becomes 0 and the total is 110; the
            // loop below then brings the moved value down to 70, provided it is not locked itself.
            values[free] = std::max(0, 100 - values[m] - values[other]);
        } else {
            // With both others locked, the moved slider has no freedom and gets exactly what they
            // leave, whatever its position was.
            values[m] = std::clamp(100 - values[first] - values[second], 0, 100);
        }
    }
    for (int32_t& value : values) {
        value = std::clamp(value, 0, 100);
    }

    // Single points in the order 0, 1, 2 until the total is 100; a pass that moves nothing ends it
    // (every value that may move is at its bound, or all are fixed).
    bool moving = true;
    while (moving && FocusTotal(values) > 100) {
        moving = false;
        // The total is tested before each single point as well as before each pass, so the loop
        // stops on 100 in the middle of a pass and does not overshoot.
        for (size_t i = 0; i < 3 && FocusTotal(values) > 100; ++i) {
            if (!fixed[i] && values[i] > 0) {
                --values[i];
                moving = true;
            }
        }
    }
    moving = true;
    while (moving && FocusTotal(values) < 100) {
        moving = false;
        for (size_t i = 0; i < 3 && FocusTotal(values) < 100; ++i) {
            if (!fixed[i] && values[i] < 100) {
                ++values[i];
                moving = true;
            }
        }
    }
    return values;
}
