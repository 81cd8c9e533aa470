// Lookups of the galaxy: table bounds, civilizations by slot and race, the planets of a
// civilization with their wrap-around, name searches, the ship list and the selection.
#include "Civs/Civilization.h"
#include "Planets/Colony.h"
#include "Ships/RetireIdleShipTypes.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

TEST_F(MapTest, TableLookupsAnswerNullOutsideTheirTables) {
    classStar* star = AddStar(999, 1, 1);
    for (int32_t id : {-1, 1000, 1001}) {
        EXPECT_EQ(galaxy->GetStar(id), nullptr) << id;
    }
    EXPECT_EQ(galaxy->GetStar(999), star);
    EXPECT_EQ(galaxy->FindObject(kKindStar, 999), star);
    EXPECT_EQ(galaxy->FindObject(kKindPlanet, 5000), nullptr);
    EXPECT_EQ(galaxy->FindObject(11, 0), nullptr);
    classPlanet stray;
    EXPECT_EQ(galaxy->GetPlanetIndex(&stray), 5000);
    EXPECT_EQ(galaxy->GetAscensionCrystal(0), nullptr);
    EXPECT_EQ(galaxy->GetAsteroidField(-1), nullptr);
}

// A const galaxy (the screens' view) answers its lookups as const objects, a changeable one as
// changeable objects: a screen cannot write through what it reads.
template <class Lookup>
constexpr bool kAnswersConst =
    std::is_const_v<std::remove_pointer_t<std::invoke_result_t<Lookup, const classGalaxy&>>> &&
    !std::is_const_v<std::remove_pointer_t<std::invoke_result_t<Lookup, classGalaxy&>>>;
static_assert(kAnswersConst<decltype([](auto& g) { return g.GetCivilization(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.GetCivilizationByRace(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.GetStar(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.GetAscensionCrystal(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.FindShip(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.GetPlanet(0); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.FindPlanetByName(""); })>);
static_assert(kAnswersConst<decltype([](auto& g) { return g.FindShipByName(""); })>);

TEST_F(MapTest, AConstGalaxyAnswersTheSameObjectsAsConst) {
    classStar* star = AddStar(3, 1, 1);
    classPlanet* planet = AddPlanet(2, 1, 1, star);
    classStarShip* ship = AddShip(0, 1, 1);
    ship->SetId(9);
    ship->SetName("Kestrel");
    ship->AddToList(galaxy->shipList);
    galaxy->civs[4] = new classCivilization(7);
    galaxy->raceSlot[7] = 4;
    const classGalaxy& view = *galaxy;
    EXPECT_EQ(view.GetStar(3), star);
    EXPECT_EQ(view.GetPlanet(2), planet);
    EXPECT_EQ(view.FindPlanetByName(planet->GetName().c_str()), planet);
    EXPECT_EQ(view.FindShip(9), ship);
    EXPECT_EQ(view.FindShipByName("KESTREL"), ship);
    EXPECT_EQ(view.GetCivilization(4), galaxy->civs[4]);
    EXPECT_EQ(view.GetCivilizationByRace(7), galaxy->civs[4]);
    EXPECT_EQ(view.GetPlanet(-1), nullptr);
    EXPECT_EQ(view.FindShip(-7), nullptr);

    // The ship list belongs to the test's cleanup here, not to the galaxy's kill.
    galaxy->shipList = nullptr;
    ship->SetNext(nullptr);
}

TEST_F(MapTest, CivilizationsBySlotRaceAndObservedSlot) {
    galaxy->civs[4] = new classCivilization(7);
    galaxy->raceSlot[7] = 4;
    EXPECT_EQ(galaxy->GetCivilizationByRace(7), galaxy->civs[4]);
    EXPECT_EQ(galaxy->GetCivilizationByRace(kMaxCivs), nullptr);
    EXPECT_EQ(galaxy->GetCivilizationByRace(8), nullptr);

    g_observedPlayer = 4;
    g_computerTestGame = false;
    EXPECT_EQ(galaxy->GetCivilization(kMaxCivs), nullptr);
    g_computerTestGame = true;
    EXPECT_EQ(galaxy->GetCivilization(kMaxCivs), galaxy->civs[4]);
    g_computerTestGame = false;
    g_observedPlayer = 0;

    EXPECT_EQ(galaxy->FindFreeMinorSlot(23), 23);
    galaxy->civs[14] = new classCivilization;
    for (int32_t slot = 15; slot < 23; ++slot) {
        galaxy->civs[slot] = new classCivilization;
    }
    EXPECT_EQ(galaxy->FindFreeMinorSlot(14), 24);
    EXPECT_EQ(galaxy->FindFreeMinorSlot(40), 13);
    EXPECT_EQ(galaxy->GetCreationSlot(5), 5);
    galaxy->creationSlot[5] = 2;
    EXPECT_EQ(galaxy->GetCreationSlot(5), 2);
    EXPECT_EQ(galaxy->GetCreationSlot(kMaxCivs), -1);
}

TEST_F(MapTest, NextAndPreviousPlanetOfACivilizationWrapAround) {
    galaxy->civs[2] = new classCivilization;
    for (int32_t id = 0; id < 6; ++id) {
        AddPlanet(id, id, 0);
    }
    galaxy->planetCount = 6;
    galaxy->planets[4]->SetOwner(2);
    // The only matching planet is found after a wrap, but never as its own successor.
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(5, 2, 0), galaxy->planets[4]);
    EXPECT_EQ(galaxy->GetPreviousPlanetOfCivilization(0, 2, 0), galaxy->planets[4]);
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(4, 2, 0), nullptr);
    EXPECT_EQ(galaxy->GetPreviousPlanetOfCivilization(4, 2, 0), nullptr);

    galaxy->planets[1]->SetOwner(2);
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(4, 2, 0), galaxy->planets[1]);
    EXPECT_EQ(galaxy->GetPreviousPlanetOfCivilization(1, 2, 0), galaxy->planets[4]);
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(1, 2, 1), nullptr); // no starport anywhere

    // A start beyond the planets ends at once instead of walking forever.
    for (int32_t start : {6, 4999, 7000, -1}) {
        EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(start, 2, 0), nullptr) << start;
        EXPECT_EQ(galaxy->GetPreviousPlanetOfCivilization(start, 2, 0), nullptr) << start;
    }
    galaxy->civs[2]->dead = 1;
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(4, 2, 0), nullptr);
    EXPECT_EQ(galaxy->GetNextPlanetOfCivilization(4, 3, 0), nullptr);
}

