// The ship design screen over a seeded game with the default content, driven through its events: a
// hull chosen from the list, a weapon placed on the first free "W" hardpoint, a part too big for
// the hull, and saving with the name checks, the written files and the overwrite of an own design.
#include "LogCapture.h"
#include "ResearchTestSupport.h"
#include "ScreenKeysAtStartUp.h"

#include "Civs/GameView.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/HardPointNode.h"
#include "Graphics/LitNode.h"
#include "MapView/CameraControlWnd.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/BoundBox.h"
#include "Rendra/Camera.h"

#include "Foundation/IniSettings.h"
#include "Platform/Os/Paths.h"
#include "Saves/SaveGameManager.h"
#include "Screens/Research/ResearchScreens.h"
#include "Screens/Research/ShipDesignPrompts.h"
#include "Screens/Research/UpgradeShipWnd.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/MessageBoxWnd.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Ships/StarShip.h"
#include "Turn/StoryGenerator.h"
#include "Shell/ShellModelHooks.h"
#include "Window/DialWin.h"
#include "Window/CustomListBox.h"
#include "Window/ListBoxWin.h"
#include "Window/SliderWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/TextureCache.h"
#include "Platform/Gfx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

class ShipDesignScreenTest : public ResearchScreenTest {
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
    // A player's click on the control, through the input path at its place on the screen.
    void Click(const char* control) { ClickControl(*screen, control); }
    // The list entry of the class with the fewest size, chosen with a player's click on it (the list
    // first scrolled to show it as its scroll bar would).
    CComponentEntryWnd* Activate(int32_t componentClass) {
        CCustomListBox* list = screen->GetComponentList();
        CComponentEntryWnd* chosen = nullptr;
        for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
            auto* entry = dynamic_cast<CComponentEntryWnd*>(list->GetEntry(i));
            if (entry != nullptr && entry->GetComponentClass() == componentClass &&
                (chosen == nullptr || entry->GetComponent()->GetSize() < chosen->GetComponent()->GetSize())) {
                chosen = entry;
            }
        }
        if (chosen != nullptr) {
            list->ScrollToEntry(chosen);
            if (!ClickWindow(*chosen)) {
                return nullptr;
            }
        }
        return chosen;
    }
    // A hull on the screen and a weapon placed on it.
    std::string HullWithWeapon() {
        Click("SDesign_Hull_Button");
        CComponentEntryWnd* hull = Activate(6);
        EXPECT_NE(hull, nullptr);
        EXPECT_NE(screen->GetDesign(), nullptr);
        Click("SDesign_Weapons_Button");
        EXPECT_NE(Activate(1), nullptr);
        Click("SDesign_Button_Place");
        return screen->GetPlacedParts().size() > 1 ? screen->GetPlacedParts().back().hardpoint : std::string();
    }
    void Name(const char* typed) { screen->SetFieldText(screen->Id("SDesign_Class_Value"), typed); }
    // A player's click at a screen point of the 3D view (nothing over the view there).
    void ClickOnView(float x, float y) {
        const auto px = static_cast<int32_t>(x + 0.5f), py = static_cast<int32_t>(y + 0.5f);
        ASSERT_EQ(GetDesktopWindow()->WindowAtPoint(px, py), screen->GetView()) << px << "," << py;
        ClickAt(px, py);
    }
    // A screen point as the view's own events carry it.
    EventParam ViewPoint(int32_t x, int32_t y) const {
        int16_t localX = 0;
        int16_t localY = 0;
        screen->GetView()->ScreenToClient(static_cast<int16_t>(x), static_cast<int16_t>(y), &localX, &localY);
        return MakePointParam(localX, localY);
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(os::ResolvePath(path));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<CShipDesignScreen> screen;
};

// A game ends before the player ever opened the design screen: its lists are cleared without looking
// up controls it has not loaded, and the first showing still opens on a new design.
TEST_F(ResearchScreenTest, ClearingANeverShownDesignScreenLooksUpNoControls) {
    auto unshown = std::make_unique<CShipDesignScreen>(GetDesktopWindow());
    {
        LogCapture capture;
        unshown->ClearLists();
        EXPECT_FALSE(capture.Contains("Cannot find OBJID")) << capture.Text();
    }
    ASSERT_EQ(unshown->CreateSprite(device.Get()), gfx::kOk);
    unshown->Show();
    EXPECT_EQ(unshown->GetFieldText(unshown->Id("SDesign_Class_Value")), GameString("SDesignWnd", "NewDesign"));
    GetDesktopWindow()->RemoveChild(unshown.get());
}

TEST_F(ShipDesignScreenTest, AWeaponGoesToTheFirstFreeWHardpointAndATooBigPartTurnsTheBarsRed) {
    CComponentEntryWnd* hull = Activate(6);
    ASSERT_NE(hull, nullptr);
    ASSERT_NE(screen->GetDesign(), nullptr);
    ASSERT_NE(screen->GetView()->GetShip(), nullptr) << hull->GetModelFileName();
    std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    ASSERT_FALSE(free.empty()) << "the hull has weapon hardpoints";
    const std::string first = free.front();

    Click("SDesign_Weapons_Button");
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    Click("SDesign_Button_Place");
    ASSERT_EQ(screen->GetPlacedParts().size(), 2u);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, first);
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_TRUE(screen->IsModified());
    EXPECT_EQ(screen->CapacityBar()->GetValue(), screen->GetDesign()->currentStats.usedSpace);
    auto* stats = dynamic_cast<ListBoxWin*>(screen->GetField(screen->Id("SDesign_Stats_List_Back")));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->GetItemCount(), 6) << "hit points, cost, maintenance, speed, range, sensors";
    ExpectCleanLog();
    // The content has no picture files for the parts: the list's thumbnails were drawn from the
    // models, into the texture cache under the thumbnail's name.
    EXPECT_FALSE(weapon->IsThumbnailWanted());
    gfx::Texture* thumbnail = FindCachedTexture(weapon->GetThumbnailPath());
    ASSERT_NE(thumbnail, nullptr);
    thumbnail->Release();
    EXPECT_FALSE(os::FileExists(weapon->GetThumbnailPath())) << "no file is written";
    WriteShot(*screen, "ShipDesignScreen.png");

    // A part bigger than the room left: both bars red, the needed one full, and it is refused.
    CComponentDef big(*weapon->GetComponent());
    big.SetInt("Size", screen->GetDesign()->GetCapacity(0) + 1);
    big.CacheValues();
    auto* entry = new CComponentEntryWnd(nullptr, &big, "S0", 0);
    entry->AddRef();
    screen->SelectComponentEntry(entry);
    EXPECT_EQ(screen->CapacityTint(), 0xFFFF0000u);
    EXPECT_EQ(screen->NeededBar()->GetValue(), screen->CapacityBar()->GetMaximum());
    EXPECT_FALSE(screen->PlaceSelected());
    EXPECT_EQ(screen->GetLastPrompt(), "ComponentWontFit");
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    WriteShot(*screen, "ShipDesignScreen_TooBig.png");
    entry->Release();
}

