// Small helpers the turn engine's files share.
#pragma once

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"

#include <string>

namespace turn {
constexpr int32_t kRelationNotMet = 0;
constexpr int32_t kRelationWar = 1;
constexpr int32_t kRelationAllied = 9;
constexpr int32_t kKeshVarinRaceId = 23;
// Espionage levels run 0-4; agents raise a level below the top one.
constexpr int32_t kTopEspionageLevel = 4;
constexpr int32_t kLogisticsAbilityIndex = 28;

// Both worker threads reported their pass done.
inline bool BothWorkersDone(const classGalaxy& galaxy) {
    return galaxy.aiDone.load() == 1 && galaxy.cultureDone.load() == 1;
}

// The civilization of a slot when it exists and is alive, else null (also for slots outside 0-35).
inline classCivilization* LivingCivAt(const classGalaxy& galaxy, int32_t slot) {
    if (slot < 0 || slot >= kMaxCivs) {
        return nullptr;
    }
    classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)];
    return IsLiving(civ) ? civ : nullptr;
}

inline std::string CivNameOf(const classCivilization* civ) {
    return civ != nullptr ? civ->displayName : std::string();
}
} // namespace turn
