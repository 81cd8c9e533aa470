// The planet sphere graphic: its values, clouds, picture paths, passes, mirror and halo.
#include "GraphicsTestSupport.h"

#include "Graphics/PlanetoidGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace {

// A planet effect of three passes: surface, city lights and clouds.
constexpr const char* kTestPlanetEffect = R"(
float4x4 ViewProjection : VIEWPROJECTION;
float4x4 World : WORLD;
float size = 1.0;
float fTransparency = 0.0;
texture2D diffuseTexture;
texture2D CloudTexture;
glsl PlanetVertex {
    out vec2 vUv;
    void main() { gl_Position = ViewProjection * (World * vec4(aPosition.xyz * size, 1.0)); vUv = aTexCoord0.xy; }
}
glsl SurfaceFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(diffuseTexture, vUv).rgb, 1.0 - fTransparency); }
}
glsl CloudFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = texture(CloudTexture, vUv) * 0.3; }
}
technique Planet {
    pass Surface { vertex = PlanetVertex; fragment = SurfaceFragment; }
    pass CityLights { vertex = PlanetVertex; fragment = CloudFragment; AlphaBlendEnable = true; }
    pass Clouds { vertex = PlanetVertex; fragment = CloudFragment; AlphaBlendEnable = true; ZWriteEnable = false; }
}
)";

// Fixture for tests that make at most one planet at a time on the null device. TearDown gives up
// the fixture's reference before the members are destroyed, and those go in reverse order, so the
// scene and the resources are gone before the device they were built on.
class PlanetoidGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resources are registered by file name before a planet exists, since Init and a
        // device restore find them through the manager.
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
        for (const char* file : {"C01.png", "Light_Noise.png", "PlanetHalo.png"}) {
            resources.AddSolidTexture(device.Get(), file, 0xFF4080C0u);
        }
        // Clouds1.png to Clouds10.png cover both ranges the quality test accepts, 1 to 5 and 5 to
        // 10.
        for (int i = 1; i <= 10; ++i) {
            resources.AddSolidTexture(device.Get(), ("Clouds" + std::to_string(i) + ".png").c_str(), 0x80FFFFFFu);
        }
    }
    // A test that releases its planet early must also null the pointer, or it would be released
    // twice here. The switches are static and would otherwise carry over into the next test.
    void TearDown() override {
        if (planet != nullptr) {
            planet->Release();
        }
        CPlanetoidGraphic::Switches() = PlanetSwitches{};
    }

    // Goes before MakePlanet in the tests that want the effect path. Without it HasTechnique stays
    // false and the planet is drawn by the fixed path.
    void AddEffect() {
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), kTestPlanetEffect, "planet.fx", effect.Out(), &errors),
                  gfx::kOk)
            << errors;
        resources.manager->effects["planet.fx"] = effect;
    }

    // Returns a borrowed pointer; the one reference belongs to the fixture. The old pointer is
    // overwritten without a release, so a second planet in the same test needs Release and null
    // first. Quality is set before Init.
    CPlanetoidGraphic* MakePlanet(int quality = 3, const char* file = "C01.png") {
        planet = new CPlanetoidGraphic();
        planet->AddRef();
        planet->SetUpWithFile(0.1f, 80, file, {1, 0, 0}, {1, 1, 1, 1});
        planet->SetPopulation(0.5f);
        planet->SetQuality(quality);
        EXPECT_EQ(planet->Init(scene.scene), gfx::kOk);
        return planet;
    }

    size_t DrawsOfOneRender() {
        device->BeginScene();
        // Cleared just before the three render steps, so the count holds this one render and
        // nothing from Init or an earlier call.
        device->ClearCalls();
        planet->PreRender(scene.scene);
        planet->Render(scene.scene);
        planet->PostRender(scene.scene);
        device->EndScene();
        return device->CountCalls(gfx::CallKind::DrawIndexedPrimitive);
    }

    int Halos() {
        int halos = 0;
        for (int i = 0; i < planet->GetChildCount(); ++i) {
            // Children are told apart by name, so children of other names do not disturb the
            // count.
            halos += std::string(planet->GetChild(i)->GetName()) == "PlanetHalo" ? 1 : 0;
        }
        return halos;
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    CPlanetoidGraphic* planet = nullptr;
};

TEST_F(PlanetoidGraphicTest, PopulationIsCappedAtThreeQuarters) {
    CPlanetoidGraphic p;
    struct Case {
        // Only the upper end is limited: 0.9 is stored as 0.75, while -0.2 passes through
        // unchanged and 0.75 itself is kept.
        float given, stored;
    } cases[] = {{0.9f, 0.75f}, {0.5f, 0.5f}, {-0.2f, -0.2f}, {0.75f, 0.75f}};
    for (const Case& c : cases) {
        p.SetPopulation(c.given);
        EXPECT_FLOAT_EQ(p.GetPopulation(), c.stored);
    }
}

