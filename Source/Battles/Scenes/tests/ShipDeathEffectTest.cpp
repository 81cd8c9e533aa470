// A ship's death built from a ship graphic with frames the test gives: one blast per frame at
// most, blast 0 at the model's origin, the death sound on the last blast, shock waves for a
// starbase only, the plain end without explosions or without a ship graphic; the damage
// effects of a hit and the break-up's drift.
#include "Battles/BattleProcesses.h"
#include "Battles/Scenes/ExplosionEffects.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "TestSupport/MapTestSupport.h"
#include "Platform/Gfx/GfxMath.h"
#include "Rendra/BillboardQuad.h"
#include "Ships/Starbase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Builds a ship's death as a chain of processes over fake graphics and one scene node. Some tests
// inspect the chain before it runs, since building already puts the billboards under the node and
// counts the shock waves; others run it through the manager and check what is left. Options,
// frames and the starbase mark are read during the build, so a test sets them first.
class ShipDeathEffectTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ship = AddShip(1, 2, 2, 0);
        // The node is a member of the fixture, not a heap object, so it holds a reference of its
        // own that outlasts those taken and dropped during a test.
        node.AddRef();
        graphics.shipGraphic = true;
        SeedPresentationRandom(7);
    }
    void TearDown() override {
        // Processes go first, while the ship and node they refer to still exist; the map is torn
        // down last.
        manager.DeleteAllProcesses(true);
        node.RemoveAllChildren();
        MapTest::TearDown();
    }
    void MakeStarbase() {
        ship->nAbilities |= kShipAbilityStarbase;
        ship->pStarbase = std::make_unique<classStarbase>(0);
    }
    void SetOption(const char* key, int32_t value) { hooks.Preferences().SetInt("GameOptions", key, value); }
    SmartPtr<CProcess> Build(bool destroyShip = true) {
        return CreateShipDeathEffect(&graphics, true, nullptr, ship, &node, 0.5f, destroyShip, 0.5f, true);
    }
    template <class P> std::vector<P*> Find(const SmartPtr<CProcess>& head, int32_t type) {
        return FindProcesses<P>(head, type);
    }
    // Steps the chain 10 ms at a time and returns the simulated time. The 10000 ms limit stops a
    // chain that does not end from hanging the test.
    int32_t RunToEnd(const SmartPtr<CProcess>& head) {
        manager.Attach(head);
        int32_t ms = 0;
        while (manager.HasProcesses() && ms < 10000) {
            manager.UpdateProcesses(10);
            ms += 10;
        }
        return ms;
    }

    classStarShip* ship = nullptr;
    // Declared before the manager, so it is destroyed after it: members go in reverse order.
    CSceneNode node;
    FakeVolleyGraphics graphics;
    CProcessManager manager;
};
} // namespace

TEST_F(ShipDeathEffectTest, BlastsFollowTheFramesAndTheLastOneSounds) {
    struct Case {
        int32_t frames;
        bool simple;
        int32_t minBlasts;
        int32_t maxBlasts;
    };
    // No frames still give one blast, three frames give three, and twenty are thinned to between
    // four and nine. With simple explosions the same twenty give a single blast.
    for (const Case& c : {Case{0, false, 1, 1}, Case{3, false, 3, 3}, Case{20, false, 4, 9}, Case{20, true, 1, 1}}) {
        SCOPED_TRACE(c.frames);
        SetOption("SimpleExplosions", c.simple ? 1 : 0);
        graphics.modelFrames = FakeVolleyGraphics::Frames(c.frames);
        SmartPtr<CProcess> death = Build();
        ASSERT_TRUE(death);
        const auto blasts = Find<CExplosionProcess>(death, kExplosionProcessType);
        EXPECT_GE(static_cast<int32_t>(blasts.size()), c.minBlasts);
        EXPECT_LE(static_cast<int32_t>(blasts.size()), c.maxBlasts);
        const auto sounds = Find<CPlaySoundProcess>(death, kPlaySoundProcessType);
        ASSERT_EQ(sounds.size(), 1u);
        // rfind with position 0 yields 0 just when the name starts with this text, so a suffix
        // after it is accepted.
        EXPECT_EQ(sounds[0]->GetSoundName().rfind("BATTLE_DEFAULT_EXPLOSION", 0), 0u);
        EXPECT_EQ(Find<CProcess>(death, kShipBreakupProcessType).size(), 1u);
        EXPECT_EQ(Find<CProcess>(death, kFadeNodeProcessType).size(), 1u);
        EXPECT_EQ(Find<CProcess>(death, kDestroyShipProcessType).size(), 1u);
        EXPECT_EQ(graphics.shockWaves, 0) << "an ordinary ship shows no shock waves";
        EXPECT_EQ(node.GetChildCount(), static_cast<int>(blasts.size())) << "the billboards wait under the node";
        for (int i = 0; i < node.GetChildCount(); ++i) {
            EXPECT_TRUE(node.GetChild(i)->IsHidden());
            EXPECT_TRUE(node.GetChild(i)->IsPaused());
        }
        // The chain was not run, so its billboards are still here and would be added to the next
        // case's child count.
        node.RemoveAllChildren();
    }
}

