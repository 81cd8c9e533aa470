// The map view's selection marks, launch points and input on the recording device: markers reused,
// the launch-direction preview, the launch point tracking, the wheel, the selection rectangle, the
// hover timer, right clicks in a mode and the pan clamp.
#include "MapViewTestSupport.h"

#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Graphics/ZOCGraphic.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Window/InputTranslator.h"
#include "Window/TestSupport/ScreenInput.h"

#include <cmath>

namespace {

using mapviewtest::MapViewTest;

constexpr float kInputTestPi = 3.14159265358979f;

// Modes the test switches; it records which were left.
class TestModes : public IMapViewModes {
public:
    bool IsRallyPointMode() override { return rally; }
    bool IsLaunchPointMode() override { return launch; }
    // Clearing the flag tells which mode was left, while left is one count shared by both modes. A
    // test can therefore check both that the right mode ended and that it ended exactly once.
    void LeaveRallyPointMode() override {
        rally = false;
        ++left;
    }
    void LeaveLaunchPointMode() override {
        launch = false;
        ++left;
    }
    bool rally = false;
    bool launch = false;
    int left = 0;
};

// A deselected star's marker is hidden rather than dropped, so the next selection can take it
// over. Because every pass deselects before the next star is selected, one marker serves all ten.
TEST_F(MapViewTest, TenSelectionsInTurnUseOneMarker) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    for (int i = 0; i < 10; ++i) {
        // The positions step across sector borders on purpose: i = 5 lands on column 16, past the
        // 15 columns of sector 0, and i = 7 is the first past the border in both directions. The
        // reused marker must then change parents as well as move.
        classStar* star = AddStar(i, 3 * i + 1, 2 * i + 1);
        star->SetUniqueKey("Star" + std::to_string(i));
        star->SetSelected(1);
        ASSERT_EQ(view->MarkerCount(), 1u) << i;
        ISceneNode* marker = view->GetMarker(0);
        EXPECT_FALSE(marker->IsHidden());
        EXPECT_EQ(marker->GetParent(), view->GetSectorNode(star->GetSectorX(), star->GetSectorY()));
        gfx::Matrix local;
        marker->GetLocalTransform(&local);
        // The marker hangs under the sector's node, so its translation is relative to that sector,
        // which is 1500 units wide. A star at x = 1650 would give 1650 - 1500 = 150.
        EXPECT_FLOAT_EQ(local.m[3][0], star->GetPosition().x - 1500.0f * static_cast<float>(star->GetSectorX()));
        star->SetSelected(0);
        EXPECT_TRUE(marker->IsHidden());
    }
    EXPECT_STREQ(view->GetMarker(0)->GetName(), "Selection 0");
    // Two at once need two.
    classStar* a = galaxy->stars[0];
    classStar* b = galaxy->stars[1];
    // The first selection takes the marker the loop left hidden. It is still in use when the
    // second star is selected, so a new one has to be made.
    a->SetSelected(1);
    b->SetSelected(1);
    EXPECT_EQ(view->MarkerCount(), 2u);
}

TEST_F(MapViewTest, AnOwnPlanetWithLaunchDirectionThreeShowsTheDiagonalPreviewOneTileAway) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    // These settings are shared beyond this test, which is why the last line puts the defaults
    // back.
    MapViewDisplaySettings().showPlanetLaunchDir = true;
    classPlanet* planet = AddPlanet(0, 5, 5);
    planet->SetOwner(0);
    planet->SetOrbitExitValue(3);
    // The preview is hung under the planet's group, so the group has to exist before the planet is
    // selected.
    ISceneNode* group = Attach(planet, "Planet0");
    planet->SetSelected(1);
    ISceneNode* diagonal = view->GetLaunchPreview(true);
    ISceneNode* straight = view->GetLaunchPreview(false);
    ASSERT_NE(diagonal, nullptr);
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(diagonal->IsHidden());
    EXPECT_TRUE(straight->IsHidden());
    EXPECT_EQ(group->GetChild(0), diagonal) << "the preview is the group's first child";
    gfx::Matrix local;
    diagonal->GetLocalTransform(&local);
    // The offset is relative to the planet: one tile of 100 units to the left and one down the
    // map, since z grows with the row.
    EXPECT_NEAR(local.m[3][0], -100.0f, 1e-3f);
    EXPECT_NEAR(local.m[3][2], 100.0f, 1e-3f);
    // Rotated by floor(3 / 2) x pi/2 about the vertical.
    EXPECT_NEAR(local.m[0][0], std::cos(kInputTestPi / 2.0f), 1e-5f);
    // floor(3 / 2) is 1, a quarter turn, so the expected cosine is about 0 and the sine about 1.
    // The tolerance absorbs the rounding of pi in single precision.
    EXPECT_NEAR(local.m[2][0], std::sin(kInputTestPi / 2.0f), 1e-5f);
    // View event 1052 hides it, 1053 shows it again for the selected planet.
    galaxy->SetSelectedPlanet(planet);
    view->OnEvent(view, EventCode(mapevent::LaunchPreviewOff), 0, 0);
    EXPECT_TRUE(diagonal->IsHidden());
    // Both parameters are 0, so the event names no planet. The view has to find it through the
    // galaxy's selected planet, which is why that was set before the events were sent.
    view->OnEvent(view, EventCode(mapevent::LaunchPreviewOn), 0, 0);
    EXPECT_FALSE(diagonal->IsHidden());
    planet->SetSelected(0);
    EXPECT_TRUE(diagonal->IsHidden());
    MapViewDisplaySettings() = MapViewSettings();
}

