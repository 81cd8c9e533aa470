// Native threads with a settable stack size, waited on with timeouts and never killed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace os {

// A thread procedure takes one pointer-sized parameter and returns a 32-bit exit code.
using ThreadProc = uint32_t (*)(uintptr_t parameter);

// The exit code a thread reports while it still runs.
constexpr uint32_t kStillActive = 259;

// What a started thread shares with those who hold it; it lives as long as either side.
class ThreadState {
public:
    // True when the thread ended within the time (kInfinite waits without limit).
    bool WaitFinished(uint32_t milliseconds);
    bool Finished() const;
    uint32_t ExitCode() const;
    uint32_t Id() const { return m_id; }

private:
    friend std::shared_ptr<ThreadState> StartThread(ThreadProc, uintptr_t, size_t);
    friend void* ThreadEntry(void*);
    void Finish(uint32_t code);

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_finished = false;
    uint32_t m_exitCode = kStillActive;
    uint32_t m_id = 0;
    ThreadProc m_proc = nullptr;
    uintptr_t m_parameter = 0;
};

// Starts a thread at once; a stack size of 0 takes the system default. Null when the
// system refuses to make the thread.
std::shared_ptr<ThreadState> StartThread(ThreadProc proc, uintptr_t parameter, size_t stackSize = 0);

// The calling thread's id as the system numbers it.
uint32_t CurrentThreadId();

} // namespace os
