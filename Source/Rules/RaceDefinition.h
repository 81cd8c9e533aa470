// How a race configuration becomes a civilization's race, the default looks of races that have
// no configuration, and how a scenario file shapes a freshly created game.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CPropertyBucket;
class CScenario;
class ICivilizationRules;

// Copies the race configuration into the civilization; false (nothing changed) for null.
// A new game also sets up the tech tree, researches the starting technologies and grants the
// race's super ability.
bool ApplyRaceDefinition(ICivilizationRules& civ, const CPropertyBucket* race, bool newGame);

// Applies the scenario (the given object, or one read from the file) to the new game: rules,
// relations, galaxy-wide modifiers, starting funds, starting and restricted technologies. The
// galaxy keeps the scenario and takes over the caller's hold on a given one; the kill of the game
// gives the hold back through the rules link.
int32_t ApplyScenarioToGalaxy(const char* path, CScenario* scenario);

// Race ids by race name: the races of the base rules, filled at the galaxy module's start-up.
std::map<std::string, int32_t>& RaceNameTable();

// Defaults by race id 0-35 for a civilization that has no race configuration.
struct DefaultRaceLook {
    uint32_t raceColor;
    uint32_t shadowColor;
    uint32_t undefendedStarColor;
    uint32_t defendedStarColor;
    uint32_t sectorColor;
    uint32_t baseColor;
    uint32_t trimColor;
    uint32_t engineColor;
    int32_t moduleStyle;
};
// Null for an id outside 0-35.
const DefaultRaceLook* GetDefaultRaceLook(int32_t raceId);
// Applies the default look (colours, module style, ship style) of the civilization's race id.
void ApplyDefaultRaceLook(ICivilizationRules& civ);
