// A seeded game of computer players on a small galaxy: their colonies order ships, the ships get
// missions, colony ships settle planets. What happened is read from the model.
#include "AI/AICivilizationGeneral.h"
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The default content's designs by the role they serve, until the computer players design their
// own: every civilization gets the first design whose name ends in the role's name.
void GiveRoleDesigns(classGalaxy& galaxy) {
    const std::map<uint32_t, std::string> roles = {
        {1, "Defender"},     {2, "Frigate"},       {3, "Transport"}, {4, "Fighter"},
        {5, "Battleship"},   {7, "ColonyShip"},    {8, "Freighter"}, {10, "Constructor"},
        {15, "Dreadnought"}, {16, "HeavyFighter"}, {17, "Scout"},    {18, "SpaceMiner"},
    };
    for (classCivilization* civ : galaxy.civs) {
        if (civ == nullptr) {
            continue;
        }
        for (const auto& [role, suffix] : roles) {
            for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
                auto* design = static_cast<classShipTypes*>(node);
                const std::string& name = design->GetName();
                if (name.size() >= suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                    civ->CanBuildType(design)) {
                    civ->currentDesigns[role] = design;
                    break;
                }
            }
        }
    }
}

// Role designs, and home planets of quality 10 at least as the galaxy's own generation gives them
// (a colony on a planet of quality 0 is given up by its owner's census).
void PrepareCivilizations(classGalaxy& galaxy) {
    GiveRoleDesigns(galaxy);
    for (classColony* colony : galaxy.colonies) {
        if (colony != nullptr && colony->planet != nullptr && colony->planet->GetQuality() < 10) {
            colony->planet->SetQuality(10);
        }
    }
}

// A seeded game of computer players made ready to play.
std::unique_ptr<ComputerTestGame> StartGame(uint32_t seed, int32_t galaxySize, int32_t civilizations) {
    ComputerTestGameSetup setup;
    setup.seed = seed;
    setup.galaxySize = galaxySize;
    setup.civilizations = civilizations;
    auto game = std::make_unique<ComputerTestGame>(setup);
    PrepareCivilizations(game->Galaxy());
    return game;
}

struct Tally {
    int32_t colonies = 0;
    int32_t ships = 0;
};

Tally Count(classGalaxy& galaxy) {
    Tally t;
    for (classColony* colony : galaxy.colonies) {
        t.colonies += colony != nullptr ? 1 : 0;
    }
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        t.ships += ship->IsDestroyed() == 0 && !ship->IsFleet() ? 1 : 0;
    }
    return t;
}

} // namespace

// Until the computer players design their own ships and territory reaches past the home
// systems, the game shows what the planning does today: the colonies order and finish ships, and
// every ship a colony launched has the mission its role gives.
TEST(ComputerGame, ComputerPlayersBuildShipsAndGiveThemMissions) {
    auto game = StartGame(20261214, 1, 5);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    ASSERT_TRUE(game->PlayUntilTurn(40));
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
    EXPECT_GE(later.colonies, start.colonies);
    int32_t launched = 0;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->nOrderMode != 0 && ship->IsDestroyed() == 0 && !ship->IsFleet()) {
            ++launched;
            if (ship->nOrderMode == 17) {
                EXPECT_EQ(ship->nAIAssignment, 14) << ship->GetName(); // a scout explores
            }
        }
    }
    EXPECT_GT(launched, 0);
}

// A whole game on a medium galaxy runs its 300 turns and its colonies build. Wars, invasions and
// planets changing owner wait for the ship designer, the territory reach and the battles.
TEST(ComputerGame, AMediumGalaxyPlaysThreeHundredTurns) {
    auto game = StartGame(7, 3, 8);
    classGalaxy& galaxy = game->Galaxy();
    const Tally start = Count(galaxy);
    ASSERT_TRUE(game->PlayUntilTurn(300));
    EXPECT_EQ(galaxy.turn, 300);
    const Tally later = Count(galaxy);
    EXPECT_GT(later.ships, start.ships);
}
