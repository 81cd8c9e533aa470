// Clicks on the galaxy map through the real input path: a click on a ship selects it, alone or on
// a planet, and makes it the ship to move; a click on a planet marks that place alone; a double
// click opens the window of what lies on the tile; resting the mouse on a ship names it. In the
// placement modes a click places a rally point, chooses a planet's launch tile or the colony a
// mining base supplies; a right click with a mining base selected chooses its colony too.
#include "MapViewMouse.h"
#include "MapViewTestSupport.h"

#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Rules/AnomalyType.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "TestSupport/ComputerTestGame.h"
#include "Window/EventRouting.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using mapviewtest::LookAtMapPoint;
using mapviewtest::MapViewMouse;
using mapviewtest::MapViewTest;
using mapviewtest::ScreenPointOf;

// Interface modes that record the windows a double click asks for.
class DoubleClickModes : public IMapViewModes {
public:
    void ShowShipPopup(classStarShip* ship) override { calls.push_back("ship " + std::string(ship->GetName())); }
    void ShowFleetPopup(classStarShip* fleet) override { calls.push_back("fleet " + std::string(fleet->GetName())); }
    void ShowShipReport(classStarShip* ship) override { calls.push_back("report " + std::string(ship->GetName())); }
    void ShowRelationLevelPrompt(int32_t level) override { calls.push_back("prompt " + std::to_string(level)); }
    void OpenPlanetWindow(classPlanet* planet) override { calls.push_back("planet " + std::string(planet->GetName())); }
    std::vector<std::string> calls;
};

// Interface modes with the placement modes the test switches on, as the shell keeps them.
class PlacementModes : public IMapViewModes {
public:
    bool IsAsteroidMoveMode() override { return asteroidMove; }
    bool IsRallyPointMode() override { return rally; }
    bool IsLaunchPointMode() override { return launch; }
    void LeaveAsteroidMoveMode() override { asteroidMove = false; }
    void LeaveRallyPointMode() override { rally = false; }
    void LeaveLaunchPointMode() override { launch = false; }
    int32_t RallyPointToMove() override { return rallyToMove; }
    void RallyPointPlaced(XRObject* point, bool created) override {
        placed.emplace_back(point, created);
        IMapViewModes::RallyPointPlaced(point, created);
    }
    bool asteroidMove = false, rally = false, launch = false;
    int32_t rallyToMove = -1;
    std::vector<std::pair<XRObject*, bool>> placed;
};

