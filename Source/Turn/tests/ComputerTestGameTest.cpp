// A seeded game without a human player on a small galaxy, played for 100 turns with the workers on
// their threads and with their passes inline: the same game both ways.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

namespace {
constexpr int32_t kTurns = 100;

std::string PlayHundredTurns(bool synchronous, int32_t* turnReached, bool generatedMajors = false) {
    ComputerTestGameSetup setup;
    setup.seed = 20261214;
    setup.civilizations = 5;
    setup.synchronous = synchronous;
    setup.generatedMajors = generatedMajors;
    ComputerTestGame game(setup);
    for (int32_t slot = 0; slot < setup.civilizations && generatedMajors; ++slot) {
        const classCivilization* civ = game.Galaxy().civs[static_cast<size_t>(slot)];
        EXPECT_TRUE(civ != nullptr && civ->capitalPlanet != nullptr) << "the generation placed major " << slot;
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
