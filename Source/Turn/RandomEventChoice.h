// The data-driven random event answered by the player: the amounts drawn for its three answers and
// the effects of the chosen one (money, an ability, a planet value, population, the alignment score)
// with its entry in the story history. The event popup shows the amounts and calls the effects.
#pragma once

#include <cstdint>
#include <functional>

class classGalaxy;
class classPlanet;
class classRandomEvent;

enum RandomEventChoice : int32_t {
    kEventChoiceGood = 0,
    kEventChoiceNeutral = 1,
    kEventChoiceEvil = 2,
};

// The three amounts of an event: the good one is never positive, the evil one never negative.
struct RandomEventAmounts {
    int32_t good = 0;
    int32_t neutral = 0;
    int32_t evil = 0;
};

// The alignment shift of one answer is kept within this many points either way.
constexpr int32_t kEventShiftLimit = 10;
// Story entries of an answered event with and without a planet.
constexpr int32_t kStoryRandomEvent = 9;
constexpr int32_t kStoryRandomEventOnPlanet = 10;

// Draws the amounts; draw gives a non-negative number (the interface's own stream in the game, so
// the game's streams are not touched by what the player sees).
RandomEventAmounts DrawRandomEventAmounts(const classRandomEvent& event, const std::function<int32_t()>& draw);

// Applies one answer (0 good, 1 neutral, 2 evil) for the planet's owner, or for the human player
// without a planet. Planet values (attributes 1-10) need a planet: without one they change nothing.
// The alignment shift applied (after the limit); 0 for an answer outside 0-2.
int32_t ApplyRandomEventChoice(classGalaxy& galaxy, const classRandomEvent& event, classPlanet* planet, int32_t choice,
                               const RandomEventAmounts& amounts);

// The planet bonus value an event attribute 1-10 changes; -1 for any other attribute.
int32_t PlanetBonusOfEventAttribute(int32_t attribute);
