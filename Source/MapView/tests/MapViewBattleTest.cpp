// A battle between two ships shown on the galaxy map: the ships' models are found or made in the
// view's scene, the battle runs through the game's processes, and it ends as the same battle
// settled at once (battles not shown) ends.
#include "MapViewTestSupport.h"

#include "Battles/BattleProcesses.h"
#include "Core/GameProcesses.h"
#include "Foundation/Process.h"
#include "Graphics/ShipGraphic.h"
#include "MapView/OverlayWrapper.h"
#include "Ships/StarShip.h"
#include "Galaxy/Star.h"
#include "Battles/Scenes/TerrorStarAttack.h"
#include "Ships/Starbase.h"

namespace {

// Runs ship battles, fleet deaths and terror star strikes through the map view's battle hooks and
// checks how they end. A test places its ships, raises g_bPreventMoveShip, starts the event, then
// steps the process manager and the view together until no process is left. Fight runs one battle
// result either on the map or through the plain hooks, so that both endings can be compared. The
// process manager and the move block are globals, so TearDown clears both before the base class
// takes its turn.
class MapViewBattleTest : public mapviewtest::MapViewTest {
protected:
    void TearDown() override {
        GameProcesses().Manager().DeleteAllProcesses(true);
        g_bPreventMoveShip = 0;
        MapViewTest::TearDown();
    }

    // What both ways of fighting must agree on. The defaulted comparison covers all three fields,
    // so one EXPECT_EQ checks the whole ending.
    struct BattleOutcome {
        bool attackerDestroyed;
        bool defenderDestroyed;
        int32_t moveBlock;
        bool operator==(const BattleOutcome&) const = default;
    };

    // A battle of two fresh ships with the result, shown on the map or settled at once.
    BattleOutcome Fight(const SimpleBattleResult& result, bool onMap, int32_t row) {
        classStarShip* attacker = AddShip(0, 4, row, 3);
        classStarShip* defender = AddShip(1, 5, row, 2);
        for (classStarShip* ship : {attacker, defender}) {
            ship->nBattleStartMaxHitPoints = 10;
        }
        // Raised by hand first, since a block that was never set would make the later check for 0
        // pass without the battle lowering it.
        g_bPreventMoveShip = 1;
        MapViewBattleHooks hooks;
        if (onMap) {
            // EXPECT rather than ASSERT, because a fatal googletest assertion returns without a
            // value and cannot stand in a function that returns one.
            EXPECT_TRUE(hooks.ShowSimpleBattleOnMap(attacker, defender, result, nullptr));
            for (classStarShip* ship : {attacker, defender}) {
                // The ships were added after BuildMap, so the graphic found here is one the hook
                // call had to provide. The null test two lines on lets a missing wrapper fail the
                // check without being dereferenced.
                auto* wrapper = dynamic_cast<COverlayWrapper*>(Find(ship));
                EXPECT_NE(wrapper, nullptr) << "the battle made the ship's map graphic";
                EXPECT_NE(wrapper != nullptr ? dynamic_cast<CShipGraphic*>(wrapper->GetWrapped()) : nullptr, nullptr);
            }
            CProcessManager& manager = GameProcesses().Manager();
            RunProcessesWithView(20000);
            EXPECT_FALSE(manager.HasProcesses()) << "the battle ended";
        } else {
            // The base hooks serve as the yardstick: they settle the battle within this call, with
            // no process to run afterwards.
            IBattleHooks settledAtOnce;
            settledAtOnce.BeginSimpleShipBattle(attacker, defender, result, nullptr);
        }
        // Both ships are read after the battle, so a destroyed ship has to be marked as such and
        // still exist at this point.
        return {attacker->IsDestroyed() != 0, defender->IsDestroyed() != 0, g_bPreventMoveShip};
    }
};

TEST_F(MapViewBattleTest, ABattleShownOnTheMapEndsAsTheSameBattleSettledAtOnce) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF0000u;
    int32_t row = 2;
    // The three results cover the defender dying, the attacker dying and both surviving.
    for (const SimpleBattleResult& result :
         {SimpleBattleResult{0, 1, 10, 2}, SimpleBattleResult{1, 0, 2, 10}, SimpleBattleResult{0, 0, 3, 3}}) {
        const BattleOutcome shown = Fight(result, true, row);
        const BattleOutcome settled = Fight(result, false, row + 1);
        EXPECT_EQ(shown, settled) << "attacker dies " << int(result.attackerDies) << ", defender dies "
                                  << int(result.defenderDies);
        // Equality alone would also hold if both ways left the block at 1, so the value itself is
        // checked too.
        EXPECT_EQ(shown.moveBlock, 0) << "ships may move again";
        // Each round uses two rows, one for each fight: 2 and 3, then 5 and 6, then 8 and 9. No
        // fight meets ships left from an earlier one.
        row += 3;
    }
}

