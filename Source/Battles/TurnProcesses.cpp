// The turn's processes: each phase's work in its order, the workers' restart and the end-turn
// request.
#include "Turn/TurnShared.h"
#include "Battles/TurnProcesses.h"
#include "Battles/ObjectProcesses.h"
#include "Ships/RetireIdleShipTypes.h"

#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Core/TurnTimings.h"
#include "Core/TurnHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"
#include "Turn/TurnEventLog.h"
#include "Turn/TurnPasses.h"

#include <memory>
#include <vector>

namespace {
std::unique_ptr<CProcessManager>& ManagerHolder() {
    static std::unique_ptr<CProcessManager> manager;
    return manager;
}

bool WorkersDone() {
    const classGalaxy* galaxy = GetGalaxy();
    return galaxy != nullptr && turn::BothWorkersDone(*galaxy);
}

void WarnAutosaveBeforeWorkers(const classGalaxy& galaxy, const char* text) {
    if (!turn::BothWorkersDone(galaxy)) {
        DebugMessage("%s", text);
    }
}
// The active ship after the queue was rebuilt: an autopilot ship hands over to the nearest ship
// that can move, or is let go when there is none other; without one the nearest idle ship is
// chosen.
void SelectAfterRebuild(classGalaxy& galaxy) {
    classStarShip* active = galaxy.activeShip;
    if (active == nullptr) {
        TurnHooks().SelectNearestIdleShip();
        return;
    }
    if (active->bAutoPilot == 0) {
        return;
    }
    classStarShip* nearest = galaxy.FindNearestMovableShip(active, 0);
    if (nearest == nullptr || nearest == active) {
        MapViewHooks().DeselectShip(active);
    } else {
        galaxy.SelectShip(nearest);
    }
}
} // namespace

CProcessManager& GameProcessManager() {
    auto& manager = ManagerHolder();
    if (manager == nullptr) {
        manager = std::make_unique<CProcessManager>();
    }
    return *manager;
}

void ResetGameProcessManager() {
    auto& manager = ManagerHolder();
    if (manager != nullptr) {
        manager->DeleteAllProcesses(true);
        manager.reset();
    }
}

void QueueRequestNextTurn() {
    std::vector<ProcessPtr> waiting;
    GameProcessManager().GetProcessesOfType(kRequestNextTurnProcessType, waiting, false, 0);
    if (waiting.empty()) {
        GameProcessManager().Attach(ProcessPtr(new CRequestNextTurnProcess));
    }
}

// ----------------------------------------------------------------------------------------------
void CTurnPhaseProcess::OnUpdate(int32_t) {
    if (!GameFolders().IsGameInProgress() || GetGalaxy() == nullptr || !CanStart()) {
        return;
    }
    {
        ScopedTurnTiming timing(TurnTimingKind::ModelTurn);
        InitializeOnFirstUpdate();
        DoWork();
    }
    Kill();
}

bool CTurnPhaseProcess::CanStart() const {
    return true;
}

bool CBeginPlayerTurnProcess::CanStart() const {
    return WorkersDone();
}

void CBeginPlayerTurnProcess::OnInitialize() {
    GetGalaxy()->movingCivilization = g_currentPlayer;
}

