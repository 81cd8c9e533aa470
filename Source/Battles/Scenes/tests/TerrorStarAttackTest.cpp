// The terror star's strike played headless on plain nodes: the short and the full presentation,
// every failed creation resolving the strike at once and exactly once, the move block always
// released, and objects on the star's own tile left where they are rather than thrown along no
// direction.
#include "Battles/Scenes/TerrorStarAttack.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"

#include "TestSupport/BattleTestSupport.h"
#include "TestSupport/MapTestSupport.h"
#include "TestSupport/SmallGalaxy.h"

#include "Graphics/AsteroidFieldGraphic.h"
#include "Graphics/AsteroidGraphic.h"
#include "Graphics/OrbitingGraphic.h"
#include "Graphics/PlanetoidGraphic.h"
#include "Graphics/ShockwaveGraphic.h"

#include "Battles/Scenes/WeaponShotEffect.h"

#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Ships/Starbase.h"

#include "Rendra/BillboardQuad.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace {

// A small system on the map, with one plain scene node per object, driven by hand. Setup wires
// these into the attack through callbacks: findNode answers from the nodes map, and strike counts
// its calls and clears g_bPreventMoveShip. A test sets that flag to 1 and attaches the process to
// manager. It then steps time itself and reads the outcome from the nodes, the strike count and
// the recording graphics. Tests that loop over cases must put strikes, the flag and the nodes'
// hidden state back themselves.
class TerrorStarAttackTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        battleScope.emplace(&battleHooks);
        // On failure this returns from SetUp with scene still null, which is why TearDown checks
        // it before destroying.
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        scene = CreateScene(device.Get());
        // The layout gives a different situation to each object: a planet one tile from the star,
        // the terror star three tiles away, a neighbour on the diagonal, and one ship on the
        // star's own tile, whose direction from the star has no length.
        star = AddStar(3, 5, 5);
        planet = AddPlanet(4, 6, 5, star);
        terrorStar = AddShip(1, 8, 5);
        neighbour = AddShip(2, 6, 6);
        onTheStar = AddShip(2, 5, 5);
        terrorStar->AddToList(galaxy->shipList);
        neighbour->AddToList(galaxy->shipList);
        onTheStar->AddToList(galaxy->shipList);
        root = scene->GetRoot();
        // A tile's centre lies at 100 times its column or row plus 50, so tile (5, 5) is at x 550,
        // z 550 and the terror star on (8, 5) is at 850, 300 units from the star.
        nodes[star] = Node(gfx::Vec3(550, 0, 550));
        nodes[planet] = Node(gfx::Vec3(650, 0, 550));
        nodes[terrorStar] = Node(gfx::Vec3(850, 0, 550));
        nodes[neighbour] = Node(gfx::Vec3(650, 0, 650));
        nodes[onTheStar] = Node(gfx::Vec3(550, 0, 550));
    }
    void TearDown() override {
        // Processes go first, while the nodes and the scene they work on still exist.
        manager.DeleteAllProcesses(true);
        galaxy->shipList = nullptr;
        for (auto& [object, node] : nodes) {
            // Gives back the reference taken in Node. A test that adds its own node to the map
            // leaves the release to this loop; one that keeps a node outside the map must release
            // it itself.
            node->Release();
        }
        nodes.clear();
        if (scene != nullptr) {
            scene->Destroy();
        }
        battleScope.reset();
        MapTest::TearDown();
    }

    // The returned node carries a reference that belongs to the caller, besides its place under
    // the scene's root. Its position goes into row 3 of the matrix, where At reads it back.
    ISceneNode* Node(const gfx::Vec3& at) {
        auto* node = new CSceneNode();
        node->AddRef();
        gfx::Matrix m = gfx::Matrix::Identity();
        m(3, 0) = at.x;
        m(3, 1) = at.y;
        m(3, 2) = at.z;
        node->SetLocalTransform(&m);
        root->AddChild(node);
        return node;
    }

    // Builds a fresh setup on each call, so a test may replace a callback or clear a pointer
    // without touching the next run. The callbacks capture the fixture and must not outlive it.
    TerrorStarAttackSetup Setup(int32_t battleType) {
        TerrorStarAttackSetup setup;
        setup.scene = scene;
        setup.terrorStar = terrorStar;
        setup.terrorStarNode = nodes[terrorStar];
        setup.star = star;
        setup.starNode = nodes[star];
        setup.graphics = &graphics;
        setup.findNode = [this](XRObject* object) {
            // Looked up with find rather than the index operator, which would insert a null node
            // for an unknown object and make TearDown release a null pointer.
            auto it = nodes.find(object);
            return it != nodes.end() ? it->second : nullptr;
        };
        // Checks that the attack passes on the pair it was given, then counts the call. Clearing
        // the flag here means that a test using this callback sees 0 once the strike has run.
        setup.strike = [this](classStar* s, classStarShip* t) {
            EXPECT_EQ(s, star);
            EXPECT_EQ(t, terrorStar);
            ++strikes;
            g_bPreventMoveShip = 0;
        };
        setup.battleType = battleType;
        setup.simpleExplosions = 0;
        return setup;
    }

    // Runs the manager in 20 ms steps until it is empty; the time it took, -1 past the limit.
    int32_t Play(int32_t limitMs = 60000) {
        for (int32_t t = 0; t < limitMs; t += 20) {
            // Tested before the step, so an empty manager gives 0. A caller that checks for at
            // least 0 therefore fails only when the limit runs out.
            if (manager.GetProcessCount() == 0) {
                return t;
            }
            manager.UpdateProcesses(20);
        }
        return -1;
    }

    // Reads the local translation, which compares directly with the coordinates given to Node
    // because those nodes hang straight under the root.
    static gfx::Vec3 At(ISceneNode* node) {
        const gfx::Matrix* m = node->GetLocalTransform(nullptr);
        return gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2));
    }

    // Declared ahead of the manager, the hooks and the graphics, so it is destroyed after them.
    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
    ISceneNode* root = nullptr;
    CProcessManager manager;
    RecordingBattleHooks battleHooks;
    // Optional so that the hooks are installed and removed inside SetUp and TearDown rather than
    // with the fixture object.
    std::optional<BattleHooksScope> battleScope;
    FakeVolleyGraphics graphics;
    classStar* star = nullptr;
    classPlanet* planet = nullptr;
    classStarShip* terrorStar = nullptr;
    classStarShip* neighbour = nullptr;
    classStarShip* onTheStar = nullptr;
    std::map<XRObject*, ISceneNode*> nodes;
    int32_t strikes = 0;
};