TEST_F(PlanetoidGraphicTest, QualityPicksThePlainMaterialAndTwoDifferentCloudLayers) {
    MakePlanet(0);
    EXPECT_EQ(planet->GetPlainMaterial().diffuse, gfx::Color(0.25f, 0.25f, 0.25f, 1));
    // At quality 0 neither cloud layer gets a picture, so both names stay empty.
    EXPECT_TRUE(planet->GetCloudName(0).empty());
    EXPECT_TRUE(planet->GetCloudName(1).empty());
    // The planet is already initialised here: a later change of quality must reach the plain
    // material without another Init.
    planet->SetQuality(15);
    EXPECT_EQ(planet->GetPlainMaterial().ambient, gfx::Color(0, 0, 1, 1));
    EXPECT_EQ(planet->GetPlainMaterial().diffuse, gfx::Color(0.2f, 0.2f, 0.95f, 1));
    planet->Release();
    planet = nullptr;

    // Quality 3 stands for the range below 5 with clouds 1 to 5, quality 7 for the one above with
    // clouds 5 to 10; cloud 5 belongs to both.
    for (int quality : {3, 7}) {
        for (uint32_t seed = 1; seed < 40; ++seed) {
            // Seeding the shared generator before each planet makes a failing seed repeatable. The
            // 39 seeds give equal layers many chances to show up.
            GraphicsRandom().Seed(seed);
            MakePlanet(quality);
            // Skips the six letters of "Clouds"; stoi then stops at the dot, so "Clouds10.png"
            // gives 10.
            int first = std::stoi(planet->GetCloudName(0).substr(6));
            int second = std::stoi(planet->GetCloudName(1).substr(6));
            EXPECT_NE(first, second);
            int low = quality < 5 ? 1 : 5, high = quality < 5 ? 5 : 10;
            EXPECT_TRUE(first >= low && first <= high && second >= low && second <= high) << first << "," << second;
            planet->Release();
            planet = nullptr;
        }
    }
}

TEST_F(PlanetoidGraphicTest, UnsetSizeAndSpeedAreDrawnInRange) {
    // Built by hand because MakePlanet would set the size and speed. With neither given, Init has
    // to choose them: a size from 70 to 100 and a speed from 0 to 0.24.
    planet = new CPlanetoidGraphic();
    planet->AddRef();
    ASSERT_EQ(planet->Init(scene.scene), gfx::kOk);
    EXPECT_GE(planet->GetSize(), 70.0f);
    EXPECT_LE(planet->GetSize(), 100.0f);
    EXPECT_GE(planet->GetRotationSpeed(), 0.0f);
    EXPECT_LE(planet->GetRotationSpeed(), 0.24f);
}

TEST_F(PlanetoidGraphicTest, PicturePathsStayInsideTheGameFolders) {
    struct Case {
        const char* file;
        const char* folder;
        const char* name;
    } cases[] = {{"C01.png", "./gfx/planets/", "C01.png"},
                 {"Gfx\\Planets\\C02.png", "Gfx/Planets/", "C02.png"},
                 {"D:\\Games\\C03.png", "", ""},
                 {"..\\C04.png", "", ""}};
    for (const Case& c : cases) {
        MakePlanet(3, c.file);
        EXPECT_EQ(planet->GetTextureFolder(), c.folder) << c.file;
        EXPECT_EQ(planet->GetTextureName(), c.name) << c.file;
        planet->Release();
        planet = nullptr;
    }
    MakePlanet(3, "C01.png");
    EXPECT_EQ(planet->GetSurfaceTexture(), resources.manager->Find("C01.png"));
}

TEST_F(PlanetoidGraphicTest, ThreePassesOpaqueOnlyTheSurfaceTransparentAndNoCityLightsAtOnce) {
    AddEffect();
    MakePlanet(3);
    ASSERT_TRUE(planet->HasTechnique());
    // One draw for each pass: surface, city lights and clouds.
    EXPECT_EQ(DrawsOfOneRender(), 3u);
    // No new Init follows, so the switch has to be read at each render: 3 passes less the city
    // lights leave 2.
    CPlanetoidGraphic::Switches().forceNoCityLights = true; // switched while the game runs
    EXPECT_EQ(DrawsOfOneRender(), 2u);
    CPlanetoidGraphic::Switches().forceNoCityLights = false;
    // A transparent planet draws its surface pass alone, even with the city lights allowed again.
    planet->SetTransparent(true);
    EXPECT_EQ(DrawsOfOneRender(), 1u);
}

