// The planet screens' part of the program: the colony management screen and the purchase dialog
// registered in the shell's creation table, and the operations the shell's interface hooks lend
// from them.
#pragma once

#include "Shell/PlanetScreensLink.h"

class PlanetScreensLink : public IPlanetScreens {
public:
    void OpenPlanetScreen(classPlanet* planet, int32_t returnPanelMode) override;
    void RefreshVisiblePlanetScreens() override;
    void RefreshPlanetTile(classPlanet* planet, int32_t x, int32_t y) override;
    void SetupQuickProject(classPlanet* planet, int32_t mode) override;
    void OnPlanetScreenKey(int32_t command) override;
    void PrepareCombatPopup(int32_t kind, classPlanet* planet, classStarShip* ship, void* tactic) override;
    void PrepareStarport(classPlanet* planet, classShipTypes* design, int32_t returnPanelMode) override;
    void OpenTroopLoading(classPlanet* planet, classStarShip* ship) override;
    void ShowAgentPlacement(classPlanet* planet) override;
    void UpdatePlanetInList(XRObject* planet, bool wholeList) override;
    void UpdateShipInList(classStarShip* ship, bool wholeList) override;
    void ShowPlanetShipListOf(bool ships) override;
    void ForgetGame() override;
};

// Installs the planet screens in the shell and registers their factories; the program calls it
// once before it starts.
void RegisterPlanetScreens();
// A new game is about to begin: the starport lets go of the old game's planet, designs and model.
// Registration subscribes it to the shell's game reset.
void PlanetScreensForgetGame();

// Gives the ship view screens (ship design screen, shipyard, starport) and the planet screens
// (planet window, planet details) their key callbacks; part of RegisterPlanetScreens.
void RegisterPlanetScreenKeys();
