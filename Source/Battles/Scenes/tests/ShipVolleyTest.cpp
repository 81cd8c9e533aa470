// Ship volleys on real ships with ship graphics that need no device: shots per weapon class,
// their timings, damage shares, substitute frames, the defence spheres and their delays.
#include "Battles/Scenes/ShipVolley.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

namespace {
// Builds volleys between two real ships whose graphics are faked, and checks which shots result.
// DoShipVolley asks the fake for the frames and mounted weapons of both nodes, and the fake
// records the shots and spheres it is asked for. Those records are complete as soon as the volley
// is built, so many tests never run the process. Tests about timing attach it to a process manager
// and step a clock by hand.
class ShipVolleyTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // A fixed seed makes the random part of the shots' delays the same on every run.
        SeedPresentationRandom(11);
        shooter = AddShip(1, 2, 2, 0);
        target = AddShip(2, 2, 3, 0);
        GiveDesign(shooter, MakeDesign(0));
        GiveDesign(target, MakeDesign(0));
        // Damage is shared as a fraction of this value, so with 100 a share of 3 points reads as
        // 0.03.
        target->nBattleStartMaxHitPoints = 100;
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        beam.SetString("Animation", "Beam.x");
        // The frame count sets the effect's time: 15 / 30 + 0.5 gives 1 s.
        beam.SetString("FrameCount", "15");
        beam.CacheValues();
        shooterNode.AddRef();
        targetNode.AddRef();
        // Five target frames leave the shooter's mounts and the volley value as the limits in
        // these tests.
        graphics.nodes[&targetNode].hardpoints = FakeVolleyGraphics::Frames(5, 10);
    }

    // The second volley value stands for beams and the third for missiles. A caller that does not
    // need the end time gets a local in its place, so the pointer passed on is never null.
    SmartPtr<CProcess> Volley(int32_t damage, const VolleyValues& values, float* end = nullptr) {
        float ignored = 0.0f;
        return DoShipVolley(graphics, 1, nullptr, shooter, &shooterNode, target, &targetNode, damage,
                            end != nullptr ? end : &ignored, 0, 0, 1.5f, values);
    }
    // The frame list and the mounted weapons are filled together, since a shot needs both a frame
    // to start from and the component found there.
    void MountBeams(int32_t count) {
        auto& frames = graphics.nodes[&shooterNode];
        frames.weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(count);
        for (int32_t i = 0; i < count; ++i) {
            frames.mounted[i] = &beam;
        }
    }
    int32_t ShotsOfClass(int32_t weaponClass) const {
        int32_t n = 0;
        for (const WeaponShot& shot : graphics.fired) {
            n += shot.component != nullptr && shot.component->GetWeaponClass() == weaponClass ? 1 : 0;
        }
        return n;
    }

    classStarShip* shooter = nullptr;
    classStarShip* target = nullptr;
    CComponentDef beam;
    CSceneNode shooterNode;
    CSceneNode targetNode;
    FakeVolleyGraphics graphics;
};
} // namespace

TEST_F(ShipVolleyTest, BeamShotsAreLimitedByHardpointsTargetsAndHalfTheValue) {
    MountBeams(2);
    struct Case {
        int32_t beamValue;
        int32_t shots;
    };
    // With two mounts, a value of 10 allows five shots by its half but is cut to 2. A value of 1
    // halves to 0 and still gives one shot, 2 gives one, and 0 gives none.
    for (const Case& c : {Case{10, 2}, Case{1, 1}, Case{2, 1}, Case{0, 0}}) {
        graphics.fired.clear();
        SmartPtr<CProcess> volley = Volley(20, VolleyValues{0, c.beamValue, 0});
        EXPECT_EQ(static_cast<int32_t>(graphics.fired.size()), c.shots) << c.beamValue;
        EXPECT_EQ(static_cast<bool>(volley), c.shots > 0) << "no shot, no volley";
    }
}

