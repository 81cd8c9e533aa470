// The council laws that ship actions ask before they act, read from the galaxy's law table. A law
// is in force while its in-force word is non-zero; the anti-aggression law alone counts only
// when that word is exactly 1. Every ship rule asks through these, so the reading is one.
#pragma once

#include <cstdint>

// Law numbers (record indexes of the galaxy's law table) that ship actions ask.
enum CouncilLaw : int32_t {
    kLawAnomalyOwnership = 2,
    kLawTroopAttackBonus = 5,
    kLawTradeFederation = 7,
    kLawModuleLimit = 16,
    kLawAlliedStarbases = 17,
    kLawNoTerrorStars = 25,
    kLawNoAttackStarbases = 27,
    kLawConstructorSpeed = 30,
    kLawAntiAggression = 32,
    kLawNeutralGround = 33,
};

// Whether the law is in force (false without a galaxy or for a number outside the table).
bool IsLawInForce(int32_t law);
// The law's value word; 0 without a galaxy or for a number outside the table.
int32_t GetLawValue(int32_t law);
// Whether the anti-aggression law forbids the civilization in slot actor to act against slot
// target on the current turn: its aggression mark for the target (either sign) is this turn.
bool IsAggressionForbidden(int32_t actor, int32_t target);
