// Construction and destruction of the galaxy, and the program-wide values that travel with it.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Semaphores.h"
#include "Foundation/Thread.h"
#include "Core/ModelHooks.h"
#include "Galaxy/TurnWorkers.h"

#include <cstring>

namespace {
classGalaxy* g_galaxy = nullptr;
} // namespace

int32_t g_currentPlayer = -1;
int32_t g_observedPlayer = 0;
bool g_computerTestGame = false;
int32_t g_firstTurnPending = 0;
std::atomic<int32_t> g_workerThreadsStarted = 0;

classGalaxy* GetGalaxy() {
    return g_galaxy;
}
// Stores the pointer and nothing more: the galaxy held before is not deleted, so whoever replaces
// or frees one must also set the new pointer or null here.
void SetGalaxy(classGalaxy* galaxy) {
    g_galaxy = galaxy;
}

// The constructor does not register the object, so GetGalaxy() still answers the earlier pointer
// while it runs.
classGalaxy::classGalaxy() {
    IniSettings& prefs = GameFolders().Preferences();
    designShipsForPlayer = prefs.GetInt("GameOptions", "DesignShipsForPlayer", 1);
    modsActive = 0;
    autosaveInterval = 12;
    autosaveCountdown = 12;
    galaxyFormat = 1;
    reservedI = 0;
    autoTurn = prefs.GetInt("GameOptions", "AutoTurn", 0);
    autoFocus = prefs.GetInt("GameOptions", "AutoFocus", 1);
    focusOption2 = 1;
    focusOption3 = 0;

    // The member initializers leave zeros in these tables, and 0 is a real civilization slot, so
    // -1 has to mark an empty entry.
    raceSlot.fill(-1);
    creationSlot.fill(-1);
    specialTechIds.fill(-1);
    // Copies at most 51 of the 52 bytes; the last one stays zero from the member initializer and
    // ends the text.
    std::strncpy(scenarioName, "Not Set", sizeof scenarioName - 1);
    invalidDataLatch = 0;

    ClearGalaxySettings();
}
