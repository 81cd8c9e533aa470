// The map editor's graphics on the null device: what the factories make of the document's map
// objects (names, tile centres, lights, satellites, texture tables), the editor's asteroid field and
// its differences from the game's, and the node base and lit node the editor's graphics stand on.
#include "GraphicsTestSupport.h"

#include "MapEditorAsteroidFieldGraphic.h"
#include "MapEditorGraphicsFactory.h"
#include "MapObjectGraphics.h"
#include "MapObjects.h"

#include "Graphics/AscensionCrystalGraphic.h"
#include "Graphics/GraphicsFactory.h"
#include "Graphics/LitNode.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ResourceGraphic.h"
#include "Graphics/RingGraphic.h"
#include "Graphics/StarGraphic.h"

#include "LibTavarin/Source/Foundation/RuntimeRandom.h"

#include "Platform/Gfx/GfxMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads the translation row of the local matrix, so the place is relative to the node's parent.
// Under a planet or a field it would be an offset, not a position on the map.
gfx::Vec3 EditorNodePlace(ISceneNode* node) {
    gfx::Matrix local;
    node->GetLocalTransform(&local);
    return {local(3, 0), local(3, 1), local(3, 2)};
}

gfx::Vec3 EditorNodeLight(ILitNode* node) {
    gfx::Vec3 light;
    node->GetLightDirection(&light);
    return light;
}

// Members are destroyed in reverse order: the scene goes before the resources and the device,
// which it was built on. The nodes go earlier still, in TearDown, while the whole set-up stands.
class MapEditorGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
        rock = graphicstest::MakeSphereMesh(device.Get(), {10, 8, 12});
        // All five asteroid models wrap the same rock mesh, so whichever model an asteroid picks,
        // the size it starts from is the same.
        for (int i = 0; i < 5; ++i) {
            resources.manager->frames["Asteroid_" + std::to_string(i) + ".x"] =
                graphicstest::MakeModelFrames(rock.Get(), {nullptr});
        }
    }
    // Releases the one reference held for each kept node. The ambient set by SetMapEditorAmbient
    // is shared by all lit nodes and outlives them, so it is reset here; otherwise it would colour
    // the tests that run later.
    void TearDown() override {
        for (ISceneNode* node : made) {
            node->Release();
        }
        CLitNode::ResetGlobalAmbient();
    }
    // Takes over the reference the caller got from a factory and adds none of its own. A node made
    // with plain new starts without a reference, so the test must call AddRef itself or the
    // Release in TearDown would be one too many. Null is returned but not stored, which lets the
    // test assert on it.
    template <class Node> Node* Keep(Node* node) {
        if (node != nullptr) {
            made.push_back(node);
        }
        return node;
    }
    // Place and scene are fixed, so two fields made here can differ only through count and seed.
    CMapEditorAsteroidFieldGraphic* Field(int count, int seed) {
        return Keep(CreateMapEditorAsteroidFieldGraphic(scene.scene, 0, 0, 2, 2, 2, 2, count, seed));
    }
    // Keeps the order of the children, so two fields can be compared index by index.
    static std::vector<gfx::Matrix> ChildPlaces(ISceneNode* node) {
        std::vector<gfx::Matrix> places;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            gfx::Matrix m;
            node->GetChild(i)->GetLocalTransform(&m);
            places.push_back(m);
        }
        return places;
    }
    // Counts lookups, not distinct names: the same picture asked for twice counts twice. The
    // record grows over the whole test, so clear it first to count for a single field.
    int CloudLookups() const {
        return static_cast<int>(
            std::count_if(resources.manager->lookups.begin(), resources.manager->lookups.end(),
                          [](const std::string& s) { return s.find("DustCloud") != std::string::npos; }));
    }

    // Must stay the first member, because the scene's initialiser below already takes the device
    // from it.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    gfx::Ref<gfx::Mesh> rock;
    // Raw pointers, each standing for one reference that TearDown gives back.
    std::vector<ISceneNode*> made;
};

