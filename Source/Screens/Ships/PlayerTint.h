// The ship screens' tint in the player's colour (a civilization's colour is InterfaceColourOf).
#pragma once

class classEditFieldWin;

// Tints the window in the player's colour; without a player civilization the window keeps its tint.
void TintShipScreen(classEditFieldWin& window);