TEST_F(ShipDesignScreenTest, SavingChecksTheNameWritesTheFilesAndAsksBeforeReplacingAnOwnDesign) {
    ASSERT_NE(game->Galaxy().storyGenerator, nullptr) << "the game keeps its story from its start";
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("..\\..\\Prefs");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::InvalidName);
    Name("   ");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::InvalidName);
    // A built-in design's name, a weapon's name.
    classShipTypes* core = nullptr;
    for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && core == nullptr; node = node->GetNext()) {
        auto* design = static_cast<classShipTypes*>(node);
        core = design->userDefined == 0 && design->fromMod == 0 ? design : nullptr;
    }
    ASSERT_NE(core, nullptr);
    Name(core->name.c_str());
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::CannotOverwrite);
    Name(screen->GetPlacedParts().back().entry->GetComponent()->GetName());
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::NameOfComponent);
    EXPECT_EQ(screen->GetLastPrompt(), "UnhideCannotNameSameAsComponent");

    Name("Test Lancer");
    ASSERT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::Saved);
    EXPECT_EQ(screen->GetDesign(), nullptr) << "the screen starts a new design";
    classShipTypes* saved = game->Galaxy().FindShipType("TestLancer", 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->displayName, "Test Lancer");
    EXPECT_EQ(saved->userDefined, 1);
    EXPECT_EQ(saved->model, "UD_TestLancer0");
    EXPECT_EQ(saved->GetComponents().size(), 2u);
    const std::string folder = GameFolders().GetShipDesignFolder();
    EXPECT_NE(ReadText(folder + "\\TestLancer.xml").find("TestLancer"), std::string::npos);
    EXPECT_TRUE(os::FileExists(folder + "\\" + civ->GetShipStylePrefix() + "_UD_TestLancer0.shipcfg"));
    EXPECT_TRUE(civ->CanBuildShipType(saved)) << "its configuration is found";
    ASSERT_GT(civ->GetMessageHistoryCount(), 0);
    EXPECT_NE(std::string(civ->messageHistory.Back().text).find("Test Lancer"), std::string::npos)
        << "the history tells of the new design";
    // The story of the game records it as it records the computer players' designs.
    const CStoryEvent* story = game->Galaxy().storyGenerator->GetLastEvent();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetStoryId(), 40);
    EXPECT_EQ(story->GetPlayer(0), 0);
    EXPECT_EQ(story->GetText(0), "TestLancer");
    EXPECT_EQ(story->GetNumber(0), saved->designId);

    // The same name again: it asks first, then the new design is the next revision.
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Lancer");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::AsksToOverwrite);
    EXPECT_EQ(screen->GetLastPrompt(), "OverwriteShipDesign");
    ASSERT_EQ(screen->SaveDesign(true), CShipDesignScreen::SaveResult::Saved);
    classShipTypes* revised = game->Galaxy().FindShipType("TestLancer", 0, 0);
    ASSERT_NE(revised, nullptr);
    EXPECT_NE(revised, saved);
    EXPECT_EQ(revised->revision, 1);
    EXPECT_EQ(saved->hidden, 1) << "the old one, of the same shown name, is obsolete";
}

// The design opened for editing saved again under its name, through the save button, the description
// and the overwrite question answered on the message box: the player's ships of the overwritten
// design are offered the refit to the new one on the upgrade screen.
TEST_F(ShipDesignScreenTest, OverwritingTheOpenedDesignOffersItsShipsTheRefitToTheNewOne) {
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Lancer");
    ASSERT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::Saved);
    classGalaxy& galaxy = game->Galaxy();
    classShipTypes* old = galaxy.FindShipType("TestLancer", 0, 0);
    ASSERT_NE(old, nullptr);
    classStarShip* ship = galaxy.CreateShip(old, 0, nullptr);
    ASSERT_NE(ship, nullptr);
    ship->SetActive(1);

    std::unique_ptr<CUpgradeShipWnd> upgrade;
    ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(upgrade));
    upgrade->Hide(1);
    ASSERT_TRUE(SetCreatedScreen("CUpgradeShipWnd", upgrade.get()));
    CMessageBoxWnd box(GetDesktopWindow());
    box.Hide(1);
    box.Create();
    box.SetPopup(1);
    ASSERT_EQ(box.CreateSprite(device.Get()), gfx::kOk);
    ASSERT_TRUE(SetCreatedScreen("CMessageBoxWnd", &box));
    Shell().popups = std::make_unique<PopupManager>();
    PopupManager& popups = *Shell().popups;
    auto shown = [](MWin* window) { return window != nullptr && window->IsHiddenInTree() == 0; };
    // The box takes an answer on one frame and shows the next question on the following one.
    auto frames = [&popups] {
        popups.Update();
        popups.Update();
    };

    screen->OpenDesign(old);
    ASSERT_TRUE(screen->IsOpened());
    Click("SDesign_Button_Save");
    frames();
    ASSERT_TRUE(shown(&box)) << "the description is asked";
    ASSERT_TRUE(ClickWindow(*box.GetOkButton()));
    frames();
    ASSERT_EQ(screen->GetLastPrompt(), "OverwriteShipDesign");
    ASSERT_TRUE(shown(&box)) << "the overwrite is asked";
    EXPECT_FALSE(shown(upgrade.get())) << "nothing is offered before the answer";
    ASSERT_TRUE(ClickWindow(*box.GetCancelButton())) << "Yes";
    frames();

    classShipTypes* revised = galaxy.FindShipType("TestLancer", 0, 0);
    ASSERT_NE(revised, nullptr);
    ASSERT_NE(revised, old) << "the new design is the next revision";
    EXPECT_TRUE(shown(upgrade.get())) << "the ships of the old design are offered the refit";
    EXPECT_EQ(upgrade->GetSource(), old);
    EXPECT_EQ(upgrade->GetTarget(), revised);
    WriteShot(*GetDesktopWindow(), "ShipDesignOverwriteOffersRefit.png");

    // A design no ship of the player uses, overwritten the same way, offers nothing.
    upgrade->Hide(1);
    screen->OpenDesign(revised);
    Click("SDesign_Button_Save");
    frames();
    ASSERT_TRUE(ClickWindow(*box.GetOkButton()));
    frames();
    ASSERT_TRUE(ClickWindow(*box.GetCancelButton()));
    frames();
    EXPECT_NE(galaxy.FindShipType("TestLancer", 0, 0), revised);
    EXPECT_FALSE(shown(upgrade.get()));

    Shell().popups.reset();
    SetCreatedScreen("CMessageBoxWnd", nullptr);
    SetCreatedScreen("CUpgradeShipWnd", nullptr);
    GetDesktopWindow()->RemoveChild(&box);
    DropWindow(upgrade);
}

TEST_F(ShipDesignScreenTest, ADropOnAMarkersPointAddsThePartAndRemovingTakesItOff) {
    ASSERT_FALSE(HullWithWeapon().empty());
    classShipTypes* design = screen->GetDesign();
    const size_t parts = design->GetComponents().size();
    std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    if (free.empty()) {
        GTEST_SKIP() << "the smallest hull has one weapon hardpoint";
    }
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    // A click in the view's corner, nowhere near a marker: nothing placed.
    const WindowRect& area = screen->GetView()->GetHitRect();
    ClickOnView(static_cast<float>(area.left + 2), static_cast<float>(area.top + 2));
    EXPECT_EQ(design->GetComponents().size(), parts);
    // A click on the marker of the last free weapon hardpoint places it there.
    const std::string target = free.back();
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(screen->GetView()->HardpointScreenPoint(target, x, y));
    ClickOnView(x, y);
    ASSERT_EQ(design->GetComponents().size(), parts + 1);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, target);
    const auto attached = screen->GetView()->ListAttachedParts();
    EXPECT_TRUE(std::any_of(attached.begin(), attached.end(),
                            [&target](const HardpointState& part) { return part.hardpoint == target; }));

    EXPECT_TRUE(screen->RemoveAtHardpoint(target));
    EXPECT_EQ(design->GetComponents().size(), parts);
    EXPECT_FALSE(screen->RemoveAtHardpoint(target)) << "nothing there any more";
}

} // namespace

