// The pending tint of the design screens that build their layout in Create (the design screen, the
// shipyard, the ship upgrade screen).
#pragma once

class classEditFieldWin;

// A pending tint: the screen is built first, then tinted in the interface colour.
void ApplyResearchScreenTint(classEditFieldWin& screen);