TEST_F(ShipDeathEffectTest, TheLastBlastIsTwiceTheSizeOfTheOthers) {
    graphics.modelFrames = FakeVolleyGraphics::Frames(3);
    SmartPtr<CProcess> death = Build();
    // Three frames give exactly three blasts, so index 2 below is the last one; the assert also
    // guards the child lookups and casts.
    ASSERT_EQ(node.GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        float size[2] = {};
        static_cast<CBillboardQuad*>(node.GetChild(i))->GetSize(size, nullptr);
        EXPECT_EQ(size[0], size[1]);
        // An ordinary blast measures 50 to 74, the last one twice that, 100 to 148.
        EXPECT_GE(size[0], i == 2 ? 100.0f : 50.0f) << i;
        EXPECT_LE(size[0], i == 2 ? 148.0f : 74.0f) << i;
    }
}

TEST_F(ShipDeathEffectTest, AStarbaseSoundsItsOwnBlastAndShowsShockWavesUnlessSimple) {
    MakeStarbase();
    graphics.modelFrames = FakeVolleyGraphics::Frames(12);
    for (bool simple : {false, true}) {
        SetOption("SimpleExplosions", simple ? 1 : 0);
        // The fake's count runs on from one build to the next, so each pass starts it at zero.
        graphics.shockWaves = 0;
        SmartPtr<CProcess> death = Build();
        const auto sounds = Find<CPlaySoundProcess>(death, kPlaySoundProcessType);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]->GetSoundName(), "BATTLE_STARBASE_EXPLOSION");
        if (simple) {
            EXPECT_EQ(graphics.shockWaves, 0);
            EXPECT_EQ(Find<CExplosionProcess>(death, kExplosionProcessType).size(), 1u);
        } else {
            EXPECT_GE(graphics.shockWaves, 1);
            EXPECT_LE(graphics.shockWaves, 4);
        }
        node.RemoveAllChildren();
    }
}

TEST_F(ShipDeathEffectTest, WithoutExplosionsOrAShipGraphicOnlyThePlainEndFollowsTheDelay) {
    // Variants 0 and 1 switch explosions off but keep the ship graphic; 2 and 3 do the reverse.
    // Even variants end by destroying the ship, odd ones with the fleet battle's end.
    for (int32_t variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        SetOption("ShowExplosions", variant < 2 ? 0 : 1);
        graphics.shipGraphic = variant >= 2 ? false : true;
        const bool destroyShip = variant % 2 == 0;
        SmartPtr<CProcess> death = Build(destroyShip);
        ASSERT_TRUE(death);
        ASSERT_TRUE(death->GetNext());
        EXPECT_EQ(death->GetNext()->GetType(), destroyShip ? kDestroyShipProcessType : kFleetShipDieProcessType);
        EXPECT_FALSE(death->GetNext()->GetNext());
        EXPECT_EQ(node.GetChildCount(), 0);
    }
    // A missing ship or a missing node gives no chain at all, not even the plain end.
    EXPECT_FALSE(CreateShipDeathEffect(&graphics, true, nullptr, nullptr, &node, 0, true, 0.5f, false));
    EXPECT_FALSE(CreateShipDeathEffect(&graphics, true, nullptr, ship, nullptr, 0, true, 0.5f, false));
}

