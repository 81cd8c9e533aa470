// The map view's scene and its notice bookkeeping on the recording device: the sector tables, the
// lookup of a graphic by its key, removal at the next frame, moves across sectors, the orbiting
// ships, the deferred queues kept by id and kind.
#include "MapViewTestSupport.h"

#include "Galaxy/Planet.h"
#include "Galaxy/ZocMap.h"
#include "Graphics/FOWGraphic.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/Starbox.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"
#include "Galaxy/TurnWorkers.h"
#include "TestSupport/SmallGalaxy.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using mapviewtest::MapViewTest;
using mapviewtest::NewGraphic;

constexpr float kTestPi = 3.14159265358979f;

TEST_F(MapViewTest, AGalaxyOfNSectorsGetsNByNGridPartitionAndFogNodesNamedByRowFirst) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ASSERT_EQ(view->SectorRows(), 3);
    char name[64];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            ISceneNode* grid = view->GetSectorNode(r, c);
            ASSERT_NE(grid, nullptr);
            std::snprintf(name, sizeof(name), "SectorGrid %d-%d", r, c);
            EXPECT_STREQ(grid->GetName(), name);
            std::snprintf(name, sizeof(name), "PartitionNode %d-%d", r, c);
            ASSERT_NE(grid->GetParent(), nullptr);
            EXPECT_STREQ(grid->GetParent()->GetName(), name);
            std::snprintf(name, sizeof(name), "FOW_%d_%d", r, c);
            CFOWGraphic* fog = view->GetFogNode(r, c);
            ASSERT_NE(fog, nullptr);
            EXPECT_STREQ(fog->GetName(), name);
            EXPECT_EQ(fog->GetParent(), grid);
            gfx::Matrix at;
            grid->GetLocalTransform(&at);
            EXPECT_FLOAT_EQ(at.m[3][0], 1500.0f * static_cast<float>(r));
            EXPECT_FLOAT_EQ(at.m[3][2], 1500.0f * static_cast<float>(c));
        }
    }
    // Out of range, negative included, there is no node.
    EXPECT_EQ(view->GetSectorNode(3, 0), nullptr);
    EXPECT_EQ(view->GetSectorNode(-1, 0), nullptr);
    // The star field covers the galaxy, 1500 units below its plane.
    ASSERT_NE(view->GetStarField(), nullptr);
    gfx::Matrix field;
    view->GetStarField()->GetLocalTransform(&field);
    EXPECT_FLOAT_EQ(field.m[3][0], 2250.0f);
    EXPECT_FLOAT_EQ(field.m[3][1], -1500.0f);
    EXPECT_EQ(view->GetStarField()->GetStarCount(), 3 * 1500);

    view->ClearMapView();
    EXPECT_FALSE(view->IsMapBuilt());
    EXPECT_EQ(view->SectorRows(), 0);
    EXPECT_EQ(view->GetScene()->GetRoot()->GetChildCount(), 0);
}

TEST_F(MapViewTest, TheCameraStartsAtPresetOneWithinItsLimits) {
    ICamera* camera = view->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), kTestPi / 10.0f);
    EXPECT_FLOAT_EQ(camera->GetMinDistance(), 180.0f);
    EXPECT_FLOAT_EQ(camera->GetMaxDistance(), 25000.0f);

    // Preset 3 looks straight down from 1830.1011 once the glide has ended.
    view->SetCameraPreset(3);
    for (int i = 0; i < 200; ++i) {
        camera->Update(0.05f);
    }
    EXPECT_NEAR(camera->GetPitch(), kTestPi / 2.0f, 1e-3f);
    EXPECT_NEAR(camera->GetDistance(), 1830.1011f, 0.5f);
    // Preset 2 ends at the least pitch allowed, pi/6.
    view->SetCameraPreset(2);
    for (int i = 0; i < 200; ++i) {
        camera->Update(0.05f);
    }
    EXPECT_NEAR(camera->GetPitch(), kTestPi / 6.0f, 1e-3f);
}

