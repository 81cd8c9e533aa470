// The map's keyboard commands on a small galaxy: the "StarMapKeys" table, releases ignored, the
// end of a ship's turn, sentry, the strongest own ship with ties, Z and X wrapping over the human
// player's planets, the camera events, Ctrl+N in a campaign and outside one, pause, the music
// switch and the decommission key; Enter and the panel keys pressed on the main screen.
#include "TestSupport/CivTestSupport.h"

#include "Foundation/SoundManager.h"
#include "Galaxy/NewGameSetup.h"
#include "Graphics/Grid.h"
#include "LogCapture.h"
#include "Rules/RulesLoader.h"

#include "Core/GameTexts.h"
#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Foundation/StringTable.h"
#include "Galaxy/GameModeInfo.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/MiniMap.h"
#include "Platform/Gfx/NullDevice.h"
#include "Shell/DisplayDevice.h"
#include "Shell/TavarinAppHooks.h"
#include "Window/AppHooks.h"
#include "MapView/GameScreenShell.h"
#include "Shell/DesktopEvents.h"
#include "Shell/GameScreenLink.h"
#include "Shell/MapKeys.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/ScreenCreation.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"
#include "Window/StaticStringWin.h"
#include "Window/TestSupport/ScreenInput.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/PromptClasses.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"

#include <SDL.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// The map view's side of the keys: the last selections and the events sent.
class MapKeyRecorder : public IMapViewHooks {
public:
    void SelectShip(classStarShip* ship) override {
        ++shipSelections;
        lastShip = ship;
    }
    void SelectMapObject(XRObject* object) override { lastObject = object; }
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t) override {
        events.push_back({code, static_cast<int32_t>(first)});
        return 0;
    }
    int32_t shipSelections = 0;
    classStarShip* lastShip = nullptr;
    XRObject* lastObject = nullptr;
    std::vector<std::pair<int32_t, int32_t>> events;
};

class MapKeysTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        ResetShellState();
        Shell().popups = std::make_unique<PopupManager>();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        Civ(0, "Zeriru");
        Civ(1, "Orrin");
        ModelServices services = Services();
        services.mapView = &map;
        SetModelServices(services);
    }
    void TearDown() override {
        galaxy->selectedShip = nullptr;
        galaxy->selectedPlanet = nullptr;
        g_currentPlayer = previousPlayer;
        ResetShellState();
        CivTest::TearDown();
    }
    void Press(int32_t command) { MapKeyHandler(nullptr, command, 1); }
    int32_t previousPlayer = 0;
    MapKeyRecorder map;
};

TEST_F(MapKeysTest, StarMapTableBindsEachKeyOnceWithItsCommandAsMask) {
    std::set<std::pair<int32_t, int32_t>> keys;
    int32_t count = 0;
    for (const KeyBindingEntry* e = StarMapKeyBindings(); e->flags != -1; ++e, ++count) {
        EXPECT_EQ(e->flags, 1);
        EXPECT_EQ(e->stateMask, e->command);
        EXPECT_TRUE(keys.insert({e->key, e->modifiers}).second) << e->key;
        EXPECT_GE(e->command, 1);
        EXPECT_LE(e->command, kMapKeyLast);
    }
    EXPECT_EQ(count, 38);
    EXPECT_EQ(StarMapKeyBindings()[0].key, 'Z');
    EXPECT_EQ(StarMapKeyBindings()[0].command, 73);
}

TEST_F(MapKeysTest, ReleasesAndUnknownCommandsDoNothing) {
    classStarShip& ship = Ship(0, 1);
    ship.nMovesLeft = 3;
    galaxy->selectedShip = &ship;
    MapKeyHandler(nullptr, kMapKeyEndShipTurn, 0);
    MapKeyHandler(nullptr, -1, 1);
    MapKeyHandler(nullptr, 78, 1);
    EXPECT_EQ(ship.nMovesLeft, 3);
    Press(kMapKeyEndShipTurn);
    EXPECT_EQ(ship.nMovesLeft, 0);
}