namespace {

// A point near the hardpoint where the attached part there is drawn alone (no smaller part over it);
// false when there is none.
bool PointOnPart(const CShipDesignWindow& view, const std::string& hardpoint, int32_t& x, int32_t& y) {
    float hx = 0.0f;
    float hy = 0.0f;
    if (!view.HardpointScreenPoint(hardpoint, hx, hy)) {
        return false;
    }
    for (int32_t reach = 0; reach <= 80; reach += 2) {
        for (int32_t dy = -reach; dy <= reach; dy += 2) {
            for (int32_t dx = -reach; dx <= reach; dx += 2) {
                if (std::max(std::abs(dx), std::abs(dy)) != reach) {
                    continue;
                }
                const auto px = static_cast<int32_t>(hx) + dx;
                const auto py = static_cast<int32_t>(hy) + dy;
                if (view.PickAttachedPart(static_cast<float>(px), static_cast<float>(py)) == hardpoint) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(ShipDesignScreenTest, ASavedDesignOutlivesASavedGameAndOpensAgainForEditing) {
    const std::string weaponPoint = HullWithWeapon();
    ASSERT_FALSE(weaponPoint.empty());
    const std::string weaponName = screen->GetPlacedParts().back().entry->GetComponent()->GetName();
    Name("Test Lancer");
    ASSERT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::Saved);

    // The game saved to a file and loaded back as the shell loads one (the lists and cached entries
    // name the component definitions the load replaces): the design is the galaxy's again.
    CSaveGameManager saves(m_user.Path());
    ASSERT_EQ(saves.SaveGame("Designed"), 1);
    screen->ClearLists();
    ClearShipDesignEntryCache();
    const int32_t loadResult = saves.LoadGame("Designed");
    // The load starts the shell's workers; they stop as the shell's shutdown stops them.
    StopShellWorkers();
    ASSERT_EQ(loadResult, 1);
    classShipTypes* loaded = GetGalaxy()->FindShipType("TestLancer", 0, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->displayName, "Test Lancer");
    EXPECT_EQ(loaded->userDefined, 1);
    EXPECT_EQ(loaded->model, "UD_TestLancer0");
    ASSERT_EQ(loaded->GetComponents().size(), 2u);
    EXPECT_TRUE(loaded->HasComponentNamed(weaponName.c_str()));
    const classCivilization* player = GameView::Civ(GameView::PlayerSlot());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->CanBuildShipType(loaded)) << "its configuration is found after the load";

    // Opened with the options as a new player's preferences hold them ("Strip components when
    // upgrading" checked): the hull alone, ready for new parts.
    IniSettings& preferences = GameFolders().Preferences();
    screen->OpenDesign(loaded);
    ASSERT_NE(screen->GetDesign(), nullptr);
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 1u) << "stripped to its hull";
    EXPECT_EQ(screen->GetPlacedParts().size(), 1u);

    // Opened for editing with the option unchecked: the view shows it from its configuration, the
    // weapon where it was put.
    preferences.SetInt("Interface", "StripComponentsWhenUpgrading", 0);
    screen->OpenDesign(loaded);
    preferences.SetInt("Interface", "StripComponentsWhenUpgrading", 1);
    ASSERT_NE(screen->GetDesign(), nullptr);
    EXPECT_NE(screen->GetDesign(), loaded) << "an edited copy";
    EXPECT_TRUE(screen->IsOpened());
    EXPECT_EQ(screen->GetReplacedDesign(), loaded);
    EXPECT_FALSE(screen->IsModified());
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 2u);
    EXPECT_EQ(screen->GetDesign()->currentStats.usedSpace, loaded->currentStats.usedSpace);
    EXPECT_EQ(screen->GetFieldText(screen->Id("SDesign_Class_Value")), std::string("Test Lancer"));
    ASSERT_EQ(screen->GetPlacedParts().size(), 2u) << "the hull and the weapon";
    EXPECT_EQ(screen->GetPlacedParts()[0].hardpoint, "");
    EXPECT_EQ(screen->GetPlacedParts()[1].hardpoint, weaponPoint);
    EXPECT_EQ(screen->GetPlacedParts()[1].entry->GetComponent()->GetName(), weaponName);
    ASSERT_NE(screen->GetSlotsGrid(), nullptr);
    EXPECT_EQ(screen->GetSlotsGrid()->GetEntryCount(), 2);
    Click("SDesign_Weapons_Button");
    WriteShot(*screen, "ShipDesignScreen_Opened.png");

    // Changed and saved under another name: a new design; the loaded one, of another shown name,
    // stays buildable.
    Click("SDesign_Weapons_Button");
    ASSERT_NE(Activate(1), nullptr);
    Click("SDesign_Button_Place");
    EXPECT_TRUE(screen->IsModified());
    Name("Test Lancer Two");
    ASSERT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::Saved);
    classShipTypes* second = GetGalaxy()->FindShipType("TestLancerTwo", 0, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponents().size(), 3u);
    EXPECT_EQ(loaded->hidden, 0);
    EXPECT_EQ(screen->GetReplacedDesign(), nullptr);
    EXPECT_FALSE(screen->IsOpened());
}

TEST_F(ShipDesignScreenTest, APartPickedUpFromTheViewGoesBackToTheListUnlessPartsSitOnIt) {
    const std::string first = HullWithWeapon();
    ASSERT_FALSE(first.empty());
    CShipDesignWindow* view = screen->GetView();
    classShipTypes* design = screen->GetDesign();
    const size_t parts = design->GetComponents().size();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(PointOnPart(*view, first, x, y)) << "the weapon is drawn in the view";

    // Picked up: off the ship and the design, and the component to place again.
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(CShipDesignWindow::kDragStart, view->GetId()), 0, ViewPoint(x, y)), 1);
    EXPECT_EQ(design->GetComponents().size(), parts - 1);
    EXPECT_TRUE(view->ListAttachedParts().empty());
    ASSERT_NE(screen->GetCurrentEntry(), nullptr);
    EXPECT_EQ(screen->GetCurrentEntry()->GetComponentClass(), 1);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_EQ(screen->GetPlacedParts().size(), 1u);
    // Dropped on another weapon hardpoint's marker.
    const std::vector<std::string> free = view->FreeHardpoints('W');
    ASSERT_GE(free.size(), 2u);
    float hx = 0.0f;
    float hy = 0.0f;
    ASSERT_TRUE(view->HardpointScreenPoint(free.back(), hx, hy));
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(CShipDesignWindow::kDragDrop, view->GetId()), 0, 0), 1);
    ClickOnView(hx, hy);
    EXPECT_EQ(design->GetComponents().size(), parts);
    EXPECT_EQ(screen->GetPlacedParts().back().hardpoint, free.back());

    // A part that another sits on stays where it is: a hull model hung on a hardpoint carries a
    // weapon on one of its own.
    CShipGraphic* ship = view->GetShip();
    const std::string carrier = free.front();
    ASSERT_TRUE(gfx::Succeeded(ship->AttachComponent(carrier, "S0_Hull_Small.x", 1.0f, 0, 0, 0, "", 0, 0.0f)));
    const std::string nested = carrier + "|W01";
    ASSERT_TRUE(gfx::Succeeded(
        ship->AttachComponent(nested, screen->GetPlacedParts().back().entry->GetModelFileName(), 1.0f, 0, 0, 0,
                              screen->GetPlacedParts().back().entry->GetComponent()->GetName(), 0, 0.0f)));
    ASSERT_TRUE(view->HasPartsOnIt(carrier));
    ASSERT_TRUE(PointOnPart(*view, carrier, x, y)) << "the carrier is drawn in the view";
    const size_t attached = view->ListAttachedParts().size();
    EXPECT_EQ(view->OnEvent(nullptr, EventCode(CShipDesignWindow::kDragStart, view->GetId()), 0, ViewPoint(x, y)), 0);
    EXPECT_EQ(view->ListAttachedParts().size(), attached);
    EXPECT_EQ(design->GetComponents().size(), parts);
}

