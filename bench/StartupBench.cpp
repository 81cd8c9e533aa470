// The program's start as a player waits for it: from the process started to the title screen
// drawn with its New Game button, run with "W NOINTRO" (windowed, no intro movie) on the content
// folder. The goal: under 0.5 s. Every pass starts this program afresh as its own child process, so
// the time counts what a real start counts (loading and relocating the shared libraries, the
// window and GL device, the fonts, the layouts, the first frames); the child runs the game's own
// entry with its screens, reports when the title is up and ends there without its teardown.
// The time column is the child's wall time from its start; cpu_ms its CPU time (all its threads)
// up to that moment.
#include "Shell/FrameDriver.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"

#include "Window/MWin.h"

#include "ChildFigures.h"

#include <benchmark/benchmark.h>

#include <spawn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The child's pipe, by descriptor number: when set, the process is a start being measured.
constexpr const char* kChildVariable = "HALVANE_STARTUP_BENCH_PIPE";
// At most this many loop passes for the title to appear.
constexpr int32_t kMaxPasses = 600;

bool HasShownControl(MWin* window, const char* name) {
    if (window == nullptr || window->IsHiddenInTree() != 0) {
        return false;
    }
    if (std::strcmp(window->GetName(), name) == 0) {
        return true;
    }
    for (int i = 0; i < window->ChildCount(); ++i) {
        if (HasShownControl(window->GetChildLocked(i), name)) {
            return true;
        }
    }
    return false;
}

// The measured start: the program's entry, then its loop until a pass has drawn the title's New
// Game button. Writes the monotonic clock and the process's CPU time at that moment to the pipe.
int RunMeasuredStart(int pipeFd) {
    RegisterProgramScreens();
    char program[] = "Halvane";
    char windowed[] = "W";
    char noIntro[] = "NOINTRO";
    char* argv[] = {program, windowed, noIntro, nullptr};
    if (!EnterShell(3, argv)) {
        return 2;
    }
    bool shown = false;
    for (int32_t pass = 0; pass < kMaxPasses && !shown; ++pass) {
        if (!RunLoopPass()) {
            return 3;
        }
        shown = HasShownControl(GetDesktopWindow(), "NewGame_Btn");
    }
    if (!shown) {
        return 4;
    }
    const double at[2] = {benchsupport::ClockMs(CLOCK_MONOTONIC), benchsupport::ClockMs(CLOCK_PROCESS_CPUTIME_ID)};
    return benchsupport::WriteFigures(pipeFd, at) ? 0 : 5;
}

void BM_StartToTitleScreen(benchmark::State& state) {
    const std::string user = (std::filesystem::temp_directory_path() / "halvane-startup-bench").string();
    std::filesystem::create_directories(user);
    setenv("HALVANE_USER_DIR", user.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double cpuMs = 0.0;
    int64_t passes = 0;
    for (auto _ : state) {
        const double startMs = benchsupport::ClockMs(CLOCK_MONOTONIC);
        double at[2] = {0.0, 0.0};
        const bool measured = benchsupport::RunChildForFigures(
            [&self](int pipeFd) {
                setenv(kChildVariable, std::to_string(pipeFd).c_str(), 1);
                std::vector<char*> args = {const_cast<char*>(self.c_str()), nullptr};
                pid_t child = -1;
                const int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ);
                unsetenv(kChildVariable);
                return spawned == 0 ? child : -1;
            },
            at);
        if (!measured) {
            state.SkipWithError("the started program did not reach its title screen");
            break;
        }
        state.SetIterationTime((at[0] - startMs) / 1000.0);
        cpuMs += at[1];
        ++passes;
    }
    state.counters["cpu_ms"] = passes > 0 ? cpuMs / static_cast<double>(passes) : 0.0;
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(user, ignored);
}
BENCHMARK(BM_StartToTitleScreen)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (const char* fd = std::getenv(kChildVariable); fd != nullptr && *fd != '\0') {
        // The measured start ends at the title: without the teardown, which no player waits for.
        std::_Exit(RunMeasuredStart(std::atoi(fd)));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
