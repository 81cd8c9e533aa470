// Monotonic clocks: the high-resolution performance counter, the millisecond tick and sleeping.
#pragma once

#include <cstdint>

namespace os {

// Counts of the high-resolution counter and its rate in counts per second.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// Milliseconds since an arbitrary start, wrapping at 32 bits like the system tick.
uint32_t TickCount();

// Sleeps for the given milliseconds; 0 yields the rest of the time slice.
void Sleep(uint32_t milliseconds);

namespace testing {
// Replaces both clocks by a counter the test advances by hand (counts in nanoseconds,
// the tick in milliseconds derived from it). Pass nullptr to return to the real clock.
void SetFakeClock(const int64_t* nanoseconds);
} // namespace testing

} // namespace os
