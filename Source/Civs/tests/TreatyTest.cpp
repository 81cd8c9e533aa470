// Treaties: sharing, breaking, availability, price, the turn pass and the saved image.
#include "TestSupport/CivTestSupport.h"

#include "Civs/Lease.h"
#include "Civs/Treaty.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"

namespace {

// A treaty held by both parties, the creator's reference given back.
template <class T, class... Args> T* Agree(classCivilization& source, classCivilization& target, Args... args) {
    // The reference from Create is released only after both lists hold the treaty. The pointer
    // returned is therefore borrowed and stays good only while one of the parties still lists it.
    T* treaty = T::Create(&source, &target, args...);
    source.AddTreaty(treaty);
    target.AddTreaty(treaty);
    treaty->Release();
    return treaty;
}

} // namespace

TEST_F(CivTest, ShareEconomyGivesAPercentOfTheBaseIncome) {
    classCivilization& source = Civ(1);
    classCivilization& target = Civ(2);
    auto* income = new classPayment;
    income->amount = 1234;
    income->turnsLeft = 9;
    source.AddPayment(income);
    auto* treaty = Agree<CShareEconomyTreaty>(source, target, 10);
    treaty->SetActive(true);
    // Ten percent of 1234 is 123.4, and the bonus is the whole number 123.
    EXPECT_EQ(treaty->GetBonus(), 123);
    EXPECT_EQ(target.GetShareTreatyBonus(kTreatyShareEconomy), 123);
    EXPECT_EQ(source.GetShareTreatyBonus(kTreatyShareEconomy), 0) << "only the receiver gains";
    // The target has no payment of its own here, so its gross income is the shared bonus alone.
    EXPECT_EQ(target.CalcGrossIncome(0), 123);
}

TEST_F(CivTest, OneShareTreatyOfAKindAtATime) {
    classCivilization& a = Civ(1);
    classCivilization& b = Civ(2);
    classCivilization& c = Civ(3);
    EXPECT_TRUE(IsTreatyAvailable(kTreatyShareEconomy, &a, &c));
    Agree<CShareEconomyTreaty>(a, b, 5)->SetActive(true);
    // The active agreement with b blocks a second one of the same kind even towards another
    // partner; a different kind stays open.
    EXPECT_FALSE(IsTreatyAvailable(kTreatyShareEconomy, &a, &c));
    EXPECT_TRUE(IsTreatyAvailable(kTreatyShareResearch, &a, &c));
    // Direction counts: a already gives its economy share, yet it may still receive one from c.
    EXPECT_TRUE(IsTreatyAvailable(kTreatyShareEconomy, &c, &a));
    // War entered on the source's side alone is enough to close the treaty, since c's own relation
    // is left untouched.
    a.relations[3] = kRelationWar;
    EXPECT_FALSE(IsTreatyAvailable(kTreatyShareResearch, &a, &c));
    EXPECT_FALSE(IsTreatyAvailable(kTreatyBreakShareEconomy, &a, &b));
    EXPECT_FALSE(IsTreatyAvailable(0, &a, &b));
    EXPECT_FALSE(IsTreatyAvailable(kTreatyShareEconomy, &a, &a));
}

TEST_F(CivTest, ComputerPlayersAskMuchBeforeTurnOneHundred) {
    classCivilization& computer = Civ(1);
    classCivilization& human = Civ(0);
    galaxy->turn = 99;
    EXPECT_EQ(GetTreatyPrice(kTreatyShareEconomy, &computer, &human), 50000);
    computer.relations[0] = kRelationAllied;
    EXPECT_EQ(GetTreatyPrice(kTreatyShareEconomy, &computer, &human), 500) << "allies pay the plain price";
    // Leaving the alliance and reaching turn 100 switch off both special cases above, so the price
    // now follows research: 30 * (40 + 100) = 4200 for the computer player, against 10 * 100 =
    // 1000 for the human player.
    computer.relations[0] = 5;
    galaxy->turn = 100;
    computer.colonyResearchSum = 40;
    computer.researchShare = 34;
    EXPECT_EQ(GetTreatyPrice(kTreatyShareResearch, &computer, &human), 30 * (1 * 40 + 100));
    EXPECT_EQ(GetTreatyPrice(kTreatyShareResearch, &human, &computer), 10 * 100)
        << "the human player asks a third, of its own (empty) research";
}

