// The download and post processes and their worker threads.
#include "Online/LarkmoorProcesses.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Semaphores.h"
#include "Foundation/Thread.h"
#include "Foundation/StringTable.h"
#include "Core/GameTexts.h"
#include "Online/OnlineHooks.h"
#include "Platform/Os/Threads.h"

namespace {
constexpr const char* kProgressPicture = ".\\gfx\\TitleBack.png";
// The longest a frame waits on a download.
constexpr uint32_t kFrameWaitMs = 50;

// Waits for a thread that was asked to stop; its transfer ends within a poll interval.
void StopAndWait(Thread* thread, LarkmoorClient* client) {
    if (thread == nullptr || !thread->IsRunning(0)) {
        return;
    }
    if (client != nullptr) {
        client->RequestStop();
    }
    thread->Wait();
}

// Starts a worker thread; null when the system could not start it.
std::unique_ptr<Thread> StartWorker(Thread::Procedure procedure, uintptr_t parameter) {
    auto thread = std::make_unique<Thread>(procedure, parameter);
    if (thread->GetStatus() != kStatusOk) {
        return nullptr;
    }
    return thread;
}
} // namespace

// What the download thread shares with its process; it lives as long as either needs it.
struct CLarkmoorDownloadPlayerDataProcess::Job {
    LarkmoorClient* client = nullptr;
    LarkmoorCredentials credentials;
    // Set by the thread when its exchange is over.
    EventSem wake;
    // Set by the progress box's Cancel (main thread); the process ends the exchange on its update.
    bool cancelRequested = false;
};

CLarkmoorDownloadPlayerDataProcess::CLarkmoorDownloadPlayerDataProcess(EventSem* doneEvent, int32_t* resultHolder,
                                                                       LarkmoorClient* client,
                                                                       const LarkmoorCredentials& credentials)
    : CProcess(kType), m_job(std::make_shared<Job>()), m_client(client), m_doneEvent(doneEvent),
      m_resultHolder(resultHolder) {
    m_job->client = client;
    m_job->credentials = credentials;
}

CLarkmoorDownloadPlayerDataProcess::~CLarkmoorDownloadPlayerDataProcess() {
    StopAndWait(m_thread.get(), m_client);
}

uint32_t CLarkmoorDownloadPlayerDataProcess::RunThread(uintptr_t parameter) {
    std::unique_ptr<std::shared_ptr<Job>> holder(reinterpret_cast<std::shared_ptr<Job>*>(parameter));
    Job& job = **holder;
    int32_t result = job.client != nullptr ? job.client->DownloadPlayerData(job.credentials) : kLarkmoorNoConnection;
    job.wake.Post();
    return static_cast<uint32_t>(result);
}

void CLarkmoorDownloadPlayerDataProcess::OnInitialize() {
    // The box's Cancel reaches the exchange only while it lives: the job outlives neither.
    std::weak_ptr<Job> job = m_job;
    OnlineHooks().ShowProgressBox(GameStrings().GetString("LarkmoorConnectProgressDlg", "ConnectingTitle"),
                                  kProgressPicture, [job] {
                                      if (std::shared_ptr<Job> held = job.lock()) {
                                          held->cancelRequested = true;
                                          // A thread that handed its result over has no transfer to stop.
                                          if (held->client != nullptr && !held->wake.IsPosted()) {
                                              held->client->RequestStop();
                                          }
                                      }
                                  });
    if (m_client != nullptr) {
        m_client->ClearStopRequest();
    }
    auto* holder = new std::shared_ptr<Job>(m_job);
    m_thread = StartWorker(&RunThread, reinterpret_cast<uintptr_t>(holder));
    if (!m_thread) {
        delete holder;
        DebugMessage(
            "CLarkmoorDownloadPlayerDataProcess::OnInitialize(): Unable to create larkmoor connection thread.");
        Kill();
    }
}

void CLarkmoorDownloadPlayerDataProcess::OnUpdate(int32_t elapsedMs) {
    InitializeOnFirstUpdate();
    if (IsDead()) {
        return;
    }
    // Cancelled from the progress box: the exchange ends now, its transfer told to stop; a result
    // that came first stands.
    if (m_job->cancelRequested && !m_job->wake.IsPosted()) {
        m_cancelled = true;
        Finish(false);
        return;
    }
    if (m_stopping) {
        if (!m_thread->IsRunning(0)) {
            Finish(true);
        }
        return;
    }
    m_elapsedMs += std::max(elapsedMs, 0);
    if (m_elapsedMs > kTimeLimitMs) {
        DebugMessage("CLarkmoorDownloadPlayerDataProcess: Connection timed out.  Stopping connection thread.");
        if (m_client != nullptr) {
            m_client->RequestStop();
        }
        m_stopping = true;
        if (!m_thread->IsRunning(kFrameWaitMs)) {
            Finish(true);
        }
        return;
    }
    if (m_job->wake.WaitOn(kFrameWaitMs)) {
        Kill();
    }
}

