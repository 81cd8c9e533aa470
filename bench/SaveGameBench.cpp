// Writing and reading the saved game of a late game on the largest galaxy: the default content's
// rules, 22 sectors across, thirteen civilizations with colonies on their planets, turn 200.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "LoadedContent.h"
#include "Planets/Colony.h"
#include "Saves/SaveGameFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {
constexpr int32_t kLargestGalaxy = 6;
constexpr int32_t kColoniesPerCivilization = 30;

struct LateGame {
    LateGame() {
        classGalaxy& galaxy = content.Galaxy();
        SeedRuntimeRandom(2007);
        NewGameSetup setup;
        setup.galaxySize = kLargestGalaxy;
        galaxy.CreateGalaxy(&setup);
        g_currentPlayer = 0;
        galaxy.turn = 200;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            auto* civ = new classCivilization(slot);
            civ->slotIndex = slot;
            civ->raceID = slot;
            civ->displayName = "Civilization " + std::to_string(slot);
            civ->dialogueTag = "Generic";
            galaxy.civs[static_cast<size_t>(slot)] = civ;
            galaxy.raceSlot[static_cast<size_t>(slot)] = slot;
        }
        int32_t colonies = 0;
        for (int32_t id = 0; id < galaxy.planetCount && colonies < kMaxMajorCivs * kColoniesPerCivilization; ++id) {
            classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
            if (planet == nullptr || !planet->IsActive()) {
                continue;
            }
            const int32_t owner = colonies % kMaxMajorCivs;
            planet->SetOwner(owner);
            planet->SetColonised(1);
            auto* colony = new classColony;
            colony->colonyId = id;
            colony->SetPlanet(id);
            colony->owner = owner;
            galaxy.colonies[static_cast<size_t>(id)] = colony;
            planet->BuildSurface();
            ++colonies;
        }
        path = (std::filesystem::temp_directory_path() / "halvane-bench-save.sav").string();
        // The process's first save: its buffer sized from the galaxy, its memory new.
        const auto start = std::chrono::steady_clock::now();
        galaxy.SaveGame(path.c_str());
        firstSaveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    ~LateGame() { std::filesystem::remove(path); }

    LoadedContent content;
    std::string path;
    double firstSaveMs = 0.0;
    // The process's first load, kept by the first pass of BM_ReadSave.
    double firstLoadMs = -1.0;
};

LateGame& Game() {
    static LateGame game;
    return game;
}

// The test hooks record every notice; a game's hooks keep nothing, so neither does a pass.
void ForgetNotices(benchmark::State& state, LateGame& game) {
    state.PauseTiming();
    game.content.Hooks().calls.clear();
    state.ResumeTiming();
}

void BM_WriteSave(benchmark::State& state) {
    LateGame& game = Game();
    for (auto _ : state) {
        ForgetNotices(state, game);
        benchmark::DoNotOptimize(game.content.Galaxy().SaveGame(game.path.c_str()));
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(game.path));
    state.counters["planets"] = game.content.Galaxy().planetCount;
    state.counters["firstSaveMs"] = game.firstSaveMs;
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond);

// Every pass a first save of the run: the buffer starts from the galaxy's size, not the last save's.
void BM_WriteFirstSave(benchmark::State& state) {
    LateGame& game = Game();
    for (auto _ : state) {
        ForgetNotices(state, game);
        state.PauseTiming();
        savegame::ResetSaveCapacity();
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.content.Galaxy().SaveGame(game.path.c_str()));
    }
}
BENCHMARK(BM_WriteFirstSave)->Unit(benchmark::kMillisecond);

void BM_ReadSave(benchmark::State& state) {
    LateGame& game = Game();
    for (auto _ : state) {
        ForgetNotices(state, game);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(game.content.Galaxy().LoadGame(game.path.c_str()));
        if (game.firstLoadMs < 0.0) {
            game.firstLoadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(game.path));
    state.counters["firstLoadMs"] = game.firstLoadMs;
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMillisecond);
} // namespace
