// Whole turns of a game without a human player, from the default content on the random map: 3, 12
// and 22 sectors across with 5, 13 and the most civilizations (every major slot and every minor
// slot the fixture fills). Each run plays to turn 200 and reports the mean wall time of a whole
// turn over turns 1-10, 91-100 and 191-200, the slowest turn of 191-200, and the process's
// resident memory (now and at its peak) at turn 200. The third argument 1 lets the galaxy
// generation place the majors (homes, capitals, starting ships), so the computer players play
// with everything they build. Each mean is given in wall time (_s) and in the process's CPU time,
// the workers' threads included (_cpu_s): on a shared machine the CPU time is the steadier.
// The goal case, the largest galaxy with the most civilizations, plays on to turn 500: a turn's
// goal is under 50 ms over turns 191-200 and under 100 ms over turns 491-500. It runs alone with
//     HALVANE_BENCH_TARGET=bench_TurnBench scripts/bench Largest
// The goal case and the long games of memory play their own seeds and those of HALVANE_BENCH_SEEDS
// ("HALVANE_BENCH_SEEDS=5,99991"); with HALVANE_BENCH_TRACE_DIR each writes one line a turn (its
// times, memory and a digest of the game's course) to compare two builds' games turn by turn.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "GameCourse.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {
constexpr int32_t kMostCivilizations = 26;

// A figure of /proc/self/status in megabytes ("VmRSS:" now, "VmHWM:" the peak).
double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    const std::string prefix(key);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stod(line.substr(prefix.size())) / 1024.0;
        }
    }
    return 0.0;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
}

// The heap the process holds in use, in megabytes: the game's own memory once the fixture's
// records are emptied.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Empties the fixture's records of the interface's notices: they are the benchmark's, not the
// game's, and would grow without end.
void ClearRecords(ComputerTestGame& game) {
    game.ModelHooksRecord().calls.clear();
    game.ModelHooksRecord().calls.shrink_to_fit();
    game.TurnHooksRecord().calls.clear();
    game.TurnHooksRecord().calls.shrink_to_fit();
}

// Plays on to the turn one turn at a time, emptying the fixture's records after each.
void PlayTo(ComputerTestGame& game, int32_t turn) {
    for (int32_t next = game.Galaxy().turn + 1; next <= turn; ++next) {
        game.PlayUntilTurn(next);
        ClearRecords(game);
        if (game.Galaxy().turn < next) {
            return;
        }
    }
}

