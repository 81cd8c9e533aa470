// What the planet screens lend the shell: opening the colony management screen for a planet, and
// the refreshes the model asks for through the interface hooks. The program installs the planet
// screens' implementation before it starts; the default (a shell without them) does nothing.
#pragma once

#include <cstdint>

class XRObject;
class classPlanet;
class classShipTypes;
class classStarShip;

class IPlanetScreens {
public:
    virtual ~IPlanetScreens() = default;

    // Sets the colony management screen to the planet and shows it; the main screen goes back to
    // the panel mode when it closes.
    virtual void OpenPlanetScreen(classPlanet* /*planet*/, int32_t /*returnPanelMode*/) {}
    // Refreshes the planet screens that are shown.
    virtual void RefreshVisiblePlanetScreens() {}
    // Redraws one tile when the colony management screen shows the planet.
    virtual void RefreshPlanetTile(classPlanet* /*planet*/, int32_t /*x*/, int32_t /*y*/) {}
    // Gives the quick project dialog its planet and mode (0 improvements, 1 ships) before the
    // popup manager shows it.
    virtual void SetupQuickProject(classPlanet* /*planet*/, int32_t /*mode*/) {}
    // The planet screens' key commands (256 next planet, 257 previous, 258 demolish or remove).
    virtual void OnPlanetScreenKey(int32_t /*command*/) {}
    // Hands the invasion screen (kind 5), the invasion tactics dialog (kind 6) or the troop loading
    // dialog (kind 26) its planet, ship and tactic before the popup manager shows it.
    virtual void PrepareCombatPopup(int32_t /*kind*/, classPlanet* /*planet*/, classStarShip* /*ship*/,
                                    void* /*tactic*/) {}
    // Hands the starport (kind 27) the planet, the design to offer (null: the design the colony
    // builds) and the panel mode to go back to, before the popup manager shows it.
    virtual void PrepareStarport(classPlanet* /*planet*/, classShipTypes* /*design*/, int32_t /*returnPanelMode*/) {}
    // Sets the troop loading dialog to the planet and the ship in its orbit and shows it.
    virtual void OpenTroopLoading(classPlanet* /*planet*/, classStarShip* /*ship*/) {}
    // The planets and ships list's row of a planet or ship (the whole list with wholeList set or
    // a null object), only while the list is shown.
    virtual void UpdatePlanetInList(XRObject* /*planet*/, bool /*wholeList*/) {}
    virtual void UpdateShipInList(classStarShip* /*ship*/, bool /*wholeList*/) {}
    // Gives the agent placement window the planet, raises and shows it.
    virtual void ShowAgentPlacement(classPlanet* /*planet*/) {}
    // The planets and ships list turns to its planets or its ships (the panel keys).
    virtual void ShowPlanetShipListOf(bool /*ships*/) {}
    // The last game is gone (a load or a new game deleted its planets and improvement records): the
    // planet screens let go of what they kept of it.
    virtual void ForgetGame() {}
};

// The installed planet screens, else the default.
IPlanetScreens& PlanetScreens();
// Installs the program's planet screens (not owned; null puts the default back).
void InstallPlanetScreens(IPlanetScreens* screens);
