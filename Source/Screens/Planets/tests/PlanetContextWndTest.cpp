// The planet side panel on its package over a small seeded galaxy: an own colony's figures and
// shipyard states (no shipyard, idle), an alien colony the player knows nothing of ("??"), and the
// ship view of an orbiting ship with its strength figures and the way back to the planet view; the
// launch area button has the map choose the tile the colony's ships leave by; Rename asks for the
// new name of any planet shown, another empire's too.
#include "PlanetScreensTestSupport.h"

#include "Foundation/FormatString.h"
#include "MapView/3DWindow.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetContextWnd.h"
#include "Screens/Ships/StrengthBreakdown.h"
#include "Shell/MessageData.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/PictureFrameWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Window/TextureCache.h"
#include "Window/TexturePainter.h"

namespace {

class PlanetContextWndTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlanetScreenTest::SetUp());
        g_currentPlayer = 0;
        panel = std::make_unique<CPlanetContextWnd>(GetDesktopWindow());
        ASSERT_EQ(panel->CreateSprite(device.Get()), gfx::kOk);
        panel->Show();
    }
    void TearDown() override {
        ReleaseOrbits();
        RemoveScreen(panel);
        PlanetScreenTest::TearDown();
    }
    std::string PanelText(const char* name) const { return panel->GetFieldText(panel->GetObjId(name)); }
    bool PanelDisabled(const char* name) const { return Disabled(*panel, panel->GetObjId(name)); }
    std::string Tip(const char* name) const {
        MWin* w = panel->GetField(panel->GetObjId(name));
        return w != nullptr && w->GetToolTip() != nullptr ? w->GetToolTip() : std::string();
    }
    static std::string Key(const char* key) { return GameString("PlanetContextWnd", key); }
    classStarShip* Orbit(classPlanet* planet, int32_t slot, const char* name) {
        return PutInOrbit(planet, slot, MakeShipOf(*planet, name));
    }

    std::unique_ptr<CPlanetContextWnd> panel;
};

// One planet, one class: the side panel and the colony screen tell the planet's class value (its
// quality with the planet's bonus to usable tiles), not its bare quality.
TEST_F(PlanetContextWndTest, ThePanelAndTheColonyScreenTellOneClassValue) {
    classPlanet* planet = AddColony(3);
    planet->SetQuality(12);
    planet->SetBonus(kBonusUsableTiles, 50);
    const int32_t classValue = planet->GetEffectiveQuality();
    ASSERT_EQ(classValue, 18);
    panel->SetPlanet(planet);
    EXPECT_EQ(PanelText("Planet_Calss_Title"), "18");
    CPlanetWnd& colony = ScreenShowing(planet);
    EXPECT_EQ(colony.GetFieldText(colony.GetObjId("Planet_Class_Title")),
              FormatPlanetText("PlanetWnd", "PlanetClassFormatString", classValue));
}

TEST_F(PlanetContextWndTest, AnOwnColonyShowsItsFiguresAndShipyardState) {
    classPlanet* planet = AddColony(3);
    panel->SetPlanet(planet);
    EXPECT_TRUE(panel->IsOwnPlanet());
    EXPECT_EQ(PanelText("PlanetContext_Name_Title"), "Colony3");
    EXPECT_EQ(PanelText("PlanetContext_Pop_Value"), FormatMillions(static_cast<uint32_t>(planet->GetPopulation())));
    EXPECT_EQ(PanelText("PlanetContext_App_Value"), FormatText("%lu%%", planet->CalcApproval()));
    EXPECT_EQ(PanelText("Planet_Calss_Title"), std::to_string(planet->GetEffectiveQuality()));
    EXPECT_EQ(PanelText("PlanetContext_Build_Button"), Key("BuildButton"));
    EXPECT_EQ(PanelText("Planet_Launch_Button"), Key("LaunchBtn"));
    // No starport: no building and no buying.
    planet->GetColony()->hasStarport = 0;
    panel->Refresh();
    EXPECT_EQ(PanelText("PlanetContext_Build_Title"), Key("NoShipYard"));
    EXPECT_TRUE(PanelDisabled("PlanetContext_Build_Button"));
    EXPECT_TRUE(PanelDisabled("PlanetContext_Buy_Button"));
    // A starport and nothing to build: idle.
    planet->GetColony()->hasStarport = 1;
    panel->Refresh();
    EXPECT_EQ(PanelText("PlanetContext_Weeks_Title"), Key("Idle"));
    EXPECT_FALSE(PanelDisabled("PlanetContext_Build_Button"));
    EXPECT_TRUE(PanelDisabled("PlanetContext_Buy_Button"));
    // Without rally points the rally buttons are off.
    EXPECT_TRUE(PanelDisabled("Planet_Planet_Rally_Button"));
    WriteShot(*panel, "PlanetContextWnd.png");
}