class MapViewClickTest : public MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        // The desktop shows, as the program's does: input reaches only shown windows.
        root->Show();
        mouse.emplace(root);
        ASSERT_NO_FATAL_FAILURE(BuildMap());
        LookAtMapPoint(*view->GetCamera(), 1550.0f, 1550.0f);
    }
    void TearDown() override {
        view->SetModes(nullptr);
        galaxy->SetSelectedShip(nullptr);
        galaxy->SetSelectedPlanet(nullptr);
        galaxy->SetSelectedObjectA(nullptr);
        galaxy->SetSelectedObjectB(nullptr);
        galaxy->movingShip = nullptr;
        for (classStarShip* ship : ships) {
            ship->SetNext(nullptr);
        }
        galaxy->shipList = nullptr;
        MapViewTest::TearDown();
    }

    // A ship of the owner on the tile, seen by the player, that can still move this turn.
    classStarShip* PlaceShip(int32_t owner, int32_t column, int32_t row, const char* name) {
        classStarShip* ship = AddShip(owner, column, row);
        ship->SetId(static_cast<int32_t>(ships.size()));
        ship->SetName(name);
        ship->SetActive(1);
        ship->nMovesLeft = ship->nTotalMoves = 3;
        ship->CheckOnScreen(0);
        ship->SetNext(galaxy->shipList);
        galaxy->shipList = ship;
        return ship;
    }

    classPlanet* PlacePlanet(int32_t id, int32_t owner, int32_t column, int32_t row, const char* name) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetName(name);
        planet->SetOwner(owner);
        planet->SetActive(1);
        planet->CheckOnScreen(0);
        return planet;
    }

    std::pair<int32_t, int32_t> ScreenOfTile(int32_t column, int32_t row) {
        const Vec3 centre = TileCentre(column, row);
        return ScreenPointOf(*view->GetCamera(), centre.x, centre.y);
    }
    void LeftClickTile(int32_t column, int32_t row) {
        const auto [x, y] = ScreenOfTile(column, row);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
        mouse->LeftClick(x, y);
    }
    void RightClickTile(int32_t column, int32_t row) {
        const auto [x, y] = ScreenOfTile(column, row);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
        mouse->RightClick(x, y);
    }
    // A colony of the owner's (or a planet nobody settled) on the tile.
    classPlanet* PlaceColony(int32_t id, int32_t owner, int32_t column, int32_t row, const char* name,
                             bool colonised = true) {
        classPlanet* planet = PlacePlanet(id, owner, column, row, name);
        planet->SetColonised(colonised ? 1 : 0);
        return planet;
    }
    // The player's mining base on a field of the tile; it supplies the nearest of the player's planets.
    CAsteroidFieldMiningBase* PlaceMiningBase(int32_t column, int32_t row) {
        auto* field = new CAsteroidField;
        field->SetId(0);
        field->SetName("Rubble");
        field->SetSectorMapper(mapper);
        field->SetPosition(TileCentre(column, row));
        field->SetActive(1);
        field->UpdateSector();
        field->SetMiningKind(1);
        galaxy->asteroidFields[0] = field;
        galaxy->asteroidFieldCount = 1;
        CAsteroidFieldMiningBase* base = field->BuildMiningBase(0);
        if (base != nullptr) {
            base->CheckOnScreen(0);
        }
        return base;
    }

    std::optional<MapViewMouse> mouse;
};

TEST_F(MapViewClickTest, AClickOnAShipSelectsItAloneOrOnAPlanetAndMakesItTheShipToMove) {
    ASSERT_EQ(galaxy->turnPhase, 0) << "the player's phase";
    classPlanet* elsewhere = PlacePlanet(0, 0, 20, 20, "Elsewhere");
    struct Case {
        const char* what;
        bool onPlanet;
        int32_t column, row;
    };
    int32_t nextPlanet = 1;
    for (const Case& c : {Case{"a ship alone", false, 13, 15}, Case{"a ship on a planet", true, 17, 14}}) {
        SCOPED_TRACE(c.what);
        galaxy->SetSelectedShip(nullptr);
        galaxy->movingShip = nullptr;
        galaxy->SetSelectedPlanet(elsewhere);
        classPlanet* under = c.onPlanet ? PlacePlanet(nextPlanet++, 0, c.column, c.row, "Under") : nullptr;
        classStarShip* ship = PlaceShip(0, c.column, c.row, "Scout");
        const auto [x, y] = ScreenOfTile(c.column, c.row);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
        mouse->LeftClick(x, y);
        EXPECT_EQ(galaxy->selectedShip, ship);
        EXPECT_TRUE(ship->IsSelected());
        EXPECT_FALSE(elsewhere->IsSelected()) << "the planet selected before is not any more";
        if (under != nullptr) {
            EXPECT_FALSE(under->IsSelected());
        }
        EXPECT_EQ(galaxy->movingShip, ship) << "an own ship that can move is the one the turn moves";
    }
}