// A defence sphere that records the shot it is given and where its reference stood then.
class RecordingStrikeSphere : public CSceneNode, public IWeaponDefense {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        // A successful query hands out a counted reference, so the caller has to release it. Other
        // interfaces are left to the scene node.
        if (out != nullptr && iid == IID_IWeaponDefense) {
            *out = static_cast<IWeaponDefense*>(this);
            AddRef();
            return true;
        }
        return CSceneNode::QueryInterface(iid, out);
    }
    // Both calls go to the scene node's count, so references taken as a defence and as a node are
    // kept in one place.
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    void HitTest(const gfx::Vec3& from, const gfx::Vec3& to, gfx::Vec3& world, gfx::Vec3& local) override {
        shots.push_back({from, to});
        // Copies the matrix at the moment of the shot, because the attack moves the node back
        // afterwards and a kept pointer would show the later place. Without a reference a default
        // matrix is stored, so the entries still match shots by index.
        referenceAt.push_back(reference != nullptr ? *reference->GetLocalTransform(nullptr) : gfx::Matrix());
        world = to;
        // A fixed, recognisable point: a hit with y 7 shows that the result of HitTest was passed
        // on to AddHit.
        local = gfx::Vec3(0, 7, 0);
    }
    void AddHit(const gfx::Vec3& local) override { hits.push_back(local); }

    // Not owned. It has to be set before the shot is taken, or referenceAt records nothing useful.
    ISceneNode* reference = nullptr;
    std::vector<std::pair<gfx::Vec3, gfx::Vec3>> shots;
    std::vector<gfx::Matrix> referenceAt;
    std::vector<gfx::Vec3> hits;
};

// Measures a delay by running it alone in 10 ms steps, so the result is a multiple of 10. A null
// pointer counts as no delay, and the cap of 100000 ms stops the loop if the delay does not die.
int32_t DelayLength(const ProcessPtr& delay) {
    if (!delay) {
        return 0;
    }
    CProcessManager holder;
    holder.Attach(delay);
    int32_t t = 0;
    // Asks the delay itself, which the caller's pointer keeps alive even after the manager has let
    // go of it.
    while (!delay->IsDead() && t < 100000) {
        holder.UpdateProcesses(10);
        t += 10;
    }
    return t;
}

} // namespace

