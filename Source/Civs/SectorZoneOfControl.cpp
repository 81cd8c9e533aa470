// The sector map's zones of control: which civilization holds each tile by its planets and bases.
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
// The smallest radius of a planet's zone, in tiles.
constexpr float kPlanetMinZocRadius = 2.0f;

// The owner's civilization when it is a living major civilization.
classCivilization* LivingMajorOwner(const XRObject* object) {
    // An object whose owner slot gives no civilization, or a call without a galaxy, answers null,
    // and both source loops skip an object on null. Dead and minor civilizations therefore add
    // nothing to the map.
    classGalaxy* galaxy = GetGalaxy();
    classCivilization* civ = galaxy ? galaxy->GetCivilization(object->GetOwner()) : nullptr;
    return civ != nullptr && !civ->IsDead() && civ->civType == kCivTypeMajor ? civ : nullptr;
}

} // namespace

// Rebuilds the zones from nothing. The map is cleared first so that sources of lost planets and
// bases do not linger, and the borders come last because they are computed from the sources added
// here.
void CSectorMapper::UpdateZoc(classGalaxy*) {
    DebugMessage("Updating ZOC.");
    m_zocMap.Clear();
    const BucketMap& planets = m_buckets[kBucketPlanets];
    AddPlanetZocSources(planets.begin(), planets.end(), kPlanetMinZocRadius);

    for (const auto& entry : m_buckets[kBucketStarbases]) {
        const auto* ship = static_cast<const classStarShip*>(entry.second);
        // The last test matters for the code below, which dereferences GetStarbase() without
        // asking again.
        if (ship == nullptr || !ship->IsActive() || !ship->IsStarbase() || ship->IsDestroyed() ||
            ship->GetStarbase() == nullptr) {
            continue;
        }
        classCivilization* civ = LivingMajorOwner(ship);
        if (civ == nullptr) {
            continue;
        }
        const classStarbase* starbase = ship->GetStarbase();
        // The influence ability works as a percentage on top: an influence radius of 8 with a
        // bonus of 25 gives a strength of 10. The reach comes separately from the base's range,
        // and a base with either figure at zero or below is left out.
        const float strength = starbase->GetInfluenceRadius() *
                               (1.0f + static_cast<float>(civ->GetAbilityBonus(kAbilityInfluence)) / 100.0f);
        const float radius = starbase->GetRange();
        if (strength > 0.0f && radius > 0.0f) {
            m_zocMap.AddSource(ship->GetTileX(), ship->GetTileY(), ship->GetOwner(), strength, radius);
        }
    }

    m_zocDirty = 0;
    UpdateZocBorders();
}

void CSectorMapper::UpdateZocBorders() {
    // Borders first, then the outlines, then the notice. The event carries the address of the
    // member map itself, so a receiver must not use it beyond the mapper's life.
    m_zocMap.ComputeBorders();
    m_zocMap.BuildAllOutlines();
    MapViewHooks().SendMapViewEvent(kEventZocRebuilt, 0, reinterpret_cast<intptr_t>(&m_zocMap));
}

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
        // The radius grows more slowly than the strength: 16 gives 8 tiles. A strength of 1 would
        // give 1 tile and is raised to the minimum, which with 2.0 takes effect below a strength
        // of about 2.52.
        const float spread = std::pow(strength, 0.75f);
        const float radius = spread < minRadius ? minRadius : spread;
        m_zocMap.AddSource(planet->GetTileX(), planet->GetTileY(), planet->GetOwner(), strength, radius);
    }
}
