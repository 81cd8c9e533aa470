// The maths against values worked out by hand.
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/MatrixStack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfx {
namespace {

// An absolute tolerance, not a relative one. Near 1 it allows some eighty float steps, but at 64,
// the determinant checked below, neighbouring floats are already about 7.6e-6 apart.
constexpr float kEps = 1e-5f;

// The three components are checked separately and without stopping, so a failure shows which of
// them are off. Callers with larger values pass a wider tolerance.
void ExpectVec(const Vec3& v, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

void ExpectMatrix(const Matrix& a, const Matrix& b, float eps = kEps) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(a(r, c), b(r, c), eps) << "row " << r << " column " << c;
        }
    }
}

TEST(GfxMath, MultiplyAppliesTheLeftMatrixFirst) {
    Matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    Matrix b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1);
    // Row 0 of a*b: (1*2 + 4*1, 2*3 + 4*2, 3*4 + 4*3, 4) = (6, 14, 24, 4).
    Matrix p = a * b;
    // Vectors are rows, so the translation sits in the fourth row. Row 3 of the product is (13*2 +
    // 16*1, 14*3 + 16*2, 15*4 + 16*3, 16) = (42, 74, 108, 16).
    ExpectMatrix(p, Matrix(6, 14, 24, 4, 18, 34, 52, 8, 30, 54, 80, 12, 42, 74, 108, 16));
    // Scaling then translating a point: (1, 1, 1) -> (2, 3, 4) -> (3, 5, 7).
    Vec3 v(1, 1, 1);
    // Input and output are the same vector, so the function has to read all components before it
    // writes any.
    Vec3TransformCoord(&v, &v, &b);
    ExpectVec(v, 3, 5, 7);
}

