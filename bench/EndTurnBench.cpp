// End Turn as a player meets it: the whole game program started in this process through its own
// entry on the game's content ("W NOINTRO", off-screen), a game of the medium and of the largest
// galaxy begun from the title as a player begins one (the computer players acting), and the time
// from the End Turn button's click (the mouse's press and release pushed into the window's own
// input) to the next turn's input being taken: the player's phase of the next turn begun, its
// start run and End Turn enabled again (or the new turn's first popup showing, which takes the
// player's input). Measured at turns 1, 100 and 200 with the ship-move playback on (the options
// as they come: the computer players' attacks and battles in view are played on the map) and off
// (the options "View Attacks" and "Show Ship Battles" cleared). The goals: with the playback off,
// under 150 ms at turn 100 and 250 ms at turn 200 of the largest galaxy; with it on, no more than
// that plus the playback's own animation time (the counter animated_ms).
//
// Each pass loads the saved game of that turn through the game's own load step (the one the load
// screen's Load starts) and lets it settle (the workers' passes done, the first popups answered),
// then clicks End Turn. The saves are the program's own: on the first run a child process plays
// each galaxy from the title through the same End Turn to turn 200, saving at turns 1, 100 and 200
// into build/.../bench/endturn-saves (remove the folder to play them again). Popups that show
// within the turn are answered by the scripted player's hands as they come (the counter popups).
//
// The time column is the wall time of the turn; cpu_ms the process's CPU time over it (all its
// threads: the workers, the software rasteriser's); then the breakdown, milliseconds of each kind
// of work within the turn as the program's own counters add it up (model, workers, notices, map,
// news, playback, frames) and the frames the turn took.
//
// A load as the player waits for it (BM_LoadAsPlayed), on the same saves: from the click on the
// Save / Load screen's Load (the save picked in its list) to the loaded game's first input (its
// turn in the player's phase, End Turn enabled, or its first popup showing). The first load of a
// process ("first" 1) runs in a child process of its own started at the title, whose Save / Load
// button opens the screen; a later load ("first" 0) runs in the measuring process, over a game in
// play, from the game menu's Load. The goals: a later load under 250 ms, the first under 0.5 s.
// Beside the time: the CPU time, the frames, and the milliseconds of the saved game's reading
// (read_ms), of letting the old game's interface go and beginning the new one's (interface_ms:
// screens, the map's scene) and of the frames drawn (frames_ms); main_cpu_ms is the CPU time of the
// program's main thread alone (the load's own path, without the rasteriser's and workers' threads),
// which a busy machine inflates least.
#include "ScriptedPlayer.h"

#include "ChildFigures.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelHooks.h"
#include "Core/TurnTimings.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"
#include "Shell/FrameDriver.h"
#include "Shell/PopupManager.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ShellState.h"
#include "Window/MWin.h"
#include "Window/SpinnerWin.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Set in the child that plays a galaxy to make the saves: the galaxy size.
constexpr const char* kMakeSavesVariable = "HALVANE_END_TURN_BENCH_MAKE";
// Set in the child that measures a process's first load: "<pipe fd> <galaxy size> <turn>".
constexpr const char* kFirstLoadVariable = "HALVANE_LOAD_BENCH_FIRST";
// The game's seed and the galaxy sizes measured (the galaxy page's medium and largest standard).
constexpr int32_t kSeed = 5;
constexpr int32_t kMediumGalaxy = 2;
constexpr int32_t kLargestGalaxy = 6;
// The turns measured; the saves are written at these.
constexpr int32_t kTurns[] = {1, 100, 200};
constexpr int32_t kLastTurn = 200;
// Frames the title, a new game, a load and a turn may take.
constexpr int32_t kTitleFrames = 600;
constexpr int32_t kNewGameFrames = 6000;
constexpr int32_t kSettleFrames = 3000;
constexpr int32_t kTurnFrames = 3000;
// Frames without a popup after which a loaded game counts as settled.
constexpr int32_t kQuietFrames = 3;
// The race the player takes (a premade one) on the race page.
constexpr const char* kRaceButton = "Race_Picture_Back_3";

