// The End Turn's running totals of time per kind of work.
#include "Core/TurnTimings.h"

namespace {
struct TurnTimingTotals {
    std::array<std::atomic<int64_t>, kTurnTimingKinds> nanoseconds{};
    std::array<std::atomic<int64_t>, kTurnTimingKinds> calls{};
};

// Made on first use, so a timer that runs during static initialisation still finds its totals.
TurnTimingTotals& Totals() {
    static TurnTimingTotals totals;
    return totals;
}

// The innermost scope running on this thread.
thread_local ScopedTurnTiming* t_innermost = nullptr;
} // namespace

// Making a scope banks the outer scope's time so far with 0 calls. With an outer scope from 0 to
// 50 and an inner one from 10 to 30, the outer adds 10 here and 20 at its end: 30 in one call.
ScopedTurnTiming::ScopedTurnTiming(TurnTimingKind kind)
    : m_kind(kind), m_start(std::chrono::steady_clock::now()), m_outer(t_innermost) {
    if (m_outer != nullptr) {
        m_outer->Pause(m_start, 0);
    }
    t_innermost = this;
}

// Scopes must end in the reverse order of their making, on the thread that made them. The outer
// scope's start moves to now, which keeps the inner time out of its total.
ScopedTurnTiming::~ScopedTurnTiming() {
    const auto now = std::chrono::steady_clock::now();
    Pause(now, 1);
    t_innermost = m_outer;
    if (m_outer != nullptr) {
        m_outer->m_start = now;
    }
}

void ScopedTurnTiming::Pause(std::chrono::steady_clock::time_point now, int64_t calls) {
    AddTurnTiming(m_kind, std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_start).count(), calls);
}

TurnTimingSnapshot TurnTimingSnapshot::operator-(const TurnTimingSnapshot& earlier) const {
    TurnTimingSnapshot difference;
    for (size_t i = 0; i < kTurnTimingKinds; ++i) {
        difference.nanoseconds[i] = nanoseconds[i] - earlier.nanoseconds[i];
        difference.calls[i] = calls[i] - earlier.calls[i];
    }
    return difference;
}

void AddTurnTiming(TurnTimingKind kind, int64_t nanoseconds, int64_t calls) {
    const auto index = static_cast<size_t>(kind);
    if (index >= kTurnTimingKinds) {
        return;
    }
    Totals().nanoseconds[index].fetch_add(nanoseconds, std::memory_order_relaxed);
    Totals().calls[index].fetch_add(calls, std::memory_order_relaxed);
}

// Each counter is atomic by itself, but the snapshot as a whole is not one instant when other
// threads are adding. Time in a scope still running is missing until that scope pauses or ends.
TurnTimingSnapshot ReadTurnTimings() {
    TurnTimingSnapshot snapshot;
    for (size_t i = 0; i < kTurnTimingKinds; ++i) {
        snapshot.nanoseconds[i] = Totals().nanoseconds[i].load(std::memory_order_relaxed);
        snapshot.calls[i] = Totals().calls[i].load(std::memory_order_relaxed);
    }
    return snapshot;
}

// A scope that is running keeps its start, so it later adds time from before the reset.
void ResetTurnTimings() {
    for (size_t i = 0; i < kTurnTimingKinds; ++i) {
        Totals().nanoseconds[i].store(0, std::memory_order_relaxed);
        Totals().calls[i].store(0, std::memory_order_relaxed);
    }
}

// The names stand in the order of the enum; a new kind needs its name at the same place. Count or
// a larger value gives an empty string.
const char* TurnTimingName(TurnTimingKind kind) {
    static constexpr const char* kNames[kTurnTimingKinds] = {
        "model", "workers", "notices", "map", "news", "playback", "frames", "read", "interface", "animation"};
    const auto index = static_cast<size_t>(kind);
    return index < kTurnTimingKinds ? kNames[index] : "";
}
