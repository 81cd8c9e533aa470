// The ability summary of a starbase (classGalaxy::BuildStarbaseAbilityText): one line per ability
// whose effective value is not zero (a mining starbase's Mining line always), sorted by ability
// name, "%s: %+ld" with the ability's text; the Mining line of a starbase on a galactic resource
// adds 5 and names what the resource's kind feeds.
#pragma once

#include <string>

class classStarShip;

// Empty for a ship without a starbase record.
std::string DescribeStarbaseAbilities(const classStarShip* ship);
