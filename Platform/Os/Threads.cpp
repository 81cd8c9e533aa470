// pthread implementation of the native threads. Threads run detached; their end is
// observed through the shared state, so a holder may go away while the thread runs on.
#include "Platform/Os/Threads.h"

#include "Platform/Os/Sync.h"

#include <atomic>
#include <chrono>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os {

namespace {
// These ids are the store's own count from 1000, unrelated to the kernel ids that CurrentThreadId
// returns.
std::atomic<uint32_t> g_nextThreadId{1000};

struct StartBlock {
    std::shared_ptr<ThreadState> state;
};
} // namespace

// Takes over the heap block from StartThread and keeps its own reference to the state, so the
// state outlives the procedure even when the starter has dropped its pointer.
void* ThreadEntry(void* raw) {
    std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(raw));
    std::shared_ptr<ThreadState> state = std::move(block->state);
    block.reset();
    uint32_t code = state->m_proc(state->m_parameter);
    state->Finish(code);
    return nullptr;
}

// Code and flag change under one lock, so whoever sees the thread finished also reads its final
// exit code.
void ThreadState::Finish(uint32_t code) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_exitCode = code;
        m_finished = true;
    }
    m_cond.notify_all();
}

bool ThreadState::WaitFinished(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto done = [this] { return m_finished; };
    if (milliseconds == kInfinite) {
        m_cond.wait(lock, done);
        return true;
    }
    return m_cond.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
}

bool ThreadState::Finished() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

// A procedure may itself return 259, so only Finished tells a running thread from one that ended
// with that code.
uint32_t ThreadState::ExitCode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exitCode;
}

std::shared_ptr<ThreadState> StartThread(ThreadProc proc, uintptr_t parameter, size_t stackSize) {
    if (proc == nullptr || testing::ConsumeFailure(testing::FailKind::Thread)) {
        return nullptr;
    }
    // The state is filled in before pthread_create, since the new thread reads it at once.
    auto state = std::make_shared<ThreadState>();
    state->m_proc = proc;
    state->m_parameter = parameter;
    state->m_id = g_nextThreadId.fetch_add(1);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return nullptr;
    }
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0) {
        // pthread_attr_setstacksize rejects sizes below the minimum, so a smaller request is
        // raised to it.
        if (stackSize < static_cast<size_t>(PTHREAD_STACK_MIN)) {
            stackSize = PTHREAD_STACK_MIN;
        }
        pthread_attr_setstacksize(&attr, stackSize);
    }
    auto* block = new StartBlock{state};
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, &ThreadEntry, block);
    pthread_attr_destroy(&attr);
    // On success the new thread owns the block and deletes it; on failure no thread will, so it is
    // freed here.
    if (rc != 0) {
        delete block;
        return nullptr;
    }
    return state;
}

uint32_t CurrentThreadId() {
    return static_cast<uint32_t>(::syscall(SYS_gettid));
}

} // namespace os
