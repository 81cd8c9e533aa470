// The graphics factory: node names, tile-centre placement, the light from the star's tile, the step
// orders that matter (settings before Init), the bounded names, and the orbiting ship pivot.
#include "GraphicsTestSupport.h"

#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AscensionCrystalGraphic.h"
#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/OrbitingShipGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/StarGraphic.h"

#include "Rendra/Camera.h"
#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <set>
#include <string>

namespace {

// Checks the factory's create functions, name formatters and transform helper on a null device, so
// nothing here depends on drawn pixels. Tests that make a node mostly read back its name, local
// translation and settings, then release it and expect that reference to be the last. Checks of
// random draws seed the shared GraphicsRandom and, where the exact draw matters, a private
// RuntimeRandom with the same seed to predict it. The random generator, the fake clock and the
// level-of-detail distance outlive a test, so a test that relies on one sets it first, and the
// last two are put back afterwards.
class GraphicsFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before the test body runs, so that a lookup of "sphere.x" during a create
        // call finds a mesh.
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
    }

    // The translation is row 3 of the matrix, because points are multiplied as row vectors. It is
    // the local place and equals the map place only while the node has no parent that moves it.
    static gfx::Vec3 PlaceOf(ISceneNode* node) {
        gfx::Matrix local;
        node->GetLocalTransform(&local);
        return {local(3, 0), local(3, 1), local(3, 2)};
    }
    static gfx::Vec3 LightOf(ILitNode* lit) {
        gfx::Vec3 out;
        lit->GetLightDirection(&out);
        return out;
    }
    static gfx::Color ColourOf(ILitNode* lit) {
        gfx::Color out;
        lit->GetLightColor(&out);
        return out;
    }
    // Releases the factory's reference and says whether it was the only one.
    static bool ReleaseWasLast(ISceneNode* node) { return node->Release() == 0; }

    // Members are built in this order and destroyed in reverse: the scene takes the device in its
    // constructor, so the device must come first and go last.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
};

TEST_F(GraphicsFactoryTest, AStarIsNamedByItsSectorAndTileAndStandsAtTheTileCentre) {
    // Both generators start from 31, so the first replay.Next() equals the factory's first draw.
    // Another draw added ahead of the turbulence in the factory would break the match. The
    // remainder by 25 gives turbulences from 0.00 to 0.24.
    GraphicsRandom().Seed(31);
    RuntimeRandom replay(31);
    CStarGraphic* star = CreateStarGraphic(scene.scene, 2, 3, 4, 5, 0.5f, 40, "Star0.png", "Star0_glow.png", 0.3f, 0.6f,
                                           2, 0, gfx::Color(1, 0.5f, 0.25f, 1));
    ASSERT_NE(star, nullptr);
    EXPECT_STREQ(star->GetName(), "Star_2.3.4.5");
    // Tiles are 100 units wide, so tile (4, 5) has its centre at 4 x 100 + 50 = 450 and 5 x 100 +
    // 50 = 550. The sector (2, 3) goes into the name only.
    EXPECT_EQ(PlaceOf(star), gfx::Vec3(450, 0, 550));
    // The factory's draw: the turbulence it hands over before Init (a 0 leaves the star's own).
    float turbulence = static_cast<float>(replay.Next() % 25) * 0.01f;
    if (turbulence > 0) {
        EXPECT_FLOAT_EQ(star->GetTurbulence(), turbulence);
    }
    EXPECT_EQ(star->GetSize(), 40);
    EXPECT_FLOAT_EQ(star->GetNoiseSeed0(), 0.3f);
    EXPECT_EQ(star->GetColor(), gfx::Color(1, 0.5f, 0.25f, 1));
    EXPECT_TRUE(ReleaseWasLast(star));
}

