// The named events, the worker threads with their cooperative stop, seeds and save triggers.
#include "Shell/ShellWorkers.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Clock.h"
#include "Shell/ShellState.h"

#include <chrono>
#include <deque>
#include <random>
#include <thread>
#include <vector>

namespace {
// Runs galaxy creation and the hidden-surface pass on two worker threads and stops them
// cooperatively, through atomic cancel flags and a table of named events. The galaxy thread seeds
// the random streams, builds the galaxy and, unless cancelled, signals kGalaxyCreatedEvent.
// g_threadControl guards the start and stop of the galaxy thread and g_surfaceControl those of the
// surface thread; where both are held, g_threadControl is taken first. Seeds, save requests and a
// queue of tasks for the main thread are handled here too.
constexpr uint32_t kRestartDelayMs = 1000;
constexpr uint32_t kSignalConfirmWaitMs = 100;
constexpr int32_t kSignalConfirmTries = 100;
constexpr uint32_t kSurfaceStopStepMs = 100;

// A std::thread stays joinable after its body has returned, so joinable() tells whether a join is
// still owed, while running tells whether the body is still at work. Starting and stopping need
// both answers.
struct WorkerThread {
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> cancel{false};
};

WorkerThread g_galaxyThread;
WorkerThread g_surfaceThread;
std::mutex g_threadControl;
// Start and stop of the surface thread come from the main thread and the creation thread.
std::recursive_mutex g_surfaceControl;
std::function<void()> g_galaxyBody;
// Each thread has its own copy, and only GalaxyThreadProc sets it, so every other thread reads
// false.
thread_local bool t_onGalaxyThread = false;

std::mutex g_taskLock;
std::deque<std::function<void()>> g_tasks;

void JoinWorker(WorkerThread& worker) {
    if (worker.thread.joinable()) {
        worker.thread.join();
    }
}

void BuildGalaxyOfSetup() {
    classGalaxy* galaxy = GetGalaxy();
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    if (galaxy == nullptr || setup == nullptr) {
        return;
    }
    // The galaxy only: the main thread readies it for play once it stands (the new-game process).
    galaxy->CreateNewGame(*setup);
}

void GalaxyThreadProc() {
    t_onGalaxyThread = true;
    // The galaxy is made from the main stream, on this thread, while the main thread waits for it.
    SelectRandomStream(RandomStream::Main);
    SeedGameStreams();
    if (g_galaxyBody) {
        g_galaxyBody();
    } else {
        BuildGalaxyOfSetup();
    }
    // A cancelled creation does not signal, so nobody waiting takes an abandoned galaxy for a
    // completed one.
    if (!g_galaxyThread.cancel) {
        ShellEvents().SignalUntilSeen(kGalaxyCreatedEvent, &g_galaxyThread.cancel);
    }
    g_galaxyThread.running = false;
}

// Callers hold g_threadControl. The old thread is joined first because assigning to a joinable
// std::thread ends the program. Both flags are set before the thread starts, so it cannot see the
// last stop's cancel, and IsGalaxyThreadRunning is true at once.
void LaunchGalaxyThread() {
    JoinWorker(g_galaxyThread);
    g_galaxyThread.cancel = false;
    g_galaxyThread.running = true;
    g_galaxyThread.thread = std::thread(GalaxyThreadProc);
}

// Asks the creation to stop and wakes its waits; it is joined later.
void RequestGalaxyStop() {
    g_galaxyThread.cancel = true;
    ShellEvents().WakeAll();
}

void HiddenSurfaceThreadProc(classGalaxy* /*galaxy*/) {
    NamedEventTable& events = ShellEvents();
    events.Reset(kHiddenSurfaceEvent);
    events.Reset(kHiddenSurfaceAbortEvent);
    // The galaxy keeps no list of planets awaiting a hidden surface yet: the surfaces are built
    // when a planet is first shown. The thread still answers its stop like one that works.
    if (g_surfaceThread.cancel) {
        DebugMessage("Aborting hidden planet surface initialization.");
    }
    // One of the two events is signalled on every way out, and running drops only afterwards;
    // StopHiddenSurfaceThread watches both.
    events.Signal(g_surfaceThread.cancel ? kHiddenSurfaceAbortEvent : kHiddenSurfaceEvent);
    g_surfaceThread.running = false;
}
} // namespace

// ----------------------------------------------------------------------------------------------
void NamedEventTable::Create(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events[name] = false;
}