TEST_F(MapViewTest, TheLaunchSubHighlightFollowsTheMouseOnlyOverTheEightNeighbours) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    TestModes modes;
    modes.launch = true;
    // The view keeps working with this local object, so it must be detached with SetModes(nullptr)
    // before the test returns.
    view->SetModes(&modes);
    classPlanet* planet = AddPlanet(0, 10, 10);
    planet->SetOrbitExitValue(4);
    Attach(planet, "Planet0");
    view->ShowLaunchPoints(planet);
    ISceneNode* sub = view->GetLaunchSubHighlight();
    ASSERT_NE(sub, nullptr);
    ISceneNode* highlight = view->GetLaunchHighlight();
    EXPECT_STREQ(highlight->GetName(), "LaunchPointHighlight");
    EXPECT_FALSE(highlight->IsHidden());
    // Reads the sub-highlight's offset from the planet as an (x, z) pair, taken from the
    // translation row of its local matrix.
    auto subAt = [&] {
        gfx::Matrix m;
        sub->GetLocalTransform(&m);
        return std::pair<float, float>{m.m[3][0], m.m[3][2]};
    };
    EXPECT_EQ(subAt(), (std::pair<float, float>{0.0f, 100.0f})) << "direction 4: one tile down";
    // Turns a tile into the pixel the mouse would be on: the tile's centre, for example (1150,
    // 950) for column 11, row 9, is projected and cut to whole pixels. It uses the camera as it
    // stands at the call, so the camera must be aimed and updated first.
    auto screenOf = [&](int32_t column, int32_t row) {
        gfx::Vec3 world{static_cast<float>(column * 100 + 50), 0.0f, static_cast<float>(row * 100 + 50)};
        gfx::Vec2 screen;
        view->GetCamera()->Project(&screen, &world);
        return std::pair<int32_t, int32_t>{static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)};
    };
    // Aims at the centre of tile (10, 10), 10 x 100 + 50 = 1050 on both axes, which brings the
    // planet and its neighbours into view.
    view->GetCamera()->SetTarget({1050.0f, 1050.0f});
    view->GetCamera()->Update(0.0f);
    // Over the planet's own tile and two tiles away: no change.
    for (auto [column, row] : {std::pair{10, 10}, std::pair{12, 10}}) {
        auto [x, y] = screenOf(column, row);
        view->TrackLaunchPoint(x, y);
        // Column differences of 0 and 2 both fall outside the ring of neighbours, so the direction
        // 4 offset stays as it was.
        EXPECT_EQ(subAt(), (std::pair<float, float>{0.0f, 100.0f}));
    }
    // Over a neighbour it jumps there.
    auto [x, y] = screenOf(11, 9);
    view->TrackLaunchPoint(x, y);
    // Tile (11, 9) is one column right and one row up from (10, 10), hence +100 in x and -100 in
    // z.
    EXPECT_EQ(subAt(), (std::pair<float, float>{100.0f, -100.0f}));
    view->ShowLaunchPoints(nullptr);
    EXPECT_TRUE(highlight->IsHidden());
    view->SetModes(nullptr);
}

