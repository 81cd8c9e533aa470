// The map editor's editing rules without a window: the camera input on the scene's camera, the
// placement refusal texts and names, the placement template, the node lists and the planet icons.
#include "MapCameraController.h"
#include "MapNodeLists.h"
#include "MapObjectOverlays.h"
#include "PlacementTemplate.h"
#include "PlacementText.h"

#include "MapDocument.h"
#include "MapObjects.h"
#include "MapStatus.h"

#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An orbit camera set up as the editor's frame does, looking at (2000, 0, 2000).
class EditorCameraTest : public ::testing::Test {
protected:
    // The tests start from a camera at rest, hence the Settle at the end. The drag test also
    // relies on the hook count still being 0 when this returns.
    void SetUp() override {
        controller.SetCamera(&camera);
        controller.SetChangedHook([this] { ++changes; });
        controller.SetupCamera(800, 600);
        camera.SetTarget(gfx::Vec2(2000, 2000));
        camera.SetDistance(3000, true);
        camera.AddOrbit(1.2f, 0.3f, true);
        Settle();
    }
    // Lets the smoothing finish.
    void Settle() { camera.Update(10.0f); }

    // Declared before the controller, so it is destroyed after it and the pointer given to
    // SetCamera stays good for the controller's whole life.
    CCamera camera;
    CMapCameraController controller;
    // Goes up by one with each run of the changed hook.
    int changes = 0;
};

// The cursor goes from (300,250) to (420,330) in two steps of (60,40). The ground under the final
// position must be the point first grabbed, to within one world unit on both axes.
TEST_F(EditorCameraTest, ADragKeepsTheGrabbedGroundPointUnderTheCursor) {
    gfx::Vec2 grabbed;
    ASSERT_TRUE(controller.GroundPoint(300, 250, &grabbed));
    // Frames run between the mouse's steps.
    controller.OnPress(300, 250);
    controller.OnDrag(360, 290, false, false, 600);
    // Settling here makes the second step start from a camera that has already moved, so an error
    // carried from step to step would show.
    Settle();
    controller.OnDrag(420, 330, false, false, 600);
    Settle();
    gfx::Vec2 now;
    ASSERT_TRUE(controller.GroundPoint(420, 330, &now));
    EXPECT_NEAR(now.x, grabbed.x, 1.0f);
    EXPECT_NEAR(now.y, grabbed.y, 1.0f);
    // One hook run for each drag step; the press adds none.
    EXPECT_EQ(changes, 2);
}

// One wheel step of 120 takes 240 off the distance, and with Shift a quarter of that, 60, which
// makes 300 after the two.
TEST_F(EditorCameraTest, ZoomStopsAtTheDistanceLimitsAndShiftZoomsAQuarter) {
    const float start = camera.GetDistance();
    controller.OnWheel(120, false);
    Settle();
    EXPECT_NEAR(camera.GetDistance(), start - 240.0f, 0.5f);
    controller.OnWheel(120, true);
    Settle();
    EXPECT_NEAR(camera.GetDistance(), start - 300.0f, 0.5f);
    // 200 steps of 240 come to 48000, far beyond the starting distance of 3000, so the limit is
    // certain to be met. There is no settling in between: the limit must hold for input that
    // arrives faster than the smoothing.
    for (int i = 0; i < 200; ++i) {
        controller.OnWheel(120, false);
    }
    Settle();
    EXPECT_NEAR(camera.GetDistance(), CMapCameraController::kMinDistance, 0.5f);
    for (int i = 0; i < 200; ++i) {
        controller.OnKeyDown(CMapCameraController::kMinusKey);
    }
    Settle();
    EXPECT_NEAR(camera.GetDistance(), CMapCameraController::kMaxDistance, 0.5f);
}

TEST_F(EditorCameraTest, KeysZoomByTheirMasksAndEveryKeyRunsTheHookOnce) {
    // 0xBF has all the bits of both 0xBB and 0xBD and is expected to zoom in; 0xFD has those of
    // 0xBD but not of 0xBB and zooms out. 'Q' and 0x6B contain neither pattern and leave the
    // distance alone, yet still run the hook.
    const struct {
        int32_t code;
        float change;
    } keys[] = {{0xBB, -240}, {0xBD, 240}, {0xBF, -240}, {0xFD, 240}, {'Q', 0}, {0x6B, 0}};
    for (const auto& key : keys) {
        // Distance and hook count carry over from key to key, so both are read afresh. The changes
        // cancel out in table order, which keeps the distance near its start and away from the
        // limits.
        const float before = camera.GetDistance();
        const int hooks = changes;
        controller.OnKeyDown(key.code);
        Settle();
        EXPECT_NEAR(camera.GetDistance() - before, key.change, 0.5f) << key.code;
        EXPECT_EQ(changes, hooks + 1) << key.code;
    }
}

