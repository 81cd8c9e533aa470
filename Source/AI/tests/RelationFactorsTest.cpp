// The relation target and its factors.
#include "AITestSupport.h"

#include "Civs/Treaty.h"
#include "Galaxy/AscensionCrystal.h"

namespace {

// Every factor answers the value set for it.
class FixedFactors : public classCivilization {
public:
    int32_t value = 0;
    int32_t EvalMilitaryFactor(classCivilization*) override { return value; }
#define FIXED(name)                                                                                                    \
    int32_t name(classCivilization*) override {                                                                        \
        return 0;                                                                                                      \
    }
    FIXED(EvalOtherWarFactor)
    FIXED(EvalTradeFactor)
    FIXED(EvalEthicsFactor)
    FIXED(EvalDealingsFactor)
    FIXED(EvalHelpFactor)
    FIXED(EvalDistanceFactor)
    FIXED(EvalInfluenceFactor)
    FIXED(EvalMilitaristicFactor)
    FIXED(EvalRacialFactor)
    FIXED(EvalFriendshipFactor)
    FIXED(EvalDiplomacyFactor)
    FIXED(EvalIntelligenceFactor)
    FIXED(EvalTrustFactor)
    FIXED(EvalFearFactor)
    FIXED(EvalTreatyFactor)
    FIXED(EvalGrudgeFactor)
    FIXED(EvalWarmongerFactor)
    FIXED(EvalAscensionFactor)
#undef FIXED
};

using RelationFactorTest = AITest;

TEST_F(RelationFactorTest, TheTargetIsFivePlusTheFactorsBetweenOneAndEight) {
    auto& civ = Put(1, new FixedFactors);
    auto& other = AICiv(2);
    for (const auto& [sum, target] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {-3, 2}, {-4, 1}, {-9, 1}, {2, 7}, {3, 8}, {10, 8}}) {
        civ.value = sum;
        EXPECT_EQ(civ.CalcRelationTarget(&other), target) << sum;
    }
}

TEST_F(RelationFactorTest, TheMilitaryFactorPunishesOnlyAStrongCivilization) {
    struct Case {
        int32_t personality;
        int32_t might;
        int32_t otherMight;
        int32_t year;
        int32_t intelligence;
        int32_t expected;
    };
    // Sectors across 3 (w = 1).
    const Case cases[] = {
        // Weak: only the weakness bonuses, never a penalty below might 30.
        {kPersonalityGeneral, 20, 200, 2240, 50, 4},
        {kPersonalityGeneral, 20, 25, 2240, 50, 0},
        // Equal might: no rule fires (1.1 x 100 = 110 exceeds 100).
        {kPersonalityGeneral, 100, 100, 2240, 50, 0},
        // Stronger than 1.1 x other: -1 from rule 3.
        {kPersonalityGeneral, 120, 100, 2228, 50, -1},
        // Far stronger late: many penalties, capped at -5 for an intelligence below 60.
        {kPersonalityGeneral, 2000, 100, 2240, 50, -5},
        // The same with intelligence 120: two more rules, then the sum minus 5.
        {kPersonalityGeneral, 2000, 100, 2240, 120, -19},
        // The Diplomat: no 1.1 factor, a bonus while weaker than its enemies, no final step.
        {kPersonalityDiplomat, 20, 200, 2240, 50, 4},
        {kPersonalityDiplomat, 2000, 100, 2240, 50, -8},
    };
    galaxy->sectorsAcross = 3;
    for (const Case& c : cases) {
        auto& civ = AICiv(1, c.personality, c.intelligence);
        auto& other = AICiv(2);
        Meet(civ, other);
        civ.militaryMight = c.might;
        other.militaryMight = c.otherMight;
        galaxy->year = c.year;
        EXPECT_EQ(civ.EvalMilitaryFactor(&other), c.expected)
            << c.personality << " " << c.might << " vs " << c.otherMight << " in " << c.year;
        galaxy->civs[1] = nullptr;
        galaxy->civs[2] = nullptr;
        delete &civ;
        delete &other;
    }
}

