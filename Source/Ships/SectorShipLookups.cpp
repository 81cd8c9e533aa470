// The sector map's lookups of ships at a place, and a ship entering what lies there.
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SectorScanTests.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"

// Answers what lies at a position by taking the bucket of the position's sector and narrowing it
// to objects at that place. The Find methods pass a running count n through FindNth, and
// FindObjectAt and PickObjectAt chain them in a fixed order of kinds, ships first. The Enter
// methods share EnterFirst, which hands the first active object found to the matching handler on
// the ship. Crystals have no bucket here and go through GetCrystalAt instead.
classStarShip* CSectorMapper::FindShipAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return static_cast<classStarShip*>(FindNth(kBucketShips, position, n, mark, AcceptsAnyObject));
}

classStarShip* CSectorMapper::FindStarbaseAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return static_cast<classStarShip*>(FindNth(kBucketStarbases, position, n, mark, AcceptsAnyObject));
}

// A null ship gives owner -1, so the lookup then accepts objects of every owner except -1.
classStarShip* CSectorMapper::FindForeignShipAt(const classStarShip* ship, const Vec3& position, int32_t& n,
                                                int32_t mark) const {
    const int32_t owner = ship ? ship->GetOwner() : -1;
    return static_cast<classStarShip*>(
        FindNth(kBucketShips, position, n, mark, [owner](const XRObject* o) { return o->GetOwner() != owner; }));
}

XRObject* CSectorMapper::FindObjectAt(const Vec3& position, int32_t& n, int32_t mark) const {
    // Each count is taken whether or not its lookup ran, so a lookup skipped after a find adds 1.
    XRObject* object = FindShipAt(position, n, mark);
    const int32_t ships = n;
    // The caller's n applies to ships only; each later kind starts again from 1.
    n = 1;
    if (object == nullptr) {
        object = FindStarAt(position, n, mark);
    }
    const int32_t stars = n;
    n = 1;
    if (object == nullptr) {
        object = FindPlanetAt(position, n, mark);
    }
    const int32_t planets = n;
    n = 1;
    if (object == nullptr) {
        object = FindAnomalyAt(position, n, mark);
    }
    const int32_t anomalies = n;
    n = 1;
    if (object == nullptr) {
        object = FindResourceAt(position, n, mark);
    }
    if (object == nullptr) {
        object = GetCrystalAt(position);
        // GetCrystalAt takes no mark, so the search mark is set here by hand.
        if (object && mark) {
            object->SetSearchMark(1);
        }
    }
    using Finder = XRObject* (CSectorMapper::*)(const Vec3&, int32_t&, int32_t) const;
    // These three kinds are tried in turn until one gives an object. Their counts, like that of
    // resources, do not enter the sum below.
    for (Finder finder : {Finder(&CSectorMapper::FindRallyPointAt), Finder(&CSectorMapper::FindAsteroidFieldAt),
                          Finder(&CSectorMapper::FindMiningBaseAt)}) {
        if (object != nullptr) {
            break;
        }
        n = 1;
        object = (this->*finder)(position, n, mark);
    }
    // If a ship is found and its lookup leaves n at 1, the result is 1 + 1 + 1 + 1 = 4.
    n = ships + stars + planets + anomalies;
    return object;
}

// Unlike FindObjectAt, this passes over destroyed ships, sets no search marks and reports no
// count.
XRObject* CSectorMapper::PickObjectAt(const Vec3& position) const {
    int32_t n = 1;
    if (XRObject* ship =
            FindNth(kBucketShips, position, n, 0, [](const XRObject* o) { return o->IsDestroyed() == 0; })) {
        return ship;
    }
    const auto first = [&](auto finder) -> XRObject* {
        // Each finder takes its count by reference, so every call gets a fresh one and no lookup
        // affects the next.
        int32_t one = 1;
        return (this->*finder)(position, one, 0);
    };
    XRObject* object = first(&CSectorMapper::FindStarAt);
    // Only the chosen side of each conditional runs, so no finder is called once an object is
    // held.
    object = object != nullptr ? object : first(&CSectorMapper::FindPlanetAt);
    object = object != nullptr ? object : first(&CSectorMapper::FindAnomalyAt);
    object = object != nullptr ? object : first(&CSectorMapper::FindResourceAt);
    object = object != nullptr ? object : GetCrystalAt(position);
    object = object != nullptr ? object : first(&CSectorMapper::FindRallyPointAt);
    object = object != nullptr ? object : first(&CSectorMapper::FindAsteroidFieldAt);
    return object != nullptr ? object : first(&CSectorMapper::FindMiningBaseAt);
}

