// The planet ring graphic: its annulus, its picture path, the two paths and depth writes.
#include "GraphicsTestSupport.h"

#include "Graphics/RingGraphic.h"

#include "Rendra/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace {

// A ring effect of the ring's parameters, enough to draw.
constexpr const char* kTestRingEffect = R"(
float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4 lightColor = {1.0, 1.0, 1.0, 1.0};
float fTransparency = 0.0;
texture2D diffuseTexture;
glsl RingVertex {
    out vec2 vUv;
    void main() { gl_Position = WorldViewProjection * vec4(aPosition.xyz, 1.0); vUv = aTexCoord0.xy; }
}
glsl RingFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = texture(diffuseTexture, vUv) * lightColor * (1.0 - fTransparency); }
}
technique Ring { pass P0 { vertex = RingVertex; fragment = RingFragment; } }
)";

// The device is a recording one without a screen, so these tests read buffers, states and logged
// calls instead of pixels.
class RingGraphicTest : public ::testing::Test {
protected:
    void SetUp() override { resources.AddSolidTexture(device.Get(), "R01.png", 0xC0A08060u); }
    // This gives back the reference MakeRing took. A test that releases its ring itself must also
    // set the pointer to null, or it would be released twice.
    void TearDown() override {
        if (ring != nullptr) {
            ring->Release();
        }
        CRingGraphic::Switches() = GraphicsSwitches{};
    }

    // The ring member is overwritten without releasing an earlier one, so a test that makes
    // several rings has to release each before the next call.
    CRingGraphic* MakeRing(float speed, const char* file = "R01.png") {
        ring = new CRingGraphic();
        ring->AddRef();
        // The 120 and 200 come back as the inner and outer radius in the vertex test, and {1, 0,
        // 0} as the light direction in the interface test. The set-up comes before Init, which
        // builds from it.
        ring->SetUpWithFile(speed, 120, 200, 0, 80, file, {1, 0, 0}, {1, 1, 1, 1}, 0, 0);
        EXPECT_EQ(ring->Init(scene.scene), gfx::kOk);
        return ring;
    }

    // Call this before MakeRing when a technique is wanted. A failed ASSERT leaves only this
    // helper, and the test itself carries on.
    void AddEffect() {
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), kTestRingEffect, "ring.fx", effect.Out(), &errors),
                  gfx::kOk)
            << errors;
        resources.manager->effects["ring.fx"] = effect;
    }

    // What the device holds for z-writing while the ring draws, through the scene's walk order.
    uint32_t DepthWritesDuringDraw() {
        device->BeginScene();
        // Dropping the earlier calls leaves just this draw's calls in the log.
        device->ClearCalls();
        ring->PreRender(scene.scene);
        ring->Render(scene.scene);
        ring->PostRender(scene.scene);
        device->EndScene();
        // Writing counts as on until a call says otherwise, so a ring that never sets the state
        // yields 1.
        uint32_t zWrite = 1;
        // The log is read in order up to the first draw, so the last setting before it counts and
        // a later restore is ignored: set 0, draw, set 1 gives 0.
        for (const gfx::DeviceCall& call : device->Calls()) {
            if (call.kind == gfx::CallKind::SetRenderState &&
                call.a == static_cast<uint32_t>(gfx::RenderState::ZWriteEnable)) {
                zWrite = call.b;
            }
            if (call.kind == gfx::CallKind::DrawPrimitive) {
                return zWrite;
            }
        }
        // The failure is recorded without stopping, so a value still has to be returned.
        ADD_FAILURE() << "the ring drew nothing";
        return zWrite;
    }

    // Members are destroyed in reverse order, so the device, declared first, outlives the
    // resources and the scene built on it.
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    graphicstest::ModelResInstall resources;
    rendratest::SceneHolder scene{device.Get()};
    CRingGraphic* ring = nullptr;
};

TEST_F(RingGraphicTest, TheAnnulusHas130VerticesClosingOnTheFirstAnd128Triangles) {
    MakeRing(0);
    EXPECT_EQ(ring->GetPolyCount(), 128);
    EXPECT_TRUE(ring->IsTransparent());
    gfx::VertexBuffer* buffer = ring->GetAnnulus().GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    // A vertex takes 32 bytes, or eight floats, so v[n * 8] is the x of vertex n and two floats
    // further on is its z. The 130 vertices are 65 inner and outer pairs for 64 segments, and as a
    // strip they give 130 - 2 = 128 triangles.
    ASSERT_EQ(buffer->Length(), 130u * 32);
    void* bits = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &bits, 0), gfx::kOk);
    const float* v = static_cast<const float*>(bits);
    EXPECT_NEAR(v[0], 120, 1e-4f);
    EXPECT_NEAR(v[8], 200, 1e-4f);
    // Vertices 128 and 129 repeat the first pair after a full turn. The tolerance is wider there
    // to allow for rounding of the angle.
    EXPECT_NEAR(v[128 * 8], 120, 1e-3f);
    EXPECT_NEAR(v[128 * 8 + 2], 0, 1e-3f);
    EXPECT_NEAR(v[129 * 8], 200, 1e-3f);
    buffer->Unlock();
}

