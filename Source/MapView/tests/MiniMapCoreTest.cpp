// The minimap core on a null device: the world/canvas mapping at its edges, scrolling and zoom
// limits, the shapes and layers of its primitives, and the sizes it refuses.
#include "MapView/MiniMapCore.h"

#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Five sectors on 300 pixels give the numbers the tests below count on: 60 pixels a sector, and 25
// world units a pixel at zoom 1, or 12.5 at zoom 2. A change to either constant changes nearly all
// the expected values, which are written out as literals.
constexpr int32_t kCoreTestSectors = 5; // 7500 world units across
constexpr int32_t kCoreTestCanvas = 300;

// The back buffer's size has no part in the expected numbers; the canvas takes its own from
// Create. The check is an EXPECT because an ASSERT returns without a value and so can't stand in a
// function that returns one.
gfx::Ref<gfx::NullDevice> MakeMiniMapTestDevice() {
    gfx::PresentParams params;
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    params.backBufferFormat = gfx::Format::A8R8G8B8;
    gfx::Ref<gfx::NullDevice> device;
    EXPECT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    return device;
}

struct VertexBox {
    float minX, minY, maxX, maxY;
};

// The box starts inside out, so a batch without vertices gives a minimum of 1e9 and a maximum of
// -1e9. An empty batch therefore fails the edge checks instead of passing as a box at zero.
VertexBox BoxOf(const PrimitiveBatch& batch) {
    VertexBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const BatchVertex& v : batch.Vertices()) {
        box.minX = std::min(box.minX, v.x);
        box.minY = std::min(box.minY, v.y);
        box.maxX = std::max(box.maxX, v.x);
        box.maxY = std::max(box.maxY, v.y);
    }
    return box;
}

// The furthest a vertex of a colour lies from a centre: the radius of the discs or circles drawn
// in it.
float RadiusOf(const PrimitiveBatch& batch, float cx, float cy, uint32_t color) {
    // A colour that no vertex has gives -1, which keeps a missing disc apart from one of radius 0
    // whose vertices all lie on the centre.
    float r = -1.0f;
    for (const BatchVertex& v : batch.Vertices()) {
        if (v.color == color) {
            r = std::max(r, std::hypot(v.x - cx, v.y - cy));
        }
    }
    return r;
}

class MiniMapCoreTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test's body, so the tests can use the
    // canvas without each checking Create again.
    void SetUp() override {
        ASSERT_TRUE(core.Create(device.Get(), kCoreTestCanvas, kCoreTestCanvas, kCoreTestSectors, kCoreTestSectors,
                                true, false));
    }
    // Made by the member initialiser, before SetUp hands it to Create. Members go in reverse
    // order, so the core is destroyed while the fixture still holds the device.
    gfx::Ref<gfx::NullDevice> device = MakeMiniMapTestDevice();
    CMiniMapCore core;
};

TEST_F(MiniMapCoreTest, CreateSizesTheWorldFromTheSectors) {
    EXPECT_EQ(core.GetWorldWidth(), 7500);
    EXPECT_EQ(core.GetWorldHeight(), 7500);
    EXPECT_EQ(core.GetPixelsPerSector(), 60);
    EXPECT_EQ(core.GetZoom(), 1);
    EXPECT_EQ(core.GetMaxZoom(), kMiniMapDefaultMaxZoom);
    ASSERT_NE(core.GetCanvas(), nullptr);
    EXPECT_EQ(core.GetCanvas()->GetLayerCount(), kMiniMapLayerCount);
    EXPECT_FLOAT_EQ(core.GetPixelsPerTile(), 4.0f); // 300 px over 75 tiles
}