double ClockMs(clockid_t clock) {
    timespec at{};
    clock_gettime(clock, &at);
    return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

std::string SaveName(int32_t size, int32_t turn) {
    return "EndTurnBench-" + std::to_string(size) + "-" + std::to_string(turn);
}

fs::path SavesFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "endturn-saves";
}

// Where the program keeps a save of that name.
fs::path ProgramSavePath(const std::string& name) {
    return fs::path(os::ResolvePath(Shell().saveGames->BuildSavePath("", name)));
}

bool StartProgram() {
    RegisterProgramScreens();
    std::vector<std::string> words = {"Halvane", "W", "NOINTRO", "SEED", std::to_string(kSeed)};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    if (!EnterShell(static_cast<int>(argv.size()), argv.data())) {
        return false;
    }
    ScriptedPlayer hands(fs::temp_directory_path() / "halvane-endturn-bench-shots");
    return hands.WaitForControl("NewGame_Btn", kTitleFrames) != nullptr;
}

bool PendingSteps() {
    std::vector<ProcessPtr> pending;
    GameProcessManager().GetProcessesOfType(kSaveGameProcessType, pending, true, 0);
    GameProcessManager().GetProcessesOfType(kLoadGameProcessType, pending, true, 0);
    GameProcessManager().GetProcessesOfType(kTurnPhaseProcessType, pending, true, 0);
    return !pending.empty();
}

bool PopupShowing() {
    const PopupManager* popups = GetPopupManager();
    return popups != nullptr && (popups->IsShowing() || popups->Count() > 0);
}

// The player's phase with the workers idle, nothing pending, no popup and End Turn enabled: what a
// player who has looked at the turn for a while clicks on.
bool Settle(ScriptedPlayer& hands) {
    int32_t quiet = 0;
    for (int32_t frame = 0; frame < kSettleFrames; ++frame) {
        const classGalaxy* galaxy = GetGalaxy();
        MWin* endTurn = hands.FindControl("MainTurnBtn");
        const bool still = galaxy != nullptr && IsGameInProgress() && galaxy->turnPhase == 0 &&
                           galaxy->nextTurnRequested == 0 && galaxy->aiDone.load() == 1 &&
                           galaxy->cultureDone.load() == 1 && !PendingSteps() && !PopupShowing() &&
                           endTurn != nullptr && endTurn->IsDisabled() == 0;
        quiet = still ? quiet + 1 : 0;
        if (quiet > kQuietFrames) {
            return true;
        }
        if (GetPopupManager() != nullptr && GetPopupManager()->IsShowing()) {
            hands.AnswerPopups(0, 1);
        } else if (MWin* skip = hands.FindControl("MainSkipBtn");
                   galaxy != nullptr && galaxy->turnPhase != 0 && skip != nullptr && skip->IsDisabled() == 0) {
            hands.ClickControl("MainSkipBtn", 1);
        } else if (!hands.StepFrames(1)) {
            return false;
        }
    }
    return false;
}

bool Save(ScriptedPlayer& hands, const std::string& name) {
    auto* process = new CSaveGameProcess;
    process->SetArguments(nullptr, name.c_str(), 0);
    GameProcessManager().Attach(ProcessPtr(process));
    return hands.StepUntil([] { return !PendingSteps(); }, kSettleFrames) && fs::exists(ProgramSavePath(name));
}

bool Load(ScriptedPlayer& hands, const std::string& name) {
    auto* process = new CLoadGameProcess;
    process->SetArguments(nullptr, name.c_str());
    GameProcessManager().Attach(ProcessPtr(process));
    hands.StepFrames(1);
    return Settle(hands);
}

// The galaxy page's spinner stepped with its arrows to a choice.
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

