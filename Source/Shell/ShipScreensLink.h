// What the ship screens lend the shell: handing a ship-screen popup its ship, fleet or design before
// it shows, and the refreshes the model asks for. The program installs the ship screens'
// implementation before it starts; the default (a shell without them) does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class XRObject;
class classEditFieldWin;
class classStarShip;
struct PopupRequest;

// The map commands the stacked ships list carries out for its selection.
constexpr int32_t kStackedListFormFleet = 0;
constexpr int32_t kStackedListDisband = 1;
constexpr int32_t kStackedListDecommission = 2;

class IShipScreens {
public:
    virtual ~IShipScreens() = default;

    // The popup manager is about to show a ship screen for a request of the kind.
    virtual void PreparePopup(int32_t /*kind*/, classEditFieldWin* /*screen*/, const PopupRequest& /*request*/) {}
    // The first shown of the ship details screen and the fleet manager refreshes itself.
    virtual void RefreshShownShipScreen() {}
    // The ship details screen refreshes when it shows the ship.
    virtual void RefreshShipInfoPanel(classStarShip* /*ship*/) {}
    // --- the main screen's side panels
    // The ship or fleet panel refreshes when it shows the ship (a ship moved or was refitted).
    virtual void RefreshSelectedShipPanel(classStarShip* /*ship*/) {}
    // The panels forget an object that leaves the galaxy.
    virtual void ForgetObjectInPanels(XRObject* /*object*/) {}
    // The fleet panel refreshes (a battle changed its fleet); with rebuild, its member rows too.
    virtual void RefreshFleetPanel(bool /*rebuild*/) {}
    // While the stacked ships list is shown, it takes the map's form fleet, disband fleet and
    // decommission commands (kStackedList...) for its selected rows: true when it took one.
    virtual bool RunStackedListCommand(int32_t /*command*/) { return false; }
    // --- the fleet battle screen, for the battle processes
    virtual void AddFleetBattleText(const std::string& /*text*/) {}
    virtual void EndFleetBattleFirstRound() {}
    // The battle has played out: the fleet report is shown over the battle.
    virtual void ShowBattleReport() {}
    // A volley for the combat log: the options are killed, beam, mass driver and missile.
    virtual void AddFleetBattleLogEntry(classStarShip* /*attacker*/, classStarShip* /*target*/, int32_t /*damage*/,
                                        const std::array<uint8_t, 4>& /*options*/) {}
    virtual void AddFleetBattleDamage(classStarShip* /*ship*/, int32_t /*damage*/) {}
    virtual void RemoveShipFromFleetBattleScreen(int32_t /*shipId*/, int32_t /*option*/) {}
    // After the device was reset: the battle shown takes its rebuilt ship graphics.
    virtual void RestoreBattleGraphics() {}
};

// The installed ship screens, else the default.
IShipScreens& ShipScreens();
// Installs the program's ship screens (not owned; null puts the default back).
void InstallShipScreens(IShipScreens* screens);
