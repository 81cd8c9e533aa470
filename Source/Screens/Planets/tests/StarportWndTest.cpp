// The starport on its package over a small seeded galaxy: opened through popup kind 27 for a
// colony's design under construction, the Nothing row and the owner's designs with their build
// times, the chosen design's statistics rows and build line, Purchase following the treasury and
// this turn's purchase, Done giving the colony its build, Cancel going back to it, the tabs, and
// launching a ship from orbit.
#include "CameraPanelSupport.h"
#include "PlanetScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"
#include "MapView/3DWindow.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetContextEntryWnd.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Screens/Planets/ShipInfoEntryWnd.h"
#include "Screens/Planets/StarportWnd.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Shell/CivManagerLink.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Ships/ShipDesigner.h"
#include "Ships/StarShip.h"
#include "Window/CustomListBox.h"
#include "Window/PushButtonWin.h"
#include "Window/TexturePainter.h"
#include "Window/TestSupport/ScreenInput.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

namespace {

class StarportWndTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlanetScreenTest::SetUp());
        g_currentPlayer = 0;
        Shell().popups = std::make_unique<PopupManager>();
        starport = std::make_unique<CStarportWnd>(GetDesktopWindow());
        SetCreatedScreen("CStarportWnd", starport.get());
        ASSERT_EQ(starport->CreateSprite(device.Get()), gfx::kOk);
    }
    void TearDown() override {
        ReleaseOrbits();
        RemoveScreen(starport);
        ClearShipDesignEntryCache();
        ClearComponentDefs();
        ResetScreenCreation();
        Shell().popups.reset();
        PlanetScreenTest::TearDown();
    }
    classShipTypes* AddDesign(const char* name, int32_t id, int32_t userDefined, int32_t cost) {
        classShipTypes* design = AddOwnDesign(name, id, userDefined, cost);
        design->currentStats.hitPoints = 30;
        design->currentStats.speed = 4;
        design->currentStats.sensorRange = 3;
        design->currentStats.attack[1] = 7;
        RegisterDesignAsComponent(design);
        return design;
    }
    classStarShip* Orbit(classPlanet* planet, int32_t slot, const char* name, uint32_t abilities) {
        std::unique_ptr<classStarShip> ship = MakeShipOf(*planet, name);
        ship->nAbilities |= abilities;
        ship->SetSectorMapper(GetGlobalSectorMapper());
        ship->SetPosition(planet->GetPosition());
        return PutInOrbit(planet, slot, std::move(ship));
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        CCustomListBox* list = starport->GetDesignList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CComponentEntryWnd*>(list->GetEntry(i));
            names.push_back(row != nullptr ? (row->IsNothing() != 0 ? "-" : row->GetDisplayName()) : "?");
        }
        return names;
    }
    std::vector<std::pair<std::string, std::string>> Stats() const {
        std::vector<std::pair<std::string, std::string>> rows;
        CCustomListBox* list = starport->GetStatsList();
        for (int32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CShipInfoEntryWnd*>(list->GetEntry(i));
            rows.emplace_back(row->GetTitle(), row->GetValue());
        }
        return rows;
    }
    // A player's click on the design's row, the list first scrolled to show it as its scroll bar would.
    void Activate(int32_t designId) {
        CCustomListBox* list = starport->GetDesignList();
        ASSERT_NE(list, nullptr);
        CCustomListBoxEntry* row = list->FindEntryByData(designId);
        ASSERT_NE(row, nullptr) << "design " << designId << " is not listed";
        list->ScrollToEntry(row);
        ASSERT_TRUE(ClickWindow(*row));
    }
    std::string Field(const char* name) const { return starport->GetFieldText(starport->Id(name)); }
    bool FieldDisabled(const char* name) const { return Disabled(*starport, starport->Id(name)); }
    classPlanet* Port(int32_t id) {
        classPlanet* planet = AddColony(id);
        planet->GetColony()->hasStarport = 1;
        planet->SetSectorMapper(GetGlobalSectorMapper());
        planet->SetPosition(Vec3{250.0f + 100.0f * static_cast<float>(id), 250.0f, 0.0f});
        return planet;
    }

    std::unique_ptr<CStarportWnd> starport;
};