TEST_F(GraphicsFactoryTest, PlanetoidsAreLitFromTheirStarsTileAndNamedWithIt) {
    CPlanetoidGraphic* onStar = CreatePlanetoidGraphic(scene.scene, 1, 2, 6, 6, 0.1f, 30, nullptr, 6, 6, 0.5f, 3, 1, 0);
    ASSERT_NE(onStar, nullptr);
    EXPECT_STREQ(onStar->GetName(), "Planetoid_1.2.6.6_HS[6.6]");
    // Planet and star share tile (6, 6), so there is no direction to normalise and the light
    // direction stays zero.
    EXPECT_EQ(LightOf(onStar), gfx::Vec3(0, 0, 0));
    EXPECT_EQ(ColourOf(onStar), gfx::Color(1, 1, 1, 1));
    EXPECT_EQ(PlaceOf(onStar), gfx::Vec3(650, 0, 650));
    EXPECT_FLOAT_EQ(onStar->GetPopulation(), 0.5f);
    EXPECT_TRUE(ReleaseWasLast(onStar));

    CPlanetoidGraphic* fromFile =
        CreatePlanetoidGraphicFromFile(scene.scene, 0, 0, 3, 1, 0.1f, 30, "C00.png", 0, 5, 0.9f, 2, 0, 1);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_STREQ(fromFile->GetName(), "Planetoid_0.0.3.1_HS[0.5]");
    // The direction runs from the star's tile to the planet's: (3, 1) - (0, 5) = (3, -4), of
    // length 5, which gives (0.6, -0.8) in x and z.
    const gfx::Vec3 light = LightOf(fromFile);
    EXPECT_NEAR(light.x, 0.6f, 1e-6f);
    EXPECT_NEAR(light.z, -0.8f, 1e-6f);
    EXPECT_EQ(light.y, 0);
    // The 0.9 passed in comes back as the limit, while the 0.5 of the first planet came back
    // unchanged.
    EXPECT_FLOAT_EQ(fromFile->GetPopulation(), CPlanetoidGraphic::kMaxPopulation);
    EXPECT_EQ(fromFile->GetTextureName(), "C00.png");
    EXPECT_TRUE(ReleaseWasLast(fromFile));
}

TEST_F(GraphicsFactoryTest, TileObjectsAreNamedWithKindSectorAndTile) {
    CResourceGraphic* resource = CreateResourceGraphic(scene.scene, 0, 1, 7, 2, 3);
    CAscensionCrystalGraphic* crystal = CreateAscensionCrystalGraphic(scene.scene, 0, 1, 7, 2, 1);
    CRallyPointGraphic* rally = CreateRallyPointGraphic(scene.scene, -1, 0, 0, 9, 2);
    CAsteroidFieldGraphic* field = CreateAsteroidFieldGraphic(scene.scene, 4, 4, 1, 1, 1, 0, 0, 7);
    ASSERT_TRUE(resource != nullptr && crystal != nullptr && rally != nullptr && field != nullptr);
    EXPECT_STREQ(resource->GetName(), "Resource_3_0.1.7.2");
    EXPECT_EQ(resource->GetResourceType(), 3);
    EXPECT_STREQ(crystal->GetName(), "AscensionCrystal1_0.1.7.2");
    EXPECT_STREQ(rally->GetName(), "RallyPoint_-1.0.0.9");
    EXPECT_STREQ(field->GetName(), "AsteroidField_4.4.1.1");
    EXPECT_EQ(PlaceOf(resource), gfx::Vec3(750, 0, 250));
    EXPECT_EQ(PlaceOf(crystal), gfx::Vec3(750, 0, 250));
    // The sector of -1 does not shift the node: tile (0, 9) still stands at (50, 950).
    EXPECT_EQ(PlaceOf(rally), gfx::Vec3(50, 0, 950));
    EXPECT_EQ(PlaceOf(field), gfx::Vec3(150, 0, 150));
    // The field is lit along +z: its star lies one tile "north".
    EXPECT_EQ(LightOf(field), gfx::Vec3(0, 0, 1));
    // The list type is spelled out because the four pointers have different classes and no common
    // type could be deduced.
    for (ISceneNode* node : std::initializer_list<ISceneNode*>{resource, crystal, rally, field}) {
        EXPECT_TRUE(ReleaseWasLast(node)) << node->GetName();
    }
}

