// Weapon fire on a recording weapon-fire graphic: the animation's start from the frame range, the
// length and pose toward a moving target, the end when the animation has played out (or after six
// seconds), a shot of no length, and the graphic taken off the scene at the end.
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Core/ModelServices.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/SceneNode.h"
#include "Rendra/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
// Puts one recording fire under a parent node and runs the process under test in its own manager.
// A test moves the target node between updates and reads the length, pose and start time that the
// process gave the fire.
class WeaponFireProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        fire = new RecordingFire();
        // The test's own reference keeps the fire readable after the process has taken it off the
        // scene.
        fire->AddRef();
        // The parent and the target are members, not heap objects. The extra reference keeps their
        // count from reaching zero when others let go of them.
        parent.AddRef();
        target.AddRef();
        parent.AddChild(fire);
    }
    void TearDown() override {
        // The processes go before the fire they drive is released and before the members are
        // destroyed.
        manager.DeleteAllProcesses(true);
        fire->Release();
    }
    void MoveTarget(float x, float y, float z) {
        gfx::Matrix at;
        gfx::MatrixTranslation(&at, x, y, z);
        // Replaces the whole transform, so the coordinates are a new place rather than an offset.
        target.SetLocalTransform(&at);
    }

    RecordingFire* fire = nullptr;
    CSceneNode parent;
    CSceneNode target;
    CProcessManager manager;
};
} // namespace

TEST_F(WeaponFireProcessTest, AGenericFireFollowsItsTargetUntilItsAnimationEnds) {
    MoveTarget(0, 0, 10);
    std::string sound = "BATTLE_DEFAULT_ATTACK";
    auto* process = new CGenericFireWeaponProcess(fire, gfx::Vec3(), gfx::Vec3(), sound, &target);
    // Emptied after the call, so the check fails if the process only referred to the caller's
    // string.
    sound.clear();
    EXPECT_EQ(process->GetSoundName(), "BATTLE_DEFAULT_ATTACK") << "its own copy";
    EXPECT_TRUE(fire->IsHidden());
    EXPECT_TRUE(fire->IsPaused());
    EXPECT_FLOAT_EQ(fire->startTime, 3.0f) << "the loop frame's time: 90 / 30";
    manager.Attach(SmartPtr<CProcess>(process));
    // An update of 0 ms starts the fire without any time passing. The length is then the distance
    // from the muzzle at the origin to the target, 10.
    manager.UpdateProcesses(0);
    EXPECT_FALSE(fire->IsHidden());
    EXPECT_FLOAT_EQ(fire->length, 10.0f);
    MoveTarget(0, 0, 20);
    manager.UpdateProcesses(10);
    EXPECT_FLOAT_EQ(fire->length, 20.0f) << "aimed at the target where it is now";
    gfx::Matrix pose;
    fire->GetLocalTransform(&pose);
    // A point 20 along the model's own x axis. The pose must carry it to (0, 0, 20), where the
    // target now stands.
    gfx::Vec3 tip(20.0f, 0.0f, 0.0f);
    gfx::Vec3TransformCoord(&tip, &tip, &pose);
    EXPECT_NEAR(tip.z, 20.0f, 1e-3f) << "the model's x axis points at the target";
    EXPECT_NEAR(tip.x, 0.0f, 1e-3f);
    // Stands for the animation having played out. Two updates are allowed for the process to
    // notice and leave the manager.
    fire->finished = true;
    manager.UpdateProcesses(10);
    manager.UpdateProcesses(10);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(fire->GetParent(), nullptr) << "taken off the scene";
}

TEST_F(WeaponFireProcessTest, AGenericFireEndsAfterSixSecondsAtTheLatest) {
    // There is no target node here, and finished stays false, so only the time limit can end this
    // fire.
    manager.Attach(
        SmartPtr<CProcess>(new CGenericFireWeaponProcess(fire, gfx::Vec3(), gfx::Vec3(5, 0, 0), std::string())));
    int32_t ms = 0;
    for (; manager.HasProcesses() && ms < 10000; ms += 100) {
        manager.UpdateProcesses(100);
    }
    // The limit must not cut in early, and two steps of 100 ms are allowed beyond it.
    EXPECT_GT(ms, 6000);
    EXPECT_LE(ms, 6200);
}

