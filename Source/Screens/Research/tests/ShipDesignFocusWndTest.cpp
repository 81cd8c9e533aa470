// The design focus panel over a seeded game: the civilization's values on showing, a slider moved
// through its own notification balancing its group, locks, Done and Cancel.
#include "ResearchTestSupport.h"

#include "Civs/ShipDesignFocus.h"
#include "Screens/Research/ShipDesignFocusWnd.h"

#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/TestSupport/ScreenInput.h"

namespace {

class ShipDesignFocusWndTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(panel));
    }
    void TearDown() override {
        DropWindow(panel);
        ResearchScreenTest::TearDown();
    }
    // The slider moved as a drag reports it: its value set and its change sent to its owner.
    void MoveSlider(size_t index, int32_t value) {
        SliderWin* slider = panel->Slider(index);
        ASSERT_NE(slider, nullptr);
        slider->Notify(slider->GetId(), wchange::Released, notifyflag::SetValue, value);
    }
    // A player's click on the control, through the input path at its place on the screen.
    void Click(const char* control) { ClickControl(*panel, control); }
    std::string ValueText(const char* control) const { return panel->GetFieldText(panel->GetObjId(control)); }

    std::unique_ptr<CShipDesignFocusWnd> panel;
};

using Six = std::array<int32_t, 6>;

TEST_F(ShipDesignFocusWndTest, ShowingTakesTheCivilizationsValuesWithBeamAndShieldForEmptyGroups) {
    ShipDesignFocus focus;
    focus.weapons = {0, 0, 0};
    focus.defences = {20, 30, 50};
    SetShipDesignFocus(*civ, focus);
    panel->SetPopup(1);
    panel->Show();
    EXPECT_EQ(panel->WorkingValues(), (Six{100, 0, 0, 20, 30, 50}));
    EXPECT_EQ(civ->planningTriples[2][0], 100u) << "an empty weapon group is written back with beam at 100";
    EXPECT_EQ(panel->Slider(5)->GetValue(), 50);
    EXPECT_EQ(ValueText("Focus_MassDriver_Value2"), "50 %");
    ExpectCleanLog();
    WriteShot(*panel, "ShipDesignFocusWnd.png");
}

TEST_F(ShipDesignFocusWndTest, MovingASliderBalancesItsGroupAndDoneStoresIt) {
    ShipDesignFocus focus;
    focus.weapons = {70, 30, 0};
    SetShipDesignFocus(*civ, focus);
    panel->Show();
    // Mass driver pushed to 20 with beam 70 and missile 30: 58, 25, 17.
    MoveSlider(2, 20);
    EXPECT_EQ(panel->WorkingValues(), (Six{58, 25, 17, 100, 0, 0}));
    EXPECT_EQ(ValueText("Focus_Beam_Value"), "58 %");
    EXPECT_EQ(civ->planningTriples[2][0], 70u) << "nothing stored before Done";
    Click("Ship_Focus_Done_Button");
    EXPECT_EQ(GetShipDesignFocus(*civ).weapons, (std::array<int32_t, 3>{58, 25, 17}));
    EXPECT_NE(panel->IsHiddenInTree(), 0);
}

TEST_F(ShipDesignFocusWndTest, ALockHoldsItsValueAndDisablesItsSliderAndCancelDiscards) {
    ShipDesignFocus focus;
    focus.defences = {50, 30, 20};
    SetShipDesignFocus(*civ, focus);
    panel->Show();
    Click("Focus_Missile_Lock2");
    EXPECT_NE(panel->Lock(4)->GetFlags() & buttonflag::Checked, 0u);
    EXPECT_NE(panel->Slider(4)->IsDisabled(), 0) << "a locked share cannot be dragged";
    // Shield pushed to 90: point defence keeps its 30 and armor takes what is left, never below 0.
    MoveSlider(3, 90);
    const Six values = panel->WorkingValues();
    EXPECT_EQ(values[4], 30);
    EXPECT_EQ(values[3] + values[4] + values[5], 100);
    EXPECT_GE(values[5], 0);
    Click("Focus_Missile_Lock2");
    EXPECT_EQ(panel->Lock(4)->GetFlags() & buttonflag::Checked, 0u);
    EXPECT_EQ(panel->Slider(4)->IsDisabled(), 0);
    Click("Ship_Focus_Cancel_Button");
    EXPECT_EQ(panel->WorkingValues(), (Six{100, 0, 0, 50, 30, 20})) << "Cancel reloads the civilization's values";
    EXPECT_EQ(GetShipDesignFocus(*civ).defences, (std::array<int32_t, 3>{50, 30, 20}));
}

} // namespace
