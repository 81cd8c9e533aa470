// The game-flow processes: what each waits for, the order of its steps, the arguments of loads
// and saves, and the quick start's reading of the preferences.
#include "Battles/GameFlowHooks.h"
#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/NewGameSetup.h"
#include "Rules/RaceConfig.h"
#include "LogCapture.h"
#include "TestSupport/GalaxyModuleScope.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace {
class RecordingFlow : public IGameFlowHooks {
public:
    bool windows = false;
    bool loadingIdle = true;
    std::set<std::string> signalled;
    std::vector<std::string> calls;
    NewGameSetup setup;

    bool AreInitialWindowsCreated() override { return windows; }
    bool AreGameWindowsCreated() override { return windows; }
    void CreateMainWindows() override { calls.push_back("CreateMainWindows"); }
    bool IsLoadingScreenIdle() override { return loadingIdle; }
    void ShowLoadingScreen() override {
        loadingIdle = false;
        calls.push_back("ShowLoadingScreen");
    }
    void CloseLoadingScreen() override {
        loadingIdle = true;
        calls.push_back("CloseLoadingScreen");
    }
    void ResetNamedEvent(const std::string& name) override { signalled.erase(name); }
    void SignalNamedEvent(const std::string& name) override { signalled.insert(name); }
    bool IsNamedEventSignalled(const std::string& name) override { return signalled.count(name) != 0; }
    bool WaitForNamedEvent(const std::string& name, uint32_t) override { return IsNamedEventSignalled(name); }
    NewGameSetup* SetupRecord() override { return &setup; }
    void DrawRandomSetupChoices(NewGameSetup& drawn) override {
        // What the galaxy page would draw for a spinner left on random, after the preferences' value.
        calls.push_back("DrawRandomSetupChoices of size " + std::to_string(drawn.galaxySize));
        drawn.galaxySize = 1;
    }
    void BeginGame() override {
        calls.push_back("BeginGame");
        // What the interface begins on: a galaxy readied for play or not.
        if (const classGalaxy* galaxy = GetGalaxy()) {
            const bool readied =
                galaxy->workerPasses != nullptr && galaxy->storyGenerator != nullptr && galaxy->aiThread != nullptr;
            calls.push_back(readied ? "BeginGame on a readied galaxy" : "BeginGame on an unreadied galaxy");
        }
    }
    bool LoadGame(const std::string& name) override {
        calls.push_back("LoadGame " + name);
        return true;
    }
    void LoadStoryEvents(const std::string& name) override { calls.push_back("LoadStoryEvents " + name); }
    bool LoadGameFromFolder(const std::string& folder, const std::string& name) override {
        calls.push_back("LoadGameFromFolder " + folder + "|" + name);
        return true;
    }
    void SaveGame(const std::string& name) override { calls.push_back("SaveGame " + name); }
    void AutoSave() override { calls.push_back("AutoSave"); }
    void AutoSaveInFolder(const std::string& folder) override { calls.push_back("AutoSaveInFolder " + folder); }
    void SaveStoryEvents(const std::string& name) override { calls.push_back("SaveStoryEvents " + name); }
    void WriteStoryLog(const std::string& name) override { calls.push_back("WriteStoryLog " + name); }
    void RestartGalaxyCreationThread() override { calls.push_back("RestartGalaxyCreationThread"); }
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModelServices services = hooks.AsServices();
        services.gameFlow = &flow;
        BeginModelTest(services);
    }
    void TearDown() override {
        ResetGameProcessManager();
        EndModelTest();
    }
    void Run(ProcessPtr process, int32_t frames) {
        GameProcessManager().Attach(process);
        for (int32_t i = 0; i < frames; ++i) {
            GameProcessManager().UpdateProcesses(16);
        }
    }
    bool Called(const std::string& call) const {
        return std::find(flow.calls.begin(), flow.calls.end(), call) != flow.calls.end();
    }

    LogCapture log;
    TempFolder folder;
    RecordingModelHooks hooks{folder.Path()};
    RecordingFlow flow;
};
} // namespace