// A star, its planet and the planet's satellite, as the document places them: absolute tiles, 15 a
// sector.
struct EditorSystem {
    // The planet keeps a pointer to this star and a satellite one to this planet. Copying or
    // moving the struct would leave those pointers aimed at the old object, so use it only where
    // it was built.
    CXRStar star;
    CXRPlanet planet;
    // The positions are absolute tiles. With 15 tiles a sector, a star at 22, 7 and a planet at
    // 19, 7 both lie in sector 1, 0, on tiles 7, 7 and 4, 7.
    EditorSystem(int32_t starX, int32_t starY, int32_t planetX, int32_t planetY) {
        star.SetPosition(starX, starY);
        star.SetName("Sol");
        planet.SetPosition(planetX, planetY);
        planet.SetName("Terra");
        planet.SetStar(&star);
    }
    // The satellite is filled in and pointed back at its planet first, since the move in the last
    // line hands it over and leaves the local pointer empty.
    void AddSatellite(int32_t kind, float size, float orbit, float speed) {
        auto satellite = std::make_unique<CXRSatellite>();
        satellite->SetSatelliteKind(kind);
        satellite->SetSatelliteSize(size);
        satellite->SetOrbit(orbit);
        satellite->SetOrbitSpeed(speed);
        satellite->SetPlanet(&planet);
        planet.SetSatellite(std::move(satellite));
    }
};

// The expected centres are relative to the sector: a tile is 100 units wide, so tile 4, 7 has its
// centre at 4 * 100 + 50 and 7 * 100 + 50, which is 450, 750, whichever sector it is in. With zero
// tiles per sector, column 31 still falls in sector 2, as it does with 15.
TEST_F(MapEditorGraphicsTest, ObjectsStandAtTheirTileCentresInsideTheirSectorAndAreNamedByPlace) {
    struct Case {
        int32_t x, y;
        MapEditorPlace place;
        gfx::Vec3 centre;
    };
    for (const Case& c : {Case{45, 30, {3, 2, 0, 0}, {50, 0, 50}}, Case{19, 7, {1, 0, 4, 7}, {450, 0, 750}},
                          Case{14, 29, {0, 1, 14, 14}, {1450, 0, 1450}}, Case{0, 0, {0, 0, 0, 0}, {50, 0, 50}}}) {
        // Quotient and remainder by 15: 19 gives sector 1 and tile 4, 29 gives sector 1 and tile
        // 14. The cases take the first and last tile of a sector, where an error of one would
        // show.
        const MapEditorPlace p = SplitMapEditorPlace(c.x, c.y, 15);
        EXPECT_EQ(std::make_tuple(p.sectorX, p.sectorY, p.tileX, p.tileY),
                  std::make_tuple(c.place.sectorX, c.place.sectorY, c.place.tileX, c.place.tileY))
            << c.x << "," << c.y;
        CXRStar star;
        star.SetPosition(c.x, c.y);
        star.SetName("S");
        CStarGraphic* node = Keep(CreateStarNode(scene.scene, star));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(EditorNodePlace(node), c.centre);
        EXPECT_STREQ(node->GetName(), "S") << "the frame names the node after the object";
    }
    // A map without tiles per sector does not divide by zero.
    EXPECT_EQ(SplitMapEditorPlace(31, 2, 0).sectorX, 2);

    // The factories' own names, before the frame renames.
    CStarGraphic* star = Keep(CreateStarGraphic(scene.scene, 3, 2, 0, 0, 0.1f, 80, MapEditorStarTexture(0),
                                                MapEditorStarHalo(0), 0.3f, 0.4f, 0.5f, 0.01f, gfx::Color(1, 1, 1, 1)));
    EXPECT_STREQ(star->GetName(), "Star_3.2.0.0");
    // The type is the last argument but comes first in the name, ahead of the sector and tile.
    CResourceGraphic* resource = Keep(CreateMapEditorResourceGraphic(scene.scene, 1, 2, 3, 4, 2));
    EXPECT_STREQ(resource->GetName(), "Resource_2_1.2.3.4");
    CAscensionCrystalGraphic* crystal = Keep(CreateAscensionCrystalGraphic(scene.scene, 5, 6, 7, 8, 0));
    EXPECT_STREQ(crystal->GetName(), "AscensionCrystal0_5.6.7.8");
    // Only tile 7, 8 enters the position; sector 5, 6 appears in the name alone.
    EXPECT_EQ(EditorNodePlace(crystal), gfx::Vec3(750, 0, 850));
    CMapEditorAsteroidFieldGraphic* field =
        Keep(CreateMapEditorAsteroidFieldGraphic(scene.scene, 9, 8, 7, 6, 7, 6, 3, 1));
    EXPECT_STREQ(field->GetName(), "AsteroidField_9.8.7.6");
    EXPECT_EQ(EditorNodePlace(field), gfx::Vec3(750, 0, 650));
}

