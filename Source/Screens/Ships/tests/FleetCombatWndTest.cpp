// The fleet battle screen on its package: a battle the model resolved and handed to the shell comes
// up through the popup manager, its lists, log and figures follow the battle's reports through the
// shell's battle hooks, and Done ends it (the dead removed, the temporary fleet around a single ship
// gone, moves kept, ship movement allowed again); the playback buttons, the damage bars, the
// background's counts and the combat log entries.
#include "ShipScreensTestSupport.h"

#include "Battles/BattleGeometry.h"
#include "Battles/BattleHooks.h"
#include "Battles/Scenes/CameraProcesses.h"
#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Core/ModelServices.h"
#include "Core/GameProcesses.h"
#include "Foundation/FileRegistry.h"
#include "Foundation/FormatString.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Graphics/FleetFormation.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipModelCache.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "MapView/ModelViewWindow.h"
#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"
#include "Rules/RulesLoader.h"
#include "Rendra/SceneNode.h"
#include "Foundation/IniSettings.h"
#include "Screens/Ships/CombatLogEntryWnd.h"
#include "Screens/Ships/CombatLogTextEntryWnd.h"
#include "Screens/Ships/CombatWnd.h"
#include "Screens/Ships/FleetCombatShipsEntryWnd.h"
#include "Screens/Ships/FleetCombatWnd.h"
#include "Screens/Ships/FleetReportWnd.h"
#include "Screens/Ships/ShipContextWnd.h"
#include "Screens/Ships/ShipScreenRequests.h"
#include "Screens/Ships/ShipScreens.h"
#include "Shell/ContextPages.h"
#include "Shell/DisplayDevice.h"
#include "Shell/GameScreenLink.h"
#include "Shell/ShellState.h"
#include "Shell/ShipScreensLink.h"
#include "Window/CustomListBox.h"
#include "Window/EventRouting.h"
#include "Window/PictureFrameWin.h"
#include "Window/TextureCache.h"
#include "Window/TestSupport/ScreenInput.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>

namespace {

class FleetCombatTest : public ShipScreenTest {
protected:
    void SetUp() override {
        ShipScreenTest::SetUp();
        beam = Component(kComponentWeapon, "Lumen Beam", {{"Damage", 6}, {"Class", 1}});
        warship = Design("Warship", {beam}, 30);
        g_currentPlayer = 0;
        galaxy->GetCivilization(0)->SetRelation(1, 1);
        galaxy->GetCivilization(1)->SetRelation(0, 1);
        InstallShipScreens(&link);
        g_bPreventMoveShip = 0;
    }
    void TearDown() override {
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            SetCreatedScreen("CFleetCombatWnd", nullptr);
            screen.reset();
        }
        InstallShipScreens(nullptr);
        // Temporary fleets the screen made are in the ship list; they are freed with the test's ships.
        for (auto* s = dynamic_cast<classStarShip*>(galaxy->shipList); s != nullptr;
             s = dynamic_cast<classStarShip*>(s->GetNext())) {
            if (std::find(ships.begin(), ships.end(), s) == ships.end()) {
                ships.push_back(s);
            }
        }
        g_bPreventMoveShip = 0;
        ShipScreenTest::TearDown();
    }
    CFleetCombatWnd& Screen() {
        if (!screen) {
            screen = std::make_unique<CFleetCombatWnd>(GetDesktopWindow());
            EXPECT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
            screen->Create();
            SetCreatedScreen("CFleetCombatWnd", screen.get());
        }
        return *screen;
    }
    // A ship with an object id of its own, as the galaxy numbers ships.
    classStarShip* NumberedShip(int32_t owner, int32_t column, int32_t row, const std::string& name) {
        classStarShip* ship = AddShip(owner, column, row, warship, name.c_str());
        ship->SetId(galaxy->nextShipId++);
        return ship;
    }
    CFleet* TwoShipFleet(int32_t owner, int32_t column, int32_t row, const char* name) {
        CFleet* fleet = AddFleet(owner, column, row, 7 + owner, name);
        fleet->SetId(galaxy->nextShipId++);
        for (int32_t i = 0; i < 2; ++i) {
            fleet->AddShip(NumberedShip(owner, column, row, std::string(name) + " " + std::to_string(i)), 1, 1);
        }
        return fleet;
    }
    // Two fleets of two on the screen, as the popup manager shows a battle.
    CFleetCombatWnd& ShowTwoFleets() {
        CFleet* fleet = TwoShipFleet(0, 2, 2, "Home Guard");
        CFleet* other = TwoShipFleet(1, 2, 2, "Raiders");
        CFleetCombatWnd& wnd = Screen();
        wnd.SetCombatants(fleet, other, nullptr);
        wnd.Show();
        return wnd;
    }
    static void Tick(CFleetCombatWnd& wnd, int32_t ms) {
        wnd.OnEvent(nullptr, EventCode(wevent::TimerTick, 0), static_cast<EventParam>(ms), 0);
    }
    // The player's right click on a control, through the input path at its place on the screen.
    static int32_t RightClick(classEditFieldWin& wnd, const char* control) {
        return RightClickControl(wnd, control) ? 1 : 0;
    }

    ShipScreensLink link;
    CComponentDef* beam = nullptr;
    classShipTypes* warship = nullptr;
    std::unique_ptr<CFleetCombatWnd> screen;
};

