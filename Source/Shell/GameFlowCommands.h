// The game-flow commands of the interface: the reset before a new or loaded game, the beginning of
// play of a created or loaded galaxy, the new game started at once from the map, and the opening
// journal entry of a new game.
#pragma once

class classCivilization;

// Clears the interface of the previous game before the galaxy is cleared for a new or loaded one:
// play is paused and no longer in progress, every process ends, ship movement is free again and every
// created screen recolours itself when next shown. The first call after start-up only clears the
// skip-once flag.
void UIResetForNewGame();

// Queues the journal's "a journey begins" entry for the human player as a quarterly-report popup:
// the phrase's first text is the title, its second the body with the leader, empire and homeworld
// filled in. Nothing in a campaign or without a human civilization or phrase.
void QueueJourneyBeginsMessage();

// The first part of the beginning of play: the front end told that a game begins (it lets go of its
// setup screens' previews), the log of what kind of game begins, the designs and templates handed to
// the human player (owner key, components, cost), the screens' tints.
void UIBeginGameHelper();

// Begins play of the galaxy just created or loaded (the create-new-game process through the
// game-flow hooks, the saved-game manager, the new-game key): the texts and conversations, the map
// on the human player's capital (else first ship), the journal entry, the opening movie or the game
// screen (with AITEST the computer-only game runs at once), the owners of race-unique technologies.
// A game that goes on after a load (or after a refused load gave the game in play back) begins
// without the journal's first entry: its story began long before.
void UIBeginGame(bool goesOnAfterLoad = false);

// The new-game key outside a campaign: a new galaxy from the current setup record, built at once,
// then begun. In a campaign the campaign screen is queued instead.
void StartNewGameAtOnce();
