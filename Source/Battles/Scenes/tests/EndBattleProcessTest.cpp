// The end of a two-ship battle on real ships: the constructor chosen by the fleet marks, the move
// block released, battles cleared, a fleet's and its members' moves kept and the members the
// battle killed removed.
#include "Battles/Scenes/EndBattleProcess.h"
#include "Battles/Scenes/ShipVolleyGraphics.h"
#include "Graphics/ShipDamageIndicator.h"
#include "TestSupport/MapTestSupport.h"
#include "Rendra/SceneNode.h"
#include "Ships/Fleet.h"

#include <gtest/gtest.h>

namespace {
// Runs CEndBattleProcess against real ships and fleets on the test map. A test puts ships into the
// state a finished battle leaves, with pBattle set and damage measured against
// nBattleStartMaxHitPoints, then attaches the process and gives the manager one update, which both
// starts and finishes its work. Results are read from the ships, from node reference counts and
// from the notices recorded in hooks. Those notices are cleared just before the update, so that
// the ones caused by building the scene aren't counted.
class EndBattleTest : public MapTest {
protected:
    // Processes go first, while the ships and nodes they were given still exist; the map's own
    // teardown follows.
    void TearDown() override {
        manager.DeleteAllProcesses(true);
        MapTest::TearDown();
    }
    CProcessManager manager;
};
} // namespace

TEST_F(EndBattleTest, FleetMarksChooseTheSlots) {
    classStarShip* a = AddShip(1, 2, 2);
    classStarShip* d = AddShip(2, 2, 3);
    struct Case {
        bool markAttacker;
        bool markDefender;
    };
    // All four combinations of marks. A marked side must fill its fleet slot and leave its plain
    // slot null, and an unmarked side the reverse, so no ship sits in both.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SmartPtr<CProcess> made =
            NewEndBattleProcess(c.markAttacker ? a : nullptr, c.markDefender ? d : nullptr, a, d, nullptr, nullptr);
        // The factory returns the base type; the cast reaches the slot getters. The process isn't
        // attached here, so only its construction is tested.
        auto* end = static_cast<CEndBattleProcess*>(made.Get());
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->GetType(), kEndBattleProcessType);
        EXPECT_EQ(end->GetAttackerFleet(), c.markAttacker ? a : nullptr);
        EXPECT_EQ(end->GetAttacker(), c.markAttacker ? nullptr : a);
        EXPECT_EQ(end->GetDefenderFleet(), c.markDefender ? d : nullptr);
        EXPECT_EQ(end->GetDefender(), c.markDefender ? nullptr : d);
    }
}

TEST_F(EndBattleTest, PlainShipsOnlyLoseTheirBattleAndTheBlockIsReleased) {
    classStarShip* a = AddShip(1, 2, 2);
    classStarShip* d = AddShip(2, 2, 3);
    a->pBattle = d->pBattle = 1;
    g_bPreventMoveShip = 1;
    CSceneNode* node = new CSceneNode();
    node->AddRef();
    manager.Attach(NewEndBattleProcess(nullptr, nullptr, a, d, node, node));
    // The same node was passed for both sides, so the count is this test's one reference plus two
    // held by the process.
    EXPECT_EQ(node->GetRefCount(), 3);
    hooks.calls.clear();
    // One update is enough: it clears the block and both battle marks, and the ended process gives
    // its node references back.
    manager.UpdateProcesses(16);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_EQ(a->pBattle, 0);
    EXPECT_EQ(d->pBattle, 0);
    EXPECT_EQ(node->GetRefCount(), 1) << "both nodes given back when it ends";
    EXPECT_TRUE(hooks.CallsNamed("NotifyMapViewObject").empty()) << "no ship had a destination";
    EXPECT_TRUE(log.Contains("Setting g_bPreventMoveShip = FALSE in CEndBattleProcess::OnInitialize()"));
    node->Release();
}