TEST_F(FleetCombatTest, AFleetBattlePlaysFromTheModelThroughThePopupToDone) {
    GameFolders().Preferences().SetInt("GameOptions", "FullFleetBattles", 1);
    GameFolders().Preferences().SetInt("GameOptions", "ViewAttacks", 0);
    CFleet* fleet = TwoShipFleet(0, 2, 2, "Home Guard");
    classStarShip* raider = NumberedShip(1, 2, 2, "Raider");
    raider->nTotalMoves = 3;
    raider->nMovesLeft = 2;
    CFleetCombatWnd& wnd = Screen();
    // The model resolves the battle and hands it to the shell, which queues the fleet battle popup.
    const int32_t result = fleet->ResolveBattle(fleet, raider);
    fleet->PresentBattle(raider, nullptr, 1, result, 0, 0);
    EXPECT_EQ(g_bPreventMoveShip, 1) << "ships wait while the battle is shown";
    PopupManager& popups = *Shell().popups;
    ASSERT_EQ(popups.Count(), 1u);
    EXPECT_EQ(popups.KindAt(0), kPopupFleetCombat);
    popups.Update();
    ASSERT_EQ(wnd.IsHiddenInTree(), 0) << "the popup manager shows the screen";
    ASSERT_TRUE(wnd.IsBattleSetUp());
    EXPECT_FALSE(wnd.IsAttackerWrapped());
    ASSERT_TRUE(wnd.IsDefenderWrapped()) << "the single ship is wrapped in a temporary fleet";
    CFleet* wrapper = wnd.GetDefenderFleet();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetName(), "Raider");
    EXPECT_EQ(wrapper->GetUniqueKey(), "Fleet" + std::to_string(wrapper->nFleetID));
    EXPECT_EQ(raider->nMovesLeft, 2);
    EXPECT_EQ(wnd.GetShipList(1)->GetEntryCount(), 2);
    EXPECT_EQ(wnd.GetShipList(2)->GetEntryCount(), 1);
    EXPECT_EQ(wnd.GetStats(1).ships, 2);
    EXPECT_EQ(Text(wnd, "FleetCombat_Fleetname_Title_1"), "Home Guard");
    EXPECT_EQ(Text(wnd, "FleetCombat_Fleetname_Title_2"), "Raider");

    // The battle processes report through the shell's battle hooks.
    BattleHooks().AddFleetBattleText("Round 1");
    BattleHooks().AddFleetBattleMarqueeMessage(fleet->GetMembers()[0], raider, 12, {0, 1, 0, 0});
    CFleetCombatShipsEntryWnd* raiderEntry = wnd.FindShipEntry(2, raider->GetId());
    ASSERT_NE(raiderEntry, nullptr);
    raiderEntry->SetDamage(0);
    const int32_t most = raider->CalcMaxHitPoints();
    BattleHooks().AddFleetBattleDamage(raider, 12);
    ASSERT_EQ(wnd.GetLog()->GetEntryCount(), 2);
    EXPECT_NE(dynamic_cast<CCombatLogEntryWnd*>(wnd.GetLog()->GetEntry(0)), nullptr) << "newest first";
    wnd.LayOutLog();
    EXPECT_EQ(wnd.GetLog()->GetEntry(0)->IsHiddenInTree(), 0) << "the new lines are placed at the next frame";
    EXPECT_LT(wnd.GetLog()->GetEntry(0)->GetRect().top, wnd.GetLog()->GetEntry(1)->GetRect().top);
    auto* text = dynamic_cast<CCombatLogTextEntryWnd*>(wnd.GetLog()->GetEntry(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Round 1");
    EXPECT_EQ(raiderEntry->GetDamage(), 12 * 100 / most);
    BattleHooks().AddFleetBattleDamage(raider, 1000);
    EXPECT_EQ(raiderEntry->GetDamage(), 99) << "damage alone never shows a ship destroyed";
    EXPECT_EQ(wnd.GetStats(2).hitPoints, 0) << "hit points never go below 0";
    BattleHooks().RemoveShipFromFleetBattleScreen(raider->GetId(), 1);
    EXPECT_EQ(raiderEntry->GetDamage(), 100);
    EXPECT_EQ(wnd.GetStats(2).ships, 0);
    BattleHooks().RemoveShipFromFleetBattleScreen(raider->GetId(), 1);
    EXPECT_EQ(wnd.GetStats(2).ships, 0) << "a second report changes nothing";
    EXPECT_EQ(Text(wnd, "FleetCombat_Stats_More_Value_2").substr(0, 2), "0/");
    ASSERT_NE(raiderEntry->GetStatusBar(), nullptr);
    EXPECT_EQ(raiderEntry->GetStatusBar()->IsHiddenInTree(), 0) << "a destroyed ship's bar fills its picture";
    CFleetCombatShipsEntryWnd* unhurt = wnd.FindShipEntry(1, fleet->GetMembers()[1]->GetId());
    ASSERT_NE(unhurt, nullptr);
    if (unhurt->GetDamage() < 25) {
        EXPECT_NE(unhurt->GetStatusBar()->IsHiddenInTree(), 0) << "no bar under a quarter";
    }
    WriteShot(wnd, "FleetCombatWnd.png");

    const bool raiderDies = raider->nBattleStartMaxHitPoints - raider->nDamage < 1;
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
    EXPECT_FALSE(wnd.IsBattleSetUp());
    EXPECT_EQ(g_bPreventMoveShip, 0) << "ships may move again";
    EXPECT_TRUE(wrapper->IsDestroyed()) << "the temporary fleet is gone";
    EXPECT_EQ(raider->GetFleetID(), -1);
    EXPECT_EQ(raider->IsDestroyed(), raiderDies);
    EXPECT_EQ(wnd.GetDefenderFleet(), nullptr);
    popups.Update();
    EXPECT_EQ(popups.Count(), 0u);
}

TEST_F(FleetCombatTest, DoneReturnsTheMainScreenToTheMapAndRefreshesTheShownShipPanel) {
    GameFolders().Preferences().SetInt("GameOptions", "FullFleetBattles", 1);
    GameFolders().Preferences().SetInt("GameOptions", "ViewAttacks", 0);
    CGameModeInfo mode;
    const bool ownMode = GetGameModeInfo() == nullptr;
    if (ownMode) {
        SetGameModeInfo(&mode);
    }
    const bool wasInGame = GetGameModeInfo()->IsInGame();
    GetGameModeInfo()->SetInGame(true);
    // The main screen with its map view and the ship side panel showing a ship of the battle.
    RegisterGameScreen();
    RegisterShipScreens();
    auto main = std::make_unique<CGameScreen>(GetDesktopWindow());
    SetCreatedScreen("CGameScreen", main.get());
    ASSERT_EQ(main->CreateSprite(device.Get()), gfx::kOk);
    main->Create();
    main->Show();
    ASSERT_NE(GetGalaxyMapView(), nullptr);
    CFleet* fleet = TwoShipFleet(0, 2, 2, "Home Guard");
    classStarShip* raider = NumberedShip(1, 2, 2, "Raider");
    for (classStarShip* ship : {fleet->GetMembers()[0], fleet->GetMembers()[1], raider}) {
        ship->nHitPoints = ship->CalcMaxHitPoints();
        ship->nDamage = 0;
    }
    classStarShip* shown = fleet->GetMembers()[0];
    // The tile holds both sides, so a click would list them; the ship's own page is brought up as
    // choosing it from that list does.
    auto* panel = dynamic_cast<CShipContextWnd*>(FindContextPage(MainContextHost(), 1));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    ShowContextPageObject(MainContextHost(), 1, shown);
    ASSERT_EQ(panel->IsHiddenInTree(), 0);
    const std::string hitPointsBefore = Text(*panel, "ShipContext_HP_Value");
    main->SetPanelMode(panelmode::Research, false);

    CFleetCombatWnd& wnd = Screen();
    const int32_t result = fleet->ResolveBattle(fleet, raider);
    fleet->PresentBattle(raider, nullptr, 1, result, 0, 0);
    Shell().popups->Update();
    ASSERT_EQ(wnd.IsHiddenInTree(), 0);
    EXPECT_EQ(Text(*panel, "ShipContext_HP_Value"), hitPointsBefore) << "the panel waits for the battle's end";
    ASSERT_TRUE(ClickControl(wnd, "FleetCombat_Done_Button"));
    const std::string hitPointsAfter = FormatText("%ld/%ld", shown->UpdateHitPoints(), shown->CalcMaxHitPoints());
    ASSERT_NE(hitPointsAfter, hitPointsBefore) << "the shown ship must take damage for the refresh to show";
    EXPECT_EQ(main->GetPanelMode(), panelmode::None) << "back to the bare map";
    EXPECT_EQ(Text(*panel, "ShipContext_HP_Value"), hitPointsAfter) << "the panel shows the ship after the battle";

    SetCreatedScreen("CGameScreen", nullptr);
    GetDesktopWindow()->RemoveChild(main.get());
    main.reset();
    ResetContextPages();
    InstallGameScreenShell(nullptr);
    GetGameModeInfo()->SetInGame(wasInGame);
    if (ownMode) {
        SetGameModeInfo(nullptr);
    }
}

TEST_F(FleetCombatTest, SpeedAndCameraButtonsWrapBothWays) {
    CFleet* fleet = TwoShipFleet(0, 2, 2, "Home Guard");
    CFleet* other = TwoShipFleet(1, 2, 2, "Raiders");
    CFleetCombatWnd& wnd = Screen();
    wnd.SetCombatants(fleet, other, nullptr);
    wnd.Show();
    struct Step {
        int32_t setting;
        float factor;
    };
    for (const Step& step : {Step{4, 0.5f}, Step{3, 10.0f}, Step{2, 5.0f}}) {
        RightClick(wnd, "FleetCombat_Speed_Button");
        EXPECT_EQ(wnd.GetSpeedSetting(), step.setting);
        EXPECT_FLOAT_EQ(wnd.GetSpeedFactor(), step.factor);
        const std::string key = "Speed" + std::to_string(step.setting);
        EXPECT_EQ(Text(wnd, "FleetCombat_Speed_Button"), std::string(GameString("FleetCombatWnd", "SpeedBtn")) + " (" +
                                                             GameString("FleetCombatWnd", key.c_str()) + ")");
    }
    RightClick(wnd, "FleetCombat_Camera_Button");
    EXPECT_EQ(wnd.GetCameraMode(), 12);
    Click(wnd, "FleetCombat_Camera_Button");
    EXPECT_EQ(wnd.GetCameraMode(), 0);
    EXPECT_EQ(Text(wnd, "FleetCombat_Camera_Button"), GameString("FleetCombatWnd", "Camera0"));
    EXPECT_FALSE(wnd.IsAttackerWrapped());
    EXPECT_FALSE(wnd.IsDefenderWrapped());
    // Statistics and ship pages: a tab is checked while its page is hidden.
    Click(wnd, "FleetCombat_Stats_Tab_1");
    EXPECT_TRUE(Checked(wnd, "FleetCombat_Ships_Tab_1"));
    EXPECT_FALSE(Checked(wnd, "FleetCombat_Stats_Tab_1"));
    WriteShot(wnd, "FleetCombatWnd_Stats.png");
    // Either hide button, inside its panel where the mouse finds it, hides the panel; the show
    // button brings it back.
    for (const char* hide : {"FleetCombat_Details_Down_Button_Left", "FleetCombat_Details_Down_Button_Right"}) {
        SCOPED_TRACE(hide);
        EXPECT_EQ(WhyNotClickable(*wnd.GetField(wnd.GetObjId(hide))), "");
        Click(wnd, hide);
        EXPECT_FALSE(wnd.IsDetailsShown());
        Click(wnd, "FleetCombat_Show_Details_Button");
        EXPECT_TRUE(wnd.IsDetailsShown());
    }
    ExpectCleanLog();
}

TEST_F(FleetCombatTest, TheBattleStartsByItselfOnceWithAutoPlay) {
    GameFolders().Preferences().SetInt("GameOptions", "AutoPlayFullBattles", 1);
    CFleetCombatWnd& wnd = ShowTwoFleets();
    ASSERT_TRUE(wnd.IsPaused());
    Tick(wnd, 600);
    EXPECT_TRUE(wnd.IsPaused());
    Tick(wnd, 500);
    EXPECT_FALSE(wnd.IsPaused());
    EXPECT_TRUE(wnd.IsAutoStarted());
    Click(wnd, "FleetCombat_Pause_Button");
    Tick(wnd, 5000);
    EXPECT_TRUE(wnd.IsPaused()) << "auto play starts a battle only once";
}

// The player presses Play before the countdown runs out and pauses: the battle stays paused.
TEST_F(FleetCombatTest, ABattleThePlayerStartedAndPausedIsNotStartedAgainByAutoPlay) {
    GameFolders().Preferences().SetInt("GameOptions", "AutoPlayFullBattles", 1);
    CFleetCombatWnd& wnd = ShowTwoFleets();
    Tick(wnd, 100);
    Click(wnd, "FleetCombat_Play_Button");
    EXPECT_FALSE(wnd.IsPaused());
    Tick(wnd, 200);
    Click(wnd, "FleetCombat_Pause_Button");
    Tick(wnd, 2000);
    EXPECT_TRUE(wnd.IsPaused());
}

// The player presses Pause while the countdown still runs (the battle has not started): auto play
// leaves it paused, as after Play and Pause.
TEST_F(FleetCombatTest, ABattleThePlayerPausedBeforeItStartedIsNotStartedByAutoPlay) {
    GameFolders().Preferences().SetInt("GameOptions", "AutoPlayFullBattles", 1);
    CFleetCombatWnd& wnd = ShowTwoFleets();
    Tick(wnd, 100);
    Click(wnd, "FleetCombat_Pause_Button");
    EXPECT_TRUE(wnd.GetPauseState());
    Tick(wnd, 2000);
    EXPECT_TRUE(wnd.IsPaused());
    EXPECT_TRUE(wnd.GetPauseState()) << "auto play started a battle the player had paused";
}

TEST_F(FleetCombatTest, DamageBarsRiseInQuartersAndHideUnderTwelvePixels) {
    struct Case {
        int32_t damage, height, bar;
    };
    for (const Case& c :
         {Case{25, 40, 0}, Case{50, 40, 20}, Case{30, 48, 12}, Case{99, 48, 36}, Case{100, 48, 48}, Case{24, 400, 0}}) {
        EXPECT_EQ(CFleetCombatShipsEntryWnd::BarHeight(c.damage, c.height), c.bar) << c.damage << " of " << c.height;
    }
    EXPECT_EQ(CFleetCombatWnd::SubtractPart(5, 7.5f), -2) << "signed, not wrapped";
    EXPECT_EQ(CFleetCombatWnd::SubtractPart(10, 2.9f), 7);
}

TEST_F(FleetCombatTest, TheBackgroundCountsClampAndFollowTheTileOwner) {
    SeedPresentationRandom(3);
    const FleetBattleBackground none = CFleetCombatWnd::ChooseBackground(-5, -2, 6);
    EXPECT_EQ(none.stars, 0);
    EXPECT_EQ(none.nebulas, 0);
    ASSERT_EQ(none.nebulaImages.size(), 3u);
    EXPECT_EQ(none.nebulaImages[0], "battles/nebula_white0.png");
    const FleetBattleBackground most = CFleetCombatWnd::ChooseBackground(5000, 50, 4);
    EXPECT_EQ(most.stars, 5000);
    EXPECT_GE(most.nebulas, 6 * 8);
    EXPECT_LE(most.nebulas, 15 * 8);
    const FleetBattleBackground free = CFleetCombatWnd::ChooseBackground(100, 8, -1);
    EXPECT_LE(free.nebulas, 15 * 8 / 2) << "an unowned tile halves the nebulae";
    EXPECT_EQ(free.nebulaImages.size(), 2u);
}

TEST_F(FleetCombatTest, ALogEntryLightsTheWeaponsUsedAndMarksAKill) {
    CFleet* fleet = TwoShipFleet(0, 2, 2, "Home Guard");
    CFleet* other = TwoShipFleet(1, 2, 2, "Raiders");
    CFleetCombatWnd& wnd = Screen();
    wnd.SetCombatants(fleet, other, nullptr);
    wnd.Show();
    classStarShip* shooter = fleet->GetMembers()[0];
    classStarShip* target = other->GetMembers()[0];
    wnd.AddLogEntry(shooter, target, 9, true, true, false, false);
    auto* entry = dynamic_cast<CCombatLogEntryWnd*>(wnd.GetLog()->GetEntry(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(Disabled(*entry, "Combat_Log_Beam"));
    EXPECT_TRUE(Disabled(*entry, "Combat_Log_Mass"));
    EXPECT_TRUE(Disabled(*entry, "Combat_Log_Missile"));
    EXPECT_TRUE(Disabled(*entry, "Combat_Log_Shield")) << "the target has no shields";
    EXPECT_EQ(Text(*entry, "Combat_Log_Damage_Value"), "9");
    MWin* damage = entry->GetField(entry->GetObjId("Combat_Log_Damage_Value"));
    ASSERT_NE(damage, nullptr);
    EXPECT_STREQ(damage->GetToolTip(), "The Home Guard 0 destroyed the Raiders 0.");
    wnd.AddLogEntry(shooter, target, 1, false, false, false, false);
    auto* quiet = dynamic_cast<CCombatLogEntryWnd*>(wnd.GetLog()->GetEntry(0));
    ASSERT_NE(quiet, nullptr);
    for (const char* icon : {"Combat_Log_Beam", "Combat_Log_Mass", "Combat_Log_Missile", "Combat_Log_Shield",
                             "Combat_Log_Armor", "Combat_Log_Point"}) {
        EXPECT_TRUE(Disabled(*quiet, icon)) << icon;
    }
    ExpectCleanLog();
}

TEST_F(FleetCombatTest, TheCombatListClosesOnBack) {
    CCombatWnd list(GetDesktopWindow());
    EXPECT_EQ(list.CreateSprite(device.Get()), gfx::kOk);
    list.Create();
    EXPECT_NE(list.GetList(), nullptr);
    list.Show();
    Click(list, "Back");
    EXPECT_NE(list.IsHiddenInTree(), 0);
    GetDesktopWindow()->RemoveChild(&list);
}

} // namespace

namespace {

// A battle of ships built from the shipped hull and beam definitions, drawn with the content's
// models through the resource manager, as the running game shows it.
class FleetCombatSceneTest : public FleetCombatTest {
protected:
    void SetUp() override {
        // What an earlier test's device left in the resource manager goes before this test's device
        // is made (freeing it may end that device's context).
        DestroyGlobalResourceManager();
        FleetCombatTest::SetUp();
        // The formations the galaxy reads with its rules.
        FileRegistry formations;
        ASSERT_GT(formations.AddFiles((ContentDir() + "/Data/FleetFormations/*.fleet").c_str(), true, 0), 5u);
        LoadFleetFormations(formations);
        ASSERT_EQ(InitializeGlobalResourceManager(), gfx::kOk);
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.X", "*.fx"}) {
            ASSERT_EQ(ResourceManagerRegisterFiles("Gfx", pattern), gfx::kOk);
        }
        for (const char* file : {"Data/English/XR2Ships.xml", "Data/English/XR2Types.xml"}) {
            pugi::xml_document document;
            ASSERT_TRUE(document.load_file(file)) << file;
            ReadComponentFile(document, false);
        }
        CComponentDef* hull = FindComponentDef("MediumHull");
        CComponentDef* lance = FindComponentDef("LumenBeam");
        ASSERT_NE(hull, nullptr);
        ASSERT_NE(lance, nullptr);
        warship = Design("Lancer", {hull, lance, lance}, 30);
        warship->model = "Lancer";
        // The races' own colours, which their ships and pictures wear.
        galaxy->GetCivilization(0)->Race().baseColor = 0xFF3C78D8u;
        galaxy->GetCivilization(0)->Race().trimColor = 0xFFE6EDF5u;
        galaxy->GetCivilization(1)->Race().baseColor = 0xFFC0392Bu;
        galaxy->GetCivilization(1)->Race().trimColor = 0xFFF2C14Eu;
        GameFolders().Preferences().SetInt("GameOptions", "FullFleetBattles", 1);
        GameFolders().Preferences().SetInt("GameOptions", "ViewAttacks", 0);
        // The report the battle ends with, made at start as the game makes it.
        ASSERT_NO_FATAL_FAILURE(MakeOnDesktop(report));
        report->Create();
    }
    void TearDown() override {
        DropWindow(report);
        FleetCombatTest::TearDown();
        FlushShipModelCaches(false);
        ClearComponentDefs();
        DestroyGlobalResourceManager();
    }
    // Both the screen and its scene view take the tick, as the window tree hands it out.
    static void TickBoth(CFleetCombatWnd& wnd, int32_t ms) {
        Tick(wnd, ms);
        if (CSceneViewWnd* view = wnd.GetSceneView()) {
            view->OnEvent(nullptr, EventCode(wevent::TimerTick, 0), static_cast<EventParam>(ms), 0);
        }
    }
    // Speed pressed the given times, then ticks until the battle ends (at most a minute of them).
    static void SpeedUpToTheEnd(CFleetCombatWnd& wnd, CFleetCombat* battle, int32_t speedClicks) {
        for (int32_t i = 0; i < speedClicks; ++i) {
            Click(wnd, "FleetCombat_Speed_Button");
        }
        for (int32_t t = 0; t < 60000 && !battle->IsEnded(); t += 20) {
            TickBoth(wnd, 20);
        }
    }
    // The screen up through the model and the popup manager with a battle of two fleets of two.
    CFleetCombatWnd& PresentBattleOfTwoFleets() {
        CFleet* home = TwoShipFleet(0, 2, 2, "Home Guard");
        CFleet* raiders = TwoShipFleet(1, 2, 2, "Raiders");
        CFleetCombatWnd& wnd = Screen();
        // Whole ships: their hit points from the design, no damage.
        for (CFleet* fleet : {home, raiders}) {
            for (classStarShip* ship : fleet->GetMembers()) {
                ship->nHitPoints = warship->currentStats.hitPoints;
                ship->nHitPoints = ship->CalcMaxHitPoints();
                ship->nDamage = 0;
            }
        }
        const int32_t result = home->ResolveBattle(home, raiders);
        EXPECT_GT(home->GetBattleLogCount(), 0) << "the fleets fought";
        home->PresentBattle(raiders, nullptr, 1, result, 0, 0);
        Shell().popups->Update();
        return wnd;
    }

    // Every ship of the lists (the battle's sides, the report's losses) shows its design's picture:
    // the thumbnail is in the texture cache and the last frame drawn has a ship in the picture's
    // place, not the empty frame.
    void ExpectShipPictures(std::initializer_list<CCustomListBox*> lists) {
        uint32_t width = 0;
        const std::vector<uint32_t> pixels = ReadBackBuffer(&width);
        ASSERT_GT(width, 0u);
        for (CCustomListBox* list : lists) {
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->GetEntryCount(), 0);
            for (int32_t i = 0; i < list->GetEntryCount(); ++i) {
                SCOPED_TRACE(std::string(list->GetName()) + " entry " + std::to_string(i));
                MWin* entry = list->GetEntry(i);
                auto* fields = dynamic_cast<classEditFieldWin*>(entry);
                ASSERT_NE(fields, nullptr);
                auto* picture = dynamic_cast<PictureFrameWin*>(
                    fields->GetField(fields->GetObjId("FleetCombat_Ships_Entry_Picture")));
                ASSERT_NE(picture, nullptr);
                EXPECT_NE(picture->GetImageName().find("Thumbnails"), std::string::npos) << picture->GetImageName();
                EXPECT_TRUE(IsTextureCached(picture->GetImageName().c_str()));
                // The ship stands out from the ground its picture is drawn on.
                const WindowRect r = picture->GetScreenRect();
                const uint32_t ground =
                    pixels[static_cast<size_t>(r.top + 2) * width + static_cast<size_t>(r.left + 2)];
                int32_t shipPixels = 0;
                for (int32_t y = r.top; y < r.bottom; ++y) {
                    for (int32_t x = r.left; x < r.right; ++x) {
                        const uint32_t p = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
                        int32_t difference = 0;
                        for (int32_t shift : {0, 8, 16}) {
                            difference += std::abs(static_cast<int32_t>((p >> shift) & 0xFF) -
                                                   static_cast<int32_t>((ground >> shift) & 0xFF));
                        }
                        shipPixels += difference > 24 ? 1 : 0;
                    }
                }
                EXPECT_GT(shipPixels, 40);
            }
        }
    }

    std::unique_ptr<CFleetReportWnd> report;
};

} // namespace

