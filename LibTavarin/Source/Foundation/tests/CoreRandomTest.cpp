// The generators: raw sequences, the derived draws built on them and the shared reservoirs.
#include "Foundation/CoreRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <vector>
#include <sstream>

namespace {
// Hands out a scripted raw sequence, so that each derived draw can be checked by hand.
class ScriptedRandom : public CCoreRandomBase {
public:
    explicit ScriptedRandom(std::deque<uint32_t> values) : m_values(std::move(values)) {}
    uint32_t Next32() override {
        ++draws;
        if (m_values.empty()) {
            return 0;
        }
        uint32_t v = m_values.front();
        m_values.pop_front();
        return v;
    }
    int draws = 0;

private:
    std::deque<uint32_t> m_values;
};

// The standard library's MT19937 loaded with the state our seeding defines: each word takes the
// high half of x and the high half of x * 69069; x then steps twice by x * 69069 + 1.
std::mt19937 ReferenceTwister(uint32_t seed) {
    std::stringstream state;
    uint32_t x = seed;
    for (int i = 0; i < 624; ++i) {
        state << ((x & 0xFFFF0000u) | ((x * 69069u) >> 16)) << ' ';
        x = x * 69069u + 1u;
        x = x * 69069u + 1u;
    }
    state << 624; // every word unused: the first draw regenerates the whole state
    std::mt19937 engine;
    state >> engine;
    return engine;
}
} // namespace

TEST(CoreRandom, SimpleGeneratorFromStateZero) {
    CCoreRandomSimple random(0);
    EXPECT_EQ(random.Next32(), 0u); // P = 12345, shifted right by 16
    EXPECT_EQ(random.m_state, 12345u);
    // Bits 16 to 47 of 12345 * 1103515245 + 12345 = 13622895711870.
    EXPECT_EQ(random.Next32(), 207868892u);
    EXPECT_EQ(random.m_state, 3554416254u);
}

