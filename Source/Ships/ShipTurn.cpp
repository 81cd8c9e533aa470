// A ship's start of turn: running jobs count down, damage is repaired, and the ship receives its
// moves for the turn; the supply-range test and the per-civilization drivers of the turn engine.
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Galaxy/CouncilLaws.h"
#include "Rules/SuperAbilities.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int32_t kAbilitySpeed = 3;
constexpr int32_t kAbilityRepair = 13;
constexpr int32_t kHomeColonySpeedBonus = 15;
// Entry of the owner's bonus levels that is a percentage added to ship moves.
constexpr int32_t kSpeedBonusLevel = 1;
// Event state words of the UltraDrive event and the Subspace Tear mega event.
constexpr int32_t kEventUltraDrive = 6;
// Unlike the UltraDrive word, which must equal 1, any nonzero value in this entry counts as a
// running event.
constexpr int32_t kEventSubspaceTear = 29;
constexpr int32_t kSubspaceTearMoves = 5;
constexpr int32_t kIsolationistMoves = 3;
// Tiles a ship may go beyond its supply range.
constexpr int32_t kMonsterRaceId = 29;

// Sums a value of the living military starbases that reach the ship and pass the filter.
template <class Accept, class Read> int32_t SumReachingStarbases(const classStarShip& ship, Accept accept, Read read) {
    // Without a mapper the sum is 0, so callers can add the result unconditionally. Starbases
    // without a record, destroyed ones and those of another type are passed over before the range
    // test, which reads the record.
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    int32_t sum = 0;
    for (const classStarShip* base : mapper->GetStarbases()) {
        const classStarbase* record = base->GetStarbase();
        if (record == nullptr || base->IsDestroyed() || record->nType != kStarbaseMilitary) {
            continue;
        }
        if (static_cast<float>(base->GetDistanceTo(&ship, kMetricEuclidean)) > record->GetRange()) {
            continue;
        }
        if (accept(base->GetOwner())) {
            sum += read(*record);
        }
    }
    return sum;
}
} // namespace

// The order matters. Jobs and the hold count down first because CalcTotalMoves grants nothing
// while they run, and the moves are dealt out before orders are resumed further down.
void classStarShip::BeginTurn(classCivilization* owner) {
    if (IsDestroyed()) {
        return;
    }
    TickUpgrade();
    TickConstruction();
    // A hold of 1 drops to 0 here, before the moves are calculated, so the ship can move this same
    // turn. A hold of 2 costs it this turn and frees it on the next.
    if (nHoldTurns > 0) {
        --nHoldTurns;
        MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, this);
    }
    CalcMaxHitPoints();
    nMovesLeft = CalcTotalMoves();
    CalcMaintenance();
    CalcRange();
    CalcSensorRange();
    if (!bAnimated) {
        SnapToTileCenter();
    }
    RepairDamage(owner);
    nTurnMark = 0;
    anTargetedBy.fill(0);
    SetCycleMark(false);
    SetSearchMark(0);
    SetPickMark(0);
    if (bSentry) {
        WakeFromSentry();
    }
    if (bGuard) {
        WakeFromGuard();
    }
    // CanMove refuses a ship while this flag is set. The survey order is given again each turn,
    // and the flag is cleared only once the order has found an anomaly; otherwise the ship keeps
    // waiting. The improve order below works the same way with asteroid fields.
    if (bSurveyExhausted) {
        ExecuteAICommand(kCommandSurvey);
        if (pTargetAnomaly != nullptr) {
            bSurveyExhausted = 0;
        }
    }
    if (bImproveExhausted) {
        ExecuteAICommand(kCommandImprove);
        if (pTargetAsteroidField != nullptr) {
            bImproveExhausted = 0;
        }
    }
    if (bOnTradeRoute && !IsActive() && !IsDestroyed() && nFreighterLosses <= 3) {
        SetActive(1);
    }
    nBlockedMoves = 0;
}

