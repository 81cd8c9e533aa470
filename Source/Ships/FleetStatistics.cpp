// What a fleet answers for its members: the sums, maxima and minima over them (RecalcStats), the
// merged moves, the members chosen to draw the fleet, the ship operations it overrides, and its
// turn start.
#include "Ships/Fleet.h"

#include "Core/ModelHooks.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <vector>

namespace {
// Sums over the members held to the 32-bit range: members read from a damaged file can carry
// any values, and a fleet's totals must never wrap.
void AddHeld(int32_t& total, int64_t value) {
    // The sum is formed in 64 bits before it is clamped: a total of INT32_MAX plus 5 stays
    // INT32_MAX instead of turning negative.
    total = static_cast<int32_t>(std::clamp<int64_t>(total + value, INT32_MIN, INT32_MAX));
}

// The fraction is cut once, after adding: 0.5, 0.5 and 0.5 give 1, where cutting each first would
// give 0.
int32_t SumOf(const std::array<float, 3>& values) {
    return static_cast<int32_t>(values[0] + values[1] + values[2]);
}

int32_t ElementOrSum(const std::array<float, 3>& values, int32_t index) {
    // An index outside 0 to 2 asks for the total: from {4, 2, 1}, index 1 gives 2 and index -1
    // gives 7.
    if (index >= 0 && index < 3) {
        return static_cast<int32_t>(values[static_cast<size_t>(index)]);
    }
    return SumOf(values);
}
// The indexes 0..count-1 with the lead's (when there is one) moved to the end.
std::vector<size_t> LeadLastOrder(size_t count, int32_t lead) {
    // With four members and lead 1 the order is 0, 2, 3, 1; with lead -1 it stays 0, 1, 2, 3. The
    // lead must be below the count, as callers use the result to index members.
    std::vector<size_t> order;
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<int32_t>(i) != lead) {
            order.push_back(i);
        }
    }
    if (lead >= 0) {
        order.push_back(static_cast<size_t>(lead));
    }
    return order;
}

} // namespace