void NamedEventTable::Signal(const std::string& name) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events[name] = true;
    }
    m_changed.notify_all();
}

void NamedEventTable::Reset(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events[name] = false;
}

bool NamedEventTable::IsSignalled(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = m_events.find(name);
    return found != m_events.end() && found->second;
}

bool NamedEventTable::Wait(const std::string& name, uint32_t milliseconds) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The flag is not consumed: it stays set until Reset, Create or Close. A name not in the table
    // is added unset, so waiting for it simply times out.
    return m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return m_events[name]; });
}

bool NamedEventTable::WaitOrCancel(const std::string& name, const std::atomic<bool>& cancel) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The cancel flag lies outside m_lock, so whoever sets it must call WakeAll afterwards or the
    // waiter sleeps on. If the event is set and the cancel too, the answer is still true.
    m_changed.wait(guard, [&] { return m_events[name] || cancel.load(); });
    return m_events[name];
}

void NamedEventTable::SignalUntilSeen(const std::string& name, const std::atomic<bool>* cancel) {
    Signal(name);
    // Wait passes at once while the flag still stands. If another thread has reset it, the wait
    // runs out after 100 ms and the event is signalled again, for at most 100 tries or about 10
    // seconds. A cancel is noticed only between tries.
    for (int32_t tries = 0; tries < kSignalConfirmTries && (cancel == nullptr || !*cancel); ++tries) {
        if (Wait(name, kSignalConfirmWaitMs)) {
            return;
        }
        Signal(name);
    }
}

void NamedEventTable::WakeAll() {
    {
        // Taking the lock orders the wake after any waiter's look at its flag.
        std::lock_guard<std::mutex> guard(m_lock);
    }
    m_changed.notify_all();
}

void NamedEventTable::Close(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.erase(name);
}

void NamedEventTable::CloseAll() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.clear();
}

NamedEventTable& ShellEvents() {
    static NamedEventTable table;
    return table;
}

// ----------------------------------------------------------------------------------------------
uint32_t NextGameSeed() {
    const ShellSwitches& switches = Shell().switches;
    if (switches.fixedSeed) {
        return switches.seed;
    }
    std::random_device entropy;
    auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Both halves of the clock are folded in: a count of 0x0000000500000003 contributes 3 ^ 5 = 6.
    // Two games thus differ even where random_device yields a repeating sequence.
    return entropy() ^ static_cast<uint32_t>(now) ^ static_cast<uint32_t>(now >> 32);
}

uint32_t SeedGameStreams() {
    uint32_t seed = NextGameSeed();
    SeedRuntimeRandom(seed);
    return seed;
}

// ----------------------------------------------------------------------------------------------
bool OnGalaxyCreationThread() {
    return t_onGalaxyThread;
}

void StartGalaxyThread() {
    std::lock_guard<std::mutex> guard(g_threadControl);
    if (g_galaxyThread.thread.joinable()) {
        RequestGalaxyStop();
        // The join happens under g_threadControl, so this must not be called from the creation
        // thread, which would wait for itself.
        JoinWorker(g_galaxyThread);
    }
    LaunchGalaxyThread();
}

// Called repeatedly until it returns 1. The first call asks for the stop, and later ones only add
// up time, so the join comes when the creation has had about a second to notice. With 16 ms a
// call, the 63rd brings the counter to 1008 and the 64th relaunches. The counter is not reset
// here; the caller must zero it to get the delay again.
int32_t RestartGalaxyThread(int32_t elapsedMs, uint32_t& waitCounter) {
    std::lock_guard<std::mutex> guard(g_threadControl);
    if (!g_galaxyThread.thread.joinable()) {
        LaunchGalaxyThread();
        return 1;
    }
    if (waitCounter == 0) {
        RequestGalaxyStop();
        StopHiddenSurfaceThread();
        waitCounter += static_cast<uint32_t>(elapsedMs > 0 ? elapsedMs : 0);
        return 0;
    }
    if (waitCounter < kRestartDelayMs) {
        waitCounter += static_cast<uint32_t>(elapsedMs > 0 ? elapsedMs : 0);
        return 0;
    }
    RequestGalaxyStop();
    JoinWorker(g_galaxyThread);
    // Stopped again after the join, because the creation could have started another surface thread
    // until then.
    StopHiddenSurfaceThread();
    LaunchGalaxyThread();
    return 1;
}