TEST_F(EndBattleTest, AFleetAndItsLivingMembersKeepTheirMovesAndTheDeadLeave) {
    CFleet* fleet = AddShip<CFleet>(1, 2, 2);
    // The ability bit is set by hand, since creating a CFleet through AddShip is followed here by
    // filling in what marks it as a fleet.
    fleet->nAbilities |= kShipAbilityFleet;
    fleet->nFleetID = 7;
    classStarShip* first = AddShip(1, 2, 2);
    classStarShip* second = AddShip(1, 2, 2);
    classStarShip* fallen = AddShip(1, 2, 2);
    for (classStarShip* member : {first, second, fallen}) {
        ASSERT_EQ(fleet->AddShip(member, 0, 1), 1);
        // Damage is judged against this figure, so the member with nDamage 10 counts as killed
        // while the undamaged two live.
        member->nBattleStartMaxHitPoints = 10;
        member->nTotalMoves = 6;
        member->nMovesLeft = 5;
    }
    fallen->nDamage = 10;
    fleet->nTotalMoves = 6;
    // The fleet's 2 moves differ from its members' 5, so copying moves in either direction would
    // show in the checks below.
    fleet->nMovesLeft = 2;
    fleet->pBattle = 1;
    classStarShip* d = AddShip(2, 2, 3);
    manager.Attach(NewEndBattleProcess(fleet, nullptr, fleet, d, nullptr, nullptr));
    hooks.calls.clear();
    manager.UpdateProcesses(16);
    EXPECT_EQ(fleet->pBattle, 0);
    EXPECT_EQ(fleet->nMovesLeft, 2);
    EXPECT_EQ(first->nMovesLeft, 5) << "a member keeps its own moves, as after a settled battle";
    EXPECT_EQ(second->nMovesLeft, 5);
    EXPECT_TRUE(fallen->IsDestroyed()) << "a member the battle killed leaves the fleet";
    EXPECT_EQ(fleet->GetMemberCount(), 2u);
    EXPECT_FALSE(fleet->IsDestroyed());
    int32_t moved = 0;
    for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
        // Counts notices with code 1029 about the fleet itself; notices about its members or with
        // other codes don't add to the total.
        moved += call.code == 1029 && call.object == fleet ? 1 : 0;
    }
    EXPECT_EQ(moved, 1);
    // The fleet enters the map's teardown without pointers to its members.
    fleet->vecMembers.clear();
}

TEST_F(EndBattleTest, AFleetWithOneSurvivorIsDisbanded) {
    CFleet* fleet = AddShip<CFleet>(1, 2, 2);
    fleet->nAbilities |= kShipAbilityFleet;
    fleet->nFleetID = 8;
    classStarShip* survivor = AddShip(1, 2, 2);
    classStarShip* fallen = AddShip(1, 2, 2);
    for (classStarShip* member : {survivor, fallen}) {
        ASSERT_EQ(fleet->AddShip(member, 0, 1), 1);
        member->nBattleStartMaxHitPoints = 10;
    }
    // Damage of 12 against 10 hit points: going past the maximum kills just as reaching it exactly
    // does. One of two members is left, and unlike the two survivors of the test above, a lone
    // ship doesn't keep the fleet alive.
    fallen->nDamage = 12;
    fleet->pBattle = 1;
    classStarShip* d = AddShip(2, 2, 3);
    manager.Attach(NewEndBattleProcess(fleet, nullptr, fleet, d, nullptr, nullptr));
    hooks.calls.clear();
    manager.UpdateProcesses(16);
    EXPECT_TRUE(fallen->IsDestroyed());
    EXPECT_TRUE(fleet->IsDestroyed());
    EXPECT_FALSE(survivor->IsDestroyed());
    EXPECT_FALSE(survivor->IsInFleet()) << "the survivor stands on the map again";
    EXPECT_EQ(fleet->GetMemberCount(), 0u);
    fleet->vecMembers.clear();
}

namespace {
// The real view's damage indicators, effects recorded without ship graphics.
class CountingDamageGraphics : public CShipVolleyGraphics {
public:
    void AddDamageEffect(ISceneNode* node, int32_t hardpoint, int32_t option) override {
        effects.push_back(option);
        // Bringing the indicator up to date is what makes the second end quiet. If only the option
        // were recorded, the indicator would still show less damage than the ship has, and the
        // same difference would be found again. A node without an indicator is just recorded.
        if (CShipDamageIndicator* indicator = GetDamageIndicator(node)) {
            indicator->Update(nullptr, hardpoint, true);
        }
    }
    std::vector<int32_t> effects;
};
} // namespace

