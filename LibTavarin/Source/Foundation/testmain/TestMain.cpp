// The entry point of every test program: GoogleTest's own, plus a shuffled order on request and the
// leak check run right after the tests instead of at exit.
//
// "--halvane_order=N" runs the tests in the N-th shuffled order of this run: the seed comes from
// HALVANE_TEST_SEED (scripts/test takes it from the commit, so a failure repeats with the same
// checkout) and N, and GoogleTest prints it. scripts/test runs every program whole in two such
// orders: a test that passes only after another has run, or that leaves state that breaks another,
// shows up in one of them without a process per test.
//
// The sanitizer's leak check stops every thread to read its stack; a thread caught half made or
// half gone crashes the checker itself ("Tracer caught signal 11"), failing a program whose tests
// all passed. Checking here, before exit-time teardown ends threads, finds the same leaks and
// leaves nothing for exit. (scripts/test also keeps the software GL driver from starting threads
// and the checker from walking dynamic thread-local blocks, the other ways it crashed.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

namespace {

// GoogleTest takes seeds from 1 to 99999.
constexpr int32_t kLargestShuffleSeed = 99999;

// Takes "--halvane_order=N" out of the arguments; 0 when it is not there.
int32_t TakeOrderArgument(int* argc, char** argv) {
    static const char kFlag[] = "--halvane_order=";
    int32_t order = 0;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
            order = static_cast<int32_t>(std::strtol(argv[i] + sizeof kFlag - 1, nullptr, 10));
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    argv[kept] = nullptr;
    return order;
}

// The seed of the order-th shuffle: orders of one run lie far apart in the seed range.
int32_t ShuffleSeed(int32_t order) {
    const char* text = std::getenv("HALVANE_TEST_SEED");
    const int64_t base = text != nullptr ? std::strtoll(text, nullptr, 10) : 1;
    const int64_t spread = static_cast<int64_t>(order - 1) * (kLargestShuffleSeed / 2);
    const int64_t seed = ((base % kLargestShuffleSeed) + kLargestShuffleSeed + spread) % kLargestShuffleSeed;
    return static_cast<int32_t>(seed) + 1;
}

} // namespace

int main(int argc, char** argv) {
    const int32_t order = TakeOrderArgument(&argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (order > 0) {
        GTEST_FLAG_SET(shuffle, true);
        GTEST_FLAG_SET(random_seed, ShuffleSeed(order));
    }
    const int result = RUN_ALL_TESTS();
#ifdef HALVANE_LEAK_CHECK
    // Ends the program with the sanitizer's report when something leaked; a no-op when leak
    // detection is off (ASAN_OPTIONS=detect_leaks=0).
    __lsan_do_leak_check();
#endif
    return result;
}
