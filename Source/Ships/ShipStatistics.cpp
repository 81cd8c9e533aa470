// What a ship shows and fights with: maximum hit points, sensor and supply range, maintenance,
// attack and defence per class, the assistance of military starbases, total ratings, the battle
// bonus percentages and amounts, the power rating, experience and levels.
#include "Civs/Civilization.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Galaxy/CouncilLaws.h"
#include "Ships/Fleet.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"
#include "Turn/StoryGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Owner ability indexes read here.
constexpr int32_t kAbilityWeapons = 1;
constexpr int32_t kAbilityDefense = 2;
constexpr int32_t kAbilityHitPoints = 12;
constexpr int32_t kAbilitySensors = 14;
constexpr int32_t kAbilityRange = 22;
// Home colony bonus indexes.
constexpr int32_t kColonyDefenseBonus = 5;
constexpr int32_t kColonyHitPointBonus = 16;
// Entry of the owner's bonus levels that adds ten percentage points to attack and defence.
constexpr int32_t kCombatBonusLevel = 4;
// The cap is applied last in GetSensorRange, so no mix of design, ability, event and module can
// exceed 15.
constexpr int32_t kLargestSensorRange = 15;
// Event state word of the hyper sensors event.
constexpr int32_t kEventHyperSensors = 8;
constexpr int32_t kStoryLevelGained = 121;

// A ship without an owner has a null civilization and simply gets no bonus, which spares the
// formulas below a null test of their own.
int32_t OwnerAbility(const classCivilization* civ, int32_t index) {
    return civ ? civ->GetAbilityBonus(index) : 0;
}

int32_t CombatBonusLevel(const classCivilization* civ) {
    return civ ? civ->bonusLevels[kCombatBonusLevel] : 0;
}

// a * b held to the 64-bit range; hit point sums of a damaged saved image are whatever the file
// says, and their products must not overflow.
int64_t SaturatingProduct(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        // An overflowing product has no zero factor, so its true sign follows from the signs of
        // the two factors: different signs give the lowest value, equal signs the highest.
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    }
    return product;
}

int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A percentage sum below -100 counts as -99 (exactly -100 stays).
int32_t ClampPercent(int32_t percent) {
    // At -99 a hundredth of the value is left: -150 becomes -99, and 200 * (100 - 99) / 100 gives
    // 2, while exactly -100 gives 0.
    return percent < -100 ? -99 : percent;
}

bool LawAlliesAssist(const classCivilization* civ, int32_t otherOwner) {
    // Only this civilization's own relation to the other owner is read, and it must be 9 or more.
    return civ != nullptr && IsLawInForce(kLawAlliedStarbases) && civ->GetRelation(otherOwner) >= 9;
}
} // namespace

