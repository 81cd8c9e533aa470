// The territory laid over the sector map: the zone-of-control rebuild from the planets and
// starbases of the living major civilizations, and the distance layers built from its sources.
#include "Galaxy/SectorMapper.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"
#include "Ships/Starbase.h"

#include <cmath>

namespace {
// The map view's notice that the zone-of-control map was rebuilt.
constexpr int32_t kEventZocRebuilt = 1054;
// The ability that raises a starbase's influence, in percent.
constexpr float kPlanetMinZocRadius = 2.0f;

// The owner's civilization when it is a living major civilization.
classCivilization* LivingMajorOwner(const XRObject* object) {
    const classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy ? galaxy->GetCivilization(object->GetOwner()) : nullptr;
    return civ != nullptr && !civ->IsDead() && civ->civType == kCivTypeMajor ? civ : nullptr;
}
} // namespace

void CSectorMapper::AddPlanetZocSources(BucketMap::const_iterator first, BucketMap::const_iterator end,
                                        float minRadius) {
    for (auto it = first; it != end; ++it) {
        const auto* planet = static_cast<const classPlanet*>(it->second);
        if (planet == nullptr || !planet->IsActive() || LivingMajorOwner(planet) == nullptr) {
            continue;
        }
        const float strength = planet->CalcInfluence();
        if (strength <= 0.0f) {
            continue;
        }
        const float spread = std::pow(strength, 0.75f);
        const float radius = spread < minRadius ? minRadius : spread;
        m_zocMap.AddSource(planet->GetTileX(), planet->GetTileY(), planet->GetOwner(), strength, radius);
    }
}

void CSectorMapper::UpdateZoc(classGalaxy*) {
    DebugMessage("Updating ZOC.");
    m_zocMap.Clear();
    const BucketMap& planets = m_buckets[kBucketPlanets];
    AddPlanetZocSources(planets.begin(), planets.end(), kPlanetMinZocRadius);

    for (const auto& entry : m_buckets[kBucketStarbases]) {
        const auto* ship = static_cast<const classStarShip*>(entry.second);
        if (ship == nullptr || !ship->IsActive() || !ship->IsStarbase() || ship->IsDestroyed() ||
            ship->GetStarbase() == nullptr) {
            continue;
        }
        classCivilization* civ = LivingMajorOwner(ship);
        if (civ == nullptr) {
            continue;
        }
        const classStarbase* starbase = ship->GetStarbase();
        const float strength = starbase->GetInfluenceRadius() *
                               (1.0f + static_cast<float>(civ->GetAbilityBonus(kAbilityInfluence)) / 100.0f);
        const float radius = starbase->GetRange();
        if (strength > 0.0f && radius > 0.0f) {
            m_zocMap.AddSource(ship->GetTileX(), ship->GetTileY(), ship->GetOwner(), strength, radius);
        }
    }

    m_zocMap.ComputeBorders();
    m_zocMap.BuildAllOutlines();
    m_zocDirty = 0;
    MapViewHooks().SendMapViewEvent(kEventZocRebuilt, 0, reinterpret_cast<intptr_t>(&m_zocMap));
}

void CSectorMapper::RebuildDistance(int32_t civIndex) {
    if (civIndex == -1) {
        m_distanceGrid.RebuildDirtyLayers(&m_zocMap, m_distanceLayerFlags.data());
        m_distanceLayerFlags.fill(0);
        m_distanceDirty = 0;
        return;
    }
    if (civIndex < 0 || civIndex >= kDistanceLayers || m_distanceLayerFlags[static_cast<size_t>(civIndex)] == 0) {
        return;
    }
    m_distanceGrid.RebuildLayer(&m_zocMap, civIndex);
    m_distanceLayerFlags[static_cast<size_t>(civIndex)] = 0;
    m_distanceDirty = 0;
    for (int32_t layer = 0; layer < kDistanceLayers; ++layer) {
        if (m_distanceLayerFlags[static_cast<size_t>(layer)] != 0) {
            m_distanceDirty = 1;
        }
    }
}

void CSectorMapper::SetDistanceRadius(int32_t radius, int32_t layer) {
    m_distanceGrid.SetRadius(radius, layer);
}
