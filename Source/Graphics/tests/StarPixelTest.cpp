// A star drawn off-screen on the OpenGL device: its sphere on both paths covers the same pixels,
// and its glow shines around it.
#include "GraphicsPixelSupport.h"

#include "Graphics/StarGraphic.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using gfx::testing::NearColor;

// A flame effect of the star's parameters: the shared unit sphere scaled by the star's size and
// coloured by its image and tint.
constexpr const char* kTestStarEffect = R"(
float4x4 WorldViewProjection : WORLDVIEWPROJECTION;
float sunSize = 1.0;
float t = 0.0;
float4 tint = {1.0, 1.0, 1.0, 1.0};
texture2D Flame_Tex < string MinFilter = "Linear"; string MagFilter = "Linear"; >;
glsl StarVertex {
    out vec2 vUv;
    void main() {
        gl_Position = WorldViewProjection * vec4(aPosition.xyz * sunSize, 1.0);
        vUv = aTexCoord0.xy;
    }
}
glsl StarFragment {
    in vec2 vUv;
    out vec4 oColor;
    void main() { oColor = vec4(texture(Flame_Tex, vUv).rgb * tint.rgb, 1.0); }
}
technique Flame {
    pass Surface { vertex = StarVertex; fragment = StarFragment; ZEnable = true; ZWriteEnable = true;
                   AlphaBlendEnable = false; CullMode = None; }
}
)";

class StarPixelTest : public graphicstest::MapPixelFixture {
protected:
    void SetUp() override {
        MapPixelFixture::SetUp();
        resources.manager->meshes["sphere.x"] = graphicstest::MakeSphereMesh(device.Get(), {1, 1, 1}, 24, 12);
        resources.AddSolidTexture(device.Get(), "Yellow.png", 0xFFFFD040u);
        resources.AddSolidTexture(device.Get(), "_Yellow.png", 0xFFFFD040u);
        LookAt({0, 0, -400}, {0, 0, 0});
    }
    void TearDown() override {
        CStarGraphic::Switches() = GraphicsSwitches{};
        MapPixelFixture::TearDown();
    }

    // A star of radius 80 at the origin, under the root.
    CStarGraphic* AddStar() {
        auto* star = new CStarGraphic();
        star->AddRef();
        star->SetParameters(0, 80, "Yellow.png", "Glow.png", 0.5f, 0.5f, 0.5f, 0.05f, gfx::Color(1, 1, 1, 1));
        EXPECT_EQ(star->Init(scene), gfx::kOk);
        star->SetName("Star");
        scene->AddNode(star);
        star->Release();
        return star;
    }

    // Pixels that are not the clear colour.
    static std::vector<bool> Covered(const std::vector<uint32_t>& pixels) {
        std::vector<bool> mask(pixels.size());
        for (size_t i = 0; i < pixels.size(); ++i) {
            mask[i] = (pixels[i] & 0x00FFFFFFu) != 0;
        }
        return mask;
    }
};

TEST_F(StarPixelTest, BothPathsCoverTheSamePixels) {
    resources.AddSolidTexture(device.Get(), "Glow.png", 0x00000000u); // an invisible glow
    device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    CStarGraphic* fixed = AddStar();
    ASSERT_FALSE(fixed->HasTechnique());
    std::vector<uint32_t> fixedPixels = RenderPixels();
    WriteShot(fixedPixels, "star-fixed-function");
    scene->GetRoot()->RemoveChild(fixed);

    gfx::Ref<gfx::Effect> effect;
    std::string errors;
    ASSERT_EQ(gfx::Effect::CreateFromMemory(device.Get(), kTestStarEffect, "star.fx", effect.Out(), &errors), gfx::kOk)
        << errors;
    resources.manager->effects["star.fx"] = effect;
    CStarGraphic* flame = AddStar();
    ASSERT_TRUE(flame->HasTechnique());
    std::vector<uint32_t> flamePixels = RenderPixels();
    WriteShot(flamePixels, "star-effect");

    std::vector<bool> a = Covered(fixedPixels), b = Covered(flamePixels);
    int covered = 0, differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        covered += a[i] ? 1 : 0;
        differ += a[i] != b[i] ? 1 : 0;
    }
    // A disc of radius 80 at 400 units fills a good part of the view; only its rim may differ.
    EXPECT_GT(covered, 4000);
    EXPECT_LT(differ, covered / 20) << covered << " covered, " << differ << " differ";
    gfx::Vec2 centre = Project({0, 0, 0});
    EXPECT_TRUE(NearColor(At(fixedPixels, centre), 0xFFFFD040u, 6));
    EXPECT_TRUE(NearColor(At(flamePixels, centre), 0xFFFFD040u, 6));
}

