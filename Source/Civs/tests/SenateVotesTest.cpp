// The human player's senate: the election's shares, its outcome and the vote threshold.
#include "TestSupport/CivTestSupport.h"
#include "TestSupport/PlanetTestSupport.h"

#include "Civs/SenateVotes.h"
#include "Foundation/RuntimeRandom.h"
#include "Rules/PoliticalParty.h"

#include <numeric>

namespace {

// Runs elections and a counted vote for one civilization against a small hand-made party table.
// The fixture's PartyCiv fills the table; the tests then roll bare shares, hold a whole election
// that stores its result on the civilization, or set the seats by hand and let the government
// record choose the ruler. The random generator is a shared state, so it is seeded before shares
// are rolled among parties or votes counted, which makes a failure repeatable.
class SenateVotesTest : public CivTest {
protected:
    // Three parties, the first two opposing each other; civilization 4 belongs to the first.
    classCivilization& PartyCiv(classCivilization* placed = nullptr) {
        classPoliticalPartyType* own = galaxy->FindOrCreatePoliticalParty("Guild");
        classPoliticalPartyType* rival = galaxy->FindOrCreatePoliticalParty("Crown");
        galaxy->FindOrCreatePoliticalParty("Free Ports");
        // The ids exist only once both parties are created, and the opposition is linked in both
        // directions.
        own->opposingId = rival->id;
        rival->opposingId = own->id;
        // A test that already made civilization 4 passes it in, so that it is not made a second
        // time.
        classCivilization& civ = placed != nullptr ? *placed : Civ(4);
        civ.politicalPartyID = own->id;
        civ.InitPoliticalParty();
        return civ;
    }
};

TEST_F(SenateVotesTest, ElectionSharesAlwaysAddUpToOneHundred) {
    classCivilization& civ = PartyCiv();
    // Both ends of the range and both sides of 30, with 40 seeds each: 320 rolls.
    for (int32_t approval : {0, 1, 10, 29, 30, 50, 99, 100}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SeedRuntimeRandom(seed);
            const std::vector<int32_t> shares = RollElectionShares(civ, approval);
            ASSERT_EQ(shares.size(), 3u);
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100) << approval << " " << seed;
            for (int32_t share : shares) {
                EXPECT_GE(share, 0) << approval << " " << seed;
            }
        }
    }
}

TEST_F(SenateVotesTest, AnElectionWithoutPartiesOrWithStrayIdsEnds) {
    classCivilization& civ = Civ(4);
    // Has to come before PartyCiv, which fills the table for the second half of the test.
    ASSERT_EQ(galaxy->politicalPartyCount, 0);
    EXPECT_TRUE(RollElectionShares(civ, 50).empty());
    galaxy->turn = 12;
    const SenateElection election = HoldSenateElection(civ);
    EXPECT_TRUE(election.shares.empty());
    // The next election is still set 25 turns ahead, 12 + 25 = 37, with no party to elect.
    EXPECT_EQ(civ.nextElectionTurn, 37);

    // Own and opposing IDs outside the party table are skipped, and the shares still add up.
    classCivilization& member = PartyCiv(&civ);
    member.politicalPartyID = 7;
    SeedRuntimeRandom(3);
    const std::vector<int32_t> shares = RollElectionShares(member, 60);
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100);
}

TEST_F(SenateVotesTest, TheElectionStoresItsSharesRulerStoryAndNextTurn) {
    Story();
    classCivilization& civ = PartyCiv();
    Colony(2, 4, 100000);
    galaxy->colonies[2]->approval = 90;
    galaxy->turn = 40;
    SeedRuntimeRandom(5);
    const SenateElection election = HoldSenateElection(civ);
    ASSERT_EQ(election.shares.size(), 3u);
    for (int32_t id = 0; id < 3; ++id) {
        // A party's id is also its index in the shares.
        EXPECT_EQ(civ.governmentRecord.GetShare(id), election.shares[static_cast<size_t>(id)]);
    }
    const auto largest = std::max_element(election.shares.begin(), election.shares.end());
    // max_element gives the first of equal maxima, so a tie goes to the lower id here too.
    EXPECT_EQ(election.ruling, static_cast<int32_t>(largest - election.shares.begin())) << "the first largest rules";
    EXPECT_EQ(civ.GetPoliticalPartyID(), election.ruling);
    EXPECT_EQ(election.passed, election.ruling == civ.politicalPartyID);
    EXPECT_EQ(civ.nextElectionTurn, 65);
    // Exactly one story is told: kind 15 when the own party rules, 16 when it does not.
    EXPECT_EQ(StoryKinds(), std::vector<int32_t>{election.passed ? 15 : 16});
}

TEST_F(SenateVotesTest, EqualSharesGoToTheLowerPartyAndTheThresholdFollowsTheRuler) {
    classCivilization& civ = PartyCiv();
    // Parties 1 and 2 tie at 40 and party 1 is taken; the civilization's own party is 0.
    const int32_t seats[3] = {20, 40, 40};
    civ.SetPartySeats(seats, 3);
    civ.governmentRecord.UpdateRulingParty();
    EXPECT_EQ(civ.GetPoliticalPartyID(), 1);
    EXPECT_EQ(SenateVoteThreshold(civ), 51) << "the own party is out of power";
    const int32_t ownRules[3] = {50, 50, 0};
    civ.SetPartySeats(ownRules, 3);
    civ.governmentRecord.UpdateRulingParty();
    EXPECT_EQ(civ.GetPoliticalPartyID(), 0);
    EXPECT_EQ(SenateVoteThreshold(civ), 50);
    // A counted vote passes exactly when it reaches the threshold.
    SeedRuntimeRandom(9);
    // The own party still rules from the seats above, so the bar for this vote is 50, not 51.
    const SenateVote vote = CountSenateVote(civ, kSenateVoteGovernment, 2);
    EXPECT_EQ(vote.passed, vote.percentFor >= 50);
    EXPECT_EQ(std::accumulate(vote.votes.begin(), vote.votes.end(), 0), vote.percentFor);
}

} // namespace
