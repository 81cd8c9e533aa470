// The trade route ribbon: its vertices, colour and bounds from a path, and the tile path it follows.
#include "Graphics/TradeRouteGraphic.h"

#include "Rendra/BoundBox.h"

#include <gtest/gtest.h>

namespace {

TEST(TradeRouteGraphic, AStraightPathOfFiveTilesIsARibbonOfTwoTrianglesTenUnitsWide) {
    auto* route = new CTradeRouteGraphic();
    route->AddRef();
    Polyline path;
    for (int i = 0; i < 5; ++i) {
        path.push_back({(static_cast<float>(i) + 0.5f) * 100.0f, 250.0f});
    }
    ASSERT_EQ(route->SetRoute(path, 0xFF336699u), gfx::kOk);
    ASSERT_EQ(route->Vertices().size(), 4u);
    EXPECT_EQ(route->GetPolyCount(), 2);
    EXPECT_STREQ(route->GetName(), "TradeRoute 2");
    const uint32_t colour = PackColor({0.2f, 0.4f, 0.6f, 0.1f});
    for (const LITCOLOREDVERTEX& v : route->Vertices()) {
        EXPECT_EQ(v.color, colour);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
    }
    // Left and right edges five units either side of the path, from the first tile to the last.
    EXPECT_FLOAT_EQ(std::abs(route->Vertices()[0].z - route->Vertices()[1].z), 10.0f);
    EXPECT_FLOAT_EQ(route->Vertices()[0].x, 50.0f);
    EXPECT_FLOAT_EQ(route->Vertices()[2].x, 450.0f);
    CBoundBox bounds;
    route->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.Lo().x, 50.0f);
    EXPECT_FLOAT_EQ(bounds.Hi().x, 450.0f);
    route->Release();
}

TEST(TradeRouteGraphic, ARouteOfOnePointDrawsNothing) {
    auto* route = new CTradeRouteGraphic();
    route->AddRef();
    ASSERT_EQ(route->SetRoute({{50.0f, 50.0f}}, 0xFFFFFFFFu), gfx::kOk);
    EXPECT_LE(route->GetPolyCount(), 0);
    route->Release();
}

TEST(TradeRouteGraphic, TheSameStartAndEndTileIsRefused) {
    Polyline out{{1.0f, 2.0f}};
    EXPECT_LT(BuildRoutePolyline(out, 4, 4, 4, 4), 0);
    ASSERT_EQ(out.size(), 1u) << "the output is left alone";
}

} // namespace