// The light runs from the star's tile to the lit object's own tile and is normalised. From tile 7,
// 7 to tile 4, 7 the difference is three tiles along negative x, which becomes -1, 0, 0.
TEST_F(MapEditorGraphicsTest, APlanetIsLitFromItsStarsTileAndPreviewsAndStarlessFieldsHaveNoLight) {
    EditorSystem system(22, 7, 19, 7);
    // The same planet as in the document above, spelled out by hand: sector 1, 0, tile 4, 7, star
    // on tile 7, 7. Both ways of building it must give the same light.
    CPlanetoidGraphic* planet = Keep(
        CreatePlanetoidGraphicFromFile(scene.scene, 1, 0, 4, 7, 0.1f, 60, MapEditorPlanetSurface(3), 7, 7, 0, 3, 0, 0));
    EXPECT_STREQ(planet->GetName(), "Planetoid_1.0.4.7_HS[7.7]");
    rendratest::ExpectVecNear(EditorNodeLight(planet), {-1, 0, 0}, 1e-6f);
    CPlanetoidGraphic* fromDocument = Keep(CreatePlanetNode(scene.scene, system.planet));
    rendratest::ExpectVecNear(EditorNodeLight(fromDocument), {-1, 0, 0}, 1e-6f);
    EXPECT_EQ(EditorNodePlace(fromDocument), gfx::Vec3(450, 0, 750));
    gfx::Color white;
    fromDocument->GetLightColor(&white);
    EXPECT_EQ(white, gfx::Color(1, 1, 1, 1));

    // The planet tool's preview: the planet on its star's tile.
    CPlanetoidGraphic* preview =
        Keep(CreatePlanetoidGraphicFromFile(scene.scene, 0, 0, 0, 0, 0.1f, 60, "C00.png", 0, 0, 0, 0, 0, 0));
    // Star and planet share a tile, so the difference has no length. The result has to be a plain
    // zero vector; dividing by that length would give values that are not numbers.
    EXPECT_EQ(EditorNodeLight(preview), gfx::Vec3(0, 0, 0));
    // A field without a star takes its own tile as its star's.
    CXRAsteroidField lonely;
    lonely.SetPosition(40, 40);
    lonely.SetNumAsteroids(3);
    lonely.SetRandomSeed(5);
    CMapEditorAsteroidFieldGraphic* field = Keep(CreateAsteroidFieldNode(scene.scene, lonely));
    EXPECT_EQ(EditorNodeLight(field), gfx::Vec3(0, 0, 0));
    // The field passes its light on to its asteroids, so the zero direction must show on each of
    // them as well as on the field.
    for (CAsteroidGraphic* asteroid : field->GetAsteroids()) {
        EXPECT_EQ(EditorNodeLight(asteroid), gfx::Vec3(0, 0, 0));
    }
}

