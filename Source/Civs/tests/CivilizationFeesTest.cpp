// The council's fees between members (territory and starbase fees), the evil alignment's
// protection money and their places in the income and expense terms, the galaxy's trade income
// and the rule that abilities need a technology.
#include "TestSupport/CivTestSupport.h"

#include "Civs/Lease.h"
#include "Galaxy/CouncilLaws.h"

namespace {

class CivFeesTest : public CivTest {
protected:
    // Civilization 1 holds the zone around (10, 10), civilization 2 the zone around (40, 40).
    void SetUp() override {
        CivTest::SetUp();
        Civ(1).mayTrade = 1;
        Civ(2).mayTrade = 1;
        CZocMap& zones = GetGlobalSectorMapper()->GetZocMap();
        zones.AddSource(10, 10, 1, 16.0f, 4.0f);
        zones.AddSource(40, 40, 2, 16.0f, 4.0f);
    }
    static void PlaceOnTile(XRObject& object, int32_t column, int32_t row) {
        object.SetSectorMapper(GetGlobalSectorMapper());
        object.SetPositionXYZ(static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f);
    }
    classPlanet& ColonyOnTile(int32_t id, int32_t owner, int32_t column, int32_t row) {
        classPlanet& planet = Colony(id, owner);
        PlaceOnTile(planet, column, row);
        return planet;
    }
    classStarShip& StarbaseOnTile(int32_t owner, int32_t column, int32_t row) {
        classStarShip& ship = Ship(owner, 0, 0, kShipAbilityStarbase);
        PlaceOnTile(ship, column, row);
        return ship;
    }
    classStarShip& FreighterOnTile(int32_t owner, int32_t column, int32_t row) {
        classStarShip& ship = Ship(owner, 0, 0, 0);
        ship.SetOnTradeRoute(1);
        PlaceOnTile(ship, column, row);
        return ship;
    }
    void Law(int32_t law, int32_t inForce, int32_t value) {
        UpLawRecord& record = galaxy->upLaws[static_cast<size_t>(law)];
        record[kLawStateWord] = inForce;
        record[kLawValueWord] = value;
    }
};

} // namespace

TEST_F(CivFeesTest, ZonesArePlaced) {
    ASSERT_EQ(galaxy->GetZocOwner(10, 10), 1);
    ASSERT_EQ(galaxy->GetZocOwner(40, 40), 2);
    ASSERT_EQ(galaxy->GetZocOwner(25, 25), -1);
}

TEST_F(CivFeesTest, TerritoryFeesFollowLawFour) {
    // Civilization 2 has two planets in 1's zone, one in no zone and one at home.
    ColonyOnTile(1, 2, 10, 11);
    ColonyOnTile(2, 2, 11, 10);
    ColonyOnTile(3, 2, 25, 25);
    ColonyOnTile(4, 2, 40, 40);
    classCivilization& host = *galaxy->civs[1];
    classCivilization& guest = *galaxy->civs[2];
    struct Case {
        int32_t inForce;
        int32_t guestTrades;
        int32_t owedToAll, owedToHost, owedToNobody, hostIncome;
    } cases[] = {
        {0, 1, 0, 0, 0, 0},    // the law is not in force
        {1, 1, 14, 14, 0, 14}, // 7 for each of the two planets in the host's zone
        // A guest outside the council owes nothing on its own account, yet the host, still a
        // member, asks its fees of it.
        {1, 0, 0, 14, 0, 14},
    };
    for (const Case& c : cases) {
        Law(kLawTerritoryFees, c.inForce, 7);
        guest.mayTrade = c.guestTrades;
        EXPECT_EQ(guest.CalcForeignTerritoryFees(-1), c.owedToAll) << c.inForce << c.guestTrades;
        EXPECT_EQ(guest.CalcForeignTerritoryFees(1), c.owedToHost) << c.inForce << c.guestTrades;
        EXPECT_EQ(guest.CalcForeignTerritoryFees(3), c.owedToNobody) << "a slot without a civilization";
        EXPECT_EQ(host.CalcTerritoryFeeIncome(), c.hostIncome) << c.inForce << c.guestTrades;
    }
    // In the terms: the host gains the fees as council income, the guest pays them as other expense.
    Law(kLawTerritoryFees, 1, 7);
    guest.mayTrade = 1;
    EXPECT_EQ(host.CalcCouncilIncome(), 14);
    EXPECT_EQ(host.CalcOtherIncome(), 14);
    EXPECT_EQ(guest.CalcOtherExpenses(), 14);
    EXPECT_EQ(guest.otherExpensesNegated, -14);
    host.mayTrade = 0;
    EXPECT_EQ(host.CalcCouncilIncome(), 0) << "a member that left the council takes no fees";
}