TEST_F(TerrorStarAttackTest, TheBattleTypeChoosesTheDelaysTheRingStepAndTheDescent) {
    EXPECT_FALSE(NewDistanceDelay(0, 1)) << "distance 0: no delay at all";
    EXPECT_FALSE(NewDistanceDelay(0, 2));
    struct Case {
        int32_t battleType;
        int32_t delayOfThree;
        bool rings;
        float descent;
    };
    // Type 7 expects the same values as type 2, so a number above 2 gets the full presentation
    // too. Three tiles take 500 ms in the short form and 1000 ms in the full one.
    for (const Case& c : {Case{1, 500, false, 1.0f}, Case{2, 1000, true, 2.0f}, Case{7, 1000, true, 2.0f}}) {
        // The first update starts the delay; it dies on the update that reaches its time.
        EXPECT_EQ(DelayLength(NewDistanceDelay(3, c.battleType)), c.delayOfThree) << c.battleType;
        auto* attack = new CTerrorStarAttackProcess(Setup(c.battleType));
        // Keeps the attack alive alongside the manager, so the raw pointer can still be asked
        // after the update.
        ProcessPtr held(attack);
        g_bPreventMoveShip = 1;
        manager.Attach(held);
        // The first update builds the presentation; the ring step, the descent and the ship count
        // are read only after it.
        manager.UpdateProcesses(20);
        EXPECT_EQ(attack->HasRingStep(), c.rings) << c.battleType;
        ASSERT_TRUE(attack->GetDescent());
        EXPECT_FLOAT_EQ(static_cast<CTerrorStarDescendProcess*>(attack->GetDescent().Get())->GetDuration(), c.descent);
        EXPECT_EQ(attack->GetShipCount(), 2u) << "the terror star itself is never among the ships";
        EXPECT_GE(Play(), 0);
        EXPECT_EQ(strikes, 1);
        EXPECT_EQ(g_bPreventMoveShip, 0);
        // The cases share one fixture, so the count starts again and the nodes hidden by the last
        // strike are shown. Positions are not put back, so checks in this loop must not depend on
        // where the nodes stand.
        strikes = 0;
        manager.DeleteAllProcesses(true);
        for (auto& [object, node] : nodes) {
            node->SetHidden(false);
        }
    }
}

TEST_F(TerrorStarAttackTest, AStrikePlaysToItsEndAndTheTerrorStarTakesTheStarsPlace) {
    g_bPreventMoveShip = 1;
    manager.Attach(ProcessPtr(new CTerrorStarAttackProcess(Setup(2))));
    bool struckEarly = false;
    // Covers the first three seconds, 150 updates, during which neither the strike nor the release
    // of the move block may happen.
    for (int32_t t = 0; t < 3000; t += 20) {
        manager.UpdateProcesses(20);
        // Latches, so a strike in any one of the steps is remembered after the loop.
        struckEarly = struckEarly || strikes != 0;
    }
    EXPECT_FALSE(struckEarly) << "the model changes only at the end";
    EXPECT_EQ(g_bPreventMoveShip, 1);
    const int32_t rest = Play();
    ASSERT_GE(rest, 0);
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_TRUE(nodes[star]->IsHidden());
    EXPECT_TRUE(nodes[planet]->IsHidden());
    const gfx::Vec3 ts = At(nodes[terrorStar]);
    EXPECT_NEAR(ts.x, 550.0f, 0.01f);
    EXPECT_NEAR(ts.y, 0.0f, 0.01f) << "descended to the star's height";
    EXPECT_NEAR(ts.z, 550.0f, 0.01f);
    // The neighbour is thrown outward, away from the star, by 35 units a second for two seconds;
    // the ship on the star's tile stays where it was.
    EXPECT_NEAR(At(nodes[neighbour]).x, 650.0f + 70.0f / std::sqrt(2.0f), 0.1f);
    // From the star at (550, 550) to the neighbour at (650, 650) the direction is an exact
    // diagonal. The 70 units split evenly, 70 / sqrt(2) or about 49.5 on each axis, which puts the
    // ship near 699.5 on both.
    EXPECT_NEAR(At(nodes[neighbour]).z, 650.0f + 70.0f / std::sqrt(2.0f), 0.1f);
    const gfx::Vec3 still = At(nodes[onTheStar]);
    // Normalising a direction of no length would give NaN coordinates, so finiteness is checked on
    // its own before the position.
    EXPECT_TRUE(std::isfinite(still.x) && std::isfinite(still.z));
    EXPECT_NEAR(still.x, 550.0f, 0.01f);
    EXPECT_NEAR(still.z, 550.0f, 0.01f);
    // Comparing the whole list checks the number of fire graphics as well as the name: exactly one
    // was created.
    EXPECT_EQ(graphics.fireModels, std::vector<std::string>{"TS_Beam.X"});
}