TEST_F(MapKeysTest, SentryFlipsOnlyForOwnShips) {
    classStarShip& own = Ship(0, 1);
    classStarShip& foreign = Ship(1, 1);
    galaxy->selectedShip = &own;
    Press(kMapKeySentry);
    EXPECT_EQ(own.bSentry, 1);
    Press(kMapKeySentry);
    EXPECT_EQ(own.bSentry, 0);
    galaxy->selectedShip = &foreign;
    Press(kMapKeySentry);
    EXPECT_EQ(foreign.bSentry, 0);
}

TEST_F(MapKeysTest, StrongestShipKeepsTheFirstOfEqualRatings) {
    Ship(1, 90); // another player's, stronger
    classStarShip& first = Ship(0, 20);
    Ship(0, 20);
    Ship(0, 5);
    Press(kMapKeyStrongestShip);
    EXPECT_EQ(map.shipSelections, 1);
    EXPECT_EQ(map.lastShip, &first);
    Press(kMapKeyStrongestFleet); // no own fleet: selects nothing
    EXPECT_EQ(map.shipSelections, 2);
    EXPECT_EQ(map.lastShip, nullptr);
}

TEST_F(MapKeysTest, ZAndXWalkTheHumanPlayersPlanetsAndWrap) {
    classPlanet& a = Colony(2, 0);
    Colony(3, 1);
    classPlanet& b = Colony(5, 0);
    galaxy->selectedPlanet = &b;
    Press(kMapKeyNextPlanet);
    EXPECT_EQ(galaxy->selectedPlanet, &a); // wraps past the end
    Press(kMapKeyPreviousPlanet);
    EXPECT_EQ(galaxy->selectedPlanet, &b); // wraps past the start
    galaxy->selectedPlanet = nullptr;
    Press(kMapKeyNextPlanet);
    EXPECT_EQ(galaxy->selectedPlanet, nullptr);
}

TEST_F(MapKeysTest, CameraKeysSendTheirEvents) {
    Press(kMapKeyZoomIn);
    Press(kMapKeyZoomOut);
    Press(kMapKeyPresetFirst + 2);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {kMapEventCameraZoomIn, 0}, {kMapEventCameraZoomOut, 0}, {kMapEventCameraPreset, 2}};
    EXPECT_EQ(map.events, expected);
}

TEST_F(MapKeysTest, NewGameInACampaignQueuesTheCampaignScreen) {
    auto mode = std::make_unique<CGameModeInfo>();
    mode->SetModeWithoutData(kGameModeCampaign);
    mode->SetInGame(true);
    SetGameModeInfo(mode.get());
    Shell().popups->Add(kPopupAlert, PopupRequest{});
    Press(kMapKeyNewGame);
    EXPECT_FALSE(mode->IsInGame());
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupCampaign);
    SetGameModeInfo(nullptr);
}