// With a view height of 600, y = 100 lies in the upper half and y = 500 in the lower. The same 50
// pixels to the right must turn the yaw by +0.5 in one and -0.5 in the other, 0.01 a pixel.
TEST_F(EditorCameraTest, TheYawTurnsTheOtherWayInTheLowerHalf) {
    Settle();
    const float yaw = camera.GetYaw();
    controller.OnPress(100, 100);
    controller.OnDrag(150, 100, false, true, 600);
    Settle();
    const float upper = camera.GetYaw() - yaw;
    controller.OnPress(100, 500);
    controller.OnDrag(150, 500, false, true, 600);
    Settle();
    // Takes off the first turn as well, leaving the second alone. From a yaw of 1.0 the readings
    // are 1.5 and then 1.0, so lower is 1.0 - 1.0 - 0.5 = -0.5.
    const float lower = camera.GetYaw() - yaw - upper;
    EXPECT_NEAR(upper, 0.5f, 1e-4f);
    EXPECT_NEAR(lower, -0.5f, 1e-4f);
    // Ctrl with the left button turns as well; the pitch stays within its limits.
    controller.OnPress(100, 100);
    controller.OnDrag(100, 400, true, false, 600);
    Settle();
    EXPECT_LE(camera.GetPitch(), CMapCameraController::kMaxPitch + 1e-5f);
    EXPECT_GE(camera.GetPitch(), CMapCameraController::kMinPitch - 1e-5f);
}

// Tiles are 100 world units wide and centring aims at the middle of one: tile 7 gives (7 + 0.5) *
// 100 = 750, tile 3 gives 350.
TEST_F(EditorCameraTest, CentringOnATileAndOnADoubleClick) {
    controller.CenterOnTile(7, 3);
    Settle();
    EXPECT_NEAR(camera.GetTargetX(), 750.0f, 0.5f);
    EXPECT_NEAR(camera.GetTargetY(), 350.0f, 0.5f);
    gfx::Vec2 under;
    // Read before the double click, because moving the target changes which ground lies under that
    // pixel.
    ASSERT_TRUE(controller.GroundPoint(500, 200, &under));
    controller.OnDoubleClick(500, 200);
    // Checked without Settle: the target has to be in place as soon as the double click returns.
    EXPECT_NEAR(camera.GetTargetX(), under.x, 0.5f);
    EXPECT_NEAR(camera.GetTargetY(), under.y, 0.5f);
    int32_t tx = 0, ty = 0;
    controller.TileAt(400, 300, &tx, &ty);
    gfx::Vec2 middle;
    controller.GroundPoint(400, 300, &middle);
    // Multiplying by 0.01 turns world units into tiles; the cast drops the fraction, so 799 is
    // still tile 7.
    EXPECT_EQ(tx, static_cast<int32_t>(middle.x * 0.01f));
    EXPECT_EQ(ty, static_cast<int32_t>(middle.y * 0.01f));
}

// A controller that was given no camera must take input without failing: the four calls run the
// hook four times.
TEST(EditorCameraWithoutCamera, InputStillRunsTheHookAndTheGroundIsTheOrigin) {
    CMapCameraController controller;
    int changes = 0;
    controller.SetChangedHook([&] { ++changes; });
    controller.OnKeyDown(0xBB);
    controller.OnWheel(120, false);
    controller.OnDrag(5, 5, false, false, 100);
    controller.CenterOnTile(1, 1);
    EXPECT_EQ(changes, 4);
    // Starts at (9,9) to prove that GroundPoint writes the origin even when it returns false.
    gfx::Vec2 ground(9, 9);
    EXPECT_FALSE(controller.GroundPoint(3, 3, &ground));
    EXPECT_EQ(ground.x, 0.0f);
    EXPECT_EQ(ground.y, 0.0f);
}

