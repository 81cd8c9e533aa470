// The campaign chooser built from its package over the shipped campaign: its rows and details,
// the four Play choices (restart the campaign, restart the mission, continue, load a saved game),
// the loss path's alternative mission, the running campaign it prepares for the briefing, and the
// way back from a mission's end to the next briefing or to the chooser.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Core/ModelServices.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/SaveGameManager.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignSaveListWnd.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/FrontEndRequests.h"
#include "Screens/FrontEnd/FrontEndScreens.h"
#include "Screens/FrontEnd/LoadingScreen.h"
#include "Screens/FrontEnd/MissionWnd.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr const char* kShippedTitle = "Meridian Watch";

class CampaignWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ResetGameProcessManager();
        MarkScreensCreated();
        screen = std::make_unique<CCampaignWnd>(GetDesktopWindow());
        saves = std::make_unique<CCampaignSaveListWnd>(GetDesktopWindow());
        SetCreatedScreen("CCampaignWnd", screen.get());
        SetCreatedScreen("CCampaignSaveListWnd", saves.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        ASSERT_EQ(saves->CreateSprite(device.Get()), gfx::kOk);
        saves->Hide(1);
    }
    void TearDown() override {
        ReleaseRunningCampaign();
        if (galaxy != nullptr) {
            DestroySmallGalaxy(galaxy);
        }
        GetDesktopWindow()->RemoveChild(screen.get());
        GetDesktopWindow()->RemoveChild(saves.get());
        screen.reset();
        saves.reset();
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    NewGameSetup& Record() { return *GameFlowHooks().SetupRecord(); }
    bool MissionQueued() {
        PopupManager* popups = Shell().popups.get();
        for (size_t i = 0; popups != nullptr && i < popups->Count(); ++i) {
            if (popups->KindAt(i) == kPopupMission) {
                return true;
            }
        }
        return false;
    }
    CCampaignListEntryWnd* ShippedRow() {
        for (CCampaignListEntryWnd* row : screen->Rows()) {
            if (row->GetCampaignTitle() == kShippedTitle) {
                return row;
            }
        }
        return nullptr;
    }
    // The shipped campaign's progress file at a mission.
    void WriteProgress(int32_t mission) {
        CCampaign campaign;
        campaign.LoadDefinition(ShippedRow()->GetCampaignFile());
        while (campaign.GetCurrentMission() != mission && !campaign.IsFinished()) {
            campaign.AdvanceMission(true, 100);
        }
        ASSERT_TRUE(campaign.SaveProgress());
    }
    void WriteSave(const std::string& name) {
        fs::create_directories(m_user.Path() + "/" + kShippedTitle);
        std::ofstream(m_user.Path() + "/" + kShippedTitle + "/" + name + ".sav") << std::string(2000, 'x');
    }
    static std::string FileOf(const std::string& path) { return fs::path(path).filename().string(); }

    std::unique_ptr<CCampaignWnd> screen;
    std::unique_ptr<CCampaignSaveListWnd> saves;
    std::unique_ptr<classGalaxy> galaxy;
};

