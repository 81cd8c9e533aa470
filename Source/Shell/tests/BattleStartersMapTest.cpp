// The shell's battle commands with the galaxy map view shown: a battle whose camera is not sent to it
// ("ViewAttacks" off) is still drawn on the map, the ships turning to face each other first, and it
// ends as the same battle settled at once ends.
#include "MapViewTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Process.h"
#include "Shell/BattleStarters.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "TestSupport/BattleTestSupport.h"

#include <memory>

namespace {

class BattleStartersMapTest : public mapviewtest::MapViewTest {
protected:
    void SetUp() override {
        MapViewTest::SetUp();
        ResetShellState();
        scope = std::make_unique<BattleHooksScope>(&shellBattles);
        g_bPreventMoveShip = 0;
        PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
        PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF0000u;
    }
    void TearDown() override {
        GameProcessManager().DeleteAllProcesses(true);
        scope.reset();
        g_bPreventMoveShip = 0;
        ResetShellState();
        MapViewTest::TearDown();
    }

    ShellBattleHooks shellBattles;
    std::unique_ptr<BattleHooksScope> scope;
};

TEST_F(BattleStartersMapTest, WithoutTheCameraWaitTheBattleIsStillDrawnOnTheMapAfterTheShipsTurn) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    hooks.Preferences().SetInt("GameOptions", "BattleType", 1);
    hooks.Preferences().SetInt("GameOptions", "ViewAttacks", 0);
    classStarShip* attacker = AddShip(0, 4, 2, 3);
    classStarShip* defender = AddShip(1, 6, 3, 2);
    for (classStarShip* ship : {attacker, defender}) {
        ship->nBattleStartMaxHitPoints = 10;
        ship->SetBattle(1);
    }
    const int32_t attackerGoal = attacker->GetDirectionTo(defender->GetPosition());
    const int32_t defenderGoal = defender->GetDirectionTo(attacker->GetPosition());
    attacker->SetFacing((attackerGoal + 4) % 8);
    defender->SetFacing((defenderGoal + 4) % 8);

    UISimpleShipBattle(attacker, defender, 0, 1, 10, 2, nullptr);
    CProcessManager& manager = GameProcessManager();
    std::vector<ProcessPtr> waits;
    manager.GetProcessesOfType(CDelayProcess::kType, waits, false, 0);
    EXPECT_EQ(waits.size(), 1u) << "drawn on the map, beginning with the wait before the turn";
    EXPECT_EQ(g_bPreventMoveShip, 1) << "the ships are held while it is drawn";
    EXPECT_FALSE(defender->IsDestroyed());
    RunProcessesWithView(20000);
    EXPECT_FALSE(manager.HasProcesses()) << "the battle ended";
    EXPECT_EQ(attacker->GetFacing(), attackerGoal);
    EXPECT_EQ(defender->GetFacing(), defenderGoal);
    EXPECT_TRUE(defender->IsDestroyed());
    EXPECT_FALSE(attacker->IsDestroyed());
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

} // namespace
