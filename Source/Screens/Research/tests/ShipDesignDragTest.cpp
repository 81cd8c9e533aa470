// The ship design screen through the mouse: a part dragged from the list onto a hardpoint's marker,
// a placed part dragged to another, drags that end off the view; the lists of each tab for the base
// style and for another, with only what the player has researched; the filter each tab keeps; the
// overwrite questions; the favourites of the last run on the first game's entries.
#include "LogCapture.h"
#include "ResearchTestSupport.h"

#include "Civs/GameView.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Rendra/Camera.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignFiles.h"
#include "Screens/Research/ShipDesignPrompts.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"

#include "Platform/Os/Paths.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Window/CustomListBox.h"
#include "Window/PushButtonWin.h"
#include "Window/TestSupport/ScreenInput.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ShipDesignDragTest : public ResearchScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ResearchScreenTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(screen));
        screen->Show();
        ASSERT_NE(screen->GetComponentList(), nullptr);
        ASSERT_NE(screen->GetView(), nullptr);
    }
    void TearDown() override {
        DropWindow(screen);
        ClearShipDesignEntryCache();
        ResearchScreenTest::TearDown();
    }
    void Click(const char* control) { ASSERT_TRUE(ClickControl(*screen, control)); }
    // The shown entries of the list whose component the test takes.
    std::vector<CComponentEntryWnd*> Shown(const std::function<bool(const CComponentDef&)>& takes = {}) const {
        std::vector<CComponentEntryWnd*> shown;
        for (CCustomListBoxEntry* e : screen->GetComponentList()->ShownEntries()) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(e);
            if (entry != nullptr && entry->GetComponent() != nullptr && (!takes || takes(*entry->GetComponent()))) {
                shown.push_back(entry);
            }
        }
        return shown;
    }
    // The entry scrolled into the list's view, and its centre on the screen.
    ScreenPoint ShowEntry(CComponentEntryWnd& entry) {
        screen->GetComponentList()->ScrollToEntry(&entry);
        EXPECT_EQ(WhyNotClickable(entry), "");
        return CentreOf(entry);
    }
    // The smallest hull chosen with a click; answers whether the view shows it.
    bool ChooseSmallestHull() {
        ClickControl(*screen, "SDesign_Hull_Button");
        CComponentEntryWnd* hull = nullptr;
        for (CComponentEntryWnd* entry : Shown([](const CComponentDef& c) { return c.GetClass() == 6; })) {
            if (hull == nullptr || entry->GetComponent()->GetSize() < hull->GetComponent()->GetSize()) {
                hull = entry;
            }
        }
        if (hull == nullptr) {
            return false;
        }
        ShowEntry(*hull);
        return ClickWindow(*hull) && screen->GetView()->GetShip() != nullptr;
    }
    // Where the view shows a free hardpoint of the letter (the last in its order), and its name.
    std::string MarkerPoint(char letter, ScreenPoint& at) const {
        const std::vector<std::string> free = screen->GetView()->FreeHardpoints(letter);
        if (free.empty()) {
            return {};
        }
        float x = 0.0f;
        float y = 0.0f;
        if (!screen->GetView()->HardpointScreenPoint(free.back(), x, y)) {
            return {};
        }
        at = {static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f)};
        return free.back();
    }
    // The hardpoints that carry a part.
    std::vector<std::string> Attached() const {
        std::vector<std::string> names;
        for (const HardpointState& part : screen->GetView()->ListAttachedParts()) {
            names.push_back(part.hardpoint);
        }
        return names;
    }

    std::unique_ptr<CShipDesignScreen> screen;
};

TEST_F(ShipDesignDragTest, APartDraggedFromTheListLandsOnTheMarkerUnderTheDrop) {
    ASSERT_TRUE(ChooseSmallestHull());
    Click("SDesign_Weapons_Button");
    const std::vector<CComponentEntryWnd*> weapons = Shown();
    ASSERT_FALSE(weapons.empty()) << "the player has a weapon to place";
    CComponentEntryWnd* weapon = weapons.front();
    ScreenPoint marker;
    const std::string target = MarkerPoint('W', marker);
    ASSERT_FALSE(target.empty()) << "the hull shows a weapon hardpoint";
    const ScreenPoint from = ShowEntry(*weapon);

    DragTo(from.x, from.y, marker.x, marker.y);
    ASSERT_EQ(screen->GetDesign()->GetComponents().size(), 2u) << "the drop placed nothing";
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, target);
    EXPECT_EQ(screen->GetPlacedParts().back().entry, weapon);
    EXPECT_EQ(Attached(), std::vector<std::string>{target});
    EXPECT_TRUE(screen->IsModified());
    WriteShot(*screen, "ShipDesignDragged.png");

    // Dropped away from the view (back on the list, no click there), a part is let go: nothing
    // placed, nothing chosen.
    const ScreenPoint again = ShowEntry(*weapon);
    const WindowRect list = screen->GetComponentList()->GetScreenRect();
    const int32_t down = again.y + 30 < list.bottom ? 30 : -30;
    DragTo(again.x, again.y, again.x - 30, again.y + down);
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_EQ(screen->GetView()->GetSelection(), nullptr);
    EXPECT_EQ(screen->GetCurrentEntry(), nullptr);
    ExpectCleanLog();
}