TEST_F(MapTest, PartialSearchesKeepTheLongestSharedStart) {
    const char* names[] = {"Caldera", "Calyx", "Calypso", "Dunmore"};
    for (int32_t id = 0; id < 4; ++id) {
        AddStar(id, id * 3, 1)->SetNameAndPlanets(names[id]);
        galaxy->stars[id]->SetOwner(0);
        galaxy->stars[id]->IsHidden(0);
    }
    EXPECT_EQ(galaxy->SearchStar("calypso", 0, 0), galaxy->stars[2]);
    EXPECT_EQ(galaxy->SearchStar("Calm", 1, 0), galaxy->stars[0]);  // three letters each: the first met
    EXPECT_EQ(galaxy->SearchStar("Calyq", 1, 0), galaxy->stars[1]); // four beat three
    EXPECT_EQ(galaxy->SearchStar("Xylo", 1, 0), nullptr);
    EXPECT_EQ(galaxy->SearchStar("Calm", 0, 0), nullptr);
    EXPECT_EQ(galaxy->SearchStar("", 1, 0), nullptr);

    // Stars of another owner on unexplored tiles are hidden from the search.
    galaxy->stars[3]->SetOwner(5);
    galaxy->stars[3]->IsHidden(0);
    EXPECT_EQ(galaxy->SearchStar("Dunmore", 1, 0), nullptr);

    hooks.calls.clear();
    EXPECT_EQ(galaxy->SearchStar("Calyx", 0, 1), galaxy->stars[1]);
    ASSERT_EQ(hooks.CallsNamed("SendMapViewEvent").size(), 1u);
    EXPECT_EQ(hooks.CallsNamed("SendMapViewEvent")[0].code, 1055);
    EXPECT_EQ(hooks.CallsNamed("SelectStarSystem").size(), 1u);
}

TEST_F(MapTest, ThePlayersOwnPlanetsAreFoundUnderAStaleFogCache) {
    g_currentPlayer = 0;
    const char* names[] = {"Brisa", "Corvale"};
    for (int32_t id = 0; id < 2; ++id) {
        classPlanet* planet = AddPlanet(id, 10 + id, 10);
        planet->SetName(names[id]);
        planet->SetActive(1);
        planet->SetOwner(-1);
        ASSERT_EQ(planet->IsHidden(0), 1) << "an unowned planet on an unexplored tile";
    }
    // Settled by the player after its last fog test: the cache still says hidden.
    galaxy->planets[0]->SetOwner(0);
    ASSERT_EQ(galaxy->planets[0]->IsHiddenByFog(), 1);
    EXPECT_EQ(galaxy->SearchPlanet("Brisa", 0, 0), galaxy->planets[0]);
    EXPECT_EQ(galaxy->SearchPlanet("bri", 1, 0), galaxy->planets[0]);
    // Another civilization's planet under the fog stays out of reach.
    galaxy->planets[1]->SetOwner(3);
    EXPECT_EQ(galaxy->SearchPlanet("Corvale", 1, 0), nullptr);
}

