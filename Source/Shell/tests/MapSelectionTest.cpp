// The map's selection slots and placement modes on a small galaxy: clicks against commands, the
// slots each selection clears, the click sounds, the placement modes switching one another off and
// telling the map view of the launch planet and the mining base it waits with, and the scroll
// keys' events.
#include "TestSupport/CivTestSupport.h"

#include "Core/ModelServices.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Star.h"
#include "MapView/3DWindow.h"
#include "Shell/MapKeys.h"
#include "Shell/MapSelection.h"
#include "Shell/ShellState.h"

#include <utility>
#include <vector>

namespace {

// Calls the map's selection, placement and key functions directly and reads back what they leave
// behind. Results show up in three shared places: the galaxy's selected pointers, the record
// returned by Shell(), and a recorder installed as the map view service in place of a window. The
// fixture sets these globals up before a test and puts them back afterwards, so a test can leave a
// mode or a selection standing. Sounds come from the hooks' call log, which grows through a test,
// so an expected list also covers the earlier steps.
class ScrollRecorder : public IMapViewHooks {
public:
    int32_t SendMapViewEvent(int32_t code, intptr_t first, intptr_t second) override {
        events.push_back({code, {static_cast<int32_t>(first), static_cast<int32_t>(second)}});
        return 0;
    }
    // Keeps only the flag: the vector's size counts the scrolls, and its values tell which of them
    // were limited to a target outside the view.
    void ScrollMapToPoint(float, float, float, bool onlyWhenOutside) override { scrolls.push_back(onlyWhenOutside); }
    std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>> events;
    std::vector<bool> scrolls;
};

class MapSelectionTest : public CivTest {
protected:
    void SetUp() override {
        CivTest::SetUp();
        // Selections and cursor modes live in global state, so it is cleared on both sides of a
        // test.
        ResetShellState();
        previousPlayer = g_currentPlayer;
        // Player 0 is the one at the screen, which makes player 0's ships and planets "own" and
        // player 1's foreign in the tests.
        g_currentPlayer = 0;
        Civ(0, "Zeriru");
        Civ(1, "Orrin");
        previous = Services();
        // Works on a copy, so that only the map view is replaced and the other services stay as
        // CivTest installed them.
        ModelServices services = Services();
        services.mapView = &recorder;
        SetModelServices(services);
    }
    void TearDown() override {
        // The services go back first, because the recorder is a member and must not stay installed
        // once the fixture is gone.
        SetModelServices(previous);
        // The slots hold plain pointers to objects the tests made, so they are emptied before the
        // base class tears down.
        galaxy->SetSelectedShip(nullptr);
        galaxy->SetSelectedPlanet(nullptr);
        galaxy->SetSelectedStar(nullptr);
        galaxy->SetSelectedObjectA(nullptr);
        galaxy->SetSelectedObjectB(nullptr);
        g_currentPlayer = previousPlayer;
        ResetShellState();
        CivTest::TearDown();
    }
    // Returns the names of the sounds played since the test began, in the order of the calls.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& call : hooks.CallsNamed("PlaySound")) {
            names.push_back(call.text);
        }
        return names;
    }

    ScrollRecorder recorder;
    ModelServices previous;
    int32_t previousPlayer = 0;
};