TEST_F(MapKeysTest, NewGameOutsideACampaignBuildsFromTheSetupRecord) {
    LogCapture log;
    CGameModeInfo mode;
    mode.SetModeWithoutData(kGameModeNormal);
    mode.SetInGame(true);
    SetGameModeInfo(&mode);
    galaxy->loadedDataType = kDataNormal;
    ShellGameFlowHooks flow;
    ModelServices services = Services();
    services.gameFlow = &flow;
    SetModelServices(services);
    NewGameSetup& setup = *flow.SetupRecord();
    // A custom map without the saved games' map readers: the creation fails before anything changes.
    setup.galaxySize = kFirstCustomMapSize;
    setup.humanSlot = 20;
    setup.slotActive.fill(0);
    setup.slotActive[12] = 1;
    setup.slotRaceName[0] = "../../etc/passwd";
    Shell().popups->Add(kPopupAlert, PopupRequest{});
    Press(kMapKeyNewGame);
    EXPECT_EQ(Shell().popups->Count(), 0u);
    // A human slot outside the major races becomes slot 0; the custom race's slot is switched off.
    EXPECT_EQ(setup.humanSlot, 0);
    EXPECT_EQ(setup.slotActive[0], 1);
    EXPECT_EQ(setup.slotActive[12], 0);
    EXPECT_FALSE(mode.IsInGame());
    EXPECT_EQ(mode.GetMode(), kGameModeNormal);
    // The race file's name came from the preferences: a path is refused, nothing read.
    EXPECT_TRUE(log.Contains("race file name '../../etc/passwd' refused"));
    EXPECT_TRUE(log.Contains("Creating Galaxy"));
    EXPECT_FALSE(log.Contains("UIBeginGame called"));
    // An online game is not started from the key.
    mode.SetModeWithoutData(kGameModeRanked);
    Press(kMapKeyNewGame);
    EXPECT_TRUE(log.Contains("online games begin through the online window"));
    EXPECT_EQ(mode.GetMode(), kGameModeRanked);
    SetGameModeInfo(nullptr);
}

TEST_F(MapKeysTest, PauseAndMusicKeysFlipTheirFlags) {
    CGameModeInfo mode;
    SetGameModeInfo(&mode);
    Press(kMapKeyPause);
    EXPECT_TRUE(mode.IsPaused());
    Press(kMapKeyPause);
    EXPECT_FALSE(mode.IsPaused());
    SetGameModeInfo(nullptr);
    Press(kMapKeyPause); // no record: nothing happens

    Shell().sound = std::make_unique<SoundManager>();
    Press(kMapKeyMusic);
    EXPECT_TRUE(Shell().sound->IsMusicDisabled());
    EXPECT_EQ(GameFolders().Preferences().GetInt("Sound", "Music", -1), 0);
    Press(kMapKeyMusic);
    EXPECT_FALSE(Shell().sound->IsMusicDisabled());
    EXPECT_EQ(GameFolders().Preferences().GetInt("Sound", "Music", -1), 1);
}

TEST_F(MapKeysTest, GridKeyFlipsAndKeepsThePreference) {
    Press(kMapKeyGrid);
    EXPECT_EQ(Shell().drawGrid, 1);
    EXPECT_EQ(GameFolders().Preferences().GetInt("Display", "DrawGrid", -1), 1);
    Press(kMapKeyGrid);
    EXPECT_EQ(GameFolders().Preferences().GetInt("Display", "DrawGrid", -1), 0);
}

TEST_F(MapKeysTest, QuickProjectOnlyForOwnColonies) {
    classPlanet& own = Colony(2, 0);
    classPlanet& foreign = Colony(3, 1);
    galaxy->selectedPlanet = &foreign;
    Press(kMapKeyQuickProject);
    EXPECT_EQ(Shell().popups->Count(), 0u);
    galaxy->selectedPlanet = &own;
    Press(kMapKeyQuickProject);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->KindAt(0), kPopupQuickProject);
    EXPECT_EQ(Shell().popups->RequestAt(0).Planet, &own);
    Press(kMapKeyQuickProject); // the head is a quick project: reused, not queued again
    EXPECT_EQ(Shell().popups->Count(), 1u);
}

TEST_F(MapKeysTest, DeleteAsksAboutTheOwnShip) {
    GameStrings().SetString("Dialog", "DeleteShip", "Decommission %s for %d credits?");
    classStarShip& ship = Ship(0, 1);
    galaxy->selectedShip = &ship;
    Press(kMapKeyDecommission);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_NE(dynamic_cast<CDecommissionShip*>(Shell().popups->RequestAt(0).Message), nullptr);
    galaxy->selectedShip = &Ship(1, 1);
    Press(kMapKeyDecommission);
    EXPECT_EQ(Shell().popups->Count(), 1u);
}