// The child's work: a new game of the size from the title, played to the last turn measured, saved
// at each measured turn into the saves folder. Answers the exit code.
int MakeSaves(int32_t size) {
    if (!StartProgram()) {
        return 2;
    }
    ScriptedPlayer hands(fs::temp_directory_path() / "halvane-endturn-bench-shots");
    if (!hands.ClickControl("NewGame_Btn") || hands.WaitForControl("Size_Spinner_Back") == nullptr ||
        !SpinTo(hands, "Size_Spinner_Back", size) || !hands.ClickControl("Next") || !hands.ClickControl(kRaceButton) ||
        !hands.ClickControl("Next") || !hands.ClickControl("CustomRace_Done_Button") ||
        !hands.ClickControl("Opponent_Button_Next")) {
        return 3;
    }
    if (!hands.StepUntil(
            [&hands] {
                hands.AnswerPopups(0, 1);
                return IsGameInProgress() && GetGalaxy() != nullptr;
            },
            kNewGameFrames) ||
        !Settle(hands)) {
        return 4;
    }
    const fs::path folder = SavesFolder();
    fs::create_directories(folder);
    for (const int32_t turn : kTurns) {
        while (GetGalaxy() != nullptr && GetGalaxy()->turn < turn) {
            if (hands.EndTurn(kTurnFrames) < 0 || !IsGameInProgress()) {
                std::fprintf(stderr, "end-turn bench: the game of size %d ended or stalled on turn %d\n", size,
                             GetGalaxy() != nullptr ? GetGalaxy()->turn : -1);
                return 5;
            }
        }
        if (!Settle(hands)) {
            return 6;
        }
        const std::string name = SaveName(size, turn);
        if (!Save(hands, name)) {
            return 7;
        }
        fs::copy_file(ProgramSavePath(name), folder / (name + ".sav"), fs::copy_options::overwrite_existing);
        std::fprintf(stderr, "end-turn bench: saved %s at turn %d\n", name.c_str(), GetGalaxy()->turn);
    }
    return 0;
}

bool HasSaves(int32_t size) {
    for (const int32_t turn : kTurns) {
        if (!fs::exists(SavesFolder() / (SaveName(size, turn) + ".sav"))) {
            return false;
        }
    }
    return true;
}

// Plays each size whose saves are missing, each in a child process of its own (side by side).
bool EnsureSaves(const std::vector<int32_t>& sizes) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::pair<int32_t, pid_t>> children;
    for (const int32_t size : sizes) {
        if (HasSaves(size)) {
            continue;
        }
        const fs::path user = fs::temp_directory_path() / ("halvane-endturn-bench-make-" + std::to_string(size));
        fs::remove_all(user);
        fs::create_directories(user);
        setenv(kMakeSavesVariable, std::to_string(size).c_str(), 1);
        setenv("HALVANE_USER_DIR", user.c_str(), 1);
        std::vector<char*> args = {const_cast<char*>(self.c_str()), nullptr};
        pid_t child = -1;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ) == 0) {
            children.emplace_back(size, child);
        }
        unsetenv(kMakeSavesVariable);
    }
    bool made = true;
    for (const auto& [size, child] : children) {
        int status = 0;
        waitpid(child, &status, 0);
        fs::remove_all(fs::temp_directory_path() / ("halvane-endturn-bench-make-" + std::to_string(size)));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "end-turn bench: playing galaxy size %d for its saves failed (status %d)\n", size,
                         status);
            made = false;
        }
    }
    for (const int32_t size : sizes) {
        made = made && HasSaves(size);
    }
    return made;
}

// Every save there, made before the measuring program starts (the child's user folder goes through
// the environment).
bool g_savesMade = false;

// The program of the measuring process, started once with its own user folder.
bool g_programStarted = false;
bool g_programFailed = false;

bool EnsureProgram() {
    if (g_programStarted || g_programFailed) {
        return g_programStarted;
    }
    const fs::path user = fs::temp_directory_path() / "halvane-endturn-bench-user";
    fs::remove_all(user);
    fs::create_directories(user);
    setenv("HALVANE_USER_DIR", user.c_str(), 1);
    g_programStarted = StartProgram();
    g_programFailed = !g_programStarted;
    return g_programStarted;
}