TEST_F(ShipDesignDragTest, APlacedPartDraggedOffItsHardpointGoesToTheMarkerItIsDroppedOn) {
    ASSERT_TRUE(ChooseSmallestHull());
    const std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    ASSERT_GE(free.size(), 2u) << "the smallest hull has two weapon hardpoints";
    Click("SDesign_Weapons_Button");
    ASSERT_FALSE(Shown().empty());
    ASSERT_TRUE(ClickWindow(*Shown().front()));
    Click("SDesign_Button_Place");
    ASSERT_EQ(Attached(), std::vector<std::string>{free.front()});
    // The part is drawn alone somewhere near its hardpoint: the press there takes it.
    float hx = 0.0f;
    float hy = 0.0f;
    ASSERT_TRUE(screen->GetView()->HardpointScreenPoint(free.front(), hx, hy));
    ScreenPoint press{-1, -1};
    for (int32_t reach = 0; reach <= 80 && press.x < 0; reach += 2) {
        for (int32_t dy = -reach; dy <= reach && press.x < 0; dy += 2) {
            for (int32_t dx = -reach; dx <= reach && press.x < 0; dx += 2) {
                const auto px = static_cast<int32_t>(hx) + dx;
                const auto py = static_cast<int32_t>(hy) + dy;
                if (screen->GetView()->PickAttachedPart(static_cast<float>(px), static_cast<float>(py)) ==
                    free.front()) {
                    press = {px, py};
                }
            }
        }
    }
    ASSERT_GE(press.x, 0) << "the placed part is drawn in the view";
    ICamera* camera = screen->GetView()->GetCamera();
    ASSERT_NE(camera, nullptr);
    const float beforeX = camera->GetTargetX();
    const float beforeY = camera->GetTargetY();

    // Pressed on the part and moved: it is off its hardpoint and follows the pointer.
    {
        HeldMouse hand(press.x, press.y);
        hand.MoveTo(press.x + 8, press.y + 8);
        EXPECT_TRUE(Attached().empty()) << "the drag did not pick the part up";
        EXPECT_TRUE(screen->GetView()->IsDragging());
        EXPECT_NE(screen->GetView()->GetSelection(), nullptr) << "the part does not follow the pointer";
        EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 1u);
        // The ship is centred again without the part: the marker is looked for where it is now.
        ScreenPoint marker;
        const std::string target = MarkerPoint('W', marker);
        ASSERT_EQ(target, free.back());
        hand.MoveTo((press.x + marker.x) / 2, (press.y + marker.y) / 2);
        hand.MoveTo(marker.x, marker.y);
        EXPECT_EQ(screen->GetView()->GetSelectionHardpoint(), target);
        WriteShot(*screen, "ShipDesignCarried.png");
        hand.ReleaseAt(marker.x, marker.y);
    }
    EXPECT_EQ(Attached(), std::vector<std::string>{free.back()}) << "the part is on the marker it was dropped on";
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, free.back());
    EXPECT_FALSE(screen->GetView()->IsDragging());
    EXPECT_EQ(GetCaptureWindow(), nullptr);
    // The drag carried the part; it did not move the camera.
    EXPECT_EQ(camera->GetTargetX(), beforeX);
    EXPECT_EQ(camera->GetTargetY(), beforeY);

    // A drag that starts away from every part carries nothing and places nothing.
    const WindowRect view = screen->GetView()->GetScreenRect();
    DragTo(view.left + 10, view.bottom - 10, view.left + 60, view.bottom - 40);
    EXPECT_EQ(Attached(), std::vector<std::string>{free.back()});
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_EQ(GetCaptureWindow(), nullptr);
}

