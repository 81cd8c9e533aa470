// The council meeting without any window: a seeded meeting from seating to the law in force, the
// options of each mode, the computer votes' rules, the count's ties and the results that stop
// short (the charter at twelve routes, a winner without a colony, an issue without options).
#include "TestSupport/CivTestSupport.h"

#include "Civs/CouncilMeeting.h"
#include "Civs/RankLevels.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/DVIssue.h"

#include <cstring>

namespace {

// The tests seat a council of the human in slot 0 and up to three computer civilizations, whose
// accumulated influence becomes their votes. A meeting runs in a fixed order: Seat, TakeIssue or
// DrawIssue, the player's Pick, Count for the computer votes and the winner, then Close to apply
// the result. Results are read from the galaxy's law table, treasuries, relations and governments.
// Closing sets the influence back to 0, so a test that holds several meetings has to hand out
// votes again before each. One test checks the rank levels alone, without a meeting.
class CouncilMeetingTest : public CivTest {
protected:
    // The seed makes random choices repeatable. Relation 5 in both directions means the
    // civilizations have met, which seating needs. The votes come to 25 for the human and 10, 20
    // and 30 for slots 1 to 3, and the year 2240 is the base for the expiry years checked later.
    void SetUp() override {
        CivTest::SetUp();
        SeedRuntimeRandom(4321);
        human = &Civ(0, "Humans");
        for (int32_t slot = 1; slot <= 3; ++slot) {
            classCivilization& civ = Civ(slot, "Civ" + std::to_string(slot));
            civ.relations[0] = 5;
            human->relations[static_cast<size_t>(slot)] = 5;
            civ.accumulatedInfluence = 10 * slot;
        }
        human->accumulatedInfluence = 25;
        galaxy->year = 2240;
    }

    // An issue with answers of these values (empty texts for value -1).
    classDVIssue& Issue(int32_t attribute, std::vector<int32_t> values, int32_t rule = 0, int32_t years = 0) {
        auto issue = std::make_unique<classDVIssue>();
        std::snprintf(issue->internalName, sizeof(issue->internalName), "Issue%d", attribute);
        std::snprintf(issue->question, sizeof(issue->question), "[YourLeaderName] of [YourEmpireName]?");
        issue->attribute = attribute;
        issue->howAIWouldVote = rule;
        issue->yearsInEffect = years;
        // Slots past the end of the list keep their defaults, and values beyond the issue's
        // capacity are dropped. An empty list therefore sets no answers at all, as the issues
        // whose options are civilizations or planets' owners need.
        for (size_t i = 0; i < values.size() && i < kDVIssueOptions; ++i) {
            if (values[i] != -1) {
                issue->SetOption(static_cast<int32_t>(i), ("Answer" + std::to_string(i)).c_str());
            }
            issue->optionValues[i] = values[i];
        }
        issues.push_back(std::move(issue));
        return *issues.back();
    }

    classCivilization* human = nullptr;
    // Owns the issues for the whole test. Each sits in its own allocation, so the references
    // returned by Issue() and the pointers given to meetings stay valid while the vector grows.
    std::vector<std::unique_ptr<classDVIssue>> issues;
};

} // namespace

