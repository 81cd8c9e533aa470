// The tile cursor drawn off-screen on the OpenGL device over a lit ground: its picture tinted and
// blended at its alpha, the corner icon on top.
#include "GraphicsPixelSupport.h"

#include "Graphics/OverlayGraphic.h"

namespace {

using gfx::testing::NearColor;

class OverlayPixelTest : public graphicstest::MapPixelFixture {};

TEST_F(OverlayPixelTest, ATranslucentGreenOverlayAndItsIconCoverTheirTile) {
    resources.AddSolidTexture(device.Get(), "MapOverlay_Cursor.png", 0xFFFFFFFFu);
    resources.AddSolidTexture(device.Get(), "Icon.png", 0xFFFF0000u);
    scene->SetClearColor(0xFF202020u);
    auto* overlay = new COverlayGraphic();
    overlay->AddRef();
    overlay->SetSize(90, 90);
    ASSERT_EQ(overlay->Init(scene, 110, 0, 100, 0), gfx::kOk);
    overlay->SetTextures("MapOverlay_Cursor.png", "Icon.png", "", "");
    scene->AddNode(overlay);
    overlay->Release();
    LookAt({45, 200, 44}, {45, 0, 45});

    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "overlay-green-with-icon");
    // 110/255 of (0, 100, 0) over the grey 0x20.
    const float a = 110.0f / 255.0f;
    const auto green = static_cast<uint32_t>(100 * a + 0x20 * (1 - a) + 0.5f);
    const auto grey = static_cast<uint32_t>(0x20 * (1 - a) + 0.5f);
    uint32_t inside = At(px, Project({60, 0, 60}));
    // The colour channels only: the target's alpha is blended too.
    EXPECT_TRUE(NearColor(inside | 0xFF000000u, gfx::MakeArgb(0xFF, grey, green, grey), 3)) << std::hex << inside;
    EXPECT_TRUE(NearColor(At(px, Project({15, 0, 15})), 0xFFFF0000u, 3));
    EXPECT_TRUE(NearColor(At(px, Project({120, 0, 45})), 0xFF202020u, 0));
}

} // namespace