// Rebuilds the totals from nothing in two passes: the first finds the best driver, the second adds
// up members and merges moves with that driver known. It also overwrites nMovesLeft from the
// members, so a caller that wants to keep the fleet's own value must put it back, as LoadFromBlock
// does.
void CFleet::RecalcStats() {
    nModelMember = -1;
    SetSensorRange(-1);
    nRange = -1;
    // Here -1 means that no member has been merged yet; MergeMovesInto takes the first member's
    // moves as they are when it sees a negative value.
    nMovesLeft = -1;
    nAbilities = kShipAbilityFleet;
    bHasMobileStarbase = 0;
    nHitPoints = nBaseHitPoints = nDamage = 0;
    nLogistics = nBattleStartDamage = nBattleStartMaxHitPoints = 0;
    nCargoCapacity = nCargo = 0;
    nAttackBonus = nDefenseBonus = 0;
    nDriverStrength = 0;
    nBestFleetAttackStrength = nBestFirstRoundStrength = nBestFleetDefenseStrength = 0;
    vAttack.fill(0.0f);
    vDefense.fill(0.0f);
    vBaseAttack.fill(0.0f);
    vBaseDefense.fill(0.0f);

    int32_t lead = -1;
    for (size_t i = 0; i < vecMembers.size(); ++i) {
        const classStarShip* member = vecMembers[i];
        if (member == nullptr) {
            continue;
        }
        const int32_t driver = member->GetDriverStrength();
        // The strict comparison gives a tie to the earlier member: strengths 5, 7, 7 make index 1
        // the lead. When no strength is above 0 there is no lead and the order stays plain.
        if (driver > nDriverStrength) {
            nDriverStrength = driver;
            lead = static_cast<int32_t>(i);
        }
        // These three are maxima, not sums: one strong member sets the value for the whole fleet,
        // and further ones add nothing.
        nBestFleetAttackStrength = std::max(nBestFleetAttackStrength, member->GetFleetAttackStrength());
        nBestFirstRoundStrength = std::max(nBestFirstRoundStrength, member->GetFleetFirstRoundStrength());
        nBestFleetDefenseStrength = std::max(nBestFleetDefenseStrength, member->GetFleetDefenseStrength());
    }

    // Every member but the lead, then the lead last, so its moves merge after the others'.
    const std::vector<size_t> order = LeadLastOrder(vecMembers.size(), lead);
    int32_t sensor = -1;
    for (size_t i : order) {
        classStarShip* member = vecMembers[i];
        if (member == nullptr) {
            continue;
        }
        nAbilities |= member->nAbilities;
        for (int32_t c : {1, 2, 0}) {
            const auto k = static_cast<size_t>(c);
            vAttack[k] += static_cast<float>(member->GetAttack(c));
            vDefense[k] += static_cast<float>(member->GetDefense(c));
            vBaseAttack[k] += static_cast<float>(member->GetBaseAttack(c));
            vBaseDefense[k] += static_cast<float>(member->GetBaseDefense(c));
        }
        AddHeld(nHitPoints, member->UpdateHitPoints());
        AddHeld(nBaseHitPoints, member->CalcMaxHitPoints());
        AddHeld(nDamage, member->nDamage);
        AddHeld(nBattleStartDamage, member->nBattleStartDamage);
        AddHeld(nBattleStartMaxHitPoints, member->nBattleStartMaxHitPoints);
        AddHeld(nCargo, member->nCargo);
        AddHeld(nCargoCapacity, member->GetCargoCapacity());
        AddHeld(nLogistics, member->GetLogistics());
        AddHeld(nAttackBonus, member->nAttackBonus);
        AddHeld(nDefenseBonus, member->nDefenseBonus);
        if (member->IsMobileStarbase(true)) {
            bHasMobileStarbase = 1;
        }
        sensor = std::max(sensor, member->GetSensorRange());
        const int32_t range = member->GetRange();
        // The comparison is unsigned, so a member range of -1 counts as the largest value and
        // cannot lower a range already found. With 12 held, -1 leaves 12 and 8 makes it 8.
        if (nRange == -1 || static_cast<uint32_t>(range) < static_cast<uint32_t>(nRange)) {
            nRange = range;
        }
        const bool isLead = static_cast<int32_t>(i) == lead;
        // The lead's own total is left out of the fleet's total moves, except when it is the first
        // member. Its moves left still count.
        MergeMoves(member, isLead && lead != 0 ? 1 : 0);
    }
    SetSensorRange(sensor);
    // Attack values alone make the fleet able to attack, even when no member carries the attack
    // bit itself.
    if (vAttack[2] + vAttack[1] + vAttack[0] > 0.0f) {
        nAbilities |= kShipAbilityAttack;
    }
    nModelMember = 0;
    if (!vecMembers.empty() && vecMembers.front() != nullptr) {
        SetThumbnailPath(vecMembers.front()->GetThumbnailPath());
    }
    // Sorting waits for a change of members, so the order does not shift in mid-game as values
    // move. The loader clears the flag before its recount to keep the saved order.
    if (bMembersChanged) {
        std::vector<std::pair<float, classStarShip*>> rated;
        rated.reserve(vecMembers.size());
        for (classStarShip* member : vecMembers) {
            rated.emplace_back(member != nullptr ? member->GetTacticalValue() : 0.0f, member);
        }
        // Strongest first; the stable sort keeps equal members in their earlier order. Values are
        // read once into the pairs, so each comparison sees the same numbers.
        std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < rated.size(); ++i) {
            vecMembers[i] = rated[i].second;
        }
        // Emptying the slots first makes UpdateDisplayShips compare against nothing, so it reports
        // a rebuild for any member shown, even if the same three ships are chosen again.
        apDisplayShips.fill(nullptr);
        UpdateDisplayShips();
        bMembersChanged = 0;
    }
    // A member's starbase bit must not make the whole fleet pass for a starbase; a mobile one is
    // reported through bHasMobileStarbase instead.
    nAbilities &= ~kShipAbilityStarbase;
    // Standing jobs end when the members able to do them are gone: automatic improving needs a
    // space truck, and assignment 1 needs troops.
    if (bAutoImprove && !(nAbilities & kShipAbilitySpaceTruck)) {
        SetAutoImprove(false);
    }
    if (nAIAssignment == 1 && !(nAbilities & kShipAbilityTroops)) {
        SetAIAssignment(-1);
    }
}

void CFleet::MergeMoves(classStarShip* member, int32_t skipTotal) {
    if (member == nullptr) {
        return;
    }
    MergeMovesInto(nMovesLeft, nTotalMoves, nDriverStrength, member, member->nMovesLeft, skipTotal);
}

// Folds one member into running values passed by reference, so RecalcStats can use it on the
// fleet's fields and MovesLeftWithout on local copies.
void CFleet::MergeMovesInto(int32_t& movesLeft, int32_t& totalMoves, int32_t driver, classStarShip* member,
                            int32_t memberMovesLeft, int32_t skipTotal) const {
    if (!skipTotal && member->IsMobileStarbase(false)) {
        totalMoves = 1;
    }
    // One upgrading or held member pins the whole fleet. Zero is not negative, so the merge below
    // takes the smaller value: a later member with 5 moves gives min(0, 5), still 0.
    if (IsUpgrading() || nTruckJobTurns > 0 || member->nHoldTurns > 1) {
        movesLeft = 0;
        totalMoves = 0;
    }
    // The best driver in the fleet helps each member: totals of 3 and 5 with a driver of 2 become
    // 5 and 7, and the fleet moves at 5.
    const int32_t memberTotal = member->CalcTotalMoves() + driver;
    if (movesLeft < 0) {
        movesLeft = memberMovesLeft;
        if (!skipTotal) {
            totalMoves = memberTotal;
        }
    } else {
        movesLeft = std::min(movesLeft, memberMovesLeft);
        // The unsigned comparison keeps a negative member total from lowering the fleet's, because
        // it reads as a very large number.
        if (!skipTotal && static_cast<uint32_t>(memberTotal) < static_cast<uint32_t>(totalMoves)) {
            totalMoves = memberTotal;
        }
    }
    // Moves left may not exceed the total: 6 left against a total of 5 becomes 5.
    movesLeft = std::min(movesLeft, totalMoves);
}

