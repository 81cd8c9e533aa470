// A seeded game without a human player, saved as a player turn begins and loaded into a fresh
// galaxy: the same game, random streams included, as the one that was never saved.
#include "SaveGameTestSupport.h"

#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <sstream>

namespace {
constexpr int32_t kSaveTurn = 50;

ComputerTestGameSetup SeededSetup() {
    ComputerTestGameSetup setup;
    setup.seed = 20261214;
    setup.civilizations = 5;
    return setup;
}

// The game's model state: civilizations, planets, colonies and the streams (the fixture's digest),
// with every ship's owner, place and moves.
std::string ModelState(ComputerTestGame& game) {
    std::ostringstream out;
    out << game.Fingerprint() << "\n";
    for (const classStarShip* ship = game.Galaxy().GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        out << ship->GetId() << ":" << ship->GetOwner() << "@" << ship->GetTileX() << "," << ship->GetTileY() << " ";
    }
    return out.str();
}
} // namespace

TEST(SavedGamePlaysOn, AGameLoadedAtTurnFiftyStandsWhereTheSavedOneStood) {
    std::vector<uint8_t> image;
    std::string atSave;
    int32_t gameId = 0;
    {
        ComputerTestGame game(SeededSetup());
        // The game's id comes from the seed without a draw, so the seeded game keeps its draws.
        gameId = game.Galaxy().gameId;
        EXPECT_EQ(gameId, static_cast<int32_t>(SeededSetup().seed));
        ASSERT_TRUE(game.PlayUntilTurn(kSaveTurn));
        ASSERT_EQ(game.Galaxy().turn, kSaveTurn);
        image = SaveImageOf(game.Galaxy());
        atSave = ModelState(game);
    }
    ComputerTestGame game(SeededSetup());
    ResetGameProcessManager();
    classGalaxy& galaxy = game.Galaxy();
    galaxy.gameId = 0;
    ASSERT_EQ(galaxy.LoadGameImage(image.data(), static_cast<uint32_t>(image.size()), false), 1);
    EXPECT_EQ(galaxy.invalidDataFlag, 0);
    EXPECT_EQ(galaxy.gameId, gameId);
    // Civilizations (treasury, research, culture share), planets, colonies, ships and the three
    // random streams, which the load reseeds as the turn's start seeded them.
    EXPECT_EQ(ModelState(game), atSave);
}
