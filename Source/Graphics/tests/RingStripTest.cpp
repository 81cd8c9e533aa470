// The flat ring strip.
#include "Graphics/RingStrip.h"

#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Four segments need five inner and outer pairs, the last repeating the first, which makes 10
// vertices, and two triangles per segment make 8.
TEST(RingStrip, FourSegmentsMakeTenVerticesAroundYAndDrawEightTriangles) {
    auto device = rendratest::MakeDrawingDevice();
    CRingStrip strip;
    ASSERT_EQ(strip.Build(device.Get(), 4, 1, 2), gfx::kOk);
    EXPECT_EQ(strip.GetPrimitiveCount(), 8);
    ASSERT_EQ(strip.GetVertexBuffer()->Length(), 10u * 32);
    void* bits = nullptr;
    ASSERT_EQ(strip.GetVertexBuffer()->Lock(0, 0, &bits, 0), gfx::kOk);
    const float* v = static_cast<const float*>(bits);
    // Even vertices lie on the inner radius with u 0, odd ones on the outer with u 1. A quarter
    // turn leads from +x to -z, so vertex 2 is at (0, -1).
    struct Expect {
        int vertex;
        float x, z, u;
    } expected[] = {{0, 1, 0, 0}, {1, 2, 0, 1}, {2, 0, -1, 0}, {3, 0, -2, 1}, {8, 1, 0, 0}, {9, 2, 0, 1}};
    for (const Expect& e : expected) {
        const float* p = v + e.vertex * 8;
        EXPECT_NEAR(p[0], e.x, 1e-5f) << e.vertex;
        EXPECT_NEAR(p[1], 0, 1e-5f);
        EXPECT_NEAR(p[2], e.z, 1e-5f) << e.vertex;
        EXPECT_EQ(p[4], 1.0f); // normal up
        EXPECT_EQ(p[6], e.u);
        EXPECT_EQ(p[7], 0.0f);
    }
    strip.GetVertexBuffer()->Unlock();
    // Earlier calls are cleared so that the count covers Draw alone.
    device->ClearCalls();
    ASSERT_EQ(strip.Draw(device.Get()), gfx::kOk);
    ASSERT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitive), 1u);
    EXPECT_EQ(device->CallLines().back(), "DrawPrimitive(TriangleStrip, 8, 32)");
}

TEST(RingStrip, NoSegmentsIsRefusedAndReleaseTwiceIsHarmless) {
    auto device = rendratest::MakeDrawingDevice();
    CRingStrip strip;
    // A refused count leaves no vertex buffer behind.
    EXPECT_EQ(strip.Build(device.Get(), 0, 1, 2), gfx::kInvalidArg);
    EXPECT_EQ(strip.Build(device.Get(), -3, 1, 2), gfx::kInvalidArg);
    EXPECT_EQ(strip.GetVertexBuffer(), nullptr);
    ASSERT_EQ(strip.Build(device.Get(), 3, 1, 2), gfx::kOk);
    strip.Release();
    strip.Release();
    EXPECT_EQ(strip.GetVertexBuffer(), nullptr);
    // Drawing after Release reports an error instead of using the missing buffer.
    EXPECT_NE(strip.Draw(device.Get()), gfx::kOk);
}

} // namespace
