// A high-resolution stopwatch over a cycle counter, and the calibration that turns its counts
// into time. Here the cycle counter is the platform's monotonic nanosecond clock, so the
// calibration finds it running with the performance counter and takes that rate at once; the
// timed measurement is kept for counters that run apart.
#pragma once

#include <cstdint>
#include <functional>

// Where the calibration reads its counters; tests substitute their own.
struct CycleClockSources {
    // The performance counter and its rate per second; false when the platform has none.
    std::function<bool(int64_t&)> performanceCounter;
    std::function<bool(int64_t&)> performanceFrequency;
    std::function<uint64_t()> cycleCounter;
    // The fixed task timed on both counters when they run apart.
    std::function<void()> busyTask;
};

// The platform's counters and the default busy task (formatting an empty text 10000 times).
CycleClockSources DefaultCycleClockSources();

// The counter the stopwatches read.
uint64_t ReadCycleCounter();

// The cycles one counter read takes: the smaller of two timed pairs after four warm-up reads.
uint32_t MeasureCounterOverhead(const CycleClockSources& sources);
// Cycles per second: the performance frequency when both counters read alike (within 2 %),
// otherwise the busy task timed on each until three passes agree within 5 % (15 at most).
// 1,000,000,000 when there is no performance counter.
uint64_t MeasureCycleFrequency(const CycleClockSources& sources);

struct CycleCalibration {
    uint32_t overhead = 0;
    uint64_t frequency = 0;
    double nanosecondsPerCycle = 0;
    double microsecondsPerCycle = 0;
    double millisecondsPerCycle = 0;
    double secondsPerCycle = 0;
    double minutesPerCycle = 0;
};

// Measures the overhead and (five times, averaged) the frequency, and stores the result as the
// program's calibration. Run once at start; later runs replace it.
const CycleCalibration& CalibrateCycleCounter(const CycleClockSources& sources);
const CycleCalibration& CalibrateCycleCounter();
// The program's calibration, measured on first use when nobody calibrated before.
const CycleCalibration& GetCycleCalibration();

class CycleStopwatch {
public:
    enum Unit : uint32_t {
        kCycles = 0,
        kNanoseconds = 1,
        kMicroseconds = 2,
        kMilliseconds = 3,
        kSeconds = 4,
        kMinutes = 5
    };

    explicit CycleStopwatch(uint32_t unit) : m_unit(unit) {}
    virtual ~CycleStopwatch() = default;

    // Changes the unit and clears the stopwatch (a running one stops).
    virtual void SetUnit(uint32_t unit);
    virtual uint32_t GetUnit() const { return m_unit; }
    virtual bool IsRunning() const { return m_start != 0; }
    // Runs on, keeping the time gathered so far.
    virtual void Resume();
    // Adds the running stretch to the time gathered; nothing when not running. Answers 0.
    virtual int32_t Stop();
    virtual void Reset();
    // Runs from zero.
    virtual void Start();
    // The time gathered (the running stretch included) in the unit: cycles for kCycles, the
    // truncated product otherwise, 0 for an unknown unit.
    virtual void ElapsedInto(uint64_t& out) const;
    // The same without truncation.
    virtual void ElapsedFloat(float& out) const;
    virtual int64_t Elapsed() const;

private:
    int64_t TotalCycles() const;
    // Time per cycle in the unit, or 0 for cycles and unknown units.
    double UnitFactor() const;

    uint32_t m_unit;
    uint64_t m_start = 0;
    uint64_t m_accumulated = 0;
};
