// The route ribbon: resampled at 100 / points-per-tile, its two edges half the width off the
// route, the pulse of each mode, and a picture of an L-shaped route on the map.
#include "Graphics/AutoPilotGraphic.h"

#include "GraphicsPixelSupport.h"

#include <gtest/gtest.h>

namespace {

uint32_t AlphaOf(const LITCOLOREDVERTEX& v) {
    return v.color >> 24;
}

} // namespace

TEST(AutoPilotGraphicTest, ARouteIsResampledAndOffsetIntoARibbon) {
    CAutoPilotGraphic route;
    // Collinear waypoints are simplified away; four points per tile make a spacing of 25.
    route.Build({{0, 0}, {100, 0}, {200, 0}}, 0xFF20C040u, 10.0f, 4, 0);
    ASSERT_EQ(route.GetPointCount(), 9);
    EXPECT_EQ(route.GetPolyCount(), 16);
    EXPECT_STREQ(route.GetName(), "AutoPilot16");
    const auto& v = route.Vertices();
    ASSERT_EQ(v.size(), 18u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(v[2 * i].x, 25.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(std::fabs(v[2 * i].z - v[2 * i + 1].z), 10.0f, 1e-3f);
        EXPECT_FLOAT_EQ(v[2 * i].y, 0.1f);
        EXPECT_EQ(v[2 * i].color & 0x00FFFFFFu, 0x20C040u);
    }
    // Mode 0: pair i's alpha is (sin(4 clock - i) + 1) x 0.1.
    route.FrameMove(0.25f);
    for (size_t i = 0; i < 9; ++i) {
        const float expected = (std::sin(1.0f - static_cast<float>(i)) + 1.0f) * 0.1f;
        EXPECT_NEAR(static_cast<float>(AlphaOf(v[2 * i])) / 255.0f, expected, 0.005f) << i;
        EXPECT_EQ(AlphaOf(v[2 * i]), AlphaOf(v[2 * i + 1]));
    }

    // A single point makes no ribbon.
    CAutoPilotGraphic dot;
    dot.Build({{50, 50}}, 0xFFFFFFFFu, 10.0f, 4, 0);
    EXPECT_EQ(dot.GetPolyCount(), 0);
    // Mode 3 stays faint.
    CAutoPilotGraphic faint;
    faint.Build({{0, 0}, {100, 0}}, 0xFFFFFFFFu, 10.0f, 4, 3);
    faint.FrameMove(1.0f);
    for (const LITCOLOREDVERTEX& vertex : faint.Vertices()) {
        EXPECT_EQ(AlphaOf(vertex), 0x1Au);
    }
}

TEST(AutoPilotGraphicTest, ModeOneRunsItsBrightPairOncePerPeriodAndStaysInsideTheRibbon) {
    // 8 waypoints: a period of 2 s.
    CAutoPilotGraphic route;
    Polyline points;
    for (int i = 0; i < 8; ++i) {
        points.push_back({static_cast<float>(i) * 100.0f, static_cast<float>(i % 2) * 100.0f});
    }
    route.Build(points, 0xFFFFFFFFu, 10.0f, 4, 1);
    const int32_t pairs = route.GetPointCount();
    ASSERT_GT(pairs, 8);
    auto bright = [&route]() {
        int found = -1, count = 0;
        const auto& v = route.Vertices();
        for (size_t i = 0; i < v.size() / 2; ++i) {
            if (AlphaOf(v[2 * i]) > 100) {
                found = static_cast<int>(i);
                ++count;
            }
        }
        EXPECT_EQ(count, 1);
        return found;
    };
    route.FrameMove(0.01f);
    EXPECT_EQ(bright(), static_cast<int>(0.01f / 2.0f * static_cast<float>(pairs)));
    route.FrameMove(0.99f); // 1 s: half way
    EXPECT_EQ(bright(), pairs / 2);
    // On the period itself: the last pair, not one past the ribbon.
    route.FrameMove(1.0f);
    EXPECT_FLOAT_EQ(route.GetClock(), 2.0f);
    EXPECT_EQ(bright(), pairs - 1);
    route.FrameMove(0.01f);
    EXPECT_EQ(bright(), static_cast<int>(0.01f / 2.0f * static_cast<float>(pairs)));
}

namespace {
class AutoPilotPixelTest : public graphicstest::MapPixelFixture {};
} // namespace

TEST_F(AutoPilotPixelTest, AnLShapedRouteGlowsAlongItsPath) {
    auto* route = new CAutoPilotGraphic();
    route->AddRef();
    route->Init(scene);
    route->Build({{-150, -150}, {150, -150}, {150, 150}}, 0xFF40FF60u, 20.0f, 4, 3);
    scene->AddNode(route);
    LookAt(gfx::Vec3(0, 400, -300), gfx::Vec3(0, 0, 0));
    const std::vector<uint32_t> pixels = RenderPixels();
    WriteShot(pixels, "autopilot-route");
    // On the bottom leg and the right leg; not in the middle nor the far corner.
    auto green = [&](float x, float z) { return (At(pixels, Project(gfx::Vec3(x, 0.1f, z))) >> 8) & 0xFF; };
    EXPECT_GT(green(0, -150), 0u);
    EXPECT_GT(green(150, 0), 0u);
    EXPECT_EQ(green(0, 0), 0u);
    EXPECT_EQ(green(-150, 150), 0u);
    route->Release();
}