TEST_F(CampaignWndTest, TheShippedCampaignIsListedAndPlayStartsItsFirstMission) {
    screen->Show();
    CCampaignListEntryWnd* row = ShippedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(screen->SelectedRow(), row);
    EXPECT_EQ(screen->GetSelectedTitle(), kShippedTitle);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Campaign_Name_Title")), kShippedTitle);
    EXPECT_EQ(screen->GetFieldText(screen->GetObjId("Campaign_Status_Value")), "The Meridian Gate");
    // Without progress or saves the row stays folded, on its default choice.
    EXPECT_TRUE(row->IsCollapsed());
    EXPECT_EQ(row->GetOption(), kCampaignContinue);
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "ContinueCampaign"));
    EXPECT_TRUE(fs::is_directory(m_user.Path() + "/" + kShippedTitle));
    WriteShot(*screen, "CampaignWnd.png");

    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    NewGameSetup& setup = Record();
    ASSERT_EQ(setup.campaign, screen->GetCampaign());
    EXPECT_EQ(setup.campaign->GetCurrentMission(), 0);
    EXPECT_EQ(setup.galaxySize, kFirstCustomMapSize);
    EXPECT_EQ(FileOf(setup.customMapPath), "MeridianGate.xr2map");
    EXPECT_TRUE(os::FileExists(setup.customMapPath)) << setup.customMapPath;
    EXPECT_EQ(FileOf(setup.scenarioPath), "MeridianGate.xr2scenario");
    ASSERT_NE(setup.scenario, nullptr);
    EXPECT_EQ(setup.scenario->GetTitle(), "The Meridian Gate");
    EXPECT_EQ(FileOf(setup.campaignName), "MeridianWatch.xr2Campaign");
    EXPECT_EQ(CountProcesses(kNewGameProcessType), 1);
    EXPECT_TRUE(MissionQueued());
    EXPECT_FALSE(Visible(screen.get()));
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(CampaignWndTest, ACampaignWithProgressUnfoldsAndItsChoicesPlayAsTheySay) {
    screen->Show();
    ASSERT_NE(ShippedRow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(WriteProgress(1));
    WriteSave("Turn 12");
    screen->Refresh();
    CCampaignListEntryWnd* row = ShippedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsCollapsed()) << "progress and saves unfold the selected row";
    EXPECT_TRUE(row->IsOptionShown(kCampaignLoadSave));
    WriteShot(*screen, "CampaignWnd_unfolded.png");

    // Restart the mission: the progress is read, the mission stays the second.
    row->OnEvent(nullptr, EventCode(wevent::StaticClicked, row->OptionId(kCampaignRestartMission)), 0, 0);
    EXPECT_EQ(row->GetOption(), kCampaignRestartMission);
    screen->Play();
    ASSERT_NE(Record().campaign, nullptr);
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 1);
    EXPECT_EQ(FileOf(Record().customMapPath), "MeridianDeep.xr2map");

    // Restart the campaign: the first mission again and the progress file gone.
    screen->Show();
    row = ShippedRow();
    row->SelectOption(kCampaignRestart);
    screen->Play();
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 0);
    EXPECT_FALSE(HasCampaignProgress(kShippedTitle));

    // Load a saved game: the save list of the campaign's folder takes over.
    screen->Show();
    row = ShippedRow();
    row->SelectOption(kCampaignLoadSave);
    screen->Play();
    EXPECT_EQ(saves->GetCampaign(), kShippedTitle);
    EXPECT_TRUE(Visible(saves.get()));
    EXPECT_FALSE(Visible(screen.get()));
    EXPECT_EQ(Record().campaign, nullptr) << "the running campaign is let go";

    // Continue with a saved game resumes it instead of starting a mission.
    saves->Hide(1);
    screen->Show();
    row = ShippedRow();
    row->SelectOption(kCampaignContinue);
    screen->Play();
    EXPECT_EQ(CountProcesses(kLoadGameProcessType), 1);
    EXPECT_FALSE(Visible(screen.get()));
}

TEST_F(CampaignWndTest, ALostMissionWithALossPathOffersAndPlaysTheAlternativeMission) {
    screen->Show();
    ASSERT_NE(ShippedRow(), nullptr);
    // The first mission was started from here and lost.
    screen->StartMission();
    ASSERT_EQ(Record().campaign, screen->GetCampaign());
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    galaxy->loadedDataType = 0;
    screen->GetCampaign()->AddRef(); // the galaxy's own hold, as a new game takes it
    galaxy->campaign = screen->GetCampaign();
    galaxy->endMode = 3;
    ASSERT_EQ(galaxy->IsHumanVictory(), 0);

    screen->Refresh();
    CCampaignListEntryWnd* row = ShippedRow();
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "AlternativeMission"));
    row->SelectOption(kCampaignContinue);
    screen->Play();
    ASSERT_NE(Record().campaign, nullptr);
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 2);
    EXPECT_EQ(FileOf(Record().customMapPath), "MeridianFallback.xr2map");
    EXPECT_EQ(Record().scenario->GetTitle(), "Fallback at the Meridian");
    EXPECT_TRUE(HasCampaignProgress(kShippedTitle)) << "the loss path is kept";

    // The alternative mission has no loss path of its own: after losing it, Continue replays it.
    Record().campaign->AddRef();
    galaxy->campaign->Release();
    galaxy->campaign = Record().campaign;
    screen->Show();
    row = ShippedRow();
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "ContinueCampaign"));
    row->SelectOption(kCampaignContinue);
    screen->Play();
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 2);
}

