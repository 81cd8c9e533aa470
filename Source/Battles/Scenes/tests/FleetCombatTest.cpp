// The fleet battle driven headless: fleets of box nodes in the shipped formations on the null
// device, volleys through ship graphics that need no device, the battle log replayed as rounds,
// skipping, replaying and the planned paths the tracking missiles read.
#include "Battles/Scenes/FleetCombat.h"
#include "Battles/Scenes/CameraProcesses.h"
#include "Battles/Scenes/PresentationRandom.h"
#include "Battles/Scenes/ShipDamageProcesses.h"
#include "Battles/Scenes/WeaponFireProcesses.h"
#include "Battles/Scenes/tests/VolleyTestSupport.h"

#include "TestSupport/BattleTestSupport.h"
#include "TestSupport/MapTestSupport.h"

#include "Graphics/FleetFormation.h"
#include "Rules/ComponentDef.h"
#include "Rules/RulesLoader.h"
#include "Ships/Fleet.h"
#include "Ships/Starbase.h"

#include "Rendra/BoundBox.h"
#include "Rendra/Scene.h"

#include "Platform/Gfx/NullDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <set>

namespace {

// The screen's side of a battle, recorded.
class RecordingCombatScreen : public IFleetCombatScreen {
public:
    // Empties the list entries alone; ships marked destroyed, text lines and the line count add up
    // over the whole life of the screen.
    void ClearShipLists() override { listed.clear(); }
    void AddShipToList(int32_t side, classStarShip* ship, int32_t percent) override {
        listed.push_back({side, ship, percent});
    }
    // Kept as a set, so marking the same ship twice still counts as one.
    void MarkShipDestroyed(classStarShip* ship) override { destroyed.insert(ship); }
    void AddCombatLogLine(classStarShip*, classStarShip*, int32_t, bool, bool, bool, bool) override { ++combatLines; }
    void AddTextLogLine(const std::string& text) override { texts.push_back(text); }