void SetPlayback(bool on) {
    IniSettings& prefs = GameFolders().Preferences();
    prefs.SetInt("GameOptions", "ViewAttacks", on ? 1 : 0);
    prefs.SetInt("GameOptions", "ShowShipBattles", on ? 1 : 0);
}

struct TurnFigures {
    double wallMs = 0;
    double cpuMs = 0;
    double animatedMs = 0;
    int64_t frames = 0;
    int64_t popups = 0;
    TurnTimingSnapshot work;
    bool ok = false;
};

// The timed End Turn: the click pushed into the window's input, then the program's loop until the
// next turn takes input.
TurnFigures PlayEndTurn(ScriptedPlayer& hands) {
    TurnFigures figures;
    classGalaxy* galaxy = GetGalaxy();
    MWin* button = hands.FindControl("MainTurnBtn");
    if (galaxy == nullptr || button == nullptr || !hands.IsReachable("MainTurnBtn")) {
        return figures;
    }
    const int32_t turn = galaxy->turn;
    const WindowRect& rect = button->GetScreenRect();
    const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    hands.MoveMouse(x, y);
    auto accepted = [turn, &hands] {
        const classGalaxy* now = GetGalaxy();
        if (!IsGameInProgress()) {
            return true;
        }
        if (now == nullptr || now->turn <= turn || now->turnPhase != 0 || now->nextTurnRequested != 0) {
            return false;
        }
        if (GetPopupManager() != nullptr && GetPopupManager()->IsShowing()) {
            return true;
        }
        MWin* endTurn = hands.FindControl("MainTurnBtn");
        return endTurn != nullptr && endTurn->IsDisabled() == 0;
    };
    const TurnTimingSnapshot before = ReadTurnTimings();
    const uint64_t framesBefore = GetFrameCounters().frames;
    const double wallStart = ClockMs(CLOCK_MONOTONIC);
    const double cpuStart = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
    hands.PushClickUnstepped(x, y);
    for (int32_t pass = 0; pass < kTurnFrames && !accepted(); ++pass) {
        const int64_t animationsBefore = ReadTurnTimings().Calls(TurnTimingKind::Animation);
        const double passStart = ClockMs(CLOCK_MONOTONIC);
        const PopupManager* popups = GetPopupManager();
        if (popups != nullptr && popups->IsShowing()) {
            figures.popups += hands.AnswerPopups(0, 1);
        } else if (MWin* skip = hands.FindControl("MainSkipBtn"); skip != nullptr && skip->IsDisabled() == 0 &&
                                                                  GetGalaxy()->turnPhase == 0 &&
                                                                  GetGalaxy()->turn == turn) {
            hands.ClickControl("MainSkipBtn", 1);
        } else if (!RunLoopPass()) {
            return figures;
        }
        if (ReadTurnTimings().Calls(TurnTimingKind::Animation) != animationsBefore) {
            figures.animatedMs += ClockMs(CLOCK_MONOTONIC) - passStart;
        }
    }
    figures.wallMs = ClockMs(CLOCK_MONOTONIC) - wallStart;
    figures.cpuMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    figures.frames = static_cast<int64_t>(GetFrameCounters().frames - framesBefore);
    figures.work = ReadTurnTimings() - before;
    figures.ok = accepted();
    return figures;
}

