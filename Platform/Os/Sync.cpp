// pthread and condition-variable implementation of the synchronisation objects.
#include "Platform/Os/Sync.h"

#include <atomic>
#include <chrono>

namespace os {

namespace testing {
namespace {
std::atomic<int> g_failMutex{0}, g_failEvent{0}, g_failThread{0};
// Any kind other than Mutex and Event falls to the thread counter, so a new kind needs its own
// case here.
std::atomic<int>& Counter(FailKind kind) {
    switch (kind) {
    case FailKind::Mutex:
        return g_failMutex;
    case FailKind::Event:
        return g_failEvent;
    default:
        return g_failThread;
    }
}
} // namespace

// Requests add up: two calls make the next two creations of that kind fail.
void FailNextCreate(FailKind kind) {
    Counter(kind).fetch_add(1);
}

// Takes one pending failure, if there is one. A failed exchange reloads n, so the loop tests the
// fresh count again; with a count of 1 and two racing threads, one gets true and the other sees 0
// and gets false. The count never drops below zero here.
bool ConsumeFailure(FailKind kind) {
    auto& counter = Counter(kind);
    int n = counter.load();
    while (n > 0) {
        if (counter.compare_exchange_weak(n, n - 1)) {
            return true;
        }
    }
    return false;
}
} // namespace testing

RecursiveMutex::RecursiveMutex() {
    // Returning early leaves m_valid false, which makes Lock and TryLock return false and keeps
    // the destructor from destroying a mutex that was never initialised.
    if (testing::ConsumeFailure(testing::FailKind::Mutex)) {
        return;
    }
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) {
        return;
    }
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    m_valid = pthread_mutex_init(&m_mutex, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
}

RecursiveMutex::~RecursiveMutex() {
    if (m_valid) {
        pthread_mutex_destroy(&m_mutex);
    }
}

bool RecursiveMutex::Lock() {
    return m_valid && pthread_mutex_lock(&m_mutex) == 0;
}

bool RecursiveMutex::TryLock() {
    return m_valid && pthread_mutex_trylock(&m_mutex) == 0;
}

void RecursiveMutex::Unlock() {
    if (m_valid) {
        pthread_mutex_unlock(&m_mutex);
    }
}

Event::Event(bool manualReset, bool initiallySet) : m_set(initiallySet), m_manualReset(manualReset) {}

void Event::Set() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    // An auto-reset event wakes one waiter because the first to see the flag clears it again.
    if (m_manualReset) {
        m_cond.notify_all();
    } else {
        m_cond.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

// The flag is tested and cleared under one lock, so one Set releases a single auto-reset wait.
// Sets are not counted: two before a wait release just one. A length of 0 polls.
bool Event::Wait(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto isSet = [this] { return m_set; };
    // Passed to wait_for, kInfinite would end after about 49.7 days.
    if (milliseconds == kInfinite) {
        m_cond.wait(lock, isSet);
    } else if (!m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet)) {
        return false;
    }
    if (!m_manualReset) {
        m_set = false;
    }
    return true;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

std::unique_ptr<Event> CreateEvent(bool manualReset, bool initiallySet) {
    if (testing::ConsumeFailure(testing::FailKind::Event)) {
        return nullptr;
    }
    return std::make_unique<Event>(manualReset, initiallySet);
}

} // namespace os
