// Reading the player's own race files into the race list without losing a shipped race.
#pragma once

#include <cstdint>
#include <string>

// Reads the races of a race file the player made (or was given) into the race list, each
// replacing the race of its "Name" or else added. A race that carries a shipped race's internal
// name under a display name of its own would overwrite that other race: it is stored under its
// display name instead and joins the list as a race of its own (logged); when that name too is
// another shipped race's, or the race has no display name, it is not read. Answers the number of races stored.
int32_t LoadUserRaceFile(const std::string& path);
