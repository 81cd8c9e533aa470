// The polyline tools of route and outline graphics.
#include "Graphics/PolylineTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The sizes are asserted first so that the loop cannot index past the shorter list. A failed
// ASSERT leaves only this helper; the calling test runs on.
void ExpectPoints(const Polyline& actual, const Polyline& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

TEST(PolylineTools, TheGalaxyDistanceIsMinusOneBeyondTheEndsAndFiniteForAPoint) {
    struct Case {
        PolylinePoint p, a, b;
        float expected;
    } cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},  {{-1, 3}, {0, 0}, {10, 0}, -1}, {{11, 0}, {0, 0}, {10, 0}, -1},
        {{10, 4}, {0, 0}, {10, 0}, 4}, {{3, 4}, {0, 0}, {0, 0}, 5}, // a = b: the distance to the point
    };
    for (const Case& c : cases) {
        float d = PointSegmentDistance(c.p, c.a, c.b);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.expected, 1e-5f);
    }
}

TEST(PolylineTools, ClosedSimplifyDropsALastPointOnTheWayBack) {
    // Closed: the last point lies on the way back to the first and goes.
    Polyline square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    // (0, 1) is at distance 0 from the line between (0, 2) and (0, 0), below the tolerance of 0.1.
    SimplifyClosedPolyline(square, 0.1f);
    ExpectPoints(square, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
}

TEST(PolylineTools, OffsetMovesAlongTheNormalAndSurvivesRepeatedPoints) {
    Polyline out;
    // For a line running towards +x, a positive distance moves it towards -y.
    OffsetPolyline({{0, 0}, {10, 0}}, out, 5);
    ExpectPoints(out, {{0, -5}, {10, -5}});

    // The repeated point makes a segment of length 0, which has no direction to normalise.
    OffsetPolyline({{0, 0}, {0, 0}, {10, 0}}, out, 5);
    ASSERT_EQ(out.size(), 3u);
    for (const PolylinePoint& p : out) {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    }
    EXPECT_NEAR(out[2].y, -5, 1e-4f);

    OffsetPolyline({{1, 1}}, out, 5);
    ExpectPoints(out, {{1, 1}});

    // A closed square: each corner moves along its diagonal, inwards for this winding.
    OffsetPolygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, out, 1);
    ASSERT_EQ(out.size(), 4u);
    // The corner moves by 1 in all, not 1 along each axis: sqrt(0.5) is about 0.707, so (10, 10)
    // goes to about (9.293, 9.293).
    EXPECT_NEAR(out[2].x, 10 - std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(out[2].y, 10 - std::sqrt(0.5f), 1e-4f);
}

TEST(PolylineTools, RoundingTurnsEachInnerCornerIntoTenPoints) {
    Polyline two = {{0, 0}, {5, 5}};
    RoundPolylineCorners(two);
    ExpectPoints(two, {{0, 0}, {5, 5}});

    Polyline corner = {{0, 0}, {10, 0}, {10, 4}};
    RoundPolylineCorners(corner);
    // Two end points kept as they are, plus ten for the one inner corner. The shorter leg is 4, so
    // the curve starts and ends 2 from the corner.
    ASSERT_EQ(corner.size(), 12u);
    ExpectPoints({corner[1], corner[10]}, {{8, 0}, {10, 2}}); // S and E, half the shorter leg away
    ExpectPoints({corner.front(), corner.back()}, {{0, 0}, {10, 4}});

    Polyline triangle = {{0, 0}, {4, 0}, {0, 4}};
    RoundPolygonCorners(triangle);
    // A closed shape has no ends to keep: three corners of ten points each.
    EXPECT_EQ(triangle.size(), 30u);
}

TEST(PolylineTools, OrientPolygonReversesOnlyOneWinding) {
    Polyline ccw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    Polyline cw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    Polyline a = ccw, b = cw;
    OrientPolygon(a);
    OrientPolygon(b);
    ExpectPoints(a, ccw);
    // The whole list is turned round, so the former last point now comes first.
    ExpectPoints(b, {{10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

TEST(PolylineTools, ClosedSimplifyKeepsALastPointOffTheWayBack) {
    Polyline shape = {{0, 0}, {2, 0}, {2, 2}, {-1, 1}};
    // (-1, 1) is about 1.41 from the line between (2, 2) and (0, 0), far over the tolerance.
    SimplifyClosedPolyline(shape, 0.1f);
    ExpectPoints(shape, {{0, 0}, {2, 0}, {2, 2}, {-1, 1}});
}

} // namespace
