// The small galaxy of the model tests, 3 sectors across and made the program's galaxy with the
// first player to move, and the living civilizations the tests place in it by slot.
#pragma once

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Makes the galaxy (fatal failure when the size is refused); call it with ASSERT_NO_FATAL_FAILURE.
inline void MakeSmallGalaxy(std::unique_ptr<classGalaxy>& galaxy) {
    galaxy = std::make_unique<classGalaxy>();
    SetGalaxy(galaxy.get());
    ASSERT_EQ(galaxy->SetGalaxySize(3, 1), 0);
    g_currentPlayer = 0;
}

// Kills and frees the galaxy and its sector map; what the test put on the map it takes off first.
inline void DestroySmallGalaxy(std::unique_ptr<classGalaxy>& galaxy) {
    if (galaxy != nullptr) {
        galaxy->KillGalaxy();
    }
    SetGalaxy(nullptr);
    galaxy.reset();
    DestroyGlobalSectorMapper();
}

// A living civilization filed in the galaxy's slot (the galaxy owns it): reset, named "Civ<slot>"
// unless a display name is given, with the generic dialogue and intelligence 50. The civilization
// is the one given (as a factory made it) or a plain new one.
inline classCivilization& PlaceCivilization(classGalaxy& galaxy, int32_t slot, const std::string& displayName = "",
                                            classCivilization* made = nullptr) {
    classCivilization* civ = made != nullptr ? made : new classCivilization(slot);
    civ->ResetState();
    civ->slotIndex = slot;
    civ->displayName = displayName.empty() ? "Civ" + std::to_string(slot) : displayName;
    civ->name = civ->displayName;
    civ->dialogueTag = "Generic";
    civ->intelligence = 50;
    galaxy.civs[static_cast<size_t>(slot)] = civ;
    return *civ;
}
