// The texts that name who holds a star's colonies and the mining bases of its asteroid fields.
#include "Galaxy/Star.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Planet.h"
#include "Foundation/ImageFields.h"
#include "Galaxy/SectorMapper.h"
#include <algorithm>
#include <cmath>

void classStar::GetColonyOwnersText(std::string& text) const {
    const classGalaxy* galaxy = GetGalaxy();
    // The galaxy is part of the loop condition, so without one the text stays as the caller passed
    // it.
    for (int32_t slot = 0; slot < kStarOrbitSlots && galaxy; ++slot) {
        const int32_t id = m_colonisedIds[slot];
        // The ID is checked against the array bounds before it is used as an index; a negative
        // entry simply yields no planet.
        const classPlanet* planet = id >= 0 && id < kMaxPlanets ? galaxy->planets[id] : nullptr;
        const classCivilization* owner = planet ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
        if (owner == nullptr) {
            continue;
        }
        // Names are added behind what the text already holds, so a caller that wants a fresh list
        // passes an empty string. Owners are not merged: one with two colonies here is named
        // twice, as in "A, A, B".
        text = text.empty() ? owner->displayName : text + ", " + owner->displayName;
    }
}

void classStar::GetMiningBaseOwnersText(std::string& text) const {
    const classGalaxy* galaxy = GetGalaxy();
    for (size_t index = 0; galaxy != nullptr && index < galaxy->asteroidFields.size(); ++index) {
        const CAsteroidField* field = galaxy->asteroidFields[index];
        if (field == nullptr || field->GetStarId() != GetId() || field->GetMiningBaseId() == -1) {
            continue;
        }
        // The mining base ID above only tells whether the field has a base. The base itself is
        // looked up under the field's own ID.
        const int32_t slot = field->GetId();
        const CAsteroidFieldMiningBase* base =
            slot >= 0 && slot < kMaxAsteroidFields ? galaxy->miningBases[static_cast<size_t>(slot)] : nullptr;
        const classCivilization* owner = base ? galaxy->GetCivilization(base->GetOwner()) : nullptr;
        if (owner == nullptr) {
            continue;
        }
        text = text.empty() ? owner->displayName : text + ", " + owner->displayName;
    }
}
