// A ship's attack on a mining base, built with ship graphics the test gives on a null device: the
// shots per class, the base's blasts (one per frame at most, one double blast with its sound when
// simple, none without explosions), the break-up's own process, and the base demolished once
// whether or not its end could be shown.
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/MiningBaseBattleProcess.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "TestSupport/MapTestSupport.h"
#include "Rendra/BillboardQuad.h"
#include "Rendra/tests/SceneTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

namespace {
class MiningBaseBattleTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        device = rendratest::MakeNullDevice();
        scene = std::make_unique<rendratest::SceneHolder>(device.Get());
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        // CacheValues has to follow both SetString calls, or the cached values would lack them.
        beam.CacheValues();
        attacker = AddShip(1, 2, 2, 0);
        GiveDesign(attacker, MakeDesign(0));
        // The ship type now points at a member of this fixture, so TearDown must take it out again
        // before the map is torn down.
        attacker->pShipType->components.push_back(&beam);
        attacker->pBattle = 1;
        // The nodes are members and not on the heap. The extra reference keeps balanced AddRef and
        // Release calls from bringing the count to zero, where a node would delete itself.
        attackerNode.AddRef();
        baseNode.AddRef();
        graphics.shipGraphic = true;
        SeedPresentationRandom(4);
    }
    // The order counts: first the pointer to beam leaves the ship type, then the processes go
    // while the nodes and the scene they use still exist, then the scene, and the map last.
    void TearDown() override {
        attacker->pShipType->components.clear();
        manager.DeleteAllProcesses(true);
        scene.reset();
        MapTest::TearDown();
    }
    void SetOption(const char* key, int32_t value) { hooks.Preferences().SetInt("GameOptions", key, value); }
    template <class P> std::vector<P*> Find(const SmartPtr<CProcess>& head, int32_t type) {
        return FindProcesses<P>(head, type);
    }
    // Steps of 10 ms let follow-on processes start in turn. The limit of 10 simulated seconds
    // turns a process that never ends into a failed check instead of a hang.
    void RunToEnd() {
        for (int32_t ms = 0; manager.HasProcesses() && ms < 10000; ms += 10) {
            manager.UpdateProcesses(10);
        }
    }

    // Declared before the scene, which is built on this device and so has to go first.
    gfx::Ref<gfx::NullDevice> device;
    std::unique_ptr<rendratest::SceneHolder> scene;
    CComponentDef beam;
    classStarShip* attacker = nullptr;
    CSceneNode attackerNode;
    CSceneNode baseNode;
    CAsteroidFieldMiningBase base;
    FakeVolleyGraphics graphics;
    CProcessManager manager;
};
} // namespace

TEST_F(MiningBaseBattleTest, ShotsPerClassAreHalfTheHardpointsAtLeastOne) {
    // The cases each hit another limit. 6 hardpoints and 10 frames give half of 6, so 3. With 2
    // frames the frames are the limit, so 2. One hardpoint halves to 0 and is raised to 1, and so
    // is a base with no frames.
    struct Case {
        int32_t hardpoints;
        int32_t baseFrames;
        size_t shots;
    };
    // min(min(n, frames), n / 2), at least 1; a base without frames is hit at its origin.
    for (const Case& c : {Case{6, 10, 3}, Case{6, 2, 2}, Case{1, 10, 1}, Case{4, 0, 1}}) {
        SCOPED_TRACE(c.hardpoints * 100 + c.baseFrames);
        graphics.nodes[&attackerNode].weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(c.hardpoints);
        graphics.modelFrames = FakeVolleyGraphics::Frames(c.baseFrames, 20);
        // The graphics object is shared by the cases, so models recorded for the last one would be
        // counted again.
        graphics.fireModels.clear();
        float end = 0.0f;
        SmartPtr<CProcess> attack = DoShipAttackAsteroidFieldMiningBase(graphics, scene->scene, attacker, &attackerNode,
                                                                        true, &baseNode, &end, 1);
        ASSERT_TRUE(attack);
        EXPECT_EQ(graphics.fireModels.size(), c.shots);
        EXPECT_EQ(scene->scene->GetRoot()->GetChildCount(), static_cast<int>(c.shots) * 2)
            << "each shot's fire and its impact wait on the scene";
        // Empties the scene so that the next case counts only its own nodes.
        scene->scene->GetRoot()->RemoveAllChildren();
        // Each shot waits its 50 ms offset plus up to 99 ms, then plays 30 frames and half a second.
        const float last = static_cast<float>(c.shots - 1) * 0.05f;
        // With three shots the last offset is 0.1 s, so the end lies from 1.6 s up to but not
        // including 1.7 s. The range is needed because the random part of each wait is not known
        // here.
        EXPECT_GE(end, last + 1.5f);
        EXPECT_LT(end, last + 0.1f + 1.5f);
    }
    // With the flag false no attack is built, although the weapon frames and the beam from the
    // last case are still in place.
    EXPECT_FALSE(DoShipAttackAsteroidFieldMiningBase(graphics, scene->scene, attacker, &attackerNode, false, &baseNode,
                                                     nullptr, 1));
    graphics.nodes[&attackerNode].weapons.clear();
    attacker->pShipType->components.clear();
    EXPECT_FALSE(DoShipAttackAsteroidFieldMiningBase(graphics, scene->scene, attacker, &attackerNode, true, &baseNode,
                                                     nullptr, 1))
        << "no weapon frames";
}

