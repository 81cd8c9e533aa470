// The sector map's picks among ships: the next object at a place, the target tile a ship scans,
// encounters between ships, and ships near another.
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SectorScanTests.h"
#include "Civs/Civilization.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"
#include "Ships/StarShip.h"
#include <algorithm>

namespace {

// The relation of the ship's owner toward another slot (0 without a civilization).
int32_t RelationOf(const classStarShip* ship, int32_t other) {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* civ = galaxy ? galaxy->GetCivilization(ship->GetOwner()) : nullptr;
    return civ ? civ->GetRelation(other) : 0;
}

// Ascending by truncated power rating, then by hit points.
bool CompareEncounterCandidates(const classStarShip* a, const classStarShip* b) {
    // Ratings 7.9 and 7.2 both become 7, so hit points decide between them.
    const int32_t powerA = static_cast<int32_t>(a->GetPowerRating());
    const int32_t powerB = static_cast<int32_t>(b->GetPowerRating());
    if (powerA != powerB) {
        return powerA < powerB;
    }
    return a->nHitPoints < b->nHitPoints;
}

} // namespace

// Steps through the objects on a tile over repeated calls. Each call returns the first object
// without a pick mark and marks it; once none is left, the marks are cleared and a new round
// begins with the candidate remembered on the way.
XRObject* CSectorMapper::PickNextObjectAt(const Vec3& position) {
    const int32_t key = GetSectorKeyAt(position);
    // A position on another tile starts a new round, so marks left in that sector from before must
    // not hide anything.
    if (TileOfPosition(position) != TileOfPosition(m_pickPosition)) {
        ClearPickMarks(key);
    }
    m_pickPosition = position;

    XRObject* candidate = nullptr;
    classStarShip* freighter = nullptr;
    for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
        auto* ship = static_cast<classStarShip*>(it->second);
        if (!IsLivingAndActive(ship) || !IsAtPosition(ship, position)) {
            continue;
        }
        // The first marked ship is kept as the candidate for the next round, and further marked
        // ones are skipped. With A and B both marked and nothing else there, A is returned again,
        // and the call after that gives B.
        if (candidate != nullptr && ship->GetPickMark() != 0) {
            continue;
        }
        candidate = ship;
        if (ship->IsOnTradeRoute()) {
            // A freighter on its route comes last: it is the fallback when nothing else is left.
            if (freighter == nullptr) {
                freighter = ship;
            }
            // This drops an earlier candidate too. With A marked and an unmarked freighter F
            // behind it, the loop ends without a candidate, so F gets its turn at the bottom if
            // nothing else stands there.
            candidate = nullptr;
            continue;
        }
        if (ship->GetPickMark() == 0) {
            ship->SetPickMark(1);
            return ship;
        }
    }

    // Returns the object only if it was unmarked, and marks it; null tells the caller to try the
    // next kind. A marked object can still become the candidate if there is none yet.
    auto offer = [&](XRObject* object, bool mayBeCandidate) -> XRObject* {
        if (object == nullptr) {
            return nullptr;
        }
        if (mayBeCandidate && (candidate == nullptr || object->GetPickMark() == 0)) {
            candidate = object;
        }
        if (object->GetPickMark() == 0) {
            object->SetPickMark(1);
            return object;
        }
        return nullptr;
    };
    auto firstOnTile = [&](Bucket bucket, bool (*test)(const XRObject*)) -> XRObject* {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            if (test(it->second) && IsAtPosition(it->second, position)) {
                return it->second;
            }
        }
        return nullptr;
    };
    const PathTile tile = TileOfPosition(position);
    struct Step {
        Bucket bucket;
        bool (*test)(const XRObject*);
    };
    // Stars and planets must pass IsLivingAndActive, while anomalies and resources need only
    // IsActiveObject. One object per bucket is offered, the first match.
    for (const Step& step : {Step{kBucketStars, IsLivingAndActive}, Step{kBucketPlanets, IsLivingAndActive},
                             Step{kBucketAnomalies, IsActiveObject}, Step{kBucketResources, IsActiveObject}}) {
        if (XRObject* picked = offer(firstOnTile(step.bucket, step.test), true)) {
            return picked;
        }
    }
    // Passing false means a crystal gets its turn but never opens the next round.
    if (XRObject* picked = offer(GetCrystalInTile(tile.column, tile.row), false)) {
        return picked;
    }
    for (Bucket bucket : {kBucketMiningBases, kBucketAsteroidFields}) {
        if (XRObject* picked = offer(firstOnTile(bucket, IsActiveObject), true)) {
            return picked;
        }
    }

    // Nothing unmarked was left to return. Clearing first and then marking the returned object
    // makes the next call go on to the second one. An empty tile gives null.
    ClearPickMarks(key);
    XRObject* again = candidate ? candidate : freighter;
    if (again != nullptr) {
        again->SetPickMark(1);
    }
    return again;
}

