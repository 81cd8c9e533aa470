// The ability summary of a starbase, as the galaxy composes it for the starbase texts.
#include "Screens/Ships/StarbaseAbilityText.h"

#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"

std::string DescribeStarbaseAbilities(const classStarShip* ship) {
    std::string text;
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->BuildStarbaseAbilityText(text, ship);
    }
    return text;
}
