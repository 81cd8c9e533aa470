// The main game screen on its generated package over a seeded game, drawn off-screen: every named
// control is laid out, the map view and the minimap are the screen's, End Turn goes to the shell,
// the panel buttons switch and close the management screens, the console hides and shows, the
// minimap's filters and zoom, its preferences, and the status displays' colours and texts; a click
// on the map on a planet sharing its tile with a rally point shows the rally panel too.
#include "MapView/EdgeScroll.h"
#include "MapView/GameScreen.h"
#include "MapView/GameScreenShell.h"
#include "MapView/MapViewHooks.h"
#include "MapView/MiniMap.h"
#include "MapView/MiniMapWnd.h"
#include "MapView/OverlayWrapper.h"

#include "MapViewMouse.h"

#include "ContentTestSupport.h"
#include "GraphicsPixelSupport.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/EventRouting.h"
#include "Window/LayeredCanvas.h"
#include "Window/PieChartWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/PixelFormat.h"
#include "Window/TestSupport/ScreenInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Every control the screen names, letter for letter.
// clang-format off
const char* const kGameScreenControls[] = {
    "MainMapDisplay", "MiniMapDisplay", "MainDisplay", "MainTurnBtn", "MainFindBtn", "MainSkipBtn", "MainMenuBtn",
    "ShipPlanetBtn", "MainTechBtn", "MainDomesticBtn", "MainDiplomacyBtn", "MainGraphsBtn", "ShipYardBtn",
    "Main_Hide_Button", "Main_Show_Button", "MainDateTitle", "MainLocationTitle", "MainMoneyValue", "MainPopValue",
    "Main_Current_Tech_Title", "Main_Current_Tech_Back", "Main_Current_Tech_Name_Title", "Main_Current_Tech_Value",
    "Main_Current_Tech_Status", "Main_Current_Tech_Name_Title3", "Main_Current_Approval_Title",
    "Main_Money_Morale_Image", "Main_Rally_Context_Back", "Main_Rally_Name_Title", "Main_Rally_Location_Title",
    "Main_Rally_Move_Button", "Main_Rally_Details_Button", "Main_Rally_Disband_Button", "Main_Rally_Normal_Button",
    "Main_Agent_Button", "Main_Agent_Icon", "Main_Dropdown_Control_Back", "Main_Dropdown_Control_Clear",
    "Main_Dropdown_Control_Launch", "Main_MiniMap_Zoom_Title", "Main_MiniMap_Zoom_In_Button",
    "Main_MiniMap_Zoom_Out_Button", "Main_MiniMap_Zoom_Bling", "Main_MiniMap_Options_Title",
    "Main_MiniMap_Auto_Button", "Main_MiniMap_Trade_Button", "Main_MiniMap_ZOC_Button",
    "Main_MiniMap_Industry_Button", "Main_MiniMap_Pop_Button", "Main_MiniMap_Rally_Button",
    "Main_MiniMap_Ship_Button", "Main_MiniMap_Planets_Button", "Main_MiniMap_Stars_Button",
    "Main_MiniMap_Anomoly_Button", "Main_MiniMap_Asteroids_Button", "Main_Powerbar_Graph", "Main_Turn_Button_Glow",
    "Ascension_Back", "Ascension_Name_Title", "Ascension_Race_Logo", "Ascension_Details_Title", "Main_Left_Side",
    "Main_Right_Side", "Main_Console", "MainButtonsBar"};
// clang-format on

// A management screen standing in a creation-table row. It covers the screen but lets the mouse
// through, so the player's clicks reach the main screen's controls as they would beside a real page.
class PanelStandIn : public classEditFieldWin {
public:
    explicit PanelStandIn(const char* name) : classEditFieldWin(GetDesktopWindow()) {
        SetName(name);
        AddFlags(wflag::WhollyTransparent | wflag::MouseTransparent);
        classEditFieldWin::Hide(1);
    }
    ~PanelStandIn() override { GetDesktopWindow()->RemoveChild(this); }
};

// The shell's side, recording what the screen asks of it.
class RecordingScreenShell : public IGameScreenShell {
public:
    bool IsFullScreen() override { return fullScreen; }
    void EndTurn() override { ++endTurns; }
    void FindNextShip() override { ++finds; }
    void OpenGameMenu() override { ++menus; }
    // The rally placement mode kept as the shell keeps it (cursor mode 1).
    void EnterRallyPlacement(int32_t id) override {
        rallyPlacements.push_back(id);
        rallyMode = true;
        rallyToMove = id;
    }
    bool IsCursorMode(int32_t mode) override { return mode == 1 && rallyMode; }
    void LeaveCursorMode(int32_t mode) override {
        if (mode == 1) {
            rallyMode = false;
            rallyToMove = -1;
        }
    }
    int32_t RallyPointToMove() override { return rallyToMove; }
    void SetUpNewRallyPoint(XRObject* point) override { newRallyPoints.push_back(point); }
    void ShowRallyPointWindow(XRObject* point) override { rallyWindows.push_back(point); }
    void LeaveCursorModes() override { ++modeLeaves; }
    void PlayClick(int32_t which) override { clicks.push_back(which); }
    classEditFieldWin* FindScreen(const char* className) override {
        auto it = screens.find(className);
        return it != screens.end() ? it->second.get() : nullptr;
    }
    bool IsGameInProgress() override { return inGame; }
    classEditFieldWin* ContextPage(int32_t mode) override {
        auto it = contextPages.find(mode);
        return it != contextPages.end() ? it->second.get() : nullptr;
    }
    void SetContextObject(int32_t mode, XRObject* object) override { contextObjects.emplace_back(mode, object); }
    IniSettings* Preferences() override { return preferences.get(); }
    PanelStandIn* AddScreen(const char* className) {
        screens[className] = std::make_unique<PanelStandIn>(className);
        return screens[className].get();
    }

    int32_t endTurns = 0, finds = 0, menus = 0, modeLeaves = 0;
    std::vector<int32_t> clicks;
    std::vector<int32_t> rallyPlacements;
    std::vector<XRObject*> rallyWindows;
    std::vector<XRObject*> newRallyPoints;
    bool rallyMode = false;
    int32_t rallyToMove = -1;
    bool inGame = true;
    // The preferences file the options screen writes while a game runs (none unless a test makes one).
    std::unique_ptr<IniSettings> preferences;
    bool fullScreen = false;
    std::map<std::string, std::unique_ptr<PanelStandIn>> screens;
    std::map<int32_t, std::unique_ptr<PanelStandIn>> contextPages;
    std::vector<std::pair<int32_t, XRObject*>> contextObjects;
};