// Besides answering the most, this trims nHitPoints to it and, for a ship with no hit points left,
// sets nDamage to it. Callers that change either field must therefore mind whether they do so
// before or after the call.
int32_t classStarShip::CalcMaxHitPoints() {
    // An upgrading ship leaves here with 1 before its hit points or damage are touched.
    if (nUpgradeTurns > 0) {
        return 1;
    }
    // Taken in 64 bits and held to the 32-bit range at each step.
    const int64_t sum = static_cast<int64_t>(nBaseHitPoints) + nHitPointBonus;
    // Multiplying by level + 20, then by 5 and dividing by 100 gives the plain sum at level 0 and
    // a twentieth more for each level. A sum of 40 at level 4 gives 40 * 24 * 5 / 100 = 48.
    int32_t most = ToInt32(SaturatingProduct(SaturatingProduct(sum, static_cast<int64_t>(nLevel) + 20), 5) / 100);
    if (GetOwner() != -1) {
        // Each percentage works on the result of the step before, so they compound: 25 percent on
        // 48 makes 60, and the colony's percentage is then taken of 60.
        most = ToInt32(most + SaturatingProduct(OwnerAbility(OwnerCivilization(), kAbilityHitPoints), most) / 100);
    }
    if (pHomeColony != nullptr) {
        most = ToInt32(most + SaturatingProduct(pHomeColony->GetAbilityBonus(kColonyHitPointBonus), most) / 100);
    }
    // The improvement helps only while the ship orbits a planet of its own owner. A factor of 0.5
    // multiplies the hit points by 1.5.
    if (pOrbitPlanet != nullptr && pOrbitPlanet->GetOwner() == GetOwner()) {
        float factor = 0.0f;
        if (FindPlanetImprovementFactor(pOrbitPlanet, "OmegaDefenseSystem", factor)) {
            const double scaled = (static_cast<double>(factor) + 1.0) * most;
            // Converting a non-finite or too large double to an integer is undefined, so a
            // non-finite result leaves the value alone and a large one is cut to 2e18, which 64
            // bits can hold, before the cast.
            most = std::isfinite(scaled) ? ToInt32(static_cast<int64_t>(std::clamp(scaled, -2e18, 2e18))) : most;
        }
    }
    most = std::max(most, 1);
    if (nHitPoints > most) {
        nHitPoints = most;
    }
    // Full damage goes with no hit points, so that the most less the damage comes to 0 in
    // UpdateHitPoints.
    if (nHitPoints < 1) {
        nDamage = most;
    }
    return most;
}

void classStarShip::RestoreFullHitPoints() {
    nDamage = 0;
    // This must come before the recount: with hit points below 1, CalcMaxHitPoints would set the
    // damage just cleared to its full amount again.
    nHitPoints = std::max(nHitPoints, 1);
    nHitPoints = CalcMaxHitPoints();
}

int32_t classStarShip::UpdateHitPoints() {
    // Hit points are derived from the damage and not kept on their own: a most of 48 with 10
    // damage leaves 38. A change of level or bonus therefore shows here while the damage stays the
    // same.
    nHitPoints = ToInt32(static_cast<int64_t>(CalcMaxHitPoints()) - nDamage);
    // Damage beyond the most a ship can hold leaves a wreck: the recount that follows sets the
    // damage to that most and the hit points to 0, so settle there at once and answer the same
    // on every call (a saved wreck then reads back as it was written).
    if (nHitPoints < 1) {
        nHitPoints = ToInt32(static_cast<int64_t>(CalcMaxHitPoints()) - nDamage);
    }
    return nHitPoints;
}

// The order of the steps decides the result. With a design range of 2, an ability of 1 and a
// factor of 0.5, 3 becomes 4.5 and is cut to 4; the event makes it 12; a module value of 5 is
// added unmultiplied, and 17 is held to 15.
int32_t classStarShip::GetSensorRange() const {
    int32_t range = pShipType ? pShipType->currentStats.sensorRange : 1;
    const classCivilization* owner = OwnerCivilization();
    range += OwnerAbility(owner, kAbilitySensors);
    float factor = 0.0f;
    if (owner != nullptr && FindUndisturbedOwnedImprovement(*owner, "EyesOfTheUniverse", factor)) {
        range = static_cast<int32_t>((factor + 1.0f) * static_cast<float>(range));
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->eventState[kEventHyperSensors] != 0) {
        range *= 3;
    }
    if (IsStarbase() && pStarbase) {
        range += pStarbase->GetModuleAbilityValue(kStarbaseAbilitySensors);
    }
    return std::min(range, kLargestSensorRange);
}

int32_t classStarShip::CalcSensorRange() {
    SetSensorRange(GetSensorRange());
    // The qualified call goes to the base class; an unqualified one would run the whole
    // computation above again.
    return XRObject::GetSensorRange();
}

// Asking for the range recounts it and stores it in nRange, so this getter changes the ship.
// ComputeRange is the one that leaves it untouched.
int32_t classStarShip::GetRange() {
    return CalcRange();
}

int32_t classStarShip::CalcRange() {
    nRange = ComputeRange();
    return nRange;
}

