// The turn's reseeding of the random streams from the game's id and the turn number.
#include "Turn/TurnPasses.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"

void ReseedTurnStreams(const classGalaxy& galaxy) {
    // A well-mixed value of the pair, so that neighbouring turns and games start far apart.
    uint32_t x = static_cast<uint32_t>(galaxy.gameId) * 0x9E3779B1u ^ static_cast<uint32_t>(galaxy.turn) * 0x85EBCA77u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    SeedRuntimeRandom(x);
}
