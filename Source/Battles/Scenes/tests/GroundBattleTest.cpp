// The invasion screen's ground battle and the battle effects on real scene nodes, on a fake clock:
// unit lists own their units, hits flash and fallen units fade, shots land through their process,
// explosions show for their time and leave the scene, fades give the node its own colours back.
#include "Battles/Scenes/EffectProcesses.h"
#include "Battles/Scenes/GroundUnit.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Foundation/RuntimeRandom.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/SceneNode.h"
#include "LogCapture.h"
#include "TestSupport/ModelTestSupport.h"
#include "TestSupport/RecordingModelHooks.h"

#include <gtest/gtest.h>

namespace {
// A scene node with two colours, like the unit overlays and billboards.
class ColoredTestNode : public CSceneNode, public IColoredNode {
public:
    // The constructor takes a reference for the creator, so a test either wraps the new node with
    // Adopt or calls Release itself once others hold it.
    ColoredTestNode() { AddRef(); }
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        // The cast matters because IColoredNode is the second base and sits at another address
        // than the node itself. The caller receives a reference with the pointer and has to
        // release it.
        if (iid == IID_IColoredNode) {
            *out = static_cast<IColoredNode*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    gfx::Result SetColor(int index, const gfx::Color* colour) override {
        // The index is not checked, so callers must stay below GetColorCount, which is 2.
        colours[static_cast<size_t>(index)] = *colour;
        return gfx::Result{};
    }
    gfx::Color* GetColor(int index, gfx::Color* out) override {
        *out = colours[static_cast<size_t>(index)];
        return out;
    }
    int GetColorCount() override { return 2; }

    // The two colours differ in brightness and alpha, so a test can tell a scaled colour from one
    // that was overwritten.
    gfx::Color colours[2] = {{1, 0.5f, 0.25f, 1}, {0.2f, 0.2f, 0.2f, 0.8f}};
};

class GroundBattleTest : public ::testing::Test {
protected:
    // The fixed seed makes the presentation's random picks repeat from run to run.
    void SetUp() override {
        BeginModelTest(hooks.AsServices());
        SeedPresentationRandom(5);
    }
    void TearDown() override {
        // Processes a test left running are dropped here, before the model services behind them
        // are taken down.
        manager.DeleteAllProcesses(true);
        EndModelTest();
    }
    // Passes ms to every frame, so Run(16, 2) is two updates of 16 ms and not one of 32. The count
    // matters where a step needs a later update to follow on.
    void Run(int32_t ms, int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            manager.UpdateProcesses(ms);
        }
    }
    // Reads only the first diagonal entry of the local matrix, which equals the scale as long as
    // the node is not rotated.
    static float Scale(ISceneNode* node) {
        gfx::Matrix local;
        node->GetLocalTransform(&local);
        return local(0, 0);
    }

    // The folder must stay declared before the hooks, since they are built from its path and
    // members are initialised in this order.
    TempFolder folder;
    RecordingModelHooks hooks{folder.Path()};
    CProcessManager manager;
};
} // namespace

TEST_F(GroundBattleTest, UnitListsHoldOneReferenceEach) {
    UnitList list;
    EXPECT_FALSE(list.HasArray());
    list.Add(nullptr);
    EXPECT_EQ(list.GetCount(), 0) << "a null unit is not added";
    list.Clear();
    EXPECT_FALSE(list.HasArray());

    auto* unit = new CGroundUnit();
    // A new unit starts without a reference, unlike the test node above. This one keeps the unit
    // alive past Clear: the count goes 1, then 2 with Add, then 1 again.
    unit->AddRef();
    list.Add(unit);
    EXPECT_EQ(unit->GetRefCount(), 2);
    auto* second = new CGroundUnit();
    EXPECT_EQ(second->GetSerial(), unit->GetSerial() + 1);
    // The list holds the only reference to the second unit, so its pointer must not be used after
    // Clear.
    list.Add(second);
    list.Clear();
    EXPECT_EQ(unit->GetRefCount(), 1) << "the list gave its reference back";
    EXPECT_FALSE(list.HasArray());
    unit->Release();
}