class GameScreenTest : public ContentScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open(1024, 768));
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        for (const char* star : {"Star0.png", "Star1.png", "Star2.png", "Star3.png", "white_Star2.png"}) {
            resources.AddSolidTexture(device.Get(), star, 0xFF202630u);
        }
        for (const char* nebula : {"nebula0.png", "nebula1.png", "nebula2.png", "nebula3.png", "nebula4.png",
                                   "nebula5.png", "nebula6.png", "nebula7.png"}) {
            resources.AddSolidTexture(device.Get(), nebula, 0x10182338u);
        }
        InstallGameScreenShell(&shell);
    }
    void TearDown() override {
        mapHooks.reset();
        if (screen) {
            GetDesktopWindow()->RemoveChild(screen.get());
            screen.reset();
        }
        shell.screens.clear();
        InstallGameScreenShell(nullptr);
        game.reset();
        GameStrings().Clear();
        ContentScreenFixture::TearDown();
    }
    // The screen over a seeded four-player game, created and shown with its map built.
    void OpenScreen() {
        ComputerTestGameSetup setup;
        setup.seed = 7;
        setup.civilizations = 4;
        // One game at a time: the old one shuts the galaxy module down.
        game.reset();
        game = std::make_unique<ComputerTestGame>(setup);
        // The game reads its own texts; the screen's are loaded over them.
        GameStrings().LoadFiles((ContentDir() + "/Data/English/*.str").c_str());
        screen = std::make_unique<CGameScreen>(GetDesktopWindow());
        ASSERT_EQ(screen->CreateSprite(device.Get()), gfx::kOk);
        screen->Create();
        screen->BuildGameMap(&game->Galaxy());
        screen->Show();
    }
    // The screen opened with the galaxy map view's hooks installed until the test ends.
    void OpenScreenOverTheMap() {
        ModelServices services = Services();
        services.mapView = &TheGalaxyMapViewHooks();
        mapHooks.emplace(services);
        OpenScreen();
    }
    // A player's click on the control, through the input path at its place on the screen.
    int32_t Click(const char* control) { return ClickControl(*screen, control) ? 1 : 0; }
    // Stand-ins for the graph and ship pages, and a new ship of player 0 at their first planet,
    // described in the ship page.
    classStarShip* DescribeNewShip() {
        for (int32_t mode : {0, 1}) {
            shell.contextPages[mode] = std::make_unique<PanelStandIn>(mode == 0 ? "GraphPage" : "ShipPage");
        }
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t id = 0; id < galaxy.planetCount && shipHome == nullptr; ++id) {
            classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
            shipHome = planet != nullptr && planet->GetOwner() == 0 ? planet : nullptr;
        }
        classStarShip* ship = shipHome != nullptr
                                  ? galaxy.CreateShip(static_cast<const classShipTypes*>(galaxy.shipTypes), 0, shipHome)
                                  : nullptr;
        EXPECT_NE(ship, nullptr);
        EXPECT_TRUE(ship != nullptr && screen->ShowContextFor(ship));
        EXPECT_EQ(screen->GetContextMode(), 1);
        return ship;
    }
    bool Visible(const char* control) const {
        MWin* w = screen->GetField(screen->Id(control));
        return w != nullptr && w->IsHiddenInTree() == 0;
    }
    static bool Visible(const MWin* w) { return w != nullptr && w->IsHiddenInTree() == 0; }
    // Draws the desktop and reads the back buffer back.
    std::vector<uint32_t> DrawAndRead(const std::string& shot) {
        WriteShot(*GetDesktopWindow(), shot);
        return ReadBackBuffer();
    }

    graphicstest::ModelResInstall resources;
    RecordingScreenShell shell;
    LogCapture capture;
    std::unique_ptr<ComputerTestGame> game;
    std::unique_ptr<CGameScreen> screen;
    classPlanet* shipHome = nullptr;
    std::optional<ScopedModelServices> mapHooks;
};

// The treasury in the status strip stays on one line: a five-figure treasury, and a debt of seven
// figures with its sign, each as the screen's font lays it out in the control's width.
TEST_F(GameScreenTest, TheTreasuryFitsTheStatusStripOnOneLine) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    classCivilization* player = game->Galaxy().GetCivilization(g_currentPlayer);
    ASSERT_NE(player, nullptr);
    MWin* money = screen->GetField(screen->Id("MainMoneyValue"));
    ASSERT_NE(money, nullptr);
    const std::string font = money->GetFontName();
    ASSERT_FALSE(font.empty());
    const uint32_t format = money->GetTextFormat();
    WindowRect probe{0, 0, 1000, 1000};
    const int32_t lineHeight = fonts.CalcTextRect(font.c_str(), "Ag", &probe, format);
    ASSERT_GT(lineHeight, 0);
    for (int32_t treasury : {10847, -1234567}) {
        SCOPED_TRACE(treasury);
        player->SetTreasury(treasury);
        screen->Refresh();
        const std::string text = screen->QueryFieldText(screen->Id("MainMoneyValue"));
        ASSERT_NE(text.find(std::to_string(treasury)), std::string::npos) << text;
        WindowRect laid = money->GetScreenRect();
        const int32_t width = laid.right - laid.left;
        EXPECT_LE(fonts.CalcTextRect(font.c_str(), text.c_str(), &laid, format), lineHeight)
            << "\"" << text << "\" wraps in " << width << " pixels";
    }
    WriteShot(*GetDesktopWindow(), "main-screen-debt.png");
}

TEST_F(GameScreenTest, LaysOutEveryNamedControlAroundTheMapViewAndMinimapAndDrawsThem) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    for (const char* control : kGameScreenControls) {
        EXPECT_NE(screen->GetField(screen->Id(control)), nullptr) << control;
    }
    ASSERT_NE(screen->GetMapView(), nullptr);
    EXPECT_EQ(screen->GetMapView(), GetGalaxyMapView());
    EXPECT_TRUE(screen->GetMapView()->IsMapBuilt());
    ASSERT_NE(screen->GetMiniMap(), nullptr);
    EXPECT_EQ(screen->GetMiniMap(), GetMainMiniMap());
    EXPECT_EQ(GetGameScreen(), screen.get());
    // Fixed captions and the first state of the console.
    EXPECT_EQ(screen->QueryFieldText(screen->Id("MainTurnBtn")), "End Turn");
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Zoom_Title")), "100");
    EXPECT_FALSE(Visible("MainSkipBtn"));
    EXPECT_FALSE(Visible("Main_Money_Morale_Image"));
    EXPECT_FALSE(Visible("Ascension_Back"));
    EXPECT_TRUE(Visible("MainTurnBtn"));
    EXPECT_TRUE(Visible(screen->GetMapView()));
    EXPECT_TRUE(Visible(screen->GetMiniMap()));
    // The map reaches down to the console; hiding it would give the height above the button bar.
    EXPECT_EQ(screen->GetLaidOutMapHeight(), 768 - 32 - 168);
    EXPECT_EQ(screen->GetHiddenConsoleMapHeight(), 768 - 32);

    for (int32_t frame = 0; frame < 3; ++frame) {
        screen->UpdateFrame(0.05f);
        screen->Refresh();
    }
    EXPECT_FALSE(screen->QueryFieldText(screen->Id("MainDateTitle")).empty());
    // The treasury's tip gives the week's gross income, expenses and balance.
    classCivilization* player = game->Galaxy().GetCivilization(g_currentPlayer);
    ASSERT_NE(player, nullptr);
    const int32_t income = player->CalcGrossIncome(0), expenses = player->CalcTotalExpenses();
    const char* tip = screen->GetField(screen->Id("MainMoneyValue"))->GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip), "Income " + std::to_string(income) + " a week, expenses " + std::to_string(expenses) +
                                    ", balance " + std::to_string(income - expenses));
    // The standings bar has a segment for each living major civilization with a standing (the bar
    // drops a value of 0).
    auto* bar = dynamic_cast<PieBarWin*>(screen->GetField(screen->Id("Main_Powerbar_Graph")));
    ASSERT_NE(bar, nullptr);
    size_t living = 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = game->Galaxy().GetCivilization(slot);
        living += civ != nullptr && !civ->IsDead() ? 1 : 0;
    }
    EXPECT_LE(bar->GetSegments().size(), living);
    EXPECT_GT(bar->GetSegments().size(), 0u);
    const std::vector<uint32_t> pixels = DrawAndRead("main-screen.png");
    EXPECT_TRUE(screen->GetMiniMap()->IsInitialised());
    // The minimap's diamond has drawn something other than the console's panel at its centre
    // (the sector grid or the explored black), and the map view's area is drawn.
    const MWin* minimap = screen->GetMiniMap();
    const WindowRect& r = const_cast<MWin*>(minimap)->GetScreenRect();
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const uint32_t centre = pixels[static_cast<size_t>(cy) * 1024 + static_cast<size_t>(cx)];
    EXPECT_EQ(centre >> 24, 0xFFu);
    EXPECT_FALSE(capture.Contains("String Not Found")) << capture.Text();
}

