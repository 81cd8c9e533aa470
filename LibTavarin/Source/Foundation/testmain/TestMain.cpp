// The entry point of every test program: GoogleTest's own, plus the leak check run right after
// the tests instead of at exit.
//
// The sanitizer's leak check stops every thread to read its stack; a thread caught half made or
// half gone crashes the checker itself ("Tracer caught signal 11"), failing a program whose tests
// all passed. Checking here, before exit-time teardown ends threads, finds the same leaks and
// leaves nothing for exit. (scripts/test also keeps the software GL driver from starting threads
// and the checker from walking dynamic thread-local blocks, the other ways it crashed.)
#include <gtest/gtest.h>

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

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef HALVANE_LEAK_CHECK
    // Ends the program with the sanitizer's report when something leaked; a no-op when leak
    // detection is off (ASAN_OPTIONS=detect_leaks=0).
    __lsan_do_leak_check();
#endif
    return result;
}
