// The game program's start: from the preferences to the first frame presented (window, GL device,
// fonts, sound, the first screens, the rule data), and one idle frame of the desktop after it.
#include "Shell/FrameDriver.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const bool kShellBenchEnvironment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static std::string user = (std::filesystem::temp_directory_path() / "halvane-shell-bench").string();
    std::filesystem::create_directories(user);
    setenv("HALVANE_USER_DIR", user.c_str(), 1);
    std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    return true;
}();

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ResetShellState();
        InstallShellServices();
        if (StartShell("W") != 0) {
            state.SkipWithError("The display could not be started");
            break;
        }
        GameLoop();
        state.PauseTiming();
        CloseShell();
        RemoveShellServices();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void IdleDesktopFrame(benchmark::State& state) {
    ResetShellState();
    InstallShellServices();
    if (StartShell("W") != 0) {
        state.SkipWithError("The display could not be started");
        return;
    }
    Shell().switches.throttleFrameRate = 0;
    GameLoop();
    GameLoop();
    for (auto _ : state) {
        GameLoop();
    }
    CloseShell();
    RemoveShellServices();
}
// The CPU column is the main thread's; on llvmpipe the rasteriser's threads add the clear, the
// front-buffer copy and the blit of 1024 x 768 pixels (run with MeasureProcessCPUTime to see them).
BENCHMARK(IdleDesktopFrame)->Unit(benchmark::kMicrosecond);

} // namespace