// Builds the moves in a fixed order: early exits, class speed, bonuses, starbases and goods,
// events, then caps. Moving a step changes the result, since the percentage, the factor of 1.5 and
// the caps act on whatever has been added before them. The total is reset first, so each early
// exit that returns 0 also leaves nTotalMoves at 0 for the clamps in SetMovesLeft and
// AddMovesLeft.
int32_t classStarShip::CalcTotalMoves() {
    nTotalMoves = 0;
    if (nHoldTurns > 0) {
        return 0;
    }
    if (GetOwner() == -1) {
        DebugMessage("WARNING: Starship: GetTotalMoves -- Ship does not have an owner, setting moves to 0");
        if (pShipType) {
            DebugMessage("Ship Name: %s   | Ship Class: %s", GetName().c_str(), pShipType->name.c_str());
        } else {
            DebugMessage("Ship Name: %s", GetName().c_str());
        }
        return 0;
    }
    if (nUpgradeTurns > 0 || nTruckJobTurns > 0) {
        return 0;
    }
    // Starbases leave here with 1 or 0 moves, so none of the bonuses, events or caps below reach
    // them.
    if (IsStarbase()) {
        nTotalMoves = IsMobileStarbase(false) && !IsLawInForce(kLawNoTerrorStars) ? 1 : 0;
        return nTotalMoves;
    }
    if (pShipType == nullptr) {
        std::string message =
            FormatText("Ship %s does not have a valid ship class in CalcTotalMoves. Setting moves to 0.", GetName());
        message += FormatText("\nShip Name: %s Owner: %lu", GetName(), GetOwner());
        DebugMessage("%s", message.c_str());
        return 0;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    // On an asteroid field or mining base tile the total is exactly 1, whatever the ship's speed,
    // and nothing below can raise it.
    if (mapper != nullptr && (mapper->GetAsteroidFieldAt(GetPosition()) || mapper->GetMiningBaseAt(GetPosition()))) {
        nTotalMoves = 1;
        return nTotalMoves;
    }
    const classCivilization* owner = OwnerCivilization();
    int32_t moves = pShipType->currentStats.speed;
    // The law sets a floor and does not add: with a law value of 4, a speed of 2 becomes 4 and a
    // speed of 5 stays 5.
    if (CanConstructStarbase() && IsLawInForce(kLawConstructorSpeed)) {
        const int32_t least = GetLawValue(kLawConstructorSpeed);
        if (static_cast<uint32_t>(least) > static_cast<uint32_t>(moves)) {
            moves = least;
        }
    }
    if (!bOnTradeRoute) {
        int32_t colony = 0;
        // The cap must be above 0 here because std::clamp needs an upper bound that is not below
        // its lower bound.
        if (pHomeColony != nullptr && nColonySpeedBonusCap > 0) {
            colony = std::clamp(pHomeColony->GetAbilityBonus(kHomeColonySpeedBonus), 0, nColonySpeedBonusCap);
        }
        moves += nSpeedBonus + colony;
        if (owner != nullptr) {
            // The percentage covers speed and flat bonuses together and drops fractions: 4 moves
            // with a level of 30 gain 120 / 100 = 1.
            moves += moves * owner->bonusLevels[kSpeedBonusLevel] / 100;
        }
        // Each full ten points of ability give one move, on top of one given to every ship that
        // gets here: ability 0 gives 1, ability 25 gives 35 / 10 = 3.
        moves += ((owner ? owner->GetAbilityBonus(kAbilitySpeed) : 0) + 10) / 10;
        if (moves <= 0) {
            moves = 1;
        }
    }
    if (moves > 0) {
        // Both starbase sums are added as they stand, so the slowdown lowers the moves only where
        // the stored values are negative. The floor below keeps at least 1 move however many
        // starbases reach the ship.
        moves += GetStarbaseSpeedAssist() + GetStarbaseSlowdown();
        int32_t value = 0;
        if (owner != nullptr && FindOwnedTradeGoodValue(*owner, "GravityAccelerators", value)) {
            moves += value;
        }
        moves = std::max(moves, 1);
    }
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->eventState[kEventUltraDrive] == 1) {
        // The fraction is dropped, so 5 moves become 7.
        moves = static_cast<int32_t>(static_cast<float>(moves) * 1.5f);
    }
    // Overrides everything gathered so far, including the event factor. The caps below leave a 1
    // unchanged, but the driver strength is still added to it.
    if (bOnTradeRoute) {
        moves = 1;
    }
    if (galaxy != nullptr && owner != nullptr) {
        const classCivilization* zone = galaxy->GetCivilization(ZoneOwnerAt(GetTileX(), GetTileY()));
        // The cap applies by race, not by slot, and it only lowers: 7 moves become 3, while 2 stay
        // 2.
        if (zone != nullptr && zone->raceID != owner->raceID && zone->GetSuperAbility() == kSuperAbilityIsolationist) {
            moves = std::min(moves, kIsolationistMoves);
        }
    }
    if (galaxy != nullptr && galaxy->eventState[kEventSubspaceTear] != 0) {
        moves = std::min(moves, kSubspaceTearMoves);
    }
    // Added after the caps, so a ship outside a fleet can end above 3 or 5 moves.
    if (!IsInFleet()) {
        moves += GetDriverStrength();
    }
    nTotalMoves = moves;
    return nTotalMoves;
}

// The upper bound is the total from the last CalcTotalMoves, so that must be up to date first.
// With a total of 5, a request for 8 leaves 5 moves.
int32_t classStarShip::SetMovesLeft(int32_t moves) {
    nMovesLeft = std::clamp(moves, 0, std::max(nTotalMoves, 0));
    return nTotalMoves;
}