TEST_F(CampaignWndTest, NamesFromACampaignFileNeverNameAPathOutsideTheirFolders) {
    // A title that is no file name gives the file's base name as the folder; a mission name that
    // would make an overlong path is refused rather than cut.
    const std::string folder = m_user.Path() + "/Campaigns";
    fs::create_directories(folder);
    const std::string file = folder + "/Odd.xr2Campaign";
    std::ofstream(file) << "[INFO]\nTitle=../../Escape\nMissions=2\n\n[Mission0]\nScenario=Near.xr2scenario\n"
                           "Map=Near.xr2map\nWin=2\nLose=-1\n\n[Mission1]\nScenario="
                        << std::string(300, 'L') << ".xr2scenario\nMap=Far.xr2map\nWin=-1\nLose=-1\n";
    auto* campaign = new CCampaign;
    campaign->AddRef();
    campaign->LoadDefinition(file);
    EXPECT_EQ(CampaignFolderName(*campaign), "Odd");
    SetRunningCampaign(campaign);
    EXPECT_EQ(Record().customMapPath, folder + "/Near.xr2map");
    EXPECT_EQ(Record().scenarioPath, folder + "/Near.xr2scenario");
    campaign->AdvanceMission(true, 10);
    SetRunningCampaign(campaign);
    EXPECT_EQ(Record().customMapPath, folder + "/Far.xr2map");
    EXPECT_EQ(Record().scenarioPath, "") << "an overlong path is refused";
    campaign->Release();

    screen->Show();
    screen->SetCampaign(campaign);
    EXPECT_TRUE(fs::is_directory(m_user.Path() + "/Odd"));
    EXPECT_FALSE(fs::exists(m_user.Path() + "/../../Escape"));
}

// A mission whose scenario file is damaged (cut short in a line, garbage, empty, without its INFO
// heading) starts nothing from the chooser's Play: a message names the file and why, the chooser
// stays, no game is made; once the file is whole again Play starts the mission.
TEST_F(CampaignWndTest, AMissionWithADamagedScenarioIsRefusedWithAMessage) {
    const std::string mod = m_user.Path() + "/Mods/Damaged";
    fs::create_directories(mod + "/Campaigns");
    const std::string shipped = ContentDir() + "/Data/English/Campaigns/";
    fs::copy_file(shipped + "MeridianGate.xr2map", mod + "/Campaigns/MeridianGate.xr2map");
    std::stringstream whole;
    whole << std::ifstream(shipped + "MeridianGate.xr2scenario", std::ios::binary).rdbuf();
    const std::string scenario = whole.str();
    std::ofstream(mod + "/Campaigns/Damaged.xr2Campaign")
        << "[INFO]\nTitle=Damaged Run\nMissions=1\n\n[Mission0]\nScenario=Broken\nMap=MeridianGate\n"
           "Win=-1\nLose=-1\n";
    ModFolders modFolders(mod);
    ModelServices services = Services();
    services.folders = &modFolders;
    ScopedModelServices scoped(services);

    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"cut", scenario.substr(0, scenario.find("Title") + 3), "ScenarioFileDamaged"},
        {"garbage", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "ScenarioFileDamaged"},
        {"empty", "", "SetupFileEmpty"},
        {"headless", "[UNIVERSE]\nTechRate=60\n", "ScenarioFileNoInfo"},
    };
    screen->Show();
    CCampaignListEntryWnd* row = nullptr;
    for (CCampaignListEntryWnd* listed : screen->Rows()) {
        row = listed->GetCampaignTitle() == "Damaged Run" ? listed : row;
    }
    ASSERT_NE(row, nullptr);
    screen->GetList()->SelectEntry(row, 0);
    screen->SelectCampaign(row->GetCampaignTitle(), row->GetCampaignFile());
    ASSERT_NE(Shell().popups, nullptr);
    PopupManager& popups = *Shell().popups;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(mod + "/Campaigns/Broken.xr2scenario", std::ios::binary) << c.text;
        const size_t before = popups.Count();
        Click(*screen, screen->GetObjId("Campaign_Play_Button"));
        ASSERT_EQ(popups.Count(), before + 1) << "no message for the damaged scenario";
        const CMessageData* message = popups.RequestAt(before).Message;
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->text.find("Broken.xr2scenario"), std::string::npos) << message->text;
        EXPECT_NE(message->text.find(GameString("GalaxyWnd", c.why)), std::string::npos) << message->text;
        EXPECT_EQ(message->caption, GameString("CampaignWnd", "ScreenTitle"));
        EXPECT_EQ(Record().campaign, nullptr);
        EXPECT_EQ(Record().scenario, nullptr);
        EXPECT_EQ(CountProcesses(kNewGameProcessType), 0);
        EXPECT_FALSE(MissionQueued());
        EXPECT_TRUE(Visible(screen.get()));
    }
    std::ofstream(mod + "/Campaigns/Broken.xr2scenario", std::ios::binary) << scenario;
    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    ASSERT_NE(Record().campaign, nullptr);
    EXPECT_EQ(Record().campaign->GetTitle(), "Damaged Run");
    ASSERT_NE(Record().scenario, nullptr);
    EXPECT_EQ(Record().scenario->GetTitle(), "The Meridian Gate");
    EXPECT_EQ(CountProcesses(kNewGameProcessType), 1);
}
} // namespace