TEST_F(MapViewTest, WithoutADeviceTheViewStaysInertInsteadOfCrashing) {
    appHooks.device = nullptr;
    LogCapture errors;
    auto* inert = new C3DWindow(root);
    EXPECT_EQ(inert->GetScene(), nullptr);
    inert->BuildMapView(galaxy.get());
    EXPECT_FALSE(inert->IsMapBuilt());
    inert->Update(0.1f);
    inert->OnObjectNotice(kNoticeRebuild, AddStar(0, 1, 1));
    EXPECT_EQ(inert->OnEvent(inert, EventCode(wevent::Wheel), 0, 0), 1);
    inert->SetCameraPreset(2);
    EXPECT_EQ(inert->Render(device, nullptr), gfx::kFail);
    delete inert;
}

TEST_F(MapViewTest, ARemovedGraphicIsHiddenAndRenamedAtOnceAndReleasedAtTheNextFrame) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStar* star = AddStar(0, 20, 3);
    ISceneNode* graphic = Attach(star, "Star0");
    graphic->AddRef(); // the test's own look at it
    ISceneNode* sector = view->GetSectorNode(1, 0);
    ASSERT_EQ(graphic->GetParent(), sector);
    EXPECT_EQ(Find(star), graphic);

    MapViewHooks().NotifyMapViewObject(kNoticeDestroyed, star);
    EXPECT_TRUE(graphic->IsHidden());
    EXPECT_STREQ(graphic->GetName(), "Star0*r");
    EXPECT_EQ(Find(star), nullptr);
    // Still attached during this frame.
    EXPECT_EQ(graphic->GetParent(), sector);
    EXPECT_EQ(view->PendingReleaseCount(), 1u);

    view->Update(0.0f);
    EXPECT_EQ(graphic->GetParent(), nullptr);
    EXPECT_EQ(view->PendingReleaseCount(), 0u);
    EXPECT_EQ(graphic->Release(), 0); // the test held the last reference
}

// Ships sharing a tile are stacked by the frame: the selected or else the strongest shows, the
// others hide until their tile's order changes (a move or a selection queues the tile again).
TEST_F(MapViewTest, TheFrameShowsOnlyTheTopShipOfATileAndASelectionBringsItsShipUp) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* weak = AddShip(0, 4, 4, 2);
    classStarShip* strong = AddShip(0, 4, 4, 6);
    classStarShip* alone = AddShip(0, 6, 4, 1);
    ISceneNode* weakGraphic = Attach(weak, "Ship1");
    ISceneNode* strongGraphic = Attach(strong, "Ship2");
    ISceneNode* aloneGraphic = Attach(alone, "Ship3");
    for (classStarShip* ship : {weak, strong, alone}) {
        ASSERT_EQ(ship->IsHidden(g_currentPlayer), 0) << "the player's own ships are in sight";
    }
    ASSERT_FALSE(weakGraphic->IsHidden());
    ASSERT_FALSE(strongGraphic->IsHidden());

    view->Update(0.02f);
    EXPECT_FALSE(strongGraphic->IsHidden());
    EXPECT_TRUE(weakGraphic->IsHidden()) << "under the stronger ship of its tile";
    EXPECT_FALSE(aloneGraphic->IsHidden());
    EXPECT_EQ(mapper->GetQueuedTileCount(), 0u);

    weak->SetSelected(1);
    view->Update(0.02f);
    EXPECT_FALSE(weakGraphic->IsHidden()) << "a selected ship comes up";
    EXPECT_TRUE(strongGraphic->IsHidden());

    weak->SetSelected(0);
    weak->SetPosition(TileCentre(5, 4));
    weak->UpdateSector();
    view->Update(0.02f);
    EXPECT_FALSE(weakGraphic->IsHidden()) << "alone on its new tile";
    EXPECT_FALSE(strongGraphic->IsHidden()) << "alone on the old one";
}

