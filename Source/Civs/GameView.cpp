/*
 * Finds the running game's objects for the presentation. The searching is done once, in the
 * GameActions functions; the GameView lookups forward to their namesakes there and return the
 * result as const, so a change to a search reaches both. Planets, stars and ships are asked of the
 * current galaxy, with null when there is none, while civilizations and colonies come from free
 * functions.
 */
#include "Civs/GameView.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"

namespace GameActions {
classGalaxy* Galaxy() {
    return GetGalaxy();
}

classCivilization* Player() {
    return HumanCivilization();
}

classCivilization* Civ(int32_t slot) {
    return CivilizationOfSlot(slot);
}

classPlanet* Planet(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetPlanet(id) : nullptr;
}

classColony* Colony(int32_t planetId) {
    return ColonyOfPlanet(planetId);
}

classStar* Star(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetStar(id) : nullptr;
}

classStarShip* Ship(int32_t id) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->FindShip(id) : nullptr;
}
} // namespace GameActions

namespace GameView {
const classGalaxy* Galaxy() {
    return GameActions::Galaxy();
}

// Answers the bare slot number without checking that a civilization occupies it.
int32_t PlayerSlot() {
    return g_currentPlayer;
}

const classCivilization* Player() {
    return GameActions::Player();
}

const classCivilization* Civ(int32_t slot) {
    return GameActions::Civ(slot);
}

const classPlanet* Planet(int32_t id) {
    return GameActions::Planet(id);
}

const classColony* Colony(int32_t planetId) {
    return GameActions::Colony(planetId);
}

const classStar* Star(int32_t id) {
    return GameActions::Star(id);
}

const classStarShip* Ship(int32_t id) {
    return GameActions::Ship(id);
}
} // namespace GameView
