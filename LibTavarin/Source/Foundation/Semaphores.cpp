// MutexSem and EventSem over the platform's recursive mutex and event.
#include "Foundation/Semaphores.h"

#include "Foundation/DebugLog.h"
#include "Platform/Os/Sync.h"

MutexSem::MutexSem() : m_mutex(std::make_unique<os::RecursiveMutex>()) {
    if (!m_mutex->Valid()) {
        m_status = kStatusSyncCreateFailed;
        // The log's own mutex may be the one that failed; the assertion line then goes out
        // through a mutex that never locks, which only loses the serialisation of that line.
        _AssertMsg("Source/Semaphor", __LINE__);
    }
}

MutexSem::~MutexSem() = default;

void MutexSem::Request() {
    m_mutex->Lock();
}

bool MutexSem::RequestIfFree() {
    return m_mutex->TryLock();
}

void MutexSem::Release() {
    m_mutex->Unlock();
}

bool MutexSem::IsOwned() {
    if (!m_mutex->TryLock()) {
        return m_mutex->Valid();
    }
    m_mutex->Unlock();
    return false;
}

EventSem::EventSem() : m_event(os::CreateEvent(true, false)) {
    if (!m_event) {
        m_status = kStatusSyncCreateFailed;
    }
}

EventSem::~EventSem() = default;

void EventSem::Post() {
    if (m_event) {
        m_event->Set();
    }
}

void EventSem::Reset() {
    if (m_event) {
        m_event->Reset();
    }
}

void EventSem::WaitOn() {
    if (m_event) {
        m_event->Wait(os::kInfinite);
    }
}

bool EventSem::WaitOn(uint32_t milliseconds) {
    // A failed wait (no event) answers true, as the system's wait does.
    return !m_event || m_event->Wait(milliseconds);
}

bool EventSem::IsPosted() const {
    return m_event && m_event->IsSet();
}