int32_t classStarShip::ComputeRange() const {
    if (pShipType == nullptr) {
        // Without a design there is nothing to count from, so the last stored range stands.
        return nRange;
    }
    // Five ability points make one step of range, with the remainder dropped: 12 points add 2. The
    // sum is held at 0 before the galaxy size bonus is added, so a negative total cannot eat into
    // that bonus.
    const int32_t total = pShipType->GetTotalRange() + OwnerAbility(OwnerCivilization(), kAbilityRange) / 5;
    return g_galaxySizeBonus + std::max(0, total);
}

int32_t classStarShip::CalcMaintenance() {
    // Ships on a trade route and starbases that cannot move cost nothing. A mobile starbase pays
    // its design's maintenance plus 4 percent of the cost, cut to a whole number: a cost of 260
    // adds 10.
    if (bOnTradeRoute || (IsStarbase() && !IsMobileStarbase(true))) {
        nMaintenance = 0;
    } else if (IsStarbase()) {
        nMaintenance = pShipType ? pShipType->GetMaintenance() +
                                       static_cast<int32_t>(0.04f * static_cast<float>(pShipType->currentStats.cost))
                                 : static_cast<int32_t>(0.04f * static_cast<float>(GetCost()));
    } else {
        nMaintenance = pShipType ? pShipType->GetMaintenance() : 0;
    }
    return nMaintenance;
}

// The design's value alone, without modules, laws or bonuses. The starbase assistance uses it to
// tell whether a ship has weapons by design.
int32_t classStarShip::GetBaseAttack(int32_t weaponClass) const {
    return pShipType ? static_cast<int32_t>(pShipType->GetAttack(weaponClass)) : 0;
}

int32_t classStarShip::GetBaseDefense(int32_t defenseClass) const {
    return pShipType ? static_cast<int32_t>(pShipType->GetDefense(defenseClass)) : 0;
}

int32_t classStarShip::GetAttack(int32_t weaponClass) const {
    if (nHitPoints < 0 || pShipType == nullptr) {
        return 0;
    }
    int32_t attack = static_cast<int32_t>(pShipType->GetAttack(weaponClass));
    if (IsStarbase() && pStarbase) {
        // Module attack joins before the bonuses, so the percentage below raises it too.
        attack = static_cast<int32_t>(static_cast<float>(attack) + pStarbase->GetAttack(weaponClass));
    }
    const classCivilization* owner = OwnerCivilization();
    // The law adds a flat amount to troop carriers whose owner has mayTrade set. It can give an
    // unarmed carrier an attack above 0, and the transport searches then no longer see it as
    // unarmed.
    if (IsLawInForce(kLawTroopAttackBonus) && (nAbilities & kShipAbilityTroops) && owner && owner->mayTrade) {
        attack += GetLawValue(kLawTroopAttackBonus);
    }
    // Without the attack ability the percentage, nAttackBonus and the orbit bonus are all left out
    // and the plain sum is returned.
    if ((nAbilities & kShipAbilityAttack) && attack > 0) {
        // In 64 bits, each term held to the 32-bit range: bonuses read from a saved image can be
        // any value.
        const int64_t rawPercent = static_cast<int64_t>(nAttackPercentBonus) + 10 * CombatBonusLevel(owner) +
                                   OwnerAbility(owner, kAbilityWeapons) + 1;
        const int64_t percent = rawPercent < -100 ? -99 : std::min<int64_t>(rawPercent, INT32_MAX);
        // With an attack of 20, nAttackBonus 4 and a percentage of 26, the ship gets 24 * 126 /
        // 100 = 30. In orbit 24 first becomes 24 * 1.25 + 1 = 31, which gives 39.
        int64_t value = static_cast<int64_t>(nAttackBonus) + attack;
        if (pOrbitPlanet != nullptr) {
            value = static_cast<int64_t>(static_cast<double>(value) * 1.25 + 1.0);
        }
        // With both factors held to the 32-bit range, their product fits in 64 bits.
        value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
        const int32_t result =
            static_cast<int32_t>(std::clamp<int64_t>(value * (percent + 100) / 100, INT32_MIN, INT32_MAX));
        if (result < 0) {
            DebugMessage("AI Report: Negative Attack from Ability");
            return 1;
        }
        // A ship with the ability and some attack keeps at least 1, even when its percentage
        // brings the result down to 0.
        return std::max(result, 1);
    }
    if (attack < 0) {
        DebugMessage("AI Report: Negative Attack from Base result");
    }
    return attack;
}