TEST_F(TerrorStarAttackTest, EveryCreationThatFailsResolvesTheStrikeAtOnceAndOnlyOnce) {
    // A trial run with nothing failing, made only to learn how many creations there are. It is
    // thrown away after one update, and the loop then fails each of them in turn.
    auto* whole = new CTerrorStarAttackProcess(Setup(2));
    ProcessPtr wholeHeld(whole);
    manager.Attach(wholeHeld);
    manager.UpdateProcesses(20);
    const int32_t creations = whole->GetCreationCount();
    // Guards the loop below, which would pass without testing anything if the count were zero.
    ASSERT_GT(creations, 10);
    manager.DeleteAllProcesses(true);
    for (int32_t n = 1; n <= creations; ++n) {
        strikes = 0;
        g_bPreventMoveShip = 1;
        for (auto& [object, node] : nodes) {
            node->SetHidden(false);
        }
        auto* attack = new CTerrorStarAttackProcess(Setup(2));
        // Has to be set before the first update, since that is when the creations happen. The
        // numbering starts at 1.
        attack->FailCreation(n);
        manager.Attach(ProcessPtr(attack));
        ASSERT_GE(Play(), 0) << n;
        EXPECT_EQ(strikes, 1) << "creation " << n;
        EXPECT_EQ(g_bPreventMoveShip, 0) << "creation " << n;
    }
    // Without its nodes or graphics the strike is resolved on the first update.
    for (int32_t missing = 0; missing < 3; ++missing) {
        strikes = 0;
        g_bPreventMoveShip = 1;
        TerrorStarAttackSetup setup = Setup(2);
        (missing == 0 ? setup.terrorStarNode : missing == 1 ? setup.starNode : setup.terrorStarNode) = nullptr;
        // The conditional above falls back to the terror star's node for case 2, so that node is
        // restored here and only the graphics are missing.
        if (missing == 2) {
            setup.terrorStarNode = nodes[terrorStar];
            setup.graphics = nullptr;
        }
        manager.Attach(ProcessPtr(new CTerrorStarAttackProcess(setup)));
        manager.UpdateProcesses(20);
        EXPECT_EQ(strikes, 1) << missing;
        EXPECT_EQ(g_bPreventMoveShip, 0) << missing;
        // Playing on after the strike shows that nothing left in the manager resolves it a second
        // time.
        EXPECT_GE(Play(), 0);
        EXPECT_EQ(strikes, 1) << missing;
    }
}

TEST_F(TerrorStarAttackTest, TheEndReleasesTheMoveBlockEvenWithoutItsShipOrStar) {
    // Each round leaves out one of the two: first the ship is null and the star given, then the
    // other way round.
    for (bool withShip : {false, true}) {
        g_bPreventMoveShip = 1;
        strikes = 0;
        manager.Attach(
            ProcessPtr(new CEndTerrorStarAttackProcess(withShip ? nullptr : star, withShip ? terrorStar : nullptr, {},
                                                       [this](classStar*, classStarShip*) { ++strikes; })));
        manager.UpdateProcesses(20);
        // The callback in this test does not touch the flag, so the 0 comes from the process
        // itself. With half of the pair missing the strike must not be called at all.
        EXPECT_EQ(g_bPreventMoveShip, 0);
        EXPECT_EQ(strikes, 0);
    }
    // Both messages are looked for after the loop because each round produces a different one.
    EXPECT_TRUE(log.Contains("WARNING: Attack ship is NULL in CEndTerrorStarAttackProcess"));
    EXPECT_TRUE(log.Contains("WARNING: Star is NULL in CEndTerrorStarAttackProcess"));
}

TEST_F(TerrorStarAttackTest, TheCameraWaitEndsAfterTwoSecondsEvenWhenTheCameraNeverArrives) {
    // Puts the camera far from the 550 it is asked to scroll to, so the wait can end only by
    // running out of time.
    battleHooks.cameraX = -5000.0f;
    int32_t begun = 0;
    manager.Attach(ProcessPtr(new CStartTerrorStarAttackProcess(550.0f, 550.0f, star, terrorStar,
                                                                [&](classStar*, classStarShip*) { ++begun; })));
    int32_t t = 0;
    while (manager.GetProcessCount() != 0 && t < 10000) {
        manager.UpdateProcesses(100);
        t += 100;
    }
    EXPECT_EQ(begun, 1);
    // The process must outlast the two seconds, and the upper bound allows two further steps of
    // 100 ms for starting and finishing.
    EXPECT_GT(t, 2000);
    EXPECT_LE(t, 2200);
    EXPECT_EQ(battleHooks.calls.front(), "Scroll 550,550");
}

