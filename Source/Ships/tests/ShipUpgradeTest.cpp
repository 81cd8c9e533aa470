// Ship refits: how many turns they take, starting one either way, and cancelling one.
#include "Civs/Lease.h"
#include "Rules/ShipTypes.h"
#include "ShipTestSupport.h"

namespace {

// The tests drive refits through the ship's own calls. BeginUpgrade takes a design id and a turn
// count from the caller, BeginUpgradeToDesign takes the design and works out the turns itself, and
// TickUpgrade or CancelUpgrade ends the refit. The shared setting is civilization 1 with its
// capital at column 0, so a ship's column is its distance from home, and one target design with id
// 21.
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
        // The id is what ties a refit to the design: ships store it in nUpgradeTypeID, and
        // BeginUpgrade finds the design by it in the galaxy's list.
        target->designId = 21;
        target->AddToList(galaxy->shipTypes);
    }

    // The list head is dropped before the base teardown, so the galaxy no longer reaches the
    // test's designs while the map is taken down.
    void TearDown() override {
        galaxy->shipTypes = nullptr;
        ShipTest::TearDown();
    }

    classCivilization* owner = nullptr;
    classShipTypes* target = nullptr;
};

TEST_F(ShipUpgradeTest, TurnsGrowWithDistanceFromTheTerritory) {
    // The expected 5 at column 40 depends on q being cut to a whole number: 4000 / 45 gives 88,
    // and 88^0.4 is about 5.995, so 5 turns. The uncut 88.9 would reach 6.02 and give 6. Column 15
    // gives q = 33 and 4.05, so 4; column 0 gives 0 and is raised to 1.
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
    // Only the id is changed, not the design pointer, so the check for "already this design" goes
    // by id. Without it this ship at column 40 would need 5 turns.
    same->nShipTypeID = target->designId;
    EXPECT_EQ(same->GetUpgradeTurns(target), 0) << "nothing to do for its own design";
}

TEST_F(ShipUpgradeTest, PlayersRefitHoldsTheDamageAside) {
    classStarShip* ship = AddMovingShip(1, 15, 0, 3);
    ship->nDamage = 4;
    ship->BeginUpgrade(99, 3);
    EXPECT_EQ(ship->nUpgradeTurns, 0) << "no such design";
    // The turn count is the caller's and is stored as given; the distance from column 15 would
    // have made it 4.
    ship->BeginUpgrade(target->designId, 3);
    EXPECT_EQ(ship->nUpgradeTurns, 3);
    EXPECT_EQ(ship->nUpgradeTypeID, 21);
    // The damage moves out of nDamage into the saved field and the ship stands at 1 hit point
    // without moves for the length of the refit. CancelUpgrade moves the 4 back.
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
    // This form works out the 5 turns from column 40 and does not use the saved-damage field, so a
    // cancel has to tell the two forms apart. Restoring blindly would turn the 3 damage into the
    // leftover 7.
    ship->BeginUpgradeToDesign(target);
    EXPECT_EQ(ship->nUpgradeTurns, 5);
    EXPECT_EQ(ship->nDamage, 3) << "this form leaves the damage where it is";
    ship->CancelUpgrade();
    EXPECT_EQ(ship->nDamage, 3) << "not the stale damage of the earlier refit";

    ship->BeginUpgradeToDesign(target);
    // One tick is one turn. The fifth brings the count to 0 and swaps the ship's design pointer to
    // the target.
    for (int32_t turn = 0; turn < 5; ++turn) {
        ship->TickUpgrade();
    }
    EXPECT_EQ(ship->nUpgradeTurns, 0);
    EXPECT_EQ(ship->pShipType, target) << "the refit completed with the new design";
}

