// Whole turns of a game without a human player, from the default content on the random map: 3, 12
// and 22 sectors across with 5, 13 and the most civilizations (every major slot and every minor
// slot the fixture fills). Each run plays to turn 200 and reports the mean wall time of a whole
// turn over turns 1-10, 91-100 and 191-200, and the process's resident memory at turn 200. The
// third argument 1 lets the galaxy generation place the majors (homes, capitals, starting ships).
#include "Galaxy/Galaxy.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {
constexpr int32_t kMostCivilizations = 26;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

// Mean seconds per turn from the start turn to the end turn.
double TimeTurns(ComputerTestGame& game, int32_t from, int32_t to) {
    game.PlayUntilTurn(from);
    const auto start = std::chrono::steady_clock::now();
    game.PlayUntilTurn(to);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const int32_t played = game.Galaxy().turn - from;
    return played > 0 ? spent.count() / played : 0.0;
}

void BM_ComputerTestGameTurns(benchmark::State& state) {
    ComputerTestGameSetup setup;
    setup.galaxySize = static_cast<int32_t>(state.range(0));
    setup.civilizations = static_cast<int32_t>(state.range(1));
    setup.seed = 424242;
    setup.synchronous = false;
    setup.generatedMajors = state.range(2) != 0;
    for (auto _ : state) {
        ComputerTestGame game(setup);
        state.counters["turns_1_10_s"] = TimeTurns(game, 1, 10);
        state.counters["turns_91_100_s"] = TimeTurns(game, 91, 100);
        state.counters["turns_191_200_s"] = TimeTurns(game, 191, 200);
        state.counters["turn_reached"] = game.Galaxy().turn;
        state.counters["rss_MB_at_200"] = ResidentMegabytes();
    }
    state.counters["sectors"] = static_cast<double>(kStandardGalaxySizes[setup.galaxySize]);
}
BENCHMARK(BM_ComputerTestGameTurns)
    ->Args({0, 5, 0})
    ->Args({4, 13, 0})
    ->Args({6, kMostCivilizations, 0})
    ->Args({0, 5, 1})
    ->Args({4, 13, 1})
    ->Args({6, kMostCivilizations, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
} // namespace