// The origin is the world point at the canvas's lower left corner. At zoom z a pixel spans 25 / z
// world units, so x = (world - origin) * z / 25 and y = 300 minus the same term. World 2500 at
// zoom 3 from origin 0 gives x = 300 and y = 0. The chosen points all fall on whole pixels, so the
// way back must give the exact world value.
TEST_F(MiniMapCoreTest, TheWorldsEdgesMapToTheCanvasEdgesAndBack) {
    struct Case {
        int32_t zoom, originX, originY, world, canvasX, canvasY;
    };
    // World y grows up, canvas rows down; at zoom 2 the far edge lies a canvas beyond.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 300},    {1, 0, 0, 7500, 300, 0},       {1, 0, 0, 3750, 150, 150},
        {2, 0, 0, 3750, 300, 0}, {2, 3750, 3750, 3750, 0, 300}, {2, 3750, 3750, 7500, 300, 0},
        {3, 0, 0, 2500, 300, 0}, {2, 1500, 1500, 1500, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " origin " << c.originX << " world " << c.world);
        ASSERT_EQ(core.SetZoom(c.zoom), 1);
        core.SetOrigin(c.originX, c.originY);
        // The origin must be taken as given; if it were clamped, the expected positions would
        // belong to another view.
        ASSERT_EQ(core.GetOriginX(), c.originX);
        EXPECT_EQ(core.WorldToCanvasX(c.world), c.canvasX);
        EXPECT_EQ(core.WorldToCanvasY(c.world), c.canvasY);
        EXPECT_EQ(core.CanvasToWorldX(c.canvasX), c.world);
        EXPECT_EQ(core.CanvasToWorldY(c.canvasY), c.world);
    }
}

// The largest origin is the world's size less the part shown, 7500 - 7500 / zoom: 0 at zoom 1,
// 3750 at zoom 2, 6000 at zoom 5. Each axis is clamped by itself, so (7000, 100) at zoom 5 is
// stored as (6000, 100).
TEST_F(MiniMapCoreTest, TheOriginStaysInsideTheWorld) {
    struct Case {
        int32_t zoom, x, y, storedX, storedY;
    };
    const Case cases[] = {
        {1, -5, -5, 0, 0},           {1, 7000, 7000, 0, 0},  {2, 7000, 7000, 3750, 3750},
        {2, 3750, 3751, 3750, 3750}, {2, 1000, -1, 1000, 0}, {5, 7000, 100, 6000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " (" << c.x << ", " << c.y << ")");
        ASSERT_EQ(core.SetZoom(c.zoom), 1);
        core.SetOrigin(c.x, c.y);
        EXPECT_EQ(core.GetOriginX(), c.storedX);
        EXPECT_EQ(core.GetOriginY(), c.storedY);
    }
    ASSERT_EQ(core.SetZoom(1), 1);
    // Centring on the corner asks for an origin of -3750, which the clamp brings back to 0.
    core.CenterOn(0, 0);
    EXPECT_EQ(core.GetOriginX(), 0);
    EXPECT_EQ(core.GetOriginY(), 0);
    ASSERT_EQ(core.SetZoom(2), 1);
    core.CenterOn(3750, 3750); // half of 3750 shown each way
    EXPECT_EQ(core.GetOriginX(), 1875);
    EXPECT_EQ(core.GetOriginY(), 1875);
}

TEST_F(MiniMapCoreTest, ADragMovesTheContentWithTheMouse) {
    ASSERT_EQ(core.SetZoom(2), 1);
    core.SetOrigin(2000, 2000);
    // 30 px right and down at zoom 2: 375 world units, the view going left and up in the world.
    core.ScrollByPixels(30, 30);
    // The axes take opposite signs because world y grows up: 2000 - 375 = 1625 across, 2000 + 375
    // = 2375 up.
    EXPECT_EQ(core.GetOriginX(), 1625);
    EXPECT_EQ(core.GetOriginY(), 2375);
    // ScrollBy takes world units, not pixels, and adds them to the origin as they are. Both sums
    // leave the allowed range of 0 to 3750, so each axis stops at its own end.
    core.ScrollBy(-5000, 5000);
    EXPECT_EQ(core.GetOriginX(), 0);
    EXPECT_EQ(core.GetOriginY(), 3750);
}

