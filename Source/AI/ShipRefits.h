// The refits a civilization's pass over its obsolete ships decides on, in ship-list order, with
// the treasury lowered by each one as the pass goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class classCivilization;
class classShipTypes;
class classStarShip;

namespace ai {

struct ShipRefit {
    classStarShip* ship = nullptr;
    classShipTypes* design = nullptr;
    int32_t price = 0;
    // "<design>X <year - 2227>".
    std::string newName;
};

// The Dividez form also takes ships in orbit, asks for own territory, a stronger design and a
// price scaled by the planning effort.
std::vector<ShipRefit> PlanObsoleteShipRefits(classCivilization& civ, bool dividez);

} // namespace ai
