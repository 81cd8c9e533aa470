// Thread over the platform's native threads and events.
#include "Foundation/Thread.h"

#include "Foundation/DebugLog.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Sync.h"
#include "Platform/Os/Threads.h"

// Runs a procedure on a native thread and steers it through two events and a flag. Suspend and
// Resume change the flag and the resume event, which the worker obeys by calling PausePoint; Stop
// sets the stop event, which the worker reads through isStopEventSignaled. A procedure that polls
// neither runs until it returns by itself.
void GiveupThreadTime() {
    os::Sleep(0);
}

Thread::Thread(Procedure procedure, uintptr_t parameter, uint32_t /*unused*/, size_t stackSize)
    : m_stopEvent(os::CreateEvent(false, false)), m_resumeEvent(os::CreateEvent(true, true)) {
    if (!m_stopEvent || !m_resumeEvent) {
        m_status = kStatusSyncCreateFailed;
        DebugError("Thread: could not create the thread's events; the thread was not started.");
        return;
    }
    // On failure m_state stays null, which the other methods test for; the caller learns of it
    // from GetStatus.
    m_state = os::StartThread(procedure, parameter, stackSize);
    if (!m_state) {
        m_status = kStatusSyncCreateFailed;
        DebugError("Thread: the system could not start a thread.");
        return;
    }
    m_threadId = static_cast<int32_t>(m_state->Id());
}

Thread::~Thread() = default;

bool Thread::IsRunning(uint32_t milliseconds) {
    return m_state && !m_state->WaitFinished(milliseconds);
}

uint32_t Thread::getExitCode() {
    return m_state ? m_state->ExitCode() : 0;
}

bool Thread::isStopEventSignaled(uint32_t milliseconds) {
    return m_stopEvent && m_stopEvent->Wait(milliseconds);
}

void Thread::Kill() {
    Stop();
}

void Thread::Suspend() {
    if (m_resumeEvent) {
        m_suspendRequested = true;
        m_resumeEvent->Reset();
    }
}

void Thread::Resume() {
    m_suspendRequested = false;
    if (m_resumeEvent) {
        m_resumeEvent->Set();
    }
}

void Thread::PausePoint() {
    if (!m_suspendRequested.load() || !m_resumeEvent) {
        return;
    }
    m_paused = true;
    // Waiting in slices of 20 ms lets the loop notice a stop request while the resume event stays
    // clear.
    while (m_suspendRequested.load() && !m_resumeEvent->Wait(20)) {
        if (m_stopEvent && m_stopEvent->IsSet()) {
            break;
        }
    }
    m_paused = false;
}

int Thread::Stop() {
    if (!m_state) {
        return 0;
    }
    // A thread that has already ended gives 1 here without a signal, and its id is kept.
    if (m_state->WaitFinished(50)) {
        return 1;
    }
    if (!m_stopEvent) {
        return 0;
    }
    m_stopEvent->Set();
    // A paused thread must be able to see the request.
    if (m_resumeEvent) {
        m_resumeEvent->Set();
    }
    GiveupThreadTime();
    if (!m_state->WaitFinished(m_stopTimeout)) {
        DebugError("Thread %d did not stop within %u ms of being asked; it is left to end on its own.", m_threadId,
                   m_stopTimeout);
        return 0;
    }
    m_threadId = -1;
    return 1;
}

// No stop is requested, so a paused worker keeps the caller here until it is resumed.
void Thread::Wait() {
    if (m_state) {
        m_state->WaitFinished(os::kInfinite);
    }
}
