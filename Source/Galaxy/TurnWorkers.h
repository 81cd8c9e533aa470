// The two workers of a turn: the computer players' planning and the culture defections run on
// their own threads while the human player plays. The galaxy starts each pass, reads the done
// flags and stops the workers cooperatively: a stop is a request the worker honours between its
// steps, and the galaxy waits for it; no thread is ever suspended or killed from outside.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class classGalaxy;

// A worker's start and stop requests: a start counter under a condition variable, so that a start
// given while the worker is still finishing its last pass is never lost.
class CWorkerSignal {
public:
    void Start();
    void RequestStop();
    bool StopRequested() const { return m_stop.load(); }
    // Waits for a start newer than the one last seen (true) or a stop request (false).
    bool WaitForStart(uint64_t& lastSeen);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64_t m_starts = 0;
    std::atomic<bool> m_stop{false};
};

// What the turn engine runs in each pass. A pass checks the stop request between its steps (for
// instance between civilizations) and returns early when it is set. Effects on the interface go
// through the model's hooks: on the worker they are queued and handed to the interface on the main
// thread (classGalaxy::DrainWorkerNotices).
class ITurnWorkerPasses {
public:
    virtual ~ITurnWorkerPasses() = default;
    // Every living computer civilization's planning steps; in a game without a human player the
    // pass also asks for the next turn while the turn phase is 0.
    virtual void RunComputerPlayerPass(classGalaxy& galaxy, const CWorkerSignal& stop) = 0;
    // The culture defections of the turn.
    virtual void RunCultureDefectionPass(classGalaxy& galaxy, const CWorkerSignal& stop) = 0;
};

// The stack of the computer players' thread.
constexpr size_t kComputerPlayerStackBytes = 512000;
