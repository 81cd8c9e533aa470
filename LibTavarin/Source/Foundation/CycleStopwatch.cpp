// Cycle counter calibration and the stopwatch.
#include "Foundation/CycleStopwatch.h"

#include "Platform/Os/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

// The one calibration that the stopwatches share. Callers receive a reference to it, so a later
// calibration also changes the values they see through that reference.
CycleCalibration& StoredCalibration() {
    static CycleCalibration calibration;
    return calibration;
}

std::mutex& CalibrationMutex() {
    static std::mutex mutex;
    return mutex;
}

// Becomes true only after StoredCalibration has been filled. The release store paired with the
// acquire load makes the filled values visible to a thread that reads true.
std::atomic<bool>& Calibrated() {
    static std::atomic<bool> calibrated{false};
    return calibrated;
}

void FormatEmptyTexts() {
    char text[16];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(text, sizeof(text), "%s", "");
        // Keeps the compiler from dropping the formatting as unused.
        asm volatile("" : : "r"(text) : "memory");
    }
}

// Runs the busy task up to 15 times under a counter, keeping the counts in a ring of three,
// until the first slot lies within 5 % of both others; answers the first slot.
int64_t TimeBusyTask(const CycleClockSources& sources, const std::function<int64_t()>& counter) {
    // Untimed runs and reads come first, so that the cost of first use does not fall into the
    // first measured pass.
    sources.busyTask();
    sources.busyTask();
    counter();
    counter();
    int64_t ring[3] = {0, 0, 0};
    // The difference is taken relative to the other slot, and an empty slot never counts as near,
    // which also avoids a division by zero. With slots 100, 96 and 104 the shares are 4/96 = 0.042
    // and 4/104 = 0.038, so both are near; 94 would give 0.064 and fail.
    auto near = [&](int64_t other) { return other != 0 && std::fabs(double(ring[0] - other)) / double(other) <= 0.05; };
    for (int pass = 0; pass < 15; ++pass) {
        int64_t begin = counter();
        sources.busyTask();
        ring[pass % 3] = counter() - begin;
        // Passes 0 to 2 only fill the ring; from pass 3 on it holds the three latest counts,
        // whichever slot was written last.
        if (pass >= 3 && near(ring[1]) && near(ring[2])) {
            break;
        }
    }
    // Without agreement this is the count of pass 12, the last one written to slot 0.
    return ring[0];
}

} // namespace

uint64_t ReadCycleCounter() {
    return static_cast<uint64_t>(os::PerformanceCounter());
}

CycleClockSources DefaultCycleClockSources() {
    CycleClockSources sources;
    sources.performanceCounter = [](int64_t& count) {
        count = os::PerformanceCounter();
        return true;
    };
    sources.performanceFrequency = [](int64_t& frequency) {
        frequency = os::PerformanceFrequency();
        return frequency > 0;
    };
    sources.cycleCounter = ReadCycleCounter;
    sources.busyTask = FormatEmptyTexts;
    return sources;
}

uint32_t MeasureCounterOverhead(const CycleClockSources& sources) {
    for (int i = 0; i < 4; ++i) {
        sources.cycleCounter();
    }
    uint64_t t1 = sources.cycleCounter();
    uint64_t t2 = sources.cycleCounter();
    uint64_t t3 = sources.cycleCounter();
    uint64_t t4 = sources.cycleCounter();
    // The smaller pair is the one less disturbed by an interruption. Reads of 100, 130, 150 and
    // 175 give 30 and 25, so the overhead is 25.
    uint64_t overhead = std::min(t2 - t1, t4 - t3);
    return static_cast<uint32_t>(overhead);
}

uint64_t MeasureCycleFrequency(const CycleClockSources& sources) {
    constexpr uint64_t kNoCounterFrequency = 1'000'000'000;
    int64_t performanceCount = 0;
    int64_t performanceFrequency = 0;
    if (!sources.performanceCounter(performanceCount) || !sources.performanceFrequency(performanceFrequency) ||
        performanceFrequency <= 0) {
        return kNoCounterFrequency;
    }
    uint64_t cycles = sources.cycleCounter();
    if (cycles != 0) {
        // Compares the two readings themselves, not their rates, so they must be taken close
        // together. Readings of 1,000,000 and 1,010,000 give 0.990 and pass as one clock. A cycle
        // reading of 0 cannot be divided by and goes on to the timed measurement.
        double ratio = double(performanceCount) / double(cycles);
        if (ratio > 0.98 && ratio < 1.02) {
            return static_cast<uint64_t>(performanceFrequency);
        }
    }
    int64_t cycleCount = TimeBusyTask(sources, [&] { return static_cast<int64_t>(sources.cycleCounter()); });
    int64_t timedCount = TimeBusyTask(sources, [&] {
        int64_t count = 0;
        sources.performanceCounter(count);
        return count;
    });
    // A counter that did not move gives no rate; the performance frequency is the best answer.
    if (timedCount <= 0 || cycleCount <= 0) {
        return static_cast<uint64_t>(performanceFrequency);
    }
    // A task of 5,000,000 counts at 10,000,000 per second took 0.5 s; if it also took
    // 1,500,000,000 cycles, the rate is 3,000,000,000 per second.
    double seconds = double(timedCount) / double(performanceFrequency);
    return static_cast<uint64_t>(double(cycleCount) / seconds);
}

