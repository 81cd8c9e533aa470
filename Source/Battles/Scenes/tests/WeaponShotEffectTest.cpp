// A volley's shot built for real on a null device: where it meets the target's defence sphere,
// when it is deflected (the beam then aims at the sphere), the damage it carries to the ship, the
// sounds of each outcome, the impact riding on the target or standing on the scene, and the shot
// that still lands when its fire graphic cannot be made. A moon's explosion stands where the moon
// is on its orbit and stops it.
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/WeaponShotEffect.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Graphics/OrbitingGraphic.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "TestSupport/MapTestSupport.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/tests/SceneTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A defence sphere of radius 5 about its node's origin that records its hits.
class RecordingDefense : public CSceneNode, public IWeaponDefense {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        if (out != nullptr && iid == IID_IWeaponDefense) {
            *out = static_cast<IWeaponDefense*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    void HitTest(const gfx::Vec3& from, const gfx::Vec3& to, gfx::Vec3& world, gfx::Vec3& local) override {
        gfx::Vec3 back = from - to;
        gfx::Vec3Normalize(&back, &back);
        local = back * 5.0f;
        world = to + local;
    }
    void AddHit(const gfx::Vec3& local) override { hits.push_back(local); }
    std::vector<gfx::Vec3> hits;
};

class WeaponShotEffectTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        device = rendratest::MakeNullDevice();
        scene = std::make_unique<rendratest::SceneHolder>(device.Get());
        for (auto [component, weaponClass] : {std::pair{&beam, "1"}, std::pair{&driver, "0"}}) {
            component->SetString("ComponentClass", "1");
            component->SetString("Class", weaponClass);
            // The beam draws in one second; the mass driver's shot flies at its speed.
            component->SetString("Behavior", component == &beam ? "1" : "0");
            component->SetString("AttackSound", "ZAP");
            component->SetString("DeflectSound", "PING");
            for (const char* key : {"ExplosionSound0", "ExplosionSound1", "ExplosionSound2"}) {
                component->SetString(key, "BOOM");
            }
            component->CacheValues();
        }
        shooter = AddShip(1, 2, 2, 0);
        target = AddShip(2, 2, 2, 0);
        target->nBattleStartMaxHitPoints = 40;
        shooterNode.AddRef();
        targetNode.AddRef();
        defense.AddRef();
        targetNode.AddChild(&defense);
        SeedPresentationRandom(3);
    }
    void TearDown() override {
        manager.DeleteAllProcesses(true);
        targetNode.RemoveAllChildren();
        scene.reset();
        MapTest::TearDown();
    }
    WeaponShot Shot(const CComponentDef* component, float fraction, int32_t defenseKind) {
        WeaponShot shot;
        shot.scene = scene->scene;
        shot.shooter = shooter;
        shot.shooterNode = &shooterNode;
        shot.target = target;
        shot.targetNode = &targetNode;
        shot.firingPoint = gfx::Vec3(0, 0, 0);
        shot.targetPoint = gfx::Vec3(0, 0, 100);
        shot.aimOffset = gfx::Vec3(1, 2, 3);
        shot.model = "Miniballs.x";
        shot.impactImage = "exp_01.png";
        shot.defenseKind = defenseKind;
        shot.defense = defenseKind != kDefenseNone ? &defense : nullptr;
        shot.damagedShip = target;
        shot.hitFraction = fraction;
        shot.targetHardpoint = 4;
        shot.component = component;
        shot.beam = component == &beam;
        return shot;
    }
    template <class P> std::vector<P*> Find(const SmartPtr<CProcess>& head, int32_t type) {
        return FindProcesses<P>(head, type);
    }
    std::vector<std::string> Sounds(const SmartPtr<CProcess>& head) {
        std::vector<std::string> names;
        for (auto* sound : Find<CPlaySoundProcess>(head, kPlaySoundProcessType)) {
            names.push_back(sound->GetSoundName());
        }
        for (auto* explosion : Find<CExplosionProcess>(head, kExplosionProcessType)) {
            if (!explosion->GetSoundName().empty()) {
                names.push_back(explosion->GetSoundName());
            }
        }
        return names;
    }

    gfx::Ref<gfx::NullDevice> device;
    std::unique_ptr<rendratest::SceneHolder> scene;
    CComponentDef beam;
    CComponentDef driver;
    classStarShip* shooter = nullptr;
    classStarShip* target = nullptr;
    CSceneNode shooterNode;
    CSceneNode targetNode;
    RecordingDefense defense;
    FakeVolleyGraphics graphics;
    CProcessManager manager;
};
} // namespace