void CLarkmoorDownloadPlayerDataProcess::Kill() {
    Finish(false);
}

void CLarkmoorDownloadPlayerDataProcess::Finish(bool timedOut) {
    if (m_finished) {
        return;
    }
    m_finished = true;
    int32_t result = kLarkmoorFailure;
    if (m_thread) {
        // A thread that has handed its result over is only left to return: a stop request would
        // reach the client's next exchange, which may already be running on another process.
        if (m_job->wake.IsPosted()) {
            m_thread->Wait();
        } else {
            StopAndWait(m_thread.get(), m_client);
        }
        uint32_t exitCode = m_thread->getExitCode();
        result = timedOut || exitCode == static_cast<uint32_t>(kLarkmoorThreadTimedOut)
                     ? kLarkmoorTimeout
                     : static_cast<int32_t>(exitCode);
        if (m_cancelled) {
            result = kLarkmoorCancelled;
        }
    }
    OnlineHooks().HideProgressBox();
    if (m_resultHolder != nullptr) {
        *m_resultHolder = result;
    }
    if (m_doneEvent != nullptr) {
        m_doneEvent->Post();
    }
    CProcess::Kill();
}

// ---------------------------------------------------------------------------------------------

CLarkmoorPostGameOutcomeProcess::CLarkmoorPostGameOutcomeProcess(LarkmoorClient* client)
    : CProcess(kType), m_client(client) {}

CLarkmoorPostGameOutcomeProcess::~CLarkmoorPostGameOutcomeProcess() {
    StopAndWait(m_thread.get(), m_client);
}

uint32_t CLarkmoorPostGameOutcomeProcess::RunThread(uintptr_t parameter) {
    auto* client = reinterpret_cast<LarkmoorClient*>(parameter);
    if (client == nullptr) {
        return kLarkmoorFailure;
    }
    LarkmoorCredentials credentials;
    if (!client->GetCredentials(credentials) || credentials.password.empty()) {
        return kLarkmoorLoginRefused;
    }
    return static_cast<uint32_t>(client->PostGame(credentials));
}

void CLarkmoorPostGameOutcomeProcess::OnInitialize() {
    // A post is not offered a Cancel: a game's report is posted or its failure told.
    OnlineHooks().ShowProgressBox(GameStrings().GetString("LarkmoorPostProgressDlg", "PostingTitle"), kProgressPicture,
                                  {});
    if (m_client != nullptr) {
        m_client->ClearStopRequest();
    }
    m_thread = StartWorker(&RunThread, reinterpret_cast<uintptr_t>(m_client));
    if (!m_thread) {
        DebugMessage("CLarkmoorPostGameOutcomeProcess: Unable to create larkmoor post thread.");
        Kill();
        OnlineHooks().ShowPostOutcomeError(kLarkmoorFailure);
    }
}

void CLarkmoorPostGameOutcomeProcess::OnUpdate(int32_t elapsedMs) {
    InitializeOnFirstUpdate();
    if (IsDead()) {
        return;
    }
    if (!m_thread) {
        Kill();
        OnlineHooks().ShowPostOutcomeError(kLarkmoorFailure);
        return;
    }
    if (!m_stopping) {
        m_elapsedMs += std::max(elapsedMs, 0);
        if (m_elapsedMs > kTimeLimitMs) {
            DebugMessage("CLarkmoorPostGameOutcomeProcess: Connection timed out.");
            if (m_client != nullptr) {
                m_client->RequestStop();
            }
            m_stopping = true;
        }
    }
    if (m_stopping) {
        // The post waits for nothing: its thread is looked at again next frame.
        if (!m_thread->IsRunning(0)) {
            Kill();
            OnlineHooks().ShowPostOutcomeError(kLarkmoorTimeout);
        }
        return;
    }
    uint32_t exitCode = m_thread->getExitCode();
    if (exitCode == os::kStillActive) {
        return;
    }
    Kill();
    ActOnResult(static_cast<int32_t>(exitCode));
}

void CLarkmoorPostGameOutcomeProcess::ActOnResult(int32_t result) {
    if (result == kLarkmoorSuccess) {
        OnlineHooks().ShowRankingAfterPost();
    } else if (result == kLarkmoorLoginRefused) {
        OnlineHooks().QueueLogInForPostPopup();
    } else {
        OnlineHooks().ShowPostOutcomeError(result);
    }
}

void CLarkmoorPostGameOutcomeProcess::Kill() {
    if (!IsDead()) {
        OnlineHooks().HideProgressBox();
    }
    CProcess::Kill();
}
