// The orbit camera (pending changes, smoothing, limits, views, picking) and the view frustum.
#include "SceneTestSupport.h"

#include "Rendra/Camera.h"
#include "Rendra/ViewFrustum.h"

namespace {

using gfx::Vec2;
using gfx::Vec3;
using rendratest::ExpectVecNear;

// One full turn, the amount added to bring a negative yaw back into range.
constexpr float kTwoPi = 6.2831855f;

// Camera positions come out of sines and cosines of the orbit angles.
constexpr float kCameraTolerance = 1e-3f;

// A camera over a 640 x 480 viewport with near 1 and far 10000.
struct ViewedCamera : CCamera {
    // Set on construction, because projecting and picking turn pixels into directions and need the
    // viewport's size.
    ViewedCamera() { SetViewport({0, 0, 640, 480, 1.0f, 10000.0f}); }
};

TEST(Camera, StartsAtItsDefaults) {
    CCamera camera;
    EXPECT_EQ(camera.GetDistance(), 100.0f);
    EXPECT_EQ(camera.GetMinDistance(), 0.0f);
    EXPECT_EQ(camera.GetMaxDistance(), 1000.0f);
    EXPECT_EQ(camera.GetPitch(), 0.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), gfx::kPi / 4);
    EXPECT_EQ(camera.GetAspect(), 1.0f);
    EXPECT_FALSE(camera.IsSmoothing());
    // The smoothing time has a value even while smoothing is off; the two are separate settings.
    EXPECT_FLOAT_EQ(camera.GetSmoothingTime(), 0.01f);
}

TEST(Camera, ZoomAppliesAtOnceOrGlides) {
    CCamera camera;
    // With true the change is applied within the call, and without smoothing all of it is taken:
    // 100 + 50.
    camera.AddZoom(50, true);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 150.0f);

    CCamera smooth;
    smooth.SetSmoothing(true, 1.0f);
    smooth.AddZoom(50, true); // an update of no time moves nothing
    EXPECT_FLOAT_EQ(smooth.GetDistance(), 100.0f);
    // An update takes the elapsed time over the smoothing time as its share of what is pending:
    // 0.25 / 1 of 50 is 12.5, which leaves 37.5.
    smooth.Update(0.25f);
    EXPECT_FLOAT_EQ(smooth.GetDistance(), 112.5f);
    EXPECT_FLOAT_EQ(smooth.GetPendingDistance(), 37.5f);
    smooth.Update(5.0f); // a share is never more than the whole
    EXPECT_FLOAT_EQ(smooth.GetDistance(), 150.0f);
    EXPECT_FLOAT_EQ(smooth.GetPendingDistance(), 0.0f);
}

// The share divides by the smoothing time, so zero or a negative time is replaced by 0.1 instead
// of being stored.
TEST(Camera, SmoothingTimeOfNothingBecomesATenth) {
    for (float time : {0.0f, -2.0f}) {
        CCamera camera;
        camera.SetSmoothing(true, time);
        EXPECT_TRUE(camera.IsSmoothing());
        EXPECT_FLOAT_EQ(camera.GetSmoothingTime(), 0.1f);
    }
}

TEST(Camera, DistanceStaysWithinItsLimits) {
    CCamera camera;
    // The starting distance of 100 lies below the new minimum and is lifted at once, to 0.1 above
    // it. The maximum, in contrast, can be reached exactly.
    camera.SetDistanceLimits(200, 1000);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 200.1f); // never the minimum itself
    camera.AddZoom(5000, true);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 1000.0f);
    // With false the value is stored as given, even outside the limits. The next update brings it
    // back, even one of no time.
    camera.SetDistance(50, false);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 50.0f);
    camera.Update(0);
    EXPECT_FLOAT_EQ(camera.GetDistance(), 200.1f);
}

TEST(Camera, ZoomFractionRunsFromNearToFar) {
    struct Case {
        float minimum, maximum, distance, fraction;
    };
    // The fraction is the distance left to the maximum over the whole range: (500 - 300) / (500 -
    // 100) = 0.5.
    const Case cases[] = {
        {100, 500, 100, 1.0f},
        {100, 500, 500, 0.0f},
        {100, 500, 300, 0.5f},
        {250, 250, 250, 1.0f}, // equal limits: one distance only, no division by zero
    };
    for (const Case& c : cases) {
        CCamera camera;
        camera.SetDistanceLimits(c.minimum, c.maximum);
        // Passing false matters: an update would push a distance equal to the minimum 0.1 further
        // out, and the fraction would no longer be exactly 1.
        camera.SetDistance(c.distance, false);
        float fraction = camera.GetZoomFraction();
        EXPECT_TRUE(std::isfinite(fraction));
        EXPECT_FLOAT_EQ(fraction, c.fraction) << c.minimum << " " << c.maximum << " " << c.distance;
    }
}

