// The council laws the colonies read: whether a law is in force, and its value.
#pragma once

#include "Galaxy/Galaxy.h"

#include <cstdint>

// Laws the colonies read.
constexpr int32_t kLawCommerceCapital = 13;
constexpr int32_t kLawMutualDefense = 17;
constexpr int32_t kLawPrisonPlanet = 20;
constexpr int32_t kLawHeadquarters = 21;
constexpr int32_t kLawFestival = 26;
// A law record: the in-force word, a flag per major civilization, then the law's value.
constexpr size_t kLawValueWord = 1 + kMaxMajorCivs;

// In force when its in-force word is exactly 1; value answers the law's value.
inline bool IsLawInForce(const classGalaxy* galaxy, int32_t law, int32_t* value = nullptr) {
    if (galaxy == nullptr || law < 0 || law >= kMaxUpLaws) {
        return false;
    }
    const UpLawRecord& record = galaxy->upLaws[static_cast<size_t>(law)];
    if (value != nullptr) {
        *value = record[kLawValueWord];
    }
    return record[0] == 1;
}
