// Ending an alliance between two civilizations.
#pragma once

#include <cstdint>

class classCivilization;

// When the civilization is allied (9) with the living civilization of the slot, both sides fall
// back to friendly (7); otherwise nothing changes. Whether the alliance ended.
bool BreakAlliance(classCivilization& civ, int32_t other);
