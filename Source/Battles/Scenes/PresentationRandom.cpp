// The presentations' generator: the runtime sequence on a state of its own.
#include "Battles/Scenes/PresentationRandom.h"

#include "Foundation/RuntimeRandom.h"

namespace {
RuntimeRandom& Generator() {
    static RuntimeRandom generator(1);
    return generator;
}
} // namespace

int32_t PresentationRand() {
    return Generator().Next();
}

float PresentationRandomRange(float low, float high) {
    return low + (high - low) * static_cast<float>(PresentationRand()) / static_cast<float>(kRuntimeRandMax);
}

void SeedPresentationRandom(uint32_t seed) {
    Generator().Seed(seed);
}
