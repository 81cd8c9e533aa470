// The processes that run the online client's exchanges on a worker thread each, show the
// progress box while they run, watch them every frame against a time limit and hand the result
// to the main thread. A thread that overruns its limit is asked to stop, never killed: the
// client's stop request ends its transfer, and the process reports the time-out.
#pragma once

#include "Foundation/Process.h"
#include "Online/LarkmoorClient.h"

#include <cstdint>
#include <memory>

class EventSem;
class Thread;

// Logs in and downloads the player's characters.
class CLarkmoorDownloadPlayerDataProcess : public CProcess {
public:
    static constexpr int32_t kType = 207;
    // The download is given up once strictly more than this has passed.
    static constexpr int32_t kTimeLimitMs = 120000;

    // The done event and result holder belong to the creating screen (either may be null); the
    // credentials are copied.
    CLarkmoorDownloadPlayerDataProcess(EventSem* doneEvent, int32_t* resultHolder, LarkmoorClient* client,
                                       const LarkmoorCredentials& credentials);
    ~CLarkmoorDownloadPlayerDataProcess() override;

    // Ends the exchange: the result is handed over, the progress box hidden, the done event set.
    void Kill() override;

    void OnUpdate(int32_t elapsedMs) override;
    void OnInitialize() override;

private:
    struct Job;
    static uint32_t RunThread(uintptr_t parameter);
    void Finish(bool timedOut);

    std::shared_ptr<Job> m_job;
    std::unique_ptr<Thread> m_thread;
    LarkmoorClient* m_client;
    EventSem* m_doneEvent;
    int32_t* m_resultHolder;
    int64_t m_elapsedMs = 0;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_cancelled = false;
};

// Posts the report of a finished ranked or tournament game.
class CLarkmoorPostGameOutcomeProcess : public CProcess {
public:
    static constexpr int32_t kType = 208;
    // The post is given up at one millisecond more than this.
    static constexpr int32_t kTimeLimitMs = 60000;

    explicit CLarkmoorPostGameOutcomeProcess(LarkmoorClient* client);
    ~CLarkmoorPostGameOutcomeProcess() override;

    // Marks the process dead and hides the progress box.
    void Kill() override;
    void OnUpdate(int32_t elapsedMs) override;
    void OnInitialize() override;

private:
    static uint32_t RunThread(uintptr_t parameter);
    void ActOnResult(int32_t result);

    std::unique_ptr<Thread> m_thread;
    LarkmoorClient* m_client;
    int64_t m_elapsedMs = 0;
    bool m_stopping = false;
};