TEST_F(GraphicsFactoryTest, AnAnomalysKindIsItsTextsNumberAndItsTextNamesTheModelWhileItLoads) {
    struct Case {
        const char* text;
        int kind;
        const char* lookup;
    };
    // One character: the kind's own model; two or more: the text names the model.
    const Case cases[] = {{"3", 3, "./gfx/models/Anomaly03.X"},
                          {"12", 12, "./gfx/models/12"},
                          {"Nebula.x", 0, "./gfx/models/Nebula.x"},
                          {"7a", 7, "./gfx/models/7a"}};
    for (const Case& c : cases) {
        // Emptied for each case so that front() is the first lookup made by this anomaly and not
        // one left by the case before.
        resources.manager->frameLookups.clear();
        CAnomalyGraphic* anomaly = CreateAnomalyGraphic(scene.scene, 5, 6, 7, 8, c.text);
        ASSERT_NE(anomaly, nullptr);
        EXPECT_EQ(anomaly->GetType(), c.kind) << c.text;
        EXPECT_STREQ(anomaly->GetName(), "Anomaly_5.6.7.8");
        EXPECT_EQ(PlaceOf(anomaly), gfx::Vec3(750, 0, 850));
        ASSERT_FALSE(resources.manager->frameLookups.empty()) << c.text;
        EXPECT_EQ(resources.manager->frameLookups.front(), c.lookup);
        EXPECT_TRUE(ReleaseWasLast(anomaly));
    }
    CAnomalyGraphic* none = CreateAnomalyGraphic(scene.scene, 0, 0, 0, 0, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetType(), 0);
    none->Release();
}

TEST_F(GraphicsFactoryTest, OrbitersAndRingsAreNamedWithTheTickAndLeftUnplaced) {
    const int64_t nanoseconds = 123456789000000;
    // The clock is frozen so that the tick read here is the same one the factory prints into both
    // names. With a running clock the two could differ.
    os::testing::SetFakeClock(&nanoseconds);
    const std::string tick = std::to_string(os::TickCount());
    COrbitingGraphic* moon =
        CreateOrbiterGraphic(scene.scene, 0.2f, 10, 60, 30, "M00.png", {0, 0, 1}, {1, 1, 1, 1}, 0.1f, 0);
    CRingGraphic* ring =
        CreateRingGraphic(scene.scene, 40, 70, 0.1f, 0, "R00.png", {0, 0, 1}, {1, 1, 1, 1}, 30, 0.2f, 0);
    // Taken away before the first assertion that can leave the test, because the clock was given
    // the address of a local variable.
    os::testing::SetFakeClock(nullptr);
    ASSERT_TRUE(moon != nullptr && ring != nullptr);
    EXPECT_EQ(std::string(moon->GetName()), "Orbiter_" + tick);
    EXPECT_EQ(std::string(ring->GetName()), "Ring_" + tick);
    EXPECT_EQ(moon->GetSize(), 10);
    EXPECT_EQ(moon->GetOrbitRadius(), 60);
    gfx::Matrix local;
    EXPECT_EQ(*moon->GetLocalTransform(&local), gfx::Matrix::Identity());
    EXPECT_EQ(*ring->GetLocalTransform(&local), gfx::Matrix::Identity());
    EXPECT_TRUE(ReleaseWasLast(moon));
    EXPECT_TRUE(ReleaseWasLast(ring));
}