// Fills the ship's target fields from what stands on the tile. Apart from the crystal, a field is
// written only when something suitable is found, so earlier targets survive a scan of an empty
// tile.
void CSectorMapper::ScanTargetTile(classStarShip* ship, const Vec3& position) {
    if (ship == nullptr) {
        return;
    }
    const int32_t key = GetSectorKeyAt(position);
    auto firstOnTile = [&](Bucket bucket, auto test) -> XRObject* {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            if (test(it->second) && IsAtPosition(it->second, position)) {
                return it->second;
            }
        }
        return nullptr;
    };
    const int32_t owner = ship->GetOwner();
    if (XRObject* point = firstOnTile(kBucketRallyPoints,
                                      [owner](const XRObject* o) { return o->IsActive() && o->GetOwner() == owner; })) {
        ship->pTargetRallyPoint = point;
    }

    classStarShip* firstShip = nullptr;
    classStarShip* chosen = nullptr;
    const bool armed = ship->GetAttack(-1) > 0;
    // The scan ends at the first ship worth choosing: the owner's starbase for a ship that can
    // construct one, or, for an armed ship, one it is at war with. Bucket order decides between
    // several.
    for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end && chosen == nullptr; ++it) {
        auto* other = static_cast<classStarShip*>(it->second);
        if (!IsLivingAndActive(other) || !IsAtPosition(other, position)) {
            continue;
        }
        if (firstShip == nullptr) {
            firstShip = other;
        }
        const bool ownStarbase = ship->CanConstructStarbase() && other->IsStarbase() && other->GetOwner() == owner;
        if (ownStarbase || (armed && AreAtWar(ship, other))) {
            chosen = other;
        }
    }
    if (chosen != nullptr) {
        // A chosen ship replaces the present target, while a ship that merely stands there only
        // fills an empty field.
        ship->pTargetShip = chosen;
    } else if (ship->pTargetShip == nullptr && firstShip != nullptr) {
        ship->pTargetShip = firstShip;
    }

    if (XRObject* planet = firstOnTile(kBucketPlanets, IsLivingAndActive)) {
        ship->pTargetPlanet = static_cast<classPlanet*>(planet);
    }
    if ((ship->nAbilities & kShipAbilitySurvey) != 0) {
        if (XRObject* anomaly = firstOnTile(kBucketAnomalies, IsActiveObject)) {
            ship->pTargetAnomaly = anomaly;
        }
    }
    if (ship->CanConstructStarbase()) {
        // Owner -1 limits the target to resources that nobody holds.
        if (XRObject* resource =
                firstOnTile(kBucketResources, [](const XRObject* o) { return o->IsActive() && o->GetOwner() == -1; })) {
            ship->pTargetResource = resource;
        }
    }
    if (auto* base = static_cast<CAsteroidFieldMiningBase*>(firstOnTile(kBucketMiningBases, IsActiveObject))) {
        // The old mark is cleared before the new one is set. In the other order, scanning the same
        // base twice would leave it unmarked.
        if (auto* previous = static_cast<CAsteroidFieldMiningBase*>(ship->pTargetMiningBase)) {
            previous->SetWorkMark(owner, 0);
        }
        base->SetWorkMark(owner, 1);
        ship->pTargetMiningBase = base;
    }
    if (auto* field = static_cast<CAsteroidField*>(firstOnTile(kBucketAsteroidFields, IsActiveObject))) {
        // Same order as for the mining base, for the same reason.
        if (auto* previous = static_cast<CAsteroidField*>(ship->pTargetAsteroidField)) {
            previous->SetWorkMark(owner, 0);
        }
        field->SetWorkMark(owner, 1);
        ship->pTargetAsteroidField = field;
    }
    const PathTile tile = TileOfPosition(position);
    // Assigned without a test, so a tile without a crystal clears the earlier target.
    ship->pTargetCrystal = GetCrystalInTile(tile.column, tile.row);
}

