// The quick project dialog on its package: the construction queue with a choice moving an
// improvement to the front, the ship designs under the three filters with the entry for building
// nothing, Cancel putting back the design of the showing (also after a pending tint), Buy, and the
// chosen design's picture.
#include "PlanetScreensTestSupport.h"

#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/QuickProjectWnd.h"
#include "Platform/Gfx/Texture.h"
#include "Shell/ScreenCreation.h"
#include "Window/ListBoxWin.h"
#include "Window/PictureFrameWin.h"

namespace {

class QuickProjectTest : public PlanetScreenTest {
protected:
    void TearDown() override {
        RemoveScreen(dialog);
        PlanetScreenTest::TearDown();
    }
    CQuickProjectWnd& Dialog() { return EnsureScreen(dialog, "CQuickProjectWnd"); }
    classShipTypes* AddDesign(const char* name, int32_t id, int32_t userDefined) {
        return AddOwnDesign(name, id, userDefined, 100);
    }
    void Queue(classPlanet* planet, const char* record, SurfacePos tile) {
        IPlanetImprovement* made = nullptr;
        ASSERT_TRUE(galaxy->improvementDb->FindRecord(record)->CreateImprovement(&made));
        CoreRef<IPlanetImprovement> held = CoreRef<IPlanetImprovement>::Adopt(made);
        planet->GetSurface()->QueueImprovement(tile, made);
    }
    static std::vector<std::string> Items(ListBoxWin* list) {
        std::vector<std::string> texts;
        for (ListBoxItem* item = list->GetFirstItem(); item != nullptr; item = item->next) {
            texts.emplace_back(item->Text());
        }
        return texts;
    }
    // A player's click on the list's row of that value.
    static void Pick(CQuickProjectWnd& wnd, int32_t value) {
        ASSERT_NE(wnd.GetList(), nullptr);
        ASSERT_TRUE(ClickListRow(*wnd.GetList(), value));
    }
    std::unique_ptr<CQuickProjectWnd> dialog;
};

TEST_F(QuickProjectTest, ChoosingAQueuedImprovementMovesItToTheFront) {
    classPlanet* planet = AddColony(3);
    Queue(planet, "Farm", {2, 2});
    Queue(planet, "Factory", {3, 3});
    Queue(planet, "ResearchLab", {4, 4});
    CQuickProjectWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.SetMode(CQuickProjectWnd::kModeImprovements);
    wnd.Show();
    EXPECT_FALSE(log.Contains("Cannot find OBJID"));
    EXPECT_FALSE(log.Contains("String Not Found"));
    EXPECT_EQ(Items(wnd.GetList()), (std::vector<std::string>{"Farmstead", "Factory", "Laboratory"}));
    EXPECT_EQ(std::string(wnd.GetList()->GetFirstSelectedText()), "Farmstead") << "the current construction";
    WriteShot(wnd, "QuickProjectWnd.png");
    // The front one again changes nothing; the third moves to the front and the list follows.
    Pick(wnd, 0);
    EXPECT_EQ(Items(wnd.GetList()).front(), "Farmstead");
    Pick(wnd, 2);
    std::vector<IPlanetImprovement*> queue;
    planet->GetSurface()->GetQueue(queue);
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0]->GetDisplayName(), "Laboratory");
    EXPECT_EQ(Items(wnd.GetList()), (std::vector<std::string>{"Laboratory", "Farmstead", "Factory"}));
    // Buy offers the construction at the front.
    CPurchaseWnd& buy = Purchase();
    Click(wnd, wnd.Id("QuickProject_Buy_Button"));
    EXPECT_EQ(buy.GetImprovement(), queue[0]);
    EXPECT_EQ(buy.IsPopupWindow(), 1) << "the dialog raises the purchase dialog";
    buy.Cancel();
    Click(wnd, wnd.Id("QuickProject_Build_Button"));
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
}

TEST_F(QuickProjectTest, ShipsAreFilteredAndCancelPutsTheDesignBackAfterAPendingTint) {
    classPlanet* planet = AddColony(3);
    classColony* colony = planet->GetColony();
    colony->hasStarport = 1;
    GiveShipStyle("Quick Style", "QP");
    AddDesign("Scout", 1, 0);
    AddDesign("Frigate", 2, 1);
    AddDesign("Cruiser", 3, 0);
    ASSERT_EQ(colony->BuildShipByName("Cruiser", 0), 1);
    CQuickProjectWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.SetMode(CQuickProjectWnd::kModeShips);
    // A new game's tint is still pending when the dialog is shown: the design is remembered anyway.
    wnd.SetTintPending(1);
    wnd.Show();
    EXPECT_EQ(wnd.GetRememberedDesign(), 3);
    EXPECT_EQ(Items(wnd.GetList()),
              (std::vector<std::string>{GameString("QuickProjectWnd", "BuildNothing"), "Cruiser", "Frigate", "Scout"}));
    EXPECT_EQ(std::string(wnd.GetList()->GetFirstSelectedText()), "Cruiser");
    WriteShot(wnd, "QuickProjectWnd_Ships.png");
    // A choice is the colony's build at once.
    Pick(wnd, 1);
    EXPECT_EQ(std::string(colony->shipDesignName), "Scout");
    Pick(wnd, -1);
    EXPECT_EQ(std::string(colony->shipDesignName), "") << "building nothing";
    // Filters: the stock designs, then the player's own; the choice is the galaxy's build list tab.
    Click(wnd, wnd.Id("QuickProject_Button_Filter_2"));
    EXPECT_EQ(galaxy->buildListTab, 1);
    EXPECT_EQ(Items(wnd.GetList()),
              (std::vector<std::string>{GameString("QuickProjectWnd", "BuildNothing"), "Cruiser", "Scout"}));
    Click(wnd, wnd.Id("QuickProject_Button_Filter_3"));
    EXPECT_EQ(Items(wnd.GetList()),
              (std::vector<std::string>{GameString("QuickProjectWnd", "BuildNothing"), "Frigate"}));
    Pick(wnd, 2);
    EXPECT_EQ(std::string(colony->shipDesignName), "Frigate");
    // Cancel puts back the design of the showing.
    Click(wnd, wnd.Id("QuickProject_Cancel_Button"));
    EXPECT_EQ(std::string(colony->shipDesignName), "Cruiser");
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
    // Buy is dimmed once the colony has bought its ship this turn.
    colony->shipPurchased = 1;
    wnd.Show();
    EXPECT_NE(wnd.GetField(wnd.Id("QuickProject_Buy_Button"))->IsDisabled(), 0);
}