TEST_F(FleetCombatSceneTest, ABattleOfShippedModelsPlaysInItsSceneToTheReportAndDone) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    ASSERT_EQ(wnd.IsHiddenInTree(), 0);
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr) << "the screen shows the battle in its scene view";
    ASSERT_EQ(battle->GetTracks().size(), 4u);
    for (const CombatShipTrack& track : battle->GetTracks()) {
        CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(track.node);
        ASSERT_NE(graphic, nullptr) << "every ship flies as its model";
        EXPECT_NE(graphic->GetHullSizeClass(), kHullNone) << "with its hull";
    }
    EXPECT_EQ(wnd.GetShipList(1)->GetEntryCount(), 2) << "the battle lists each ship once";
    EXPECT_EQ(wnd.GetShipList(2)->GetEntryCount(), 2);
    const size_t entries = battle->GetEntriesLeft();
    ASSERT_GT(entries, 0u);
    TickBoth(wnd, 500);
    EXPECT_EQ(battle->GetEntriesLeft(), entries) << "nothing plays before Play";

    Click(wnd, "FleetCombat_Play_Button");
    for (int32_t t = 0; t < 4000; t += 20) {
        TickBoth(wnd, 20);
    }
    EXPECT_LT(battle->GetEntriesLeft(), entries) << "rounds have been played";
    EXPECT_GT(wnd.GetLog()->GetEntryCount(), 0) << "their volleys reach the log";
    WriteShot(wnd, "FleetCombatWnd_Battle.png");
    ExpectShipPictures({wnd.GetShipList(1), wnd.GetShipList(2)});

    // Paused, the battle stands still.
    Click(wnd, "FleetCombat_Pause_Button");
    const float clock = battle->GetMotionClock();
    const size_t left = battle->GetEntriesLeft();
    TickBoth(wnd, 2000);
    EXPECT_FLOAT_EQ(battle->GetMotionClock(), clock);
    EXPECT_EQ(battle->GetEntriesLeft(), left);

    // At ten times the speed the rest plays to the report.
    Click(wnd, "FleetCombat_Play_Button");
    for (int32_t i = 0; i < 3; ++i) {
        Click(wnd, "FleetCombat_Speed_Button");
    }
    ASSERT_FLOAT_EQ(wnd.GetSpeedFactor(), 10.0f);
    for (int32_t t = 0; t < 60000 && !battle->IsEnded(); t += 20) {
        TickBoth(wnd, 20);
    }
    EXPECT_TRUE(battle->IsEnded()) << "the battle reaches its report";
    EXPECT_EQ(battle->GetEntriesLeft(), 0u);
    ASSERT_NE(GetFleetReportScreen(), nullptr);
    EXPECT_EQ(GetFleetReportScreen()->IsHiddenInTree(), 0) << "the report is shown";

    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(wnd.GetBattle(), nullptr) << "the battle goes with the screen";
    EXPECT_NE(wnd.IsHiddenInTree(), 0);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    ASSERT_NE(wnd.GetSceneView(), nullptr);
    ISceneNode* root = wnd.GetSceneView()->GetScene()->GetRoot();
    for (int32_t i = 0; i < root->GetChildCount(); ++i) {
        EXPECT_EQ(CShipVolleyGraphics::AsShipGraphic(root->GetChild(i)), nullptr) << "no ship is left in the scene";
    }
}

