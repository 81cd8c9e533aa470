// The shell's small helpers that the model and the screens share: the player's interface colour,
// the message portrait, amounts in millions, the human player's sensor-range marks and the
// invasion requests.
#pragma once

// Amounts in millions (FormatMillions) are formatted with the game texts, where the model's story
// reaches them too; the screens take them from here.
#include "Core/GameTexts.h"
#include "Foundation/Process.h"

#include <cstdint>
#include <string>

class classPlanet;
class classStarShip;

constexpr uint32_t kDefaultInterfaceColor = 0xFF97B3EAu;
// The map view's event that redraws the sensor ranges of a rectangle.
constexpr int32_t kMapEventSensorRect = 0x40D;

// True when any component differs by more than 0.0001.
bool VectorsDiffer(const float a[3], const float b[3]);
// The observed civilization under AITEST, else the human player.
int32_t GetViewingPlayer();

uint32_t GetInterfaceColor();
void SetInterfaceColor(uint32_t argb);
void ResetInterfaceColor();
// Writes the colour's red, green and blue; answers the packed colour.
uint32_t GetInterfaceColorRGB(uint8_t* red, uint8_t* green, uint8_t* blue);

// Moves the human player's sensor mark from (oldX, oldY) (-1, -1: none) to (x, y) and tells the
// map view the rectangle that covers both discs.
void MoveSensorMark(int32_t player, int32_t radius, int32_t x, int32_t y, int32_t oldX, int32_t oldY);

// Queues the invasion options (kind 6).
void QueueInvasionOptions(classPlanet* planet, classStarShip* ship);
// Puts the invasion (kind 5) right behind the popup on screen, unless the council's anti-aggression
// law forbids it this turn (the player's own ship is told why). Whether it was queued.
bool RequestInvasion(classPlanet* planet, classStarShip* ship, void* tactic);
// An invasion without a screen: its process is made and takes its first step at once. A process
// that ended in that step (the invasion is decided) is freed and null is answered; otherwise the
// caller attaches it.
ProcessPtr StartInvasion(classPlanet* planet, classStarShip* ship, void* tactic);