TEST_F(EndBattleTest, AMemberShownWithLessDamageGetsTheDifferenceOnce) {
    CFleet* fleet = AddShip<CFleet>(1, 2, 2);
    fleet->nAbilities |= kShipAbilityFleet;
    fleet->nFleetID = 9;
    classStarShip* hurt = AddShip(1, 2, 2);
    classStarShip* whole = AddShip(1, 2, 2);
    classStarShip* third = AddShip(1, 2, 2);
    CountingDamageGraphics graphics;
    std::vector<CSceneNode*> nodes;
    for (classStarShip* member : {hurt, whole, third}) {
        ASSERT_EQ(fleet->AddShip(member, 0, 1), 1);
        member->nBattleStartMaxHitPoints = 10;
        // The view forgets indicators of ships that aren't in the galaxy's list, so the members
        // must be on it before their nodes are registered.
        member->AddToList(galaxy->shipList);
        nodes.push_back(new CSceneNode());
        nodes.back()->AddRef();
        // Registered while the member is still whole, so the damage set afterwards is a difference
        // the indicator hasn't shown yet.
        graphics.SetShipOfNode(nodes.back(), member, nullptr);
    }
    // Effects built for 10 hit points; the member now has 4 left.
    hurt->nDamage = 6;
    int32_t noticesOfRound[2] = {0, 0};
    for (int32_t round = 0; round < 2; ++round) {
        fleet->pBattle = 1;
        auto end = NewEndBattleProcess(fleet, nullptr, fleet, nullptr, nullptr, nullptr);
        static_cast<CEndBattleProcess*>(end.Get())->SetDamageGraphics(&graphics);
        manager.Attach(end);
        hooks.calls.clear();
        manager.UpdateProcesses(16);
        // The effects aren't cleared between rounds. Finding the same three after the second round
        // therefore proves that it added none.
        EXPECT_EQ(graphics.effects, (std::vector<int32_t>{1, 1, 1})) << "three effects, option 1, once: " << round;
        int32_t damageNotices = 0;
        for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
            damageNotices += call.code == kNoticeMoved && call.object == fleet ? 1 : 0;
        }
        noticesOfRound[round] = damageNotices;
    }
    // 1031 also comes from the fleet's figures; 1032 follows the damage, in the first end only.
    EXPECT_EQ(noticesOfRound[0], 1);
    EXPECT_EQ(noticesOfRound[1], 0);
    galaxy->shipList = nullptr;
    for (CSceneNode* node : nodes) {
        // Forgetting the node first makes the view drop its reference; the Release after it drops
        // the test's own.
        graphics.ForgetNode(node);
        node->Release();
    }
    fleet->vecMembers.clear();
}

TEST_F(EndBattleTest, TheVolleyViewForgetsTheIndicatorOfAShipThatLeftTheGalaxy) {
    classStarShip* ship = AddShip(1, 2, 2);
    ship->AddToList(galaxy->shipList);
    CShipVolleyGraphics graphics;
    auto* node = new CSceneNode();
    node->AddRef();
    graphics.SetShipOfNode(node, ship, nullptr);
    EXPECT_EQ(node->GetRefCount(), 2) << "the view holds the node, so its address cannot pass to another";
    EXPECT_NE(graphics.GetDamageIndicator(node), nullptr);
    EXPECT_EQ(graphics.FindNodeOfShip(ship), node);
    ship->RemoveFromList(galaxy->shipList);
    // Nothing told the view about the removal. The lookup itself notices that the ship is no
    // longer listed, drops the entry and gives back the node, which is why the count and the
    // reference are checked after it.
    EXPECT_EQ(graphics.GetDamageIndicator(node), nullptr) << "its ship left: forgotten";
    EXPECT_EQ(graphics.GetIndicatorCount(), 0u);
    EXPECT_EQ(node->GetRefCount(), 1);
    // Registering a node with no ship must not leave a reference behind once everything is
    // forgotten.
    graphics.SetShipOfNode(node, nullptr, nullptr);
    graphics.ForgetAll();
    EXPECT_EQ(node->GetRefCount(), 1);
    node->Release();
    galaxy->shipList = nullptr;
}
