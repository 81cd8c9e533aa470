// A civilization's own colour: the race colour its race data gives ("RaceColor"), which the maps,
// the minimap's territories and markers, and the standings bar draw it in. Always opaque.
#pragma once

#include "Civs/Civilization.h"

#include <cstdint>

inline uint32_t GetCivilizationColor(const classCivilization& civ) {
    return civ.raceColor | 0xFF000000u;
}