TEST_F(ShipDeathEffectTest, RunToItsEndTheShipIsDestroyedAndTheSceneLeftClean) {
    graphics.modelFrames = FakeVolleyGraphics::Frames(6);
    // The pieces point at this matrix, so it has to outlive the run that moves them.
    gfx::Matrix root = gfx::Matrix::Identity();
    graphics.pieces = {{&root, gfx::Vec3()}};
    RunToEnd(Build());
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(node.GetChildCount(), 0) << "every blast took its billboard away";
    EXPECT_TRUE(node.IsHidden()) << "faded out";
    EXPECT_EQ(graphics.damageCleared, 1);
}

TEST_F(ShipDeathEffectTest, InAFleetBattleTheShipIsHiddenAfterItsBreakUpAndReportedWhenNotAttached) {
    RecordingBattleHooks battleHooks;
    BattleHooksScope scope(&battleHooks);
    graphics.modelFrames = FakeVolleyGraphics::Frames(4);
    // The first false means not attached, the second leaves the ship alive at the end of the
    // chain.
    RunToEnd(CreateShipDeathEffect(&graphics, false, nullptr, ship, &node, 0.5f, false, 0.5f, true));
    EXPECT_FALSE(ship->IsDestroyed());
    EXPECT_TRUE(node.IsHidden());
    EXPECT_EQ(battleHooks.Count("RemoveShip " + std::to_string(ship->GetId()) + " 0"), 1);
    int32_t died = 0;
    for (const RecordingModelHooks::Call& call : hooks.CallsNamed("SendMapViewEvent")) {
        // Other events may reach the map view too, so a call counts when both its code and its
        // ship id match; a second report would fail the test.
        died += call.code == 1028 && call.text == std::to_string(ship->GetId()) ? 1 : 0;
    }
    EXPECT_EQ(died, 1) << "not attached: the map view hears of the death";
}

TEST_F(ShipDeathEffectTest, DamageMakesOneEffectPerTwoPointsTheFirstAtTheGivenHardpoint) {
    RecordingBattleHooks battleHooks;
    BattleHooksScope scope(&battleHooks);
    struct Case {
        int32_t damage;
        int16_t hardpoint;
        std::vector<int32_t> effects;
    };
    // The number of effects is half the damage rounded up: 5 gives three, 4 two, 1 one, 0 none.
    // Effects after the first get -1, as does the first when no hardpoint is given.
    for (const Case& c : {Case{5, 2, {2, -1, -1}}, Case{4, -1, {-1, -1}}, Case{1, 0, {0}}, Case{0, -1, {}}}) {
        graphics.damageEffects.clear();
        battleHooks.calls.clear();
        manager.Attach(SmartPtr<CProcess>(new CApplyDamageProcess(&graphics, ship, c.damage, c.hardpoint, 0, &node)));
        manager.UpdateProcesses(0);
        EXPECT_EQ(graphics.damageEffects, c.effects) << c.damage;
        // The damage is reported once as a whole, not per effect, and a hit of 0 is reported too.
        EXPECT_EQ(battleHooks.calls, std::vector<std::string>{"Damage " + std::to_string(c.damage)});
        // The effects came in the first update; this second one lets the manager drop the finished
        // process.
        manager.UpdateProcesses(0);
        EXPECT_FALSE(manager.HasProcesses());
    }
}

