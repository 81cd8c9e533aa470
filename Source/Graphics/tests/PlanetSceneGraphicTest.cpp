// The planet made for a screen's own scene: its picture, colour, place and light, and its moon.
#include "GraphicsTestSupport.h"

#include "Galaxy/Planet.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetSceneGraphic.h"
#include "Graphics/PlanetoidGraphic.h"

#include <gtest/gtest.h>

namespace {

// Checks the factory that turns a classPlanet into a scene node for a screen's own scene.
// PlanetSceneTextureName picks the sphere's picture from the planet's own file or its quality, and
// CreatePlanetSceneGraphic builds the node, with a PlanetSceneLook giving light direction, radius
// and whether a moon and ring are added. Nodes come back with a reference that the caller must
// release. The fixture registers just the pictures the cases ask for.
class PlanetSceneGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
        for (const char* file : {"Class_0.png", "Class_3.png", "Class_19.png", "Class_36.png", "Own.png",
                                 "Light_Noise.png", "PlanetHalo.png", "Moon_1.png"}) {
            resources.AddSolidTexture(device.Get(), file, 0xFF4080C0u);
        }
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
};

// An own name that leaves the game folders gives no name at all. It does not fall back to the
// quality's picture, even though Class_3.png is registered and would be found.
TEST_F(PlanetSceneGraphicTest, TheSpherePictureIsThePlanetsOwnOnlyInsideTheGameFolders) {
    struct Case {
        const char* own;
        int32_t quality;
        const char* expected;
    } cases[] = {{"", 3, "Class_3.png"},
                 {"", 0, "Class_0.png"},
                 // The last picture is the highest quality's, and past it the last shows.
                 {"", kPlanetClassPictures - 1, "Class_36.png"},
                 {"", 52, "Class_36.png"},
                 {"Own.png", 3, "Own.png"},
                 {"Gfx\\Planets\\Own.png", 3, "Gfx\\Planets\\Own.png"},
                 {"..\\Own.png", 3, ""},
                 {"/etc/Own.png", 3, ""}};
    for (const Case& c : cases) {
        classPlanet planet;
        planet.SetQuality(c.quality);
        planet.SetTextureFile(c.own);
        EXPECT_EQ(PlanetSceneTextureName(planet), c.expected) << c.own;
        // The name and the node must agree: a node is made exactly when the expected name is not
        // empty.
        ISceneNode* made = CreatePlanetSceneGraphic(scene.scene, planet);
        // No picture, no planet: never a sphere of some other picture.
        EXPECT_EQ(made != nullptr, c.expected[0] != '\0') << c.own;
        if (made != nullptr) {
            made->Release();
        }
    }
}

TEST_F(PlanetSceneGraphicTest, ThePlanetStandsAtTheOriginLitFromTheLooksDirectionInItsColour) {
    struct Case {
        int32_t quality;
        gfx::Color colour;
    } cases[] = {{3, {1.0f, 1.0f, 1.0f, 1.0f}}, {19, {1.0f, 0.75f, 0.75f, 1.0f}}};
    for (const Case& c : cases) {
        classPlanet planet;
        planet.SetQuality(c.quality);
        PlanetSceneLook look;
        // Twice unit length on purpose: the sphere must report the normalised direction, (0, 0,
        // -1).
        look.lightDirection = {0.0f, 0.0f, -2.0f};
        ISceneNode* made = CreatePlanetSceneGraphic(scene.scene, planet, look);
        ASSERT_NE(made, nullptr);
        // The factory returns the general node interface, so the cast also proves that the node is
        // the planet sphere itself and not a parent around it.
        auto* sphere = dynamic_cast<CPlanetoidGraphic*>(made);
        ASSERT_NE(sphere, nullptr);
        // Not at the map tile the factory stood it on.
        gfx::Matrix local;
        made->GetLocalTransform(&local);
        EXPECT_TRUE(gfx::MatrixIsIdentity(&local));
        gfx::Vec3 light;
        sphere->GetLightDirection(&light);
        rendratest::ExpectVecNear(light, {0.0f, 0.0f, -1.0f}, 1e-5f);
        gfx::Color colour;
        sphere->GetColor(0, &colour);
        // Green and blue are what tell the two qualities apart, 1 against 0.75; red is 1 in both.
        EXPECT_FLOAT_EQ(colour.g, c.colour.g) << c.quality;
        EXPECT_FLOAT_EQ(colour.b, c.colour.b) << c.quality;
        EXPECT_FLOAT_EQ(sphere->GetSize(), look.radius);
        made->Release();
    }
}

TEST_F(PlanetSceneGraphicTest, AMoonOrbitsThePlanetUnlessTheLookLeavesItOut) {
    classPlanet planet;
    planet.SetQuality(3);
    planet.SetMoon(1, 1);
    planet.SetMoonTextureFile("Moon_1.png");
    // Counts by type, because the planet node may have children that are not moons.
    const auto moons = [](ISceneNode* node) {
        int count = 0;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            count += dynamic_cast<COrbitingGraphic*>(node->GetChild(i)) != nullptr ? 1 : 0;
        }
        return count;
    };
    ISceneNode* with = CreatePlanetSceneGraphic(scene.scene, planet);
    ASSERT_NE(with, nullptr);
    EXPECT_EQ(moons(with), 1);
    with->Release();
    // The same planet, moon included, is used again, so only the flag in the look can account for
    // the missing moon.
    PlanetSceneLook bare;
    bare.moonAndRing = false;
    ISceneNode* without = CreatePlanetSceneGraphic(scene.scene, planet, bare);
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(moons(without), 0);
    without->Release();
}

TEST_F(PlanetSceneGraphicTest, NoSceneNoPlanet) {
    classPlanet planet;
    // Quality 3 has a registered picture, so the null scene is the only reason left for getting no
    // node.
    planet.SetQuality(3);
    EXPECT_EQ(CreatePlanetSceneGraphic(nullptr, planet), nullptr);
}

} // namespace