TEST_F(MapViewTest, AnObjectIsFoundByItsSectorKeyOrItsPositionAndABrokenKeySearchesTheWholeTree) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStar* star = AddStar(0, 32, 17);
    ISceneNode* graphic = Attach(star, "Star0");
    ISceneNode* parent = nullptr;
    ISceneNode* found = nullptr;
    ASSERT_TRUE(view->FindGraphic(star, &found, &parent));
    EXPECT_EQ(found, graphic);
    EXPECT_EQ(parent, view->GetSectorNode(2, 1));

    // Key -1: the sector comes from the position.
    star->SetSectorKey(-1);
    ASSERT_TRUE(view->FindGraphic(star, &found, &parent));
    EXPECT_EQ(parent, view->GetSectorNode(2, 1));

    // Halves of 0xFFFF read as -1: out of range, found by the search of the whole tree.
    star->SetSectorKey(static_cast<int32_t>(0xFFFF0000u));
    ASSERT_TRUE(view->FindGraphic(star, &found, &parent));
    EXPECT_EQ(found, graphic);
    EXPECT_EQ(parent, view->GetScene()->GetRoot());
    star->SetSectorKey(static_cast<int32_t>(0x0000FFFFu));
    EXPECT_TRUE(view->FindGraphic(star, &found, &parent));
    EXPECT_EQ(parent, view->GetScene()->GetRoot());

    // An object without a key has no graphic.
    classStar* nameless = AddStar(1, 2, 2);
    EXPECT_FALSE(view->FindGraphic(nameless, &found, &parent));
}

TEST_F(MapViewTest, AShipMovingAcrossASectorBorderTakesItsGraphicAndMarkerToTheNewSector) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* ship = AddShip(0, 14, 5);
    ISceneNode* graphic = Attach(ship, "Ship1");
    ASSERT_EQ(graphic->GetParent(), view->GetSectorNode(0, 0));
    ship->SetSelected(1);
    ASSERT_EQ(view->MarkerCount(), 1u);
    EXPECT_EQ(view->GetMarker(0)->GetParent(), view->GetSectorNode(0, 0));

    ship->SetPosition(TileCentre(15, 5));
    ship->UpdateSector();
    MapViewHooks().NotifyMapViewObject(kNoticeMoved, ship);
    EXPECT_EQ(graphic->GetParent(), view->GetSectorNode(1, 0));
    gfx::Matrix local;
    graphic->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local.m[3][0], 50.0f);
    EXPECT_FLOAT_EQ(local.m[3][2], 550.0f);
    // The marker went along, re-parented, never doubled.
    EXPECT_EQ(view->MarkerCount(), 1u);
    EXPECT_EQ(view->GetMarker(0)->GetParent(), view->GetSectorNode(1, 0));
    EXPECT_EQ(view->GetSectorNode(0, 0)->FindChild("Selection 0"), nullptr);
}

TEST_F(MapViewTest, AnObjectOutsideTheSectorTableIsLoggedAndKeepsItsPlace) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* ship = AddShip(0, 3, 3);
    ISceneNode* graphic = Attach(ship, "Ship1");
    ship->SetName("Wanderer");
    ship->SetPositionXYZ(-250.0f, 50.0f, 0.0f);
    view->RepositionGraphic(graphic, ship);
    EXPECT_NE(log.Text().find("Object with bad sector coordinates: Wanderer"), std::string::npos) << log.Text();
    EXPECT_EQ(graphic->GetParent(), view->GetSectorNode(0, 0));
}