void CBeginPlayerTurnProcess::DoWork() {
    classGalaxy& galaxy = *GetGalaxy();
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->RebuildOccupiedTiles(-1, 0, -1);
    }
    galaxy.BeginPlayerTurnChecks();
    galaxy.FlushGraphicUpdates();
    // The wars the computer players' planning decided on are declared on the main thread.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(galaxy, slot)) {
            civ->DeclarePendingWars();
        }
    }
    classCivilization* human = HumanCivilization();
    if (galaxy.designShipsForPlayer != 0 && human != nullptr && human->designsPending != 0) {
        human->UpdateShipDesigns();
        human->ApplyQueuedDesignUpdates();
        human->designsPending = 0;
    }
    TurnHooks().BeginTurnPopupUpdate();
    // Objects destroyed during the turn were only marked; the purge frees them and retires
    // designs nothing uses any more.
    if (galaxy.retirePassBusy == 0) {
        galaxy.retirePassBusy = 1;
        RetireIdleShipTypes(galaxy, KillProcessesReferringTo);
        galaxy.retirePassBusy = 0;
    }
    galaxy.BeginPlayerShipTurns(g_currentPlayer);
    galaxy.RebuildMoveQueue();
    SelectAfterRebuild(galaxy);
    galaxy.AdvanceWeek();
    // The turn's draws start from the game and the turn alone: a game saved here and loaded plays on
    // as the one that was never saved.
    ReseedTurnStreams(galaxy);
    TurnHooks().SetTurnControls(0);
    InterfaceHooks().RequestMainScreenStatusRefresh();
    InterfaceHooks().RefreshVisiblePlanetScreens();
    TurnHooks().RefreshMainScreenScoreBar();
    if (galaxy.autosaveDue != 0) {
        WarnAutosaveBeforeWorkers(galaxy,
                                  "DANGER WILL ROBINSON! The AutoSave is going before the AI is done moving!!!");
        TurnHooks().QueueAutoSave();
        galaxy.autosaveDue = 0;
        WarnAutosaveBeforeWorkers(galaxy,
                                  "DANGER WILL ROBINSON! The AutoSave is STILL going before the AI is done moving!!!");
    }
}

void CBeginPlayerTurnProcess::Kill() {
    GameProcessManager().Attach(ProcessPtr(new CResetAIThreadsProcess));
    CProcess::Kill();
}

// The end of the player's turn and the computer players' steps read and change the civilizations
// and ships the planner works on, so they wait for both workers as well.
bool CEndPlayerTurnProcess::CanStart() const {
    return WorkersDone();
}

void CEndPlayerTurnProcess::DoWork() {
    classGalaxy& galaxy = *GetGalaxy();
    // The orbit fleets the phase formed are given up (the pending fleets).
    galaxy.DisbandOrbitFleets();
    galaxy.EndPlayerTurnUpdate();
    galaxy.EndGame(0);
    galaxy.CheckComputerTestEnd();
}

bool CBeginAIPlayerTurnProcess::CanStart() const {
    return WorkersDone();
}

void CBeginAIPlayerTurnProcess::OnInitialize() {
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SuspendRebuilds(1);
    }
}

void CBeginAIPlayerTurnProcess::DoWork() {
    classGalaxy& galaxy = *GetGalaxy();
    galaxy.movingCivilization = -1;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        classCivilization* civ = slot == g_currentPlayer ? nullptr : turn::LivingCivAt(galaxy, slot);
        if (civ == nullptr) {
            continue;
        }
        if (galaxy.movingCivilization == -1) {
            galaxy.movingCivilization = slot;
        }
        civ->ScrapUnneededShips();
    }
    galaxy.CleanUpDeadShips();
    galaxy.BeginComputerShipTurns();
    galaxy.RebuildMoveQueue();
}

bool CEndAIPlayerTurnProcess::CanStart() const {
    return WorkersDone();
}

void CEndAIPlayerTurnProcess::DoWork() {
    classGalaxy& galaxy = *GetGalaxy();
    galaxy.RunRandomEvents();
    DebugMessage("Random Event: End");
    galaxy.autosaveDue = 0;
    galaxy.DisbandOrbitFleets();
    if (CTurnEventLog* log = galaxy.GetTurnEventLog()) {
        log->Clear(1);
    }
}

void CResetAIThreadsProcess::OnUpdate(int32_t elapsedMs) {
    CProcess::OnUpdate(elapsedMs);
    classGalaxy* galaxy = GetGalaxy();
    if (TurnHooks().IsLoadingScreenShown() || galaxy == nullptr) {
        return;
    }
    galaxy->StartCulturePass();
    if (galaxy->aiDone.load() == 0) {
        TurnHooks().Beep(500, 50);
    }
    galaxy->StartComputerPlayerPass();
    Kill();
}

void CRequestNextTurnProcess::OnInitialize() {
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->RequestNextTurn();
    }
    Kill();
}
