// The colony and planet details screens are panels of the main game screen (modes 9 and 10): they
// open and close through its panel modes while a game is in progress, and on their own otherwise
// (a screen shown without the main screen, as in the tests).
#pragma once

#include <cstdint>

// Switches the main screen to the panel mode; false when there is no main screen in play to switch.
bool SwitchMainPanel(int32_t mode);