// Mean seconds per turn from the start turn to the end turn; the slowest single turn goes to
// slowest (and its number to slowestTurn), the mean CPU seconds of the process per turn to cpu.
double TimeTurns(ComputerTestGame& game, int32_t from, int32_t to, double* slowest = nullptr, double* cpu = nullptr,
                 int32_t* slowestTurn = nullptr) {
    PlayTo(game, from);
    const double startCpu = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto turnStart = start;
    for (int32_t turn = from + 1; turn <= to; ++turn) {
        PlayTo(game, turn);
        const auto now = std::chrono::steady_clock::now();
        const double spent = std::chrono::duration<double>(now - turnStart).count();
        if (slowest != nullptr && spent > *slowest) {
            *slowest = spent;
            if (slowestTurn != nullptr) {
                *slowestTurn = turn;
            }
        }
        turnStart = now;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const int32_t played = game.Galaxy().turn - from;
    if (cpu != nullptr) {
        *cpu = played > 0 ? (ProcessCpuSeconds() - startCpu) / played : 0.0;
    }
    return played > 0 ? spent.count() / played : 0.0;
}

void SetSeedFor(ComputerTestGameSetup& setup) {
    // The smallest galaxy of seed 424242 has homes for only two of the fixture's five civilizations;
    // seed 20261227 has one for each, so the turns timed are those of a whole game.
    setup.seed = setup.galaxySize == 0 && !setup.generatedMajors ? 20261227 : 424242;
}

void BM_ComputerTestGameTurns(benchmark::State& state) {
    ComputerTestGameSetup setup;
    setup.galaxySize = static_cast<int32_t>(state.range(0));
    setup.civilizations = static_cast<int32_t>(state.range(1));
    setup.synchronous = false;
    setup.generatedMajors = state.range(2) != 0;
    SetSeedFor(setup);
    const bool toFiveHundred = state.range(3) != 0;
    // The fifth argument names the seed; 0 takes the size's own.
    if (state.range(4) != 0) {
        setup.seed = static_cast<uint32_t>(state.range(4));
    }
    for (auto _ : state) {
        ComputerTestGame game(setup);
        // The record of the interface's notices is the fixture's, not the game's: a game's own hooks
        // keep nothing.
        game.ModelHooksRecord().keepCalls = false;
        double cpu = 0.0;
        state.counters["turns_1_10_s"] = TimeTurns(game, 1, 10, nullptr, &cpu);
        state.counters["turns_1_10_cpu_s"] = cpu;
        state.counters["turns_91_100_s"] = TimeTurns(game, 91, 100, nullptr, &cpu);
        state.counters["turns_91_100_cpu_s"] = cpu;
        double slowest = 0.0;
        int32_t slowestTurn = 0;
        state.counters["turns_191_200_s"] = TimeTurns(game, 191, 200, &slowest, &cpu, &slowestTurn);
        state.counters["turns_191_200_cpu_s"] = cpu;
        state.counters["slowest_191_200_s"] = slowest;
        state.counters["slowest_191_200_turn"] = slowestTurn;
        state.counters["rss_MB_at_200"] = StatusMegabytes("VmRSS:");
        if (toFiveHundred) {
            slowest = 0.0;
            slowestTurn = 0;
            state.counters["turns_491_500_s"] = TimeTurns(game, 491, 500, &slowest, &cpu, &slowestTurn);
            state.counters["turns_491_500_cpu_s"] = cpu;
            state.counters["slowest_491_500_s"] = slowest;
            state.counters["slowest_491_500_turn"] = slowestTurn;
        }
        state.counters["turn_reached"] = game.Galaxy().turn;
        state.counters["peak_rss_MB"] = StatusMegabytes("VmHWM:");
    }
    state.counters["sectors"] = static_cast<double>(kStandardGalaxySizes[setup.galaxySize]);
}
BENCHMARK(BM_ComputerTestGameTurns)
    ->ArgNames({"size", "civs", "generated", "to500", "seed"})
    ->Args({0, 5, 0, 0, 0})
    ->Args({4, 13, 0, 0, 0})
    ->Args({6, kMostCivilizations, 0, 0, 0})
    ->Args({0, 5, 1, 0, 0})
    ->Args({4, 13, 1, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The goal case: the largest galaxy, the most civilizations, the generation's own majors, on to
// turn 500 (goals: turns 191-200 under 50 ms, turns 491-500 under 100 ms), with its own seed and
// those of HALVANE_BENCH_SEEDS.
void LargestWithSeeds(benchmark::internal::Benchmark* bench) {
    for (const int64_t seed : benchsupport::WithSeedsFromEnvironment({424242})) {
        bench->Args({6, kMostCivilizations, 1, 1, seed});
    }
}
BENCHMARK(BM_ComputerTestGameTurns)
    ->Name("BM_ComputerTestGameTurns_Largest")
    ->ArgNames({"size", "civs", "generated", "to500", "seed"})
    ->Apply(LargestWithSeeds)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The number of messages every civilization's history holds.
double HistoryMessages(classGalaxy& galaxy) {
    double count = 0;
    for (const auto& civ : galaxy.civs) {
        if (civ != nullptr) {
            count += civ->GetMessageHistoryCount();
        }
    }
    return count;
}

// Memory over a long game: the largest galaxy, the most civilizations, the generation's own
// majors, played to turn 500 and 1000 with the seed given (goals: the game's heap and the peak
// resident memory under 64 MB at turn 500 and under 80 MB at turn 1000; every turn under 100 ms at
// the median and 250 ms at the worst). Each turn is timed: the median and the slowest (with its
// number) of turns 1-500 and 501-1000. Run one seed a process:
//     HALVANE_BENCH_TARGET=bench_TurnBench scripts/bench GameMemory/seed:424242
// and a sweep of others with HALVANE_BENCH_SEEDS, one process each:
//     for s in 5 99991; do HALVANE_BENCH_SEEDS=$s build/run/bench/bench_TurnBench
//         --benchmark_filter="GameMemory/seed:$s/"; done
void BM_ComputerTestGameMemory(benchmark::State& state) {
    ComputerTestGameSetup setup;
    setup.galaxySize = 6;
    setup.civilizations = kMostCivilizations;
    setup.synchronous = false;
    setup.generatedMajors = true;
    setup.seed = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        // The peak starts again here, so that a run after another reports its own.
        std::ofstream("/proc/self/clear_refs") << "5";
        ComputerTestGame game(setup);
        // The record of the interface's notices is the fixture's (it held 5-8 MB of a late turn's
        // notices at the peak): a game's own hooks keep nothing.
        game.ModelHooksRecord().keepCalls = false;
        benchsupport::TurnLog turns("memory-seed-" + std::to_string(setup.seed));
        for (const int32_t turn : {500, 1000}) {
            const double cpuStart = ProcessCpuSeconds();
            turns.PlayTo(
                game, turn, [&game] { ClearRecords(game); }, StatusMegabytes);
            const std::string at = "_at_" + std::to_string(turn);
            state.counters["heap_MB" + at] = HeapMegabytes();
            state.counters["rss_MB" + at] = StatusMegabytes("VmRSS:");
            state.counters["peak_rss_MB" + at] = StatusMegabytes("VmHWM:");
            state.counters["history_messages" + at] = HistoryMessages(game.Galaxy());
            state.counters["cpu_s_to" + at.substr(3)] = ProcessCpuSeconds() - cpuStart;
        }
        turns.Report(state, 1, 500);
        turns.Report(state, 501, 1000);
        state.counters["turn_reached"] = game.Galaxy().turn;
    }
}
// The heap one civilization's message history holds after as many messages as every
// civilization of a long game was told in one measured game (93,452 by turn 1000), each a line of
// about sixty characters.
void BM_MessageHistoryMemory(benchmark::State& state) {
    const int32_t messages = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const double before = HeapMegabytes();
        auto civ = std::make_unique<classCivilization>(0);
        classCivMessage message;
        message.type = kMessageTechResearched;
        for (int32_t i = 0; i < messages; ++i) {
            message.turn = i / 100;
            message.SetText(("Our scientists have finished researching Subspace Field Theory " + std::to_string(i))
                                .substr(0, 60)
                                .c_str());
            civ->AddToMessageHistory(message, false);
        }
        state.counters["history_MB"] = HeapMegabytes() - before;
        state.counters["messages"] = civ->GetMessageHistoryCount();
    }
}
BENCHMARK(BM_MessageHistoryMemory)->Arg(93452)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ComputerTestGameMemory)
    ->ArgNames({"seed"})
    ->Apply([](benchmark::internal::Benchmark* bench) {
        for (const int64_t seed : benchsupport::WithSeedsFromEnvironment({424242, 20261227})) {
            bench->Arg(seed);
        }
    })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
} // namespace
