// The economic page's split of spending between military, social and research.
#include "TestSupport/CivTestSupport.h"

#include "Civs/SpendingShares.h"

namespace {
using SpendingTriple = std::array<int32_t, 3>;
using ShareLocks = std::array<bool, 3>;

// Stores a split of spending on a civilization, moves one slider and checks the split that comes
// out. DistributeSpendingShares reads the stored shares, the slider positions, the locks and the
// moved slider, then both returns the new split and writes it back to the civilization. The first
// test resets the stored shares for each case of a table, while the second lets each drag start
// from the result of the one before.
void StoreShares(classCivilization& civ, const SpendingTriple& shares) {
    civ.militaryShare = shares[0];
    civ.socialShare = shares[1];
    civ.researchShare = shares[2];
}
} // namespace

TEST_F(CivTest, SpendingSharesFollowTheSlidersAndTheirLocks) {
    // In the first case 100 / 140 rounds to 71, which with the locked 40 makes 111; research is at
    // 0 already, so the moved military share gives back 11 and ends at 60. In the last case the
    // stored values are held to 0, 100 and 5, which is 5 too many; taking single points in turn
    // from social and research gives 97 and 3.
    struct Case {
        const char* what;
        SpendingTriple stored;
        SpendingTriple positions;
        ShareLocks locked;
        int32_t moved;
        SpendingTriple expected;
    } cases[] = {
        {"social locked at 40, military dragged to the far right with research's slider at 0",
         {30, 40, 30},
         {100, 40, 0},
         {false, true, false},
         kSpendingMilitary,
         {60, 40, 0}},
        // 100/170 -> 59 and 30/170 -> 18: research takes what social and military leave.
        {"social locked at 40, military dragged to the far right with research's slider at 30",
         {30, 40, 30},
         {100, 40, 30},
         {false, true, false},
         kSpendingMilitary,
         {59, 40, 1}},
        {"all three sliders at 0: the stored split stays",
         {20, 30, 50},
         {0, 0, 0},
         {false, false, false},
         kSpendingSocial,
         {20, 30, 50}},
        {"proportional shares that add up to 100",
         {33, 33, 34},
         {50, 25, 25},
         {false, false, false},
         kSpendingMilitary,
         {50, 25, 25}},
        // 60 / 130 -> 46, 40 / 130 -> 31, 30 / 130 -> 23: 100 already.
        {"nobody locked, the moved share is kept",
         {33, 33, 34},
         {60, 40, 30},
         {false, false, false},
         kSpendingMilitary,
         {46, 31, 23}},
        {"rounding leaves one point short: given to the first free share",
         {34, 33, 33},
         {1, 1, 1},
         {false, false, false},
         kSpendingResearch,
         {34, 33, 33}},
        // 17 + 17 + 67 = 101: the moved research share is kept.
        {"rounding leaves one point over: taken from the first free share",
         {34, 33, 33},
         {1, 1, 4},
         {false, false, false},
         kSpendingResearch,
         {16, 17, 67}},
        {"both others locked: the moved share takes the rest",
         {20, 30, 50},
         {90, 30, 50},
         {false, true, true},
         kSpendingMilitary,
         {20, 30, 50}},
        {"both others locked over 100: the moved share is 0, never negative",
         {0, 70, 60},
         {90, 70, 60},
         {false, true, true},
         kSpendingMilitary,
         {0, 70, 60}},
        {"every share locked ends: the moved share takes the rest",
         {10, 10, 10},
         {50, 50, 50},
         {true, true, true},
         kSpendingSocial,
         {10, 80, 10}},
        {"every share locked at values over 100 ends without going negative",
         {60, 30, 60},
         {50, 50, 50},
         {true, true, true},
         kSpendingSocial,
         {60, 0, 60}},
        {"loaded values outside 0..100 are held to their bounds",
         {-20, 300, 5},
         {0, 0, 0},
         {false, false, false},
         kSpendingMilitary,
         {0, 97, 3}},
    };
    // One civilization serves the whole table, so each case has to store its own shares before the
    // call.
    classCivilization& civ = Civ(1);
    for (const Case& c : cases) {
        StoreShares(civ, c.stored);
        const SpendingTriple result = DistributeSpendingShares(civ, c.positions, c.locked, c.moved);
        EXPECT_EQ(result, c.expected) << c.what;
        // The stored fields are compared as well as the returned split, since the game reads its
        // shares from the civilization.
        EXPECT_EQ((SpendingTriple{civ.militaryShare, civ.socialShare, civ.researchShare}), c.expected) << c.what;
        for (int32_t share : result) {
            EXPECT_GE(share, 0) << c.what;
            EXPECT_LE(share, 100) << c.what;
        }
    }
}

TEST_F(CivTest, EverySliderDragLeavesSharesThatAddUpToOneHundred) {
    classCivilization& civ = Civ(1);
    // Stored only once: from here on the shares carry over from drag to drag, so odd splits left
    // by earlier drags are tried as starting points too.
    StoreShares(civ, {33, 33, 34});
    for (int32_t moved = 0; moved < 3; ++moved) {
        // A lock of -1 means that nothing is locked. The moved slider is never the locked one,
        // which leaves three lock choices for each slider.
        for (int32_t lock = -1; lock < 3; ++lock) {
            if (lock == moved) {
                continue;
            }
            // Positions 0, 7, 14 up to 98 are 15 steps, so 3 * 3 * 15 = 135 drags are tried.
            for (int32_t position = 0; position <= 100; position += 7) {
                // The two sliders that do not move stand at their stored shares.
                SpendingTriple positions = GetSpendingShares(civ);
                positions[static_cast<size_t>(moved)] = position;
                // The empty braces set all three locks to false.
                ShareLocks locked{};
                if (lock >= 0) {
                    locked[static_cast<size_t>(lock)] = true;
                }
                // Read before the call, which overwrites the stored shares.
                const SpendingTriple before = GetSpendingShares(civ);
                const SpendingTriple result = DistributeSpendingShares(civ, positions, locked, moved);
                EXPECT_EQ(result[0] + result[1] + result[2], 100) << moved << " " << lock << " " << position;
                // A locked share must come through unchanged, whatever the moved slider asks for.
                if (lock >= 0) {
                    EXPECT_EQ(result[static_cast<size_t>(lock)], before[static_cast<size_t>(lock)]);
                }
            }
        }
    }
}
