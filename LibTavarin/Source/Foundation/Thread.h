// Worker threads. A thread is asked to stop and waited for; it is never suspended or killed
// from outside: suspension and stopping are requests the thread honours at its own checkpoints.
#pragma once

#include "Foundation/ErrorStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace os {
class Event;
class ThreadState;
} // namespace os

// Gives up the rest of the calling thread's time slice.
void GiveupThreadTime();

class Thread {
public:
    using Procedure = uint32_t (*)(uintptr_t parameter);

    // Starts the thread at once. The third argument is kept for callers and not used.
    Thread(Procedure procedure, uintptr_t parameter, uint32_t unused = 0, size_t stackSize = 0);
    // Closes our side; a thread that still runs goes on.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits up to that long for the thread to end; true when it is still running then.
    bool IsRunning(uint32_t milliseconds);
    // The exit code, or 259 while the thread runs.
    uint32_t getExitCode();
    // For the thread itself: waits up to that long for a stop request; true once per request.
    bool isStopEventSignaled(uint32_t milliseconds);
    // Asks the thread to stop and waits for it like Stop; threads are never terminated.
    void Kill();
    // Asks the thread to pause at its next PausePoint, and lets it go on.
    void Suspend();
    void Resume();
    // For the thread itself: blocks while a suspension is requested, or until a stop request.
    void PausePoint();
    // Whether the thread is parked at a PausePoint.
    bool IsPaused() const { return m_paused.load(); }
    void SetPriority(int priority) { m_priority = priority; }
    int GetPriority() const { return m_priority; }
    // 1 when the thread has ended, 0 when it could not be asked or did not end within the
    // stop timeout (it is then logged and left running on its own).
    int Stop();
    // Waits without limit until the thread ends.
    void Wait();

    // -1 after a Stop that had to signal the thread.
    int32_t GetThreadId() const { return m_threadId; }
    ERRORSTATUS GetStatus() const { return m_status; }
    // How long Stop waits after signalling; 30 seconds unless changed.
    void SetStopTimeout(uint32_t milliseconds) { m_stopTimeout = milliseconds; }

private:
    int32_t m_threadId = 0;
    std::shared_ptr<os::ThreadState> m_state;
    std::unique_ptr<os::Event> m_stopEvent;
    std::unique_ptr<os::Event> m_resumeEvent;
    std::atomic<bool> m_suspendRequested{false};
    std::atomic<bool> m_paused{false};
    ERRORSTATUS m_status = kStatusOk;
    int m_priority = 0;
    uint32_t m_stopTimeout = 30000;
};
