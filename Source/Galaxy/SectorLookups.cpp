// What stands on a tile: single objects, the n-th object of a kind, composite lookups, the ship's
// tile entry reactions and collections. Each lookup walks the entries of one sector key in filing
// order and tests each object's own tile distance (0: the same tile).
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SectorScanTests.h"

#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"

namespace {
// Answers which objects stand on a tile, either the first that fits, the n-th, or all of them in a
// list. Position lookups turn the position into a tile and call their tile twin, which hands
// FirstInTile a bucket and a filter. The counting lookups go through FindNth, which can also leave
// search marks on the objects it passes. A sector spans many tiles, so the bucket range only
// narrows the search and the distance test decides.
bool OnTile(const XRObject* object, int32_t column, int32_t row) {
    return object->GetDistanceToTile(column, row, kMetricChebyshev) == 0;
}

} // namespace

// Answers the earliest filed object that passes, or null. The filter runs before the distance
// test, so rejected objects cost no distance calculation. A tile outside the map has key -1 and
// searches the objects filed there.
template <class Test>
XRObject* CSectorMapper::FirstInTile(Bucket bucket, int32_t column, int32_t row, Test test) const {
    for (auto [it, end] = GetBucketRange(bucket, GetSectorKeyOfTile(column, row)); it != end; ++it) {
        if (test(it->second) && OnTile(it->second, column, row)) {
            return it->second;
        }
    }
    return nullptr;
}

XRObject* CSectorMapper::GetRallyPointInTile(int32_t column, int32_t row, int32_t owner) const {
    // Here -1 stands for the current player, unlike in CollectObjectsAt, where it takes every
    // owner.
    const int32_t wanted = owner == -1 ? g_currentPlayer : owner;
    return FirstInTile(kBucketRallyPoints, column, row,
                       [wanted](const XRObject* o) { return !o->IsDestroyed() && o->GetOwner() == wanted; });
}

// Asks only that the field is not destroyed; an inactive one is found as well, unlike the crystal,
// resource and planet lookups below.
XRObject* CSectorMapper::GetAsteroidFieldInTile(int32_t column, int32_t row) const {
    return FirstInTile(kBucketAsteroidFields, column, row, [](const XRObject* o) { return !o->IsDestroyed(); });
}

XRObject* CSectorMapper::GetMiningBaseInTile(int32_t column, int32_t row) const {
    return FirstInTile(kBucketMiningBases, column, row, [](const XRObject* o) { return !o->IsDestroyed(); });
}

XRObject* CSectorMapper::GetCrystalInTile(int32_t column, int32_t row) const {
    // Key -1 is a real key in the buckets, under which objects outside the map are filed. Leaving
    // here keeps them from being searched for a tile that does not exist.
    if (GetSectorKeyOfTile(column, row) == -1) {
        return nullptr;
    }
    return FirstInTile(kBucketCrystals, column, row, [](const XRObject* o) { return o->IsActive(); });
}

XRObject* CSectorMapper::GetResourceInTile(int32_t column, int32_t row) const {
    // Same guard as for crystals: resources that moved off the map may be filed under -1.
    if (GetSectorKeyOfTile(column, row) == -1) {
        return nullptr;
    }
    return FirstInTile(kBucketResources, column, row, [](const XRObject* o) { return o->IsActive(); });
}

classPlanet* CSectorMapper::GetPlanetInTile(int32_t column, int32_t row) const {
    if (GetSectorKeyOfTile(column, row) == -1) {
        return nullptr;
    }
    // The cast relies on this bucket holding planets only, as UpdatePlanetSector files them;
    // another type filed here would make it invalid.
    return static_cast<classPlanet*>(
        FirstInTile(kBucketPlanets, column, row, [](const XRObject* o) { return o->IsActive(); }));
}

// The owner is passed on unchanged, so -1 again means the current player.
XRObject* CSectorMapper::GetRallyPointAt(const Vec3& position, int32_t owner) const {
    const PathTile tile = TileOfPosition(position);
    return GetRallyPointInTile(tile.column, tile.row, owner);
}

XRObject* CSectorMapper::GetAsteroidFieldAt(const Vec3& position) const {
    const PathTile tile = TileOfPosition(position);
    return GetAsteroidFieldInTile(tile.column, tile.row);
}

XRObject* CSectorMapper::GetMiningBaseAt(const Vec3& position) const {
    const PathTile tile = TileOfPosition(position);
    return GetMiningBaseInTile(tile.column, tile.row);
}

XRObject* CSectorMapper::GetCrystalAt(const Vec3& position) const {
    const PathTile tile = TileOfPosition(position);
    return GetCrystalInTile(tile.column, tile.row);
}

XRObject* CSectorMapper::GetResourceAt(const Vec3& position) const {
    const PathTile tile = TileOfPosition(position);
    return GetResourceInTile(tile.column, tile.row);
}