// The device is lost and reset in the middle of a battle, as the frame driver handles a failed
// present: the scene view rebuilds its ships, the battle takes their poses again (so a replay puts
// a component turned on its hardpoint back as turned, not as its model was loaded), and the battle
// draws and plays on to its end.
TEST_F(FleetCombatSceneTest, ABattleDrawsAndPlaysOnAfterTheDeviceIsReset) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    CShipGraphic* graphic = CShipVolleyGraphics::AsShipGraphic(battle->GetTracks()[0].node);
    ASSERT_NE(graphic, nullptr);
    ASSERT_TRUE(graphic->OwnsFrames());
    std::string weapon;
    for (const auto& [key, placement] : graphic->GetPlacements()) {
        if (placement.attached != nullptr && placement.attached->Container() != nullptr && weapon.empty()) {
            weapon = key;
        }
    }
    ASSERT_FALSE(weapon.empty()) << "a component whose own frame carries its mesh";
    ASSERT_TRUE(graphic->SetHardpointRotation(weapon, 0.0f, 0.0f, 1.2f));
    Click(wnd, "FleetCombat_Play_Button");
    for (int32_t t = 0; t < 500; t += 20) {
        TickBoth(wnd, 20);
    }
    const size_t entries = battle->GetEntriesLeft();

    Shell().device = gfx::Ref<gfx::Device>::Share(device.Get());
    OnDeviceLost();
    ASSERT_EQ(device->Reset(device->GetPresentParams()), gfx::kOk);
    OnDeviceReset();
    Shell().device = nullptr;

    ASSERT_EQ(wnd.GetBattle(), battle);
    D3DXFRAME_EX* turned = graphic->GetPlacements().at(weapon).attached;
    ASSERT_NE(turned, nullptr) << "the component is attached again";
    EXPECT_FLOAT_EQ(graphic->GetPlacements().at(weapon).roll, 1.2f);
    const gfx::Matrix pose = turned->TransformationMatrix;
    CResourceManager* manager = GetGlobalResourceManager();
    ASSERT_NE(manager, nullptr);
    D3DXFRAME_EX* model = manager->GetFrameHierarchy(
        device.Get(), "./gfx/models/", graphic->GetPlacements().at(weapon).model.c_str(), "./gfx/models/", ".dds", 1);
    manager->Release();
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(pose == model->TransformationMatrix) << "the rebuilt frame is turned away from its model's pose";

    // It draws: the ships stand lit in the view.
    WriteShot(wnd, "FleetCombatWnd_AfterDeviceReset.png");
    ExpectShipPictures({wnd.GetShipList(1), wnd.GetShipList(2)});
    uint32_t width = 0;
    const std::vector<uint32_t> pixels = ReadBackBuffer(&width);
    ASSERT_GT(width, 0u);
    const WindowRect view = wnd.GetSceneView()->GetScreenRect();
    int lit = 0;
    for (int32_t y = std::max<int32_t>(view.top, 0); y < view.bottom && static_cast<size_t>(y) * width < pixels.size();
         ++y) {
        for (int32_t x = std::max<int32_t>(view.left, 0); x < view.right && x < static_cast<int32_t>(width); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            lit += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 200);

    // It plays on, and a replay starts from the rebuilt ships' poses.
    TickBoth(wnd, 200);
    EXPECT_LE(battle->GetEntriesLeft(), entries);
    Click(wnd, "FleetCombat_Start_Button");
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(turned->TransformationMatrix(r, c), pose(r, c), 1e-5f) << r << c;
        }
    }
    Click(wnd, "FleetCombat_Play_Button");
    SpeedUpToTheEnd(wnd, battle, 3);
    EXPECT_TRUE(battle->IsEnded());
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(wnd.GetBattle(), nullptr);
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