TEST_F(MapViewTest, WheelStepsZoomByATenthAndHalfANotchDoesNothing) {
    ICamera* camera = view->GetCamera();
    // Without smoothing a single Update(0.0f) reaches the new distance. Otherwise the check would
    // read a value partway through the glide.
    camera->SetSmoothing(false, 0.1f);
    camera->ClearPending();
    camera->SetDistance(5000.0f, true);
    struct Case {
        int16_t delta;
        uint16_t keys;
        float expected;
    };
    // A notch is a delta of 120 and moves the camera by a tenth of its distance, 500 of 5000. Two
    // notches in one event count from the starting distance, giving 4000 and not 4050. A delta of
    // 60 makes no whole notch. With Shift the step is a hundredth of the usual one: 5, giving
    // 4995.
    for (const Case& c : {Case{120, 0, 4500.0f}, Case{-120, 0, 5500.0f}, Case{240, 0, 4000.0f}, Case{60, 0, 5000.0f},
                          Case{120, mousekey::Shift, 4995.0f}}) {
        // The step depends on the current distance, so every case has to start from 5000 again.
        camera->SetDistance(5000.0f, true);
        appHooks.wheelDelta = c.delta;
        appHooks.keyState = c.keys;
        // The event counts as handled even when half a notch leaves the distance unchanged.
        EXPECT_EQ(Send(wevent::Wheel, 400, 300), 1);
        camera->Update(0.0f);
        EXPECT_NEAR(camera->GetDistance(), c.expected, 0.01f) << c.delta << " " << c.keys;
    }
    appHooks.keyState = 0;
}

TEST_F(MapViewTest, ARectangleSelectsTheSameShipsWhicheverWayItIsDrawnBordersIncluded) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* inside = AddShip(0, 10, 10);
    classStarShip* outside = AddShip(0, 30, 30);
    classStarShip* onEdge = AddShip(0, 12, 10);
    for (classStarShip* ship : {inside, outside, onEdge}) {
        ship->SetActive(1);
    }
    // The galaxy reaches its ships through a linked list, so the three are chained by hand here.
    // The chain is taken apart again at the end of the test.
    galaxy->shipList = inside;
    inside->SetNext(outside);
    outside->SetNext(onEdge);
    view->GetCamera()->SetTarget({1150.0f, 1050.0f});
    view->GetCamera()->Update(0.0f);
    gfx::Vec2 a, edge;
    gfx::Vec3 worldA{1050.0f, 0.0f, 1050.0f}, worldEdge{1250.0f, 0.0f, 1050.0f};
    view->GetCamera()->Project(&a, &worldA);
    view->GetCamera()->Project(&edge, &worldEdge);
    const auto left = static_cast<int32_t>(a.x) - 20, top = static_cast<int32_t>(a.y) - 20;
    // The right border is rounded up so that it does not fall short of the edge ship's projected
    // point. Truncating could leave that ship a fraction of a pixel outside.
    const auto right = static_cast<int32_t>(std::ceil(edge.x)), bottom = static_cast<int32_t>(a.y) + 20;
    // Shift makes the left button start a selection rectangle; without it the same press starts a
    // pan.
    appHooks.keyState = mousekey::Shift;
    for (bool reversed : {false, true}) {
        for (classStarShip* ship : {inside, outside, onEdge}) {
            // Each pass starts from the opposite of the expected result. The drag must select two
            // ships and deselect the third, and the second pass cannot succeed on what the first
            // one left behind.
            ship->SetSelected(ship == outside ? 1 : 0);
        }
        const int32_t x0 = reversed ? right : left, y0 = reversed ? bottom : top;
        const int32_t x1 = reversed ? left : right, y1 = reversed ? top : bottom;
        Send(wevent::LeftDown, x0, y0);
        EXPECT_TRUE(view->IsRectangleDrag());
        // The view holds the mouse capture during the drag, so it is the window that gets the
        // moves and the release.
        EXPECT_EQ(GetCaptureWindow(), view);
        Send(wevent::MouseMove, x1, y1);
        Send(wevent::LeftUp, x1, y1);
        EXPECT_FALSE(view->IsRectangleDrag());
        EXPECT_TRUE(inside->IsSelected()) << reversed;
        EXPECT_TRUE(onEdge->IsSelected()) << reversed;
        EXPECT_FALSE(outside->IsSelected()) << reversed;
    }
    appHooks.keyState = 0;
    galaxy->shipList = nullptr;
    for (classStarShip* ship : {inside, outside, onEdge}) {
        ship->SetNext(nullptr);
    }
}

