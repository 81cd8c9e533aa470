// The galaxy's week: what each new week brings the colonies and the council's notices.
#include "Galaxy/Galaxy.h"
#include "Foundation/DebugLog.h"
#include "Foundation/MemManager.h"
#include "Foundation/MemPools.h"
#include "Foundation/ParseBuffer.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Core/TurnHooks.h"
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Galaxy/SectorMapper.h"
#include "Platform/Os/Paths.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The human player's civilization sits in the Davudi Vizuzid, has met a major race, and no
// campaign runs: the council's notices reach it.
bool PlayerSitsInCouncil(const classGalaxy& galaxy) {
    const classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
    return human != nullptr && human->mayTrade != 0 && galaxy.HasPlayerMetMajorRace() == 1 &&
           galaxy.campaign == nullptr;
}

} // namespace

void classGalaxy::AdvanceWeek() {
    UpdateCivRanks();
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (zocDirty || (mapper && mapper->NeedsZocRebuild())) {
        zocDirty = 0;
    }
    if (!g_firstTurnPending) {
        for (classColony* colony : colonies) {
            if (colony != nullptr && colony->shipProgress > 0 && colony->shipProgress >= colony->shipCost) {
                colony->AdvanceShipConstruction();
            }
        }
    }
    for (classCivilization* civ : civs) {
        if (IsLiving(civ)) {
            civ->RecalcAllAbilities();
        }
    }
    if (g_firstTurnPending) {
        // The date does not move in the first turn.
        g_firstTurnPending = 0;
    } else {
        ++week;
        ++turn;
        if (week > 4) {
            ++month;
            week = 1;
        } else if (week == 4 && month == 12 && PlayerSitsInCouncil(*this)) {
            PopupHooks().QueueMessageBoxAt("Gfx\\DavudiVizuzid_small.png",
                                           GameString("DavudiVizuzidWin", "AssemblesNextWeek"), "", false, 0, 0, 0);
        }
        if (month > 12) {
            ++year;
            month = 1;
            InterfaceHooks().ChooseMusic();
            if (PlayerSitsInCouncil(*this)) {
                TurnHooks().OpenDavudiVizuzidAssembly();
            }
        } else {
            InterfaceHooks().ChooseMusic();
        }
    }
    InterfaceHooks().RefreshEmpireGraphs();
    InterfaceHooks().BuildTurnReports();
}
