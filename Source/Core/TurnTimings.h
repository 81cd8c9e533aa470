// Where an End Turn's (or a load's) time goes: running totals of time and calls per kind of work, added up by
// scoped timers at the places that do it, so that the End Turn benchmark reads a breakdown of a
// turn without a log line. The totals only grow; a reader takes two snapshots and subtracts.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

enum class TurnTimingKind : uint8_t {
    ModelTurn,    // the turn phases' steps on the main thread (the begin and end of each phase)
    WorkerPasses, // the computer players' planning and the culture pass, on their workers
    Notices,      // the workers' notices drained and the map view's object notices handled
    MapRebuild,   // the territory and distance layers and the map view's rebuilds
    News,         // the turn's news and story items made for the player
    Playback,     // the ship steps of the turn driver (moves carried out or animated)
    Frames,       // drawing and presenting the frames
    SaveRead,     // a saved game read into the model (the load's own step)
    Interface,    // the game's interface let go and begun again around a load (screens, the map's scene)
    Animation,    // a ship's move step shown on the map in a frame (counted; its time is the frame's)
    Count
};
constexpr size_t kTurnTimingKinds = static_cast<size_t>(TurnTimingKind::Count);

struct TurnTimingSnapshot {
    std::array<int64_t, kTurnTimingKinds> nanoseconds{};
    std::array<int64_t, kTurnTimingKinds> calls{};
    double Milliseconds(TurnTimingKind kind) const {
        return static_cast<double>(nanoseconds[static_cast<size_t>(kind)]) / 1e6;
    }
    int64_t Calls(TurnTimingKind kind) const { return calls[static_cast<size_t>(kind)]; }
    TurnTimingSnapshot operator-(const TurnTimingSnapshot& earlier) const;
};

// The running totals (any thread may add).
void AddTurnTiming(TurnTimingKind kind, int64_t nanoseconds, int64_t calls = 1);
TurnTimingSnapshot ReadTurnTimings();
// Back to zero (the model reset calls it).
void ResetTurnTimings();
// A name for each kind, for reports.
const char* TurnTimingName(TurnTimingKind kind);

// Adds the time from its making to its end to a kind. Scopes nest on a thread: an inner scope's
// time is its own kind's alone and is taken off the outer one, so that the kinds add up.
class ScopedTurnTiming {
public:
    explicit ScopedTurnTiming(TurnTimingKind kind);
    ~ScopedTurnTiming();
    ScopedTurnTiming(const ScopedTurnTiming&) = delete;
    ScopedTurnTiming& operator=(const ScopedTurnTiming&) = delete;

private:
    void Pause(std::chrono::steady_clock::time_point now, int64_t calls);

    TurnTimingKind m_kind;
    std::chrono::steady_clock::time_point m_start;
    ScopedTurnTiming* m_outer;
};