TEST_F(CivFeesTest, StarbaseFeesFollowLawTwentyEight) {
    // Civilization 2's starbases: two in 1's zone, one in no zone; 1 owns one starbase at home.
    StarbaseOnTile(2, 10, 11);
    StarbaseOnTile(2, 11, 10);
    StarbaseOnTile(2, 25, 25);
    classStarShip& dead = StarbaseOnTile(2, 9, 10);
    dead.SetDestroyed(1);
    classStarShip& hostBase = StarbaseOnTile(1, 10, 10);
    classCivilization& host = *galaxy->civs[1];
    classCivilization& guest = *galaxy->civs[2];
    struct Case {
        int32_t inForce;
        int32_t hostIncome, guestExpense;
    } cases[] = {{0, 0, 0}, {1, 10, 10}};
    for (const Case& c : cases) {
        Law(kLawStarbaseFees, c.inForce, 5);
        EXPECT_EQ(host.CalcStarbaseFeeIncome(), c.hostIncome) << c.inForce;
        EXPECT_EQ(guest.CalcStarbaseFeeExpense(), c.guestExpense) << c.inForce;
        EXPECT_EQ(host.CalcStarbaseFeeExpense(), 0) << "its own starbase is in its own zone";
        EXPECT_EQ(guest.CalcStarbaseFeeIncome(), 0) << "no starbase of another stands in 2's zone";
    }
    Law(kLawStarbaseFees, 1, 5);
    EXPECT_EQ(host.CalcCouncilIncome(), 10);
    EXPECT_EQ(guest.CalcOtherExpenses(), 10);
    // A civilization without a starbase of its own collects no starbase fees.
    hostBase.SetDestroyed(1);
    EXPECT_EQ(host.CalcStarbaseFeeIncome(), 0);
}

// Payments made and the council's charges are both costs: neither cancels the other.
TEST_F(CivFeesTest, OtherExpensesAddPaymentsMadeToTheCouncilsCharges) {
    ColonyOnTile(1, 2, 10, 11);
    classCivilization& guest = *galaxy->civs[2];
    AddPayment(guest, -6, 10);
    AddPayment(guest, 9, 10);
    struct Case {
        int32_t feesInForce;
        int32_t expense;
    } cases[] = {{0, 6}, {1, 6 + 7}};
    for (const Case& c : cases) {
        Law(kLawTerritoryFees, c.feesInForce, 7);
        EXPECT_EQ(guest.CalcOtherExpenses(), c.expense) << c.feesInForce;
        EXPECT_EQ(guest.otherExpensesNegated, -c.expense) << c.feesInForce;
    }
}

TEST_F(CivFeesTest, ProtectionMoneyOnlyForEvil) {
    FreighterOnTile(2, 10, 11);
    FreighterOnTile(2, 11, 10);
    FreighterOnTile(1, 10, 9); // its own freighter pays nothing
    FreighterOnTile(2, 25, 25);
    classStarShip& lost = FreighterOnTile(2, 9, 10);
    lost.SetDestroyed(1);
    classStarShip& idle = Ship(2, 0, 0, 0); // not on a route
    PlaceOnTile(idle, 9, 9);
    classCivilization& host = *galaxy->civs[1];
    struct Case {
        int32_t alignment;
        int32_t money;
    } cases[] = {{kAlignmentGood, 0}, {kAlignmentNeutral, 0}, {kAlignmentEvil, 2}};
    const auto notes = [this] {
        const std::string text = log.Text();
        const std::string note = "EVIL ALIGNMENT BONUS APPLIED -- protection money in CalcProtectionMoneyIncome\n";
        size_t count = 0;
        for (size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1)) {
            ++count;
        }
        return count;
    };
    for (const Case& c : cases) {
        host.alignmentKind = c.alignment;
        const size_t before = notes();
        EXPECT_EQ(host.CalcProtectionMoneyIncome(), c.money) << c.alignment;
        EXPECT_EQ(notes() - before, c.money > 0 ? 1u : 0u) << c.alignment;
        EXPECT_EQ(host.CalcOtherIncome(), c.money) << c.alignment;
    }
}