TEST_F(GraphicsFactoryTest, ShipAndFleetNamesPrintMissingPartsAndStayWithinTheNameBuffer) {
    auto* named = new CSceneNode();
    named->AddRef();
    named->SetName("Ship_DE_3_77");
    ISceneNode* oneMember[3] = {named, nullptr, nullptr};
    EXPECT_EQ(FormatFleetNodeName(oneMember, "Home Fleet", 9), "Fleet_Ship_DE_3_77_(null)_(null)_Home Fleet_9");
    // A null array counts as three missing members, and the missing fleet name prints the same
    // way.
    EXPECT_EQ(FormatFleetNodeName(nullptr, nullptr, 0), "Fleet_(null)_(null)_(null)_(null)_0");
    // The id must be printed as unsigned: 4000000000 is above the signed 32-bit maximum and would
    // otherwise come out as -294967296.
    EXPECT_EQ(FormatShipNodeName("DE", 3, 4000000000u), "Ship_DE_3_4000000000");
    EXPECT_EQ(FormatShipNodeName(nullptr, -1, 1), "Ship_(null)_-1_1");

    const std::string longText(1000, 'x');
    named->SetName(longText.c_str());
    ISceneNode* longMembers[3] = {named, named, named};
    std::string name = FormatFleetNodeName(longMembers, longText.c_str(), 5);
    // Over-long names are cut, not refused, and one character of the capacity goes to the
    // terminating zero.
    EXPECT_EQ(name.size(), kNodeNameCapacity - 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(name.rfind("Fleet_xxx", 0), 0u);
    EXPECT_EQ(FormatShipNodeName(longText.c_str(), 1, 1).size(), kNodeNameCapacity - 1);
    named->Release();
}

TEST_F(GraphicsFactoryTest, ExplosionTextureNamesRunFromOneToThirteen) {
    GraphicsRandom().Seed(5);
    std::set<std::string> seen;
    char buffer[16];
    // With 13 equally likely names, 2000 draws make a missing one practically impossible, and the
    // fixed seed makes every run the same.
    for (int i = 0; i < 2000; ++i) {
        RandomExplosionTextureName(buffer, sizeof(buffer));
        seen.insert(buffer);
    }
    EXPECT_EQ(seen.size(), 13u);
    // The set sorts as text. The two-digit padding makes that order the numeric one, so the first
    // and last entries are the lowest and highest numbers.
    EXPECT_EQ(*seen.begin(), "Exp_01.png");
    EXPECT_EQ(*seen.rbegin(), "Exp_13.png");

    // Reseeded so that both generators stand at the same point. If either refused call below used
    // up a number, the final comparison would fail.
    GraphicsRandom().Seed(5);
    RuntimeRandom replay(5);
    RandomExplosionTextureName(nullptr, 16);
    // A name such as "Exp_01.png" needs 11 bytes with its zero. Six are too few, and the old text
    // must survive whole rather than be replaced by a cut name.
    char small[6] = "keep";
    RandomExplosionTextureName(small, sizeof(small));
    EXPECT_STREQ(small, "keep");
    // Neither call drew.
    EXPECT_EQ(GraphicsRandom().Next(), replay.Next());
}

TEST_F(GraphicsFactoryTest, SetNodeTransformTurnsFirstThenMoves) {
    auto* node = new CSceneNode();
    node->AddRef();
    const float quarter = std::numbers::pi_v<float> / 2;
    SetNodeTransform(node, 10, 20, 30, 0, quarter, 0);
    gfx::Matrix local;
    node->GetLocalTransform(&local);
    gfx::Vec3 x(1, 0, 0), moved;
    gfx::Vec3TransformCoord(&moved, &x, &local);
    // (1, 0, 0) turned a quarter about y is (0, 0, -1), then moved.
    EXPECT_NEAR(moved.x, 10, 1e-5f);
    EXPECT_NEAR(moved.y, 20, 1e-5f);
    EXPECT_NEAR(moved.z, 29, 1e-5f);
    gfx::Matrix rx, ry, rz, t;
    gfx::MatrixRotationX(&rx, 0.3f);
    gfx::MatrixRotationY(&ry, 0.4f);
    gfx::MatrixRotationZ(&rz, 0.5f);
    gfx::MatrixTranslation(&t, 1, 2, 3);
    SetNodeTransform(node, 1, 2, 3, 0.3f, 0.4f, 0.5f);
    // With row vectors the leftmost matrix acts first: x, then y, then z, and the move last, so
    // the translation itself is never turned.
    EXPECT_TRUE(rendratest::MatrixNear(*node->GetLocalTransform(&local), rx * ry * rz * t, 1e-6f));
    // A null node must be accepted and ignored; the call passes by returning.
    SetNodeTransform(nullptr, 1, 2, 3);
    node->Release();
}

TEST_F(GraphicsFactoryTest, TheOrbitingShipPivotCarriesItsShipRoundAndHidesItFarAway) {
    GraphicsRandom().Seed(12);
    auto* ship = new CSceneNode();
    ship->AddRef();
    COrbitingShipGraphic* pivot = CreateOrbitingShipGraphic(ship, 120, 0.5f);
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->GetShip(), ship);
    EXPECT_EQ(ship->GetParent(), pivot);
    // The tilt is drawn at random, up to 0.3 pi (54 degrees) either way; the small margin allows
    // for float rounding.
    EXPECT_LE(std::abs(pivot->GetTiltZ()), 0.3f * std::numbers::pi_v<float> + 1e-6f);
    EXPECT_GE(pivot->GetTime(), 0);
    EXPECT_LE(pivot->GetTime(), 10);
    CBoundBox bounds;
    pivot->GetBounds(&bounds);
    EXPECT_FALSE(bounds.IsEmpty());

    // The ship hangs a tenth of its size at the radius; the pivot turns about its own place.
    gfx::Matrix local;
    ship->GetLocalTransform(&local);
    EXPECT_FLOAT_EQ(local(0, 0), 0.1f);
    EXPECT_EQ(local(3, 0), 120);
    // Pausing does not stop the pivot's own clock: FrameMove still adds the full 1.5 seconds and
    // the turn follows it.
    pivot->SetPaused(true);
    const float before = pivot->GetTime();
    pivot->FrameMove(1.5f);
    EXPECT_FLOAT_EQ(pivot->GetTime(), before + 1.5f);
    gfx::Matrix turn, tilt;
    // The angle is minus time x speed, with the 0.5 given at creation: a time of 4 would give -2
    // radians. The turn comes before the tilt, so the ship circles in a flat plane and that whole
    // plane is then tilted.
    gfx::MatrixRotationY(&turn, -(pivot->GetTime() * 0.5f));
    gfx::MatrixRotationZ(&tilt, pivot->GetTiltZ());
    EXPECT_TRUE(rendratest::MatrixNear(*pivot->GetLocalTransform(&local), turn * tilt, 1e-6f));
    gfx::Matrix world;
    ship->GetWorldTransform(&world);
    // Turning and tilting keep lengths, so the ship stays at its radius of 120 whatever the time
    // and tilt. Its scale of 0.1 does not shorten the distance.
    EXPECT_NEAR(std::hypot(world(3, 0), world(3, 1), world(3, 2)), 120, 1e-3f);

    ICamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    const float keep = LevelOfDetailDistance();
    LevelOfDetailDistance() = 800;
    // Widened first so that the camera's limits cannot clamp the 500 and 900 set below, which lie
    // on either side of the 800 threshold.
    camera->SetDistanceLimits(1, 100000);
    camera->SetDistance(500, true);
    EXPECT_EQ(pivot->PreRender(scene.scene), gfx::kOk);
    pivot->PostRender(scene.scene);
    camera->SetDistance(900, true);
    // A failed PreRender is how the pivot hides itself and its ship, and no PostRender is paired
    // with it.
    EXPECT_TRUE(gfx::Failed(pivot->PreRender(scene.scene)));
    LevelOfDetailDistance() = keep;

    // The pivot goes first: it must give up its hold on the ship, or the ship's release below
    // would not be the last.
    EXPECT_TRUE(ReleaseWasLast(pivot));
    EXPECT_TRUE(ReleaseWasLast(ship));
}

} // namespace