TEST_F(FleetCombatSceneTest, ADragOverTheBattleHoldsTheMouseUntilTheButtonIsReleased) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CSceneViewWnd* view = wnd.GetSceneView();
    ASSERT_NE(view, nullptr);
    const ScreenPoint from = CentreOf(*view);
    // Pressed over the battle view, the screen holds the mouse through the whole drag, also when it
    // passes over the panels, so the camera's drag goes on there.
    PressMouseAt(from.x, from.y);
    EXPECT_EQ(GetCaptureWindow(), &wnd) << "the screen holds the mouse while the button is down";
    MoveMouseTo(from.x + 120, from.y + 60);
    EXPECT_EQ(GetCaptureWindow(), &wnd);
    ReleaseMouseAt(from.x + 120, from.y + 60);
    EXPECT_EQ(GetCaptureWindow(), nullptr) << "released with the button";
    Click(wnd, "FleetCombat_Done_Button");
}

// End and Report alike finish the battle before its report is shown.
class FleetCombatSkipTest : public FleetCombatSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FleetCombatSkipTest, SkipsToTheReportAndStartReplaysTheSameBattle) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    const size_t entries = battle->GetEntriesLeft();
    Click(wnd, GetParam());
    EXPECT_TRUE(battle->IsEnded());
    EXPECT_EQ(battle->GetEntriesLeft(), 0u);
    const int32_t lines = wnd.GetLog()->GetEntryCount();
    EXPECT_GT(lines, 0) << "every line of the battle is in the log at once";
    EXPECT_LE(static_cast<size_t>(lines), entries);
    ASSERT_NE(GetFleetReportScreen(), nullptr);
    EXPECT_EQ(GetFleetReportScreen()->IsHiddenInTree(), 0);
    // The report over the battle pictures the ships each side lost.
    WriteShot(*GetDesktopWindow(),
              "FleetCombatWnd_" + std::string(GetParam()).substr(std::strlen("FleetCombat_")) + ".png");
    std::vector<CCustomListBox*> losses;
    for (int32_t side = 1; side <= 2; ++side) {
        if (GetFleetReportScreen()->GetGrid(side)->GetEntryCount() > 0) {
            losses.push_back(GetFleetReportScreen()->GetGrid(side));
        }
    }
    ASSERT_FALSE(losses.empty()) << "the battle of two fleets of two costs ships";
    for (CCustomListBox* lost : losses) {
        ExpectShipPictures({lost});
    }

    Click(wnd, "FleetCombat_Start_Button");
    EXPECT_FALSE(battle->IsEnded());
    EXPECT_EQ(battle->GetEntriesLeft(), entries) << "the whole log again";
    EXPECT_EQ(wnd.GetLog()->GetEntryCount(), 0);
    Click(wnd, "FleetCombat_Play_Button");
    SpeedUpToTheEnd(wnd, battle, 3);
    EXPECT_TRUE(battle->IsEnded());
    EXPECT_EQ(wnd.GetLog()->GetEntryCount(), lines) << "the replay logs what the skip logged";
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

