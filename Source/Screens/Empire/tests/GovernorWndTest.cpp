// The governor window over a seeded game: the colony's automation switches toggled by their boxes.
#include "EmpireTestSupport.h"

#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Screens/Empire/GovernorWnd.h"

namespace {

// The fixture finds a colonized planet of owner 0 and creates the window without giving it a
// planet, so a test must call SetPlanet before the boxes can reflect a colony.
class GovernorWndTest : public EmpireScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        // The search stops at the first match, which relies on planet starting out null.
        for (int32_t i = 0; i < galaxy.planetCount && planet == nullptr; ++i) {
            classPlanet* candidate = galaxy.GetPlanet(i);
            if (candidate != nullptr && candidate->GetOwner() == 0 && candidate->GetColony() != nullptr) {
                planet = candidate;
            }
        }
        ASSERT_NE(planet, nullptr);
        governor = std::make_unique<CGovernorWnd>(GetDesktopWindow());
        ASSERT_EQ(governor->CreateSprite(device.Get()), gfx::kOk);
        governor->Create();
    }
    void TearDown() override {
        CloseScreen(governor);
        EmpireScreenTest::TearDown();
    }
    int32_t Checked(const char* box) const { return governor->IsFieldChecked(governor->GetObjId(box)); }

    classPlanet* planet = nullptr;
    std::unique_ptr<CGovernorWnd> governor;
};

TEST_F(GovernorWndTest, TheBoxesToggleTheColonysSwitchesAndTwoClicksRestoreThem) {
    classColony* colony = planet->GetColony();
    // The two switches start with opposite values, so a box wired to the wrong switch would show
    // up in the first checks.
    colony->autoUpgrade = 1;
    colony->autoEnhance = 0;
    governor->SetPlanet(planet);
    governor->Show();
    governor->Refresh();
    ExpectCleanLog();
    EXPECT_EQ(Checked("Governor_Auto_Upgrade_Checkbox"), 1);
    // This box reflects autoEnhance, despite its control name.
    EXPECT_EQ(Checked("Governor_Auto_Taraform_Checkbox"), 0);
    EXPECT_EQ(Click(*governor, "Governor_Auto_Taraform_Checkbox"), 1);
    EXPECT_EQ(colony->autoEnhance, 1);
    EXPECT_EQ(Checked("Governor_Auto_Taraform_Checkbox"), 1);
    EXPECT_EQ(Click(*governor, "Governor_Auto_Taraform_Checkbox"), 1);
    EXPECT_EQ(colony->autoEnhance, 0) << "two clicks give back the first value";
    EXPECT_EQ(Click(*governor, "Governor_Auto_Upgrade_Checkbox"), 1);
    // Upgrade is left at 0 here, and the later check without a planet relies on that value.
    EXPECT_EQ(colony->autoUpgrade, 0);
    WriteShot(*governor, "GovernorWnd.png");

    // Without a planet both boxes are clear and clicks change nothing.
    governor->SetPlanet(nullptr);
    // SetPlanet is followed by Refresh so that the boxes are read again for the new planet.
    governor->Refresh();
    EXPECT_EQ(Checked("Governor_Auto_Upgrade_Checkbox"), 0);
    // The click is still handled and returns 1, yet the colony shown before must keep its 0.
    EXPECT_EQ(Click(*governor, "Governor_Auto_Upgrade_Checkbox"), 1);
    EXPECT_EQ(colony->autoUpgrade, 0);
    EXPECT_EQ(Click(*governor, "Governor_Diologue_Done_Button"), 1);
    EXPECT_NE(governor->IsHiddenInTree(), 0);
}

} // namespace