// A weapon chosen in the list floats under the pointer over the view; over a marker that takes
// other parts it is not drawn on that marker, and a click there places nothing and leaves it in the
// player's hand, so it neither snaps to nor vanishes into a hardpoint it cannot go to. On a
// weapon's marker it snaps and a click places it.
TEST_F(ShipDesignDragTest, AWeaponHeldOverAMarkerOfAnotherKindIsNotSnappedThereNorLost) {
    ASSERT_TRUE(ChooseSmallestHull());
    Click("SDesign_Weapons_Button");
    ASSERT_FALSE(Shown().empty());
    CComponentEntryWnd* weapon = Shown().front();
    ShowEntry(*weapon);
    ASSERT_TRUE(ClickWindow(*weapon));
    ASSERT_NE(screen->GetView()->GetSelection(), nullptr) << "the chosen weapon does not float over the view";
    // A marker for parts that are not weapons, where the pointer reaches it.
    ScreenPoint other{-1, -1};
    std::string wrong;
    for (const std::string& name : screen->GetView()->FreeHardpoints('P')) {
        float mx = 0.0f;
        float my = 0.0f;
        if (!wrong.empty() || !screen->GetView()->HardpointScreenPoint(name, mx, my)) {
            continue;
        }
        for (int32_t dy = -6; dy <= 6 && wrong.empty(); dy += 2) {
            for (int32_t dx = -6; dx <= 6 && wrong.empty(); dx += 2) {
                const float px = mx + static_cast<float>(dx);
                const float py = my + static_cast<float>(dy);
                if (screen->GetView()->PickMarker(px, py) == name) {
                    wrong = name;
                    other = {static_cast<int32_t>(px), static_cast<int32_t>(py)};
                }
            }
        }
    }
    ASSERT_FALSE(wrong.empty()) << "the hull shows no marker a pointer reaches for parts that are not weapons";
    MoveMouseTo(other.x, other.y);
    ASSERT_NE(screen->GetView()->GetSelection(), nullptr);
    EXPECT_EQ(screen->GetView()->GetSelectionHardpoint(), "") << "the weapon is drawn snapped on " << wrong;
    WriteShot(*screen, "ShipDesignWrongMarker.png");
    ClickAt(other.x, other.y);
    EXPECT_TRUE(Attached().empty()) << "the weapon went onto a marker of another kind";
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 1u);
    EXPECT_NE(screen->GetView()->GetSelection(), nullptr) << "the weapon vanished from the player's hand";
    EXPECT_EQ(screen->GetCurrentEntry(), weapon);
    // On a weapon's marker it snaps, and the click places it there.
    ScreenPoint fits;
    const std::string right = MarkerPoint('W', fits);
    ASSERT_FALSE(right.empty());
    MoveMouseTo(fits.x, fits.y);
    EXPECT_EQ(screen->GetView()->GetSelectionHardpoint(), right);
    ClickAt(fits.x, fits.y);
    EXPECT_EQ(Attached(), std::vector<std::string>{right});
}

// The parts strip under the view: a right click on a placed part's slot takes the part off, and so
// does its slot clicked and then Remove.
TEST_F(ShipDesignDragTest, APartIsTakenOffFromThePartsStripByARightClickOrByRemove) {
    ASSERT_TRUE(ChooseSmallestHull());
    Click("SDesign_Weapons_Button");
    ASSERT_FALSE(Shown().empty());
    CCustomListBox* strip = screen->GetSlotsGrid();
    ASSERT_NE(strip, nullptr);
    for (const bool rightClick : {true, false}) {
        SCOPED_TRACE(rightClick ? "a right click" : "a click, then Remove");
        ASSERT_TRUE(ClickWindow(*Shown().front()));
        Click("SDesign_Button_Place");
        ASSERT_EQ(Attached().size(), 1u);
        ASSERT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
        // The hull's slot first, then the weapon's.
        CCustomListBoxEntry* slot = nullptr;
        for (CCustomListBoxEntry* shown : strip->ShownEntries()) {
            if (shown->GetEntryData() == 1) {
                slot = shown;
            }
        }
        ASSERT_NE(slot, nullptr) << "the strip shows no slot for the weapon";
        ASSERT_EQ(WhyNotClickable(*slot), "");
        if (rightClick) {
            ASSERT_TRUE(RightClickWindow(*slot));
        } else {
            ASSERT_TRUE(ClickWindow(*slot));
            Click("SDesign_Button_Remove");
        }
        EXPECT_TRUE(Attached().empty()) << "the weapon is still on the hull";
        EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 1u);
        EXPECT_EQ(screen->GetPlacedParts().size(), 1u) << "the strip keeps the weapon";
    }
    ExpectCleanLog();
}

