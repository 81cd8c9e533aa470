// The fleet's membership: ships joining and leaving, other fleets merged, members taken out by
// ability, the clean-up after a battle, troops landed, disbanding and destruction, and the
// member queries.
#include "Ships/Fleet.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/ShipWorld.h"

#include <algorithm>

namespace {
constexpr int32_t kStoryFleetDisbanded = 115;

// A member counts as dead once it is flagged destroyed or its damage uses up the hit points it
// started the battle with. With a starting maximum of 20, damage 19 leaves 1 and the ship lives;
// damage 20 leaves 0 and it is dead.
bool IsDeadMember(const classStarShip& member) {
    return member.IsDestroyed() || member.nBattleStartMaxHitPoints - member.nDamage < 1;
}
} // namespace

void CFleet::IShipFunctor::Apply(classStarShip*) const {}

// The fleet ability bit set here is what AddShip tests to tell a fleet from a single ship.
CFleet::CFleet(int32_t temporary) : bTemporary(temporary) {
    nMaintenance = 0;
    nTotalMoves = 0;
    nMovesLeft = 0;
    nAbilities = kShipAbilityFleet;
    ClearOrders(1);
    vecBattleLog.clear();
}

CFleet::~CFleet() = default;

// Without an owner the limit is 0, so an unforced AddShip refuses a ship that would bring the
// total above zero.
int32_t CFleet::LogisticsLimit() const {
    const classCivilization* owner = OwnerCivilization();
    return owner != nullptr ? owner->GetAbilityBonus(kAbilityLogistics) : 0;
}

bool CFleet::IsMemberOrSelf(const XRObject* object) const {
    return object == this || std::find(vecMembers.begin(), vecMembers.end(), object) != vecMembers.end();
}

// Makes no checks of its own, so the caller must have decided that the ship may join. The totals
// are raised ship by ship, which lets the next AddShip of a batch test the logistics limit before
// RecalcStats has run.
void CFleet::TakeIn(classStarShip* ship, bool keepOrders) {
    ship->SetFleetID(nFleetID);
    // Clearing a loaded member's orders would also drop the work marks it holds for its owner on
    // a field or mining base, which other ships of the owner read.
    if (!keepOrders) {
        ship->ClearOrders(1);
    }
    vecMembers.push_back(ship);
    ++nMemberCount;
    if (nMemberCount == 1) {
        nModelMember = 0;
    }
    nTotalCost += ship->GetCost();
    nMaintenance += ship->GetMaintenance();
    nCargoCapacity += ship->GetCargoCapacity();
    nLogistics += ship->GetLogistics();
    classGalaxy* galaxy = GetGalaxy();
    // Members travel with the fleet, so a ship that could still be queued to move by itself is
    // taken out of the queue.
    if (galaxy != nullptr && (ship->CanMove() || ship->HasStartedStep())) {
        galaxy->RemoveFromMoveQueue(ship);
    }
    if (galaxy != nullptr && galaxy->selectedShip == ship) {
        galaxy->SelectShip(this);
    }
    // If the fleet is already selected, the ship is just deselected; otherwise the selection
    // passes from the ship to the fleet.
    if (ship->IsSelected()) {
        if (IsSelected()) {
            MapViewHooks().DeselectShip(ship);
        } else {
            MapViewHooks().SelectShip(this);
        }
    }
    // A member no longer stands on the map by itself. DetachMember undoes this when the ship
    // leaves.
    ship->SetActive(0);
    if (CSectorMapper* mapper = ship->GetSectorMapper()) {
        mapper->RemoveShip(ship);
    }
    if (!keepOrders) {
        ship->SetSentry(false);
        ship->SetGuard(false);
        ship->bAIMove = 0;
    }
    MapViewHooks().DeselectShip(ship);
    bMembersChanged = 1;
}

