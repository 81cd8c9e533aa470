// The shell's background work and what it shares with the main thread: the named start-up events,
// the galaxy-creation thread and the hidden-planet-surface thread (both stopped cooperatively), the
// seeds of the game's random streams, the save triggers, and the queue of tasks a worker hands to
// the main thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class classGalaxy;

constexpr const char* kGameWindowsCreatedEvent = "XRGameWindowsCreated";
constexpr const char* kInitialWindowsCreatedEvent = "XRInitialWindowsCreated";
constexpr const char* kModelsLoadedEvent = "XRModelsLoaded";
constexpr const char* kBeginCreateGalaxyEvent = "XRBeginCreateGalaxy";
constexpr const char* kBeginCreateCivEvent = "XRBeginCreateCiv";
constexpr const char* kGalaxyCreatedEvent = "XRGalaxyCreated";
constexpr const char* kHiddenSurfaceEvent = "XRHiddenPlanetSurfaceEvent";
constexpr const char* kHiddenSurfaceAbortEvent = "XRHiddenPlanetSurfaceAbortEvent";

// Manual-reset events by name: created non-signalled on first use, shared by every thread.
class NamedEventTable {
public:
    void Create(const std::string& name);
    void Signal(const std::string& name);
    void Reset(const std::string& name);
    bool IsSignalled(const std::string& name);
    // True when the event is signalled within the time.
    bool Wait(const std::string& name, uint32_t milliseconds);
    // Waits until the event is signalled or the flag is set; true for the event.
    bool WaitOrCancel(const std::string& name, const std::atomic<bool>& cancel);
    // Signals the event and makes sure it is seen set: up to 100 waits of 100 ms, signalling again
    // after each that finds it reset (someone reset it between the signal and the reader's look).
    // A set cancel flag ends the tries.
    void SignalUntilSeen(const std::string& name, const std::atomic<bool>* cancel = nullptr);
    // Wakes every waiter so it looks at its cancel flag again.
    void WakeAll();
    void Close(const std::string& name);
    void CloseAll();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<std::string, bool> m_events;
};

NamedEventTable& ShellEvents();

// The seed of the next game's random streams: the command line's when it gave one, else a fresh
// one from the system's entropy and the clock.
uint32_t NextGameSeed();
// Seeds the game's streams (main, planner, culture) from NextGameSeed.
uint32_t SeedGameStreams();

// --- the galaxy-creation thread
// Stops a running creation and starts a new one at once.
void StartGalaxyThread();
// 1 when a new thread was started; 0 while an old one is being stopped (at least a second of
// frames, counted in waitCounter).
int32_t RestartGalaxyThread(int32_t elapsedMs, uint32_t& waitCounter);
// Asks a running creation to stop, wakes it and waits until it has ended.
void KillGalaxyThread();
bool IsGalaxyThreadRunning();
// Whether the caller runs on the galaxy-creation thread.
bool OnGalaxyCreationThread();
// Whether a stop of the creation has been asked (read by the creation's waits).
const std::atomic<bool>& GalaxyCreationCancelled();
// The creation's body, replaceable by tests; the default builds the galaxy of the setup record.
void SetGalaxyCreationBody(std::function<void()> body);

// --- the hidden-planet-surface thread
void StartHiddenSurfaceThread(classGalaxy* galaxy);
int32_t StopHiddenSurfaceThread();
bool IsHiddenSurfaceThreadRunning();

// --- save triggers
void StartAutoSave();
void StartQuickSave();

// --- tasks for the main thread
void PostMainThreadTask(std::function<void()> task);
// Runs the queued tasks (the frame does, once per frame).
void RunMainThreadTasks();

// Stops both threads and forgets the events and the queue (shutdown and tests).
void StopShellWorkers();