int32_t classStarShip::GetDefense(int32_t defenseClass) const {
    if (pShipType == nullptr) {
        return 0;
    }
    // A troop carrier in orbit defends with 1, whatever its design, modules or bonuses say.
    if ((nAbilities & kShipAbilityTroops) && pOrbitPlanet != nullptr) {
        return 1;
    }
    int32_t defense = static_cast<int32_t>(pShipType->GetDefense(defenseClass));
    if (IsStarbase() && pStarbase) {
        defense = static_cast<int32_t>(static_cast<float>(defense) + pStarbase->GetDefense(defenseClass));
    }
    // Bonuses never lift a ship that has no defence of its own; 0 or less is returned as it is.
    if (defense <= 0) {
        return defense;
    }
    const int32_t colony = pHomeColony ? std::max(pHomeColony->GetAbilityBonus(kColonyDefenseBonus), 0) : 0;
    const classCivilization* owner = OwnerCivilization();
    // A bonus level of 2, an ability of 10 and a colony bonus of 5 make 20 + 10 + 5 + 1 = 36
    // percent, so a defence of 20 with nDefenseBonus 4 gives 24 * 136 / 100 = 32. A negative
    // colony bonus was already raised to 0.
    const int32_t percent =
        ClampPercent(10 * CombatBonusLevel(owner) + OwnerAbility(owner, kAbilityDefense) + colony + 1);
    return (nDefenseBonus + defense) * (percent + 100) / 100;
}

namespace {
// Sums the assistance of the military starbases that reach the ship: its owner's, and its allies'
// while the allied-starbases law is in force.
template <class Read> std::array<float, 3> SumStarbaseAssist(const classStarShip& ship, Read read) {
    std::array<float, 3> sum{};
    const classCivilization* owner = ship.GetOwner() >= 0 ? GetGalaxy()->GetCivilization(ship.GetOwner()) : nullptr;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (owner == nullptr || mapper == nullptr) {
        return sum;
    }
    for (const classStarShip* base : mapper->GetStarbases()) {
        const classStarbase* record = base->GetStarbase();
        if (record == nullptr || base->IsDestroyed() || record->nType != kStarbaseMilitary) {
            continue;
        }
        const int32_t distance = base->GetDistanceTo(&ship, kMetricEuclidean);
        // The range is cut to whole units before it is compared, so 4.9 reaches a ship at distance
        // 4 but not at 5. A distance equal to the cut range still counts.
        if (static_cast<int32_t>(record->GetRange()) < distance) {
            continue;
        }
        if (base->GetOwner() == ship.GetOwner() || LawAlliesAssist(owner, base->GetOwner())) {
            for (int32_t c = 0; c < 3; ++c) {
                // Assistance stacks: each base in reach adds its value for each of the three
                // classes.
                sum[static_cast<size_t>(c)] += read(*record, c);
            }
        }
    }
    return sum;
}
} // namespace

std::array<float, 3> classStarShip::GetStarbaseAttackAssist() const {
    // Assistance strengthens weapons a ship has by design; a design with none in all three classes
    // gets nothing, and the starbases are not walked at all.
    if (GetBaseAttack(1) <= 0 && GetBaseAttack(2) <= 0 && GetBaseAttack(0) <= 0) {
        return {};
    }
    return SumStarbaseAssist(*this, [](const classStarbase& base, int32_t c) { return base.GetAttackAssist(c); });
}