TEST_F(TerrorStarAttackTest, AStrikePlayedToItsEndLeavesTheGameAsTheSameStrikeSettledAtOnce) {
    // Holds what a strike changes in the model. The terror star's tile is kept relative to the
    // star, so systems at different places on the map can be compared field by field.
    struct Outcome {
        bool starDestroyed;
        bool neighbourDestroyed;
        int32_t columnFromStar;
        int32_t rowFromStar;
        int32_t movesLeft;
        int32_t moveBlock;
        bool operator==(const Outcome&) const = default;
    };
    PlaceCivilization(*galaxy, 1);
    PlaceCivilization(*galaxy, 2);
    // Turns a plain ship into a working terror star: the starbase ability, a starbase of the right
    // type and its ability value. The two moves give nMovesLeft a known start, so both strikes are
    // compared from the same number.
    auto makeTerrorStar = [](classStarShip* ship) {
        ship->nAbilities |= kShipAbilityStarbase;
        ship->pStarbase = std::make_unique<classStarbase>(0);
        ship->pStarbase->nType = kStarbaseTerrorStar;
        ship->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
        ship->nTotalMoves = 2;
        ship->nMovesLeft = 2;
    };
    // The fixture's system, played through the whole presentation with the model's own strike.
    makeTerrorStar(terrorStar);
    TerrorStarAttackSetup setup = Setup(2);
    // Replaces the counting callback, so this run changes the real model and the fixture's strikes
    // stays 0.
    setup.strike = StrikeWithTerrorStar;
    g_bPreventMoveShip = 1;
    manager.Attach(ProcessPtr(new CTerrorStarAttackProcess(setup)));
    for (int32_t t = 0; t < 3000; t += 20) {
        manager.UpdateProcesses(20);
        ASSERT_FALSE(star->IsDestroyed()) << "the model changes only at the end";
    }
    ASSERT_GE(Play(), 0);
    // Taken before the second system is struck, because g_bPreventMoveShip is shared and is set to
    // 1 again below.
    const Outcome shown{star->IsDestroyed() != 0,
                        neighbour->IsDestroyed() != 0,
                        terrorStar->GetTileX() - star->GetTileX(),
                        terrorStar->GetTileY() - star->GetTileY(),
                        terrorStar->nMovesLeft,
                        g_bPreventMoveShip};
    // The same system far away, struck at once as with BattleType 0.
    classStar* otherStar = AddStar(7, 15, 15);
    // Repeats the offsets of the fixture's system: the terror star three columns from its star, as
    // 8 is from 5, and the neighbour one tile away on the diagonal.
    classStarShip* otherTerrorStar = AddShip(1, 18, 15);
    classStarShip* otherNeighbour = AddShip(2, 16, 16);
    makeTerrorStar(otherTerrorStar);
    otherTerrorStar->AddToList(galaxy->shipList);
    otherNeighbour->AddToList(galaxy->shipList);
    g_bPreventMoveShip = 1;
    StrikeWithTerrorStar(otherStar, otherTerrorStar);
    const Outcome settled{otherStar->IsDestroyed() != 0,
                          otherNeighbour->IsDestroyed() != 0,
                          otherTerrorStar->GetTileX() - otherStar->GetTileX(),
                          otherTerrorStar->GetTileY() - otherStar->GetTileY(),
                          otherTerrorStar->nMovesLeft,
                          g_bPreventMoveShip};
    // Equality alone would also hold if neither strike had done anything, so the expected
    // destruction is checked outright first.
    EXPECT_TRUE(settled.starDestroyed);
    EXPECT_TRUE(settled.neighbourDestroyed);
    EXPECT_EQ(shown, settled);
}