// Works out what the fleet would have left if one member went, without changing the fleet.
int32_t CFleet::MovesLeftWithout(const classStarShip* leaving) const {
    // The members in their order without the one leaving; the lead and the merge order as the
    // recount takes them.
    std::vector<classStarShip*> rest;
    for (classStarShip* member : vecMembers) {
        if (member != leaving) {
            rest.push_back(member);
        }
    }
    // The driver is found afresh, since the leaving member may be the lead whose strength the
    // others were using.
    int32_t driver = 0;
    int32_t lead = -1;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != nullptr && rest[i]->GetDriverStrength() > driver) {
            driver = rest[i]->GetDriverStrength();
            lead = static_cast<int32_t>(i);
        }
    }
    const std::vector<size_t> order = LeadLastOrder(rest.size(), lead);
    int32_t movesLeft = -1;
    int32_t totalMoves = nTotalMoves;
    for (size_t i : order) {
        classStarShip* member = rest[i];
        if (member == nullptr) {
            continue;
        }
        // Taken out, a member's moves are its own total less what the fleet has used.
        const int32_t memberMoves = member->CalcTotalMoves() + nMovesLeft - nTotalMoves;
        // If the member's own total is 6 and the fleet has 2 of 5 moves left, 3 were used and the
        // member brings 3.
        MergeMovesInto(movesLeft, totalMoves, driver, member, memberMoves,
                       static_cast<int32_t>(i) == lead && lead != 0 ? 1 : 0);
    }
    // With nobody left to merge, the fleet's present moves are the answer.
    return movesLeft < 0 ? nMovesLeft : movesLeft;
}

void CFleet::UpdateDisplayShips() {
    const std::array<classStarShip*, 3> before = apDisplayShips;
    apDisplayShips.fill(nullptr);
    if (vecMembers.size() <= 3) {
        for (size_t i = 0; i < vecMembers.size(); ++i) {
            apDisplayShips[i] = vecMembers[i];
        }
    } else {
        size_t filled = 0;
        std::vector<bool> shown(vecMembers.size(), false);
        const classStarShip* last = nullptr;
        for (size_t i = 0; i < vecMembers.size() && filled < 3; ++i) {
            classStarShip* member = vecMembers[i];
            // Each member is compared only with the last one chosen, so a type can appear twice:
            // types A, A, B, A show the first, third and fourth members.
            if (last == nullptr || member->nShipTypeID != last->nShipTypeID) {
                apDisplayShips[filled++] = member;
                shown[i] = true;
                last = member;
            }
        }
        // Slots still empty are filled from the front with members passed over: A, A, A, B shows
        // the first, the fourth and then the second.
        for (size_t i = 0; i < vecMembers.size() && filled < 3; ++i) {
            if (!shown[i]) {
                apDisplayShips[filled++] = vecMembers[i];
            }
        }
    }
    // The map view hears of it only when the three ships really differ, and temporary fleets do
    // not report at all.
    if (before != apDisplayShips && !bTemporary) {
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, this);
    }
}

void CFleet::BeginTurn(classCivilization*) {
    if (IsDestroyed()) {
        return;
    }
    // The recount must come first, because it settles nTotalMoves, which the next line hands out
    // as this turn's moves.
    RecalcStats();
    nMovesLeft = nTotalMoves;
    if (!bAnimated) {
        SnapToTileCenter();
    }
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
    nBlockedMoves = 0;
}

bool CFleet::IsUpgrading() const {
    // A single upgrading member is enough, and through MergeMovesInto it holds the whole fleet in
    // place.
    return std::any_of(vecMembers.begin(), vecMembers.end(),
                       [](const classStarShip* member) { return member != nullptr && member->nUpgradeTurns > 0; });
}

void CFleet::SetPosition(const Vec3& position) {
    classStarShip::SetPosition(position);
    // Members travel with the fleet, so one that leaves it already has the right position.
    for (classStarShip* member : vecMembers) {
        if (member != nullptr) {
            member->SetPosition(position);
        }
    }
}