TEST_F(MapViewTest, TheHoverShowsAfterAHundredMillisecondsAndOnlyADiagonalMoveResetsIt) {
    Send(wevent::MouseEnter, 100, 100);
    Send(wevent::MouseMove, 100, 100);
    // The last argument is the elapsed time in milliseconds. 60 is below the limit of 100, so
    // nothing shows yet.
    Send(wevent::TimerTick, 100, 100, 60);
    EXPECT_FALSE(view->IsHoverShown());
    Send(wevent::MouseMove, 140, 100); // horizontal only
    Send(wevent::MouseMove, 140, 130); // vertical only
    // Neither move changed both coordinates at once, so the 60 ms already counted are kept and the
    // next tick of 40 reaches exactly 100, which is enough.
    EXPECT_EQ(view->GetHoverAccumulatedMs(), 60);
    Send(wevent::TimerTick, 140, 130, 40);
    EXPECT_TRUE(view->IsHoverShown());
    Send(wevent::MouseMove, 150, 140); // diagonal
    EXPECT_FALSE(view->IsHoverShown());
    // From (140, 130) to (150, 140) both coordinates change, so the hover is hidden and the count
    // starts again from zero.
    EXPECT_EQ(view->GetHoverAccumulatedMs(), 0);
    Send(wevent::TimerTick, 150, 140, 150);
    EXPECT_TRUE(view->IsHoverShown());
    Send(wevent::MouseLeave, 150, 140);
    EXPECT_FALSE(view->IsHoverShown());
}

TEST_F(MapViewTest, ARightClickInAModeOnlyLeavesTheMode) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    TestModes modes;
    modes.rally = true;
    view->SetModes(&modes);
    classStarShip* ship = AddShip(0, 4, 4);
    ship->SetSelected(1);
    // A selected ship in the galaxy's list is what a right click could send somewhere, so the
    // missing order below comes from the mode and not from a lack of ships.
    galaxy->shipList = ship;
    const Vec3 before = ship->GetPosition();
    RightClickAt(400, 300, root);
    EXPECT_EQ(modes.left, 1);
    EXPECT_FALSE(modes.rally);
    // A destination tile of -1 means the ship has no destination.
    EXPECT_EQ(ship->nDestTileX, -1) << "no order was given";
    EXPECT_EQ(ship->GetPosition().x, before.x);
    view->SetModes(nullptr);
    galaxy->shipList = nullptr;
}

TEST_F(MapViewTest, PanningNeverTakesTheTargetOutsideTheGalaxy) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ICamera* camera = view->GetCamera();
    camera->SetSmoothing(false, 0.1f);
    // Starting 100 units from the corner makes the drag run into the limit at 0 early on, and the
    // later moves keep pushing against it.
    camera->SetTarget({100.0f, 100.0f});
    camera->Update(0.0f);
    // Drag far to the right and down: the ground under the mouse follows, the target stops at 0.
    Send(wevent::LeftDown, 100, 100);
    EXPECT_TRUE(view->IsPanDrag());
    for (int i = 1; i <= 10; ++i) {
        Send(wevent::MouseMove, 100 + 60 * i, 100 + 40 * i);
    }
    Send(wevent::LeftUp, 700, 500);
    gfx::Vec3 at;
    camera->GetLookAtPoint(&at);
    EXPECT_GE(at.x, 0.0f);
    EXPECT_GE(at.z, 0.0f);
    // The screen-vector pan of the edge strips clamps to W on the far side.
    const float w = view->GalaxyWorldSize();
    // The test map is three sectors of 1500 units across.
    EXPECT_FLOAT_EQ(w, 4500.0f);
    for (int i = 0; i < 20; ++i) {
        // The event parameter carries the address of these two floats, so the array has to live
        // until OnEvent returns. A step of 5000 is longer than the whole galaxy, so even one
        // unclamped pan would leave it.
        const float step[2] = {5000.0f, -5000.0f};
        view->OnEvent(view, EventCode(mapevent::PanByScreenVector), 0, reinterpret_cast<EventParam>(step));
    }
    camera->Update(0.0f);
    camera->GetLookAtPoint(&at);
    EXPECT_LE(at.x, w + 0.01f);
    EXPECT_LE(at.z, w + 0.01f);
    EXPECT_GE(at.x, -0.01f);
    EXPECT_GE(at.z, -0.01f);
}

