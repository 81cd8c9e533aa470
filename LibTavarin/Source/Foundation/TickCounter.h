// A periodic tick made from the high-resolution counter: a poll counts the ticks that have
// fallen due, the owner tests for a pending tick and clears it. In event mode each tick sets an
// event instead, so that a waiting thread wakes. Counters chain through their list link and one
// poll serves the whole chain.
#pragma once

#include "Foundation/QVLinkedList.h"

#include <cstdint>
#include <memory>
#include <string>

class EventSem;

class TickCounter : public QVLinkedList {
public:
    explicit TickCounter(bool eventMode);
    ~TickCounter() override;

    void SetEventMode(bool eventMode);
    void Start();
    // Period = frequency / rate; the rate must not be 0.
    void SetTickRate(uint32_t ticksPerSecond);
    void SetSecondsPerTick(float seconds);
    // Milliseconds since Start, wrapping.
    uint32_t QuerySystemTick() const;

    void StartTickRateSetCountdown();
    void CancelTickRateSetCountdown();
    // Measures the real tick rate over 150 calls and applies it (never below 30).
    void CheckTickCountdown(uint32_t now);

    void PostTick();
    bool HasTicked() const;
    void ResetTick();
    void ClearTick();
    // Called on the first counter of a chain: counts the due ticks of every counter in it.
    void PollAll();

    uint32_t GetTickRate() const { return m_tickRate; }
    uint32_t GetPendingTicks() const { return m_pendingTicks; }
    int64_t GetPeriod() const { return m_period; }
    EventSem* GetEvent() const { return m_event.get(); }

private:
    uint32_t m_startTick = 0;
    uint32_t m_tickRate = 30;
    int32_t m_countdown = 0;
    uint32_t m_calibrationStart = 0;
    std::unique_ptr<EventSem> m_event;
    uint32_t m_mode = 0; // bit 0: counting mode
    uint32_t m_pendingTicks = 0;
    int64_t m_period = 0;
    int64_t m_nextDue = 0;
};

// Reports the time from its construction to its end (or to Report) on the debugger output.
class ScopedStopwatch {
public:
    explicit ScopedStopwatch(const char* label);
    virtual void Report();
    virtual std::string Format();
    // Reports on leaving the scope.
    ~ScopedStopwatch();
    ScopedStopwatch(const ScopedStopwatch&) = delete;
    ScopedStopwatch& operator=(const ScopedStopwatch&) = delete;

private:
    int64_t m_frequency;
    int64_t m_start;
    int64_t m_stop = 0;
    const char* m_label;
};