TEST_F(CivFeesTest, TradeShareReadsTheGalaxyTotal) {
    EXPECT_EQ(galaxy->SumTradeIncome(), 0);
    EXPECT_EQ(galaxy->civs[1]->GetTradeShare(), 0);
}

TEST_F(CivFeesTest, AbilitiesWaitForTheRuleTechnology) {
    classCivilization& civ = *galaxy->civs[1];
    classCivilization& other = *galaxy->civs[2];
    civ.abilityTotals[kAbilityWarProfiteering] = 50;
    civ.abilityTotals[kAbilityTradeRoutes] = 2;
    civ.abilityTotals[kAbilityInterestRates] = 100;
    // 2 is at peace with 1 and at war with 3: its income feeds 1's war profit.
    Civ(3);
    civ.SetRelation(2, 5);
    other.SetRelation(1, 5);
    other.SetRelation(3, kRelationWar);
    other.lastGrossIncome = 400;
    Tech("Basics"); // technology 0 counts as known to everyone
    classTech& key = Tech("Key");
    ASSERT_NE(key.id, 0);
    UseTree(civ);
    struct Case {
        int32_t ruleTech;
        bool known;
        int32_t warProfit, tradeRoutes, initialCost;
    } cases[] = {
        {-1, false, 200, 2, 0},     // no rule
        {key.id, false, 0, 2, 948}, // the rule holds every ability but the route count back
        {key.id, true, 200, 2, 0},  // the technology is known
    };
    for (const Case& c : cases) {
        galaxy->abilityTechId = c.ruleTech;
        if (c.known) {
            civ.MarkTechKnown(key.id);
        }
        EXPECT_EQ(civ.CalcWarProfitIncome(), c.warProfit) << c.ruleTech << c.known;
        EXPECT_EQ(civ.GetAbilityBonus(kAbilityTradeRoutes), c.tradeRoutes) << c.ruleTech << c.known;
        classLease plan;
        civ.CalcPurchasePlan(100, 0, &plan);
        EXPECT_EQ(plan.initialCost, c.initialCost) << c.ruleTech << c.known;
    }
}

// The destabilization spending: kept per civilization up to 25 percent (more, or a negative
// value, is kept as 25), costing that share of the gross income a turn against a living other;
// -1 sums every living other and keeps the sum.
TEST_F(CivFeesTest, DestabilizationIsCappedAndCostsItsShareOfTheGrossIncome) {
    classCivilization& spender = *galaxy->civs[1];
    classCivilization& target = *galaxy->civs[2];
    struct Case {
        int32_t asked;
        int32_t kept;
    } cases[] = {{10, 10}, {25, 25}, {30, 25}, {-3, 25}, {0, 0}};
    for (const Case& c : cases) {
        spender.SetDestabilization(c.asked, 2);
        EXPECT_EQ(spender.GetDestabilization(2), c.kept) << c.asked;
    }
    spender.SetDestabilization(10, kMaxCivs);
    EXPECT_EQ(spender.GetDestabilization(kMaxCivs), 0) << "no slot past the table";
    spender.grossIncome = 400;
    spender.SetDestabilization(10, 2);
    spender.SetDestabilization(20, 1);
    EXPECT_EQ(spender.GetDestabilizationCost(2), 40);
    EXPECT_EQ(spender.GetDestabilizationCost(1), 0) << "not against itself";
    EXPECT_EQ(spender.GetDestabilizationCost(-1), 40);
    EXPECT_EQ(spender.destabilizationTotal, 40);
    target.dead = 1;
    EXPECT_EQ(spender.GetDestabilizationCost(2), 0) << "not against a dead civilization";
    target.dead = 0;
    spender.grossIncome = -50;
    EXPECT_EQ(spender.GetDestabilizationCost(-1), 0) << "nothing out of a negative income";
    EXPECT_EQ(spender.destabilizationTotal, 0);
}