// The first shipped race designs in the base style "S0"; a race of another style finds the base
// style's parts after its own. Every tab offers parts to both.
TEST_F(ShipDesignDragTest, EveryStyleFindsPartsInEveryTab) {
    classGalaxy& galaxy = game->Galaxy();
    ASSERT_GT(galaxy.shipStyles.size(), 1u);
    const struct {
        const char* tab;
        int32_t firstClass;
    } tabs[] = {{"SDesign_Hull_Button", 6},
                {"SDesign_Weapons_Button", 1},
                {"SDesign_Defense_Button", 2},
                {"SDesign_Propulsion_Button", 3},
                {"SDesign_Modules_Button", -1}};
    for (CShipStyle* style : {galaxy.shipStyles[0], galaxy.shipStyles[1]}) {
        SCOPED_TRACE(style->GetIndex());
        civ->SetShipStyle(style);
        screen->ClearLists();
        ClearShipDesignEntryCache();
        screen->Show();
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.tab);
            Click(tab.tab);
            const std::vector<CComponentEntryWnd*> shown = Shown();
            EXPECT_FALSE(shown.empty()) << "the tab offers nothing";
            for (CComponentEntryWnd* entry : shown) {
                EXPECT_TRUE(tab.firstClass < 0 || entry->GetComponentClass() == tab.firstClass);
                EXPECT_NE(ResourceManagerFileExists((std::string("./gfx/models/") + entry->GetModelFileName()).c_str()),
                          0)
                    << entry->GetModelFileName();
            }
        }
        if (style->GetIndex() == 0) {
            WriteShot(*screen, "ShipDesignStyleZeroModules.png");
        }
    }
}

TEST_F(ShipDesignDragTest, OnlyWhatThePlayerHasResearchedIsOffered) {
    const int32_t invasion = civ->FindTreeTechId("Planetary Invasion");
    ASSERT_GE(invasion, 0);
    ASSERT_FALSE(civ->HasTech(invasion)) << "the player starts without troops";
    auto troops = [](const CComponentDef& c) { return std::string(c.GetName()) == "TroopsModule"; };
    auto unresearched = [this](const CComponentDef& c) { return !civ->MeetsTechRequirements(&c); };
    for (const char* tab : {"SDesign_Hull_Button", "SDesign_Weapons_Button", "SDesign_Defense_Button",
                            "SDesign_Propulsion_Button", "SDesign_Modules_Button"}) {
        SCOPED_TRACE(tab);
        Click(tab);
        for (CComponentEntryWnd* entry : Shown(unresearched)) {
            ADD_FAILURE() << entry->GetComponent()->GetName() << " is offered before it is researched";
        }
    }
    EXPECT_TRUE(Shown(troops).empty());

    // Learned, the troop bay is offered at the next showing of the tab.
    civ->CompleteResearchOnTech(invasion, false, false, false);
    Click("SDesign_Weapons_Button");
    Click("SDesign_Modules_Button");
    EXPECT_EQ(Shown(troops).size(), 1u) << "the troop bay is not offered once it is researched";
    WriteShot(*screen, "ShipDesignTroopBay.png");
}

