// A seeded game without a human player on a small random galaxy, for tests and benchmarks: the
// default content's rules, the random map, civilizations placed by hand on the map's start
// planets, and the frame loop that drives the turns (threaded or with the workers' passes inline).
#pragma once

#include "Core/ModelServices.h"
#include "Core/TurnHooks.h"
#include "TestSupport/RecordingModelHooks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class classGalaxy;

// Turn hooks that record what the turn engine asks of the interface and answer its questions as
// the test sets them.
class RecordingTurnHooks : public ITurnHooks {
public:
    bool popupShowing = false;
    bool loadingScreenShown = false;
    bool fleetCombatVisible = false;
    bool gameInProgress = true;
    std::vector<std::string> calls;

    bool IsPopupShowing() override { return popupShowing; }
    bool IsFleetCombatWindowVisible() override { return fleetCombatVisible; }
    bool IsLoadingScreenShown() override { return loadingScreenShown; }
    void SetTurnControls(int32_t state) override { calls.push_back("SetTurnControls " + std::to_string(state)); }
    void QueueElectionPopup() override { calls.push_back("QueueElectionPopup"); }
    void QueueMoviePopup(const std::string& path) override { calls.push_back("QueueMoviePopup " + path); }
    void QueueSummaryPopup() override { calls.push_back("QueueSummaryPopup"); }
    void QueueTitleScreen() override { calls.push_back("QueueTitleScreen"); }
    void QueuePostOutcomePrompt() override { calls.push_back("QueuePostOutcomePrompt"); }
    void QueueAutoSave() override { calls.push_back("QueueAutoSave"); }
    void SaveEndOfGame(const std::string& folder, const std::string& name) override {
        calls.push_back("SaveEndOfGame " + folder + "|" + name);
    }
    void WriteGameReport() override { calls.push_back("WriteGameReport"); }
    bool HandOffCampaignMission(bool won, int32_t score) override {
        campaignHandOffs.push_back({won, score});
        return campaignFinished;
    }
    std::vector<std::pair<bool, int32_t>> campaignHandOffs;
    bool campaignFinished = false;
    void QueueMissionScreens() override { calls.push_back("QueueMissionScreens"); }
    void QueueCampaignScreen() override { calls.push_back("QueueCampaignScreen"); }
    void QueueCredits() override { calls.push_back("QueueCredits"); }
    void ClearPopupQueue() override { calls.push_back("ClearPopupQueue"); }
    void Beep(uint32_t, uint32_t) override { calls.push_back("Beep"); }
    void LeaveGame() override {
        gameInProgress = false;
        calls.push_back("LeaveGame");
    }
    int32_t Count(const std::string& call) const;
};

// Model hooks whose game-in-progress answer follows the turn hooks' flag.
class TurnTestModelHooks : public RecordingModelHooks {
public:
    TurnTestModelHooks(std::string userFolder, RecordingTurnHooks& turn)
        : RecordingModelHooks(std::move(userFolder)), m_turn(turn) {}
    bool IsGameInProgress() override { return m_turn.gameInProgress; }

private:
    RecordingTurnHooks& m_turn;
};

struct ComputerTestGameSetup {
    // Standard galaxy size index (0: 3 sectors across) or, with sizeInSectors, sectors across.
    int32_t galaxySize = 0;
    bool sizeInSectors = false;
    int32_t civilizations = 5;
    uint32_t seed = 1;
    bool synchronous = true;
    int32_t turnLimit = 0;
    // The major civilizations placed by the galaxy generation itself (homes, capitals, starting
    // ships) instead of by the fixture.
    bool generatedMajors = false;
    // With generatedMajors, the slot (0-12) the generation gives a human player, -1 for none. The
    // game then waits in that player's phase for each end-turn request, as the program does.
    int32_t humanSlot = -1;
    // String files (a pattern such as "<content>/Data/English/*.str") loaded before the galaxy module
    // starts, as the program loads its texts first: the module keeps the currency's name from them.
    std::string textFiles;
};

class ComputerTestGame {
public:
    explicit ComputerTestGame(const ComputerTestGameSetup& setup);
    ~ComputerTestGame();
    ComputerTestGame(const ComputerTestGame&) = delete;
    ComputerTestGame& operator=(const ComputerTestGame&) = delete;

    classGalaxy& Galaxy() { return *m_galaxy; }
    RecordingTurnHooks& TurnHooksRecord() { return m_turnHooks; }
    RecordingModelHooks& ModelHooksRecord() { return *m_hooks; }
    // One frame: the processes, then the turn driver.
    void Frame();
    // Frames until the galaxy's turn number reaches the target or the game ends; false when
    // maxFrames pass first.
    bool PlayUntilTurn(int32_t turn, int64_t maxFrames = 10000000);
    // The human player's End Turn: the next turn is asked for and played until the player's phase
    // begins again; false when maxFrames pass first.
    bool EndTurn(int64_t maxFrames = 10000000);
    // A digest of the game's state: civilizations, planets and the random streams.
    std::string Fingerprint() const;
    int64_t GetFrames() const { return m_frames; }

private:
    // One frame; while a worker still runs and the frame changed nothing, waits for that worker.
    void StepFrame();

    std::string m_root;
    RecordingTurnHooks m_turnHooks;
    std::unique_ptr<TurnTestModelHooks> m_hooks;
    std::unique_ptr<classGalaxy> m_galaxy;
    int64_t m_frames = 0;
};
