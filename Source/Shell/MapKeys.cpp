// The map's keyboard commands: selection and orders of the selected ship, the camera keys, the
// screens around the map, the new game, pause and the music switch.
#include "Shell/MapKeys.h"

#include "Civs/Civilization.h"
#include "Core/Limits.h"
#include "Core/ModelHooks.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Graphics/Grid.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Resource.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/MiniMap.h"
#include "Shell/DiplomacyMessages.h"
#include "Shell/FrameDriver.h"
#include "Shell/GameFlowCommands.h"
#include "Shell/GameScreenLink.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageCatalogue.h"
#include "Shell/PlanetScreensLink.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Shell/ShipScreensLink.h"
#include "Foundation/IniSettings.h"
#include "Foundation/SoundManager.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Foundation/TileDistanceTable.h"
#include "Core/GameTexts.h"
#include "Rendra/Scene.h"
#include "Window/EditFieldWin.h"
#include "Window/WindowEvents.h"

#include <vector>

namespace {
constexpr int32_t kMapShift = 0x8000, kMapCtrl = 0x4000;
// A mining starbase on a resource, and the starbases a civilization may keep in one sector.
constexpr int32_t kStarbaseKindMining = 3, kStarbasesPerSector = 4;
constexpr int32_t kMapVkEquals = 187, kMapVkMinus = 189, kMapVkAdd = 107, kMapVkSubtract = 109;

constexpr KeyBindingEntry MapBinding(int32_t key, int32_t modifiers, int32_t command) {
    return {key, modifiers, command, 1, command};
}

const KeyBindingEntry kStarMapBindings[] = {
    MapBinding('Z', 0, 73),
    MapBinding('X', 0, 74),
    MapBinding('F', kMapShift, 35),
    MapBinding('P', kMapShift, 51),
    MapBinding('S', kMapShift, 38),
    MapBinding('G', kMapCtrl, 36),
    MapBinding('M', kMapShift, 75),
    MapBinding('A', 0, 12),
    MapBinding('B', 0, 9),
    MapBinding('C', 0, 21),
    MapBinding('D', 0, 7),
    MapBinding('F', 0, 10),
    MapBinding('G', 0, 8),
    MapBinding('H', 0, 49),
    MapBinding('I', 0, 50),
    MapBinding('J', 0, 19),
    MapBinding('K', 0, 13),
    MapBinding('L', 0, 20),
    MapBinding('M', 0, 77),
    MapBinding('P', 0, 16),
    MapBinding('R', 0, 15),
    MapBinding('S', 0, 6),
    MapBinding('T', 0, 22),
    MapBinding('U', 0, 11),
    MapBinding('W', 0, 14),
    MapBinding(static_cast<int32_t>(wkey::Tab), 0, 1),
    MapBinding(' ', 0, 4),
    MapBinding(static_cast<int32_t>(wkey::Delete), 0, 5),
    MapBinding(static_cast<int32_t>(wkey::Backspace), 0, 52),
    MapBinding(kMapVkEquals, 0, 23),
    MapBinding(kMapVkMinus, 0, 24),
    MapBinding(kMapVkAdd, 0, 53),
    MapBinding(kMapVkSubtract, 0, 54),
    MapBinding('1', 0, 25),
    MapBinding('2', 0, 26),
    MapBinding('3', 0, 27),
    MapBinding('4', 0, 28),
    MapBinding('5', 0, 29),
    {0, 0, 0, -1, 0},
};

bool IsOwn(const XRObject* object) {
    return object != nullptr && object->GetOwner() == g_currentPlayer;
}

// The own ship or fleet with the highest power rating; the first found wins ties.
classStarShip* StrongestOwn(classGalaxy& galaxy, bool fleets) {
    classStarShip* best = nullptr;
    float bestRating = 0.0f;
    for (QVLinkedList* node = galaxy.shipList; node != nullptr; node = node->GetNext()) {
        auto* ship = static_cast<classStarShip*>(node);
        if (!IsOwn(ship) || ship->IsFleet() != fleets || ship->IsDestroyed() != 0) {
            continue;
        }
        const float rating = ship->GetPowerRating();
        if (best == nullptr || rating > bestRating) {
            best = ship;
            bestRating = rating;
        }
    }
    return best;
}

void SelectPlanetAndScroll(classPlanet* planet) {
    if (planet == nullptr) {
        return;
    }
    SelectPlanet(planet);
    const Vec3& at = planet->GetPosition();
    MapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, true);
}

