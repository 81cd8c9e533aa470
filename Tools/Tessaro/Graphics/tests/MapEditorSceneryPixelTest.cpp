// The map editor's scenery drawn off-screen on the OpenGL device: the sector grid's border lines in
// full colour against its dimmer inner lines, and an overlay icon centred on the projected point
// of its graphic. Screenshots go to graphics-shots/ in the working folder.
#include "GraphicsPixelSupport.h"

#include "MapEditorOverlayWrapper.h"

#include "Graphics/Grid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MapEditorSceneryPixelTest : public graphicstest::MapPixelFixture {
protected:
    void TearDown() override {
        ClearSectorGrids(table);
        CGrid::SetLineMode(false, false);
        CMapEditorOverlayWrapper::SetFade(0.0f);
        MapPixelFixture::TearDown();
    }
    SectorGridTable table;
};

int GreenOf(uint32_t argb) {
    return static_cast<int>((argb >> 8) & 0xFF);
}

TEST_F(MapEditorSceneryPixelTest, TheGridsBorderIsBrighterThanItsInnerLines) {
    ASSERT_EQ(CreateSectorGrids(scene, 1, 1, 15, 100, table), gfx::kOk);
    CGrid::SetLineMode(true, true);
    LookAt({750, 1900, 751}, {750, 0, 750});
    const std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "mapeditor-sector-grid");
    // Brightest green along a short run across each line (lines are one pixel wide).
    auto brightestNear = [&](const gfx::Vec3& world) {
        const gfx::Vec2 p = Project(world);
        int best = 0;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const gfx::Vec2 q(std::clamp(p.x + static_cast<float>(dx), 0.0f, kSize - 1.0f),
                                  std::clamp(p.y + static_cast<float>(dy), 0.0f, kSize - 1.0f));
                best = std::max(best, GreenOf(At(px, q)));
            }
        }
        return best;
    };
    const int border = brightestNear({0, 0, 750});
    const int inner = brightestNear({700, 0, 750 + 50});
    const int between = GreenOf(At(px, Project({750, 0, 750})));
    // 0.23 of 255 at the border, 67 % of it inside, nothing between lines.
    EXPECT_NEAR(border, 59, 8);
    EXPECT_NEAR(inner, 39, 8);
    EXPECT_GT(border, inner + 10);
    EXPECT_EQ(between, 0);
}

TEST_F(MapEditorSceneryPixelTest, AnIconIsCentredOnTheProjectedPointOfItsGraphic) {
    resources.AddSolidTexture(device.Get(), "Icon_16.png", 0xFFFFFFFFu, 16);
    auto* target = new CSceneNode();
    target->AddRef();
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, 130, 0, 70);
    target->SetLocalTransform(&at);
    scene->AddNode(target);
    auto* wrapper = new CMapEditorOverlayWrapper();
    wrapper->AddRef();
    wrapper->SetIcon("Icon_16.png", 16.0f, 1, 1, 1, 1);
    wrapper->Create(scene);
    wrapper->Attach(target);
    target->Release();
    CMapEditorOverlayWrapper::SetFade(1.0f);
    LookAt({100, 400, 101}, {100, 0, 100});
    const std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "mapeditor-overlay-icon");
    const gfx::Vec2 centre = Project({130, 0, 70});
    // The white square's extent.
    int left = kSize, right = -1, top = kSize, bottom = -1;
    for (uint32_t y = 0; y < kSize; ++y) {
        for (uint32_t x = 0; x < kSize; ++x) {
            if ((px[y * kSize + x] & 0xFFFFFFu) == 0xFFFFFFu) {
                left = std::min(left, static_cast<int>(x));
                right = std::max(right, static_cast<int>(x));
                top = std::min(top, static_cast<int>(y));
                bottom = std::max(bottom, static_cast<int>(y));
            }
        }
    }
    ASSERT_GE(right, 0) << "the icon is drawn";
    EXPECT_NEAR(right - left + 1, 16, 1);
    EXPECT_NEAR(bottom - top + 1, 16, 1);
    EXPECT_NEAR((left + right + 1) / 2.0f, centre.x, 1.0f);
    EXPECT_NEAR((top + bottom + 1) / 2.0f, centre.y, 1.0f);
    wrapper->Release();
}

} // namespace