// The limits are spelled out as text, so changing a constant of the map or the star fails here
// until the expected message is changed with it. The ship given a star reason covers the general
// failure text.
TEST(PlacementTexts, RefusalsByKindAndReason) {
    const struct {
        PlacementKind kind;
        int32_t status;
        const char* text;
    } cases[] = {
        {PlacementKind::Star, E_MAP_STAR_TOO_CLOSE, "Stars must be at least 7 tiles away from each other."},
        {PlacementKind::Star, E_MAP_NEAR_EDGE, "A Star must be placed at least 3 tiles away from the map edge."},
        {PlacementKind::Star, E_MAP_TOO_MANY_STARS, "A map can only have up to 1000 Stars."},
        {PlacementKind::Star, E_MAP_FAIL, "Failed to create the Star"},
        {PlacementKind::Planet, E_MAP_STAR_FULL, "Only 5 Planets per Star please."},
        {PlacementKind::Planet, E_MAP_NO_STAR, "A Planet must be placed within 3 tiles of a Star."},
        {PlacementKind::Planet, E_MAP_TOO_MANY_PLANETS, "A map can only have up to 5000 Planets."},
        {PlacementKind::Planet, E_MAP_PLANET_ADJACENT, "Planets need to be at least 1 tile away from each other."},
        {PlacementKind::Resource, E_MAP_TOO_MANY_RESOURCES, "A map can only have up to 100 Resources"},
        {PlacementKind::Ship, E_MAP_TILE_TAKEN, "There is an object blocking placement there."},
        {PlacementKind::Ship, E_MAP_TOO_MANY_STARS, "Failed to create the Ship"},
        {PlacementKind::AsteroidField, E_MAP_TOO_MANY_ASTEROID_FIELDS, "A map can only have up to 500 Asteroid Fields"},
        {PlacementKind::AscensionCrystal, E_MAP_TOO_MANY_CRYSTALS, "A map can only have up to 5 Ascension Crystals"},
        {PlacementKind::AscensionCrystal, E_MAP_NEAR_EDGE,
         "An Ascension Crystal must be placed at least 3 tiles away from the map edge."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlacementRefusalText(c.kind, c.status), c.text);
    }
    // The caption is a plain character pointer, so it needs a string comparison; EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(PlacementCaption(PlacementKind::AsteroidField), "Asteroid Field Mode");
}

// Sectors come from whole division by 15: tile (17,31) is in sector (1,2) and (40,7) in (2,0),
// while the second pair stays the tile on the whole map.
TEST(PlacementTexts, NamesCarryTheSectorAndTheAbsoluteTile) {
    EXPECT_EQ(PlacedObjectName(PlacementKind::Star, 17, 31, 15), "Star [1,2].[17,31]");
    EXPECT_EQ(PlacedObjectName(PlacementKind::AsteroidField, 40, 7, 15), "Asteroid Field [2,0].[40,7]");
    EXPECT_EQ(PlacedObjectName(PlacementKind::AscensionCrystal, 3, 3, 15), "AscensionCrystal [0,0].[3,3]");
    EXPECT_EQ(ShipName("Avatar", 42), "Avatar 42");
    EXPECT_EQ(TileStatusText(4, 9, nullptr), "Tile 4,9");
    const std::string name = "Star [0,0].[4,9]";
    EXPECT_EQ(TileStatusText(4, 9, &name), "Tile 4,9 Object: Star [0,0].[4,9]");
}

// After the start values, a star's values make the round trip through the template into a second,
// fresh star, as happens when an object is selected and another one placed.
TEST(PlacementTemplates, StartValuesAndTakingASelectedStar) {
    PlacementTemplate values;
    EXPECT_EQ(values.star.type, 3);
    EXPECT_FLOAT_EQ(values.star.pattern, 0.5f);
    EXPECT_EQ(values.planet.quality, 10);
    EXPECT_EQ(values.resource.type, 1);
    EXPECT_EQ(values.ship.model, "Avatar");
    CXRStar star;
    star.SetType(6);
    star.SetSize(90);
    star.SetDensity(2.0f);
    TakeStarValues(star, values);
    CXRStar placed;
    ApplyStarTemplate(values, placed);
    EXPECT_EQ(placed.GetType(), 6);
    EXPECT_FLOAT_EQ(placed.GetSize(), 90);
    EXPECT_FLOAT_EQ(placed.GetDensity(), 2.0f);
}

// A plain node with a name.
ISceneNode* NamedNode(const char* name) {
    // The AddRef makes the one reference that Attach takes over, which is why the tests do not
    // release these nodes themselves.
    auto* node = new CSceneNode();
    node->AddRef();
    node->SetName(name);
    return node;
}

