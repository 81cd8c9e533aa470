// The treasury: story events of debt, the debt floor, agent costs, purchase plans, payment plans
// and agreements, foreign aid and the history series.
#include "TestSupport/CivTestSupport.h"

#include "Civs/Lease.h"

#include <cmath>

// Runs the money rules on small hand-set states: a test writes a balance, income or ability, calls
// one update or calculation, and compares exact figures. Debt, agents, plans, agreements, aid and
// history are checked separately, and the comments beside the cases give the arithmetic where it
// is not plain. Several tests call an update twice, because the second call shows what must not
// repeat or what has run out.
TEST_F(CivTest, CrossingZeroTellsTheStory) {
    Story();
    classCivilization& civ = Civ(1);
    civ.treasury = 100;
    EXPECT_EQ(civ.AddMoney(-150), -50);
    ASSERT_EQ(StoryKinds(), std::vector<int32_t>{11});
    const CStoryEvent* event = galaxy->storyGenerator->GetEvent(0);
    EXPECT_EQ(event->GetPlayers(), std::vector<int32_t>{1});
    // The event stores the new balance first and the change second: 100 - 150 = -50.
    EXPECT_EQ(event->GetNumbers(), (std::vector<int32_t>{-50, -150}));
    EXPECT_EQ(civ.AddMoney(50), 0) << "reaching exactly 0 tells nothing";
    EXPECT_EQ(civ.AddMoney(-10), -10);
    EXPECT_EQ(civ.AddMoney(30), 20);
    // Falling from exactly 0 to -10 adds no second event of kind 11; climbing from -10 to 20 adds
    // kind 12.
    EXPECT_EQ(StoryKinds(), (std::vector<int32_t>{11, 12}));
}

TEST_F(CivTest, AnEasyGalaxyHoldsDebtAtTwoThousand) {
    struct Case {
        int32_t averageIntelligence;
        int32_t treasury;
    } cases[] = {{45, -2000}, {50, -2600}};
    classCivilization& human = Civ(0);
    for (const Case& c : cases) {
        classCivilization& computer = Civ(3);
        // This is the one computer civilization in the galaxy, so its own intelligence is also the
        // average.
        computer.intelligence = c.averageIntelligence;
        human.treasury = -2600;
        human.UpdateTreasury();
        EXPECT_EQ(human.treasury, c.treasury) << c.averageIntelligence;
        // The slot is emptied along with the object, so the next case starts with a new
        // civilization instead of a dangling pointer.
        delete galaxy->civs[3];
        galaxy->civs[3] = nullptr;
    }
}

TEST_F(CivTest, FirstDebtMessagesAreShownOnce) {
    classCivilization& human = Civ(0);
    human.treasury = -600;
    // 600 in debt for 25 turns meets the conditions of both messages in the same update.
    human.debtTurns = 25;
    human.UpdateTreasury();
    human.UpdateTreasury();
    EXPECT_EQ(hooks.CallsNamed("QueueMessageBoxAt").size(), 2u) << "FirstDebt and FirstAngryDebt, once each";
    EXPECT_EQ(galaxy->firstTimeEvents[2], 1);
    EXPECT_EQ(galaxy->firstTimeEvents[3], 1);
    // The flags of the first colony and the first anomaly are their own: a player in debt still
    // sees those messages.
    EXPECT_EQ(galaxy->firstTimeEvents[0], 0);
    EXPECT_EQ(galaxy->firstTimeEvents[1], 0);
}

TEST_F(CivTest, AgentCostsGrowWithTheAgentsTrained) {
    struct Case {
        int32_t trained;
        int32_t cost;
    } cases[] = {{0, 100}, {4, 180}, {5, 711}, {9, 1170}, {17, 2500}};
    classCivilization& civ = Civ(1);
    for (const Case& c : cases) {
        civ.agentsTrained = c.trained;
        EXPECT_EQ(civ.GetNextAgentCost(), c.cost) << c.trained;
    }
}

TEST_F(CivTest, AgentTrainedOncePerTurnWithTheRestPaidBack) {
    classCivilization& civ = Civ(0);
    // A payment of 1000 a turn is what gives the civilization its gross income.
    AddPayment(civ, 1000, 5);
    civ.espionageSpending = 25;
    civ.agentBudget = 90;
    civ.UpdateTreasury();
    // Gross income 1000: espionage 250, the agent costs 100, 240 comes back.
    EXPECT_EQ(civ.agentsAvailable, 1);
    EXPECT_EQ(civ.agentsTrained, 1);
    EXPECT_EQ(civ.agentBudget, 0);
    // The 90 saved and the 250 spent make 340; the agent takes 100 and 240 returns. With the
    // income and the spending the balance is 240 + 1000 - 250 = 990.
    EXPECT_EQ(civ.treasury, 240 + 1000 - 250);
    ASSERT_EQ(civ.messageLog.size(), 1u);
    EXPECT_EQ(civ.messageLog[0]->type, kMessageAgentAvailable);
    EXPECT_EQ(civ.GetMessageHistoryCount(), 0) << "agent messages stay out of the history";
    EXPECT_EQ(civ.espionagePoints[4], 250);
}