void ToggleShipOrder(classStarShip* ship, bool guard) {
    if (!IsOwn(ship)) {
        return;
    }
    if (guard) {
        ship->SetGuard(ship->bGuard == 0);
    } else {
        ship->SetSentry(ship->bSentry == 0);
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
    InterfaceHooks().RefreshMainScreenContext();
}

// The automation keys: on an own ship the key switches its automation on and runs it at once, or,
// when it is already on, switches every automation of the ship off.
void ToggleAutomation(classStarShip* ship, int32_t command) {
    if (!IsOwn(ship)) {
        return;
    }
    int32_t on = 0;
    switch (command) {
    case kMapKeyAutoSurvey:
        if (ship->HasAbility(kShipAbilitySurvey) == 0) {
            return;
        }
        on = ship->bAutoSurvey;
        break;
    case kMapKeyAutoAttack:
        on = ship->bAutoAttack;
        break;
    case kMapKeySectorSweep:
        on = ship->bSectorSweep;
        break;
    case kMapKeyAutoRetreat:
        on = ship->bAutoRetreat;
        break;
    default:
        if (!ship->IsSpaceTruck()) {
            return;
        }
        on = ship->bAutoImprove;
        break;
    }
    if (on != 0) {
        ship->ClearAutomation();
        ship->ClearOrders(1);
    } else {
        switch (command) {
        case kMapKeyAutoSurvey:
            ship->SetAutoSurvey(true);
            break;
        case kMapKeyAutoAttack:
            ship->SetAutoAttack(true);
            break;
        case kMapKeySectorSweep:
            ship->SetSectorSweep(true);
            break;
        case kMapKeyAutoRetreat:
            ship->SetAutoRetreat(true);
            break;
        default:
            ship->SetAutoImprove(true);
            break;
        }
        ship->ResumeAutomation();
    }
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, ship);
}

// The own ship's home planet, else the human player's; its planet window opens.
void OpenHomePlanet(classGalaxy& galaxy, classStarShip* ship) {
    classPlanet* home = nullptr;
    if (IsOwn(ship)) {
        home = ship->GetHomePlanet();
    } else if (classCivilization* human = galaxy.GetCivilization(g_currentPlayer)) {
        home = human->GetCapitalPlanet(0);
    }
    if (home != nullptr) {
        InterfaceHooks().ShowPlanetScreen(home, 0);
    }
}

// The space truck: cancels the job under way, else improves the field on its tile, or the field of
// an own mining base there that can still be upgraded.
void UseSpaceTruck(classGalaxy& galaxy, classStarShip* ship) {
    if (!IsOwn(ship) || !ship->IsSpaceTruck()) {
        return;
    }
    if (ship->IsConstructing()) {
        ship->CancelConstruction();
        return;
    }
    CSectorMapper* mapper = ship->GetSectorMapper() != nullptr ? ship->GetSectorMapper() : GetGlobalSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    CAsteroidField* target = dynamic_cast<CAsteroidField*>(mapper->GetAsteroidFieldAt(ship->GetPosition()));
    if (target == nullptr || target->CanBeMinedBy(ship->GetOwner()) == 0) {
        target = nullptr;
        auto* base = dynamic_cast<CAsteroidFieldMiningBase*>(mapper->GetMiningBaseAt(ship->GetPosition()));
        if (IsOwn(base) && base->CanUpgrade(1) != 0) {
            target = galaxy.GetAsteroidField(base->GetAsteroidFieldId());
        }
    }
    if (target != nullptr) {
        ship->UseSpaceTruck(target, ship->GetDefaultTruckImprovement());
    }
}