TEST_F(GameFlowTest, ALoadWaitsForTheScreensThenShowsTheLoadingScreenForAFrameFirst) {
    auto* load = new CLoadGameProcess;
    load->SetArguments(nullptr, "Campaign Start");
    ProcessPtr process(load);
    Run(process, 3);
    EXPECT_FALSE(Called("ShowLoadingScreen")) << "no screens yet";
    flow.windows = true;
    GameProcessManager().UpdateProcesses(16);
    EXPECT_TRUE(Called("ShowLoadingScreen"));
    EXPECT_FALSE(Called("LoadGame Campaign Start")) << "the load waits one frame for the screen";
    GameProcessManager().UpdateProcesses(16);
    EXPECT_EQ(flow.calls.back(), "CloseLoadingScreen");
    EXPECT_TRUE(Called("LoadGame Campaign Start"));
    EXPECT_TRUE(Called("LoadStoryEvents Campaign Start"));
    EXPECT_TRUE(load->IsDead());
}

TEST_F(GameFlowTest, ASaveWithoutANameIsTheAutosave) {
    CSaveGameProcess save;
    save.SetArguments("Mission", nullptr, 0);
    EXPECT_EQ(save.IsAutosave(), 1);
    EXPECT_EQ(save.GetFolder(), "Mission");
    save.SetArguments(nullptr, "Mine", 0);
    EXPECT_EQ(save.IsAutosave(), 0);
    EXPECT_EQ(save.GetFolder(), "");

    auto* autosave = new CSaveGameProcess;
    autosave->SetArguments("Mission", nullptr, 0);
    Run(ProcessPtr(autosave), 3);
    EXPECT_TRUE(Called("AutoSaveInFolder Mission"));
}

TEST_F(GameFlowTest, ANewGameReleasesTheBuilderAndBeginsOnceTheGalaxyExists) {
    flow.windows = true;
    Run(ProcessPtr(new CCreateNewGameProcess), 3);
    EXPECT_TRUE(flow.IsNamedEventSignalled("XRBeginCreateCiv"));
    EXPECT_FALSE(Called("BeginGame")) << "it keeps waiting for the galaxy";
    EXPECT_FALSE(flow.loadingIdle) << "with the loading screen up";
    flow.SignalNamedEvent("XRGalaxyCreated");
    GameProcessManager().UpdateProcesses(16);
    EXPECT_TRUE(Called("BeginGame"));
    EXPECT_TRUE(flow.loadingIdle);
}

// The creation thread only builds the galaxy: the new-game process readies it for play on the main
// thread before the game's interface begins (the computer players' passes and threads, the story,
// the first player turn's process), as every start of a game does.
TEST_F(GameFlowTest, ANewGameIsReadiedForPlayBeforeItsInterfaceBegins) {
    GalaxyModuleScope module;
    classGalaxy* galaxy = GetGalaxy();
    ASSERT_NE(galaxy, nullptr);
    flow.windows = true;
    flow.SignalNamedEvent("XRGalaxyCreated");
    Run(ProcessPtr(new CCreateNewGameProcess), 1);
    EXPECT_TRUE(Called("BeginGame on a readied galaxy")) << ::testing::PrintToString(flow.calls);
    EXPECT_NE(galaxy->workerPasses, nullptr);
    std::vector<ProcessPtr> firstTurn;
    GameProcessManager().GetProcessesOfType(kTurnPhaseProcessType, firstTurn, false, 0);
    EXPECT_EQ(firstTurn.size(), 1u) << "the first player turn was not entered";
    EXPECT_EQ(galaxy->turnPhase, 0);
    ResetGameProcessManager();
}