TEST_F(MapSelectionTest, ClicksSelectOnlyWithAutoSelectWhileCommandsAlwaysDo) {
    classStarShip& own = Ship(0, 2);
    // Ship takes the owner first, Colony takes it second.
    classStarShip& foreign = Ship(1, 2);
    classPlanet& planet = Colony(3, 0);
    hooks.Preferences().SetInt("GameOptions", "AutoSelectShip", 0);
    galaxy->SetSelectedPlanet(&planet);
    // The second argument asks for the click sound, the third marks a command. With AutoSelectShip
    // off a click changes nothing: the planet chosen above stays and no sound plays.
    SelectShip(&own, true, false);
    EXPECT_EQ(galaxy->selectedShip, nullptr);
    EXPECT_EQ(galaxy->selectedPlanet, &planet);
    EXPECT_TRUE(Sounds().empty());

    SelectShip(&foreign, true, true);
    EXPECT_EQ(galaxy->selectedShip, &foreign);
    EXPECT_EQ(galaxy->selectedPlanet, nullptr);
    // The flag tells the two ways apart: false after a command, true after a click that was let
    // through.
    EXPECT_FALSE(Shell().selectionByDriver);
    // A command scrolls to the ship when it lies outside the view.
    EXPECT_EQ(recorder.scrolls, (std::vector<bool>{true}));

    hooks.Preferences().SetInt("GameOptions", "AutoSelectShip", 1);
    hooks.Preferences().SetInt("GameOptions", "AutoFocus", 0);
    SelectShip(&own, true, false);
    EXPECT_EQ(galaxy->selectedShip, &own);
    EXPECT_TRUE(Shell().selectionByDriver);
    // A click scrolls only with AutoFocus on.
    EXPECT_EQ(recorder.scrolls.size(), 1u);
    hooks.Preferences().SetInt("GameOptions", "AutoFocus", 1);
    // The ship is already selected, yet the view scrolls again. Without the sound argument this
    // call adds nothing to the list below, which holds one entry from the command and one from the
    // accepted click.
    SelectShip(&own, false, false);
    EXPECT_EQ(recorder.scrolls.size(), 2u);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"XR2_ClickAlienShip", "XR2_ClickPlayerShip"}));
}

TEST_F(MapSelectionTest, EachSelectionClearsTheSlotsItReplaces) {
    classStarShip& ship = Ship(0, 2);
    classPlanet& own = Colony(3, 0);
    classPlanet& foreign = Colony(4, 1);
    CAsteroidFieldMiningBase base;
    base.SetOwner(0);
    classStar star;
    // Filling the slots directly bypasses the Select functions and their sounds, so only the three
    // Select calls show up in the sound list at the end.
    galaxy->SetSelectedShip(&ship);
    galaxy->SetSelectedStar(&star);
    SelectMiningBase(&base);
    EXPECT_EQ(galaxy->selectedShip, nullptr);
    EXPECT_EQ(galaxy->selectedStar, nullptr);
    // The mining base sits in the slot named selectedObjectB.
    EXPECT_EQ(galaxy->selectedObjectB, &base);

    // A planet keeps the selected ship but replaces the star, field and base.
    galaxy->SetSelectedShip(&ship);
    SelectPlanet(&own);
    EXPECT_EQ(galaxy->selectedShip, &ship);
    EXPECT_EQ(galaxy->selectedObjectB, nullptr);
    EXPECT_EQ(galaxy->selectedPlanet, &own);
    SelectPlanet(&foreign);
    // The own base and the own planet share one sound; the foreign planet gets another.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"XR2_ClickPlayerStar", "XR2_ClickPlayerStar", "EmptyStar_Clicked"}));
}

// Goes round the modes in a ring, target, launch point, asteroid, agent and target again, and
// checks at each switch that the mode before it went off.
TEST_F(MapSelectionTest, PlacementModesSwitchOneAnotherOff) {
    ShellState& shell = Shell();
    SetTargetCrossMode(true, 12);
    EXPECT_TRUE(shell.targetCursor);
    EXPECT_EQ(shell.targetRallyPointId, 12);
    // The mode also starts without a planet.
    SetLaunchPointMode(true, nullptr);
    EXPECT_TRUE(shell.launchPointCursor);
    EXPECT_FALSE(shell.targetCursor);
    // Losing the mode also drops its rally point: 12 goes back to -1, the value for none.
    EXPECT_EQ(shell.targetRallyPointId, -1);
    SetMoveAsteroidMode(true, 4);
    EXPECT_TRUE(shell.asteroidMoveCursor);
    EXPECT_FALSE(shell.launchPointCursor);
    SetAgentPlacementCursor(true);
    EXPECT_TRUE(shell.agentPlacementCursor);
    EXPECT_FALSE(shell.asteroidMoveCursor);
    SetTargetCrossMode(true, -1);
    EXPECT_FALSE(shell.agentPlacementCursor);
    // Switching a mode off leaves the others as they are.
    SetMoveAsteroidMode(false, -1);
    EXPECT_TRUE(shell.targetCursor);
}