TEST(GfxMath, InverseUndoesAndSingularMatricesHaveNone) {
    Matrix s, t, m, inv, id;
    MatrixScaling(&s, 2, 4, 8);
    MatrixTranslation(&t, 1, 2, 3);
    m = s * t;
    float det = 0;
    ASSERT_NE(MatrixInverse(&inv, &det, &m), nullptr);
    // The determinant is the product of the scales, 2 * 4 * 8 = 64; the translation adds nothing
    // to it.
    EXPECT_NEAR(det, 64.0f, kEps);
    // The inverse of scale-then-translate: translate back, then divide.
    ExpectMatrix(inv, Matrix(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1));
    ExpectMatrix(m * inv, Matrix::Identity());
    // The second row is twice the first, so the determinant is exactly 0.
    Matrix singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    Matrix untouched = Matrix::Identity();
    // For a singular matrix the null result comes with a determinant of 0 and an output left as it
    // was, here the identity.
    EXPECT_EQ(MatrixInverse(&untouched, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    EXPECT_TRUE(MatrixIsIdentity(&untouched));
}

TEST(GfxMath, RotationsTurnAxesTheLeftHandedWay) {
    struct Case {
        const char* name;
        Matrix m;
        Vec3 in, out;
    };
    Matrix rx, ry, rz, axis, ypr;
    MatrixRotationX(&rx, kPi / 2);
    MatrixRotationY(&ry, kPi / 2);
    MatrixRotationZ(&rz, kPi / 2);
    Vec3 diagonal(1, 1, 1);
    // The axis (1, 1, 1) has length sqrt(3), so the function must normalise it for the rotation to
    // come out without scaling.
    MatrixRotationAxis(&axis, &diagonal, 2 * kPi / 3);
    // Roll about z, then pitch about x, then yaw about y: x -> y -> z -> x, and y -> -x -> -x -> z.
    MatrixRotationYawPitchRoll(&ypr, kPi / 2, kPi / 2, kPi / 2);
    const Case cases[] = {
        {"x turns y to z", rx, Vec3(0, 1, 0), Vec3(0, 0, 1)},
        {"y turns x to -z", ry, Vec3(1, 0, 0), Vec3(0, 0, -1)},
        {"z turns x to y", rz, Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {"a third turn about the diagonal cycles the axes", axis, Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {"yaw pitch roll", ypr, Vec3(1, 0, 0), Vec3(1, 0, 0)},
        {"yaw pitch roll on y", ypr, Vec3(0, 1, 0), Vec3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 v;
        // The directions are transformed as normals, without translation or a divide by w, so the
        // 3x3 rotation part alone is checked.
        Vec3TransformNormal(&v, &c.in, &c.m);
        ExpectVec(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(GfxMath, LookAtAndProjectionsMapWorkedPoints) {
    Vec3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    Matrix view, proj, ortho, offCenter;
    // The camera looks along +z from z = -10, so the axes stay as they are and points move by +10:
    // the origin ends up 10 in front of the eye.
    MatrixLookAtLH(&view, &eye, &at, &up);
    ExpectMatrix(view, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1));
    // Field of view pi/2, square, near 1, far 101: x and y scale 1, depth 0 at near and 1 at far.
    MatrixPerspectiveFovLH(&proj, kPi / 2, 1, 1, 101);
    // Depth scale is far / (far - near) = 101 / 100 = 1.01 and the offset is -near * 1.01. At z =
    // 101 that gives 102.01 - 1.01 = 101, which divided by w = z is 1.
    ExpectMatrix(proj, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0));
    Vec3 nearPoint(1, 1, 1), farPoint(0, 0, 101), v;
    Vec3TransformCoord(&v, &nearPoint, &proj);
    ExpectVec(v, 1, 1, 0);
    Vec3TransformCoord(&v, &farPoint, &proj);
    ExpectVec(v, 0, 0, 1);
    // Orthographic 4 x 2 from 0 to 10: (2, 1, 5) lands at the corner, half way in depth.
    MatrixOrthoLH(&ortho, 4, 2, 0, 10);
    Vec3 p(2, 1, 5);
    Vec3TransformCoord(&v, &p, &ortho);
    // The width 4 puts x = 2 at 2 * 2 / 4 = 1, the height 2 puts y = 1 at 1, and z = 5 is 5 / 10
    // of the depth.
    ExpectVec(v, 1, 1, 0.5f);
    // Off centre: the box (0..100, 0..50) maps its corners to -1 and 1.
    MatrixOrthoOffCenterLH(&offCenter, 0, 100, 0, 50, 0, 1);
    Vec3 corner(100, 0, 0);
    Vec3TransformCoord(&v, &corner, &offCenter);
    ExpectVec(v, 1, -1, 0);
}

TEST(GfxMath, ProjectAndUnprojectThroughAViewport) {
    // Maps x from -1..1 to 0..640 and y, turned over, from 1..-1 to 0..480. So (1, 1) is the top
    // right corner (640, 0).
    Viewport vp{0, 0, 640, 480, 0, 1};
    Matrix id = Matrix::Identity();
    struct Case {
        Vec3 world, screen;
    };
    const Case cases[] = {
        {Vec3(0, 0, 0.5f), Vec3(320, 240, 0.5f)},
        {Vec3(1, 1, 0), Vec3(640, 0, 0)},
        {Vec3(-1, -1, 1), Vec3(0, 480, 1)},
    };
    for (const Case& c : cases) {
        Vec3 s, w;
        // Null matrices stand for the identity here, since the expected points are those of the
        // viewport mapping alone.
        Vec3Project(&s, &c.world, &vp, &id, nullptr, nullptr);
        // Around 640 neighbouring floats are about 6e-5 apart, more than kEps, hence the wider
        // tolerance on screen coordinates.
        ExpectVec(s, c.screen.x, c.screen.y, c.screen.z, 1e-3f);
        ASSERT_NE(Vec3Unproject(&w, &s, &vp, &id, &id, &id), nullptr);
        ExpectVec(w, c.world.x, c.world.y, c.world.z, 1e-5f);
    }
    Matrix zero;
    Vec3 out, in(1, 1, 1);
    // A matrix without an inverse cannot be undone, and Vec3Unproject reports that by returning
    // null.
    EXPECT_EQ(Vec3Unproject(&out, &in, &vp, &zero, nullptr, nullptr), nullptr);
}

TEST(GfxMath, VectorBasics) {
    Vec3 a(1, 0, 0), b(0, 1, 0), c, n;
    Vec3Cross(&c, &a, &b);
    ExpectVec(c, 0, 0, 1);
    EXPECT_FLOAT_EQ(Vec3Dot(&a, &b), 0.0f);
    Vec3 v(3, 4, 12);
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(Vec3Length(&v), 13.0f);
    Vec3Normalize(&n, &v);
    ExpectVec(n, 3.0f / 13, 4.0f / 13, 12.0f / 13);
    Vec3 zero;
    // A vector of length 0 gives zeroes instead of the result of a division by 0.
    Vec3Normalize(&n, &zero);
    ExpectVec(n, 0, 0, 0);
    Vec3Lerp(&n, &a, &b, 0.25f);
    ExpectVec(n, 0.75f, 0.25f, 0);
    Matrix t;
    MatrixTranslation(&t, 5, 6, 7);
    Vec4 h;
    Vec3Transform(&h, &a, &t);
    // As a point, a has w = 1 and takes the translation: (1 + 5, 0 + 6, 0 + 7, 1). Small whole
    // numbers are exact in floats, so plain equality will do.
    EXPECT_EQ(h, Vec4(6, 6, 7, 1));
    Vec3TransformNormal(&n, &a, &t); // directions ignore translation
    ExpectVec(n, 1, 0, 0);
    Vec2 p(1, 2), q;
    Vec2TransformCoord(&q, &p, &t);
    EXPECT_EQ(q, Vec2(6, 8));
}

TEST(GfxMath, QuaternionsMatchTheirMatrices) {
    Vec3 zAxis(0, 0, 1);
    Quat q;
    QuatRotationAxis(&q, &zAxis, kPi / 2);
    // A quaternion holds the sine and cosine of half the angle; for pi/2 both are those of pi/4,
    // which is sqrt(0.5).
    EXPECT_NEAR(q.z, std::sqrt(0.5f), kEps);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), kEps);
    Matrix fromQ, rz;
    MatrixRotationQuaternion(&fromQ, &q);
    MatrixRotationZ(&rz, kPi / 2);
    ExpectMatrix(fromQ, rz);
    // The product is the first rotation followed by the second, like the matrix product.
    Vec3 xAxis(1, 0, 0);
    Quat qx, both;
    QuatRotationAxis(&qx, &xAxis, kPi / 3);
    QuatMultiply(&both, &q, &qx);
    Matrix rx, expected = rz, fromBoth;
    MatrixRotationX(&rx, kPi / 3);
    expected = rz * rx;
    MatrixRotationQuaternion(&fromBoth, &both);
    ExpectMatrix(fromBoth, expected);
    // Back from a matrix, for matrices whose largest diagonal element lies anywhere.
    const float angles[][3] = {{0.3f, 0.2f, 0.1f}, {kPi, 0, 0}, {0, kPi, 0}, {0, 0, kPi}, {2.5f, -1.2f, 0.7f}};
    // The half turns about y, x and z put the largest diagonal element on that axis and bring w
    // close to 0, so a conversion that divided by w would fail there.
    for (const auto& a : angles) {
        Matrix m, back;
        Quat r, ypr;
        MatrixRotationYawPitchRoll(&m, a[0], a[1], a[2]);
        QuatRotationMatrix(&r, &m);
        MatrixRotationQuaternion(&back, &r);
        // Matrices are compared, not quaternions, because q and -q are the same rotation and
        // either may come back.
        ExpectMatrix(back, m);
        QuatRotationYawPitchRoll(&ypr, a[0], a[1], a[2]);
        MatrixRotationQuaternion(&back, &ypr);
        ExpectMatrix(back, m);
    }
}

TEST(GfxMath, SlerpFollowsTheShorterArc) {
    Vec3 zAxis(0, 0, 1);
    Quat from, to, half, expected, out;
    QuatIdentity(&from);
    QuatRotationAxis(&to, &zAxis, kPi / 2);
    QuatRotationAxis(&expected, &zAxis, kPi / 4);
    QuatSlerp(&half, &from, &to, 0.5f);
    EXPECT_NEAR(half.z, expected.z, kEps);
    EXPECT_NEAR(half.w, expected.w, kEps);
    QuatSlerp(&out, &from, &to, 0.0f);
    EXPECT_NEAR(out.w, 1.0f, kEps);
    QuatSlerp(&out, &from, &to, 1.0f);
    EXPECT_NEAR(out.z, to.z, kEps);
    // The same rotation written with the opposite sign is reached the short way.
    Quat negated(-to.x, -to.y, -to.z, -to.w);
    QuatSlerp(&out, &from, &negated, 0.5f);
    // The result may carry either sign for the same rotation, so sizes are compared. The dot
    // product of the two ends is about -0.71, which marks the long way round.
    EXPECT_NEAR(std::fabs(out.z), expected.z, kEps);
    EXPECT_NEAR(std::fabs(out.w), expected.w, kEps);
    // Nearly equal rotations interpolate without dividing by a vanishing sine.
    Quat close;
    // Half of this angle is 5e-5, whose cosine rounds to exactly 1 in a float; the arc between the
    // two rotations would then come out as 0.
    QuatRotationAxis(&close, &zAxis, 1e-4f);
    QuatSlerp(&out, &from, &close, 0.5f);
    EXPECT_NEAR(QuatLength(&out), 1.0f, kEps);
}

TEST(GfxMath, PlanesThroughPointsAndLines) {
    Vec3 a(0, 0, 2), b(1, 0, 2), c(0, 1, 2);
    Plane p;
    PlaneFromPoints(&p, &a, &b, &c);
    // The normal is the cross product of b - a = (1, 0, 0) and c - a = (0, 1, 0), that is (0, 0,
    // 1), and d is -2 because the plane lies at z = 2.
    EXPECT_EQ(p, Plane(0, 0, 1, -2));
    Vec3 above(3, 4, 7);
    // As a point, (3, 4, 7) gives 7 - 2 = 5, its distance from the plane; as a direction d is left
    // out and 7 remains.
    EXPECT_FLOAT_EQ(PlaneDotCoord(&p, &above), 5.0f);
    EXPECT_FLOAT_EQ(PlaneDotNormal(&p, &above), 7.0f);
    Vec3 from(1, 1, 10), to(1, 1, 0), hit;
    ASSERT_NE(PlaneIntersectLine(&hit, &p, &from, &to), nullptr);
    ExpectVec(hit, 1, 1, 2);
    Vec3 flatTo(5, 1, 10);
    // Both ends lie at z = 10, so the line is parallel to the plane and has no point to return.
    EXPECT_EQ(PlaneIntersectLine(&hit, &p, &from, &flatTo), nullptr);
    Plane scaled(0, 0, 4, -8), unit;
    PlaneNormalize(&unit, &scaled);
    // The distance is divided by the normal's length along with the normal: (0, 0, 4, -8) / 4.
    EXPECT_EQ(unit, Plane(0, 0, 1, -2));
}

TEST(GfxMath, DecomposeSplitsScaleRotationAndTranslation) {
    Matrix s, r, t, m;
    MatrixScaling(&s, 2, 3, 4);
    MatrixRotationY(&r, 0.5f);
    MatrixTranslation(&t, 7, 8, 9);
    // Scale, then rotation, then translation is the order the decomposition assumes; the
    // translation ends up unchanged in the last row.
    m = s * r * t;
    Vec3 scale, translation;
    Quat rotation, expected;
    ASSERT_EQ(MatrixDecompose(&scale, &rotation, &translation, &m), kOk);
    ExpectVec(scale, 2, 3, 4, 1e-4f);
    ExpectVec(translation, 7, 8, 9);
    QuatRotationMatrix(&expected, &r);
    // A dot product of 1 or -1 means the same rotation, as the quaternion's sign is free.
    EXPECT_NEAR(std::fabs(QuatDot(&rotation, &expected)), 1.0f, 1e-4f);
    Matrix flat;
    MatrixScaling(&flat, 1, 0, 1);
    // With a scale of 0 on y that axis has no direction left to take a rotation from, so the call
    // fails.
    EXPECT_EQ(MatrixDecompose(&scale, &rotation, &translation, &flat), kFail);
}

// Worked: 0.5 * 255 = 127.5 rounds to 128 = 0x80, 0.2 * 255 = 51 = 0x33 and 0.6 * 255 = 153 =
// 0x99. Alpha is the top byte, though the constructor takes it last.
TEST(GfxMath, ColourPacksChannelByChannel) {
    // Channels at or above 1 give 255, at or below 0 give 0, others round half up.
    EXPECT_EQ(Color(1.5f, -0.2f, 0.5f, 1.0f).ToArgb(), 0xFFFF0080u);
    EXPECT_EQ(Color(0.2f, 0.6f, 1.0f, 0.0f).ToArgb(), 0x003399FFu);
    EXPECT_EQ(Color::FromArgb(0x80FF0000u), Color(1, 0, 0, 128.0f / 255));
}

TEST(GfxMath, BoundingBoxStepsByStride) {
    struct Vertex {
        Vec3 p;
        uint32_t color;
    };
    Vertex v[3] = {{Vec3(1, 2, 3), 0}, {Vec3(-1, 5, 0), 0}, {Vec3(4, -2, 1), 0}};
    Vec3 lo, hi;
    // The stride of 16 bytes steps over the colour after each position. Least and greatest are
    // taken per component, so each corner mixes values from different vertices.
    ASSERT_EQ(ComputeBoundingBox(&v[0].p, 3, sizeof(Vertex), &lo, &hi), kOk);
    ExpectVec(lo, -1, -2, 0);
    ExpectVec(hi, 4, 5, 3);
    // No points have no box, which is an error rather than an empty result.
    EXPECT_EQ(ComputeBoundingBox(&v[0].p, 0, sizeof(Vertex), &lo, &hi), kInvalidArg);
}

TEST(MatrixStack, LocalOperationsActOnTheObjectSide) {
    Ref<MatrixStack> stack;
    ASSERT_EQ(CreateMatrixStack(0, stack.Out()), kOk);
    EXPECT_TRUE(MatrixIsIdentity(stack->GetTop()));
    stack->Translate(10, 0, 0);
    // The new top starts as a copy of the old one: the translation by 10 still shows in the result
    // below.
    ASSERT_EQ(stack->Push(), kOk);
    // Local: the rotation happens before the translation already on the stack.
    Vec3 zAxis(0, 0, 1);
    stack->RotateAxisLocal(&zAxis, kPi / 2);
    Vec3 v(1, 0, 0);
    Vec3TransformCoord(&v, &v, stack->GetTop());
    // (1, 0, 0) is turned to (0, 1, 0) first and then moved by 10.
    ExpectVec(v, 10, 1, 0);
    // Brings back the translation alone, without the local rotation.
    ASSERT_EQ(stack->Pop(), kOk);
    // World side: the rotation happens after the translation.
    stack->RotateAxis(&zAxis, kPi / 2);
    v = Vec3(1, 0, 0);
    Vec3TransformCoord(&v, &v, stack->GetTop());
    // (1, 0, 0) is moved to (11, 0, 0) first and then turned about the origin.
    ExpectVec(v, 0, 11, 0);
    EXPECT_EQ(stack->Pop(), kFail); // the last entry stays
    EXPECT_EQ(stack->Depth(), 1u);
    Matrix m;
    MatrixScaling(&m, 2, 2, 2);
    stack->LoadMatrix(&m);
    // The same m is written over here, so the stack must hold its own copy of the scaling. The
    // local translation comes first: (0, 0, 0) -> (1, 0, 0) -> (2, 0, 0).
    stack->MultMatrixLocal(MatrixTranslation(&m, 1, 0, 0));
    v = Vec3(0, 0, 0);
    Vec3TransformCoord(&v, &v, stack->GetTop());
    ExpectVec(v, 2, 0, 0);
    EXPECT_EQ(CreateMatrixStack(1, stack.Out()), kInvalidArg);
}

} // namespace
} // namespace gfx