// One place is marked at a time: a click on a planet takes the mark off the star selected before;
// the selected ship stays selected for a move order.
TEST_F(MapViewClickTest, AClickOnAPlanetMarksThatPlaceAloneAndKeepsTheSelectedShip) {
    classStar* star = AddStar(0, 14, 14);
    classPlanet* planet = PlacePlanet(0, 0, 16, 14, "Far Shore");
    classStarShip* ship = PlaceShip(0, 15, 16, "Scout");
    LeftClickTile(15, 16);
    ASSERT_EQ(galaxy->selectedShip, ship);
    galaxy->SetSelectedStar(star);
    LeftClickTile(16, 14);
    EXPECT_EQ(galaxy->selectedPlanet, planet);
    EXPECT_TRUE(planet->IsSelected());
    EXPECT_EQ(galaxy->selectedStar, nullptr);
    EXPECT_FALSE(star->IsSelected()) << "the star selected before is still marked";
    EXPECT_EQ(galaxy->selectedShip, ship);
}

TEST_F(MapViewClickTest, AClickOnEmptySpaceKeepsTheSelectedShipForTheMoveOrder) {
    classStarShip* ship = PlaceShip(0, 15, 15, "Scout");
    classStarShip* other = PlaceShip(0, 16, 15, "Frigate");
    const auto [x, y] = ScreenOfTile(15, 15);
    mouse->LeftClick(x, y);
    ASSERT_EQ(galaxy->selectedShip, ship);
    other->SetSelected(1);
    const auto [emptyX, emptyY] = ScreenOfTile(14, 17);
    mouse->LeftClick(emptyX, emptyY);
    EXPECT_EQ(galaxy->selectedShip, ship);
    EXPECT_TRUE(ship->IsSelected());
    EXPECT_FALSE(other->IsSelected()) << "every other ship is deselected";
}

TEST_F(MapViewClickTest, ADoubleClickOpensTheWindowOfWhatTheClickPicks) {
    constexpr int32_t kRow = 14;
    DoubleClickModes modes;
    view->SetModes(&modes);
    PlaceShip(0, 12, kRow, "Own scout");
    classStarShip* fleet = PlaceShip(0, 13, kRow, "Own fleet");
    fleet->nAbilities |= kShipAbilityFleet;
    PlaceShip(1, 14, kRow, "Their scout");
    classStarShip* starbase = PlaceShip(1, 15, kRow, "Their starbase");
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(4);
    PlacePlanet(0, 0, 16, kRow, "Own world");
    PlacePlanet(1, 1, 17, kRow, "Their world");
    PlacePlanet(2, 0, 18, kRow, "Crowded world");
    PlaceShip(0, 18, kRow, "Orbiting scout");
    struct Case {
        int32_t column;
        const char* expected;
    };
    for (const Case& c :
         {Case{12, "ship Own scout"}, Case{13, "fleet Own fleet"}, Case{14, "report Their scout"}, Case{15, "prompt 4"},
          Case{16, "planet Own world"}, Case{17, "prompt 3"}, Case{18, "ship Orbiting scout"}}) {
        modes.calls.clear();
        const auto [x, y] = ScreenOfTile(c.column, kRow);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
        mouse->DoubleClick(x, y);
        EXPECT_EQ(modes.calls, std::vector<std::string>{c.expected}) << c.column;
    }
    modes.calls.clear();
    const auto [x, y] = ScreenOfTile(12, 16);
    mouse->DoubleClick(x, y);
    EXPECT_TRUE(modes.calls.empty()) << "nothing on the tile";
}

TEST_F(MapViewClickTest, TheMouseRestingOnAShipNamesIt) {
    PlaceShip(0, 15, 16, "Wanderer");
    const auto [x, y] = ScreenOfTile(15, 16);
    mouse->MoveTo(x, y);
    // The window library's frame tick: the mouse has rested for 150 ms.
    TickWindows(0.15f);
    ASSERT_TRUE(view->IsHoverShown());
    EXPECT_EQ(view->HoverText(), "Wanderer");
}

