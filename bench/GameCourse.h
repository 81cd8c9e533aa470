// What the long-game benchmarks share: the seeds a run adds through HALVANE_BENCH_SEEDS, each turn's
// wall and CPU time with the slowest turn and its number, and a per-turn digest of the game's course
// written beside them (HALVANE_BENCH_TRACE_DIR), so that two builds can be compared turn by turn: a
// change that leaves the game's course alone leaves every digest line the same. Under callgrind
// (valgrind --tool=callgrind --instr-atstart=no) HALVANE_BENCH_COUNT_TURNS=first-last counts the
// instructions of those turns alone, whatever the machine's load.
#pragma once

#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace benchsupport {

// The seeds named in HALVANE_BENCH_SEEDS (numbers separated by commas or spaces).
inline std::vector<int64_t> SeedsFromEnvironment() {
    std::vector<int64_t> seeds;
    const char* text = std::getenv("HALVANE_BENCH_SEEDS");
    if (text == nullptr) {
        return seeds;
    }
    std::string words(text);
    std::replace(words.begin(), words.end(), ',', ' ');
    std::istringstream in(words);
    for (int64_t seed = 0; in >> seed;) {
        seeds.push_back(seed);
    }
    return seeds;
}

// A benchmark's own seeds and then those of the environment, each once.
inline std::vector<int64_t> WithSeedsFromEnvironment(std::vector<int64_t> own) {
    for (const int64_t seed : SeedsFromEnvironment()) {
        if (std::find(own.begin(), own.end(), seed) == own.end()) {
            own.push_back(seed);
        }
    }
    return own;
}

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
}

inline double WallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
}

// The digest of the game's course after a turn: the fixture's fingerprint (civilizations,
// planets, colonies, random streams) and every listed ship's id, owner, tile, damage and moves in
// the list's order, hashed (FNV-1a).
inline uint64_t CourseDigest(ComputerTestGame& game) {
    uint64_t hash = 0xCBF29CE484222325ull;
    auto add = [&hash](uint32_t value) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFu;
            hash *= 0x100000001B3ull;
        }
    };
    for (const char letter : game.Fingerprint()) {
        add(static_cast<uint8_t>(letter));
    }
    for (const classStarShip* ship = game.Galaxy().GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        for (const int32_t value : {ship->GetId(), ship->GetOwner(), ship->GetTileX(), ship->GetTileY(), ship->nDamage,
                                    ship->nMovesLeft, ship->IsDestroyed()}) {
            add(static_cast<uint32_t>(value));
        }
    }
    return hash;
}

// Each turn played: its wall and CPU seconds, and where a trace folder is named, one line per turn
// ("turn wall_ms cpu_ms rss_MB peak_MB digest") in <folder>/<name>.txt.
class TurnLog {
public:
    explicit TurnLog(const std::string& name) {
        if (const char* folder = std::getenv("HALVANE_BENCH_TRACE_DIR")) {
            m_trace = std::make_unique<std::ofstream>(std::string(folder) + "/" + name + ".txt");
        }
        if (const char* counted = std::getenv("HALVANE_BENCH_COUNT_TURNS")) {
            std::sscanf(counted, "%d-%d", &m_firstCounted, &m_lastCounted);
        }
    }

    // Plays the game on to the turn, one turn at a time; after each, after() runs (untimed).
    void PlayTo(ComputerTestGame& game, int32_t last, const std::function<void()>& after,
                const std::function<double(const char*)>& statusMegabytes) {
        for (int32_t next = game.Galaxy().turn + 1; next <= last; ++next) {
            if (next == m_firstCounted) {
                CALLGRIND_START_INSTRUMENTATION;
            }
            const double wall = WallSeconds();
            const double cpu = CpuSeconds();
            game.PlayUntilTurn(next);
            const double spentWall = WallSeconds() - wall;
            const double spentCpu = CpuSeconds() - cpu;
            if (next == m_lastCounted) {
                CALLGRIND_STOP_INSTRUMENTATION;
                CALLGRIND_DUMP_STATS;
            }
            after();
            if (game.Galaxy().turn < next) {
                return;
            }
            m_turns.push_back({next, spentWall, spentCpu});
            if (m_trace != nullptr) {
                char line[160];
                std::snprintf(line, sizeof line, "%d %.2f %.2f %.1f %.1f %016llx\n", next, spentWall * 1000.0,
                              spentCpu * 1000.0, statusMegabytes("VmRSS:"), statusMegabytes("VmHWM:"),
                              static_cast<unsigned long long>(CourseDigest(game)));
                *m_trace << line << std::flush;
            }
        }
    }

    struct Turn {
        int32_t number;
        double wall;
        double cpu;
    };

    // The turns played from first to last (inclusive).
    std::vector<Turn> Between(int32_t first, int32_t last) const {
        std::vector<Turn> turns;
        for (const Turn& turn : m_turns) {
            if (turn.number >= first && turn.number <= last) {
                turns.push_back(turn);
            }
        }
        return turns;
    }

    // The median of a figure over turns, 0 with none.
    static double Median(std::vector<Turn> turns, double Turn::*figure) {
        if (turns.empty()) {
            return 0.0;
        }
        const auto middle = turns.begin() + static_cast<std::ptrdiff_t>(turns.size() / 2);
        std::nth_element(turns.begin(), middle, turns.end(),
                         [figure](const Turn& a, const Turn& b) { return a.*figure < b.*figure; });
        return (*middle).*figure;
    }

    // The slowest turn by wall time (number 0 with none).
    static Turn Slowest(const std::vector<Turn>& turns) {
        Turn slowest{0, 0.0, 0.0};
        for (const Turn& turn : turns) {
            if (turn.wall > slowest.wall) {
                slowest = turn;
            }
        }
        return slowest;
    }

    // The counters of turns first to last: median wall and CPU milliseconds, the slowest turn's wall
    // and CPU milliseconds and its number.
    void Report(benchmark::State& state, int32_t first, int32_t last) const {
        const std::vector<Turn> turns = Between(first, last);
        const std::string at = "_" + std::to_string(first) + "_" + std::to_string(last);
        const Turn slowest = Slowest(turns);
        state.counters["median_ms" + at] = Median(turns, &Turn::wall) * 1000.0;
        state.counters["median_cpu_ms" + at] = Median(turns, &Turn::cpu) * 1000.0;
        state.counters["slowest_ms" + at] = slowest.wall * 1000.0;
        state.counters["slowest_cpu_ms" + at] = slowest.cpu * 1000.0;
        state.counters["slowest_turn" + at] = slowest.number;
    }

private:
    std::vector<Turn> m_turns;
    std::unique_ptr<std::ofstream> m_trace;
    int32_t m_firstCounted = -1;
    int32_t m_lastCounted = -1;
};

} // namespace benchsupport