// The planet view shows the planet itself, rendered as the galaxy map draws it, behind the owner's
// logo; it is drawn again only for another planet.
TEST_F(PlanetContextWndTest, ThePlanetViewShowsThePlanetsPicture) {
    auto map = std::make_unique<C3DWindow>(GetDesktopWindow());
    SetGalaxyMapView(map.get());
    civ->raceColor = 0x3C8CDC; // the owner's colour tints its planets, as on the map
    classPlanet* planet = AddColony(3);
    classPlanet* other = AddColony(4);
    FileBesideAStar({planet, other});
    panel->SetPlanet(planet);
    EXPECT_TRUE(ShowsAPicture(*panel, "PlanetContext_Model", "PlanetContextWnd_Picture.png"));
    EXPECT_TRUE(HoldsARoundPicture(panel->GetPictureTexture()));
    EXPECT_EQ(panel->GetPicturePlanet(), planet);
    EXPECT_FALSE(log.Contains("CreatePlanetImageTexture FAILED")) << log.Text();
    // Another planet is drawn in its place.
    panel->SetPlanet(other);
    EXPECT_EQ(panel->GetPicturePlanet(), other);
    SetGalaxyMapView(nullptr);
    GetDesktopWindow()->RemoveChild(map.get());
}

TEST_F(PlanetContextWndTest, AnAlienColonyWithoutIntelligenceShowsQuestionMarks) {
    PlaceCivilization(*galaxy, 1);
    classPlanet* planet = AddColony(4, 1);
    panel->SetPlanet(planet);
    EXPECT_FALSE(panel->IsOwnPlanet());
    EXPECT_EQ(PanelText("PlanetContext_Influ_Value"), "??");
    EXPECT_EQ(PanelText("PlanetContext_Rev_Value"), "??");
    EXPECT_EQ(Tip("PlanetContext_Influ_Value"), GameString("EspionageTips", "Level1"));
    EXPECT_EQ(PanelText("PlanetContext_Weeks_Title"), "");
    EXPECT_EQ(PanelText("PlanetContext_Build_Button"), Key("SpyButton"));
    EXPECT_EQ(PanelText("Planet_Launch_Button"), Key("SpeakToButton"));
    EXPECT_TRUE(PanelDisabled("Planet_Launch_Area_Button"));
    EXPECT_TRUE(PanelDisabled("PlanetContext_Buy_Button"));
}

// Speak To on another empire's planet asks its owner for talks (without the translator the owner
// cannot be understood, and says so); the planet's orbiting ships stay where they are.
TEST_F(PlanetContextWndTest, SpeakToOnAnAlienPlanetAsksItsOwnerForTalks) {
    PlaceCivilization(*galaxy, 1);
    classPlanet* planet = AddColony(4, 1);
    classStarShip* guard = Orbit(planet, 0, "Picket");
    panel->SetPlanet(planet);
    ASSERT_EQ(PanelText("Planet_Launch_Button"), Key("SpeakToButton"));
    ASSERT_TRUE(ClickControl(*panel, "Planet_Launch_Button"));
    const auto told = hooks.CallsNamed("QueueMessageBoxAt");
    ASSERT_EQ(told.size(), 1u) << "Speak To asked nobody";
    EXPECT_NE(told.front().text.find(GameString("Diplomacy", "CannotSpeak")), std::string::npos) << told.front().text;
    EXPECT_EQ(planet->GetOrbitingShip(0), guard);
}

// Rename on another empire's planet asks for the planet's new name, as on an own planet, and the
// answer renames it: the button never sits there doing nothing.
TEST_F(PlanetContextWndTest, RenameOnAnAlienPlanetAsksForItsNewName) {
    Shell().popups = std::make_unique<PopupManager>();
    PlaceCivilization(*galaxy, 1);
    classPlanet* planet = AddColony(4, 1);
    panel->SetPlanet(planet);
    ASSERT_FALSE(panel->IsOwnPlanet());
    EXPECT_FALSE(PanelDisabled("PlanetContext_Rename_Button"));
    ASSERT_TRUE(ClickControl(*panel, "PlanetContext_Rename_Button"));
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u) << "Rename asked nothing";
    CMessageData* prompt = popups.RequestAt(0).Message;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text, GameString("Dialog", "RenamePlanet"));
    EXPECT_EQ(prompt->entryText, planet->GetName());
    prompt->OnResult("Far Shore", kAnswerOk);
    EXPECT_EQ(planet->GetName(), "Far Shore");
    Shell().popups.reset();
}