namespace {
TEST_F(CampaignWndTest, FromTheChooserThroughTheBriefingToThePlayersRace) {
    LoadShippedRaces();
    ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
    galaxy->loadedDataType = 0; // the rule data of a normal game serves a mission as it stands
    CMissionWnd briefing(GetDesktopWindow());
    CCustomRaceWnd designer(GetDesktopWindow());
    SetCreatedScreen("CMissionWnd", &briefing);
    SetCreatedScreen("CCustomRaceWnd", &designer);
    ASSERT_EQ(briefing.CreateSprite(device.Get()), gfx::kOk);
    ASSERT_EQ(designer.CreateSprite(device.Get()), gfx::kOk);
    designer.Hide(1);

    screen->Show();
    ASSERT_NE(ShippedRow(), nullptr);
    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    ASSERT_TRUE(MissionQueued());
    briefing.Show();
    EXPECT_EQ(briefing.GetScenario(), Record().scenario);
    Click(briefing, briefing.GetObjId("Campaign_Play_Button"));
    EXPECT_FALSE(Visible(&briefing));
    EXPECT_TRUE(Visible(&designer));
    EXPECT_TRUE(IsEditingPlayerRace());
    EXPECT_EQ(Record().humanSlot, 1);
    EXPECT_EQ(Record().galaxySize, kFirstCustomMapSize);
    EXPECT_EQ(Record().campaign, screen->GetCampaign());

    GetDesktopWindow()->RemoveChild(&designer);
    GetDesktopWindow()->RemoveChild(&briefing);
}
} // namespace

