// The frame timer.
#include "Platform/Gfx/FrameTimer.h"

#include "Platform/Os/Clock.h"

namespace gfx {

// Derives application time by subtracting a base from the clock, or from the moment of stopping
// while the timer stands. Resuming moves the base forward by the pause, so application time
// continues where it stood.
double FrameTimer::Now() const {
    return static_cast<double>(os::PerformanceCounter()) / static_cast<double>(os::PerformanceFrequency());
}

double FrameTimer::Command(TimerCommand command) {
    double now = m_stopped ? m_stoppedAt : Now();
    switch (command) {
    case TimerCommand::Start:
        if (!m_started) {
            m_base = Now();
            m_started = true;
        } else if (m_stopped) {
            // The time the timer stood does not count.
            m_base += Now() - m_stoppedAt;
        }
        m_stopped = false;
        return 0;
    case TimerCommand::Stop:
        if (!m_stopped) {
            m_stoppedAt = Now();
            m_stopped = true;
        }
        return 0;
    // With base 10 and a stop at 15, a step gives 15.1 and application time 5.1. Starting again at
    // 20 moves the base to 14.9, which keeps the 5.1.
    case TimerCommand::Advance:
        // One tenth of a second on while stopped.
        m_stoppedAt += 0.1;
        return 0;
    case TimerCommand::AbsoluteTime:
        return Now();
    case TimerCommand::ApplicationTime:
        return m_started ? now - m_base : 0.0;
    case TimerCommand::ElapsedTime: {
        double application = m_started ? now - m_base : 0.0;
        double elapsed = application - m_lastElapsed;
        m_lastElapsed = application;
        return elapsed;
    }
    }
    return 0;
}

} // namespace gfx