std::array<float, 3> classStarShip::GetStarbaseDefenseAssist() const {
    if (GetBaseDefense(1) <= 0 && GetBaseDefense(2) <= 0 && GetBaseDefense(0) <= 0) {
        return {};
    }
    return SumStarbaseAssist(*this, [](const classStarbase& base, int32_t c) { return base.GetDefenseAssist(c); });
}

int32_t classStarShip::CalcTotalAttackRating() {
    const std::array<float, 3> assist = GetStarbaseAttackAssist();
    // The fractions are summed before the cut: assists of 1.5 and 0.7 on an attack of 20 make 22.
    // The result is also stored, and the galaxy-wide enemy search reads that stored rating for
    // single ships without recounting it.
    nTotalAttackRating = static_cast<int32_t>(assist[0] + assist[1] + assist[2] + static_cast<float>(GetAttack(-1)));
    return nTotalAttackRating;
}

int32_t classStarShip::CalcTotalDefenseRating() {
    const std::array<float, 3> assist = GetStarbaseDefenseAssist();
    nTotalDefenseRating = static_cast<int32_t>(assist[0] + assist[1] + assist[2] + static_cast<float>(GetDefense(-1)));
    return nTotalDefenseRating;
}

const CFleet* classStarShip::MemberFleet() const {
    // The const_cast is there only to call the non-const GetFleet; the fleet is handed on as
    // const. IsFleet is asked before the static_cast because the cast itself checks nothing.
    classStarShip* fleet = IsInFleet() ? const_cast<classStarShip*>(this)->GetFleet() : nullptr;
    return fleet != nullptr && fleet->IsFleet() ? static_cast<const CFleet*>(fleet) : nullptr;
}

// The weapon class is not used, so the percentage is the same for each class.
int32_t classStarShip::GetAttackBonusPercent(int32_t, int32_t firstRound, int32_t includeFleet) const {
    if (!bBonusesActive) {
        return 0;
    }
    const int32_t attack = pShipType ? pShipType->GetAtlasAttackStrength() : 0;
    int32_t inZone = pShipType ? pShipType->GetAtlasAttackInZOCStrength() : 0;
    // The zone strength counts only on tiles in the owner's own zone. The zone is looked up only
    // when there is a positive strength to lose.
    if (inZone > 0 && ZoneOwnerAt(GetTileX(), GetTileY()) != GetOwner()) {
        inZone = 0;
    }
    int32_t percent = attack + inZone;
    if (!includeFleet) {
        return percent;
    }
    const CFleet* fleet = MemberFleet();
    // Fleets, lone ships and wrecks use their own fleet strengths. A member whose fleet cannot be
    // found gets neither these nor the fleet's best.
    if (IsDestroyed() || IsFleet() || !IsInFleet()) {
        percent += GetFleetAttackStrength();
        if (firstRound) {
            percent += GetFleetFirstRoundStrength();
        }
    } else if (fleet != nullptr) {
        // A member fights with the best fleet strengths any member's design gives the fleet.
        percent += fleet->GetBestFleetAttackStrength();
        if (firstRound) {
            percent += fleet->GetBestFirstRoundStrength();
        }
    }
    return percent;
}

int32_t classStarShip::GetDefenseBonusPercent(int32_t, int32_t includeFleet) const {
    if (!bBonusesActive) {
        return 0;
    }
    constexpr int32_t kAtlasDefense = 3;
    const int32_t defense = pShipType ? pShipType->currentStats.battleRatings[kAtlasDefense] : 0;
    int32_t inZone = pShipType ? pShipType->GetAtlasDefenseInZOCStrength() : 0;
    if (inZone > 0 && ZoneOwnerAt(GetTileX(), GetTileY()) != GetOwner()) {
        inZone = 0;
    }
    int32_t percent = defense + inZone;
    if (!includeFleet) {
        return percent;
    }
    const CFleet* fleet = MemberFleet();
    if (IsDestroyed() || IsFleet() || !IsInFleet()) {
        percent += GetFleetDefenseStrength();
    } else if (fleet != nullptr) {
        percent += fleet->GetBestFleetDefenseStrength();
    }
    return percent;
}