TEST(TerrorStarStepTest, APlanetDentsAndTurnsTransparentInTheSecondHalfOfItsBreakUp) {
    auto* sphere = new CPlanetoidGraphic();
    sphere->AddRef();
    // Starts from values other than zero, so the zeros after OnInitialize prove that the step
    // resets both.
    sphere->SetDentPercent(0.7f);
    sphere->SetTransparency(0.3f);
    {
        // The inner block ends the step's life before the sphere's last reference is released.
        CTerrorStarDestroyPlanetProcess step(sphere, 0.5f);
        step.OnInitialize();
        EXPECT_FLOAT_EQ(sphere->GetDentPercent(), 0.0f);
        EXPECT_FLOAT_EQ(sphere->GetTransparency(), 0.0f);
        EXPECT_TRUE(sphere->IsPaused()) << "the planet stops turning while it breaks";
        step.OnUpdate(250);
        // The dent grows evenly to 2.15 over the 500 ms, so 250 ms gives half of that, 1.075.
        EXPECT_NEAR(sphere->GetDentPercent(), 1.075f, 1e-4f);
        EXPECT_FLOAT_EQ(sphere->GetTransparency(), 0.0f) << "solid through the first half";
        EXPECT_FALSE(step.IsDead());
        step.OnUpdate(125);
        // At 375 of 500 ms the step is three quarters through. The fade uses only the second half,
        // so it stands at (0.75 - 0.5) / 0.5 = 0.5.
        EXPECT_NEAR(sphere->GetTransparency(), 0.5f, 1e-4f);
        // Brings the total to 775 ms, well past the end: dent and transparency must stop at their
        // final values rather than overshoot.
        step.OnUpdate(400);
        EXPECT_NEAR(sphere->GetDentPercent(), 2.15f, 1e-4f);
        EXPECT_FLOAT_EQ(sphere->GetTransparency(), 1.0f);
        EXPECT_TRUE(step.IsDead());
    }
    {
        // No time: done at once, and a node that is no planet sphere only waits.
        CTerrorStarDestroyPlanetProcess none(sphere, 0.0f);
        none.OnInitialize();
        EXPECT_TRUE(none.IsDead());
        auto* plain = new CSceneNode();
        plain->AddRef();
        CTerrorStarDestroyPlanetProcess other(plain, 0.1f);
        other.OnInitialize();
        other.OnUpdate(100);
        EXPECT_TRUE(other.IsDead());
        plain->Release();
    }
    sphere->Release();
}

TEST(TerrorStarStepTest, AMoonFadesOutOverItsTime) {
    auto* moon = new COrbitingGraphic();
    moon->AddRef();
    {
        CTerrorStarFadeOutMoonProcess fade(moon, 0.2f);
        fade.OnInitialize();
        fade.OnUpdate(100);
        EXPECT_NEAR(moon->GetTransparency(), 0.5f, 1e-4f);
        EXPECT_FALSE(fade.IsDead());
        // A total of 250 ms against a fade of 200 ms, so the transparency has to be held at 1.
        fade.OnUpdate(150);
        EXPECT_FLOAT_EQ(moon->GetTransparency(), 1.0f);
        EXPECT_TRUE(fade.IsDead());
        // Only the type is checked here; the ring fade is not run.
        CTerrorStarFadeOutRingProcess ring(moon, 0.1f);
        EXPECT_EQ(ring.GetType(), kTerrorStarFadeOutRingProcessType);
    }
    moon->Release();
}

TEST(TerrorStarStepTest, TheStarsHaloFadesAndIsHiddenAtTheEnd) {
    auto* halo = new CBillboardQuad();
    halo->AddRef();
    {
        CTerrorStarFadeOutHaloProcess fade(halo, 0.25f);
        fade.OnInitialize();
        fade.OnUpdate(125);
        EXPECT_NEAR(halo->Transparency(), 0.5f, 1e-4f);
        EXPECT_FALSE(halo->IsHidden());
        // The halo is hidden only once the fade is complete: at 125 of 250 ms it was half
        // transparent but still shown.
        fade.OnUpdate(200);
        EXPECT_FLOAT_EQ(halo->Transparency(), 1.0f);
        EXPECT_TRUE(halo->IsHidden());
        EXPECT_TRUE(fade.IsDead());
    }
    halo->Release();
}