TEST_F(PlanetContextWndTest, AnOrbitingShipShowsInTheShipViewUntilItsLogoIsClicked) {
    classPlanet* planet = AddColony(5);
    classStarShip* ship = Orbit(planet, 2, "Picket");
    panel->SetPlanet(planet);
    // The orbit row: a button for the occupied slot, none for the empty ones.
    MWin* slot = panel->GetOrbitSlotButton(2);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(panel->GetOrbitSlotButton(9), nullptr) << "the row covers ten slots";
    EXPECT_EQ(slot->IsDisabled(), 0);
    EXPECT_NE(panel->GetOrbitSlotButton(0)->IsHiddenInTree(), 0);
    ASSERT_NE(slot->GetToolTip(), nullptr);
    EXPECT_NE(std::string(slot->GetToolTip()).find("Picket"), std::string::npos);
    EXPECT_EQ(panel->NextOrbitSlot(), 2);
    ASSERT_TRUE(ClickWindow(*slot));
    EXPECT_EQ(panel->GetSelectedSlot(), 2);
    EXPECT_TRUE(panel->IsShowingShip());
    EXPECT_EQ(PanelText("ShipContext_HP_Value"),
              FormatText("%ld/%ld", ship->UpdateHitPoints(), ship->CalcMaxHitPoints()));
    const StrengthBreakdown strength = ReadStrength(*ship);
    EXPECT_EQ(PanelText("ShipContext_Beam_Value"), std::to_string(strength.attack[1].Total()));
    EXPECT_EQ(Tip("ShipContext_Armor_Image"), StrengthTooltip(false, 0, strength.defence[0]));
    WriteShot(*panel, "PlanetContextWnd_Ship.png");
    ASSERT_TRUE(ClickControl(*panel, "ShipContext_Logo_Image"));
    EXPECT_FALSE(panel->IsShowingShip());
    // An empty slot changes nothing.
    panel->SelectOrbitSlot(0);
    panel->ShowOrbitShip();
    EXPECT_FALSE(panel->IsShowingShip());
}

// An orbiting ship shows its design's thumbnail in the planet owner's style, drawn when first asked
// for; the ship view shows it too.
TEST_F(PlanetContextWndTest, AnOrbitSlotShowsTheShipsDesignThumbnailDrawnOnDemand) {
    classPlanet* planet = AddColony(5);
    classStarShip* ship = Orbit(planet, 4, "Lantern");
    classShipTypes* design = AddDrawableDesign("Lantern", 120);
    ship->pShipType = design;
    std::string thumbnail;
    design->GetThumbnailPath(civ->GetShipStylePrefix(), civ->raceID, thumbnail);
    ASSERT_FALSE(thumbnail.empty());
    ASSERT_FALSE(IsTextureCached(thumbnail.c_str()));
    panel->SetPlanet(planet);
    MWin* slot = panel->GetOrbitSlotButton(4);
    ASSERT_NE(slot, nullptr);
    auto* picture = dynamic_cast<PictureFrameWin*>(slot->GetChildLocked(0));
    ASSERT_NE(picture, nullptr) << "the slot's picture sits in its button";
    EXPECT_NE(picture->GetImageName().find(thumbnail), std::string::npos) << picture->GetImageName();
    EXPECT_TRUE(IsTextureCached(thumbnail.c_str())) << "drawn into the texture cache when first shown";
    ASSERT_NE(picture->GetPainter(), nullptr);
    EXPECT_GT(picture->GetPainter()->TextureCount(), 0u) << "the slot draws the cached thumbnail";
    WriteShot(*panel, "PlanetContextWnd_OrbitThumbnail.png");
    ASSERT_TRUE(ClickWindow(*slot));
    auto* model = dynamic_cast<PictureFrameWin*>(panel->GetField(panel->GetObjId("ShipContext_Ship_Model")));
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->GetImageName().find(thumbnail), std::string::npos) << model->GetImageName();
    ASSERT_NE(model->GetPainter(), nullptr);
    EXPECT_GT(model->GetPainter()->TextureCount(), 0u);
    ReleaseCachedTexture(thumbnail.c_str());
}

