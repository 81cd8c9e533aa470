// The texts that name who holds a star's colonies.
#include "Galaxy/Star.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/RuntimeRandom.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Foundation/ImageFields.h"
#include "Galaxy/SectorMapper.h"
#include <algorithm>
#include <cmath>

void classStar::GetColonyOwnersText(std::string& text) const {
    const classGalaxy* galaxy = GetGalaxy();
    for (int32_t slot = 0; slot < kStarOrbitSlots && galaxy; ++slot) {
        const int32_t id = m_colonisedIds[slot];
        const classPlanet* planet = id >= 0 && id < kMaxPlanets ? galaxy->planets[id] : nullptr;
        const classCivilization* owner = planet ? galaxy->GetCivilization(planet->GetOwner()) : nullptr;
        if (owner == nullptr) {
            continue;
        }
        text = text.empty() ? owner->name : text + ", " + owner->name;
    }
}