TEST_F(MiningBaseBattleTest, TheBaseExplodesOncePerFrameAtMost) {
    struct Case {
        int32_t frames;
        int32_t simple;
        int32_t show;
        int32_t minBlasts;
        int32_t maxBlasts;
    };
    // Two frames give exactly two blasts. Simple explosions give one however many frames there
    // are, and with explosions off there is none, though the effect itself is still returned.
    for (const Case& c : {Case{5, 0, 1, 5, 9}, Case{2, 0, 1, 2, 2}, Case{12, 1, 1, 1, 1}, Case{12, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.frames * 100 + c.simple * 10 + c.show);
        // Both options are written for each case, since a value set by one case would otherwise
        // carry over to the next.
        SetOption("SimpleExplosions", c.simple);
        SetOption("ShowExplosions", c.show);
        graphics.modelFrames = FakeVolleyGraphics::Frames(c.frames);
        // The effect is never attached to a manager. The test only searches the chain of processes
        // it is made of, so no time passes.
        SmartPtr<CProcess> effect =
            CreateMiningBaseExplosionEffect(&graphics, scene->scene, &base, &baseNode, 0.5f, 1.0f, true);
        ASSERT_TRUE(effect);
        const auto blasts = Find<CExplosionProcess>(effect, kExplosionProcessType);
        EXPECT_GE(static_cast<int32_t>(blasts.size()), c.minBlasts);
        EXPECT_LE(static_cast<int32_t>(blasts.size()), c.maxBlasts);
        const auto sounds = Find<CPlaySoundProcess>(effect, kPlaySoundProcessType);
        // The sound depends on the explosions being shown and not on their number: one for several
        // blasts, none when they are off.
        EXPECT_EQ(sounds.size(), c.show ? 1u : 0u);
        if (!sounds.empty()) {
            EXPECT_EQ(sounds[0]->GetSoundName(), "BATTLE_MININGBASE_EXPLOSION");
        }
        // The base breaks up through its own process type, and the ship's type must not turn up in
        // the chain.
        EXPECT_EQ(Find<CProcess>(effect, kMiningBaseBreakupProcessType).size(), c.show ? 1u : 0u);
        EXPECT_EQ(Find<CProcess>(effect, kShipBreakupProcessType).size(), 0u);
        if (c.simple) {
            float size[2] = {};
            // The cast relies on the blast's node being a billboard quad. Only the simple case
            // reads the size, as its single blast is also the last one.
            static_cast<CBillboardQuad*>(blasts[0]->GetNode())->GetSize(size, nullptr);
            EXPECT_GE(size[0], 100.0f) << "the one blast is the last: double size";
        }
        // The blast nodes stay in the scene after the check and would otherwise pile up from case
        // to case.
        scene->scene->GetRoot()->RemoveAllChildren();
    }
    // Without a scene there is nowhere to put the blasts, so no effect is returned.
    EXPECT_FALSE(CreateMiningBaseExplosionEffect(&graphics, nullptr, &base, &baseNode, 0, 1, true));
}

TEST_F(MiningBaseBattleTest, TheAttackEndsWithTheBaseDemolishedOnceAndTheBlockReleased) {
    // Lives outside the loop, so its count of InstantResult covers both runs.
    RecordingBattleHooks battleHooks;
    BattleHooksScope scope(&battleHooks);
    graphics.nodes[&attackerNode].weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(2);
    graphics.modelFrames = FakeVolleyGraphics::Frames(5);
    for (bool withScene : {true, false}) {
        SCOPED_TRACE(withScene);
        // Each run needs a new base, because the one before ends up destroyed.
        CAsteroidFieldMiningBase attacked;
        // The base's attack mark and the global move block are set by hand as the state of a
        // running battle, so the checks at the end show that the process clears them.
        attacked.SetUnderAttack(1);
        g_bPreventMoveShip = 1;
        auto* battle = new CSimpleShipBattleProcessVsAsteroidFieldMiningBase(
            graphics, attacker, &attacked, withScene ? scene->scene : nullptr, &attackerNode, &baseNode);
        manager.Attach(SmartPtr<CProcess>(battle));
        // An update of zero length starts the battle without using up time, so what it has planned
        // can be read before anything plays.
        manager.UpdateProcesses(0);
        // Two hardpoints give one shot, which plays for 1.5 s after its wait. The pointer is read
        // before RunToEnd because the manager owns the process and may have dropped it by then.
        EXPECT_GT(battle->GetExplosionStart(), 1.5f) << "the base explodes when the last shot has played";
        // Without a scene its end cannot be shown: it goes at once, and the end process leaves it be.
        EXPECT_EQ(attacked.IsDestroyed(), !withScene);
        RunToEnd();
        EXPECT_TRUE(attacked.IsDestroyed());
        EXPECT_EQ(attacked.IsUnderAttack(), 0);
        EXPECT_EQ(g_bPreventMoveShip, 0);
        EXPECT_EQ(attacker->pBattle, 0);
        EXPECT_EQ(battleHooks.Count("InstantResult"), 0);
        scene->scene->GetRoot()->RemoveAllChildren();
    }
}
