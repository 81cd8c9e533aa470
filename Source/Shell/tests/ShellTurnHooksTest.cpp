// What the turn asks of the running program through the shell's turn hooks: the autosave every
// configured number of turns, the waits on the popup queue and the fleet-combat window, the
// start-of-turn purge of the queue, its clearing at a game's end and the ending movie.
#include "PopupTestSupport.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/TurnProcesses.h"
#include "Civs/GalaxyMusic.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/SectorMapper.h"
#include "Platform/Os/Paths.h"
#include "Rules/AbilityOptions.h"
#include "Saves/Campaign.h"
#include "Shell/FrontEndLink.h"
#include "Shell/MapSelection.h"
#include "Ships/StarShip.h"
#include "TestSupport/SmallGalaxy.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

// The front end as far as the save and load processes ask after it: the loading screen shown,
// then closed, and the campaign made the running one.
class TurnTestLoadingScreen : public IFrontEndScreens {
public:
    bool IsLoadingScreenIdle() override { return !shown; }
    void ShowLoadingScreen() override { shown = true; }
    void CloseLoadingScreen() override { shown = false; }
    void ActivateCampaign(CCampaign* campaign) override { running = campaign; }
    bool shown = false;
    CCampaign* running = nullptr;
};

class ShellGameHooksTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetGameProcessManager();
        InstallFrontEndScreens(&loading);
        GameStrings().SetString("SaveGame", "AutoSave", "AutoSave");
        GameStrings().SetString("SaveGame", "PreviousAutoSave", "PreviousAutoSave");
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        PlaceCivilization(*galaxy, 0, "Zeriru");
        mode.SetModeWithoutData(kGameModeNormal);
        mode.SetInGame(true);
        SetGameModeInfo(&mode);
        g_firstTurnPending = 0;
    }
    void TearDown() override {
        ResetGameProcessManager();
        SetGameModeInfo(nullptr);
        DestroySmallGalaxy(galaxy);
        InstallFrontEndScreens(nullptr);
        ShellTest::TearDown();
    }
    // The saves in the user's folder, by file name.
    std::set<std::string> Saves() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(UserFolder())) {
            if (entry.path().extension() == ".sav") {
                names.insert(entry.path().filename().string());
            }
        }
        return names;
    }
    // The human player's turn begins, and the frames after it run the processes it queued.
    void PlayerTurn() {
        galaxy->SetTurnPhase(0);
        for (int32_t frame = 0; frame < 6; ++frame) {
            GameProcessManager().UpdateProcesses(16);
        }
    }

    // A ship of the player on the map that awaits orders.
    static void ReadyToMove(classStarShip& ship) {
        ship.SetId(1);
        ship.SetOwner(0);
        ship.SetSectorMapper(GetGlobalSectorMapper());
        ship.MoveToTile(2, 2);
        ship.SetActive(1);
        ship.nHitPoints = 10;
        ship.nMovesLeft = 3;
    }

    TurnTestLoadingScreen loading;
    std::unique_ptr<classGalaxy> galaxy;
    CGameModeInfo mode;
};

TEST_F(ShellGameHooksTest, TheGameIsSavedEveryConfiguredNumberOfTurns) {
    GameFolders().Preferences().SetInt("GameOptions", "AutoSave", 1);
    GameFolders().Preferences().SetInt("GameOptions", "KeepPreviousAutoSave", 1);
    galaxy->SetAutosaveInterval(3);
    for (int32_t turn = 1; turn <= 2; ++turn) {
        PlayerTurn();
        EXPECT_TRUE(Saves().empty()) << "turn " << turn;
    }
    PlayerTurn();
    EXPECT_EQ(Saves(), (std::set<std::string>{"AutoSave.sav"})) << "the third turn saves";
    EXPECT_FALSE(loading.shown) << "the saving screen closes after the save";
    std::filesystem::remove(std::filesystem::path(UserFolder()) / "AutoSave.sav");
    for (int32_t turn = 4; turn <= 5; ++turn) {
        PlayerTurn();
        EXPECT_TRUE(Saves().empty()) << "turn " << turn << ": the next autosave is three turns after the last";
    }
    PlayerTurn();
    EXPECT_EQ(Saves(), (std::set<std::string>{"AutoSave.sav"})) << "the sixth turn saves again";
    PlayerTurn();
    PlayerTurn();
    PlayerTurn();
    // The one before is kept whole beside the new one.
    EXPECT_EQ(Saves(), (std::set<std::string>{"AutoSave.sav", "PreviousAutoSave.sav"}));
}

