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
#include "MapView/GameScreen.h"
#include "Rendra/ResourceManager.h"
#include "Rules/TechTree.h"
#include "Shell/ScreenCreation.h"
#include "Turn/TurnEventLog.h"
#include "Window/EditFieldWin.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Shell/TavarinAppHooks.h"
#include "Ships/StarShip.h"
#include "Window/MWin.h"
#include "Window/TextureCache.h"

#include <algorithm>
#include <string>

namespace {
constexpr int32_t kMinRandomQuality = 1, kRandomQualitySpan = 20;
constexpr int32_t kTradeModeTribute = 9;
constexpr int32_t kCheatEspionageLevel = 4;
constexpr uint32_t kEndGameWon = 1, kEndGameLost = 3;
// The starbase kinds a constructor may found (0-5).
constexpr int32_t kStarbaseKinds = 6;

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

// The target of a surrender or of playing as another: the owner of a selected foreign ship, else
// of the planet.
int32_t SelectedForeignOwner(const classStarShip* ship, const XRObject* planet) {
    if (ship != nullptr && ship->GetOwner() != g_currentPlayer) {
        return ship->GetOwner();
    }
    return planet != nullptr ? planet->GetOwner() : -1;
}

// The map point under the mouse; false when the mouse is not over the galaxy map.
bool MousePointOnMap(Vec3& at) {
    C3DWindow* view = GetGalaxyMapView();
    if (view == nullptr) {
        return false;
    }
    int16_t x = 0, y = 0;
    GetMousePosition(&x, &y);
    const WindowRect& r = view->GetScreenRect();
    float mapX = 0.0f, mapY = 0.0f;
    if (!view->ScreenToMap(x - r.left, y - r.top, mapX, mapY)) {
        return false;
    }
    at = {mapX, mapY, 0.0f};
    return true;
}

// A ship a cheat puts on the map: active, at the point's tile centre, filed in its sector with its
// sensors, queued for moving in its owner's phase, and shown.
void PutShipOnMap(classGalaxy& galaxy, classStarShip& ship, const Vec3& at) {
    ship.SetActive(1);
    ship.SetPosition(at);
    ship.SnapToTileCenter();
    ship.UpdateSector();
    ship.UpdateSensorCoverage(0);
    if (galaxy.IsCivsTurnPhase(ship.GetOwner())) {
        galaxy.QueueShipMove(&ship);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, &ship);
}

// A new ship of a design for the human player at the mouse; null when none was made.
classStarShip* NewShipAtMouse(classGalaxy& galaxy, const char* design) {
    Vec3 at;
    if (!MousePointOnMap(at)) {
        return nullptr;
    }
    classStarShip* ship = galaxy.NewShip(design, g_currentPlayer, nullptr);
    if (ship != nullptr) {
        PutShipOnMap(galaxy, *ship, at);
    }
    return ship;
}

// The main screen's agent button shows the human player's agents and espionage levels.
void RefreshAgentButton() {
    if (CGameScreen* screen = GetGameScreen()) {
        screen->UpdateAgentButton();
    }
}

// The scene resources and cached textures in use, written to two files in the user's folder.
void DumpResourcesInUse() {
    const std::string folder = GameFolders().GetUserGameFolder();
    FlushGlobalResourceManager();
    OutputResourcesInUse((folder + "/ResourcesInUse.txt").c_str());
    DumpTextureCache((folder + "/TextureMapperTextures.txt").c_str());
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
    case kCheatMoveShip: {
        CSectorMapper* mapper = GetGlobalSectorMapper();
        Vec3 at;
        if (ship != nullptr && mapper != nullptr && MousePointOnMap(at) &&
            mapper->IsTileInMap(static_cast<int32_t>(mapper->WorldToTileX(static_cast<uint32_t>(at.x))),
                                static_cast<int32_t>(mapper->WorldToTileY(static_cast<uint32_t>(at.y))))) {
            ship->SetPosition(at);
            ship->SnapToTileCenter();
            ship->UpdateSector();
            ship->UpdateSensorCoverage(0);
        }
        return true;
    }
    case kCheatVeteranShip:
        if (ship != nullptr) {
            ship->nHitPointBonus += kCheatHitPointBonus;
            ship->nDamage = 0;
            ship->nHitPoints = ship->CalcMaxHitPoints();
            if ((ship->nAbilities & kShipAbilityAttack) != 0) {
                ship->nAttackBonus += kCheatAttackBonus;
            }
            ship->nDefenseBonus += kCheatDefenseBonus;
            ship->nSpeedBonus += kCheatSpeedBonus;
            ship->SetMovesLeft(ship->CalcTotalMoves());
        }
        return true;
    case kCheatDamageShip:
        // The map's ship graphics carry no damage effects to add to.
        if (ship != nullptr) {
            ship->nDamage += kCheatDamage;
            ship->nHitPoints -= kCheatDamage;
        }
        return true;
    case kCheatBattleship:
        if (galaxy.FindShipType("Battleship", 1, 0) == nullptr) {
            DebugMessage("Battleship has been obsoleted. Cannot create Battleship using cheat key");
            return false;
        }
        return NewShipAtMouse(galaxy, "Battleship") != nullptr;
    case kCheatStarbase:
        if (classStarShip* constructor = NewShipAtMouse(galaxy, "Constructor")) {
            constructor->BuildStarbase(RuntimeRand() % kStarbaseKinds, nullptr, nullptr);
        }
        return true;
    case kCheatTerrorStar:
        if (galaxy.FindShipType("TerrorStar4", 1, 0) == nullptr) {
            DebugMessage("Terror star has been obsoleted. Cannot create Terror Star using cheat key");
            return false;
        }
        DebugMessage("CHEAT: Found Terror Star Ship Type. Creating Instance.");
        if (NewShipAtMouse(galaxy, "TerrorStar4") == nullptr) {
            DebugMessage("CHEAT WARNING: No Terror Star Made (pNewShip == NULL)");
            return false;
        }
        return true;
    case kCheatNewCivilization:
        galaxy.RunNewCivilizationEvent();
        return true;
    case kCheatAnomaly:
        if (CSectorMapper* mapper = GetGlobalSectorMapper()) {
            int32_t column = 0, row = 0;
            mapper->RebuildOccupiedTiles(-1, 0, -1);
            mapper->GetRandomFreeTile(-1, column, row);
            mapper->ClearOccupiedTiles();
            galaxy.CreateAnomalyAt(column, row);
        }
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
        RefreshAgentButton();
        return true;
    case kCheatAddAgent:
        if (selected != nullptr && selected->GetOwner() >= 0) {
            if (classCivilization* owner = galaxy.GetCivilization(selected->GetOwner())) {
                owner->AddEspionageAgents(1, true);
                RefreshAgentButton();
            }
        }
        return true;
    case kCheatTakeOver:
        if (ship != nullptr) {
            ship->SetToNewOwner(g_currentPlayer);
        } else if (planet != nullptr) {
            planet->ChangeOwner(g_currentPlayer, 0, 0, -1);
        }
        return true;
    case kCheatElection:
        QueueElectionWindow();
        return false;
    case kCheatCompleteTruckJob:
        if (ship != nullptr && ship->IsSpaceTruck() && ship->IsConstructing()) {
            ship->CompleteConstruction();
            MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
        }
        return false;
    case kCheatResourceDump:
        DumpResourcesInUse();
        return false;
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
    case kCheatTrade:
        // The selected ship's owner (whoever it is), else the selected planet's.
        if (ship != nullptr) {
            QueueTrade(ship->GetOwner(), kTradeModeTribute);
        } else if (selected != nullptr) {
            QueueTrade(selected->GetOwner(), kTradeModeTribute);
        }
        return false;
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
