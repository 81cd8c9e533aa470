// The fog of war graphic: vertex alpha from the sensor grid, the unexplored quad and the range
// border.
#include "Graphics/FOWGraphic.h"

#include "Galaxy/DistanceGrid.h"
#include "Galaxy/SensorGrid.h"
#include "Galaxy/ZocMap.h"

#include "GraphicsTestSupport.h"

#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphicstest::LastCall;

class FOWGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two sectors of 4 x 4 tiles side by side; the graphic covers the first.
        sensors.Init(8, 4, 4);
        fog = new CFOWGraphic();
        fog->AddRef();
        fog->SetGrid(4, 4, 100, 4);
        fog->SetTileRange(0, 0, 3, 3);
        fog->SetSensorGrid(&sensors);
        ASSERT_EQ(fog->Init(scene.scene), gfx::kOk);
    }
    void TearDown() override { fog->Release(); }

    // The alpha of vertex (c, r), 0-255.
    uint32_t Alpha(int c, int r) {
        void* bits = nullptr;
        EXPECT_EQ(fog->GetVertexBuffer()->Lock(0, 0, &bits, 0), gfx::kOk);
        uint32_t colour = static_cast<LITCOLOREDVERTEX*>(bits)[r * 5 + c].color;
        fog->GetVertexBuffer()->Unlock();
        return colour >> 24;
    }

    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene{device.Get()};
    CSensorGrid sensors;
    CFOWGraphic* fog = nullptr;
};

TEST_F(FOWGraphicTest, ACornerAlphaIsTheMeanOfItsFourTiles) {
    sensors.SetSectorExplored(0, 0, true);
    sensors.SetCell(1, 1, 1, 1); // seen now: 0
    sensors.SetCell(1, 2, 0, 1); // explored: 0.75
    // (2, 1) and (2, 2) were never explored: 1 each.
    ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
    // Corner (2, 2) touches tiles (1, 2), (1, 1), (2, 2), (2, 1): (0.75 + 0 + 1 + 1) / 4 = 0.6875.
    EXPECT_EQ(Alpha(2, 2), PackColor(gfx::Color(0, 0, 0, 0.6875f)) >> 24);
    EXPECT_EQ(Alpha(4, 4), 255u); // never explored around it
}

TEST_F(FOWGraphicTest, RevealAllClearsTheFogAndCountsTheSectorExplored) {
    sensors.SetRevealAll(1);
    ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(Alpha(c, r), 0u);
        }
    }
    // Fog nowhere: blending it would leave the map as it is, so nothing is drawn.
    device->BeginScene();
    device->ClearCalls();
    fog->Render(scene.scene);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 0u);
    EXPECT_EQ(fog->BatchedTriangleCount(), 0);
    device->EndScene();
}

TEST_F(FOWGraphicTest, AnUnexploredSectorIsOneOpaqueQuadWhateverItsVerticesHeld) {
    sensors.SetRevealAll(1);
    fog->UpdateColors(-1, -1, -1, -1);
    sensors.SetRevealAll(0);
    ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
    for (auto [c, r] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}}) {
        EXPECT_EQ(Alpha(c, r), 255u);
    }
    device->BeginScene();
    device->ClearCalls();
    fog->Render(scene.scene);
    ASSERT_EQ(device->CountCalls(gfx::CallKind::DrawIndexedPrimitive), 1u);
    EXPECT_EQ(LastCall(*device, gfx::CallKind::DrawIndexedPrimitive), "DrawIndexedPrimitive(TriangleList, 2, 16)");
    device->EndScene();
}

// The shared mesh keeps only fogged tiles, a run of tiles of one colour as one rectangle, and is
// rebuilt when the colours or the exploration change. The sector (1, 1) of 3 x 3 sectors of 4 x 4
// tiles, every tile explored, so that its neighbours all around are explored too.
TEST(FOWGraphicMesh, MergesRunsOfOneColourAndLeavesClearTilesOut) {
    auto device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    CSensorGrid sensors;
    sensors.Init(12, 12, 4);
    auto* fog = new CFOWGraphic();
    fog->SetGrid(4, 4, 100, 4);
    fog->SetTileRange(4, 4, 7, 7);
    fog->SetSensorGrid(&sensors);
    ASSERT_EQ(fog->Init(scene.scene), gfx::kOk);
    scene->AddNode(fog);
    EXPECT_EQ(fog->BatchedTriangleCount(), -1);
    auto draw = [&] {
        device->BeginScene();
        scene->Render();
        device->EndScene();
        return fog->BatchedTriangleCount();
    };
    struct Case {
        const char* what;
        bool explored;
        int seenBelowX; // tiles x < seenBelowX are seen now, the others explored but unseen
        int triangles;
    } cases[] = {
        {"never explored: one quad", false, 0, 2},
        {"all unseen: one rectangle a row", true, 0, 4 * 2},
        {"all seen: nothing", true, 12, 0},
        // Corner alphas along a row: 0, 0, 0.375, 0.75, 0.75. The first tile is clear, the next two
        // differ corner to corner, the last is a run of one.
        {"seen up to x = 6: the edge tile by tile", true, 6, 4 * 3 * 2},
    };
    for (const Case& c : cases) {
        sensors.SetSectorExplored(1, 1, c.explored);
        for (int x = 0; x < 12; ++x) {
            for (int y = 0; y < 12; ++y) {
                sensors.SetCell(x, y, x < c.seenBelowX ? 1 : 0, 1);
            }
        }
        ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
        EXPECT_EQ(draw(), c.triangles) << c.what;
    }
    // Exploring the sector without a colour update still changes what is drawn: the quad gives way
    // to the tiles, as their vertices hold them.
    sensors.SetSectorExplored(1, 1, false);
    fog->UpdateColors(-1, -1, -1, -1);
    EXPECT_EQ(draw(), 2);
    sensors.SetSectorExplored(1, 1, true);
    EXPECT_GT(draw(), 2);
}

