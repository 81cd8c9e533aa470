// The ship screens' part of the program: the screens they register in the shell's creation table
// and the popup hand-over and refreshes they lend the shell.
#pragma once

#include "Shell/ShipScreensLink.h"

class ShipScreensLink : public IShipScreens {
public:
    void PreparePopup(int32_t kind, classEditFieldWin* screen, const PopupRequest& request) override;
    void RefreshShownShipScreen() override;
    void RefreshShipInfoPanel(classStarShip* ship) override;
};

// Installs the ship screens in the shell and registers their factories; the program calls it once
// before it starts.
void RegisterShipScreens();
