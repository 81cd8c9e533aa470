// The map's selection and placement modes as the shell keeps them: a ship, planet, asteroid field
// or mining base becomes the galaxy's selection (one slot per family), and the placement modes
// (agent, launch point, target cross, asteroid move) switch one another off and set the drawn
// cursor. The map view itself draws the markers; the galaxy holds the selection.
#pragma once

#include <cstdint>

class CAsteroidField;
class CAsteroidFieldMiningBase;
class XRObject;
class classPlanet;
class classStarShip;

// A click selects only with the game option "AutoSelectShip" on; a command always does. Clears the
// other slots, plays the click sound (own or foreign ship) when asked, and scrolls to the ship (a
// click only with "AutoFocus" on); a command with "CancelDestinationOnClick" also clears the
// ship's orders and automation.
void SelectShip(classStarShip* ship, bool playSound, bool byCommand);
// Clears the star, asteroid field and mining base slots and plays the star click sound.
void SelectPlanet(classPlanet* planet);
// Each clears the ship, star, planet, asteroid field and mining base slots first.
void SelectAsteroidField(CAsteroidField* field);
void SelectMiningBase(CAsteroidFieldMiningBase* base);

// The placement modes; switching one on switches the others off. The launch point mode marks the
// planet's launch tiles on the map; the asteroid move mode waits for the colony the mining base
// (by id) is to supply.
void SetAgentPlacementCursor(bool on);
void SetLaunchPointMode(bool on, XRObject* object);
void SetTargetCrossMode(bool on, int32_t rallyPointId);
void SetMoveAsteroidMode(bool on, int32_t miningBaseId);

// Ctrl and the arrow keys (commands 65-68) turn the map camera: up and down tilt it by half a
// radian, left and right turn it by a whole one.
void MoveMapCamera(int32_t command);

// The map view's scroll event for Shift and the arrow keys (commands 69-72); answers the command
// minus 69.
constexpr int32_t kMapScrollEvent = 0x424;
int32_t ScrollMapByKey(int32_t command);
