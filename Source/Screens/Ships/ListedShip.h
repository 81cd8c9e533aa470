// Whether a ship a panel remembers is still one of the galaxy's ships: panels keep a plain pointer
// between refreshes, and a ship destroyed and freed in between must not be read through it.
#pragma once

class classStarShip;

// True when the ship is in the galaxy's ship list (compared by address, nothing read through it).
bool IsListedShip(const classStarShip* ship);