TEST_F(CivTest, OneShotTreatiesActAndLeaveAtTheNextPass) {
    classCivilization& a = Civ(1);
    classCivilization& b = Civ(2);
    a.relations[2] = 8;
    b.relations[1] = 8;
    auto* breakUp = Agree<CBreakAllianceTreaty>(a, b);
    // A one-shot treaty acts inside SetActive and is inactive again when the call returns, whether
    // or not it changed anything.
    breakUp->SetActive(true);
    EXPECT_EQ(a.GetRelation(2), 8) << "not allied: nothing changes";
    EXPECT_FALSE(breakUp->IsActive());
    // Each party clears only its own list, so both passes are needed. Afterwards breakUp must not
    // be used, as neither list holds it.
    a.UpdateTreaties();
    b.UpdateTreaties();
    EXPECT_TRUE(a.treaties.empty());
    EXPECT_TRUE(b.treaties.empty());

    a.relations[2] = kRelationAllied;
    b.relations[1] = kRelationAllied;
    Agree<CBreakAllianceTreaty>(a, b)->SetActive(true);
    EXPECT_EQ(a.GetRelation(2), 7);
    EXPECT_EQ(b.GetRelation(1), 7);

    auto* shared = Agree<CShareResearchTreaty>(a, b, 20);
    shared->SetActive(true);
    // No treaty pass has run since the sharing began, so both lists still hold it and the pointer
    // can be read after the break.
    Agree<CBreakShareResearchTreaty>(a, b)->SetActive(true);
    EXPECT_FALSE(shared->IsActive()) << "breaking ends it for both holders";

    // Government 0 goes to war at once; government 1 below only queues the vote and leaves the
    // relation as it was.
    a.government = 0;
    Agree<CDeclareWarTreaty>(a, b)->SetActive(true);
    EXPECT_EQ(a.GetRelation(2), kRelationWar);
    classCivilization& senate = Civ(3);
    senate.government = 1;
    Agree<CDeclareWarTreaty>(senate, b)->SetActive(true);
    EXPECT_NE(senate.GetRelation(2), kRelationWar) << "a government asks its senate first";
    EXPECT_EQ(hooks.CallsNamed("QueueCivilizationPopup").back().code, static_cast<int32_t>(CivilizationPopup::WarVote));
}

TEST_F(CivTest, TreatyImages) {
    classCivilization& a = Civ(1);
    classCivilization& b = Civ(4);
    ITreaty* treaty = CShareEconomyTreaty::Create(&a, &b, 15);
    treaty->SetActive(true);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    treaty->Save(buffer);
    // The leading 13 counts the bytes after the length itself: 1 active byte and three 4-byte
    // values, low byte first, which makes 17 in all.
    const uint8_t expected[] = {13, 0, 0, 0, 1, 1, 0, 0, 0, 4, 0, 0, 0, 15, 0, 0, 0};
    ASSERT_EQ(buffer.GetPosition(), sizeof expected);
    EXPECT_EQ(std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition()),
              std::vector<uint8_t>(std::begin(expected), std::end(expected)))
        << "length, active byte, source, target, percent";
    // Created without parties, so the source and target checked below can only come from the
    // image.
    ITreaty* loaded = CreateTreatyOfKind(kTreatyShareEconomy, nullptr, nullptr);
    ASSERT_TRUE(loaded->Load(buffer.GetDataPointer() + 4, buffer.GetPosition() - 4, 72));
    EXPECT_TRUE(loaded->IsActive());
    EXPECT_EQ(loaded->GetSourceCiv(), &a);
    EXPECT_EQ(loaded->GetTargetCiv(), &b);
    EXPECT_EQ(static_cast<CShareTreaty*>(loaded)->GetSharePercent(), 15);
    // Eight bytes end inside the target's number, one byte short of it, and Load answers false.
    EXPECT_FALSE(loaded->Load(buffer.GetDataPointer() + 4, 8, 72)) << "cut short";

    ITreaty* war = CreateTreatyOfKind(kTreatyDeclareWar, &a, nullptr);
    MemBuffer warBuffer(&GetMemPool(MemPool::UIGame));
    war->Save(warBuffer);
    EXPECT_EQ(warBuffer.GetPosition(), 4u + 9u) << "one-shot treaties carry no percent";
    EXPECT_EQ(CreateTreatyOfKind(7, &a, &b), nullptr);
    treaty->Release();
    loaded->Release();
    war->Release();
}