TEST_F(MapKeysTest, AutomationKeysSwitchOnThenEverythingOff) {
    classStarShip& own = Ship(0, 1);
    classStarShip& foreign = Ship(1, 1);
    galaxy->selectedShip = &own;
    Press(kMapKeyAutoRetreat);
    EXPECT_EQ(own.bAutoRetreat, 1);
    Press(kMapKeySectorSweep);
    EXPECT_EQ(own.bSectorSweep, 1);
    // A key whose automation is on switches every automation of the ship off.
    Press(kMapKeyAutoRetreat);
    EXPECT_EQ(own.bAutoRetreat, 0);
    EXPECT_EQ(own.bSectorSweep, 0);
    // Survey needs the survey ability, the asteroid improvement a space truck.
    own.nAbilities &= ~kShipAbilitySurvey;
    Press(kMapKeyAutoSurvey);
    EXPECT_EQ(own.bAutoSurvey, 0);
    own.nAbilities &= ~kShipAbilitySpaceTruck;
    Press(kMapKeyAutoImprove);
    EXPECT_EQ(own.bAutoImprove, 0);
    galaxy->selectedShip = &foreign;
    Press(kMapKeyAutoRetreat);
    EXPECT_EQ(foreign.bAutoRetreat, 0);
}

TEST_F(MapKeysTest, SpaceTruckKeyCancelsTheJobUnderWay) {
    classStarShip& truck = Ship(0, 1);
    truck.nAbilities |= kShipAbilitySpaceTruck;
    truck.nTruckJobTurns = 3;
    galaxy->selectedShip = &truck;
    Press(kMapKeySpaceTruck);
    EXPECT_FALSE(truck.IsConstructing());
    // With nothing to improve on its tile the key does nothing.
    Press(kMapKeySpaceTruck);
    EXPECT_FALSE(truck.IsConstructing());
}

TEST_F(MapKeysTest, CentreKeyAndForeignFleets) {
    Press(kMapKeyCentre); // nothing selected: no event
    EXPECT_TRUE(map.events.empty());
    classStarShip& foreign = Ship(1, 1);
    galaxy->selectedShip = &foreign;
    Press(kMapKeyCentre);
    ASSERT_EQ(map.events.size(), 1u);
    EXPECT_EQ(map.events[0], std::make_pair(kMapEventCentre, kMapEventCentreMode));

    // Forming a fleet of another civilization's ships is refused with a map message.
    GameStrings().SetString("Dialog", "NoAIFleets", "Only your own ships form fleets.");
    ShellPopupHooks hooks;
    const ModelServices saved = Services();
    ModelServices services = saved;
    services.popups = &hooks;
    SetModelServices(services);
    Press(kMapKeyFormFleet);
    ASSERT_EQ(Shell().popups->Count(), 1u);
    EXPECT_EQ(Shell().popups->RequestAt(0).Message->text, "Only your own ships form fleets.");
    SetModelServices(saved);
}

// The keys as the player presses them: the key maps made at start-up, the map display's own map as
// the main screen gives it, and the keys through the input translator to the desktop's handler.
class RecordedListMode : public IPlanetScreens {
public:
    void ShowPlanetShipListOf(bool ships) override { modes.push_back(ships); }
    std::vector<bool> modes;
};

