// A resource and a rally point drawn off-screen on the OpenGL device: the resource on its effect and
// on the fixed-function pipeline covers the same pixels in its type's colour, the rally point shows
// its texture unlit or is lit in cyan, and a device reset keeps both drawing.
#include "GraphicsPixelSupport.h"

#include "Graphics/RallyPointGraphic.h"
#include "Graphics/ResourceGraphic.h"

namespace {

using gfx::testing::NearColor;

// The resource effect's "textured" technique: the type's picture tinted by its colour.
constexpr const char* kTestResourceEffect = R"(
float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float4x4 World : WORLD;
float time = 0.0;
float4 materialEmissive = {1.0, 1.0, 1.0, 1.0};
texture2D diffuseTexture < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
glsl ResourceVertex {
    out vec2 vUv;
    void main() {
        gl_Position = WorldViewProjection * vec4(aPosition.xyz, 1.0);
        vUv = aTexCoord0.xy;
    }
}
glsl ResourceFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(diffuseTexture, vUv).rgb * materialEmissive.rgb, 1.0); }
}
technique textured {
    pass P0 { vertex = ResourceVertex; fragment = ResourceFragment; ZEnable = true; ZWriteEnable = true;
              AlphaBlendEnable = false; CullMode = None; }
}
)";

// One sphere stands in for both models, under the names the two graphics load, so the tests can
// compare the drawing paths on the same outline.
class ResourcePixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        // The fixture keeps a reference in mesh because both SetUp and the rally point test build
        // model frames from it.
        mesh = graphicstest::MakeSphereMesh(device.Get(), {80, 80, 80}, 24, 12);
        // White leaves the tint unchanged when the effect multiplies picture by colour, so the
        // centre pixel can be compared with the plain type colour.
        resources.AddSolidTexture(device.Get(), "Resource_Military.png", 0xFFFFFFFFu);
        // An invisible glow, so only the model counts.
        resources.AddSolidTexture(device.Get(), "Starburst_Resource_Military.png", 0x00000000u);
        // The null entry gives the model no picture of its own, unlike the rally point's frames
        // below, which carry the green texture.
        resources.manager->frames["Resource_Military.X"] = graphicstest::MakeModelFrames(mesh.Get(), {nullptr});
        LookAt({0, 0, -400}, {0, 0, 0});
    }
    // The switches are static and outlive the fixture, so a forced no-texture setting would leak
    // into the next test if it were not reset here.
    void TearDown() override {
        CResourceGraphic::Switches() = GraphicsSwitches{};
        CRallyPointGraphic::Switches() = GraphicsSwitches{};
        MapPixelFixture::TearDown();
    }

    // The function's own reference covers Init and AddNode and is then given up. The returned
    // pointer is therefore borrowed and counts on the scene's reference, so it must not be used
    // once the node has left the scene.
    CResourceGraphic* AddResource() {
        auto* resource = new CResourceGraphic();
        resource->AddRef();
        // Type 2 goes with the Military files installed in SetUp and with the red, 0xFFFF0000,
        // expected at the centre. EXPECT is used because a fatal ASSERT cannot return from a
        // function with a result.
        EXPECT_EQ(resource->SetResourceType(2), gfx::kOk);
        EXPECT_EQ(resource->Init(scene), gfx::kOk);
        resource->SetName("Resource_2_0.0.4.4");
        scene->AddNode(resource);
        resource->Release();
        return resource;
    }

    static std::vector<bool> Covered(const std::vector<uint32_t>& pixels) {
        std::vector<bool> mask(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Alpha is masked off so that opaque black background counts as empty: 0xFF000000
            // gives 0, while red 0xFFFF0000 gives 0x00FF0000 and is covered. A model pixel drawn
            // pure black would count as empty too.
            mask[i] = (pixels[i] & 0x00FFFFFFu) != 0;
        }
        return mask;
    }

    gfx::Ref<gfx::Mesh> mesh;
};