TEST_F(ShellGameHooksTest, NoAutosaveWhenTheOptionIsOff) {
    GameFolders().Preferences().SetInt("GameOptions", "AutoSave", 0);
    galaxy->SetAutosaveInterval(1);
    PlayerTurn();
    PlayerTurn();
    EXPECT_TRUE(Saves().empty());
}

// The music follows war and peace with the player once the game's windows exist: a computer-only
// game without them takes no notices.
TEST_F(ShellGameHooksTest, AWarWithThePlayerChangesTheMusicOnceTheGameIsShown) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Shell().sound = std::make_unique<SoundManager>();
    ASSERT_EQ(Shell().sound->Startup(), 1);
    Shell().sound->GetAudio().PauseOutput(true);
    RemoveShellServices();
    InstallShellServices();
    ResetMusicSelection();
    classCivilization& human = *galaxy->civs[0];
    classCivilization& other = PlaceCivilization(*galaxy, 1, "Orrin");
    human.militaryMight = 100;
    struct Step {
        bool windows;
        int32_t enemiesMight;
        int32_t relation;
        int32_t mood;
    };
    // War, then war again once the game shows, then peace.
    const Step steps[] = {
        {false, 200, 0, kMusicMoodPeace}, {true, 200, 0, kMusicMoodWar}, {true, 0, 5, kMusicMoodPeace}};
    for (const Step& step : steps) {
        Shell().gameWindowsCreated = step.windows ? 1 : 0;
        EXPECT_EQ(InterfaceHooks().NoticesOn(), step.windows);
        human.enemiesMight = step.enemiesMight;
        human.SetRelation(other.slotIndex, step.relation);
        EXPECT_EQ(GetMusicMood(), step.mood) << "windows " << step.windows << " relation " << step.relation;
    }
    ResetMusicSelection();
    RemoveShellServices();
    Shell().sound->Shutdown();
    Shell().sound.reset();
    InstallShellServices();
}

// With no ship active as the player's turn begins, the turn selects the nearest ship that awaits
// orders; the turn's gates see the loading screen while it shows.
TEST_F(ShellGameHooksTest, TheTurnSelectsTheNearestIdleShipAndSeesTheLoadingScreen) {
    classStarShip ship;
    ReadyToMove(ship);
    galaxy->moveQueue.push_back(&ship);
    galaxy->activeShip = nullptr;
    TurnHooks().SelectNearestIdleShip();
    EXPECT_EQ(galaxy->selectedShip, &ship);
    galaxy->SetSelectedShip(nullptr);
    galaxy->moveQueue.clear();

    EXPECT_FALSE(TurnHooks().IsLoadingScreenShown());
    GameFlowHooks().ShowLoadingScreen();
    EXPECT_TRUE(TurnHooks().IsLoadingScreenShown());
    GameFlowHooks().CloseLoadingScreen();
    EXPECT_FALSE(TurnHooks().IsLoadingScreenShown());
}

