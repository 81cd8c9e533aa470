// What the main game screen asks of the application shell, which sits above the map view's
// library: its control kinds, key maps, commands, sounds and the other screens. The shell installs
// its implementation before it creates the screens; the default answers as a program without a
// shell does (no screens, no sounds, commands that do nothing).
#pragma once

#include "Window/KeyMapManager.h"

#include <cstdint>
#include <string>

class IniSettings;
class XRObject;
class MWinEditFields;
class classEditFieldWin;
class classPlanet;
class classStarShip;

class IGameScreenShell {
public:
    virtual ~IGameScreenShell() = default;

    // The shell's own layout kinds the screen's layout uses (the property page host).
    virtual void RegisterControlTypes(MWinEditFields& /*controls*/) {}
    // The galaxy map's key map and its handler; the default has none.
    virtual const KeyBindingEntry* MapKeyBindings() { return nullptr; }
    virtual KeyCallback MapKeyHandler() { return nullptr; }
    // Whether the cheat keys are on, and their handler (the map "CheatKeys" is made at start
    // without one and bound to the main screen with it).
    virtual bool CheatKeysOn() { return false; }
    virtual KeyCallback CheatKeyHandler() { return nullptr; }

    // --- commands
    // End Turn: the next turn is asked for when the human player may end the turn.
    virtual void EndTurn() {}
    // Selects the player's next ship that awaits orders.
    virtual void FindNextShip() {}
    // Queues the game menu.
    virtual void OpenGameMenu() {}
    // Leaves launch point, rally point placement, asteroid move and agent placement (all four).
    virtual void LeaveCursorModes() {}
    // Rally point placement for a new point (-1) or to move the point of an id.
    virtual void EnterRallyPlacement(int32_t /*rallyPointId*/) {}
    // The rally point window for a point.
    virtual void ShowRallyPointWindow(XRObject* /*point*/) {}
    // The rally point window for a point just placed on the map, to name it and choose its order.
    virtual void SetUpNewRallyPoint(XRObject* point) { ShowRallyPointWindow(point); }
    // The rally point the rally placement moves (its id), -1 while it places a new one.
    virtual int32_t RallyPointToMove() { return -1; }
    // The civilization manager's rally page, when it shows, lists the points again.
    virtual void RefreshRallyPage() {}
    // The map's cursor modes, as the shell keeps them; each leave ends one.
    virtual bool IsCursorMode(int32_t /*mode*/) { return false; }
    virtual void LeaveCursorMode(int32_t /*mode*/) {}
    // A page of the context host by context mode (0 graph, 1 ship, 2 fleet, 3 planet, 4 plain,
    // 5 stacked objects, 6 mining base), null while its screen family has not built it.
    virtual classEditFieldWin* ContextPage(int32_t /*mode*/) { return nullptr; }
    // Hands the page of a context mode the selected object (null clears it) once the page shows.
    virtual void SetContextObject(int32_t /*mode*/, XRObject* /*object*/) {}
    // Agent placement (the agent button).
    virtual void EnterAgentPlacement() {}
    // The shell's message for a section and key (agent placement while espionage is off).
    virtual void ShowMessage(const char* /*section*/, const char* /*key*/) {}
    // Click sound 1 or 2.
    virtual void PlayClick(int32_t /*which*/) {}
    // A map click's ship selection (the other selections cleared, the click sound, the map
    // scrolled to the ship); false when the shell leaves it to the map view.
    virtual bool SelectShip(classStarShip* /*ship*/) { return false; }
    // The same for a planet (the star, asteroid field and mining base slots cleared, the click
    // sound, its panel) and for an asteroid field or a mining base (the ship and the other slots
    // cleared, the click sound).
    virtual bool SelectPlace(XRObject* /*object*/) { return false; }
    // The windows a double click on the map opens: ship details (popup 32), the fleet manager
    // (45), the report on a foreign ship, the espionage prompt for a relation level, and the
    // planet window unless one is up.
    virtual void ShowShipPopup(classStarShip* /*ship*/) {}
    virtual void ShowFleetPopup(classStarShip* /*fleet*/) {}
    virtual void ShowShipReport(classStarShip* /*ship*/) {}
    virtual void ShowRelationLevelPrompt(int32_t /*level*/) {}
    virtual void OpenPlanetWindow(classPlanet* /*planet*/) {}

    // --- what the screen reads
    // A screen of the shell's creation table by class name, or null.
    virtual classEditFieldWin* FindScreen(const char* /*className*/) { return nullptr; }
    virtual IniSettings* Preferences() { return nullptr; }
    virtual uint32_t InterfaceColor() { return 0xFFFFFFFFu; }
    // A population (in the model's units) as the interface writes it.
    virtual std::string FormatPopulation(uint32_t amount) { return std::to_string(amount); }
    virtual bool IsGameInProgress() { return false; }
    virtual bool IsEspionageDisabled() { return false; }
    // Whether the game fills the whole display (the edge strips scroll only then).
    virtual bool IsFullScreen() { return false; }
};

// The installed shell side, else the default.
IGameScreenShell& GameScreenShell();
// Installs the shell's side (not owned; null puts the default back).
void InstallGameScreenShell(IGameScreenShell* shell);
