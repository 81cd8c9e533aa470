// The front end's own random generator: the setup pages' random choices and the loading hints draw
// from it, never from the game's streams, so a game plays the same whatever its menus drew.
#pragma once

#include "Foundation/RuntimeRandom.h"

#include <cstdint>

RuntimeRandom& FrontEndRandom();
// The next value, 0 to kRuntimeRandMax.
int32_t FrontEndRand();
// Reseeds it (start-up with the clock; tests with their own seed).
void SeedFrontEndRandom(uint32_t seed);
