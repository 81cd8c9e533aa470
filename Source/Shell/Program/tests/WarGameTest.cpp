// The scripted player's second game: war to the end. With one opponent, the player meets the enemy
// by play, fights it and plays on until the game ends with its summary; then a new game starts from
// the title.
#include "WarGame.h"

#include <gtest/gtest.h>

namespace {

// The war's opening: the game started at war, battles to be watched, the money on research and
// espionage; End Turns until an agent trained is placed on an enemy planet in sight.
TEST_F(WarGameTest, AnEnemyAtWarIsSpiedOnByPlay) {
    ASSERT_NO_FATAL_FAILURE(OpenTheWar());
    for (int32_t turns = 0; turns < kMostTurnsToSpy && spiesPlaced == 0; ++turns) {
        // The enemy's home lies far off in the dark: the scout goes to find a planet of theirs.
        ASSERT_NO_FATAL_FAILURE(ExploreTowardTheEnemy());
        ASSERT_NO_FATAL_FAILURE(PlayAWarTurn());
    }
    EXPECT_GT(spiesPlaced, 0) << "no agent was placed on an enemy planet";
    ReportTurns();
}

// The war to its first invasion: after the opening above, a fleet of warships built one by one,
// gathered on one tile and formed by hand on the "Objects Here" panel clears the nearest enemy
// planet's orbit of its defender; a troop ship of the player's design is built, launched with
// troops aboard and sent at the planet; the fleet clears the orbit again when the enemy has
// garrisoned it, and the troop ship invades, led on the tactics dialog and the invasion screen.
TEST_F(WarGameTest, AnEnemyMetByPlayIsTalkedToFoughtAndAPlanetInvaded) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTroopShip());
    ASSERT_NO_FATAL_FAILURE(ConquerTheEnemy(1));
    EXPECT_GT(councilVotes, 0) << "the council never asked the player's vote";
    EXPECT_GT(spiesPlaced, 0) << "no agent was placed on an enemy planet";
    EXPECT_EQ(invasionsLed, 1) << "no invasion was led";
    ReportTurns();
}

// The whole war, on the shipped two-player map "Duel" (the two homeworlds twelve tiles apart, so
// that it ends within the test's time): the opening above, then the war paid for (the colonies'
// spending on the military, the capital building the fleets and the troop ships), the enemy's
// planets invaded one after another while the player holds its capital; the game ends in a
// conquest or in the player's defeat, shown on the end summary, and a new game starts from the
// title.
TEST_F(WarGameTest, AnEnemyMetByPlayIsFoughtUntilTheGameEndsAndANewGameFollows) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTroopShip("Duel"));
    ASSERT_NO_FATAL_FAILURE(ArmForTheWar());
    capitalGuard = kCapitalGuardWarships;
    ASSERT_NO_FATAL_FAILURE(ConquerTheEnemy());
    EXPECT_GT(spiesPlaced, 0) << "no agent was placed on an enemy planet";
    EXPECT_GT(councilVotes, 0) << "the council never asked the player's vote";
    EXPECT_GT(invasionsLed, 0) << "no invasion was led";
    ReportTurns();
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(true));
    // A new game from the title after the war.
    ASSERT_TRUE(player.ClickControl("NewGame_Btn"));
    ASSERT_NO_FATAL_FAILURE(SetUpTheSmallestGalaxy(true));
    ASSERT_TRUE(player.ClickControl(kPremadeRaceButton));
    ASSERT_TRUE(player.ClickControl("Next"));
    std::string empireName;
    ASSERT_NO_FATAL_FAILURE(PlayFromDesignerToTheMap(&empireName));
    EXPECT_TRUE(IsGameInProgress());
    EXPECT_EQ(GetGalaxy()->endMode, 0) << "the new game begins with the last one's end";
    player.Shot("new-game-after-the-war");
    ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
    ReportTurns();
}

} // namespace