TEST_F(ShipDeathEffectTest, BreakUpPiecesDriftAwayFromTheRootAndAPieceAtTheRootStays) {
    gfx::Matrix root = gfx::Matrix::Identity();
    gfx::Matrix away = gfx::Matrix::Identity();
    gfx::Matrix atRoot = gfx::Matrix::Identity();
    // The first piece is the root; the others are placed 4 units along z and exactly at the root.
    graphics.pieces = {{&root, gfx::Vec3()}, {&away, gfx::Vec3(0, 0, 4)}, {&atRoot, gfx::Vec3()}};
    auto* breakup = new CShipBreakupProcess(&graphics, ship, &node, 1.0f, 1);
    manager.Attach(SmartPtr<CProcess>(breakup));
    // The directions are worked out in the first update, so they can't be read before it. The
    // offset (0, 0, 4) divided by its length 4 gives (0, 0, 1).
    manager.UpdateProcesses(0);
    ASSERT_EQ(breakup->GetDirections().size(), 3u);
    EXPECT_EQ(breakup->GetDirections()[1], gfx::Vec3(0, 0, 1));
    EXPECT_EQ(breakup->GetDirections()[2], gfx::Vec3()) << "no direction, never a 0/0";
    // Each 40 ms update makes one step of the drift.
    for (int i = 0; i < 5; ++i) {
        manager.UpdateProcesses(40);
    }
    EXPECT_FLOAT_EQ(away(3, 2), 5.0f) << "one unit per step, five steps";
    EXPECT_FLOAT_EQ(atRoot(3, 2), 0.0f);
    EXPECT_FALSE(std::isnan(atRoot(3, 0)));
    EXPECT_NEAR(root(3, 1), 5.0f, 0.1f) << "the root rises a unit per step as it turns";
    ASSERT_FALSE(graphics.transparency.empty());
    // Five updates of 40 ms are 200 ms of the 1.0 second given, hence 0.2.
    EXPECT_NEAR(graphics.transparency.back(), 0.2f, 1e-4f);
    // Another 1200 ms brings the total to 1400 ms, past the break-up's second.
    for (int i = 0; i < 30; ++i) {
        manager.UpdateProcesses(40);
    }
    EXPECT_FALSE(manager.HasProcesses());
    for (float t : graphics.transparency) {
        EXPECT_FALSE(std::isnan(t));
    }
}

TEST_F(ShipDeathEffectTest, AnExplosionBillboardStandsBesideItsNodeOrUnderIt) {
    CSceneNode parent;
    parent.AddRef();
    parent.AddChild(&node);
    gfx::Matrix placed;
    gfx::MatrixTranslation(&placed, 3, 4, 5);
    node.SetLocalTransform(&placed);
    ISceneNode* billboard = nullptr;
    SmartPtr<CProcess> explosion = CreateExplosionBillboardProcess(nullptr, &node, 1.0f, 20, 20, &billboard);
    ASSERT_TRUE(explosion);
    ASSERT_NE(billboard, nullptr);
    // A node with a parent gets the billboard as its sibling, which is why the node's own local
    // transform is copied to it.
    EXPECT_EQ(billboard->GetParent(), &parent);
    gfx::Matrix local;
    billboard->GetLocalTransform(&local);
    EXPECT_EQ(local, placed);
    EXPECT_TRUE(billboard->IsHidden());
    RunToEnd(explosion);
    EXPECT_EQ(billboard->GetParent(), nullptr) << "taken off the scene when its time is up";
    // The pointer handed out carries a reference, which kept the billboard alive for the check
    // above after it left the scene.
    billboard->Release();
    // Leaves the node without a parent for the second half, and detaches it before the local
    // parent goes out of scope.
    parent.RemoveChild(&node);

    SmartPtr<CProcess> alone = CreateExplosionBillboardProcess(nullptr, &node, 1.0f, 20, 20);
    ASSERT_TRUE(alone);
    // With no parent to hold it, the billboard goes under the node itself; TearDown removes it.
    EXPECT_EQ(node.GetChildCount(), 1);
    EXPECT_FALSE(CreateExplosionBillboardProcess(nullptr, nullptr, 1.0f, 20, 20));
}