    struct Listed {
        int32_t side;
        classStarShip* ship;
        int32_t percent;
    };
    std::vector<Listed> listed;
    std::set<classStarShip*> destroyed;
    std::vector<std::string> texts;
    int32_t combatLines = 0;
};

class FleetCombatTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The hooks are installed for as long as this optional holds a value, which lets TearDown
        // remove them at a chosen point, before the map goes.
        battleScope.emplace(&battleHooks);
        FileRegistry files;
        ASSERT_GT(files.AddFiles(HALVANE_CONTENT_DIR "/Data/FleetFormations/*.fleet", true, 0), 5u);
        LoadFleetFormations(files);
        ASSERT_EQ(gfx::NullDevice::Create(gfx::PresentParams(), device.Out()), gfx::kOk);
        scene = CreateScene(device.Get());
        beam.SetString("ComponentClass", "1");
        beam.SetString("Class", "1");
        beam.SetString("Animation", "Beam.x");
        beam.SetString("FrameCount", "15");
        // Called after the last SetString, so that the cached values include all the strings
        // above.
        beam.CacheValues();
    }
    void TearDown() override {
        // The battle ends while the manager, scene and recorders it was given still exist;
        // leftover processes go next, and the scene only after both.
        combat.reset();
        manager.DeleteAllProcesses(true);
        for (CFleet* fleet : fleets) {
            // Member pointers and their count are cleared together, before the map's teardown.
            fleet->vecMembers.clear();
            fleet->nMemberCount = 0;
        }
        if (scene != nullptr) {
            scene->Destroy();
        }
        ResetRulesLoader();
        battleScope.reset();
        MapTest::TearDown();
    }

    // A fleet of count ships of the owner, each a design with the attack.
    CFleet* Fleet(int32_t owner, int32_t count, int32_t row) {
        CFleet* fleet = AddShip<CFleet>(owner, 2, row);
        fleet->nAbilities |= kShipAbilityFleet;
        // Distinct for the fleets built here: owner 1 in row 2 gets 12, owner 2 in row 3 gets 23.
        fleet->nFleetID = owner * 10 + row;
        for (int32_t i = 0; i < count; ++i) {
            classStarShip* ship = AddShip(owner, 2, row, 5);
            // Every ship starts whole, with 20 hit points both now and at the start of the battle.
            ship->nBattleStartMaxHitPoints = ship->nHitPoints = 20;
            fleet->AddShip(ship, 0, 1);
        }
        fleets.push_back(fleet);
        return fleet;
    }

    void Begin(classStarShip* attacker, classStarShip* defender, uint32_t seed = 7, classPlanet* planet = nullptr) {
        // A second call in the same test replaces the earlier battle, which is destroyed by this
        // assignment.
        combat = std::make_unique<CFleetCombat>();
        // The seed, the volley graphics and both factories are set before SetUp and Initialize,
        // which make the nodes and the first random choices.
        combat->SetSeed(seed);
        combat->SetVolleyGraphics(&graphics);
        combat->SetNodeFactory([this](IScene*, classStarShip*) {
            auto* node = new CSceneNode();
            node->AddRef();
            CBoundBox box;
            // Reads nodeHalf when the node is made, so a test that wants another size must change
            // it before Begin.
            box.Set(gfx::Vec3(-nodeHalf, -nodeHalf, -nodeHalf), gfx::Vec3(nodeHalf, nodeHalf, nodeHalf));
            node->SetLocalBounds(&box);
            // Registers the node with the fake graphics: two beam frames, both mounted with the
            // same beam component, and three hardpoints that can be hit.
            auto& frames = graphics.nodes[node];
            frames.weapons[kWeaponBeam] = FakeVolleyGraphics::Frames(2);
            frames.mounted[0] = frames.mounted[1] = &beam;
            frames.hardpoints = FakeVolleyGraphics::Frames(3, 10);
            return node;
        });
        // The planet backdrop: a box of half extent 3.
        combat->SetPlanetFactory([](IScene*, classPlanet*) {
            auto* node = new CSceneNode();
            node->AddRef();
            CBoundBox box;
            box.Set(gfx::Vec3(-3, -3, -3), gfx::Vec3(3, 3, 3));
            node->SetLocalBounds(&box);
            return node;
        });
        combat->SetUp(&manager, attacker, defender, planet, scene, scene->GetCamera(), &screen);
        combat->Initialize();
    }

    // A volley entry of the log; the log is kept newest first.
    static void Log(classStarShip* logShip, classStarShip* shooter, classStarShip* target, int32_t damage,
                    bool destroyed = false) {
        BattleLogEntry entry;
        entry.kind = 3;
        entry.shooter = shooter;
        entry.target = target;
        entry.damage = damage;
        entry.targetDestroyed = destroyed ? 1 : 0;
        entry.weaponsFired = {0, 4, 0};
        // Inserting at the front means calls made in battle order leave the last event first, as
        // the battle expects.
        logShip->vecBattleLog.insert(logShip->vecBattleLog.begin(), entry);
    }

    // Runs the battle's processes and its frames in steps of 20 ms until its report, at most the time.
    int32_t PlayUntilReport(int32_t limitMs, const std::function<void(int32_t)>& each = nullptr) {
        for (int32_t t = 0; t < limitMs; t += 20) {
            if (each) {
                // Runs before the step, so the callback sees what the earlier steps have done, not
                // the one about to start.
                each(t);
            }
            manager.UpdateProcesses(20);
            combat->Update(0.02f);
            if (combat->IsEnded()) {
                // The time at which the ending step began, not the time after it.
                return t;
            }
        }
        // The limit passed without a report; callers compare with 0 to tell this from an end at
        // any step.
        return -1;
    }

    static gfx::Vec3 At(ISceneNode* node) {
        const gfx::Matrix* m = node->GetLocalTransform(nullptr);
        return gfx::Vec3((*m)(3, 0), (*m)(3, 1), (*m)(3, 2));
    }

    gfx::Ref<gfx::NullDevice> device;
    IScene* scene = nullptr;
    CProcessManager manager;
    RecordingBattleHooks battleHooks;
    std::optional<BattleHooksScope> battleScope;
    RecordingCombatScreen screen;
    FakeVolleyGraphics graphics;
    CComponentDef beam;
    std::vector<CFleet*> fleets;
    std::unique_ptr<CFleetCombat> combat;
    // Half the size of every ship node's box.
    float nodeHalf = 10.0f;
};

} // namespace

TEST_F(FleetCombatTest, SevenShipsOfOneClassFillTwoEntriesEachAndTheFleetsFaceEachOther) {
    CFleet* attackers = Fleet(1, 7, 2);
    CFleet* defenders = Fleet(2, 1, 3);
    Begin(attackers, defenders);
    const auto& formations = combat->GetFormations(1);
    ASSERT_EQ(formations.size(), 1u);
    EXPECT_EQ(formations[0]->GetFormationType(), kFormationVee) << "a fleet's first formation is the vee";
    EXPECT_EQ(formations[0]->PlacedCount(), 14u);
    for (uint32_t i = 0; i < 14; ++i) {
        // Each ship fills two neighbouring places: 0 and 1 hold member 0, and 12 and 13 hold
        // member 6.
        EXPECT_EQ(formations[0]->GetShip(i), attackers->GetMembers()[i / 2]) << i;
    }
    // Seven attackers and one defender: the double entries in the formation don't repeat in the
    // screen's list, nor in the tracks below.
    ASSERT_EQ(screen.listed.size(), 8u);
    EXPECT_EQ(screen.listed[0].side, 1);
    EXPECT_EQ(screen.listed[7].side, 2);
    // The gap between the fleets: (largest hull factor + 1) x 150; plain nodes count 1.0.
    EXPECT_FLOAT_EQ(combat->GetFleetGap(), 300.0f);
    ISceneNode* defender = combat->GetNodeOfShip(defenders->GetMembers()[0]);
    ISceneNode* attacker = combat->GetNodeOfShip(attackers->GetMembers()[0]);
    ASSERT_NE(defender, nullptr);
    // The attackers stand on the lower z, and the distance between the two ships exceeds the gap
    // because the formations have depth of their own.
    EXPECT_GT(At(defender).z, At(attacker).z + 300.0f);
    EXPECT_EQ(combat->GetTracks().size(), 8u);
    EXPECT_EQ(combat->GetLogShip(), attackers) << "no log anywhere: the attacker's";
}

