// Ship refits: how many turns they take, starting one either way, and cancelling one.
#include "Rules/ShipTypes.h"
#include "ShipTestSupport.h"

namespace {

class ShipUpgradeTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        owner = AddCiv(1);
        owner->slotIndex = 1;
        // A computer player measures the distance from its capital.
        owner->civType = kCivTypeComputer;
        owner->capitalPlanet = AddPlanet(2, 0, 0);
        target = MakeDesign(2);
        target->designId = 21;
        target->AddToList(galaxy->shipTypes);
    }

    void TearDown() override {
        galaxy->shipTypes = nullptr;
        ShipTest::TearDown();
    }

    classCivilization* owner = nullptr;
    classShipTypes* target = nullptr;
};

TEST_F(ShipUpgradeTest, TurnsGrowWithDistanceFromTheTerritory) {
    struct Case {
        int32_t column;
        int32_t expected;
    };
    // Three sectors across: q = d x 100 / 45, turns = trunc(q^0.4), at least 1.
    const Case cases[] = {{0, 1}, {1, 1}, {15, 4}, {40, 5}};
    for (const Case& c : cases) {
        classStarShip* ship = AddMovingShip(1, c.column, 0, 3);
        EXPECT_EQ(ship->GetUpgradeTurns(target), c.expected) << "column " << c.column;
    }
    classStarShip* same = AddMovingShip(1, 40, 0, 3);
    same->nShipTypeID = target->designId;
    EXPECT_EQ(same->GetUpgradeTurns(target), 0) << "nothing to do for its own design";
}

TEST_F(ShipUpgradeTest, PlayersRefitHoldsTheDamageAside) {
    classStarShip* ship = AddMovingShip(1, 15, 0, 3);
    ship->nDamage = 4;
    ship->BeginUpgrade(99, 3);
    EXPECT_EQ(ship->nUpgradeTurns, 0) << "no such design";
    ship->BeginUpgrade(target->designId, 3);
    EXPECT_EQ(ship->nUpgradeTurns, 3);
    EXPECT_EQ(ship->nUpgradeTypeID, 21);
    EXPECT_EQ(ship->nUpgradeSavedDamage, 4);
    EXPECT_EQ(ship->nDamage, 0);
    EXPECT_EQ(ship->nHitPoints, 1);
    EXPECT_EQ(ship->nMovesLeft, 0);
    ship->CancelUpgrade();
    EXPECT_EQ(ship->nDamage, 4) << "the held damage comes back";
    EXPECT_EQ(ship->nUpgradeTypeID, -1);
}

TEST_F(ShipUpgradeTest, CancelledComputerRefitKeepsTheDamageItHad) {
    classStarShip* ship = AddMovingShip(1, 40, 0, 3);
    ship->nDamage = 3;
    ship->nUpgradeSavedDamage = 7; // left over from an earlier refit
    ship->BeginUpgradeToDesign(target);
    EXPECT_EQ(ship->nUpgradeTurns, 5);
    EXPECT_EQ(ship->nDamage, 3) << "this form leaves the damage where it is";
    ship->CancelUpgrade();
    EXPECT_EQ(ship->nDamage, 3) << "not the stale damage of the earlier refit";

    ship->BeginUpgradeToDesign(target);
    for (int32_t turn = 0; turn < 5; ++turn) {
        ship->TickUpgrade();
    }
    EXPECT_EQ(ship->nUpgradeTurns, 0);
    EXPECT_EQ(ship->pShipType, target) << "the refit completed with the new design";
}

} // namespace
