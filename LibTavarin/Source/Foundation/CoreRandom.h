// Two interchangeable pseudo-random generators behind one interface: a linear congruential one
// (text templates, terrain graphics) and a Mersenne twister (height fields, where a stored seed
// must reproduce a terrain). Every derived draw is built on the one raw draw Next32, so both give
// the same derived draws for the same raw sequence.
#pragma once

#include <cstddef>
#include <cstdint>

class CCoreRandomBase {
public:
    virtual ~CCoreRandomBase() = default;

    // A seed from the calendar time, the process clock and a call counter.
    virtual uint32_t MakeSeed();
    virtual uint32_t Next32() = 0;
    // low + Below(high - low + 1); 0 when high < low.
    virtual int32_t RangeInt(int32_t low, int32_t high);
    // Uniform in [0, n) by masked rejection; n = 0 gives the raw draw.
    virtual uint32_t Below(uint32_t n);
    // One bit of a reservoir refilled with a raw draw every 32 bits.
    virtual bool RandomBit();
    // low + UnitReal * (high - low); 0.0 when high <= low.
    virtual double RangeReal(double low, double high);
    // x * UnitReal; 0.0 when x <= 0.
    virtual double BelowReal(double x);
    // (r + 1) / (2^32 + 1): strictly between 0 and 1.
    virtual double UnitReal();
    // Polar method; every second call returns the spare value of the one before.
    virtual double Gaussian(double mean, double deviation);
    virtual uint32_t RandomIndex(uint32_t n) { return Below(n); }

    // The reservoir of RandomBit and the spare value of Gaussian are shared by every generator
    // that draws on the calling thread; this empties both (a new game, a test).
    static void ResetSharedState();
};

class CCoreRandomSimple : public CCoreRandomBase {
public:
    CCoreRandomSimple() = default;
    explicit CCoreRandomSimple(uint32_t state) : m_state(state) {}

    // P = state * 1103515245 + 12345 in 64 bits; the state keeps the low 32 bits, the result is
    // bits 16 to 47.
    uint32_t Next32() override;

    // The owner sets the state directly (usually to MakeSeed()).
    uint32_t m_state = 0;
};

class CCoreRandomMT : public CCoreRandomBase {
public:
    static constexpr int32_t kStateWords = 624;

    // Seeded from MakeSeed until the owner seeds it.
    CCoreRandomMT();
    explicit CCoreRandomMT(uint32_t seed);

    void Seed(uint32_t seed);
    uint32_t Next32() override;
    // The next count raw draws in order, as count calls of Next32 would give them.
    void Fill(uint32_t* out, size_t count);

private:
    void Generate();

    uint32_t m_state[kStateWords];
    int32_t m_next = 0;
    int32_t m_left = 0;
};