TEST_F(FleetCombatTest, APlanetStandsBehindItsOwnersFleetElseBehindTheDefenders) {
    CFleet* attackers = Fleet(1, 3, 2);
    CFleet* defenders = Fleet(2, 3, 3);
    classPlanet* planet = AddPlanet(0, 2, 3);
    Begin(attackers, defenders);
    EXPECT_EQ(combat->GetPlanetNode(), nullptr) << "no planet, no backdrop";
    // The rearmost ship of each side: the attackers stand towards -z, the defenders towards +z.
    float attackersRear = 1e9f, defendersRear = -1e9f;
    // Measured in the battle without a planet. The later battles use the same fleets and the same
    // seed of 7, so these figures serve for them too.
    for (const CombatShipTrack& track : combat->GetTracks()) {
        if (track.side == 1) {
            attackersRear = std::min(attackersRear, At(track.node).z);
        } else {
            defendersRear = std::max(defendersRear, At(track.node).z);
        }
    }
    struct Case {
        int32_t owner;
        bool behindAttackers;
    };
    // Owner 1 is the attacker and 2 the defender; -1 matches neither side and must fall to the
    // defenders.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{-1, false}}) {
        planet->SetOwner(c.owner);
        Begin(attackers, defenders, 7, planet);
        ISceneNode* node = combat->GetPlanetNode();
        ASSERT_NE(node, nullptr) << c.owner;
        EXPECT_EQ(std::string(node->GetName()).rfind("FleetCombat_Planet_", 0), 0u);
        const gfx::Matrix* m = node->GetLocalTransform(nullptr);
        EXPECT_FLOAT_EQ((*m)(0, 0), 100.0f) << "a hundred times its map size";
        const gfx::Vec3 at = At(node);
        EXPECT_GE(at.x, -1500.0f);
        EXPECT_LE(at.x, 1500.0f);
        EXPECT_GE(at.y, -400.0f);
        EXPECT_LE(at.y, 400.0f);
        if (c.behindAttackers) {
            EXPECT_LT(at.z, attackersRear - 1200.0f) << "well behind every attacker";
        } else {
            EXPECT_GT(at.z, defendersRear + 1200.0f) << "well behind every defender, owner " << c.owner;
        }
    }
    combat.reset();
    // Ending the battle also takes its backdrop out of the scene.
    EXPECT_EQ(scene->GetRoot()->FindDescendant("FleetCombat_Planet_"), nullptr);
}

TEST_F(FleetCombatTest, AStarbaseLocksItsFormationWhichStandsSevenHundredFiftyBack) {
    CFleet* attackers = Fleet(1, 0, 2);
    classStarShip* base = AddShip(1, 2, 2, 5);
    // The starbase joins an empty fleet first, so it is member 0 and the two plain ships are
    // members 1 and 2.
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(0);
    attackers->AddShip(base, 0, 1);
    for (int32_t i = 0; i < 2; ++i) {
        classStarShip* ship = AddShip(1, 2, 2, 5);
        attackers->AddShip(ship, 0, 1);
    }
    Begin(attackers, Fleet(2, 1, 3));
    const auto& formations = combat->GetFormations(1);
    ASSERT_EQ(formations.size(), 2u);
    EXPECT_TRUE(formations[0]->IsLocked());
    EXPECT_EQ(formations[0]->PlacedCount(), 2u) << "the starbase alone, entered twice";
    // The plain ships get a formation of their own, starting with member 1, so locking the
    // starbase's formation doesn't hold them still.
    EXPECT_EQ(formations[1]->GetShip(0), attackers->GetMembers()[1]);
    const gfx::Matrix* m = formations[0]->GetLocalTransform(nullptr);
    EXPECT_FLOAT_EQ((*m)(3, 2), -750.0f);
    ISceneNode* node = combat->GetNodeOfShip(base);
    // The length of the first row's x and z parts gives the scale whatever way the base is turned
    // about y: a turn by angle a leaves 10 cos a and 10 sin a, whose length is still 10.
    EXPECT_NEAR(std::sqrt((*node->GetLocalTransform(nullptr))(0, 0) * (*node->GetLocalTransform(nullptr))(0, 0) +
                          (*node->GetLocalTransform(nullptr))(0, 2) * (*node->GetLocalTransform(nullptr))(0, 2)),
                10.0f, 0.001f)
        << "a starbase is shown ten times its size";
    for (const CombatShipTrack& track : combat->GetTracks()) {
        if (track.node == node) {
            EXPECT_TRUE(track.starbase);
            // No path means nothing for the motion to follow.
            EXPECT_EQ(track.path, nullptr) << "a starbase never moves";
        }
    }
    attackers->vecMembers.clear();
    attackers->nMemberCount = 0;
    base->pStarbase.reset();
}