class MapKeysInputTest : public MapKeysTest {
protected:
    void SetUp() override {
        MapKeysTest::SetUp();
        SetKeyMapManager(&keys);
        CreateGameKeyMaps(keys);
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
        mapDisplay = new classEditFieldWin(GetDesktopWindow());
        mapDisplay->UseDefaultKeyMap(1);
        mapDisplay->SetKeyMap("StarMapKeys", StarMapKeyBindings(), &MapKeyHandler);
        mapDisplay->ActivateKeyMap();
    }
    void TearDown() override {
        for (MWin* window : windows) {
            GetDesktopWindow()->RemoveChild(window);
            delete window;
        }
        GetDesktopWindow()->RemoveChild(mapDisplay);
        delete mapDisplay;
        for (const char* className : standIns) {
            SetCreatedScreen(className, nullptr);
        }
        InstallPlanetScreens(nullptr);
        InstallGameScreenShell(nullptr);
        ResetScreenCreation();
        GetDesktopWindow()->SetEventCallback(nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        SetKeyMapManager(nullptr);
        galaxy->nextTurnRequested = 0;
        galaxy->endTurnRequested = 0;
        g_firstTurnPending = 0;
        MapKeysTest::TearDown();
    }
    // The main screen, made as the shell makes it (without its layout), shown with its key map
    // active beside the map display's.
    CGameScreen* MainScreen() {
        RegisterGameScreen();
        auto* screen = new CGameScreen(GetDesktopWindow());
        windows.push_back(screen);
        screen->Show();
        screen->ActivateKeyMap();
        mapDisplay->ActivateKeyMap();
        return screen;
    }
    // A hidden window standing in the creation table's row of a screen class.
    classEditFieldWin* StandInScreen(const char* className) {
        auto* screen = new classEditFieldWin(GetDesktopWindow());
        windows.push_back(screen);
        screen->Hide(1);
        EXPECT_TRUE(SetCreatedScreen(className, screen));
        standIns.push_back(className);
        return screen;
    }
    // Whether exactly one request is queued and it is of the kind.
    static bool OneRequestOf(int32_t kind) {
        const PopupManager& popups = *Shell().popups;
        return popups.Count() == 1 && popups.KindAt(0) == kind;
    }
    KeyMapManager keys;
    classEditFieldWin* mapDisplay = nullptr;
    std::vector<MWin*> windows;
    std::vector<const char*> standIns;
};

// Enter ends the turn and the function keys switch the panels beside the map (F1 and F2 turn the
// planets and ships list first).
TEST_F(MapKeysInputTest, TheMainScreensKeysEndTheTurnAndSwitchThePanels) {
    RecordedListMode lists;
    InstallPlanetScreens(&lists);
    CGameScreen* screen = MainScreen();
    galaxy->turnPhase = 0;
    galaxy->nextTurnRequested = 0;
    g_firstTurnPending = 1;
    KeyPress(SDLK_RETURN);
    EXPECT_EQ(g_firstTurnPending, 0) << "Enter ends the turn";

    const struct {
        SDL_Keycode key;
        int32_t mode;
    } cases[] = {
        {SDLK_F3, panelmode::Research},       {SDLK_F4, panelmode::Domestic},       {SDLK_F5, panelmode::Foreign},
        {SDLK_F6, panelmode::CivManager},     {SDLK_F7, panelmode::ShipYard},       {SDLK_F9, panelmode::ShipDesign},
        {SDLK_F10, panelmode::None},          {SDLK_F2, panelmode::PlanetShipList}, {SDLK_F11, panelmode::None},
        {SDLK_F1, panelmode::PlanetShipList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        KeyPress(c.key);
        EXPECT_EQ(screen->GetPanelMode(), c.mode);
    }
    EXPECT_EQ(lists.modes, (std::vector<bool>{true, false})) << "F2 lists the ships, F1 the planets";
}

// B: an own constructor on an empty tile opens the starbase window; a ship without the ability or
// a foreign constructor does nothing.
TEST_F(MapKeysInputTest, TheConstructorKeyOpensTheStarbaseWindowOnAnEmptyTile) {
    PopupManager& popups = *Shell().popups;
    classStarShip& plain = Ship(0, 1);
    classStarShip& foreign = Ship(1, 1, 0, kShipAbilityConstruct);
    classStarShip& constructor = Ship(0, 1, 0, kShipAbilityConstruct);
    for (classStarShip* idle : {&plain, &foreign}) {
        galaxy->selectedShip = idle;
        KeyPress('b');
        EXPECT_EQ(popups.Count(), 0u);
    }
    galaxy->selectedShip = &constructor;
    KeyPress('b');
    ASSERT_TRUE(OneRequestOf(kPopupStarbase));
    EXPECT_EQ(popups.RequestAt(0).Ship, &constructor);
}

// D: the own ship's details window opens when hidden and is put away when shown; without a ship the
// own planet's window opens.
TEST_F(MapKeysInputTest, TheDetailsKeyOpensAndPutsAwayTheSelectionsWindow) {
    classEditFieldWin* details = StandInScreen("CShipDetailsWnd");
    PopupManager& popups = *Shell().popups;
    classStarShip& own = Ship(0, 1);
    galaxy->selectedShip = &own;
    KeyPress('d');
    ASSERT_TRUE(OneRequestOf(kPopupShipDetails));
    EXPECT_EQ(popups.RequestAt(0).Ship, &own);
    popups.Clear(1);
    details->Show();
    KeyPress('d');
    EXPECT_TRUE(details->IsHiddenInTree()) << "a second D puts the window away";
    EXPECT_EQ(popups.Count(), 0u);

    classPlanet& colony = Colony(2, 0);
    galaxy->selectedShip = nullptr;
    galaxy->selectedPlanet = &colony;
    KeyPress('d');
    EXPECT_TRUE(OneRequestOf(kPopupPlanet));
}

// T: the rally point window for the own ship selected, else the own colony with its rally target;
// a foreign selection or an own planet without a colony shows nothing; shown, T puts it away.
TEST_F(MapKeysInputTest, TheRallyKeyOpensTheRallyWindowForTheOwnSelection) {
    classEditFieldWin* rally = StandInScreen("CRallyPointWnd");
    PopupManager& popups = *Shell().popups;
    classStarShip& foreign = Ship(1, 1);
    galaxy->selectedShip = &foreign;
    KeyPress('t');
    EXPECT_EQ(popups.Count(), 0u);

    classStarShip& own = Ship(0, 1);
    galaxy->selectedShip = &own;
    KeyPress('t');
    ASSERT_TRUE(OneRequestOf(kPopupRallyPoint));
    EXPECT_EQ(popups.RequestAt(0).Ship, &own);
    EXPECT_EQ(popups.RequestAt(0).Param, 1);
    popups.Clear(1);

    galaxy->selectedShip = nullptr;
    auto* bare = new classPlanet;
    bare->SetId(9);
    bare->SetOwner(0);
    galaxy->planets[9] = bare;
    galaxy->planetCount = 10;
    galaxy->selectedPlanet = bare;
    KeyPress('t');
    EXPECT_EQ(popups.Count(), 0u) << "an own planet without a colony";
    classPlanet& colony = Colony(2, 0);
    classStarShip& target = Ship(0, 1);
    colony.GetColony()->rallyTarget = &target;
    galaxy->selectedPlanet = &colony;
    KeyPress('t');
    ASSERT_TRUE(OneRequestOf(kPopupRallyPoint));
    EXPECT_EQ(popups.RequestAt(0).Planet, &colony);
    EXPECT_EQ(popups.RequestAt(0).RallyTarget, &target);
    popups.Clear(1);

    rally->Show();
    KeyPress('t');
    EXPECT_TRUE(rally->IsHiddenInTree());
    EXPECT_EQ(popups.Count(), 0u);
}

// Ctrl and the arrows turn the map camera (up and down tilt it by half a radian, left and right
// turn it by one) and letting go of Ctrl swings it back; the keypad's + and - step the minimap's
// zoom, no further than its limits.
TEST_F(MapKeysInputTest, CtrlArrowsTurnTheCameraAndTheKeypadZoomsTheMinimap) {
    gfx::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    gfx::NullDevice* device = nullptr;
    ASSERT_EQ(gfx::NullDevice::Create(params, &device), gfx::kOk);
    ASSERT_EQ(AdoptDevice(device, 64, 48), gfx::kOk);
    device->Release();
    SetAppHooks(&GameAppHooks());
    auto* view = new C3DWindow(GetDesktopWindow());
    windows.push_back(view);
    SetGalaxyMapView(view);
    auto* minimap = new CMiniMap(GetDesktopWindow());
    windows.push_back(minimap);
    SetMainMiniMap(minimap);
    MainScreen();
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->Update(1.0f); // the view's opening preset settles first

    const struct {
        SDL_Keycode key;
        float pitch, yaw;
    } turns[] = {{SDLK_DOWN, -0.5f, 0.0f}, {SDLK_UP, 0.5f, 0.0f}, {SDLK_LEFT, 0.0f, 1.0f}, {SDLK_RIGHT, 0.0f, -1.0f}};
    for (const auto& t : turns) {
        SCOPED_TRACE(SDL_GetKeyName(t.key));
        const float pitch = camera->GetPitch(), yaw = camera->GetYaw();
        KeyPress(t.key, KMOD_LCTRL);
        camera->Update(1.0f); // the frames that follow carry the smoothed turn out
        // The pitch stays within the camera's limits; a tilt moves it towards the asked side.
        if (t.pitch != 0.0f) {
            EXPECT_NE(camera->GetPitch(), pitch);
            EXPECT_EQ(camera->GetPitch() > pitch, t.pitch > 0.0f);
        }
        EXPECT_NEAR(camera->GetYaw() - yaw, t.yaw, 1e-4f);
    }

    // Letting go of Ctrl swings the camera back (the snap-back option is on by default) while the
    // main screen shows; with the option off it stays turned.
    const float turned = camera->GetYaw();
    windows[2]->Hide(1); // the main screen
    KeyPress(SDLK_LCTRL);
    camera->Update(1.0f);
    EXPECT_EQ(camera->GetYaw(), turned) << "the main screen is hidden";
    windows[2]->Show();
    mapDisplay->ActivateKeyMap();
    Shell().switches.snapBack = 0;
    KeyPress(SDLK_LCTRL);
    camera->Update(1.0f);
    EXPECT_EQ(camera->GetYaw(), turned);
    Shell().switches.snapBack = 1;
    KeyPress(SDLK_LCTRL);
    camera->Update(1.0f);
    EXPECT_NEAR(camera->GetYaw(), 4.0f, 1e-4f);

    minimap->SetMaxZoom(3);
    ASSERT_EQ(minimap->GetZoom(), 1);
    KeyPress(SDLK_KP_PLUS);
    EXPECT_EQ(minimap->GetZoom(), 2);
    KeyPress(SDLK_KP_PLUS);
    KeyPress(SDLK_KP_PLUS);
    EXPECT_EQ(minimap->GetZoom(), 3) << "no further than the limit";
    KeyPress(SDLK_KP_MINUS);
    EXPECT_EQ(minimap->GetZoom(), 2);

    SetMainMiniMap(nullptr);
    SetGalaxyMapView(nullptr);
    // The windows go before the device they drew with.
    for (MWin* window : windows) {
        GetDesktopWindow()->RemoveChild(window);
        delete window;
    }
    windows.clear();
    SetAppHooks(nullptr);
}

// Ctrl+Shift+L shows the map's count of drawn primitives; pressed again, it goes.
TEST_F(MapKeysInputTest, CtrlShiftLShowsAndHidesTheMapsPolygonCount) {
    gfx::PresentParams params;
    params.backBufferWidth = 64;
    params.backBufferHeight = 48;
    gfx::NullDevice* device = nullptr;
    ASSERT_EQ(gfx::NullDevice::Create(params, &device), gfx::kOk);
    ASSERT_EQ(AdoptDevice(device, 64, 48), gfx::kOk);
    device->Release();
    SetAppHooks(&GameAppHooks());
    auto* view = new C3DWindow(GetDesktopWindow());
    windows.push_back(view);
    SetGalaxyMapView(view);
    view->Show();
    MainScreen();
    ASSERT_NE(view->GetPolyCounter(), nullptr);
    EXPECT_NE(view->GetPolyCounter()->IsHiddenInTree(), 0) << "hidden until asked for";
    KeyPress(SDLK_l, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_EQ(view->GetPolyCounter()->IsHiddenInTree(), 0);
    KeyPress(SDLK_l, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_NE(view->GetPolyCounter()->IsHiddenInTree(), 0);

    SetGalaxyMapView(nullptr);
    for (MWin* window : windows) {
        GetDesktopWindow()->RemoveChild(window);
        delete window;
    }
    windows.clear();
    SetAppHooks(nullptr);
}

// X and Z as the player presses them: each press selects the next (previous) own planet on from the
// one selected, so pressing on walks the player's planets.
TEST_F(MapKeysInputTest, XAndZWalkOnFromTheNewlySelectedPlanet) {
    classPlanet& a = Colony(2, 0);
    Colony(3, 1);
    classPlanet& b = Colony(5, 0);
    classPlanet& c = Colony(7, 0);
    galaxy->selectedPlanet = &a;
    KeyPress('x');
    EXPECT_EQ(galaxy->selectedPlanet, &b);
    KeyPress('x');
    EXPECT_EQ(galaxy->selectedPlanet, &c);
    KeyPress('z');
    KeyPress('z');
    EXPECT_EQ(galaxy->selectedPlanet, &a);
}

// Ctrl+G switches the galaxy map's sector grids between every line and their borders only.
TEST_F(MapKeysInputTest, CtrlGSwitchesTheSectorGridsLines) {
    CGrid grid;
    CGrid::SetLineMode(false, true); // as the map view builds them
    ASSERT_EQ(grid.GetPolyCount(), 4);
    KeyPress('g', KMOD_LCTRL);
    EXPECT_EQ(grid.GetPolyCount(), CGrid::GetLineCount());
    EXPECT_GT(grid.GetPolyCount(), 4);
    KeyPress('g', KMOD_LCTRL);
    EXPECT_EQ(grid.GetPolyCount(), 4);
}

// Delete with an own colony selected asks whether to give it up; a foreign one is left alone.
TEST_F(MapKeysInputTest, DeleteAsksAboutGivingUpTheOwnColony) {
    PopupManager& popups = *Shell().popups;
    galaxy->selectedPlanet = &Colony(3, 1);
    KeyPress(SDLK_DELETE);
    EXPECT_EQ(popups.Count(), 0u);
    classPlanet& colony = Colony(2, 0);
    galaxy->selectedPlanet = &colony;
    KeyPress(SDLK_DELETE);
    ASSERT_TRUE(OneRequestOf(kPopupMessageBox));
    EXPECT_NE(dynamic_cast<CConfirmDestroyColonyPrompt*>(popups.RequestAt(0).Message), nullptr);
}

// I: the starport of the own colony selected, with the design it is building.
TEST_F(MapKeysInputTest, TheStarportKeyOpensTheOwnColonysStarport) {
    MainScreen();
    PopupManager& popups = *Shell().popups;
    classPlanet& foreign = Colony(3, 1);
    galaxy->selectedPlanet = &foreign;
    KeyPress('i');
    EXPECT_EQ(popups.Count(), 0u);
    classPlanet& colony = Colony(2, 0);
    galaxy->selectedPlanet = &colony;
    KeyPress('i');
    ASSERT_TRUE(OneRequestOf(kPopupStarport));
    EXPECT_EQ(popups.RequestAt(0).Planet, &colony);
    EXPECT_EQ(popups.RequestAt(0).Civ, 0);
}

} // namespace