// The ship the turn moves next becomes the map's selection as the driver's; a selection the player
// makes is told apart from it. When no ship is left to move, the driver's selection goes and the
// player's stays.
TEST_F(ShellGameHooksTest, TheDriversSelectionIsToldFromThePlayersAndGoesWhenNoShipIsLeft) {
    classStarShip ship;
    ReadyToMove(ship);
    EXPECT_EQ(galaxy->SelectShip(&ship), 1);
    EXPECT_EQ(galaxy->selectedShip, &ship);
    EXPECT_TRUE(TurnHooks().IsDriverSelection());
    galaxy->SelectShip(nullptr);
    EXPECT_EQ(galaxy->selectedShip, nullptr) << "the driver's selection goes with no ship left";

    // The player's pick, as the game screen hands a click on the ship to the shell.
    SelectShip(&ship, true, true);
    EXPECT_FALSE(TurnHooks().IsDriverSelection());
    galaxy->SelectShip(nullptr);
    EXPECT_EQ(galaxy->selectedShip, &ship) << "the player's selection stays";
    galaxy->SetSelectedShip(nullptr);
}

// A campaign mission is named by its scenario's title (its rule data and music follow the name);
// outside a campaign there is none.
TEST_F(ShellGameHooksTest, ACampaignMissionIsNamedByItsScenariosTitle) {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    ASSERT_NE(setup, nullptr);
    const std::string path = (std::filesystem::path(UserFolder()) / "Mission.xr2scenario").string();
    std::ofstream(path) << "[INFO]\nVersion=2\nTitle=Proving Grounds\n";
    setup->scenarioPath = path;
    EXPECT_EQ(GameFolders().GetMissionName(), "");
    CCampaign campaign;
    setup->campaign = &campaign;
    EXPECT_EQ(GameFolders().GetMissionName(), "Proving Grounds");
    setup->campaign = nullptr;
    setup->scenarioPath.clear();
}

// The galaxy module's shutdown lets go of the custom race screen's ability options.
TEST_F(ShellGameHooksTest, TheCustomRaceAbilityOptionsAreReleased) {
    AbilityOptions()[0] = std::make_unique<AbilityOptionSet>();
    InterfaceHooks().ReleaseCustomRaceAbilities();
    EXPECT_EQ(AbilityOptions()[0], nullptr);
}

// A game loaded from a campaign's folder goes on as that campaign, its progress kept.
TEST_F(ShellGameHooksTest, ALoadedCampaignGameBecomesTheRunningCampaign) {
    CCampaign campaign;
    std::filesystem::path definition = std::filesystem::path(UserFolder()) / "Road.xr2campaign";
    std::ofstream(definition) << "[INFO]\nTitle=Long Road\nMissions=1\n[Mission0]\nMap=Start\nScenario=Start\n";
    campaign.LoadDefinition(definition.string());
    galaxy->campaign = &campaign;
    GameFlowHooks().AdoptLoadedCampaign();
    EXPECT_EQ(loading.running, &campaign);
    EXPECT_TRUE(os::FileExists(CCampaign::ProgressFilePath("Long Road")));
    galaxy->campaign = nullptr;
}

// A constructor whose owner cannot pay for another starbase says so over its own picture.
TEST_F(ShellGameHooksTest, AnUnaffordableStarbaseIsReportedWithTheShipsPicture) {
    Shell().popups = std::make_unique<PopupManager>();
    GameStrings().SetString("ErrorMessages", "InsufficientFundsQV", "Logistics %d, %d starbases, an extra %d credits.");
    classStarShip constructor;
    constructor.SetOwner(0);
    constructor.SetThumbnailPath("Gfx\\Ships\\Constructor.png");
    PopupHooks().ReportCannotAffordStarbase(&constructor);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    const CMessageData* message = Shell().popups->RequestAt(0).Message;
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->GetPicture(), "Gfx\\Ships\\Constructor.png");
    EXPECT_EQ(message->text, "Logistics 0, 0 starbases, an extra 0 credits.");
    Shell().popups->Clear(0);
    Shell().popups.reset();
}

using ShellTurnPopupTest = PopupTest;