// The two ships turn to face each other a tenth of a second after a battle shown on the map begins,
// and the battle follows.
TEST_F(MapViewBattleTest, TheShipsTurnToFaceEachOtherBeforeTheBattleShownOnTheMap) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF0000u;
    classStarShip* attacker = AddShip(0, 4, 2, 3);
    classStarShip* defender = AddShip(1, 6, 3, 2);
    // The goals are worked out from the positions before the facings are changed, and serve as the
    // expected facings at the end.
    const int32_t attackerGoal = attacker->GetDirectionTo(defender->GetPosition());
    const int32_t defenderGoal = defender->GetDirectionTo(attacker->GetPosition());
    // Both look away from the other.
    attacker->SetFacing((attackerGoal + 4) % 8);
    // Four of eight directions is a half turn, and the remainder keeps the value within 0 to 7: a
    // goal of 6 gives 10 % 8 = 2.
    defender->SetFacing((defenderGoal + 4) % 8);
    for (classStarShip* ship : {attacker, defender}) {
        ship->nBattleStartMaxHitPoints = 10;
    }
    g_bPreventMoveShip = 1;
    MapViewBattleHooks hooks;
    ASSERT_TRUE(hooks.ShowSimpleBattleOnMap(attacker, defender, SimpleBattleResult{0, 0, 3, 3}, nullptr));
    CProcessManager& manager = GameProcesses().Manager();
    std::vector<ProcessPtr> waits;
    // Asked before the first update, so it sees just what the hook queued at the start.
    manager.GetProcessesOfType(CDelayProcess::kType, waits, false, 0);
    EXPECT_EQ(waits.size(), 1u) << "the battle begins with the wait";
    RunProcessesWithView(20000);
    EXPECT_FALSE(manager.HasProcesses()) << "the battle ended";
    EXPECT_EQ(attacker->GetFacing(), attackerGoal);
    EXPECT_EQ(defender->GetFacing(), defenderGoal);
    EXPECT_EQ(g_bPreventMoveShip, 0);
}

TEST_F(MapViewBattleTest, WithoutAMapViewOrAModelTheBattleIsNotShown) {
    MapViewBattleHooks hooks;
    classStarShip* attacker = AddShip(0, 4, 4, 3);
    classStarShip* plain = AddShip(1, 5, 4);
    plain->SetUniqueKey("Ship77");
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    // One ship without a model is enough to refuse the battle, though the attacker has a design.
    // The next check makes sure that a refusal leaves no process behind.
    EXPECT_FALSE(hooks.ShowSimpleBattleOnMap(attacker, plain, SimpleBattleResult{0, 1, 5, 0}, nullptr))
        << "a ship without a design has no model";
    EXPECT_FALSE(GameProcesses().Manager().HasProcesses());
    SetGalaxyMapView(nullptr);
    EXPECT_FALSE(hooks.ShowSimpleBattleOnMap(attacker, attacker, SimpleBattleResult{}, nullptr));
    SetGalaxyMapView(view);
}