TEST_F(GameScreenTest, EndTurnGoesToTheShellAndTheButtonsBarCommandsFollow) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    screen->SetTurnGlow(true);
    EXPECT_TRUE(Visible("Main_Turn_Button_Glow"));
    EXPECT_EQ(Click("MainTurnBtn"), 1);
    EXPECT_EQ(shell.endTurns, 1);
    EXPECT_FALSE(Visible("Main_Turn_Button_Glow"));
    Click("MainFindBtn");
    Click("MainMenuBtn");
    EXPECT_EQ(shell.finds, 1);
    EXPECT_EQ(shell.menus, 1);
    // Every click leaves the map's cursor modes first.
    EXPECT_GE(shell.modeLeaves, 3);
    // The turn engine hides End Turn while it works and shows it again, hiding Skip.
    screen->HideSkipButton(false);
    screen->HideTurnButton(true);
    EXPECT_FALSE(Visible("MainTurnBtn"));
    screen->SetTurnGlow(true);
    EXPECT_FALSE(Visible("Main_Turn_Button_Glow"));
    screen->HideTurnButton(false);
    EXPECT_TRUE(Visible("MainTurnBtn"));
    EXPECT_FALSE(Visible("MainSkipBtn"));
}

// Skip, shown while the requested end of the turn waits for a ship of the player's that stands with
// moves to spare, rests that ship even when the player has selected something else meanwhile: the
// turn goes on, where resting only the selected ship would leave it waiting with End Turn hidden.
TEST_F(GameScreenTest, SkipRestsTheShipTheTurnWaitsForWhateverIsSelected) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    classGalaxy& galaxy = game->Galaxy();
    classPlanet* home = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && home == nullptr; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        home = planet != nullptr && planet->GetOwner() == 0 ? planet : nullptr;
    }
    ASSERT_NE(home, nullptr);
    classStarShip* waiting = galaxy.CreateShip(static_cast<const classShipTypes*>(galaxy.shipTypes), 0, home);
    ASSERT_NE(waiting, nullptr);
    waiting->SetActive(1);
    waiting->nMovesLeft = 2;
    waiting->ClearOrders(1);
    // The turn's end was asked for; the ship stopped with moves to spare is the driver's.
    galaxy.turnPhase = 0;
    galaxy.endTurnRequested = 1;
    galaxy.movingShip = waiting;
    ASSERT_EQ(galaxy.GetShipHoldingTurn(), waiting);
    screen->HideTurnButton(true);
    screen->HideSkipButton(false);
    // The player has looked at a planet since: no ship is selected.
    galaxy.SetSelectedShip(nullptr);
    EXPECT_EQ(Click("MainSkipBtn"), 1);
    EXPECT_EQ(waiting->nMovesLeft, 0) << "Skip left the ship the turn waits for with its moves";
    EXPECT_EQ(galaxy.GetShipHoldingTurn(), nullptr);
    galaxy.endTurnRequested = 0;
    galaxy.movingShip = nullptr;
    g_currentPlayer = previousPlayer;
}

