// The battle presentations' own random stream: showing a battle never draws from the game's
// streams, so a game plays the same with its battles shown or not.
#pragma once

#include <cstdint>

int32_t PresentationRand();
// A float between the bounds.
float PresentationRandomRange(float low, float high);
// A fleet battle reseeds it with its own seed, so that a replay repeats the battle.
void SeedPresentationRandom(uint32_t seed);