TEST_F(StarPixelTest, TheGlowShinesAroundTheStarAndAResetKeepsItDrawing) {
    resources.AddSolidTexture(device.Get(), "Glow.png", 0x80FF9020u);
    device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    AddStar();
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "star-glow");
    gfx::Vec2 centre = Project({0, 0, 0});
    gfx::Vec2 inGlow = Project({0, 90, 0});   // past the sphere, within 2.5 x 80 / 2
    gfx::Vec2 outside = Project({0, 110, 0}); // past the glow
    EXPECT_TRUE(NearColor(At(px, centre), 0xFFFFD040u, 6));
    EXPECT_FALSE(NearColor(At(px, inGlow), 0xFF000000u, 8));
    EXPECT_TRUE(NearColor(At(px, outside), 0xFF000000u, 0));
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
    EXPECT_EQ(RenderPixels(), px);
}

// The shipped flame effect over a star picture drawn like the game's: a disc seen face-on, bright
// in the middle and dark past its edge. Seen from above, as the map's camera sees it, the star's
// middle shows the picture's middle, evenly, with no dark swirl at the sphere's pole.
TEST_F(StarPixelTest, TheShippedFlameShowsThePicturesMiddleInTheMiddleOfTheDiscSeenFromAbove) {
    constexpr uint32_t kPicture = 64;
    gfx::Ref<gfx::Texture> disc;
    ASSERT_EQ(device->CreateTexture(kPicture, kPicture, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, disc.Out()),
              gfx::kOk);
    gfx::LockedRect locked;
    ASSERT_EQ(disc->LockRect(0, &locked, nullptr, 0), gfx::kOk);
    for (uint32_t y = 0; y < kPicture; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < kPicture; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kPicture - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kPicture - 0.5f;
            const float light = std::clamp(1.0f - 2.0f * std::hypot(dx, dy), 0.0f, 1.0f);
            const auto v = static_cast<uint32_t>(light * 255.0f + 0.5f);
            row[x] = 0xFF000000u | v << 16 | v << 8 | v;
        }
    }
    disc->UnlockRect(0);
    resources.manager->AddTexture(device.Get(), "", "Disc.png", "", disc.Get());
    resources.AddSolidTexture(device.Get(), "Glow.png", 0x00000000u);

    // The shipped flame effect.
    ASSERT_NO_FATAL_FAILURE(AddContentEffect("star.fx"));
    auto* star = new CStarGraphic();
    star->AddRef();
    star->SetParameters(0, 80, "Disc.png", "Glow.png", 0.5f, 0.5f, 0.5f, 0.01f, gfx::Color(1, 1, 1, 1));
    ASSERT_EQ(star->Init(scene), gfx::kOk);
    ASSERT_TRUE(star->HasTechnique());
    scene->AddNode(star);
    star->Release();
    LookAt({0, 400, -60}, {0, 0, 0});
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "star-shipped-flame-from-above");

    // The brightest and the darkest pixel within a fifth of the radius of the middle.
    const gfx::Vec2 middle = Project({0, 0, 0});
    const gfx::Vec2 rim = Project({80, 0, 0});
    const float reach = 0.2f * std::hypot(rim.x - middle.x, rim.y - middle.y);
    int brightest = 0, darkest = 255;
    for (int dy = -static_cast<int>(reach); dy <= static_cast<int>(reach); ++dy) {
        for (int dx = -static_cast<int>(reach); dx <= static_cast<int>(reach); ++dx) {
            if (std::hypot(static_cast<float>(dx), static_cast<float>(dy)) > reach) {
                continue;
            }
            const uint32_t p = At(px, {middle.x + static_cast<float>(dx), middle.y + static_cast<float>(dy)});
            const int value = std::max(
                {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)});
            brightest = std::max(brightest, value);
            darkest = std::min(darkest, value);
        }
    }
    EXPECT_GT(darkest, 160) << "the middle of the disc is dark";
    EXPECT_GT(darkest * 10, brightest * 7) << darkest << " to " << brightest << ": a swirl in the middle";
}

} // namespace