TEST_F(MapSelectionTest, TheLaunchAndAsteroidMoveModesTellTheMapViewUntilTheyEnd) {
    // The view is a local registered through a global pointer, so it has to be unregistered before
    // the test returns. The checks use EXPECT, which carries on after a failure and so still
    // reaches that last line.
    C3DWindow view(nullptr);
    SetGalaxyMapView(&view);
    classPlanet& own = Colony(3, 0);
    const MapObjectRef none;
    // The launch point mode marks the planet's launch tiles; another mode drops them.
    SetLaunchPointMode(true, &own);
    // The view knows the planet by id and kind, not by pointer; a default MapObjectRef stands for
    // none.
    EXPECT_EQ(view.GetLaunchObject(), (MapObjectRef{own.GetId(), own.GetKind()}));
    SetMoveAsteroidMode(true, 5);
    EXPECT_EQ(view.GetLaunchObject(), none);
    EXPECT_EQ(view.GetPendingTarget(), 5) << "the view waits with mining base 5";
    // Another mode, or the mode switched off, lets the mining base go.
    SetTargetCrossMode(true, -1);
    EXPECT_EQ(view.GetPendingTarget(), -1);
    // Second way out: the mode is switched off itself instead of being pushed out by another.
    SetMoveAsteroidMode(true, 6);
    SetMoveAsteroidMode(false, -1);
    EXPECT_EQ(view.GetPendingTarget(), -1);
    SetLaunchPointMode(true, &own);
    SetLaunchPointMode(false, nullptr);
    EXPECT_EQ(view.GetLaunchObject(), none);
    SetGalaxyMapView(nullptr);
}

TEST_F(MapSelectionTest, ScrollKeysSendTheirOffsetsAndMapKeysReachTheModes) {
    const std::pair<int32_t, std::pair<int32_t, int32_t>> expected[] = {{kMapScrollEvent, {0, 150}},
                                                                        {kMapScrollEvent, {0, -150}},
                                                                        {kMapScrollEvent, {-150, 0}},
                                                                        {kMapScrollEvent, {150, 0}}};
    // Commands 69 to 72 match the table row by row: 69 sends (0, 150) and 72 sends (150, 0).
    for (int32_t command = 69; command <= 72; ++command) {
        MapKeyHandler(nullptr, command, 1);
    }
    // The parentheses matter: with braces the vector would hold the two iterators instead of the
    // range between them.
    EXPECT_EQ(recorder.events, std::vector(std::begin(expected), std::end(expected)));
    Shell().closing = 1;
    // While the shell is closing the key still returns 1 but sends nothing, so the count stays at
    // the four events from the loop.
    EXPECT_EQ(ScrollMapByKey(70), 1);
    EXPECT_EQ(recorder.events.size(), 4u);
    Shell().closing = 0;

    MapKeyHandler(nullptr, kMapKeyTargetCross, 1);
    EXPECT_TRUE(Shell().targetCursor);
    // The launch point key needs an own planet selected.
    classPlanet& foreign = Colony(4, 1);
    galaxy->SetSelectedPlanet(&foreign);
    MapKeyHandler(nullptr, kMapKeyLaunchPoint, 1);
    EXPECT_FALSE(Shell().launchPointCursor);
    classPlanet& own = Colony(3, 0);
    galaxy->SetSelectedPlanet(&own);
    MapKeyHandler(nullptr, kMapKeyLaunchPoint, 1);
    EXPECT_TRUE(Shell().launchPointCursor);
    // The key goes through the same mode switch as a direct call, so the target cross from the
    // earlier key goes off.
    EXPECT_FALSE(Shell().targetCursor);
}

} // namespace
