// The satellite graphic: its random defaults, its orbit and drawn place, the fixed-function sphere
// and light, and its picture path.
#include "GraphicsTestSupport.h"

#include "Graphics/OrbitingGraphic.h"

#include "Rendra/ParticleEmitter.h"

#include "Platform/Gfx/GfxMath.h"

#include <gtest/gtest.h>

namespace {

// Checks COrbitingGraphic on a null device, so its matrices, vertices, light and picture names are
// read back as values instead of pixels. The fixture first registers a unit sphere mesh and a grey
// picture with the resource manager. Each test then builds its graphic through MakeMoon, which
// sets it up, initialises it against the shared scene and leaves it in the fixture. That pointer
// holds the test's own counted reference, which TearDown gives back.
class OrbitingGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1});
        resources.AddSolidTexture(device.Get(), "M00.png", 0xFF909090u);
    }
    void TearDown() override {
        if (moon != nullptr) {
            moon->Release();
        }
        // The switches are static and outlive the graphic, so a test that forces fixed function
        // would otherwise carry over into the tests run after it.
        COrbitingGraphic::Switches() = GraphicsSwitches{};
    }
    // Overwrites the fixture's pointer without releasing what it held, so a test that calls this
    // twice must release the first moon in between. Init is checked with EXPECT because the ASSERT
    // macros return void and do not compile in a function that returns a value.
    COrbitingGraphic* MakeMoon(float speed, float size, float radius, const char* file = "M00.png") {
        moon = new COrbitingGraphic();
        moon->AddRef();
        moon->SetUp(speed, size, radius, 80, file, {0, 0, 1}, {1, 0.5f, 0.5f, 1}, 0, 0);
        EXPECT_EQ(moon->Init(scene.scene), gfx::kOk);
        return moon;
    }

    // The scene is built from the device, so the device must be declared first; destruction runs
    // in reverse and takes the scene down before it.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    COrbitingGraphic* moon = nullptr;
};

TEST_F(OrbitingGraphicTest, UnsetValuesGetASizeARadiusOfThreeSizesAndASpeed) {
    GraphicsRandom().Seed(8);
    // A second generator with the same seed predicts the draws, so their order matters: the first
    // gives the size, 70 plus a remainder of up to 30, and the second the speed in hundredths, at
    // most 0.24. The radius is three sizes and uses no draw.
    RuntimeRandom replay(8);
    MakeMoon(-1, -1, -1);
    EXPECT_EQ(moon->GetSize(), static_cast<float>(replay.Next() % 31 + 70));
    EXPECT_EQ(moon->GetOrbitRadius(), 3 * moon->GetSize());
    EXPECT_FLOAT_EQ(moon->GetSpeed(), static_cast<float>(replay.Next() % 25) * 0.01f);
}

TEST_F(OrbitingGraphicTest, TheDrawnPlaceAndTheWorldTransformAgreeAndAPausedMoonStays) {
    MakeMoon(0.5f, 10, 200);
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, 1000, 0, 500);
    moon->SetLocalTransform(&at);
    scene->AddNode(moon);
    for (float step : {0.0f, 0.7f, 2.3f}) {
        moon->FrameMove(step);
        gfx::Matrix world;
        moon->GetWorldTransform(&world);
        IRenderStateManager* states = scene->GetRenderStateManager();
        ASSERT_EQ(moon->PreRender(scene.scene), gfx::kOk);
        // Copied between PreRender and PostRender, while the moon's own matrix is the one set for
        // drawing.
        gfx::Matrix drawn = *states->GetWorldMatrix();
        moon->PostRender(scene.scene);
        EXPECT_TRUE(rendratest::MatrixNear(drawn, world, 1e-3f)) << step;
        // Row 3 holds the translation. The parent stands at (1000, 500) in x and z, so the
        // distance from there must stay the orbit radius of 200 at each step.
        EXPECT_NEAR(std::hypot(world(3, 0) - 1000, world(3, 2) - 500), 200, 1e-2f);
    }
    moon->SetPaused(true);
    gfx::Matrix before, after;
    moon->GetOrbitMatrix(&before);
    moon->FrameMove(5);
    moon->GetOrbitMatrix(&after);
    EXPECT_EQ(before, after);
    scene->GetRoot()->RemoveChild(moon);
}