// The hover names an anomaly by its kind (its definition's model), not by its name ("Anomaly20 0").
TEST_F(MapViewClickTest, TheMouseRestingOnAnAnomalyNamesItsKind) {
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/Galaxy.str").c_str());
    AnomalyType definition;
    definition.Reset();
    std::snprintf(definition.model, sizeof definition.model, "%s", "2");
    auto* anomaly = new classAnomaly;
    anomaly->SetId(0);
    anomaly->SetSectorMapper(mapper);
    anomaly->SetPosition(TileCentre(15, 16));
    anomaly->SetActive(1);
    anomaly->UpdateSector();
    anomaly->AssignDefinition(&definition);
    galaxy->anomalies[0] = anomaly;
    galaxy->anomalyCount = 1;
    mapper->GetSensorGrid().SetCell(15, 16, 0, 1);
    anomaly->CheckOnScreen(0);
    ASSERT_EQ(anomaly->IsHiddenByFog(), 0);
    const auto [x, y] = ScreenOfTile(15, 16);
    mouse->MoveTo(x, y);
    TickWindows(0.15f);
    ASSERT_TRUE(view->IsHoverShown());
    EXPECT_EQ(view->HoverText(), "Ringed Beacon");
    anomaly->SetDefinition(nullptr);
    GameStrings().Clear();
}

TEST_F(MapViewClickTest, ALeftClickInRallyModePlacesANewRallyPointOrMovesTheOneChosen) {
    PlacementModes modes;
    view->SetModes(&modes);
    // A new point: the player's, on the clicked tile, with the order the placement was started with.
    modes.rally = true;
    view->SetRallyPlacement(2, 0);
    ASSERT_NO_FATAL_FAILURE(LeftClickTile(14, 15));
    ASSERT_EQ(modes.placed.size(), 1u);
    auto* point = dynamic_cast<classRallyPoint*>(modes.placed[0].first);
    ASSERT_NE(point, nullptr);
    EXPECT_TRUE(modes.placed[0].second) << "a new point";
    EXPECT_EQ(point->GetOwner(), g_currentPlayer);
    EXPECT_EQ(point->GetMode(), 2);
    EXPECT_EQ(std::pair(point->GetTileX(), point->GetTileY()), std::pair(14, 15));
    int32_t first = 1;
    EXPECT_EQ(mapper->FindRallyPointAt(TileCentre(14, 15), first, 0), point) << "filed on its tile";
    EXPECT_FALSE(modes.rally) << "the mode is over";
    // Moving it: the same point goes to the new tile, no other is made.
    modes.rally = true;
    modes.rallyToMove = point->GetId();
    ASSERT_NO_FATAL_FAILURE(LeftClickTile(16, 14));
    ASSERT_EQ(modes.placed.size(), 2u);
    EXPECT_EQ(modes.placed[1], std::pair(static_cast<XRObject*>(point), false));
    EXPECT_EQ(std::pair(point->GetTileX(), point->GetTileY()), std::pair(16, 14));
    EXPECT_EQ(galaxy->rallyPointCount, 1);
    first = 1;
    EXPECT_EQ(mapper->FindRallyPointAt(TileCentre(14, 15), first, 0), nullptr) << "gone from the old tile";
}

TEST_F(MapViewClickTest, ALeftClickInLaunchModeTurnsThePlanetsLaunchTileTowardsANeighbouringTile) {
    PlacementModes modes;
    view->SetModes(&modes);
    classPlanet* planet = PlaceColony(0, 0, 15, 15, "Home");
    struct Case {
        const char* what;
        int32_t column, row;
        bool taken;
    };
    for (const Case& c : {Case{"the tile east of the planet", 16, 15, true},
                          Case{"a tile to its south-west", 14, 16, true}, Case{"a tile two away", 17, 15, false}}) {
        SCOPED_TRACE(c.what);
        const int32_t towards = planet->GetDirectionTo(TileCentre(c.column, c.row));
        const int32_t before = (towards + 4) % 8;
        planet->SetOrbitExitValue(before);
        // The launch point mode as the shell enters it: the planet's launch tiles marked.
        view->ShowLaunchPoints(planet);
        modes.launch = true;
        ASSERT_NO_FATAL_FAILURE(LeftClickTile(c.column, c.row));
        EXPECT_EQ(planet->GetOrbitExitValue(), c.taken ? towards : before);
        EXPECT_FALSE(modes.launch) << "the mode is over";
        EXPECT_EQ(view->GetLaunchObject().id, -1) << "the launch tiles are no longer marked";
    }
}