int32_t classStarShip::AddMovesLeft(int32_t delta) {
    nMovesLeft = std::clamp(nMovesLeft + delta, 0, std::max(nTotalMoves, 0));
    return nMovesLeft;
}

bool classStarShip::CanMove() const {
    return nMovesLeft > 0 && IsActive() && !bGuard && !bSentry && !bSurveyExhausted && !bImproveExhausted &&
           nHitPoints > 0 && !IsDestroyed() && nTruckJobTurns <= 0 && (!IsStarbase() || IsMobileStarbase(false)) &&
           nHoldTurns == 0;
}

// The map test comes before the monster exemption, so even ships with unlimited range are refused
// tiles outside the map.
bool classStarShip::IsTileInRange(int32_t column, int32_t row, bool tellPlayer) const {
    const int32_t allowed = static_cast<int32_t>(static_cast<float>(ComputeRange()) + kRangeAllowance);
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        DebugMessage("Warning: No sector mapper in IsTileInRange");
        return false;
    }
    if (!mapper->IsTileInMap(column, row)) {
        return false;
    }
    const classCivilization* owner = OwnerCivilization();
    if (owner != nullptr && (owner->raceID == kMonsterRaceId || owner->civType == kCivTypeMonsters)) {
        return true;
    }
    if (static_cast<uint32_t>(allowed) >= DistanceFromTerritory(GetOwner(), column, row)) {
        return true;
    }
    if (tellPlayer && IsHumanPlayers()) {
        // The text depends on where the ship itself stands: either only the target is too far, or
        // the ship is already beyond its range.
        const bool shipInRange =
            DistanceFromTerritory(GetOwner(), GetTileX(), GetTileY()) < static_cast<uint32_t>(allowed);
        ShowPlayerMessage(PlayerMessagePortrait(),
                          GameText("ErrorMessages", shipInRange ? "OutOfRange" : "WeAreOutOfRange"));
    }
    return false;
}

// A tile is 100 world units wide, so x = 250 lies in column 2.
bool classStarShip::IsPositionInRange(int32_t worldX, int32_t worldY, bool tellPlayer) const {
    return IsTileInRange(worldX / 100, worldY / 100, tellPlayer);
}

namespace {
// The value of an ability summed over the reaching starbases of the ship's owner and, while the
// council allows it, of its allies; 0 for a ship without owner and for a starbase itself.
int32_t OwnAndAlliedAssist(const classStarShip& ship, const classCivilization* owner, int32_t ability) {
    if (owner == nullptr || ship.IsStarbase()) {
        return 0;
    }
    const int32_t self = ship.GetOwner();
    const bool allies = IsLawInForce(kLawAlliedStarbases);
    // Own starbases count regardless of the law. Others need both the law and a relation of 9 or
    // more from this owner's side.
    return SumReachingStarbases(
        ship, [&](int32_t other) { return other == self || (allies && owner->GetRelation(other) >= 9); },
        [ability](const classStarbase& base) { return base.anAbilityValues[static_cast<size_t>(ability)]; });
}
} // namespace

int32_t classStarShip::GetStarbaseSpeedAssist() const {
    return OwnAndAlliedAssist(*this, OwnerCivilization(), kStarbaseAbilitySpeedAssist);
}

// Counts foreign starbases with a relation below 6, with no law involved. Relations from 6 to 8
// therefore neither help nor slow the ship.
int32_t classStarShip::GetStarbaseSlowdown() const {
    const classCivilization* owner = OwnerCivilization();
    if (owner == nullptr) {
        return 0;
    }
    const int32_t self = GetOwner();
    return SumReachingStarbases(
        *this, [&](int32_t other) { return other != self && owner->GetRelation(other) < 6; },
        [](const classStarbase& base) { return base.anAbilityValues[kStarbaseAbilitySlowEnemies]; });
}

int32_t classStarShip::GetStarbaseRepairAssist() const {
    return OwnAndAlliedAssist(*this, OwnerCivilization(), kStarbaseAbilityRepairAssist);
}

namespace {
// Whether a living ship of the owner with the Heal ability is filed in the ship's sector.
bool HealerInSector(const classStarShip& ship) {
    const CSectorMapper* mapper = ship.GetSectorMapper();
    if (mapper == nullptr) {
        return false;
    }
    // The ship itself is not left out, so a damaged healer filed in this sector can satisfy the
    // test on its own.
    for (auto [it, end] = mapper->GetShipsInSector(ship.GetSectorKey()); it != end; ++it) {
        const auto* other = static_cast<const classStarShip*>(it->second);
        if (other->GetOwner() == ship.GetOwner() && !other->IsDestroyed() && other->nHitPoints > 0 &&
            other->HasAbility(kShipAbilityHeal)) {
            return true;
        }
    }
    return false;
}
} // namespace

