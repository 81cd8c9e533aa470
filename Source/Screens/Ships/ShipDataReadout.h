// The ship data readout: a design's description followed by its hull size and one line per
// component, grouped as weapons, defences, engines and the rest. The ship details screen shows it
// for a ship or a design, the ship report for its ship.
#pragma once

#include <string>

class classShipTypes;

// Replaces text with the readout of the design (empty for no design).
void BuildShipDataReadout(const classShipTypes* design, std::string& text);
