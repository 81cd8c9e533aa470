// The program's small runtime generator (what the game code calls rand): a 15-bit linear
// congruential sequence, one stream per thread that draws (main, computer-player planner, culture
// worker), so that a game played with the same seed and inputs draws the same numbers.
#pragma once

#include <cstdint>

// The largest value RuntimeRand returns.
constexpr int32_t kRuntimeRandMax = 0x7FFF;

// A local generator of the same sequence, for code that reseeds for itself (graphics).
class RuntimeRandom {
public:
    explicit RuntimeRandom(uint32_t seed = 1) : m_state(seed) {}
    void Seed(uint32_t seed) { m_state = seed; }
    // state = state * 214013 + 2531011; result bits 16-30 of the new state.
    int32_t Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int32_t>((m_state >> 16) & 0x7FFFu);
    }
    uint32_t GetState() const { return m_state; }

private:
    uint32_t m_state;
};

enum class RandomStream : int32_t {
    Main = 0,    // the main thread: turns, galaxy generation on its thread, interface
    Planner = 1, // the computer-player worker
    Culture = 2, // the culture defection worker
};

// Seeds every stream from the game's seed: the main stream takes the seed itself, the workers'
// streams values derived from it, so each is reproducible and none repeats another.
void SeedRuntimeRandom(uint32_t gameSeed);
// Seeds one stream.
void SeedRandomStream(RandomStream stream, uint32_t seed);
// The stream the calling thread draws from (the main stream until the thread picks another). A
// thread other than the program's first one must pick its stream before it draws, and while it
// has picked the main stream the first thread draws none from it; a draw that breaks either rule
// is logged ("Random draw ...", once a game) and made all the same.
void SelectRandomStream(RandomStream stream);
RandomStream GetSelectedRandomStream();
// The next value, 0 to kRuntimeRandMax, from the calling thread's stream.
int32_t RuntimeRand();
// The state of a stream, for tests and for saving a game's position in the sequence.
uint32_t GetRandomStreamState(RandomStream stream);

// Picks a stream for the calling thread for the life of the object, then restores the old one.
class ScopedRandomStream {
public:
    explicit ScopedRandomStream(RandomStream stream) : m_previous(GetSelectedRandomStream()) {
        SelectRandomStream(stream);
    }
    ~ScopedRandomStream() { SelectRandomStream(m_previous); }
    ScopedRandomStream(const ScopedRandomStream&) = delete;
    ScopedRandomStream& operator=(const ScopedRandomStream&) = delete;

private:
    RandomStream m_previous;
};