TEST_F(FOWGraphicTest, ARectangleUpdateTouchesOnlyItsCorners) {
    sensors.SetSectorExplored(0, 0, true);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            sensors.SetCell(x, y, 1, 1);
        }
    }
    ASSERT_EQ(fog->UpdateColors(1, 1, 1, 1), gfx::kOk); // corners (1..2, 1..2)
    EXPECT_EQ(Alpha(1, 1), 0u);
    EXPECT_EQ(Alpha(2, 2), 0u);
    EXPECT_EQ(Alpha(0, 0), 255u); // untouched since Init
    EXPECT_EQ(Alpha(3, 3), 255u);
}

TEST_F(FOWGraphicTest, WithNothingInReachThereIsNoBorderAndEveryEdgeIsOutside) {
    CDistanceGrid distances;
    distances.Resize(8, 4);
    fog->SetDistanceGrid(&distances);
    sensors.SetRevealAll(1);
    fog->SetRangeBorder(true, 0, 1, 0.5f, 0, 1, 3);
    fog->UpdateColors(-1, -1, -1, -1);
    EXPECT_EQ(fog->BorderLineCount(), 0);
    EXPECT_EQ(fog->GetBorderEdges(0, 0), 2u | 8u | 32u | 128u);
}

// A sector of 200 x 200 tiles wholly within reach: its outline runs along the galaxy's edge (tiles
// outside the grid are outside), 800 segments, past the 512 the list once had room for.
TEST(FOWGraphicBorder, TheOutlineFollowsTheGalaxyEdgeAndGrowsPastTheOldLimit) {
    constexpr int kTiles = 200;
    auto device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    CSensorGrid sensors;
    sensors.Init(kTiles, kTiles, kTiles);
    sensors.SetRevealAll(1);
    CZocMap zoc;
    zoc.Resize(kTiles, kTiles);
    ASSERT_TRUE(zoc.AddSource(kTiles / 2, kTiles / 2, 3, 1.0f, 10.0f));
    CDistanceGrid distances;
    distances.Resize(kTiles, kTiles);
    distances.SetRadius(400, -1);
    distances.RebuildLayer(&zoc, 3);
    ASSERT_TRUE(distances.IsWithinDistance(0, 0, 3, 1000.0f));

    auto* fog = new CFOWGraphic();
    fog->AddRef();
    fog->SetGrid(kTiles, kTiles, 100, kTiles);
    fog->SetTileRange(0, 0, kTiles - 1, kTiles - 1);
    fog->SetSensorGrid(&sensors);
    fog->SetDistanceGrid(&distances);
    ASSERT_EQ(fog->Init(scene.scene), gfx::kOk);
    fog->SetRangeBorder(true, 3, 1.0f, 0.5f, 0.25f, 0.0f, 1000.0f);
    ASSERT_EQ(fog->UpdateColors(-1, -1, -1, -1), gfx::kOk);
    ASSERT_EQ(fog->BorderLineCount(), 4 * kTiles);
    // The first tile (0, 0) gives its south side D-C, then its west side C-A, at height 0.1.
    const std::vector<LITCOLOREDVERTEX>& border = fog->BorderVertices();
    EXPECT_EQ(border[0].x, 100.0f);
    EXPECT_EQ(border[0].z, 0.0f);
    EXPECT_EQ(border[1].x, 0.0f);
    EXPECT_FLOAT_EQ(border[0].y, 0.1f);
    EXPECT_EQ(border[3].z, 100.0f);
    EXPECT_EQ(border[0].color, PackColor(gfx::Color(0.4f, 0.2f, 0.1f, 1.0f)));

    device->BeginScene();
    device->ClearCalls();
    fog->Render(scene.scene);
    EXPECT_EQ(graphicstest::LastCall(*device, gfx::CallKind::DrawPrimitiveUP), "DrawPrimitiveUP(LineList, 800, 16)");
    device->EndScene();
    fog->Release();
}

TEST(FOWGraphicSetUp, AGridWithoutTilesFailsInit) {
    auto device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    CFOWGraphic fog;
    fog.AddRef();
    EXPECT_EQ(fog.Init(scene.scene), gfx::kFail);
    fog.SetGrid(0, 3, 100, 3);
    EXPECT_EQ(fog.Init(scene.scene), gfx::kFail);
}

} // namespace
