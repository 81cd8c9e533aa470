// Asteroids drawn off-screen on the OpenGL device: one asteroid's bump effect and fixed-function
// paths cover the same pixels, a whole field draws, and a device reset keeps both drawing.
#include "GraphicsPixelSupport.h"

#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/AsteroidGraphic.h"

namespace {

using gfx::testing::NearColor;

// "BaseAndBump" reduced to its base: the picture times the asteroid's colour.
constexpr const char* kTestAsteroidEffect = R"(
float4x4 World : WORLD;
float4x4 View : VIEW;
float4x4 Projection : PROJECTION;
float4 colMaterial = {1.0, 1.0, 1.0, 1.0};
float Ks = 1.0;
texture2D texBase < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
glsl AsteroidVertex {
    out vec2 vUv;
    void main() {
        gl_Position = Projection * View * World * vec4(aPosition.xyz, 1.0);
        vUv = aTexCoord0.xy;
    }
}
glsl AsteroidFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(texBase, vUv).rgb * colMaterial.rgb, 1.0); }
}
technique BaseAndBump {
    pass P0 { vertex = AsteroidVertex; fragment = AsteroidFragment; ZEnable = true; ZWriteEnable = true;
              AlphaBlendEnable = false; CullMode = None; }
}
)";

// One textured sphere stands in for all the asteroid models. No effect is registered during
// set-up, so an asteroid added by a test takes the fixed-function path until the test calls
// AddEffect.
class AsteroidPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        mesh = graphicstest::MakeSphereMesh(device.Get(), {30, 30, 30}, 24, 12);
        // One flat colour over the whole sphere lets the tests compare a pixel with 0xFFB08060
        // wherever the texture is sampled. It has to be registered before the lookup by name on
        // the next line.
        resources.AddSolidTexture(device.Get(), "Rock.png", 0xFFB08060u);
        rock = gfx::Ref<gfx::Texture>::Adopt(resources.manager->GetTexture(device.Get(), "", "Rock.png", "", 0));
        // AddAsteroid loads only Asteroid_0.x. The other names share the same sphere and texture,
        // so a field looks the same whichever of the five it takes.
        for (int i = 0; i < 5; ++i) {
            resources.manager->frames["Asteroid_" + std::to_string(i) + ".x"] =
                graphicstest::MakeModelFrames(mesh.Get(), {rock.Get()});
        }
        LookAt({0, 0, -400}, {0, 0, 0});
    }
    void TearDown() override {
        // The setting outlives a test, and the field test changes it. Putting 800 back here works
        // even when a failed ASSERT leaves the test body early.
        LevelOfDetailDistance() = 800;
        MapPixelFixture::TearDown();
    }
    // Call this before AddAsteroid, as the technique is expected right after the asteroid is set
    // up. A failed ASSERT here leaves only this helper, not the calling test, and the effect is
    // then not registered.
    void AddEffect() {
        gfx::Ref<gfx::Effect> effect;
        std::string errors;
        ASSERT_EQ(
            gfx::Effect::CreateFromMemory(device.Get(), kTestAsteroidEffect, "asteroid.fx", effect.Out(), &errors),
            gfx::kOk)
            << errors;
        resources.manager->effects["asteroid.fx"] = effect;
    }
    // The local reference keeps the asteroid alive through Init until the scene holds its own.
    // After Release the returned pointer is borrowed: it is good only while the asteroid stays in
    // the scene.
    CAsteroidGraphic* AddAsteroid() {
        auto* asteroid = new CAsteroidGraphic();
        asteroid->AddRef();
        asteroid->LoadModel(false, "Asteroid_0.x");
        EXPECT_EQ(asteroid->Init(scene), gfx::kOk);
        scene->AddNode(asteroid);
        asteroid->Release();
        return asteroid;
    }
    // Alpha is masked off, so 0xFF000000 counts as background and 0xFFB08060 as covered. This
    // relies on a black background and on no part of the asteroid being drawn pure black.
    static std::vector<bool> Covered(const std::vector<uint32_t>& pixels) {
        std::vector<bool> mask(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            mask[i] = (pixels[i] & 0x00FFFFFFu) != 0;
        }
        return mask;
    }

    gfx::Ref<gfx::Mesh> mesh;
    gfx::Ref<gfx::Texture> rock;
};

TEST_F(AsteroidPixelTest, BothPathsOfAnAsteroidCoverTheSamePixels) {
    CAsteroidGraphic* fixed = AddAsteroid();
    ASSERT_FALSE(fixed->HasTechnique());
    std::vector<uint32_t> fixedPixels = RenderPixels();
    WriteShot(fixedPixels, "asteroid-fixed-function");
    // The first asteroid must go, or it would be drawn over the second at the same place. Its
    // pointer is not to be used after this.
    scene->GetRoot()->RemoveChild(fixed);

    AddEffect();
    CAsteroidGraphic* bumped = AddAsteroid();
    ASSERT_TRUE(bumped->HasTechnique());
    std::vector<uint32_t> effectPixels = RenderPixels();
    WriteShot(effectPixels, "asteroid-effect");
    std::vector<bool> a = Covered(fixedPixels), b = Covered(effectPixels);
    int covered = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        covered += a[i] ? 1 : 0;
        differ += a[i] != b[i] ? 1 : 0;
    }
    EXPECT_GT(covered, 1000);
    // A pixel counts as different whichever path alone covers it. The limit is an integer
    // twentieth of the fixed-function area: 2000 covered pixels allow at most 99 to differ.
    EXPECT_LT(differ, covered / 20) << covered << " covered, " << differ << " differ";
    EXPECT_TRUE(NearColor(At(effectPixels, Project({0, 0, 0})), 0xFFB08060u, 6))
        << std::hex << At(effectPixels, Project({0, 0, 0}));

    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    // Compared exactly, without tolerance: nothing in the scene or camera has changed since the
    // first picture.
    EXPECT_EQ(RenderPixels(), effectPixels);
}

TEST_F(AsteroidPixelTest, AFieldDrawsItsAsteroidsAndClouds) {
    AddEffect();
    resources.AddSolidTexture(device.Get(), "AsteroidDustCloud_0.png", 0x40808080u);
    resources.AddSolidTexture(device.Get(), "AsteroidDustCloud_1.png", 0x40808080u);
    resources.AddSolidTexture(device.Get(), "AsteroidDustCloud_2.png", 0x40808080u);
    resources.AddSolidTexture(device.Get(), "AsteroidDustCloud_3.png", 0x40808080u);
    LookAt({0, 300, -300}, {0, 0, 0});
    // No bobbing: the reset draws each asteroid's clock again, which would move them.
    LevelOfDetailDistance() = -1;
    auto* field = new CAsteroidFieldGraphic();
    field->AddRef();
    gfx::Vec3 light(1, -1, 1);
    // The field is built before Init, and the cloud textures and effect are registered before
    // both.
    field->Build(10, 2024, light);
    ASSERT_EQ(field->Init(scene), gfx::kOk);
    scene->AddNode(field);
    field->Release();
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "asteroid-field");
    // The main asteroid, full colour at its centre.
    gfx::Vec3 centre;
    field->GetCenter(&centre);
    EXPECT_TRUE(NearColor(At(px, Project(centre)), 0xFFB08060u, 8)) << std::hex << At(px, Project(centre));
    int lit = 0;
    for (uint32_t p : px) {
        lit += (p & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 3000);
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

} // namespace