// Returns 1 when the ship was taken and 0 when it was refused. Force skips the membership,
// logistics, battle and truck job tests, but not those for null and for the fleet itself. Callers
// adding several ships pass recalc 0 and run RecalcStats once at the end.
int32_t CFleet::AddShip(classStarShip* ship, int32_t recalc, int32_t force, bool keepOrders) {
    if (ship == nullptr) {
        return 0;
    }
    const int32_t limit = LogisticsLimit();
    if (!force) {
        if (IsMemberOrSelf(ship) || (ship->IsInFleet() && ship->GetFleetID() != nFleetID)) {
            return 0;
        }
    } else if (ship == this) {
        return 0;
    }
    // A fleet does not become a member; its ships are taken over one by one. Force is not passed
    // on, so they still face the limit, and the result is 1 as soon as one of them got in.
    if (ship->nAbilities & kShipAbilityFleet) {
        return MergeFleet(static_cast<CFleet*>(ship), recalc) > 0 ? 1 : 0;
    }
    // Reaching the limit exactly is allowed: with a limit of 10 and 8 in use, a ship of 2 joins
    // and a ship of 3 is refused.
    if (!force && (ship->GetLogistics() + nLogistics > limit || ship->pBattle != 0 || ship->nTruckJobTurns > 0)) {
        return 0;
    }
    TakeIn(ship, keepOrders);
    if (recalc) {
        for (classStarShip* member : vecMembers) {
            if (member != ship) {
                member->nMovesLeft = nMovesLeft;
            }
        }
        RecalcStats();
    }
    return 1;
}

void CFleet::AddShips(const std::vector<classStarShip*>& ships, int32_t checkFleetLogistics, int32_t onlySelected) {
    const int32_t limit = LogisticsLimit();
    // Done once here because AddShip skips this step when called with recalc 0.
    for (classStarShip* member : vecMembers) {
        member->nMovesLeft = nMovesLeft;
    }
    classGalaxy* galaxy = GetGalaxy();
    // Read before the loop, since TakeIn can move the selection. It also covers a selected fleet,
    // which is merged without passing through TakeIn itself.
    classStarShip* selected = galaxy != nullptr ? galaxy->selectedShip : nullptr;
    bool selectedAdded = false;
    for (classStarShip* ship : ships) {
        if (ship == nullptr || ship == this || ship->IsOnTradeRoute() ||
            (ship->IsStarbase() && !ship->IsMobileStarbase(false))) {
            continue;
        }
        // Without this test a fleet too big to fit would be broken up and taken in part. With a
        // limit of 10, 6 in use and a fleet of three ships of 2, two would join and the third
        // would be left on its own; with the flag set the fleet is skipped whole.
        if (checkFleetLogistics && ship->IsFleet() && ship->GetLogistics() + nLogistics > limit) {
            continue;
        }
        if (onlySelected && !ship->IsSelected()) {
            continue;
        }
        if (AddShip(ship, 0, 0) && ship == selected) {
            selectedAdded = true;
        }
    }
    RecalcStats();
    if (galaxy != nullptr) {
        galaxy->RemoveFleetMembersFromMoveQueue();
        if (selectedAdded) {
            galaxy->SelectShip(this);
        }
    }
}

void CFleet::AddShipsOnTile(const Vec3& position, int32_t checkFleetLogistics, int32_t onlySelected) {
    CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    std::vector<classStarShip*> ships;
    mapper->GetShipsAt(position, ships, GetOwner(), 1);
    AddShips(ships, checkFleetLogistics, onlySelected);
}

void CFleet::GatherShipsAt(const Vec3& position, int32_t checkFleetLogistics, int32_t onlySelected) {
    AddShipsOnTile(position, checkFleetLogistics, onlySelected);
}

