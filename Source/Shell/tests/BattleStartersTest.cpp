// The shell's battle commands on a small map: settled at once with "BattleType" 0, handed to the
// start process (camera wait) or begun at once otherwise, and in every case ending with the ship
// movement hold released, the losers gone and the map told; a fleet keeps the moves it had used.
#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Shell/BattleStarters.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/Fleet.h"
#include "TestSupport/BattleTestSupport.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class BattleStartersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ResetShellState();
        scope = std::make_unique<BattleHooksScope>(&shellBattles);
        g_bPreventMoveShip = 0;
    }
    void TearDown() override {
        GameProcessManager().DeleteAllProcesses(true);
        scope.reset();
        g_bPreventMoveShip = 0;
        ResetShellState();
        MapTest::TearDown();
    }
    void Options(int32_t battleType, int32_t viewAttacks) {
        hooks.Preferences().SetInt("GameOptions", "BattleType", battleType);
        hooks.Preferences().SetInt("GameOptions", "ViewAttacks", viewAttacks);
    }
    std::vector<int32_t> NoticesFor(const void* object) const {
        std::vector<int32_t> codes;
        for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
            if (call.object == object) {
                codes.push_back(static_cast<int32_t>(call.code));
            }
        }
        return codes;
    }
    void RunProcesses(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            GameProcessManager().UpdateProcesses(16);
        }
    }

    ShellBattleHooks shellBattles;
    std::unique_ptr<BattleHooksScope> scope;
};

TEST_F(BattleStartersTest, BattleTypeZeroSettlesAtOnceAndNeverHoldsTheShips) {
    Options(0, 1);
    Shell().followedComputerMove = 1;
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 1);
    classPlanet* planet = AddPlanet(4, 2, 3);
    attacker->SetBattle(1);
    defender->SetBattle(1);
    hooks.calls.clear();
    UISimpleShipBattle(attacker, defender, 0, 1, 5, 2, planet);
    EXPECT_EQ(GameProcessManager().GetProcessCount(), 0u);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_EQ(Shell().followedComputerMove, 0);
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
    EXPECT_EQ(attacker->pBattle, 0);
    EXPECT_EQ(defender->pBattle, 0);
    // The planet's fight is announced (with the orbiting ship shown, as the option is on) and ended.
    EXPECT_EQ(NoticesFor(planet), (std::vector<int32_t>{1046, 1050, 1047, 1051}));
    EXPECT_EQ(hooks.CallsNamed("RefreshMainScreenContext").size(), 1u);
}

TEST_F(BattleStartersTest, ShownBattlesWaitForTheCameraOrBeginAtOnceThenReleaseTheHold) {
    for (int32_t viewAttacks : {1, 0}) {
        SCOPED_TRACE(viewAttacks);
        Options(1, viewAttacks);
        classStarShip* attacker = AddShip(1, 2, 2, 3);
        classStarShip* defender = AddShip(2, 2, 3, 1);
        UISimpleShipBattle(attacker, defender, 1, 0, 0, 4, nullptr);
        if (viewAttacks != 0) {
            // The start process waits for the map camera; the ships are held meanwhile.
            std::vector<ProcessPtr> starts;
            GameProcessManager().GetProcessesOfType(kStartBattleProcessType, starts, false, 0);
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(g_bPreventMoveShip, 1);
            EXPECT_FALSE(attacker->IsDestroyed());
            RunProcesses(3);
        }
        // Without the map view's scene the battle cannot be drawn: it is settled, the hold let go.
        EXPECT_EQ(g_bPreventMoveShip, 0);
        EXPECT_TRUE(attacker->IsDestroyed());
        EXPECT_FALSE(defender->IsDestroyed());
        EXPECT_EQ(GameProcessManager().GetProcessCount(), 0u);
    }
}

TEST_F(BattleStartersTest, AFleetLosesItsDeadMembersButNotTheMovesItUsed) {
    Options(0, 0);
    auto* fleet = AddShip<CFleet>(1, 5, 5);
    std::vector<classStarShip*> members;
    for (int32_t i = 0; i < 3; ++i) {
        classStarShip* member = AddShip(1, 5, 5, 2);
        const_cast<classShipTypes*>(member->pShipType)->currentStats.speed = 6;
        member->nMovesLeft = 6;
        member->nBattleStartMaxHitPoints = 10;
        member->nDamage = i == 0 ? 10 : 0; // the first one died in the battle
        fleet->AddShip(member);
        members.push_back(member);
    }
    fleet->nTotalMoves = 6;
    fleet->nMovesLeft = 2; // four moves used before the battle
    classStarShip* defender = AddShip(2, 5, 6, 1);
    UISimpleShipBattle(fleet, defender, 0, 0, 0, 7, nullptr);
    EXPECT_TRUE(members[0]->IsDestroyed());
    EXPECT_FALSE(members[1]->IsDestroyed());
    EXPECT_EQ(fleet->nMemberCount, 2u);
    ASSERT_GE(fleet->GetTotalMoves(), 4);
    EXPECT_EQ(fleet->nMovesLeft, std::min(6, fleet->GetTotalMoves()) - 4);
    EXPECT_FALSE(fleet->IsDestroyed());
}

TEST_F(BattleStartersTest, AMiningBaseAttackEndsWithTheBaseDemolishedAndTheHoldReleased) {
    for (int32_t battleType : {0, 1}) {
        SCOPED_TRACE(battleType);
        Options(battleType, 0);
        classStarShip* ship = AddShip(1, 2, 2, 3);
        ship->SetBattle(1);
        CAsteroidFieldMiningBase base;
        base.SetUnderAttack(1);
        UISimpleShipBattleVsAsteroidFieldMiningBase(ship, &base);
        EXPECT_TRUE(base.IsDestroyed());
        EXPECT_EQ(base.IsUnderAttack(), 0);
        EXPECT_EQ(ship->pBattle, 0);
        EXPECT_EQ(g_bPreventMoveShip, 0);
    }
    // With the camera wait the hold lasts until the start process ends.
    Options(1, 1);
    classStarShip* ship = AddShip(1, 2, 2, 3);
    CAsteroidFieldMiningBase base;
    UISimpleShipBattleVsAsteroidFieldMiningBase(ship, &base);
    EXPECT_EQ(g_bPreventMoveShip, 1);
    EXPECT_FALSE(base.IsDestroyed());
    RunProcesses(3);
    EXPECT_TRUE(base.IsDestroyed());
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

TEST_F(BattleStartersTest, TheShellsPopupHooksTakeEveryBattleOver) {
    Options(0, 0);
    ShellPopupHooks popups;
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 1);
    // Bit 0 the attacker destroyed, bit 1 the target.
    EXPECT_TRUE(popups.StartInstantBattle(attacker, defender, 2, 3, 0, nullptr));
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
    EXPECT_TRUE(popups.StartSimpleBattle(attacker, AddShip(2, 2, 4, 1), 1, 0, 0, nullptr));
    EXPECT_TRUE(attacker->IsDestroyed());
    EXPECT_FALSE(popups.StartInstantBattle(nullptr, defender, 0, 0, 0, nullptr));
    CAsteroidFieldMiningBase base;
    EXPECT_TRUE(popups.StartMiningBaseBattle(AddShip(1, 3, 3, 2), &base));
    EXPECT_TRUE(base.IsDestroyed());
    EXPECT_FALSE(popups.StartMiningBaseBattle(AddShip(1, 3, 3, 2), nullptr));
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

} // namespace