INSTANTIATE_TEST_SUITE_P(EndOrReport, FleetCombatSkipTest,
                         ::testing::Values("FleetCombat_End_Button", "FleetCombat_Report_Button"));

TEST_F(FleetCombatSceneTest, TheReportPausesTheSceneAndClosingItRestoresThePlayersChoice) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    CSceneViewWnd* view = wnd.GetSceneView();
    ASSERT_NE(view, nullptr);
    // Set up and paused: the scene stands still, its formations released from their set-up pause.
    EXPECT_TRUE(wnd.IsPaused());
    EXPECT_FALSE(battle->IsSceneActive());
    EXPECT_EQ(view->IsAnimationPaused(), 1);
    for (int32_t side = 1; side <= 2; ++side) {
        for (CFleetFormation* formation : battle->GetFormations(side)) {
            EXPECT_FALSE(formation->IsPaused());
        }
    }
    Click(wnd, "FleetCombat_Play_Button");
    EXPECT_FALSE(wnd.IsPaused());
    EXPECT_TRUE(battle->IsSceneActive());
    EXPECT_EQ(view->IsAnimationPaused(), 0);
    TickBoth(wnd, 500);

    // The report over a running battle (which it finishes first) pauses the scene; closing the
    // report lets the scene run on.
    Click(wnd, "FleetCombat_Report_Button");
    ASSERT_EQ(GetFleetReportScreen()->IsHiddenInTree(), 0);
    EXPECT_TRUE(battle->IsEnded());
    EXPECT_TRUE(wnd.IsPaused());
    EXPECT_EQ(view->IsAnimationPaused(), 1);
    EXPECT_FALSE(wnd.GetPauseState()) << "the player's choice is kept";
    const float clock = battle->GetMotionClock();
    TickBoth(wnd, 1000);
    EXPECT_FLOAT_EQ(battle->GetMotionClock(), clock) << "nothing moves under the report";
    CloseFleetReport();
    EXPECT_FALSE(wnd.IsPaused());
    EXPECT_EQ(view->IsAnimationPaused(), 0);

    // A battle the player paused stays paused when the report closes.
    Click(wnd, "FleetCombat_Pause_Button");
    Click(wnd, "FleetCombat_Report_Button");
    CloseFleetReport();
    EXPECT_TRUE(wnd.IsPaused());
    EXPECT_TRUE(wnd.GetPauseState());
    EXPECT_EQ(view->IsAnimationPaused(), 1);

    // Done in the middle of the battle (replayed from its start): the shown damage is brought to
    // the end, then all goes.
    Click(wnd, "FleetCombat_Start_Button");
    Click(wnd, "FleetCombat_Play_Button");
    TickBoth(wnd, 200);
    EXPECT_FALSE(battle->IsEnded());
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(wnd.GetBattle(), nullptr);
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

