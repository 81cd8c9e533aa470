// A new game's galaxy made at every standard size from the default content's star, anomaly and
// resource types: stars, planets, anomalies, resources, crystals, bonuses and asteroid fields,
// then the content's major races with their home planets and starting ships, the minor races the
// galaxy's size allows and the pirates (the previous game is emptied first, as a new game does).
// BM_CreateGalaxy repeats the generation in one process, so its mean is that of the later ones;
// BM_CreateFirstGalaxyOfProcess measures the first generation of a process on its own (the goal:
// the largest galaxy under 100 ms), as a player's first new game is.
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "ChildFigures.h"
#include "LoadedContent.h"
#include "Rules/RaceConfig.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {
LoadedContent& Content() {
    static LoadedContent content;
    // The game's texts, as the program loads them: without them every object name would log a
    // missing-text line.
    static const bool texts =
        (GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str()), true);
    (void)texts;
    return content;
}

NewGameSetup SetupOfSize(int32_t galaxySize) {
    NewGameSetup setup;
    setup.galaxySize = galaxySize;
    setup.minorRaces = 9;
    const int32_t races = std::min(GetRaceConfigCount(), kMaxMajorCivs);
    for (int32_t i = 0; i < races; ++i) {
        setup.slotRaceName[static_cast<size_t>(i)] = GetRaceConfig(i)->GetString("Name", "");
    }
    return setup;
}

// Set once this process has generated a galaxy: a later generation is no longer the first.
bool g_generatedInThisProcess = false;

// Each pass forks a child from this process, which has loaded the content and never generated a
// galaxy: the child makes its first galaxy, as the program's first new game does (its memory
// fresh, nothing warmed by an earlier generation), and hands back its wall and CPU time and page
// faults. The time column is the child's wall time; cpu_ms is the child's CPU time (all its
// threads), faults its page faults during the generation.
void BM_CreateFirstGalaxyOfProcess(benchmark::State& state) {
    if (g_generatedInThisProcess) {
        state.SkipWithError("a galaxy was generated before in this process: run this benchmark first");
        return;
    }
    Content();
    const NewGameSetup setup = SetupOfSize(static_cast<int32_t>(state.range(0)));
    double cpuMs = 0.0;
    double faults = 0.0;
    int64_t passes = 0;
    for (auto _ : state) {
        double spent[3] = {0.0, 0.0, 0.0};
        const bool measured = benchsupport::RunChildForFigures(
            [&setup](int pipeFd) {
                std::fflush(nullptr);
                const pid_t child = fork();
                if (child == 0) {
                    // The program's hooks keep no record of the notices: neither does the child's.
                    Content().Hooks().keepCalls = false;
                    SeedRuntimeRandom(1);
                    const double startMs = benchsupport::ClockMs(CLOCK_MONOTONIC);
                    const double startCpuMs = benchsupport::ClockMs(CLOCK_PROCESS_CPUTIME_ID);
                    const double startFaults = benchsupport::PageFaults();
                    Content().Galaxy().CreateGalaxy(&setup);
                    const double figures[3] = {benchsupport::ClockMs(CLOCK_MONOTONIC) - startMs,
                                               benchsupport::ClockMs(CLOCK_PROCESS_CPUTIME_ID) - startCpuMs,
                                               benchsupport::PageFaults() - startFaults};
                    _exit(benchsupport::WriteFigures(pipeFd, figures) ? 0 : 1);
                }
                return child;
            },
            spent);
        if (!measured) {
            state.SkipWithError("the generating child failed");
            break;
        }
        state.SetIterationTime(spent[0] / 1000.0);
        cpuMs += spent[1];
        faults += spent[2];
        ++passes;
    }
    state.counters["cpu_ms"] = passes > 0 ? cpuMs / static_cast<double>(passes) : 0.0;
    state.counters["faults"] = passes > 0 ? faults / static_cast<double>(passes) : 0.0;
}
// Registered before BM_CreateGalaxy so that it runs first: the parent must never have generated.
BENCHMARK(BM_CreateFirstGalaxyOfProcess)->Arg(6)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CreateGalaxy(benchmark::State& state) {
    classGalaxy& galaxy = Content().Galaxy();
    const NewGameSetup setup = SetupOfSize(static_cast<int32_t>(state.range(0)));
    g_generatedInThisProcess = true;
    uint32_t seed = 1;
    for (auto _ : state) {
        // The test hooks record every notice; a game's hooks keep nothing, so neither does a pass.
        state.PauseTiming();
        Content().Hooks().calls.clear();
        state.ResumeTiming();
        SeedRuntimeRandom(seed++);
        benchmark::DoNotOptimize(galaxy.CreateGalaxy(&setup));
    }
    state.counters["sectors"] = galaxy.sectorsAcross;
    state.counters["stars"] = galaxy.starCount;
    state.counters["planets"] = galaxy.planetCount;
    state.counters["fields"] = galaxy.asteroidFieldCount;
    int32_t majors = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        majors += galaxy.civs[static_cast<size_t>(slot)] != nullptr ? 1 : 0;
    }
    state.counters["majors"] = majors;
    int32_t others = 0;
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        others += galaxy.civs[static_cast<size_t>(slot)] != nullptr ? 1 : 0;
    }
    state.counters["others"] = others;
}
BENCHMARK(BM_CreateGalaxy)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
} // namespace
