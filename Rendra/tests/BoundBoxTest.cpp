// Bounding boxes, the x-y helpers, vertex records and colour packing.
#include "SceneTestSupport.h"

#include "Rendra/BoundBox.h"
#include "Rendra/VertexRecords.h"

#include <cstring>

namespace {

using gfx::Vec3;
using rendratest::Box;
using rendratest::ExpectVecNear;

// Box corners are sums and products of small whole numbers.
constexpr float kBoxTolerance = 1e-5f;

// The first point becomes both corners, so the corners an empty box happens to hold never count.
// After that each axis grows on its own: adding (-1, 5, 0) lowers x and z and raises y.
TEST(BoundBox, UnionGrowsFromEmptyAndIgnoresEmptyBoxes) {
    CBoundBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.Union(Vec3(1, 2, 3));
    EXPECT_FALSE(box.IsEmpty());
    ExpectVecNear(box.Lo(), {1, 2, 3}, kBoxTolerance);
    ExpectVecNear(box.Hi(), {1, 2, 3}, kBoxTolerance);
    box.Union(Vec3(-1, 5, 0));
    ExpectVecNear(box.Lo(), {-1, 2, 0}, kBoxTolerance);
    ExpectVecNear(box.Hi(), {1, 5, 3}, kBoxTolerance);

    CBoundBox empty;
    box.Union(empty);
    ExpectVecNear(box.Lo(), {-1, 2, 0}, kBoxTolerance);
    ExpectVecNear(box.Hi(), {1, 5, 3}, kBoxTolerance);

    // The other way round, an empty box that takes in a filled one ends up with exactly that box's
    // corners.
    CBoundBox copy;
    copy.Union(box);
    EXPECT_FALSE(copy.IsEmpty());
    ExpectVecNear(copy.Lo(), {-1, 2, 0}, kBoxTolerance);
    ExpectVecNear(copy.Hi(), {1, 5, 3}, kBoxTolerance);
}

TEST(BoundBox, SetKeepsCornersAsGivenAndSetEmptyKeepsThem) {
    // The corners are not sorted, so Lo may exceed Hi. The middle is still their average, (3 + 1)
    // / 2 = 2.
    CBoundBox box = Box({3, 3, 3}, {1, 1, 1});
    ExpectVecNear(box.Lo(), {3, 3, 3}, kBoxTolerance);
    ExpectVecNear(box.Mid(), {2, 2, 2}, kBoxTolerance);
    // Being empty is kept apart from the corners. Offset moves the old corners, 3 + 1 = 4, and
    // makes the box count as filled again, so a box that must stay empty should not be offset.
    box.SetEmpty();
    EXPECT_TRUE(box.IsEmpty());
    ExpectVecNear(box.Lo(), {3, 3, 3}, kBoxTolerance);
    box.Offset(Vec3(1, 0, 0));
    EXPECT_FALSE(box.IsEmpty());
    ExpectVecNear(box.Lo(), {4, 3, 3}, kBoxTolerance);
}

TEST(BoundBox, ScaleKeepsTheCentre) {
    CBoundBox box = Box({0, 0, 0}, {2, 2, 2});
    // The centre is (1, 1, 1) and the half size 1. Factor 2 gives 1 - 2 = -1 to 1 + 2 = 3 in x,
    // factor 1 keeps y, and factor 0 flattens z onto the centre.
    box.Scale(Vec3(2, 1, 0));
    ExpectVecNear(box.Lo(), {-1, 0, 1}, kBoxTolerance);
    ExpectVecNear(box.Hi(), {3, 2, 1}, kBoxTolerance);
    EXPECT_FLOAT_EQ(box.Range(0), 4);
    EXPECT_FLOAT_EQ(box.Range(1), 2);
    EXPECT_FLOAT_EQ(box.Range(2), 0);
}

// The box stays aligned with the axes, so a turn makes it larger than the shape inside. At 45
// degrees the corner (1, 1) moves to (0, 1.414), and the turned corners reach 1.414 along x and y.
TEST(BoundBox, TransformByBoundsTheTurnedCorners) {
    CBoundBox box = Box({-1, -1, 0}, {1, 1, 0});
    gfx::Matrix turn;
    gfx::MatrixRotationZ(&turn, gfx::kPi / 4);
    box.TransformBy(&turn);
    ExpectVecNear(box.Lo(), {-1.4142135f, -1.4142135f, 0}, kBoxTolerance);
    ExpectVecNear(box.Hi(), {1.4142135f, 1.4142135f, 0}, kBoxTolerance);

    // A null matrix changes nothing; an empty box is not given bounds by transforming it.
    box.TransformBy(nullptr);
    ExpectVecNear(box.Hi(), {1.4142135f, 1.4142135f, 0}, kBoxTolerance);
    CBoundBox empty;
    gfx::Matrix move = rendratest::Translation(5, 5, 5);
    empty.TransformBy(&move);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BoundBox, CornersAndFaceCentresComeInTheirFixedOrder) {
    CBoundBox box = Box({0, 0, 0}, {2, 4, 6});
    Vec3 corners[8];
    box.GetCornerPoints(corners);
    // The corners go round the low z face starting at Lo, then round the high z face in the same
    // order.
    const Vec3 expected[8] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, {0, 0, 6}, {2, 0, 6}, {2, 4, 6}, {0, 4, 6}};
    for (int i = 0; i < 8; ++i) {
        ExpectVecNear(corners[i], expected[i], kBoxTolerance);
    }
    Vec3 faces[6];
    box.GetAxisEndpoints(faces);
    // The face centres come in pairs, high side before low side, for x, then y, then z. The other
    // two coordinates are those of the middle, (1, 2, 3).
    const Vec3 centres[6] = {{2, 2, 3}, {0, 2, 3}, {1, 4, 3}, {1, 0, 3}, {1, 2, 6}, {1, 2, 0}};
    for (int i = 0; i < 6; ++i) {
        ExpectVecNear(faces[i], centres[i], kBoxTolerance);
    }
}