TEST_F(GameScreenTest, PanelButtonsOpenSwitchAndCloseTheirScreens) {
    PanelStandIn* research = shell.AddScreen("CResearchWnd");
    PanelStandIn* domestic = shell.AddScreen("CDomesticWnd");
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Click("MainTechBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::Research);
    EXPECT_TRUE(Visible(research));
    EXPECT_FALSE(Visible(screen->GetMapView())) << "research hides the map area";
    EXPECT_FALSE(Visible(screen->GetMiniMap()));
    // Another panel button switches at once and hides the first panel; domestic keeps the map.
    Click("MainDomesticBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::Domestic);
    EXPECT_FALSE(Visible(research));
    EXPECT_TRUE(Visible(domestic));
    EXPECT_TRUE(Visible(screen->GetMapView()));
    EXPECT_TRUE(Visible(screen->GetMiniMap()));
    // The same button again closes it.
    Click("MainDomesticBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
    EXPECT_FALSE(Visible(domestic));
    // A screen that does not exist yet leaves the map as it is.
    Click("ShipYardBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::ShipYard);
    EXPECT_TRUE(Visible(screen->GetMapView()));
    EXPECT_EQ(screen->GetPanelWindow(), nullptr);
    // A click on the research panel opens research without toggling.
    Click("ShipYardBtn");
    EXPECT_EQ(Click("Main_Current_Tech_Value"), 1);
    EXPECT_EQ(screen->GetPanelMode(), panelmode::Research);
    EXPECT_EQ(Click("Main_Current_Tech_Value"), 1);
    EXPECT_EQ(screen->GetPanelMode(), panelmode::Research);
    // A panel hidden from elsewhere is closed by the popup manager's call.
    research->Hide(1);
    screen->ClosePanelIfHidden();
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
    EXPECT_TRUE(Visible(screen->GetMapView()));
}

// A panel that closes itself (the planet and ship list's Close hides it and tells the main screen
// nothing) opens again at the next click on its button, not at the second.
TEST_F(GameScreenTest, APanelClosedByItsOwnButtonOpensAgainAtTheFirstClick) {
    PanelStandIn* list = shell.AddScreen("CPlanetShipListWnd");
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Click("ShipPlanetBtn");
    ASSERT_EQ(screen->GetPanelMode(), panelmode::PlanetShipList);
    ASSERT_TRUE(Visible(list));
    list->Hide(1);
    Click("ShipPlanetBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::PlanetShipList);
    EXPECT_TRUE(Visible(list)) << "the first click after the panel's own Close did not open it";
    // Shown, its button still closes it.
    Click("ShipPlanetBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
    EXPECT_FALSE(Visible(list));
}

TEST_F(GameScreenTest, TheConsoleHidesAndShowsAndClosesAManagementScreenFirst) {
    shell.AddScreen("CResearchWnd");
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    const int16_t laidOut = screen->GetMapView()->GetHeight();
    // With the console up, its Console button has nothing to show: dimmed, so a player does not
    // press it in vain.
    auto showDisabled = [this] { return screen->GetField(screen->Id("Main_Show_Button"))->IsDisabled() != 0; };
    EXPECT_TRUE(showDisabled());
    Click("MainTechBtn");
    Click("Main_Hide_Button");
    EXPECT_FALSE(showDisabled()) << "the hidden console cannot be brought back";
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
    EXPECT_TRUE(screen->IsConsoleHidden());
    EXPECT_EQ(screen->GetMapView()->GetHeight(), 768 - 32);
    EXPECT_FALSE(Visible("Main_Console"));
    EXPECT_FALSE(Visible(screen->GetMiniMap()));
    EXPECT_TRUE(Visible("MainButtonsBar"));
    WriteShot(*GetDesktopWindow(), "main-screen-console-hidden.png");
    // Hiding twice changes nothing; showing restores the laid-out heights.
    screen->HideConsole();
    Click("Main_Show_Button");
    EXPECT_FALSE(screen->IsConsoleHidden());
    EXPECT_EQ(screen->GetMapView()->GetHeight(), laidOut);
    EXPECT_TRUE(Visible("Main_Console"));
    EXPECT_TRUE(Visible(screen->GetMiniMap()));
    EXPECT_TRUE(showDisabled());
}

TEST_F(GameScreenTest, MiniMapFiltersToggleTheirLayersZoomStepsAndTheSwitchesAreSavedInOrder) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    CMiniMap* minimap = screen->GetMiniMap();
    ASSERT_NE(minimap, nullptr);
    minimap->Switches().ownership = 0;
    minimap->Switches().manufacturing = 0;
    Click("Main_MiniMap_Industry_Button");
    EXPECT_EQ(minimap->GetSwitches().manufacturing, 1);
    auto* industry = dynamic_cast<PushButtonWin*>(screen->GetField(screen->Id("Main_MiniMap_Industry_Button")));
    auto* ownership = dynamic_cast<PushButtonWin*>(screen->GetField(screen->Id("Main_MiniMap_ZOC_Button")));
    ASSERT_NE(industry, nullptr);
    ASSERT_NE(ownership, nullptr);
    // Ownership on turns manufacturing off; the buttons latch from the switches.
    Click("Main_MiniMap_ZOC_Button");
    EXPECT_EQ(minimap->GetSwitches().ownership, 1);
    EXPECT_EQ(minimap->GetSwitches().manufacturing, 0);
    // The hover text names the filter, and anything else puts the default back.
    screen->OnEvent(nullptr, EventCode(wevent::Hover, screen->Id("Main_MiniMap_Stars_Button")), 0, 0);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Options_Title")), GameString("MainWnd", "MM_Stars"));
    screen->OnEvent(nullptr, EventCode(wevent::Hover, screen->Id("MainTurnBtn")), 0, 0);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Options_Title")), GameString("MainWnd", "MM_Default"));

    // Zoom steps show the minimap's zoom percent.
    Click("Main_MiniMap_Zoom_In_Button");
    EXPECT_EQ(minimap->GetZoom(), 2);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Zoom_Title")),
              std::to_string(static_cast<int32_t>(minimap->GetZoomPercent())));
    Click("Main_MiniMap_Zoom_Out_Button");
    Click("Main_MiniMap_Zoom_Out_Button");
    EXPECT_EQ(minimap->GetZoom(), 1);

    TempFolder folder;
    const std::string path = folder.Path() + "/Prefs.ini";
    IniSettings settings(path);
    screen->SaveMiniMapSettings(settings);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    size_t at = 0;
    for (const char* key :
         {"PaintShips", "PaintPlanets", "PaintStars", "PaintAnomalies", "PaintRallyPoints", "PaintOwnership",
          "PaintPopulation", "PaintManufacturing", "PaintAutoPilot", "PaintRanges", "PaintAsteroidFields"}) {
        const size_t found = written.find(std::string(key) + "=", at);
        ASSERT_NE(found, std::string::npos) << key << " in\n" << written;
        at = found;
    }
    EXPECT_NE(written.find("PaintOwnership=1"), std::string::npos);
    EXPECT_NE(written.find("PaintManufacturing=0"), std::string::npos);
}

TEST_F(GameScreenTest, TheWheelOverTheMiniMapZoomsItAndTheZoomTitleFollows) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    CMiniMap* minimap = screen->GetMiniMap();
    ASSERT_NE(minimap, nullptr);
    DrawAndRead("minimap-wheel.png");
    ASSERT_TRUE(minimap->IsInitialised());
    ASSERT_EQ(minimap->GetZoom(), 1);
    const ScreenPoint centre = CentreOf(*minimap);
    // The hooks answer the delta the shell's translator keeps: a notch away from the player, then
    // two towards them (the second finds the zoom at 1 already).
    scope.hooks.wheelDelta = 120;
    WheelAt(centre.x, centre.y, 1);
    EXPECT_EQ(minimap->GetZoom(), 2);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Zoom_Title")), "200");
    scope.hooks.wheelDelta = -120;
    WheelAt(centre.x, centre.y, -1);
    WheelAt(centre.x, centre.y, -1);
    EXPECT_EQ(minimap->GetZoom(), 1);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_MiniMap_Zoom_Title")), "100");
}

TEST_F(GameScreenTest, AZoomedInMiniMapBringsTheViewBackToItsMiddleOnceTheCameraComesToRest) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    CMiniMap* minimap = screen->GetMiniMap();
    C3DWindow* view = screen->GetMapView();
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(view, nullptr);
    const auto frame = [&] {
        TickWindows(0.05f);
        screen->UpdateFrame(0.05f);
    };
    frame();
    DrawAndRead("minimap-follow.png");
    ASSERT_TRUE(minimap->IsInitialised());
    Click("Main_MiniMap_Zoom_In_Button");
    ASSERT_GT(minimap->GetZoomPercent(), 100.0f);
    const int32_t originX = minimap->GetOriginX(), originY = minimap->GetOriginY();
    // A press near the diamond's left corner sends the camera gliding there; the hooks answer the
    // left button held, as the shell's translator keeps it.
    const WindowRect& r = minimap->GetScreenRect();
    scope.hooks.mouseKeyState = 1;
    ClickAt(r.left + (r.right - r.left) / 8, (r.top + r.bottom) / 2);
    scope.hooks.mouseKeyState = 0;
    frame();
    ASSERT_TRUE(view->GetCamera()->IsPanning(1.0f));
    for (int32_t step = 0; step < 60 && view->GetCamera()->IsPanning(1.0f); ++step) {
        frame();
    }
    ASSERT_FALSE(view->GetCamera()->IsPanning(1.0f));
    frame();
    const auto& corners = minimap->GetViewFrame();
    const float meanX = (corners[0] + corners[2] + corners[4] + corners[6]) / 4.0f;
    const float meanY = (corners[1] + corners[3] + corners[5] + corners[7]) / 4.0f;
    const int32_t extent = minimap->GetWorldWidth() / minimap->GetZoom();
    const auto expected = [&](float mean) {
        return std::clamp(static_cast<int32_t>(mean) - extent / 2, 0, minimap->GetWorldWidth() - extent);
    };
    EXPECT_NE(std::pair(minimap->GetOriginX(), minimap->GetOriginY()), std::pair(originX, originY));
    // The camera settles the last unit after it counts as at rest.
    EXPECT_NEAR(minimap->GetOriginX(), expected(meanX), 2);
    EXPECT_NEAR(minimap->GetOriginY(), expected(meanY), 2);
}

TEST_F(GameScreenTest, AFrameOfTheGameLoopStepsTheMapViewOnceByItsFrameTime) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    C3DWindow* view = screen->GetMapView();
    ASSERT_NE(view, nullptr);
    ICamera& camera = *view->GetCamera();
    // A frame as the frame driver runs it: the windows' ticks, then the game's step.
    const auto frame = [&] {
        TickWindows(0.1f);
        screen->UpdateFrame(0.1f);
    };
    mapviewtest::LookAtMapPoint(camera, 3000.0f, 3000.0f, camera.GetMaxDistance());
    frame();
    ASSERT_LT(camera.GetZoomFraction(), COverlayWrapper::kNearZoom);
    ASSERT_FALSE(COverlayWrapper::IsFading());
    // Coming near starts the quarter-second fade between the icons and the 3D graphics: it runs
    // through a second frame of a tenth of a second and is over in the third.
    mapviewtest::LookAtMapPoint(camera, 3000.0f, 3000.0f, camera.GetMinDistance());
    frame();
    frame();
    EXPECT_TRUE(COverlayWrapper::IsFading());
    frame();
    EXPECT_FALSE(COverlayWrapper::IsFading());
}

TEST_F(GameScreenTest, AfterADragTheLocationTitleNamesTheSectorUnderTheMiddleOfTheScreen) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    C3DWindow* view = screen->GetMapView();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(mapper, nullptr);
    ICamera& camera = *view->GetCamera();
    const WindowRect& area = view->GetScreenRect();
    const auto sectorAt = [&](int32_t x, int32_t y) {
        float mapX = 0.0f, mapY = 0.0f;
        EXPECT_TRUE(view->ScreenToMap(x, y, mapX, mapY));
        return std::pair(mapper->WorldToSectorX(static_cast<uint32_t>(std::max(mapX, 0.0f))),
                         mapper->WorldToSectorY(static_cast<uint32_t>(std::max(mapY, 0.0f))));
    };
    // The camera over a place where the middle of the screen and the point half the view's size
    // from its corner lie in different sectors.
    bool apart = false;
    for (float along = 1350.0f; along <= 1650.0f && !apart; along += 50.0f) {
        mapviewtest::LookAtMapPoint(camera, along, along);
        apart = sectorAt(512, 384) != sectorAt((area.right - area.left) / 2, (area.bottom - area.top) / 2);
    }
    ASSERT_TRUE(apart);
    // A short drag pans the map; letting go names the sector.
    const int32_t x = area.left + 400, y = area.top + 300;
    DragTo(x, y, x + 8, y + 8);
    const auto [column, row] = sectorAt(512, 384);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s %02lu-%02lu", GameString("MainWnd", "SectorTitle"),
                  static_cast<unsigned long>(column), static_cast<unsigned long>(row));
    EXPECT_EQ(screen->QueryFieldText(screen->Id("MainLocationTitle")), expected);
}

