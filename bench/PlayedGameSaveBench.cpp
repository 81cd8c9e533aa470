// Writing and reading the save of a game the computer players played to turn 200 on the largest
// galaxy (22 sectors across) with every civilization the fixture fills: ships, fleets, treaties,
// surfaces and the planners' records as play left them. Setting up plays the 200 turns (some
// seconds in an optimised build); it runs alone with
//     HALVANE_BENCH_TARGET=bench_PlayedGameSaveBench scripts/bench
#include "Galaxy/Galaxy.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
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
        game->Galaxy().SaveGame(path.c_str());
    }
    ~PlayedGame() { std::filesystem::remove(path); }

    std::unique_ptr<ComputerTestGame> game;
    std::string path;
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

void BM_WritePlayedSave(benchmark::State& state) {
    PlayedGame& played = Played();
    for (auto _ : state) {
        benchmark::DoNotOptimize(played.game->Galaxy().SaveGame(played.path.c_str()));
    }
    CountPlayedGame(state, played);
}
BENCHMARK(BM_WritePlayedSave)->Unit(benchmark::kMillisecond);

void BM_ReadPlayedSave(benchmark::State& state) {
    PlayedGame& played = Played();
    for (auto _ : state) {
        benchmark::DoNotOptimize(played.game->Galaxy().LoadGame(played.path.c_str()));
    }
    CountPlayedGame(state, played);
}
BENCHMARK(BM_ReadPlayedSave)->Unit(benchmark::kMillisecond);
} // namespace