namespace {
// A mission's game brought to its end by the turn engine, with the shell's turn hooks and the
// front end installed as the program installs them: what the end leaves in the campaign, its
// progress file, the new-game setup and the popup queue.
class CampaignMissionEndTest : public CampaignWndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CampaignWndTest::SetUp());
        LoadShippedRaces();
        InstallFrontEndScreens(&link);
        SetGameModeInfo(&mode);
        // The end of a mission saves the game through the shell's manager, in this user folder.
        Shell().saveGames = std::make_unique<CSaveGameManager>(m_user.Path());
        briefing = std::make_unique<CMissionWnd>(GetDesktopWindow());
        SetCreatedScreen("CMissionWnd", briefing.get());
        ASSERT_EQ(briefing->CreateSprite(device.Get()), gfx::kOk);
        briefing->Hide(1);
    }
    void TearDown() override {
        if (galaxy != nullptr) {
            // The galaxy gives back its own holds, as a killed game does.
            if (galaxy->campaign != nullptr) {
                galaxy->campaign->Release();
                galaxy->campaign = nullptr;
            }
            if (galaxy->scenario != nullptr) {
                galaxy->scenario->Release();
                galaxy->scenario = nullptr;
            }
        }
        GetDesktopWindow()->RemoveChild(briefing.get());
        briefing.reset();
        Shell().saveGames.reset();
        SetGameModeInfo(nullptr);
        InstallFrontEndScreens(nullptr);
        CampaignWndTest::TearDown();
    }
    // The chooser's Play on the shipped campaign, then the mission's game as the galaxy creation
    // makes it: the galaxy holds the running campaign and scenario, a game is in progress and the
    // briefing has been dealt with.
    void PlayMission(const std::string& title = kShippedTitle) {
        screen->Show();
        CCampaignListEntryWnd* row = nullptr;
        for (CCampaignListEntryWnd* listed : screen->Rows()) {
            row = listed->GetCampaignTitle() == title ? listed : row;
        }
        ASSERT_NE(row, nullptr);
        screen->GetList()->SelectEntry(row, 0);
        screen->SelectCampaign(row->GetCampaignTitle(), row->GetCampaignFile());
        Click(*screen, screen->GetObjId("Campaign_Play_Button"));
        ASSERT_NE(Record().campaign, nullptr);
        ASSERT_EQ(Record().campaign->GetTitle(), title);
        ASSERT_NE(Record().scenario, nullptr);
        StartGameOnSetup();
    }
    void StartGameOnSetup() {
        if (galaxy == nullptr) {
            ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
            galaxy->loadedDataType = 0;
        }
        Record().campaign->AddRef();
        Record().scenario->AddRef();
        if (galaxy->campaign != nullptr) {
            galaxy->campaign->Release();
        }
        if (galaxy->scenario != nullptr) {
            galaxy->scenario->Release();
        }
        galaxy->campaign = Record().campaign;
        galaxy->scenario = Record().scenario;
        std::snprintf(galaxy->scenarioName, sizeof(galaxy->scenarioName), "%s", galaxy->scenario->GetBaseName());
        galaxy->endMode = 0;
        mode.SetInGame(true);
        Shell().popups = std::make_unique<PopupManager>();
        ResetGameProcessManager();
    }
    std::vector<int32_t> QueuedKinds() {
        std::vector<int32_t> kinds;
        for (size_t i = 0; Shell().popups != nullptr && i < Shell().popups->Count(); ++i) {
            kinds.push_back(Shell().popups->KindAt(i));
        }
        return kinds;
    }
    bool Has(int32_t kind) {
        const std::vector<int32_t> kinds = QueuedKinds();
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
    static int32_t ProgressMission() {
        CCampaign stored;
        return stored.LoadProgress(kShippedTitle) ? stored.GetCurrentMission() : -2;
    }

    FrontEndScreensLink link;
    CGameModeInfo mode;
    std::unique_ptr<CMissionWnd> briefing;
};