TEST_F(GameScreenTest, EdgeStripsScrollOnlyAFullScreenMapAndCornersKeepTheirDirections) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    // Windowed: every strip is laid out but hidden.
    ASSERT_EQ(screen->GetEdgeStrips().size(), 12u);
    for (const CEdgeScroll* strip : screen->GetEdgeStrips()) {
        EXPECT_NE(strip->IsHiddenInTree(), 0);
    }
    EXPECT_FALSE(screen->PanByEdgeStrips(50)) << "no strip has the mouse";
    GetDesktopWindow()->RemoveChild(screen.get());
    screen.reset();

    shell.fullScreen = true;
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    const auto& strips = screen->GetEdgeStrips();
    ASSERT_EQ(strips.size(), 12u);
    // Sides take their direction from their shape and place: top, bottom, left, right.
    const float sides[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(strips[i]->GetDirection()[0], sides[i][0]) << i;
        EXPECT_EQ(strips[i]->GetDirection()[1], sides[i][1]) << i;
        EXPECT_EQ(strips[i]->IsHiddenInTree(), 0) << i;
    }
    // The mouse starts at the top-left corner, over a corner piece: it leaves every strip first.
    for (CEdgeScroll* strip : strips) {
        CEdgeScroll::OnStripEvent(strip, EventCode(wevent::MouseLeave, strip->GetId()), 0, 0);
    }
    EXPECT_FALSE(screen->PanByEdgeStrips(100));
    // The mouse on the top strip pans the map by direction x 10 x speed x seconds.
    CEdgeScroll::OnStripEvent(strips[0], EventCode(wevent::MouseMove, strips[0]->GetId()), 0, 0);
    EXPECT_FLOAT_EQ(strips[0]->GetVelocity()[1], 10.0f * static_cast<float>(CEdgeScroll::GetSpeedOption()));
    EXPECT_TRUE(screen->PanByEdgeStrips(100));
    CEdgeScroll::OnStripEvent(strips[0], EventCode(wevent::MouseLeave, strips[0]->GetId()), 0, 0);
    EXPECT_FALSE(screen->PanByEdgeStrips(100));
    // A hidden map view never scrolls.
    CEdgeScroll::OnStripEvent(strips[2], EventCode(wevent::MouseMove, strips[2]->GetId()), 0, 0);
    screen->GetMapView()->Hide(0);
    EXPECT_FALSE(screen->PanByEdgeStrips(100));
}