TEST_F(FleetCombatTest, CoincidentShipsArePushedApartByTheirSizesPlusFive) {
    CFleet* attackers = Fleet(1, 3, 2);
    Begin(attackers, Fleet(2, 1, 3));
    std::vector<ISceneNode*> nodes;
    for (classStarShip* ship : attackers->GetMembers()) {
        nodes.push_back(combat->GetNodeOfShip(ship));
    }
    // All three ships are put on the same point, where there is no direction between them to push
    // along.
    for (ISceneNode* node : nodes) {
        gfx::Matrix m = gfx::Matrix::Identity();
        m(3, 0) = 100.0f;
        node->SetLocalTransform(&m);
    }
    combat->SeparateShips();
    // Boxes of 20: the second ship stands 20 + 20 + 5 from the first, along z.
    const gfx::Vec3 first = At(nodes[0]), second = At(nodes[1]);
    EXPECT_EQ(first, gfx::Vec3(100, 0, 0));
    EXPECT_NEAR(second.z - first.z, 45.0f, 0.001f);
    EXPECT_NEAR(second.x, 100.0f, 0.001f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            gfx::Vec3 d = At(nodes[i]) - At(nodes[j]);
            // Checks every pair, so moving the third ship clear of the second can't bring it back
            // onto the first. The bound lies just under 45 to allow for rounding.
            EXPECT_GE(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 44.999f) << i << " " << j;
        }
    }
}

TEST_F(FleetCombatTest, AnEmptyLogReportsAfterFiveHundredMilliseconds) {
    CFleet* attackers = Fleet(1, 2, 2);
    Begin(attackers, Fleet(2, 2, 3));
    int32_t reportAt = PlayUntilReport(3000);
    // 100 ms before the first round, then 500 ms to the report.
    EXPECT_GE(reportAt, 580);
    // The expected time is 100 + 500 = 600 ms. PlayUntilReport answers in steps of 20 and gives
    // the start of the step, so the bounds allow one step early and two late.
    EXPECT_LE(reportAt, 640);
    EXPECT_EQ(battleHooks.Count("Report same 0"), 1);
}

TEST_F(FleetCombatTest, ADestroyedShipStillShownIsHiddenRatherThanWaitedForForEver) {
    CFleet* attackers = Fleet(1, 2, 2);
    CFleet* defenders = Fleet(2, 2, 3);
    classStarShip* doomed = defenders->GetMembers()[0];
    Begin(attackers, defenders);
    // Its end never came (no entry killed it on screen), yet the battle knows it dies.
    doomed->nDamage = doomed->nHitPoints;
    // Sets the flag directly on the battle's own track, found by its node. With an empty log no
    // volley could have set it, which is the situation the test needs.
    const_cast<CombatShipTrack&>(
        *std::find_if(combat->GetTracks().begin(), combat->GetTracks().end(),
                      [&](const CombatShipTrack& t) { return t.node == combat->GetNodeOfShip(doomed); }))
        .destroyed = true;
    // A result of -1 would mean the battle was still waiting for the ship when the limit passed.
    EXPECT_GE(PlayUntilReport(3000), 0) << "the report comes";
    EXPECT_TRUE(combat->GetNodeOfShip(doomed)->IsHidden());
    EXPECT_EQ(screen.destroyed.count(doomed), 1u);
}