// Hiding the details panel gives the battle's camera the whole view to frame; showing it again
// brings the margin back.
TEST_F(FleetCombatSceneTest, TheCameraFramesTheViewTheDetailsPanelLeaves) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->GetCameraProcess(), nullptr);
    EXPECT_TRUE(battle->GetCameraProcess()->IsMarginOn());
    Click(wnd, "FleetCombat_Details_Down_Button_Right");
    ASSERT_FALSE(wnd.IsDetailsShown());
    EXPECT_FALSE(battle->GetCameraProcess()->IsMarginOn());
    Click(wnd, "FleetCombat_Show_Details_Button");
    EXPECT_TRUE(battle->GetCameraProcess()->IsMarginOn());
    Click(wnd, "FleetCombat_Done_Button");
}

// The player's own camera (the last mode, a right click on Camera) starts far enough back to show
// both fleets, and dragging over the paused battle moves it smoothly while the battle stands still.
TEST_F(FleetCombatSceneTest, TheFreeCameraStandsBackAndADragMovesItWhileThePauseHolds) {
    CFleetCombatWnd& wnd = PresentBattleOfTwoFleets();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    ICamera* camera = wnd.GetSceneView()->GetCamera();
    ASSERT_NE(camera, nullptr);
    RightClick(wnd, "FleetCombat_Camera_Button");
    ASSERT_EQ(wnd.GetCameraMode(), 12);
    EXPECT_EQ(Text(wnd, "FleetCombat_Camera_Button"), GameString("FleetCombatWnd", "Camera12"));
    EXPECT_FLOAT_EQ(camera->GetDistance(), 1000.0f);
    gfx::Vec3 eye;
    camera->GetEyePoint(&eye);
    EXPECT_GT(eye.y, 900.0f) << "the eye stands back from the battle";
    ASSERT_TRUE(wnd.IsPaused());
    const float clock = battle->GetMotionClock();
    gfx::Vec3 before, after;
    camera->GetLookAtPoint(&before);
    const WindowRect v = wnd.GetSceneView()->GetScreenRect();
    const int32_t x = (v.left + v.right) / 2, y = (v.top + v.bottom) / 3;
    DragTo(x, y, x + 150, y + 60);
    for (int32_t t = 0; t < 600; t += 20) {
        TickBoth(wnd, 20);
    }
    camera->GetLookAtPoint(&after);
    EXPECT_GT(std::hypot(after.x - before.x, after.z - before.z), 5.0f) << "the view follows the drag";
    EXPECT_FLOAT_EQ(battle->GetMotionClock(), clock) << "the battle stays paused";
    WriteShot(wnd, "FleetCombatWnd_FreeCamera.png");
    Click(wnd, "FleetCombat_Done_Button");
}