TEST_F(MiniMapCoreTest, ZoomStaysBetweenOneAndTheLimit) {
    // Each limit is climbed a level at a time. A step past either end returns 0 and leaves the
    // zoom alone, and one step back from the top still works. The last limit, 9, stays in force
    // for the checks after the loop.
    for (int32_t limit : {5, 7, 9}) {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        core.SetMaxZoom(limit);
        ASSERT_EQ(core.SetZoom(1), 1);
        EXPECT_EQ(core.ZoomOut(), 0);
        EXPECT_EQ(core.GetZoom(), 1);
        for (int32_t level = 2; level <= limit; ++level) {
            EXPECT_EQ(core.ZoomIn(), 1);
            EXPECT_EQ(core.GetZoom(), level);
        }
        EXPECT_EQ(core.ZoomIn(), 0);
        EXPECT_EQ(core.GetZoom(), limit);
        EXPECT_EQ(core.ZoomOut(), 1);
        EXPECT_EQ(core.GetZoom(), limit - 1);
    }
    ASSERT_EQ(core.SetZoom(3), 1);
    EXPECT_EQ(core.SetZoom(-1), 0);
    EXPECT_EQ(core.SetZoom(0), 0); // every conversion divides by the zoom
    EXPECT_EQ(core.GetZoom(), 3);
}

TEST_F(MiniMapCoreTest, ZoomSetsThePercentAndTheVisibleSectors) {
    ASSERT_EQ(core.SetZoom(2), 1);
    EXPECT_FLOAT_EQ(core.GetVisibleSectors(), 2.5f);
    EXPECT_FLOAT_EQ(core.GetZoomPercent(), 200.0f);
    EXPECT_FLOAT_EQ(core.GetPixelsPerTile(), 8.0f);
    // A request to fit zero sectors is ignored, since the zoom for it would come from a division
    // by zero.
    core.FitZoom(0);
    EXPECT_EQ(core.GetZoom(), 2);
    core.SetOrigin(1500, 1500);
    // The visible range is worked out by this call from the current origin and zoom, so it has to
    // follow SetOrigin.
    core.UpdateVisibleRange();
    EXPECT_EQ(core.GetFirstVisibleColumn(), 1);
    EXPECT_EQ(core.GetFirstVisibleRow(), 1);
    EXPECT_EQ(core.GetLastVisibleColumn(), 3); // (1500 + 3750) / 1500
    EXPECT_EQ(core.GetLastVisibleRow(), 3);
}

// At zoom 2 the canvas shows 3750 world units, two and a half sectors. From origin 0, sector 2
// spans 3000 to 4500 and is cut by the edge at 3750 but still counts, while sector 4 starts at
// 6000 and lies outside.
TEST_F(MiniMapCoreTest, OnlySectorsOnTheCanvasAreVisible) {
    ASSERT_EQ(core.SetZoom(2), 1);
    core.SetOrigin(0, 0);
    EXPECT_TRUE(core.IsSectorVisible(0, 0));
    EXPECT_TRUE(core.IsSectorVisible(2, 2)); // straddles the far edges
    EXPECT_FALSE(core.IsSectorVisible(4, 0));
    EXPECT_FALSE(core.IsSectorVisible(0, 4));
    core.SetOrigin(3750, 3750);
    EXPECT_TRUE(core.IsSectorVisible(4, 4));
    EXPECT_FALSE(core.IsSectorVisible(0, 0));
}

TEST_F(MiniMapCoreTest, MarkersTurnFromSquaresToDiscsAtSizeTwo) {
    struct Case {
        float size;
        bool disc;
        float radius, innerRadius;
    };
    // The outer radius is the size rounded to a whole pixel, 2.6 becoming 3, and the inner disc is
    // 2 pixels smaller. At size 2 the inner radius is 0, so its vertices must still be there, all
    // on the centre.
    const Case cases[] = {{1.0f, false, 0, 0}, {1.9f, false, 0, 0}, {2.0f, true, 2.0f, 0.0f}, {2.6f, true, 3.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        // Without this the batch of the case before would still be counted, and the layer would
        // hold more than one.
        core.GetCanvas()->ClearLayer(-1);
        // Both pointers start null in each case, so the one DrawMarker fills in tells which shape
        // it chose.
        TriangleStripBatch* squares = nullptr;
        TriangleFanBatch* discs = nullptr;
        core.DrawMarker(40, 50, c.size, 0xFFFFFFFFu, 0xFF7D7D7Du, &squares, &discs);
        EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapMarkerLayer), 1u);
        if (!c.disc) {
            ASSERT_NE(squares, nullptr);
            EXPECT_EQ(discs, nullptr);
            const VertexBox box = BoxOf(*squares);
            // The square has its upper left corner on the point and is not centred on it: 2 x 2
            // pixels from (40, 50) to (42, 52).
            EXPECT_FLOAT_EQ(box.minX, 40.0f);
            EXPECT_FLOAT_EQ(box.minY, 50.0f);
            EXPECT_FLOAT_EQ(box.maxX, 42.0f);
            EXPECT_FLOAT_EQ(box.maxY, 52.0f);
        } else {
            EXPECT_EQ(squares, nullptr);
            ASSERT_NE(discs, nullptr);
            EXPECT_NEAR(RadiusOf(*discs, 40, 50, 0xFFFFFFFFu), c.radius, 1e-3);
            EXPECT_NEAR(RadiusOf(*discs, 40, 50, 0xFF7D7D7Du), c.innerRadius, 1e-3); // the small inner disc
        }
    }
}

