// The entry point of every test program: GoogleTest's own, plus the leak check run right after
// the tests instead of at exit.
//
// The sanitizer's leak check stops every thread to read its stack; a thread caught half made or
// half gone crashes the checker itself ("Tracer caught signal 11"), failing a program whose tests
// all passed. Checking here, before exit-time teardown ends threads, finds the same leaks and
// leaves nothing for exit (scripts/test also keeps the software GL driver from starting threads).
// Threads the tests left finishing their last work are given a moment to end first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define HALVANE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVANE_LEAK_CHECK 1
#endif
#endif

#ifdef HALVANE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef HALVANE_LEAK_CHECK
namespace {
size_t CountThreads() {
    std::error_code error;
    size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        ++count;
    }
    return count;
}

// Returns once the number of threads has held for 50 ms (at most a second): a worker ending as the
// tests end is gone, a parked one stays and costs the 50 ms.
void WaitForSettledThreads() {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    size_t last = CountThreads();
    if (last <= 1) {
        return;
    }
    const auto deadline = steady_clock::now() + std::chrono::seconds(1);
    auto since = steady_clock::now();
    while (steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(5));
        const size_t now = CountThreads();
        if (now != last) {
            last = now;
            since = steady_clock::now();
        } else if (steady_clock::now() - since >= milliseconds(50)) {
            return;
        }
    }
}
} // namespace
#endif

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef HALVANE_LEAK_CHECK
    // Ends the program with the sanitizer's report when something leaked; a no-op when leak
    // detection is off (ASAN_OPTIONS=detect_leaks=0).
    WaitForSettledThreads();
    __lsan_do_leak_check();
#endif
    return result;
}