TEST_F(StarportWndTest, APopupShowsTheColonysBuildAndDoneGivesTheColonyTheChosenDesign) {
    classPlanet* planet = Port(3);
    classColony* colony = planet->GetColony();
    GiveShipStyle("Port Style", "SP");
    AddDesign("Scout", 1, 0, 100);
    classShipTypes* frigate = AddDesign("Frigate", 2, 1, 300);
    ASSERT_EQ(colony->BuildShipByName("Scout", 0), 1);

    // The request the planet screen and the news make, handed over as the popup manager does.
    ShowStarportScreen(planet, nullptr, 0);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupStarport);
    PlanetScreensLink link;
    link.PrepareStarport(planet, Shell().popups->RequestAt(0).Design, Shell().popups->RequestAt(0).Value);
    starport->Show();
    EXPECT_EQ(starport->GetPlanet(), planet);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"-", "Frigate", "Scout"}));
    ASSERT_NE(starport->GetSelectedDesign(), nullptr);
    EXPECT_EQ(starport->GetSelectedDesign()->name, "Scout");
    EXPECT_EQ(Field("StarPort_Orbit_Title"), GameString("StarportWnd", "Location") + std::string(" Colony3"));
    EXPECT_EQ(Field("StarPort_Planet_App_Value"), FormatText("%lu%%", planet->CalcApproval()));

    // The chosen design's figures: attack and defence, six statistics rows, the build line.
    Activate(frigate->designId);
    EXPECT_EQ(starport->GetSelectedDesign(), frigate);
    EXPECT_EQ(Field("StarPort_Beam_Value"), "7");
    const auto stats = Stats();
    ASSERT_EQ(stats.size(), 6u);
    EXPECT_EQ(stats[0].first, GameString("GameScrStrings", "string_Hitpoints"));
    EXPECT_EQ(stats[0].second, std::string("30 ") + GameString("StarportWnd", "HPUnits"));
    EXPECT_EQ(stats[5].first, GameString("GameScrStrings", "Sensor"));
    EXPECT_EQ(stats[5].second, std::string("3 ") + GameString("StarportWnd", "SensorUnit"));
    const int32_t turns = colony->GetShipBuildTurns(frigate, 0);
    const std::string line =
        turns < 0
            ? FormatText("%s %s", GameString("StarportWnd", "BuildTime"), GameString("PlanetWnd", "InfiniteBuildTime"))
            : FormatText("%s %ld %s", GameString("StarportWnd", "BuildTime"), turns,
                         GameString("PlanetWnd", turns == 1 ? "WeekSingular" : "WeekPlural"));
    EXPECT_EQ(Field("StarPort_Orbit_Title2"), line);
    EXPECT_EQ(FieldDisabled("StarPort_Button_Close2"), turns == 0);
    WriteShot(*starport, "StarportWnd.png");

    // Buying is refused once the colony has bought this turn, and with an empty treasury.
    std::snprintf(colony->purchasedDesignName, sizeof colony->purchasedDesignName, "%s", "Scout");
    starport->ShowDesignStats();
    EXPECT_TRUE(FieldDisabled("StarPort_Button_Close2"));
    colony->purchasedDesignName[0] = '\0';
    civ->treasury = 0;
    starport->ShowDesignStats();
    EXPECT_TRUE(FieldDisabled("StarPort_Button_Close2"));

    // Cancel goes back to the colony's build; Done orders the choice.
    Click(*starport, starport->Id("StarPort_Button_Close3"));
    EXPECT_EQ(starport->GetSelectedDesign()->name, "Scout");
    Activate(frigate->designId);
    Click(*starport, starport->Id("StarPort_Button_Close"));
    EXPECT_EQ(std::string(colony->shipDesignName), "Frigate");
    EXPECT_NE(starport->IsHiddenInTree(), 0);
    EXPECT_EQ(starport->GetDesignList()->GetEntryCount(), 0) << "hiding empties the design list";
}