TEST_F(MiniMapCoreTest, RingsSquaresAndDotsGoToTheirLayers) {
    TriangleStripBatch* ringSquares = nullptr;
    LineStripBatch* circles = nullptr;
    // An inner radius of 0 gives a 2 x 2 square instead of circles, whatever the outer radius.
    core.DrawRing(20, 20, 0xFF00FF00u, 6, 0, &ringSquares, &circles);
    ASSERT_NE(ringSquares, nullptr);
    EXPECT_EQ(circles, nullptr);
    const VertexBox ring = BoxOf(*ringSquares);
    EXPECT_FLOAT_EQ(ring.maxX - ring.minX, 2.0f);
    EXPECT_FLOAT_EQ(ring.maxY - ring.minY, 2.0f);

    // Both circles go into one line strip batch, the outer in the fixed ring colour and the inner
    // in the colour passed. With the square from the first call, the layer holds two batches.
    core.DrawRing(100, 100, 0xFF00FF00u, 6, 4, &ringSquares, &circles);
    ASSERT_NE(circles, nullptr);
    EXPECT_NEAR(RadiusOf(*circles, 100, 100, kMiniMapRingOuterColor), 6.0f, 1e-3);
    EXPECT_NEAR(RadiusOf(*circles, 100, 100, 0xFF00FF00u), 4.0f, 1e-3);
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapRingLayer), 2u);

    TriangleStripBatch* squares = nullptr;
    // The last argument is half the side: 50 - 3 = 47 to 50 + 3 = 53.
    core.DrawSquare(50, 50, 0xFF0000FFu, 9.0f, 3, &squares);
    const VertexBox square = BoxOf(*squares);
    EXPECT_FLOAT_EQ(square.minX, 47.0f);
    EXPECT_FLOAT_EQ(square.maxX, 53.0f);
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapSquareLayer), 1u);

    TriangleStripBatch* markers = nullptr;
    core.DrawSquareMarker(50, 50, 0xFF0000FFu, 1.0f, 3, &markers);
    // Passing the same pointer again adds this square to the batch the first call made, so the
    // layer's count stays at 1. At size 2 the half side of 3 applies, which puts the right edge at
    // 83.
    core.DrawSquareMarker(80, 80, 0xFF0000FFu, 2.0f, 3, &markers);
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapSquareMarkerLayer), 1u);
    const VertexBox both = BoxOf(*markers);
    EXPECT_FLOAT_EQ(both.minX, 50.0f); // the small one as a 2 x 2 square at the point
    EXPECT_FLOAT_EQ(both.maxX, 83.0f);

    TriangleStripBatch* dotSquares = nullptr;
    TriangleFanBatch* dotDiscs = nullptr;
    core.DrawDot(10, 10, 1.0f, 0xFFFF0000u, &dotSquares, &dotDiscs);
    // Dots turn to discs at a smaller size than markers do: 1.5 already gives a disc, its radius
    // rounded up to 2, where a marker of 1.9 is still a square. The 1.0 dot has a batch of its
    // own, hence two on the layer.
    core.DrawDot(30, 30, 1.5f, 0xFFFF0000u, &dotSquares, &dotDiscs);
    ASSERT_NE(dotDiscs, nullptr);
    EXPECT_NEAR(RadiusOf(*dotDiscs, 30, 30, 0xFFFF0000u), 2.0f, 1e-3);
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapDotLayer), 2u);
}

