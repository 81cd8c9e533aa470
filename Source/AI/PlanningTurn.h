// The computer players' turn as the turn engine runs it.
#pragma once

// On the planner thread: for each living civilization of slots 0-35 other than the human
// player's, in slot order, its diplomacy turn, research and designs, ship planning and threat
// assessment; draws come from the planner's stream.
void RunComputerPlayersPlanning();
// On the main thread after the computer moves: each living computer civilization installs its
// queued designs, answers every slot's call for help and considers surrender.
void RunComputerPlayersAfterMoves();