TEST_F(FleetCombatTest, RoundsReplayTheLogAndAReseededReplayRepeatsThem) {
    CFleet* attackers = Fleet(1, 3, 2);
    CFleet* defenders = Fleet(2, 3, 3);
    // Twelve passes with two entries each make 24, each side shooting in turn and each ship taking
    // its turn within its side.
    for (int32_t i = 0; i < 12; ++i) {
        Log(attackers, attackers->GetMembers()[i % 3], defenders->GetMembers()[(i + 1) % 3], 4);
        Log(attackers, defenders->GetMembers()[i % 3], attackers->GetMembers()[i % 3], 3);
    }
    Begin(attackers, defenders, 1234);
    EXPECT_EQ(combat->GetLogShip(), attackers);
    // Counts volleys fired and volleys received. Attacker 0 shoots when i is 0, 3, 6 and 9, and is
    // the target in the defenders' entries of the same passes.
    EXPECT_EQ(combat->GetVolleysLeft(attackers->GetMembers()[0]), 4 + 4);
    std::vector<std::string> first;
    // Makes a callback for PlayUntilReport that appends the shots fired since its last call; the
    // length of out tells how many are already noted. A line holds time, shooter, target and
    // hardpoint, so a change in any of them breaks the comparison.
    auto record = [&](std::vector<std::string>& out) {
        return [&](int32_t t) {
            while (out.size() < graphics.fired.size()) {
                const WeaponShot& shot = graphics.fired[out.size()];
                out.push_back(std::to_string(t) + " " + std::to_string(shot.shooter->GetId()) + ">" +
                              std::to_string(shot.target->GetId()) + " " + std::to_string(shot.targetHardpoint));
            }
        };
    };
    const int32_t firstEnd = PlayUntilReport(120000, record(first));
    ASSERT_GT(firstEnd, 0);
    EXPECT_EQ(battleHooks.Count("Report same 0"), 1);
    EXPECT_EQ(combat->GetEntriesLeft(), 0u);
    int32_t marquees = 0;
    for (const std::string& call : battleHooks.calls) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        marquees += call.rfind("Marquee", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(marquees, 24) << "every volley entry gets its marquee line";
    EXPECT_FALSE(first.empty());

    // The recorder counts from an empty list again, so shots of the first run left here would be
    // noted as shots of the second.
    graphics.fired.clear();
    battleHooks.calls.clear();
    combat->Replay();
    // Comes after Replay and before the first step, so the replayed rounds draw from the start of
    // the same random sequence.
    combat->ReseedRandom();
    EXPECT_FALSE(combat->IsEnded());
    EXPECT_EQ(combat->GetEntriesLeft(), 24u);
    std::vector<std::string> second;
    const int32_t secondEnd = PlayUntilReport(120000, record(second));
    // Ending in the same step means that the waiting times were repeated too, not just the
    // volleys.
    EXPECT_EQ(secondEnd, firstEnd);
    EXPECT_EQ(second, first) << "the same round sizes, start times and volleys";
}

TEST_F(FleetCombatTest, SkippingTwiceEndsAsTheFullPlaybackDoes) {
    CFleet* attackers = Fleet(1, 2, 2);
    CFleet* defenders = Fleet(2, 2, 3);
    classStarShip* victim = defenders->GetMembers()[1];
    for (int32_t i = 0; i < 6; ++i) {
        // Six hits on one ship, and only the last carries the mark that it was destroyed.
        Log(attackers, attackers->GetMembers()[i % 2], victim, 3, i == 5);
    }
    victim->nDamage = victim->nHitPoints;
    Begin(attackers, defenders, 99);
    // Plays 1.5 seconds first, so the skip has to finish a battle that is already under way.
    for (int32_t t = 0; t < 1500; t += 20) {
        manager.UpdateProcesses(20);
        combat->Update(0.02f);
    }
    combat->SkipToEnd();
    // Taken between the two skips, so anything the second one starts or writes shows as a
    // difference.
    const size_t processes = manager.GetProcessCount();
    const int32_t linesAfterFirst = screen.combatLines;
    combat->SkipToEnd();
    EXPECT_EQ(screen.combatLines, linesAfterFirst) << "the second skip does nothing";
    EXPECT_EQ(manager.GetProcessCount(), processes);
    EXPECT_TRUE(combat->IsEnded());
    EXPECT_EQ(combat->GetEntriesLeft(), 0u);
    int32_t marquees = 0;
    for (const std::string& call : battleHooks.calls) {
        marquees += call.rfind("Marquee", 0) == 0 ? 1 : 0;
    }
    // Entries split between the two channels depending on when the skip came. The sum is fixed at
    // six, so none may be lost or shown twice.
    EXPECT_EQ(marquees + screen.combatLines, 6) << "every entry shown once, as a line or a marquee";
    EXPECT_TRUE(combat->GetNodeOfShip(victim)->IsHidden());
    EXPECT_EQ(screen.destroyed.count(victim), 1u);
    EXPECT_FALSE(combat->GetNodeOfShip(attackers->GetMembers()[0])->IsHidden());
    // The ships stand at the end of their plans.
    EXPECT_NEAR(combat->GetMotionClock(), combat->GetPlanningCycles() * 100.0f - 0.01f, 0.001f);
}

TEST_F(FleetCombatTest, PathsAreExtendedAheadOfTheClockAndShipsFlyThem) {
    CFleet* attackers = Fleet(1, 1, 2);
    CFleet* defenders = Fleet(2, 1, 3);
    Begin(attackers, defenders);
    ASSERT_EQ(combat->GetTracks().size(), 2u) << "one ship a side still flies";
    EXPECT_FLOAT_EQ(combat->GetPlanningCycles(), 1.0f);
    ISceneNode* node = combat->GetNodeOfShip(attackers->GetMembers()[0]);
    const gfx::Vec3 start = At(node);
    // 110 updates of one second carry the motion beyond the first planned cycle, which spans 100
    // steps of the motion clock.
    for (int32_t i = 0; i < 110; ++i) {
        combat->Update(1.0f);
    }
    EXPECT_GE(combat->GetPlanningCycles(), 2.0f) << "the next hundred steps were planned in time";
    gfx::Vec3 d = At(node) - start;
    EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 100.0f);
    gfx::Vec3 p, dir;
    // Asks for the path at the battle's present clock, the very moment the node was last placed
    // for.
    ASSERT_TRUE(combat->GetShipPathPosition(node, combat->GetMotionClock(), &p, &dir));
    d = p - At(node);
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.01f) << "the node stands where its path is";
    // A node the battle doesn't know has no path, and the answer is false rather than a made-up
    // position.
    EXPECT_FALSE(combat->GetShipPathPosition(nullptr, 0.0f, &p, &dir));
}

