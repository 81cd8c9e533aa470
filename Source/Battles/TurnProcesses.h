// The processes that carry a game turn: one per turn phase, the restart of the worker threads and
// the end-turn request made for a caller that must not make it itself. Each does its phase's work
// once, on the main thread, as soon as its start condition holds, and then ends.
#pragma once

#include "Foundation/Process.h"

#include <cstdint>

// Type ids of the turn's processes.
constexpr int32_t kTurnPhaseProcessType = 12;
constexpr int32_t kResetWorkerThreadsProcessType = 0;
constexpr int32_t kRequestNextTurnProcessType = 53;

// The game's process manager: the frame loop updates it once per frame; the model attaches to it.
CProcessManager& GameProcessManager();
// Drops every process (the model reset).
void ResetGameProcessManager();
// Queues a next-turn request unless one is already waiting.
void QueueRequestNextTurn();

// A turn-phase process waits while no game is in progress; the phases that read the workers' data
// also wait until both workers report done.
class CTurnPhaseProcess : public CProcess {
public:
    CTurnPhaseProcess() : CProcess(kTurnPhaseProcessType) {}
    void OnUpdate(int32_t elapsedMs) override;

protected:
    // The start condition beyond the game being in progress.
    virtual bool CanStart() const;
    virtual void DoWork() = 0;
};

// Phase 0: the human player's turn begins.
class CBeginPlayerTurnProcess : public CTurnPhaseProcess {
public:
    void OnInitialize() override;
    // Queues the restart of both workers, then ends.
    void Kill() override;

protected:
    bool CanStart() const override;
    void DoWork() override;
};

// Phase 1: the human player's turn ends (statistics, espionage, the victory check).
class CEndPlayerTurnProcess : public CTurnPhaseProcess {
protected:
    bool CanStart() const override;
    void DoWork() override;
};

// Phase 2: the computer civilizations scrap and form fleets; their moves are queued for the driver.
class CBeginAIPlayerTurnProcess : public CTurnPhaseProcess {
public:
    void OnInitialize() override;

protected:
    bool CanStart() const override;
    void DoWork() override;
};

// Phase 3: the random events, once both workers are done.
class CEndAIPlayerTurnProcess : public CTurnPhaseProcess {
protected:
    bool CanStart() const override;
    void DoWork() override;
};

// Starts one pass of both worker threads (the culture worker first) once no loading screen is up.
class CResetAIThreadsProcess : public CProcess {
public:
    CResetAIThreadsProcess() : CProcess(kResetWorkerThreadsProcessType) {}
    void OnUpdate(int32_t elapsedMs) override;
};

// Makes the end-turn request on its first update.
class CRequestNextTurnProcess : public CProcess {
public:
    CRequestNextTurnProcess() : CProcess(kRequestNextTurnProcessType) {}
    void OnInitialize() override;
};