TEST_F(GroundBattleTest, AHitFlashesAndAFallenUnitFadesOut) {
    InvasionSide side;
    CoreRef<ColoredTestNode> node = CoreRef<ColoredTestNode>::Adopt(new ColoredTestNode());
    CoreRef<CGroundUnit> unit(new CGroundUnit());
    // The unit starts with 10 hit points and reports its losses to the side, so a hit of 4 leaves
    // 6 and adds 4 to damageTaken.
    unit->SetSide(&side, 10);
    unit->SetGraphic(node.Get());

    unit->TakeHit(&manager, 4);
    EXPECT_EQ(unit->GetHitPoints(), 6);
    EXPECT_EQ(side.damageTaken, 4);
    Run(16);
    EXPECT_FLOAT_EQ(Scale(node.Get()), 1.25f) << "the flash grows the unit";
    Run(100);
    Run(16);
    EXPECT_NEAR(Scale(node.Get()), 1.0f, 1e-5f) << "and gives it its size back";
    EXPECT_FALSE(manager.HasProcesses());

    // A hit of 7 against 6 hit points is dropped whole, not cut down to 6. Only the exact 6 that
    // follows brings the unit to zero and starts the fall.
    unit->TakeHit(&manager, 7);
    EXPECT_EQ(unit->GetHitPoints(), 6) << "more damage than it has left misses";
    unit->TakeHit(&manager, 6);
    EXPECT_EQ(unit->GetHitPoints(), 0);
    Run(16);
    Run(100);
    Run(0); // the fall takes the flash's place
    // The zero-length frame before this used up no fade time, so the whole 1000 ms counts towards
    // the fade. Alpha at one half means it lasts about two seconds, which the next 1100 ms carries
    // past its end.
    Run(1000);
    EXPECT_NEAR(node->colours[0].a, 0.5f, 0.02f) << "half faded after a second";
    EXPECT_FLOAT_EQ(node->colours[0].r, 1.0f) << "the colour itself is kept";
    Run(1100);
    EXPECT_TRUE(node->IsHidden());
    // The fallen unit keeps its zero alpha, whereas CFadeNodeProcess puts the colours back once
    // the node is hidden.
    EXPECT_FLOAT_EQ(node->colours[0].a, 0.0f);
}

TEST_F(GroundBattleTest, WithoutAManagerAFallenUnitIsHiddenAtOnce) {
    InvasionSide side;
    CoreRef<ColoredTestNode> node = CoreRef<ColoredTestNode>::Adopt(new ColoredTestNode());
    CoreRef<CGroundUnit> unit(new CGroundUnit());
    unit->SetSide(&side, 3);
    unit->SetGraphic(node.Get());
    // The damage equals the hit points, so this is a kill. With no manager to run a fade, the node
    // has to be hidden inside the call.
    unit->TakeHit(nullptr, 3);
    EXPECT_TRUE(node->IsHidden());
}