TEST_F(StarportWndTest, TheNothingRowBuildsNothingAndTheTabsFilterTheDesigns) {
    classPlanet* planet = Port(2);
    GiveShipStyle("Port Style", "SP");
    AddDesign("Scout", 1, 0, 100);
    AddDesign("Frigate", 2, 1, 300);
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(nullptr);
    starport->Show();
    starport->Refresh();
    EXPECT_EQ(starport->GetSelectedDesign(), nullptr);
    EXPECT_TRUE(FieldDisabled("StarPort_Button_Close2"));
    EXPECT_TRUE(Stats().empty());
    Click(*starport, starport->Id("SDesign_Button_Filter_3"));
    EXPECT_EQ(galaxy->buildListTab, 2);
    Click(*starport, starport->Id("SDesign_Button_Filter_1"));
    EXPECT_EQ(galaxy->buildListTab, 0);
    Click(*starport, starport->Id("StarPort_Button_Close"));
    EXPECT_EQ(std::string(planet->GetColony()->shipDesignName), "");
}

// The camera panel under the starport's back frame turns and zooms the ship view.
TEST_F(StarportWndTest, TheCameraPanelTurnsTheStarportsShipView) {
    classPlanet* planet = Port(2);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* scout = AddDesign("Scout", 1, 0, 100);
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(scout);
    starport->Show();
    ICamera* camera = starport->GetModelView() != nullptr ? starport->GetModelView()->GetCamera() : nullptr;
    ASSERT_NE(camera, nullptr);
    ExpectCameraPanelMovesTheView(*starport, "Camera_Control_Back", *camera);
    starport->Hide(1);
}

// The ship view keys, attached at start-up, turn and zoom the starport's ship view: 3 looks from
// above, 4 turns it back to its start, Ctrl+Up turns it, - and = zoom; an unbound key does nothing.
TEST_F(StarportWndTest, TheShipViewKeysTurnTheStarportsShipView) {
    classPlanet* planet = Port(2);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* scout = AddDesign("Scout", 1, 0, 100);
    ScreenKeysAtStartUp keys;
    EXPECT_EQ(starport->GetKeyMapName(), "ShipDesignKeyCallback");
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(scout);
    starport->Show();
    CModelViewWindow* view = starport->GetModelView();
    ASSERT_NE(view, nullptr);
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    auto settledPitch = [&] {
        for (int32_t step = 0; step < 60; ++step) {
            camera->Update(0.1f);
        }
        return camera->GetPitch();
    };
    const float start = settledPitch();
    ASSERT_TRUE(KeyPress('3'));
    const float above = settledPitch();
    EXPECT_LT(above, start - 0.5f) << "3 looks down from above";
    KeyPress('4');
    EXPECT_NEAR(settledPitch(), start, 1e-3f) << "4 turns the view back";
    KeyPress(SDLK_UP, KMOD_LCTRL);
    EXPECT_GT(std::abs(settledPitch() - start), 0.1f) << "Ctrl+Up turns the view";
    KeyPress('4');
    KeyPress('9');
    EXPECT_NEAR(settledPitch(), start, 1e-3f) << "an unbound key leaves the view";
    // The minus key brings the camera nearer, the equals key takes it farther.
    const float distance = camera->GetDistance();
    KeyPress(SDLK_MINUS);
    settledPitch();
    const float nearer = camera->GetDistance();
    EXPECT_LT(nearer, distance - 1.0f) << "- zooms in";
    KeyPress(SDLK_EQUALS);
    settledPitch();
    EXPECT_GT(camera->GetDistance(), nearer + 1.0f) << "= zooms out";
    starport->Hide(1);
}