TEST_F(MapViewBattleTest, TheDeadOfAFleetBattleExplodeBesideTheirGraphicsAndShipsMoveAgainAfter) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    classStarShip* dead = AddShip(0, 4, 2, 3);
    classStarShip* plain = AddShip(1, 5, 2);
    MapViewBattleHooks hooks;
    // The ship joined after BuildMap, so this call comes before Find: it finds or makes the
    // graphic that Find then looks up.
    ASSERT_NE(view->FindShipModel(dead), nullptr);
    ISceneNode* graphic = Find(dead);
    ASSERT_NE(graphic, nullptr);
    ISceneNode* sector = graphic->GetParent();
    ASSERT_NE(sector, nullptr);
    // Counted once the graphic exists, so the one extra child later can only be the explosion.
    const int32_t children = sector->GetChildCount();
    g_bPreventMoveShip = 1;
    EXPECT_FALSE(hooks.ShowBattleDeathsOnMap({})) << "nobody died";
    EXPECT_FALSE(hooks.ShowBattleDeathsOnMap({plain})) << "a ship without a graphic shows nothing";
    EXPECT_FALSE(GameProcesses().Manager().HasProcesses());
    // A mixed list still counts as shown: the ship without a graphic is passed over and adds no
    // child to the sector.
    ASSERT_TRUE(hooks.ShowBattleDeathsOnMap({dead, plain}));
    EXPECT_EQ(sector->GetChildCount(), children + 1) << "the explosion stands beside the graphic";
    // The dead ship's graphic goes at once; its explosion plays on, and ships wait for it.
    view->OnObjectNotice(kNoticeDestroyed, dead);
    EXPECT_EQ(Find(dead), nullptr);
    CProcessManager& manager = GameProcesses().Manager();
    // One step of 20 ms, matched by 0.02 s for the view, is too short for the explosion to finish,
    // so the block must still stand.
    manager.UpdateProcesses(20);
    view->Update(0.02f);
    EXPECT_EQ(g_bPreventMoveShip, 1);
    RunProcessesWithView(10000);
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(g_bPreventMoveShip, 0) << "ships may move after the explosions";
    SetGalaxyMapView(nullptr);
    EXPECT_FALSE(hooks.ShowBattleDeathsOnMap({dead})) << "no map view, nothing shown";
    SetGalaxyMapView(view);
}

TEST_F(MapViewBattleTest, ATerrorStarStrikeShownOnTheMapStrikesOnceAtItsEnd) {
    classStarShip* terrorStar = AddShip(0, 7, 5, 3);
    classStarShip* bystander = AddShip(1, 6, 6, 2);
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    classStar* star = AddStar(0, 5, 5);
    Attach(star, "Star0");
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF0000u;
    int32_t strikes = 0;
    g_bPreventMoveShip = 1;
    MapViewBattleHooks hooks;
    // This callback takes the place of the real strike: it counts the calls and lowers the block
    // itself, so the star is not destroyed here.
    ASSERT_TRUE(hooks.ShowTerrorStarStrikeOnMap(terrorStar, star, [&](classStar* struck, classStarShip* by) {
        EXPECT_EQ(struck, star);
        EXPECT_EQ(by, terrorStar);
        ++strikes;
        g_bPreventMoveShip = 0;
    }));
    CProcessManager& manager = GameProcesses().Manager();
    // Drawn to its end, or settled at once when a part of it cannot be made: struck once either way.
    for (int32_t ms = 0; manager.HasProcesses() && ms < 30000; ms += 20) {
        // Checked at every step, so a second strike shows up when it happens. The loop ends after
        // at most 1500 steps of 20 ms, and leftover processes then fail the check below it.
        EXPECT_LE(strikes, 1);
        manager.UpdateProcesses(20);
        view->Update(0.02f);
    }
    EXPECT_FALSE(manager.HasProcesses());
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(g_bPreventMoveShip, 0);
    (void)bystander;
    // Without the star's graphic nothing starts.
    SetGalaxyMapView(nullptr);
    EXPECT_FALSE(hooks.ShowTerrorStarStrikeOnMap(terrorStar, star, nullptr));
    SetGalaxyMapView(view);
}

