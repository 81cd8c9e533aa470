// What a truck or a constructor stands on is found by the screens that act on it: the ship panel's
// build button asks which mining base to build on the asteroid field under a truck and offers the resource under a
// constructor, the mining base page of a building truck shows its field, and the starbase screen
// of a constructor standing on a resource offers the mining starbase. Clicks go through the window
// library's input path at the button's place on screen.
#include "ShipScreensTestSupport.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Screens/Ships/MiningBaseContextWnd.h"
#include "Screens/Ships/ShipContextWnd.h"
#include "Screens/Ships/ShipScreens.h"
#include "Screens/Ships/StarbaseWnd.h"
#include "Shell/ContextPages.h"
#include "Window/CustomListBox.h"
#include "Window/TestSupport/ScreenInput.h"

#include <memory>

namespace {

class ConstructorTileTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShipScreenTest::SetUp());
        g_currentPlayer = 0;
        galaxy->GetCivilization(0)->treasury = 5000;
        hull = Component(kComponentHull, "Small Hull", {});
        builder = Design("Builder", {hull});
        // A planet of the player's near the field: a truck mines only for a colony it can supply.
        AddPlanet(0, 0, 2, 2, "Haven");
        field = AddAsteroidField(0, 5, 5, "Rubble");
        resource = std::make_unique<classResource>();
        resource->SetId(0);
        resource->SetName("Ore Vein");
        resource->SetSectorMapper(mapper);
        resource->SetPosition(TileCentre(8, 3));
        resource->SetActive(1);
        resource->UpdateSector();
    }
    void TearDown() override {
        resource.reset();
        ShipScreenTest::TearDown();
    }

    classStarShip* Truck(int32_t column, int32_t row) {
        classStarShip* truck = AddShip(0, column, row, builder, "Hauler");
        truck->nAbilities |= kShipAbilitySpaceTruck;
        return truck;
    }
    classStarShip* Constructor(int32_t column, int32_t row) {
        classStarShip* ship = AddShip(0, column, row, builder, "Mason");
        ship->nAbilities |= kShipAbilityConstruct;
        ship->nMovesLeft = ship->nTotalMoves = 3;
        return ship;
    }

    CComponentDef* hull = nullptr;
    classShipTypes* builder = nullptr;
    CAsteroidField* field = nullptr;
    std::unique_ptr<classResource> resource;
};

TEST_F(ConstructorTileTest, TheShipPanelsBuildButtonActsOnWhatTheShipStandsOn) {
    auto panel = std::make_unique<CShipContextWnd>(GetDesktopWindow());
    ASSERT_EQ(panel->CreateSprite(device.Get()), gfx::kOk);
    panel->Show();
    {
        SCOPED_TRACE("a truck on an asteroid field");
        classStarShip* truck = Truck(5, 5);
        panel->SetShip(truck);
        ASSERT_TRUE(ClickControl(*panel, "ShipContext_Construct"));
        EXPECT_EQ(truck->bAutoImprove, 0) << "the truck builds on the field rather than flipping its automation";
        // The player is asked which kind of base to build (the mining base dialog, kind 46).
        PopupManager* popups = Shell().popups.get();
        ASSERT_EQ(popups->Count(), 1u);
        EXPECT_EQ(popups->KindAt(0), kPopupMiningBase);
        EXPECT_EQ(popups->RequestAt(0).Ship, truck);
        EXPECT_EQ(popups->RequestAt(0).Object, field);
        popups->Clear(0);
    }
    {
        SCOPED_TRACE("a constructor on a resource");
        classStarShip* mason = Constructor(8, 3);
        panel->SetShip(mason);
        ASSERT_TRUE(ClickControl(*panel, "ShipContext_Construct"));
        // The player is asked whether to harvest the resource, not shown the starbase kinds.
        PopupManager* popups = Shell().popups.get();
        ASSERT_EQ(popups->Count(), 1u);
        const CMessageData* question = popups->RequestAt(0).Message;
        ASSERT_NE(question, nullptr) << "a question, not the starbase screen";
        EXPECT_EQ(question->yesNo, 1);
    }
    GetDesktopWindow()->RemoveChild(panel.get());
}

// A survey ship's Construct button switches its automatic survey; a ship that neither builds nor
// surveys does nothing with it.
TEST_F(ConstructorTileTest, TheShipPanelsBuildButtonSwitchesASurveyShipsAutomaticSurvey) {
    auto panel = std::make_unique<CShipContextWnd>(GetDesktopWindow());
    ASSERT_EQ(panel->CreateSprite(device.Get()), gfx::kOk);
    panel->Show();
    classStarShip* surveyor = AddShip(0, 9, 9, builder, "Pathfinder");
    surveyor->nAbilities |= kShipAbilitySurvey;
    panel->SetShip(surveyor);
    const auto label = [&] { return Text(*panel, "ShipContext_Construct"); };
    EXPECT_EQ(label(), GameString("ShipContextWnd", "AutoImprove"));
    ASSERT_TRUE(ClickControl(*panel, "ShipContext_Construct"));
    EXPECT_NE(surveyor->bAutoSurvey, 0);
    EXPECT_EQ(label(), GameString("ShipContextWnd", "StopAutoImprove"));
    ASSERT_TRUE(ClickControl(*panel, "ShipContext_Construct"));
    EXPECT_EQ(surveyor->bAutoSurvey, 0);
    EXPECT_FALSE(surveyor->HasOrders());
    EXPECT_EQ(label(), GameString("ShipContextWnd", "AutoImprove"));
    // Nothing of a constructor's: no starbase screen (popup kinds 8 and 9) and no question.
    for (size_t i = 0; i < Shell().popups->Count(); ++i) {
        const CMessageData* m = Shell().popups->RequestAt(i).Message;
        EXPECT_TRUE(Shell().popups->KindAt(i) != 8 && Shell().popups->KindAt(i) != 9 && (m == nullptr || m->yesNo == 0))
            << "popup " << Shell().popups->KindAt(i) << ": " << (m != nullptr ? m->text : "");
    }
    GetDesktopWindow()->RemoveChild(panel.get());
}

TEST_F(ConstructorTileTest, TheMiningBasePageOfABuildingTruckShowsItsField) {
    ResetContextPages();
    RegisterShipScreens();
    auto* host = new classEditFieldWin(GetDesktopWindow());
    classStarShip* truck = Truck(5, 5);
    ShowContextPageObject(host, 6, truck);
    auto* page = dynamic_cast<CMiningBaseContextWnd*>(FindContextPage(host, 6));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFieldText(page->GetObjId("Miningbase_Name_Title")), "Rubble");
    GetDesktopWindow()->RemoveChild(host);
    delete host;
    ResetContextPages();
}

TEST_F(ConstructorTileTest, TheStarbaseScreenOfAConstructorOnAResourceOffersTheMiningStarbase) {
    auto screen = std::make_unique<CStarbaseWnd>(GetDesktopWindow());
    ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
    classStarShip* mason = Constructor(8, 3);
    screen->SetConstructorAndStarbase(mason, nullptr);
    screen->Show();
    CCustomListBox* list = screen->GetChoiceList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), 1);
    EXPECT_EQ(list->GetEntry(0)->GetEntryData(), kStarbaseMining);
    GetDesktopWindow()->RemoveChild(screen.get());
}

} // namespace