TEST(MapNodeListsTest, ObjectsFindTheirOwnNodesEvenWhenNamesDifferOnlyInCase) {
    CSceneNode sector;
    CMapNodeLists lists;
    CXRStar first, second;
    ISceneNode* a = NamedNode("Sol");
    ISceneNode* b = NamedNode("SOL");
    ASSERT_TRUE(lists.Attach(&sector, a, NodeKind::Star, &first));
    ASSERT_TRUE(lists.Attach(&sector, b, NodeKind::Star, &second));
    // Both names match without regard to case; the node attached first wins.
    EXPECT_EQ(lists.FindByName("sol"), a);
    EXPECT_EQ(lists.FindByObject(&second), b);
    // Removal has to go by the object: going by name could take the wrong one of the two.
    EXPECT_TRUE(lists.RemoveObjectNode(&second));
    EXPECT_EQ(lists.FindByObject(&first), a);
    EXPECT_EQ(sector.GetChildCount(), 1);
    // Ships are searched last: an asteroid field of the same name is found first.
    ISceneNode* ship = NamedNode("Rock");
    ISceneNode* field = NamedNode("ROCK");
    // The ship is attached before the field, so the result below cannot come from the order of
    // attaching.
    lists.Attach(&sector, ship, NodeKind::Ship, nullptr);
    lists.Attach(&sector, field, NodeKind::AsteroidField, nullptr);
    EXPECT_EQ(lists.FindByName("rock"), field);
    // No sector: the node is released and nothing is listed.
    EXPECT_FALSE(lists.Attach(nullptr, NamedNode("Lost"), NodeKind::Planet, nullptr));
    EXPECT_EQ(lists.Count(NodeKind::Planet), 0u);
    lists.ClearAll();
    EXPECT_EQ(sector.GetChildCount(), 0);
    EXPECT_EQ(lists.FindByObject(&first), nullptr);
}

// The star at (7,7) has planets at (8,8) and (6,6): both are within its reach of 3 tiles, in the
// same sector of 15, and two tiles apart, so neither is refused for being next to the other.
TEST(PlanetOverlays, IconsByOwnerHomeworldAndQuality) {
    CXRMap map;
    map.SetTilesPerSector(15);
    map.SetMapSize(0);
    CXRStar* star = nullptr;
    ASSERT_EQ(map.PlaceStar(7, 7, &star), kMapOk);
    CXRPlanet* home = nullptr;
    CXRPlanet* colony = nullptr;
    ASSERT_EQ(map.AddPlanet(8, 8, &home), kMapOk);
    ASSERT_EQ(map.AddPlanet(6, 6, &colony), kMapOk);
    // Owner and homeworld are set separately; the homeworld makes the icon 32 wide where the
    // colony gets 16.
    home->SetOwner(4);
    home->SetName("Home");
    ASSERT_EQ(map.SetHomeworld(4, home), kMapOk);
    colony->SetOwner(13);
    const PlanetOverlayLook homeLook = PlanetOverlay(*home, map);
    EXPECT_EQ(homeLook.mainIcon, "./Race/RaceLogo04.png");
    EXPECT_EQ(homeLook.mainSize, 32.0f);
    EXPECT_EQ(homeLook.text, "Zuzeza : Home");
    const PlanetOverlayLook colonyLook = PlanetOverlay(*colony, map);
    // The number in the picture name need not be the slot: slot 13 shows logo 23, slot 4 logo 04.
    EXPECT_EQ(colonyLook.mainIcon, "./Race/RaceLogo23.png");
    EXPECT_EQ(colonyLook.mainSize, 16.0f);
    // Owners outside the slots (from a file) draw as unowned, with the quality icon and no text.
    for (int32_t owner : {-1, 14, 99}) {
        colony->SetOwner(owner);
        colony->SetQuality(13);
        const PlanetOverlayLook look = PlanetOverlay(*colony, map);
        EXPECT_EQ(look.mainIcon, "Overlays\\Planet_L5_16.png") << owner;
        EXPECT_EQ(look.mainSize, 16.0f);
        EXPECT_TRUE(look.text.empty());
    }
    // This path leads into an expansion's folder; the overlay wrapper cuts that part off when it
    // loads the picture.
    EXPECT_EQ(PlanetOwnerIcon(2), "../VornOriel/Gfx/Race/RaceLogo_AltResistance.png");
    EXPECT_EQ(PlanetOwnerIcon(12), "./Race/RaceLogo_Default.png");
    EXPECT_STREQ(PlanetQualityIcon(2), "Overlays\\Planet_L1_16.png");
    EXPECT_STREQ(PlanetQualityIcon(9), "Overlays\\Planet_L4_16.png");
}

} // namespace