// Rows 0 to 26 are valid for planets. The number in a file name is not the row: row 14 holds
// class_14.png, but row 26 holds class_27.png, so a name can't be worked out from the quality.
TEST_F(MapEditorGraphicsTest, TheTextureTablesReadRowZeroOutsideTheirRangeAndSayso) {
    EXPECT_STREQ(MapEditorStarTexture(0), "RedDwarf.png");
    EXPECT_STREQ(MapEditorStarHalo(6), "CrimsonGiant_Halo.png");
    EXPECT_STREQ(MapEditorPlanetSurface(0), "C02.png");
    EXPECT_STREQ(MapEditorPlanetSurface(14), "class_14.png");
    EXPECT_STREQ(MapEditorPlanetSurface(20), "Azure.png");
    EXPECT_STREQ(MapEditorPlanetSurface(26), "class_27.png");
    // Opened after the valid reads, so the text searched below comes from the two bad ones. Each
    // message must carry the value asked for, not the row that was used instead.
    rendratest::DebugCapture log;
    EXPECT_STREQ(MapEditorPlanetSurface(27), "C02.png");
    EXPECT_STREQ(MapEditorStarTexture(-1), "RedDwarf.png");
    EXPECT_NE(log.Text().find("planet quality 27"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("star type -1"), std::string::npos) << log.Text();
}

TEST_F(MapEditorGraphicsTest, AResourceTypeOutsideTheTableShowsTheInvalidRowAndIsLogged) {
    // One value below the table, the rest above it.
    for (int32_t type : {-1, 6, 1000}) {
        // A new capture for each type, so a message from the round before can't satisfy this one.
        rendratest::DebugCapture log;
        CResourceGraphic* resource = Keep(CreateMapEditorResourceGraphic(scene.scene, 0, 0, 0, 0, type));
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->GetResourceType(), 0) << type;
        // The name is built from the corrected type, so a bad type can't be read back from the
        // node; only the log still has it.
        EXPECT_STREQ(resource->GetName(), "Resource_0_0.0.0.0");
        EXPECT_NE(log.Text().find("resource type " + std::to_string(type)), std::string::npos) << log.Text();
    }
    // A type inside the table is kept, which shows that row 0 is a fallback and not the answer to
    // everything.
    CResourceGraphic* military = Keep(CreateMapEditorResourceGraphic(scene.scene, 0, 0, 0, 0, 2));
    EXPECT_EQ(military->GetResourceType(), 2);
}