// The map is on the screen: battles the player takes part in are shown.
class ShownMapHooks : public IMapViewHooks {
public:
    bool IsMapViewShown() override { return true; }
};

TEST_F(FleetCombatSceneTest, TheGamesOwnAttackShowsTheFleetBattleAndEndsItInTheModel) {
    CFleet* home = TwoShipFleet(0, 2, 2, "Home Guard");
    CFleet* raiders = TwoShipFleet(1, 2, 2, "Raiders");
    for (CFleet* fleet : {home, raiders}) {
        for (classStarShip* ship : fleet->GetMembers()) {
            ship->nHitPoints = warship->currentStats.hitPoints;
            ship->nHitPoints = ship->CalcMaxHitPoints();
            ship->nDamage = 0;
            ship->nTotalMoves = 3;
            ship->nMovesLeft = 3;
        }
        fleet->nTotalMoves = 3;
        fleet->nMovesLeft = 3;
    }
    GameFolders().Preferences().SetInt("GameOptions", "ShowShipBattles", 1);
    GameFolders().Preferences().SetInt("GameOptions", "ViewAttacks", 1);
    ShownMapHooks shownMap;
    ModelServices services = Services();
    services.mapView = &shownMap;
    ScopedModelServices withMap(services);
    CFleetCombatWnd& wnd = Screen();
    SeedPresentationRandom(11);

    // The fleet's own attack: the model fights the battle, the shell starts its presentation (the
    // camera wait in the game's processes), the popup manager shows the screen.
    ASSERT_GT(home->GetAttack(-1), 0);
    home->Attack(raiders, nullptr);
    EXPECT_EQ(g_bPreventMoveShip, 1);
    CProcessManager& processes = GameProcesses().Manager();
    for (int32_t ms = 0; processes.HasProcesses() && ms < 5000; ms += 20) {
        processes.UpdateProcesses(20);
    }
    ASSERT_GT(Shell().popups->Count(), 0u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupFleetCombat);
    Shell().popups->Update();
    ASSERT_EQ(wnd.IsHiddenInTree(), 0);
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->GetTracks().size(), 4u);

    // Played at twice the speed, looked at in the middle, then to the report.
    Click(wnd, "FleetCombat_Play_Button");
    Click(wnd, "FleetCombat_Speed_Button");
    for (int32_t t = 0; t < 2500; t += 20) {
        TickBoth(wnd, 20);
    }
    WriteShot(wnd, "FleetCombatWnd_Attack.png");
    // The ships carry beams alone: each volley lights the beam and leaves the other weapons dim.
    ASSERT_GT(wnd.GetLog()->GetEntryCount(), 0);
    for (int32_t i = 0; i < wnd.GetLog()->GetEntryCount(); ++i) {
        if (auto* entry = dynamic_cast<CCombatLogEntryWnd*>(wnd.GetLog()->GetEntry(i))) {
            EXPECT_FALSE(Disabled(*entry, "Combat_Log_Beam")) << i;
            EXPECT_TRUE(Disabled(*entry, "Combat_Log_Mass")) << i;
            EXPECT_TRUE(Disabled(*entry, "Combat_Log_Missile")) << i;
        }
    }
    SpeedUpToTheEnd(wnd, battle, 2);
    EXPECT_TRUE(battle->IsEnded());

    // Done: the dead leave the model, the survivors keep their fleets, ships move again.
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(wnd.GetBattle(), nullptr);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    for (CFleet* fleet : {home, raiders}) {
        if (fleet->IsDestroyed()) {
            continue;
        }
        for (classStarShip* ship : fleet->GetMembers()) {
            EXPECT_FALSE(ship->IsDestroyed()) << "no dead member stays in a fleet";
            EXPECT_LT(ship->nDamage, ship->CalcMaxHitPoints());
        }
        EXPECT_EQ(fleet->pBattle, 0) << "a surviving fleet leaves the battle";
    }
}

TEST_F(FleetCombatSceneTest, ABattleAtAPlanetShowsThePlanetBehindItsOwnersFleet) {
    auto* planet = new classPlanet;
    planet->SetId(0);
    planet->SetOwner(0);
    planet->SetName("Vesper");
    planet->SetSectorMapper(mapper);
    planet->SetPosition(TileCentre(2, 2));
    galaxy->planets[0] = planet;
    galaxy->planetCount = 1;
    CFleet* home = TwoShipFleet(0, 2, 2, "Home Guard");
    CFleet* raiders = TwoShipFleet(1, 2, 2, "Raiders");
    CFleetCombatWnd& wnd = Screen();
    wnd.SetCombatants(home, raiders, planet);
    wnd.Show();
    CFleetCombat* battle = wnd.GetBattle();
    ASSERT_NE(battle, nullptr);
    auto* backdrop = dynamic_cast<CPlanetoidGraphic*>(battle->GetPlanetNode());
    ASSERT_NE(backdrop, nullptr) << "the planet stands in the scene as the map draws it";
    EXPECT_STREQ(backdrop->GetName(), "FleetCombat_Planet_Vesper");
    const gfx::Matrix* m = backdrop->GetLocalTransform(nullptr);
    for (const CombatShipTrack& track : battle->GetTracks()) {
        if (track.side == 1) {
            EXPECT_LT((*m)(3, 2), (*track.node->GetLocalTransform(nullptr))(3, 2) - 1200.0f)
                << "behind the fleet of the planet's owner";
        }
    }
    TickBoth(wnd, 20);
    WriteShot(wnd, "FleetCombatWnd_Planet.png");
    Click(wnd, "FleetCombat_Done_Button");
    EXPECT_EQ(wnd.GetBattle(), nullptr);
}
