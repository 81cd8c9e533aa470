// The soak: the whole game program, started in this process through its own entry on the game's
// content as a player starts it, plays one long game from the title screen where it is both the
// computer players and a random human. The human's choices come from the soak's own generator
// (SoakHands): clicks and keys on what shows, ships sent across the map, End Turn every few actions,
// now and then a save from the game menu and a load of it or of the autosave. After every turn the
// soak reads the model (SoakChecks): the computer players plan, ships with a destination come
// nearer to it, the map names no freed ship, a loaded game is the saved one. A broken invariant, a
// turn that does not come within its time (a stall), a frame that never ends, a sanitizer's report
// or a crash fails the game with the seed, the action and the line that replays it.
//
// HALVANE_SOAK_SEED, _SIZE, _TURNS, _ACTIONS, _TURN_SECONDS, _FRAME_SECONDS and _TRACE set the
// game (SoakSettings.h); scripts/soak plays game after game for as long as it is asked.
#include "ScriptedPlayer.h"
#include "ShellTestSupport.h"
#include "SoakChecks.h"
#include "SoakHands.h"
#include "SoakSettings.h"
#include "SoakWatch.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/GameScreen.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/SaveGameWnd.h"
#include "Shell/DesktopEvents.h"
#include "Shell/FrameDriver.h"
#include "Shell/PopupManager.h"
#include "Shell/Program/ProgramScreens.h"
#include "Shell/ProgramEntry.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Window/CustomListBox.h"
#include "Window/MWin.h"
#include "Window/PushButtonWin.h"
#include "Window/SpinnerWin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <utility>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Frames the title may take to load and a new or loaded game to reach the map.
constexpr int32_t kSoakTitleFrames = 600;
constexpr int32_t kSoakNewGameFrames = 6000;
// Frames a popup may show while the random human plays on it before the soak answers it.
constexpr int32_t kSoakActionsPerPopup = 6;
// Frames the soak waits for a turn to settle before it answers the popups that show meanwhile.
constexpr int32_t kSoakPatientFrames = 60;
// Attempts at uncovering End Turn (a popup answered, a screen closed) before that fails.
constexpr int32_t kSoakUncoverTries = 30;
// The premade races of the race page (its portraits 1-12) and the slot that designs a new one.
constexpr int32_t kSoakPremadeRaces = 12;
constexpr int32_t kSoakCustomRaceSlot = 13;
// The most opponents the soak asks for (the opponents spinner counts from one).
constexpr int32_t kSoakMostOpponents = 4;
// Distinct failures after which a game stops: the rest would repeat them.
constexpr int32_t kSoakMostFailures = 25;
// The actions kept for a failure's report.
constexpr size_t kSoakRememberedActions = 25;
// Frames after an End Turn that began nothing before the player presses it again, and the presses
// after which that is a stall.
constexpr int32_t kSoakIgnoredPressFrames = 300;
constexpr int32_t kSoakMostEndTurnPresses = 3;
// The game's time a frame takes (thirty frames a second).
constexpr int64_t kSoakFrameNanoseconds = 1'000'000'000 / 30;
// Frames between two notes of the turn's state for the watch.
constexpr uint64_t kSoakStateEveryFrames = 30;
// Frames the program may take to end once the player has asked it to.
constexpr int32_t kSoakEndingFrames = 600;

int64_t SoakElapsedSeconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count();
}