// The starport shows its planet as the galaxy map draws it, drawn again for the next planet.
TEST_F(StarportWndTest, ThePlanetIsShownAsTheMapDrawsIt) {
    auto map = std::make_unique<C3DWindow>(GetDesktopWindow());
    SetGalaxyMapView(map.get());
    civ->raceColor = 0x3C8CDC;
    classPlanet* planet = Port(2);
    classPlanet* other = Port(3);
    FileBesideAStar({planet, other});
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->Show();
    EXPECT_TRUE(ShowsAPicture(*starport, "StarPort_Planet_Model", "StarportWnd_Planet.png"));
    EXPECT_TRUE(HoldsARoundPicture(starport->GetPictureTexture()));
    EXPECT_EQ(starport->GetPicturePlanet(), planet);
    starport->SetPlanet(other);
    EXPECT_EQ(starport->GetPicturePlanet(), other);
    EXPECT_FALSE(log.Contains("CreatePlanetImageTexture FAILED")) << log.Text();
    starport->Hide(1);
    SetGalaxyMapView(nullptr);
    GetDesktopWindow()->RemoveChild(map.get());
}

// The orbit list: a slot per orbit place, the ship's picture in it; a click chooses it and Launch
// takes the ship out of orbit; a double click launches at once.
TEST_F(StarportWndTest, TheOrbitListChoosesAndLaunchesShipsFromOrbit) {
    classPlanet* planet = Port(4);
    classStarShip* first = Orbit(planet, 0, "Picket", 0);
    classStarShip* fourth = Orbit(planet, 3, "Lancer", 0);
    Orbit(planet, 7, "Warden", 0);
    starport->SetPlanet(planet);
    starport->Show();
    starport->Refresh();
    CCustomListBox* orbit = starport->GetOrbitList();
    ASSERT_NE(orbit, nullptr);
    ASSERT_EQ(orbit->GetEntryCount(), 2) << "two rows of five cover the ten slots";
    auto rowOf = [&](int32_t slot) -> CPlanetContextEntryWnd* {
        for (int32_t i = 0; i < orbit->GetEntryCount(); ++i) {
            auto* row = dynamic_cast<CPlanetContextEntryWnd*>(orbit->GetEntry(i));
            if (row != nullptr && row->HoldsSlot(slot)) {
                return row;
            }
        }
        return nullptr;
    };
    auto slotButton = [&](int32_t slot) { return rowOf(slot)->GetSlotButton(slot); };
    ASSERT_NE(rowOf(9), nullptr);
    EXPECT_EQ(slotButton(0)->IsHiddenInTree(), 0);
    EXPECT_NE(slotButton(1)->IsHiddenInTree(), 0) << "an empty slot shows no button";
    EXPECT_EQ(slotButton(7)->IsHiddenInTree(), 0);
    WriteShot(*starport, "StarportWnd_Orbit.png");

    ASSERT_TRUE(ClickWindow(*slotButton(3)));
    EXPECT_EQ(starport->GetSelectedSlot(), 3);
    EXPECT_EQ(dynamic_cast<PushButtonWin*>(slotButton(3))->IsChecked(), 1) << "the chosen slot stays pressed";
    ASSERT_TRUE(ClickWindow(*slotButton(0)));
    EXPECT_EQ(starport->GetSelectedSlot(), 0);
    EXPECT_EQ(dynamic_cast<PushButtonWin*>(slotButton(3))->IsChecked(), 0);
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Launch_Button"));
    EXPECT_EQ(planet->GetOrbitingShip(0), nullptr);
    EXPECT_EQ(first->pOrbitPlanet, nullptr);
    EXPECT_NE(slotButton(0)->IsHiddenInTree(), 0);
    // A double click launches the ship it chooses.
    ASSERT_TRUE(DoubleClickWindow(*slotButton(3)));
    EXPECT_EQ(planet->GetOrbitingShip(3), nullptr);
    EXPECT_EQ(fourth->pOrbitPlanet, nullptr);
    EXPECT_NE(planet->GetOrbitingShip(7), nullptr);
}