void BM_EndTurn(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto turn = static_cast<int32_t>(state.range(1));
    const bool playback = state.range(2) != 0;
    if (!g_savesMade) {
        state.SkipWithError("the saved games could not be made");
        return;
    }
    if (!EnsureProgram()) {
        state.SkipWithError("the program did not reach its title screen");
        return;
    }
    const std::string name = SaveName(size, turn);
    const fs::path target = ProgramSavePath(name);
    fs::create_directories(target.parent_path());
    fs::copy_file(SavesFolder() / (name + ".sav"), target, fs::copy_options::overwrite_existing);
    ScriptedPlayer hands(fs::temp_directory_path() / "halvane-endturn-bench-shots");
    TurnFigures sum;
    int64_t passes = 0;
    for (auto _ : state) {
        if (!Load(hands, name)) {
            state.SkipWithError("the saved game did not load and settle");
            return;
        }
        SetPlayback(playback);
        const TurnFigures figures = PlayEndTurn(hands);
        if (!figures.ok) {
            state.SkipWithError("the next turn never took input");
            return;
        }
        state.SetIterationTime(figures.wallMs / 1000.0);
        sum.wallMs += figures.wallMs;
        sum.cpuMs += figures.cpuMs;
        sum.animatedMs += figures.animatedMs;
        sum.frames += figures.frames;
        sum.popups += figures.popups;
        for (size_t i = 0; i < kTurnTimingKinds; ++i) {
            sum.work.nanoseconds[i] += figures.work.nanoseconds[i];
        }
        ++passes;
    }
    SetPlayback(true);
    if (passes == 0) {
        return;
    }
    const auto n = static_cast<double>(passes);
    state.counters["cpu_ms"] = sum.cpuMs / n;
    state.counters["frames"] = static_cast<double>(sum.frames) / n;
    state.counters["popups"] = static_cast<double>(sum.popups) / n;
    state.counters["animated_ms"] = sum.animatedMs / n;
    for (size_t i = 0; i < kTurnTimingKinds; ++i) {
        const auto kind = static_cast<TurnTimingKind>(i);
        if (kind != TurnTimingKind::Animation) {
            state.counters[std::string(TurnTimingName(kind)) + "_ms"] = sum.work.Milliseconds(kind) / n;
        }
    }
}
// Arguments: galaxy size, turn, playback on (1) or off (0).
void EndTurnCases(benchmark::internal::Benchmark* bench) {
    for (const int32_t size : {kMediumGalaxy, kLargestGalaxy}) {
        for (const int32_t turn : kTurns) {
            for (const int32_t playback : {0, 1}) {
                bench->Args({size, turn, playback});
            }
        }
    }
}
BENCHMARK(BM_EndTurn)
    ->Apply(EndTurnCases)
    ->ArgNames({"size", "turn", "playback"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// --- A load as the player waits for it

// Only that save in the program's save folder, copied from the saves made: the Save / Load
// screen's list then holds it as its first entry.
bool OfferOnlySave(const std::string& name) {
    const fs::path target = ProgramSavePath(name);
    std::error_code ignored;
    fs::remove_all(target.parent_path(), ignored);
    fs::create_directories(target.parent_path());
    return fs::copy_file(SavesFolder() / (name + ".sav"), target, fs::copy_options::overwrite_existing, ignored);
}

// What a timed load figures: wall and CPU milliseconds, frames, and the program's own counters.
// Handed from a child as plain numbers (LoadFigures::Count of them).
struct LoadFigures {
    double wallMs = 0;
    double cpuMs = 0;
    double mainCpuMs = 0;
    double frames = 0;
    double readMs = 0;
    double interfaceMs = 0;
    double framesMs = 0;
    double ok = 0;
    static constexpr size_t kCount = 8;
    void To(double (&figures)[kCount]) const {
        const double values[kCount] = {wallMs, cpuMs, mainCpuMs, frames, readMs, interfaceMs, framesMs, ok};
        std::copy(std::begin(values), std::end(values), std::begin(figures));
    }
    void From(const double (&figures)[kCount]) {
        wallMs = figures[0];
        cpuMs = figures[1];
        mainCpuMs = figures[2];
        frames = figures[3];
        readMs = figures[4];
        interfaceMs = figures[5];
        framesMs = figures[6];
        ok = figures[7];
    }
};

// The timed load: with the Save / Load screen showing and the save picked, the click on its Load
// pushed into the window's input, then the program's loop until the loaded game takes input.
LoadFigures PlayLoad(ScriptedPlayer& hands, int32_t turn) {
    LoadFigures figures;
    MWin* button = hands.FindControl("SaveGames_Button_Load");
    if (button == nullptr || !hands.IsReachable("SaveGames_Button_Load")) {
        return figures;
    }
    const WindowRect& rect = button->GetScreenRect();
    const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    hands.MoveMouse(x, y);
    auto takesInput = [turn, &hands] {
        const classGalaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr || !IsGameInProgress() || galaxy->turn != turn || galaxy->turnPhase != 0 ||
            PendingSteps() || hands.IsShown("SaveGames_Button_Load")) {
            return false;
        }
        if (GetPopupManager() != nullptr && GetPopupManager()->IsShowing()) {
            return true;
        }
        MWin* endTurn = hands.FindControl("MainTurnBtn");
        return endTurn != nullptr && endTurn->IsDisabled() == 0 && hands.IsReachable("MainTurnBtn");
    };
    const TurnTimingSnapshot before = ReadTurnTimings();
    const uint64_t framesBefore = GetFrameCounters().frames;
    const double wallStart = ClockMs(CLOCK_MONOTONIC);
    const double cpuStart = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
    const double mainCpuStart = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    hands.PushClickUnstepped(x, y);
    // The click is taken by the first pass; the loaded game is looked at after each pass.
    bool taken = false;
    for (int32_t pass = 0; pass < kSettleFrames && !taken; ++pass) {
        if (!RunLoopPass()) {
            return figures;
        }
        taken = takesInput();
    }
    figures.wallMs = ClockMs(CLOCK_MONOTONIC) - wallStart;
    figures.cpuMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    figures.mainCpuMs = ClockMs(CLOCK_THREAD_CPUTIME_ID) - mainCpuStart;
    figures.frames = static_cast<double>(GetFrameCounters().frames - framesBefore);
    const TurnTimingSnapshot work = ReadTurnTimings() - before;
    figures.readMs = work.Milliseconds(TurnTimingKind::SaveRead);
    figures.interfaceMs = work.Milliseconds(TurnTimingKind::Interface);
    figures.framesMs = work.Milliseconds(TurnTimingKind::Frames);
    figures.ok = taken ? 1 : 0;
    return figures;
}

// The child's work: the program started at its title, its Save / Load screen opened, the save
// picked and the load timed. Answers the exit code.
int MeasureFirstLoad(int pipeFd, int32_t size, int32_t turn) {
    if (!StartProgram()) {
        return 2;
    }
    ScriptedPlayer hands(fs::temp_directory_path() / "halvane-load-bench-shots");
    const std::string name = SaveName(size, turn);
    if (!OfferOnlySave(name) || !hands.ClickControl("SaveGame_Btn") ||
        hands.WaitForControl("SaveGames_Button_Load") == nullptr ||
        !hands.ClickListEntry("SaveGames_ListBox_Back", 0)) {
        return 3;
    }
    const LoadFigures figures = PlayLoad(hands, turn);
    double written[LoadFigures::kCount];
    figures.To(written);
    return benchsupport::WriteFigures(pipeFd, written) ? 0 : 4;
}

// A process's first load, measured in a child started for it.
LoadFigures FirstLoad(int32_t size, int32_t turn) {
    LoadFigures figures;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path user = fs::temp_directory_path() / "halvane-load-bench-first";
    fs::remove_all(user);
    fs::create_directories(user);
    double received[LoadFigures::kCount] = {};
    const bool measured = benchsupport::RunChildForFigures(
        [&](int pipeFd) {
            const std::string what = std::to_string(pipeFd) + " " + std::to_string(size) + " " + std::to_string(turn);
            setenv(kFirstLoadVariable, what.c_str(), 1);
            setenv("HALVANE_USER_DIR", user.c_str(), 1);
            std::vector<char*> args = {const_cast<char*>(self.c_str()), nullptr};
            pid_t child = -1;
            const int spawned = posix_spawn(&child, self.c_str(), nullptr, nullptr, args.data(), environ);
            unsetenv(kFirstLoadVariable);
            return spawned == 0 ? child : -1;
        },
        received);
    fs::remove_all(user);
    if (measured) {
        figures.From(received);
    }
    return figures;
}

// A later load: over a game in play (the same save loaded and settled first), the game menu's
// Load opens the screen and the save is picked.
LoadFigures LaterLoad(ScriptedPlayer& hands, int32_t size, int32_t turn) {
    const std::string name = SaveName(size, turn);
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || !IsGameInProgress() || galaxy->turn != turn) {
        if (!OfferOnlySave(name) || !Load(hands, name)) {
            return {};
        }
    }
    if (!OfferOnlySave(name) || !hands.ClickControl("MainMenuBtn") || !hands.ClickControl("Options_Button_Load") ||
        hands.WaitForControl("SaveGames_Button_Load") == nullptr ||
        !hands.ClickListEntry("SaveGames_ListBox_Back", 0)) {
        return {};
    }
    LoadFigures figures = PlayLoad(hands, turn);
    // The next pass starts from a settled game, as a player's next load would.
    if (figures.ok != 0 && !Settle(hands)) {
        figures.ok = 0;
    }
    return figures;
}