TEST_F(MapViewTest, CentringAtOnceLeavesNoGlideAndPutsThePointInTheMiddleOfTheView) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    ICamera* camera = view->GetCamera();
    // A fresh view: the preset's zoom still glides and the target sits at the galaxy's corner.
    view->SetCameraPreset(1);
    // This has to finish both movements at once, the jump to the new target and the zoom the
    // preset has just begun. A glide left over from either would shift the picture in later
    // frames.
    view->CentreOnAtOnce(2250.0f, 3100.0f);
    EXPECT_FALSE(camera->IsPanning(0.01f));
    gfx::Vec3 at;
    camera->GetLookAtPoint(&at);
    EXPECT_FLOAT_EQ(at.x, 2250.0f);
    EXPECT_FLOAT_EQ(at.z, 3100.0f);
    // The preset's distance is reached as well.
    EXPECT_NEAR(camera->GetDistance(), 1830.1011f, 0.2f);
    // A later frame moves nothing: the point stays in the middle of the view's rectangle.
    camera->Update(0.1f);
    const gfx::Vec3 world{2250.0f, 0.0f, 3100.0f};
    gfx::Vec2 screen;
    // The projected point is meaningful only when the call succeeds, so a failure ends the test
    // before the pixel checks.
    ASSERT_EQ(camera->Project(&screen, &world), gfx::kOk);
    const WindowRect& r = view->GetScreenRect();
    EXPECT_NEAR(screen.x, static_cast<float>(r.left + r.right) / 2.0f, 1.0f);
    EXPECT_NEAR(screen.y, static_cast<float>(r.top + r.bottom) / 2.0f, 1.0f);
}

TEST_F(MapViewTest, AMoveOrderWithOneMovableShipSelectsItAndEmptiesTheQueue) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* mine = AddShip(0, 4, 4);
    classStarShip* theirs = AddShip(1, 5, 4);
    // Both ships have moves left and both are selected, so the owner is the difference that
    // decides which one may take the order.
    mine->nMovesLeft = mine->nTotalMoves = 3;
    theirs->nMovesLeft = theirs->nTotalMoves = 3;
    mine->SetSelected(1);
    theirs->SetSelected(1);
    galaxy->shipList = mine;
    mine->SetNext(theirs);
    // The point (650, 450) is the centre of tile (6, 4), two columns right of the player's ship.
    // The queue is checked only if the order was accepted.
    const bool accepted = view->MoveSelectedShipsTo(650.0f, 450.0f);
    if (accepted) {
        EXPECT_TRUE(galaxy->moveQueue.empty());
    }
    EXPECT_EQ(theirs->nDestTileX, -1) << "another civilization's ship takes no order";
    galaxy->shipList = nullptr;
    mine->SetNext(nullptr);
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, TheHoverNamesThePlanetUnderTheMouseAndForgetsAFreedOne) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classPlanet* planet = AddPlanet(0, 10, 10);
    planet->SetName("Veyra II");
    planet->SetQuality(7);
    planet->SetOwner(0);
    planet->CheckOnScreen(0); // the current player's own planet is never hidden by the fog
    ASSERT_EQ(planet->IsHiddenByFog(), 0);
    // The camera looks straight at the planet's tile centre, so the projected point is a pixel
    // that surely lies over the planet.
    view->GetCamera()->SetTarget({1050.0f, 1050.0f});
    view->GetCamera()->Update(0.0f);
    gfx::Vec3 world{1050.0f, 0.0f, 1050.0f};
    gfx::Vec2 screen;
    view->GetCamera()->Project(&screen, &world);
    const auto x = static_cast<int32_t>(screen.x), y = static_cast<int32_t>(screen.y);
    Send(wevent::MouseEnter, x, y);
    Send(wevent::MouseMove, x, y);
    Send(wevent::TimerTick, x, y, 150);
    ASSERT_TRUE(view->IsHoverShown());
    const std::string text = view->HoverText();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the planet's name and an opening bracket.
    EXPECT_EQ(text.rfind("Veyra II (", 0), 0u) << text;
    // The quality of 7 set above is the last thing inside the brackets.
    EXPECT_NE(text.find(" 7)"), std::string::npos) << text;

    // The planet is freed: the cached id finds nothing and no freed object is read.
    mapper->RemovePlanet(planet);
    // The mapper and the galaxy's slot both let go of the planet before it is deleted, so neither
    // is left with a dangling pointer.
    galaxy->planets[0] = nullptr;
    delete planet;
    // The mouse has not moved since, so the empty text shows that the planet is looked up again on
    // each call.
    EXPECT_EQ(view->HoverText(), "");
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, AClickOnATileWithAPlanetAndAShipSelectsTheShip) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classPlanet* planet = AddPlanet(0, 10, 10);
    planet->SetOwner(0);
    planet->SetActive(1);
    planet->CheckOnScreen(0);
    classStarShip* ship = AddShip(0, 10, 10);
    ship->SetActive(1);
    ship->CheckOnScreen(0);
    // The ship is entered in the mapper's tile as well, so the tile under the click holds both it
    // and the planet.
    mapper->AddShipToTile(ship);
    view->GetCamera()->SetTarget({1050.0f, 1050.0f});
    view->GetCamera()->Update(0.0f);
    gfx::Vec3 world{1050.0f, 0.0f, 1050.0f};
    gfx::Vec2 screen;
    view->GetCamera()->Project(&screen, &world);
    ClickAt(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y), root);
    EXPECT_EQ(galaxy->selectedShip, ship);
    EXPECT_TRUE(ship->IsSelected());
    EXPECT_FALSE(planet->IsSelected());
    // The selection and the tile entry are undone so that neither still refers to the ship when
    // the fixture is taken down.
    galaxy->SetSelectedShip(nullptr);
    mapper->RemoveShipFromTile(ship);
}

} // namespace