// A player clicks a design row: the special abilities list what the design can do, the build line stands in its own
// control and the control behind it takes the speed colour; the model view's camera follows in 0.3 seconds.
TEST_F(StarportWndTest, AClickedDesignShowsItsAbilitiesAndItsBuildLine) {
    classPlanet* planet = Port(3);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* settler = AddDesign("Settler", 1, 0, 100);
    settler->currentStats.abilityFlags = kShipAbilityColony;
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(nullptr);
    starport->Show();
    starport->Refresh();
    CCustomListBox* list = starport->GetDesignList();
    ASSERT_NE(list, nullptr);
    MWin* row = list->FindEntryByData(settler->designId);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickWindow(*row));
    ASSERT_EQ(starport->GetSelectedDesign(), settler);

    const std::string special = starport->GetFieldText(starport->Id("StarPort_Special_Text_Top"));
    EXPECT_NE(special.find(GameString("Abilities", "ShipAbilityColonize")), std::string::npos) << special;
    const int32_t turns = planet->GetColony()->GetShipBuildTurns(settler, 0);
    EXPECT_NE(Field("StarPort_Orbit_Title2").find(GameString("StarportWnd", "BuildTime")), std::string::npos);
    MWin* speed = starport->GetField(starport->Id("StarPort_Build_Title_Back"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetTextColor(), turns < 0     ? 0xFFFFFFFFu
                                     : turns <= 10 ? 0xFF33CC33u
                                     : turns <= 25 ? 0xFFFFCC00u
                                                   : 0xFFFF6600u);

    auto* camera = dynamic_cast<CCamera*>(starport->GetModelView()->GetCamera());
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsSmoothing());
    EXPECT_FLOAT_EQ(camera->GetSmoothingTime(), 0.3f);
    starport->Hide(1);
}

// A game left with the starport open and another begun: the shell's reset for the new game lets
// go of the old game's planet, picture, design rows, chosen design and model.
TEST_F(StarportWndTest, ANewGameAfterAnotherLetsGoOfTheOldGamesPlanetDesignsAndModel) {
    classPlanet* planet = Port(3);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* settler = AddDesign("Settler", 1, 0, 100);
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(nullptr);
    starport->Show();
    starport->Refresh();
    MWin* row = starport->GetDesignList()->FindEntryByData(settler->designId);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickWindow(*row));
    ASSERT_EQ(starport->GetSelectedDesign(), settler);
    ASSERT_GT(starport->GetDesignList()->GetEntryCount(), 0);

    // As the program's registration subscribes it.
    SubscribeGameReset(&PlanetScreensForgetGame);
    Shell().skipFirstGameReset = 0;
    UIResetForNewGame();
    UnsubscribeGameReset(&PlanetScreensForgetGame);
    EXPECT_EQ(starport->GetPlanet(), nullptr);
    EXPECT_EQ(starport->GetSelectedDesign(), nullptr);
    EXPECT_EQ(starport->GetDesignList()->GetEntryCount(), 0);
    EXPECT_EQ(starport->GetPicturePlanet(), nullptr);
    ISceneNode* model = starport->GetModelView()->GetModelNode();
    EXPECT_EQ(model, nullptr);
    if (model != nullptr) {
        model->Release();
    }
    starport->Hide(1);
}