// Returns how many ships were taken. The other fleet ends even if that is 0, and ships refused
// here stay behind as single ships.
int32_t CFleet::MergeFleet(CFleet* other, int32_t recalc) {
    if (other == nullptr || other == this) {
        return 0;
    }
    // Copied first because Disband empties the list. Disband must still come before the adding: it
    // resets each ship's fleet ID, and AddShip refuses a ship that belongs to another fleet.
    const std::vector<classStarShip*> ships = other->vecMembers;
    other->Disband();
    int32_t taken = 0;
    for (classStarShip* ship : ships) {
        taken += AddShip(ship, 0, 0);
    }
    if (recalc) {
        RecalcStats();
    }
    bMembersChanged = 1;
    return taken;
}

// Does only the ship's half of leaving: ID, totals, moves and place on the map. The member list
// and count are untouched, so the caller must also call Erase or empty the list.
void CFleet::DetachMember(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    ship->SetFleetID(-1);
    nTotalCost -= ship->GetCost();
    nMaintenance -= ship->GetMaintenance();
    nLogistics -= ship->GetLogistics();
    // The ship keeps its own allowance less the moves the fleet has already used. With a fleet
    // total of 5 and 2 left, 3 are used, so a ship with a total of 6 leaves with 3.
    ship->SetMovesLeft(ship->CalcTotalMoves() + nMovesLeft - nTotalMoves);
    // A ship in orbit keeps its position and active state. Others appear where the fleet stands,
    // and are active only if they are still alive.
    if (ship->pOrbitPlanet == nullptr) {
        ship->SetPosition(GetPosition());
        ship->SetActive(!ship->IsDestroyed() && ship->nHitPoints > 0 ? 1 : 0);
        ship->UpdateSector();
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->IsCivsTurnPhase(ship->GetOwner()) && ship->CanMove()) {
        galaxy->QueueShipMove(ship);
    }
    if (ship->pOrbitPlanet == nullptr && ship->IsActive() && !bTemporary) {
        MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
    }
}

// Also clears the display slots, so none of them keeps pointing at a ship that has left. It
// changes the list, so loops that call it run over a copy.
void CFleet::Erase(classStarShip* ship) {
    const auto it = std::find(vecMembers.begin(), vecMembers.end(), ship);
    if (it != vecMembers.end()) {
        vecMembers.erase(it);
    }
    nMemberCount = static_cast<uint32_t>(vecMembers.size());
    for (classStarShip*& shown : apDisplayShips) {
        if (shown == ship) {
            shown = nullptr;
        }
    }
}

void CFleet::RemoveShip(classStarShip* ship, int32_t recalc, int32_t disbandIfEmpty) {
    if (ship == nullptr || std::find(vecMembers.begin(), vecMembers.end(), ship) == vecMembers.end()) {
        return;
    }
    DetachMember(ship);
    Erase(ship);
    // The same sum as in DetachMember, worked out from the fleet's figures before the
    // recalculation: moves already used stay used for those who remain.
    for (classStarShip* member : vecMembers) {
        member->nMovesLeft = member->CalcTotalMoves() + nMovesLeft - nTotalMoves;
    }
    bMembersChanged = 1;
    if (recalc) {
        RecalcStats();
    }
    // Only an empty fleet is disbanded here; a fleet of one ship stays a fleet.
    if (disbandIfEmpty == 1 && vecMembers.empty()) {
        Disband();
    }
}

// Takes the first match in list order and returns null, with the fleet unchanged, if there is
// none. One remaining ship is enough to keep the fleet going.
classStarShip* CFleet::TakeMemberWithAbility(uint32_t mask) {
    classStarShip* taken = nullptr;
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && member->HasAbility(mask)) {
            taken = member;
            break;
        }
    }
    if (taken != nullptr) {
        DetachMember(taken);
        Erase(taken);
        bMembersChanged = 1;
        if (!vecMembers.empty()) {
            RecalcStats();
        } else {
            Disband();
        }
    }
    return taken;
}