// The planned manoeuvres of two crowded fleets, pinned bit for bit: the steering is chaotic, so a
// change in which ships are tested against which, or in the order of the sums, shows in the hash.
TEST_F(FleetCombatTest, PlannedPathsOfCrowdedFleetsStayAsTheyWere) {
    CFleet* attackers = Fleet(1, 24, 2);
    CFleet* defenders = Fleet(2, 24, 3);
    Begin(attackers, defenders);
    ASSERT_EQ(combat->GetTracks().size(), 48u);
    for (int32_t i = 0; i < 3; ++i) {
        // Plans three further stretches of 100 steps without moving the clock, so the hash covers
        // many encounters between the ships.
        combat->PlanShipPaths(true, 100);
    }
    uint64_t hash = 1469598103934665603ull;
    // Each word is mixed in by exclusive or and then a multiplication, so the result depends on
    // the order of the words as well as on their values.
    auto mix = [&hash](uint32_t word) { hash = (hash ^ word) * 1099511628211ull; };
    auto mixFloat = [&mix](float f) {
        uint32_t bits = 0;
        // Copies the float's bits unchanged, so even a difference in the last place alters the
        // hash.
        std::memcpy(&bits, &f, sizeof bits);
        mix(bits);
    };
    for (const CombatShipTrack& track : combat->GetTracks()) {
        for (float f : {track.position.x, track.position.y, track.position.z, track.velocity.x, track.velocity.y,
                        track.velocity.z, track.yaw, track.pitch}) {
            mixFloat(f);
        }
        mix(static_cast<uint32_t>(track.yawCounter));
        mix(static_cast<uint32_t>(track.pitchCounter));
        mix(track.contact ? 1u : 0u);
    }
    // A deliberate change to the planning alters this number as well, and it then has to be taken
    // anew.
    EXPECT_EQ(hash, 13715378348455029692ull);
}