TEST_F(GameFlowTest, TheQuickStartReadsThePreferencesAndHandsOverToANewGame) {
    IniSettings& prefs = hooks.Preferences();
    prefs.SetInt("GalaxySetup", "GalaxySize", 4);
    prefs.SetInt("GalaxySetup", "MegaEvents", 0);
    prefs.SetInt("GalaxySetup", "TechVictory", 0);
    prefs.SetInt("OpponentSetup", "NumOpponents", 2);
    flow.windows = true;
    Run(ProcessPtr(new CQuickCreateNewGameProcess), 2);
    // The spinners the player left on random are drawn after the preferences are read.
    EXPECT_TRUE(Called("DrawRandomSetupChoices of size 4"));
    EXPECT_EQ(flow.setup.galaxySize, 1);
    EXPECT_EQ(flow.setup.gameOptions[2], 0);
    EXPECT_EQ(flow.setup.victorySwitches[1], 0);
    EXPECT_EQ(flow.setup.slotActive[12], 0) << "the custom race plays only as the player's race";
    for (int32_t slot = 1; slot < 12; ++slot) {
        EXPECT_EQ(flow.setup.slotActive[static_cast<size_t>(slot)], 0)
            << "an empty first opponent name leaves every slot inactive";
    }
    EXPECT_TRUE(Called("RestartGalaxyCreationThread"));
    std::vector<ProcessPtr> next;
    GameProcessManager().GetProcessesOfType(kNewGameProcessType, next, false, 0);
    EXPECT_FALSE(next.empty());
}

// After a custom map game the preferences hold the custom map's size; the quick start, which plays
// no custom map, takes the standard size instead of a galaxy that cannot be made.
TEST_F(GameFlowTest, TheQuickStartAfterACustomMapGamePlaysAStandardGalaxy) {
    IniSettings& prefs = hooks.Preferences();
    prefs.SetInt("GalaxySetup", "GalaxySize", kFirstCustomMapSize);
    prefs.SetString("GalaxySetup", "CustomMap", "Trial.xr2map");
    flow.windows = true;
    Run(ProcessPtr(new CQuickCreateNewGameProcess), 2);
    EXPECT_TRUE(flow.setup.customMapPath.empty());
    EXPECT_TRUE(Called("DrawRandomSetupChoices of size 2"));
}

TEST_F(GameFlowTest, TheQuickStartReadsThePlayersRaceFileWithoutLosingAShippedRace) {
    // One shipped race; the player's file borrows its internal name under a display name of its own.
    pugi::xml_document shipped;
    ASSERT_TRUE(shipped.load_string(R"(<Races><Race Name="Zoduru Zazazidu"><RaceID>0</RaceID><CivType>4</CivType>
        <DisplayName>Zoduru Collective</DisplayName></Race></Races>)"));
    ReadRaceConfigFile(shipped, false);
    ASSERT_EQ(SaveDefaultRaceConfigs(), 0);
    std::ofstream(folder.File("Star Folk.raceconfigxml"))
        << R"(<Races><Race Name="Zoduru Zazazidu"><RaceID>12</RaceID><CivType>4</CivType>)"
        << "<DisplayName>Star Folk</DisplayName></Race></Races>";
    IniSettings& prefs = hooks.Preferences();
    prefs.SetInt("RaceSetup", "PlayerRace", 12);
    prefs.SetString("CustomRace", "LastRace", "Star Folk");
    flow.windows = true;
    Run(ProcessPtr(new CQuickCreateNewGameProcess), 2);
    EXPECT_EQ(flow.setup.humanSlot, 12);
    EXPECT_EQ(flow.setup.slotRaceName[12], "Star Folk");
    // The file (named with the race file's extension) was read, under the player's own name.
    ASSERT_NE(FindRaceConfigByName("Star Folk"), nullptr);
    EXPECT_STREQ(FindRaceConfigByName("Zoduru Zazazidu")->GetString("DisplayName", ""), "Zoduru Collective");
    EXPECT_EQ(GetRaceConfigCount(), 2);
    // A name that is no plain file name reads nothing, and a race file gone since the last game reads
    // nothing either: the quick start plays the first shipped race rather than a galaxy without the
    // player's empire.
    for (const char* gone : {"../Star Folk", "Gone Folk"}) {
        ResetGameProcessManager();
        prefs.SetString("CustomRace", "LastRace", gone);
        Run(ProcessPtr(new CQuickCreateNewGameProcess), 2);
        EXPECT_EQ(GetRaceConfigCount(), 2) << gone;
        EXPECT_EQ(flow.setup.humanSlot, 0) << gone;
        EXPECT_EQ(flow.setup.slotRaceName[0], "Zoduru Collective") << gone;
    }
}
