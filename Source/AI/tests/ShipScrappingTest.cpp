// Scrapping of the ships a computer civilization no longer needs, on the main thread's stream.
#include "AITestSupport.h"

#include "AI/AIPlanningSupport.h"

namespace {

class ShipScrappingTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        SelectRandomStream(RandomStream::Main);
        galaxy->year = 2229;
    }
    classStarShip& ShipOfRole(int32_t role, int32_t attack = 0) {
        classStarShip& ship = Ship(1, attack, 0, attack > 0 ? kShipAbilityAttack : 0u);
        ship.nRole = role;
        return ship;
    }
    // The first seed whose first n draws are what the test needs of them.
    template <class Wanted> static uint32_t SeedWhoseDraws(int32_t n, Wanted wanted) {
        for (uint32_t seed = 1; seed < 100000; ++seed) {
            if (wanted(ExpectedDraws(n, seed))) {
                return seed;
            }
        }
        return 0;
    }
};

// Rules that draw nothing: nothing before 2229, a scout in orbit always and one in flight never,
// a colony ship with a target never, even with nothing left to colonise.
TEST_F(ShipScrappingTest, ScoutsInOrbitGoAndColonyShipsWithATargetStay) {
    auto& civ = AICiv(1);
    civ.colonyTargetCount = 0;
    classPlanet& home = Colony(3, 1);
    classStarShip& resting = ShipOfRole(17);
    ASSERT_EQ(home.AddOrbitingShip(&resting, 0), 0);
    classStarShip& flying = ShipOfRole(17);
    classStarShip& settler = ShipOfRole(7);
    settler.pTargetPlanet = &home;
    ASSERT_EQ(home.AddOrbitingShip(&settler, 1), 0);

    galaxy->year = 2228;
    civ.ScrapUnneededShips();
    EXPECT_EQ(resting.IsDestroyed(), 0) << "nothing is scrapped before 2229";

    galaxy->year = 2229;
    civ.ScrapUnneededShips();
    EXPECT_NE(resting.IsDestroyed(), 0);
    EXPECT_EQ(flying.IsDestroyed(), 0);
    EXPECT_EQ(settler.IsDestroyed(), 0);
}

// A destroyed ship still in the list is judged like any other: its draw is made, so the next
// ship's fate hangs on the draw after it.
TEST_F(ShipScrappingTest, ADestroyedShipStillInTheListTakesItsDraw) {
    auto& civ = AICiv(1);
    const uint32_t seed =
        SeedWhoseDraws(2, [](const std::vector<int32_t>& d) { return d[0] % 5 != 1 && d[1] % 5 == 1; });
    ASSERT_NE(seed, 0u);
    classStarShip& wreck = ShipOfRole(1);
    wreck.Destroy(0);
    classStarShip& defender = ShipOfRole(1);
    ASSERT_EQ(galaxy->GetFirstShip(), &wreck);
    ASSERT_EQ(wreck.GetNext(), &defender);

    SeedRandomStream(RandomStream::Main, seed);
    civ.ScrapUnneededShips();
    EXPECT_NE(defender.IsDestroyed(), 0) << "the unarmed defender's draw is the second one";
    EXPECT_EQ(RuntimeRand(), ExpectedDraws(3, seed)[2]) << "two draws made";
}

} // namespace
