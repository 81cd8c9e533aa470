// The Davudi Vizuzid council's laws, read from the galaxy's law table: which law is which, whether
// a law is in force, and the words of its record. Every folder reads the laws through these.
#pragma once

#include "Core/Limits.h"

#include <cstddef>
#include <cstdint>

class classGalaxy;

// Law numbers: record indexes of the galaxy's law table, one per council issue attribute.
enum CouncilLaw : int32_t {
    kLawCouncilAnthem = 0,         // a symbolic vote; binds no one
    kLawTradeRouteCharter = 1,     // one more trade route for every member; value: the new base
    kLawAnomalyOwnership = 2,      // anomalies belong to the territory that holds them
    kLawWarTariff = 3,             // routes to enemies end; value: the tariff per enemy at war
    kLawTerritoryFees = 4,         // value: the fee per colony in another member's territory
    kLawTroopAttackBonus = 5,      // value: the attack bonus of troop ships
    kLawCouncilStipend = 6,        // a stipend of 20 to the marked member until its year is past
    kLawTradeFederation = 7,       // trade freighters may not be attacked; value: percent of trade
    kLawHonorEmpire = 8,           // one-time: raises an ability of the chosen member
    kLawNonBindingResolution = 9,  // a census or a day of remembrance; binds no one
    kLawNoEffect = 10,             // carries no effect
    kLawColonyGrant = 11,          // one-time: a surveyed world is given to a member
    kLawGeneralCeasefire = 12,     // one-time: members at war make peace
    kLawCommerceCapital = 13,      // value: the planet whose colony's tax is tripled
    kLawTradeRouteLimit = 14,      // value: the most trade routes of an evil-leaning member
    kLawObservatoryAccord = 15,    // members share their observatories
    kLawModuleLimit = 16,          // value: the most modules a fixed starbase may get
    kLawAlliedStarbases = 17,      // allies' starbases assist as one's own
    kLawUniformGovernment = 18,    // value: the government every member has
    kLawCartographyExchange = 19,  // members exchange star charts
    kLawPrisonPlanet = 20,         // value: the prison planet
    kLawCouncilHeadquarters = 21,  // value: the planet of the council's headquarters
    kLawTechnologyRevolution = 22, // one-time: members share technologies
    kLawFirstContactProtocol = 23, // binds no one
    kLawHeritageList = 24,         // binds no one
    kLawNoTerrorStars = 25,        // terror stars may not be used or upgraded
    kLawFestival = 26,             // value: the approval every colony gains
    kLawNoAttackStarbases = 27,    // starbases may not be attacked
    kLawStarbaseFees = 28,         // value: the fee per starbase in another member's territory
    kLawSensorSharing = 29,        // members link their sensor nets
    kLawConstructorSpeed = 30,     // value: the least moves of a constructor
    kLawReparations = 31,          // the marked member pays; value: percent of its gross income
    kLawAntiAggression = 32,       // no act against a civilization wronged on the same turn
    kLawNeutralGround = 33,        // terror stars may not act in another civilization's territory
    kLawDeepSpaceTreaty = 34,      // a treaty on deep space; binds no one
    kLawFreeTrade = 35,            // trade income doubled
    kLawTourismAccord = 36,        // tourism income doubled
};

// Words of a law record: the state word, a flag per major civilization, the expiry year, the value.
constexpr size_t kLawStateWord = 0;
constexpr size_t kLawFirstFlagWord = 1;
constexpr size_t kLawExpiryWord = kLawFirstFlagWord + kMaxMajorCivs;
constexpr size_t kLawValueWord = kLawExpiryWord + 1;

// How a law's state word puts it in force. The council writes 1 for a law in force and 0 for one
// that is not; the readings differ only for other words (a loaded game can hold any).
enum class LawReading : uint8_t {
    StateIsOne,     // in force only while the state word is exactly 1
    StateIsNonZero, // in force while the state word is non-zero
};
// The reading of a law: the laws that govern ship actions (2, 5, 7, 16, 17, 25, 27, 30) and the
// neutral ground (33) count any non-zero state; the anti-aggression law (32) and every other law
// count only a state of exactly 1.
LawReading GetLawReading(int32_t law);

// Whether the law is in force under its reading (false without a galaxy or for a number outside the
// table). Without a galaxy argument the running galaxy is read.
bool IsLawInForce(const classGalaxy* galaxy, int32_t law);
bool IsLawInForce(int32_t law);
// The law's value word; 0 without a galaxy or for a number outside the table.
int32_t GetLawValue(const classGalaxy* galaxy, int32_t law);
int32_t GetLawValue(int32_t law);
// The law's flag of major civilization slot 0-12 (0 for other slots, numbers or without a galaxy).
int32_t GetLawFlag(int32_t law, int32_t slot);
// The year through which the law holds (0 without one).
int32_t GetLawExpiryYear(const classGalaxy* galaxy, int32_t law);
int32_t GetLawExpiryYear(int32_t law);
// Repeals the law: its state word, expiry year and value become 0 (the flags stay).
void RepealLaw(classGalaxy* galaxy, int32_t law);

// Whether the anti-aggression law forbids the civilization in slot actor to act against slot
// target on the current turn: its aggression mark for the target (either sign) is this turn. It
// reads the civilization's marks, so its body lives with them (Civs/CouncilAggressionLaw.cpp).
bool IsAggressionForbidden(int32_t actor, int32_t target);