// Two small ships side by side: the second is pushed off the first by the full strength of the
// push at that distance, 3000 x r / (d x d - r), however much that exceeds the ship's speed.
TEST_F(FleetCombatTest, CloseShipsArePushedApartByTheFullStrengthOfTheirNearness) {
    // Set before Begin, whose node factory reads it: the radius of 2 enters the expected push
    // below.
    nodeHalf = 2.0f;
    CFleet* attackers = Fleet(1, 2, 2);
    CFleet* defenders = Fleet(2, 1, 3);
    Begin(attackers, defenders);
    // The two attackers stand 8 apart, while the defender is 2000 away and has no part in the
    // push.
    const gfx::Vec3 places[] = {gfx::Vec3(0, 0, 0), gfx::Vec3(8, 0, 0), gfx::Vec3(0, 0, 2000)};
    ISceneNode* nodes[] = {combat->GetNodeOfShip(attackers->GetMembers()[0]),
                           combat->GetNodeOfShip(attackers->GetMembers()[1]),
                           combat->GetNodeOfShip(defenders->GetMembers()[0])};
    for (size_t i = 0; i < 3; ++i) {
        gfx::Matrix m = gfx::Matrix::Identity();
        m(3, 0) = places[i].x;
        m(3, 1) = places[i].y;
        m(3, 2) = places[i].z;
        nodes[i]->SetLocalTransform(&m);
    }
    // Plans a single step from the places just given to the nodes, so the second ship's velocity
    // holds one push and nothing built up earlier.
    combat->PlanShipPaths(false, 1);
    const auto& tracks = combat->GetTracks();
    ASSERT_EQ(tracks.size(), 3u);
    ASSERT_EQ(tracks[0].node, nodes[0]);
    ASSERT_EQ(tracks[1].node, nodes[1]);
    const CombatShipTrack& pushed = tracks[1];
    ASSERT_FALSE(pushed.contact);
    // The first ship flew straight on to (0, 0, 12) before the second moved.
    gfx::Vec3 d = tracks[0].position - places[1];
    // The vector is (-8, 0, 12), so the distance is the root of 208, about 14.42, which is inside
    // the limit of 16.
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    ASSERT_LT(distance, 16.0f) << "within four times the radii";
    // The direction is tilted in y before it is brought to length 1: 40 / 14.42 is about 2.77, so
    // (-8, -2.77, 12) is then divided by 14.69.
    d.y -= 40.0f / distance;
    d = d / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With r = 2 this is 6000 / 206.001, about 29.1; the small addend is part of the formula being
    // checked.
    const float strength = 3000.0f * 2.0f / (distance * distance - 2.0f + 0.001f);
    ASSERT_GT(strength, 2.0f * pushed.speed) << "the case where a bounded push would differ";
    // Rebuilds the velocity the ship would have from its heading and speed alone. Subtracting it
    // from the planned velocity leaves just the push.
    const gfx::Vec3 steered(std::sin(pushed.yaw) * pushed.speed,
                            std::sin(pushed.pitch) * std::cos(pushed.yaw) * pushed.speed,
                            std::cos(pushed.yaw) * pushed.speed);
    const gfx::Vec3 push = pushed.velocity - steered;
    // The push points away from the first ship, against d: about +15.9 in x, +5.5 in y and -23.8
    // in z.
    EXPECT_NEAR(push.x, -d.x * strength, 0.01f);
    EXPECT_NEAR(push.y, -d.y * strength, 0.01f);
    EXPECT_NEAR(push.z, -d.z * strength, 0.01f);
}

// The aim points follow the moving ships: a starbase counts among its side's ships and adds no
// position.
TEST_F(FleetCombatTest, AimPointsFollowTheMovingShipsNotTheStarbases) {
    CFleet* attackers = Fleet(1, 0, 2);
    classStarShip* base = AddShip(1, 2, 2, 5);
    base->nAbilities |= kShipAbilityStarbase;
    base->pStarbase = std::make_unique<classStarbase>(0);
    attackers->AddShip(base, 0, 1);
    attackers->AddShip(AddShip(1, 2, 2, 5), 0, 1);
    CFleet* defenders = Fleet(2, 1, 3);
    Begin(attackers, defenders);
    gfx::Vec3 sum;
    int32_t moving = 0;
    for (const CombatShipTrack& track : combat->GetTracks()) {
        if (track.side == 1 && !track.starbase) {
            sum = sum + track.position;
            ++moving;
        }
    }
    ASSERT_EQ(moving, 1);
    // The side has two ships but only one adds a position, so the sum is halved: the starbase
    // counts in the divisor alone. The side's drift is added afterwards.
    const gfx::Vec3 expected = sum / 2.0f + combat->GetDrift(1);
    const gfx::Vec3 aim = combat->GetAimPoint(1);
    EXPECT_NEAR(aim.x, expected.x, 0.01f);
    EXPECT_NEAR(aim.y, expected.y, 0.01f);
    EXPECT_NEAR(aim.z, expected.z, 0.01f);
    attackers->vecMembers.clear();
    attackers->nMemberCount = 0;
    base->pStarbase.reset();
}

// The drift is drawn over the attacker formations' bounds: a lone attacker still drifts.
TEST_F(FleetCombatTest, ALoneAttackersFleetsDriftSpansItsFormation) {
    CFleet* attackers = Fleet(1, 1, 2);
    Begin(attackers, Fleet(2, 1, 3));
    CBoundBox box;
    for (CFleetFormation* formation : combat->GetFormations(1)) {
        CBoundBox bounds;
        formation->GetBounds(&bounds);
        // Gathers the bounds of all the attacker's formations into one box, the range the drift is
        // drawn from.
        box.Union(bounds);
    }
    ASSERT_FALSE(box.IsEmpty());
    const float reach = std::max(box.Range(0), box.Range(2));
    ASSERT_GE(reach, 20.0f) << "at least the ship's own box";
    const gfx::Vec3 drift = combat->GetDrift(2);
    const float length = std::sqrt(drift.x * drift.x + drift.y * drift.y + drift.z * drift.z);
    // The length is a share of the larger of the box's x and z extents: a reach of 20 allows
    // drifts from 5 to 11.
    EXPECT_GE(length, 0.25f * reach - 0.001f);
    EXPECT_LE(length, 0.55f * reach + 0.001f);
    // Side 2 drifts towards +z or not at all along it, away from the attackers, and side 1 gets
    // exactly the opposite.
    EXPECT_GE(drift.z, 0.0f);
    EXPECT_EQ(combat->GetDrift(1), drift * -1.0f);
}

