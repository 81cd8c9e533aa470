// Lookups of the anomalies, resources, asteroid fields and mining bases, the random picks that
// draw from the galaxy's tables, and two small lookups over designs and race names.
#include "Galaxy/Galaxy.h"

#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "Rules/AnomalyType.h"
#include "Rules/RaceDefinition.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {
// The race id of a major race configuration that names no race.
constexpr int32_t kDefaultMajorRaceId = 12;
} // namespace

void classGalaxy::UpdateAllDesignCosts() {
    for (QVLinkedList* node = shipTypes; node != nullptr; node = node->GetNext()) {
        static_cast<classShipTypes*>(node)->UpdateCost();
    }
}

int32_t classGalaxy::GetDefaultRaceId(const char* raceName, int32_t raceCategory) {
    if (raceName != nullptr) {
        const auto& table = RaceNameTable();
        if (auto found = table.find(raceName); found != table.end()) {
            return found->second;
        }
    }
    if (raceCategory == 4) {
        return kDefaultMajorRaceId;
    }
    return nextCustomRaceId++;
}

classAnomaly* classGalaxy::GetAnomaly(int32_t index) const {
    return index >= 0 && index < kMaxAnomalies ? anomalies[static_cast<size_t>(index)] : nullptr;
}

classResource* classGalaxy::GetResource(int32_t index) const {
    return index >= 0 && index < resourceCount && index < kMaxResources ? resources[static_cast<size_t>(index)]
                                                                        : nullptr;
}

CAsteroidFieldMiningBase* classGalaxy::FindMiningBaseOfAsteroidField(int32_t fieldId) const {
    if (static_cast<uint32_t>(fieldId) >= static_cast<uint32_t>(asteroidFieldCount)) {
        return nullptr;
    }
    for (CAsteroidFieldMiningBase* base : miningBases) {
        if (base != nullptr && base->GetAsteroidFieldId() == fieldId && !base->IsDestroyed()) {
            return base;
        }
    }
    return nullptr;
}

CAsteroidField* classGalaxy::FindAsteroidFieldByName(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t count = std::min(asteroidFieldCount, kMaxAsteroidFields);
    for (int32_t i = 0; i < count; ++i) {
        CAsteroidField* field = asteroidFields[static_cast<size_t>(i)];
        if (field != nullptr && strcasecmp(field->GetName().c_str(), name) == 0) {
            return field;
        }
    }
    return nullptr;
}

int32_t classGalaxy::GetAnomalyVariantCount(int32_t model) const {
    for (int32_t candidate : {model, 0}) {
        if (auto found = anomalyVariantCounts.find(candidate);
            found != anomalyVariantCounts.end() && found->second > 0) {
            return found->second;
        }
    }
    return 1;
}

int32_t classGalaxy::PickPlanetPictureIndex() const {
    // Without pictures there is nothing to draw from (and no modulo by zero).
    return planetPictureCount > 0 ? RuntimeRand() % planetPictureCount : 0;
}

classPlanet* classGalaxy::PickRandomFreePlanet(int32_t low, int32_t high) const {
    std::vector<classPlanet*> free;
    const int32_t count = std::min(planetCount, kMaxPlanets - 1);
    for (int32_t id = 0; id < count; ++id) {
        classPlanet* planet = planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == -1 && planet->GetQuality() >= low &&
            planet->GetQuality() <= high) {
            free.push_back(planet);
        }
    }
    if (free.empty()) {
        return nullptr;
    }
    return free[static_cast<size_t>(RuntimeRand()) % free.size()];
}

AnomalyType* classGalaxy::DrawAnomalyTypeByRarity() const {
    const int32_t count = std::min(anomalyTypeCount, kMaxAnomalyTypes);
    // The draws repeat until a type is taken; with no type in the table none ever would be.
    if (count <= 0 || std::none_of(anomalyTypes.begin(), anomalyTypes.begin() + count,
                                   [](const AnomalyType* type) { return type != nullptr; })) {
        return nullptr;
    }
    for (;;) {
        AnomalyType* type = anomalyTypes[static_cast<size_t>(RuntimeRand() % count)];
        if (type == nullptr) {
            continue;
        }
        // A rarity of 1 is always taken; rarities of 0 or below (a missing value) count as 1
        // rather than dividing by them.
        const int32_t rarity = type->commonness;
        if (rarity <= 1 || RuntimeRand() % rarity == 1) {
            return type;
        }
    }
}
