// Steady-clock implementation of the performance counter and the millisecond tick.
#include "Platform/Os/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace os {
namespace {
// Gives the program its monotonic time from one nanosecond source, which a test can swap for a
// variable of its own; sleeping keeps to real time even then.
std::atomic<const int64_t*> g_fakeClock{nullptr};

int64_t NowNanoseconds() {
    if (const int64_t* fake = g_fakeClock.load(std::memory_order_acquire)) {
        // Read afresh on each call, so the variable must live until the real clock is restored.
        return *fake;
    }
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

int64_t PerformanceCounter() {
    return NowNanoseconds();
}

int64_t PerformanceFrequency() {
    return 1'000'000'000;
}

uint32_t TickCount() {
    // The cast keeps the low 32 bits, so the tick returns to 0 after 4,294,967,296 ms, about 49.7
    // days.
    return static_cast<uint32_t>(NowNanoseconds() / 1'000'000);
}

void Sleep(uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

namespace testing {
void SetFakeClock(const int64_t* nanoseconds) {
    g_fakeClock.store(nanoseconds, std::memory_order_release);
}
} // namespace testing

} // namespace os