TEST_F(MapViewTest, NoticesForObjectsWithoutGraphicsAreIgnoredAndSelectionNeverLooksForOne) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStar* star = AddStar(0, 5, 5);
    star->SetUniqueKey("Star0");
    for (int32_t code : {int32_t{kNoticeHide}, int32_t{kNoticeMoved}, int32_t{kNoticeInfoChanged},
                         int32_t{kNoticePopulationChanged}, int32_t{1050}}) {
        MapViewHooks().NotifyMapViewObject(code, star);
    }
    EXPECT_EQ(Find(star), nullptr);
    // Plain objects (kind 10) are never handled.
    XRObject plain;
    plain.SetUniqueKey("Plain");
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, &plain);
    EXPECT_EQ(view->GetScene()->GetRoot()->FindDescendant("Plain"), nullptr);
}

TEST_F(MapViewTest, OrbitingShipsFollowTheShowShipsInOrbitSetting) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classPlanet* planet = AddPlanet(0, 4, 4);
    ISceneNode* graphic = Attach(planet, "Planet0");
    // A ship circling the planet on its pivot, and a moon.
    ISceneNode* ship = NewGraphic("Ship7_o");
    ISceneNode* orbiting = CreateOrbitingShipGraphic(ship, 40.0f, 0.5f);
    ship->Release();
    ISceneNode* moon = NewGraphic("Moon");
    graphic->AddChild(orbiting);
    graphic->AddChild(moon);
    orbiting->Release();
    moon->Release();

    MapViewDisplaySettings().showShipsInOrbit = false;
    MapViewHooks().NotifyMapViewObject(1050, planet);
    EXPECT_TRUE(orbiting->IsHidden());
    EXPECT_FALSE(moon->IsHidden());
    MapViewHooks().NotifyMapViewObject(1051, planet);
    EXPECT_TRUE(orbiting->IsHidden()) << "1051 does nothing with ShowShipsInOrbit 0";
    MapViewHooks().NotifyMapViewObject(kNoticeOrbitChanged, planet);
    EXPECT_EQ(graphic->GetChildCount(), 2) << "1049 does nothing with ShowShipsInOrbit 0";

    MapViewDisplaySettings().showShipsInOrbit = true;
    MapViewHooks().NotifyMapViewObject(1051, planet);
    EXPECT_FALSE(orbiting->IsHidden());
    // 1049 takes the old orbiting ships off; the moon stays.
    MapViewHooks().NotifyMapViewObject(kNoticeOrbitChanged, planet);
    EXPECT_EQ(graphic->GetChildCount(), 1);
    EXPECT_EQ(graphic->GetChild(0), moon);
}

TEST_F(MapViewTest, PlanetNoticesSwitchSeeThroughOnlyForPlanets) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classPlanet* planet = AddPlanet(0, 4, 4);
    ISceneNode* graphic = Attach(planet, "Planet0");
    classStar* star = AddStar(0, 6, 6);
    ISceneNode* starGraphic = Attach(star, "Star0");
    MapViewHooks().NotifyMapViewObject(1046, planet);
    MapViewHooks().NotifyMapViewObject(1046, star);
    EXPECT_TRUE(graphic->IsTransparent());
    EXPECT_FALSE(starGraphic->IsTransparent());
    MapViewHooks().NotifyMapViewObject(1047, planet);
    EXPECT_FALSE(graphic->IsTransparent());
    MapViewHooks().NotifyMapViewObject(kNoticeHide, planet);
    EXPECT_TRUE(graphic->IsHidden());
    planet->SetActive(1);
    MapViewHooks().NotifyMapViewObject(kNoticeShow, planet);
    EXPECT_FALSE(graphic->IsHidden());
}

