// The defence of a planet's orbit in a seeded game: a planet whose fleet manager lets several
// ships fight together meets an attacker with its orbit fleet, whose ships fire back and take the
// damage themselves, and the fleet is given up at the end of the turn phase.
#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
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

class OrbitDefenceGameTest : public ::testing::Test {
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
            if (design->GetAttack(-1) > 0 && design->GetDefense(-1) > 0 && !design->hidden &&
                (design->currentStats.abilityFlags & (kShipAbilityTroops | kShipAbilityColony)) == 0 &&
                (lightest == nullptr || design->logistics < lightest->logistics)) {
                lightest = design;
            }
        }
        return lightest;
    }

    classStarShip* NewShip(const classShipTypes* design, int32_t owner, int32_t column, int32_t row) {
        classStarShip* ship = galaxy->CreateShip(design, owner, nullptr);
        if (ship != nullptr) {
            ship->SetActive(1);
            ship->MoveToTile(column, row);
            ship->UpdateSector();
        }
        return ship;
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

TEST_F(OrbitDefenceGameTest, SeveralShipsInOrbitFightTheAttackerAsTheOrbitFleetAndStayWhenItIsGivenUp) {
    classCivilization* home = galaxy->civs[0];
    classCivilization* raider = galaxy->civs[1];
    ASSERT_NE(home, nullptr);
    ASSERT_NE(raider, nullptr);
    classPlanet* planet = home->capitalPlanet;
    ASSERT_NE(planet, nullptr);
    Buy(planet->GetColony(), "OrbitalFleetManager");
    const int32_t limit = planet->GetLogisticsLimit();
    const classShipTypes* design = Warship();
    ASSERT_NE(design, nullptr);
    ASSERT_GE(limit, 2 * design->logistics) << "two of them fit together";

    std::vector<classStarShip*> guards;
    for (int32_t i = 0; i < 3; ++i) {
        classStarShip* guard = NewShip(design, home->slotIndex, planet->GetTileX(), planet->GetTileY());
        ASSERT_NE(guard, nullptr);
        ASSERT_EQ(planet->AddOrbitingShip(guard, -1), 0);
        guards.push_back(guard);
    }
    // The raider's ship is far stronger than any one guard: it would win, but not unhurt.
    classStarShip* attacker = NewShip(design, raider->slotIndex, planet->GetTileX() + 1, planet->GetTileY());
    ASSERT_NE(attacker, nullptr);
    attacker->nBaseHitPoints *= 20;
    attacker->RestoreFullHitPoints();
    attacker->nMovesLeft = attacker->nTotalMoves = 3;
    raider->DeclareWarOn(home->slotIndex);
    ASSERT_EQ(planet->HasDefenses(), 1);

    attacker->EngagePlanetDefenders(planet);

    EXPECT_GT(attacker->nDamage, 0) << "the defenders fired back";
    int32_t hurt = 0;
    for (classStarShip* guard : guards) {
        hurt += guard->IsDestroyed() || guard->nDamage > 0 ? 1 : 0;
    }
    EXPECT_GT(hurt, 0) << "the damage lands on the ships themselves";
    CFleet* fleet = planet->GetOrbitFleet();
    ASSERT_NE(fleet, nullptr) << "the orbit's defender is the planet's orbit fleet";
    const int32_t number = fleet->GetFleetID();

    ASSERT_TRUE(game->PlayUntilTurn(galaxy->turn + 1));
    EXPECT_EQ(planet->GetOrbitFleet(), nullptr) << "given up at the end of the phase";
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        EXPECT_FALSE(ship->IsFleet() && ship->GetFleetID() == number);
    }
    for (classStarShip* guard : guards) {
        if (!guard->IsDestroyed()) {
            EXPECT_FALSE(guard->IsInFleet());
        }
    }
}
