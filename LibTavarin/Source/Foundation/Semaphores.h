// Mutex and event wrappers with the status code they keep when the system cannot make them.
#pragma once

#include "Foundation/ErrorStatus.h"

#include <cstdint>
#include <memory>

namespace os {
class RecursiveMutex;
class Event;
} // namespace os

// A recursive mutex: the holder may take it again and releases it as often.
class MutexSem {
public:
    MutexSem();
    ~MutexSem();
    MutexSem(const MutexSem&) = delete;
    MutexSem& operator=(const MutexSem&) = delete;

    // Waits without limit until the mutex is taken.
    void Request();
    // Takes the mutex only when it is free (or already held by the caller).
    bool RequestIfFree();
    void Release();
    // True when another thread holds the mutex; the holder itself gets false.
    bool IsOwned();
    ERRORSTATUS GetStatus() const { return m_status; }

private:
    ERRORSTATUS m_status = kStatusOk;
    std::unique_ptr<os::RecursiveMutex> m_mutex;
};

// A manual-reset event: once posted it stays set, and every waiter passes, until reset.
class EventSem {
public:
    EventSem();
    ~EventSem();
    EventSem(const EventSem&) = delete;
    EventSem& operator=(const EventSem&) = delete;

    void Post();
    void Reset();
    void WaitOn();
    // True unless the wait timed out.
    bool WaitOn(uint32_t milliseconds);
    bool IsPosted() const;
    ERRORSTATUS GetStatus() const { return m_status; }

private:
    ERRORSTATUS m_status = kStatusOk;
    std::unique_ptr<os::Event> m_event;
};