TEST_F(MapViewTest, DeferredQueuesKeepIdsAndDropAnObjectThatIsDestroyed) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* ship = AddShip(0, 2, 2);
    ship->SetId(41);
    Attach(ship, "Ship41");
    view->QueueGraphicRebuild(ship);
    view->QueueGraphicRebuild(nullptr);
    EXPECT_EQ(view->QueuedRebuildCount(), 1u);
    MapViewHooks().NotifyMapViewObject(kNoticeDestroyed, ship);
    EXPECT_EQ(view->QueuedRebuildCount(), 0u) << "the queue must not keep a destroyed ship";

    // The launch object goes with its planet too.
    classPlanet* planet = AddPlanet(3, 7, 7);
    Attach(planet, "Planet3");
    view->ShowLaunchPoints(planet);
    EXPECT_EQ(view->GetLaunchObject().id, 3);
    MapViewHooks().NotifyMapViewObject(kNoticeDestroyed, planet);
    EXPECT_EQ(view->GetLaunchObject().id, -1);
}

TEST_F(MapViewTest, AQueuedRebuildIsSentByTheSecondTimerEventAtTheLatest) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* ship = AddShip(0, 2, 2);
    ship->SetId(5);
    ISceneNode* graphic = Attach(ship, "Ship5");
    graphic->AddRef();
    // The ship is in the galaxy's list, so the rebuild finds it again by id and kind.
    galaxy->shipList = ship;
    ship->SetActive(1);
    view->QueueGraphicRebuild(ship);
    Send(wevent::TimerTick, 0, 0, 16);
    Send(wevent::TimerTick, 0, 0, 16);
    EXPECT_EQ(view->QueuedRebuildCount(), 0u);
    // The old graphic was removed by the 1031 the rebuild sent.
    EXPECT_STREQ(graphic->GetName(), "Ship5*r");
    graphic->Release();
    galaxy->shipList = nullptr;
}

TEST_F(MapViewTest, ABrokenSenderIdFindsNothingThroughTheViewEvent) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(MapViewHooks().SendMapViewEvent(kNoticeRebuild, 999999, 0), 1);
    EXPECT_EQ(MapViewHooks().SendMapViewEvent(kNoticeRebuild, -5, 77), 1);
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, TradeRoutesAreDrawnRebuiltHiddenAndRefusedOutsideTheirTables) {
    classCivilization& civ = PlaceCivilization(*galaxy, 2);
    civ.raceColor = 0xFF336699u;
    classPlanet* from = AddPlanet(0, 3, 3);
    classPlanet* to = AddPlanet(1, 9, 3);
    classStarShip* freighter = AddShip(2, 3, 3);
    civ.tradeRoutes[4] = std::make_unique<classTradeRoute>();
    classTradeRoute& route = *civ.tradeRoutes[4];
    route.source = from;
    route.destination = to;
    route.freighter = freighter;
    ASSERT_TRUE(route.IsEstablished());

    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(view->TradeRouteLineCount(), 1u);
    ISceneNode* line = view->GetScene()->GetRoot()->FindChild("Trade Route 2 4");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->GetPolyCount(), 0);

    // The options hide and show the line without rebuilding it.
    view->OnEvent(view, EventCode(mapevent::TradeRoutesOff), 0, 0);
    EXPECT_TRUE(line->IsHidden());
    view->OnEvent(view, EventCode(mapevent::TradeRoutesOn), 0, 0);
    EXPECT_FALSE(line->IsHidden());

    // Slots and indexes from outside the view: out of range they find nothing.
    for (auto [slot, index] : {std::pair{99, 4}, std::pair{-1, 4}, std::pair{2, 12}, std::pair{2, -3}}) {
        MapViewHooks().NotifyTradeRouteRemoved(slot, index);
    }
    Send(wevent::TimerTick, 0, 0, 16);
    EXPECT_NE(view->GetScene()->GetRoot()->FindChild("Trade Route 2 4"), nullptr);

    // The route ends: its line goes at the next timer tick.
    route.freighter = nullptr;
    MapViewHooks().NotifyTradeRouteRemoved(2, 4);
    Send(wevent::TimerTick, 0, 0, 16);
    EXPECT_EQ(view->GetScene()->GetRoot()->FindChild("Trade Route 2 4"), nullptr);
    EXPECT_EQ(view->TradeRouteLineCount(), 0u);
    civ.tradeRoutes[4].reset();
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, TheZoneOfControlEventRebuildsOneBandPerOutlineOfEachCivilization) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF20C040u;
    PlaceCivilization(*galaxy, 3).raceColor = 0xFFC02040u;
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    CZocMap& zones = mapper->GetZocMap();
    zones.AddSource(5, 5, 0, 10.0f, 4.0f);
    zones.AddSource(30, 30, 3, 10.0f, 4.0f);
    zones.ComputeBorders();
    zones.BuildAllOutlines();
    const size_t outlines = zones.GetOutlines(0).size() + zones.GetOutlines(3).size();
    ASSERT_GT(outlines, 0u);
    EXPECT_EQ(MapViewHooks().SendMapViewEvent(mapevent::ZocRebuilt, 0, reinterpret_cast<intptr_t>(&zones)), 0);
    EXPECT_EQ(view->ZoneOfControlNodes().size(), outlines);
    for (ISceneNode* band : view->ZoneOfControlNodes()) {
        EXPECT_EQ(band->GetParent(), view->GetScene()->GetRoot());
    }
    // Again: the old bands go, the new ones replace them.
    MapViewHooks().SendMapViewEvent(mapevent::ZocRebuilt, 0, reinterpret_cast<intptr_t>(&zones));
    EXPECT_EQ(view->ZoneOfControlNodes().size(), outlines);
}

