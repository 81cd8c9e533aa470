// Reading the galaxy's Davudi Vizuzid laws: a law is in force while its state word is exactly 1;
// it holds a flag for each major civilization, the year until which it holds and a value.
#pragma once

#include "Galaxy/Galaxy.h"

// The law's record while it is in force, else null (also without a galaxy or outside the table).
inline const UpLawRecord* CouncilLawInForce(int32_t law) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || law < 0 || law >= kMaxUpLaws) {
        return nullptr;
    }
    const UpLawRecord& record = galaxy->upLaws[static_cast<size_t>(law)];
    return record[0] == 1 ? &record : nullptr;
}

// The flag of a major civilization slot 0-12 in the law (0 for other slots).
inline int32_t LawFlag(const UpLawRecord& record, int32_t slot) {
    return slot >= 0 && slot < kMaxMajorCivs ? record[static_cast<size_t>(1 + slot)] : 0;
}
inline int32_t LawExpiryYear(const UpLawRecord& record) {
    return record[14];
}
inline int32_t LawValue(const UpLawRecord& record) {
    return record[15];
}
