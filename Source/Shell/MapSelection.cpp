// The map's selection slots and placement modes.
#include "Shell/MapSelection.h"

#include "Core/ModelHooks.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "Shell/ShellState.h"
#include "Ships/StarShip.h"
#include "Window/AnimatedCursor.h"

namespace {
int32_t SelectionGameOption(const char* key, int32_t fallback) {
    return GameFolders().Preferences().GetInt("GameOptions", key, fallback);
}

// The drawn cursor of a placement mode; the system cursor stays as it is.
void SetPlacementCursor(const char* image) {
    ShellState& shell = Shell();
    if (shell.switches.softwareCursor != 0 && shell.animatedCursor) {
        shell.animatedCursor->SetCursor(image);
    }
}

void PlayStarClick(const XRObject& object) {
    InterfaceHooks().PlaySound(object.GetOwner() == g_currentPlayer ? "XR2_ClickPlayerStar" : "EmptyStar_Clicked");
}

// The slots of the objects that are not ships: star, planet, asteroid field (A), mining base (B).
void ClearPlaceSlots(classGalaxy& galaxy, bool planetToo) {
    galaxy.SetSelectedStar(nullptr);
    if (planetToo) {
        galaxy.SetSelectedPlanet(nullptr);
    }
    galaxy.SetSelectedObjectA(nullptr);
    galaxy.SetSelectedObjectB(nullptr);
}

// An asteroid field or mining base becomes the selection in its own slot.
void SelectPlaceObject(XRObject* object, bool field) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    galaxy->SetSelectedShip(nullptr);
    ClearPlaceSlots(*galaxy, true);
    if (object == nullptr) {
        return;
    }
    PlayStarClick(*object);
    if (field) {
        galaxy->SetSelectedObjectA(object);
    } else {
        galaxy->SetSelectedObjectB(object);
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void EndOtherPlacementModes(bool keepLaunch, bool keepTarget, bool keepAsteroid) {
    ShellState& shell = Shell();
    C3DWindow* view = GetGalaxyMapView();
    if (!keepLaunch) {
        // The map view drops the launch tiles it marked.
        if (shell.launchPointCursor && view != nullptr) {
            view->ShowLaunchPoints(nullptr);
        }
        shell.launchPointCursor = false;
    }
    if (!keepTarget) {
        shell.targetCursor = false;
        shell.targetRallyPointId = -1;
    }
    if (!keepAsteroid) {
        // ... and the mining base it waited with.
        if (shell.asteroidMoveCursor && view != nullptr) {
            view->SetPendingTarget(-1);
        }
        shell.asteroidMoveCursor = false;
        shell.movingMiningBaseId = -1;
    }
    shell.agentPlacementCursor = false;
}
} // namespace

void SelectShip(classStarShip* ship, bool playSound, bool byCommand) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || (!byCommand && SelectionGameOption("AutoSelectShip", 1) == 0)) {
        return;
    }
    Shell().selectionByDriver = !byCommand;
    ClearPlaceSlots(*galaxy, true);
    // One ship is marked from now on: a ship picked before on a list of the tile's objects would
    // otherwise go with this one at the next right click.
    galaxy->ClearShipMarks();
    if (ship != nullptr && playSound) {
        InterfaceHooks().PlaySound(ship->GetOwner() == g_currentPlayer ? "XR2_ClickPlayerShip" : "XR2_ClickAlienShip");
    }
    galaxy->SetSelectedShip(ship);
    // The panel below the map shows the ship, whoever picked it (the map, a list, Find, the turn).
    if (CGameScreen* screen = GetGameScreen()) {
        screen->ShowContextFor(ship);
    }
    InterfaceHooks().RefreshMainScreenContext();
    if (ship == nullptr) {
        return;
    }
    if (byCommand || SelectionGameOption("AutoFocus", 1) != 0) {
        const Vec3& at = ship->GetPosition();
        MapViewHooks().ScrollMapToPoint(at.x, at.y, at.z, true);
    }
    if (byCommand && SelectionGameOption("CancelDestinationOnClick", 0) != 0) {
        ship->ClearOrders(1);
        ship->ClearAutomation();
    }
}

void SelectPlanet(classPlanet* planet) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    ClearPlaceSlots(*galaxy, false);
    if (planet != nullptr) {
        PlayStarClick(*planet);
    }
    galaxy->SetSelectedPlanet(planet);
    // The panel below the map shows the planet, as after a click on it.
    if (CGameScreen* screen = GetGameScreen()) {
        screen->ShowContextFor(planet);
    }
    InterfaceHooks().RefreshMainScreenContext();
}

void SelectAsteroidField(CAsteroidField* field) {
    SelectPlaceObject(field, true);
}

void SelectMiningBase(CAsteroidFieldMiningBase* base) {
    SelectPlaceObject(base, false);
}

void SetAgentPlacementCursor(bool on) {
    ShellState& shell = Shell();
    if (on) {
        EndOtherPlacementModes(false, false, false);
    }
    shell.agentPlacementCursor = on;
    SetPlacementCursor(!on ? "Arrow.png" : shell.agentRemovalMode ? "Remove_Agent.png" : "Place_Agent.png");
}

void SetLaunchPointMode(bool on, XRObject* object) {
    if (on) {
        EndOtherPlacementModes(true, false, false);
    }
    Shell().launchPointCursor = on;
    SetPlacementCursor(on ? "LaunchPt.png" : "Arrow.png");
    // The map view marks the planet's launch tiles while the mode is on; the click picks one.
    if (C3DWindow* view = GetGalaxyMapView()) {
        auto* planet = on ? dynamic_cast<classPlanet*>(object) : nullptr;
        view->ShowLaunchPoints(planet);
    }
}

void SetTargetCrossMode(bool on, int32_t rallyPointId) {
    ShellState& shell = Shell();
    if (on) {
        EndOtherPlacementModes(false, true, false);
    }
    shell.targetCursor = on;
    shell.targetRallyPointId = rallyPointId;
    SetPlacementCursor(on ? "Cross.png" : "Arrow.png");
}

void SetMoveAsteroidMode(bool on, int32_t miningBaseId) {
    ShellState& shell = Shell();
    if (on) {
        EndOtherPlacementModes(false, false, true);
    }
    shell.asteroidMoveCursor = on;
    shell.movingMiningBaseId = miningBaseId;
    SetPlacementCursor(on ? "Move_Asteroid.png" : "Arrow.png");
    // The map view's next click on a colony makes it the mining base's target.
    if (C3DWindow* view = GetGalaxyMapView()) {
        view->SetPendingTarget(on ? miningBaseId : -1);
    }
}

void MoveMapCamera(int32_t command) {
    static constexpr float kTurns[4][2] = {{0.5f, 0.0f}, {-0.5f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    const int32_t index = command - 65;
    if (C3DWindow* view = GetGalaxyMapView()) {
        const bool known = index >= 0 && index < 4;
        view->RotateCamera(known ? kTurns[index][0] : 0.0f, known ? kTurns[index][1] : 0.0f);
    }
}

int32_t ScrollMapByKey(int32_t command) {
    static constexpr int32_t kOffsets[4][2] = {{0, 150}, {0, -150}, {-150, 0}, {150, 0}};
    const int32_t index = command - 69;
    if (index >= 0 && index < 4 && Shell().closing.load() == 0) {
        MapViewHooks().SendMapViewEvent(kMapScrollEvent, kOffsets[index][0], kOffsets[index][1]);
    }
    return index;
}