void CFleet::TakeMembersWithAbility(uint32_t mask, std::vector<classStarShip*>& out) {
    const std::vector<classStarShip*> members = vecMembers;
    for (classStarShip* member : members) {
        if (member != nullptr && member->HasAbility(mask)) {
            DetachMember(member);
            Erase(member);
            out.push_back(member);
            bMembersChanged = 1;
        }
    }
    // Needs two ships to go on, and this is tested even when nothing was taken. A last ship freed
    // by Disband is not added to out.
    if (vecMembers.size() >= 2) {
        RecalcStats();
    } else {
        Disband();
    }
}

// Lists matching ships without detaching them. A fleet with fewer than two ships is still
// disbanded afterwards, so a caller must not count on it existing.
void CFleet::CollectMembersWithAbility(uint32_t mask, std::vector<classStarShip*>& out) {
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && member->HasAbility(mask)) {
            out.push_back(member);
        }
    }
    if (vecMembers.size() >= 2) {
        RecalcStats();
    } else {
        Disband();
    }
}

void CFleet::RemoveDeadShips() {
    const std::vector<classStarShip*> members = vecMembers;
    for (classStarShip* member : members) {
        if (member == nullptr) {
            continue;
        }
        if (IsDeadMember(*member)) {
            DetachMember(member);
            member->Destroy(1);
            Erase(member);
            bMembersChanged = 1;
        }
    }
    nMemberCount = static_cast<uint32_t>(vecMembers.size());
    if (nMemberCount == 1) {
        // Set before Disband, and only on this path, which tells a sole survivor apart from a
        // fleet that lost everyone.
        bSingleSurvivor = 1;
        Disband();
    } else if (nMemberCount == 0) {
        Disband();
    } else {
        RecalcStats();
    }
}

// Uses the same test as RemoveDeadShips, so true means that call would remove at least one ship.
bool CFleet::HasDeadShips() const {
    return std::any_of(vecMembers.begin(), vecMembers.end(),
                       [](const classStarShip* member) { return member != nullptr && IsDeadMember(*member); });
}

// Going by the code, reserve is the number of troops to spend, and the result is what was landed
// beyond it. Three full transports of 10 with reserve 15 give a limit of 15: the first brings kept
// to 10 and stays, the second and third each reach 20 and are used up. Landed is 20, so 5 is
// returned.
int32_t CFleet::LandTroops(int32_t reserve) {
    const int32_t total = GetTotalTroops();
    const int32_t limit = reserve > 0 ? total - reserve : total;
    int32_t kept = 0;
    int32_t landed = 0;
    const std::vector<classStarShip*> members = vecMembers;
    for (classStarShip* member : members) {
        if (member == nullptr || !member->HasAbility(kShipAbilityTroops)) {
            continue;
        }
        kept += member->GetCargoCapacity();
        if (kept < limit) {
            member->nCargo = member->GetCargoCapacity();
            continue;
        }
        DetachMember(member);
        member->Destroy(0);
        Erase(member);
        landed += member->nCargo;
        kept -= member->nCargo;
    }
    // Landing costs one move, never going below 0. It is stored before Disband because
    // DetachMember works out each ship's moves from it, and stored again after RecalcStats so the
    // recalculation cannot replace it.
    const int32_t lowered = std::max(nMovesLeft - 1, 0);
    nMovesLeft = lowered;
    if (vecMembers.size() < 2) {
        Disband();
    } else {
        bMembersChanged = 1;
        RecalcStats();
        nMovesLeft = lowered;
    }
    return landed - reserve;
}