TEST(Camera, YawWrapsAndPitchIsClamped) {
    CCamera camera;
    camera.AddOrbit(0, -0.5f, false);
    EXPECT_EQ(camera.GetYaw(), 0.0f); // applied at the next update
    camera.Update(0);
    // A yaw below zero gains a full turn: -0.5 becomes about 5.783. Adding 1 then passes the full
    // turn and wraps to 0.5, with a small rounding error.
    EXPECT_FLOAT_EQ(camera.GetYaw(), kTwoPi - 0.5f);
    camera.AddOrbit(0, 1.0f, true);
    EXPECT_NEAR(camera.GetYaw(), 0.5f, 1e-5f);

    // Pitch does not wrap. By default it stays between 0 and a quarter turn, so 3 stops at 1.5708
    // and the large step back stops at 0.
    camera.AddOrbit(3.0f, 0, true);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 1.5707964f);
    camera.AddOrbit(-9.0f, 0, true);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.0f);
    // New limits clamp at once.
    camera.SetPitchLimits(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.5f);
}

TEST(Camera, TopViewLooksAlongZWithYUp) {
    ViewedCamera camera;
    camera.SetTarget({30, -20});
    camera.SetTopView();
    // The top view is a pending change like any other, so an update has to run before the eye is
    // read. An update of no time is enough while smoothing is off.
    camera.Update(0);
    Vec3 eye, lookAt;
    camera.GetEyePoint(&eye);
    camera.GetLookAtPoint(&lookAt);
    // The space above the ground lies on the negative z side, so the eye is at minus the distance
    // of 100.
    ExpectVecNear(eye, {30, -20, -100}, kCameraTolerance);
    ExpectVecNear(lookAt, {30, -20, 0}, kCameraTolerance);
    ExpectVecNear(camera.GetUpVector(), {0, 1, 0}, kCameraTolerance);

    // +x to the right and +y up on the screen.
    Vec2 centre, right, up;
    Vec3 target(30, -20, 0), east(40, -20, 0), north(30, -10, 0);
    camera.Project(&centre, &target);
    camera.Project(&right, &east);
    camera.Project(&up, &north);
    // The target is always seen at the middle of the viewport, 640 / 2 and 480 / 2.
    EXPECT_NEAR(centre.x, 320, 1e-3);
    EXPECT_NEAR(centre.y, 240, 1e-3);
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 1e-3);
    // Screen y grows downwards, so a point further up has the smaller value.
    EXPECT_LT(up.y, centre.y);
}

TEST(Camera, OrbitAtPitchZeroSitsBesideTheTarget) {
    ViewedCamera camera;
    camera.SetTarget({5, 6});
    Vec3 eye;
    // At yaw 0 the eye lies along +x from the target, 5 + 100 = 105. A quarter turn of yaw moves
    // it to +y, 6 + 100 = 106. SetTarget needs no update before the eye is read.
    ExpectVecNear(*camera.GetEyePoint(&eye), {105, 6, 0}, kCameraTolerance);
    camera.AddOrbit(0, gfx::kPi / 2, true);
    ExpectVecNear(*camera.GetEyePoint(&eye), {5, 106, 0}, kCameraTolerance);
}

TEST(Camera, PickAtTheCentreFindsTheTarget) {
    struct Case {
        const char* name;
        bool yUp, direct, orthographic;
    };
    // All four ways of picking must agree on the same ground coordinates, with the y-up mode
    // reporting them as x and y too.
    const Case cases[] = {{"ray", false, false, false},
                          {"direct", false, true, false},
                          {"orthographic", false, false, true},
                          {"y up", true, false, false}};
    for (const Case& c : cases) {
        ViewedCamera camera;
        camera.SetYUp(c.yUp);
        camera.SetDirectPicking(c.direct);
        camera.SetTarget({30, -20});
        camera.SetTopView();
        // A turn of nothing, applied at once, serves to bring the pending top view into effect.
        camera.AddOrbit(0, 0, true);
        // Switched after that update, so picking has to respect the new projection without another
        // one.
        camera.SetOrthographic(c.orthographic);
        // The starting values lie well away from the expected point, so a pick that wrote nothing
        // would be noticed.
        Vec2 ground(-1, -1);
        ASSERT_EQ(camera.PickGround(320, 240, &ground), gfx::kOk) << c.name;
        EXPECT_NEAR(ground.x, 30, 1e-2) << c.name;
        EXPECT_NEAR(ground.y, -20, 1e-2) << c.name;
    }
}