TEST_F(ShellTurnPopupTest, TheTurnWaitsWhileAPopupOrTheFleetCombatWindowShows) {
    ShowCountingScreen* alert = MakeScreen("CAlertWnd");
    ShowCountingScreen* combat = MakeScreen("CFleetCombatWnd");
    ITurnHooks& turn = TurnHooks();
    EXPECT_FALSE(turn.IsPopupShowing());
    Popups().Add(kPopupAlert, PopupRequest{});
    EXPECT_FALSE(turn.IsPopupShowing()) << "queued, not shown yet";
    Popups().Update();
    EXPECT_TRUE(turn.IsPopupShowing());
    alert->Hide(1);
    EXPECT_FALSE(turn.IsPopupShowing());

    EXPECT_FALSE(turn.IsFleetCombatWindowVisible());
    combat->Show();
    EXPECT_TRUE(turn.IsFleetCombatWindowVisible());
    combat->Hide(1);
    EXPECT_FALSE(turn.IsFleetCombatWindowVisible());
}

TEST_F(ShellTurnPopupTest, TheTurnPurgesAndClearsTheQueueAndQueuesTheEndingMovie) {
    ShowCountingScreen* alert = MakeScreen("CAlertWnd");
    ITurnHooks& turn = TurnHooks();
    classStarShip gone, alive;
    PopupRequest first;
    first.Ship = &alive;
    Popups().Add(kPopupAlert, first);
    Popups().Update();
    ASSERT_TRUE(Popups().IsShowing());
    PopupRequest battle;
    battle.Ship = &gone;
    PopupRequest other;
    other.Ship = &alive;
    Popups().Add(kPopupFleetCombat, battle);
    Popups().Add(kPopupFleetReport, other);
    gone.SetDestroyed(1);
    // The start of the player's turn drops what names a destroyed ship.
    turn.BeginTurnPopupUpdate();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{kPopupAlert, kPopupFleetReport}));
    // The end of a game empties the queue and leaves the shown window to the player.
    turn.ClearPopupQueue();
    EXPECT_EQ(Popups().Count(), 0u);
    EXPECT_EQ(alert->IsHiddenInTree(), 0);
    turn.QueueMoviePopup("Movies\\Ending_Victory.bik");
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{kPopupMovie}));
    ASSERT_NE(Popups().RequestAt(0).Message, nullptr);
    EXPECT_STREQ(Popups().RequestAt(0).Message->GetPicture(), "Movies\\Ending_Victory.bik");
    gone.SetDestroyed(0);
    Popups().Clear(0);
}

// A starbase or mining base module that needs a technology tells the player which one.
TEST_F(ShellTurnPopupTest, AModuleWithoutItsTechnologyNamesTheTechnology) {
    GameStrings().SetString("Dialog", "DoNotMeetTechReqAsteroidFieldMiningBaseModule",
                            "We cannot improve %s yet. We first need %s.");
    InterfaceHooks().ReportMissingTech("Sensor Array", "Subspace Optics");
    PopupHooks().PromptMissingTechForImprovement("Ceres Belt", "Deep Mining");
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{kPopupMessageBox, kPopupMessageBox}));
    EXPECT_STREQ(Popups().RequestAt(0).Message->text.c_str(),
                 "We cannot improve Sensor Array yet. We first need Subspace Optics.");
    EXPECT_STREQ(Popups().RequestAt(1).Message->text.c_str(),
                 "We cannot improve Ceres Belt yet. We first need Deep Mining.");
    Popups().Clear(0);
}

// Animated moves wait until the game's screen has opened.
TEST_F(ShellTurnPopupTest, ShipsWaitForTheGameScreenToOpen) {
    EXPECT_TRUE(PopupHooks().IsGameInterfaceStarting()) << "no game yet";
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    mode.SetPaused(true);
    EXPECT_TRUE(PopupHooks().IsGameInterfaceStarting()) << "a new game being set up";
    mode.SetPaused(false);
    EXPECT_FALSE(PopupHooks().IsGameInterfaceStarting());
    SetGameModeInfo(nullptr);
}

} // namespace