TEST_F(CouncilMeetingTest, ASeededMeetingCountsTheVotesAndPutsTheWinningLawInForce) {
    Story();
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    // The player is not among the voters: slots 1 to 3 fill voters 0 to 2, and the player's votes
    // are kept apart.
    ASSERT_EQ(meeting.GetVoterCount(), 3);
    EXPECT_EQ(meeting.GetVoter(0).civilization, 1);
    EXPECT_EQ(meeting.GetVoter(2).votes, 30);
    EXPECT_EQ(meeting.GetPlayerVotes(), 25);

    // Rule 4: "yes" for the good-leaning (score above 40); two of the three lean good.
    classDVIssue& issue = Issue(kLawWarTariff, {0, 15, -1, -1, -1, -1}, 4, 5);
    galaxy->GetCivilization(1)->alignmentScore = 80;
    galaxy->GetCivilization(2)->alignmentScore = 20;
    galaxy->GetCivilization(3)->alignmentScore = 70;
    ASSERT_TRUE(meeting.TakeIssue(&issue));
    EXPECT_EQ(meeting.GetOptionMode(), kCouncilOptionsOfIssue);
    EXPECT_EQ(meeting.GetQuestion(), human->raceLeader + " of Humans?");
    EXPECT_FALSE(meeting.Pick(6)) << "outside the options";
    ASSERT_TRUE(meeting.Pick(0));
    meeting.Count();
    // A choice is an index into the options, not the option's value: 1 stands for the answer worth
    // 15. Score 80 picks it, score 20 picks the answer worth 0.
    EXPECT_EQ(meeting.GetVoter(0).choice, 1);
    EXPECT_EQ(meeting.GetVoter(1).choice, 0);
    EXPECT_EQ(meeting.GetVoter(2).choice, 1);
    EXPECT_EQ(meeting.GetOption(0).tally, 25 + 20);
    EXPECT_EQ(meeting.GetOption(1).tally, 10 + 30);
    EXPECT_EQ(meeting.GetWinner(), 0) << "the player's 25 and 20 outweigh 40";
    EXPECT_FALSE(meeting.Pick(1)) << "no change after the count";

    // The law is put in force with value 9 beforehand, so the checks after Close show that a
    // failed vote actively ends a standing law instead of leaving it alone.
    galaxy->upLaws[kLawWarTariff][kLawStateWord] = 1;
    galaxy->upLaws[kLawWarTariff][kLawValueWord] = 9;
    EXPECT_FALSE(meeting.Close()) << "a winning value of 0 fails";
    EXPECT_FALSE(IsLawInForce(galaxy.get(), kLawWarTariff));
    EXPECT_EQ(GetLawValue(galaxy.get(), kLawWarTariff), 0);
    for (int32_t slot = 0; slot <= 3; ++slot) {
        EXPECT_EQ(galaxy->GetCivilization(slot)->accumulatedInfluence, 0) << "votes cleared, slot " << slot;
    }
    EXPECT_EQ(StoryKinds(), std::vector<int32_t>{6});
    const CStoryEvent* story = galaxy->storyGenerator->GetEvent(0);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->GetPlayers(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(story->GetNumbers(), (std::vector<int32_t>{0, 0, 15, 0, 15}));
    // The text is the internal name that Issue() builds from the law's number.
    EXPECT_EQ(story->GetText(0), "Issue3");

    // The same issue with the player on the other side passes with value 15 for five years.
    for (int32_t slot = 0; slot <= 3; ++slot) {
        // The first Close took all influence away; without this the second meeting would have no
        // votes to count.
        galaxy->GetCivilization(slot)->accumulatedInfluence = slot == 0 ? 25 : 10 * slot;
    }
    CCouncilMeeting second(*galaxy);
    second.Seat(0);
    ASSERT_TRUE(second.TakeIssue(&issue));
    second.Pick(1);
    second.Count();
    // Now the player's 25 joins the 10 and 30 of slots 1 and 3, giving 65 against the 20 of slot
    // 2.
    EXPECT_EQ(second.GetWinner(), 1);
    EXPECT_TRUE(second.Close());
    EXPECT_TRUE(IsLawInForce(galaxy.get(), kLawWarTariff));
    EXPECT_EQ(GetLawValue(galaxy.get(), kLawWarTariff), 15);
    // The issue lasts five years from the galaxy's year, 2240 + 5.
    EXPECT_EQ(GetLawExpiryYear(galaxy.get(), kLawWarTariff), 2245);
    EXPECT_FALSE(second.Close()) << "closes once";
}

TEST_F(CouncilMeetingTest, EqualTalliesGoToTheLowerOptionAndNoVotesToOptionZero) {
    CCouncilMeeting meeting(*galaxy);
    for (int32_t slot = 1; slot <= 3; ++slot) {
        galaxy->GetCivilization(slot)->accumulatedInfluence = 0;
    }
    meeting.Seat(0);
    classDVIssue& issue = Issue(kLawFreeTrade, {0, 1, -1, -1, -1, -1}, 99);
    ASSERT_TRUE(meeting.TakeIssue(&issue));
    meeting.Count();
    EXPECT_EQ(meeting.GetWinner(), 0);
    // The player still holds 25 votes here but never picked, so they go to no option and both
    // tallies stay at 0.
    EXPECT_EQ(meeting.GetWinningTally(), 0);
    EXPECT_EQ(meeting.GetVoter(0).choice, -1) << "an unknown rule gives no vote";

    // Slots 2 and 3 still have no influence from above, so whatever they choose weighs nothing and
    // the count is 10 against 10.
    human->accumulatedInfluence = 10;
    galaxy->GetCivilization(1)->accumulatedInfluence = 10;
    CCouncilMeeting tie(*galaxy);
    tie.Seat(0);
    ASSERT_TRUE(tie.TakeIssue(&Issue(kLawFreeTrade, {0, 1, -1, -1, -1, -1}, 1)));
    // The rank is set after the issue is taken and still decides the vote, because computer votes
    // are worked out in Count.
    galaxy->civRank[1] = 3; // rank percentage 75: rule 1 votes "yes"
    tie.Pick(0);
    tie.Count();
    ASSERT_EQ(tie.GetVoter(0).choice, 1);
    EXPECT_EQ(tie.GetOption(0).tally, tie.GetOption(1).tally);
    EXPECT_EQ(tie.GetWinner(), 0);
}

TEST_F(CouncilMeetingTest, CivilizationOptionsListThePlayerFirstThenTheVotersInSlotOrder) {
    // Only the human's side of the relation is cleared, and that is enough to keep slot 2 from the
    // table.
    human->relations[2] = 0; // not met: not seated
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    ASSERT_TRUE(meeting.TakeIssue(&Issue(kLawCouncilStipend, {}, 7)));
    EXPECT_EQ(meeting.GetOptionMode(), kCouncilOptionsOfCivilizations);
    ASSERT_EQ(meeting.GetOptionCount(), 3);
    EXPECT_EQ(meeting.GetOption(0).value, 0);
    EXPECT_EQ(meeting.GetOption(0).text, "Humans");
    // An option's value is the civilization's slot, so the values skip 2 while the indexes run on
    // without a gap.
    EXPECT_EQ(meeting.GetOption(1).value, 1);
    EXPECT_EQ(meeting.GetOption(2).value, 3);
    // Rule 7: a voter of rank percentage 50 or less votes for itself.
    galaxy->civRank[3] = 0;
    meeting.Count();
    // Voter 1 is slot 3, since slot 2 is missing, and its own entry is option 2. Reading the
    // choice as a slot number would name the wrong civilization.
    EXPECT_EQ(meeting.GetVoter(1).choice, 2);
}

TEST_F(CouncilMeetingTest, TheFestivalTakesItsPriceFromEveryTreasuryAndStoresAFifth) {
    for (int32_t slot = 0; slot <= 3; ++slot) {
        galaxy->GetCivilization(slot)->treasury = 1000;
    }
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    // Rule 99 is unknown and gives the computer civilizations no vote, so the player's pick alone
    // decides. Many of the tests below use it for this.
    ASSERT_TRUE(meeting.TakeIssue(&Issue(kLawFestival, {0, 100, -1, -1, -1, -1}, 99)));
    meeting.Pick(1);
    meeting.Count();
    EXPECT_TRUE(meeting.Close());
    EXPECT_TRUE(IsLawInForce(galaxy.get(), kLawFestival));
    // The price and the stored value differ: a winning answer of 100 takes 100 from each treasury
    // but leaves 5 in the law table.
    EXPECT_EQ(GetLawValue(galaxy.get(), kLawFestival), 5);
    for (int32_t slot = 0; slot <= 3; ++slot) {
        EXPECT_EQ(galaxy->GetCivilization(slot)->treasury, 900);
    }
}

TEST_F(CouncilMeetingTest, TheTradeRouteCharterStopsBelowTwelve) {
    struct Case {
        int32_t base;
        int32_t added;
        int32_t baseAfter;
        bool inForce;
    };
    // The new total must stay below 12: 9 + 2 = 11 is accepted, while 10 + 2 = 12 and 11 + 5 = 16
    // leave the base as it was and put no law in force.
    for (const Case c : {Case{1, 3, 4, true}, Case{9, 2, 11, true}, Case{10, 2, 10, false}, Case{11, 5, 11, false}}) {
        galaxy->tradeRouteBase = c.base;
        // Each case starts with an empty law record, or the charter passed in the second case
        // would still look in force in the third.
        galaxy->upLaws[kLawTradeRouteCharter].fill(0);
        human->accumulatedInfluence = 100;
        classDVIssue& issue = Issue(kLawTradeRouteCharter, {0, 1, -1, -1, -1, -1}, 99);
        // The number of routes to add comes from the issue's own values, not from the winning
        // answer, whose 1 only means that the vote passed.
        issue.values[0] = c.added;
        CCouncilMeeting meeting(*galaxy);
        meeting.Seat(0);
        ASSERT_TRUE(meeting.TakeIssue(&issue));
        meeting.Pick(1);
        meeting.Count();
        EXPECT_TRUE(meeting.Close()) << "passes even at the limit, base " << c.base;
        EXPECT_EQ(galaxy->tradeRouteBase, c.baseAfter);
        EXPECT_EQ(IsLawInForce(galaxy.get(), kLawTradeRouteCharter), c.inForce);
        // The law stores the new total, not the addition: 1 + 3 leaves 4.
        EXPECT_EQ(GetLawValue(galaxy.get(), kLawTradeRouteCharter), c.inForce ? c.baseAfter : 0);
    }
}

TEST_F(CouncilMeetingTest, IssuesWithoutAnOptionOfAKindOrWithoutOptionsEnd) {
    // Rule 1 asks "no" below a rank percentage of 50; the issue offers only "yes" answers: no vote.
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    ASSERT_TRUE(meeting.TakeIssue(&Issue(kLawFreeTrade, {1, 2, -1, -1, -1, -1}, 1)));
    galaxy->civRank[1] = 3;
    galaxy->civRank[2] = 0;
    EXPECT_EQ(meeting.ComputerVote(*galaxy->GetCivilization(2)), -1);
    // Two answers count as "yes", so the test asks only that one of them is chosen, not which.
    EXPECT_GE(meeting.ComputerVote(*galaxy->GetCivilization(1)), 0);

    // Mode 3: no options; random votes give none, the count names no winner and nothing passes.
    CCouncilMeeting none(*galaxy);
    none.Seat(0);
    ASSERT_TRUE(none.TakeIssue(&Issue(kLawNoEffect, {1, 0, -1, -1, -1, -1}, 0)));
    EXPECT_EQ(none.GetOptionMode(), kCouncilOptionsNone);
    EXPECT_EQ(none.GetOptionCount(), 0);
    EXPECT_FALSE(none.Pick(0));
    EXPECT_EQ(none.ComputerVote(*galaxy->GetCivilization(1)), -1);
    none.Count();
    // No winner at all is -1. This differs from an issue that has options but no votes, where
    // option 0 wins.
    EXPECT_EQ(none.GetWinner(), -1);
    EXPECT_FALSE(none.Close());
    EXPECT_EQ(galaxy->GetCivilization(1)->accumulatedInfluence, 0) << "votes still cleared";
}

TEST_F(CouncilMeetingTest, AWinnerWithoutAColonyPutsNoLawInForce) {
    // Planet 5 is the only colony and belongs to slot 1. Its number is the value the three laws
    // store when slot 1 wins.
    Colony(5, 1, 1000, "Capital");
    for (const int32_t law : {kLawCommerceCapital, kLawPrisonPlanet, kLawCouncilHeadquarters}) {
        for (const int32_t winner : {0, 1}) {
            // The record is emptied and the player's votes are renewed for each round, since the
            // previous round may have left a law and its Close took the votes.
            galaxy->upLaws[static_cast<size_t>(law)].fill(0);
            human->accumulatedInfluence = 1000;
            CCouncilMeeting meeting(*galaxy);
            meeting.Seat(0);
            ASSERT_TRUE(meeting.TakeIssue(&Issue(law, {}, 99)));
            meeting.Pick(winner); // option 0 the player (no colony), option 1 slot 1
            meeting.Count();
            EXPECT_EQ(meeting.Close(), winner == 1) << "law " << law;
            EXPECT_EQ(IsLawInForce(galaxy.get(), law), winner == 1);
            EXPECT_EQ(GetLawValue(galaxy.get(), law), winner == 1 ? 5 : 0);
        }
    }
}

TEST_F(CouncilMeetingTest, AColonyGrantNeedsAFreeWorldAndDrawsAreBounded) {
    classDVIssue& grant = Issue(kLawColonyGrant, {}, 99);
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    EXPECT_FALSE(meeting.TakeIssue(&grant)) << "no free world of quality 0-4";
    // Only the grant among the galaxy's issues: the draws give up instead of looping.
    std::strcpy(galaxy->FindOrCreateDVIssue("Grant")->internalName, "Grant");
    galaxy->FindDVIssueByName("Grant")->attribute = kLawColonyGrant;
    // The only issue that can be drawn is refused each time, so DrawIssue has to return false
    // after a limited number of tries.
    EXPECT_FALSE(meeting.DrawIssue());

    auto* planet = new classPlanet;
    planet->SetId(7);
    planet->SetName("Fresh");
    // Owner -1 marks the world as free, and quality 2 lies within the 0 to 4 that a grant accepts.
    planet->SetOwner(-1);
    planet->SetQuality(2);
    galaxy->planets[7] = planet;
    // The planet sits at index 7, so the count must be at least 8 for a walk over the planets to
    // reach it.
    galaxy->planetCount = std::max(galaxy->planetCount, 8);
    // The same meeting draws again after two refusals, so a refused issue must not leave it
    // unusable.
    ASSERT_TRUE(meeting.DrawIssue());
    EXPECT_EQ(meeting.GetPlanet(), planet);
    // The world is improved from 2 as soon as the issue is drawn, before anyone votes. The new
    // quality is random, hence a range.
    EXPECT_GE(planet->GetQuality(), 8);
    EXPECT_LE(planet->GetQuality(), 12);
}

TEST_F(CouncilMeetingTest, ReparationsNameTheStrongestKnownEmpireAndItsVotersFollowRelations) {
    // Might this large makes slot 2 the strongest, and TakeIssue picks the named empire from it,
    // so it has to be set first.
    galaxy->GetCivilization(2)->militaryMight = 100000;
    CCouncilMeeting meeting(*galaxy);
    meeting.Seat(0);
    classDVIssue& issue = Issue(kLawReparations, {0, 10, -1, -1, -1, -1}, 5, 3);
    std::snprintf(issue.subQuestion, sizeof(issue.subQuestion), "Shall [OtherEmpireName] pay?");
    ASSERT_TRUE(meeting.TakeIssue(&issue));
    ASSERT_EQ(meeting.GetOtherEmpire(), galaxy->GetCivilization(2));
    EXPECT_EQ(meeting.GetSubQuestion(), "Shall Civ2 pay?");
    galaxy->GetCivilization(1)->relations[2] = 8; // friends vote "no"
    galaxy->GetCivilization(3)->relations[2] = 2;
    EXPECT_EQ(meeting.ComputerVote(*galaxy->GetCivilization(1)), 0);
    EXPECT_EQ(meeting.ComputerVote(*galaxy->GetCivilization(2)), 0) << "the named empire votes against";
    EXPECT_EQ(meeting.ComputerVote(*galaxy->GetCivilization(3)), 1);
    meeting.Pick(1);
    // The player's 25 and slot 3's 30 make 55 against 30 from slots 1 and 2.
    meeting.Count();
    EXPECT_TRUE(meeting.Close());
    EXPECT_EQ(GetLawValue(galaxy.get(), kLawReparations), 10);
    EXPECT_EQ(GetLawExpiryYear(galaxy.get(), kLawReparations), 2243);
    // The law's value holds the amount, so the empire that has to pay is kept separately, as a
    // flag on its slot.
    EXPECT_EQ(GetLawFlag(kLawReparations, 2), 1);
}

TEST_F(CouncilMeetingTest, RankLevelsGiveFiveToTheHighestOneToTheLowestAndBandTheRest) {
    Civ(4, "Civ4");
    Civ(5, "Civ5");
    // Incomes 100, 10, 60, 95, 30, 62: average 59, a third of it 19.
    const int64_t incomes[] = {100, 10, 60, 95, 30, 62};
    for (int32_t slot = 0; slot < 6; ++slot) {
        galaxy->GetCivilization(slot)->grossIncome = static_cast<int32_t>(incomes[slot]);
    }
    galaxy->GetCivilization(2)->dead = 1;
    const RankLevelTable levels = RankEconomies(*galaxy, kMaxMajorCivs);
    // Living: 100, 10, 95, 30, 62: average 59, bands below 40 and above 78.
    EXPECT_EQ(levels[0], 5);
    // The two extremes are settled first: 100 gets 5 and 10 gets 1. The rest go by the bands: 95
    // is above 78 and gets 4, 30 is below 40 and gets 2, and 62 lies between and gets 3.
    EXPECT_EQ(levels[1], 1);
    EXPECT_EQ(levels[2], 0) << "dead";
    EXPECT_EQ(levels[3], 4);
    EXPECT_EQ(levels[4], 2);
    EXPECT_EQ(levels[5], 3);
    EXPECT_EQ(levels[6], 0) << "empty";
    EXPECT_EQ(RankMilitaries(*galaxy, 0)[0], 0) << "no slot counted";
}

TEST_F(CouncilMeetingTest, ACeasefireEndsTheMembersWarsAndAUniformGovernmentBindsEveryone) {
    classCivilization& one = *galaxy->GetCivilization(1);
    classCivilization& two = *galaxy->GetCivilization(2);
    // War is recorded on each side separately, so both entries are set here and both are checked
    // after the meeting.
    one.relations[2] = kRelationWar;
    two.relations[1] = kRelationWar;
    human->accumulatedInfluence = 1000;
    CCouncilMeeting ceasefire(*galaxy);
    ceasefire.Seat(0);
    ASSERT_TRUE(ceasefire.TakeIssue(&Issue(kLawGeneralCeasefire, {0, 1, -1, -1, -1, -1}, 99)));
    ceasefire.Pick(1);
    ceasefire.Count();
    EXPECT_TRUE(ceasefire.Close());
    EXPECT_EQ(one.GetRelation(2), 4) << "the member that made peace stands at 4";
    EXPECT_NE(two.GetRelation(1), kRelationWar);
    EXPECT_FALSE(IsLawInForce(galaxy.get(), kLawGeneralCeasefire)) << "a one-time result";

    struct Case {
        int32_t winning;
        bool passed;
        int32_t government;
    };
    // The order matters. The winning value is one more than the government, so 3 sets government 2
    // for all, the player included. The failing values 5 and 0 must then leave that 2 untouched
    // while taking the law out of force.
    for (const Case c : {Case{3, true, 2}, Case{5, false, 2}, Case{0, false, 2}}) {
        human->accumulatedInfluence = 1000;
        CCouncilMeeting uniform(*galaxy);
        uniform.Seat(0);
        ASSERT_TRUE(uniform.TakeIssue(&Issue(kLawUniformGovernment, {c.winning, -1, -1, -1, -1, -1}, 99)));
        uniform.Pick(0);
        uniform.Count();
        EXPECT_EQ(uniform.Close(), c.passed) << c.winning;
        EXPECT_EQ(IsLawInForce(galaxy.get(), kLawUniformGovernment), c.passed) << c.winning;
        for (int32_t slot = 0; slot <= 3; ++slot) {
            EXPECT_EQ(galaxy->GetCivilization(slot)->government, c.government) << c.winning << " slot " << slot;
        }
    }
}