TEST(Camera, PickFindsTheGroundPointUnderAProjectedPoint) {
    ViewedCamera camera;
    camera.SetTarget({0, 0});
    // A tilted and turned view, so that an error in either angle would shift the result, unlike a
    // view straight down.
    camera.AddOrbit(0.7f, 0.4f, true);
    Vec3 point(12, -7, 0);
    Vec2 screen;
    camera.Project(&screen, &point);
    // Pick at the pixel the point falls on: within the ground size of a pixel.
    for (bool direct : {false, true}) {
        camera.SetDirectPicking(direct);
        Vec2 ground;
        ASSERT_EQ(camera.PickGround(static_cast<int32_t>(std::lround(screen.x)),
                                    static_cast<int32_t>(std::lround(screen.y)), &ground),
                  gfx::kOk);
        // At distance 100 a pixel covers about 2 * 100 * tan(22.5 degrees) / 480 = 0.17 units, or
        // about 0.27 along the tilted ground. Rounding to a whole pixel therefore stays well
        // within 0.5.
        EXPECT_NEAR(ground.x, 12, 0.5);
        EXPECT_NEAR(ground.y, -7, 0.5);
    }
}

TEST(Camera, PickAlongTheGroundFails) {
    ViewedCamera camera; // pitch 0: the eye lies in the ground plane
    camera.Update(0);
    Vec2 ground(7, 7);
    // The ray through the middle runs within the ground plane, so there is no single crossing
    // point. The output keeps the values it had.
    EXPECT_EQ(camera.PickGround(320, 240, &ground), gfx::kFail);
    EXPECT_EQ(ground, Vec2(7, 7));
}

TEST(Camera, ViewportSetsAspectAndClipDistances) {
    CCamera camera;
    camera.SetViewport({10, 20, 800, 400, 2.0f, 5000.0f});
    gfx::Viewport stored;
    camera.GetViewport(&stored);
    // The last two values are clip distances for the projection. The stored viewport gets the full
    // depth range of 0 to 1 instead.
    EXPECT_EQ(stored, (gfx::Viewport{10, 20, 800, 400, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.Update(0);
    gfx::Matrix expected;
    gfx::MatrixPerspectiveFovLH(&expected, gfx::kPi / 4, 2.0f, 2.0f, 5000.0f);
    // Index 3 is the projection and index 2 the view. An index without a matrix gives null, so
    // callers using other numbers must check.
    EXPECT_TRUE(rendratest::MatrixNear(*camera.GetMatrix(3), expected));
    EXPECT_NE(camera.GetMatrix(2), nullptr);
    EXPECT_EQ(camera.GetMatrix(256), nullptr);
}

TEST(Camera, MoveTargetToGlidesAndDoesNotOvershoot) {
    CCamera camera;
    camera.SetSmoothing(true, 1.0f);
    camera.MoveTargetTo({100, 0});
    EXPECT_TRUE(camera.IsPanning(1.0f));
    EXPECT_EQ(camera.GetTargetX(), 0.0f);
    camera.Update(0.5f);
    // Half the smoothing time takes half the way, so 50 of the 100 units.
    EXPECT_FLOAT_EQ(camera.GetTargetX(), 50.0f);
    camera.MoveTargetTo({100, 0}); // asked again: the rest of the way, not the whole way again
    // The pending move is set to 100 - 50, the goal minus the current target. Adding the full
    // distance to what was left would overshoot.
    EXPECT_FLOAT_EQ(camera.GetPendingTarget().x, 50.0f);
    // Drops the rest of the move, so the target stays where it has got to.
    camera.ClearPending();
    EXPECT_FALSE(camera.IsPanning(0.0f));
}

TEST(Camera, FreeViewUsesTheGivenEyeAndDirection) {
    ViewedCamera camera;
    camera.SetFreeView(true);
    camera.SetEyeAndDirection({1, 2, 3}, {0, 0, 5});
    Vec3 eye, lookAt;
    ExpectVecNear(*camera.GetEyePoint(&eye), {1, 2, 3}, kCameraTolerance);
    // The look-at point is the eye plus the direction at its full length, 3 + 5 = 8; the direction
    // is not normalised first.
    ExpectVecNear(*camera.GetLookAtPoint(&lookAt), {1, 2, 8}, kCameraTolerance);
    // Looking along z, neither the default up (0, 0, -1) nor (0, 0, 1) defines a view: +y does.
    ExpectVecNear(camera.GetUpVector(), {0, 1, 0}, kCameraTolerance);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // An up vector parallel to the view has a cross product of zero with it, and
            // normalising that would fill the view matrix with values that are not finite.
            EXPECT_TRUE(std::isfinite((*camera.GetMatrix(2))(r, c)));
        }
    }
    camera.SetEyeAndDirection({0, 0, 0}, {1, 0, 0});
    // A view along x is not parallel to the default up, so the default is used unchanged.
    ExpectVecNear(camera.GetUpVector(), {0, 0, -1}, kCameraTolerance);
    // In the y-up mode a view along y turns its up to +z.
    camera.SetYUp(true);
    camera.SetEyeAndDirection({0, 0, 0}, {0, -3, 0});
    ExpectVecNear(camera.GetUpVector(), {0, 0, 1}, kCameraTolerance);
}

TEST(Camera, ApplySetsTheDevicesViewAndProjection) {
    auto device = rendratest::MakeNullDevice();
    ViewedCamera camera;
    camera.SetTopView();
    ASSERT_EQ(camera.Apply(device.Get()), gfx::kOk);
    gfx::Matrix view, projection;
    device->GetTransform(gfx::TransformState::View, &view);
    device->GetTransform(gfx::TransformState::Projection, &projection);
    // Exact comparison is right here: the device must hold the very matrices the camera reports,
    // not ones worked out again.
    EXPECT_EQ(view, *camera.GetMatrix(2));
    EXPECT_EQ(projection, *camera.GetMatrix(3));
    EXPECT_FLOAT_EQ(camera.GetPitch(), 1.5707964f); // applied by the update inside
}

class ViewFrustumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Looking down +z from (0, 0, -100) at the origin, near 1 and far 1000, square view.
        camera.SetViewport({0, 0, 400, 400, 1.0f, 1000.0f});
        camera.SetTopView();
        camera.Update(0);
        // The frustum is made from the matrices as they are now, so the update must come first,
        // and a camera moved later needs a new Build.
        frustum.Build(*camera.GetMatrix(2), *camera.GetMatrix(3));
    }
    ViewedCamera camera;
    ViewFrustum frustum;
};

