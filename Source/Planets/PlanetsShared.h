// Small helpers the planet, surface and colony files share: the galaxy's improvement database and
// civilizations, whether a slot is the human player's, the story log, and a few fixed values.
#pragma once

#include "Core/FileVersions.h"
#include "Galaxy/Galaxy.h"
#include "Turn/StoryGenerator.h"

#include <cstdint>

// What a tile without an improvement is called where a name is asked for.
inline constexpr const char* kNoImprovementName = "No Improvement";

// The galaxy's improvement database, null without a galaxy.
inline CPlanetImpDatabase* ImprovementDatabase() {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->improvementDb : nullptr;
}

// The civilization in the slot, null without a galaxy or outside the slots.
inline classCivilization* CivilizationInSlot(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetCivilization(slot) : nullptr;
}

inline bool IsHumanPlayer(int32_t owner) {
    return owner >= 0 && owner == g_currentPlayer;
}

// Hands the event to the galaxy's story log, which owns it; without a log it is freed.
inline void LogStoryEvent(CStoryEvent* event) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        galaxy->storyGenerator->AddEvent(event);
    } else {
        delete event;
    }
}
