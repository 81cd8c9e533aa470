// The per-thread streams of the runtime generator.
#include "Foundation/RuntimeRandom.h"

#include "Foundation/DebugLog.h"

#include <atomic>
#include <thread>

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

// Which thread draws from which stream decides a game's course as much as the seed: a stream drawn
// by two threads at once gives numbers in the order the threads happen to run. So a thread other
// than the program's own first thread draws only from a stream it chose, and the main stream lent
// to such a thread (the galaxy made on its thread) is not drawn by the first thread meanwhile. A
// draw that breaks either is made all the same, and logged once per game.
const std::thread::id g_programThread = std::this_thread::get_id();
std::atomic<int32_t> g_mainStreamBorrowers{0};
std::atomic<bool> g_reportedUnchosen{false};
std::atomic<bool> g_reportedBorrowed{false};

// A thread's choice of stream; it gives the main stream back when the thread ends.
struct ThreadStreamChoice {
    bool chosen = false;
    bool borrowsMain = false;
    void Set(RandomStream stream) {
        chosen = true;
        const bool borrows = stream == RandomStream::Main && std::this_thread::get_id() != g_programThread;
        if (borrows != borrowsMain) {
            g_mainStreamBorrowers.fetch_add(borrows ? 1 : -1);
            borrowsMain = borrows;
        }
    }
    ~ThreadStreamChoice() {
        if (borrowsMain) {
            g_mainStreamBorrowers.fetch_sub(1);
        }
    }
};
thread_local ThreadStreamChoice t_choice;

void CheckDrawingThread() {
    if (std::this_thread::get_id() != g_programThread) {
        if (!t_choice.chosen && !g_reportedUnchosen.exchange(true)) {
            DebugError("Random draw on a thread that chose no random stream: the game's course depends on its pace.");
        }
    } else if (t_selected == RandomStream::Main && g_mainStreamBorrowers.load() > 0 &&
               !g_reportedBorrowed.exchange(true)) {
        DebugError("Random draw from the main stream while another thread draws from it: the game's course depends "
                   "on the threads' pace.");
    }
}

int32_t Index(RandomStream stream) {
    auto i = static_cast<int32_t>(stream);
    return (i >= 0 && i < kStreamCount) ? i : 0;
}
} // namespace

void SeedRuntimeRandom(uint32_t gameSeed) {
    g_reportedUnchosen = false;
    g_reportedBorrowed = false;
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
    t_choice.Set(t_selected);
}

RandomStream GetSelectedRandomStream() {
    return t_selected;
}

int32_t RuntimeRand() {
    CheckDrawingThread();
    std::atomic<uint32_t>& state = g_streams[Index(t_selected)];
    RuntimeRandom generator(state.load(std::memory_order_relaxed));
    int32_t value = generator.Next();
    state.store(generator.GetState(), std::memory_order_relaxed);
    return value;
}

uint32_t GetRandomStreamState(RandomStream stream) {
    return g_streams[Index(stream)].load(std::memory_order_relaxed);
}
