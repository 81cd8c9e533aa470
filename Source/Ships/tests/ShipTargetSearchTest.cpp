// The target searches: enemy ships, planets to invade, enemy starbases, the nearest ship of a
// civilization, transports to escort and the way home.
#include "Foundation/RuntimeRandom.h"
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

    void War() {
        own->relations[2] = 1;
        enemy->relations[1] = 1;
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

// In its own sector the search takes the nearest enemy at war; a starbase or an orbiting ship
// counts a third of its distance, and a fleet member, a neutral, an own ship or a ship in another
// sector is never taken.
TEST_F(ShipTargetSearchTest, EnemyInSectorIsTheNearestAtWarWithStarbasesAThirdAsFar) {
    classStarShip* searcher = AddMovingShip(1, 2, 2, 3, 4);
    classStarShip* plain = AddMovingShip(2, 5, 2, 3, 1);
    classStarShip* base = Starbase(2, 11, 2, 0);
    AddMovingShip(1, 2, 3, 3, 1);
    classStarShip* neutral = AddMovingShip(3, 3, 2, 3, 1);
    own->relations[3] = 6;
    AddMovingShip(2, 2, 4, 3, 1)->nFleetID = 7;
    AddMovingShip(2, 20, 2, 3, 1); // the next sector
    EXPECT_EQ(searcher->FindEnemyShipInSector(0), nullptr) << "no war yet";
    War();
    EXPECT_EQ(searcher->FindEnemyShipInSector(0), base) << "9 tiles x 0.33 = 2 beats 3 tiles";
    base->SetDestroyed(1);
    EXPECT_EQ(searcher->FindEnemyShipInSector(0), plain);
    EXPECT_EQ(searcher->FindEnemyShipToEngage(0), plain);
    own->relations[3] = 5;
    EXPECT_EQ(searcher->FindEnemyShipInSector(0), plain) << "only enemies at war";
    EXPECT_EQ(searcher->FindEnemyShipToEngage(0), neutral) << "any civilization not friendlier than neutral";
}

// The strength filter skips an enemy more than twice the searcher's strength, but never a
// starbase for its strength; a clever owner skips a starbase whose guns outclass twice its own.
TEST_F(ShipTargetSearchTest, StrengthFilterSkipsWhatTheShipCannotBeat) {
    War();
    own->intelligence = 60;
    classStarShip* searcher = AddMovingShip(1, 2, 2, 3, 2);
    classStarShip* giant = AddMovingShip(2, 3, 2, 3, 200);
    EXPECT_EQ(searcher->FindEnemyShipInSector(0), giant);
    EXPECT_EQ(searcher->FindEnemyShipInSector(1), nullptr);
    EXPECT_EQ(searcher->FindEnemyShipToEngage(1), nullptr);
    classStarShip* base = Starbase(2, 6, 2, 200);
    EXPECT_EQ(searcher->FindEnemyShipInSector(1), base) << "a starbase is not skipped for its strength";
    base->pStarbase->anAbilityValues[kStarbaseAbilityAttack] = 5;
    EXPECT_EQ(searcher->FindEnemyShipInSector(1), nullptr) << "5 > 2 x attack 2";
    own->intelligence = 50;
    EXPECT_EQ(searcher->FindEnemyShipInSector(1), base) << "only above intelligence 50";
}

// The galaxy-wide search: flags 69633 take only starbases within 48 tiles; an unseen enemy counts
// half as far again; an unexplored system hides a ship from a player of intelligence 80 or less.
TEST_F(ShipTargetSearchTest, EnemyAnywhereWeighsWhatTheOwnerHasSeen) {
    War();
    own->intelligence = 90;
    classStarShip* searcher = AddMovingShip(1, 2, 2, 3, 4);
    classStarShip* seen = AddMovingShip(2, 8, 2, 3, 1);
    seen->SetExploredBy(1, 1);
    classStarShip* unseen = AddMovingShip(2, 7, 2, 3, 1);
    EXPECT_EQ(searcher->FindEnemyShip(0), seen) << "5 x 1.5 = 7 loses to 6";
    unseen->SetExploredBy(1, 1);
    EXPECT_EQ(searcher->FindEnemyShip(0), unseen);
    EXPECT_EQ(searcher->FindEnemyShip(69633), nullptr) << "no starbase";
    classStarShip* farBase = Starbase(2, 60, 2, 0);
    classStarShip* base = Starbase(2, 40, 2, 0);
    EXPECT_EQ(searcher->FindEnemyShip(69633), base) << farBase->GetName() << " lies 58 tiles away";
    enemy->relations[1] = 5;
    EXPECT_EQ(searcher->FindEnemyShip(0), nullptr) << "the enemy must be at war with the searcher's owner too";
    enemy->relations[1] = 1;
    own->intelligence = 80;
    seen->SetExploredBy(1, 0);
    unseen->SetExploredBy(1, 0);
    EXPECT_EQ(searcher->FindEnemyShip(0), base) << "ships in unexplored systems are left; starbases are not";
}

// The list the mission pass makes gives the same answers and the same draws as the plain walk,
// and a war declared during the pass joins the new enemy's ships.
TEST_F(ShipTargetSearchTest, EnemyListOfTheMissionPassMatchesThePlainWalk) {
    War();
    own->intelligence = 90;
    AddCiv(3)->slotIndex = 3;
    classStarShip* searcher = AddMovingShip(1, 2, 2, 3, 4);
    for (int32_t i = 0; i < 12; ++i) {
        AddMovingShip(2 + i % 2, 4 + i, 3 + i % 3, 3, 1 + i % 4)->SetExploredBy(1, i % 2);
    }
    auto answers = [&] {
        std::vector<classStarShip*> found;
        for (uint32_t flags : {0u, 1u, 25u, 257u, 69633u}) {
            found.push_back(searcher->FindEnemyShip(flags));
        }
        found.push_back(reinterpret_cast<classStarShip*>(static_cast<uintptr_t>(RuntimeRand())));
        return found;
    };
    SeedRandomStream(RandomStream::Main, 99);
    const auto plain = answers();
    SeedRandomStream(RandomStream::Main, 99);
    own->BeginEnemyShipCandidates();
    EXPECT_EQ(answers(), plain);
    EXPECT_EQ(own->EnemyShipCandidates()->size(), 6u);
    own->relations[3] = 1;
    galaxy->civs[3]->relations[1] = 1;
    EXPECT_EQ(own->EnemyShipCandidates()->size(), 12u) << "the new enemy's ships joined";
    own->EndEnemyShipCandidates();
    SeedRandomStream(RandomStream::Main, 99);
    const auto plainAfterWar = answers();
    SeedRandomStream(RandomStream::Main, 99);
    own->BeginEnemyShipCandidates();
    EXPECT_EQ(answers(), plainAfterWar);
    own->EndEnemyShipCandidates();
}

// The nearest undefended planet of an enemy at war that fewer than three own troop ships head for;
// a planet the owner does not judge safe needs a lucky draw.
TEST_F(ShipTargetSearchTest, PlanetToInvadeIsTheNearestUndefendedOneAtWar) {
    classStarShip* searcher = AddMovingShip(1, 2, 2, 3);
    searcher->nAbilities |= kShipAbilityTroops;
    auto planetAt = [&](int32_t id, int32_t column, int32_t owner) {
        classPlanet* planet = AddPlanet(id, column, 2);
        planet->SetOwner(owner);
        planet->SetActive(1);
        planet->SetExploredBy(1, 1);
        return planet;
    };
    classPlanet* far = planetAt(3, 12, 2);
    classPlanet* busy = planetAt(4, 4, 2);
    busy->troopShipsHeading[1] = 3;
    planetAt(5, 3, -1);
    planetAt(6, 5, 3);
    EXPECT_EQ(searcher->FindPlanetToInvade(), nullptr) << "no war";
    War();
    EXPECT_EQ(searcher->FindPlanetToInvade(), far);
    classPlanet* near = planetAt(7, 6, 2);
    EXPECT_EQ(searcher->FindPlanetToInvade(), near);
    near->SetExploredBy(1, 0);
    own->intelligence = 50;
    // Unexplored, so not judged safe: taken only when rand() % 350 is above 300.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        SeedRandomStream(RandomStream::Main, seed);
        RuntimeRandom copy(seed);
        const bool lucky = static_cast<uint32_t>(copy.Next()) % 350u > 300u;
        EXPECT_EQ(searcher->FindPlanetToInvade(), lucky ? near : far) << seed;
    }
}

TEST_F(ShipTargetSearchTest, MarkingTheSectorExploredReachesOnlyItsOwnSector) {
    classStarShip* ship = AddMovingShip(1, 2, 2, 3);
    classStarShip* neighbour = AddMovingShip(2, 9, 9, 3);
    classStarShip* away = AddMovingShip(2, 20, 2, 3);
    classPlanet* planet = AddPlanet(3, 5, 5);
    classPlanet* farPlanet = AddPlanet(4, 25, 5);
    ship->MarkSectorExplored();
    EXPECT_EQ(neighbour->GetExploredBy(1), 1);
    EXPECT_EQ(planet->GetExploredBy(1), 1);
    EXPECT_EQ(away->GetExploredBy(1), 0);
    EXPECT_EQ(farPlanet->GetExploredBy(1), 0);
    EXPECT_EQ(planet->GetExploredBy(2), 0) << "only the ship's owner";
}

} // namespace
