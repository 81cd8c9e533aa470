// The screens' tint in one of the human player's colours, applied once a tint is pending.
#pragma once

#include <cstdint>

class classCivilization;
class classEditFieldWin;

// A civilization's interface colour: its race's own, else (also for none) the interface colour the
// player chose. The one place screens read it.
uint32_t InterfaceColourOf(const classCivilization* civ);

enum class PlayerColour : uint8_t {
    Interface, // the interface colour the player chose
    Race,      // the race's own colour
};

// When a tint is pending, builds the window and tints it in the player's colour, opaque; false (the
// window left as it is) when none is pending. The pending flag is the caller's to clear.
bool TintInPlayerColour(classEditFieldWin& window, PlayerColour colour = PlayerColour::Interface);
