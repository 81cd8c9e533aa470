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

#include <memory>
#include <string>
#include <vector>

namespace {

// Built improvements on the surfaces of the computer players' colonies of the planets given, and
// how many of those colonies have a specialisation.
struct Improvements {
    int32_t built = 0;
    int32_t specialised = 0;
};

std::vector<int32_t> ComputerColonies(classGalaxy& galaxy) {
    std::vector<int32_t> ids;
    for (classColony* colony : galaxy.colonies) {
        if (colony != nullptr && colony->GetGeneratedSurface() != nullptr && colony->owner != g_currentPlayer) {
            ids.push_back(colony->planetId);
        }
    }
    return ids;
}

Improvements CountImprovements(classGalaxy& galaxy, const std::vector<int32_t>& planets) {
    Improvements count;
    for (int32_t id : planets) {
        classColony* colony = galaxy.colonies[static_cast<size_t>(id)];
        CPlanetSurface* surface = colony != nullptr ? colony->GetGeneratedSurface() : nullptr;
        if (surface == nullptr) {
            continue;
        }
        count.specialised += colony->planKind != 0 ? 1 : 0;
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

// The colonies the computer players start with are given a specialisation and more buildings.
TEST(ImprovementGame, ComputerColoniesGetImprovementsBuilt) {
    ComputerTestGameSetup setup;
    setup.seed = 20261214;
    setup.galaxySize = 1;
    setup.civilizations = 5;
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    const std::vector<int32_t> homes = ComputerColonies(galaxy);
    ASSERT_FALSE(homes.empty());
    const Improvements start = CountImprovements(galaxy, homes);
    EXPECT_EQ(start.specialised, 0);
    ASSERT_TRUE(game->PlayUntilTurn(40));
    const Improvements later = CountImprovements(galaxy, homes);
    EXPECT_EQ(later.specialised, static_cast<int32_t>(homes.size()));
    EXPECT_GT(later.built, start.built + static_cast<int32_t>(homes.size()))
        << "more than one new building per starting colony";
}
