// The colours of the ship screens: a civilization's race interface colour, or the interface colour
// where the race names none.
#pragma once

#include <cstdint>

class classCivilization;
class classEditFieldWin;

// The interface colour too for no civilization.
uint32_t ShipScreenColour(const classCivilization* civ);
// Tints the window in the player's colour; without a player civilization the window keeps its tint.
void TintShipScreen(classEditFieldWin& window);
