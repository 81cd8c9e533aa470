// The star graphic: its values drawn at Init, the sphere sized to the star, the images of the two
// paths, the glow child and the switches.
#include "GraphicsTestSupport.h"

#include "Graphics/StarGraphic.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace {

class StarGraphicTest : public ::testing::Test {
protected:
    // The three mesh extents differ on purpose: one common scale factor could not bring 2, 1 and
    // 0.5 to the same radius, so the sphere test can tell scaling per axis from uniform scaling.
    // The textures are registered by name so that tests can compare pointers and see which one the
    // star picked.
    void SetUp() override {
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {2, 1, 0.5f});
        for (const char* file : {"Yellow.png", "_Yellow.png", "Yellow_Glow.png"}) {
            resources.AddSolidTexture(device.Get(), file, 0xFFFFE080u);
        }
    }
    // Gives back the single reference taken when the star was made. The switches are static and
    // outlive the fixture, so without the reset a forced no-texture setting would carry over into
    // the next test.
    void TearDown() override {
        if (star != nullptr) {
            star->Release();
        }
        CStarGraphic::Switches() = GraphicsSwitches{};
    }

    // Overwrites the star pointer without releasing it, so a test that already holds a star must
    // release that one first. Parameters go in before Init because Init draws values for what was
    // not given.
    CStarGraphic* MakeStar(float speed, float size) {
        star = new CStarGraphic();
        star->AddRef();
        star->SetParameters(speed, size, "Yellow.png", "Yellow_Glow.png", 0, 0, 0, 0, gfx::Color(1, 0.9f, 0.5f, 1));
        EXPECT_EQ(star->Init(scene.scene), gfx::kOk);
        return star;
    }

    // Declared first because the scene is built from this device; members are destroyed in reverse
    // order, so the device reference goes last.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    CStarGraphic* star = nullptr;
};

TEST_F(StarGraphicTest, GivenValuesStayAndMissingOnesAreDrawnInRange) {
    MakeStar(0.5f, 80);
    EXPECT_EQ(star->GetSize(), 80.0f);
    EXPECT_EQ(star->GetSpeed(), 0.5f);
    star->Release();

    GraphicsRandom().Seed(17);
    // A second generator with the same seed predicts the draws. The checks below must consume it
    // in the order Init does: noise seed 0, noise seed 1, size, speed. An extra or swapped draw in
    // Init shifts the later values.
    RuntimeRandom replay(17);
    star = new CStarGraphic();
    star->AddRef();
    ASSERT_EQ(star->Init(scene.scene), gfx::kOk);
    EXPECT_FLOAT_EQ(star->GetNoiseSeed0(), static_cast<float>(replay.Next() % 101) * 0.01f);
    EXPECT_FLOAT_EQ(star->GetNoiseSeed1(), static_cast<float>(replay.Next() % 101) * 0.01f);
    // The remainder runs from 0 to 30, so sizes are whole numbers from 70 to 100; a draw of 45
    // gives 14 + 70 = 84.
    EXPECT_EQ(star->GetSize(), static_cast<float>(replay.Next() % 31 + 70));
    EXPECT_GE(star->GetSize(), 70.0f);
    EXPECT_LE(star->GetSize(), 100.0f);
    // Speed can be negative: a draw of 150 gives 50 * 0.01 = 0.5, a draw of 20 gives -0.8.
    EXPECT_FLOAT_EQ(star->GetSpeed(), static_cast<float>(replay.Next() % 201 - 100) * 0.01f);
    // A reset draws nothing new.
    float size = star->GetSize(), seed = star->GetNoiseSeed0();
    scene->InvalidateDeviceObjects();
    scene->RestoreDeviceObjects();
    EXPECT_EQ(star->GetSize(), size);
    EXPECT_EQ(star->GetNoiseSeed0(), seed);
}

