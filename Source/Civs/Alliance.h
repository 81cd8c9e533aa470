// Ending an alliance between two civilizations.
#pragma once

#include <cstdint>

class classCivilization;

// When the civilization is allied (9) with the living civilization of the slot, both sides fall
// back to friendly (7); otherwise nothing changes. Whether the alliance ended.
bool BreakAlliance(classCivilization& civ, int32_t other);
// Both sides of an alliance between the two set back to the relation after an alliance; false
// when they are not allied.
bool EndAllianceBetween(classCivilization& civ, classCivilization& ally);
