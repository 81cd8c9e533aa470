// A two-ship battle on the map, built and run on a fake clock with real ships: the defender's
// answer 800 ms later (or at once with BattleType 1), a defender without weapons, a dying side
// destroyed when its end comes, the move block released by the end process, and the game's own
// random stream untouched by the presentation.
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/SimpleShipBattleProcess.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "Foundation/IniSettings.h"
#include "Foundation/RuntimeRandom.h"
#include "TestSupport/MapTestSupport.h"
#include "Rules/ComponentDef.h"

#include <gtest/gtest.h>

namespace {
// Plays a whole two-ship battle on a clock stepped by hand, with real ships, plain nodes and faked
// graphics. Start attaches the battle process and runs one update of 0 ms, after which the shots
// of both sides are recorded and their landing times can be read. RunToEnd then steps the manager
// until the shots, the deaths and the end process are through. The tests compare the ships, the
// move block and the random stream before and after.
class SimpleShipBattleTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        // A weapon fires what its data names; one without a projectile model shows no shot.
        beam.SetString("Animation", "Miniballs.x");
        beam.CacheValues();
        attacker = AddShip(1, 2, 2, 0);
        defender = AddShip(2, 2, 3, 0);
        for (classStarShip* ship : {attacker, defender}) {
            GiveDesign(ship, MakeDesign(0));
            ship->nBattleStartMaxHitPoints = 10;
        }
        // The beam is listed in the design as well as mounted on the frames. Emptying the design's
        // list is enough to silence a ship, even with its mounts in place.
        attacker->pShipType->components.push_back(&beam);
        defender->pShipType->components.push_back(&beam);
        attackerNode.AddRef();
        defenderNode.AddRef();
        for (CSceneNode* node : {&attackerNode, &defenderNode}) {
            graphics.nodes[node].weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(2);
            graphics.nodes[node].mounted[0] = &beam;
            graphics.nodes[node].mounted[1] = &beam;
            graphics.nodes[node].hardpoints = FakeVolleyGraphics::Frames(3, 10);
        }
    }
    // The designs drop their pointers to the beam, which belongs to the fixture, and the remaining
    // processes are deleted while the ships they refer to still exist.
    void TearDown() override {
        for (classStarShip* ship : {attacker, defender}) {
            ship->pShipType->components.clear();
        }
        manager.DeleteAllProcesses(true);
        MapTest::TearDown();
    }
    // Type 1 lets both sides fire together and type 2 delays the answer. It has to be set before
    // Start, which already builds both volleys.
    void SetBattleType(int32_t type) { hooks.Preferences().SetInt("GameOptions", "BattleType", type); }
    // The manager owns the returned process, so the pointer is good only while the battle runs;
    // the tests read the landing times before RunToEnd. The move block is set by hand so that its
    // release can be seen.
    CSimpleShipBattleProcess* Start(const SimpleBattleResult& result) {
        auto* battle = new CSimpleShipBattleProcess(graphics, nullptr, attacker, &attackerNode, defender, &defenderNode,
                                                    result, nullptr);
        manager.Attach(SmartPtr<CProcess>(battle));
        g_bPreventMoveShip = 1;
        manager.UpdateProcesses(0);
        return battle;
    }
    // Returns the milliseconds played, in steps of 10; the limit of 10000 keeps a battle that
    // never ends from hanging the test.
    int32_t RunToEnd() {
        int32_t ms = 0;
        while (manager.HasProcesses() && ms < 10000) {
            manager.UpdateProcesses(10);
            ms += 10;
        }
        return ms;
    }

    CComponentDef beam;
    classStarShip* attacker = nullptr;
    classStarShip* defender = nullptr;
    CSceneNode attackerNode;
    CSceneNode defenderNode;
    FakeVolleyGraphics graphics;
    CProcessManager manager;
};
} // namespace

TEST_F(SimpleShipBattleTest, TheDefenderAnswersEightHundredMillisecondsLaterUnlessBothFireTogether) {
    for (int32_t type : {2, 1}) {
        SetBattleType(type);
        SeedPresentationRandom(3);
        graphics.fired.clear();
        // Neither side dies, so the same two ships can fight again in the second pass.
        CSimpleShipBattleProcess* battle = Start(SimpleBattleResult{0, 0, 4, 4});
        // The defender's shot is counted here although it starts 800 ms later, because its volley
        // is built along with the attacker's.
        ASSERT_EQ(graphics.fired.size(), 2u) << "one weapon each: one shot each way";
        const float attackerLanding = battle->GetAttackerLandingTime();
        const float defenderLanding = battle->GetDefenderLandingTime();
        if (type == 1) {
            EXPECT_LT(defenderLanding, 2.0f);
        } else {
            EXPECT_GE(defenderLanding, 0.8f + 1.5f) << "30 frames + 0.5 s, after 800 ms";
        }
        EXPECT_GE(attackerLanding, 1.5f);
        const int32_t ms = RunToEnd();
        EXPECT_EQ(g_bPreventMoveShip, 0) << "the end process released the block";
        // One effect alone takes 600 ms; behind the 800 ms delay the answer ends at 1400 ms at the
        // earliest.
        EXPECT_GE(ms, type == 1 ? 600 : 1400) << "the shots' effects run 0.6 s after their start";
    }
}

TEST_F(SimpleShipBattleTest, ADefenderWithoutWeaponsFiresNothingAndTheDyingAttackerGoesAtOnce) {
    // Without an answer there is no landing to wait for, so the attacker's death is due at 0 and
    // 50 ms are enough to see it.
    defender->pShipType->components.clear();
    SetBattleType(2);
    CSimpleShipBattleProcess* battle = Start(SimpleBattleResult{1, 0, 4, 4});
    EXPECT_EQ(graphics.fired.size(), 1u);
    EXPECT_EQ(battle->GetDefenderLandingTime(), 0.0f);
    for (int i = 0; i < 5; ++i) {
        manager.UpdateProcesses(10);
    }
    EXPECT_TRUE(attacker->IsDestroyed()) << "its death starts at time 0";
    RunToEnd();
    EXPECT_FALSE(defender->IsDestroyed());
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

TEST_F(SimpleShipBattleTest, TheDefendersDeathWaitsForTheAttackersShots) {
    SetBattleType(2);
    CSimpleShipBattleProcess* battle = Start(SimpleBattleResult{0, 1, 4, 4});
    const int32_t landingMs = static_cast<int32_t>(battle->GetAttackerLandingTime() * 1000.0f);
    // The loop stops more than 10 ms short of the landing: for 1500 ms the last step begins at
    // 1470 and ends at 1480.
    for (int32_t ms = 0; ms + 20 < landingMs; ms += 10) {
        manager.UpdateProcesses(10);
    }
    EXPECT_FALSE(defender->IsDestroyed());
    RunToEnd();
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
}

TEST_F(SimpleShipBattleTest, ShowingTheBattleDrawsNothingFromTheGamesStream) {
    SeedRuntimeRandom(99);
    // The first number after the seed is noted and the seed set again; a single draw during the
    // battle would move the stream on, and the last check would read a later number.
    const int32_t expected = RuntimeRand();
    SeedRuntimeRandom(99);
    // The death's blasts, break-up and shock waves draw too.
    graphics.shipGraphic = true;
    graphics.modelFrames = FakeVolleyGraphics::Frames(8);
    Start(SimpleBattleResult{0, 1, 4, 4});
    RunToEnd();
    EXPECT_EQ(RuntimeRand(), expected);
}