TEST_F(RingGraphicTest, ANegativeSpeedIsDrawnFromZeroTo024) {
    GraphicsRandom().Seed(3);
    // A private generator with the same seed foretells the draw. This holds as long as the speed
    // takes the first number drawn after seeding.
    RuntimeRandom replay(3);
    MakeRing(-1);
    // The remainder runs from 0 to 24, so a draw of 37 would give 12 and a speed of 0.12.
    EXPECT_FLOAT_EQ(ring->GetSpeed(), static_cast<float>(replay.Next() % 25) * 0.01f);
    EXPECT_LE(ring->GetSpeed(), 0.24f);
}

TEST_F(RingGraphicTest, PicturePathsStayInsideTheGameFolders) {
    // A bare name gets the default planet folder, and backslashes become forward slashes. A drive
    // letter, a leading slash or a climb through \"..\" leaves both folder and name empty, even
    // when the path starts in gfx.
    struct Case {
        const char* file;
        const char* folder;
        const char* name;
    } cases[] = {
        {"R01.png", "./gfx/planets/", "R01.png"},
        {"gfx\\Rings\\R02.png", "gfx/Rings/", "R02.png"},
        {"mods/rings/R03.png", "mods/rings/", "R03.png"},
        {"C:\\Windows\\R04.png", "", ""},
        {"/etc/passwd", "", ""},
        {"../../home/R05.png", "", ""},
        {"gfx/../../R06.png", "", ""},
    };
    for (const Case& c : cases) {
        MakeRing(0, c.file);
        EXPECT_EQ(ring->GetTextureFolder(), c.folder) << c.file;
        EXPECT_EQ(ring->GetTextureName(), c.name) << c.file;
        ring->Release();
        // Clearing the pointer keeps TearDown from releasing the last ring a second time.
        ring = nullptr;
    }
    MakeRing(0, "R01.png");
    // The picture is found in the manager under its bare name, without the default folder.
    EXPECT_EQ(ring->GetTexture(), resources.manager->Find("R01.png"));
}

TEST_F(RingGraphicTest, TransparencyTurnsDepthWritesOffOnTheEffectPath) {
    AddEffect();
    MakeRing(0);
    ASSERT_TRUE(ring->HasTechnique());
    EXPECT_EQ(DepthWritesDuringDraw(), 1u);
    // The same ring is drawn again without a new Init, so the depth setting must follow the
    // transparency at draw time. The test effect's pass names no ZWriteEnable, so the 0 does not
    // come from its text.
    ring->SetTransparency(0.5f);
    EXPECT_EQ(DepthWritesDuringDraw(), 0u);
}

TEST_F(RingGraphicTest, NoTextureDrawsFixedFunctionWithThePlainMaterial) {
    AddEffect();
    // The effect is registered, yet the switch, set before the ring is made, must still keep the
    // technique and the picture away.
    CRingGraphic::Switches().SetForceNoTex(true);
    MakeRing(0);
    EXPECT_FALSE(ring->HasTechnique());
    EXPECT_EQ(ring->GetTexture(), nullptr);
    device->BeginScene();
    ASSERT_EQ(ring->Render(scene.scene), gfx::kOk);
    gfx::Material material;
    device->GetMaterial(&material);
    EXPECT_EQ(material.diffuse, gfx::Color(0.4f, 0.4f, 0.4f, 0.8f));
    device->EndScene();
}

TEST_F(RingGraphicTest, ItAnswersItsLitPartAndItsOwnInterface) {
    MakeRing(0);
    void* out = nullptr;
    // The query hands back an untyped pointer, so it must be cast to the very interface asked for:
    // with several bases their addresses can differ. Each successful query is paired with a
    // Release, or the ring would outlive the test.
    ASSERT_TRUE(ring->QueryInterface(IID_ILitNode, &out));
    EXPECT_EQ(out, static_cast<ILitNode*>(ring));
    gfx::Vec3 direction;
    static_cast<ILitNode*>(out)->GetLightDirection(&direction);
    EXPECT_EQ(direction, gfx::Vec3(1, 0, 0));
    static_cast<ILitNode*>(out)->Release();
    ASSERT_TRUE(ring->QueryInterface(IID_IRingGraphic, &out));
    EXPECT_EQ(out, static_cast<IRingGraphic*>(ring));
    static_cast<IRingGraphic*>(out)->Release();
    EXPECT_FALSE(ring->QueryInterface(IID_IColoredNode, &out));
}

} // namespace