// A design overwritten (superseded by a new revision), made obsolete in the shipyard or deleted
// while a refit to it runs: the refit is called off when it would complete, the ship keeps its
// own design and gets its held damage back.
TEST_F(ShipUpgradeTest, ARefitToADesignSinceOverwrittenOrObsoleteIsCalledOff) {
    struct Case {
        const char* what;
        void (*mark)(classShipTypes&);
    };
    const Case cases[] = {
        {"overwritten", [](classShipTypes& d) { d.hidden = 1; }},
        {"made obsolete", [](classShipTypes& d) { d.MarkObsolete(); }},
        {"deleted",
         [](classShipTypes& d) {
             d.deleted = 1;
             d.hidden = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one target, so the marks of the case before are cleared first and the
        // refit starts towards a current design.
        target->hidden = 0;
        target->deleted = 0;
        classStarShip* ship = AddMovingShip(1, 0, 0, 3);
        const classShipTypes* own = ship->pShipType;
        ship->nDamage = 2;
        // With a single turn, the one tick below is the completing tick. The mark has to fall
        // between the start and that tick, because the state of the design is judged on
        // completion.
        ship->BeginUpgrade(target->designId, 1);
        ASSERT_EQ(ship->nUpgradeTurns, 1);
        c.mark(*target);
        ship->TickUpgrade();
        EXPECT_EQ(ship->nUpgradeTurns, 0);
        EXPECT_EQ(ship->nUpgradeTypeID, -1);
        EXPECT_EQ(ship->pShipType, own) << "the ship keeps its design";
        EXPECT_EQ(ship->nDamage, 2) << "and its held damage comes back";
    }
}

// A class of ships refitted at once: which of them take the refit, the time range over them, and
// what the plan charges.
class DesignRefitTest : public ShipUpgradeTest {
protected:
    // The base setup comes first, since it creates the owner and the target that are completed
    // here. Both designs end up in the galaxy's list, where orders can find them by id.
    void SetUp() override {
        ShipUpgradeTest::SetUp();
        source = MakeDesign(1);
        source->designId = 20;
        source->name = "OldFrigate";
        source->currentStats.cost = 100;
        source->AddToList(galaxy->shipTypes);
        target->name = "NewFrigate";
        target->displayName = "New Frigate";
        target->currentStats.cost = 160;
    }

    // AddMovingShip gives each ship a design object of its own, so the id is set afterwards to
    // make it count as one of the source class. The owner parameter is a slot number and hides the
    // fixture's member of the same name.
    classStarShip* AddOfSource(int32_t owner, int32_t column) {
        classStarShip* ship = AddMovingShip(owner, column, 0, 3);
        ship->nShipTypeID = source->designId;
        return ship;
    }

    classShipTypes* source = nullptr;
};

TEST_F(DesignRefitTest, OnlyShipsFreeToRefitAreRefittedAndOnlyTheyArePaidFor) {
    classStarShip* near = AddOfSource(1, 0);
    classStarShip* far = AddOfSource(1, 40);
    classStarShip* trading = AddOfSource(1, 1);
    trading->bOnTradeRoute = 1;
    classStarShip* busy = AddOfSource(1, 2);
    // A running refit changes nUpgradeTypeID but not nShipTypeID, so this ship still counts as a
    // living ship of the old class.
    busy->BeginUpgrade(target->designId, 7);
    classStarShip* lost = AddOfSource(1, 3);
    lost->SetDestroyed(1);
    AddCiv(2);
    classStarShip* foreign = AddOfSource(2, 4);

    // The four are near, far, trading and busy; the destroyed ship is left out, and the foreign
    // one makes the fifth when no owner is given.
    EXPECT_EQ(galaxy->CountLivingShipsOfDesign(source->designId, 1), 4);
    EXPECT_EQ(galaxy->CountLivingShipsOfDesign(source->designId), 5) << "any owner";
    int32_t fastest = 0;
    int32_t slowest = 0;
    // The range comes from the ships that can take the refit: near needs 1 turn and far 5. The 7
    // turns of the busy ship do not widen it.
    ASSERT_TRUE(galaxy->GetUpgradeTimeRange(1, source, target, fastest, slowest));
    EXPECT_EQ(fastest, 1) << "a refit inside the territory takes one week";
    EXPECT_EQ(slowest, 5);

    owner->treasury = 100000;
    classLease one;
    // The plan for one ship is worked out first as the yardstick for the charges below, with the
    // same plan number 2 that the order uses. A down payment of 0 would make the treasury checks
    // prove nothing, hence the assertion after it.
    owner->CalcPurchasePlan(source->GetUpgradeCost(*target), 2, &one);
    ASSERT_GT(one.initialCost, 0);
    // The last argument is the plan number; the returned 2 is the number of ships refitted.
    EXPECT_EQ(owner->OrderShipRefits(nullptr, source, target, 2), 2);
    EXPECT_EQ(near->nUpgradeTurns, 1);
    EXPECT_EQ(far->nUpgradeTurns, 5);
    EXPECT_EQ(trading->nUpgradeTurns, 0) << "a ship on a trade route is not refitted";
    EXPECT_EQ(busy->nUpgradeTurns, 7) << "a running refit is left alone";
    EXPECT_EQ(lost->nUpgradeTurns, 0);
    EXPECT_EQ(foreign->nUpgradeTurns, 0);
    // Four living ships of the class, two refitted: the plan is charged twice, not four times.
    EXPECT_EQ(owner->treasury, 100000 - 2 * one.initialCost);
    ASSERT_NE(owner->GetLeases(), nullptr);
    const auto* booked = static_cast<const classLease*>(owner->GetLeases());
    // Both ships are booked in one lease whose payment is twice that of the single plan.
    EXPECT_EQ(booked->paymentPerTurn, 2 * one.paymentPerTurn);
    std::string picture;
    target->GetThumbnailPath("", owner->raceID, picture);
    EXPECT_EQ(booked->itemName, picture) << "named by the refitted design's picture";

    EXPECT_EQ(owner->OrderShipRefits(nullptr, source, target, 2), 0) << "nothing left to refit";
    EXPECT_EQ(owner->treasury, 100000 - 2 * one.initialCost) << "and nothing charged";
}

TEST_F(DesignRefitTest, NoShipsGiveNoTimeRangeAndTheSameDesignRefitsNothing) {
    // Both start at -1 so that the zeros below show that the call writes them even when it returns
    // false.
    int32_t fastest = -1;
    int32_t slowest = -1;
    EXPECT_FALSE(galaxy->GetUpgradeTimeRange(1, source, target, fastest, slowest));
    EXPECT_EQ(fastest, 0);
    EXPECT_EQ(slowest, 0);
    AddOfSource(1, 0);
    owner->treasury = 500;
    EXPECT_EQ(owner->OrderShipRefits(nullptr, source, source, 0), 0);
    EXPECT_EQ(owner->treasury, 500);
}

TEST_F(DesignRefitTest, SteppingBetweenShipsStopsAfterOneLap) {
    classStarShip* first = AddOfSource(1, 0);
    classStarShip* second = AddOfSource(1, 1);
    classStarShip* refitting = AddOfSource(1, 2);
    refitting->BeginUpgrade(target->designId, 3);
    // The list runs first, second, refitting.
    EXPECT_EQ(galaxy->FindNextRefitShip(second, 1, true), first) << "past the refitting ship and round";
    EXPECT_EQ(galaxy->FindNextRefitShip(first, 1, true), second);
    EXPECT_EQ(galaxy->FindNextRefitShip(first, 1, false), second) << "backward, round past the refitting ship";
    // Now one ship is destroyed and one is refitting, which leaves just the starting ship. The
    // search gives null rather than the ship it started from.
    second->SetDestroyed(1);
    EXPECT_EQ(galaxy->FindNextRefitShip(first, 1, true), nullptr) << "one lap, then nothing";
    EXPECT_EQ(galaxy->FindNextRefitShip(first, 1, false), nullptr);
}

} // namespace
