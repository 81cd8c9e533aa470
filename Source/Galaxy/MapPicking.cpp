// Tile scans of the sector map for the map view and the ships: the object under the cursor, the
// next object of a tile clicked again, what a ship would act on at its destination, what blocks a
// tile, which ship a moving ship meets, and the ships near a ship.
#include "Galaxy/SectorMapper.h"
#include "Galaxy/SectorScanTests.h"

#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Galaxy/Star.h"

#include <algorithm>

namespace {
// Answers what stands at a map position, once for the cursor and once for what blocks a tile. Both
// searches turn the position into a sector key, walk that sector's buckets or ask a lookup by
// position, and return the first object that passes. The order in which the kinds are tried is
// therefore their priority when several objects share a tile.
bool PickableLiving(const XRObject* object) {
    return !object->IsDestroyed();
}

} // namespace

// Ships come after the celestial objects and before rally points, so a ship on a planet's tile is
// not found here: the planet is returned first.
XRObject* CSectorMapper::GetObjectAt(const Vec3& position) {
    const int32_t key = GetSectorKeyAt(position);
    // The test is a plain function pointer, so a lambda that captures variables cannot be passed.
    // Within a bucket the first match wins.
    auto first = [&](Bucket bucket, bool (*test)(const XRObject*)) -> XRObject* {
        for (auto [it, end] = GetBucketRange(bucket, key); it != end; ++it) {
            if (test(it->second) && IsAtPosition(it->second, position)) {
                return it->second;
            }
        }
        return nullptr;
    };
    if (XRObject* star = first(kBucketStars, IsLivingAndActive)) {
        return star;
    }
    if (XRObject* planet = first(kBucketPlanets, IsLivingAndActive)) {
        return planet;
    }
    for (Bucket bucket : {kBucketAnomalies, kBucketResources}) {
        if (XRObject* object = first(bucket, IsActiveObject)) {
            return object;
        }
    }
    if (XRObject* crystal = GetCrystalAt(position)) {
        return crystal;
    }
    for (Bucket bucket : {kBucketMiningBases, kBucketAsteroidFields}) {
        if (XRObject* object = first(bucket, IsActiveObject)) {
            return object;
        }
    }
    if (XRObject* ship = first(kBucketShips, IsLivingAndActive)) {
        return ship;
    }
    return GetRallyPointAt(position, -1);
}

// The owner's own ships, mining bases and asteroid fields do not block; the other kinds block
// whoever owns them. Setting activeOnly to 0 admits inactive ships and stars only, as the tests
// for the other kinds do not look at it.
XRObject* CSectorMapper::FindBlockerAt(const Vec3& position, int32_t owner, int32_t activeOnly) {
    const int32_t key = GetSectorKeyAt(position);
    for (auto [it, end] = GetBucketRange(kBucketShips, key); it != end; ++it) {
        XRObject* ship = it->second;
        // One of the owner's ships is passed over without ending the loop, so a foreign ship on
        // the same tile is still found.
        if (PickableLiving(ship) && IsAtPosition(ship, position) && (activeOnly == 0 || ship->IsActive()) &&
            ship->GetOwner() != owner) {
            return ship;
        }
    }
    classPlanet* planet = GetPlanetAt(position);
    if (planet != nullptr && IsLivingAndActive(planet) && IsAtPosition(planet, position)) {
        return planet;
    }
    for (auto [it, end] = GetBucketRange(kBucketStars, key); it != end; ++it) {
        XRObject* star = it->second;
        if (PickableLiving(star) && IsAtPosition(star, position) && (activeOnly == 0 || star->IsActive())) {
            return star;
        }
    }
    for (auto [it, end] = GetBucketRange(kBucketAnomalies, key); it != end; ++it) {
        if (it->second->IsActive() && IsAtPosition(it->second, position)) {
            return it->second;
        }
    }
    auto* resource = static_cast<classResource*>(GetResourceAt(position));
    // A resource blocks only while no starbase claims it, which the id -1 stands for.
    if (resource != nullptr && resource->IsActive() && IsAtPosition(resource, position) &&
        resource->GetClaimingStarbaseId() == -1) {
        return resource;
    }
    if (XRObject* crystal = GetCrystalAt(position)) {
        return crystal;
    }
    XRObject* base = GetMiningBaseAt(position);
    if (base != nullptr && base->IsActive() && base->GetOwner() != owner) {
        return base;
    }
    XRObject* field = GetAsteroidFieldAt(position);
    if (field != nullptr && field->IsActive() && IsAtPosition(field, position) && field->GetOwner() != owner) {
        return field;
    }
    return nullptr;
}

