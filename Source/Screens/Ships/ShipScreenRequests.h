// How the map, the panels and the ship screens ask for a ship screen: each queues its popup kind
// with the ship, fleet or design it shows.
#pragma once

#include <cstdint>

class XRObject;
class classPlanet;
class classShipTypes;
class classStarShip;

// The ship details screen (kind 32) for a ship or fleet, or for a design without a ship.
void QueueShipDetailsPopup(classStarShip* ship);
void QueueDesignDetailsPopup(classShipTypes* design);
// The fleet manager (kind 45) for an own living fleet; nothing for anything else.
void QueueFleetDetailsPopup(classStarShip* fleet);
// The mining base dialog (kind 46): the player chooses the kind of base the space truck (or a
// fleet with one) builds on the asteroid field.
void QueueMiningBaseDialog(classStarShip* truck, XRObject* field);
// The ship report (kind 47) for a ship, fleet or starbase; flag 1 when asked from the fleet manager.
void ShowShipReport(classStarShip* ship, int32_t flag);
// The rally point window (kind 17) with the ship's rally point.
void QueueRallyPointWindow(classStarShip* ship);
// The rally point window assigning a colony's rally target (its current target preselected).
void QueuePlanetRallyPointWindow(classPlanet* planet);
// The rally point window setting a rally point: its type and name; newFlag when it was just placed
// (Cancel removes it again).
void QueueRallyPointSetup(XRObject* rallyPoint, int32_t newFlag);
// The starport (kind 27) of an own colonised planet with the design to offer (null: the design the
// colony builds) and the main screen's panel mode to go back to.
void ShowStarportScreen(classPlanet* planet, classShipTypes* design, int32_t returnPanelMode);

// Refreshes the main screen's ship side panel when it was made and is shown.
void RefreshShownShipPanel();

// The fleet report and the fleet battle screen ask each other through these.
// Sets the report to the two fleets (when both are given) and shows it over the fleet battle
// screen; with prepare only it is filled and stays hidden. Without the battle screen shown, the
// report is queued as popup kind 31.
void ShowFleetReport(classStarShip* first, classStarShip* second, bool prepareOnly);
// Hides the report and gives the battle its pause state back.
void CloseFleetReport();
// The report forgets the fleets it shows (the battle's end disbands and removes them).
void ClearFleetReport();
// The battle screen made pauses its scene, or goes back to the player's own pause choice; nothing
// without one.
void PauseFleetBattle();
void ResumeFleetBattle();
// Whether the battle screen is made and shown.
bool IsFleetBattleShown();
