// The automatic designer's emphasis: the balancing of a group when one slider moves, and the
// values the civilization keeps.
#include "Civs/ShipDesignFocus.h"
#include "TestSupport/CivTestSupport.h"

namespace {

using Group = std::array<int32_t, 3>;
using Locks = std::array<bool, 3>;

int32_t GroupTotal(const Group& group) {
    return group[0] + group[1] + group[2];
}

TEST(ShipDesignFocusBalance, SharesOfThePositionsHalvesRoundedUp) {
    // 70, 30, 20 of 120: 58.3, 25, 16.7 -> 58, 25, 17, already 100.
    EXPECT_EQ(BalanceFocusGroup({100, 0, 0}, {70, 30, 20}, {false, false, false}, 1), (Group{58, 25, 17}));
    // 50 of 100 each way; 1, 1, 1 of 3 gives 33 each and the missing point goes to the first class
    // that may move, never the moved slider.
    EXPECT_EQ(BalanceFocusGroup({50, 50, 0}, {50, 50, 0}, {false, false, false}, 2), (Group{50, 50, 0}));
    EXPECT_EQ(BalanceFocusGroup({34, 33, 33}, {1, 1, 1}, {false, false, false}, 0), (Group{33, 34, 33}));
}

TEST(ShipDesignFocusBalance, OneLockedValueLeavesTheFreeOneTheRest) {
    struct Case {
        Group stored;
        Group positions;
        Locks locked;
        int32_t moved;
        Group expected;
        const char* what;
    };
    const Case cases[] = {
        // Missile locked at 30, beam moved: the shares of 50, 30, 10 are 56, 30 (locked), 11; the
        // free mass driver takes 100 - 56 - 30.
        {{60, 30, 10}, {50, 30, 10}, {false, true, false}, 0, {56, 30, 14}, "the free one takes the rest"},
        // Beam locked at 80, missile pushed to 100: the free mass driver cannot go below 0, so the
        // moved slider gives back the excess.
        {{80, 20, 0}, {80, 100, 0}, {true, false, false}, 1, {80, 20, 0}, "never below 0"},
        // Both others locked: the moved one takes what is left, held to 0..100.
        {{70, 20, 10}, {0, 20, 10}, {false, true, true}, 0, {70, 20, 10}, "both others locked"},
        {{70, 60, 50}, {0, 60, 50}, {false, true, true}, 0, {0, 60, 50}, "locked values above 100 stop"},
    };
    for (const Case& c : cases) {
        const Group result = BalanceFocusGroup(c.stored, c.positions, c.locked, c.moved);
        EXPECT_EQ(result, c.expected) << c.what;
        for (int32_t value : result) {
            EXPECT_GE(value, 0) << c.what;
            EXPECT_LE(value, 100) << c.what;
        }
    }
}

TEST(ShipDesignFocusBalance, EndsWhenNothingCanMove) {
    // Every value locked and no slider moved (values as loaded): nothing may move, and the pass
    // ends short of 100 instead of looping.
    EXPECT_EQ(BalanceFocusGroup({10, 10, 10}, {10, 10, 10}, {true, true, true}, -1), (Group{10, 10, 10}));
    // One other locked at 0, the free one at 0, the moved slider at 0: the free one takes 100.
    EXPECT_EQ(GroupTotal(BalanceFocusGroup({0, 0, 0}, {0, 0, 0}, {false, true, false}, 0)), 100);
    // Out-of-range stored values and positions are held to 0..100.
    const Group wild = BalanceFocusGroup({-5, 400, 7}, {-1, 0, 0}, {false, false, false}, 0);
    for (int32_t value : wild) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 100);
    }
}

TEST_F(CivTest, ShipDesignFocusReadsSafeValuesAndStoresThem) {
    classCivilization& civ = Civ(1);
    // A new civilization's weapon triple is unset (-1): read as 0, so beam takes 100.
    ShipDesignFocus focus = GetShipDesignFocus(civ);
    EXPECT_EQ(focus.weapons, (Group{100, 0, 0}));
    EXPECT_EQ(focus.defences, (Group{100, 0, 0}));
    focus.weapons = {20, 30, 50};
    focus.defences = {10, 0, 90};
    SetShipDesignFocus(civ, focus);
    EXPECT_EQ(civ.planningTriples[2][2], 50u);
    EXPECT_EQ(civ.planningTriples[3][2], 90u);
    EXPECT_EQ(GetShipDesignFocus(civ).weapons, (Group{20, 30, 50}));
    civ.planningTriples[3] = {250u, 7u, 0u};
    EXPECT_EQ(GetShipDesignFocus(civ).defences, (Group{0, 7, 0})) << "a stored 250 is no share";
}

} // namespace
