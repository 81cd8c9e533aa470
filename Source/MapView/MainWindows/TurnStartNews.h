// The turn-start news of the human player: the yearly status every twelfth turn, the news window
// filled with the messages that are new since the last pass, an information icon for each message
// kind that has one, and the news popup queued.
#pragma once

#include "Window/MWin.h"

#include <cstdint>

// Runs the pass for the player now at the screen, the icons on the main screen; answers the number
// of news entries made.
int32_t UpdateTurnStartNews();
// The same with the icons on the given window (none: no icons).
int32_t UpdateTurnStartNews(MWin* iconHost);

// The shell's turn hooks of the main screen's windows: the news and icons at each turn start,
// the icons ageing at End Turn and cleared when a game ends or another begins.
void RegisterTurnStartNews();