// Won missions: the campaign moves on, the progress is kept, the setup runs the next mission and
// its briefing follows the summary; the last mission's win finishes the campaign with the credits.
TEST_F(CampaignMissionEndTest, AWonMissionLeadsToTheNextMissionsBriefingAndTheLastToTheCredits) {
    ASSERT_NO_FATAL_FAILURE(PlayMission());
    CCampaign* campaign = Record().campaign;
    ASSERT_EQ(campaign->GetCurrentMission(), 0);

    ASSERT_EQ(galaxy->EndGame(12), 1);
    ASSERT_EQ(galaxy->IsHumanVictory(), 1);
    EXPECT_EQ(campaign->GetCurrentMission(), 1);
    EXPECT_EQ(ProgressMission(), 1) << "the won mission's progress is written";
    EXPECT_FALSE(mode.IsInGame());
    ASSERT_EQ(Record().campaign, campaign) << "the campaign runs on in the setup";
    EXPECT_EQ(FileOf(Record().customMapPath), "MeridianDeep.xr2map");
    ASSERT_NE(Record().scenario, nullptr);
    EXPECT_EQ(Record().scenario->GetTitle(), "Into the Meridian Deep");
    EXPECT_NE(Record().scenario, galaxy->scenario) << "the ended mission's scenario stays the galaxy's";
    EXPECT_TRUE(Has(kPopupSummary));
    EXPECT_TRUE(Has(kPopupMission));
    EXPECT_FALSE(Has(kPopupCampaign));
    EXPECT_FALSE(Has(kPopupTitle));

    // The briefing, as the popup manager shows it after the summary: the next mission, its galaxy
    // being built in the background.
    briefing->Show();
    EXPECT_EQ(briefing->GetCampaign(), campaign);
    EXPECT_EQ(briefing->GetScenario(), Record().scenario);
    EXPECT_EQ(CountProcesses(kNewGameProcessType), 1);
    WriteShot(*briefing, "MissionWnd_after_win.png");
    briefing->Hide(1);

    // The second mission is the last on a win.
    ASSERT_NO_FATAL_FAILURE(StartGameOnSetup());
    ASSERT_EQ(galaxy->EndGame(12), 1);
    EXPECT_TRUE(campaign->IsFinished());
    EXPECT_EQ(ProgressMission(), -1);
    EXPECT_TRUE(Has(kPopupCredits));
    EXPECT_FALSE(Has(kPopupMission));
    EXPECT_FALSE(Has(kPopupCampaign));
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

// A lost mission: nothing moves on by itself; the chooser is queued, offers the loss path and
// plays it, and the alternative mission's briefing follows.
TEST_F(CampaignMissionEndTest, ALostMissionReturnsToTheChooserWhichPlaysItsLossPath) {
    ASSERT_NO_FATAL_FAILURE(PlayMission());
    CCampaign* campaign = Record().campaign;

    ASSERT_EQ(galaxy->EndGame(11), 1);
    ASSERT_EQ(galaxy->IsHumanVictory(), 0);
    EXPECT_EQ(campaign->GetCurrentMission(), 0) << "a loss waits for the chooser";
    EXPECT_EQ(ProgressMission(), -2) << "no progress is written for a loss";
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_TRUE(Has(kPopupSummary));
    EXPECT_TRUE(Has(kPopupCampaign));
    EXPECT_FALSE(Has(kPopupMission));
    EXPECT_FALSE(Has(kPopupCredits));
    EXPECT_FALSE(Has(kPopupTitle));
    // The end-of-game save is in the campaign's folder, named after the lost mission's scenario.
    ASSERT_STREQ(galaxy->scenarioName, "MeridianGate");
    const std::string endSave =
        m_user.Path() + "/" + kShippedTitle + "/MeridianGate_" + GameString("SaveGame", "EndGameSave") + ".sav";
    EXPECT_TRUE(fs::exists(endSave)) << endSave;

    // The chooser, as the popup manager shows it: the campaign now has a save, so its row unfolds
    // on its choices, the loss path among them.
    screen->Show();
    CCampaignListEntryWnd* row = ShippedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(screen->SelectedRow(), row);
    EXPECT_FALSE(row->IsCollapsed()) << "the lost first mission's row unfolds";
    EXPECT_TRUE(row->IsOptionShown(kCampaignContinue));
    EXPECT_FALSE(row->IsOptionDisabled(kCampaignContinue));
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "AlternativeMission"));
    WriteShot(*screen, "CampaignWnd_after_loss.png");
    row->SelectOption(kCampaignContinue);
    Shell().popups = std::make_unique<PopupManager>();
    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    ASSERT_NE(Record().campaign, nullptr);
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 2);
    EXPECT_EQ(Record().scenario->GetTitle(), "Fallback at the Meridian");
    EXPECT_EQ(ProgressMission(), 2) << "the loss path is kept";
    EXPECT_TRUE(Has(kPopupMission));
    briefing->Show();
    EXPECT_EQ(briefing->GetScenario(), Record().scenario);

    // Winning the alternative mission leads on to the campaign's last mission.
    ASSERT_NO_FATAL_FAILURE(StartGameOnSetup());
    ASSERT_EQ(galaxy->EndGame(12), 1);
    EXPECT_EQ(campaign->GetCurrentMission(), 1);
    EXPECT_EQ(Record().scenario->GetTitle(), "Into the Meridian Deep");
    EXPECT_TRUE(Has(kPopupMission));
}