TEST_F(MapEditorGraphicsTest, AMoonCirclesItsPlanetAndARingIsAStripOf130Vertices) {
    EditorSystem moonSystem(22, 7, 19, 7);
    moonSystem.AddSatellite(CXRSatellite::kMoon, 10, 150, 0.25f);
    // The moon is a child of the planet, so a turning planet would carry it round and spoil the
    // position worked out below.
    moonSystem.planet.SetRotationSpeed(0);
    CPlanetoidGraphic* planet = Keep(CreatePlanetNode(scene.scene, moonSystem.planet));
    ASSERT_EQ(planet->GetChildCount(), 2) << "the halo and the moon";
    void* answer = nullptr;
    COrbitingGraphic* moon = nullptr;
    for (int i = 0; i < planet->GetChildCount(); ++i) {
        // A successful query adds a reference, which is given back at once. The pointer kept in
        // moon is therefore borrowed and valid only while the planet holds its child.
        if (planet->GetChild(i)->QueryInterface(IID_IOrbitingGraphic, &answer)) {
            moon = dynamic_cast<COrbitingGraphic*>(planet->GetChild(i));
            static_cast<ICoreUnknown*>(answer)->Release();
        }
    }
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->GetOrbitRadius(), 150);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(std::string(moon->GetName()).rfind("Orbiter_", 0), 0u);
    // The moon takes the planet's light.
    rendratest::ExpectVecNear(EditorNodeLight(moon), {-1, 0, 0}, 1e-6f);
    // The angle is 0.25 * 2 = 0.5 radians, so the moon stands about 131.6 along x and 71.9 along z
    // from the planet, near 581.6, 0, 821.9 in the scene.
    const float t = 2.0f, s = 0.25f, r = 150;
    // Only the moon is advanced. Its orbit is local, and the planet's 450, 750 comes in through
    // the world transform.
    moon->FrameMove(t);
    gfx::Matrix world;
    moon->GetWorldTransform(&world);
    rendratest::ExpectVecNear({world(3, 0), world(3, 1), world(3, 2)},
                              {450 + r * std::cos(s * t), 0, 750 + r * std::sin(s * t)}, 1e-2f);

    EditorSystem ringSystem(22, 7, 19, 7);
    ringSystem.AddSatellite(CXRSatellite::kRing, 40, 80, 0.1f);
    CPlanetoidGraphic* ringed = Keep(CreatePlanetNode(scene.scene, ringSystem.planet));
    CRingGraphic* ring = nullptr;
    for (int i = 0; i < ringed->GetChildCount(); ++i) {
        // Keeps the first ring found and skips the cast for the children after it.
        ring = ring != nullptr ? ring : dynamic_cast<CRingGraphic*>(ringed->GetChild(i));
    }
    ASSERT_NE(ring, nullptr);
    // A strip of n vertices draws n - 2 triangles, so 130 vertices give 128: 65 pairs of vertices
    // with 64 four-sided pieces between them.
    EXPECT_EQ(ring->GetPolyCount(), 128);
    ASSERT_NE(ring->GetAnnulus().GetVertexBuffer(), nullptr);
    // The length is in bytes, at 32 a vertex: 4,160 in all.
    EXPECT_EQ(ring->GetAnnulus().GetVertexBuffer()->Length(), 130u * 32);
    EXPECT_EQ(ring->GetTextureName(), "R00.png");

    // Another satellite kind gets no node.
    EditorSystem other(22, 7, 19, 7);
    // Kind 7 is neither moon nor ring. The planet is still built, with nothing added for the
    // satellite.
    other.AddSatellite(7, 10, 100, 0.1f);
    CPlanetoidGraphic* plain = Keep(CreatePlanetNode(scene.scene, other.planet));
    EXPECT_EQ(plain->GetChildCount(), 1) << "the halo only";
}

// Quality 0 has no clouds, 1 to 4 take cloud numbers from 1 to 5, and from 5 up they come from 5
// to 10. Number 5 belongs to both bands. The qualities tested sit at the edges of the bands, where
// a shifted limit would show.
TEST_F(MapEditorGraphicsTest, CloudLayersFollowThePlanetsQuality) {
    struct Case {
        int32_t quality;
        int lowest, highest;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 5}, Case{4, 1, 5}, Case{5, 5, 10}, Case{26, 5, 10}}) {
        // One planet shows a single pair of clouds, so several are made for each quality to give a
        // number out of range, or two equal layers, a chance to turn up.
        for (int repeat = 0; repeat < 8; ++repeat) {
            EditorSystem system(22, 7, 19, 7);
            system.planet.SetQuality(c.quality);
            CPlanetoidGraphic* planet = Keep(CreatePlanetNode(scene.scene, system.planet));
            EXPECT_EQ(planet->GetTextureName(), MapEditorPlanetSurface(c.quality));
            // A highest number of 0 marks the quality without clouds. Skipping the rest matters:
            // taking a substring from position 6 of an empty name would throw.
            if (c.highest == 0) {
                EXPECT_TRUE(planet->GetCloudName(0).empty());
                EXPECT_TRUE(planet->GetCloudName(1).empty());
                continue;
            }
            // Drops the six characters before the number. The conversion stops at the first
            // character that isn't a digit, so an extension behind it does no harm.
            const int first = std::stoi(planet->GetCloudName(0).substr(6));
            const int second = std::stoi(planet->GetCloudName(1).substr(6));
            EXPECT_NE(first, second);
            for (int n : {first, second}) {
                EXPECT_GE(n, c.lowest) << c.quality;
                EXPECT_LE(n, c.highest) << c.quality;
            }
        }
    }
}