TEST_F(GroundBattleTest, ShotsGoToTheTargetedEnemy) {
    InvasionSide attackers;
    InvasionSide defenders;
    // Declared after the sides, so the list releases its units while the sides they report to
    // still exist.
    UnitList enemies;
    for (int i = 0; i < 3; ++i) {
        auto* enemy = new CGroundUnit();
        enemy->SetSide(&defenders, 10);
        enemies.Add(enemy);
    }
    CoreRef<CGroundUnit> shooter(new CGroundUnit());
    shooter->SetSide(&attackers, 10);
    shooter->SetEnemies(&enemies);

    // A target of -1 means no order. Shoot then still returns an enemy, but starts no process and
    // does no damage.
    shooter->SetTarget(-1, 5);
    CGroundUnit* picked = shooter->Shoot(&manager);
    EXPECT_NE(picked, nullptr) << "without a target an enemy is picked, not shot";
    EXPECT_FALSE(manager.HasProcesses());

    // The target is an index into the enemy list and the second value is the damage. Shoot resets
    // the target to -1, so each order fires once, and the shot lands later through its process: 10
    // - 5 leaves 5.
    shooter->SetTarget(2, 5);
    EXPECT_EQ(shooter->Shoot(&manager), enemies.Get(2));
    EXPECT_EQ(shooter->GetTarget(), -1) << "the order is used up";
    Run(16, 2);
    EXPECT_EQ(enemies.Get(2)->GetHitPoints(), 5);
    EXPECT_EQ(defenders.damageTaken, 5);

    shooter->SetTarget(1, 3);
    shooter->Shoot(nullptr);
    EXPECT_EQ(enemies.Get(1)->GetHitPoints(), 7) << "without a manager the shot lands at once";

    UnitList none;
    // With an empty list even index 0 names nobody, so the order cannot be carried out.
    shooter->SetEnemies(&none);
    shooter->SetTarget(0, 3);
    EXPECT_EQ(shooter->Shoot(&manager), nullptr) << "nobody left to shoot at";
}

TEST_F(GroundBattleTest, TheEntryListGivesOrdersOnlyToTheIndexedEntry) {
    InvasionSide side;
    UnitList enemies;
    for (int i = 0; i < 2; ++i) {
        auto* enemy = new CGroundUnit();
        enemy->SetSide(&side, 10);
        enemies.Add(enemy);
    }
    CoreRef<CGroundUnit> first(new CGroundUnit());
    CoreRef<CGroundUnit> second(new CGroundUnit());
    EntryList row;
    EXPECT_EQ(row.UpdateAll(&manager, -1, -1, 0), nullptr) << "an empty row";
    for (CGroundUnit* unit : {first.Get(), second.Get()}) {
        unit->SetEnemies(&enemies);
        row.Add(unit);
    }
    // The second argument picks the entry and the third its target. The first call names no entry
    // and the second no target, so neither leaves an order behind.
    row.UpdateAll(&manager, -1, 1, 4);
    row.UpdateAll(&manager, 1, -1, 4);
    EXPECT_EQ(first->GetTarget(), -1);
    EXPECT_EQ(second->GetTarget(), -1);
    // Entry 1 is ordered against enemy 0 with damage 4. The call returns the enemy shot at, and
    // two frames later the hit has taken it from 10 to 6.
    EXPECT_EQ(row.UpdateAll(&manager, 1, 0, 4), enemies.Get(0)) << "the ordered entry fires at once";
    Run(16, 2);
    EXPECT_EQ(enemies.Get(0)->GetHitPoints(), 6);
}

TEST_F(GroundBattleTest, TheGroundBattleNeverDrawsFromTheGamesStream) {
    SeedRuntimeRandom(3);
    // Records the first number the seed yields. Seeding again afterwards rewinds the stream, so
    // the same number must come next unless something in between has drawn from it.
    const int32_t expected = [] {
        SeedRuntimeRandom(3);
        return RuntimeRand();
    }();
    SeedRuntimeRandom(3);
    InvasionSide side;
    CoreRef<CGroundUnit> unit(new CGroundUnit());
    unit->SetSide(&side, 100);
    // Twenty hits of 1 leave 80 of the 100 hit points, so the unit never falls and each pass goes
    // through the hit and the shot decision.
    for (int i = 0; i < 20; ++i) {
        unit->TakeHit(&manager, 1);
        unit->MaybeShoot(&manager);
    }
    EXPECT_EQ(RuntimeRand(), expected);
}

