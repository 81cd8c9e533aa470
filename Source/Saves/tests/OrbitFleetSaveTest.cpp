// A game saved while a planet's orbit fleet stands (formed when an attacker met the orbit's
// defence in the phase being played): the save gives the fleet up, and the game read back holds
// the fleet's ships alone in orbit.
#include "Civs/Civilization.h"
#include "Foundation/MemBuffer.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class OrbitFleetSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComputerTestGameSetup setup;
        setup.seed = 2091;
        setup.civilizations = 3;
        setup.generatedMajors = true;
        game = std::make_unique<ComputerTestGame>(setup);
        galaxy = &game->Galaxy();
    }

    // The armed design of the galaxy that weighs least in a fleet, carrying no troops or colonists.
    const classShipTypes* Warship() const {
        const classShipTypes* lightest = nullptr;
        for (QVLinkedList* node = galaxy->shipTypes; node != nullptr; node = node->GetNext()) {
            const auto* design = static_cast<const classShipTypes*>(node);
            if (design->GetAttack(-1) > 0 && !design->hidden &&
                (design->currentStats.abilityFlags & (kShipAbilityTroops | kShipAbilityColony)) == 0 &&
                (lightest == nullptr || design->logistics < lightest->logistics)) {
                lightest = design;
            }
        }
        return lightest;
    }

    // The colony buys the improvement as a player does: queued on its best tile and paid at once.
    void Buy(classColony* colony, const char* name) {
        CPlanetImpDBRecord* record = galaxy->improvementDb->FindRecord(name);
        ASSERT_NE(record, nullptr) << name;
        IPlanetImprovement* made = nullptr;
        ASSERT_TRUE(record->CreateImprovement(&made));
        CoreRef<IPlanetImprovement> improvement = CoreRef<IPlanetImprovement>::Adopt(made);
        CPlanetSurface* surface = colony->GetSurface();
        ASSERT_NE(surface, nullptr);
        surface->QueueImprovement(surface->FindBestTile(record), improvement.Get());
        colony->PurchaseImprovement(100000);
        ASSERT_EQ(improvement->GetState(), kImprovementBuilt) << name;
    }

    std::unique_ptr<ComputerTestGame> game;
    classGalaxy* galaxy = nullptr;
};

} // namespace

// A game saved while an orbit fleet stands holds its ships alone in orbit: the fleet lives only
// for its turn phase, and the game read back has no fleet that nothing would give up.
TEST_F(OrbitFleetSaveTest, ASaveGivesUpTheOrbitFleetAndTheGameReadBackHoldsItsShipsAloneInOrbit) {
    classCivilization* home = galaxy->civs[0];
    classPlanet* planet = home->capitalPlanet;
    ASSERT_NE(planet, nullptr);
    Buy(planet->GetColony(), "OrbitalFleetManager");
    const classShipTypes* design = Warship();
    ASSERT_NE(design, nullptr);
    std::vector<classStarShip*> guards;
    for (int32_t i = 0; i < 2; ++i) {
        classStarShip* guard = galaxy->CreateShip(design, home->slotIndex, nullptr);
        ASSERT_NE(guard, nullptr);
        guard->SetActive(1);
        guard->MoveToTile(planet->GetTileX(), planet->GetTileY());
        guard->UpdateSector();
        ASSERT_EQ(planet->AddOrbitingShip(guard, -1), 0);
        guards.push_back(guard);
    }
    classStarShip* defender = nullptr;
    planet->GetOrbitalDefender(defender, 0);
    ASSERT_NE(planet->GetOrbitFleet(), nullptr);
    ASSERT_TRUE(guards[0]->IsInFleet());

    const std::unique_ptr<MemBuffer> image = galaxy->TakeSaveImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(planet->GetOrbitFleet(), nullptr);
    EXPECT_FALSE(guards[0]->IsInFleet());

    const int32_t planetId = planet->GetId();
    ASSERT_EQ(galaxy->LoadGameImage(image->GetDataPointer(), image->GetPosition(), false), 1);
    classPlanet* loaded = galaxy->planets[static_cast<size_t>(planetId)];
    ASSERT_NE(loaded, nullptr);
    int32_t inOrbit = 0;
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        if (const classStarShip* ship = loaded->GetOrbitingShip(slot)) {
            EXPECT_FALSE(ship->IsInFleet()) << ship->GetName();
            ++inOrbit;
        }
    }
    EXPECT_GE(inOrbit, 2);
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        EXPECT_FALSE(ship->IsFleet() && ship->pOrbitPlanet == nullptr && !ship->IsActive()) << ship->GetName();
    }
}

// A fleet given up during the turn stays in the ship list, marked destroyed, until the next turn's
// purge: a game saved before then comes back without it (no empty fleet on the map) and with its
// ships standing alone.
TEST_F(OrbitFleetSaveTest, AFleetGivenUpBeforeTheSaveIsNotReadBack) {
    classCivilization* home = galaxy->civs[0];
    classPlanet* planet = home->capitalPlanet;
    ASSERT_NE(planet, nullptr);
    const classShipTypes* design = Warship();
    ASSERT_NE(design, nullptr);
    const int32_t column = planet->GetTileX() + 1;
    const int32_t row = planet->GetTileY();
    std::vector<classStarShip*> ships;
    for (int32_t i = 0; i < 2; ++i) {
        classStarShip* ship = galaxy->CreateShip(design, home->slotIndex, nullptr);
        ASSERT_NE(ship, nullptr);
        ship->SetActive(1);
        ship->MoveToTile(column, row);
        ship->UpdateSector();
        ships.push_back(ship);
    }
    CFleet* fleet = galaxy->FormFleetFromShips(column, row, ships, home->slotIndex);
    ASSERT_NE(fleet, nullptr);
    const int32_t fleetId = fleet->GetId();
    fleet->Disband();
    ASSERT_TRUE(fleet->IsDestroyed());

    const std::unique_ptr<MemBuffer> image = galaxy->TakeSaveImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(galaxy->LoadGameImage(image->GetDataPointer(), image->GetPosition(), false), 1);
    int32_t alone = 0;
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        EXPECT_FALSE(ship->IsFleet() && ship->GetId() == fleetId && !ship->IsDestroyed())
            << "the fleet given up is back as " << ship->GetName();
        alone += !ship->IsFleet() && !ship->IsInFleet() && ship->GetTileX() == column && ship->GetTileY() == row;
    }
    EXPECT_EQ(alone, 2);
}