// The pulse climbs by 0.25 a second from 0.4: after 6 seconds it is 0.4 + 1.5 = 1.9. One more
// second would make 2.15, so it is held at 2.0 and turns, and the next second brings it down to
// 1.75.
TEST_F(MapEditorGraphicsTest, AResourcesAndACrystalsPulseTurnsAtTheTop) {
    CResourceGraphic* resource = Keep(CreateMapEditorResourceGraphic(scene.scene, 0, 0, 0, 0, 1));
    CAscensionCrystalGraphic* crystal = Keep(CreateAscensionCrystalGraphic(scene.scene, 0, 0, 0, 0, 0));
    // A step of zero length must leave the starting value as it is.
    resource->FrameMove(0);
    crystal->FrameMove(0);
    EXPECT_FLOAT_EQ(resource->GetPulse(), 0.4f);
    resource->FrameMove(6.0f);
    crystal->FrameMove(6.0f);
    EXPECT_NEAR(resource->GetPulse(), 1.9f, 1e-5f);
    EXPECT_NEAR(crystal->GetPulse(), 1.9f, 1e-5f);
    resource->FrameMove(1.0f);
    crystal->FrameMove(1.0f);
    // The 0.15 beyond the top is dropped, not reflected; a reflected pulse would read 1.85 here.
    EXPECT_FLOAT_EQ(resource->GetPulse(), 2.0f);
    EXPECT_FLOAT_EQ(crystal->GetPulse(), 2.0f);
    resource->FrameMove(1.0f);
    EXPECT_NEAR(resource->GetPulse(), 1.75f, 1e-5f);
}

TEST_F(MapEditorGraphicsTest, AFieldFollowsFromItsCountAndSeedAloneCloudsIncluded) {
    CMapEditorAsteroidFieldGraphic* a = Field(9, 77);
    // Draws of other users between the two fields change nothing.
    RuntimeRandom unrelated(5);
    unrelated.Next();
    CMapEditorAsteroidFieldGraphic* b = Field(9, 77);
    // Has to be an assertion that stops the test, because the loops below index both fields by the
    // child count of the first.
    ASSERT_EQ(a->GetChildCount(), b->GetChildCount());
    const std::vector<gfx::Matrix> pa = ChildPlaces(a), pb = ChildPlaces(b);
    for (size_t i = 0; i < pa.size(); ++i) {
        // The tolerance is zero: the same seed must give the same matrices to the last bit, not
        // merely similar ones.
        EXPECT_TRUE(rendratest::MatrixNear(pa[i], pb[i], 0)) << i;
    }
    CBoundBox boxA, boxB;
    // Children 0 to 8 are the nine asteroids and the clouds follow, so the clouds start at the
    // field's count. Their bounds are compared as well, because equal places would not reveal a
    // different size.
    for (int i = 9; i < a->GetChildCount(); ++i) {
        a->GetChild(i)->GetBounds(&boxA);
        b->GetChild(i)->GetBounds(&boxB);
        EXPECT_EQ(boxA.Hi(), boxB.Hi()) << "cloud " << i;
    }
    EXPECT_GE(a->GetChildCount() - 9, 8);
    EXPECT_LE(a->GetChildCount() - 9, 16);
    CMapEditorAsteroidFieldGraphic* other = Field(9, 78);
    // Compares child 1, the first satellite. Child 0 is the central asteroid, which is no good
    // witness for a changed seed.
    EXPECT_FALSE(rendratest::MatrixNear(ChildPlaces(other)[1], pa[1], 1e-3f));
}

