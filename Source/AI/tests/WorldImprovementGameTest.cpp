// A seeded game of computer players on a small galaxy: their colonies take a specialisation and
// get improvements built on their surfaces. What happened is read from the model.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

struct Improvements {
    int32_t built = 0;
    int32_t specialised = 0;
    int32_t colonies = 0;
};

// Built improvements on the computer players' colonies, and the colonies with a specialisation.
Improvements CountImprovements(classGalaxy& galaxy) {
    Improvements count;
    for (classColony* colony : galaxy.colonies) {
        CPlanetSurface* surface = colony != nullptr ? colony->GetGeneratedSurface() : nullptr;
        if (surface == nullptr || colony->owner == g_currentPlayer) {
            continue;
        }
        ++count.colonies;
        count.specialised += colony->specialisation != 0 ? 1 : 0;
        for (int32_t x = 0; x < kSurfaceColumns; ++x) {
            for (int32_t y = 0; y < kSurfaceRows; ++y) {
                IPlanetImprovement* improvement = surface->GetImprovement(x, y);
                count.built += improvement != nullptr && improvement->GetState() == kImprovementBuilt ? 1 : 0;
            }
        }
    }
    return count;
}

} // namespace

TEST(ImprovementGame, ComputerColoniesGetImprovementsBuilt) {
    ComputerTestGameSetup setup;
    setup.seed = 20261214;
    setup.galaxySize = 1;
    setup.civilizations = 5;
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    const Improvements start = CountImprovements(galaxy);
    ASSERT_GT(start.colonies, 0);
    EXPECT_EQ(start.specialised, 0);
    ASSERT_TRUE(game->PlayUntilTurn(40));
    const Improvements later = CountImprovements(galaxy);
    EXPECT_GT(later.specialised, 0);
    EXPECT_GT(later.built, start.built);
}