void CFleet::Disband() {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        const classCivilization* owner = OwnerCivilization();
        // The order is the owner's logistics bonus, the fleet's logistics, the member count, then
        // one ID per member, with -1 for an empty entry. It has to be built before the list is
        // emptied.
        std::vector<int32_t> numbers{owner != nullptr ? owner->GetAbilityBonus(kAbilityLogistics) : 0, GetLogistics(),
                                     static_cast<int32_t>(nMemberCount)};
        for (const classStarShip* member : vecMembers) {
            numbers.push_back(member != nullptr ? member->GetId() : -1);
        }
        RecordShipStoryList(kStoryFleetDisbanded, *this, {GetOwner(), ZoneOwnerAt(GetTileX(), GetTileY())}, numbers,
                            {});
    }
    // The list is emptied as the members leave: a disbanded fleet keeps no pointer to a ship that
    // may be freed later.
    const std::vector<classStarShip*> members = std::move(vecMembers);
    // A moved-from vector is not guaranteed to be empty, so it is cleared explicitly.
    vecMembers.clear();
    apDisplayShips.fill(nullptr);
    for (classStarShip* member : members) {
        // A listed ship whose ID names another fleet is just dropped from the list; detaching it
        // would wipe that ID and move the ship here.
        if (member == nullptr || member->GetFleetID() != nFleetID) {
            continue;
        }
        DetachMember(member);
        // Space trucks stop their construction and take over the fleet's auto-improve setting.
        if (member->IsSpaceTruck()) {
            member->CancelConstruction();
            member->SetAutoImprove(bAutoImprove != 0);
        }
    }
    nMemberCount = 0;
    // The base version is called by name to end the fleet object alone; the former members live on
    // as single ships.
    classStarShip::Destroy(0);
}

// The list must be copied out before Disband empties it. Ships are added after whatever out
// already holds.
void CFleet::DisbandInto(std::vector<classStarShip*>& out) {
    out.insert(out.end(), vecMembers.begin(), vecMembers.end());
    Disband();
}

// Unlike Disband, this takes the members down with the fleet. Each is detached before it is
// destroyed, and the loop runs over a copy of the list.
void CFleet::Destroy(int32_t notify) {
    if (nMemberCount != 0) {
        const std::vector<classStarShip*> members = vecMembers;
        for (classStarShip* member : members) {
            if (member != nullptr) {
                DetachMember(member);
                member->Destroy(notify);
            }
        }
        vecMembers.clear();
        apDisplayShips.fill(nullptr);
        nMemberCount = 0;
    }
    classStarShip::Destroy(notify);
}

uint32_t CFleet::GetShips(std::vector<classStarShip*>& out) const {
    out = vecMembers;
    return nMemberCount;
}

// Appends to out without clearing it; the returned count covers only the ships added by this call.
uint32_t CFleet::GetArmedMembers(std::vector<classStarShip*>& out) const {
    uint32_t count = 0;
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && !member->IsDestroyed() && member->GetAttack(-1) != 0) {
            out.push_back(member);
            ++count;
        }
    }
    return count;
}

uint32_t CFleet::GetUnarmedMembers(std::vector<classStarShip*>& out) const {
    uint32_t count = 0;
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && !member->IsDestroyed() && member->GetAttack(-1) <= 0) {
            out.push_back(member);
            ++count;
        }
    }
    return count;
}

// Clears out first, so the returned size is exactly the number of upgrading members.
uint32_t CFleet::GetUpgradingMembers(std::vector<classStarShip*>& out) const {
    out.clear();
    for (classStarShip* member : vecMembers) {
        if (member != nullptr && member->nUpgradeTurns > 0) {
            out.push_back(member);
        }
    }
    return static_cast<uint32_t>(out.size());
}

// Counts cargo only on ships with the troop ability. LandTroops derives its limit from this sum.
int32_t CFleet::GetTotalTroops() const {
    int32_t total = 0;
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr && member->HasAbility(kShipAbilityTroops)) {
            total += member->nCargo;
        }
    }
    return total;
}

int32_t CFleet::GetTotalColonists() const {
    int32_t total = 0;
    for (const classStarShip* member : vecMembers) {
        if (member != nullptr && member->HasAbility(kShipAbilityColony)) {
            total += member->nCargo;
        }
    }
    return total;
}

// Walks the live list, so a functor must not add or remove members. Null entries are passed on
// too, and the functor has to handle them.
void CFleet::ForEachMember(const IShipFunctor& functor) const {
    for (classStarShip* member : vecMembers) {
        functor.Apply(member);
    }
}
