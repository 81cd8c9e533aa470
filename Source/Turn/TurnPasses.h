// What the turn's two workers run each turn: the computer players' planning for every living
// computer civilization, and the culture defections. Each pass draws from its own random stream,
// whether it runs on its worker thread or inline on the main thread (the synchronous mode).
#pragma once

#include "Galaxy/TurnWorkers.h"

class CTurnWorkerPasses : public ITurnWorkerPasses {
public:
    void RunComputerPlayerPass(classGalaxy& galaxy, const CWorkerSignal& stop) override;
    void RunCultureDefectionPass(classGalaxy& galaxy, const CWorkerSignal& stop) override;
};

// The passes a game runs (installed by a new game).
ITurnWorkerPasses& GameTurnWorkerPasses();

class classGalaxy;
// Reseeds the main, planner and culture streams from the game's id and its turn number. Done as
// each player turn begins (where a game is autosaved) and when a saved game is loaded, so that a
// loaded game draws the numbers the game that was never saved draws.
void ReseedTurnStreams(const classGalaxy& galaxy);