// Tells whether there is at least one match, not how many. The loop still runs to the end so that
// every match gets its search mark. The ship itself drops out through the owner test.
bool CSectorMapper::CountForeignShipsAt(const classStarShip* ship, int32_t mark) const {
    if (ship == nullptr) {
        return false;
    }
    const Vec3& position = ship->GetPosition();
    int32_t found = 0;
    for (auto [it, end] = GetBucketRange(kBucketShips, GetSectorKeyAt(position)); it != end; ++it) {
        XRObject* other = it->second;
        if (other->IsDestroyed() || !other->IsActive() || other->GetOwner() == ship->GetOwner() ||
            !IsAtPosition(other, position)) {
            continue;
        }
        ++found;
        if (mark) {
            other->SetSearchMark(1);
        }
    }
    return found > 0;
}

void CSectorMapper::EnterFirst(Bucket bucket, classStarShip* ship, const Vec3& position,
                               void (*react)(classStarShip*, XRObject*)) const {
    // A ship without hit points enters nothing, so a ship brought to zero by one reaction skips
    // the Enter calls that follow.
    if (ship == nullptr || ship->nHitPoints < 1) {
        return;
    }
    for (auto [it, end] = GetBucketRange(bucket, GetSectorKeyAt(position)); it != end; ++it) {
        if (it->second->IsActive() && IsAtPosition(it->second, position)) {
            react(ship, it->second);
            // Leaving right after the reaction means the iterators are not used again, which
            // matters if the reaction changes the bucket.
            return;
        }
    }
}

// The cast is unchecked, so it relies on kBucketStars holding nothing but classStar objects;
// EnterPlanetAt relies on its bucket in the same way.
void CSectorMapper::EnterStarAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketStars, ship, position,
               [](classStarShip* s, XRObject* o) { s->OnEnterStar(static_cast<classStar*>(o)); });
}

void CSectorMapper::EnterPlanetAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketPlanets, ship, position,
               [](classStarShip* s, XRObject* o) { s->OnEnterPlanet(static_cast<classPlanet*>(o)); });
}

void CSectorMapper::EnterAnomalyAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketAnomalies, ship, position, [](classStarShip* s, XRObject* o) { s->OnEnterAnomaly(o); });
}

void CSectorMapper::EnterResourceAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketResources, ship, position, [](classStarShip* s, XRObject* o) { s->OnEnterResource(o); });
}

void CSectorMapper::EnterRallyPointAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketRallyPoints, ship, position, [](classStarShip* s, XRObject* o) { s->OnReachRallyPoint(o); });
}

void CSectorMapper::EnterAsteroidFieldAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketAsteroidFields, ship, position,
               [](classStarShip* s, XRObject* o) { s->OnEnterAsteroidField(o); });
}

void CSectorMapper::EnterMiningBaseAt(classStarShip* ship, const Vec3& position) const {
    EnterFirst(kBucketMiningBases, ship, position, [](classStarShip* s, XRObject* o) { s->OnEnterMiningBase(o); });
}

void CSectorMapper::EnterCrystalAt(classStarShip* ship, const Vec3& position) const {
    // Repeats the check of EnterFirst, which this path does not use.
    if (ship == nullptr || ship->nHitPoints < 1) {
        return;
    }
    if (XRObject* crystal = GetCrystalAt(position)) {
        ship->OnEnterAscensionCrystal(crystal);
    }
}

// Appends to out without clearing it and returns only the number added: with 2 ships already in
// out and 3 matches, out holds 5 and the result is 3. Owner -1 accepts every owner.
int32_t CSectorMapper::CollectFleetsAt(const Vec3& position, std::vector<classStarShip*>& out, int32_t owner) const {
    int32_t added = 0;
    for (auto [it, end] = GetBucketRange(kBucketShips, GetSectorKeyAt(position)); it != end; ++it) {
        auto* ship = static_cast<classStarShip*>(it->second);
        // The bucket spans a whole sector, so the position test is what limits the result to this
        // place.
        if (ship->IsDestroyed() || !IsAtPosition(ship, position) || (ship->nAbilities & kShipAbilityFleet) == 0 ||
            (owner != -1 && ship->GetOwner() != owner)) {
            continue;
        }
        out.push_back(ship);
        ++added;
    }
    return added;
}