TEST_F(GroundBattleTest, AnExplosionShowsForItsTimeAndLeavesTheScene) {
    CoreRef<CSceneNode> root = CoreRef<CSceneNode>::Adopt(new ColoredTestNode());
    ISceneNode* effect = new ColoredTestNode();
    // Hidden and paused at first, so the checks after the first frame prove that the process
    // itself shows and starts the node.
    effect->SetHidden(true);
    effect->SetPaused(true);
    root->AddChild(effect);
    manager.Attach(SmartPtr<CProcess>(new CExplosionProcess(effect, 1.66f, "")));
    // From here on the test holds no reference, so effect may be read only while it is still a
    // child of the root.
    effect->Release();
    Run(16);
    EXPECT_FALSE(effect->IsHidden());
    EXPECT_FALSE(effect->IsPaused());
    // This brings the time to 1616 ms, just short of 1660, so the node must still be there. The
    // next 100 ms passes the limit.
    Run(1600);
    EXPECT_EQ(root->GetChildCount(), 1);
    Run(100);
    EXPECT_EQ(root->GetChildCount(), 0) << "gone from the scene after 1.66 s";

    // A node without a parent ends as well.
    ISceneNode* loose = new ColoredTestNode();
    manager.Attach(SmartPtr<CProcess>(new CExplosionProcess(loose, 0.1f, "", true, nullptr)));
    loose->Release();
    Run(200, 3);
    EXPECT_FALSE(manager.HasProcesses());
}

TEST_F(GroundBattleTest, AFadeOutHidesTheNodeAndGivesItsColoursBack) {
    CoreRef<ColoredTestNode> node = CoreRef<ColoredTestNode>::Adopt(new ColoredTestNode());
    manager.Attach(SmartPtr<CProcess>(new CFadeNodeProcess(node.Get(), 1.0f, false)));
    // 16 and 484 ms make half of the one-second fade. Here red, green and blue fade along with
    // alpha: red goes from 1 to 0.5 and the second alpha from 0.8 to 0.4.
    Run(16);
    Run(484);
    EXPECT_NEAR(node->colours[0].r, 0.5f, 0.02f);
    EXPECT_NEAR(node->colours[1].a, 0.4f, 0.02f);
    Run(600);
    EXPECT_TRUE(node->IsHidden());
    // The colours come back after hiding, so a later SetHidden(false) shows the node as it was.
    EXPECT_FLOAT_EQ(node->colours[0].r, 1.0f);
    EXPECT_FLOAT_EQ(node->colours[1].a, 0.8f);

    node->SetHidden(true);
    // A fade in with no duration must still show the node and leave it at full colour.
    manager.Attach(SmartPtr<CProcess>(new CFadeNodeProcess(node.Get(), 0.0f, true)));
    Run(16, 2);
    EXPECT_FALSE(manager.HasProcesses()) << "a fade of no duration ends at once";
    EXPECT_FALSE(node->IsHidden());
    EXPECT_FLOAT_EQ(node->colours[0].g, 0.5f);
}

TEST_F(GroundBattleTest, DeathAndPlanetStepsTellTheMapView) {
    CoreRef<ColoredTestNode> node = CoreRef<ColoredTestNode>::Adopt(new ColoredTestNode());
    manager.Attach(SmartPtr<CProcess>(new CFleetShipDieProcess(node.Get(), 42, true)));
    manager.Attach(SmartPtr<CProcess>(new CHideNodeProcess(node.Get())));
    // Without a node no process is made, so a caller has to expect an empty pointer.
    EXPECT_FALSE(NewMakePlanetOpaqueProcess(nullptr));
    manager.Attach(NewMakePlanetOpaqueProcess(node.Get()));
    Run(16, 2);
    EXPECT_TRUE(node->IsHidden());
    const auto events = hooks.CallsNamed("SendMapViewEvent");
    // ASSERT stops the test here, because the lines below index into the events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].code, 1028);
    EXPECT_EQ(events[0].text, "42");
    EXPECT_EQ(events[1].code, 1047);
    EXPECT_EQ(events[2].code, 1051);
    EXPECT_FALSE(manager.HasProcesses());
}
