// Synchronisation objects: a recursive mutex with try-lock and events with timed waits.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace os {

// Wait length that never times out.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// A mutex the owning thread may take again; it must be released as often as taken.
class RecursiveMutex {
public:
    RecursiveMutex();
    ~RecursiveMutex();
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    bool Valid() const { return m_valid; }
    bool Lock();
    bool TryLock();
    void Unlock();

private:
    pthread_mutex_t m_mutex{};
    bool m_valid = false;
};

// A manual-reset event stays set until reset; an auto-reset one releases one wait and clears itself.
class Event {
public:
    explicit Event(bool manualReset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was set within the time (kInfinite waits without limit).
    bool Wait(uint32_t milliseconds = kInfinite);
    // Whether the event is set, checked without waiting and without clearing it.
    bool IsSet() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_set;
    const bool m_manualReset;
};

namespace testing {
// Makes the next creation of a mutex, event or thread fail, to exercise the failure paths.
enum class FailKind { Mutex, Event, Thread };
void FailNextCreate(FailKind kind);
bool ConsumeFailure(FailKind kind);
} // namespace testing

// Creates an event, or null when the system cannot make one.
std::unique_ptr<Event> CreateEvent(bool manualReset, bool initiallySet = false);

} // namespace os
