// The campaign victory page built from its package over a running mission: its texts, objectives
// and the progress line.
#include "FrontEndTestSupport.h"

#include "Saves/Campaign.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/CampaignVictoryWnd.h"
#include "TestSupport/SmallGalaxy.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CampaignVictoryWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeSmallGalaxy(galaxy));
        page = std::make_unique<CCampaignVictoryWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        GetDesktopWindow()->RemoveChild(page.get());
        page.reset();
        DestroySmallGalaxy(galaxy);
        FrontEndTest::TearDown();
    }
    // The galaxy runs the shipped campaign's mission (holding it as a new game does).
    void RunMission(const char* scenarioFile) {
        auto* campaign = new CCampaign;
        campaign->AddRef();
        campaign->LoadDefinition(ContentDir() + "/Data/English/Campaigns/MeridianWatch.xr2Campaign");
        auto* scenario = new CScenario;
        scenario->AddRef();
        scenario->LoadDefinition(ContentDir() + "/Data/English/Campaigns/" + scenarioFile);
        galaxy->campaign = campaign;
        galaxy->scenario = scenario;
    }
    std::unique_ptr<classGalaxy> galaxy;
    std::unique_ptr<CCampaignVictoryWnd> page;
};

TEST_F(CampaignVictoryWndTest, ThePageShowsTheMissionAndItsProgress) {
    page->Show();
    EXPECT_EQ(page->GetProgressText(), "") << "nothing without a scenario";
    EXPECT_EQ(page->GetVictoryProgress(), 0u);

    RunMission("MeridianFallback.xr2scenario");
    page->Refresh();
    EXPECT_EQ(page->GetFieldText(page->GetObjId("Victory_Desplay_Title")), "Meridian Watch");
    EXPECT_EQ(page->GetFieldText(page->GetObjId("Campaign_Name_Title")), "Fallback at the Meridian");
    EXPECT_EQ(page->ObjectiveTexts(), (std::vector<std::string>{"Drive the Zeriru back across the rim."}));
    // The race to drive out plays no civilization here: the goal counts as met.
    EXPECT_EQ(page->GetVictoryProgress(), 100u);
    EXPECT_EQ(page->GetProgressText(), "100%");
    WriteShot(*page, "CampaignVictoryWnd.png");
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}
} // namespace