// The details window of a ship, or the fleet manager of an own fleet: opened when hidden, put away
// when shown; nothing when the window was never made.
void ToggleShipDetails(classStarShip* ship, bool fleetManager) {
    classEditFieldWin* window = FindCreatedScreen(fleetManager ? "CFleetManagerWnd" : "CShipDetailsWnd");
    if (window == nullptr) {
        return;
    }
    if (window->IsHiddenInTree() == 0) {
        window->Hide(1);
    } else if (fleetManager) {
        ShowFleetOrShipDetails(ship);
    } else {
        ShowShipDetails(ship);
    }
}

// The details key: the selected ship's details (a foreign one only when the player knows enough of
// its owner, else the espionage tip of the level it would need), else the selected planet's window.
void ShowDetails(classGalaxy& galaxy, classStarShip* ship, classPlanet* planet) {
    constexpr int32_t kStarbaseDetailsLevel = 4, kShipDetailsLevel = 1, kPlanetDetailsLevel = 3;
    if (ship != nullptr) {
        if (IsOwn(ship)) {
            ToggleShipDetails(ship, ship->IsFleet());
            return;
        }
        const int32_t relation = galaxy.GetRelationWithPlayer(ship->GetOwner());
        if (ship->IsStarbase()) {
            if (relation < kStarbaseDetailsLevel) {
                ShowEspionageTip(kStarbaseDetailsLevel);
            } else {
                ShowShipDetails(ship);
            }
        } else if (relation < kShipDetailsLevel) {
            ShowEspionageTip(kShipDetailsLevel);
        } else {
            ToggleShipDetails(ship, false);
        }
        return;
    }
    if (planet == nullptr) {
        return;
    }
    if (!IsOwn(planet)) {
        // Minor races and unowned planets (compared unsigned) show nothing.
        if (static_cast<uint32_t>(planet->GetOwner()) >= static_cast<uint32_t>(kMaxMajorCivs)) {
            return;
        }
        if (galaxy.GetRelationWithPlayer(planet->GetOwner()) < kPlanetDetailsLevel) {
            ShowEspionageTip(kPlanetDetailsLevel);
            return;
        }
    }
    ShowPlanetScreen(planet, false);
}

// The selected mining base, whichever selection slot holds it.
CAsteroidFieldMiningBase* SelectedMiningBase(const classGalaxy& galaxy) {
    for (XRObject* object : {galaxy.selectedObjectA, galaxy.selectedObjectB}) {
        if (auto* base = dynamic_cast<CAsteroidFieldMiningBase*>(object)) {
            return base;
        }
    }
    return nullptr;
}

// The delete key: asks about the own ship or fleet selected, else the own mining base, else the
// own colony.
void DecommissionSelection(classStarShip* ship, classPlanet* planet) {
    if (!IsOwn(ship)) {
        classGalaxy* galaxy = GetGalaxy();
        CAsteroidFieldMiningBase* base = galaxy != nullptr ? SelectedMiningBase(*galaxy) : nullptr;
        if (IsOwn(base)) {
            AskDecommissionMiningBase(base);
        } else if (IsOwn(planet)) {
            AskDestroyColony(planet);
        }
        return;
    }
    if (!ship->IsFleet()) {
        AskDecommissionShip(ship);
    } else if (ship->GetBattle() == 0) {
        // The members stand on the map again and the question is about each of them; a fleet in a
        // battle is left alone.
        std::vector<classStarShip*> members;
        static_cast<CFleet*>(ship)->DisbandInto(members);
        AskDecommissionShips(members);
    }
}

// The map point the centring event carries, kept while the map view reads it.
PointLatch g_centrePoint;

void CentreOnSelection(classStarShip* ship, XRObject* planet) {
    const XRObject* object = ship != nullptr ? static_cast<XRObject*>(ship) : planet;
    if (object == nullptr) {
        return;
    }
    const Vec3& at = object->GetPosition();
    g_centrePoint.current = {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.z)};
    g_centrePoint.Latch();
    MapViewHooks().SendMapViewEvent(kMapEventCentre, kMapEventCentreMode,
                                    reinterpret_cast<intptr_t>(&g_centrePoint.saved));
}