TEST_F(ShipDesignScreenTest, ASelectedPartIsTurnedScaledSpunMovedAndRemovedFromTheSlots) {
    const std::string first = HullWithWeapon();
    ASSERT_FALSE(first.empty());
    CShipDesignWindow* view = screen->GetView();
    classShipTypes* design = screen->GetDesign();
    ASSERT_EQ(screen->GetSlotsGrid()->GetEntryCount(), 2);

    // Selecting the hardpoint in the view: the controls follow it and change it.
    view->SelectHardpointByName(first);
    EXPECT_EQ(screen->GetSelectedHardpoint(), first);
    auto* size = dynamic_cast<SliderWin*>(screen->GetField(screen->Id("SDesign_Size_Slider_Back")));
    ASSERT_NE(size, nullptr);
    size->SetValue(70);
    screen->OnEvent(nullptr, EventCode(wevent::ValueChanged, screen->Id("SDesign_Size_Slider_Back")), 0, 0);
    EXPECT_FLOAT_EQ(view->GetScale(first), 70 * 0.025f + 0.1f);
    auto* yaw = dynamic_cast<DialWin*>(screen->GetField(screen->Id("SDesign_Dial_Yaw")));
    ASSERT_NE(yaw, nullptr);
    yaw->SetAngleDegrees(90.0f);
    screen->OnEvent(nullptr, EventCode(wevent::DialTurned, screen->Id("SDesign_Dial_Yaw")), 0, 0);
    float y = 0.0f;
    float p = 0.0f;
    float r = 0.0f;
    view->GetOrientation(first, y, p, r);
    EXPECT_NEAR(y, 1.5708f, 1e-3f);
    // Spinning about Y (the spin options opened first), then the same box again stops it.
    Click("SDesign_Button_Rotation");
    Click("SDesign_Rotate_Y_Checkbox");
    EXPECT_EQ(view->GetSpinType(first), 2);
    Click("SDesign_Rotate_Y_Checkbox");
    EXPECT_EQ(view->GetSpinType(first), 0);
    Click("SDesign_Rotate_Z_Checkbox");
    EXPECT_EQ(view->GetSpinType(first), 3);
    WriteShot(*screen, "ShipDesignScreen_Selected.png");

    // Move: the part comes off and goes back with its scale and turn, and its new place is selected.
    Click("SDesign_Button_Move");
    EXPECT_EQ(design->GetComponents().size(), 1u);
    ASSERT_NE(screen->GetCurrentEntry(), nullptr);
    Click("SDesign_Button_Place");
    ASSERT_EQ(design->GetComponents().size(), 2u);
    const std::string placed = screen->GetPlacedParts().back().hardpoint;
    EXPECT_EQ(screen->GetSelectedHardpoint(), placed);
    EXPECT_FLOAT_EQ(view->GetScale(placed), 70 * 0.025f + 0.1f);
    view->GetOrientation(placed, y, p, r);
    EXPECT_NEAR(y, 1.5708f, 1e-3f);
    // Reset: the part's scale is 1.35 and it stands still.
    Click("SDesign_Button_Refresh");
    EXPECT_FLOAT_EQ(view->GetScale(placed), 1.35f);
    view->GetOrientation(placed, y, p, r);
    EXPECT_EQ(y, 0.0f);

    // A component of the design without a place on the hull has a slot of its own, and Remove with
    // that slot selected takes the component out.
    CComponentDef* extra = screen->GetPlacedParts().back().entry->GetComponent();
    design->AddComponent(extra);
    screen->RebuildSlots();
    ASSERT_EQ(screen->GetSlotsGrid()->GetEntryCount(), 3);
    screen->SelectSlot(2);
    EXPECT_TRUE(screen->GetSelectedHardpoint().empty());
    EXPECT_TRUE(screen->RemoveSelected());
    EXPECT_EQ(design->GetComponents().size(), 2u);
    EXPECT_EQ(screen->GetSlotsGrid()->GetEntryCount(), 2);
    // Removing with nothing selected does nothing; with the weapon's slot selected it comes off.
    EXPECT_FALSE(screen->RemoveSelected());
    screen->SelectSlot(1);
    EXPECT_EQ(screen->GetSelectedHardpoint(), placed);
    EXPECT_TRUE(screen->RemoveSelected());
    EXPECT_EQ(design->GetComponents().size(), 1u);
    EXPECT_TRUE(view->ListAttachedParts().empty());
}

TEST_F(ShipDesignScreenTest, ADesignSavedAlsoAsATemplateKeepsItsHullAndStructures) {
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Hauler");
    ASSERT_EQ(screen->SaveDesign(false, true), CShipDesignScreen::SaveResult::Saved);
    classShipTypes* shipTemplate = game->Galaxy().FindShipTemplate("TestHauler_t", 0, 0);
    ASSERT_NE(shipTemplate, nullptr);
    EXPECT_EQ(shipTemplate->isTemplate, 1);
    EXPECT_EQ(shipTemplate->userDefined, 1);
    EXPECT_EQ(shipTemplate->model, "UD_T_TestHauler0");
    ASSERT_EQ(shipTemplate->GetComponents().size(), 1u) << "the weapon is not part of the template";
    EXPECT_EQ(shipTemplate->GetComponents()[0]->GetClass(), 6);
    const CComponentDef* asComponent = FindComponentDef("TestHauler_t");
    ASSERT_NE(asComponent, nullptr);
    EXPECT_EQ(asComponent->GetClass(), 8);
    const std::string folder = GameFolders().GetShipTemplateFolder();
    EXPECT_TRUE(os::FileExists(folder + "\\TestHauler_t.xml"));
    EXPECT_TRUE(os::FileExists(folder + "\\" + civ->GetShipStylePrefix() + "_UD_T_TestHauler0.shipcfg"));
    classShipTypes* design = game->Galaxy().FindShipType("TestHauler", 0, 0);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetComponents().size(), 2u);

    // Saved again as a template: the old one is superseded by the next revision.
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Hauler");
    ASSERT_EQ(screen->SaveDesign(true, true), CShipDesignScreen::SaveResult::Saved);
    EXPECT_EQ(shipTemplate->hidden, 1);
    classShipTypes* revised = game->Galaxy().FindShipTemplate("TestHauler_t", 0, 0);
    ASSERT_NE(revised, nullptr);
    EXPECT_NE(revised, shipTemplate);
    EXPECT_EQ(revised->revision, 1);
}