// Runs up to five separate repairs. Each first recomputes the hit points through damaged(), so the
// later ones are skipped, along with their random rolls, once the ship is whole.
void classStarShip::RepairDamage(classCivilization* owner) {
    const int32_t most = CalcMaxHitPoints();
    // Repairs never take the damage below zero (the ship would rise above its maximum).
    auto repair = [this](float amount) {
        // The cast drops the fraction of what remains, which favours the ship: 10 damage less 1.4
        // leaves 8.6, stored as 8.
        nDamage = std::max(0, static_cast<int32_t>(static_cast<float>(nDamage) - amount));
    };
    auto damaged = [this, most]() { return UpdateHitPoints() < most; };
    // Only a remainder of 9 passes, about one turn in ten.
    if (damaged() && RuntimeRand() % 10 > 8) {
        repair(1.0f);
    }
    constexpr int32_t kGoodAlignment = 75;
    if (owner != nullptr && owner->alignmentScore >= kGoodAlignment && damaged() && HealerInSector(*this)) {
        // One percent of the maximum, but at least 1 point: 350 gives 3, and 80 gives 1.
        repair(static_cast<float>(std::max(most / 100, 1)));
    }
    if (damaged()) {
        repair(static_cast<float>(GetStarbaseRepairAssist()));
    }
    if (damaged()) {
        const int32_t ability = owner ? owner->GetAbilityBonus(kAbilityRepair) : 0;
        const float root = std::sqrt(static_cast<float>(ability + 1));
        // The added 1 keeps the divisor above zero at ability 0, where the roll is always 0 and
        // only the one-in-five chance remains. At ability 99 the root is 10: rolls of 51 to 99
        // repair 10 points, 31 to 50 repair 5, 11 to 30 repair 1.
        const int32_t roll = RuntimeRand() % (ability + 1);
        if (roll > 50) {
            repair(root);
        } else if (roll > 30) {
            repair(root / 2.0f);
        } else if (roll > 10) {
            repair(1.0f);
        } else if (RuntimeRand() % 5 == 2) {
            repair(1.0f);
        }
    }
    // Orbit repairs without a roll: 2 points at ability 0, 11 at ability 99.
    if (damaged() && pOrbitPlanet != nullptr) {
        const int32_t ability = owner ? owner->GetAbilityBonus(kAbilityRepair) : 0;
        repair(std::sqrt(static_cast<float>(ability + 1)) + 1.0f);
    }
    if (UpdateHitPoints() > most) {
        nHitPoints = most;
    }
    MapViewHooks().RefreshShipDamage(this);
}

namespace {
// The ships of the galaxy's list in list order.
template <class Visit> void ForEachGalaxyShip(Visit visit) {
    const classGalaxy* galaxy = GetGalaxy();
    for (QVLinkedList* node = galaxy ? galaxy->shipList : nullptr; node != nullptr;) {
        // The next node is read before the visit, so the walk survives a visit that takes the
        // current ship off the list.
        QVLinkedList* next = node->GetNext();
        visit(static_cast<classStarShip*>(node));
        node = next;
    }
}
} // namespace

void BeginCivilizationShipsTurn(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    classCivilization* civ = galaxy->GetCivilization(slot);
    int32_t largest = 0;
    ForEachGalaxyShip([&](classStarShip* ship) {
        if (ship->GetOwner() != slot || (ship->IsDestroyed() && !ship->IsOnTradeRoute())) {
            return;
        }
        ship->BeginTurn(civ);
        // The range is read after BeginTurn because that call recalculates it. A civilization with
        // no ships ends with a largest range of 0.
        largest = std::max(largest, ship->GetRange());
        NoteStrongestShip(civ, ship);
    });
    SetCivilizationRange(slot, largest);
}

void BeginComputerShipsTurn() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    std::array<int32_t, kMaxMajorCivs> largest{};
    ForEachGalaxyShip([&](classStarShip* ship) {
        const int32_t owner = ship->GetOwner();
        if (ship->IsDestroyed() || owner == g_currentPlayer) {
            return;
        }
        classCivilization* civ = galaxy->GetCivilization(owner);
        ship->BeginTurn(civ);
        // Ships of owners outside the major slots still get their turn, but they have no entry in
        // the array and must not index it.
        if (owner >= 0 && owner < kMaxMajorCivs) {
            largest[static_cast<size_t>(owner)] = std::max(largest[static_cast<size_t>(owner)], ship->GetRange());
            NoteStrongestShip(civ, ship);
        }
    });
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = galaxy->GetCivilization(slot);
        // The current player's ships were skipped above, so its entry is still 0 and writing it
        // would wipe out that player's range.
        if (slot != g_currentPlayer && civ != nullptr && !civ->IsDead()) {
            SetCivilizationRange(slot, largest[static_cast<size_t>(slot)]);
        }
    }
}
