// The battle camera processes on the scene library's camera: the over-the-shoulder distance band,
// the player's mode and the clip distances, the automatic mode's shot list.
#include "Battles/Scenes/CameraProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"

#include "Rendra/Camera.h"
#include "Rendra/SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives CMultiModeCameraProcess directly, without a process manager: a test sets a mode, calls
// OnUpdate with milliseconds and reads the result back from the CCamera. Eye and direction come
// from the camera itself, while clip distances are recovered from its projection matrix. Subjects
// and targets are bare scene nodes whose position sits in the translation row, and whoever asks
// for one owns a reference and must release it. Tests that touch random choices seed the
// presentation random first, so that a run repeats.
CSceneNode* PlacedNode(const gfx::Vec3& at) {
    auto* node = new CSceneNode();
    node->AddRef();
    gfx::Matrix m = gfx::Matrix::Identity();
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    m(3, 2) = at.z;
    node->SetLocalTransform(&m);
    return node;
}

// The near and far clip distances, read back from the camera's perspective projection.
void ClipDistances(CCamera& camera, float& nearClip, float& farClip) {
    // With p22 = f / (f - n) and p32 = -n * p22, the first division gives n and the second line
    // solves p22 for f. For 100 and 6000, p22 is about 1.01695 and p32 about -101.695. Because p22
    // - 1 is so small, rounding weighs heavily on the far distance, hence the wide tolerance of 10
    // in the checks.
    const gfx::Matrix& p = *camera.GetMatrix(3);
    nearClip = -p(3, 2) / p(2, 2);
    farClip = p(2, 2) * nearClip / (p(2, 2) - 1.0f);
}

float Distance(const gfx::Vec3& a, const gfx::Vec3& b) {
    const gfx::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

TEST(CameraProcessTest, OverTheShoulderFilmsFromFortyToTwoHundredUnitsBehindTheSubject) {
    SeedPresentationRandom(5);
    struct Case {
        float apart;
        float eyeDistance;
    };
    // One case below the band, one inside it and one above: 5 is raised to 40, 100 is kept, 1000
    // is cut to 200.
    for (const Case& c : {Case{5.0f, 40.0f}, Case{100.0f, 100.0f}, Case{1000.0f, 200.0f}}) {
        CCamera camera;
        CMultiModeCameraProcess process(&camera);
        CSceneNode* subject = PlacedNode(gfx::Vec3(0, 0, 0));
        CSceneNode* target = PlacedNode(gfx::Vec3(c.apart, 0, 0));
        process.SetSubjectAndTarget(subject, target);
        process.SetMode(10, true);
        process.OnUpdate(0);
        gfx::Vec3 eye, direction;
        camera.GetEyeAndDirection(&eye, &direction);
        EXPECT_NEAR(Distance(eye, gfx::Vec3()), c.eyeDistance, 0.01f) << c.apart;
        // The target lies towards +x, so behind the subject means a negative x.
        EXPECT_LT(eye.x, 0.0f) << "behind the subject, looking at the target";
        EXPECT_NEAR(direction.x, 1.0f, 0.001f);
        subject->Release();
        target->Release();
    }
}

TEST(CameraProcessTest, ThePlayersModeThenAChaseModeBringsFreeViewAndTheNearClipsBack) {
    CCamera camera;
    camera.SetViewport({0, 0, 640, 480, 1.0f, 100.0f});
    CMultiModeCameraProcess process(&camera);
    process.SetMode(kCameraModePlayer, true);
    float nearClip = 0.0f, farClip = 0.0f;
    ClipDistances(camera, nearClip, farClip);
    EXPECT_NEAR(nearClip, 100.0f, 0.1f);
    EXPECT_NEAR(farClip, 6000.0f, 10.0f);
    gfx::Vec3 eye;
    camera.GetEyeAndDirection(&eye, nullptr);
    EXPECT_EQ(eye, gfx::Vec3(0, 200, -400));
    process.SetMode(3, true);
    ClipDistances(camera, nearClip, farClip);
    EXPECT_NEAR(nearClip, 10.0f, 0.01f);
    EXPECT_NEAR(farClip, 5000.0f, 10.0f);
    // Without a subject the chase leaves the camera alone rather than looking along no direction.
    process.OnUpdate(16);
    camera.GetEyeAndDirection(&eye, nullptr);
    // The eye is still where the player's mode put it, although the mode has changed and an update
    // has run.
    EXPECT_EQ(eye, gfx::Vec3(0, 200, -400));
}

TEST(CameraProcessTest, TheAutomaticModeCutsOnItsShotListAndNeverPicksItself) {
    SeedPresentationRandom(77);
    CCamera camera;
    CMultiModeCameraProcess process(&camera);
    for (int32_t i = 0; i < kCameraShotCount; ++i) {
        EXPECT_NE(process.GetShotSubMode(i), kCameraModeAutomatic);
        EXPECT_GE(process.GetShotDuration(i), 4.0f);
        EXPECT_LE(process.GetShotDuration(i), 8.0f);
    }
    process.SetMode(kCameraModeAutomatic, true);
    // Takes the zero-length update before the shot index is first read, so the start of the mode
    // isn't counted as a cut.
    process.OnUpdate(0);
    int32_t cuts = 0;
    int32_t last = process.GetShotIndex();
    for (int32_t t = 0; t < 60000; t += 100) {
        process.OnUpdate(100);
        if (process.GetShotIndex() != last) {
            ++cuts;
            last = process.GetShotIndex();
        }
    }
    // A cut every 4 to 8 seconds.
    EXPECT_GE(cuts, 7);
    // Sixty seconds hold 15 shots of 4 seconds, and 16 leaves room for one more; with shots of 8
    // seconds there are still 7 full ones.
    EXPECT_LE(cuts, 16);
}
