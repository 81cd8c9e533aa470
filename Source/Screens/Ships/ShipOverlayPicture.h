// The large picture of a ship's role overlay, which the ship screens and the upgrade screen show.
#pragma once

#include <string>

// The 48-pixel picture of a ship's role overlay ("Overlays\Scout_16.png" gives
// "Gfx\Overlays\Scout_48.png"); empty (no picture) for a name too short to carry a size.
std::string ShipOverlay48Picture(const std::string& overlay);