// Decides whom a ship meets at a position. With kMovePathCost it meets each ship in turn;
// otherwise it sorts the ships into friends and others and meets at most one.
void CSectorMapper::ResolveShipEncounter(classStarShip* ship, const Vec3& position) {
    if (ship == nullptr || ship->nHitPoints < 1) {
        return;
    }
    const bool armed = ship->GetAttack(-1) > 0;
    // Starts at 1 for an armed ship and grows with each friend found. While it is 0, foreign ships
    // on a trade route are left out.
    int32_t counter = armed ? 1 : 0;
    std::vector<classStarShip*> friends;
    std::vector<classStarShip*> others;
    const int32_t key = GetSectorKeyAt(position);
    for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
        auto* other = static_cast<classStarShip*>(it->second);
        if (other == ship || !IsLivingAndActive(other) || !IsAtPosition(other, position)) {
            continue;
        }
        if (ship->nMoveMode == kMovePathCost) {
            ship->OnMeetShip(other);
            // Meeting a ship can set this stop flag, and then the remaining ships are not met.
            if ((ship->nStopFlags & 1) != 0) {
                return;
            }
            continue;
        }
        // Bucket order matters for an unarmed ship: a foreign freighter listed before the first
        // friend is ignored, one listed after it is kept.
        if (other->GetOwner() == ship->GetOwner()) {
            ++counter;
            friends.push_back(other);
        } else if (!(other->IsOnTradeRoute() && counter == 0)) {
            others.push_back(other);
        }
    }
    if (ship->nMoveMode == kMovePathCost) {
        return;
    }
    classStarShip* target = nullptr;
    if (others.empty()) {
        // With no foreign ship there, a ship that can construct a starbase meets only a friendly
        // starbase, or no one; any other ship meets the first friend.
        if (ship->CanConstructStarbase()) {
            auto starbase =
                std::find_if(friends.begin(), friends.end(), [](const classStarShip* s) { return s->IsStarbase(); });
            target = starbase != friends.end() ? *starbase : nullptr;
        } else if (counter > 0 && !friends.empty()) {
            target = friends.front();
        }
    } else if (others.size() == 1) {
        target = others.front();
    } else {
        // Weakest first, so the fallback others.front() is the weakest ship, and the first soft or
        // neutral match tends to be a weak one.
        std::stable_sort(others.begin(), others.end(), CompareEncounterCandidates);
        classStarShip* armedTarget = nullptr;
        classStarShip* softTarget = nullptr;
        classStarShip* neutralTarget = nullptr;
        float best = 0.0f;
        for (classStarShip* other : others) {
            if (RelationOf(ship, other->GetOwner()) == 1) {
                const float power = other->GetPowerRating();
                // Picks the strongest armed ship of relation 1: ratings 5 and then 8 end with 8.
                // The test is strict, so an armed ship rated 0, or one no stronger than the best
                // so far, goes on to the soft target tests.
                if (other->GetAttack(-1) > 0 && power > best) {
                    armedTarget = other;
                    best = power;
                } else if (softTarget == nullptr) {
                    softTarget = other;
                } else if (!softTarget->CanInvade() ? other->CanInvade()
                                                    : (!softTarget->IsSporeShip() && other->IsSporeShip())) {
                    // A ship that can invade replaces a soft target that cannot, and a spore ship
                    // replaces an invader that is not one. Otherwise the earlier soft target
                    // stays.
                    softTarget = other;
                }
            } else if (neutralTarget == nullptr && !other->IsOnTradeRoute() && other->GetPowerRating() > 0.0f) {
                neutralTarget = other;
            }
        }
        // The last fallback is reached when no ship has relation 1 and the rest are on trade
        // routes or have no power, for example two freighters.
        target = armedTarget ? armedTarget : softTarget ? softTarget : neutralTarget ? neutralTarget : others.front();
    }
    if (target != nullptr) {
        ship->OnMeetShip(target);
    }
}