TEST_F(RelationFactorTest, WarmongerAndAscensionDependOnOneValueEach) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    for (const auto& [aggression, expected] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 1}, {29, 1}, {30, 0}, {50, 0}, {51, -1}, {71, -2}, {91, -3}, {96, -4}}) {
        civ.aggression = aggression;
        EXPECT_EQ(civ.EvalWarmongerFactor(&other), expected) << aggression;
        EXPECT_EQ(civ.EvalWarmongerFactor(nullptr), expected);
    }
    const int32_t byCount[] = {0, -1, -3, -5, -9, -12};
    std::vector<std::unique_ptr<CAscensionCrystal>> crystals;
    for (int32_t count = 0; count <= kMaxCrystals; ++count) {
        EXPECT_EQ(civ.EvalAscensionFactor(&other), byCount[count]) << count;
        if (count < kMaxCrystals) {
            crystals.push_back(std::make_unique<CAscensionCrystal>());
            crystals.back()->SetOwner(2);
            galaxy->crystals[static_cast<size_t>(count)] = crystals.back().get();
        }
    }
    for (auto& slot : galaxy->crystals) {
        slot = nullptr;
    }
}

TEST_F(RelationFactorTest, GrudgeDealingsHelpAndTreatiesCountTheirSteps) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    const std::pair<float, int32_t> grudges[] = {{1.0f, 0}, {1.1f, -1}, {2.0f, -2}, {2.9f, -5}, {3.5f, -6}};
    for (const auto& [g, expected] : grudges) {
        civ.grudge[2] = g;
        EXPECT_EQ(civ.EvalGrudgeFactor(&other), expected) << g;
    }
    const std::pair<int32_t, int32_t> deals[] = {{0, 0}, {1, 1}, {6, 2}, {-1, -1}, {-11, -2}, {-10, -1}};
    for (const auto& [d, expected] : deals) {
        civ.dealingsBalance[2] = d;
        EXPECT_EQ(civ.EvalDealingsFactor(&other), expected) << d;
    }
    civ.helpReceived[2] = 1.5f;
    EXPECT_EQ(civ.EvalHelpFactor(&other), 2);
    EXPECT_EQ(civ.EvalTreatyFactor(&other), 0);
}

TEST_F(RelationFactorTest, FriendshipGrowsWithTimeSinceContactAndSkipsTheNewcomerPenaltyBeforeContact) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    Meet(civ, other, 6);
    galaxy->year = 2230;
    struct Case {
        int32_t contact;
        int32_t turn;
        int32_t expected;
    };
    const Case cases[] = {{0, 30, 0}, {10, 30, -1}, {10, 62, 0}, {10, 211, 1}, {10, 261, 3}, {10, 700, 7}};
    for (const Case& c : cases) {
        civ.peaceTurn[2] = c.contact;
        galaxy->turn = c.turn;
        EXPECT_EQ(civ.EvalFriendshipFactor(&other), c.expected) << c.contact << " " << c.turn;
    }
}

TEST_F(RelationFactorTest, EthicsSetsGoodAgainstEvil) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    Meet(civ, other, 5);
    galaxy->year = 2236;
    struct Case {
        int32_t own;
        int32_t others;
        int32_t expected;
    };
    const Case cases[] = {
        {80, 80, 4},  // good toward good: +1 and three later years
        {80, 50, -1}, // good toward neutral
        {80, 20, -6}, // good toward the very evil, not stronger: -1 -1 -1 and three years
        {20, 80, -7}, // evil toward good: -1, -1, -1 (B > 25) and four of five years
        {20, 20, 1},  // evil toward evil
        {50, 30, -1}, // neutral toward evil, not stronger
        {50, 50, 0},
    };
    for (const Case& c : cases) {
        civ.alignmentScore = c.own;
        other.alignmentScore = c.others;
        EXPECT_EQ(civ.EvalEthicsFactor(&other), c.expected) << c.own << " toward " << c.others;
    }
}