TEST_F(TerrorStarAttackTest, TheZoneHighlightIsHiddenForTheStrikeAndTheDefenseSphereTakesTheBeamFromAbove) {
    // Kept out of the nodes map, so findNode does not know it and the test releases it at the end.
    ISceneNode* highlight = Node(gfx::Vec3(850, 0, 550));
    auto* sphere = new RecordingStrikeSphere();
    // The test's own reference. The graphics take another one when they hand the sphere out, so
    // its records can still be read after the attack has let go.
    sphere->AddRef();
    sphere->reference = nodes[terrorStar];
    graphics.nextDefense = sphere;
    // Copied by value, since the pointer would follow the node's later moves.
    const gfx::Matrix before = *nodes[terrorStar]->GetLocalTransform(nullptr);
    TerrorStarAttackSetup setup = Setup(2);
    setup.findZoneHighlight = [&](classStarShip* ship) { return ship == terrorStar ? highlight : nullptr; };
    terrorStar->SetActive(1);
    auto* attack = new CTerrorStarAttackProcess(setup);
    ProcessPtr held(attack);
    g_bPreventMoveShip = 1;
    manager.Attach(held);
    manager.UpdateProcesses(20);
    EXPECT_EQ(attack->GetZoneHighlight(), highlight);
    // The shot on the sphere: from the hover point (the star raised by the terror star's distance)
    // down to the star, taken with the terror star standing at the hover point for that moment.
    ASSERT_EQ(sphere->shots.size(), 1u);
    EXPECT_NEAR(sphere->shots[0].first.x, 550.0f, 1e-3f);
    // The height 300 is the distance from the star at x 550 to the terror star at x 850.
    EXPECT_NEAR(sphere->shots[0].first.y, 300.0f, 1e-3f);
    EXPECT_NEAR(sphere->shots[0].second.y, 0.0f, 1e-3f);
    EXPECT_NEAR(sphere->referenceAt[0](3, 0), 550.0f, 1e-3f);
    EXPECT_NEAR(sphere->referenceAt[0](3, 1), 300.0f, 1e-3f);
    ASSERT_EQ(sphere->hits.size(), 1u);
    EXPECT_FLOAT_EQ(sphere->hits[0].y, 7.0f);
    const gfx::Matrix after = *nodes[terrorStar]->GetLocalTransform(nullptr);
    // Compared exactly: the old transform must be put back as it was, not worked out again.
    EXPECT_EQ(after(3, 0), before(3, 0)) << "the terror star is back where it stood";
    EXPECT_EQ(sphere->GetParent(), nodes[terrorStar]);
    // The hide step comes first in the chain, before the rise.
    for (int32_t i = 0; i < 3 && !highlight->IsHidden(); ++i) {
        manager.UpdateProcesses(20);
    }
    EXPECT_TRUE(highlight->IsHidden());
    bool shownBeforeEnd = false;
    for (int32_t t = 0; t < 60000 && strikes == 0; t += 20) {
        manager.UpdateProcesses(20);
        // The second test of strikes leaves out the update in which the strike happens, as the
        // highlight may come back within that same update.
        shownBeforeEnd = shownBeforeEnd || (!highlight->IsHidden() && strikes == 0);
    }
    EXPECT_FALSE(shownBeforeEnd);
    ASSERT_GE(Play(), 0);
    EXPECT_EQ(strikes, 1);
    EXPECT_FALSE(highlight->IsHidden()) << "shown again after the strike";
    // Cleared before the release below, so the graphics are not left with a pointer to a sphere
    // that may be gone.
    graphics.nextDefense = nullptr;
    sphere->Release();
    highlight->Release();
}

TEST_F(TerrorStarAttackTest, MiningBasesNearTheStarBlowUpAndTheirCompanionsAreHidden) {
    auto* base = new CAsteroidFieldMiningBase();
    // The mapper and the position are both set before UpdateSector, which works the sector out
    // from them. Tile (6, 4) touches the star's tile at a corner.
    base->SetSectorMapper(mapper);
    base->SetPosition(TileCentre(6, 4));
    base->UpdateSector();
    galaxy->miningBases[0] = base;
    galaxy->asteroidFieldCount = 1;
    ISceneNode* baseNode = Node(gfx::Vec3(650, 0, 450));
    ISceneNode* companion = Node(gfx::Vec3(650, 0, 450));
    // Registered so that findNode finds it and TearDown releases it. The companion is reached only
    // through its own callback and is released by hand.
    nodes[base] = baseNode;
    TerrorStarAttackSetup setup = Setup(2);
    setup.findMiningBaseCompanion = [&](XRObject* object) { return object == base ? companion : nullptr; };
    auto* attack = new CTerrorStarAttackProcess(setup);
    ProcessPtr held(attack);
    g_bPreventMoveShip = 1;
    manager.Attach(held);
    manager.UpdateProcesses(20);
    EXPECT_EQ(attack->GetMiningBaseCount(), 1u);
    EXPECT_EQ(attack->GetCompanionCount(), 1u);
    ASSERT_GE(Play(), 0);
    EXPECT_EQ(strikes, 1);
    EXPECT_TRUE(baseNode->IsHidden());
    EXPECT_TRUE(companion->IsHidden());
    manager.DeleteAllProcesses(true);
    companion->Release();
    // The base is taken out of the galaxy before it is deleted, so the fixture's teardown does not
    // meet a dangling pointer.
    galaxy->miningBases[0] = nullptr;
    galaxy->asteroidFieldCount = 0;
    delete base;
}