TEST_F(CivTest, PurchasePlans) {
    classCivilization& civ = Civ(1);
    classLease plan;
    civ.CalcPurchasePlan(100, 0, &plan);
    EXPECT_EQ(plan.initialCost, 948);
    EXPECT_EQ(plan.paymentPerTurn, 0);
    EXPECT_EQ(plan.turnsLeft, 0);
    civ.CalcPurchasePlan(100, 1, &plan);
    // Kind 1 splits the price: 632 at once and 32 x 21 = 672 later, 1304 together against 948 paid
    // outright.
    EXPECT_EQ(plan.initialCost, 632);
    EXPECT_EQ(plan.paymentPerTurn, 32);
    EXPECT_EQ(plan.turnsLeft, 21);
    // An interest ability this high brings the cost of all four kinds down to 0.
    civ.abilityTotals[kAbilityInterestRates] = 150;
    for (int32_t kind = 0; kind < 4; ++kind) {
        civ.CalcPurchasePlan(100, kind, &plan);
        EXPECT_EQ(plan.initialCost, 0) << kind;
        EXPECT_EQ(plan.turnsLeft, 0) << kind;
    }
    classLease untouched;
    // The 7 is a marker: kind 4 is past the last plan, and the call must leave the given object as
    // it was.
    untouched.initialCost = 7;
    civ.CalcPurchasePlan(100, 4, &untouched);
    EXPECT_EQ(untouched.initialCost, 7);
}

TEST_F(CivTest, PaymentPlansRunOutAndPayOff) {
    classCivilization& civ = Civ(1);
    civ.treasury = 1000;
    civ.StartLease(2, 100, "Frigate");
    auto* plan = static_cast<classLease*>(civ.GetLeases());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(civ.treasury, 1000 - plan->initialCost);
    // Shortened to two turns, so the second update is the one that brings it to 0.
    plan->turnsLeft = 2;
    civ.UpdateLeases();
    EXPECT_EQ(civ.leasePayments, plan->paymentPerTurn);
    civ.UpdateLeases();
    EXPECT_EQ(civ.GetLeases(), nullptr) << "a plan at 0 turns is removed";

    civ.StartLease(4, 100, "Frigate");
    plan = static_cast<classLease*>(civ.GetLeases());
    civ.treasury = 0;
    civ.PayOffLease(plan);
    EXPECT_EQ(civ.GetLeases(), plan) << "too little to pay it off";
    EXPECT_EQ(hooks.CallsNamed("QueueTitledMessageBox").size(), 1u);
    civ.treasury = 100000;
    // The price of paying off is the sum of the remaining payments; it is worked out first, while
    // the plan is still unchanged.
    const int32_t rest = plan->paymentPerTurn * plan->turnsLeft;
    civ.PayOffLease(plan);
    EXPECT_EQ(civ.treasury, 100000 - rest);
    EXPECT_EQ(civ.GetLeases(), nullptr);
    // PayOffLease takes the plan off the list without deleting it, so that is left to the caller.
    delete plan;
}

TEST_F(CivTest, AgreementsWithADeadPartnerEnd) {
    classCivilization& civ = Civ(1);
    classCivilization& partner = Civ(4);
    classPayment* tribute = AddPayment(civ, -20, 10, 4);
    // This agreement names no partner, so nobody's death can end it.
    classPayment* unknown = AddPayment(civ, 5, 10);
    civ.UpdatePayments();
    EXPECT_EQ(civ.paymentSum, -15);
    EXPECT_EQ(tribute->turnsLeft, 9);
    partner.dead = 1;
    civ.UpdatePayments();
    ASSERT_NE(civ.GetPayments(), nullptr);
    EXPECT_EQ(civ.GetPayments(), unknown) << "the agreement with the dead partner is dropped";
    EXPECT_EQ(civ.GetPayments()->GetNext(), nullptr);
}