void KillGalaxyThread() {
    std::lock_guard<std::mutex> guard(g_threadControl);
    if (!g_galaxyThread.thread.joinable()) {
        return;
    }
    RequestGalaxyStop();
    JoinWorker(g_galaxyThread);
    if (g_surfaceThread.thread.joinable()) {
        StopHiddenSurfaceThread();
    }
    // The cancel flag stays set after a kill, so GalaxyCreationCancelled answers true until the
    // next launch clears it.
    g_galaxyThread.running = false;
}

bool IsGalaxyThreadRunning() {
    return g_galaxyThread.running;
}

const std::atomic<bool>& GalaxyCreationCancelled() {
    return g_galaxyThread.cancel;
}

void SetGalaxyCreationBody(std::function<void()> body) {
    g_galaxyBody = std::move(body);
}

// ----------------------------------------------------------------------------------------------
void StartHiddenSurfaceThread(classGalaxy* galaxy) {
    std::lock_guard<std::recursive_mutex> guard(g_surfaceControl);
    // Stop takes the same lock again, which is why g_surfaceControl is recursive. It also joins a
    // finished thread, so the assignment below finds no joinable one.
    StopHiddenSurfaceThread();
    g_surfaceThread.cancel = false;
    g_surfaceThread.running = true;
    g_surfaceThread.thread = std::thread(HiddenSurfaceThreadProc, galaxy);
}

int32_t StopHiddenSurfaceThread() {
    std::lock_guard<std::recursive_mutex> guard(g_surfaceControl);
    if (!g_surfaceThread.thread.joinable()) {
        return 0;
    }
    if (!g_surfaceThread.running) {
        // A thread that finished its list on its own is no thread to stop: it is only joined.
        JoinWorker(g_surfaceThread);
        return 0;
    }
    NamedEventTable& events = ShellEvents();
    events.Reset(kHiddenSurfaceAbortEvent);
    DebugMessage("Killing hidden planet surface init thread.  Waiting for it to die.\n");
    g_surfaceThread.cancel = true;
    // Running is tested as well as the event: a thread that passed its last look at cancel signals
    // kHiddenSurfaceEvent instead, and then only running ends this loop, within one 100 ms step.
    while (g_surfaceThread.running && !events.Wait(kHiddenSurfaceAbortEvent, kSurfaceStopStepMs)) {
    }
    JoinWorker(g_surfaceThread);
    g_surfaceThread.cancel = false;
    DebugMessage("Hidden planet surface init thread dead.");
    return 0;
}

bool IsHiddenSurfaceThreadRunning() {
    return g_surfaceThread.running;
}

// ----------------------------------------------------------------------------------------------
namespace {
void StartSaveGame(const char* textName, int32_t autosave) {
    classGalaxy* galaxy = GetGalaxy();
    auto* process = new CSaveGameProcess;
    process->SetArguments(galaxy != nullptr ? galaxy->GetCampaignName() : nullptr, GameString("SaveGame", textName),
                          autosave);
    // The process is handed to its ProcessPtr here. Quick saves come this way too, so with an
    // interval of 5 and a countdown of 2, a quick save also puts the countdown back to 5.
    GameProcessManager().Attach(ProcessPtr(process));
    // The next autosave comes a whole interval after this save. A countdown left at 0 would run
    // out again at the next turn's count and save every turn from then on.
    if (galaxy != nullptr) {
        galaxy->autosaveCountdown = galaxy->autosaveInterval;
    }
}
} // namespace

void StartAutoSave() {
    StartSaveGame("AutoSave", 1);
}

void StartQuickSave() {
    StartSaveGame("QuickSave", 0);
}

// ----------------------------------------------------------------------------------------------
void PostMainThreadTask(std::function<void()> task) {
    std::lock_guard<std::mutex> guard(g_taskLock);
    g_tasks.push_back(std::move(task));
}

void RunMainThreadTasks() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> guard(g_taskLock);
        // The queue is swapped out and run without the lock, so a task may post another without
        // deadlock; that one waits for the next call.
        tasks.swap(g_tasks);
    }
    for (auto& task : tasks) {
        task();
    }
}

void StopShellWorkers() {
    // Workers end before the queue is cleared, so they cannot post into it afterwards. The surface
    // thread gets its own stop because KillGalaxyThread returns early when there is no creation
    // thread.
    KillGalaxyThread();
    StopHiddenSurfaceThread();
    {
        std::lock_guard<std::mutex> guard(g_taskLock);
        g_tasks.clear();
    }
}
