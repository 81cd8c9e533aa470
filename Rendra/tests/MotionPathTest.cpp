// Bezier curves and segment paths.
#include "SceneTestSupport.h"

#include "Rendra/MotionPath.h"

namespace {

using gfx::Vec3;
using rendratest::ExpectVecNear;

// Points on curves are blends of the control points.
constexpr float kPathTolerance = 1e-4f;

// The control points keep their defaults, as only start and end describe a line.
MotionPathSegment Line(Vec3 start, Vec3 end) {
    MotionPathSegment s;
    s.kind = MotionPathSegment::kLine;
    s.start = start;
    s.end = end;
    return s;
}

// The curve passes through p0 and p3; p1 and p2 only pull it towards them, so they become the two
// control points.
MotionPathSegment Curve(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    MotionPathSegment s;
    s.kind = MotionPathSegment::kBezier;
    s.start = p0;
    s.control1 = p1;
    s.control2 = p2;
    s.end = p3;
    return s;
}

// A path made and released by the test.
class PathHolder {
public:
    PathHolder() : path(CreateMotionPath()) {}
    // The holder must own the last reference. A test that gains another one, for example through
    // QueryInterface, has to release it first or this check fails.
    ~PathHolder() { EXPECT_EQ(path->Release(), 0); }
    // Copies are forbidden because two holders would release the same path twice.
    PathHolder(const PathHolder&) = delete;
    PathHolder& operator=(const PathHolder&) = delete;
    IMotionPath* operator->() const { return path; }
    IMotionPath* path;
};

TEST(CubicBezierCurve, EndsAndParameterRange) {
    const Vec3 p0(0, 0, 0), p1(0, 1, 0), p2(1, 1, 0), p3(1, 0, 0);
    Vec3 out(7, 7, 7);
    ASSERT_EQ(CubicBezierCurve(&out, 0, &p0, &p1, &p2, &p3), &out);
    ExpectVecNear(out, p0, kPathTolerance);
    ASSERT_EQ(CubicBezierCurve(&out, 1, &p0, &p1, &p2, &p3), &out);
    ExpectVecNear(out, p3, kPathTolerance);
    ASSERT_EQ(CubicBezierCurve(&out, 0.5f, &p0, &p1, &p2, &p3), &out);
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8 +
    // 3/8 = 0.75.
    ExpectVecNear(out, {0.5f, 0.75f, 0}, kPathTolerance);

    // A refused call returns null and must leave the output alone; the sevens would reveal any
    // write. The range 0 to 1 includes both ends, so values just outside it are tried.
    out = {7, 7, 7};
    EXPECT_EQ(CubicBezierCurve(&out, 1.0001f, &p0, &p1, &p2, &p3), nullptr);
    EXPECT_EQ(CubicBezierCurve(&out, -0.0001f, &p0, &p1, &p2, &p3), nullptr);
    EXPECT_EQ(CubicBezierCurve(&out, 0.5f, &p0, nullptr, &p2, &p3), nullptr);
    EXPECT_EQ(out, Vec3(7, 7, 7));
}

TEST(CubicBezierCurve, LengthIsTheMeanOfPolygonAndChord) {
    struct Case {
        Vec3 p[4];
        float length;
    };
    // In the second case the polygon through the control points is 3 long and the chord from end
    // to end is 1, so the mean is 2. On the straight line both are 3.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3.0f},
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CubicBezierCurveLength(&c.p[0], &c.p[1], &c.p[2], &c.p[3]), c.length);
    }
}

