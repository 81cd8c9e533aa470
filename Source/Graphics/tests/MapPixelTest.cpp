// The map graphics drawn off-screen on the OpenGL device: the sky, a sector's grid and its fog of war.
#include "GraphicsPixelSupport.h"

#include "Graphics/FOWGraphic.h"
#include "Graphics/Grid.h"
#include "Graphics/Starbox.h"

#include "Rendra/ParticleEmitter.h"

#include "Galaxy/SensorGrid.h"

namespace {

using gfx::testing::NearColor;

class MapPixelTest : public graphicstest::MapPixelFixture {
protected:
    void TearDown() override {
        ClearSectorGrids(grids);
        CGrid::SetLineMode(false, false);
        MapPixelFixture::TearDown();
    }
    SectorGridTable grids;
};

// The grid's line colour: (0.09, 0.23, 0.43) x 0.67 inside the sector.
constexpr uint32_t kInnerLine = 0xFF0F2648u;
// The fog colour, opaque.
constexpr uint32_t kOpaqueFog = 0xFF544040u;
constexpr uint32_t kClear = 0xFF000000u;

TEST_F(MapPixelTest, TheGridDrawsItsLinesAndTheBorderModeOnlyTheFour) {
    ASSERT_EQ(CreateSectorGrids(scene, 1, 1, 15, 100, grids), gfx::kOk);
    LookAt({750, 2200, 749}, {750, 0, 750});
    CGrid::SetLineMode(true, false);
    std::vector<uint32_t> all = RenderPixels();
    WriteShot(all, "grid-all-lines");
    // An inner line at x = 700, between two tiles' centres.
    gfx::Vec2 onLine = Project({700, 0, 650}), inTile = Project({650, 0, 650});
    EXPECT_TRUE(NearColor(At(all, onLine), kInnerLine, 8)) << onLine.x << "," << onLine.y;
    EXPECT_TRUE(NearColor(At(all, inTile), kClear, 0));
    int lit = static_cast<int>(all.size()) - graphicstest::CountNear(all, kClear, 0);

    CGrid::SetLineMode(false, true);
    std::vector<uint32_t> border = RenderPixels();
    WriteShot(border, "grid-border");
    EXPECT_TRUE(NearColor(At(border, onLine), kClear, 0));
    int litBorder = static_cast<int>(border.size()) - graphicstest::CountNear(border, kClear, 0);
    EXPECT_GT(litBorder, 4 * 100);
    EXPECT_LT(litBorder * 3, lit); // 4 lines of 32

    // A device loss and reset keep the grid drawing the same picture.
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), border);
}

TEST_F(MapPixelTest, FogCoversTheUnseenHalfAndAnUnexploredSectorWhole) {
    CSensorGrid sensors;
    sensors.Init(15, 15, 15);
    sensors.SetSectorExplored(0, 0, true);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 15; ++y) {
            sensors.SetCell(x, y, 1, 1); // the western tiles are seen now
        }
    }
    auto* fog = new CFOWGraphic();
    fog->AddRef();
    fog->SetName("FOW_0_0");
    fog->SetGrid(15, 15, 100, 15);
    fog->SetTileRange(0, 0, 14, 14);
    fog->SetSensorGrid(&sensors);
    ASSERT_EQ(fog->Init(scene), gfx::kOk);
    ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
    scene->AddNode(fog);
    fog->Release();
    scene->SetClearColor(0xFF3060A0u); // a lit map under the fog
    LookAt({750, 2200, 749}, {750, 0, 750});

    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "fog-half-seen");
    EXPECT_TRUE(NearColor(At(px, Project({300, 0, 750})), 0xFF3060A0u, 2));
    EXPECT_TRUE(NearColor(At(px, Project({1200, 0, 750})), kOpaqueFog, 2));
    // Across the edge tile the fog thins from one side to the other.
    uint32_t middle = At(px, Project({750, 0, 750}));
    EXPECT_FALSE(NearColor(middle, 0xFF3060A0u, 8));
    EXPECT_FALSE(NearColor(middle, kOpaqueFog, 8));

    sensors.SetSectorExplored(0, 0, false);
    fog->UpdateColors(-1, -1, -1, -1);
    px = RenderPixels();
    WriteShot(px, "fog-unexplored");
    for (gfx::Vec3 probe : {gfx::Vec3(50, 0, 50), gfx::Vec3(300, 0, 750), gfx::Vec3(1450, 0, 1450)}) {
        EXPECT_TRUE(NearColor(At(px, Project(probe)), kOpaqueFog, 2));
    }
}

TEST_F(MapPixelTest, TheSkyShowsStarsAndNebulaeAroundTheEyeAndSurvivesAReset) {
    for (int i = 0; i < 4; ++i) {
        resources.AddSolidTexture(device.Get(), ("Star" + std::to_string(i) + ".png").c_str(), 0xFFFFFFFFu);
    }
    for (int i = 0; i < 8; ++i) {
        resources.AddSolidTexture(device.Get(), ("nebula" + std::to_string(i) + ".png").c_str(),
                                  i % 2 ? 0x403050A0u : 0x40A03060u);
    }
    GraphicsRandom().Seed(5);
    LookAt({0, 0, 0}, {0, 0, 1});
    CStarbox* box = CreateStarbox(scene, 1500, 40, false);
    scene->AddNode(box);
    box->Release();
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "starbox");
    int dark = graphicstest::CountNear(px, kClear, 0);
    EXPECT_LT(dark, static_cast<int>(px.size()) * 9 / 10) << "stars or nebulae cover part of the view";
    // White star pixels (point sprites of 5 to 15 pixels, white or tinted).
    int bright = 0;
    for (uint32_t p : px) {
        bright += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0 ? 1 : 0;
    }
    EXPECT_GT(bright, 50);
    ASSERT_EQ(scene->InvalidateDeviceObjects(), gfx::kOk);
    ASSERT_EQ(scene->RestoreDeviceObjects(), gfx::kOk);
    EXPECT_EQ(RenderPixels(), px);
}

} // namespace