TEST_F(WeaponShotEffectTest, EachOutcomeHasItsDamageAndSounds) {
    struct Case {
        const char* name;
        bool beamWeapon;
        float fraction;
        int32_t defenseKind;
        int32_t damage; // -1: no damage step
        std::vector<std::string> sounds;
        bool hitsDefense;
    };
    // The attack sound always; damage with an explosion sound; a deflection without damage plays
    // the deflect sound and a silent impact; a deflection that does damage is not heard.
    const std::vector<Case> cases = {
        {"hit through a shield", true, 0.5f, kWeaponBeam, 20, {"ZAP", "BOOM"}, true},
        {"grazing hit", false, 0.1f, kWeaponMassDriver, 4, {"ZAP", "BOOM"}, true},
        {"deflected", true, 0.0f, kWeaponBeam, -1, {"ZAP", "PING"}, true},
        {"no defence, no damage", false, 0.0f, kDefenseNone, -1, {"ZAP", "BOOM"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defense.hits.clear();
        WeaponShot shot = Shot(c.beamWeapon ? &beam : &driver, c.fraction, c.defenseKind);
        SmartPtr<CProcess> effect = CreateWeaponShotEffect(graphics, shot);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetType(), kCompositeProcessType);
        auto fires = Find<CFireWeaponProcess>(effect, kFireWeaponProcessType);
        ASSERT_EQ(fires.size(), 1u);
        EXPECT_FLOAT_EQ(shot.impactTime, fires[0]->GetFlightTime());
        auto damage = Find<CApplyDamageProcess>(effect, kApplyDamageProcessType);
        if (c.damage < 0) {
            EXPECT_TRUE(damage.empty());
        } else {
            ASSERT_EQ(damage.size(), 1u);
            EXPECT_EQ(damage[0]->GetDamage(), c.damage) << "the share of the hit points at the battle's start";
            EXPECT_EQ(fires[0]->GetNext().Get(), damage[0]) << "the damage lands when the fire does";
        }
        std::vector<std::string> sounds = Sounds(effect);
        std::sort(sounds.begin(), sounds.end());
        std::vector<std::string> expected = c.sounds;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sounds, expected);
        EXPECT_EQ(defense.hits.size(), c.hitsDefense ? 1u : 0u);
        scene->scene->GetRoot()->RemoveAllChildren();
        targetNode.RemoveAllChildren();
        targetNode.AddChild(&defense);
    }
}