TEST_F(PlanetoidGraphicTest, BothMirrorsScaleTheEffectsWorldByMinusOneMinusOne) {
    AddEffect();
    MakePlanet(3);
    planet->SetMirror(1, 1);
    // The world matrix is recorded while rendering, so one render has to come before it is read.
    // The planet's size of 80 is not part of the expected matrix; the effect has its own size
    // parameter for that.
    DrawsOfOneRender();
    gfx::Matrix expected;
    gfx::MatrixScaling(&expected, -1, -1, 1);
    EXPECT_TRUE(rendratest::MatrixNear(planet->GetLastEffectWorld(), expected));
}

TEST_F(PlanetoidGraphicTest, ADeviceResetLeavesExactlyOneHaloAndTheFixedPathDraws) {
    MakePlanet(3);
    EXPECT_FALSE(planet->HasTechnique());
    EXPECT_EQ(Halos(), 1);
    // The planet must hang in the scene for the scene's invalidate and restore to reach it.
    scene->AddNode(planet);
    scene->InvalidateDeviceObjects();
    EXPECT_EQ(planet->GetSphere(), nullptr);
    scene->RestoreDeviceObjects();
    // A halo added on restore without dropping the old one would make 2 here, and one lost in the
    // reset 0.
    EXPECT_EQ(Halos(), 1);
    EXPECT_NE(planet->GetSphere(), nullptr);
    EXPECT_EQ(planet->GetSurfaceTexture(), resources.manager->Find("C01.png"));
    EXPECT_EQ(DrawsOfOneRender(), 1u);
    // The fixture's own reference keeps the planet alive after this, until TearDown.
    scene->GetRoot()->RemoveChild(planet);
}

// A new surface of another size replaces the halo and leaves the planet bounds of half its size.
TEST_F(PlanetoidGraphicTest, ANewSizeReplacesTheHaloAndHalvesTheBounds) {
    MakePlanet(3);
    ASSERT_EQ(Halos(), 1);
    planet->SetUpWithFile(0.1f, 120, "C01.png", {1, 0, 0}, {1, 1, 1, 1});
    // The second set-up happens after Init, so the halo of size 80 has to go as the new one comes.
    EXPECT_EQ(Halos(), 1);
    CBoundBox bounds;
    planet->GetBounds(&bounds);
    // The bounds are centred on the origin: size 120 gives 60 on the high side and -60 on the low
    // side.
    EXPECT_FLOAT_EQ(bounds.Hi().x, 60.0f);
    EXPECT_FLOAT_EQ(bounds.Lo().y, -60.0f);
}

TEST_F(PlanetoidGraphicTest, ItAnswersItselfItsLitAndColouredPartsAndSharesItsLight) {
    MakePlanet(3);
    void* out = nullptr;
    ASSERT_TRUE(planet->QueryInterface(IID_CPlanetoidGraphic, &out));
    // The pointer answered is compared as the ISceneNode base, because with several bases the
    // address can depend on the type it is cast to.
    EXPECT_EQ(out, static_cast<ISceneNode*>(planet));
    // Gives back the reference the query added, not the fixture's own.
    planet->Release();
    ASSERT_TRUE(planet->QueryInterface(IID_IColoredNode, &out));
    EXPECT_EQ(static_cast<IColoredNode*>(out)->GetColorCount(), 1);
    static_cast<IColoredNode*>(out)->Release();
    ASSERT_TRUE(planet->QueryInterface(IID_ILitNode, &out));
    static_cast<ILitNode*>(out)->Release();

    auto* moonLike = new CPlanetoidGraphic();
    planet->AddChild(moonLike);
    gfx::Vec3 down(0, -3, 0);
    // Set on the parent after the child was added; the child must answer it too, brought to unit
    // length: (0, -3, 0) becomes (0, -1, 0).
    planet->SetLightDirection(&down);
    gfx::Vec3 got;
    moonLike->GetLightDirection(&got);
    EXPECT_EQ(got, gfx::Vec3(0, -1, 0));
}

// The effect's technique search from the first technique: the first the device can run becomes the
// planet's, and Init answers the search's result; without an effect the search is refused.
TEST_F(PlanetoidGraphicTest, TheFirstTechniqueTheDeviceCanRunIsTakenAndInitAnswersTheSearch) {
    AddEffect();
    gfx::Effect* effect = resources.manager->effects["planet.fx"].Get();
    MakePlanet(3);
    ASSERT_TRUE(planet->HasTechnique());
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetTechnique(0));
    // Starts out as something other than null, so the refused search below can be seen to clear
    // it.
    gfx::EffectHandle technique = effect;
    EXPECT_EQ(FindFirstValidTechnique(nullptr, &technique), gfx::kInvalidCall);
    EXPECT_EQ(technique, nullptr);
    EXPECT_EQ(FindFirstValidTechnique(effect, &technique), gfx::kOk);
    EXPECT_EQ(technique, effect->GetTechnique(0));
}

} // namespace
