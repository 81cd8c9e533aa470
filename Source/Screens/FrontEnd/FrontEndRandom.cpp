// The front end's generator.
#include "Screens/FrontEnd/FrontEndRandom.h"

namespace {
// Keeps one generator for the menus; until SeedFrontEndRandom runs, seed 1 repeats the same
// sequence.
RuntimeRandom g_frontEndRandom(1);
} // namespace

RuntimeRandom& FrontEndRandom() {
    return g_frontEndRandom;
}

int32_t FrontEndRand() {
    return g_frontEndRandom.Next();
}

void SeedFrontEndRandom(uint32_t seed) {
    g_frontEndRandom.Seed(seed);
}