TEST_F(ShipVolleyTest, ShotsStartFiftyMillisecondsApartAndShareTheDamage) {
    MountBeams(3);
    float end = 0.0f;
    // Half of 6 allows three shots, which matches the three mounts.
    SmartPtr<CProcess> volley = Volley(10, VolleyValues{0, 6, 0}, &end);
    ASSERT_TRUE(volley);
    ASSERT_EQ(graphics.fired.size(), 3u);
    // 10 damage over 3 shots: 3, 3 and the remaining 4, as fractions of 100 hit points.
    EXPECT_FLOAT_EQ(graphics.fired[0].hitFraction, 0.03f);
    EXPECT_FLOAT_EQ(graphics.fired[1].hitFraction, 0.03f);
    EXPECT_FLOAT_EQ(graphics.fired[2].hitFraction, 0.04f);
    std::set<int32_t> targetsHit;
    for (const WeaponShot& shot : graphics.fired) {
        targetsHit.insert(shot.targetHardpoint);
        EXPECT_TRUE(shot.beam);
        EXPECT_EQ(shot.model, "Beam.x");
    }
    EXPECT_EQ(targetsHit.size(), 3u) << "each shot at another target frame";
    // The third shot waits 100 ms plus up to 99, and its effect runs 15 / 30 + 0.5 s.
    EXPECT_GE(end, 0.1f + 1.0f);
    EXPECT_LT(end, 0.2f + 1.0f);

    // Run the volley on the clock: it ends once every shot and effect has ended.
    CProcessManager manager;
    manager.Attach(volley);
    int32_t ms = 0;
    // The 5000 ms limit turns a process that never ends into a failed check instead of a hang.
    while (manager.HasProcesses() && ms < 5000) {
        manager.UpdateProcesses(10);
        ms += 10;
    }
    // The last start before 200 ms plus 0.6 s stays below 800 ms. The end time reported above is a
    // different measure, at least 1.1 s, and does not tell when the processes finish.
    EXPECT_LT(ms, 1000) << "three shots of 0.6 s each, started within 200 ms";
}

TEST_F(ShipVolleyTest, AShipWithMissileAttackButNoMissileHardpointsFiresFromASubstituteFrame) {
    GiveDesign(shooter, MakeDesign(0));
    // The shooter has no missile mount, so the substitute relies on what is set here: a missile
    // attack value, the attack ability and plain hardpoints to fire from.
    shooter->pShipType->currentStats.attack[kWeaponMissile] = 4.0f;
    shooter->nAbilities |= kShipAbilityAttack;
    graphics.nodes[&shooterNode].hardpoints = FakeVolleyGraphics::Frames(4);
    SmartPtr<CProcess> volley = Volley(8, VolleyValues{0, 0, 9});
    ASSERT_TRUE(volley);
    // A missile value of 9 would allow more, but the substitute frame fires once, and 8 damage of
    // 100 points gives 0.08.
    ASSERT_EQ(graphics.fired.size(), 1u);
    EXPECT_FLOAT_EQ(graphics.fired[0].hitFraction, 0.08f) << "the single shot carries the whole damage";
}

TEST_F(ShipVolleyTest, MissingPiecesGiveNoVolley) {
    MountBeams(2);
    // The value starts at 5 so that the zero below proves it is written even when no volley is
    // made.
    float end = 5.0f;
    EXPECT_FALSE(DoShipVolley(graphics, 1, nullptr, shooter, nullptr, target, &targetNode, 5, &end, 0, 0, 1.0f,
                              VolleyValues{0, 4, 0}));
    EXPECT_EQ(end, 0.0f);
    graphics.nodes[&targetNode].hardpoints.clear();
    EXPECT_FALSE(Volley(5, VolleyValues{0, 4, 0})) << "a target without frames";
    // The target's frames are put back, so the last case fails for the shooter's side alone. It
    // sets none of what the substitute frame needs.
    graphics.nodes[&targetNode].hardpoints = FakeVolleyGraphics::Frames(5, 10);
    graphics.nodes[&shooterNode].weapons.clear();
    EXPECT_FALSE(Volley(5, VolleyValues{0, 4, 0})) << "a shooter without weapon frames";
}

TEST_F(ShipVolleyTest, ATargetWithMaximumHitPointsZeroTakesNoShare) {
    MountBeams(2);
    // The maximum is the divisor of the damage share; at zero the shots are still fired, each with
    // a share of 0.
    target->nBattleStartMaxHitPoints = 0;
    ASSERT_TRUE(Volley(10, VolleyValues{0, 4, 0}));
    for (const WeaponShot& shot : graphics.fired) {
        EXPECT_EQ(shot.hitFraction, 0.0f);
    }
}