namespace {

CycleCalibration MeasureCalibration(const CycleClockSources& sources) {
    // The measurement yields around itself so that it starts on a fresh time slice. (Raising the
    // process to real-time priority needs privileges a game does not have here.)
    os::Sleep(0);
    CycleCalibration calibration;
    calibration.overhead = MeasureCounterOverhead(sources);
    // Needs 64 bits: five results of 1,000,000,000 already exceed the 32-bit range.
    uint64_t sum = 0;
    for (int i = 0; i < 5; ++i) {
        sum += MeasureCycleFrequency(sources);
    }
    calibration.frequency = sum / 5;
    os::Sleep(0);
    const double frequency = double(calibration.frequency);
    calibration.nanosecondsPerCycle = 1e9 / frequency;
    calibration.microsecondsPerCycle = 1e6 / frequency;
    calibration.millisecondsPerCycle = 1000.0 / frequency;
    calibration.secondsPerCycle = 1.0 / frequency;
    calibration.minutesPerCycle = 1.0 / (60.0 * frequency);
    return calibration;
}

} // namespace

const CycleCalibration& CalibrateCycleCounter(const CycleClockSources& sources) {
    // Measured before the mutex is taken, so the lock covers just the replacement of the stored
    // values.
    CycleCalibration calibration = MeasureCalibration(sources);
    std::lock_guard<std::mutex> lock(CalibrationMutex());
    StoredCalibration() = calibration;
    Calibrated().store(true, std::memory_order_release);
    return StoredCalibration();
}

const CycleCalibration& CalibrateCycleCounter() {
    return CalibrateCycleCounter(DefaultCycleClockSources());
}

const CycleCalibration& GetCycleCalibration() {
    if (!Calibrated().load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(CalibrationMutex());
        // Asked again under the mutex, because another thread may have finished measuring while
        // this one waited. The measurement runs inside the lock, so threads arriving together on
        // first use wait for one result instead of each measuring.
        if (!Calibrated().load(std::memory_order_relaxed)) {
            StoredCalibration() = MeasureCalibration(DefaultCycleClockSources());
            Calibrated().store(true, std::memory_order_release);
        }
    }
    return StoredCalibration();
}

void CycleStopwatch::SetUnit(uint32_t unit) {
    m_unit = unit;
    Reset();
}

void CycleStopwatch::Start() {
    m_start = ReadCycleCounter() - GetCycleCalibration().overhead;
    m_accumulated = 0;
}

// Leaves m_accumulated alone, so stretches add up: 300 cycles, Stop, Resume and 200 more cycles
// give 500.
void CycleStopwatch::Resume() {
    m_start = ReadCycleCounter() - GetCycleCalibration().overhead;
}

int32_t CycleStopwatch::Stop() {
    if (IsRunning()) {
        m_accumulated += ReadCycleCounter() - GetCycleCalibration().overhead - m_start;
        // Zero marks the stopwatch as stopped, so a second Stop in a row adds nothing.
        m_start = 0;
    }
    return 0;
}

void CycleStopwatch::Reset() {
    m_start = 0;
    m_accumulated = 0;
}

// Works on a copy of the gathered time, so reading a running stopwatch neither stops it nor
// changes its fields.
int64_t CycleStopwatch::TotalCycles() const {
    uint64_t total = m_accumulated;
    if (IsRunning()) {
        total += ReadCycleCounter() - GetCycleCalibration().overhead - m_start;
    }
    // The sums are unsigned and wrap below zero; read as signed, a total of 2^64 - 40 becomes -40
    // and is answered as 0.
    int64_t signedTotal = static_cast<int64_t>(total);
    // A read overhead measured a little high can make a very short time come out just below 0.
    return (signedTotal >= -100 && signedTotal <= -1) ? 0 : signedTotal;
}

double CycleStopwatch::UnitFactor() const {
    const CycleCalibration& calibration = GetCycleCalibration();
    switch (m_unit) {
    case kNanoseconds:
        return calibration.nanosecondsPerCycle;
    case kMicroseconds:
        return calibration.microsecondsPerCycle;
    case kMilliseconds:
        return calibration.millisecondsPerCycle;
    case kSeconds:
        return calibration.secondsPerCycle;
    case kMinutes:
        return calibration.minutesPerCycle;
    // Cycles end up here too, so callers must handle kCycles before they multiply by this factor.
    default:
        return 0.0;
    }
}

// Cycles are returned without passing through a double, which keeps large counts exact. At
// 1,000,000,000 cycles per second, 2,500,000 cycles in milliseconds make 2.5, answered as 2 here
// and as 2.5 by ElapsedFloat.
int64_t CycleStopwatch::Elapsed() const {
    int64_t total = TotalCycles();
    if (m_unit == kCycles) {
        return total;
    }
    return static_cast<int64_t>(double(total) * UnitFactor());
}

void CycleStopwatch::ElapsedInto(uint64_t& out) const {
    out = static_cast<uint64_t>(Elapsed());
}

void CycleStopwatch::ElapsedFloat(float& out) const {
    int64_t total = TotalCycles();
    out = m_unit == kCycles ? float(total) : float(double(total) * UnitFactor());
}