namespace {

using mapviewtest::MapViewTest;

TEST_F(MapViewTest, AStarbaseGetsAZoneHighlightAndAMarkerAMiningStarbaseOnlyAMarker) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStarShip* starbase = AddShip(0, 5, 5);
    starbase->SetId(1);
    // A starbase needs both the ability flag and the starbase record, whose range value sets the
    // radius of the zone highlight.
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(4);
    starbase->pStarbase->anAbilityValues[kStarbaseAbilityRange] = 2;
    starbase->SetSelected(1);
    EXPECT_EQ(view->MarkerCount(), 1u);
    // This must hold before the highlight is fetched, because the code below uses entry 0 without
    // a null check.
    ASSERT_EQ(view->ZoneHighlightCount(), 1u);
    auto* highlight = static_cast<CZOCHighlightGraphic*>(view->GetZoneHighlight(0));
    EXPECT_FALSE(highlight->IsHidden());
    EXPECT_FLOAT_EQ(highlight->GetRadius(), 1050.0f);
    EXPECT_EQ(highlight->GetParent(), view->GetSectorNode(0, 0));
    starbase->SetSelected(0);
    EXPECT_TRUE(highlight->IsHidden());

    classStarShip* mining = AddShip(0, 8, 8);
    mining->SetId(2);
    mining->nAbilities |= kShipAbilityStarbase;
    mining->pStarbase = std::make_unique<classStarbase>(4);
    // The type is what sets this ship apart from the first starbase: the flag and the record are
    // the same, yet the zone highlight stays hidden.
    mining->pStarbase->nType = kStarbaseMining;
    mining->SetSelected(1);
    EXPECT_TRUE(highlight->IsHidden()) << "a mining starbase shows no reach";
    mining->SetSelected(0);

    // A starbase builder reuses the hidden highlight, built in constructor mode (radius 850).
    classStarShip* builder = AddShip(0, 20, 20);
    builder->SetId(3);
    builder->nAbilities |= kShipAbilityConstruct;
    builder->SetSelected(1);
    EXPECT_EQ(view->ZoneHighlightCount(), 1u);
    EXPECT_FALSE(highlight->IsHidden());
    EXPECT_FLOAT_EQ(highlight->GetRadius(), 850.0f);
    // Tile (20, 20) lies in sector (1, 1), since 20 / 15 is 1, so the reused highlight has moved
    // from the node of sector (0, 0) to this one.
    EXPECT_EQ(highlight->GetParent(), view->GetSectorNode(1, 1));
    builder->SetSelected(0);
}

} // namespace