TEST_F(MiniMapCoreTest, TheGridIsOneBatchOfLinesAtTheSectorEdges) {
    ASSERT_EQ(core.SetZoom(2), 1);
    core.SetOrigin(1500, 0);
    core.DrawGrid();
    ASSERT_EQ(core.GetCanvas()->BatchCount(kMiniMapGridLayer), 1u);
    LineListBatch* probe = nullptr;
    // A null batch pointer makes AddLine start a new batch, even for a line of no length. The
    // count rising to 2 shows that it counts batches, and so that all the grid's lines share the
    // first one.
    core.GetCanvas()->AddLine(kMiniMapGridLayer, 0, 0, 0, 0, 0, 0, 0, &probe); // a second batch
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapGridLayer), 2u);
}

TEST(MiniMapCoreSizes, ZeroSizesAreRefusedAndNothingDividesByThem) {
    gfx::Ref<gfx::NullDevice> device = MakeMiniMapTestDevice();
    CMiniMapCore core;
    // Before any canvas: every conversion and scroll answers without dividing.
    EXPECT_EQ(core.WorldToCanvasX(100), 0);
    EXPECT_EQ(core.CanvasToWorldY(100), 0);
    core.FitZoom(0);
    core.UpdateVisibleRange();
    core.ScrollByPixels(10, 10);
    core.CenterOn(100, 100);
    core.DrawGrid();
    EXPECT_EQ(core.GetZoom(), 1);
    EXPECT_FLOAT_EQ(core.GetVisibleSectors(), 0.0f);
    EXPECT_FLOAT_EQ(core.GetPixelsPerTile(), 0.0f);
    // The zoom can be set before there is a canvas, and it outlasts the refused sizes and the
    // later successful Create. That is why world 7500 lands at 7500 * 2 / 25 = 600 further down.
    EXPECT_EQ(core.SetZoom(2), 1);
    EXPECT_EQ(core.GetOriginX(), 0);

    struct Case {
        int32_t width, height, sectors, rows;
    };
    const Case refused[] = {{300, 300, 0, 5}, {0, 300, 5, 5},  {300, 0, 5, 5},
                            {300, 300, 5, 0}, {-4, 300, 5, 5}, {300, 300, -1, 5}};
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.sectors << " sectors");
        EXPECT_FALSE(core.Create(device.Get(), c.width, c.height, c.sectors, c.rows, true, false));
        EXPECT_EQ(core.GetCanvas(), nullptr);
    }
    EXPECT_FALSE(core.Create(nullptr, 300, 300, 5, 5, true, false));

    // A refused size leaves a working minimap as it was.
    ASSERT_TRUE(core.Create(device.Get(), 300, 300, 5, 5, true, false));
    // The same pointer after the refusal shows that the old canvas was kept, not replaced by
    // another of equal size.
    LayeredCanvas* canvas = core.GetCanvas();
    EXPECT_FALSE(core.Create(device.Get(), 0, 300, 5, 5, true, false));
    EXPECT_EQ(core.GetCanvas(), canvas);
    EXPECT_EQ(core.GetCanvasWidth(), 300);
    EXPECT_EQ(core.WorldToCanvasX(7500), 600); // still at zoom 2

    // More sectors than pixels: a pixel per sector at least.
    ASSERT_TRUE(core.Create(device.Get(), 4, 4, 9, 9, false, false));
    EXPECT_EQ(core.GetPixelsPerSector(), 1);
}

// The batch is drawn before the loss and never drawn again, so the count of 1 and the successful
// render after the reset rest on what the canvas kept.
TEST_F(MiniMapCoreTest, DeviceLossKeepsTheCanvasAndItsBatches) {
    TriangleStripBatch* squares = nullptr;
    core.DrawSquare(50, 50, 0xFF0000FFu, 1.0f, 3, &squares);
    core.OnLostDevice();
    core.OnResetDevice(device.Get());
    ASSERT_NE(core.GetCanvas(), nullptr);
    EXPECT_EQ(core.GetCanvas()->BatchCount(kMiniMapSquareLayer), 1u);
    device->BeginScene();
    EXPECT_EQ(core.GetCanvas()->Render(device.Get()), gfx::kOk);
    device->EndScene();
}

} // namespace