TEST_F(MapViewClickTest, ALeftClickInAsteroidMoveModeGivesTheMiningBaseTheClickedColony) {
    PlacementModes modes;
    view->SetModes(&modes);
    classPlanet* supplied = PlaceColony(0, 0, 14, 13, "Near");
    classPlanet* other = PlaceColony(1, 0, 17, 13, "Far");
    PlaceColony(2, 1, 16, 16, "Theirs");
    PlaceColony(3, 0, 13, 16, "Unsettled", false);
    CAsteroidFieldMiningBase* base = PlaceMiningBase(12, 13);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetTargetPlanet(), supplied) << "the nearest colony first";
    // The mode as the mining base panel starts it: the view waits with the base.
    view->SetPendingTarget(base->GetId());
    modes.asteroidMove = true;
    struct Case {
        const char* what;
        int32_t column, row;
        classPlanet* target;
    };
    for (const Case& c : {Case{"another civilization's colony", 16, 16, supplied},
                          Case{"a planet of the player's not settled", 13, 16, supplied},
                          Case{"another colony of the player's", 17, 13, other}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(LeftClickTile(c.column, c.row));
        EXPECT_EQ(base->GetTargetPlanet(), c.target);
        EXPECT_EQ(modes.asteroidMove, c.target == supplied) << "the mode waits until a colony is taken";
    }
}

TEST_F(MapViewClickTest, ARightClickWithAMiningBaseSelectedMakesTheColonyItsTargetInsteadOfAMoveOrder) {
    classPlanet* supplied = PlaceColony(0, 0, 14, 13, "Near");
    classPlanet* other = PlaceColony(1, 0, 17, 14, "Far");
    CAsteroidFieldMiningBase* base = PlaceMiningBase(12, 13);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->GetTargetPlanet(), supplied);
    classStarShip* scout = PlaceShip(0, 15, 16, "Scout");
    scout->SetSelected(1);
    ASSERT_NO_FATAL_FAILURE(LeftClickTile(12, 13));
    ASSERT_EQ(galaxy->selectedObjectB, base) << "the click selects the mining base";
    ASSERT_NO_FATAL_FAILURE(RightClickTile(17, 14));
    EXPECT_EQ(base->GetTargetPlanet(), other);
    EXPECT_FALSE(scout->HasOrders()) << "no ship is sent";
}

// The map view of a seeded game with a human player, on the recording device.
class MapViewMoveOrderTest : public ::testing::Test {
protected:
    static constexpr int16_t kWidth = 800, kHeight = 600;

    void TearDown() override { windows.reset(); }
    void MakeView(classGalaxy& galaxy) {
        windows.emplace(nullDevice.Get(), kWidth, kHeight);
        root = windows->root;
        view = windows->view;
        view->BuildMapView(&galaxy);
        ASSERT_TRUE(view->IsMapBuilt());
    }

    graphicstest::ModelResInstall resources;
    gfx::Ref<gfx::NullDevice> nullDevice = ::MakeNullDevice(kWidth, kHeight);
    std::optional<mapviewtest::GameMapViewWindows> windows;
    MWin* root = nullptr;
    C3DWindow* view = nullptr;
};

// The human player's first ship that can move and stands alone on its tile.
classStarShip* LoneMovableShipOfPlayer(classGalaxy& galaxy, CSectorMapper& mapper) {
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != g_currentPlayer || ship->IsStarbase() || ship->IsFleet() || !ship->CanMove()) {
            continue;
        }
        std::vector<XRObject*> here;
        mapper.CollectObjectsAt(ship->GetPosition(), here, -1, 1);
        if (here.size() == 1) {
            return ship;
        }
    }
    return nullptr;
}

