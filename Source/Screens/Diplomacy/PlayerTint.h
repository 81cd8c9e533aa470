// The diplomacy pages' tint: the player's interface colour, applied once a tint is pending.
#pragma once

class classEditFieldWin;

// When a tint is pending, builds the window and tints it in the player's interface colour, opaque;
// false (the window left as it is) when none is pending. The pending flag is the caller's to clear.
bool TintInPlayerColour(classEditFieldWin& window);
