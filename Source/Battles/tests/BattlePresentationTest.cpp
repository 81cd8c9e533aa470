// Resolved battles handed by the ships to the map's start processes through the installed popup
// hooks, run headless on a process manager: the simple battle waits for the camera and begins on
// the map, "BattleType" 0 leaves the outcome to the model at once, and the fleet battle opens its
// popup only for the human player, carrying an outcome where both sides survive.
#include "Battles/BattlePresentation.h"
#include "Battles/BattleProcesses.h"
#include "TestSupport/BattleTestSupport.h"
#include "Foundation/IniSettings.h"
#include "TestSupport/MapTestSupport.h"
#include "Ships/Fleet.h"
#include "Ships/ShipBattleRules.h"

#include <gtest/gtest.h>

namespace {
class PopupRecordBattleHooks : public RecordingBattleHooks {
public:
    void QueueFleetBattlePopup(const FleetBattleRecord& shown) override {
        RecordingBattleHooks::QueueFleetBattlePopup(shown);
        record = shown;
    }
    FleetBattleRecord record;
};

class BattlePresentationTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ModelServices services = Services();
        services.battles = &battle;
        services.popups = &presentation;
        scope = std::make_unique<ScopedModelServices>(services);
        g_currentPlayer = 1;
        g_bPreventMoveShip = 0;
        // Both fire in turn: the map presentation of a two-ship battle.
        SetOption("BattleType", 2);
    }
    void TearDown() override {
        manager.DeleteAllProcesses(true);
        scope.reset();
        g_bPreventMoveShip = 0;
        MapTest::TearDown();
    }
    void Run(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            manager.UpdateProcesses(100);
        }
    }
    void SetOption(const char* key, int32_t value) { hooks.Preferences().SetInt("GameOptions", key, value); }

    PopupRecordBattleHooks battle;
    CProcessManager manager;
    CBattlePresentationHooks presentation{manager};
    std::unique_ptr<ScopedModelServices> scope;
};
} // namespace

TEST_F(BattlePresentationTest, AShownSimpleBattleBeginsOnTheMapOnceTheCameraArrives) {
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 3);
    const Vec3 at = defender->GetPosition();
    battle.cameraX = at.x;
    battle.cameraY = at.y;
    attacker->PresentBattle(defender, nullptr, 1, kBattleAttackerSurvives, 6, 0);
    EXPECT_EQ(g_bPreventMoveShip, 1) << "ships wait for the presentation";
    EXPECT_TRUE(manager.HasProcesses());
    // The outcome is the model's from the battle's start, shown or not; the dead ship keeps its
    // battle mark, and the map its graphic, until the battle's end step.
    EXPECT_TRUE(defender->IsDestroyed()) << "the outcome waits for the presentation";
    EXPECT_NE(defender->GetBattle(), 0);
    EXPECT_TRUE(defender->HoldsMapGraphic()) << "the map lets go of the dying ship before its battle shows";
    Run(3);
    EXPECT_EQ(battle.Count("BeginSimpleShipBattle 6"), 1);
    EXPECT_FALSE(manager.HasProcesses());
}

TEST_F(BattlePresentationTest, WithoutViewAttacksTheBattleBeginsAtOnceAndBattleTypeZeroShowsNothing) {
    classStarShip* attacker = AddShip(1, 2, 2, 3);
    classStarShip* defender = AddShip(2, 2, 3, 3);
    SetOption("ViewAttacks", 0);
    attacker->PresentBattle(defender, nullptr, 1, kBattleAttackerSurvives, 5, 0);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(battle.Count("BeginSimpleShipBattle 5"), 1);

    g_bPreventMoveShip = 0;
    SetOption("BattleType", 0);
    classStarShip* loser = AddShip(2, 3, 3, 3);
    attacker->PresentBattle(loser, nullptr, 1, kBattleAttackerSurvives, 5, 0);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    EXPECT_TRUE(loser->IsDestroyed()) << "unpresented, the model applies the outcome";
}

TEST_F(BattlePresentationTest, AFleetBattleOpensItsPopupOnlyForTheHumanPlayer) {
    SetOption("FullFleetBattles", 1);
    SetOption("ViewAttacks", 0);
    auto* fleet = AddShip<CFleet>(1, 2, 2);
    fleet->nAbilities |= kShipAbilityFleet;
    classStarShip* defender = AddShip(2, 2, 3, 3);
    presentation.StartFleetBattle(fleet, defender, nullptr, kBattleBothSurvive);
    ASSERT_EQ(battle.Count("FleetBattlePopup " + std::to_string(reinterpret_cast<intptr_t>(fleet))), 1);
    EXPECT_EQ(battle.record.values[kFleetBattleRecordDefender], reinterpret_cast<intptr_t>(defender));
    EXPECT_EQ(battle.record.values[kFleetBattleRecordResult], kBattleBothSurvive);
    EXPECT_EQ(g_bPreventMoveShip, 1);
    EXPECT_FALSE(fleet->IsDestroyed());
    EXPECT_FALSE(defender->IsDestroyed()) << "both sides survive";

    SetOption("ViewAttacks", 1);
    battle.calls.clear();
    EXPECT_TRUE(presentation.StartFleetBattle(fleet, defender, nullptr, kBattleBothSurvive));
    EXPECT_TRUE(manager.HasProcesses()) << "the popup waits for the camera";
    EXPECT_TRUE(battle.calls.empty());
    Run(25);
    EXPECT_EQ(battle.Count("FleetBattlePopup " + std::to_string(reinterpret_cast<intptr_t>(fleet))), 1);

    classStarShip* other = AddShip(3, 4, 4, 3);
    g_bPreventMoveShip = 0;
    EXPECT_FALSE(presentation.StartFleetBattle(other, defender, nullptr, kBattleAttackerSurvives))
        << "computer players' battles are not shown";
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

// A program without a map still presents through the battle hooks' defaults: the battle is settled
// at once, as if it had not been shown, and the move block released.
TEST_F(BattlePresentationTest, WithoutAMapAShownBattleIsSettledAtOnce) {
    IBattleHooks screenless;
    ModelServices services = Services();
    services.battles = &screenless;
    ScopedModelServices noMap(services);
    SetOption("ViewAttacks", 0);
    struct Case {
        int32_t result;
        bool attackerDies;
        bool defenderDies;
    };
    for (const Case& c : {Case{kBattleAttackerSurvives, false, true}, Case{kBattleBothDestroyed, true, true},
                          Case{kBattleBothSurvive, false, false}}) {
        SCOPED_TRACE(c.result);
        classStarShip* attacker = AddShip(1, 2, 2, 3);
        classStarShip* defender = AddShip(2, 2, 3, 3);
        attacker->PresentBattle(defender, nullptr, 1, c.result, 5, 0);
        EXPECT_EQ(g_bPreventMoveShip, 0);
        EXPECT_FALSE(manager.HasProcesses());
        EXPECT_EQ(attacker->IsDestroyed() != 0, c.attackerDies);
        EXPECT_EQ(defender->IsDestroyed() != 0, c.defenderDies);
        EXPECT_EQ(attacker->GetBattle(), 0);
        EXPECT_EQ(defender->GetBattle(), 0);
    }
}