class Soak : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(std::string(HALVANE_SOURCE_DIR) + "/Content");
        RegisterProgramScreens();
    }
    void TearDown() override {
        if (watch) {
            PrintFigures();
        }
        if (m_started) {
            Note("closing the program");
            EXPECT_EQ(CloseShell(), 0);
            LeaveShell();
        }
        watch.reset();
        std::filesystem::current_path(m_previousFolder);
        ShellTest::TearDown();
    }

    // --- the game's start, as a player starts it
    void StartProgram() {
        std::vector<std::string> words = {"Halvane", "W", "NOINTRO", "SEED", std::to_string(settings.seed)};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        m_started = EnterShell(static_cast<int>(argv.size()), argv.data());
        ASSERT_TRUE(m_started);
        ASSERT_NE(player.WaitForControl("NewGame_Btn", kSoakTitleFrames), nullptr)
            << "the title never offered New Game";
    }

    // Steps a spinner with its arrows to a choice.
    void SpinTo(const std::string& spinner, int32_t index) {
        for (int32_t clicks = 0; clicks < 32; ++clicks) {
            auto* control = dynamic_cast<SpinnerWin*>(player.FindControl(spinner));
            ASSERT_NE(control, nullptr) << spinner;
            if (control->GetIndex() == index) {
                return;
            }
            ASSERT_TRUE(player.ClickControl(spinner + (control->GetIndex() < index ? "_Up" : "_Down")));
        }
        FAIL() << spinner << " never reached choice " << index;
    }

    // New Game, the galaxy of the size set, a race chosen by the seed (now and then a new one from
    // the designer), a number of opponents chosen by the seed, Next: the map of the first turn.
    void NewGameFromTheTitle() {
        ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
        ASSERT_NE(player.WaitForControl("Size_Spinner_Back"), nullptr) << "the galaxy page did not open";
        ASSERT_NO_FATAL_FAILURE(SpinTo("Size_Spinner_Back", settings.galaxySize));
        if (random.Percent(50)) {
            ASSERT_NO_FATAL_FAILURE(SpinTo("Minor_Spinner_Back", 0));
        }
        player.Shot("galaxy-setup");
        ASSERT_TRUE(player.ClickControl("Next"));
        const int32_t race = random.Percent(15) ? kSoakCustomRaceSlot : 1 + random.Below(kSoakPremadeRaces);
        const std::string portrait = "Race_Picture_Back_" + std::to_string(race);
        ASSERT_NE(player.WaitForControl(portrait), nullptr) << "Next did not open the race page";
        ASSERT_TRUE(player.ClickControl(portrait));
        player.Shot("race");
        ASSERT_TRUE(player.ClickControl("Next"));
        ASSERT_NE(player.WaitForControl("CustomRace_Done_Button"), nullptr) << "the race designer did not open";
        ASSERT_TRUE(player.ClickControl("CustomRace_Done_Button"));
        ASSERT_NE(player.WaitForControl("Opponent_Button_Next"), nullptr) << "Done did not open the opponents page";
        auto* opponents = dynamic_cast<SpinnerWin*>(player.FindControl("Player_Spinner_Back"));
        if (opponents != nullptr && opponents->IsDisabled() == 0 && opponents->GetItemCount() > 1) {
            const int32_t most = std::min(kSoakMostOpponents, opponents->GetItemCount() - 1);
            ASSERT_NO_FATAL_FAILURE(SpinTo("Player_Spinner_Back", random.Below(most)));
        }
        player.Shot("opponents");
        ASSERT_TRUE(player.ClickControl("Opponent_Button_Next"));
        const bool onMap = player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                MWin* endTurn = player.FindControl("MainTurnBtn");
                return HasFailure() || (IsGameInProgress() && endTurn != nullptr && endTurn->IsDisabled() == 0 &&
                                        !GetPopupManager()->IsShowing());
            },
            kSoakNewGameFrames);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(onMap) << "the new game never reached the map";
        player.Shot("first-turn");
    }

    // --- bookkeeping
    void Note(const std::string& step) {
        if (watch) {
            // A dying process prints where it stood and what the human did last.
            std::string place = step;
            if (!recent.empty()) {
                place += "\n[ soak ] the last actions:";
                for (const std::string& action : recent) {
                    place += "\n  " + action;
                }
            }
            watch->SetPlace(Turn(), actions, place);
        }
        if (settings.trace) {
            std::printf("[ soak ] turn %d action %lld: %s\n", Turn(), static_cast<long long>(actions), step.c_str());
            std::fflush(stdout);
        }
    }
    void Did(const std::string& action) {
        ++actions;
        recent.push_back("turn " + std::to_string(Turn()) + " action " + std::to_string(actions) + ": " + action);
        if (recent.size() > kSoakRememberedActions) {
            recent.pop_front();
        }
        Note(action);
    }
    static int32_t Turn() { return GameView::Galaxy() != nullptr ? GameView::Galaxy()->turn : 0; }

    std::string Place() const {
        std::string text = "seed " + std::to_string(settings.seed) + ", galaxy size " +
                           std::to_string(settings.galaxySize) + ", turn " + std::to_string(Turn()) + ", action " +
                           std::to_string(actions) + "\nthe last actions:\n";
        for (const std::string& action : recent) {
            text += "  " + action + "\n";
        }
        return text + "replay: " + settings.ReplayCommand();
    }

    // A broken invariant: told once per key, with the place and the replay line.
    void Report(const SoakFailure& failure) {
        ++failuresByInvariant[failure.invariant];
        if (!toldFailures.insert(failure.invariant + "|" + failure.key).second) {
            return;
        }
        ADD_FAILURE() << "[ soak ] " << failure.invariant << ": " << failure.detail << "\n" << Place();
        // Once the program has ended there is no window to take a picture of.
        if (m_started) {
            player.Shot("failure-" + failure.invariant);
        }
    }
    bool TooManyFailures() const { return static_cast<int32_t>(toldFailures.size()) >= kSoakMostFailures; }

    // A stall: the turn state and the place, then the game stops.
    void ReportStall(const std::string& what) {
        ++failuresByInvariant["stall"];
        stalled = true;
        ADD_FAILURE() << "[ soak ] stall: " << what << "\nturn state: " << SoakTurnState() << "\n" << Place();
        player.Shot("stall");
    }

    // --- time
    // Steps one frame, keeping the watch's note of the turn's state fresh.
    bool Frame() {
        if (++frames % kSoakStateEveryFrames == 0 && watch) {
            watch->SetTurnState(SoakTurnState());
        }
        return player.StepFrames(1);
    }

    // A save or load under way, or a turn phase's step not yet run (the player turn's beginning
    // queues the autosave: until it has run, the autosave on disk is the one before).
    static bool PendingSaveOrLoad() {
        std::vector<ProcessPtr> pending;
        GameProcessManager().GetProcessesOfType(kSaveGameProcessType, pending, true, 0);
        GameProcessManager().GetProcessesOfType(kLoadGameProcessType, pending, true, 0);
        GameProcessManager().GetProcessesOfType(kTurnPhaseProcessType, pending, true, 0);
        return !pending.empty();
    }

    // The player's phase with both workers idle and no save or load under way: what the checks read
    // then stands still. Popups shown meanwhile are answered once the wait grows long. False (and a
    // stall) when it does not come within the turn's time.
    bool Settle(const std::string& what) {
        const auto start = std::chrono::steady_clock::now();
        int32_t waited = 0;
        while (true) {
            const classGalaxy* galaxy = GameView::Galaxy();
            if (galaxy != nullptr && IsGameInProgress() && galaxy->turnPhase == 0 && galaxy->nextTurnRequested == 0 &&
                galaxy->aiDone.load() == 1 && galaxy->cultureDone.load() == 1 && !PendingSaveOrLoad()) {
                return true;
            }
            if (HasFatalFailure() || !IsGameInProgress()) {
                return false;
            }
            if (SoakElapsedSeconds(start) > settings.turnSeconds) {
                ReportStall(what + " did not settle within " + std::to_string(settings.turnSeconds) + " seconds");
                return false;
            }
            if (++waited > kSoakPatientFrames) {
                player.AnswerPopups(0, 1, &answered);
            }
            // A ship that arrived with moves to spare holds a turn under way: the player lets it rest.
            MWin* skip = player.FindControl("MainSkipBtn");
            if (galaxy != nullptr && galaxy->turnPhase != 0 && skip != nullptr && skip->IsDisabled() == 0) {
                player.ClickControl("MainSkipBtn", 1);
            } else if (!Frame()) {
                return false;
            }
        }
    }

    // --- End Turn
    // One step of a turn under way, as a player waits it out: the popup shown answered, a ship
    // waiting for orders skipped, or a frame. False when that failed.
    bool PlayTurnStep() {
        PopupManager* popups = GetPopupManager();
        if (popups != nullptr && popups->IsShowing()) {
            return !(player.AnswerPopups(0, 1, &answered) == 0 && HasFailure());
        }
        if (MWin* skip = player.FindControl("MainSkipBtn"); skip != nullptr && skip->IsDisabled() == 0) {
            return player.ClickControl("MainSkipBtn", 1);
        }
        return Frame();
    }

    // End Turn asked for while the player's ships still move: their moves play out over the frames
    // (a ship left waiting for orders is skipped, as a player would) until the turn itself begins.
    bool PlayOutPlayersMoves() {
        const auto start = std::chrono::steady_clock::now();
        while (true) {
            const classGalaxy* galaxy = GameView::Galaxy();
            if (galaxy == nullptr || galaxy->turnPhase != 0 || galaxy->endTurnRequested == 0) {
                return true;
            }
            if (HasFatalFailure() || !IsGameInProgress()) {
                return false;
            }
            if (SoakElapsedSeconds(start) > settings.turnSeconds) {
                ReportStall("the player's ships did not finish their moves within " +
                            std::to_string(settings.turnSeconds) + " seconds of End Turn");
                return false;
            }
            if (!PlayTurnStep()) {
                return false;
            }
        }
    }

    // Popups answered and screens closed until End Turn can be pressed; false (and a failure) when
    // it stays covered or disabled.
    bool UncoverEndTurn() {
        for (int32_t attempt = 0; attempt < kSoakUncoverTries; ++attempt) {
            // A turn the human began itself (a click that went through to End Turn) plays out first:
            // the player's own ships use their moves (End Turn is hidden meanwhile), then the turn.
            const classGalaxy* galaxy = GameView::Galaxy();
            if (galaxy != nullptr && galaxy->turnPhase == 0 && galaxy->endTurnRequested != 0 &&
                !PlayOutPlayersMoves()) {
                return false;
            }
            galaxy = GameView::Galaxy();
            if (galaxy != nullptr && (galaxy->turnPhase != 0 || galaxy->nextTurnRequested != 0) &&
                !Settle("the turn the player began")) {
                return false;
            }
            if (!player.AnswerEveryPopup(600, &answered)) {
                // Some popups wait, queued, until a screen is closed (news waits behind a planet,
                // starport or shipyard screen): the player closes the foremost screen and goes on.
                const PopupManager* popups = GetPopupManager();
                if (popups != nullptr && !popups->IsShowing() && popups->Count() > 0 && CloseForemostScreen()) {
                    continue;
                }
                Report(
                    {"end turn", "popups", "the popups were not all answered within 600 frames; " + SoakTurnState()});
                return false;
            }
            MWin* button = player.FindControl("MainTurnBtn");
            if (button != nullptr && button->IsDisabled() == 0) {
                const WindowRect& rect = button->GetScreenRect();
                MWin* reached =
                    GetDesktopWindow()->WindowAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                if (reached == button || (reached != nullptr && reached->GetParent() == button)) {
                    return true;
                }
                // Something covers it: the way out of the foremost screen that offers one.
                if (!CloseForemostScreen()) {
                    Did("key Escape to uncover End Turn");
                    player.PressKey(SDLK_ESCAPE);
                }
            } else {
                Frame();
            }
        }
        MWin* button = player.FindControl("MainTurnBtn");
        Report({"end turn", "covered",
                std::string("End Turn ") + (button == nullptr ? "is not shown" : "stays disabled or covered") +
                    " after " + std::to_string(kSoakUncoverTries) + " tries; " + SoakTurnState()});
        return false;
    }

    // The screens over the game screen, foremost first: the first whose way out a click reaches is
    // closed by it. False when none offers one.
    bool CloseForemostScreen() {
        MWin* desktop = GetDesktopWindow();
        for (int i = desktop->ChildCount() - 1; i >= 0; --i) {
            MWin* screen = desktop->GetChildLocked(i);
            if (screen != nullptr && screen->IsHiddenInTree() == 0 && screen != GetGameScreen() &&
                CloseScreen(screen)) {
                return true;
            }
        }
        return false;
    }

    // Clicks the way out of a screen: a button that reads or is named Done, Close, OK or Cancel (a
    // word of its name), or reads Back, where a click reaches it.
    bool CloseScreen(MWin* screen) {
        for (const char* word : {"Done", "Close", "OK", "Back", "Cancel"}) {
            std::vector<MWin*> buttons;
            CollectWayOut(screen, word, buttons);
            for (MWin* button : buttons) {
                const WindowRect& rect = button->GetScreenRect();
                const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
                MWin* reached = GetDesktopWindow()->WindowAtPoint(x, y);
                if (reached == button || (reached != nullptr && reached->GetParent() == button)) {
                    player.ClickAt(x, y);
                    Did(std::string("close ") + screen->GetName() + " with " + button->GetName());
                    return true;
                }
            }
        }
        return false;
    }
    static bool NamesWord(const std::string& name, const std::string& word) {
        size_t start = 0;
        while (start <= name.size()) {
            const size_t end = std::min(name.find('_', start), name.size());
            if (name.compare(start, end - start, word) == 0 && end - start == word.size()) {
                return true;
            }
            start = end + 1;
        }
        return false;
    }
    static void CollectWayOut(MWin* window, const std::string& word, std::vector<MWin*>& found) {
        if (window == nullptr || window->IsHiddenInTree() != 0) {
            return;
        }
        if (dynamic_cast<PushButtonWin*>(window) != nullptr && window->IsDisabled() == 0 &&
            (window->GetText() == word || (word != "Back" && NamesWord(window->GetName(), word)))) {
            found.push_back(window);
        }
        for (int i = 0; i < window->ChildCount(); ++i) {
            CollectWayOut(window->GetChildLocked(i), word, found);
        }
    }

    // End Turn pressed and the turn played out, every popup answered and a ship that waits skipped,
    // until the next turn is the player's; false after a stall.
    bool EndTurn() {
        if (!UncoverEndTurn()) {
            return false;
        }
        const int32_t turn = Turn();
        Did("End Turn on turn " + std::to_string(turn));
        ScriptedPlayer::WriteDigest();
        if (!player.ClickControl("MainTurnBtn", 1)) {
            return false;
        }
        const auto start = std::chrono::steady_clock::now();
        auto playersPhase = [turn] {
            const classGalaxy* now = GameView::Galaxy();
            return now != nullptr && now->turn > turn && now->turnPhase == 0 && now->nextTurnRequested == 0;
        };
        // A press that started nothing: the turn is still the player's, nothing asked for and nothing
        // showing. A player presses once more; presses that keep starting nothing are a stall.
        auto pressIgnored = [turn] {
            const classGalaxy* now = GameView::Galaxy();
            const PopupManager* popups = GetPopupManager();
            return now != nullptr && now->turn == turn && now->turnPhase == 0 && now->nextTurnRequested == 0 &&
                   now->endTurnRequested == 0 && (popups == nullptr || (!popups->IsShowing() && popups->Count() == 0));
        };
        int32_t ignoredFrames = 0, presses = 1;
        while (!playersPhase()) {
            ignoredFrames = pressIgnored() ? ignoredFrames + 1 : 0;
            if (ignoredFrames > kSoakIgnoredPressFrames) {
                ignoredFrames = 0;
                ++ignoredPresses;
                if (presses >= kSoakMostEndTurnPresses) {
                    ReportStall("End Turn was pressed " + std::to_string(presses) + " times on turn " +
                                std::to_string(turn) + " and the turn never began");
                    return false;
                }
                if (!UncoverEndTurn()) {
                    return false;
                }
                ++presses;
                Did("End Turn again on turn " + std::to_string(turn) + ": the last press began nothing (" +
                    SoakTurnState() + ")");
                if (!player.ClickControl("MainTurnBtn", 1)) {
                    return false;
                }
                continue;
            }
            if (HasFatalFailure() || !IsGameInProgress()) {
                return false;
            }
            if (SoakElapsedSeconds(start) > settings.turnSeconds) {
                ReportStall("turn " + std::to_string(turn + 1) + " did not come within " +
                            std::to_string(settings.turnSeconds) + " seconds of End Turn");
                return false;
            }
            if (!PlayTurnStep()) {
                return false;
            }
        }
        turnSeconds.push_back(static_cast<double>(SoakElapsedSeconds(start)));
        Note("turn " + std::to_string(Turn()) + " came: " + SoakTurnState());
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, 600, &answered);
        Note("its popups answered: " + SoakTurnState());
        ++turnsPlayed;
        return true;
    }

    // --- saves and loads
    std::string SaveName(const char* key) const { return GameString("SaveGame", key); }

    // The listing of a save of that shown name, or an empty one.
    static SaveListing FindSave(const std::string& name) {
        SaveListing found;
        Shell().saveGames->ScanSaveGameFolder([&](const SaveListing& save) {
            if (save.subfolder.empty() && save.name == name) {
                found = save;
            }
        });
        return found;
    }
    static std::filesystem::file_time_type SaveTime(const SaveListing& save) {
        std::error_code ignored;
        return save.path.empty() ? std::filesystem::file_time_type{}
                                 : std::filesystem::last_write_time(os::ResolvePath(save.path), ignored);
    }

    // A message box shown at once stands above the game menu and the save list: the player answers
    // it before the next click of a save or a load (a few in a row at most).
    void AnswerWaitingMessageBoxes() {
        for (int32_t box = 0; box < kSoakUncoverTries && player.AnswerWaitingMessageBox(); ++box) {
            Did("answer the message box over the save or load");
        }
    }
    bool PressForSaveOrLoad(const std::string& control) {
        AnswerWaitingMessageBoxes();
        return player.ClickControl(control);
    }

    // The game menu's Save: the game as it stands is what a load of it must give back.
    bool SaveFromTheMenu() {
        if (!UncoverEndTurn()) {
            return false;
        }
        const auto before = SaveTime(FindSave(SaveName("QuickSave")));
        Did("game menu, Save");
        if (!PressForSaveOrLoad("MainMenuBtn") || !PressForSaveOrLoad("Options_Button_Save")) {
            return false;
        }
        const SoakGameRecord record = SoakGameRecord::Read();
        const bool saved = player.StepUntil(
            [&] {
                const SaveListing save = FindSave(SaveName("QuickSave"));
                return !save.path.empty() && SaveTime(save) != before && !PendingSaveOrLoad();
            },
            kSoakNewGameFrames);
        if (!saved) {
            Report({"saves", "save", "the game menu's Save wrote no saved game"});
            return false;
        }
        player.AnswerPopups(ScriptedPlayer::kQuietFramesAfterTurn, 600, &answered);
        quickSave = record;
        hasQuickSave = true;
        ++saves;
        return true;
    }

    // An autosave written since the last look is the game as it stood after the turn settled.
    void NoteAutosave() {
        const SaveListing save = FindSave(SaveName("AutoSave"));
        if (save.path.empty()) {
            return;
        }
        const auto time = SaveTime(save);
        if (time != autosaveTime) {
            autosaveTime = time;
            autosave = SoakGameRecord::Read();
            hasAutosave = true;
            ++autosavesSeen;
        }
    }

    // The game menu's Load, the save of that name chosen in the list and loaded: the loaded game must
    // be the saved one.
    bool LoadFromTheMenu(const std::string& name, const SoakGameRecord& saved) {
        if (!UncoverEndTurn()) {
            return false;
        }
        Did("game menu, Load \"" + name + "\" of turn " + std::to_string(saved.turn));
        if (!PressForSaveOrLoad("MainMenuBtn") || !PressForSaveOrLoad("Options_Button_Load") ||
            player.WaitForControl("SaveGames_Button_Load") == nullptr) {
            return false;
        }
        auto* screen = dynamic_cast<CSaveGameWnd*>(FindCreatedScreen("CSaveGameWnd"));
        CCustomListBox* list = screen != nullptr ? screen->GetList() : nullptr;
        if (list == nullptr) {
            ADD_FAILURE() << "the save list is not shown";
            return false;
        }
        int32_t row = -1;
        for (int32_t i = 0; i < list->GetEntryCount() && row < 0; ++i) {
            auto* entry = dynamic_cast<CSaveGameWndEntry*>(list->GetEntry(i));
            row = entry != nullptr && entry->GetName() != nullptr && entry->GetFolder() == nullptr &&
                          name == entry->GetName()
                      ? i
                      : row;
        }
        if (row < 0) {
            Report({"saves", "listed " + name, "the save list does not list \"" + name + "\""});
            return false;
        }
        AnswerWaitingMessageBoxes();
        const WindowRect& shown = list->GetScreenRect();
        for (int32_t notches = 0; notches < 20 && row < list->GetScrollPosition(); ++notches) {
            player.TurnWheel((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2, 1);
        }
        AnswerWaitingMessageBoxes();
        if (!player.ClickListEntry(list->GetName(), row) || !PressForSaveOrLoad("SaveGames_Button_Load")) {
            return false;
        }
        const int32_t from = Turn();
        const bool loaded = player.StepUntil(
            [&] {
                player.AnswerPopups(0, 1, &answered);
                MWin* endTurn = player.FindControl("MainTurnBtn");
                return HasFailure() || (IsGameInProgress() && Turn() == saved.turn && !PendingSaveOrLoad() &&
                                        endTurn != nullptr && endTurn->IsDisabled() == 0);
            },
            kSoakNewGameFrames);
        if (HasFatalFailure()) {
            return false;
        }
        if (!loaded) {
            Report({"loads", "load " + name,
                    "\"" + name + "\" of turn " + std::to_string(saved.turn) + " was not loaded from turn " +
                        std::to_string(from) + "; " + SoakTurnState()});
            return false;
        }
        ++loads;
        checks.Forget();
        if (!Settle("the loaded game")) {
            return false;
        }
        checks.Count("loads");
        const std::vector<std::string> differences = SoakGameRecord::Differences(saved, SoakGameRecord::Read());
        std::string text;
        for (const std::string& line : differences) {
            text += "\n  " + line;
        }
        if (!differences.empty()) {
            Report({"loads", "differs " + name,
                    "the game loaded from \"" + name + "\" is not the one saved on turn " + std::to_string(saved.turn) +
                        ":" + text});
        }
        return true;
    }

    // --- a turn of the random human
    void PlayActions(int32_t count) {
        int32_t onPopup = 0;
        const PopupManager* popups = GetPopupManager();
        for (int32_t i = 0; i < count && !HasFatalFailure() && IsGameInProgress(); ++i) {
            const MWin* showing = popups != nullptr && popups->IsShowing() ? popups->GetCurrentWindow() : nullptr;
            if (showing != nullptr && ++onPopup > kSoakActionsPerPopup) {
                // The human has played on this popup long enough: it is answered as a player would.
                Did(std::string("answer ") + showing->GetName());
                player.AnswerPopups(0, 1, &answered);
                onPopup = 0;
                continue;
            }
            if (showing == nullptr) {
                onPopup = 0;
            }
            Note("choosing an action");
            Did(hands.Act());
        }
    }

    // --- the end of the program, as a player ends it
    // The way the settings name, taken after the game; then the program must end by itself: its
    // loop ends after the close's teardown (the workers stopped, the game freed) with exit code 0.
    // A game that ended by itself leaves the game menu's ways: its summary leads to the title.
    void EndTheProgram() {
        std::string way = settings.ending;
        if (!IsGameInProgress() && way != "window") {
            way = "the end summary and the title's Quit";
        }
        Note("ending the program: " + way);
        // The marks name the game's ships; a second game has others.
        checks.Forget();
        bool asked = false;
        if (way == "title") {
            asked = ToTheTitle() && ClickToEnd("Quit_Btn", "the title's Quit");
        } else if (way == "menu") {
            asked = QuitFromTheGameMenu();
        } else if (way == "window") {
            Did("the window's close");
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = Shell().window != nullptr ? SDL_GetWindowID(Shell().window) : 0;
            asked = SDL_PushEvent(&close) == 1;
        } else if (way == "retire") {
            asked = RetireFromTheGameMenu() && ClickToEnd("Quit_Btn", "the title's Quit");
        } else if (way == "second-game") {
            asked = ToTheTitle() && PlayASecondGame() && QuitFromTheGameMenu();
        } else {
            asked = FromTheSummaryToTheTitle() && ClickToEnd("Quit_Btn", "the title's Quit");
        }
        if (HasFatalFailure()) {
            return;
        }
        if (!asked) {
            Report({"ending", way, "the way out (" + way + ") could not be taken; " + SoakTurnState()});
            return;
        }
        ExpectTheProgramEndedCleanly(way);
    }

    // The game menu's Main Menu: the title over the game.
    bool ToTheTitle() {
        if (!UncoverEndTurn()) {
            return false;
        }
        Did("game menu, Main Menu");
        return player.ClickControl("MainMenuBtn") && player.ClickControl("Options_Button_Menu") && WaitForTheTitle();
    }

    bool WaitForTheTitle() {
        const bool title = player.StepUntil(
            [this] {
                player.AnswerPopups(0, 1, &answered);
                MWin* quit = player.FindControl("Quit_Btn");
                return HasFailure() || (quit != nullptr && quit->IsDisabled() == 0 && player.IsReachable("Quit_Btn"));
            },
            kSoakNewGameFrames);
        return title && !HasFailure();
    }

    // The end summary's Done (when it shows), every popup of the game's end answered: the title.
    bool FromTheSummaryToTheTitle() {
        if (player.WaitForControl("Summary_Done_Button", ScriptedPlayer::kControlWaitFrames) != nullptr) {
            Did("the end summary's Done");
            if (!player.ClickControl("Summary_Done_Button")) {
                return false;
            }
        }
        return WaitForTheTitle();
    }

    // The game menu's Retire and "Yes": the game ends at once with its summary, which leads to the title.
    bool RetireFromTheGameMenu() {
        if (!UncoverEndTurn()) {
            return false;
        }
        Did("game menu, Retire");
        if (!player.ClickControl("MainMenuBtn") || !player.ClickControl("Options_Button_Retire") ||
            !player.WaitForPopup(kSoakNewGameFrames)) {
            return false;
        }
        const std::string yes = YesOfTheShowingPopup();
        return !yes.empty() && player.ClickControl(yes, 1) &&
               player.WaitForControl("Summary_Done_Button", kSoakNewGameFrames) != nullptr &&
               FromTheSummaryToTheTitle();
    }

    // The game menu's Quit and "Yes" to the question whether to leave the game.
    bool QuitFromTheGameMenu() {
        if (!UncoverEndTurn()) {
            return false;
        }
        Did("game menu, Quit");
        if (!player.ClickControl("MainMenuBtn") || !player.ClickControl("Options_Button_Quit") ||
            !player.WaitForPopup(kSoakNewGameFrames)) {
            return false;
        }
        const std::string yes = YesOfTheShowingPopup();
        return !yes.empty() && ClickToEnd(yes, "the question's Yes");
    }

    // From the title, a new game as the first was made, and one End Turn of it.
    bool PlayASecondGame() {
        Did("a second game from the title");
        NewGameFromTheTitle();
        if (HasFatalFailure() || !Settle("the second game's first turn")) {
            return false;
        }
        return EndTurn();
    }

    // The button of the showing popup that reads "Yes", where a click reaches it; empty when none.
    std::string YesOfTheShowingPopup() {
        const PopupManager* popups = GetPopupManager();
        std::vector<MWin*> buttons;
        CollectWayOut(popups != nullptr ? popups->GetCurrentWindow() : nullptr, "Yes", buttons);
        for (MWin* button : buttons) {
            if (button->GetText() == "Yes" && player.IsReachable(button->GetName())) {
                return button->GetName();
            }
        }
        return {};
    }

    // The click that ends the program: pressed and released with no frame stepped after it (the
    // frame that takes it ends the loop, which the player's own clicks take for a failure).
    bool ClickToEnd(const std::string& control, const std::string& what) {
        MWin* button = player.WaitForControl(control);
        if (button == nullptr || !player.IsReachable(control)) {
            return false;
        }
        Did(what);
        const WindowRect& rect = button->GetScreenRect();
        const int32_t x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        player.MoveMouse(x, y);
        player.PushClickUnstepped(x, y);
        return true;
    }

    // The program's loop ends by itself, after the window's close has torn everything down.
    void ExpectTheProgramEndedCleanly(const std::string& way) {
        bool ended = false;
        for (int32_t frame = 0; frame < kSoakEndingFrames && !ended; ++frame) {
            ended = !RunLoopPass();
            player.AdvanceClock();
            watch->Beat();
        }
        if (!ended) {
            Report({"ending", "not ended",
                    "the program did not end within " + std::to_string(kSoakEndingFrames) + " frames of " + way});
            return;
        }
        m_started = false;
        const bool tornDown = Shell().tornDown;
        const bool creationRunning = IsGalaxyThreadRunning();
        const bool galaxyLeft = GetGalaxy() != nullptr;
        const int32_t exitCode = LeaveShell();
        const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
        const std::pair<bool, const char*> faults[] = {
            {!tornDown, "its loop ended without the close's teardown (the workers left running)"},
            {creationRunning, "the galaxy creation thread still ran"},
            {galaxyLeft, "the galaxy outlived the program's loop"},
            {exitCode != 0, "it ended with a nonzero exit code"},
            {log.find("GameUninitialize end") == std::string::npos, "its log does not end with the teardown"}};
        for (const auto& [fault, what] : faults) {
            if (fault) {
                Report({"ending", what, "the program ended by " + way + ", but " + what});
            }
        }
        endedBy = way;
        std::printf("[ soak ] the program ended by %s\n", way.c_str());
        std::fflush(stdout);
    }

    // Figures of the game, one line for scripts/soak.
    void PrintFigures() const {
        std::string checked;
        int64_t allChecks = 0;
        for (const auto& [invariant, count] : checks.Counts()) {
            checked += " " + invariant + "=" + std::to_string(count);
            allChecks += count;
        }
        std::string failed;
        int64_t allFailures = 0;
        for (const auto& [invariant, count] : failuresByInvariant) {
            failed += " " + invariant + "=" + std::to_string(count);
            allFailures += count;
        }
        double slowest = 0, total = 0;
        for (const double seconds : turnSeconds) {
            slowest = std::max(slowest, seconds);
            total += seconds;
        }
        std::printf("[ soak ] figures: seed=%llu size=%d turns=%d actions=%lld saves=%d loads=%d autosaves=%d "
                    "checks=%lld failures=%lld ignored-end-turns=%d end-turn-seconds-mean=%.1f "
                    "end-turn-seconds-most=%.0f ending=%s\n",
                    static_cast<unsigned long long>(settings.seed), settings.galaxySize, turnsPlayed,
                    static_cast<long long>(actions), saves, loads, autosavesSeen, static_cast<long long>(allChecks),
                    static_cast<long long>(allFailures), ignoredPresses,
                    turnSeconds.empty() ? 0.0 : total / turnSeconds.size(), slowest,
                    endedBy.empty() ? "none" : endedBy.c_str());
        std::printf("[ soak ] checked:%s\n[ soak ] failed:%s\n", checked.c_str(),
                    failed.empty() ? " nothing" : failed.c_str());
        std::fflush(stdout);
    }

    SoakSettings settings = SoakSettings::FromEnvironment();
    SoakRandom random{settings.seed};
    ScriptedPlayer player{HALVANE_SHOTS_DIR "/soak-" + std::to_string(settings.seed)};
    SoakHands hands{player, random};
    SoakChecks checks;
    std::unique_ptr<SoakWatch> watch;
    std::vector<std::string> answered;
    std::deque<std::string> recent;
    std::set<std::string> toldFailures;
    std::map<std::string, int64_t> failuresByInvariant;
    std::vector<double> turnSeconds;
    int64_t actions = 0;
    uint64_t frames = 0;
    int32_t turnsPlayed = 0, saves = 0, loads = 0, autosavesSeen = 0, ignoredPresses = 0;
    bool stalled = false;
    // The way the program was ended, once it ended cleanly.
    std::string endedBy;
    SoakGameRecord quickSave, autosave;
    bool hasQuickSave = false, hasAutosave = false;
    std::filesystem::file_time_type autosaveTime{};

private:
    std::filesystem::path m_previousFolder;
    bool m_started = false;
};

