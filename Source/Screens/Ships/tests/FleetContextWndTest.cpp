// The fleet side panel on its package over a small seeded galaxy: an own fleet's status, figures
// and member rows, taking members out (one of three keeps the fleet, the second-last disbands it),
// the Details button's two texts, and an alien fleet's disabled buttons and inert checkboxes.
#include "ShipScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Screens/Ships/FleetContextEntryWnd.h"
#include "Screens/Ships/FleetContextWnd.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/ObjectThumbnails.h"
#include "Window/CustomListBox.h"
#include "Window/PictureFrameWin.h"

namespace {

class FleetContextWndTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        hull = Component(kComponentHull, "Medium Hull", {});
        design = Design("Lancer", {hull, beam});
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(panel));
        panel->Show();
    }
    void TearDown() override {
        DropWindow(panel);
        ShipScreenTest::TearDown();
    }
    CFleet* FleetOf(int32_t owner, int32_t count) {
        CFleet* fleet = AddFleet(owner, 5, 5, 40 + owner, owner == 0 ? "First Wing" : "Raiders");
        for (int32_t i = 0; i < count; ++i) {
            classStarShip* ship = AddShip(owner, 5, 5, design, ("Member" + std::to_string(i)).c_str());
            ship->SetId(100 + owner * 10 + i);
            fleet->AddShip(ship);
        }
        return fleet;
    }
    CFleetContextEntryWnd* Row(int32_t index) const {
        CCustomListBox* list = panel->GetShipList();
        return list != nullptr ? dynamic_cast<CFleetContextEntryWnd*>(list->GetEntry(index)) : nullptr;
    }
    int32_t Rows() const { return panel->GetShipList() != nullptr ? panel->GetShipList()->GetEntryCount() : -1; }
    int32_t Untick(int32_t index) {
        CFleetContextEntryWnd* row = Row(index);
        if (row == nullptr) {
            return -1;
        }
        return row->OnEvent(nullptr, EventCode(wevent::ButtonClicked, row->GetObjId("Fleet_Context_Checkbox") & 0xFFFF),
                            0, 0);
    }
    static std::string Key(const char* key) { return GameString("FleetContextWnd", key); }

    CComponentDef* beam = nullptr;
    CComponentDef* hull = nullptr;
    classShipTypes* design = nullptr;
    std::unique_ptr<CFleetContextWnd> panel;
};

TEST_F(FleetContextWndTest, AnOwnFleetShowsItsStatusFiguresAndMembers) {
    CFleet* fleet = FleetOf(0, 3);
    panel->SetFleet(fleet);
    panel->Refresh();
    EXPECT_EQ(Text(*panel, "Fleet_Context_Title"), "First Wing");
    EXPECT_EQ(Text(*panel, "Fleet_Context_Ships_Title"), "(3)");
    EXPECT_EQ(Rows(), 3);
    ASSERT_NE(Row(0), nullptr);
    EXPECT_EQ(Row(0)->GetShip(), fleet->GetMembers()[0]);
    EXPECT_EQ(Row(0)->GetEntryData(), fleet->GetMembers()[0]->GetId());
    const StrengthBreakdown strength = ReadGroupStrength(*fleet, fleet->GetMembers());
    EXPECT_EQ(Text(*panel, "Fleet_Context_Beam_Value"), std::to_string(strength.attack[1].Total()));
    EXPECT_NE(Text(*panel, "Fleet_Context_Stats_Title").find(Key("NoDestination")), std::string::npos);
    EXPECT_EQ(Text(*panel, "Fleet_Context_Details_Button"), Key("Manage"));
    EXPECT_FALSE(Disabled(*panel, "Fleet_Context_Disband_Button"));
    EXPECT_FALSE(Disabled(*panel, "Fleet_Context_Assign_Button"));
    WriteShot(*panel, "FleetContextWnd.png");
    // A list activation turns the Details button's text.
    panel->OnEvent(nullptr, EventCode(0x8405, 0), 0, 0);
    EXPECT_EQ(Text(*panel, "Fleet_Context_Details_Button"), Key("Details"));
    ExpectCleanLog();
}

TEST_F(FleetContextWndTest, TakingOutOneOfThreeKeepsTheFleetAndTheSecondLastDisbandsIt) {
    CFleet* fleet = FleetOf(0, 3);
    panel->SetFleet(fleet);
    panel->Refresh();
    classStarShip* first = fleet->GetMembers()[0];
    ASSERT_EQ(Untick(0), 1);
    EXPECT_EQ(fleet->GetMembers().size(), 2u);
    EXPECT_EQ(std::find(fleet->GetMembers().begin(), fleet->GetMembers().end(), first), fleet->GetMembers().end());
    EXPECT_TRUE(panel->NeedsRebuild());
    panel->Refresh();
    EXPECT_EQ(Rows(), 2);
    ASSERT_EQ(Untick(0), 1);
    EXPECT_TRUE(fleet->GetMembers().empty());
    // An id that is no longer a ship is taken and does nothing.
    EXPECT_EQ(panel->OnEvent(nullptr, EventCode(kFleetMemberRemovedEvent, 0), 99999, 0), 1);
}