void BM_LoadAsPlayed(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const auto turn = static_cast<int32_t>(state.range(1));
    const bool first = state.range(2) != 0;
    if (!g_savesMade) {
        state.SkipWithError("the saved games could not be made");
        return;
    }
    if (!first && !EnsureProgram()) {
        state.SkipWithError("the program did not reach its title screen");
        return;
    }
    ScriptedPlayer hands(fs::temp_directory_path() / "halvane-load-bench-shots");
    LoadFigures sum;
    int64_t passes = 0;
    for (auto _ : state) {
        const LoadFigures figures = first ? FirstLoad(size, turn) : LaterLoad(hands, size, turn);
        if (figures.ok == 0) {
            state.SkipWithError("the saved game did not load and take input");
            return;
        }
        state.SetIterationTime(figures.wallMs / 1000.0);
        sum.cpuMs += figures.cpuMs;
        sum.mainCpuMs += figures.mainCpuMs;
        sum.frames += figures.frames;
        sum.readMs += figures.readMs;
        sum.interfaceMs += figures.interfaceMs;
        sum.framesMs += figures.framesMs;
        ++passes;
    }
    const auto n = static_cast<double>(std::max<int64_t>(passes, 1));
    state.counters["cpu_ms"] = sum.cpuMs / n;
    state.counters["main_cpu_ms"] = sum.mainCpuMs / n;
    state.counters["frames"] = sum.frames / n;
    state.counters["read_ms"] = sum.readMs / n;
    state.counters["interface_ms"] = sum.interfaceMs / n;
    state.counters["frames_ms"] = sum.framesMs / n;
}
// Arguments: galaxy size, turn, the process's first load (1) or a later one (0).
void LoadCases(benchmark::internal::Benchmark* bench) {
    for (const int32_t size : {kMediumGalaxy, kLargestGalaxy}) {
        for (const int32_t first : {1, 0}) {
            bench->Args({size, kLastTurn, first});
        }
    }
}
BENCHMARK(BM_LoadAsPlayed)
    ->Apply(LoadCases)
    ->ArgNames({"size", "turn", "first"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
    if (const char* size = std::getenv(kMakeSavesVariable); size != nullptr && *size != '\0') {
        // The child ends once the saves are written, without the teardown.
        std::_Exit(MakeSaves(std::atoi(size)));
    }
    if (const char* load = std::getenv(kFirstLoadVariable); load != nullptr && *load != '\0') {
        int pipeFd = -1, size = 0, turn = 0;
        // The child ends once its figures are written, without the teardown.
        std::_Exit(std::sscanf(load, "%d %d %d", &pipeFd, &size, &turn) == 3 ? MeasureFirstLoad(pipeFd, size, turn)
                                                                             : 2);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    g_savesMade = EnsureSaves({kMediumGalaxy, kLargestGalaxy});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Without the program's teardown, which no figure depends on.
    std::_Exit(0);
}
