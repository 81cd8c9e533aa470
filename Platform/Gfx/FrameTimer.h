// The frame timer of the application shell: application time that stops and starts, steps by a
// tenth of a second on request, and the elapsed time since it was last asked.
#pragma once

#include <cstdint>

namespace gfx {

enum class TimerCommand : uint32_t {
    Start = 1,
    Stop = 2,
    Advance = 3,
    AbsoluteTime = 4,
    ApplicationTime = 5,
    ElapsedTime = 6
};

class FrameTimer {
public:
    // Start, Stop and Advance answer 0; the others the time they are asked for, in seconds:
    // absolute (of the clock), application (since the timer was first started, without the time it
    // stood), elapsed (application time since the previous such call).
    double Command(TimerCommand command);
    bool Stopped() const { return m_stopped; }

private:
    double Now() const;
    bool m_stopped = true;
    bool m_started = false;
    double m_base = 0;        // clock time that application time counts from
    double m_stoppedAt = 0;   // clock time when stopped
    double m_lastElapsed = 0; // application time at the last elapsed call
};

} // namespace gfx