TEST(MotionPath, PositionAtAFractionOfTheWholeLength) {
    PathHolder path;
    MotionPathSegment first = Line({0, 0, 0}, {10, 0, 0});
    ASSERT_EQ(path->AddSegment(&first), gfx::kOk);
    MotionPathSegment second = Line({10, 0, 0}, {10, 30, 0});
    ASSERT_EQ(path->AddSegment(&second), gfx::kOk);
    EXPECT_FLOAT_EQ(path->GetLength(), 40.0f);
    EXPECT_EQ(path->GetSegmentCount(), 2);
    EXPECT_FLOAT_EQ(path->GetSegmentLength(1), 30.0f);
    // An index one past the last segment gives a length of zero.
    EXPECT_FLOAT_EQ(path->GetSegmentLength(2), 0.0f);

    struct Case {
        float fraction;
        Vec3 position, direction;
        gfx::Result result;
    };
    // The fraction is taken of the whole 40 units: 0.5 is 20 units, of which the first line uses
    // 10, leaving 10 along the second. The failing cases still fill in position and direction, so
    // a caller gets a usable end point along with the failure.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}, gfx::kOk},
        {0.5f, {10, 10, 0}, {0, 1, 0}, gfx::kOk},   // 10 units into the second line
        {0.25f, {10, 0, 0}, {0, 1, 0}, gfx::kOk},   // exactly the first length: the second's start
        {1.0f, {10, 30, 0}, {0, 1, 0}, gfx::kFail}, // the end is past the path
        {1.25f, {10, 30, 0}, {0, 1, 0}, gfx::kFail},
        {-0.5f, {0, 0, 0}, {1, 0, 0}, gfx::kOk}, // before the start: the start
    };
    for (const Case& c : cases) {
        Vec3 position, direction;
        EXPECT_EQ(path->GetPosition(c.fraction, &position, &direction), c.result) << c.fraction;
        ExpectVecNear(position, c.position, kPathTolerance);
        ExpectVecNear(direction, c.direction, kPathTolerance);
    }
    // Either output may be left out by passing null.
    EXPECT_EQ(path->GetPosition(0.5f, nullptr, nullptr), gfx::kOk);
}

TEST(MotionPath, LoopingWrapsWholeLaps) {
    PathHolder path;
    MotionPathSegment line = Line({0, 0, 0}, {100, 0, 0});
    path->AddSegment(&line);
    path->SetLooping(true);
    struct Case {
        float fraction;
        float x;
        gfx::Result result;
    };
    // Whole laps are dropped, so 1.25 leaves a quarter of 100 units and 3.5 leaves half. A
    // fraction that is exactly a whole number of laps counts as the end and fails; it does not
    // start again at 0.
    const Case cases[] = {{1.25f, 25, gfx::kOk},
                          {1.0f, 100, gfx::kFail},
                          {2.0f, 100, gfx::kFail},
                          {3.5f, 50, gfx::kOk},
                          {1e9f, 100, gfx::kFail}}; // a huge fraction does not hang
    for (const Case& c : cases) {
        Vec3 position;
        EXPECT_EQ(path->GetPosition(c.fraction, &position, nullptr), c.result) << c.fraction;
        EXPECT_NEAR(position.x, c.x, 1e-3) << c.fraction;
    }
}

