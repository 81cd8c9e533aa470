// TickCounter and ScopedStopwatch over the platform clocks.
#include "Foundation/TickCounter.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Semaphores.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/DebugOutput.h"

#include <cstdio>
#include <string>

namespace {
// Turns the platform's performance counter into periodic ticks and times scopes for the debug
// output. Start reads the shared frequency and clears the period, so a rate or tick length has to
// be set after it. PollAll then compares the clock with each counter's due time and passes due
// ticks to PostTick, which raises a count or posts an event; the owner tests HasTicked and clears
// the tick. ScopedStopwatch shares no state with the counters.
constexpr uint32_t kCountingMode = 1;
constexpr int32_t kCalibrationCalls = 150;
constexpr uint32_t kMinimumCalibratedRate = 30;

// Shared by all counters, read when one starts.
int64_t g_frequency = 0;
} // namespace

TickCounter::TickCounter(bool eventMode) {
    SetEventMode(eventMode);
}

// Defined here because the header only declares EventSem, and unique_ptr needs the complete type
// to delete it.
TickCounter::~TickCounter() = default;

void TickCounter::SetEventMode(bool eventMode) {
    if (eventMode) {
        m_mode &= ~kCountingMode;
        // Replaces any earlier event, so a pointer taken from GetEvent before this call no longer
        // holds.
        m_event = std::make_unique<EventSem>();
    } else {
        m_mode |= kCountingMode;
        m_event.reset();
    }
}

void TickCounter::Start() {
    int64_t frequency = os::PerformanceFrequency();
    if (frequency <= 0) {
        DebugMessage("*** QueryPerformanceFrequency returned FALSE ***");
    }
    g_frequency = frequency;
    m_nextDue = os::PerformanceCounter();
    m_period = 0;
    m_startTick = os::TickCount();
    m_pendingTicks = 0;
}

void TickCounter::SetTickRate(uint32_t ticksPerSecond) {
    if (ticksPerSecond == 0) {
        _AssertMsg("Source/Timer", __LINE__);
        return;
    }
    // Integer division drops the remainder: 10,000,000 counts a second at rate 30 give a period of
    // 333,333.
    m_period = g_frequency / ticksPerSecond;
    m_tickRate = ticksPerSecond;
    m_pendingTicks = 0;
}

void TickCounter::SetSecondsPerTick(float seconds) {
    // The value must not be negative, since PollAll catches up only by adding a positive period.
    m_period = static_cast<int64_t>(static_cast<double>(g_frequency) * seconds);
    m_tickRate = 0;
    m_pendingTicks = 0;
}

uint32_t TickCounter::QuerySystemTick() const {
    // Unsigned subtraction stays right across a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32.
    return os::TickCount() - m_startTick;
}

void TickCounter::StartTickRateSetCountdown() {
    m_countdown = kCalibrationCalls;
    m_calibrationStart = 0;
}

void TickCounter::CancelTickRateSetCountdown() {
    m_countdown = 0;
}

void TickCounter::CheckTickCountdown(uint32_t now) {
    if (m_countdown == 0) {
        return;
    }
    // The first call only marks the start, so the countdown of 150 ends on the 151st. The mark is
    // in milliseconds since Start, and the caller's time must be on the same scale.
    if (m_calibrationStart == 0) {
        m_calibrationStart = os::TickCount() - m_startTick;
        return;
    }
    if (--m_countdown != 0) {
        return;
    }
    uint32_t rate = (now - m_calibrationStart) / kCalibrationCalls;
    if (rate < kMinimumCalibratedRate) {
        _AssertMsg("Source/Timer", __LINE__);
        rate = kMinimumCalibratedRate;
    }
    SetTickRate(rate);
}

void TickCounter::PostTick() {
    if (m_mode & kCountingMode) {
        ++m_pendingTicks;
    } else if (m_event) {
        m_event->Post();
    }
}

bool TickCounter::HasTicked() const {
    if (m_mode & kCountingMode) {
        return m_pendingTicks != 0;
    }
    return m_event && m_event->IsPosted();
}

void TickCounter::ResetTick() {
    if (m_mode & kCountingMode) {
        m_pendingTicks = 0;
    } else if (m_event) {
        m_event->Reset();
    }
}

void TickCounter::ClearTick() {
    ResetTick();
    // Counts a full period from now, so intervals missed before the clear bring no further ticks.
    m_nextDue = os::PerformanceCounter() + m_period;
}

void TickCounter::PollAll() {
    int64_t now = os::PerformanceCounter();
    for (QVLinkedList* node = this; node != nullptr; node = node->GetNext()) {
        auto* counter = static_cast<TickCounter*>(node);
        // Without a period, each poll is one tick.
        if (counter->m_period == 0) {
            counter->m_nextDue = now;
            counter->PostTick();
            continue;
        }
        // Catches up one tick per missed period: due at 1000 with period 100, a poll at 1250 posts
        // three ticks and leaves 1300 as the next due time.
        while (now > counter->m_nextDue) {
            counter->m_nextDue += counter->m_period;
            counter->PostTick();
        }
    }
}

ScopedStopwatch::ScopedStopwatch(const char* label)
    : m_frequency(os::PerformanceFrequency()), m_start(os::PerformanceCounter()), m_label(label) {}

ScopedStopwatch::~ScopedStopwatch() {
    // In a destructor the call resolves to this class's Report, not to an override.
    Report();
}

std::string ScopedStopwatch::Format() {
    // Takes a fresh stop time on each call, so an early Report gives an interim reading. 0.0025
    // seconds come out as "2.50ms".
    m_stop = os::PerformanceCounter();
    double seconds = m_frequency > 0 ? static_cast<double>(m_stop - m_start) / static_cast<double>(m_frequency) : 0.0;
    double value = seconds;
    const char* unit = "s";
    if (seconds < 0.000001) {
        value = seconds * 1e9;
        unit = "ns";
    } else if (seconds < 0.001) {
        value = seconds * 1e6;
        unit = "us";
    } else if (seconds < 1.0) {
        value = seconds * 1000.0;
        unit = "ms";
    }
    char text[512];
    std::snprintf(text, sizeof text, "%s %0.2f%s\n", m_label ? m_label : "", value, unit);
    return text;
}

void ScopedStopwatch::Report() {
    os::DebugOutput(Format());
}
