// The ability summary of a starbase: one line per ability whose effective value is not zero (a
// mining starbase's Mining line always), sorted by ability key, "%s: %+ld" with the ability's
// text; the Mining line of a starbase on a galactic resource adds 5 and names the resource.
#pragma once

#include <string>

class classStarShip;

// Empty for a ship without a starbase record.
std::string DescribeStarbaseAbilities(const classStarShip* ship);