TEST(BoundBox, PlaneHelpers) {
    CBoundBox big = Box({0, 0, 0}, {10, 10, 0});
    CBoundBox small = Box({2, 2, 0}, {3, 3, 0});
    EXPECT_TRUE(ContainsXY(Vec3(10, 5, 99), big)); // on the edge, z ignored
    EXPECT_FALSE(ContainsXY(Vec3(10.01f, 5, 0), big));
    // The second argument is the container, so swapping the two boxes changes the answer.
    EXPECT_TRUE(ContainsXY(small, big));
    EXPECT_FALSE(ContainsXY(big, small));
    // Only the first box's corners are looked at.
    EXPECT_FALSE(IntersectsXY(big, small));
    EXPECT_TRUE(IntersectsXY(small, big));

    // Starting from nines shows that z is written as well, as 0.
    Vec3 offset(9, 9, 9);
    EXPECT_TRUE(CalcOffsetToFitXY(Box({-5, 0, 0}, {5, 1, 0}), Box({0, 0, 0}, {100, 100, 0}), &offset));
    ExpectVecNear(offset, {5, 0, 0}, kBoxTolerance);
    // Each axis moves just far enough: 105 has to come back by 5 and 102 by 2 to reach the edge at
    // 100.
    EXPECT_TRUE(CalcOffsetToFitXY(Box({95, 98, 0}, {105, 102, 0}), Box({0, 0, 0}, {100, 100, 0}), &offset));
    ExpectVecNear(offset, {-5, -2, 0}, kBoxTolerance);

    // Each coordinate is limited on its own: -3 rises to 0, 5 stays, 20 falls to 10. The x-y
    // variant below passes z through as 20.
    ExpectVecNear(ClosestPointInBox(Vec3(-3, 5, 20), Box({0, 0, 0}, {10, 10, 10})), {0, 5, 10}, kBoxTolerance);
    ExpectVecNear(ClosestPointInBoxXY(Vec3(-3, 15, 20), Box({0, 0, 0}, {10, 10, 10})), {0, 10, 20}, kBoxTolerance);
}

TEST(VertexRecords, ColoursPackChannelByChannel) {
    struct Case {
        gfx::Color colour;
        uint32_t packed;
    };
    // The packed word holds alpha, red, green and blue from the top byte down. Each channel is
    // limited to 0 to 1, multiplied by 255, increased by 0.5 and truncated: 0.25 gives 64.25, so
    // 64, which is 40 hexadecimal.
    const Case cases[] = {
        {{1.5f, -0.2f, 0.5f, 1.0f}, 0xFFFF0080u}, // over 1 gives 255, under 0 gives 0
        {{0, 0, 0, 0}, 0x00000000u},
        {{1, 1, 1, 1}, 0xFFFFFFFFu},
        // 0.25 -> 64, 0.75 -> 191, 0.001 -> 0 (0.755 truncated), alpha 0.5 -> 128.
        {{0.25f, 0.75f, 0.001f, 0.5f}, 0x8040BF00u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackColor(c.colour), c.packed) << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }
}

TEST(VertexRecords, SettersFillTheDeviceLayout) {
    const gfx::Color colour(1.5f, -0.2f, 0.5f, 1.0f);
    LITVERTEX lit;
    lit.Set(Vec3(1, 2, 3), colour, gfx::Vec2(0.25f, 0.75f));
    float words[6];
    // Copying the bytes checks the order of the fields in memory, which is what the device reads,
    // and not just their names.
    std::memcpy(words, &lit, sizeof words);
    EXPECT_EQ(words[0], 1.0f);
    EXPECT_EQ(words[2], 3.0f);
    // The colour's bits form a NaN when read as a float, which compares unequal even to itself, so
    // the bits are compared instead.
    EXPECT_EQ(gfx::FloatBits(words[3]), 0xFFFF0080u);
    EXPECT_EQ(words[4], 0.25f);
    EXPECT_EQ(words[5], 0.75f);

    VERTEX2D screen;
    // The second argument goes to rhw, while z is set to 0 without being passed in.
    screen.Set(gfx::Vec2(10, 20), 1.0f, colour, gfx::Vec2(1, 0));
    EXPECT_EQ(screen.z, 0.0f);
    EXPECT_EQ(screen.rhw, 1.0f);
    EXPECT_EQ(screen.color, 0xFFFF0080u);
    // Only the texture coordinates change; the position set before stays.
    screen.SetUV(gfx::Vec2(0.5f, 0.5f));
    EXPECT_EQ(screen.x, 10.0f);
    EXPECT_EQ(screen.u, 0.5f);

    UNLITVERTEX unlit;
    unlit.Set(Vec3(1, 2, 3), Vec3(0, 0, 1), colour, gfx::Vec2(1, 1));
    EXPECT_EQ(unlit.nz, 1.0f);
    EXPECT_EQ(unlit.color, 0xFFFF0080u);
    LITCOLOREDVERTEX line;
    line.Set(Vec3(4, 5, 6), gfx::Color(0, 0, 1, 1));
    EXPECT_EQ(line.color, 0xFF0000FFu);
}

} // namespace
