// The generators and their shared derived draws.
#include "Foundation/CoreRandom.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {
// Shared by every generator. The call counter only keeps seeds apart and may be bumped from any
// thread; the bit reservoir and the Gaussian spare follow the draws of one thread, so each thread
// keeps its own and no two threads race on them.
std::atomic<uint32_t> g_seedCalls{0};
thread_local uint32_t t_bitReservoir = 0;
thread_local uint32_t t_bitsLeft = 0;
thread_local double t_gaussianSpare = 0.0;
thread_local bool t_hasGaussianSpare = false;

uint32_t ByteHash(uint32_t x) {
    uint32_t h = x & 0xFFu;
    h = h * 257u + ((x >> 8) & 0xFFu);
    h = h * 257u + ((x >> 16) & 0xFFu);
    h = h * 257u + ((x >> 24) & 0xFFu);
    return h;
}

constexpr int32_t kShift = 397; // the twister's middle word distance
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t shifted) {
    uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}
} // namespace

uint32_t CCoreRandomBase::MakeSeed() {
    auto t = static_cast<uint32_t>(std::time(nullptr));
    auto c = static_cast<uint32_t>(std::clock());
    uint32_t k = g_seedCalls.fetch_add(1, std::memory_order_relaxed);
    return (ByteHash(t) + k) ^ ByteHash(c);
}

int32_t CCoreRandomBase::RangeInt(int32_t low, int32_t high) {
    if (high < low) {
        return 0;
    }
    uint32_t count = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    return static_cast<int32_t>(static_cast<uint32_t>(low) + Below(count));
}

uint32_t CCoreRandomBase::Below(uint32_t n) {
    if (n == 0) {
        return Next32();
    }
    uint32_t mask = n - 1;
    mask |= mask >> 1;
    mask |= mask >> 2;
    mask |= mask >> 4;
    mask |= mask >> 8;
    mask |= mask >> 16;
    uint32_t r;
    do {
        r = Next32() & mask;
    } while (r >= n);
    return r;
}

bool CCoreRandomBase::RandomBit() {
    if (t_bitsLeft == 0) {
        t_bitReservoir = Next32();
        t_bitsLeft = 32;
    }
    bool bit = (t_bitReservoir & 1u) != 0;
    t_bitReservoir >>= 1;
    --t_bitsLeft;
    return bit;
}

double CCoreRandomBase::RangeReal(double low, double high) {
    if (high <= low) {
        return 0.0;
    }
    return low + UnitReal() * (high - low);
}

double CCoreRandomBase::BelowReal(double x) {
    if (x <= 0.0) {
        return 0.0;
    }
    return x * UnitReal();
}

double CCoreRandomBase::UnitReal() {
    double r = static_cast<double>(Next32());
    return (r + 1.0) / (4294967296.0 + 1.0);
}

double CCoreRandomBase::Gaussian(double mean, double deviation) {
    if (t_hasGaussianSpare) {
        t_hasGaussianSpare = false;
        return mean + deviation * t_gaussianSpare;
    }
    double u, v, s;
    do {
        u = RangeReal(-1.0, 1.0);
        v = RangeReal(-1.0, 1.0);
        s = u * u + v * v;
    } while (s >= 1.0 || s < 1e-14);
    double f = std::sqrt(-2.0 * std::log(s) / s);
    t_gaussianSpare = u * f;
    t_hasGaussianSpare = true;
    return mean + deviation * v * f;
}

void CCoreRandomBase::ResetSharedState() {
    t_bitReservoir = 0;
    t_bitsLeft = 0;
    t_gaussianSpare = 0.0;
    t_hasGaussianSpare = false;
}

uint32_t CCoreRandomSimple::Next32() {
    uint64_t p = static_cast<uint64_t>(m_state) * 1103515245u + 12345u;
    m_state = static_cast<uint32_t>(p);
    return static_cast<uint32_t>(p >> 16);
}

CCoreRandomMT::CCoreRandomMT() {
    Seed(CCoreRandomBase::MakeSeed());
}

CCoreRandomMT::CCoreRandomMT(uint32_t seed) {
    Seed(seed);
}

void CCoreRandomMT::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : m_state) {
        word = (x & 0xFFFF0000u) | ((x * 69069u) >> 16);
        x = x * 475559465u + 69070u;
    }
    Generate();
}

namespace {
// Four words at a time: the twister's and the tempering's steps on each lane are the plain ones.
using TwisterLanes = uint32_t __attribute__((vector_size(16)));

TwisterLanes LoadTwisterLanes(const uint32_t* from) {
    TwisterLanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

TwisterLanes TwistLanes(TwisterLanes upper, TwisterLanes lower, TwisterLanes shifted) {
    const TwisterLanes y = (upper & kUpperMask) | (lower & kLowerMask);
    return shifted ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrixA);
}

// The twister's tempering, for one word or four lanes alike.
template <class Word> Word Temper(Word y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
} // namespace

void CCoreRandomMT::Generate() {
    constexpr int32_t n = kStateWords;
    // Each word reads the next word and one kShift ahead (not yet renewed) or n - kShift behind
    // (already renewed): four neighbouring words never read one another, so they go together.
    int32_t k = 0;
    for (; k + 4 <= n - kShift; k += 4) {
        const TwisterLanes renewed = TwistLanes(LoadTwisterLanes(m_state + k), LoadTwisterLanes(m_state + k + 1),
                                                LoadTwisterLanes(m_state + k + kShift));
        std::memcpy(m_state + k, &renewed, sizeof renewed);
    }
    for (; k < n - kShift; ++k) {
        m_state[k] = Twist(m_state[k], m_state[k + 1], m_state[k + kShift]);
    }
    // The words from n - kShift to the last but one come in whole fours.
    static_assert((kShift - 1) % 4 == 0);
    for (; k < n - 1; k += 4) {
        const TwisterLanes renewed = TwistLanes(LoadTwisterLanes(m_state + k), LoadTwisterLanes(m_state + k + 1),
                                                LoadTwisterLanes(m_state + k + kShift - n));
        std::memcpy(m_state + k, &renewed, sizeof renewed);
    }
    m_state[n - 1] = Twist(m_state[n - 1], m_state[0], m_state[kShift - 1]);
    m_next = 0;
    m_left = n;
}

uint32_t CCoreRandomMT::Next32() {
    if (m_left <= 0) {
        Generate();
    }
    --m_left;
    return Temper(m_state[m_next++]);
}

void CCoreRandomMT::Fill(uint32_t* out, size_t count) {
    while (count > 0) {
        if (m_left <= 0) {
            Generate();
        }
        const size_t run = std::min(count, static_cast<size_t>(m_left));
        const uint32_t* words = m_state + m_next;
        size_t i = 0;
        for (; i + 4 <= run; i += 4) {
            const TwisterLanes tempered = Temper(LoadTwisterLanes(words + i));
            std::memcpy(out + i, &tempered, sizeof tempered);
        }
        for (; i < run; ++i) {
            out[i] = Temper(words[i]);
        }
        m_next += static_cast<int32_t>(run);
        m_left -= static_cast<int32_t>(run);
        out += run;
        count -= run;
    }
}
