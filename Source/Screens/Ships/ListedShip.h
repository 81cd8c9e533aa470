// Whether a ship a panel remembers is still one of the galaxy's ships: panels keep a plain pointer
// and the ship's id between refreshes, and a ship destroyed and freed in between must not be read
// through it (nor taken for a new ship that happens to be made at the same address).
#pragma once

#include <cstdint>

class classStarShip;

// True when the galaxy's ship of that id is the ship remembered (the pointer is compared only,
// nothing is read through it).
bool IsListedShip(const classStarShip* ship, int32_t id);
