// The cheat key handler: the refusals in their order, then the commands on the selection, the
// human player and the galaxy.
#include "Shell/CheatKeys.h"

#include "Civs/Civilization.h"
#include "Foundation/RuntimeRandom.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "MapView/3DWindow.h"
#include "Rules/TechTree.h"
#include "Shell/ScreenCreation.h"
#include "Turn/TurnEventLog.h"
#include "Window/EditFieldWin.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/MWin.h"

#include <algorithm>

namespace {
constexpr int32_t kMinRandomQuality = 1, kRandomQualitySpan = 20;
constexpr int32_t kTradeModeTribute = 9;
constexpr int32_t kCheatEspionageLevel = 4;
constexpr uint32_t kEndGameWon = 1, kEndGameLost = 3;

bool CheatsRefused() {
    ShellState& shell = Shell();
    if (shell.switches.cheat == 0) {
        DebugMessage("CHEAT WARNING: Cheat Keys Disabled.");
        return true;
    }
    const int32_t mode = GameFolders().GetGameMode();
    if (mode == kGameModeRanked || mode == kGameModeTournament) {
        DebugMessage("CHEAT WARNING: Can't Cheat in a Larkmoor or Tournament game.");
        return true;
    }
    // The main screen's map view clears itself from the lookup when it is destroyed.
    const C3DWindow* mapView = GetGalaxyMapView();
    if (mapView == nullptr || mapView->IsHiddenInTree() != 0) {
        DebugMessage("CHEAT WARNING: Can't cheat if not looking at the main map.");
        return true;
    }
    return false;
}

void ToggleAiTest() {
    ShellState& shell = Shell();
    if (shell.switches.aiTest == 0) {
        shell.switches.aiTest = 1;
        g_observedPlayer = g_currentPlayer;
        g_currentPlayer = kMaxCivs;
    } else {
        shell.switches.aiTest = 0;
        g_currentPlayer = g_observedPlayer;
        g_computerTestGame = false;
    }
    if (PopupManager* popups = GetPopupManager()) {
        popups->Clear(0);
    }
}

// The target of a surrender or trade: the owner of a selected foreign ship, else of the planet.
int32_t SelectedForeignOwner(const classStarShip* ship, const XRObject* planet) {
    if (ship != nullptr && ship->GetOwner() != g_currentPlayer) {
        return ship->GetOwner();
    }
    return planet != nullptr ? planet->GetOwner() : -1;
}

// Completes every technology of the human player's tree it does not have, but the victory
// technology, then brings abilities and the zones of control up to date.
void CompleteAllTechs(classGalaxy& galaxy, classCivilization& human) {
    CTechTree* tree = human.GetTechTree();
    for (int32_t id = 0; tree != nullptr && id < galaxy.techCount; ++id) {
        const CTechTreeEntry* entry = tree->FindEntryByID(id, true);
        if (entry != nullptr && entry->internalName != "Technology Victory" && !human.HasTech(id)) {
            human.CompleteResearchOnTech(id, false, false, false);
        }
    }
    human.RecalcAllAbilities();
    if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
        mapper->SetZocDirty(1);
        mapper->SetDistanceDirty(1, human.GetSlot());
    }
}