TEST_F(GameScreenTest, TheEdgeScrollSpeedFollowsTheOptionWhileAGameRuns) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("halvane-edge-prefs-" + std::to_string(getpid()) + ".ini")).string();
    shell.preferences = std::make_unique<IniSettings>(path);
    shell.fullScreen = true;
    ASSERT_TRUE(shell.preferences->SetInt("Display", "EdgeScrollSpeed", 20));
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    const auto& strips = screen->GetEdgeStrips();
    ASSERT_FALSE(strips.empty());
    CEdgeScroll* top = strips[0];
    const ScreenPoint onTop = CentreOf(*top);
    const ScreenPoint onMap = CentreOf(*screen->GetMapView());
    MoveMouseTo(onTop.x, onTop.y);
    EXPECT_FLOAT_EQ(top->GetVelocity()[1], 200.0f);
    // The options screen's slider moved while the game runs: the next hover goes at the new speed.
    MoveMouseTo(onMap.x, onMap.y);
    EXPECT_FLOAT_EQ(top->GetVelocity()[1], 0.0f);
    ASSERT_TRUE(shell.preferences->SetInt("Display", "EdgeScrollSpeed", 90));
    MoveMouseTo(onTop.x, onTop.y);
    EXPECT_FLOAT_EQ(top->GetVelocity()[1], 900.0f);
    MoveMouseTo(onMap.x, onMap.y);
    shell.preferences.reset();
    std::filesystem::remove(path);
}

TEST_F(GameScreenTest, AMapClickOnAPlanetWithARallyPointOnItsTileShowsTheRallyPanel) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    classGalaxy& galaxy = game->Galaxy();
    // The player of a colonised planet: their own planets show through the fog.
    classPlanet* planet = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && planet == nullptr; ++id) {
        classPlanet* candidate = galaxy.planets[static_cast<size_t>(id)];
        if (candidate != nullptr && candidate->IsActive() != 0 && candidate->GetOwner() >= 0 &&
            candidate->GetOwner() < kMaxMajorCivs) {
            planet = candidate;
        }
    }
    ASSERT_NE(planet, nullptr);
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = planet->GetOwner();
    ASSERT_EQ(planet->IsHidden(g_currentPlayer), 0);
    classRallyPoint* point = galaxy.CreateRallyPoint(g_currentPlayer);
    point->SetPosition(planet->GetPosition());
    ASSERT_FALSE(screen->IsRallySelected());
    C3DWindow* view = screen->GetMapView();
    ASSERT_NE(view, nullptr);
    const Vec3& at = planet->GetPosition();
    mapviewtest::LookAtMapPoint(*view->GetCamera(), at.x, at.y);
    // The camera's viewport is the view's place on the screen: the point is a screen point.
    const auto [x, y] = mapviewtest::ScreenPointOf(*view->GetCamera(), at.x, at.y);
    const WindowRect& area = view->GetScreenRect();
    ASSERT_TRUE(x > area.left && x < area.right && y > area.top && y < area.bottom) << x << "," << y;
    mapviewtest::MapViewMouse(GetDesktopWindow()).LeftClick(x, y);
    EXPECT_EQ(galaxy.selectedPlanet, planet) << "the click picks the planet";
    EXPECT_TRUE(screen->IsRallySelected());
    EXPECT_TRUE(Visible("Main_Rally_Context_Back"));
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_Rally_Name_Title")), point->GetName());
    g_currentPlayer = previousPlayer;
}

TEST_F(GameScreenTest, TheRallyButtonsLetAClickOnTheMapPlaceANewPointAndThenMoveIt) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    // Two empty tiles two apart near the middle of the map.
    const auto empty = [&](int32_t column, int32_t row) {
        const Vec3 at{column * 100.0f + 50.0f, row * 100.0f + 50.0f, 0.0f};
        return mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr;
    };
    // A new ship of the player's at one of their planets, and two empty tiles two apart on its row
    // near it.
    classGalaxy& galaxy = game->Galaxy();
    classPlanet* home = nullptr;
    for (int32_t id = 0; id < galaxy.planetCount && home == nullptr; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        home = planet != nullptr && planet->GetOwner() == 0 ? planet : nullptr;
    }
    ASSERT_NE(home, nullptr);
    ASSERT_NE(galaxy.shipTypes, nullptr);
    classStarShip* traveller = galaxy.CreateShip(static_cast<const classShipTypes*>(galaxy.shipTypes), 0, home);
    ASSERT_NE(traveller, nullptr);
    // Out of orbit, on the planet's tile.
    traveller->SetPosition(home->GetPosition());
    traveller->UpdateSector();
    traveller->SetActive(1);
    const int32_t row = traveller->GetTileY();
    int32_t column = -1;
    for (int32_t c = traveller->GetTileX() + 2; c > traveller->GetTileX() - 6 && column < 0; --c) {
        if (empty(c, row) && empty(c + 2, row)) {
            column = c;
        }
    }
    ASSERT_GE(column, 0);
    C3DWindow* view = screen->GetMapView();
    ICamera& camera = *view->GetCamera();
    mapviewtest::LookAtMapPoint(camera, column * 100.0f + 150.0f, row * 100.0f + 50.0f);
    mapviewtest::MapViewMouse mouse(GetDesktopWindow());
    const auto clickTile = [&](int32_t c) {
        const auto [x, y] = mapviewtest::ScreenPointOf(camera, c * 100.0f + 50.0f, row * 100.0f + 50.0f);
        const WindowRect& area = view->GetScreenRect();
        ASSERT_TRUE(x > area.left && x < area.right && y > area.top && y < area.bottom) << x << "," << y;
        mouse.LeftClick(x, y);
    };

    // The new-point button, then a click on the map: a point of the player's there, with no order.
    ASSERT_TRUE(mouse.LeftClickOn(*screen, "Main_Rally_Normal_Button"));
    ASSERT_TRUE(shell.rallyMode);
    ASSERT_NO_FATAL_FAILURE(clickTile(column));
    ASSERT_EQ(shell.newRallyPoints.size(), 1u) << "the new point's window opens";
    auto* point = dynamic_cast<classRallyPoint*>(shell.newRallyPoints[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetOwner(), 0);
    EXPECT_EQ(point->GetMode(), 0);
    EXPECT_EQ(std::pair(point->GetTileX(), point->GetTileY()), std::pair(column, row));
    EXPECT_FALSE(shell.rallyMode) << "the mode is over";
    // The ship is sent to the point.
    traveller->pTargetRallyPoint = point;
    ASSERT_TRUE(traveller->SetDestination(point->GetPosition(), false));
    ASSERT_TRUE(traveller->HasOrders());
    // This test game draws no borders: every tile is beyond the ship's range from its territory.
    ASSERT_FALSE(traveller->IsTileInRange(column + 2, row, false));
    const size_t messages = game->ModelHooksRecord().CallsNamed("QueueMessageBoxAt").size();

    // A click on the point shows it in the rally panel; its move button and a click elsewhere move
    // it. The ship on its way there is called off, and the player told it cannot reach the new place.
    ASSERT_NO_FATAL_FAILURE(clickTile(column));
    ASSERT_TRUE(screen->IsRallySelected());
    ASSERT_TRUE(mouse.LeftClickOn(*screen, "Main_Rally_Move_Button"));
    ASSERT_TRUE(shell.rallyMode);
    ASSERT_NO_FATAL_FAILURE(clickTile(column + 2));
    EXPECT_EQ(std::pair(point->GetTileX(), point->GetTileY()), std::pair(column + 2, row));
    EXPECT_EQ(shell.newRallyPoints.size(), 1u) << "no other point is made";
    EXPECT_FALSE(traveller->HasOrders());
    EXPECT_EQ(game->ModelHooksRecord().CallsNamed("QueueMessageBoxAt").size(), messages + 1);
    EXPECT_FALSE(shell.rallyMode);
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_Rally_Location_Title")),
              "(" + std::to_string(column + 2) + ", " + std::to_string(row) + ")");
    g_currentPlayer = previousPlayer;
}