TEST_F(ShipDesignScreenTest, TheFavouriteComponentsAreWrittenWhenTheProgramEnds) {
    RegisterResearchScreens();
    ASSERT_TRUE(SetCreatedScreen("CShipDesignScreen", screen.get()));
    Click("SDesign_Weapons_Button");
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    Click("SDesign_Button_Favorite");
    EXPECT_EQ(weapon->IsFavorite(), 1);
    EXPECT_EQ(screen->GetFieldText(screen->Id("SDesign_Button_Favorite")),
              std::string(GameString("SDesignWnd", "UnFavorite")));
    const std::string name = weapon->GetComponent()->GetName();
    ASSERT_GT(ShipDesignEntryCache().Size(), 0u);
    DispatchInvalidate({InvalidateKind::ProgramShutdown});
    const std::string written = ReadText(ComponentFavoritesPath());
    EXPECT_EQ(written, name + "\n");
    // The entries are released with the program's end, not left in the process-wide cache.
    EXPECT_EQ(ShipDesignEntryCache().Size(), 0u);
}

// A part chosen with the mouse shows its picture, name and figures in the details area; an opened
// design shows its special abilities.
TEST_F(ShipDesignScreenTest, AChosenPartShowsItsDetailsAndTheDesignItsAbilities) {
    Click("SDesign_Weapons_Button");
    const uint32_t title = screen->Id("SDesign_Part_Details_Title");
    EXPECT_EQ(screen->GetFieldText(title), "");
    ASSERT_FALSE(screen->GetComponentList()->ShownEntries().empty());
    auto* weapon = dynamic_cast<CComponentEntryWnd*>(screen->GetComponentList()->ShownEntries().front());
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(ClickWindow(*weapon));
    ASSERT_EQ(screen->GetCurrentEntry(), weapon);
    const CComponentDef& component = *weapon->GetComponent();
    EXPECT_EQ(screen->GetFieldText(title), component.GetString("DisplayName", component.GetName()));
    const std::string details = screen->GetFieldText(screen->Id("SDesign_Part_Details_Text"));
    EXPECT_NE(details.find(weapon->GetDetailsText()), std::string::npos) << details;
    ASSERT_NE(screen->GetPartPicture(), nullptr);
    ISceneNode* model = screen->GetPartPicture()->GetModelNode();
    EXPECT_NE(model, nullptr) << "the part's model is shown";
    if (model != nullptr) {
        // The camera comes close enough that the part, about a unit across, fills its picture: at
        // one and a half to twice its size, with the near plane in front of it.
        CBoundBox bounds;
        model->GetBounds(&bounds);
        const float extent = std::max({bounds.Range(0), bounds.Range(1), bounds.Range(2)});
        ICamera* camera = screen->GetPartPicture()->GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_LT(extent, 5.0f);
        EXPECT_GE(camera->GetDistance(), 1.5f * extent) << "extent " << extent;
        EXPECT_LE(camera->GetDistance(), 2.0f * extent) << "extent " << extent;
        gfx::Viewport viewport{};
        camera->GetViewport(&viewport);
        EXPECT_LT(viewport.minZ, camera->GetDistance() - extent) << "the near plane cuts into the part";
        model->Release();
    }
    // The ship and the part are drawn in the player's colours.
    const std::array<gfx::Color, 3> colours = CivilizationShipColours(0);
    for (const CModelViewWindow* view : {static_cast<CModelViewWindow*>(screen->GetView()), screen->GetPartPicture()}) {
        ASSERT_GE(view->GetColors().size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(view->GetColors()[i].r, colours[i].r);
            EXPECT_EQ(view->GetColors()[i].g, colours[i].g);
            EXPECT_EQ(view->GetColors()[i].b, colours[i].b);
        }
    }
    WriteShot(*screen, "ShipDesignScreenDetails.png");

    classShipTypes* colonyShip = game->Galaxy().FindShipType("ColonyShip", 1, 0);
    ASSERT_NE(colonyShip, nullptr);
    std::string abilities;
    game->Galaxy().DesignAbilityText(abilities, colonyShip);
    ASSERT_FALSE(abilities.empty());
    // Opened whole ("Strip components when upgrading" unchecked), it keeps its colony module.
    GameFolders().Preferences().SetInt("Interface", "StripComponentsWhenUpgrading", 0);
    screen->OpenDesign(colonyShip);
    GameFolders().Preferences().SetInt("Interface", "StripComponentsWhenUpgrading", 1);
    EXPECT_EQ(screen->GetFieldText(screen->Id("SDesign_Special_Text_Top")), abilities);
    ExpectCleanLog();
}

// The Extras tab's fourth filter shows the favourite structures only.
TEST_F(ShipDesignScreenTest, TheExtrasFavouritesFilterShowsTheFavouriteStructures) {
    // Two structures on a hull model every style has (the shipped rules have none).
    for (const char* name : {"TestSpire", "TestRing"}) {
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
    ASSERT_GE(list->ShownEntries().size(), 2u);
    auto* favourite = dynamic_cast<CComponentEntryWnd*>(list->ShownEntries().back());
    ASSERT_NE(favourite, nullptr);
    // Marked as the favourites file read at start marks it.
    favourite->SetFavorite(1);
    MWin* button = FindControl(*screen, "SDesign_Button_Filter_4");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetText(), GameString("SDesignWnd", "StructureFavorites"));
    // The tab opens on its first filter (the player's own style); every structure counts.
    const auto all = static_cast<size_t>(list->GetEntryCount());
    ASSERT_TRUE(ClickControl(*screen, "SDesign_Button_Filter_4"));
    ASSERT_EQ(list->ShownEntries().size(), 1u);
    EXPECT_EQ(list->ShownEntries().front(), favourite);
    // Pressed again, the filter is off and every structure shows.
    ASSERT_TRUE(ClickControl(*screen, "SDesign_Button_Filter_4"));
    EXPECT_EQ(list->ShownEntries().size(), all);
    ExpectCleanLog();
    WriteShot(*screen, "ShipDesignScreenExtras.png");
    screen->ClearLists();
    ClearShipDesignEntryCache();
    for (const char* name : {"TestSpire", "TestRing"}) {
        RemoveComponentDef(FindComponentDef(name));
    }
}