TEST_F(MapTest, ShipListWalksAndSelection) {
    auto addToList = [&](int32_t id, int32_t owner, const char* name) {
        classStarShip* ship = AddShip(owner, id, 2);
        ship->SetId(id);
        ship->SetName(name);
        ship->AddToList(galaxy->shipList);
        return ship;
    };
    classStarShip* a = addToList(1, 0, "Kestrel");
    classStarShip* b = addToList(2, 1, "Heron");
    classStarShip* c = addToList(3, 1, "Osprey");
    EXPECT_EQ(galaxy->FindShip(2), b);
    EXPECT_EQ(galaxy->FindShipByName("OSPREY"), c);
    EXPECT_EQ(galaxy->GetPreviousShipOf(c, -1), b);
    EXPECT_EQ(galaxy->GetPreviousShipOf(c, 0), a);
    EXPECT_EQ(galaxy->GetPreviousShipOf(c, 5), b);
    EXPECT_EQ(galaxy->GetPreviousShipOf(a, -1), nullptr);

    galaxy->SetSelectedShip(a);
    b->SetSelected(1);
    galaxy->ClearShipMarks();
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    galaxy->SetSelectedShip(c);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    galaxy->SetSelectedShip(nullptr);

    // The ship list belongs to the test's cleanup here, not to the galaxy's kill.
    galaxy->shipList = nullptr;
    for (classStarShip* ship : {a, b, c}) {
        ship->SetNext(nullptr);
    }
}

TEST_F(MapTest, ShipCountsAtStarsAndInSectors) {
    classStar* star = AddStar(0, 5, 5);
    // Ships orbit planets: a ship in the orbit of one of the star's planets is in its system.
    classPlanet* planet = AddPlanet(0, 5, 6, star);
    classStarShip* orbiting = AddShip(1, 5, 6);
    orbiting->pOrbitPlanet = planet;
    classStarShip* inSystem = AddShip(2, 6, 5);
    inSystem->pOrbitPlanet = planet;
    inSystem->nAbilities = kShipAbilityTroops;
    for (classStarShip* ship : {orbiting, inSystem}) {
        ship->AddToList(galaxy->shipList);
    }
    EXPECT_EQ(galaxy->CountShipsAtStar(star, -1, 0), 0) << "no ship orbits the star itself";
    EXPECT_EQ(galaxy->CountShipsAtStar(star, -1, 1), 2);
    EXPECT_EQ(galaxy->CountShipsAtStar(star, 2, 1), 1);
    EXPECT_EQ(galaxy->CountShipsInSector(2, 0), 1);
    EXPECT_EQ(galaxy->CountShipsInSector(1, 0), 0);
    galaxy->shipList = nullptr;
    orbiting->SetNext(nullptr);
}

TEST_F(MapTest, KillingTheGameDeletesStarsPlanetsAndClearsTheMap) {
    classStar* star = AddStar(0, 5, 5);
    AddPlanet(0, 5, 6, star);
    galaxy->colonies[0] = new classColony;
    galaxy->civs[3] = new classCivilization;
    mapper->MarkTilesOccupied(1, 1, 0);
    galaxy->KillGame();
    EXPECT_EQ(galaxy->stars[0], nullptr);
    EXPECT_EQ(galaxy->planets[0], nullptr);
    EXPECT_EQ(galaxy->colonies[0], nullptr);
    EXPECT_EQ(galaxy->civs[3], nullptr);
    EXPECT_TRUE(mapper->GetBucket(CSectorMapper::kBucketStars).empty());
    EXPECT_EQ(mapper->GetOccupiedTileCount(), 0);
    EXPECT_TRUE(log.Contains("Clear sector mapper."));
}

// A ship is found by its id from the turn it is made until the purge takes it off the list, as
// lookups and changes of the list alternate (each lookup after a change sees it).
TEST_F(MapTest, AShipIsFoundByIdWhileItIsOnTheShipList) {
    classStarShip* first = galaxy->CreateShip(nullptr, -1, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(galaxy->FindShip(first->GetId()), first);
    classStarShip* second = galaxy->CreateShip(nullptr, -1, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetId(), first->GetId());
    EXPECT_EQ(galaxy->FindShip(second->GetId()), second);
    EXPECT_EQ(galaxy->FindShip(first->GetId()), first);
    EXPECT_EQ(galaxy->FindObject(kKindShip, second->GetId()), second);

    // The purge's first pass takes a dead ship off the list and keeps it for a later pass.
    const int32_t gone = first->GetId();
    galaxy->deadShips.push_back(first);
    RetireIdleShipTypes(*galaxy, {});
    EXPECT_EQ(galaxy->FindShip(gone), nullptr);
    EXPECT_EQ(galaxy->FindShip(second->GetId()), second);
    classStarShip* third = galaxy->CreateShip(nullptr, -1, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(galaxy->FindShip(third->GetId()), third);
    EXPECT_EQ(galaxy->FindShip(gone), nullptr);
}
