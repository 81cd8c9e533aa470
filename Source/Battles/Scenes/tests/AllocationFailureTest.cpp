// A shown battle whose allocations fail one at a time: whichever process cannot be made, the
// battle ends with the move block released, the battle applied once (by its end process or by the
// instant result), and the dying ship destroyed once.
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/MiningBaseBattleProcess.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "TestSupport/MapTestSupport.h"
#include "Rendra/tests/SceneTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

#include <new>

namespace {
// The n-th allocation without exceptions (counted from 0 once armed) answers null.
int32_t g_failAt = -1;
// Replaces the program's non-throwing operator new so that one chosen allocation answers null,
// then plays whole battles against it. Each test raises the index of the failing allocation from 0
// until a run ends without reaching it, so every earlier index has been tried. A run sets up
// ships, nodes and fake graphics, attaches the battle process, and lets RunArmed arm the counter,
// drive the manager and disarm it. The hook counts and ship states then show whether the battle
// was applied exactly once.
int32_t g_allocations = 0;
} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The counter moves only while armed. With an index of 2, the calls see 0, 1 and 2; the third
    // answers null and later ones succeed, so a run has a single failure.
    if (g_failAt >= 0 && g_allocations++ == g_failAt) {
        return nullptr;
    }
    // This operator is noexcept, so an exception escaping from the throwing form would end the
    // program; it becomes null instead.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {
class CountingShip : public classStarShip {
public:
    void Destroy(int32_t notify) override {
        // Must look before calling the base, which changes the state. Only a call on a ship not
        // yet destroyed counts, so a repeated call on a destroyed one adds nothing.
        destroyed += IsDestroyed() ? 0 : 1;
        classStarShip::Destroy(notify);
    }
    int32_t destroyed = 0;
};

class AllocationFailureTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        // The values are cached after both strings are set, so that the cache is built from them.
        beam.CacheValues();
        graphics.shipGraphic = true;
        graphics.modelFrames = FakeVolleyGraphics::Frames(6);
    }
    void TearDown() override {
        // Disarmed before the base fixture tears down, so its own allocations cannot be made to
        // fail.
        g_failAt = -1;
        MapTest::TearDown();
    }

    // Runs the presentation with the move block set and the given allocation failing; answers
    // whether that allocation happened. The block is released and nothing is left running.
    static bool RunArmed(CProcessManager& manager, int32_t failAt) {
        g_bPreventMoveShip = 1;
        g_allocations = 0;
        g_failAt = failAt;
        // Time is simulated in steps of 10 ms and capped at 20000, that is 2000 updates. A battle
        // that never ends thus fails the check below instead of hanging the test.
        for (int32_t ms = 0; manager.HasProcesses() && ms < 20000; ms += 10) {
            manager.UpdateProcesses(10);
        }
        g_failAt = -1;
        EXPECT_FALSE(manager.HasProcesses());
        EXPECT_EQ(g_bPreventMoveShip, 0);
        // Indexes count from 0: a run with 5 allocations reaches index 4 (5 > 4) but not index 5,
        // and that false answer stops the caller's loop.
        return g_allocations > failAt;
    }

    // One battle in which the given allocation fails; answers whether that allocation happened.
    bool RunWithFailureAt(int32_t failAt, int32_t battleType) {
        SCOPED_TRACE(failAt);
        hooks.Preferences().SetInt("GameOptions", "BattleType", battleType);
        auto* attacker = AddShip<CountingShip>(1, 2, 2, 0);
        auto* defender = AddShip<CountingShip>(2, 2, 3, 0);
        for (classStarShip* ship : {static_cast<classStarShip*>(attacker), static_cast<classStarShip*>(defender)}) {
            GiveDesign(ship, MakeDesign(0));
            ship->nBattleStartMaxHitPoints = 10;
            ship->pShipType->components.push_back(&beam);
        }
        // The nodes live on the stack, so each takes a reference of its own before the processes
        // add and drop theirs.
        CSceneNode attackerNode;
        CSceneNode defenderNode;
        attackerNode.AddRef();
        defenderNode.AddRef();
        for (CSceneNode* node : {&attackerNode, &defenderNode}) {
            graphics.nodes[node].weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(2);
            graphics.nodes[node].mounted[0] = &beam;
            graphics.nodes[node].mounted[1] = &beam;
            graphics.nodes[node].hardpoints = FakeVolleyGraphics::Frames(3, 10);
        }
        RecordingBattleHooks battleHooks;
        BattleHooksScope scope(&battleHooks);
        // The same seed for every run keeps the random choices alike, so raising the index walks
        // through one repeatable sequence of allocations.
        SeedPresentationRandom(9);
        CProcessManager manager;
        // The battle process is made with the ordinary new and before arming, so it always exists;
        // the failures strike what it makes while running.
        manager.Attach(
            SmartPtr<CProcess>(new CSimpleShipBattleProcess(graphics, nullptr, attacker, &attackerNode, defender,
                                                            &defenderNode, SimpleBattleResult{0, 1, 10, 2}, nullptr)));
        const bool reached = RunArmed(manager, failAt);
        const int32_t ended = battleHooks.Count("RefreshShownShipScreen");
        const int32_t instant = battleHooks.Count("InstantResult");
        // Either the end process refreshes the screen or the fallback asks for the instant result.
        // A sum of 0 would mean a lost battle, 2 one applied twice.
        EXPECT_EQ(ended + instant, 1) << "the battle is applied once";
        if (ended == 1) {
            EXPECT_EQ(defender->destroyed, 1);
            EXPECT_EQ(defender->pBattle, 0);
        } else {
            // With the instant result, the failure may come before or after the ship was
            // destroyed, so both 0 and 1 are accepted.
            EXPECT_LE(defender->destroyed, 1);
        }
        EXPECT_EQ(attacker->destroyed, 0);
        for (CSceneNode* node : {&attackerNode, &defenderNode}) {
            node->RemoveAllChildren();
            // The fake graphics are keyed by node address. The entries go before the stack nodes
            // do, or a later run could find stale ones at a reused address.
            graphics.nodes.erase(node);
        }
        for (classStarShip* ship : {static_cast<classStarShip*>(attacker), static_cast<classStarShip*>(defender)}) {
            // The design points at the fixture's beam component, so the list is emptied before the
            // ship's design outlives this run.
            ship->pShipType->components.clear();
        }
        return reached;
    }

    // One mining-base attack in which the given allocation fails; answers whether it happened.
    bool RunMiningBaseAttackWithFailureAt(int32_t failAt, IScene* scene) {
        SCOPED_TRACE(failAt);
        auto* attacker = AddShip<CountingShip>(1, 2, 2, 0);
        GiveDesign(attacker, MakeDesign(0));
        attacker->pShipType->components.push_back(&beam);
        attacker->pBattle = 1;
        CAsteroidFieldMiningBase base;
        base.SetUnderAttack(1);
        CSceneNode attackerNode;
        CSceneNode baseNode;
        attackerNode.AddRef();
        baseNode.AddRef();
        graphics.nodes[&attackerNode].weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(4);
        RecordingBattleHooks battleHooks;
        BattleHooksScope scope(&battleHooks);
        // Drops the calls recorded during setup and earlier runs, so the demolition count below
        // covers this attack alone.
        hooks.calls.clear();
        SeedPresentationRandom(9);
        CProcessManager manager;
        manager.Attach(SmartPtr<CProcess>(new CSimpleShipBattleProcessVsAsteroidFieldMiningBase(
            graphics, attacker, &base, scene, &attackerNode, &baseNode)));
        const bool reached = RunArmed(manager, failAt);
        const int32_t ended = battleHooks.Count("RefreshShownShipScreen");
        // The attack has two possible fallbacks, and both count towards the single application.
        const int32_t instant = battleHooks.Count("InstantResult") + battleHooks.Count("InstantMiningBaseResult");
        EXPECT_EQ(ended + instant, 1) << "the attack is applied once";
        if (ended == 1) {
            EXPECT_TRUE(base.IsDestroyed());
            EXPECT_EQ(base.IsUnderAttack(), 0);
            EXPECT_EQ(attacker->pBattle, 0);
        }
        EXPECT_LE(hooks.CallsNamed("UpdateMapBonusLines").size(), 1u) << "demolished once at most";
        if (scene != nullptr) {
            // The scene is shared by all runs of the loop, so anything left under its root is
            // removed before this run's nodes go out of scope.
            scene->GetRoot()->RemoveAllChildren();
        }
        graphics.nodes.erase(&attackerNode);
        attacker->pShipType->components.clear();
        return reached;
    }

    CComponentDef beam;
    FakeVolleyGraphics graphics;
};
} // namespace

TEST_F(AllocationFailureTest, EveryProcessOfAShownBattleMayFailToBeMade) {
    for (int32_t battleType : {2, 1}) {
        SCOPED_TRACE(battleType);
        int32_t failAt = 0;
        // The loop's last run normally has no failure at all, so the undisturbed battle is checked
        // too. The limit of 500 stops a loop whose allocations never run out.
        while (RunWithFailureAt(failAt, battleType) && failAt < 500) {
            ++failAt;
        }
        // Guards against an empty pass: if the battle stopped early or bypassed the replaced
        // operator, the loop would end after a few indexes with little tested.
        EXPECT_GT(failAt, 10) << "the battle's processes were all tried";
        EXPECT_LT(failAt, 500);
    }
}

TEST_F(AllocationFailureTest, EveryProcessOfAShownMiningBaseAttackMayFailToBeMade) {
    gfx::Ref<gfx::NullDevice> device = rendratest::MakeNullDevice();
    rendratest::SceneHolder scene(device.Get());
    int32_t failAt = 0;
    while (RunMiningBaseAttackWithFailureAt(failAt, scene.scene) && failAt < 500) {
        ++failAt;
    }
    // The index left by the loop equals the number of allocations that were each failed once, so
    // this asks for at least 11 of them.
    EXPECT_GT(failAt, 10) << "the attack's processes were all tried";
    EXPECT_LT(failAt, 500);
}