// A negative coordinate becomes a very large tile number in TileOfPosition, which the tile lookup
// then turns away as outside the map.
classPlanet* CSectorMapper::GetPlanetAt(const Vec3& position) const {
    const PathTile tile = TileOfPosition(position);
    return GetPlanetInTile(tile.column, tile.row);
}

// Here n is both input and output. Asking for star 3 on a tile with one star answers null and sets
// n to 1; a found star leaves n as it was. The count starts at 1, so n = 0 matches nothing and
// simply counts the tile, marking as it goes when mark is set.
classStar* CSectorMapper::FindStarAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return static_cast<classStar*>(FindNth(kBucketStars, position, n, mark, AcceptsAnyObject));
}

// The cast has the same condition as in GetPlanetInTile: only planets may be filed in this bucket.
classPlanet* CSectorMapper::FindPlanetAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return static_cast<classPlanet*>(FindNth(kBucketPlanets, position, n, mark, AcceptsAnyObject));
}

XRObject* CSectorMapper::FindAnomalyAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return FindNth(kBucketAnomalies, position, n, mark, AcceptsAnyObject);
}

XRObject* CSectorMapper::FindResourceAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return FindNth(kBucketResources, position, n, mark, AcceptsAnyObject);
}

XRObject* CSectorMapper::FindRallyPointAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return FindNth(kBucketRallyPoints, position, n, mark, AcceptsAnyObject);
}

XRObject* CSectorMapper::FindAsteroidFieldAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return FindNth(kBucketAsteroidFields, position, n, mark, AcceptsAnyObject);
}

XRObject* CSectorMapper::FindMiningBaseAt(const Vec3& position, int32_t& n, int32_t mark) const {
    return FindNth(kBucketMiningBases, position, n, mark, AcceptsAnyObject);
}

XRObject* CSectorMapper::FindObjectInTile(int32_t column, int32_t row, int32_t& n, int32_t mark) const {
    return FindObjectAt(Vec3{static_cast<float>(column * 100), static_cast<float>(row * 100), 0.0f}, n, mark);
}

// In this order: ships, planets, stars, anomalies, resources, the tile's crystal, mining bases
// and asteroid fields; owner -1 takes every owner.
void CSectorMapper::CollectObjectsAt(const Vec3& position, std::vector<XRObject*>& out, int32_t owner,
                                     int32_t activeOnly) const {
    // One key serves all the buckets. A position outside the map gives -1 and so reaches the
    // objects filed there.
    const int32_t key = GetSectorKeyAt(position);
    // Applied to ships, planets, mining bases and asteroid fields; stars, anomalies, resources and
    // the crystal are taken whatever the owner.
    auto ownerMatches = [owner](const XRObject* o) { return owner == -1 || o->GetOwner() == owner; };
    // Appends to out without clearing it, so a caller that reuses the vector gets the new objects
    // after the old ones.
    auto collect = [&](Bucket bucket, auto accept) {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            if (accept(it->second) && IsAtPosition(it->second, position)) {
                out.push_back(it->second);
            }
        }
    };
    // activeOnly matters for ships and stars only. With 0, inactive ones are taken too, while the
    // other kinds must be active in either case.
    collect(kBucketShips,
            [&](const XRObject* o) { return !o->IsDestroyed() && (!activeOnly || o->IsActive()) && ownerMatches(o); });
    collect(kBucketPlanets, [&](const XRObject* o) { return o->IsActive() && !o->IsDestroyed() && ownerMatches(o); });
    collect(kBucketStars, [&](const XRObject* o) { return !o->IsDestroyed() && (!activeOnly || o->IsActive()); });
    collect(kBucketAnomalies, [](const XRObject* o) { return o->IsActive(); });
    collect(kBucketResources, [](const XRObject* o) { return o->IsActive(); });
    // Goes through the single lookup, so at most one crystal is added even if several active ones
    // share the tile.
    if (XRObject* crystal = GetCrystalAt(position)) {
        out.push_back(crystal);
    }
    collect(kBucketMiningBases, [&](const XRObject* o) { return o->IsActive() && ownerMatches(o); });
    collect(kBucketAsteroidFields, [&](const XRObject* o) { return o->IsActive() && ownerMatches(o); });
}

void CSectorMapper::CollectAllObjectsAt(const Vec3& position, std::vector<XRObject*>& out, int32_t activeOnly) const {
    CollectObjectsAt(position, out, -1, activeOnly);
}

int32_t CSectorMapper::CollectFleetsInTile(int32_t column, int32_t row, std::vector<classStarShip*>& out,
                                           int32_t owner) const {
    // The tile's corner leads back to the same tile: with 100-unit tiles, column 12 becomes x =
    // 1200, and 1200 / 100 is 12.
    return CollectFleetsAt(Vec3{static_cast<float>(TileToWorldX(column)), static_cast<float>(TileToWorldY(row)), 0.0f},
                           out, owner);
}