TEST_F(ResourcePixelTest, BothPathsCoverTheSamePixelsInTheTypesColourAndSurviveAReset) {
    // The switch has to be set before the resource is made, and resource.fx is not registered
    // until later, so this one ends up without a technique.
    CResourceGraphic::Switches().SetForceNoTex(true);
    CResourceGraphic* fixed = AddResource();
    ASSERT_FALSE(fixed->HasTechnique());
    std::vector<uint32_t> fixedPixels = RenderPixels();
    WriteShot(fixedPixels, "resource-fixed-function");
    // Without this the second picture would show both resources. The test holds no reference to
    // the first, so its pointer is finished with here.
    scene->GetRoot()->RemoveChild(fixed);

    CResourceGraphic::Switches() = GraphicsSwitches{};
    gfx::Ref<gfx::Effect> effect;
    std::string errors;
    ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), kTestResourceEffect, "resource.fx", effect.Out(), &errors),
              gfx::kOk)
        << errors;
    // The effect must be in the manager before AddResource runs Init, as the technique is checked
    // straight afterwards.
    resources.manager->effects["resource.fx"] = effect;
    CResourceGraphic* lit = AddResource();
    ASSERT_TRUE(lit->HasTechnique());
    std::vector<uint32_t> effectPixels = RenderPixels();
    WriteShot(effectPixels, "resource-effect");

    std::vector<bool> a = Covered(fixedPixels), b = Covered(effectPixels);
    int covered = 0, differ = 0;
    // A pixel differs when exactly one of the two paths covers it, whichever one that is.
    for (size_t i = 0; i < a.size(); ++i) {
        covered += a[i] ? 1 : 0;
        differ += a[i] != b[i] ? 1 : 0;
    }
    // The model is drawn at half size: a disc of radius 40 at 400 units.
    EXPECT_GT(covered, 1000);
    // Up to about a twentieth may differ, which leaves room for rim pixels: with 2000 covered, 99
    // differing pixels pass and 100 fail.
    EXPECT_LT(differ, covered / 20) << covered << " covered, " << differ << " differ";
    gfx::Vec2 centre = Project({0, 0, 0});
    EXPECT_TRUE(NearColor(At(fixedPixels, centre), 0xFFFF0000u, 6));
    EXPECT_TRUE(NearColor(At(effectPixels, centre), 0xFFFF0000u, 6));
    // Half size: a point at 60 units is past the model's rim.
    EXPECT_TRUE(NearColor(At(effectPixels, Project({0, 60, 0})), 0xFF000000u, 0));

    // The same node is kept across the reset, and its mask must then match exactly, with no rim
    // allowance, since both pictures come from the effect path.
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    ASSERT_TRUE(lit->HasTechnique());
    EXPECT_EQ(Covered(RenderPixels()), b);
}

TEST_F(ResourcePixelTest, ARallyPointShowsItsTextureUnlitOrIsLitInCyan) {
    gfx::Ref<gfx::Texture> green;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, green.Out()), gfx::kOk);
    gfx::LockedRect locked;
    ASSERT_EQ(green->LockRect(0, &locked, nullptr, 0), gfx::kOk);
    for (uint32_t y = 0; y < 4; ++y) {
        // Rows are stepped in bytes by the reported pitch, which need not equal the 16 bytes of
        // four pixels, and only then viewed as 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < 4; ++x) {
            row[x] = 0xFF20C040u;
        }
    }
    green->UnlockRect(0);
    resources.manager->frames["rallypticon.x"] = graphicstest::MakeModelFrames(mesh.Get(), {green.Get()});
    auto* rally = new CRallyPointGraphic();
    rally->AddRef();
    ASSERT_EQ(rally->Init(scene), gfx::kOk);
    scene->AddNode(rally);
    rally->Release();

    std::vector<uint32_t> textured = RenderPixels();
    WriteShot(textured, "rally-point-textured");
    gfx::Vec2 centre = Project({0, 0, 0});
    // The texture's own colour must come through almost unchanged, which it would not if lighting
    // darkened it.
    EXPECT_TRUE(NearColor(At(textured, centre), 0xFF20C040u, 6)) << std::hex << At(textured, centre);

    // Here the switch is turned on after Init and the same node is drawn again, so the rally point
    // has to heed it while drawing.
    CRallyPointGraphic::Switches().SetForceNoTex(true);
    std::vector<uint32_t> cyan = RenderPixels();
    WriteShot(cyan, "rally-point-cyan");
    // The pixel is 0xAARRGGBB. Lighting sets the shade, so the checks ask for no red and for equal
    // green and blue of at least 0x70: 0xFF00B0B0 would pass.
    uint32_t c = At(cyan, centre);
    EXPECT_EQ((c >> 16) & 0xFFu, 0u) << std::hex << c;
    EXPECT_GE((c >> 8) & 0xFFu, 0x70u) << std::hex << c;
    EXPECT_EQ((c >> 8) & 0xFFu, c & 0xFFu) << std::hex << c;
    EXPECT_EQ(Covered(cyan), Covered(textured));

    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    // The switch is still on, so the whole picture, colours included, must match the one from
    // before the reset.
    EXPECT_EQ(RenderPixels(), cyan);
}

} // namespace