// The numbers for the asteroids are drawn ahead of the cloud count even when there are no
// asteroids. Leaving them out for an empty field would shift the sequence and give existing seeds
// other clouds.
TEST_F(MapEditorGraphicsTest, CountZeroStillDrawsTheFifteenPresetNumbersAndEveryCloudShowsTheFirstPicture) {
    for (int seed : {1, 2, 3, 99, 12345}) {
        // Without this the lookups of the earlier seeds would be counted again.
        resources.manager->lookups.clear();
        CMapEditorAsteroidFieldGraphic* field = Field(0, seed);
        EXPECT_TRUE(field->GetAsteroids().empty());
        // A second generator with the field's seed repeats its sequence, which lets the test work
        // out the cloud count independently.
        RuntimeRandom replay(static_cast<uint32_t>(seed));
        for (int i = 0; i < 15; ++i) {
            replay.Next();
        }
        // The sixteenth draw decides the number of clouds. With no asteroids the clouds are the
        // field's only children, so the child count must equal it.
        const int clouds = static_cast<int>(RandomRange(replay, 8, 16));
        EXPECT_EQ(field->GetChildCount(), clouds) << seed;
        EXPECT_EQ(CloudLookups(), clouds);
        for (const std::string& lookup : resources.manager->lookups) {
            // The record may hold other textures too, so only the dust clouds are checked.
            if (lookup.find("DustCloud") != std::string::npos) {
                EXPECT_NE(lookup.find("AsteroidDustCloud_0.png"), std::string::npos) << lookup;
            }
        }
    }
}

// Twelve seeds with 15 asteroids each, since the limits must hold for every layout and not just
// for a lucky one.
TEST_F(MapEditorGraphicsTest, TheClearanceRadiusNeverPassesFiftyAndSatellitesSwayAtAnyDistance) {
    for (int seed = 1; seed <= 12; ++seed) {
        CMapEditorAsteroidFieldGraphic* field = Field(15, seed);
        EXPECT_LE(field->GetRadius(), 50.0f) << seed;
        EXPECT_GT(field->GetRadius(), 15.0f) << seed;
        ASSERT_EQ(field->GetAsteroids().size(), 15u);
        // Asteroid 0 is the centre; the satellites start at index 1, where the loop below begins.
        EXPECT_FALSE(field->GetAsteroids()[0]->Bobs()) << "the central asteroid never sways";
        for (size_t i = 1; i < field->GetAsteroids().size(); ++i) {
            CAsteroidGraphic* satellite = field->GetAsteroids()[i];
            EXPECT_TRUE(satellite->Bobs() && satellite->BobsAtAnyDistance());
            // Drawn within 65 of the centre along x and z (pushed ones wrapped back), then turned
            // about the field's origin.
            gfx::Matrix local;
            satellite->GetLocalTransform(&local);
            // Turning about the origin changes the coordinates but not the distance, so the
            // distance is what can be checked.
            const float distance =
                std::sqrt(local(3, 0) * local(3, 0) + local(3, 1) * local(3, 1) + local(3, 2) * local(3, 2));
            // The farthest corner before the turn is 65 along x and z and 25 along y: the root of
            // 9,075, about 95.3. The small addition allows for rounding.
            EXPECT_LE(distance, std::sqrt(65.0f * 65.0f * 2 + 25.0f * 25.0f) + 1e-3f);
        }
    }
    // Far from the camera the editor's satellite still advances its sway clock.
    scene->GetCamera()->SetEyeAndDirection({0, 100000, 0}, {0, -1, 0});
    // Two asteroids are the fewest that include a satellite.
    CMapEditorAsteroidFieldGraphic* field = Field(2, 4);
    CAsteroidGraphic* satellite = field->GetAsteroids()[1];
    const float before = satellite->GetClock();
    satellite->FrameMove(0.5f);
    EXPECT_FLOAT_EQ(satellite->GetClock(), before + 0.5f);
}

// Count and seed stay the same, so the second build makes as many clouds as the first. A larger
// child count could only come from old children left in place.
TEST_F(MapEditorGraphicsTest, BuildingAFieldAgainReplacesItsCloudsRatherThanAddingMore) {
    CMapEditorAsteroidFieldGraphic* field = Field(4, 9);
    const int children = field->GetChildCount();
    gfx::Vec3 light(0, -1, 0);
    field->Build(4, 9, light);
    EXPECT_EQ(field->GetChildCount(), children);
}