TEST_F(OrbitingGraphicTest, ForcedFixedFunctionScalesAPrivateSphereAndLightsWithATenthAmbient) {
    // Must come before MakeMoon, since the scaled sphere is expected as soon as Init has run.
    COrbitingGraphic::Switches().SetForceTnL(true);
    MakeMoon(0, 12, 100);
    ASSERT_NE(moon->GetSphere(), nullptr);
    // The size is written into the vertices, so the moon needs its own copy; scaling the
    // registered mesh would resize it for its other users.
    EXPECT_NE(moon->GetSphere(), resources.manager->meshes["sphere.x"].Get());
    void* bits = nullptr;
    ASSERT_EQ(moon->GetSphere()->LockVertexBuffer(0, &bits), gfx::kOk);
    float largestY = 0;
    for (uint32_t i = 0; i < moon->GetSphere()->GetNumVertices(); ++i) {
        // The stride is in bytes and each vertex starts with its position, so float 1 is y. The
        // unit sphere's top at 1 becomes 12 for a size of 12.
        largestY = std::max(largestY, reinterpret_cast<const float*>(static_cast<uint8_t*>(bits) +
                                                                     i * moon->GetSphere()->GetNumBytesPerVertex())[1]);
    }
    moon->GetSphere()->UnlockVertexBuffer();
    EXPECT_NEAR(largestY, 12, 1e-4f);
    device->BeginScene();
    ASSERT_EQ(moon->Render(scene.scene), gfx::kOk);
    device->EndScene();
    gfx::Light light;
    device->GetLight(0, &light);
    EXPECT_EQ(light.diffuse, gfx::Color(1, 0.5f, 0.5f, 1));
    // A tenth of the light's colour (1, 0.5, 0.5) gives 0.1 in red and 0.05 in green.
    EXPECT_NEAR(light.ambient.r, 0.1f, 1e-6f);
    EXPECT_NEAR(light.ambient.g, 0.05f, 1e-6f);
    EXPECT_EQ(light.direction, gfx::Vec3(0, 0, 1));
}

TEST_F(OrbitingGraphicTest, PicturePathsStayInsideTheGameFolders) {
    MakeMoon(0, 10, 40, "M00.png");
    EXPECT_EQ(moon->GetTextureFolder(), "./gfx/planets/");
    EXPECT_EQ(moon->GetTexture(), resources.manager->Find("M00.png"));
    moon->Release();
    MakeMoon(0, 10, 40, "C:\\Moons\\M01.png");
    // An absolute path is dropped, not reported: MakeMoon still expects Init to succeed, and the
    // moon is left with no name and no picture.
    EXPECT_EQ(moon->GetTextureName(), "");
    EXPECT_EQ(moon->GetTexture(), nullptr);
}

TEST_F(OrbitingGraphicTest, ItAnswersItsOrbitAndLitParts) {
    MakeMoon(0, 10, 40);
    void* out = nullptr;
    ASSERT_TRUE(moon->QueryInterface(IID_IOrbitingGraphic, &out));
    auto* orbit = static_cast<IOrbitingGraphic*>(out);
    orbit->SetTransparency(0.5f);
    EXPECT_EQ(moon->GetTransparency(), 0.5f);
    // A null output pointer is answered with an error code instead of being written through.
    EXPECT_EQ(orbit->GetOrbitMatrix(nullptr), gfx::kPointer);
    orbit->Release();
    ASSERT_TRUE(moon->QueryInterface(IID_ILitNode, &out));
    static_cast<ILitNode*>(out)->Release();
}

} // namespace