TEST_F(RelationFactorTest, DiplomacyAbilityAndTheSuperAbilityRaiseTheFactor) {
    auto& civ = AICiv(1, kPersonalityGeneral, 50);
    auto& other = AICiv(2);
    Meet(civ, other, 4);
    galaxy->year = 2240;
    civ.assignedAbilities[kAbilityDiplomacy] = 10;
    other.assignedAbilities[kAbilityDiplomacy] = 100;
    civ.RecalcAllAbilities();
    other.RecalcAllAbilities();
    // rel < 5: +2; then +1 for each of 1.75a, 1.25a, 3a and 5a below b.
    EXPECT_EQ(civ.EvalDiplomacyFactor(&other), 6);
    civ.intelligence = 80;
    EXPECT_EQ(civ.EvalDiplomacyFactor(&other), 3);
}

TEST_F(RelationFactorTest, TrustIsForTheHumanPlayerOnlyAndIntelligenceFactorForTheSimple) {
    auto& human = AICiv(0);
    auto& civ = AICiv(1, kPersonalityGeneral, 70);
    auto& other = AICiv(2);
    g_currentPlayer = 0;
    civ.militaryMight = 100;
    human.militaryMight = 50;
    // Planets enough that no human ship counts as a threat: the assessment adds nothing.
    civ.planetCount = 3;
    EXPECT_EQ(civ.EvalTrustFactor(&other), 0);
    EXPECT_EQ(civ.EvalTrustFactor(nullptr), 0);
    // Stronger (-1), intelligence above 65 (-1), both (-1).
    EXPECT_EQ(civ.EvalTrustFactor(&human), -3);
    civ.intelligence = 15;
    EXPECT_EQ(civ.EvalTrustFactor(&human), 0);
    galaxy->year = 2230;
    EXPECT_EQ(civ.EvalIntelligenceFactor(&other), 2);
    civ.intelligence = 25;
    EXPECT_EQ(civ.EvalIntelligenceFactor(&other), 1);
}

TEST_F(RelationFactorTest, DistanceAndMilitarismWaitForTheSecondYear) {
    auto& civ = AICiv(1, kPersonalityGeneral, 80);
    auto& other = AICiv(2);
    Colony(5, 2);
    civ.tendencies[1] = 9;
    galaxy->year = 2227;
    EXPECT_EQ(civ.EvalDistanceFactor(&other), 0);
    EXPECT_EQ(civ.EvalMilitaristicFactor(&other), 0);
    galaxy->year = 2229;
    EXPECT_EQ(civ.EvalMilitaristicFactor(&other), -2);
}

// The strongest ship's range is asked about the other's first planet where it stands on the map:
// a planet out of reach of a distrusted neighbour's fleet makes it liked better.
TEST_F(RelationFactorTest, ADistantPlanetOutOfTheStrongestShipsRangeAddsTwo) {
    auto& civ = AICiv(1, kPersonalityGeneral, 50);
    auto& other = AICiv(2);
    Meet(civ, other, 4);
    // Both measure territory from their capitals.
    civ.civType = 0;
    other.civType = 0;
    civ.capitalPlanet = &ColonyAt(1, 1, 2, 2);
    other.capitalPlanet = &ColonyAt(2, 2, 40, 40);
    galaxy->year = 2240;
    ASSERT_GT(galaxy->GetDistanceFromCivilization(1, 40, 40), 30);
    const int32_t withoutShips = civ.EvalDistanceFactor(&other);
    // A ship that reaches the map's corner next to its home but not the other's planet far away.
    ShipAt(1, 10, 2, 2);
    ASSERT_NE(civ.FindStrongestShip(0), nullptr);
    EXPECT_EQ(civ.EvalDistanceFactor(&other), withoutShips + 2);
}

TEST_F(RelationFactorTest, FearOfAConquerorThatIsStrongerAndNotGood) {
    auto& civ = AICiv(1);
    auto& other = AICiv(2);
    Meet(civ, other, 6);
    other.civsEliminated = 5;
    other.militaryMight = 500;
    civ.militaryMight = 100;
    other.alignmentScore = 30;
    EXPECT_EQ(civ.EvalFearFactor(&other), -6);
    other.alignmentScore = 70;
    EXPECT_EQ(civ.EvalFearFactor(&other), -1);
}

} // namespace
