// The keyboard commands of the galaxy map: the "StarMapKeys" binding table of the map display and
// the callback that carries out the commands of it and of the main screen's "GameScr".
#pragma once

#include "Window/KeyMapManager.h"

#include <cstdint>

class MWin;

// The commands the handler carries out so far, by their key map numbers.
enum MapKeyCommand : int32_t {
    kMapKeyNextShip = 1,
    kMapKeyEndTurn = 3,
    kMapKeyEndShipTurn = 4,
    kMapKeyDecommission = 5,
    kMapKeySentry = 6,
    kMapKeyDetails = 7,
    kMapKeyGuard = 8,
    kMapKeyConstructor = 9,
    kMapKeyFormFleet = 10,
    kMapKeyBreakUpFleet = 11,
    kMapKeyAutoSurvey = 12,
    kMapKeyAutoAttack = 13,
    kMapKeySectorSweep = 14,
    kMapKeyAutoRetreat = 15,
    kMapKeyTargetCross = 16,
    kMapKeyPause = 18,
    kMapKeyQuickProject = 19,
    kMapKeyLaunchPoint = 20,
    kMapKeyCentre = 21,
    kMapKeyRallyPoint = 22,
    kMapKeyZoomIn = 23,
    kMapKeyZoomOut = 24,
    kMapKeyPresetFirst = 25,
    kMapKeyPresetLast = 29,
    kMapKeyOptions = 30,
    kMapKeyNewGame = 31,
    kMapKeyFrameRate = 32,
    kMapKeyQuickSave = 33,
    kMapKeySaveScreen = 34,
    kMapKeyStrongestFleet = 35,
    kMapKeyGrid = 36,
    kMapKeyMusic = 37,
    kMapKeyStrongestShip = 38,
    kMapKeyPlanetList = 39,
    kMapKeyShipList = 40,
    kMapKeyPanelFirst = 41, // F3-F7, F9
    kMapKeyPanelLast = 46,
    kMapKeyCloseMapPanel = 47,
    kMapKeyToggleMapSize = 48,
    kMapKeyHomePlanet = 49,
    kMapKeyStarport = 50,
    kMapKeyColonyGroup = 51,
    kMapKeyMiniMapZoomIn = 53,
    kMapKeyMiniMapZoomOut = 54,
    kMapKeyTalksFirst = 55,
    kMapKeyTalksLast = 64,
    kMapKeyCameraFirst = 65,
    kMapKeyCameraLast = 68,
    kMapKeyScrollFirst = 69,
    kMapKeyScrollLast = 72,
    kMapKeyPreviousPlanet = 73,
    kMapKeyNextPlanet = 74,
    kMapKeyAutoImprove = 75,
    kMapKeyPolyCounter = 76,
    kMapKeySpaceTruck = 77,
    kMapKeyLast = 77,
};

// The map view's events of the camera keys.
constexpr int32_t kMapEventCentre = 1055, kMapEventCentreMode = 3;
constexpr int32_t kMapEventCameraZoomOut = 1056, kMapEventCameraZoomIn = 1057, kMapEventCameraPreset = 1059;

// The binding table of "StarMapKeys", ended by an entry with flags -1.
const KeyBindingEntry* StarMapKeyBindings();

// The key callback of "GameScr" and "StarMapKeys": acts on presses of commands 1-77.
void MapKeyHandler(MWin* window, int32_t command, intptr_t pressed);