TEST_F(MapViewMoveOrderTest, ARightClickSendsTheClickedShipThatStandsOnTheTileAfterTheEndTurnsItTakes) {
    ComputerTestGameSetup setup;
    setup.seed = 3;
    setup.civilizations = 2;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    ComputerTestGame game(setup);
    ModelServices services = Services();
    services.mapView = &TheGalaxyMapViewHooks();
    ScopedModelServices scoped(services);
    classGalaxy& galaxy = game.Galaxy();
    ASSERT_NO_FATAL_FAILURE(MakeView(galaxy));
    CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    ASSERT_EQ(galaxy.turnPhase, 0) << "the human player's phase";

    classStarShip* ship = LoneMovableShipOfPlayer(galaxy, *mapper);
    ASSERT_NE(ship, nullptr);
    const int32_t column = ship->GetTileX(), row = ship->GetTileY();
    // An empty tile in range, farther than the ship goes in one turn.
    const int32_t reach = ship->nMovesLeft + 2;
    int32_t targetColumn = -1, targetRow = -1;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int32_t c = column + dx * reach, r = row + dy * reach;
        const Vec3 at{static_cast<float>(c * 100 + 50), static_cast<float>(r * 100 + 50), 0.0f};
        if (mapper->IsPositionInMap(at) && mapper->PickObjectAt(at) == nullptr && ship->IsTileInRange(c, r, false)) {
            targetColumn = c;
            targetRow = r;
            break;
        }
    }
    ASSERT_GE(targetColumn, 0);

    // Far enough out that the ship and its target are both on the screen.
    ICamera* camera = view->GetCamera();
    LookAtMapPoint(*camera, static_cast<float>((column + targetColumn) * 50 + 50),
                   static_cast<float>((row + targetRow) * 50 + 50), 4000.0f);
    MapViewMouse mouse(root);
    const auto [shipX, shipY] = ScreenPointOf(*camera, ship->GetPosition().x, ship->GetPosition().y);
    mouse.LeftClick(shipX, shipY);
    ASSERT_EQ(galaxy.selectedShip, ship);

    const auto [x, y] =
        ScreenPointOf(*camera, static_cast<float>(targetColumn * 100 + 50), static_cast<float>(targetRow * 100 + 50));
    ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight) << x << "," << y;
    mouse.RightClick(x, y);
    ASSERT_TRUE(ship->HasOrders()) << "the ship has its move order";
    EXPECT_EQ(ship->pDestinationCursor->GetTileX(), targetColumn);
    EXPECT_EQ(ship->pDestinationCursor->GetTileY(), targetRow);

    const auto standsOnTarget = [&] { return ship->GetTileX() == targetColumn && ship->GetTileY() == targetRow; };
    // The ship sets off at once with the moves it has left this turn, then goes on at each End Turn.
    for (int32_t frame = 0; frame < 2000 && galaxy.movingShip == ship && ship->nMovesLeft > 0; ++frame) {
        game.Frame();
    }
    EXPECT_NE(ship->GetTileX() * 1000 + ship->GetTileY(), column * 1000 + row) << "it set off this turn";
    EXPECT_FALSE(standsOnTarget()) << "the target is more than a turn away";
    // End Turn: the ship goes on with its order at the end of each turn; the turn passes once it
    // has (a ship arriving with moves to spare waits for the player's next order).
    int32_t endTurns = 0;
    for (; endTurns < 4 && !standsOnTarget(); ++endTurns) {
        const int32_t turn = galaxy.turn;
        galaxy.RequestNextTurn();
        for (int32_t frame = 0; frame < 20000 && !standsOnTarget() && (galaxy.turn == turn || galaxy.turnPhase != 0);
             ++frame) {
            game.Frame();
        }
    }
    EXPECT_TRUE(standsOnTarget()) << ship->GetTileX() << "," << ship->GetTileY() << " for " << targetColumn << ","
                                  << targetRow;
    EXPECT_GE(endTurns, 1);
}

} // namespace
