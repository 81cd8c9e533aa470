// The council laws: the reading of each law's state word and the accessors of a law record.
#include "Galaxy/CouncilLaws.h"

#include "Galaxy/Galaxy.h"

#include <array>

static_assert(kLawValueWord + 1 == std::tuple_size_v<UpLawRecord>, "a law record ends with its value");

namespace {
const UpLawRecord* LawRecord(const classGalaxy* galaxy, int32_t law) {
    if (galaxy == nullptr || law < 0 || law >= kMaxUpLaws) {
        return nullptr;
    }
    return &galaxy->upLaws[static_cast<size_t>(law)];
}
} // namespace

LawReading GetLawReading(int32_t law) {
    switch (law) {
    // The ship actions' laws are in force while the state word is non-zero; the anti-aggression law,
    // which also binds ship actions, is the exception and counts only a state of 1.
    case kLawAnomalyOwnership:
    case kLawTroopAttackBonus:
    case kLawTradeFederation:
    case kLawModuleLimit:
    case kLawAlliedStarbases:
    case kLawNoTerrorStars:
    case kLawNoAttackStarbases:
    case kLawConstructorSpeed:
    // The neutral ground counts as passed for the issue draw once its state word is non-zero.
    case kLawNeutralGround:
        return LawReading::StateIsNonZero;
    default:
        return LawReading::StateIsOne;
    }
}

bool IsLawInForce(const classGalaxy* galaxy, int32_t law) {
    const UpLawRecord* record = LawRecord(galaxy, law);
    if (record == nullptr) {
        return false;
    }
    const int32_t state = (*record)[kLawStateWord];
    return GetLawReading(law) == LawReading::StateIsNonZero ? state != 0 : state == 1;
}

bool IsLawInForce(int32_t law) {
    return IsLawInForce(GetGalaxy(), law);
}

int32_t GetLawValue(const classGalaxy* galaxy, int32_t law) {
    const UpLawRecord* record = LawRecord(galaxy, law);
    return record != nullptr ? (*record)[kLawValueWord] : 0;
}

int32_t GetLawValue(int32_t law) {
    return GetLawValue(GetGalaxy(), law);
}

int32_t GetLawFlag(int32_t law, int32_t slot) {
    const UpLawRecord* record = LawRecord(GetGalaxy(), law);
    if (record == nullptr || slot < 0 || slot >= kMaxMajorCivs) {
        return 0;
    }
    return (*record)[kLawFirstFlagWord + static_cast<size_t>(slot)];
}

int32_t GetLawExpiryYear(const classGalaxy* galaxy, int32_t law) {
    const UpLawRecord* record = LawRecord(galaxy, law);
    return record != nullptr ? (*record)[kLawExpiryWord] : 0;
}

int32_t GetLawExpiryYear(int32_t law) {
    return GetLawExpiryYear(GetGalaxy(), law);
}

void RepealLaw(classGalaxy* galaxy, int32_t law) {
    if (galaxy == nullptr || law < 0 || law >= kMaxUpLaws) {
        return;
    }
    UpLawRecord& record = galaxy->upLaws[static_cast<size_t>(law)];
    record[kLawStateWord] = 0;
    record[kLawExpiryWord] = 0;
    record[kLawValueWord] = 0;
}