TEST_F(ViewFrustumTest, CullsOnlyBoxesBehindOnePlane) {
    struct Case {
        const char* name;
        CBoundBox box;
        bool outside;
    };
    // A box is culled only if all its corners lie beyond the same plane. At the target, 100 units
    // away, the view reaches 100 * tan(22.5 degrees) = 41.4 to each side: a box from x = -500 to
    // -400 is out, one starting at 30 is partly in. A box at z = 1000 is 1100 from the eye, past
    // the far distance of 1000.
    const Case cases[] = {
        {"around the target", rendratest::Box({-1, -1, -1}, {1, 1, 1}), false},
        {"behind the eye", rendratest::Box({-1, -1, -200}, {1, 1, -150}), true},
        {"past the far plane", rendratest::Box({-1, -1, 1000}, {1, 1, 1100}), true},
        {"far to the left", rendratest::Box({-500, -1, -1}, {-400, 1, 1}), true},
        {"far above", rendratest::Box({-1, 400, -1}, {1, 500, 1}), true},
        {"partly inside", rendratest::Box({30, -1, -1}, {400, 1, 1}), false},
        // Corners beyond the left and the right planes, none inside: kept.
        {"across the view", rendratest::Box({-1000, 1, 0}, {1000, 2, 1}), false},
        {"around the frustum", rendratest::Box({-5000, -5000, -5000}, {5000, 5000, 5000}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.IsOutside(c.box), c.outside) << c.name;
    }
}

TEST_F(ViewFrustumTest, CornersLieOnTheClipDistances) {
    // Near corners 1 unit, far corners 1000 units in front of the eye.
    for (int i = 0; i < 4; ++i) {
        // The first four corners are the near ones, at -100 + 1 = -99, and the next four the far
        // ones, at -100 + 1000 = 900. The far ones get a wider tolerance.
        EXPECT_NEAR(frustum.corners[i].z, -99, 1e-2) << i;
        EXPECT_NEAR(frustum.corners[i + 4].z, 900, 0.5) << i;
    }
    ViewFrustum unusable;
    gfx::Matrix zero;
    unusable.Build(zero, zero);
    // A frustum built from matrices that define no view culls nothing, so even a box a million
    // units away is kept.
    EXPECT_FALSE(unusable.IsOutside(rendratest::Box({1e6f, 1e6f, 1e6f}, {2e6f, 2e6f, 2e6f})));
}

} // namespace
