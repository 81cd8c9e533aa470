// The per-thread streams of the runtime generator.
#include "Foundation/RuntimeRandom.h"

#include <atomic>

namespace {
constexpr int32_t kStreamCount = 3;

// A well-spread 32-bit value from the seed and the stream number.
constexpr uint32_t DeriveSeed(uint32_t seed, uint32_t stream) {
    uint32_t x = seed + stream * 0x9E3779B9u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Each stream is drawn by one thread at a time; the atomics only keep a stray draw from another
// thread from being a data race. Until the game seeds them, the streams start as seed 1 sets them.
std::atomic<uint32_t> g_streams[kStreamCount] = {1u, DeriveSeed(1u, 1u), DeriveSeed(1u, 2u)};
thread_local RandomStream t_selected = RandomStream::Main;

int32_t Index(RandomStream stream) {
    auto i = static_cast<int32_t>(stream);
    return (i >= 0 && i < kStreamCount) ? i : 0;
}
} // namespace

void SeedRuntimeRandom(uint32_t gameSeed) {
    g_streams[0].store(gameSeed, std::memory_order_relaxed);
    for (int32_t i = 1; i < kStreamCount; ++i) {
        g_streams[i].store(DeriveSeed(gameSeed, static_cast<uint32_t>(i)), std::memory_order_relaxed);
    }
}

void SeedRandomStream(RandomStream stream, uint32_t seed) {
    g_streams[Index(stream)].store(seed, std::memory_order_relaxed);
}

void SelectRandomStream(RandomStream stream) {
    t_selected = static_cast<RandomStream>(Index(stream));
}

RandomStream GetSelectedRandomStream() {
    return t_selected;
}

int32_t RuntimeRand() {
    std::atomic<uint32_t>& state = g_streams[Index(t_selected)];
    RuntimeRandom generator(state.load(std::memory_order_relaxed));
    int32_t value = generator.Next();
    state.store(generator.GetState(), std::memory_order_relaxed);
    return value;
}

uint32_t GetRandomStreamState(RandomStream stream) {
    return g_streams[Index(stream)].load(std::memory_order_relaxed);
}
