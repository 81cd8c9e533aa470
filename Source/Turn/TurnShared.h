// Small helpers the turn engine's files share.
#pragma once

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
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
// The general computer player every event-made civilization gets.
constexpr int32_t kGeneralPersonality = 11;
// The pirates' race (and the slot it takes).
constexpr int32_t kPirateRaceId = 26;
// Design role and computer-player assignment of the warships events place.
constexpr int32_t kEventWarshipRole = 2;
constexpr int32_t kEventWarshipAssignment = 3;

// One draw of the main stream.
inline int32_t EventDraw() {
    return RuntimeRand();
}

inline std::string EventScreenText(const char* key) {
    return GameString("EventScreen", key);
}

// An "EventScreen" text formatted with its arguments through the checked formatter.
template <class... Args> std::string EventText(const char* key, const Args&... args) {
    std::string text;
    FormatString(text, GameString("EventScreen", key), args...);
    return text;
}

// Both worker threads reported their pass done.
inline bool BothWorkersDone(const classGalaxy& galaxy) {
    return galaxy.aiDone.load() == 1 && galaxy.cultureDone.load() == 1;
}

using ::LivingCivAt;

inline std::string CivNameOf(const classCivilization* civ) {
    return civ != nullptr ? civ->displayName : std::string();
}
} // namespace turn