TEST_F(GameScreenTest, ARallyPointTakesTheResearchPanelsPlaceUntilItIsDisbanded) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    classGalaxy& galaxy = game->Galaxy();
    classRallyPoint* point = galaxy.CreateRallyPoint(0);
    point->SetPosition(Vec3{1250.0f, 750.0f, 0.0f});
    point->UpdateSector();
    EXPECT_TRUE(Visible("Main_Current_Tech_Back"));
    // The new-point button starts placement of a new point.
    Click("Main_Rally_Normal_Button");
    ASSERT_EQ(shell.rallyPlacements.size(), 1u);
    EXPECT_EQ(shell.rallyPlacements[0], -1);

    screen->SetSelectedRallyId(point->GetId());
    screen->SelectRallyPoint(point);
    EXPECT_TRUE(screen->IsRallySelected());
    EXPECT_TRUE(Visible("Main_Rally_Context_Back"));
    EXPECT_FALSE(Visible("Main_Current_Tech_Back"));
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_Rally_Name_Title")), point->GetName());
    EXPECT_EQ(screen->QueryFieldText(screen->Id("Main_Rally_Location_Title")),
              "(" + std::to_string(point->GetTileX()) + ", " + std::to_string(point->GetTileY()) + ")");
    WriteShot(*GetDesktopWindow(), "main-screen-rally.png");
    // Move and Details go to the shell for this point.
    Click("Main_Rally_Move_Button");
    ASSERT_EQ(shell.rallyPlacements.size(), 2u);
    EXPECT_EQ(shell.rallyPlacements[1], point->GetId());
    Click("Main_Rally_Details_Button");
    ASSERT_EQ(shell.rallyWindows.size(), 1u);
    EXPECT_EQ(shell.rallyWindows[0], point);
    // Disband removes the point and brings the research panel back; the buttons are gone with it.
    Click("Main_Rally_Disband_Button");
    EXPECT_NE(point->IsDestroyed(), 0);
    EXPECT_FALSE(point->IsActive());
    EXPECT_FALSE(screen->IsRallySelected());
    EXPECT_TRUE(Visible("Main_Current_Tech_Back"));
    EXPECT_FALSE(Visible("Main_Rally_Context_Back"));
    EXPECT_FALSE(Visible("Main_Rally_Details_Button"));
    EXPECT_EQ(shell.rallyWindows.size(), 1u);
    // Without the context host's pages the choice only resets the rally selection.
    screen->SetSelectedRallyId(point->GetId());
    EXPECT_FALSE(screen->ShowContextFor(nullptr));
    EXPECT_EQ(screen->GetSelectedRallyId(), -1);
}

TEST_F(GameScreenTest, AClickOnARallyPointShowsTheGraphPageBesideTheRallyPanelAndKeepsTheContextMode) {
    ASSERT_NO_FATAL_FAILURE(OpenScreenOverTheMap());
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const int32_t previousPlayer = g_currentPlayer;
    g_currentPlayer = 0;
    classGalaxy& galaxy = game->Galaxy();
    // A ship of the player's is described, then the player clicks their rally point on an empty tile.
    ASSERT_NE(DescribeNewShip(), nullptr);
    Vec3 at{};
    bool found = false;
    for (int32_t column = shipHome->GetTileX() + 3; column > shipHome->GetTileX() - 6 && !found; --column) {
        at = Vec3{column * 100.0f + 50.0f, shipHome->GetTileY() * 100.0f + 50.0f, 0.0f};
        found = mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr;
    }
    ASSERT_TRUE(found);
    classRallyPoint* point = galaxy.CreateRallyPoint(0);
    point->SetPosition(at);
    point->UpdateSector();
    C3DWindow* view = screen->GetMapView();
    mapviewtest::LookAtMapPoint(*view->GetCamera(), at.x, at.y);
    const auto [x, y] = mapviewtest::ScreenPointOf(*view->GetCamera(), at.x, at.y);
    mapviewtest::MapViewMouse(GetDesktopWindow()).LeftClick(x, y);
    EXPECT_TRUE(screen->IsRallySelected());
    EXPECT_TRUE(Visible("Main_Rally_Context_Back"));
    EXPECT_TRUE(Visible(shell.contextPages[0].get())) << "the graph page";
    EXPECT_FALSE(Visible(shell.contextPages[1].get())) << "the ship page";
    EXPECT_EQ(screen->GetActiveContextPage(), 0);
    EXPECT_EQ(screen->GetContextMode(), 1);
    g_currentPlayer = previousPlayer;
}

TEST_F(GameScreenTest, AContextRefreshAfterTheDescribedShipIsDestroyedShowsTheGraphPage) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    classStarShip* ship = DescribeNewShip();
    ASSERT_NE(ship, nullptr);
    // While the ship lives the frame driver's refresh keeps its page.
    screen->RequestContextRefresh();
    screen->UpdateFrame(0.05f);
    EXPECT_EQ(screen->GetContextMode(), 1);
    EXPECT_TRUE(Visible(shell.contextPages[1].get()));
    ship->SetDestroyed(1);
    screen->RequestContextRefresh();
    screen->UpdateFrame(0.05f);
    EXPECT_EQ(screen->GetContextMode(), 0);
    EXPECT_TRUE(Visible(shell.contextPages[0].get()));
    EXPECT_FALSE(Visible(shell.contextPages[1].get()));
}

TEST_F(GameScreenTest, ASelectedShipShowsTheShipPageAndHandsItTheShip) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    shell.contextPages[1] = std::make_unique<PanelStandIn>("ShipPage");
    shell.contextPages[3] = std::make_unique<PanelStandIn>("PlanetPage");
    shell.contextPages[3]->Show();
    classStarShip ship;
    ship.SetActive(1);
    EXPECT_TRUE(screen->ShowContextFor(&ship));
    EXPECT_EQ(screen->GetContextMode(), 1);
    EXPECT_EQ(shell.contextPages[1]->IsHiddenInTree(), 0);
    EXPECT_NE(shell.contextPages[3]->IsHiddenInTree(), 0);
    ASSERT_EQ(shell.contextObjects.size(), 1u);
    EXPECT_EQ(shell.contextObjects[0], (std::pair<int32_t, XRObject*>{1, &ship}));
    // A mode whose family has no page yet shows nothing and hands nothing over.
    EXPECT_FALSE(screen->ShowContextFor(nullptr));
    EXPECT_EQ(shell.contextObjects.size(), 1u);
}

