// The workers' passes of a turn.
#include "Turn/TurnPasses.h"

#include "Civs/Civilization.h"
#include "Core/TurnTimings.h"
#include "Galaxy/Galaxy.h"

void CTurnWorkerPasses::RunComputerPlayerPass(classGalaxy& galaxy, const CWorkerSignal& stop) {
    ScopedTurnTiming timing(TurnTimingKind::WorkerPasses);
    // A second pass in one turn (a game loaded from a save made after the turn's pass) makes again
    // the plans the file does not hold; the turn's diplomacy, which it holds, is not conducted twice.
    const bool planAgain = galaxy.plannedTurn == galaxy.turn;
    for (int32_t slot = 0; slot < kMaxCivs && !stop.StopRequested(); ++slot) {
        classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)];
        if (!IsLiving(civ) || civ->GetSlot() == g_currentPlayer) {
            continue;
        }
        if (!planAgain) {
            civ->RunDiplomacyTurn();
        }
        civ->PlanResearchAndDesigns();
        civ->RunShipPlanning();
        civ->AssessThreats();
        civ->plannedTurn = galaxy.turn;
    }
    if (!stop.StopRequested()) {
        galaxy.plannedTurn = galaxy.turn;
    }
    // A game without a human player moves on by itself: the main thread takes the request up
    // while the human player's phase still runs.
    if (g_computerTestGame) {
        galaxy.nextTurnRequested = 1;
    }
}

void CTurnWorkerPasses::RunCultureDefectionPass(classGalaxy& galaxy, const CWorkerSignal&) {
    ScopedTurnTiming timing(TurnTimingKind::WorkerPasses);
    galaxy.RunCultureDefections();
}

ITurnWorkerPasses& GameTurnWorkerPasses() {
    static CTurnWorkerPasses passes;
    return passes;
}
