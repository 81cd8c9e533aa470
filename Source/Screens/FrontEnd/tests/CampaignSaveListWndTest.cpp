// The campaign save list built from its package: one campaign's saves newest first, the newest
// loaded unless it is the end-of-game save, and a campaign name from a file that names no folder.
#include "FrontEndTestSupport.h"

#include "Battles/GameFlowProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Saves/SaveGameManager.h"
#include "Screens/FrontEnd/CampaignSaveListWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace fs = std::filesystem;

// Runs the save list screen against dummy save files in the test's user folder and checks its
// rows, its name field and the load processes it queues. A test picks a folder with SetCampaign
// and fills it with WriteSave, whose seconds argument decides which save counts as newest. Nothing
// is really loaded: the tests count CLoadGameProcess entries, so the process manager is reset
// before and after each test.
class CampaignSaveListWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ResetGameProcessManager();
        screen = std::make_unique<CCampaignSaveListWnd>(GetDesktopWindow());
        SetCreatedScreen("CCampaignSaveListWnd", screen.get());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        // The desktop must let go of the screen before it is destroyed, or it would keep a pointer
        // to a deleted window.
        GetDesktopWindow()->RemoveChild(screen.get());
        screen.reset();
        ResetGameProcessManager();
        FrontEndTest::TearDown();
    }
    void WriteSave(const std::string& folder, const std::string& name, int seconds) {
        fs::create_directories(m_user.Path() + "/" + folder);
        const std::string path = m_user.Path() + "/" + folder + "/" + name + ".sav";
        std::ofstream(path) << std::string(2000, 'x');
        // The time is set explicitly because files written in quick succession could tie. The base
        // lies an hour back, so an offset of 120 is still 58 minutes in the past.
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::hours(1) + std::chrono::seconds(seconds));
    }
    static std::vector<CLoadGameProcess*> Loads() { return ProcessesOf<CLoadGameProcess>(kLoadGameProcessType); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (CSaveGameWndEntry* row : screen->Rows()) {
            names.emplace_back(row->GetName());
        }
        return names;
    }
    std::unique_ptr<CCampaignSaveListWnd> screen;
};

TEST_F(CampaignSaveListWndTest, OneCampaignsSavesNewestFirstAndContinueLoadsTheChosenOne) {
    WriteSave("First Steps", "Early", 0);
    WriteSave("First Steps", "Latest", 120);
    WriteSave("First Steps", "Middle", 60);
    // Newer than the other three but in another campaign's folder, so it must not appear in the
    // list.
    WriteSave("Other", "Elsewhere", 180);
    ASSERT_TRUE(screen->SetCampaign("First Steps"));
    screen->Show();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Latest", "Middle", "Early"}));
    EXPECT_EQ(screen->GetNameField(), "Latest");
    WriteShot(*screen, "CampaignSaveListWnd.png");
    Click(*screen, screen->GetObjId("SaveGames_Done_Button"));
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_NE(screen->IsHiddenInTree(), 0);
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(CampaignSaveListWndTest, TheNewestSaveIsLoadedUnlessItEndedTheGame) {
    ASSERT_TRUE(screen->SetCampaign("Empty One"));
    EXPECT_FALSE(screen->LoadNewestSave()) << "an empty folder";
    EXPECT_TRUE(screen->Rows().empty());
    WriteSave("Ended", "Turn 40", 0);
    // The end-of-game save is known by the localized text in its name. At 60 seconds it is newer
    // than "Turn 40", and the older save must not be loaded in its place.
    WriteSave("Ended", std::string("Final ") + GameString("SaveGame", "EndGameSave"), 60);
    ASSERT_TRUE(screen->SetCampaign("Ended"));
    EXPECT_FALSE(screen->LoadNewestSave()) << "the newest is the end-of-game save";
    EXPECT_TRUE(Loads().empty());
    WriteSave("Going", "Turn 12", 0);
    ASSERT_TRUE(screen->SetCampaign("Going"));
    EXPECT_TRUE(screen->LoadNewestSave());
    // Exactly one process also shows that the two refused attempts above queued none.
    EXPECT_EQ(Loads().size(), 1u);
}

TEST_F(CampaignSaveListWndTest, ACampaignNameThatIsNoFileNameNamesNoFolder) {
    ASSERT_TRUE(screen->SetCampaign("First Steps"));
    EXPECT_FALSE(screen->SetCampaign("../../escape"));
    EXPECT_FALSE(screen->SetCampaign("a\\b"));
    // A refused name leaves the campaign chosen before it in place.
    EXPECT_EQ(screen->GetCampaign(), "First Steps");
    EXPECT_FALSE(fs::exists(m_user.Path() + "/../../escape"));
    EXPECT_TRUE(fs::is_directory(m_user.Path() + "/First Steps"));
}
} // namespace