// The drift's point is drawn x, then y, then z, then its length.
TEST_F(FleetCombatTest, TheDriftIsDrawnAxisByAxisInOrder) {
    CFleet* attackers = Fleet(1, 3, 2);
    Begin(attackers, Fleet(2, 1, 3));
    CBoundBox box;
    for (CFleetFormation* formation : combat->GetFormations(1)) {
        CBoundBox bounds;
        formation->GetBounds(&bounds);
        box.Union(bounds);
    }
    // The same seed is set twice, once for the battle's own choice and once for the draws repeated
    // here, so both see the same sequence.
    SeedPresentationRandom(11);
    combat->ChooseFleetDrift();
    SeedPresentationRandom(11);
    // One draw per statement fixes the order. As arguments of a single constructor call in
    // parentheses, the draws could be evaluated in any order and swap axes.
    const float x = PresentationRandomRange(box.Lo().x, box.Hi().x);
    const float y = PresentationRandomRange(box.Lo().y, box.Hi().y);
    const float z = std::fabs(PresentationRandomRange(box.Lo().z, box.Hi().z));
    const float length = std::sqrt(x * x + y * y + z * z);
    // Dividing by the point's length keeps only its direction; the fourth draw then sets the
    // length as a share of the reach.
    const float scale = std::max(box.Range(0), box.Range(2)) * PresentationRandomRange(0.25f, 0.55f) / length;
    const gfx::Vec3 drift = combat->GetDrift(2);
    EXPECT_NEAR(drift.x, x * scale, 0.001f);
    EXPECT_NEAR(drift.y, y * scale, 0.001f);
    EXPECT_NEAR(drift.z, z * scale, 0.001f);
}

TEST_F(FleetCombatTest, ATrackingMissileAimsWhereItsTargetWillBeOnItsPlannedPath) {
    CFleet* attackers = Fleet(1, 1, 2);
    CFleet* defenders = Fleet(2, 1, 3);
    Begin(attackers, defenders);
    // Five seconds of motion bring the ships off their starting places before the missile is
    // fired.
    for (int32_t i = 0; i < 10; ++i) {
        combat->Update(0.5f);
    }
    ISceneNode* shooter = combat->GetNodeOfShip(attackers->GetMembers()[0]);
    ISceneNode* target = combat->GetNodeOfShip(defenders->GetMembers()[0]);
    auto* fire = new RecordingFire();
    fire->AddRef();
    const gfx::Vec3 muzzle = At(shooter), aim = At(target);
    CFireWeaponProcess missile(fire, muzzle, aim, aim, gfx::Vec3(), gfx::Vec3(), true, 0, shooter, target, false);
    const float flight = missile.GetFlightTime();
    ASSERT_GT(flight, 0.0f);
    // The missile was built with the target's present position as its aim; initialising it is what
    // moves the aim to the planned path.
    missile.OnInitialize();
    gfx::Vec3 expected;
    // Flight time is in seconds, so it is multiplied by the battle's speed to become steps of the
    // motion clock.
    ASSERT_TRUE(combat->GetShipPathPosition(target, combat->GetMotionClock() + combat->GetSpeed() * flight, &expected,
                                            nullptr));
    gfx::Vec3 d = missile.GetAimPoint() - expected;
    EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.01f);
    d = expected - aim;
    // Without this, the test would also pass for a target that hardly moves, where leading and not
    // leading look alike.
    EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f) << "ahead of where the target is now";
    fire->Release();
}

TEST_F(FleetCombatTest, ABattleForgetsItsDamageIndicatorsAndItsProcessesWhenItEnds) {
    CFleet* attackers = Fleet(1, 2, 2);
    Begin(attackers, Fleet(2, 1, 3));
    // Shows that the battle had processes running, so the zero after its end means something.
    EXPECT_GT(manager.GetProcessCount(), 0u);
    EXPECT_EQ(CFleetCombat::Current(), combat.get());
    combat.reset();
    EXPECT_EQ(manager.GetProcessCount(), 0u) << "no round may run after the battle";
    EXPECT_EQ(CFleetCombat::Current(), nullptr);
}
