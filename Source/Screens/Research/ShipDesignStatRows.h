// The statistics rows the shipyard and the ship design screen show for a design: hit points, cost,
// maintenance, speed, range and sensors, each labelled, with its unit.
#pragma once

#include <string>
#include <vector>

class classShipTypes;

std::vector<std::string> ShipDesignStatRows(const classShipTypes& design);