// Answers only the extra amount, without the attack itself: 15 percent of an attack of 30 is 4.5,
// cut to 4.
int32_t classStarShip::GetAttackBonus(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const {
    const int32_t percent = GetAttackBonusPercent(weaponClass, firstRound, includeFleet);
    return static_cast<int32_t>(static_cast<float>(percent) / 100.0f * static_cast<float>(GetAttack(weaponClass)));
}

int32_t classStarShip::GetDefenseBonus(int32_t defenseClass, int32_t includeFleet) const {
    const int32_t percent = GetDefenseBonusPercent(defenseClass, includeFleet);
    return static_cast<int32_t>(static_cast<float>(percent) / 100.0f * static_cast<float>(GetDefense(defenseClass)));
}

void classStarShip::GetAttackBonusPercents(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                           int32_t clear) const {
    // Without clear the values are added to what out already holds, so the caller must have filled
    // it before the first call.
    if (clear) {
        out.fill(0.0f);
    }
    for (int32_t c : {1, 2, 0}) {
        out[static_cast<size_t>(c)] += static_cast<float>(GetAttackBonusPercent(c, firstRound, includeFleet));
    }
}

void classStarShip::GetDefenseBonusPercents(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (int32_t c : {1, 2, 0}) {
        out[static_cast<size_t>(c)] += static_cast<float>(GetDefenseBonusPercent(c, includeFleet));
    }
}

void classStarShip::GetAttackBonuses(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                     int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (int32_t c : {1, 2, 0}) {
        out[static_cast<size_t>(c)] += static_cast<float>(GetAttackBonus(c, firstRound, includeFleet));
    }
}

void classStarShip::GetDefenseBonuses(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (int32_t c : {1, 2, 0}) {
        out[static_cast<size_t>(c)] += static_cast<float>(GetDefenseBonus(c, includeFleet));
    }
}

float classStarShip::GetPowerRating() const {
    const int32_t attack = GetAttack(-1);
    // A ship that cannot attack rates 0 however strong its defence. Otherwise an attack of 20, a
    // defence of 12 and 24 hit points give the root of 40 + 12 + 12, which is 8.
    if (attack == 0) {
        return 0.0f;
    }
    const int32_t defense = GetDefense(-1);
    return std::sqrt(static_cast<float>(2 * attack + defense + nHitPoints / 2));
}

int32_t classStarShip::GetLevelThreshold(int32_t level) const {
    const float base = static_cast<float>(GetAttack(-1) + GetDefense(-1));
    // The exponent grows slowly with the level: it is 1 at level 1 and about 1.149 at level 2, so
    // a base of 30 needs 30 and then 49. The base is today's attack and defence, so the threshold
    // moves with the ship's bonuses.
    const double exponent = std::pow(static_cast<double>(std::max(level, 1)), 0.2);
    return static_cast<int32_t>(std::pow(static_cast<double>(base), exponent));
}

void classStarShip::AddExperience(int32_t points) {
    const int32_t threshold = GetLevelThreshold(nLevel + 1);
    nExperience += points;
    // The experience must pass the threshold, not just meet it. One call gains one level at most,
    // however many points it brings, and the experience is not reset.
    if (static_cast<uint32_t>(nExperience) <= static_cast<uint32_t>(threshold)) {
        return;
    }
    // The level counts even when no story can be recorded. CalcMaxHitPoints reads it, so the gain
    // in hit points shows at the next recount.
    ++nLevel;
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->storyGenerator == nullptr || IsDestroyed()) {
        return;
    }
    RecordShipStory(kStoryLevelGained, *this, {GetOwner()}, {GetId(), nLevel}, {GetName()});
}