bool CFleet::IsMobileStarbase(bool) const {
    // The answer is as old as the last RecalcStats, and the argument makes no difference.
    return bHasMobileStarbase != 0;
}

int32_t CFleet::GetBaseAttack(int32_t weaponClass) const {
    // Reads the sums stored by RecalcStats, so a change in a member shows only after the next
    // recount.
    return ElementOrSum(vBaseAttack, weaponClass);
}

int32_t CFleet::GetBaseDefense(int32_t defenseClass) const {
    return ElementOrSum(vBaseDefense, defenseClass);
}

int32_t CFleet::GetAttack(int32_t weaponClass) const {
    return ElementOrSum(vAttack, weaponClass);
}

int32_t CFleet::GetDefense(int32_t defenseClass) const {
    return ElementOrSum(vDefense, defenseClass);
}

int32_t CFleet::CalcTotalAttackRating() {
    nTotalAttackRating = 0;
    for (classStarShip* member : vecMembers) {
        nTotalAttackRating += member != nullptr ? member->CalcTotalAttackRating() : 0;
    }
    return nTotalAttackRating;
}

int32_t CFleet::CalcTotalDefenseRating() {
    nTotalDefenseRating = 0;
    for (classStarShip* member : vecMembers) {
        nTotalDefenseRating += member != nullptr ? member->CalcTotalDefenseRating() : 0;
    }
    return nTotalDefenseRating;
}

int32_t CFleet::GetAttackBonusPercent(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const {
    // Members' percentages are added, not averaged: 10 and 20 give 30.
    int32_t sum = 0;
    for (const classStarShip* member : vecMembers) {
        sum += member != nullptr ? member->GetAttackBonusPercent(weaponClass, firstRound, includeFleet) : 0;
    }
    return sum;
}

int32_t CFleet::GetDefenseBonusPercent(int32_t defenseClass, int32_t includeFleet) const {
    int32_t sum = 0;
    for (const classStarShip* member : vecMembers) {
        sum += member != nullptr ? member->GetDefenseBonusPercent(defenseClass, includeFleet) : 0;
    }
    return sum;
}

int32_t CFleet::GetAttackBonus(int32_t weaponClass, int32_t firstRound, int32_t includeFleet) const {
    int32_t sum = 0;
    for (const classStarShip* member : vecMembers) {
        sum += member != nullptr ? member->GetAttackBonus(weaponClass, firstRound, includeFleet) : 0;
    }
    return sum;
}

int32_t CFleet::GetDefenseBonus(int32_t defenseClass, int32_t includeFleet) const {
    int32_t sum = 0;
    for (const classStarShip* member : vecMembers) {
        sum += member != nullptr ? member->GetDefenseBonus(defenseClass, includeFleet) : 0;
    }
    return sum;
}

void CFleet::GetAttackBonusPercents(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                                    int32_t clear) const {
    // Clearing happens once, here; members are then called with clear at 0 so that each adds to
    // the array instead of wiping what earlier members put in.
    if (clear) {
        out.fill(0.0f);
    }
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr) {
            member->GetAttackBonusPercents(out, firstRound, includeFleet, 0);
        }
    }
}

void CFleet::GetDefenseBonusPercents(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr) {
            member->GetDefenseBonusPercents(out, includeFleet, 0);
        }
    }
}

void CFleet::GetAttackBonuses(std::array<float, 3>& out, int32_t firstRound, int32_t includeFleet,
                              int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr) {
            member->GetAttackBonuses(out, firstRound, includeFleet, 0);
        }
    }
}

void CFleet::GetDefenseBonuses(std::array<float, 3>& out, int32_t includeFleet, int32_t clear) const {
    if (clear) {
        out.fill(0.0f);
    }
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr) {
            member->GetDefenseBonuses(out, includeFleet, 0);
        }
    }
}

std::string CFleet::GetModelName() const {
    // Both the count and the list are checked before indexing, and an empty fleet or null member
    // falls back to the fleet's own design model.
    if (nModelMember >= 0 && static_cast<uint32_t>(nModelMember) < nMemberCount &&
        static_cast<size_t>(nModelMember) < vecMembers.size() && vecMembers[static_cast<size_t>(nModelMember)]) {
        return vecMembers[static_cast<size_t>(nModelMember)]->GetModelName();
    }
    return GetDesignModel();
}

int32_t CFleet::SetFleetID(int32_t id) {
    nFleetID = id;
    int32_t result = id;
    // Members must carry the fleet's id, because Save writes only those whose id matches. The
    // result is the last member's answer, or the id itself when there are none.
    for (classStarShip* member : vecMembers) {
        if (member != nullptr) {
            result = member->SetFleetID(id);
        }
    }
    return result;
}