TEST_F(ShipVolleyTest, AShieldedTargetGetsOneSphereShownAfterTheShieldDelay) {
    MountBeams(2);
    // Index 1 is the defence against the beam class, and the sphere and its shots carry the same 1
    // as their kind.
    target->pShipType->currentStats.defense[1] = 5.0f;
    graphics.impactSeconds = 3.0f;
    SmartPtr<CProcess> volley = Volley(10, VolleyValues{0, 4, 0});
    ASSERT_TRUE(volley);
    ASSERT_EQ(graphics.defenses.size(), 1u) << "one sphere for the whole volley";
    EXPECT_EQ(graphics.defenses[0].first, 1);
    EXPECT_FLOAT_EQ(graphics.defenses[0].second, 1.5f);
    for (const WeaponShot& shot : graphics.fired) {
        EXPECT_EQ(shot.defenseKind, 1);
        EXPECT_NE(shot.defense, nullptr);
    }
    ISceneNode* sphere = targetNode.GetChild(0);
    ASSERT_NE(sphere, nullptr);
    CProcessManager manager;
    manager.Attach(volley);
    // An update of 0 ms starts the processes without letting time pass, so the sphere must already
    // be hidden at the start.
    manager.UpdateProcesses(0);
    EXPECT_TRUE(sphere->IsHidden()) << "hidden until the shield delay";
    // 3.0 x 166.7 - 300 = 200 ms.
    for (int i = 0; i < 22; ++i) {
        manager.UpdateProcesses(10);
    }
    EXPECT_FALSE(sphere->IsHidden());
    // Up to 4 s more are allowed, enough for the sphere's 2 s and the rest of the volley.
    for (int i = 0; i < 400 && manager.HasProcesses(); ++i) {
        manager.UpdateProcesses(10);
    }
    EXPECT_EQ(targetNode.GetChildCount(), 0) << "the sphere leaves the scene after its 2 s";
}

// The impact image comes from the rules data: only a plain file name of the explosions folder is
// taken; a path falls back to the default image.
TEST_F(ShipVolleyTest, AnExplosionImageFromTheDataIsAPlainFileName) {
    MountBeams(1);
    struct Case {
        const char* explosion;
        const char* used;
    };
    // One name is plain; the others contain a forward slash, a backslash, a drive colon or nothing
    // but the parent directory, and each kind has to be caught on its own.
    for (const Case& c :
         {Case{"Exp_07.png", "Exp_07.png"}, Case{"../../Data/secret.png", "exp_01.png"},
          Case{"sub\\image.png", "exp_01.png"}, Case{"C:image.png", "exp_01.png"}, Case{"..", "exp_01.png"}}) {
        SCOPED_TRACE(c.explosion);
        // The string changes without another CacheValues call, so the volley has to pick up the
        // new name regardless.
        beam.SetString("Explosion", c.explosion);
        graphics.fired.clear();
        SmartPtr<CProcess> volley = Volley(20, VolleyValues{0, 2, 0});
        ASSERT_EQ(graphics.fired.size(), 1u);
        EXPECT_EQ(graphics.fired[0].impactImage, c.used);
    }
}

// A shot from a substitute frame is drawn with the strongest missile of the design, not its first.
TEST_F(ShipVolleyTest, ASubstituteShotUsesTheStrongestWeaponOfItsClass) {
    CComponentDef weak;
    CComponentDef strong;
    for (auto [component, damage] : {std::pair{&weak, "2"}, std::pair{&strong, "9"}}) {
        component->SetString("ComponentClass", "1");
        component->SetString("Class", "2");
        component->SetString("Damage", damage);
        component->SetString("Animation", "Miniballs.x");
        component->CacheValues();
    }
    GiveDesign(shooter, MakeDesign(0));
    // The weak missile comes first, so taking the first of the class would give damage 2 instead
    // of 9.
    shooter->pShipType->components = {&weak, &strong};
    shooter->pShipType->currentStats.attack[kWeaponMissile] = 4.0f;
    shooter->nAbilities |= kShipAbilityAttack;
    graphics.nodes[&shooterNode].hardpoints = FakeVolleyGraphics::Frames(4);
    ASSERT_TRUE(Volley(8, VolleyValues{0, 0, 9}));
    ASSERT_EQ(graphics.fired.size(), 1u);
    EXPECT_EQ(graphics.fired[0].component, &strong);
}