TEST_F(GameScreenTest, TheStatisticsGraphScreenIsAPanelModeInPlaceOfTheMapAndTheEmpireButtonShowsTheGraphPage) {
    PanelStandIn* statistics = shell.AddScreen("CMainGraphWnd");
    PanelStandIn* manager = shell.AddScreen("CCivManagerWnd");
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    shell.contextPages[0] = std::make_unique<PanelStandIn>("GraphPage");
    shell.contextPages[1] = std::make_unique<PanelStandIn>("ShipPage");
    shell.contextPages[1]->Show();
    screen->SetPanelMode(panelmode::StatisticsGraphs, false);
    EXPECT_EQ(screen->GetPanelMode(), panelmode::StatisticsGraphs);
    EXPECT_EQ(screen->GetPanelWindow(), statistics);
    EXPECT_TRUE(Visible(statistics));
    EXPECT_FALSE(Visible(screen->GetMapView()));
    EXPECT_FALSE(Visible(screen->GetMiniMap()));
    // Another mode hides it; the empire button first makes the graph page the context page.
    Click("MainGraphsBtn");
    EXPECT_EQ(screen->GetPanelMode(), panelmode::CivManager);
    EXPECT_FALSE(Visible(statistics));
    EXPECT_TRUE(Visible(manager));
    EXPECT_EQ(screen->GetContextMode(), 0);
    EXPECT_EQ(shell.contextPages[0]->GetFlags() & wflag::Hidden, 0u) << "the graph page is the context page";
    EXPECT_NE(shell.contextPages[1]->GetFlags() & wflag::Hidden, 0u) << "the ship page gave way";
    // Closing returns the map; a mode past the last does nothing.
    screen->SetPanelMode(panelmode::None, false);
    EXPECT_TRUE(Visible(screen->GetMapView()));
    screen->SetPanelMode(panelmode::Last + 1, false);
    EXPECT_EQ(screen->GetPanelMode(), panelmode::None);
}

TEST_F(GameScreenTest, TheLargeMinimapDialogIsASquareMapOfTerritoryWithoutShipsAndDoneHidesIt) {
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    CMiniMapWnd dialog(GetDesktopWindow());
    ASSERT_EQ(dialog.CreateSprite(device.Get()), gfx::kOk);
    dialog.Show();
    EXPECT_FALSE(capture.Contains("Cannot find OBJID"));
    CMiniMap* minimap = dialog.GetMiniMap();
    ASSERT_NE(minimap, nullptr);
    EXPECT_FALSE(minimap->IsDiamond());
    const MiniMapSwitches& s = minimap->GetSwitches();
    EXPECT_EQ(s.ownership, 1);
    EXPECT_EQ(s.ships, 0);
    EXPECT_EQ(s.autoPilot, 0);
    EXPECT_EQ(s.resources, 1);
    EXPECT_EQ(s.rallyPoints, 0);
    EXPECT_EQ(s.asteroidFields, 1);
    EXPECT_EQ(s.viewFrame, 0);
    EXPECT_EQ(dialog.QueryFieldText(dialog.Id("Done_Button")), "Done");
    screen->Hide(1);
    WriteShot(*GetDesktopWindow(), "minimap-dialog.png");
    EXPECT_EQ(minimap->GetCanvasWidth(), 512);
    // In the square, the window's top-left pixel is the canvas's top-left corner.
    float world[2] = {-1, -1};
    ASSERT_TRUE(minimap->ScreenToWorld(world, 0, 0));
    EXPECT_EQ(world[0], static_cast<float>(minimap->CanvasToWorldX(0)));
    ClickControl(dialog, "Done_Button");
    EXPECT_NE(dialog.IsHiddenInTree(), 0);
    GetDesktopWindow()->RemoveChild(&dialog);
}

TEST(EdgeScrollStrip, ASquareCornerTakesBothRulesAndAnExplicitDirectionSurvivesShowing) {
    MWin root(nullptr);
    root.SetSize(100, 100);
    CEdgeScroll corner(&root);
    corner.SetPosition(0, 0);
    corner.SetSize(4, 4);
    corner.Create();
    EXPECT_EQ(corner.GetDirection()[0], -1.0f);
    EXPECT_EQ(corner.GetDirection()[1], 1.0f);
    CEdgeScroll piece(&root);
    piece.SetPosition(96, 96);
    piece.SetSize(4, 8);
    piece.SetDirection(1, -1, 0);
    piece.Show();
    EXPECT_NE(piece.IsCreated(), 0);
    EXPECT_EQ(piece.GetDirection()[0], 1.0f);
    EXPECT_EQ(piece.GetDirection()[1], -1.0f);
    // Any other event stops the strip.
    CEdgeScroll::OnStripEvent(&piece, EventCode(wevent::MouseMove, 0), 0, 0);
    EXPECT_NE(piece.GetVelocity()[0], 0.0f);
    EXPECT_EQ(CEdgeScroll::OnStripEvent(&piece, EventCode(wevent::LeftClick, 0), 0, 0), 0);
    EXPECT_EQ(piece.GetVelocity()[0], 0.0f);
    root.RemoveChild(&corner);
    root.RemoveChild(&piece);
}

TEST(GameScreenStatus, TreasuryApprovalColoursAndTheDate) {
    const struct {
        int32_t treasury, expenses, income;
        uint32_t colour;
    } treasury[] = {
        {-5, 10, 20, 0xFFFFA200u}, {-5, 20, 20, 0xFFFF0000u}, {-5, 30, 20, 0xFFFF0000u},
        {0, 21, 20, 0xFFFFFF00u},  {0, 20, 20, 0xFF00FF00u},  {100, 5, 20, 0xFF00FF00u},
    };
    for (const auto& row : treasury) {
        EXPECT_EQ(CGameScreen::TreasuryColor(row.treasury, row.expenses, row.income), row.colour)
            << row.treasury << " " << row.expenses << " " << row.income;
    }
    const struct {
        int32_t approval;
        uint32_t colour;
    } approval[] = {{0, 0xFFFF0000u}, {44, 0xFFFF0000u}, {45, 0xFFFFFF00u}, {69, 0xFFFFFF00u}, {70, 0xFF00FF00u}};
    for (const auto& row : approval) {
        EXPECT_EQ(CGameScreen::ApprovalColor(row.approval), row.colour) << row.approval;
    }
    EXPECT_EQ(CGameScreen::FormatDate(1, "January", 2227), "1 January 2227");
    EXPECT_EQ(CGameScreen::FormatDate(4, "March", 2230), "22 March 2230");
}

} // namespace