// The part chosen to be placed floats over the ship: the pointer on a free hardpoint's marker sets
// it there, elsewhere it hides, and placing it takes it away.
TEST_F(ShipDesignScreenTest, TheChosenPartFloatsOntoTheHardpointUnderThePointer) {
    Click("SDesign_Hull_Button");
    CComponentEntryWnd* hull = nullptr;
    for (CCustomListBoxEntry* shown : screen->GetComponentList()->ShownEntries()) {
        auto* entry = dynamic_cast<CComponentEntryWnd*>(shown);
        if (entry != nullptr && entry->GetComponentClass() == 6 && entry->IsHiddenInTree() == 0 &&
            (hull == nullptr || entry->GetComponent()->GetSize() < hull->GetComponent()->GetSize())) {
            hull = entry;
        }
    }
    ASSERT_NE(hull, nullptr) << "a hull shows in the list";
    ASSERT_TRUE(ClickWindow(*hull));
    ASSERT_NE(screen->GetView()->GetShip(), nullptr);
    const std::vector<std::string> free = screen->GetView()->FreeHardpoints('W');
    ASSERT_FALSE(free.empty());
    Click("SDesign_Weapons_Button");
    auto* weapon = dynamic_cast<CComponentEntryWnd*>(screen->GetComponentList()->ShownEntries().front());
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(ClickWindow(*weapon));
    CShipGraphic* floating = screen->GetView()->GetSelection();
    ASSERT_NE(floating, nullptr) << "the chosen part floats in the view";
    EXPECT_STREQ(floating->GetName(), "Selection");
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(screen->GetView()->HardpointScreenPoint(free.front(), x, y));
    MoveMouseTo(static_cast<int32_t>(x + 0.5f), static_cast<int32_t>(y + 0.5f));
    EXPECT_EQ(screen->GetView()->GetSelectionHardpoint(), free.front());
    EXPECT_FALSE(floating->IsHidden());
    WriteShot(*screen, "ShipDesignScreenFloating.png");
    // Off the ship, away from every marker, it follows the pointer on the ground plane.
    const WindowRect view = screen->GetView()->GetScreenRect();
    ICamera* camera = screen->GetView()->GetCamera();
    for (const ScreenPoint at :
         {ScreenPoint{view.left + 4, view.bottom - 4}, ScreenPoint{view.right - 4, view.bottom - 4}}) {
        SCOPED_TRACE(at.x);
        MoveMouseTo(at.x, at.y);
        EXPECT_EQ(screen->GetView()->GetSelectionHardpoint(), "");
        EXPECT_FALSE(floating->IsHidden());
        gfx::Vec2 ground;
        ASSERT_TRUE(gfx::Succeeded(camera->PickGroundDirect(at.x, at.y, &ground)));
        gfx::Matrix placed;
        floating->GetLocalTransform(&placed);
        EXPECT_NEAR(placed(3, 0), ground.x, 1e-2f);
        EXPECT_NEAR(placed(3, 1), 0.0f, 1e-2f);
        EXPECT_NEAR(placed(3, 2), ground.y, 1e-2f);
    }
    Click("SDesign_Button_Place");
    EXPECT_EQ(screen->GetView()->GetSelection(), nullptr) << "placed, it no longer floats";
    EXPECT_EQ(screen->GetPlacedParts().size(), 2u);
}

// A design the galaxy deletes takes its component definition along; the entries made of it go
// first, so no list is left with an entry of a definition that is gone.
TEST_F(ShipDesignScreenTest, ADeletedDesignsDefinitionLeavesTheEntryCacheFirst) {
    RegisterResearchScreens();
    ASSERT_TRUE(SetCreatedScreen("CShipDesignScreen", screen.get()));
    classShipTypes* design = MakeUserDesign("CacheGone");
    ASSERT_NE(design, nullptr);
    const CComponentDef* component = FindComponentDef("CacheGone");
    ASSERT_NE(component, nullptr);
    ASSERT_NE(screen->GetOrCreateEntry("CacheGone", std::string(), 0), nullptr);
    ASSERT_EQ(ShipDesignEntryCache().Entries().count(component), 1u);
    game->Galaxy().DeleteShipDesign(design);
    EXPECT_EQ(ShipDesignEntryCache().Entries().count(component), 0u);
    EXPECT_EQ(FindComponentDef("CacheGone"), nullptr);
}

// The screen's questions go to the popup queue and act on the answer.
TEST_F(ShipDesignScreenTest, TheQuestionsAskBeforeChangesAreLostAndSaveWithTheDescription) {
    Shell().popups = std::make_unique<PopupManager>();
    PopupManager& popups = *Shell().popups;
    auto lastPrompt = [&popups]() {
        return popups.Count() > 0 ? popups.RequestAt(popups.Count() - 1).Message : nullptr;
    };
    ASSERT_FALSE(HullWithWeapon().empty());
    ASSERT_TRUE(screen->IsModified());

    // Done with unsaved changes: the screen stays until the question is answered yes.
    Click("SDesign_Button_Close");
    auto* lose = dynamic_cast<CLoseShipDesignChangesPrompt*>(lastPrompt());
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(screen->GetFlags() & wflag::Hidden, 0u);
    EXPECT_NE(screen->GetDesign(), nullptr);
    lose->OnResult("", kAnswerOk); // "No"
    EXPECT_NE(screen->GetDesign(), nullptr);
    lose->OnResult("", kAnswerCancel); // "Yes"
    EXPECT_EQ(screen->GetDesign(), nullptr);
    EXPECT_NE(screen->GetFlags() & wflag::Hidden, 0u);

    // Clear starts again from the same hull once accepted.
    screen->Show();
    ASSERT_FALSE(HullWithWeapon().empty());
    const CComponentDef* hull = screen->GetPlacedParts().front().entry->GetComponent();
    Click("SDesign_Button_Clear");
    auto* clear = dynamic_cast<CLoseShipDesignChangesPrompt*>(lastPrompt());
    ASSERT_NE(clear, nullptr);
    clear->OnResult("", kAnswerCancel);
    ASSERT_NE(screen->GetDesign(), nullptr);
    EXPECT_EQ(screen->GetDesign()->GetComponents().size(), 1u);
    EXPECT_EQ(screen->GetDesign()->GetComponents()[0], hull);
    EXPECT_FALSE(screen->IsModified());
    EXPECT_EQ(screen->GetFlags() & wflag::Hidden, 0u);

    // Save asks for the description, then saves; the same name again asks to replace it.
    Click("SDesign_Weapons_Button");
    ASSERT_NE(Activate(1), nullptr);
    Click("SDesign_Button_Place");
    Name("Test Scout");
    Click("SDesign_Button_Save");
    auto* describe = dynamic_cast<CShipDescriptionPrompt*>(lastPrompt());
    ASSERT_NE(describe, nullptr);
    EXPECT_EQ(describe->entry, 1);
    describe->OnResult("Fast and light.", kAnswerOk);
    classShipTypes* saved = game->Galaxy().FindShipType("TestScout", 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->description, "Fast and light.");
    ASSERT_FALSE(HullWithWeapon().empty());
    Name("Test Scout");
    EXPECT_EQ(screen->SaveDesign(false), CShipDesignScreen::SaveResult::AsksToOverwrite);
    auto* overwrite = dynamic_cast<COverwriteShipDesignPrompt*>(lastPrompt());
    ASSERT_NE(overwrite, nullptr);
    overwrite->OnResult("", kAnswerCancel);
    classShipTypes* revised = game->Galaxy().FindShipType("TestScout", 0, 0);
    ASSERT_NE(revised, nullptr);
    EXPECT_EQ(revised->revision, 1);
    Shell().popups.reset();
}

namespace {
// Where the ship draws a hardpoint, in the world of the view (its scale and centring applied).
gfx::Vec3 DrawnHardpoint(CShipGraphic& ship, const std::string& hardpoint) {
    D3DXFRAME_EX* frame = ship.FindHardpointFrame(hardpoint);
    const gfx::Vec3 posed(frame->matCombined(3, 0), frame->matCombined(3, 1), frame->matCombined(3, 2));
    const gfx::Matrix shape = ship.GetShapeMatrix();
    gfx::Vec3 world;
    gfx::Vec3TransformCoord(&world, &posed, &shape);
    return world;
}

// The back buffer's colour at a point, after drawing the window.
uint32_t ProbeAfterDrawing(gfx::GlDevice& device, FontManager& fonts, MWin& window, int32_t x, int32_t y) {
    device.Clear(0, nullptr, gfx::clear::Target, 0xFF000000u, 1.0f, 0);
    device.BeginScene();
    SetInterfaceDrawingStates(&device);
    window.Render(&device, &fonts);
    device.EndScene();
    gfx::Ref<gfx::Surface> back, copy;
    if (gfx::Failed(device.GetBackBuffer(0, back.Out())) ||
        gfx::Failed(device.CreateOffscreenPlainSurface(back->Width(), back->Height(), gfx::Format::A8R8G8B8,
                                                       gfx::Pool::SystemMem, copy.Out())) ||
        gfx::Failed(device.GetRenderTargetData(back.Get(), copy.Get()))) {
        return 0;
    }
    gfx::LockedRect rect{};
    if (gfx::Failed(copy->LockRect(&rect, nullptr, gfx::lock::ReadOnly))) {
        return 0;
    }
    uint32_t colour = 0;
    std::memcpy(&colour, static_cast<const uint8_t*>(rect.bits) + y * rect.pitch + x * 4, 4);
    copy->UnlockRect();
    return colour;
}
} // namespace

