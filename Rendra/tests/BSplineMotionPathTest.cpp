// B-spline paths: piece selection by distance, headings, editing and the debug strip.
#include "SceneTestSupport.h"

#include "Rendra/BSplineMotionPath.h"

#include <cmath>

namespace {

using gfx::Vec3;

// Points (k, k * k, 0) with the given lengths.
class BSplineTest : public ::testing::Test {
protected:
    // The path comes from the public factory and is cast down to reach members such as PiecePoint.
    // The fixture holds one reference, and the destructor expects its Release to bring the count
    // to 0, so a test that gains another reference has to give it back.
    BSplineTest() : path(static_cast<CBSplineMotionPath*>(CreateBSplineMotionPath())) {}
    ~BSplineTest() override { EXPECT_EQ(path->Release(), 0); }
    // Numbering restarts at 0 on every call. Since x is the index and y its square, a blended
    // position shows which points went into it.
    void Fill(std::initializer_list<float> lengths) {
        int k = 0;
        for (float length : lengths) {
            Vec3 p(static_cast<float>(k), static_cast<float>(k * k), 0);
            path->AddPoint(&p, length);
            ++k;
        }
    }
    static Vec3 P(int k) { return {static_cast<float>(k), static_cast<float>(k * k), 0}; }
    CBSplineMotionPath* path;
};

TEST_F(BSplineTest, DistanceSelectsThePieceAndItsParameter) {
    Fill({0, 0, 0, 1, 1, 1});
    EXPECT_FLOAT_EQ(path->GetLength(), 3.0f);
    Vec3 position, direction;
    float squared = -1;
    // The first three lengths are 0, so piece 3 covers distances 0 to 1, piece 4 covers 1 to 2 and
    // piece 5 covers 2 to 3. A distance of 1.5 is therefore halfway through piece 4.
    path->GetPosition(1.5f, &position, &direction, &squared);
    // Piece 4 at t = 0.5 blends points 2 to 5 with weights 1, 23, 23, 1 (over 48).
    EXPECT_NEAR(position.x, (2 + 3 * 23 + 4 * 23 + 5) / 48.0f, 1e-5);
    // The weights give x = 168 / 48 = 3.5 and y = 604 / 48, about 12.58.
    EXPECT_NEAR(position.y, (4 + 9 * 23 + 16 * 23 + 25) / 48.0f, 1e-5);
    Vec3 piece = path->PiecePoint(4, 0.5f);
    EXPECT_EQ(position, piece);
    // The heading is taken over the last tenth of the parameter.
    Vec3 step = piece - path->PiecePoint(4, 0.4f);
    // The squared length is that of the raw step between parameters 0.4 and 0.5, while the
    // direction is scaled to length 1.
    EXPECT_NEAR(squared, gfx::Vec3LengthSq(&step), 1e-5);
    EXPECT_NEAR(gfx::Vec3Length(&direction), 1.0f, 1e-5);
    // A zero cross product in x and y means the heading lies along the step.
    EXPECT_NEAR(direction.x * step.y - direction.y * step.x, 0, 1e-5);
}

TEST_F(BSplineTest, HeadingAtAPiecesStartComesFromTheFirstTwoPoints) {
    Fill({0, 0, 0, 1, 1, 1});
    Vec3 position, direction;
    float squared = 0;
    // At parameter 0 there is no earlier tenth to measure over. The step from point 0 to point 1
    // is (1, 1, 0), so the squared length is 2 and both heading parts are 1 / sqrt(2).
    path->GetPosition(0.0f, &position, &direction, &squared);
    Vec3 first = P(1) - P(0);
    EXPECT_FLOAT_EQ(squared, gfx::Vec3LengthSq(&first));
    EXPECT_NEAR(direction.x, 1.0f / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(direction.y, 1.0f / std::sqrt(2.0f), 1e-5);
}

TEST_F(BSplineTest, PiecesAtTheEndsUseTheEndPointsInsteadOfReadingPastThem) {
    Fill({0, 0, 0, 1, 1, 1});
    // A distance of 0 lands on piece 0, which would need points -2 and -1.
    Vec3 position(9, 9, 9);
    path->GetPosition(0.0f, &position, nullptr, nullptr);
    // At parameter 0 the fourth point of the piece has no weight, and the other three are all
    // point 0, so the result is exact.
    EXPECT_EQ(position, P(0));
    // The last point's piece would need point 6.
    path->GetPosition(2.5f, &position, nullptr, nullptr);
    const float w0 = 1 / 48.0f, w1 = 23 / 48.0f, w2 = 23 / 48.0f, w3 = 1 / 48.0f; // t = 0.5
    // Distance 2.5 is halfway through piece 5, which blends points 3 to 6; point 5 is used a
    // second time in place of point 6.
    Vec3 expected = P(3) * w0 + P(4) * w1 + P(5) * w2 + P(5) * w3;
    EXPECT_NEAR(position.x, expected.x, 1e-4);
    EXPECT_NEAR(position.y, expected.y, 1e-4);

    // A path of one point gives that point, with no heading.
    path->RemovePoints(5);
    // Starts away from zero, like the squared length, so the zeros expected below must have been
    // written by the call.
    Vec3 direction(1, 1, 1);
    float squared = 5;
    path->GetPosition(0.0f, &position, &direction, &squared);
    EXPECT_EQ(position, P(0));
    EXPECT_EQ(direction, Vec3());
    EXPECT_EQ(squared, 0.0f);
}

TEST_F(BSplineTest, NothingIsWrittenPastTheEndOrWithoutAnOutPosition) {
    Vec3 position(9, 9, 9);
    path->GetPosition(0.0f, &position, nullptr, nullptr); // empty
    EXPECT_EQ(position, Vec3(9, 9, 9));
    Fill({0, 0, 0, 1, 1, 1});
    // 3.5 lies beyond the total length of 3, and the position keeps its marker value instead of
    // being held at the end.
    path->GetPosition(3.5f, &position, nullptr, nullptr);
    EXPECT_EQ(position, Vec3(9, 9, 9));
    Vec3 direction(9, 9, 9);
    // Without a place for the position the call writes nothing, not even the heading it was asked
    // for.
    path->GetPosition(1.5f, nullptr, &direction, nullptr);
    EXPECT_EQ(direction, Vec3(9, 9, 9));
}

TEST_F(BSplineTest, EditingPoints) {
    Fill({0, 0, 0, 1, 2});
    EXPECT_EQ(path->GetPointCount(), 5);
    Vec3 out(7, 7, 7);
    // Index 5 equals the count, one past the last point, so the output is left alone.
    path->GetPoint(5, &out);
    EXPECT_EQ(out, Vec3(7, 7, 7));
    path->GetPoint(4, &out);
    EXPECT_EQ(out, P(4));

    path->Reverse();
    path->GetPoint(0, &out);
    EXPECT_EQ(out, P(4));
    // Reversing moves the points but leaves the total length unchanged.
    EXPECT_FLOAT_EQ(path->GetLength(), 3.0f);
    path->Reverse();
    for (int k = 0; k < 5; ++k) {
        path->GetPoint(k, &out);
        EXPECT_EQ(out, P(k)) << k;
    }

    // Points go from the end, each taking its length along: 3 - 2 = 1.
    path->RemovePoints(1);
    EXPECT_FLOAT_EQ(path->GetLength(), 1.0f);
    // Asking for more than the four points left empties the path.
    path->RemovePoints(10);
    EXPECT_EQ(path->GetPointCount(), 0);
    EXPECT_EQ(path->GetLength(), 0.0f);
    path->AddPoint(nullptr, 5);
    EXPECT_EQ(path->GetPointCount(), 0);
}

TEST_F(BSplineTest, DebugStripSamplesEachFullPiece) {
    auto device = rendratest::MakeDrawingDevice();
    device->SetFVF(LITCOLOREDVERTEX::FVF);                // the caller's part
    EXPECT_EQ(path->RenderDebug(device.Get()), gfx::kOk); // nothing built yet: nothing drawn
    EXPECT_EQ(device->CountCalls(gfx::CallKind::DrawPrimitiveUP), 0u);

    Fill({0, 0, 0, 1, 1, 1});
    ASSERT_EQ(path->RenderDebug(device.Get()), gfx::kOk);
    const gfx::DeviceCall& draw = device->Calls().back();
    EXPECT_EQ(draw.ToString(), "DrawPrimitiveUP(LineStrip, 29, 16)"); // pieces 2, 3 and 4, ten samples each
    // Ten samples for each of three pieces make 30 vertices, which a line strip joins with 29
    // segments. The stride of 16 is the size of LITCOLOREDVERTEX.
    EXPECT_EQ(draw.vertices.size(), 30u * sizeof(LITCOLOREDVERTEX));
    Vec3 start = path->PiecePoint(2, 0.0f);
    EXPECT_FLOAT_EQ(draw.VertexFloat(0, 0), start.x);
    EXPECT_FLOAT_EQ(draw.VertexFloat(0, 4), start.y);
    // Byte offset 12 holds the packed colour, here opaque white; offsets 0 and 4 above are x and
    // y.
    EXPECT_EQ(draw.VertexWord(29, 12), 0xFFFFFFFFu);

    // Under five points the strip is not rebuilt: the last one is drawn.
    path->RemovePoints(3);
    // Three points remain. Clearing the record makes sure the strip seen next was drawn by the new
    // call.
    device->ClearCalls();
    path->RenderDebug(device.Get());
    EXPECT_EQ(device->Calls().back().ToString(), "DrawPrimitiveUP(LineStrip, 29, 16)");
}

TEST_F(BSplineTest, AnswersItsOwnInterface) {
    // Starts as a non-null pointer, so the refused query can be seen to write null.
    void* out = &out;
    EXPECT_FALSE(path->QueryInterface(IID_IMotionPath, &out));
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(path->QueryInterface(IID_IBSplineMotionPath, &out));
    EXPECT_EQ(out, static_cast<IBSplineMotionPath*>(path));
    // The successful query added a reference. Giving it back leaves the fixture's own one, which
    // the destructor releases.
    EXPECT_EQ(path->Release(), 1);
}

} // namespace
