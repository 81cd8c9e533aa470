// An anomaly and an ascension crystal drawn off-screen on the OpenGL device: the anomaly's effect and
// fixed-function paths cover the same pixels, the crystal shows its aura picture, and a device reset
// keeps both drawing.
#include "GraphicsPixelSupport.h"

#include "Graphics/AnomalyGraphic.h"
#include "Graphics/AscensionCrystalGraphic.h"

namespace {

using gfx::testing::NearColor;

// Both techniques of the resource effect: the material's diffuse colour times the picture.
constexpr const char* kTestAnomalyEffect = R"(
float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4 materialDiffuse = {1.0, 1.0, 1.0, 1.0};
float4 materialEmissive = {1.0, 1.0, 1.0, 1.0};
texture2D diffuseTexture < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
glsl AnomalyVertex {
    out vec2 vUv;
    void main() {
        gl_Position = WorldViewProjection * vec4(aPosition.xyz, 1.0);
        vUv = aTexCoord0.xy;
    }
}
glsl LitFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(diffuseTexture, vUv).rgb * materialDiffuse.rgb, 1.0); }
}
glsl GlowFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(diffuseTexture, vUv).rgb * materialEmissive.rgb, 1.0); }
}
technique LitAndTextured {
    pass P0 { vertex = AnomalyVertex; fragment = LitFragment; ZEnable = true; ZWriteEnable = true;
              AlphaBlendEnable = false; CullMode = None; }
}
technique textured {
    pass P0 { vertex = AnomalyVertex; fragment = GlowFragment; ZEnable = true; ZWriteEnable = true;
              AlphaBlendEnable = false; CullMode = None; }
}
)";

// Draws real pictures of a sphere model and compares their pixels, with a camera looking straight
// at the origin.
class AnomalyPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        // The base fixture comes first because the mesh below needs its device.
        MapPixelFixture::SetUp();
        mesh = graphicstest::MakeSphereMesh(device.Get(), {60, 60, 60}, 24, 12);
        LookAt({0, 0, -400}, {0, 0, 0});
    }
    void TearDown() override {
        CAnomalyGraphic::Switches() = GraphicsSwitches{};
        MapPixelFixture::TearDown();
    }
    // The local reference keeps the node alive through Init and until the scene has taken it.
    // After the release the scene keeps it alive, so the returned pointer is valid only while the
    // node stays in the scene.
    template <class T> T* AddNode(T* node) {
        node->AddRef();
        EXPECT_EQ(node->Init(scene), gfx::kOk);
        scene->AddNode(node);
        node->Release();
        return node;
    }
    void AddEffect() {
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), kTestAnomalyEffect, "resource.fx", effect.Out(), &errors),
                  gfx::kOk)
            << errors;
        resources.manager->effects["resource.fx"] = effect;
    }
    // Marks the pixels that aren't black, ignoring alpha. This gives a silhouette only when the
    // background is black and the model's picture isn't.
    static std::vector<bool> Covered(const std::vector<uint32_t>& pixels) {
        std::vector<bool> mask(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            mask[i] = (pixels[i] & 0x00FFFFFFu) != 0;
        }
        return mask;
    }

    gfx::Ref<gfx::Mesh> mesh;
};

TEST_F(AnomalyPixelTest, BothPathsOfAnAnomalyCoverTheSamePixels) {
    resources.AddSolidTexture(device.Get(), "Purple.png", 0xFFA040E0u);
    auto purple = gfx::Ref<gfx::Texture>::Adopt(resources.manager->GetTexture(device.Get(), "", "Purple.png", "", 0));
    resources.manager->frames["Anomaly02.X"] = graphicstest::MakeModelFrames(mesh.Get(), {purple.Get()});
    // Drawn before AddEffect, so Init finds no effect and the anomaly takes the fixed-function
    // path.
    auto* fixed = new CAnomalyGraphic();
    fixed->LoadModel(2);
    AddNode(fixed);
    ASSERT_FALSE(fixed->HasTechnique());
    std::vector<uint32_t> fixedPixels = RenderPixels();
    WriteShot(fixedPixels, "anomaly-fixed-function");
    // Taken out so that the second picture shows only the other anomaly.
    scene->GetRoot()->RemoveChild(fixed);

    AddEffect();
    auto* lit = new CAnomalyGraphic();
    lit->LoadModel(2);
    AddNode(lit);
    ASSERT_TRUE(lit->HasTechnique());
    std::vector<uint32_t> effectPixels = RenderPixels();
    WriteShot(effectPixels, "anomaly-effect");

    std::vector<bool> a = Covered(fixedPixels), b = Covered(effectPixels);
    int covered = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        covered += a[i] ? 1 : 0;
        differ += a[i] != b[i] ? 1 : 0;
    }
    // Without this floor two empty pictures would pass as equal.
    EXPECT_GT(covered, 2000);
    // Fewer than one pixel in twenty may differ, which leaves room for edges: with 4000 covered,
    // up to 199.
    EXPECT_LT(differ, covered / 20) << covered << " covered, " << differ << " differ";
    gfx::Vec2 centre = Project({0, 0, 0});
    // The purple picture must come through unshaded by more than 6 per channel.
    EXPECT_TRUE(NearColor(At(effectPixels, centre), 0xFFA040E0u, 6)) << std::hex << At(effectPixels, centre);

    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    // No time passes between the two pictures, so after the reset they must match exactly.
    EXPECT_EQ(RenderPixels(), effectPixels);
}

// The crystal is drawn through the technique that multiplies its picture by the emissive colour,
// so a white picture shows that colour directly.
TEST_F(AnomalyPixelTest, TheCrystalShowsItsAuraAtHalfSizeAndAResetKeepsItDrawing) {
    AddEffect();
    resources.AddSolidTexture(device.Get(), "AscensionAura.png", 0xFFFFFFFFu);
    // A black picture with zero alpha keeps the starburst from colouring the pixels measured
    // below.
    resources.AddSolidTexture(device.Get(), "Starburst_AscensionAura.png", 0x00000000u);
    resources.manager->frames["AscensionAura.X"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
    auto* crystal = AddNode(new CAscensionCrystalGraphic());
    ASSERT_TRUE(crystal->HasTechnique());
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "ascension-crystal");
    // White picture times the teal emissive colour (0, 1, 0.957).
    EXPECT_TRUE(NearColor(At(px, Project({0, 0, 0})), 0xFF00FFF4u, 6)) << std::hex << At(px, Project({0, 0, 0}));
    // Height 40 lies inside the sphere's full 60 but outside the halved 30, so pure black here
    // proves the scaling.
    EXPECT_TRUE(NearColor(At(px, Project({0, 40, 0})), 0xFF000000u, 0)); // past half of 60
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

} // namespace