// Each tab keeps the filter the player left latched in it; pressing the active tab again clears it.
TEST_F(ShipDesignDragTest, EachTabKeepsTheFilterLeftLatchedInIt) {
    // Structures of the player's style and of the base style: the Extras tab shows two categories.
    for (const char* name : {"DragTestSpire", "DragTestRing"}) {
        CComponentDef structure;
        structure.SetString("Name", name);
        structure.SetString("DisplayName", name);
        structure.SetInt("ComponentClass", 9);
        structure.SetString("Model", "Hull_Small");
        structure.SetInt("Size", 1);
        structure.CacheValues();
        RegisterComponentDef(structure);
    }
    Click("SDesign_Bling_Button");
    CCustomListBox* list = screen->GetComponentList();
    const int32_t all = list->GetEntryCount();
    ASSERT_GT(all, static_cast<int32_t>(Shown().size())) << "the Extras tab opens on its first filter";
    const size_t firstGroup = Shown().size();
    Click("SDesign_Button_Filter_2");
    const size_t secondGroup = Shown().size();
    ASSERT_EQ(firstGroup + secondGroup, static_cast<size_t>(all));
    Click("SDesign_Weapons_Button");
    Click("SDesign_Bling_Button");
    auto* second = dynamic_cast<PushButtonWin*>(FindControl(*screen, "SDesign_Button_Filter_2"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetFlags() & buttonflag::Latched, 0u) << "the filter left latched is latched again";
    EXPECT_EQ(Shown().size(), secondGroup);
    // The active tab pressed again shows everything, and keeps showing everything.
    Click("SDesign_Bling_Button");
    EXPECT_EQ(Shown().size(), static_cast<size_t>(all));
    Click("SDesign_Weapons_Button");
    Click("SDesign_Bling_Button");
    EXPECT_EQ(Shown().size(), static_cast<size_t>(all));
    EXPECT_EQ(second->GetFlags() & buttonflag::Latched, 0u);
    screen->ClearLists();
    ClearShipDesignEntryCache();
    for (const char* name : {"DragTestSpire", "DragTestRing"}) {
        RemoveComponentDef(FindComponentDef(name));
    }
}

// The question before a save replaces the player's own design, template or both names what it
// replaces.
TEST_F(ShipDesignDragTest, TheOverwriteQuestionNamesTheDesignTheTemplateOrBoth) {
    Shell().popups = std::make_unique<PopupManager>();
    PopupManager& popups = *Shell().popups;
    auto lastText = [&popups]() -> std::string {
        const CMessageData* message = popups.Count() > 0 ? popups.RequestAt(popups.Count() - 1).Message : nullptr;
        return dynamic_cast<const COverwriteShipDesignPrompt*>(message) != nullptr ? message->text : "";
    };
    auto hullWithWeapon = [this] {
        ASSERT_TRUE(ChooseSmallestHull());
        Click("SDesign_Weapons_Button");
        ASSERT_FALSE(Shown().empty());
        ASSERT_TRUE(ClickWindow(*Shown().front()));
        Click("SDesign_Button_Place");
    };
    auto name = [this](const char* typed) { screen->SetFieldText(screen->Id("SDesign_Class_Value"), typed); };
    // A design saved with its template, and a template saved alone.
    ASSERT_NO_FATAL_FAILURE(hullWithWeapon());
    name("Drag Hauler");
    ASSERT_EQ(screen->SaveDesign(false, true), CShipDesignScreen::SaveResult::Saved);
    ASSERT_NO_FATAL_FAILURE(hullWithWeapon());
    ASSERT_NE(screen->SaveTemplate("DragPattern", "Drag Pattern", -1), nullptr);

    const struct {
        const char* typed;
        bool alsoTemplate;
        const char* key;
        std::vector<std::string> named;
    } cases[] = {
        {"Drag Hauler", true, "OverwriteShipDesignAndTemplate", {"Drag Hauler", "Drag Hauler"}},
        {"Drag Hauler", false, "OverwriteShipDesign", {"Drag Hauler"}},
        {"Drag Pattern", true, "OverwriteShipTemplate", {"Drag Pattern"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(hullWithWeapon());
        name(c.typed);
        ASSERT_EQ(screen->SaveDesign(false, c.alsoTemplate), CShipDesignScreen::SaveResult::AsksToOverwrite);
        EXPECT_EQ(screen->GetLastPrompt(), c.key);
        const std::string text = lastText();
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('%'), std::string::npos) << text;
        for (const std::string& named : c.named) {
            EXPECT_NE(text.find(named), std::string::npos) << text;
        }
    }
    Shell().popups.reset();
    ExpectCleanLog();
}

// The favourites the last run wrote mark the entries the first game of this run makes, before the
// design screen has ever shown.
TEST_F(ShipDesignDragTest, TheLastRunsFavouritesMarkTheFirstGamesEntries) {
    Click("SDesign_Weapons_Button");
    ASSERT_FALSE(Shown().empty());
    const std::string favourite = Shown().front()->GetComponent()->GetName();
    DropWindow(screen);
    ClearShipDesignEntryCache();
    {
        std::ofstream file(os::ResolvePath(ComponentFavoritesPath()));
        file << favourite << "\n";
    }
    // A new run: the screen made at start, never shown, and the game begun.
    RegisterResearchScreens();
    screen = std::make_unique<CShipDesignScreen>(GetDesktopWindow());
    ASSERT_TRUE(SetCreatedScreen("CShipDesignScreen", screen.get()));
    ASSERT_EQ(screen->IsCreated(), 0);
    DispatchInvalidate({InvalidateKind::GameBegun});
    const CComponentDef* component = FindComponentDef(favourite.c_str());
    ASSERT_NE(component, nullptr);
    CComponentEntryWnd* entry = ShipDesignEntryCache().Find(component, "S0", 0);
    ASSERT_NE(entry, nullptr) << "the game's beginning made the entry";
    EXPECT_EQ(entry->IsFavorite(), 1) << "the favourite of the last run is not marked";
    ASSERT_TRUE(SetCreatedScreen("CShipDesignScreen", nullptr));
}

} // namespace