// A mission's game loaded from its campaign's folder: the loaded campaign is the chooser's, so a
// loss there returns to a chooser whose Continue plays the loss path, as for a mission begun here.
TEST_F(CampaignMissionEndTest, ALostMissionLoadedFromItsSaveStillLeadsOnAlongItsLossPath) {
    ASSERT_NO_FATAL_FAILURE(PlayMission());
    // The save reader gives the galaxy a campaign object of its own, read from the saved game.
    auto* loaded = new CCampaign;
    loaded->AddRef();
    if (!loaded->LoadProgress(kShippedTitle)) {
        loaded->LoadDefinition(ShippedRow()->GetCampaignFile());
    }
    ASSERT_EQ(loaded->GetCurrentMission(), 0);
    galaxy->campaign->Release();
    galaxy->campaign = loaded;
    GameFlowHooks().AdoptLoadedCampaign();
    EXPECT_EQ(Record().campaign, loaded);
    EXPECT_EQ(screen->GetCampaign(), loaded) << "the chooser holds the loaded campaign";

    ASSERT_EQ(galaxy->EndGame(11), 1);
    ASSERT_TRUE(Has(kPopupCampaign));
    screen->Show();
    CCampaignListEntryWnd* row = screen->SelectedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCampaignTitle(), kShippedTitle);
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "AlternativeMission"));
    row->SelectOption(kCampaignContinue);
    Shell().popups = std::make_unique<PopupManager>();
    Click(*screen, screen->GetObjId("Campaign_Play_Button"));
    ASSERT_NE(Record().campaign, nullptr);
    EXPECT_EQ(Record().campaign->GetCurrentMission(), 2) << "the loss path, not the lost mission again";
    EXPECT_EQ(Record().scenario->GetTitle(), "Fallback at the Meridian");
    EXPECT_TRUE(Has(kPopupMission));
}

// With another campaign listed before it, the chooser a lost mission returns to keeps the lost
// mission's campaign selected, offers its loss path, and leaves the object the ended game holds as
// it was when another campaign is chosen.
TEST_F(CampaignMissionEndTest, TheChooserKeepsTheLostMissionsCampaignAmongOthers) {
    const std::string mod = m_user.Path() + "/Mods/Other";
    fs::create_directories(mod + "/Campaigns");
    const std::string shipped = ContentDir() + "/Data/English/Campaigns/";
    for (const char* file : {"MeridianGate.xr2map", "MeridianGate.xr2scenario"}) {
        fs::copy_file(shipped + file, mod + "/Campaigns/" + file);
    }
    std::ofstream(mod + "/Campaigns/ZzOther.xr2Campaign")
        << "[INFO]\nTitle=Other Run\nMissions=2\n\n[Mission0]\nScenario=MeridianGate\nMap=MeridianGate\n"
           "Win=-1\nLose=1\n\n[Mission1]\nScenario=MeridianGate\nMap=MeridianGate\nWin=-1\nLose=-1\n";
    ModFolders modFolders(mod);
    ModelServices services = Services();
    services.folders = &modFolders;
    ScopedModelServices scoped(services);

    screen->Show();
    ASSERT_EQ(screen->Rows().size(), 2u);
    ASSERT_EQ(screen->Rows()[0], ShippedRow()) << "the other campaign is listed second";
    ASSERT_NO_FATAL_FAILURE(PlayMission("Other Run"));
    CCampaign* campaign = Record().campaign;
    ASSERT_EQ(galaxy->EndGame(11), 1);
    ASSERT_TRUE(Has(kPopupCampaign));

    screen->Show();
    CCampaignListEntryWnd* row = screen->SelectedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCampaignTitle(), "Other Run");
    EXPECT_EQ(screen->GetCampaign(), campaign);
    EXPECT_EQ(campaign->GetTitle(), "Other Run");
    EXPECT_EQ(campaign->GetCurrentMission(), 0);
    EXPECT_EQ(row->OptionText(kCampaignContinue), GameString("CampaignListEntryWnd", "AlternativeMission"));

    // Choosing the shipped campaign leaves the ended game's campaign alone.
    screen->SelectCampaign(kShippedTitle, ShippedRow()->GetCampaignFile());
    EXPECT_NE(screen->GetCampaign(), campaign);
    EXPECT_EQ(screen->GetCampaign()->GetTitle(), kShippedTitle);
    EXPECT_EQ(campaign->GetTitle(), "Other Run");
    EXPECT_EQ(campaign->GetCurrentMission(), 0);
    EXPECT_EQ(galaxy->campaign, campaign);
}
} // namespace
