// The race selection page over the shipped races: the preferred race from the preferences, a click
// on a portrait choosing its race with its details, ignored races hidden and passed over, the
// custom race's own picture, a scenario's race fixed, and the choice stored for the next game.
#include "FrontEndTestSupport.h"

#include "Foundation/IniSettings.h"
#include "Foundation/PropertyBucket.h"
#include "Galaxy/NewGameSetup.h"
#include "Saves/Scenario.h"
#include "Screens/FrontEnd/RaceWnd.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"

#include <fstream>

namespace {

class RaceWndTest : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FrontEndTest::SetUp());
        LoadShippedRaces();
        setup = GameFlowHooks().SetupRecord();
    }
    void TearDown() override {
        if (page) {
            GetDesktopWindow()->RemoveChild(page.get());
            page.reset();
        }
        FrontEndTest::TearDown();
    }
    void Make() {
        page = std::make_unique<CRaceWnd>(GetDesktopWindow());
        ASSERT_EQ(page->CreateSprite(device.Get()), gfx::kOk);
        page->Show();
    }
    std::string PictureOf(const char* control) const {
        auto* frame = dynamic_cast<PictureFrameWin*>(page->GetField(page->Id(control)));
        return frame != nullptr ? frame->GetImageName() : std::string();
    }
    std::unique_ptr<CRaceWnd> page;
    NewGameSetup* setup = nullptr;
};

TEST_F(RaceWndTest, APortraitChoosesItsRaceAndShowsItsDetails) {
    GameFolders().Preferences().SetInt("RaceSetup", "PlayerRace", 2);
    Make();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    EXPECT_EQ(page->GetSelectedSlot(), 2);
    EXPECT_EQ(setup->humanSlot, 2);
    Click(*page, page->PortraitId(5));
    EXPECT_EQ(page->GetSelectedSlot(), 5);
    CPropertyBucket* race = GetRaceConfig(5);
    EXPECT_EQ(page->GetFieldText(page->Id("Name_Value")), race->GetString("DisplayName", ""));
    EXPECT_EQ(page->GetFieldText(page->Id("Race_Homeworld_Value")), race->GetString("Homeworld", ""));
    auto* techs = dynamic_cast<ListBoxWin*>(page->GetField(page->Id("Race_Tech_LB")));
    ASSERT_NE(techs, nullptr);
    WriteShot(*page, "RaceWnd.png");
    page->StorePlayerRace();
    EXPECT_EQ(setup->humanSlot, 5);
    EXPECT_EQ(setup->slotRaceName[5], race->GetString("DisplayName", ""));
    EXPECT_EQ(GameFolders().Preferences().GetInt("RaceSetup", "PlayerRace", -1), 5);
    // The custom race shows its own picture, as portrait and as the chosen picture.
    Click(*page, page->PortraitId(kCustomRaceSlotIndex));
    EXPECT_NE(PictureOf("Selected_Race_PictureFrame").find("race_custom.png"), std::string::npos);
    EXPECT_NE(PictureOf("Race_PictureFrame_13").find("race_custom.png"), std::string::npos);
}

TEST_F(RaceWndTest, IgnoredRacesAreHiddenAndThePreferredOneMovesOn) {
    GetRaceConfig(0)->SetInt("Ignore", 1);
    GetRaceConfig(1)->SetInt("Ignore", 1);
    GameFolders().Preferences().SetInt("RaceSetup", "PlayerRace", 0);
    Make();
    EXPECT_FALSE(Visible(page->GetField(page->Id("Race_Picture_Back_1"))));
    EXPECT_FALSE(Visible(page->GetField(page->Id("Race_Picture_Back_2"))));
    EXPECT_TRUE(Visible(page->GetField(page->Id("Race_Picture_Back_3"))));
    EXPECT_EQ(page->GetSelectedSlot(), 2);
}

TEST_F(RaceWndTest, WithAScenarioOnlyItsRaceCanBeChosen) {
    const std::string path = m_user.Path() + "/Fixed.XR2Scenario";
    std::ofstream(path) << "[INFO]\nTitle=Fixed\nPlayerRace=4\n";
    auto* scenario = new CScenario;
    scenario->AddRef();
    scenario->LoadDefinition(path);
    setup->scenario = scenario;
    Make();
    EXPECT_EQ(page->GetSelectedSlot(), 4);
    Click(*page, page->PortraitId(7));
    EXPECT_EQ(page->GetSelectedSlot(), 4);
    EXPECT_TRUE(Disabled(*page, page->Id("Race_Picture_Back_8")));
    setup->scenario = nullptr;
    scenario->Release();
}

} // namespace