// The zones of a galaxy just made or loaded were rebuilt, and their notice sent, before its map was
// built (or to the map of the game before): the map shows them from the start, and again when it
// is built again.
TEST_F(MapViewTest, AMapBuiltForAGalaxyShowsTheZonesItAlreadyHas) {
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF20C040u;
    PlaceCivilization(*galaxy, 3).raceColor = 0xFFC02040u;
    CZocMap& zones = mapper->GetZocMap();
    zones.AddSource(5, 5, 0, 10.0f, 4.0f);
    zones.AddSource(30, 30, 3, 10.0f, 4.0f);
    zones.ComputeBorders();
    zones.BuildAllOutlines();
    const size_t outlines = zones.GetOutlines(0).size() + zones.GetOutlines(3).size();
    ASSERT_GT(outlines, 0u);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(view->ZoneOfControlNodes().size(), outlines);
    view->ClearMapView();
    EXPECT_EQ(view->ZoneOfControlNodes().size(), 0u);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    EXPECT_EQ(view->ZoneOfControlNodes().size(), outlines);
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, ARebuildNoticeMakesAPlanetsGraphicThroughTheFactoryAndShowFindsItAfterwards) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classPlanet* planet = AddPlanet(0, 20, 8);
    planet->SetUniqueKey("Planet0");
    planet->SetQuality(3);
    planet->SetActive(0);
    // 1030 without a graphic builds one (the 1031 path).
    MapViewHooks().NotifyMapViewObject(kNoticeShow, planet);
    ISceneNode* graphic = Find(planet);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->GetParent(), view->GetSectorNode(1, 0));
    EXPECT_TRUE(graphic->IsHidden()) << "an inactive planet's new graphic is hidden";
    planet->SetActive(1);
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, planet);
    ISceneNode* rebuilt = Find(planet);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, graphic);
    EXPECT_FALSE(rebuilt->IsHidden());
    EXPECT_EQ(view->PendingReleaseCount(), 1u) << "the old graphic waits for the next frame";
    // A texture whose file name is not plain is refused: no graphic rather than a file elsewhere.
    planet->SetTextureFile("gfx\\planets\\bad:name.png");
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, planet);
    EXPECT_EQ(Find(planet), nullptr);
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, TheBattlesReadTheCameraTargetAndGetAPlanetsOpacityBack) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    MapViewBattleHooks battles;
    view->GetCamera()->SetTarget({1234.0f, 2345.0f});
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(battles.GetMapCameraTarget(x, y));
    EXPECT_FLOAT_EQ(x, 1234.0f);
    EXPECT_FLOAT_EQ(y, 2345.0f);
    classPlanet* planet = AddPlanet(0, 4, 4);
    ISceneNode* graphic = Attach(planet, "Planet0");
    MapViewHooks().NotifyMapViewObject(1046, planet);
    ASSERT_TRUE(graphic->IsTransparent());
    battles.RestorePlanetOpacity(planet);
    EXPECT_FALSE(graphic->IsTransparent());
    // Without a view nothing is answered.
    SetGalaxyMapView(nullptr);
    EXPECT_FALSE(battles.GetMapCameraTarget(x, y));
    SetGalaxyMapView(view);
}

} // namespace

