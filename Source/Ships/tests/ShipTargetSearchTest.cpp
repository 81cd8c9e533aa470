// The target searches: enemy starbases, the nearest ship of a civilization, transports to escort
// and the way home.
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "ShipTestSupport.h"
#include "Ships/Starbase.h"

namespace {

class ShipTargetSearchTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        galaxy->disableRangeRules = 1;
        own = AddCiv(1);
        own->slotIndex = 1;
        enemy = AddCiv(2);
        enemy->slotIndex = 2;
    }

    void TearDown() override {
        for (classColony*& colony : galaxy->colonies) {
            delete colony;
            colony = nullptr;
        }
        ShipTest::TearDown();
    }

    classStarShip* Starbase(int32_t owner, int32_t column, int32_t row, int32_t attack) {
        classStarShip* base = AddMovingShip(owner, column, row, 0, attack);
        base->nAbilities |= kShipAbilityStarbase;
        base->pStarbase = std::make_unique<classStarbase>(0);
        return base;
    }

    classCivilization* own = nullptr;
    classCivilization* enemy = nullptr;
};

TEST_F(ShipTargetSearchTest, NearestShipOfCivilizationStaysBelowTheLimit) {
    classStarShip* searcher = AddMovingShip(1, 10, 10, 3);
    AddMovingShip(2, 15, 10, 3);
    classStarShip* near = AddMovingShip(2, 13, 10, 3);
    AddMovingShip(2, 11, 10, 3)->SetDestroyed(1);
    AddMovingShip(1, 10, 11, 3);
    EXPECT_EQ(searcher->FindNearestShipOfCivilization(enemy, 6), near);
    EXPECT_EQ(searcher->FindNearestShipOfCivilization(enemy, 3), nullptr) << "the limit itself is too far";
    EXPECT_EQ(searcher->FindNearestShipOfCivilization(nullptr, 6), nullptr);
}

TEST_F(ShipTargetSearchTest, EnemyStarbaseMustBeAtWarAndWeakEnough) {
    classStarShip* searcher = AddMovingShip(1, 10, 10, 3, 6);
    Starbase(2, 12, 10, 60);
    classStarShip* weak = Starbase(2, 16, 10, 0);
    EXPECT_EQ(searcher->FindEnemyStarbase(), nullptr) << "not at war";
    own->relations[2] = 1;
    EXPECT_EQ(searcher->FindEnemyStarbase(), weak) << "the nearer one is too strong";
    weak->SetDestroyed(1);
    EXPECT_EQ(searcher->FindEnemyStarbase(), nullptr);
}

TEST_F(ShipTargetSearchTest, TransportsToEscortAreOwnUnarmedAndFree) {
    classStarShip* escort = AddMovingShip(1, 10, 10, 3, 4);
    classStarShip* armed = AddMovingShip(1, 10, 11, 3, 2);
    armed->nAbilities |= kShipAbilityTroops;
    classStarShip* foreign = AddMovingShip(2, 11, 10, 3);
    foreign->nAbilities |= kShipAbilityTroops;
    classStarShip* transport = AddMovingShip(1, 13, 10, 3);
    transport->nAbilities |= kShipAbilityTroops;
    EXPECT_EQ(escort->FindTransportInSector(1), transport);
    EXPECT_EQ(escort->FindTransportInRange(1), transport);
    EXPECT_EQ(escort->FindTransportInSector(0), nullptr) << "only mode 1 looks";
    transport->pOrbitPlanet = AddPlanet(3, 13, 10);
    EXPECT_EQ(escort->FindTransportInRange(1), nullptr) << "a transport in orbit needs no escort";
    transport->pOrbitPlanet = nullptr;
}

TEST_F(ShipTargetSearchTest, WayHomeLeadsToTheNearestColonyWithRoom) {
    auto colonyAt = [&](int32_t id, int32_t column, int32_t row, int32_t owner) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetOwner(owner);
        auto* colony = new classColony;
        colony->Reset();
        colony->owner = owner;
        colony->planet = planet;
        galaxy->colonies[static_cast<size_t>(id)] = colony;
        return planet;
    };
    colonyAt(3, 20, 10, 1);
    classPlanet* nearer = colonyAt(4, 14, 10, 1);
    colonyAt(5, 11, 10, 2);
    classStarShip* ship = AddMovingShip(1, 10, 10, 3);
    ReturnToNearestColony(ship);
    EXPECT_EQ(ship->pTargetPlanet, nearer);
    EXPECT_TRUE(ship->HasOrders());
}

} // namespace
