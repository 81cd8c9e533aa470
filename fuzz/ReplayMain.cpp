// Replays fuzz inputs without the fuzzing engine, so that the ordinary test build runs every seed
// and every saved fault input of a target: each file of the folders (or each file) named on the
// command line goes to the target once, in name order, after the empty input. A folder that does
// not exist is skipped; no input at all is a failure, since every target has seeds.
//
// Each input has the fuzzer's limits: 10 seconds, and 2 GB in all and in one allocation, so that an
// input of a hang or an over-allocation mended once fails the replay if it comes back. The seconds
// are of processor time, so that a machine busy with other work does not fail honest inputs; an
// input that waits forever is left to the test's own timeout.
#include "FuzzSupport.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define HALVANE_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVANE_REPLAY_ASAN 1
#endif
#endif

namespace {
constexpr unsigned kSecondsPerInput = 10;
constexpr uint64_t kMemoryLimitMb = 2048;

// The input being replayed, for the message of the time limit's signal handler.
char g_replayedInput[4096] = "(the empty input)";

void ReportSlowInput(int) {
    const char head[] = "replay: an input took more than 10 seconds of processor time (a hang): ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    (void)!write(STDERR_FILENO, g_replayedInput, std::strlen(g_replayedInput));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

// Starts (seconds > 0) or stops the processor-time limit of one input.
void LimitTime(unsigned seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

void LimitMemory() {
#if !defined(HALVANE_REPLAY_ASAN)
    // Without the address sanitizer (whose shadow memory is not counted against its limits) the
    // data segment and mappings are limited directly.
    const rlimit limit{kMemoryLimitMb << 20, kMemoryLimitMb << 20};
    setrlimit(RLIMIT_DATA, &limit);
#endif
}
} // namespace

#if defined(HALVANE_REPLAY_ASAN)
// The same limits under the address sanitizer: an allocation above 2 GB, or 2 GB resident in all,
// stops the replay with a report (ASAN_OPTIONS set by hand still decide).
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=2048:max_allocation_size_mb=2048:allocator_may_return_null=0";
}
#endif

int main(int argc, char** argv) {
    LimitMemory();
    std::signal(SIGPROF, ReportSlowInput);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        fs::path path(argv[i]);
        std::error_code error;
        if (fs::is_directory(path, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
                if (entry.is_regular_file(error)) {
                    inputs.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(path, error)) {
            inputs.push_back(path);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());

    // Copies of exactly the input's size, so that a read one byte past the end is caught.
    uint8_t none = 0;
    LimitTime(kSecondsPerInput);
    LLVMFuzzerTestOneInput(&none, 0);
    LimitTime(0);
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        std::snprintf(g_replayedInput, sizeof g_replayedInput, "%s", path.c_str());
        LimitTime(kSecondsPerInput);
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
        LimitTime(0);
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
