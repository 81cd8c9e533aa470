// The game program's memory as a player plays it: the whole program started in this process through
// its own entry on the game's content ("W NOINTRO", off-screen), a new game of a large galaxy with
// seven opponents begun from the title as a player begins one, and End Turn pressed turn after turn
// with every popup answered (the scripted player's hands, at the fixed pace, so the same game plays
// on any machine). Every ten turns the player looks around as a player does: the domestic, research
// (and the capital's colony screen its first closing shows), empire and foreign screens, each opened
// from the main screen and closed by its own Done; then saves the game and loads it back through the
// game's own save and load steps (the ones the Save / Load screen starts), as a player now and then
// goes back to a save. The process's resident memory (VmRSS) is read at the turns measured and its peak
// (VmHWM) at the last; beside them, what of it the heap holds (the allocator's bytes in use and its
// whole arena) and the bytes of the images and buffers the graphics device keeps on the CPU side.
// The goal: under 250 MB resident all game long.
//
// The program is this process's only program (the benchmark program has no other benchmark), so
// the figures are the program's own. HALVANE_BENCH_MEMORY_TURNS=n plays to turn n (default 100;
// the figures every 25 turns and at the last); HALVANE_BENCH_MEMORY_TRACE=file writes one line a
// turn (the turn, VmRSS, the heap in use, the device's CPU-side bytes, in megabytes).
#include "ScriptedPlayer.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Gfx/Resource.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Window/MWin.h"
#include "Window/SpinnerWin.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSeed = 5;
// The galaxy page's "Large" and the opponents spinner's "7" (it counts from one).
constexpr int32_t kLargeGalaxy = 3;
constexpr int32_t kOpponentsIndex = 6;
constexpr int32_t kDefaultLastTurn = 100;
constexpr int32_t kMeasureEvery = 25;
constexpr int32_t kLookAroundEvery = 10;
constexpr int32_t kTitleFrames = 600;
constexpr int32_t kNewGameFrames = 6000;
constexpr int32_t kTurnFrames = 6000;
// The race the player takes (a premade one) on the race page.
constexpr const char* kRaceButton = "Race_Picture_Back_3";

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

constexpr double kMegabyte = 1024.0 * 1024.0;

double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / kMegabyte;
}

double HeapArenaMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.arena + info.hblkhd) / kMegabyte;
}

double DeviceCpuMegabytes() {
    return static_cast<double>(gfx::LiveTexelBytes() + gfx::LiveBufferBytes()) / kMegabyte;
}

bool SpinTo(ScriptedPlayer& hands, const std::string& spinner, int32_t index) {
    for (int32_t clicks = 0; clicks < 32; ++clicks) {
        auto* control = dynamic_cast<SpinnerWin*>(hands.FindControl(spinner));
        if (control == nullptr) {
            return false;
        }
        if (control->GetIndex() == index) {
            return true;
        }
        if (!hands.ClickControl(spinner + (control->GetIndex() < index ? "_Up" : "_Down"))) {
            return false;
        }
    }
    return false;
}

// The program started and a new game begun from its title; false when any step could not be done.
bool BeginGame(ScriptedPlayer& hands) {
    RegisterProgramScreens();
    std::vector<std::string> words = {"Halvane", "W", "NOINTRO", "SEED", std::to_string(kSeed)};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    if (!EnterShell(static_cast<int>(argv.size()), argv.data())) {
        return false;
    }
    hands.PlayAtFixedPace();
    if (hands.WaitForControl("NewGame_Btn", kTitleFrames) == nullptr || !hands.ClickControl("NewGame_Btn") ||
        hands.WaitForControl("Size_Spinner_Back") == nullptr || !SpinTo(hands, "Size_Spinner_Back", kLargeGalaxy) ||
        !hands.ClickControl("Next") || !hands.ClickControl(kRaceButton) || !hands.ClickControl("Next") ||
        !hands.ClickControl("CustomRace_Done_Button") || hands.WaitForControl("Opponent_Button_Next") == nullptr ||
        !SpinTo(hands, "Player_Spinner_Back", kOpponentsIndex) || !hands.ClickControl("Opponent_Button_Next")) {
        return false;
    }
    return hands.StepUntil(
        [&hands] {
            hands.AnswerPopups(0, 1);
            MWin* endTurn = hands.FindControl("MainTurnBtn");
            return IsGameInProgress() && GetGalaxy() != nullptr && endTurn != nullptr && endTurn->IsDisabled() == 0;
        },
        kNewGameFrames);
}

// Each screen of the look around: the main screen's button that opens it and its own Done.
struct ScreenVisit {
    const char* open;
    const char* done;
};
constexpr ScreenVisit kScreensLookedAt[] = {{"MainDomesticBtn", "Domestic_Done_Button"},
                                            {"MainTechBtn", "Research_Done_Button"},
                                            {"MainGraphsBtn", "CivManager_Button_Place"},
                                            {"MainDiplomacyBtn", "Foreign_Done_Button"}};