TEST_F(ShipDesignScreenTest, MarkersSitOnTheFreeHardpointsAndAPointPicksTheNearestAlongTheRay) {
    ASSERT_NE(Activate(6), nullptr);
    CShipDesignWindow* view = screen->GetView();
    CShipGraphic* ship = view->GetShip();
    ASSERT_NE(ship, nullptr);
    CHardPointNode* markers = view->GetMarkers();
    ASSERT_NE(markers, nullptr);
    EXPECT_STREQ(markers->GetName(), "hps");
    EXPECT_EQ(markers->GetParent(), static_cast<ISceneNode*>(ship)) << "the markers move with the ship";
    ASSERT_NE(markers->GetMesh(), nullptr) << "hardpoint.x from the content";

    // Every free hardpoint but the engine and light points has a marker.
    std::vector<std::string> expected;
    for (const std::string& name : view->FreeHardpoints(0)) {
        const size_t bar = name.rfind('|');
        const char first = name[bar == std::string::npos ? 0 : bar + 1];
        if (first != 'E' && first != 'L') {
            expected.push_back(name);
        }
    }
    std::vector<std::string> marked;
    for (const D3DXFRAME_EX* frame : markers->GetFrames()) {
        marked.emplace_back(frame->Name);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(marked.begin(), marked.end());
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked, expected);

    // At each weapon marker's point the pick answers that marker, or one lying in front of it on
    // the same ray (nearer the eye): never one behind.
    ICamera* camera = view->GetCamera();
    const std::vector<std::string> weapons = view->FreeHardpoints('W');
    ASSERT_FALSE(weapons.empty());
    size_t exact = 0;
    for (const std::string& name : weapons) {
        float x = 0.0f;
        float y = 0.0f;
        ASSERT_TRUE(view->HardpointScreenPoint(name, x, y));
        const std::string picked = view->PickMarker(x, y, 'W');
        ASSERT_FALSE(picked.empty()) << name;
        if (picked == name) {
            ++exact;
            continue;
        }
        gfx::Vec3 eye;
        const gfx::Vec2 screenPoint(x, y);
        ASSERT_EQ(camera->Unproject(&eye, &screenPoint, 0.0f), gfx::kOk);
        const gfx::Vec3 toPicked = DrawnHardpoint(*ship, picked) - eye;
        const gfx::Vec3 toTarget = DrawnHardpoint(*ship, name) - eye;
        EXPECT_LT(gfx::Vec3Dot(&toPicked, &toPicked), gfx::Vec3Dot(&toTarget, &toTarget))
            << picked << " was picked at " << name << "'s point but lies behind it";
    }
    EXPECT_GT(exact, 0u);
    EXPECT_EQ(view->PickMarker(-400.0f, -400.0f), "") << "no marker off the view";
    EXPECT_EQ(view->PickMarker(0.0f, 0.0f), "") << "nor in the view's empty corner";

    // Shown, a marker draws red over the hull; hidden by the toggle, it does not, and is still picked.
    const std::string target = weapons.front();
    float tx = 0.0f;
    float ty = 0.0f;
    ASSERT_TRUE(view->HardpointScreenPoint(target, tx, ty));
    const auto px = static_cast<int32_t>(tx);
    const auto py = static_cast<int32_t>(ty);
    const auto redness = [](uint32_t c) {
        return static_cast<int32_t>((c >> 16) & 0xFF) - static_cast<int32_t>(c & 0xFF);
    };
    const uint32_t shown = ProbeAfterDrawing(*device, fonts, *screen, px, py);
    view->ToggleHardpointMarkers();
    EXPECT_TRUE(markers->IsHidden());
    const uint32_t hidden = ProbeAfterDrawing(*device, fonts, *screen, px, py);
    EXPECT_GT(redness(shown), redness(hidden) + 40) << std::hex << shown << " / " << hidden;
    EXPECT_FALSE(view->PickMarker(tx, ty, 'W').empty());
    // Another hull keeps the markers hidden; the toggle shows them again.
    const std::string hull = ship->GetModelName();
    ASSERT_EQ(view->LoadHullModel(hull), gfx::kOk);
    ASSERT_NE(view->GetMarkers(), nullptr);
    EXPECT_TRUE(view->GetMarkers()->IsHidden());
    view->ToggleHardpointMarkers();
    EXPECT_FALSE(view->GetMarkers()->IsHidden());
    WriteShot(*screen, "ShipDesignScreen_Markers.png");
}

TEST_F(ShipDesignScreenTest, APlacedPartTakesItsMarkerAndRemovingItGivesItBack) {
    const std::string placed = HullWithWeapon();
    ASSERT_FALSE(placed.empty());
    CShipDesignWindow* view = screen->GetView();
    const auto markedNames = [view] {
        std::vector<std::string> names;
        for (const D3DXFRAME_EX* frame : view->GetMarkers()->GetFrames()) {
            names.emplace_back(frame->Name);
        }
        return names;
    };
    std::vector<std::string> names = markedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), placed), 0) << "a taken hardpoint has no marker";
    ASSERT_TRUE(screen->RemoveAtHardpoint(placed));
    names = markedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), placed), 1) << "free again, marked again";
    // A drop where no marker lies places nothing, and the markers stay as they were.
    CComponentEntryWnd* weapon = Activate(1);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(view->AttachAtPoint(-400.0f, -400.0f, 'W', weapon->GetModelFileName(), weapon->GetComponent()), "");
    EXPECT_EQ(markedNames(), names);
}

// The design screen's keys, attached at start-up, through the program's key path: H hides and shows
// the hardpoint markers, M picks the selected part up to place it again, Delete takes it off; a
// hidden screen takes none of them.
TEST_F(ShipDesignScreenTest, TheDesignKeysToggleTheMarkersAndMoveAndRemoveTheSelectedPart) {
    SetCreatedScreen("CShipDesignScreen", screen.get());
    ScreenKeysAtStartUp keys;
    EXPECT_EQ(screen->GetKeyMapName(), "ShipDesignKeyCallback");
    // Opened as the player opens it, after the start-up gave it its keys.
    screen->classEditFieldWin::Hide(1);
    screen->Show();
    const std::string first = HullWithWeapon();
    ASSERT_FALSE(first.empty());
    CShipDesignWindow* view = screen->GetView();
    ASSERT_NE(view->GetMarkers(), nullptr);
    const bool markersHidden = view->GetMarkers()->IsHidden();
    ASSERT_TRUE(KeyPress('h'));
    EXPECT_NE(view->GetMarkers()->IsHidden(), markersHidden) << "H toggles the markers";
    KeyPress('h');
    EXPECT_EQ(view->GetMarkers()->IsHidden(), markersHidden) << "and back";

    classShipTypes* design = screen->GetDesign();
    view->SelectHardpointByName(first);
    ASSERT_EQ(screen->GetSelectedHardpoint(), first);
    KeyPress('m');
    EXPECT_EQ(design->GetComponents().size(), 1u) << "M picks the part up";
    ASSERT_NE(screen->GetCurrentEntry(), nullptr);
    Click("SDesign_Button_Place");
    ASSERT_EQ(design->GetComponents().size(), 2u);
    const std::string placed = screen->GetPlacedParts().back().hardpoint;
    EXPECT_EQ(screen->GetSelectedHardpoint(), placed);

    // Hidden, the screen keeps its part; shown again, Delete takes it off.
    screen->classEditFieldWin::Hide(1);
    KeyPress(SDLK_DELETE);
    EXPECT_EQ(design->GetComponents().size(), 2u);
    screen->Show();
    view->SelectHardpointByName(placed);
    KeyPress(SDLK_DELETE);
    EXPECT_EQ(design->GetComponents().size(), 1u) << "Delete takes the part off";
    EXPECT_TRUE(view->ListAttachedParts().empty());
}