TEST_F(CivTest, ForeignAidAndSpendingShares) {
    classCivilization& civ = Civ(1);
    Civ(2);
    civ.SetForeignAidPercent(40, 2);
    // A request for 40 percent is held at 25.
    EXPECT_EQ(civ.GetForeignAidPercent(2), 25);
    civ.SetForeignAidPercent(10, 36);
    // Slot 36 is out of range: setting it is ignored and reading it gives 0.
    EXPECT_EQ(civ.GetForeignAidPercent(36), 0);
    civ.grossIncome = 1000;
    EXPECT_EQ(civ.CalcForeignAid(2), 250);
    // With -1 the aid to all civilizations is added up, here the single grant of 250.
    EXPECT_EQ(civ.CalcForeignAid(-1), 250);
    EXPECT_EQ(civ.CalcForeignAid(3), 0) << "no civilization there";
    civ.grossIncome = -1;
    EXPECT_EQ(civ.CalcForeignAid(2), 0);

    // Shares are parts of their sum: 1 of 4 is 25 percent and 2 of 4 is 50. A sum of 0 has no
    // parts, so the earlier shares stay.
    civ.SetSpendingShares(1, 1, 2);
    EXPECT_EQ(civ.militaryShare, 25);
    EXPECT_EQ(civ.researchShare, 50);
    civ.SetSpendingShares(0, 0, 0);
    EXPECT_EQ(civ.researchShare, 50) << "nothing asked for keeps the shares";
}

TEST_F(CivTest, HistoryStopsAtTheEndOfItsSeries) {
    classCivilization& civ = Civ(1);
    civ.treasury = 500;
    // The last valid slot: the series has 10,000 entries, numbered from 0.
    civ.RecordTurnHistory(9999);
    EXPECT_GT(civ.history[11][9999], 0);
    const auto before = civ.history;
    civ.RecordTurnHistory(10000);
    civ.RecordTurnHistory(123456);
    EXPECT_EQ(civ.history, before) << "a game past 10,000 turns writes nothing past the series";
}

TEST_F(CivTest, HistoryRatingsOfLargeOrNegativeValuesStayInRange) {
    // A rating is the civilization's value x 100 / (sum of both + 1), rounded down, so the richest
    // reaches 99 and not 100. For diplomacy, 25,000,000 x 100 / 50,000,001 gives 49.
    struct Case {
        const char* what;
        int32_t treasury1, treasury2;
        int32_t diplomacy1, diplomacy2;
        int32_t series, expected; // for civilization 1
    };
    // One rated civilization type counts as a human player: the factor is that count + 1.
    const Case cases[] = {
        // 30,000,000 x 100 / 40,000,001 = 74: the product passes 32 bits.
        {"a rich treasury", 30'000'000, 10'000'000, 0, 0, 11, 74},
        {"the richest treasury of all", 2'000'000'000, 0, 0, 0, 11, 99},
        {"a large diplomacy", 0, 0, 25'000'000, 25'000'000, 10, 49},
        // The two values sum to -1: nothing to divide by.
        {"values summing to -1", 0, 0, 2, -3, 10, 0},
    };
    classCivilization& one = Civ(1);
    classCivilization& two = Civ(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        one.treasury = c.treasury1;
        two.treasury = c.treasury2;
        one.abilityTotals[static_cast<size_t>(kAbilityDiplomacy)] = c.diplomacy1;
        two.abilityTotals[static_cast<size_t>(kAbilityDiplomacy)] = c.diplomacy2;
        // The factor is counted from the civilizations' types, so the expected figures do not
        // depend on the type the fixture gives them.
        int32_t majors = 0;
        for (const classCivilization* civ : {&one, &two}) {
            majors += civ->civType == kCivTypeMajor ? 1 : 0;
        }
        one.RecordTurnHistory(5);
        EXPECT_EQ(one.history[static_cast<size_t>(c.series)][5], c.expected * (majors + 1));
    }
}

TEST_F(CivTest, DebtTurnsRiseAndFall) {
    classCivilization& civ = Civ(1);
    civ.treasury = -5;
    for (int32_t turn = 0; turn < 30; ++turn) {
        civ.UpdateDebtTurns();
    }
    EXPECT_EQ(civ.debtTurns, 30);
    EXPECT_TRUE(civ.IsDeepInDebt());
    // A balance of exactly 0 counts as out of debt: the 30 turns drop to 10 at once, then fall by
    // 1.
    civ.treasury = 0;
    civ.UpdateDebtTurns();
    EXPECT_EQ(civ.debtTurns, 10);
    civ.UpdateDebtTurns();
    EXPECT_EQ(civ.debtTurns, 9);
}