bool LookAround(ScriptedPlayer& hands) {
    for (const ScreenVisit& visit : kScreensLookedAt) {
        if (!hands.AnswerEveryPopup(kTurnFrames) || !hands.ClickControl(visit.open) ||
            hands.WaitForControl(visit.done) == nullptr || !hands.ClickControl(visit.done)) {
            std::fprintf(stderr, "memory bench: %s could not be looked at\n", visit.open);
            return false;
        }
        hands.StepFrames(2);
        // The research screen's first closing shows the capital's colony screen.
        if (hands.IsShown("Planet_Done_Button") && !hands.ClickControl("Planet_Done_Button")) {
            return false;
        }
        hands.StepFrames(2);
    }
    return hands.WaitForControl("MainTurnBtn") != nullptr;
}

bool PendingSteps() {
    std::vector<ProcessPtr> pending;
    GameProcessManager().GetProcessesOfType(kSaveGameProcessType, pending, true, 0);
    GameProcessManager().GetProcessesOfType(kLoadGameProcessType, pending, true, 0);
    GameProcessManager().GetProcessesOfType(kTurnPhaseProcessType, pending, true, 0);
    return !pending.empty();
}

// The game saved under a name of its own and that save loaded back; true once the loaded game takes
// input again.
bool SaveAndLoad(ScriptedPlayer& hands) {
    constexpr const char* kSaveName = "MemoryBench";
    auto* save = new CSaveGameProcess;
    save->SetArguments(nullptr, kSaveName, 0);
    GameProcessManager().Attach(ProcessPtr(save));
    if (!hands.StepUntil([] { return !PendingSteps(); }, kTurnFrames)) {
        return false;
    }
    auto* load = new CLoadGameProcess;
    load->SetArguments(nullptr, kSaveName);
    GameProcessManager().Attach(ProcessPtr(load));
    return hands.StepUntil(
        [&hands] {
            hands.AnswerPopups(0, 1);
            MWin* endTurn = hands.FindControl("MainTurnBtn");
            return !PendingSteps() && IsGameInProgress() && endTurn != nullptr && endTurn->IsDisabled() == 0;
        },
        kTurnFrames);
}

void BM_MemoryAsPlayed(benchmark::State& state) {
    const char* turns = std::getenv("HALVANE_BENCH_MEMORY_TURNS");
    const int32_t lastTurn = turns != nullptr && std::atoi(turns) > 0 ? std::atoi(turns) : kDefaultLastTurn;
    const char* tracePath = std::getenv("HALVANE_BENCH_MEMORY_TRACE");
    std::ofstream trace;
    if (tracePath != nullptr && *tracePath != '\0') {
        trace.open(tracePath);
    }
    for (auto _ : state) {
        ScriptedPlayer hands((fs::temp_directory_path() / "halvane-memory-bench-shots").string());
        if (!BeginGame(hands)) {
            state.SkipWithError("the program did not begin a game from its title");
            return;
        }
        state.counters["rss_MB_at_0"] = StatusMegabytes("VmRSS:");
        while (GetGalaxy() != nullptr && GetGalaxy()->turn < lastTurn) {
            if (hands.EndTurn(kTurnFrames) < 0 || !IsGameInProgress() || GetGalaxy() == nullptr) {
                state.SkipWithError("the game ended or stalled");
                return;
            }
            const int32_t turn = GetGalaxy()->turn;
            if (turn % kLookAroundEvery == 0 && !LookAround(hands)) {
                state.SkipWithError("a screen could not be looked at");
                return;
            }
            if (turn % kLookAroundEvery == 0 && !SaveAndLoad(hands)) {
                state.SkipWithError("the game could not be saved and loaded back");
                return;
            }
            if (trace.is_open()) {
                char line[120];
                std::snprintf(line, sizeof line, "%d %.1f %.1f %.1f\n", turn, StatusMegabytes("VmRSS:"),
                              HeapInUseMegabytes(), DeviceCpuMegabytes());
                trace << line << std::flush;
            }
            if (turn % kMeasureEvery == 0 || turn == lastTurn) {
                state.counters["rss_MB_at_" + std::to_string(turn)] = StatusMegabytes("VmRSS:");
            }
        }
        state.counters["peak_rss_MB"] = StatusMegabytes("VmHWM:");
        state.counters["heap_in_use_MB"] = HeapInUseMegabytes();
        state.counters["heap_arena_MB"] = HeapArenaMegabytes();
        state.counters["device_cpu_MB"] = DeviceCpuMegabytes();
    }
}
BENCHMARK(BM_MemoryAsPlayed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    const fs::path user = fs::temp_directory_path() / "halvane-memory-bench-user";
    fs::remove_all(user);
    fs::create_directories(user);
    setenv("HALVANE_USER_DIR", user.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Without the program's teardown, which no figure depends on.
    std::_Exit(0);
}