// The camera keys and the camera panel move the design view's camera: a loaded hull is fitted at
// 1.85 times its extent, "4" fits it again, Ctrl+Left turns the view, the panel's distance button
// goes to a quarter of the greatest distance and its points toggle hides and shows the stars.
TEST_F(ShipDesignScreenTest, TheCameraKeysAndPanelMoveTheViewAndToggleItsStars) {
    SetCreatedScreen("CShipDesignScreen", screen.get());
    ScreenKeysAtStartUp keys;
    screen->classEditFieldWin::Hide(1);
    screen->Show();
    Click("SDesign_Hull_Button");
    ASSERT_NE(Activate(6), nullptr);
    CShipDesignWindow* view = screen->GetView();
    ASSERT_NE(view->GetShip(), nullptr);
    ICamera* camera = view->GetCamera();
    CBoundBox bounds;
    view->GetShip()->GetBounds(&bounds);
    const float fitted =
        std::clamp(1.85f * std::max({bounds.Range(0), bounds.Range(1), bounds.Range(2)}), 10.0f, 500.0f);
    EXPECT_NEAR(camera->GetDistance(), fitted, 1e-2f) << "a hull is fitted";
    // Lit from above with a soft ambient light.
    ILitNode* lit = nullptr;
    ASSERT_TRUE(view->GetShip()->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr);
    gfx::Vec3 direction;
    gfx::Color ambient;
    lit->GetLightDirection(&direction);
    lit->GetAmbientColor(&ambient);
    lit->Release();
    EXPECT_NEAR(direction.y, -1.0f, 1e-4f);
    EXPECT_NEAR(ambient.r, 0.25f, 1e-4f);
    camera->SetDistance(300.0f, true);
    ASSERT_TRUE(KeyPress('4'));
    EXPECT_NEAR(camera->GetDistance(), fitted, 1e-2f) << "4 fits the ship again";
    // The camera catches up with its turns over the next frames.
    camera->Update(1.0f);

    const float yaw = camera->GetYaw();
    ASSERT_TRUE(KeyPress(SDLK_LEFT, KMOD_LCTRL));
    camera->Update(1.0f);
    const float turned = std::remainder(camera->GetYaw() - yaw, 2.0f * std::numbers::pi_v<float>);
    EXPECT_NEAR(std::fabs(turned), std::numbers::pi_v<float> / 5, 1e-3f) << "Ctrl+Left turns the view";

    auto* panel = dynamic_cast<CCameraControlWnd*>(screen->GetField(screen->Id("Camera_Control_Back")));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(ClickControl(*panel, "Camera_Zoom_Default2"));
    EXPECT_NEAR(camera->GetDistance(), camera->GetMaxDistance() / 4, 1e-2f);
    ISceneNode* stars = view->GetBackgroundNode();
    ASSERT_NE(stars, nullptr);
    const bool hidden = stars->IsHidden();
    ASSERT_TRUE(ClickControl(*panel, "Camera_Points_Toggle")) << "the panel offers the stars switch";
    EXPECT_NE(stars->IsHidden(), hidden);
    WriteShot(*screen, "ShipDesignScreenStarsToggled.png");
    ASSERT_TRUE(ClickControl(*panel, "Camera_Points_Toggle"));
    EXPECT_EQ(stars->IsHidden(), hidden);
    // Stars hidden in the options stay hidden when the screen shows again.
    ASSERT_FALSE(stars->IsHidden());
    GameFolders().Preferences().SetInt("Interface", "HideNebulasAndStars", 1);
    screen->classEditFieldWin::Hide(1);
    screen->Show();
    GameFolders().Preferences().SetInt("Interface", "HideNebulasAndStars", 0);
    EXPECT_TRUE(stars->IsHidden());
}

// A click on a part selects its hardpoint and lights the part; a right click lets it go. While a
// chosen part waits to be placed, a click on a part is a drop there, not a selection.
TEST_F(ShipDesignScreenTest, AClickOnAPartSelectsAndLightsItUnlessAPartWaitsToBePlaced) {
    const std::string first = HullWithWeapon();
    ASSERT_FALSE(first.empty());
    CShipDesignWindow* view = screen->GetView();
    ASSERT_EQ(view->GetSelection(), nullptr);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(PointOnPart(*view, first, x, y));
    ClickOnView(static_cast<float>(x), static_cast<float>(y));
    EXPECT_EQ(screen->GetSelectedHardpoint(), first);
    EXPECT_EQ(view->GetShip()->GetHighlightHardpoint(), view->GetShip()->FindHardpointFrame(first));
    WriteShot(*screen, "ShipDesignScreenPartSelected.png");
    RightClickAt(x, y);
    EXPECT_EQ(screen->GetSelectedHardpoint(), "");
    EXPECT_EQ(view->GetShip()->GetHighlightHardpoint(), nullptr);

    ASSERT_NE(Activate(1), nullptr);
    ASSERT_NE(view->GetSelection(), nullptr);
    ClickOnView(static_cast<float>(x), static_cast<float>(y));
    EXPECT_EQ(screen->GetSelectedHardpoint(), "") << "the click was the waiting part's";
}

// A part chosen from the list while no hardpoint is selected floats unturned, and the dials start
// again from 0.
TEST_F(ShipDesignScreenTest, APartChosenWithNoHardpointSelectedFloatsUnturned) {
    Click("SDesign_Hull_Button");
    ASSERT_NE(Activate(6), nullptr);
    Click("SDesign_Weapons_Button");
    auto* yaw = dynamic_cast<DialWin*>(screen->GetField(screen->Id("SDesign_Dial_Yaw")));
    ASSERT_NE(yaw, nullptr);
    yaw->SetAngleDegrees(90.0f);
    auto* weapon = dynamic_cast<CComponentEntryWnd*>(screen->GetComponentList()->ShownEntries().front());
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(ClickWindow(*weapon));
    EXPECT_FLOAT_EQ(yaw->GetAngleDegrees(), 0.0f);
    CShipGraphic* floating = screen->GetView()->GetSelection();
    ASSERT_NE(floating, nullptr);
    gfx::Matrix placed;
    floating->GetLocalTransform(&placed);
    // Unturned: its x axis stays along x (scaled by the size slider).
    EXPECT_NEAR(placed(0, 2), 0.0f, 1e-4f);
    EXPECT_GT(placed(0, 0), 0.0f);
}

} // namespace
