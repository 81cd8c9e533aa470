// The turn's worker threads: started once a galaxy is created or loaded, woken for each pass,
// stopped and waited for before the galaxy is cleared for another game.
#include "Galaxy/TurnWorkers.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/Thread.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/WorkerHookQueue.h"

#include <chrono>
#include <thread>

void CWorkerSignal::Start() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_starts;
    }
    m_changed.notify_all();
}

void CWorkerSignal::RequestStop() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
}

bool CWorkerSignal::WaitForStart(uint64_t& lastSeen) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return m_stop.load() || m_starts != lastSeen; });
    if (m_stop) {
        return false;
    }
    lastSeen = m_starts;
    return true;
}

namespace {
enum class WorkerKind { ComputerPlayers, Culture };

// What a worker thread is handed: its galaxy, its signal, its done flag and the queue its pass
// reaches the interface through.
struct WorkerContext {
    classGalaxy* galaxy;
    CWorkerSignal* signal;
    std::atomic<int32_t>* done;
    CWorkerHookQueue* notices;
    WorkerKind kind;
};

// The planner reads the planets and bases the culture pass hands over: it starts once that pass is
// done, so a game plays the same whether the passes run on their threads or inline.
void WaitForCulturePass(const classGalaxy& galaxy, const CWorkerSignal& signal) {
    while (galaxy.cultureDone.load() == 0 && !signal.StopRequested()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

uint32_t WorkerLoop(uintptr_t parameter) {
    auto* context = reinterpret_cast<WorkerContext*>(parameter);
    SetThreadHooks(ThreadHooks{context->notices, context->notices, context->notices});
    SelectRandomStream(context->kind == WorkerKind::ComputerPlayers ? RandomStream::Planner : RandomStream::Culture);
    uint64_t seen = 0;
    while (context->signal->WaitForStart(seen)) {
        if (ITurnWorkerPasses* passes = context->galaxy->workerPasses) {
            if (context->kind == WorkerKind::ComputerPlayers) {
                WaitForCulturePass(*context->galaxy, *context->signal);
                passes->RunComputerPlayerPass(*context->galaxy, *context->signal);
            } else {
                passes->RunCultureDefectionPass(*context->galaxy, *context->signal);
            }
        }
        // The flag is set last: the main thread takes the pass as done once it reads 1. A thread
        // blocked on the flag (waiting for the pass) is woken.
        context->done->store(1);
        context->done->notify_all();
    }
    SetThreadHooks(ThreadHooks{});
    return 0;
}

} // namespace

// What the galaxy keeps of its workers besides the threads: their contexts and the queue of
// their effects on the interface, which outlive the threads until the galaxy has waited for them.
struct WorkerThreads {
    CWorkerHookQueue notices;
    WorkerContext culture;
    WorkerContext computerPlayers;
};

void WorkerThreadsDeleter::operator()(WorkerThreads* threads) const {
    delete threads;
}

void classGalaxy::StartWorkerThreads() {
    if (g_workerThreadsStarted == 0 || aiThread == nullptr) {
        workerThreads.reset(new WorkerThreads);
        aiStartEvent = std::make_unique<CWorkerSignal>();
        cultureStartEvent = std::make_unique<CWorkerSignal>();
        workerThreads->culture =
            WorkerContext{this, cultureStartEvent.get(), &cultureDone, &workerThreads->notices, WorkerKind::Culture};
        workerThreads->computerPlayers =
            WorkerContext{this, aiStartEvent.get(), &aiDone, &workerThreads->notices, WorkerKind::ComputerPlayers};
        cultureThread = std::make_unique<Thread>(WorkerLoop, reinterpret_cast<uintptr_t>(&workerThreads->culture));
        aiThread = std::make_unique<Thread>(WorkerLoop, reinterpret_cast<uintptr_t>(&workerThreads->computerPlayers), 0,
                                            kComputerPlayerStackBytes);
        threadsRestarted = 0;
        retirePassBusy = 0;
    }
    g_workerThreadsStarted = 1;
}

void classGalaxy::StopWorkerThreads() {
    // Each worker finishes the step it is in, sees the request and ends; the galaxy is not
    // touched again by it once the wait returns.
    for (auto* signal : {cultureStartEvent.get(), aiStartEvent.get()}) {
        if (signal != nullptr) {
            signal->RequestStop();
        }
    }
    for (auto* thread : {cultureThread.get(), aiThread.get()}) {
        if (thread != nullptr) {
            thread->Wait();
        }
    }
    cultureThread.reset();
    aiThread.reset();
    cultureStartEvent.reset();
    aiStartEvent.reset();
    workerThreads.reset();
}

namespace {
// A pass run inline on the main thread: its own random stream, never stopped half-way.
void RunPassInline(classGalaxy& galaxy, WorkerKind kind) {
    if (galaxy.workerPasses == nullptr) {
        return;
    }
    CWorkerSignal neverStopped;
    if (kind == WorkerKind::ComputerPlayers) {
        ScopedRandomStream stream(RandomStream::Planner);
        galaxy.workerPasses->RunComputerPlayerPass(galaxy, neverStopped);
    } else {
        ScopedRandomStream stream(RandomStream::Culture);
        galaxy.workerPasses->RunCultureDefectionPass(galaxy, neverStopped);
    }
}
} // namespace

void classGalaxy::StartCulturePass() {
    cultureDone = 0;
    if (synchronousWorkers != 0) {
        RunPassInline(*this, WorkerKind::Culture);
        cultureDone = 1;
    } else if (cultureStartEvent != nullptr) {
        cultureStartEvent->Start();
    } else {
        cultureDone = 1;
    }
}

void classGalaxy::StartComputerPlayerPass() {
    workerPassDue = 0;
    if (aiDone == 0) {
        DebugMessage("ERROR: Thread starting when it shouldn't.");
    }
    aiDone = 0;
    if (synchronousWorkers != 0) {
        RunPassInline(*this, WorkerKind::ComputerPlayers);
        aiDone = 1;
    } else if (aiStartEvent != nullptr) {
        aiStartEvent->Start();
    } else {
        aiDone = 1;
    }
}

void classGalaxy::DrainWorkerNotices() {
    if (workerThreads != nullptr) {
        workerThreads->notices.Drain();
    }
}

bool classGalaxy::WorkerPassesPending() const {
    return (turnPhase == 0 && workerPassDue != 0) || aiDone.load() == 0 || cultureDone.load() == 0 ||
           (workerThreads != nullptr && workerThreads->notices.GetQueuedCount() > 0);
}