// The constructor key: on an asteroid field or a mining base it refuses; on a starbase it adds a
// module when one fits; elsewhere it harvests the resource on the tile or opens the starbase window,
// each asked first when the player's prompts say so.
void UseConstructor(classGalaxy& galaxy, classStarShip* ship) {
    if (!IsOwn(ship) || !ship->CanConstructStarbase()) {
        return;
    }
    // Without a sector mapper nothing stands on the tile.
    CSectorMapper* mapper = ship->GetSectorMapper() != nullptr ? ship->GetSectorMapper() : GetGlobalSectorMapper();
    const Vec3& at = ship->GetPosition();
    const auto first = [&](auto find) {
        int32_t n = 0;
        return mapper != nullptr ? (mapper->*find)(at, n, 0) : nullptr;
    };
    IniSettings& prefs = GameFolders().Preferences();
    if (first(&CSectorMapper::FindAsteroidFieldAt) != nullptr || first(&CSectorMapper::FindMiningBaseAt) != nullptr) {
        QueueTitledMessageBox(" ", GameString("Dialog", "StarbaseError_1.12"), nullptr, nullptr);
        ship->ClearOrders(1);
        return;
    }
    if (classStarShip* starbase = first(&CSectorMapper::FindStarbaseAt)) {
        if (ship->CanUpgradeStarbase(starbase)) {
            if (prefs.GetInt("Prompts", "PromptToUpgradeStarbase", 1) != 0) {
                AskUpgradeStarbase(ship, starbase);
            } else {
                ship->UpgradeStarbase(starbase);
            }
        }
    } else {
        auto* resource = dynamic_cast<classResource*>(first(&CSectorMapper::FindResourceAt));
        if (ship->CanAffordStarbase(resource, nullptr) == 0) {
            ShowInsufficientFundsForStarbase(ship);
        } else if (resource != nullptr) {
            if (prefs.GetInt("Prompts", "PromptToHarvestResource", 1) != 0) {
                AskHarvestResource(ship, resource);
            } else {
                ship->BuildStarbase(kStarbaseKindMining, resource, nullptr);
            }
        } else {
            classCivilization* human = galaxy.GetCivilization(g_currentPlayer);
            if (human != nullptr && human->CountOwnShipsAt(ship->GetSectorKey(), 1) >= kStarbasesPerSector) {
                QueueTitledMessageBox(" ", GameString("Dialog", "StarbaseError_1.11"), nullptr, nullptr);
            } else {
                ShowStarbaseWindow(ship);
            }
        }
    }
    InterfaceHooks().RefreshMainScreenContext();
}

// The rally point window of the own ship selected, else of the own planet: opened when hidden, put
// away when shown. A foreign ship is never handed to the window (it would take the player's rally
// orders).
void ToggleRallyPointWindow(classStarShip* ship, classPlanet* planet) {
    classStarShip* own = IsOwn(ship) ? ship : nullptr;
    classPlanet* ownPlanet = IsOwn(planet) ? planet : nullptr;
    classEditFieldWin* window = FindCreatedScreen("CRallyPointWnd");
    if ((own == nullptr && ownPlanet == nullptr) || window == nullptr) {
        return;
    }
    if (window->IsHiddenInTree() == 0) {
        window->Hide(1);
    } else {
        ShowRallyPointWindow(nullptr, ownPlanet, own, false);
    }
}

// The panel keys: F1 and F2 the planets and ships list on its planets or ships, F3-F7 and F9 the
// management panels, F10 the map alone, F11 the map alone as well (the map has no enlarged form).
void OpenPanelByKey(int32_t command) {
    static constexpr int32_t kPanels[] = {panelmode::Research,   panelmode::Domestic, panelmode::Foreign,
                                          panelmode::CivManager, panelmode::ShipYard, panelmode::ShipDesign};
    CGameScreen* screen = GetGameScreen();
    if (screen == nullptr) {
        return;
    }
    if (command == kMapKeyPlanetList || command == kMapKeyShipList) {
        PlanetScreens().ShowPlanetShipListOf(command == kMapKeyShipList);
        screen->SetPanelMode(panelmode::PlanetShipList, false);
    } else if (command >= kMapKeyPanelFirst && command <= kMapKeyPanelLast) {
        screen->SetPanelMode(kPanels[command - kMapKeyPanelFirst], false);
    } else {
        screen->SetPanelMode(panelmode::None, false);
    }
}

