// The council laws ship actions ask: the in-force word and the value of a law record, and the
// anti-aggression test.
#include "Ships/CouncilLaws.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"

#include <cstdlib>

namespace {
// Words of a law record: the in-force word first, the law's value last.
constexpr size_t kLawInForceWord = 0;
constexpr size_t kLawValueWord = 15;

const UpLawRecord* LawRecord(int32_t law) {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || law < 0 || law >= kMaxUpLaws) {
        return nullptr;
    }
    return &galaxy->upLaws[static_cast<size_t>(law)];
}
} // namespace

bool IsLawInForce(int32_t law) {
    const UpLawRecord* record = LawRecord(law);
    if (record == nullptr) {
        return false;
    }
    const int32_t inForce = (*record)[kLawInForceWord];
    // The anti-aggression law alone counts only with the word exactly 1.
    return law == kLawAntiAggression ? inForce == 1 : inForce != 0;
}

int32_t GetLawValue(int32_t law) {
    const UpLawRecord* record = LawRecord(law);
    return record ? (*record)[kLawValueWord] : 0;
}

bool IsAggressionForbidden(int32_t actor, int32_t target) {
    if (!IsLawInForce(kLawAntiAggression) || target < 0 || target >= kMaxCivs) {
        return false;
    }
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(actor) : nullptr;
    return civ != nullptr && std::abs(civ->warDeclaredTurn[static_cast<size_t>(target)]) == galaxy->turn;
}
