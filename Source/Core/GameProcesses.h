// What the model asks of the game's processes: the manager the frame loop updates, the processes
// of the turn cycle and the miners' field work, and the invasion a game without a screen resolves
// at once. The processes live above the model's folders; the base class makes the game's own, its
// bodies defined with them (Battles/GameProcessServices.cpp), as the rule lookups' base reads the
// galaxy. A test may install another through the services record.
#pragma once

#include <cstdint>

class CAsteroidField;
class classInvasionTactic;
class classPlanet;
class classStarShip;
class CProcessManager;

class IGameProcesses {
public:
    virtual ~IGameProcesses() = default;
    // The game's process manager.
    virtual CProcessManager& Manager();
    // Attaches the process of turn phase 0-3 (another phase attaches nothing).
    virtual void AttachTurnPhase(int32_t phase);
    // Queues a next-turn request unless one is already waiting.
    virtual void QueueRequestNextTurn();
    // Queues one pass of both worker threads.
    virtual void QueueWorkerPass();
    // Begins the ship's work on the asteroid field when the manager first updates it.
    virtual void BeginImproveAsteroidField(classStarShip* ship, CAsteroidField* field, int32_t kind);
    // Resolves an invasion at once (tactic null: the attacker chooses); false without planet or ship.
    virtual bool ResolveInvasionAtOnce(classPlanet* planet, classStarShip* ship, classInvasionTactic* tactic);
};

// The processes in force: the installed ones, else the game's own.
IGameProcesses& GameProcesses();
