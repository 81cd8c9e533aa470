// The ship screens' part of the program: the screens they register in the shell's creation table
// and the popup hand-over and refreshes they lend the shell.
#pragma once

#include "Shell/ShipScreensLink.h"

class ShipScreensLink : public IShipScreens {
public:
    void PreparePopup(int32_t kind, classEditFieldWin* screen, const PopupRequest& request) override;
    void RefreshShownShipScreen() override;
    void RefreshShipInfoPanel(classStarShip* ship) override;
    void RefreshSelectedShipPanel(classStarShip* ship) override;
    bool RunStackedListCommand(int32_t command) override;
    void ForgetObjectInPanels(XRObject* object) override;
    void RefreshFleetPanel(bool rebuild) override;
    void AddFleetBattleText(const std::string& text) override;
    void EndFleetBattleFirstRound() override;
    void ShowBattleReport() override;
    void AddFleetBattleLogEntry(classStarShip* attacker, classStarShip* target, int32_t damage,
                                const std::array<uint8_t, 4>& options) override;
    void AddFleetBattleDamage(classStarShip* ship, int32_t damage) override;
    void RemoveShipFromFleetBattleScreen(int32_t shipId, int32_t option) override;
    void RestoreBattleGraphics() override;
};

// Installs the ship screens in the shell and registers their factories; the program calls it once
// before it starts.
void RegisterShipScreens();