namespace {
// A computer players' pass that lets go of a ship the player has selected, as forming a fleet does.
class DeselectingPasses : public ITurnWorkerPasses {
public:
    void RunComputerPlayerPass(classGalaxy&, const CWorkerSignal&) override { MapViewHooks().DeselectShip(ship); }
    void RunCultureDefectionPass(classGalaxy&, const CWorkerSignal&) override {}
    classStarShip* ship = nullptr;
};
} // namespace

// The worker's notice waits for the main thread, which frees the ship before its next frame takes
// the pass in: the notice is dropped there, and the map view never reads the freed ship.
TEST_F(MapViewTest, AWorkersDeselectionOfAShipFreedBeforeTheFrameIsDropped) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* ship = AddShip(1, 4, 4);
    ships.erase(std::find(ships.begin(), ships.end(), ship));
    ship->SetId(7);
    ship->AddToList(galaxy->shipList);
    Attach(ship, "Ship7");
    ship->SetSelected(1);
    ASSERT_EQ(view->MarkerCount(), 1u);

    DeselectingPasses passes;
    passes.ship = ship;
    galaxy->workerPasses = &passes;
    galaxy->StartWorkerThreads();
    galaxy->StartCulturePass();
    galaxy->StartComputerPlayerPass();
    for (int32_t i = 0; i < 5000 && (galaxy->aiDone.load() == 0 || galaxy->cultureDone.load() == 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(galaxy->aiDone.load(), 1);

    // Destroyed and freed on the main thread: its own notices reach the view at once.
    ship->SetDestroyed(1);
    ship->RemoveFromList(galaxy->shipList);
    delete ship;
    EXPECT_TRUE(view->GetMarker(0)->IsHidden());

    // The frame's turn driver takes the worker's pass in.
    galaxy->UpdateTurn(0.02f);
    EXPECT_TRUE(log.Contains("A worker's ship deselection was dropped: what it names is gone."));
    EXPECT_TRUE(view->GetMarker(0)->IsHidden());
    galaxy->StopWorkerThreads();
    galaxy->workerPasses = nullptr;
}

// Clearing the galaxy for another game (a load, a new game, the program's end) deletes its ships
// before its planets: a selected planet's notice then reaches the map view, which reads the
// selected ship; the selection is let go of first, so no freed ship is read.
TEST_F(MapViewTest, ClearingTheGalaxyWithAShipAndAPlanetSelectedReadsNoFreedShip) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    auto* ship = new classStarShip;
    ship->SetOwner(0);
    ship->SetId(3);
    ship->SetSectorMapper(mapper);
    ship->SetPosition(TileCentre(4, 4));
    ship->UpdateSector();
    ship->AddToList(galaxy->shipList);
    galaxy->SetSelectedShip(ship);
    classPlanet* planet = AddPlanet(0, 6, 6);
    planet->SetSelected(1);
    ASSERT_EQ(galaxy->selectedShip, ship);
    galaxy->KillGame();
    EXPECT_EQ(galaxy->selectedShip, nullptr);
    EXPECT_EQ(galaxy->planets[0], nullptr);
}
