// The main screen's next-ship buttons: nearest queued ship first, idle or autopilot, and repeated
// presses cycling through the queue.
#include "Ships/StarShip.h"
#include "TestSupport/TurnTestFixture.h"

namespace {
// Fixture that owns the ships and lends them to the galaxy's move queue, the list both searches
// draw from.
class NextShipChoiceTest : public TurnTest {
protected:
    classStarShip* Ship(int32_t column, int32_t row, bool autopilot) {
        ships.push_back(std::make_unique<classStarShip>());
        // The raw pointer stays valid when the vector grows, because only the unique_ptr moves and
        // not the ship.
        classStarShip* ship = ships.back().get();
        // The size after the push gives ids 1, 2, 3 and so on, distinct within a test.
        ship->SetId(static_cast<int32_t>(ships.size()));
        ship->SetSectorMapper(GetGlobalSectorMapper());
        ship->MoveToTile(column, row);
        ship->SetActive(1);
        ship->nHitPoints = 10;
        ship->nMovesLeft = 3;
        ship->bAutoPilot = autopilot ? 1 : 0;
        galaxy->moveQueue.push_back(ship);
        return ship;
    }
    void TearDown() override {
        // The galaxy must let go of the ships before the base teardown runs and before the
        // fixture's vector frees them.
        galaxy->moveQueue.clear();
        galaxy->activeShip = nullptr;
        TurnTest::TearDown();
    }
    std::vector<std::unique_ptr<classStarShip>> ships;
};
} // namespace

TEST_F(NextShipChoiceTest, PressesCycleThroughTheQueuedShipsNearestFirst) {
    classStarShip* active = Ship(5, 5, false);
    classStarShip* near = Ship(6, 5, false);
    classStarShip* far = Ship(9, 9, false);
    // One tile from the active ship, as close as the nearest idle one, so the idle search must
    // pass over it by its autopilot flag and not by distance.
    classStarShip* autopilot = Ship(5, 6, true);
    galaxy->activeShip = active;
    Vec3 point{};
    EXPECT_EQ(galaxy->FindNearestIdleShip(&point), near);
    // The point receives the position the search starts from, not that of the ship found, which
    // stands at column 6.
    EXPECT_EQ(point.x, active->GetPosition().x);
    EXPECT_EQ(galaxy->FindNearestIdleShip(nullptr), far) << "the nearest was visited";
    // Every idle ship visited: the marks are cleared and the cycle starts again.
    classStarShip* again = galaxy->FindNearestIdleShip(nullptr);
    EXPECT_TRUE(again == near || again == far);
    EXPECT_EQ(galaxy->FindNearestAutopilotShip(nullptr), autopilot);
}

TEST_F(NextShipChoiceTest, WithoutAnActiveShipTheViewsCentreCounts) {
    Ship(20, 20, false);
    // From the origin, (1, 1) beats (20, 20) although it was queued later, so distance decides and
    // not queue order.
    classStarShip* corner = Ship(1, 1, false);
    Ship(2, 2, true);
    EXPECT_EQ(galaxy->FindNearestIdleShip(nullptr), corner) << "the default view centre is the map's origin";
    galaxy->moveQueue.clear();
    EXPECT_EQ(galaxy->FindNearestIdleShip(nullptr), nullptr);
    EXPECT_EQ(galaxy->FindNearestAutopilotShip(nullptr), nullptr);
}