TEST_F(WeaponShotEffectTest, ADeflectedBeamStopsAtTheSphereAndAHitGoesThroughToTheHull) {
    struct Case {
        const CComponentDef* component;
        float fraction;
        float flightOver; // the distance the fire covers, in hundredths of a second
    };
    // The sphere's radius is 5 along the line of fire: a deflected shot lands on it, a hit on the
    // hull; a beam always takes one second.
    for (const Case& c : {Case{&driver, 0.0f, 0.95f}, Case{&driver, 0.5f, 1.0f}, Case{&beam, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.fraction);
        WeaponShot shot = Shot(c.component, c.fraction, kWeaponMassDriver);
        shot.presentationKind = 1;
        SmartPtr<CProcess> effect = CreateWeaponShotEffect(graphics, shot);
        ASSERT_TRUE(effect);
        EXPECT_FLOAT_EQ(shot.impactTime, c.flightOver);
        auto explosions = Find<CExplosionProcess>(effect, kExplosionProcessType);
        ASSERT_EQ(explosions.size(), 1u);
        // The impact rides on the target (the fire stands under the scene root).
        ASSERT_EQ(targetNode.GetChildCount(), 2);
        ISceneNode* impact = targetNode.GetChild(1);
        EXPECT_EQ(scene->scene->GetRoot()->GetChildCount(), 1);
        EXPECT_TRUE(impact->IsHidden());
        scene->scene->GetRoot()->RemoveAllChildren();
        targetNode.RemoveAllChildren();
        targetNode.AddChild(&defense);
    }
}

TEST_F(WeaponShotEffectTest, RunToItsEndTheShotLeavesTheSceneCleanAndTheDamageShown) {
    graphics.shipGraphic = true;
    WeaponShot shot = Shot(&driver, 0.5f, kDefenseNone);
    shot.presentationKind = 0;
    manager.Attach(CreateWeaponShotEffect(graphics, shot));
    EXPECT_EQ(scene->scene->GetRoot()->GetChildCount(), 2) << "the fire and the impact under the scene";
    for (int32_t ms = 0; manager.HasProcesses() && ms < 10000; ms += 10) {
        manager.UpdateProcesses(10);
    }
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(scene->scene->GetRoot()->GetChildCount(), 0);
    EXPECT_FALSE(graphics.damageEffects.empty());
    EXPECT_EQ(graphics.damageEffects.front(), 4) << "the first damage effect at the aimed hardpoint";
}

TEST_F(WeaponShotEffectTest, OffScreenShotsAreSilentAndAShotWithoutFireStillLands) {
    // With the on-screen test the attack of a ship off the viewer's screen is not heard.
    WeaponShot quiet = Shot(&driver, 0.5f, kDefenseNone);
    quiet.value = 1;
    SmartPtr<CProcess> effect = CreateWeaponShotEffect(graphics, quiet);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(Find<CPlaySoundProcess>(effect, kPlaySoundProcessType).empty());
    scene->scene->GetRoot()->RemoveAllChildren();

    // Without a scene no fire graphic is made: the damage and impact are still there.
    WeaponShot bare = Shot(&driver, 0.5f, kDefenseNone);
    bare.scene = nullptr;
    effect = CreateWeaponShotEffect(graphics, bare);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(Find<CFireWeaponProcess>(effect, kFireWeaponProcessType).empty());
    EXPECT_EQ(Find<CApplyDamageProcess>(effect, kApplyDamageProcessType).size(), 1u);
    EXPECT_FLOAT_EQ(bare.impactTime, 0.0f);

    // Without explosions there is no impact billboard.
    hooks.Preferences().SetInt("GameOptions", "ShowExplosions", 0);
    WeaponShot plain = Shot(&driver, 0.5f, kDefenseNone);
    effect = CreateWeaponShotEffect(graphics, plain);
    EXPECT_TRUE(Find<CExplosionProcess>(effect, kExplosionProcessType).empty());
    EXPECT_EQ(scene->scene->GetRoot()->GetChildCount(), 1) << "the fire only";
}

TEST_F(WeaponShotEffectTest, TheVolleyBuildsItsShotsForRealUnlessTheGraphicsDoThemselves) {
    // The graphics' own shot builder is the real one by default.
    struct RealShots : FakeVolleyGraphics {
        SmartPtr<CProcess> CreateWeaponShotEffect(WeaponShot& shot) override {
            return IVolleyGraphics::CreateWeaponShotEffect(shot);
        }
    } real;
    WeaponShot shot = Shot(&driver, 0.5f, kDefenseNone);
    SmartPtr<CProcess> effect = real.CreateWeaponShotEffect(shot);
    ASSERT_TRUE(effect);
    EXPECT_EQ(real.fireModels, std::vector<std::string>{"Miniballs.x"});
    EXPECT_EQ(Find<CApplyDamageProcess>(effect, kApplyDamageProcessType).size(), 1u);
}

TEST_F(WeaponShotEffectTest, AMoonBlowsUpWhereItStandsOnItsOrbit) {
    CSceneNode planet;
    planet.AddRef();
    // A real moon, a quarter of the way round its orbit of 40.
    COrbitingGraphic moon;
    moon.AddRef();
    moon.SetOrbit(1.5707964f, 10, 40, 80, 0, 0);
    moon.FrameMove(1.0f);
    planet.AddChild(&moon);
    ISceneNode* billboard = nullptr;
    SmartPtr<CProcess> explosion = CreateMoonExplosionProcess(nullptr, &moon, 1.0f, 30, 30, &billboard);
    ASSERT_TRUE(explosion);
    ASSERT_NE(billboard, nullptr);
    EXPECT_EQ(billboard->GetParent(), &planet);
    gfx::Matrix at;
    billboard->GetLocalTransform(&at);
    EXPECT_NEAR(at(3, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(at(3, 2), 40.0f, 1e-4f);
    EXPECT_TRUE(moon.IsPaused()) << "its orbit stops";
    gfx::Matrix stopped, still;
    moon.GetOrbitMatrix(&stopped);
    moon.FrameMove(1.0f);
    moon.GetOrbitMatrix(&still);
    EXPECT_EQ(stopped, still);
    billboard->Release();
    planet.RemoveAllChildren();
    explosion.Reset();

    // A moon standing alone gets the billboard under itself, and keeps orbiting.
    COrbitingGraphic alone;
    alone.AddRef();
    SmartPtr<CProcess> under = CreateMoonExplosionProcess(nullptr, &alone, 1.0f, 30, 30);
    ASSERT_TRUE(under);
    EXPECT_EQ(alone.GetChildCount(), 1);
    EXPECT_FALSE(alone.IsPaused());
    under.Reset();
    EXPECT_EQ(alone.GetChildCount(), 0) << "an explosion never started leaves with its process";
    EXPECT_FALSE(CreateMoonExplosionProcess(nullptr, nullptr, 1.0f, 30, 30));
}

// A weapon with only its first explosion sound always plays it, whatever the draw; one with none
// plays the small explosion.
TEST_F(WeaponShotEffectTest, TheImpactSoundFallsBackToTheWeaponsLowerNumberedSounds) {
    CComponentDef onlyFirst;
    CComponentDef silent;
    for (CComponentDef* component : {&onlyFirst, &silent}) {
        component->SetString("ComponentClass", "1");
        component->SetString("Class", "0");
        component->SetString("AttackSound", "ZAP");
        component->CacheValues();
    }
    onlyFirst.SetString("ExplosionSound0", "BOOM0");
    for (auto [component, sound] : {std::pair{&onlyFirst, "BOOM0"}, std::pair{&silent, "BATTLE_EXPLOSION_SMALL"}}) {
        for (int shotNumber = 0; shotNumber < 6; ++shotNumber) {
            SCOPED_TRACE(shotNumber);
            WeaponShot shot = Shot(component, 0.5f, kDefenseNone);
            SmartPtr<CProcess> effect = CreateWeaponShotEffect(graphics, shot);
            ASSERT_TRUE(effect);
            std::vector<std::string> sounds = Sounds(effect);
            std::sort(sounds.begin(), sounds.end());
            EXPECT_EQ(sounds, (std::vector<std::string>{sound, "ZAP"}));
            scene->scene->GetRoot()->RemoveAllChildren();
            targetNode.RemoveAllChildren();
        }
    }
}
