// A seeded game without a human player on a small galaxy, played for 100 turns with the workers on
// their threads and with their passes inline: the same game both ways.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

namespace {
constexpr int32_t kTurns = 100;

std::string PlayHundredTurns(bool synchronous, int32_t* turnReached, bool generatedMajors = false) {
    ComputerTestGameSetup setup;
    // Seed 20261227: the smallest galaxy it makes has 9 planets a colony can live on, so each of the
    // five civilizations gets a home and some are left to settle (many seeds of this size make
    // fewer than five, and a civilization without a home ends the game before it starts).
    setup.seed = 20261227;
    setup.civilizations = 5;
    setup.synchronous = synchronous;
    setup.generatedMajors = generatedMajors;
    ComputerTestGame game(setup);
    for (int32_t slot = 0; slot < setup.civilizations; ++slot) {
        const classCivilization* civ = game.Galaxy().civs[static_cast<size_t>(slot)];
        EXPECT_TRUE(civ != nullptr && civ->capitalPlanet != nullptr) << "civilization " << slot << " has a home";
    }
    EXPECT_TRUE(game.PlayUntilTurn(kTurns));
    *turnReached = game.Galaxy().turn;
    EXPECT_EQ(game.Galaxy().turnPhase, 0);
    return game.Fingerprint();
}
} // namespace

TEST(ComputerTestGame, AHundredTurnsPlayTheSameGameThreadedAndInline) {
    int32_t inlineTurn = 0;
    int32_t threadedTurn = 0;
    const std::string inlineGame = PlayHundredTurns(true, &inlineTurn);
    const std::string threadedGame = PlayHundredTurns(false, &threadedTurn);
    EXPECT_EQ(inlineTurn, kTurns);
    EXPECT_EQ(threadedTurn, kTurns);
    EXPECT_EQ(inlineGame, threadedGame);
}

TEST(ComputerTestGame, AGeneratedGalaxyWithItsCivilizationsPlaysTheSameGameThreadedAndInline) {
    int32_t inlineTurn = 0;
    int32_t threadedTurn = 0;
    const std::string inlineGame = PlayHundredTurns(true, &inlineTurn, true);
    const std::string threadedGame = PlayHundredTurns(false, &threadedTurn, true);
    EXPECT_EQ(inlineTurn, kTurns);
    EXPECT_EQ(threadedTurn, kTurns);
    EXPECT_EQ(inlineGame, threadedGame);
}

TEST(ComputerTestGame, ShipsPlanTheirPathsAsInTheProgram) {
    ComputerTestGameSetup setup;
    setup.seed = 77;
    setup.civilizations = 5;
    setup.generatedMajors = true;
    ComputerTestGame game(setup);
    classStarShip* ship = game.Galaxy().GetFirstShip();
    ASSERT_NE(ship, nullptr);
    // A free tile a few steps away: the ship plans a path of steps to it (the steps come from the
    // program-wide pool the galaxy module makes).
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    bool planned = false;
    for (int32_t d = 3; d <= 6 && !planned; ++d) {
        const int32_t column = ship->GetTileX() + (ship->GetTileX() >= d ? -d : d);
        const int32_t row = ship->GetTileY();
        if (mapper->IsTileOccupied(column, row) ||
            !ship->SetDestination(Vec3{column * 100.0f + 50.0f, row * 100.0f + 50.0f, 0.0f}, false)) {
            continue;
        }
        planned = ship->PlotPathToDestination() == 0;
    }
    ASSERT_TRUE(planned);
    EXPECT_NE(ship->GetPathHead(), nullptr);
    EXPECT_GE(ship->CountPathSteps(), 3);
}

TEST(ComputerTestGame, EveryCultureShareIsItsTerritorysPartOfTheMap) {
    ComputerTestGameSetup setup;
    setup.seed = 78;
    setup.civilizations = 7;
    setup.generatedMajors = true;
    ComputerTestGame game(setup);
    ASSERT_TRUE(game.PlayUntilTurn(3));
    const CZocMap& zoc = GetGlobalSectorMapper()->GetZocMap();
    const int64_t tiles = static_cast<int64_t>(zoc.GetTilesAcross()) * zoc.GetTilesDown();
    ASSERT_GT(tiles, 0);
    int32_t withTerritory = 0;
    for (classCivilization* civ : game.Galaxy().civs) {
        if (civ == nullptr || civ->dead) {
            continue;
        }
        int64_t own = 0;
        for (int32_t row = 0; row < zoc.GetTilesDown(); ++row) {
            for (int32_t column = 0; column < zoc.GetTilesAcross(); ++column) {
                own += zoc.GetOwner(column, row) == civ->slotIndex ? 1 : 0;
            }
        }
        withTerritory += own > 0 ? 1 : 0;
        civ->CalcTerritoryShare(CountZocTiles());
        EXPECT_EQ(civ->territoryShare, own * 100 / tiles) << civ->slotIndex;
    }
    EXPECT_GT(withTerritory, 0);
}
