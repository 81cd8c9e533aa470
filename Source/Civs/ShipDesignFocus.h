// The emphasis the player gives the automatic ship designer: shares of the three weapon classes
// (beam, missile, mass driver) and of the three defence classes (shield, point defence, armor),
// each group adding up to 100. The civilization keeps them in its planning triples 2 and 3.
#pragma once

#include <array>
#include <cstdint>

class classCivilization;

struct ShipDesignFocus {
    // Beam, missile, mass driver.
    std::array<int32_t, 3> weapons{100, 0, 0};
    // Shield, point defence, armor.
    std::array<int32_t, 3> defences{100, 0, 0};
};

// The civilization's values, each held to 0..100 (a stored value outside, such as the unset -1,
// counts as 0); a group adding up to 0 gets its first class at 100.
ShipDesignFocus GetShipDesignFocus(const classCivilization& civ);
// Writes both groups (held to 0..100) into the civilization.
void SetShipDesignFocus(classCivilization& civ, const ShipDesignFocus& focus);

// One group rebalanced after its slider `moved` (0..2) went to its position: `stored` are the values
// before the move, `positions` the three sliders (the moved one at its new place), `locked` the lock
// buttons. Shares of the positions, halves rounded up, when they add up to 100; otherwise the
// moved slider's rule, then single points taken or given in the order 0, 1, 2 on values that may
// move, until the total is 100 or nothing can move. Every value stays within 0..100.
std::array<int32_t, 3> BalanceFocusGroup(const std::array<int32_t, 3>& stored, const std::array<int32_t, 3>& positions,
                                         const std::array<bool, 3>& locked, int32_t moved);