// The type icon shows an environment world as the player lives with it; an ordinary one shows none.
TEST_F(PlanetContextWndTest, TheTypeIconShowsAnEnvironmentWorldOnly) {
    classPlanet* planet = AddColony(3);
    const uint32_t icon = panel->GetObjId("PlanetContext_Type_Icon");
    struct TypeCase {
        int32_t type;
        bool shown;
    };
    for (const TypeCase& c : {TypeCase{1, false}, TypeCase{4, true}, TypeCase{1, false}}) {
        SCOPED_TRACE(c.type);
        planet->SetType(c.type);
        panel->SetPlanet(planet);
        EXPECT_EQ(Hidden(*panel, icon), !c.shown);
        if (c.shown) {
            std::string image;
            std::string tip;
            civ->GetPlanetClassOverlay(c.type, image, tip);
            EXPECT_EQ(Tip("PlanetContext_Type_Icon"), tip);
            WriteShot(*panel, "PlanetContextWnd_TypeIcon.png");
        }
    }
}

// The planet screens a double click asks for: the troop loading of a colony ship.
struct TroopLoadingRecorder : IPlanetScreens {
    void OpenTroopLoading(classPlanet* planet, classStarShip* ship) override { asked.emplace_back(planet, ship); }
    std::vector<std::pair<classPlanet*, classStarShip*>> asked;
};

// A double click on an orbiting colony ship launches it: its colonists are loaded first. The slot
// row stays under the ship view the first click opened.
TEST_F(PlanetContextWndTest, ADoubleClickOnAnOrbitSlotLaunchesItsShip) {
    TroopLoadingRecorder screens;
    InstallPlanetScreens(&screens);
    classPlanet* planet = AddColony(5);
    Orbit(planet, 1, "Picket");
    classStarShip* settler = Orbit(planet, 3, "Settler");
    settler->nAbilities |= kShipAbilityColony;
    panel->SetPlanet(planet);
    ASSERT_NE(panel->GetOrbitSlotButton(3), nullptr);
    EXPECT_TRUE(DoubleClickWindow(*panel->GetOrbitSlotButton(3)));
    InstallPlanetScreens(nullptr);
    EXPECT_TRUE(panel->IsShowingShip());
    ASSERT_EQ(screens.asked.size(), 1u);
    EXPECT_EQ(screens.asked.front(), std::make_pair(planet, settler)) << "the double-clicked ship, not the first";
}

TEST_F(PlanetContextWndTest, TheButtonsAskForTheirScreens) {
    Shell().popups = std::make_unique<PopupManager>();
    classPlanet* planet = AddColony(3);
    planet->GetColony()->hasStarport = 1;
    // The rally button waits for the player's first rally point.
    ASSERT_NE(galaxy->CreateRallyPoint(0), nullptr);
    panel->SetPlanet(planet);
    // Rally: the rally point dialog for the colony's target; Build: the quick project in ship mode.
    Click(*panel, panel->GetObjId("Planet_Planet_Rally_Button"));
    Click(*panel, panel->GetObjId("PlanetContext_Build_Button"));
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 2u);
    EXPECT_EQ(popups.KindAt(0), kPopupRallyPoint);
    EXPECT_EQ(popups.RequestAt(0).Planet, planet);
    EXPECT_EQ(popups.KindAt(1), kPopupQuickProject);
    EXPECT_EQ(popups.RequestAt(1).Param, 1);
    // Launch of a colony ship goes to troop loading and leaves it in orbit here.
    classStarShip* settler = Orbit(planet, 0, "Settler");
    settler->nAbilities |= kShipAbilityColony;
    Click(*panel, panel->GetObjId("Planet_Launch_Button"));
    EXPECT_EQ(planet->GetOrbitingShip(0), settler);
    Shell().popups.reset();
}

TEST_F(PlanetContextWndTest, TheLaunchAreaButtonHasTheMapMarkTheColonysLaunchTiles) {
    // The map view the mode tells; off the desktop so that it takes no click itself.
    C3DWindow view(nullptr);
    SetGalaxyMapView(&view);
    classPlanet* planet = AddColony(3);
    panel->SetPlanet(planet);
    ASSERT_TRUE(ClickControl(*panel, "Planet_Launch_Area_Button"));
    EXPECT_TRUE(Shell().launchPointCursor) << "the launch point mode is on";
    EXPECT_EQ(view.GetLaunchObject(), (MapObjectRef{planet->GetId(), planet->GetKind()}))
        << "the map marks the planet's launch tiles for the click";
    SetGalaxyMapView(nullptr);
}

// The owner is named by its shown name, not the race's internal one.
TEST_F(PlanetContextWndTest, TheOwnerIsNamedByItsShownName) {
    galaxy->GetCivilization(0)->displayName = "Lumen Concord";
    galaxy->GetCivilization(0)->name = "Lumen";
    panel->SetPlanet(AddColony(3));
    EXPECT_EQ(PanelText("PlanetContext_Owner_Value"), "Lumen Concord");
}

} // namespace
