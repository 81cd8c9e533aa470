// Where a constructor founds its starbase or fits a module: an own starbase that can still take a
// module, the nearest free galactic resource in range, or a random free tile near the owner's
// territory whose kind is drawn from the owner's site weights.
#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

namespace {
constexpr int32_t kSiteTilesPerSector = 15;
// Attempts at a random site: counted only for tiles that are not blocked.
constexpr int32_t kSiteAttempts = 101;
// Blocked draws allowed over all the attempts (a map whose every tile is taken has no site).
constexpr int32_t kBlockedDrawLimit = kSiteAttempts * 50;

Vec3 SiteAt(int32_t column, int32_t row) {
    return Vec3{static_cast<float>(column), static_cast<float>(row), 0.0f};
}
} // namespace

Vec3 classStarShip::FindStarbaseSite() {
    const classGalaxy* galaxy = GetGalaxy();
    const classCivilization* owner = OwnerCivilization();
    if (RuntimeRand() % 8 > 0 && owner != nullptr && owner->starbaseUpgradeNeed != 0 && galaxy != nullptr) {
        for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == GetOwner() && !ship->IsDestroyed() && ship->GetStarbase() != nullptr &&
                ChooseStarbaseModule(ship) != nullptr) {
                nStarbaseKindOrdered = ship->nStarbaseKindOrdered;
                return SiteAt(ship->GetTileX(), ship->GetTileY());
            }
        }
    }
    return FindRandomStarbaseSite();
}

Vec3 classStarShip::FindRandomStarbaseSite() {
    const classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return SiteAt(0, 0);
    }
    const classResource* nearest = nullptr;
    float best = 0.0f;
    for (int32_t index = 0; index < galaxy->resourceCount; ++index) {
        const classResource* resource = galaxy->GetResource(index);
        if (resource == nullptr || resource->IsDestroyed() || resource->GetOwner() != -1 ||
            !IsTileInRange(resource->GetTileX(), resource->GetTileY(), true)) {
            continue;
        }
        const float distance = GetDistanceTo(resource);
        if (nearest == nullptr || distance < best) {
            nearest = resource;
            best = distance;
        }
    }
    if (nearest != nullptr) {
        // A resource holds a mining base (founding reads the resource on the tile).
        nStarbaseKindOrdered = kStarbaseMining;
        return SiteAt(nearest->GetTileX(), nearest->GetTileY());
    }

    const classCivilization* owner = OwnerCivilization();
    const std::array<uint32_t, 3> weights = owner ? owner->starbaseSiteWeights : std::array<uint32_t, 3>{};
    auto draw = [](uint32_t weight) { return static_cast<uint32_t>(RuntimeRand()) % (weight + 1u); };
    uint32_t r = draw(weights[0]);
    int32_t kind = kStarbaseEconomic;
    uint32_t closeness = 1;
    if (const uint32_t culture = draw(weights[1]); culture >= r) {
        kind = kStarbaseCulture;
        closeness = 2;
        r = culture;
    }
    if (draw(weights[2]) >= r) {
        // The third weight orders a base that needs no resource: a military one.
        kind = kStarbaseMilitary;
        closeness = 1;
    }
    nStarbaseKindOrdered = kind;

    const int32_t tilesAcross = galaxy->sectorsAcross * kSiteTilesPerSector;
    if (tilesAcross <= 0) {
        return SiteAt(0, 0);
    }
    int32_t blockedDraws = 0;
    for (int32_t attempt = 0; attempt < kSiteAttempts; ++attempt) {
        int32_t column = 0;
        int32_t row = 0;
        for (;;) {
            column = RuntimeRand() % tilesAcross;
            row = RuntimeRand() % tilesAcross;
            if (!IsTileBlocked(column, row)) {
                break;
            }
            if (++blockedDraws >= kBlockedDrawLimit) {
                return SiteAt(0, 0);
            }
        }
        if (DistanceFromTerritory(GetOwner(), column, row) >= closeness) {
            continue;
        }
        if (kind == kStarbaseCulture) {
            const int32_t sectorOwner = galaxy->sectorOwner[column / kSiteTilesPerSector][row / kSiteTilesPerSector];
            const bool foreign = sectorOwner != -1 && sectorOwner != GetOwner();
            if (!foreign && RuntimeRand() % 5 != 1) {
                continue;
            }
        }
        return SiteAt(column, row);
    }
    return SiteAt(0, 0);
}
