// The game's own processes behind the model's process hook: the turn phases, the end-turn request,
// the worker passes, the miners' field work and the invasion resolved without a screen.
#include "Core/GameProcesses.h"

#include "Battles/BattleProcesses.h"
#include "Battles/InvasionProcess.h"
#include "Battles/TurnProcesses.h"

CProcessManager& IGameProcesses::Manager() {
    return GameProcessManager();
}

void IGameProcesses::AttachTurnPhase(int32_t phase) {
    ProcessPtr process;
    switch (phase) {
    case 0:
        process = ProcessPtr(new CBeginPlayerTurnProcess);
        break;
    case 1:
        process = ProcessPtr(new CEndPlayerTurnProcess);
        break;
    case 2:
        process = ProcessPtr(new CBeginAIPlayerTurnProcess);
        break;
    case 3:
        process = ProcessPtr(new CEndAIPlayerTurnProcess);
        break;
    default:
        return;
    }
    GameProcessManager().Attach(process);
}

void IGameProcesses::QueueRequestNextTurn() {
    ::QueueRequestNextTurn();
}

void IGameProcesses::QueueWorkerPass() {
    GameProcessManager().Attach(ProcessPtr(new CResetAIThreadsProcess));
}

void IGameProcesses::BeginImproveAsteroidField(classStarShip* ship, CAsteroidField* field, int32_t kind) {
    GameProcessManager().Attach(ProcessPtr(new CAIBeginImproveAsteroidFieldProcess(ship, field, kind)));
}

bool IGameProcesses::ResolveInvasionAtOnce(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic) {
    return ::ResolveInvasionAtOnce(planet, ship, tactic);
}