TEST_F(MapViewBattleTest, ATerrorStarStrikeThroughTheMapEndsAsTheSameStrikeSettledAtOnce) {
    ASSERT_NO_FATAL_FAILURE(BuildMap());
    PlaceCivilization(*galaxy, 0).raceColor = 0xFF00FF00u;
    PlaceCivilization(*galaxy, 1).raceColor = 0xFFFF0000u;
    struct Outcome {
        bool starDestroyed;
        bool bystanderDestroyed;
        // Kept as distances from the star, because the two systems lie in different rows and their
        // absolute tiles could never match.
        int32_t terrorStarColumnFromStar;
        int32_t terrorStarRowFromStar;
        int32_t movesLeft;
        int32_t moveBlock;
        bool operator==(const Outcome&) const = default;
    };
    // A system of its own for each strike, far enough apart that one strike leaves the other alone.
    auto strike = [&](bool onMap, int32_t row, int32_t starId) {
        classStar* star = AddStar(starId, 5, row);
        star->SetActive(1);
        Attach(star, "Star" + std::to_string(starId));
        classStarShip* terrorStar = AddShip(0, 7, row, 3);
        // No callback replaces the strike in this test, so the ship needs the starbase ability,
        // type and value of a real terror star.
        terrorStar->nAbilities |= kShipAbilityStarbase;
        terrorStar->pStarbase = std::make_unique<classStarbase>(0);
        terrorStar->pStarbase->nType = kStarbaseTerrorStar;
        terrorStar->pStarbase->anAbilityValues[kStarbaseAbilityTerrorStar] = 100;
        terrorStar->nTotalMoves = 2;
        terrorStar->nMovesLeft = 2;
        // Stands diagonally next to the star, one column and one row on, so the outcome also
        // records what the strike does to a neighbour.
        classStarShip* bystander = AddShip(1, 6, row + 1, 2);
        for (classStarShip* ship : {terrorStar, bystander}) {
            ship->AddToList(galaxy->shipList);
        }
        g_bPreventMoveShip = 1;
        if (onMap) {
            MapViewBattleHooks hooks;
            EXPECT_TRUE(hooks.ShowTerrorStarStrikeOnMap(terrorStar, star, nullptr));
            CProcessManager& manager = GameProcesses().Manager();
            // Drawn to its end, or settled at once when a part cannot be made (here the beam's
            // model, which the test's resources lack): the model's own strike either way.
            RunProcessesWithView(30000);
            EXPECT_FALSE(manager.HasProcesses());
        } else {
            StrikeWithTerrorStar(star, terrorStar);
        }
        return Outcome{star->IsDestroyed() != 0,
                       bystander->IsDestroyed() != 0,
                       terrorStar->GetTileX() - star->GetTileX(),
                       terrorStar->GetTileY() - star->GetTileY(),
                       terrorStar->nMovesLeft,
                       g_bPreventMoveShip};
    };
    // The stars stand in rows 2 and 9 and the bystanders in rows 3 and 10. The separate ids also
    // give the graphics separate names, Star0 and Star1.
    const Outcome shown = strike(true, 2, 0);
    const Outcome settled = strike(false, 9, 1);
    // The strikes linked their ships into the galaxy's list, which is emptied before the fixture
    // is torn down.
    galaxy->shipList = nullptr;
    // Without this, two strikes that both did nothing would compare as equal.
    EXPECT_TRUE(settled.starDestroyed);
    EXPECT_EQ(shown, settled);
    EXPECT_EQ(shown.moveBlock, 0);
}

} // namespace
