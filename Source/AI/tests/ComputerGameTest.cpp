// A seeded game of computer players on a small galaxy: their colonies order ships, the ships get
// missions, colony ships settle planets. What happened is read from the model.
#include "AI/AICivilizationGeneral.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The game's texts (the designer names each design after its role) and home planets of quality 10
// at least as the galaxy's own generation gives them (a colony on a planet of quality 0 is given up
// by its owner's census). The computer players design their own ships on their first planning pass.
void PrepareCivilizations(classGalaxy& galaxy) {
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    for (classColony* colony : galaxy.colonies) {
        if (colony != nullptr && colony->planet != nullptr && colony->planet->GetQuality() < 10) {
            colony->planet->SetQuality(10);
        }
    }
}

// A seeded game of computer players made ready to play.
std::unique_ptr<ComputerTestGame> StartGame(uint32_t seed, int32_t galaxySize, int32_t civilizations) {
    ComputerTestGameSetup setup;
    setup.seed = seed;
    setup.galaxySize = galaxySize;
    setup.civilizations = civilizations;
    auto game = std::make_unique<ComputerTestGame>(setup);
    PrepareCivilizations(game->Galaxy());
    return game;
}

struct Tally {
    int32_t colonies = 0;
    int32_t ships = 0;
};

Tally Count(classGalaxy& galaxy) {
    Tally t;
    for (classColony* colony : galaxy.colonies) {
        t.colonies += colony != nullptr ? 1 : 0;
    }
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        t.ships += ship->IsDestroyed() == 0 && !ship->IsFleet() ? 1 : 0;
    }
    return t;
}

} // namespace

// With the designs the computer players made themselves, the colonies order and finish ships, and
// every scout a colony launched explores. Territory does not reach past the home systems yet.
TEST(ComputerGame, ComputerPlayersBuildShipsAndGiveThemMissions) {
    auto game = StartGame(20261214, 1, 5);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    ASSERT_TRUE(game->PlayUntilTurn(40));
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
    EXPECT_GE(later.colonies, start.colonies);
    int32_t launched = 0;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->nOrderMode != 0 && ship->IsDestroyed() == 0 && !ship->IsFleet()) {
            ++launched;
            if (ship->nOrderMode == 17) {
                EXPECT_EQ(ship->nAIAssignment, 14) << ship->GetName(); // a scout explores
            }
        }
    }
    EXPECT_GT(launched, 0);
}

// A whole game on a medium galaxy runs its 300 turns and its colonies build. Wars, invasions and
// planets changing owner wait for the territory reach and the battles.
TEST(ComputerGame, AMediumGalaxyPlaysThreeHundredTurns) {
    auto game = StartGame(7, 3, 8);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    ASSERT_TRUE(game->PlayUntilTurn(300));
    EXPECT_EQ(galaxy.turn, 300);
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
}