// A member that leaves the fleet by the game's own rules (a colony ship that settles a planet ends
// as a ship) is gone from the rows at the panel's next refresh, and the count with it.
TEST_F(FleetContextWndTest, AMemberThatLeftTheFleetToSettleIsNoLongerListed) {
    CFleet* fleet = FleetOf(0, 3);
    panel->SetFleet(fleet);
    panel->Refresh();
    ASSERT_EQ(Rows(), 3);
    classStarShip* settler = fleet->GetMembers()[1];
    settler->Destroy(1);
    ASSERT_EQ(fleet->GetMembers().size(), 2u);
    panel->Refresh();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(Text(*panel, "Fleet_Context_Ships_Title"), "(2)");
    for (int32_t i = 0; i < Rows(); ++i) {
        ASSERT_NE(Row(i), nullptr);
        EXPECT_NE(Row(i)->GetShip(), settler) << i;
        EXPECT_EQ(Row(i)->GetShip(), fleet->GetMembers()[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(FleetContextWndTest, AnAlienFleetHasNoOrdersAndItsCheckboxesDoNothing) {
    CFleet* fleet = FleetOf(1, 2);
    panel->SetFleet(fleet);
    panel->Refresh();
    EXPECT_TRUE(Disabled(*panel, "Fleet_Context_Disband_Button"));
    EXPECT_TRUE(Disabled(*panel, "Fleet_Context_Assign_Button"));
    EXPECT_EQ(Untick(0), 0);
    EXPECT_EQ(fleet->GetMembers().size(), 2u);
    // Disband is disabled: a player's click cannot reach it, and the fleet stays whole.
    EXPECT_NE(WhyNotClickable(*panel->GetField(panel->GetObjId("Fleet_Context_Disband_Button"))), "");
    EXPECT_EQ(fleet->GetMembers().size(), 2u);
    EXPECT_EQ(panel->ForgetFleet(fleet), 1);
    EXPECT_EQ(panel->GetFleet(), nullptr);
    EXPECT_EQ(panel->ForgetFleet(fleet), 0);
}

TEST_F(FleetContextWndTest, AClickOnTheNameOrRenameNamesAnyShownFleet) {
    for (int32_t owner : {0, 1}) {
        CFleet* fleet = FleetOf(owner, 2);
        panel->SetFleet(fleet);
        panel->Refresh();
        SCOPED_TRACE(owner);
        ExpectNamingPromptFrom(*panel, {"Fleet_Context_Title", "Fleet_Context_Rename_Button"});
    }
}

TEST_F(FleetContextWndTest, AFleetMarkedInABattleLetsMembersGoUnlessTheBattleIsShown) {
    CFleet* fleet = FleetOf(0, 3);
    fleet->pBattle = 1;
    panel->SetFleet(fleet);
    panel->Refresh();
    // A battle shown on the map holds the fleet as it is.
    g_bPreventMoveShip = 1;
    ASSERT_NE(Row(0), nullptr);
    EXPECT_TRUE(ClickControl(*Row(0), "Fleet_Context_Checkbox"));
    EXPECT_EQ(fleet->GetMembers().size(), 3u);
    // Without one the checkbox takes the ship out.
    g_bPreventMoveShip = 0;
    EXPECT_TRUE(ClickControl(*Row(0), "Fleet_Context_Checkbox"));
    EXPECT_EQ(fleet->GetMembers().size(), 2u);
    fleet->pBattle = 0;
}

TEST_F(FleetContextWndTest, AMemberRowShowsTheShipsThumbnailAndThePanelTakesTheOwnersColour) {
    CFleet* fleet = FleetOf(1, 2);
    galaxy->GetCivilization(1)->Race().interfaceColor = 0xFF8040C0u;
    panel->SetFleet(fleet);
    panel->Refresh();
    EXPECT_EQ(panel->GetTintColor(), 0xFF8040C0u);
    ASSERT_NE(Row(0), nullptr);
    auto* picture = dynamic_cast<PictureFrameWin*>(Row(0)->GetField(Row(0)->GetObjId("Fleet_Context_Entry_Overlay")));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImageName(), EnsureShipThumbnail(fleet->GetMembers()[0]));
    EXPECT_NE(picture->GetImageName().find("Thumbnails"), std::string::npos) << picture->GetImageName();
}

// A member row reads the ship's hit points left of its most: a whole ship shows both equal, a
// damaged one the damage taken off.
TEST_F(FleetContextWndTest, AMemberRowShowsTheHitPointsTheShipHasLeft) {
    CFleet* fleet = FleetOf(0, 2);
    classStarShip* damaged = fleet->GetMembers()[1];
    damaged->nDamage = 5;
    panel->SetFleet(fleet);
    panel->Refresh();
    ASSERT_EQ(Rows(), 2);
    const int32_t most = damaged->CalcMaxHitPoints();
    ASSERT_GT(most, 5);
    const std::string expected[] = {FormatText("%s %ld / %ld", Key("HP").c_str(), most, most),
                                    FormatText("%s %ld / %ld", Key("HP").c_str(), most - 5, most)};
    for (int32_t row = 0; row < 2; ++row) {
        ASSERT_NE(Row(row), nullptr);
        EXPECT_EQ(Text(*Row(row), "Fleet_Context_HP_Value"), expected[row]) << row;
    }
}

// The status text opens with the owner's shown name, not the race's internal one.
TEST_F(FleetContextWndTest, TheStatusOpensWithTheOwnersShownName) {
    galaxy->GetCivilization(0)->displayName = "Lumen Concord";
    galaxy->GetCivilization(0)->name = "Lumen";
    panel->SetFleet(FleetOf(0, 2));
    panel->Refresh();
    const std::string status = Text(*panel, "Fleet_Context_Stats_Title");
    EXPECT_EQ(status.substr(0, status.find('\n')), "Lumen Concord") << status;
}

} // namespace
