// The campaign chooser built from its package over the shipped campaign: its rows and details,
// the four Play choices (restart the campaign, restart the mission, continue, load a saved game),
// the loss path's alternative mission, and the running campaign it prepares for the briefing.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/NewGameSetup.h"
#include "Platform/Os/Paths.h"
#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignSaveListWnd.h"
#include "Screens/FrontEnd/CampaignWnd.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Screens/FrontEnd/MissionWnd.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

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
    int32_t CountProcesses(int32_t type) {
        std::vector<ProcessPtr> list;
        GameProcessManager().GetProcessesOfType(type, list, false, 0);
        return static_cast<int32_t>(list.size());
    }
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
