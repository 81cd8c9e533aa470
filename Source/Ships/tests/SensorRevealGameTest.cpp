// What the player's ships see comes out of the fog as they move: a foreign planet on a tile the
// ship's sensors explore shows from then on, and its owner is met at the turn's first contacts.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Tiles from the planet the ship starts, along its row or column.
constexpr int32_t kStart = 4;

Vec3 SeenTileCentre(int32_t column, int32_t row) {
    return Vec3{static_cast<float>(column * 100 + 50), static_cast<float>(row * 100 + 50), 0.0f};
}

// A design that moves at least kStart tiles a turn and is no starbase or colony ship.
const classShipTypes* ScoutDesign(classGalaxy& galaxy) {
    for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        const uint32_t abilities = design->currentStats.abilityFlags;
        if (design->currentStats.speed >= kStart && (abilities & kShipAbilityColony) == 0 &&
            (abilities & kShipAbilityConstruct) == 0 && design->currentStats.sensorRange > 0) {
            return design;
        }
    }
    return nullptr;
}

} // namespace

// The war game's scout stood beside the enemy's capital for turns: the tile was explored and in
// sensor range, but the planet still counted as hidden (its answer was only worked out when the
// map built its picture), so the enemy was never met.
TEST(SensorReveal, AForeignPlanetThePlayersShipComesBesideShowsAndItsOwnerIsMet) {
    ComputerTestGameSetup setup;
    setup.seed = 7;
    setup.civilizations = 3;
    setup.generatedMajors = true;
    setup.humanSlot = 0;
    auto game = std::make_unique<ComputerTestGame>(setup);
    classGalaxy& galaxy = game->Galaxy();
    galaxy.disableRangeRules = 1;
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    classCivilization* player = galaxy.GetCivilization(g_currentPlayer);
    ASSERT_NE(player, nullptr);
    const classShipTypes* design = ScoutDesign(galaxy);
    ASSERT_NE(design, nullptr) << "a fast design with sensors";

    // A foreign planet out of the player's sight, with an empty tile kStart along from it (out of
    // sight too) and the tiles between empty.
    classPlanet* planet = nullptr;
    int32_t dx = 0, dy = 0;
    for (classPlanet* candidate : galaxy.planets) {
        if (planet != nullptr || candidate == nullptr || !candidate->IsActive() || candidate->GetOwner() < 0 ||
            candidate->GetOwner() == g_currentPlayer || candidate->IsHiddenByFog() == 0 ||
            player->hasMet[static_cast<size_t>(candidate->GetOwner())] != 0) {
            continue;
        }
        for (const auto& [sx, sy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            bool clear = planet == nullptr;
            for (int32_t along = 1; along <= kStart && clear; ++along) {
                const int32_t column = candidate->GetTileX() + sx * along, row = candidate->GetTileY() + sy * along;
                clear = mapper->IsTileInMap(column, row) &&
                        mapper->PickObjectAt(SeenTileCentre(column, row)) == nullptr &&
                        !mapper->GetSensorGrid().IsExplored(column, row);
            }
            if (clear) {
                planet = candidate;
                dx = sx;
                dy = sy;
            }
        }
    }
    ASSERT_NE(planet, nullptr) << "a foreign planet in the dark with room beside it";
    const int32_t owner = planet->GetOwner();

    classStarShip* ship = galaxy.CreateShip(design, g_currentPlayer, nullptr);
    ASSERT_NE(ship, nullptr);
    ship->SetActive(1);
    ship->MoveToTile(planet->GetTileX() + dx * kStart, planet->GetTileY() + dy * kStart);
    ship->UpdateSector();
    ASSERT_NE(planet->IsHiddenByFog(), 0);
    // The ship steps beside the planet as a move step ends: its tile, its sector, its sensors.
    ship->MoveToTile(planet->GetTileX() + dx, planet->GetTileY() + dy);
    ship->UpdateSector();
    ship->UpdateSensorCoverage(0);
    EXPECT_TRUE(mapper->GetSensorGrid().IsInSensorRange(planet->GetTileX(), planet->GetTileY()));
    EXPECT_EQ(planet->IsHiddenByFog(), 0) << "the planet the ship sees is still hidden";
    ASSERT_TRUE(game->EndTurn());
    EXPECT_NE(player->hasMet[static_cast<size_t>(owner)], 0) << "the planet's owner was not met";
}