TEST_F(StarGraphicTest, ANoiseSeedOfZeroKeepsTheEarlierValue) {
    MakeStar(0.5f, 80);
    star->SetNoiseSeed0(0.4f);
    // The fifth argument, 0, leaves seed 0 at 0.4, while the sixth, 0.3, replaces seed 1.
    star->SetParameters(0.5f, 80, nullptr, nullptr, 0, 0.3f, 0, 0, gfx::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(star->GetNoiseSeed0(), 0.4f);
    EXPECT_FLOAT_EQ(star->GetNoiseSeed1(), 0.3f);
}

TEST_F(StarGraphicTest, TheFixedFunctionSphereHasTheStarsRadiusOnEveryAxis) {
    MakeStar(0, 80);
    ASSERT_FALSE(star->HasTechnique());
    gfx::Mesh* sphere = star->GetSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_NE(sphere, resources.manager->meshes["sphere.x"].Get()); // a copy of its own
    EXPECT_EQ(star->GetPolyCount(), 256);
    void* bits = nullptr;
    ASSERT_EQ(sphere->LockVertexBuffer(0, &bits), gfx::kOk);
    gfx::Vec3 largest;
    for (uint32_t i = 0; i < sphere->GetNumVertices(); ++i) {
        // Steps by the mesh's own vertex stride and reads the position from the start of the
        // vertex.
        auto* p = reinterpret_cast<const gfx::Vec3*>(static_cast<uint8_t*>(bits) + i * sphere->GetNumBytesPerVertex());
        largest = gfx::Vec3(std::max(largest.x, p->x), std::max(largest.y, p->y), std::max(largest.z, p->z));
    }
    sphere->UnlockVertexBuffer();
    EXPECT_NEAR(largest.x, 80, 1e-3f);
    EXPECT_NEAR(largest.y, 80, 1e-3f);
    EXPECT_NEAR(largest.z, 80, 1e-3f);
}

TEST_F(StarGraphicTest, TheFixedPathLoadsTheUnderscoreImageAndLaterParametersThePlainOne) {
    MakeStar(0, 80);
    ASSERT_NE(star->GetStarTexture(), nullptr);
    EXPECT_EQ(star->GetStarTexture(), resources.manager->Find("_Yellow.png"));
    star->SetParameters(0, 80, "Yellow.png", "Yellow_Glow.png", 0, 0, 0, 0, gfx::Color(1, 1, 1, 1));
    EXPECT_EQ(star->GetStarTexture(), resources.manager->Find("Yellow.png"));
}

TEST_F(StarGraphicTest, InitTwiceLeavesOneGlowAndNoTextureMakesNone) {
    MakeStar(0, 80);
    ASSERT_EQ(star->Init(scene.scene), gfx::kOk);
    ASSERT_EQ(star->GetChildCount(), 1);
    EXPECT_STREQ(star->GetChild(0)->GetName(), "Yellow_Glow.png");
    void* out = nullptr;
    // A successful query adds a reference, which is released at once so the glow's count stays
    // balanced.
    ASSERT_TRUE(star->GetChild(0)->QueryInterface(IID_IBillboardQuad, &out));
    static_cast<ICoreUnknown*>(out)->Release();
    // Null image names leave the existing glow child in place.
    star->SetParameters(0, 80, nullptr, nullptr, 0, 0, 0, 0, gfx::Color(1, 1, 1, 1));
    EXPECT_EQ(star->GetChildCount(), 1);
    star->Release();

    // Set before the star is made, so that Init already sees it.
    CStarGraphic::Switches().SetForceNoTex(true);
    MakeStar(0, 80);
    EXPECT_EQ(star->GetStarTexture(), nullptr);
    EXPECT_EQ(star->GetChildCount(), 0);
    device->BeginScene();
    device->ClearCalls();
    ASSERT_EQ(star->Render(scene.scene), gfx::kOk);
    device->EndScene();
    for (const gfx::DeviceCall& call : device->Calls()) {
        if (call.kind == gfx::CallKind::DrawIndexedPrimitive) {
            EXPECT_EQ(call.object, nullptr); // no texture on stage 0
        }
    }
    // The loop above would also pass with no draw at all, so the count proves the sphere was
    // drawn.
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 1u);
}

TEST_F(StarGraphicTest, WithoutASphereTheFixedPathFailsAndSaysSo) {
    // Init still succeeds without the mesh, as MakeStar expects; the failure surfaces in Render.
    resources.manager->meshes.clear();
    MakeStar(0, 80);
    EXPECT_EQ(star->GetSphere(), nullptr);
    EXPECT_EQ(star->GetPolyCount(), 0);
    EXPECT_EQ(star->Render(scene.scene), gfx::kFail);
}

TEST_F(StarGraphicTest, ItAnswersItsOwnInterfaceAndNoLitNode) {
    MakeStar(0, 80);
    void* out = nullptr;
    ASSERT_TRUE(star->QueryInterface(IID_IStarGraphic, &out));
    // The void pointer must hold the IStarGraphic address exactly, since callers cast it straight
    // back.
    EXPECT_EQ(out, static_cast<IStarGraphic*>(star));
    static_cast<IStarGraphic*>(out)->Release();
    EXPECT_FALSE(star->QueryInterface(CoreGuid::FromString("FF6CE679-1177-4150-B603-7C9A826C7A84"), &out));
}

} // namespace