TEST(TerrorStarStepTest, TheHaloShrinksWithTheImplodingStarAndKeepsItsDepth) {
    auto* star = new CSceneNode();
    star->AddRef();
    auto* halo = new CBillboardQuad();
    halo->AddRef();
    const float size[2] = {40.0f, 20.0f};
    halo->SetSize(size, 0.0f);
    {
        CTerrorStarImplodeStarProcess implode(star, halo, 1.35f, 0.1f, 0.25f);
        implode.OnInitialize();
        implode.OnUpdate(125);
        float now[2] = {0, 0};
        float depth = 0;
        halo->GetSize(now, &depth);
        // Halfway from 1.35 to 0.1 is 0.725, so the 40 by 20 halo measures 29 by 14.5.
        const float half = 1.35f + (0.1f - 1.35f) * 0.5f;
        EXPECT_NEAR(now[0], 40.0f * half, 1e-3f);
        EXPECT_NEAR(now[1], 20.0f * half, 1e-3f);
        // Past the end the scale stays at 0.1, which leaves 4 by 2.
        implode.OnUpdate(200);
        halo->GetSize(now, &depth);
        EXPECT_NEAR(now[0], 4.0f, 1e-3f);
        EXPECT_NEAR(now[1], 2.0f, 1e-3f);
        EXPECT_TRUE(implode.IsDead());
        // Without a halo the star alone implodes.
        CTerrorStarImplodeStarProcess alone(star, nullptr, 1.0f, 0.5f, 0.1f);
        alone.OnInitialize();
        alone.OnUpdate(200);
        EXPECT_TRUE(alone.IsDead());
    }
    halo->Release();
    star->Release();
}

TEST(TerrorStarStepTest, AFieldIsSetExpandingAndANewFieldFadesInWhileAShockWaveFadesAndSlows) {
    auto* field = new CAsteroidFieldGraphic();
    field->AddRef();
    auto* rock = new CAsteroidGraphic();
    // The test takes no reference of its own to the rock, so the pointer is good only until the
    // field is released.
    field->AddChild(rock);
    {
        CTerrorStarExpandAsteroidFieldProcess expand(field);
        EXPECT_EQ(expand.GetType(), kTerrorStarExpandFieldProcessType);
        expand.OnInitialize();
        // Initialising changes nothing yet. The single update sets the flag and ends the step.
        EXPECT_FALSE(field->IsExpanding());
        expand.OnUpdate(20);
        EXPECT_TRUE(field->IsExpanding());
        EXPECT_TRUE(expand.IsDead());
    }
    {
        // Hidden beforehand, to show that the fade reveals the field itself, starting with its
        // rocks at alpha 0 so that they do not flash up.
        field->SetHidden(true);
        CTerrorStarFadeInAsteroidFieldProcess fade(field, 1.0f);
        fade.OnInitialize();
        EXPECT_FALSE(field->IsHidden());
        float r = 0, g = 0, b = 0, a = 1;
        rock->GetColor(&r, &g, &b, &a);
        EXPECT_EQ(a, 0.0f);
        fade.OnUpdate(500);
        rock->GetColor(&r, &g, &b, &a);
        EXPECT_NEAR(a, 0.5f, 1e-4f);
        EXPECT_FALSE(fade.IsDead());
        fade.OnUpdate(600);
        rock->GetColor(&r, &g, &b, &a);
        EXPECT_EQ(a, 1.0f);
        EXPECT_TRUE(fade.IsDead());
    }
    field->Release();

    auto* wave = new CShockwaveGraphic();
    wave->AddRef();
    {
        CTerrorStarFadeOutShockwaveProcess fade(wave, 2.0f);
        fade.OnInitialize();
        fade.OnUpdate(1000);
        // The growth is measured as a difference across one second of FrameMove, so it does not
        // matter how far the wave had spread before.
        const float before = wave->GetProgress();
        wave->FrameMove(1.0f);
        EXPECT_NEAR(wave->GetProgress() - before, 0.425f / 0.501f, 1e-4f) << "half faded: the growth slowed";
        EXPECT_FALSE(wave->IsHidden());
        // Reaches the two seconds exactly, which must already be enough to hide the wave and end
        // the fade.
        fade.OnUpdate(1000);
        EXPECT_TRUE(wave->IsHidden());
        EXPECT_TRUE(fade.IsDead());
    }
    wave->Release();
}