TEST_F(QuickProjectTest, AChoiceRefreshesTheManagersRowAndDoneTheColonyScreensOnlyForTheSelectedPlanet) {
    classPlanet* planet = AddColony(3);
    planet->GetColony()->hasStarport = 1;
    GiveShipStyle("Quick Style", "QP");
    AddDesign("Scout", 1, 0);
    CQuickProjectWnd& wnd = Dialog();
    RecordingCivManagerLink link;
    InstallCivManagerLink(&link);
    for (const bool selected : {false, true}) {
        galaxy->selectedObjectA = selected ? planet : nullptr;
        link.calls.clear();
        const size_t refreshes = hooks.CallsNamed("RefreshVisiblePlanetScreens").size();
        wnd.SetPlanet(planet);
        wnd.SetMode(CQuickProjectWnd::kModeShips);
        wnd.Show();
        link.calls.clear();
        Pick(wnd, 1);
        EXPECT_EQ(link.calls, std::vector<std::string>{"row 3"}) << "the manager's row shows the new build";
        ASSERT_TRUE(ClickControl(wnd, "QuickProject_Build_Button"));
        EXPECT_EQ(link.calls, (std::vector<std::string>{"row 3", "row 3"}));
        EXPECT_EQ(hooks.CallsNamed("RefreshVisiblePlanetScreens").size(), refreshes + (selected ? 1u : 0u))
            << "selected " << selected;
    }
    galaxy->selectedObjectA = nullptr;
    InstallCivManagerLink(nullptr);
}

TEST_F(QuickProjectTest, TheChosenDesignIsDrawnOnceIntoTheDialogsOwnPicture) {
    classPlanet* planet = AddColony(3);
    planet->GetColony()->hasStarport = 1;
    GiveShipStyle("Quick Style", "QP");
    classShipTypes* scout = AddDesign("Scout", 1, 0);
    classShipTypes* cruiser = AddDesign("Cruiser", 3, 0);
    ASSERT_EQ(planet->GetColony()->BuildShipByName("Cruiser", 0), 1);
    CQuickProjectWnd& wnd = Dialog();
    wnd.SetPlanet(planet);
    wnd.SetMode(CQuickProjectWnd::kModeShips);
    wnd.Show();
    const auto picture = [&] {
        auto* frame = dynamic_cast<PictureFrameWin*>(wnd.GetField(wnd.Id("QuickProject_Picture")));
        return frame != nullptr ? frame->GetImageName() : std::string("(no frame)");
    };
    ASSERT_NE(wnd.GetIconTexture(), nullptr);
    EXPECT_EQ(wnd.GetIconTexture()->Width(), 128u);
    EXPECT_EQ(wnd.GetDrawnDesign(), cruiser);
    EXPECT_EQ(picture(), "QuickProjectWnd_HighResIcon");
    gfx::Texture* texture = wnd.GetIconTexture();
    Pick(wnd, 1);
    EXPECT_EQ(wnd.GetDrawnDesign(), scout);
    EXPECT_EQ(wnd.GetIconTexture(), texture) << "one texture, drawn again";
    // Building nothing shows no picture; the next design is drawn again.
    Pick(wnd, -1);
    EXPECT_EQ(wnd.GetDrawnDesign(), nullptr);
    EXPECT_EQ(picture(), "");
    Pick(wnd, 1);
    EXPECT_EQ(picture(), "QuickProjectWnd_HighResIcon");
    // A lost device takes the texture; the reset draws the shown design into a new one.
    wnd.OnLostDevice();
    EXPECT_EQ(wnd.GetIconTexture(), nullptr);
    EXPECT_EQ(wnd.GetDrawnDesign(), nullptr);
    wnd.OnResetDevice();
    EXPECT_NE(wnd.GetIconTexture(), nullptr);
    EXPECT_EQ(picture(), "QuickProjectWnd_HighResIcon");
}

} // namespace
