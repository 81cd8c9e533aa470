// The planet type's icon the planet screens show: the world's environment as a civilization lives
// with it.
#pragma once

#include <cstdint>

class classCivilization;
class classEditFieldWin;

// Shows the overlay picture of the planet type in the icon control, with its tooltip; an ordinary
// world has none and the icon is hidden.
void ShowPlanetTypeIcon(classEditFieldWin& screen, uint32_t icon, const classCivilization& civ, int32_t planetType);