TEST_F(WeaponFireProcessTest, AVolleyShotStartsItsAnimationAtTheShareOfTheWayItFlies) {
    struct Case {
        int32_t kind;
        gfx::Vec3 aim;
        gfx::Vec3 impact;
        float flight;
        float start;
    };
    // From the muzzle at the origin: the impact 25 short of the aim at 100 leaves three quarters
    // of the way: start 1 + 0.75 x 1 s; a beam flies one second; a shot of no length starts at
    // its end, loop frame included.
    for (const Case& c : {Case{0, gfx::Vec3(100, 0, 0), gfx::Vec3(75, 0, 0), 0.75f, 1.75f},
                          Case{1, gfx::Vec3(100, 0, 0), gfx::Vec3(100, 0, 0), 1.0f, 3.0f},
                          Case{0, gfx::Vec3(), gfx::Vec3(), 0.0f, 3.0f}}) {
        // Labels a failure with the case: 100, 1100 and 0 for the three rows.
        SCOPED_TRACE(c.kind * 1000 + static_cast<int>(c.aim.x));
        CFireWeaponProcess shot(fire, gfx::Vec3(), c.aim, c.impact, gfx::Vec3(), gfx::Vec3(), false, c.kind, nullptr,
                                nullptr, false);
        EXPECT_NEAR(shot.GetFlightTime(), c.flight, 1e-5f);
        EXPECT_NEAR(fire->startTime, c.start, 1e-5f);
        // With muzzle and aim at the same point the share of the way would be 0 / 0, so NaN is
        // ruled out explicitly.
        EXPECT_FALSE(std::isnan(fire->startTime));
        EXPECT_NEAR(shot.GetFlightTimeLeft(), c.flight, 1e-5f);
        parent.AddChild(fire);
    }
}

TEST_F(WeaponFireProcessTest, ATrackingBeamFollowsBothShipsAndEndsWithItsAnimation) {
    CSceneNode firing;
    firing.AddRef();
    MoveTarget(0, 0, 30);
    auto* shot = new CFireWeaponProcess(fire, gfx::Vec3(), gfx::Vec3(0, 0, 30), gfx::Vec3(0, 0, 30), gfx::Vec3(),
                                        gfx::Vec3(), true, kFireKindBeam, &firing, &target, false);
    manager.Attach(SmartPtr<CProcess>(shot));
    manager.UpdateProcesses(0);
    EXPECT_FLOAT_EQ(fire->length, 30.0f);
    gfx::Matrix at;
    // The firing ship moves 10 towards the target at 30, so the beam must shrink to 20. A muzzle
    // fixed in the world would leave it at 30.
    gfx::MatrixTranslation(&at, 0, 0, 10);
    firing.SetLocalTransform(&at);
    manager.UpdateProcesses(500);
    EXPECT_FLOAT_EQ(fire->length, 20.0f) << "the muzzle moved with its ship";
    // A beam flies for one second, and 500 ms of it have passed.
    EXPECT_NEAR(shot->GetFlightTimeLeft(), 0.5f, 1e-5f);
    fire->finished = true;
    manager.UpdateProcesses(10);
    manager.UpdateProcesses(10);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(fire->GetParent(), nullptr);
}

TEST_F(WeaponFireProcessTest, AFireEffectCarriesItsLookAndItsImpactFollowsIt) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    FakeVolleyGraphics graphics;
    // Keeps the created fire unfinished, so its end cannot come from the graphic.
    graphics.firesFinishAtOnce = false;
    WeaponFireLook look;
    look.model = "Beam.x";
    look.impactImage = "exp_01.png";
    look.impactSound = "BATTLE_DEFAULT_EXPLOSION_2";
    look.width = 150.0f;
    look.option = 3;
    look.fireValue = 0.5f;
    SmartPtr<CProcess> effect =
        CreateWeaponFireEffect(graphics, scene.scene, look, gfx::Vec3(), gfx::Vec3(0, 0, 40), nullptr);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetType(), kFireWeaponProcessType);
    // The impact is chained behind the fire as its next process, so it starts after the fire has
    // ended.
    ASSERT_TRUE(effect->GetNext());
    EXPECT_EQ(effect->GetNext()->GetType(), kExplosionProcessType);
    EXPECT_EQ(static_cast<CExplosionProcess*>(effect->GetNext().Get())->GetSoundName(), "BATTLE_DEFAULT_EXPLOSION_2");
    // Both graphics, the fire's and the impact's, are in the scene as soon as the effect is
    // created, with the fire first.
    ASSERT_EQ(scene.scene->GetRoot()->GetChildCount(), 2);
    auto* drawn = dynamic_cast<RecordingFire*>(scene.scene->GetRoot()->GetChild(0));
    ASSERT_NE(drawn, nullptr);
    // The look gives the width in hundredths: 150 becomes 1.5. The option and the fire value are
    // passed on unchanged.
    EXPECT_FLOAT_EQ(drawn->width, 1.5f);
    EXPECT_EQ(drawn->option, 3);
    EXPECT_FLOAT_EQ(drawn->fireValue, 0.5f);
    EXPECT_EQ(graphics.fireModels, std::vector<std::string>{"Beam.x"});
    // Drops the last reference to the chain without having run it. Both graphics must leave the
    // scene with it, so drawn is not to be used after this line.
    effect.Reset();
    EXPECT_EQ(scene.scene->GetRoot()->GetChildCount(), 0) << "an effect that never ran leaves nothing behind";
    // Without a scene there is no effect, and the caller gets an empty pointer.
    EXPECT_FALSE(CreateWeaponFireEffect(graphics, nullptr, look, gfx::Vec3(), gfx::Vec3(), nullptr));
}