// Carries out one command; answers whether the galaxy's modified flag is set.
bool RunCheatCommand(classGalaxy& galaxy, uint32_t command) {
    classStarShip* ship = galaxy.selectedShip;
    XRObject* selected = galaxy.selectedPlanet;
    auto* planet = dynamic_cast<classPlanet*>(selected);
    classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
    switch (command) {
    case kCheatMoney:
        if (human != nullptr) {
            human->AddMoney(kCheatMoneyAmount);
        }
        InterfaceHooks().RequestMainScreenStatusRefresh();
        return true;
    case kCheatResearch:
        if (human != nullptr && human->currentResearch >= 0) {
            human->CompleteResearchOnTech(human->currentResearch, true, false, false);
        }
        return true;
    case kCheatFlagOnly:
        return true;
    case kCheatHealShip:
        if (ship != nullptr) {
            ship->SetMovesLeft(ship->CalcTotalMoves());
            ship->nDamage = 0;
            ship->nHitPoints = ship->CalcMaxHitPoints();
        }
        return true;
    case kCheatAllTechs:
        if (human != nullptr) {
            CompleteAllTechs(galaxy, *human);
        }
        return true;
    case kCheatPlayAsOther: {
        const int32_t slot = SelectedForeignOwner(ship, selected);
        if (slot >= 0 && slot < kMaxCivs) {
            g_currentPlayer = slot;
        }
        if (classEditFieldWin* research = FindCreatedScreen("CResearchWnd")) {
            research->SetTintPending(1);
            research->ApplyTint();
        }
        return false;
    }
    case kCheatEspionage:
        for (int32_t slot = 0; human != nullptr && slot < kMaxCivs; ++slot) {
            const classCivilization* other = galaxy.GetCivilization(slot);
            if (slot != human->GetSlot() && (other == nullptr || other->name != "Pirates!")) {
                human->SetEspionageLevel(slot, kCheatEspionageLevel);
            }
        }
        return true;
    case kCheatAddAgent:
        if (selected != nullptr && selected->GetOwner() >= 0) {
            if (classCivilization* owner = galaxy.GetCivilization(selected->GetOwner())) {
                owner->AddEspionageAgents(1, true);
            }
        }
        return true;
    case kCheatDumpTurnLog:
        if (CTurnEventLog* log = galaxy.GetTurnEventLog()) {
            log->Dump(1);
        }
        return true;
    case kCheatMegaEvent:
        galaxy.RunMegaEvent(1);
        return false;
    case kCheatPlanetQuality:
        if (planet == nullptr) {
            return false;
        }
        planet->SetQuality(std::min(planet->GetQuality() + 1, kMaxPlanetQuality));
        return true;
    case kCheatQualityEverywhere:
        for (int32_t i = 0; i < galaxy.planetCount && i < kMaxPlanets; ++i) {
            classPlanet* each = galaxy.planets[static_cast<size_t>(i)];
            if (each != nullptr && each->IsDestroyed() == 0 && each->GetQuality() == 0) {
                each->SetQuality(RuntimeRand() % kRandomQualitySpan + kMinRandomQuality);
            }
        }
        return true;
    case kCheatSurrender: {
        const int32_t slot = SelectedForeignOwner(ship, selected);
        classCivilization* loser = slot >= 0 ? galaxy.GetCivilization(slot) : nullptr;
        if (loser != nullptr && loser->dead == 0) {
            loser->SurrenderTo(g_currentPlayer);
        }
        return true;
    }
    case kCheatToggleAiTest:
        ToggleAiTest();
        return true;
    case kCheatComputerOnly:
        g_computerTestGame = true;
        ToggleAiTest();
        return true;
    case kCheatRefreshShip:
        if (ship != nullptr) {
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        }
        return false;
    case kCheatTrade: {
        const int32_t slot = SelectedForeignOwner(ship, selected);
        if (slot >= 0) {
            QueueTrade(slot, kTradeModeTribute);
        }
        return false;
    }
    case kCheatWin:
        galaxy.EndGame(kEndGameWon);
        return false;
    case kCheatLose:
        galaxy.EndGame(kEndGameLost);
        return false;
    default:
        // The other commands join as the screens and the map view they drive land.
        return false;
    }
}
} // namespace

int32_t CheatKeyHandler(MWin* /*window*/, int32_t command, intptr_t pressed) {
    if (CheatsRefused() || pressed != 1) {
        return 0;
    }
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return 0;
    }
    if (RunCheatCommand(*galaxy, static_cast<uint32_t>(command))) {
        galaxy->invalidDataLatch = 1;
    }
    return 0;
}
