// The scenario chooser on its package: a scenario without rules switches every victory off here
// (the galaxy page's list switches them on for the same file), "Normal" takes the preferences'
// victories back, and the choice reaches the galaxy page.
#include "FrontEndTestSupport.h"

#include "Galaxy/NewGameSetup.h"
#include "Screens/FrontEnd/GalaxyWnd.h"
#include "Screens/FrontEnd/ScenarioWnd.h"
#include "Window/ComboBoxWin.h"
#include "Window/ListBoxWin.h"

#include <fstream>

namespace {

TEST_F(FrontEndTest, TheScenarioChooserReadsMissingRulesAsNotAllowed) {
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    CGalaxyWnd galaxy(GetDesktopWindow());
    galaxy.Show();
    CScenarioWnd chooser(GetDesktopWindow());
    ASSERT_EQ(chooser.CreateSprite(device.Get()), gfx::kOk);
    const std::string path = m_user.Path() + "/Bare.XR2Scenario";
    std::ofstream(path) << "[INFO]\nTitle=Bare\nDescription=Nothing|but stars\n";
    chooser.AddFile("Bare", path);
    galaxy.GetScenarioCombo()->AddItem("Bare", 99, listplace::Last);
    chooser.SetScenarioName("Bare");
    chooser.Show();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    EXPECT_FALSE(capture.Contains("String Not Found"));
    EXPECT_EQ(chooser.GetScenarioName(), "Bare");
    // The scenario files of the language folder are listed, "Normal" first.
    EXPECT_EQ(std::string(chooser.GetCombo()->GetSelectedText()), "Bare");
    EXPECT_GE(chooser.Files().size(), 3u); // ours and the two shipped ones
    chooser.OnEvent(nullptr, EventCode(wevent::ComboChosen, chooser.Id("Scenario_Combo_Container")), 0, 0);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(setup->victorySwitches[i], 0) << i;
    }
    EXPECT_EQ(chooser.GetVictoryDescription(), GameString("GalaxyWnd", "MilitaryVictoryDescription"));
    EXPECT_EQ(galaxy.GetScenarioName(), "Bare");
    EXPECT_EQ(galaxy.IsFieldChecked(galaxy.Id("Scenaro_Research_Checkbox")), 0);
    WriteShot(chooser, "ScenarioWnd.png");
    // "Normal": the victories come back from the preferences (all allowed by default).
    chooser.GetCombo()->SelectText("Normal", 0);
    chooser.OnEvent(nullptr, EventCode(wevent::ComboChosen, chooser.Id("Scenario_Combo_Container")), 0, 0);
    EXPECT_EQ(chooser.GetScenarioName(), "Normal");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(setup->victorySwitches[i], 1) << i;
    }
    Click(chooser, chooser.Id("Scenario_Accept_Button"));
    EXPECT_FALSE(Visible(&chooser));
    GetDesktopWindow()->RemoveChild(&chooser);
    GetDesktopWindow()->RemoveChild(&galaxy);
    ResetGalaxyPageTables();
}

} // namespace