TEST(MotionPath, CurveSegmentsFollowTheCurveWithTheirHeading) {
    PathHolder path;
    MotionPathSegment curve = Curve({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    path->AddSegment(&curve);
    // This is the estimated length, the mean of polygon 3 and chord 1, not the true arc length.
    EXPECT_FLOAT_EQ(path->GetLength(), 2.0f);
    Vec3 position, direction;
    ASSERT_EQ(path->GetPosition(0.5f, &position, &direction), gfx::kOk);
    ExpectVecNear(position, {0.5f, 0.75f, 0}, kPathTolerance);
    // The exact tangent in the middle points along +x; the wider tolerance leaves room for a
    // heading derived from nearby points.
    EXPECT_NEAR(direction.x, 1, 1e-2); // heading across the top of the arch
    EXPECT_NEAR(direction.y, 0, 1e-2);
    // At its very start the point ahead is the point itself.
    ASSERT_EQ(path->GetPosition(0.0f, &position, &direction), gfx::kOk);
    // Two equal points give no heading, so the fixed direction +z is returned instead.
    ExpectVecNear(direction, {0, 0, 1}, kPathTolerance);
    // Past the end: the end, heading down into it.
    ASSERT_EQ(path->GetPosition(1.0f, &position, &direction), gfx::kFail);
    ExpectVecNear(position, {1, 0, 0}, kPathTolerance);
    // The last control point (1,1,0) lies straight above the end (1,0,0), so the curve arrives
    // pointing down.
    EXPECT_NEAR(direction.y, -1, 1e-2);
}

TEST(MotionPath, EmptyPathGivesZeros) {
    PathHolder path;
    // Both start as ones so that the zeros below must have been written by the call, even though
    // it fails.
    Vec3 position(1, 1, 1), direction(1, 1, 1);
    EXPECT_EQ(path->GetPosition(0.5f, &position, &direction), gfx::kFail);
    EXPECT_EQ(position, Vec3());
    EXPECT_EQ(direction, Vec3());
    MotionPathSegment out;
    out.start = {5, 5, 5};
    // For an index without a segment the call still returns the output pointer, with the kind set
    // to none and the old points overwritten by zeros.
    EXPECT_EQ(path->GetSegment(&out, 0), &out);
    EXPECT_EQ(out.kind, MotionPathSegment::kNone);
    EXPECT_EQ(out.start, Vec3());
    EXPECT_EQ(out.control2, Vec3());
}

TEST(MotionPath, DebugLinesTraceEachSegmentAndClearEmptiesThem) {
    auto device = rendratest::MakeDrawingDevice();
    device->SetFVF(LITCOLOREDVERTEX::FVF); // the caller's part
    PathHolder path;
    MotionPathSegment line = Line({0, 0, 0}, {10, 0, 0});
    // The curve sits between two lines, so a wrong vertex offset after it would show up in the
    // tail.
    MotionPathSegment curve = Curve({10, 0, 0}, {10, 5, 0}, {15, 5, 0}, {15, 0, 0});
    MotionPathSegment tail = Line({15, 0, 0}, {20, 0, 0});
    path->AddSegment(&line);
    path->AddSegment(&curve);
    path->AddSegment(&tail);
    MotionPathSegment stored;
    path->GetSegment(&stored, 1);
    EXPECT_EQ(stored.kind, MotionPathSegment::kBezier);
    EXPECT_EQ(stored.control2, Vec3(15, 5, 0));

    // The return value is the number of coloured vertices: 2 for a line and 2000 for a curve,
    // which is 1000 pieces of two. The 2004 vertices make the 1002 lines drawn below.
    EXPECT_EQ(path->SetDebugColor(0xFF00FF00u), 2 + 2000 + 2);
    ASSERT_EQ(path->RenderDebug(device.Get()), gfx::kOk);
    const gfx::DeviceCall& draw = device->Calls().back();
    EXPECT_EQ(draw.ToString(), "DrawPrimitiveUP(LineList, 1002, 16)");
    // Every pair is a piece of one segment: the curve's pieces join end to start, and the last
    // pair is the tail line, not shifted by the curve.
    EXPECT_EQ(draw.VertexFloat(2, 0), 10.0f);
    EXPECT_FLOAT_EQ(draw.VertexFloat(3, 0), draw.VertexFloat(4, 0));
    EXPECT_FLOAT_EQ(draw.VertexFloat(2001, 0), 15.0f);
    EXPECT_FLOAT_EQ(draw.VertexFloat(2002, 0), 15.0f);
    EXPECT_FLOAT_EQ(draw.VertexFloat(2003, 0), 20.0f);
    // The colour follows three position floats, so it starts at byte 12 of the 16-byte vertex.
    EXPECT_EQ(draw.VertexWord(2003, 12), 0xFF00FF00u);

    path->Clear();
    EXPECT_EQ(path->GetLength(), 0.0f);
    EXPECT_EQ(path->GetSegmentCount(), 0);
    EXPECT_EQ(path->SetDebugColor(0xFFFFFFFFu), 0);
    device->ClearCalls();
    EXPECT_EQ(path->RenderDebug(device.Get()), gfx::kOk);
    // An empty path still succeeds and sets the texture once, but issues no draw call.
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 0u);
    EXPECT_EQ(device->CountCalls(gfx::CallKind::SetTexture), 1u);
}

TEST(MotionPath, AnswersItsOwnInterface) {
    PathHolder path;
    // A non-null start value shows that a refused query clears the pointer.
    void* out = &out;
    EXPECT_FALSE(path->QueryInterface(IID_IBSplineMotionPath, &out));
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(path->QueryInterface(IID_IMotionPath, &out));
    EXPECT_EQ(out, path.path);
    // The successful query added a reference; giving it back leaves one for the holder's
    // destructor.
    EXPECT_EQ(path->Release(), 1);
}

} // namespace
