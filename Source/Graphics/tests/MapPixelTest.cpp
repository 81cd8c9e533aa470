// The map graphics drawn off-screen on the OpenGL device: the sky, a sector's grid and its fog of war.
#include "GraphicsPixelSupport.h"

#include "Graphics/FOWGraphic.h"
#include "Graphics/Grid.h"
#include "Graphics/QuadTreeNode.h"
#include "Graphics/Starbox.h"

#include "Rendra/ParticleEmitter.h"

#include "Galaxy/DistanceGrid.h"
#include "Galaxy/SensorGrid.h"
#include "Galaxy/ZocMap.h"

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

// Three by three sectors in the map view's tree: each grid under its quad tree leaf holds its fog.
// The western column explored with a band seen now, the middle sector explored but unseen, the rest
// never explored; a range border around the middle of the map.
class SectorMapPixelTest : public MapPixelTest {
protected:
    static constexpr int kSectors = 3, kTiles = 15;

    void SetUp() override {
        MapPixelTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        sensors.Init(kSectors * kTiles, kSectors * kTiles, kTiles);
        for (int sy = 0; sy < kSectors; ++sy) {
            sensors.SetSectorExplored(0, sy, true);
        }
        sensors.SetSectorExplored(1, 1, true);
        for (int x = 0; x < 2 * kTiles; ++x) {
            for (int y = 0; y < kSectors * kTiles; ++y) {
                sensors.SetCell(x, y, x < 6 ? 1 : 0, 1);
            }
        }
        zoc.Resize(kSectors * kTiles, kSectors * kTiles);
        ASSERT_TRUE(zoc.AddSource(22, 22, 0, 1.0f, 10.0f));
        distances.Resize(kSectors * kTiles, kSectors * kTiles);
        distances.SetRadius(400, -1);
        distances.RebuildLayer(&zoc, 0);

        root = new CQuadTreeNode(0, 0, kSectors - 1, kSectors - 1);
        scene->AddNode(root);
        ASSERT_EQ(CreateSectorGrids(scene, kSectors, kSectors, kTiles, 100, grids), gfx::kOk);
        for (int sx = 0; sx < kSectors; ++sx) {
            for (int sy = 0; sy < kSectors; ++sy) {
                CGrid* grid = grids[sx][sy];
                grid->AddRef();
                scene->GetRoot()->RemoveChild(grid);
                root->FindLeaf(sx, sy)->AddChild(grid);
                grid->Release();
                auto* fog = new CFOWGraphic();
                fog->SetGrid(kTiles, kTiles, 100, kTiles);
                fog->SetTileRange(sx * kTiles, sy * kTiles, sx * kTiles + kTiles - 1, sy * kTiles + kTiles - 1);
                fog->SetSensorGrid(&sensors);
                fog->SetDistanceGrid(&distances);
                ASSERT_EQ(fog->Init(scene), gfx::kOk);
                fog->SetRangeBorder(true, 0, 1.0f, 1.0f, 1.0f, 0.0f, 4.0f);
                ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
                grid->AddChild(fog);
                fogs.push_back(fog);
            }
        }
        CGrid::SetLineMode(false, true);
        scene->SetClearColor(0xFF3060A0u); // a lit map under the fog
        scene->GetCamera()->SetViewport({0, 0, kSize, kSize, 1.0f, 20000.0f});
    }

    CSensorGrid sensors;
    CZocMap zoc;
    CDistanceGrid distances;
    CQuadTreeNode* root = nullptr;
    std::vector<CFOWGraphic*> fogs;
};

TEST_F(SectorMapPixelTest, TheWholeMapsGridsFogAndBordersGoOutInOneDrawEach) {
    LookAt({2250, 6800, 2249}, {2250, 0, 2250});
    RenderPixels(); // buffers made and uploaded
    const uint64_t before = device->GlDrawCount();
    std::vector<uint32_t> px = RenderPixels();
    WriteShot(px, "sector-map");
    // The grids, the fog and the border lines: one draw each, not one per sector.
    EXPECT_LE(device->GlDrawCount() - before, 3u);

    // A tile seen now is clear; one explored but unseen is fogged at 0.75; a sector never explored
    // is opaque fog.
    EXPECT_TRUE(NearColor(At(px, Project({250, 0, 2250})), 0xFF3060A0u, 2));
    uint32_t unseen = At(px, Project({2150, 0, 2150}));
    EXPECT_TRUE(NearColor(unseen, 0xCF4B4858u, 3)) << std::hex << unseen;
    EXPECT_TRUE(NearColor(At(px, Project({3750, 0, 750})), kOpaqueFog, 2));
    // The range border: a white line at 0.4 around the tiles within reach of the middle.
    int border = graphicstest::CountNear(px, 0xFF666666u, 2);
    EXPECT_GT(border, 40);

    // From near the far corner, with the first sectors out of view: what is in view still draws.
    LookAt({3900, 1800, 3000}, {3900, 0, 3900});
    std::vector<uint32_t> near = RenderPixels();
    WriteShot(near, "sector-map-corner");
    EXPECT_TRUE(NearColor(At(near, Project({3750, 0, 3750})), kOpaqueFog, 2));

    // Exploring a sector rebuilds its fog: the eastern column, seen now, becomes clear.
    for (int sy = 0; sy < kSectors; ++sy) {
        sensors.SetSectorExplored(2, sy, true);
    }
    for (int x = 2 * kTiles; x < 3 * kTiles; ++x) {
        for (int y = 0; y < kSectors * kTiles; ++y) {
            sensors.SetCell(x, y, 1, 1);
        }
    }
    for (CFOWGraphic* fog : fogs) {
        fog->UpdateColors(-1, -1, -1, -1);
    }
    near = RenderPixels();
    EXPECT_TRUE(NearColor(At(near, Project({3750, 0, 3750})), 0xFF3060A0u, 2));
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
