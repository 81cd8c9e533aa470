// The shell's battle commands with the galaxy map view shown: a battle whose camera is not sent to it
// ("ViewAttacks" off) is still drawn on the map, the ships turning to face each other first, and it
// ends as the same battle settled at once ends; a terror star's strike watched from the map begins once
// the camera has come to the terror star.
#include "MapViewTestSupport.h"

#include "Battles/Scenes/TerrorStarAttack.h"
#include "Battles/TurnProcesses.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Process.h"
#include "Galaxy/Star.h"
#include "Shell/BattleStarters.h"
#include "Shell/ShellModelHooks.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "TestSupport/BattleTestSupport.h"

#include <memory>
#include <utility>
#include <vector>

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

// A battle settled at once (battles not shown) takes the dead ship's picture off the map at once,
// as a shown battle does at its end.
TEST_F(BattleStartersMapTest, ABattleSettledAtOnceTakesTheDeadShipOffTheMap) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    hooks.Preferences().SetInt("GameOptions", "BattleType", 0);
    classStarShip* attacker = AddShip(0, 4, 2, 3);
    classStarShip* defender = AddShip(1, 5, 2, 2);
    Attach(attacker, "ShipSettledA");
    Attach(defender, "ShipSettledD");
    ASSERT_NE(Find(defender), nullptr);
    ASSERT_FALSE(Find(defender)->IsHidden());
    // As the model marks both before it hands the battle over.
    attacker->SetBattle(1);
    defender->SetBattle(1);
    UISimpleShipBattle(attacker, defender, 0, 1, 10, 0, nullptr);
    EXPECT_TRUE(defender->IsDestroyed());
    ISceneNode* left = Find(defender);
    EXPECT_TRUE(left == nullptr || left->IsHidden()) << "the dead ship's picture stays on the map";
    ASSERT_NE(Find(attacker), nullptr);
    EXPECT_FALSE(Find(attacker)->IsHidden());
    EXPECT_EQ(defender->GetBattle(), 0);
}

TEST_F(BattleStartersMapTest, ATerrorStarStrikeWatchedOnTheMapBeginsWhenTheCameraHasComeToTheTerrorStar) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    hooks.Preferences().SetInt("GameOptions", "BattleType", 1);
    hooks.Preferences().SetInt("GameOptions", "ViewAttacks", 1);
    hooks.Preferences().SetInt("GameOptions", "ShowShipBattles", 1);
    ShellPopupHooks popups;
    ModelServices services = Services();
    services.popups = &popups;
    ScopedModelServices withShellPopups(services);

    classStar* star = AddStar(0, 5, 2);
    star->SetActive(1);
    Attach(star, "Star0");
    classStarShip* terrorStar = AddShip(0, 7, 2, 3);
    terrorStar->nAbilities |= kShipAbilityStarbase;
    terrorStar->pStarbase = std::make_unique<classStarbase>(0);
    terrorStar->pStarbase->nType = kStarbaseTerrorStar;
    terrorStar->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
    terrorStar->nTotalMoves = 2;
    terrorStar->nMovesLeft = 2;
    terrorStar->AddToList(galaxy->shipList);
    // The test frees its own ships: off the galaxy's list again however the test ends.
    struct OffTheList {
        classGalaxy& galaxy;
        classStarShip* ship;
        ~OffTheList() { ship->RemoveFromList(galaxy.shipList); }
    } offTheList{*galaxy, terrorStar};
    // What the presentation asks of the map camera.
    struct CameraRecorder : ShellBattleHooks {
        std::vector<std::pair<float, float>> scrolls;
        void ScrollMapToPoint(float x, float y) override {
            scrolls.emplace_back(x, y);
            ShellBattleHooks::ScrollMapToPoint(x, y);
        }
    } camera;
    BattleHooksScope withCamera(&camera);

    // The human player's terror star strikes the star (the model's step, with the map shown).
    terrorStar->StartTerrorStarStrike(star);
    CProcessManager& manager = GameProcessManager();
    std::vector<ProcessPtr> waits;
    manager.GetProcessesOfType(kStartTerrorStarAttackProcessType, waits, false, 0);
    ASSERT_EQ(waits.size(), 1u) << "the strike waits for the camera first";
    EXPECT_EQ(g_bPreventMoveShip, 1);
    manager.UpdateProcesses(20);
    ASSERT_FALSE(camera.scrolls.empty());
    EXPECT_FLOAT_EQ(camera.scrolls.front().first, terrorStar->GetPosition().x)
        << "the camera is sent to the terror star";
    EXPECT_FLOAT_EQ(camera.scrolls.front().second, terrorStar->GetPosition().y);
    EXPECT_FALSE(star->IsDestroyed()) << "nothing is struck before the camera is there";

    RunProcessesWithView(40000);
    EXPECT_FALSE(manager.HasProcesses()) << "the strike ended";
    EXPECT_TRUE(star->IsDestroyed());
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

} // namespace
