// The program's key path for the screen tests: the screens' own key maps attached as the start-up
// attaches them, with the callbacks the planet screens register.
#pragma once

#include "Galaxy/Galaxy.h"
#include "Screens/Planets/PlanetScreens.h"
#include "Shell/DesktopEvents.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellState.h"
#include "Window/EditFieldWin.h"
#include "Window/KeyMapManager.h"
#include "Window/MWin.h"

// The program's key path for the screens the test made and put in the creation table: the
// desktop's event handler, a key map manager, and the screens' key maps attached by the start-up's
// screen creation, which makes no screen of its own (factories an earlier test registered are
// forgotten). Undone (with the creation table) at the end.
class ScreenKeysAtStartUp {
public:
    ScreenKeysAtStartUp() {
        previous = GetKeyMapManager();
        SetKeyMapManager(&keys);
        GetDesktopWindow()->SetEventCallback(&DesktopEventHandler);
        RegisterPlanetScreenKeys();
        ForgetScreenFactories();
        // The creation loads a new game's rule data into the galaxy; the test's galaxy keeps its own.
        classGalaxy* galaxy = GetGalaxy();
        SetGalaxy(nullptr);
        CreateMainWindows();
        SetGalaxy(galaxy);
    }
    ~ScreenKeysAtStartUp() {
        // The creation made the message box (the one screen the test did not make).
        if (classEditFieldWin* box = FindCreatedScreen("CMessageBoxWnd")) {
            GetDesktopWindow()->RemoveChild(box);
            delete box;
        }
        ResetScreenCreation();
        Shell().mainWindowsCreated = false;
        GetDesktopWindow()->SetEventCallback(nullptr);
        SetKeyMapManager(previous);
    }
    ScreenKeysAtStartUp(const ScreenKeysAtStartUp&) = delete;
    ScreenKeysAtStartUp& operator=(const ScreenKeysAtStartUp&) = delete;

private:
    KeyMapManager keys;
    KeyMapManager* previous = nullptr;
};