// The chosen design's row is lit: the one the colony builds when the screen opens, then the row the
// player clicks, and only that one.
TEST_F(StarportWndTest, TheChosenDesignsRowIsLit) {
    classPlanet* planet = Port(3);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* scout = AddDesign("Scout", 1, 0, 100);
    classShipTypes* frigate = AddDesign("Frigate", 2, 1, 300);
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(scout);
    starport->Show();
    CCustomListBox* list = starport->GetDesignList();
    ASSERT_NE(list, nullptr);
    auto lit = [&](classShipTypes* design) {
        auto* row = dynamic_cast<classEditFieldWin*>(list->FindEntryByData(design->designId));
        MWin* back = row != nullptr ? row->GetField(row->GetObjId("SDesign_Part_Entry_Back")) : nullptr;
        return back != nullptr && back->GetPainter() != nullptr && back->GetPainter()->GetState() == painterstate::Down;
    };
    EXPECT_TRUE(lit(scout));
    EXPECT_FALSE(lit(frigate));
    MWin* row = list->FindEntryByData(frigate->designId);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickWindow(*row));
    ASSERT_EQ(starport->GetSelectedDesign(), frigate);
    EXPECT_TRUE(lit(frigate));
    EXPECT_FALSE(lit(scout));
    WriteShot(*starport, "StarportWnd_Chosen.png");
    starport->Hide(1);
}

// Done goes back to the civilization manager with its refresh held, only the planet's row
// refreshed; from elsewhere it asks nothing of the manager. Return queues the colony screen for
// the planet with the panel mode to go back to.
TEST_F(StarportWndTest, DoneAndReturnGoBackWhereTheStarportWasOpenedFrom) {
    classPlanet* planet = Port(3);
    GiveShipStyle("Port Style", "SP");
    AddDesign("Scout", 1, 0, 100);
    RecordingCivManagerLink link;
    InstallCivManagerLink(&link);
    const struct {
        int32_t mode;
        std::vector<std::string> calls;
    } cases[] = {{5, {"hold", "row 3", "release"}}, {0, {}}};
    for (const auto& c : cases) {
        link.calls.clear();
        starport->SetCivilizationLook(0);
        starport->SetPlanet(planet);
        starport->SelectDesign(nullptr);
        starport->SetReturnMode(c.mode);
        starport->Show();
        starport->Refresh();
        ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close"));
        EXPECT_EQ(link.calls, c.calls) << "mode " << c.mode;
        EXPECT_NE(starport->IsHiddenInTree(), 0);
    }
    InstallCivManagerLink(nullptr);

    starport->SetPlanet(planet);
    starport->SetReturnMode(5);
    starport->Show();
    starport->Refresh();
    const size_t queued = Shell().popups->Count();
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Back"));
    ASSERT_EQ(Shell().popups->Count(), queued + 1);
    EXPECT_EQ(Shell().popups->KindAt(queued), kPopupPlanet);
    EXPECT_EQ(Shell().popups->RequestAt(queued).Planet, planet);
    EXPECT_EQ(Shell().popups->RequestAt(queued).Param, 5);
    EXPECT_NE(starport->IsHiddenInTree(), 0);
}

// Buying through the purchase dialog opened from the starport shows at once on the starport: the
// colony has bought this turn, so Purchase is disabled.
TEST_F(StarportWndTest, BuyingFromTheStarportDisablesItsPurchaseForTheTurn) {
    classPlanet* planet = Port(3);
    GiveShipStyle("Port Style", "SP");
    classShipTypes* scout = AddDesign("Scout", 1, 0, 100);
    civ->treasury = 5000;
    SetCreatedScreen("CPurchaseWnd", &Purchase());
    starport->SetCivilizationLook(0);
    starport->SetPlanet(planet);
    starport->SelectDesign(scout);
    starport->Show();
    starport->Refresh();
    ASSERT_FALSE(FieldDisabled("StarPort_Button_Close2"));
    ASSERT_TRUE(ClickControl(*starport, "StarPort_Button_Close2"));
    ASSERT_EQ(Purchase().IsHiddenInTree(), 0);
    ASSERT_TRUE(ClickControl(Purchase(), "PurchaseWnd_Button_OK"));
    EXPECT_EQ(planet->GetColony()->shipPurchased, 1);
    EXPECT_TRUE(FieldDisabled("StarPort_Button_Close2"));
    starport->Hide(1);
}

} // namespace