TEST_F(Soak, ARandomPlayerPlaysALongGameAndTheModelHoldsTogether) {
    std::printf("[ soak ] seed %llu, galaxy size %d, %d turns, up to %d actions a turn\n[ soak ] replay: %s\n",
                static_cast<unsigned long long>(settings.seed), settings.galaxySize, settings.turns,
                settings.actionsPerTurn, settings.ReplayCommand().c_str());
    std::fflush(stdout);
    watch = std::make_unique<SoakWatch>(settings.frameSeconds, settings.ReplayCommand());
    // The game's clocks move a fixed step a frame, and a worker's pass ends before the next frame
    // begins: the animations, camera glides, processes and the turn's phases then stand where they
    // stood at the same frame of the game played before, however fast the machine ran the passes,
    // which a replay needs. (The program's own code runs as it does for a player; only its main
    // thread waits between two frames.)
    player.PlayAtFixedPace(kSoakFrameNanoseconds);
    player.SetFrameObserver([this] {
        checks.WatchTheTurn();
        watch->Beat();
    });
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Note("the new game's setup");
    ASSERT_NO_FATAL_FAILURE(NewGameFromTheTitle());
    const int32_t lastTurn = Turn() + settings.turns;
    bool checkTurn = false;
    while (Turn() < lastTurn && !HasFatalFailure() && !stalled && !TooManyFailures()) {
        if (!IsGameInProgress()) {
            std::printf("[ soak ] the game ended on turn %d\n", Turn());
            break;
        }
        Note("the turn settling");
        if (!Settle("turn " + std::to_string(Turn()))) {
            break;
        }
        if (checkTurn) {
            std::vector<SoakFailure> failures;
            checks.AfterTurn(failures);
            for (const SoakFailure& failure : failures) {
                Report(failure);
            }
        }
        NoteAutosave();
        // Now and then a save from the game menu, or a load of it or of the autosave.
        const int32_t roll = random.Below(100);
        if (roll < 10) {
            SaveFromTheMenu();
        } else if (roll < 20 && hasQuickSave && quickSave.turn < Turn()) {
            LoadFromTheMenu(SaveName("QuickSave"), quickSave);
        } else if (roll < 26 && hasAutosave && autosave.turn < Turn()) {
            LoadFromTheMenu(SaveName("AutoSave"), autosave);
        }
        if (HasFatalFailure() || stalled) {
            break;
        }
        PlayActions(random.Below(settings.actionsPerTurn + 1));
        if (HasFatalFailure() || !IsGameInProgress()) {
            continue;
        }
        Note("before End Turn");
        if (!UncoverEndTurn() || !Settle("the turn before End Turn")) {
            break;
        }
        checks.BeforeEndTurn();
        checkTurn = EndTurn();
        if (!checkTurn && (HasFailure() || stalled)) {
            break;
        }
    }
    if (checkTurn && !stalled && !HasFatalFailure() && Settle("the last turn")) {
        std::vector<SoakFailure> failures;
        checks.AfterTurn(failures);
        for (const SoakFailure& failure : failures) {
            Report(failure);
        }
    }
    player.Shot("last");
    // The program ended as a player ends it, by the way the seed chose.
    if (!HasFatalFailure() && !stalled && !TooManyFailures()) {
        EndTheProgram();
    }
    // Every control a screen looked for exists, and every text it showed; every random draw came from
    // its own thread's stream; every ship the game made or removed was in step with the ships' index.
    const std::string log = TempFolder::ReadFile(UserFile("debug.err"));
    for (const char* missing : {"Cannot find OBJID", "String Not Found", "Phrase not Found", "Random draw",
                                "The ship index was out of step"}) {
        for (size_t at = log.find(missing); at != std::string::npos; at = log.find(missing, at + 1)) {
            const size_t begin = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
            const std::string line = log.substr(begin, log.find('\n', at) - begin);
            Report({"texts", line, "the log says: " + line});
        }
    }
}

} // namespace
