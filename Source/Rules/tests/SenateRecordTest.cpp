// The senate record: shares and the ruling party, party effects, election draws and estimates.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Foundation/SavedImage.h"
#include "Rules/PoliticalParty.h"
#include "Rules/SenateRecord.h"
#include "TestSupport/RulesTestSupport.h"

#include <algorithm>

using namespace rulestest;

namespace {
class SenateFixture : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        // Parties 0 and 1 oppose each other; party 2 has no rival.
        for (const char* name : {"Unity", "Liberty", "Frontier"}) {
            galaxy->FindOrCreatePoliticalParty(name);
        }
        Party(0)->SetBonus(3, 10);
        Party(0)->SetPenalty(4, -2);
        Party(1)->SetPenalty(4, -3);
        Party(1)->SetPenalty(5, -1);
        CopyTextField(Party(0)->opposingParty, "Liberty");
        CopyTextField(Party(1)->opposingParty, "Unity");
        galaxy->LinkOpposingParties();
    }
    classPoliticalPartyType* Party(int32_t id) { return galaxy->FindPoliticalParty(id); }
};
} // namespace

TEST(SenateRecord, TheFirstLargestShareRules) {
    struct Case {
        std::vector<int32_t> shares;
        int32_t ruling;
    };
    const Case cases[] = {{{10, 40, 40, 10}, 1}, {{0, 0, 0}, 0}, {{}, -1}, {{5, 5, 90}, 2}};
    for (const Case& c : cases) {
        SenateRecord senate;
        senate.Resize(static_cast<uint32_t>(c.shares.size()));
        for (size_t i = 0; i < c.shares.size(); ++i) {
            senate.SetShare(static_cast<int32_t>(i), c.shares[i]);
        }
        senate.UpdateRulingParty();
        EXPECT_EQ(senate.GetRulingParty(), c.ruling);
    }
    SenateRecord senate;
    senate.Resize(2);
    senate.SetShare(5, 9);
    EXPECT_EQ(senate.GetShare(5), 0);
    senate.SetOwnParty(2);
    EXPECT_EQ(senate.GetOwnParty(), -1);
}

TEST_F(SenateFixture, EffectsFollowWhoRules) {
    struct Case {
        int32_t ruling;
        int32_t ability3;
        int32_t ability4;
        int32_t ability5;
    };
    const Case cases[] = {
        {0, 10, 0, 0},  // the own party rules: its bonuses
        {1, 0, -5, -1}, // the rival rules: own penalties plus the rival's
        {2, 0, -2, 0},  // a third party rules: own penalties only
    };
    for (const Case& c : cases) {
        SenateRecord senate;
        senate.Resize(3);
        senate.SetOwnParty(0);
        senate.SetRulingParty(c.ruling);
        senate.ComputePartyEffects();
        EXPECT_EQ(senate.GetPartyEffect(3), c.ability3) << c.ruling;
        EXPECT_EQ(senate.GetPartyEffect(4), c.ability4) << c.ruling;
        EXPECT_EQ(senate.GetPartyEffect(5), c.ability5) << c.ruling;
    }
}

TEST_F(SenateFixture, VoteDrawsStayInTheirRanges) {
    SenateRecord senate;
    senate.Resize(3);
    senate.SetOwnParty(0);
    SeedRandomStream(RandomStream::Main, 5);
    for (int i = 0; i < 200; ++i) {
        int32_t own = senate.DrawPartyVote(0, 100, 70);
        EXPECT_GE(own, 51);
        EXPECT_LE(own, 70);
        EXPECT_LT(senate.DrawPartyVote(0, 100, 20), 20);
        int32_t rival = senate.DrawPartyVote(1, 40, 20);
        EXPECT_GE(rival, 61);
        EXPECT_LE(rival, 80);
        EXPECT_LT(senate.DrawPartyVote(1, 40, 60), 40);
        EXPECT_LT(senate.DrawPartyVote(2, 15, 60), 15);
    }
    EXPECT_EQ(senate.DrawPartyVote(1, 40, 100), 0);
    EXPECT_EQ(senate.DrawPartyVote(2, 0, 60), 0);
    EXPECT_EQ(senate.DrawPartyVote(7, 40, 60), 0); // no such party
    senate.SetOwnParty(2);                         // a party without a rival draws nothing
    EXPECT_EQ(senate.DrawPartyVote(2, 40, 60), 0);
}

TEST_F(SenateFixture, EstimatesNeedTheOwnersCivilization) {
    SenateRecord senate;
    senate.Resize(3);
    senate.SetOwnParty(0);
    senate.owner = 4;
    std::vector<int32_t> values;
    EXPECT_EQ(senate.EstimateVotes(values, 1, 0), 0);
    EXPECT_TRUE(values.empty());
}

TEST_F(SenateFixture, KindTwoEstimatesTakeTheirSpanInSixtyFourBits) {
    // The third party's estimate is its draw mod 20 plus the base, minus 10, clamped to 0-100.
    // The base is a draw mod (number x 10 + 10): for the largest numbers that span overflowed 32
    // bits (to 0 for the largest, a division by zero; to 4 for 429496729).
    struct Case {
        int32_t number;
        int64_t span; // 0: the base is the draw itself
    };
    const Case cases[] = {{5, 60}, {429496729, 4294967300}, {2147483647, 21474836480}, {-7, 0}};
    classCivilization civ;
    galaxy->civs[4] = &civ;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        SenateRecord senate;
        senate.Resize(3);
        senate.SetOwnParty(0);
        senate.SetShare(2, 100);
        senate.owner = 4;
        SeedRandomStream(RandomStream::Main, 11);
        const int32_t first = RuntimeRand();
        RuntimeRand();
        RuntimeRand();
        const int32_t third = RuntimeRand();
        const int32_t base = c.span > 0 ? static_cast<int32_t>(first % c.span) : first;
        SeedRandomStream(RandomStream::Main, 11);
        std::vector<int32_t> values;
        EXPECT_EQ(senate.EstimateVotes(values, 2, c.number), std::clamp(third % 20 + base - 10, 0, 100));
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], 0); // the own party holds no share
    }
    galaxy->civs[4] = nullptr;
}
