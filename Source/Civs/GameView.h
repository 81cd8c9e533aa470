// The presentation's door into the running game. Screens and the map read the galaxy, the
// civilizations, planets, colonies, stars and ships through GameView, whose lookups answer const
// objects; they change the game only by calling the model's named operations on an object that
// GameActions hands back for that call. Every lookup answers null outside a game and for an id or
// slot that names nothing.
#pragma once

#include <cstdint>

class classCivilization;
class classColony;
class classGalaxy;
class classPlanet;
class classStar;
class classStarShip;

namespace GameView {
const classGalaxy* Galaxy();
// The slot of the player at the screen (the human), and its civilization.
int32_t PlayerSlot();
const classCivilization* Player();
const classCivilization* Civ(int32_t slot);
const classPlanet* Planet(int32_t id);
const classColony* Colony(int32_t planetId);
const classStar* Star(int32_t id);
const classStarShip* Ship(int32_t id);
} // namespace GameView

// The same lookups answering changeable objects, for the call of a named model operation only
// (GameActions::Player()->SetTaxRate(rate)); a screen keeps no such pointer to read through.
namespace GameActions {
classGalaxy* Galaxy();
classCivilization* Player();
classCivilization* Civ(int32_t slot);
classPlanet* Planet(int32_t id);
classColony* Colony(int32_t planetId);
classStar* Star(int32_t id);
classStarShip* Ship(int32_t id);
} // namespace GameActions
