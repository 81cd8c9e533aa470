// Computer players at war with the human player on the smallest galaxy: the player's warships
// within the reach of a computer player's territory are hunted down by its warships, which gather on
// their rally points first and leave them for the target they choose.
#include "AI/AICivilizationGeneral.h"
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kWarOnPlayerHuman = 0;
constexpr int32_t kWarOnPlayerNeighbour = 1;
constexpr int32_t kWarOnPlayerTurns = 110;

// The weakest warship design of the galaxy that moves (no starbase, no transport).
const classShipTypes* WarOnPlayerWeakestWarship(classGalaxy& galaxy) {
    const classShipTypes* weakest = nullptr;
    for (QVLinkedList* node = galaxy.shipTypes; node != nullptr; node = node->GetNext()) {
        const auto* design = static_cast<const classShipTypes*>(node);
        const uint32_t flags = design->currentStats.abilityFlags;
        if (!design->hidden && (flags & kShipAbilityAttack) != 0 &&
            (flags & (kShipAbilityTroops | kShipAbilityColony | kShipAbilityStarbase)) == 0 &&
            design->currentStats.speed > 0 && (weakest == nullptr || design->GetAttack(-1) < weakest->GetAttack(-1))) {
            weakest = design;
        }
    }
    return weakest;
}

// The human player's three warships stand five to seven tiles from a computer player's territory,
// inside the reach of its warships, with the two at war from the start. The computer player's
// warships go after them and destroy some of them.
TEST(WarOnThePlayerGame, AComputerPlayerAtWarHuntsThePlayersWarshipsWithinItsReach) {
    GameStrings().LoadFiles((std::string(HALVANE_CONTENT_DIR) + "/Data/English/*.str").c_str());
    ComputerTestGameSetup setup;
    setup.generatedMajors = true;
    setup.humanSlot = kWarOnPlayerHuman;
    setup.galaxySize = 0;
    setup.civilizations = 4;
    setup.seed = 5;
    ComputerTestGame game(setup);
    classGalaxy& galaxy = game.Galaxy();
    classCivilization* human = galaxy.GetCivilization(kWarOnPlayerHuman);
    classCivilization* neighbour = galaxy.GetCivilization(kWarOnPlayerNeighbour);
    ASSERT_NE(human, nullptr);
    ASSERT_NE(neighbour, nullptr);
    for (int32_t slot = 1; slot < setup.civilizations; ++slot) {
        galaxy.GetCivilization(slot)->SetRelation(kWarOnPlayerHuman, 1);
        human->SetRelation(slot, 1);
    }
    const classShipTypes* design = WarOnPlayerWeakestWarship(galaxy);
    ASSERT_NE(design, nullptr);
    const classPlanet* capital = neighbour->capitalPlanet;
    ASSERT_NE(capital, nullptr);
    const int32_t across = galaxy.sectorsAcross * 15;
    // By id: a destroyed ship is freed by the galaxy a turn later.
    std::vector<int32_t> hunted;
    for (int32_t i = 0; i < 3; ++i) {
        classStarShip* ship = galaxy.CreateShip(design, kWarOnPlayerHuman, nullptr);
        ASSERT_NE(ship, nullptr);
        ship->SetActive(1);
        ship->bCommissioned = 1;
        ship->MoveToTile(capital->GetTileX() + (capital->GetTileX() < across / 2 ? 5 : -5) + i,
                         capital->GetTileY() + (capital->GetTileY() < across / 2 ? 5 : -5));
        ship->UpdateSector();
        ASSERT_LE(galaxy.GetDistanceFromCivilization(kWarOnPlayerNeighbour, ship->GetTileX(), ship->GetTileY()), 8);
        hunted.push_back(ship->GetId());
    }
    int32_t chased = 0;
    for (int32_t turn = 0; turn < kWarOnPlayerTurns && !galaxy.IsGameOver(); ++turn) {
        ASSERT_TRUE(game.EndTurn());
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            if (ship->GetOwner() == kWarOnPlayerNeighbour && ship->IsDestroyed() == 0 && ship->pTargetShip != nullptr &&
                ship->pTargetShip->GetOwner() == kWarOnPlayerHuman) {
                ++chased;
            }
        }
    }
    int32_t destroyed = 0;
    for (const int32_t id : hunted) {
        bool alive = false;
        for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
             ship = static_cast<classStarShip*>(ship->GetNext())) {
            alive = alive || (ship->GetId() == id && ship->IsDestroyed() == 0 && ship->nHitPoints > 0);
        }
        destroyed += alive ? 0 : 1;
    }
    EXPECT_GT(chased, 0) << "no warship of the neighbour went after the player's warships";
    EXPECT_GT(destroyed, 0) << "the neighbour's warships never fought the player's beside its territory";
}

} // namespace