// Returns the first match, not the nearest. The ship's own sector is searched before the eight
// around it, and sectors farther out are not looked at whatever the sensor range.
classStarShip* CSectorMapper::FindNearShip(const classStarShip* ship, ShipPredicate predicate) const {
    if (ship == nullptr) {
        return nullptr;
    }
    // Whole-number division turns a tile into its sector: with 15 tiles across, tile 37 lies in
    // sector 2.
    const int32_t sx = ship->GetTileX() / static_cast<int32_t>(m_tilesPerSectorAcross);
    const int32_t sy = ship->GetTileY() / static_cast<int32_t>(m_tilesPerSectorDown);
    const int32_t range = ship->GetSensorRange();
    auto search = [&](int32_t key) -> classStarShip* {
        for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
            auto* other = static_cast<classStarShip*>(it->second);
            // The owner range is tested before the predicate, so the predicate only sees ships
            // owned by a slot from 0 to kMaxCivs - 1.
            if (other == ship || !other->IsActive() || other->UpdateHitPoints() <= 0 || other->GetOwner() < 0 ||
                other->GetOwner() >= kMaxCivs || (predicate != nullptr && !predicate(ship, other))) {
                continue;
            }
            if (ship->IsWithinTiles(range, other->GetTileX(), other->GetTileY())) {
                return other;
            }
        }
        return nullptr;
    };
    if (classStarShip* found = search(MakeSectorKey(sx, sy))) {
        return found;
    }
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            // The middle sector was already searched above.
            if (dx == 0 && dy == 0) {
                continue;
            }
            const int32_t key = MakeSectorKey(sx + dx, sy + dy);
            // A key of -1 stands for no sector, as can happen beside the map's edge.
            if (key == -1) {
                continue;
            }
            if (classStarShip* found = search(key)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Appends every match in the 3 by 3 block of sectors around the ship and returns the number added;
// out is not cleared. Unlike FindNearShip, it does not test the owner's range, so a predicate must
// cope with owners such as -1.
int32_t CSectorMapper::CollectShipsInRange(const classStarShip* ship, int32_t largestDistance, ShipPredicate predicate,
                                           std::vector<classStarShip*>& out) const {
    if (ship == nullptr) {
        return 0;
    }
    const int32_t sx = ship->GetTileX() / static_cast<int32_t>(m_tilesPerSectorAcross);
    const int32_t sy = ship->GetTileY() / static_cast<int32_t>(m_tilesPerSectorDown);
    int32_t added = 0;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t key = MakeSectorKey(sx + dx, sy + dy);
            if (key == -1) {
                continue;
            }
            for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
                auto* other = static_cast<classStarShip*>(it->second);
                // The unsigned comparison turns a negative distance into a huge one: -1 becomes
                // 4294967295, which exceeds a limit of 10 and is rejected. By the same rule, a
                // largestDistance of -1 sets no limit at all.
                if (other == ship || other->nHitPoints <= 0 || !other->IsActive() ||
                    static_cast<uint32_t>(ship->GetDistanceTo(other, kMetricChebyshev)) >
                        static_cast<uint32_t>(largestDistance) ||
                    (predicate != nullptr && !predicate(ship, other))) {
                    continue;
                }
                out.push_back(other);
                ++added;
            }
        }
    }
    return added;
}
