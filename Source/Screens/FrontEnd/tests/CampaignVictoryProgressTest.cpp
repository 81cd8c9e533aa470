// The campaign victory page's progress values: the race-elimination value never wraps around to
// billions of percent when the race holds more than there are habitable planets, relation and count
// goals as the page reads them.
#include "Screens/FrontEnd/CampaignVictoryProgress.h"

#include <gtest/gtest.h>

namespace {
TEST(CampaignVictoryProgressTest, RaceEliminationIsClampedAtZero) {
    EXPECT_EQ(RaceEliminationProgress(50, 5), 90u);
    EXPECT_EQ(RaceEliminationProgress(100, 0), 100u) << "no planet and no colony ship left";
    EXPECT_EQ(RaceEliminationProgress(100, 25), 75u);
    EXPECT_EQ(RaceEliminationProgress(10, 10), 0u);
    EXPECT_EQ(RaceEliminationProgress(10, 14), 0u) << "more held than habitable: 0, not about 4 billion";
    EXPECT_EQ(RaceEliminationProgress(0, 3), 0u) << "no habitable planet: 0";
    EXPECT_EQ(RaceEliminationProgress(3, 1), 66u) << "truncated toward zero";
}

TEST(CampaignVictoryProgressTest, RelationGoals) {
    struct Case {
        int32_t relation, target, mode;
        std::optional<uint32_t> value;
    };
    for (const Case& c : {Case{5, 3, 0, 75u}, Case{2, 3, 0, 100u}, Case{0, 3, 0, std::nullopt}, Case{4, 3, 1, 100u},
                          Case{1, 3, 1, 75u}, Case{8, -8, 0, 0u}, Case{3, 3, 7, 100u}}) {
        EXPECT_EQ(RelationProgress(c.relation, c.target, c.mode), c.value)
            << c.relation << " to " << c.target << " mode " << c.mode;
    }
}

TEST(CampaignVictoryProgressTest, CountGoalsAreWholeQuotientsAndNotCapped) {
    EXPECT_EQ(CountProgress(3, 4), 0u);
    EXPECT_EQ(CountProgress(4, 4), 100u);
    EXPECT_EQ(CountProgress(8, 4), 200u);
    EXPECT_EQ(CountProgress(0, 4), std::nullopt) << "nothing placed yet: the goal is skipped";
    EXPECT_EQ(CountProgress(2, 0), 0u) << "a target of 0 gives 0";
}
} // namespace
