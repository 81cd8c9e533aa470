// Writing and reading the save of a game the computer players played to turn 200 on the largest
// galaxy (22 sectors across) with every civilization the fixture fills: ships, fleets, treaties,
// surfaces and the planners' records as play left them. The goals: a save under 50 ms, the
// process's first included (firstSaveMs, as a player's first save always is), and every load
// under 50 ms, the first included (firstLoadMs); CPU time beside each. Setting up plays the 200 turns (some
// seconds in an optimised build); it runs alone with
//     HALVANE_BENCH_TARGET=bench_PlayedGameSaveBench scripts/bench
#include "Galaxy/Galaxy.h"
#include "Saves/SaveGameFormat.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {
// The calling thread's CPU time in milliseconds: on a busy machine the wall time of a single
// save or load also counts the other programs' turns.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The process's page faults so far: on a virtual machine each first touch of a page costs
// microseconds, so the count tells fresh memory apart from reused.
double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

constexpr int32_t kLargestGalaxy = 6;
constexpr int32_t kMostCivilizations = 26;

struct PlayedGame {
    PlayedGame() {
        ComputerTestGameSetup setup;
        setup.galaxySize = kLargestGalaxy;
        setup.civilizations = kMostCivilizations;
        setup.seed = 424242;
        // The workers run inside the frame, so nothing changes the game while it is written.
        setup.synchronous = true;
        game = std::make_unique<ComputerTestGame>(setup);
        game->PlayUntilTurn(200);
        path = (std::filesystem::temp_directory_path() / "halvane-bench-played.sav").string();
        // The process's first save: its buffer sized from the galaxy, its memory new.
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadCpuMs();
        const double startFaults = PageFaults();
        game->Galaxy().SaveGame(path.c_str());
        firstSaveFaults = PageFaults() - startFaults;
        firstSaveCpuMs = ThreadCpuMs() - startCpu;
        firstSaveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    ~PlayedGame() {
        // HALVANE_BENCH_KEEP_SAVE names a file that receives the last save, to compare the bytes
        // of two builds.
        if (const char* keep = std::getenv("HALVANE_BENCH_KEEP_SAVE"); keep != nullptr && *keep != '\0') {
            std::error_code ignored;
            std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing, ignored);
        }
        std::filesystem::remove(path);
    }

    std::unique_ptr<ComputerTestGame> game;
    std::string path;
    double firstSaveMs = 0.0;
    double firstSaveCpuMs = 0.0;
    double firstSaveFaults = 0.0;
    // The process's first load, kept by the first pass of BM_ReadPlayedSave.
    double firstLoadMs = -1.0;
    double firstLoadCpuMs = -1.0;
    double firstLoadFaults = -1.0;
};

PlayedGame& Played() {
    static PlayedGame played;
    return played;
}

void CountPlayedGame(benchmark::State& state, PlayedGame& played) {
    classGalaxy& galaxy = played.game->Galaxy();
    int32_t ships = 0;
    for (const QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        ++ships;
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(played.path));
    state.counters["turn"] = galaxy.turn;
    state.counters["ships"] = ships;
}

// The test hooks record every notice; a game's hooks keep nothing, so neither does a pass.
void ForgetNotices(benchmark::State& state, PlayedGame& played) {
    state.PauseTiming();
    played.game->ModelHooksRecord().calls.clear();
    state.ResumeTiming();
}

void BM_WritePlayedSave(benchmark::State& state) {
    PlayedGame& played = Played();
    for (auto _ : state) {
        ForgetNotices(state, played);
        benchmark::DoNotOptimize(played.game->Galaxy().SaveGame(played.path.c_str()));
    }
    CountPlayedGame(state, played);
    state.counters["firstSaveMs"] = played.firstSaveMs;
    state.counters["firstSaveCpuMs"] = played.firstSaveCpuMs;
    state.counters["firstSaveFaults"] = played.firstSaveFaults;
}
BENCHMARK(BM_WritePlayedSave)->Unit(benchmark::kMillisecond);

// Every pass a first save of the run: the buffer starts from the galaxy's size, not the last save's.
void BM_WriteFirstPlayedSave(benchmark::State& state) {
    PlayedGame& played = Played();
    for (auto _ : state) {
        ForgetNotices(state, played);
        state.PauseTiming();
        savegame::ResetSaveCapacity();
        state.ResumeTiming();
        benchmark::DoNotOptimize(played.game->Galaxy().SaveGame(played.path.c_str()));
    }
    CountPlayedGame(state, played);
}
BENCHMARK(BM_WriteFirstPlayedSave)->Unit(benchmark::kMillisecond);

void BM_ReadPlayedSave(benchmark::State& state) {
    PlayedGame& played = Played();
    for (auto _ : state) {
        ForgetNotices(state, played);
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadCpuMs();
        const double startFaults = PageFaults();
        benchmark::DoNotOptimize(played.game->Galaxy().LoadGame(played.path.c_str()));
        if (played.firstLoadMs < 0.0) {
            played.firstLoadFaults = PageFaults() - startFaults;
            played.firstLoadCpuMs = ThreadCpuMs() - startCpu;
            played.firstLoadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    CountPlayedGame(state, played);
    state.counters["firstLoadMs"] = played.firstLoadMs;
    state.counters["firstLoadCpuMs"] = played.firstLoadCpuMs;
    state.counters["firstLoadFaults"] = played.firstLoadFaults;
}
BENCHMARK(BM_ReadPlayedSave)->Unit(benchmark::kMillisecond);
} // namespace