// The music switch: stored at once as the options' "Music" of "Sound"; music switched off stops.
void ToggleMusic() {
    ShellState& shell = Shell();
    SoundManager* sound = shell.sound.get();
    if (sound == nullptr) {
        return;
    }
    const bool on = sound->IsMusicDisabled();
    sound->SetMusicDisabled(!on);
    shell.switches.musicOn = on ? 1 : 0;
    GameFolders().Preferences().SetInt("Sound", "Music", shell.switches.musicOn);
    if (!on) {
        sound->Pause(SoundManager::kMusic);
    }
}
} // namespace

const KeyBindingEntry* StarMapKeyBindings() {
    return kStarMapBindings;
}

void MapKeyHandler(MWin* /*window*/, int32_t command, intptr_t pressed) {
    classGalaxy* galaxy = GetGalaxy();
    if (pressed != 1 || command < 1 || command > kMapKeyLast || galaxy == nullptr) {
        return;
    }
    classStarShip* ship = galaxy->selectedShip;
    XRObject* selected = galaxy->selectedPlanet;
    auto* planet = dynamic_cast<classPlanet*>(selected);
    if (command >= kMapKeyPresetFirst && command <= kMapKeyPresetLast) {
        MapViewHooks().SendMapViewEvent(kMapEventCameraPreset, command - kMapKeyPresetFirst, 0);
        return;
    }
    if (command >= kMapKeyTalksFirst && command <= kMapKeyTalksLast) {
        const int32_t slot = command - kMapKeyTalksFirst;
        classCivilization* human = galaxy->GetCivilization(g_currentPlayer);
        classCivilization* other = galaxy->GetCivilization(slot);
        if (slot != g_currentPlayer && human != nullptr && other != nullptr &&
            other->GetRelation(g_currentPlayer) != 0) {
            human->RequestTalks(slot);
        }
        return;
    }
    if (command >= kMapKeyPlanetList && command <= kMapKeyToggleMapSize) {
        OpenPanelByKey(command);
        return;
    }
    if (command >= kMapKeyCameraFirst && command <= kMapKeyCameraLast) {
        MoveMapCamera(command);
        return;
    }
    if (command >= kMapKeyScrollFirst && command <= kMapKeyScrollLast) {
        ScrollMapByKey(command);
        return;
    }
    switch (command) {
    case kMapKeyConstructor:
        UseConstructor(*galaxy, ship);
        break;
    case kMapKeyEndTurn:
        EndTurnCommand();
        break;
    case kMapKeyDetails:
        ShowDetails(*galaxy, ship, planet);
        break;
    case kMapKeyTargetCross:
        SetTargetCrossMode(true, -1);
        break;
    case kMapKeyLaunchPoint:
        if (IsOwn(planet)) {
            SetLaunchPointMode(true, planet);
        }
        break;
    case kMapKeyNextShip:
        MapViewHooks().SelectNextShip(ship);
        break;
    case kMapKeyEndShipTurn:
        if (ship != nullptr) {
            MapViewHooks().SelectNextShip(ship);
            ship->SetMovesLeft(0);
            InterfaceHooks().RefreshMainScreenContext();
        }
        break;
    case kMapKeyDecommission:
        if (!ShipScreens().RunStackedListCommand(kStackedListDecommission)) {
            DecommissionSelection(ship, planet);
        }
        break;
    case kMapKeySentry:
        ToggleShipOrder(ship, false);
        break;
    case kMapKeyGuard:
        ToggleShipOrder(ship, true);
        break;
    case kMapKeyZoomIn:
        MapViewHooks().SendMapViewEvent(kMapEventCameraZoomIn, 0, 0);
        break;
    case kMapKeyZoomOut:
        MapViewHooks().SendMapViewEvent(kMapEventCameraZoomOut, 0, 0);
        break;
    case kMapKeyOptions:
        QueueOptions();
        break;
    case kMapKeyNewGame:
        StartNewGameAtOnce();
        break;
    case kMapKeyPause:
        if (CGameModeInfo* mode = GetGameModeInfo()) {
            mode->SetPaused(!mode->IsPaused());
        }
        break;
    case kMapKeyMusic:
        ToggleMusic();
        break;
    case kMapKeySaveScreen:
        QueueSaveGame();
        break;
    case kMapKeyQuickProject:
        QueueQuickProject(planet, 0, true);
        break;
    case kMapKeyGrid: {
        // The sector grids draw every line or only their borders; the preference keeps the choice.
        ShellState& shell = Shell();
        shell.drawGrid = shell.drawGrid != 0 ? 0 : 1;
        GameFolders().Preferences().SetInt("Display", "DrawGrid", shell.drawGrid);
        CGrid::SetLineMode(shell.drawGrid != 0, true);
        break;
    }
    case kMapKeyStrongestFleet:
    case kMapKeyStrongestShip:
        MapViewHooks().SelectShip(StrongestOwn(*galaxy, command == kMapKeyStrongestFleet));
        break;
    case kMapKeyPreviousPlanet:
        if (planet != nullptr) {
            SelectPlanetAndScroll(galaxy->GetPreviousPlanetOfCivilization(planet->GetId(), g_currentPlayer, 0));
        }
        break;
    case kMapKeyNextPlanet:
        if (planet != nullptr) {
            SelectPlanetAndScroll(galaxy->GetNextPlanetOfCivilization(planet->GetId(), g_currentPlayer, 0));
        }
        break;
    case kMapKeyAutoSurvey:
    case kMapKeyAutoAttack:
    case kMapKeySectorSweep:
    case kMapKeyAutoRetreat:
    case kMapKeyAutoImprove:
        ToggleAutomation(ship, command);
        InterfaceHooks().RefreshMainScreenContext();
        break;
    case kMapKeyFormFleet:
        // The stacked ships list, while shown, forms the fleet from its selected rows.
        if (ShipScreens().RunStackedListCommand(kStackedListFormFleet)) {
            break;
        }
        if (ship != nullptr && !IsOwn(ship)) {
            galaxy->ShowMapMessage(GetPlayerMessagePortrait(), GameString("Dialog", "NoAIFleets"), "",
                                   Vec3{-1.0f, -1.0f, -1.0f});
        }
        InterfaceHooks().RefreshMainScreenContext();
        break;
    case kMapKeyBreakUpFleet:
        if (ShipScreens().RunStackedListCommand(kStackedListDisband)) {
            break;
        }
        if (IsOwn(ship) && ship->IsFleet()) {
            static_cast<CFleet*>(ship)->Disband();
        }
        InterfaceHooks().RefreshMainScreenContext();
        break;
    case kMapKeyCentre:
        CentreOnSelection(ship, selected);
        break;
    case kMapKeyFrameRate:
        ToggleFrameRateDisplay();
        break;
    case kMapKeyQuickSave:
        StartQuickSave();
        break;
    case kMapKeyHomePlanet:
        OpenHomePlanet(*galaxy, ship);
        break;
    case kMapKeyMiniMapZoomIn:
    case kMapKeyMiniMapZoomOut:
        if (CMiniMap* minimap = GetMainMiniMap()) {
            minimap->StepZoom(command == kMapKeyMiniMapZoomIn);
        }
        break;
    case kMapKeyRallyPoint:
        ToggleRallyPointWindow(ship, planet);
        break;
    case kMapKeyStarport:
        if (IsOwn(planet) && planet->GetColony() != nullptr) {
            QueueStarport(planet, nullptr, false, 0);
        }
        break;
    case kMapKeyColonyGroup:
        if (classCivilization* human = galaxy->GetCivilization(g_currentPlayer)) {
            if (classPlanet* grouped = human->FindPlanetInColonyGroup(1)) {
                SelectPlanet(grouped);
            }
        }
        break;
    case kMapKeySpaceTruck:
        UseSpaceTruck(*galaxy, ship);
        break;
    case kMapKeyPolyCounter:
        // The map's count of drawn primitives, and a report of them from the scene's next frame.
        if (C3DWindow* view = GetGalaxyMapView()) {
            view->TogglePolyCounter();
            if (IScene* scene = view->GetScene()) {
                scene->RequestPolyCountReport();
            }
        }
        break;
    default:
        // The numbers between the commands (2, 17, 52) are bound to no key.
        break;
    }
}