TEST_F(MapEditorGraphicsTest, LitNodesStartLitFromAboveAndTheEditorsAmbientReachesEveryOne) {
    CPlanetoidGraphic* early = Keep(new CPlanetoidGraphic());
    // This is the reference TearDown gives back; Keep adds none and new starts at zero.
    early->AddRef();
    EXPECT_EQ(EditorNodeLight(early), gfx::Vec3(0, -1, 0));
    gfx::Color colour;
    early->GetLightColor(&colour);
    EXPECT_EQ(colour, gfx::Color(1, 1, 1, 1));
    const gfx::Color own(0.1f, 0.2f, 0.3f, 1);
    early->SetAmbientColor(&own);
    gfx::Color ambient;
    EXPECT_EQ(*early->GetAmbientColor(&ambient), own);
    // The address is kept to show that the shared ambient replaces what the node hands out:
    // afterwards the reference points elsewhere, not at the node's own colour with new values.
    const float* ownAddress = early->GetAmbientColorRef();
    SetMapEditorAmbient();
    EXPECT_EQ(*early->GetAmbientColor(&ambient), gfx::Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_NE(early->GetAmbientColorRef(), ownAddress);
    // While the shared ambient is set it wins over a node's own colour, even one set afterwards.
    early->SetAmbientColor(&own);
    EXPECT_EQ(*early->GetAmbientColor(&ambient), gfx::Color(0.25f, 0.25f, 0.25f, 1));
    // The editor's field starts lit along (1, -1, -1).
    auto* field = Keep(new CMapEditorAsteroidFieldGraphic());
    field->AddRef();
    // The components of 1, -1, -1 at unit length, about 0.577 each.
    const float k = 1.0f / std::sqrt(3.0f);
    rendratest::ExpectVecNear(EditorNodeLight(field), {k, -k, -k}, 1e-6f);
    // Given with length 2 on purpose: the node has to store it at length 1.
    const gfx::Vec3 along(2, 0, 0);
    field->SetLightDirection(&along);
    EXPECT_EQ(EditorNodeLight(field), gfx::Vec3(1, 0, 0));
    // The direction is handed out as four floats, and the fourth must be zero for a direction.
    EXPECT_EQ(field->GetLightDirectionRef()[3], 0.0f);
}

TEST_F(MapEditorGraphicsTest, ANodeMovedToAnotherParentKeepsItsCountAndAReleasedParentFreesItsChildren) {
    // These nodes are not passed to Keep. The test counts references by hand, and a further
    // Release in TearDown would touch freed nodes.
    auto* first = new CSceneNode();
    auto* second = new CSceneNode();
    auto* moved = new CSceneNode();
    first->AddRef();
    second->AddRef();
    moved->AddRef();
    first->AddChild(moved);
    // AddRef returns the new count, so it doubles as a probe: the test's reference, the parent's
    // and the probe itself make 3. The Release that follows takes the probe back.
    EXPECT_EQ(moved->AddRef(), 3);
    moved->Release();
    // Adding to a new parent also takes the node out of the old one; no removal is needed first.
    second->AddChild(moved);
    EXPECT_EQ(first->GetChildCount(), 0);
    EXPECT_EQ(moved->GetParent(), second);
    EXPECT_EQ(moved->AddRef(), 3) << "one reference of the caller, one of the new parent";
    moved->Release();
    auto* grandchild = new CSceneNode();
    grandchild->AddRef();
    moved->AddChild(grandchild);
    // From here only moved holds the grandchild, so it is freed as soon as moved lets go of it.
    grandchild->Release();
    // The last reference of the parent detaches every child; one held elsewhere survives alone.
    EXPECT_EQ(second->Release(), 0);
    EXPECT_EQ(moved->GetParent(), nullptr);
    // The detaching goes down the whole branch: moved survives through the test's reference, yet
    // it has lost its own child too.
    EXPECT_EQ(moved->GetChildCount(), 0);
    EXPECT_EQ(moved->Release(), 0);
    EXPECT_EQ(first->Release(), 0);
}

} // namespace
