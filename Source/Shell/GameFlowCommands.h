// The game-flow commands of the interface: the reset before a new or loaded game, and the opening
// journal entry of a new game.
#pragma once

class classCivilization;

// Clears the interface of the previous game before the galaxy is cleared for a new or loaded one:
// the game is no longer in progress, every process ends, ship movement is free again and every
// created screen recolours itself when next shown. The first call after start-up only clears the
// skip-once flag.
void UIResetForNewGame();

// Queues the journal's "a journey begins" entry for the human player as a quarterly-report popup:
// the phrase's first text is the title, its second the body with the leader, empire and homeworld
// filled in. Nothing in a campaign or without a human civilization or phrase.
void QueueJourneyBeginsMessage();
