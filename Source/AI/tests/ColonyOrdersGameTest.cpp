// A seeded game of computer players on a medium galaxy: what their colonies build on their own,
// read from the ships the colonies launched.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Ships/Starbase.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

// The galaxy generation places the majors; the game's texts name the designs after their roles, and
// home planets get the quality the generation gives a home at least.
std::unique_ptr<ComputerTestGame> StartOrdersGame(uint32_t seed) {
    ComputerTestGameSetup setup;
    setup.generatedMajors = true;
    setup.seed = seed;
    setup.galaxySize = 3;
    setup.civilizations = 8;
    auto game = std::make_unique<ComputerTestGame>(setup);
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    for (classColony* colony : game->Galaxy().colonies) {
        if (colony != nullptr && colony->planet != nullptr && colony->planet->GetQuality() < 10) {
            colony->planet->SetQuality(10);
        }
    }
    return game;
}

// The ships of each role that computer players' colonies launched, by ship id; the ships the game
// began with are left out.
struct LaunchedByRole {
    std::set<int32_t> starting;
    std::set<int32_t> starbases;
    std::array<std::set<int32_t>, 20> ids;
    std::array<std::set<int32_t>, 20> owners;
};

void CollectLaunched(classGalaxy& galaxy, LaunchedByRole& seen) {
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        const classCivilization* owner = galaxy.GetCivilization(ship->GetOwner());
        if (ship->IsDestroyed() != 0 || ship->IsFleet() || ship->GetHomeColony() == nullptr || owner == nullptr ||
            ship->nRole < 0 || ship->nRole >= 20 || seen.starting.count(ship->GetId()) != 0) {
            continue;
        }
        seen.ids[static_cast<size_t>(ship->nRole)].insert(ship->GetId());
        if (ship->GetStarbase() != nullptr) {
            seen.starbases.insert(ship->GetId());
        }
        seen.owners[static_cast<size_t>(ship->nRole)].insert(ship->GetOwner());
    }
}

} // namespace

// Over the first 150 turns the computer players' colonies order constructors, which found
// starbases, and troop ships for invasions themselves, not only colony ships, scouts and warships.
TEST(ColonyOrdersGame, ComputerColoniesBuildConstructorsAndTroopShips) {
    auto game = StartOrdersGame(11);
    classGalaxy& galaxy = game->Galaxy();
    LaunchedByRole seen;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        seen.starting.insert(ship->GetId());
    }
    for (int32_t turn = 5; turn <= 150; turn += 5) {
        ASSERT_TRUE(game->PlayUntilTurn(turn));
        CollectLaunched(galaxy, seen);
    }
    for (size_t role = 0; role < seen.ids.size(); ++role) {
        if (!seen.ids[role].empty()) {
            std::printf("role %zu: %zu ships of %zu civilizations\n", role, seen.ids[role].size(),
                        seen.owners[role].size());
        }
    }
    std::printf("starbases founded: %zu\n", seen.starbases.size());
    EXPECT_FALSE(seen.ids[kRoleConstructor].empty()) << "constructors";
    EXPECT_FALSE(seen.starbases.empty()) << "the constructors found starbases";
    EXPECT_FALSE(seen.ids[3].empty()) << "troop ships";
}