TEST(CoreRandom, TwisterMatchesTheStandardTwisterFromItsSeededState) {
    for (uint32_t seed : {0u, 1u, 4357u, 0xDEADBEEFu}) {
        CCoreRandomMT random(seed);
        std::mt19937 reference = ReferenceTwister(seed);
        for (int i = 0; i < 2000; ++i) { // past one full regeneration
            ASSERT_EQ(random.Next32(), reference()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(CoreRandom, TwisterFillsRunsOfDrawsInSequence) {
    // Runs shorter than, equal to and longer than one regeneration, mixed with single draws.
    CCoreRandomMT random(4357u);
    std::mt19937 reference = ReferenceTwister(4357u);
    for (size_t run : {size_t{0}, size_t{1}, size_t{623}, size_t{624}, size_t{1500}, size_t{7}}) {
        std::vector<uint32_t> values(run + 1);
        random.Fill(values.data(), run);
        values[run] = random.Next32();
        for (size_t i = 0; i <= run; ++i) {
            ASSERT_EQ(values[i], reference()) << "run " << run << " draw " << i;
        }
    }
}

TEST(CoreRandom, TwoTwistersWithOneSeedGiveOneSequence) {
    CCoreRandomMT a(20240601u);
    CCoreRandomMT b;
    b.Seed(20240601u);
    CCoreRandomMT other(20240602u);
    bool differs = false;
    for (int i = 0; i < 1500; ++i) {
        uint32_t value = a.Next32();
        ASSERT_EQ(value, b.Next32());
        differs = differs || value != other.Next32();
    }
    EXPECT_TRUE(differs);
    // Reseeding starts the sequence again.
    a.Seed(20240601u);
    CCoreRandomMT fresh(20240601u);
    EXPECT_EQ(a.Next32(), fresh.Next32());
}

TEST(CoreRandom, BelowRejectsOutsideTheMaskedRange) {
    // n = 5 masks with 7: 7 and 13 & 7 = 5 are refused, 4 is taken.
    ScriptedRandom random({7, 13, 4});
    EXPECT_EQ(random.Below(5), 4u);
    EXPECT_EQ(random.draws, 3);

    ScriptedRandom one({0xFFFFFFFFu});
    EXPECT_EQ(one.Below(1), 0u); // still takes a draw
    EXPECT_EQ(one.draws, 1);

    ScriptedRandom raw({0xABCDEF12u});
    EXPECT_EQ(raw.Below(0), 0xABCDEF12u);

    // A count just above a power of two masks with all 32 bits.
    ScriptedRandom wide({0xFFFFFFFFu, 0x80000000u});
    EXPECT_EQ(wide.Below(0x80000001u), 0x80000000u);
    EXPECT_EQ(wide.draws, 2);
}

TEST(CoreRandom, RangesAndReals) {
    ScriptedRandom random({3, 0, 0xFFFFFFFFu, 0x12345678u, 0, 0});
    EXPECT_EQ(random.RangeInt(5, 4), 0);
    EXPECT_EQ(random.draws, 0);
    EXPECT_EQ(random.RangeInt(10, 13), 13); // 10 + Below(4) with raw 3
    EXPECT_EQ(random.RangeInt(3, 3), 3);    // Below(1) takes the raw 0
    EXPECT_EQ(random.draws, 2);

    // UnitReal lies strictly between 0 and 1 at both ends of the raw range.
    EXPECT_DOUBLE_EQ(random.UnitReal(), 4294967296.0 / 4294967297.0);
    EXPECT_LT(4294967296.0 / 4294967297.0, 1.0);
    // The full integer range is one raw draw.
    EXPECT_EQ(random.RangeInt(INT32_MIN, INT32_MAX), static_cast<int32_t>(0x12345678u + 0x80000000u));
    EXPECT_DOUBLE_EQ(random.UnitReal(), 1.0 / 4294967297.0);

    int before = random.draws;
    EXPECT_EQ(random.RangeReal(2.0, 2.0), 0.0);
    EXPECT_EQ(random.BelowReal(0.0), 0.0);
    EXPECT_EQ(random.BelowReal(-3.0), 0.0);
    EXPECT_EQ(random.draws, before);
    EXPECT_DOUBLE_EQ(random.RangeReal(2.0, 4.0), 2.0 + 2.0 / 4294967297.0);
}

TEST(CoreRandom, BitReservoirIsSharedBetweenGenerators) {
    CCoreRandomBase::ResetSharedState();
    ScriptedRandom a({0b101u});
    ScriptedRandom b({0xFFFFFFFFu});
    EXPECT_TRUE(a.RandomBit());
    EXPECT_FALSE(b.RandomBit()); // the second bit of a's draw
    EXPECT_TRUE(a.RandomBit());
    EXPECT_EQ(b.draws, 0);
    for (int i = 3; i < 32; ++i) {
        EXPECT_FALSE(b.RandomBit());
    }
    EXPECT_TRUE(b.RandomBit()); // the reservoir refills from b
    EXPECT_EQ(b.draws, 1);
    CCoreRandomBase::ResetSharedState();
}

TEST(CoreRandom, GaussianSpareIsReusedWithTheNewMeanAndDeviation) {
    CCoreRandomBase::ResetSharedState();
    CCoreRandomSimple first(99);
    double a1 = first.Gaussian(0.0, 1.0);
    double a2 = first.Gaussian(0.0, 1.0);

    CCoreRandomBase::ResetSharedState();
    CCoreRandomSimple second(99);
    double b1 = second.Gaussian(0.0, 1.0);
    uint32_t stateAfterPair = second.m_state;
    double b2 = second.Gaussian(10.0, 2.0);
    EXPECT_EQ(second.m_state, stateAfterPair); // the spare takes no draw
    EXPECT_DOUBLE_EQ(b1, a1);
    EXPECT_DOUBLE_EQ(b2, 10.0 + 2.0 * a2);
    CCoreRandomBase::ResetSharedState();
}

TEST(CoreRandom, GaussianDrawsHaveTheAskedSpread) {
    CCoreRandomBase::ResetSharedState();
    CCoreRandomMT random(7);
    const int n = 20000;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < n; ++i) {
        double g = random.Gaussian(5.0, 2.0);
        sum += g;
        squares += g * g;
    }
    double mean = sum / n;
    double deviation = std::sqrt(squares / n - mean * mean);
    EXPECT_NEAR(mean, 5.0, 0.1);
    EXPECT_NEAR(deviation, 2.0, 0.1);
    CCoreRandomBase::ResetSharedState();
}

TEST(CoreRandom, MakeSeedDiffersFromCallToCall) {
    CCoreRandomSimple random;
    uint32_t a = random.MakeSeed();
    uint32_t b = random.MakeSeed();
    EXPECT_NE(a, b);
}
