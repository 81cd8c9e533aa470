// Space miners of the computer players: the asteroid field worth most is claimed and headed for,
// work on the field the miner stands on starts on the main thread, and a miner with nothing to
// work drops its claim and goes home.
#include "AITestSupport.h"

#include "Battles/BattleProcesses.h"
#include "Battles/TurnProcesses.h"
#include "Galaxy/AsteroidField.h"

namespace {

class SpaceMinerOrdersTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        galaxy->disableRangeRules = 1;
    }
    CAsteroidField& FieldAt(int32_t column, int32_t row) {
        auto* field = new CAsteroidField;
        field->SetId(galaxy->asteroidFieldCount);
        field->SetSectorMapper(GetGlobalSectorMapper());
        field->SetActive(1);
        PlaceAt(*field, column, row);
        field->UpdateSector();
        galaxy->asteroidFields[static_cast<size_t>(galaxy->asteroidFieldCount)] = field;
        galaxy->asteroidFieldCount += 1;
        return *field;
    }
    classStarShip& MinerAt(int32_t owner, int32_t column, int32_t row) {
        return ShipAt(owner, 0, column, row, kShipAbilitySpaceTruck);
    }
    static size_t StartedWork() {
        std::vector<ProcessPtr> found;
        GameProcessManager().GetProcessesOfType(kImproveAsteroidFieldProcessType, found, false, 0);
        return found.size();
    }
};

// Two miners, two fields near an own colony: the first takes the nearer field, claims it and
// heads there; the second passes the claimed field over.
TEST_F(SpaceMinerOrdersTest, MinersClaimTheFieldsWorthMostAndHeadThere) {
    auto& civ = AICiv(1);
    ColonyAt(3, 1, 10, 10);
    CAsteroidField& near = FieldAt(12, 10);
    CAsteroidField& far = FieldAt(20, 14);
    classStarShip& first = MinerAt(1, 14, 10);
    classStarShip& second = MinerAt(1, 14, 11);

    EXPECT_EQ(civ.OrderImproveAsteroidField(&first), 0);
    EXPECT_EQ(first.pTargetAsteroidField, &near);
    EXPECT_EQ(near.GetWorkMark(1), 1);
    EXPECT_TRUE(first.HasOrders());

    EXPECT_EQ(civ.OrderImproveAsteroidField(&second), 0);
    EXPECT_EQ(second.pTargetAsteroidField, &far) << "the claimed field is passed over";
    EXPECT_EQ(far.GetWorkMark(1), 1);
    EXPECT_TRUE(civ.queuedFieldWork.empty());
}

// A miner standing on the field gets its work started by a process attached on the main thread
// once the planning pass is over; a ship gone meanwhile starts nothing.
TEST_F(SpaceMinerOrdersTest, WorkOnTheFieldUnderTheMinerStartsAfterThePass) {
    auto& civ = AICiv(1);
    ColonyAt(3, 1, 10, 10);
    CAsteroidField& field = FieldAt(12, 10);
    classStarShip& miner = MinerAt(1, 12, 10);
    const size_t before = StartedWork();

    EXPECT_EQ(civ.OrderImproveAsteroidField(&miner), 0);
    ASSERT_EQ(civ.queuedFieldWork.size(), 1u);
    EXPECT_EQ(civ.queuedFieldWork[0][1], field.GetId());
    EXPECT_EQ(civ.queuedFieldWork[0][2], 4) << "the default truck improvement";
    EXPECT_EQ(StartedWork(), before) << "nothing is attached from the planning pass";
    civ.StartQueuedFieldWork();
    EXPECT_EQ(StartedWork(), before + 1);
    EXPECT_TRUE(civ.queuedFieldWork.empty());

    civ.queuedFieldWork.push_back({12345, field.GetId(), 4});
    civ.StartQueuedFieldWork();
    EXPECT_EQ(StartedWork(), before + 1) << "no such ship";
}

// A computer player's miner at the end of its path (no orders left) takes up the improvement work
// again: standing on a field it starts working it, away from one it heads for the best field.
TEST_F(SpaceMinerOrdersTest, AMinerAtItsPathEndWorksTheFieldItReached) {
    AICiv(1);
    ColonyAt(3, 1, 10, 10);
    CAsteroidField& field = FieldAt(12, 10);
    classStarShip& miner = MinerAt(1, 12, 10);
    miner.nAIAssignment = 16;
    ASSERT_FALSE(miner.HasOrders());
    const int32_t kindBefore = field.GetMiningKind();
    EXPECT_EQ(miner.PrepareMove(), 1) << "nothing to move: the work is done where the miner stands";
    EXPECT_NE(kindBefore, 4);
    EXPECT_EQ(field.GetMiningKind(), 4) << "the industrial improvement is under way";
    EXPECT_EQ(miner.nAIAssignment, 16);

    CAsteroidField& next = FieldAt(16, 12);
    classStarShip& away = MinerAt(1, 18, 12);
    away.nAIAssignment = 16;
    away.ExecuteAICommand(16);
    EXPECT_EQ(away.pTargetAsteroidField, &next);
    EXPECT_TRUE(away.HasOrders());
}

// The field the miner was heading for went to another civilization, whose ship stands on it:
// the claim is dropped, no other work is left, and the miner goes home with no orders.
TEST_F(SpaceMinerOrdersTest, AMinerWithNothingToWorkDropsItsClaimAndGoesHome) {
    auto& civ = AICiv(1);
    classPlanet& home = ColonyAt(3, 1, 4, 4);
    CAsteroidField& field = FieldAt(12, 10);
    field.SetOwner(2);
    ShipAt(2, 5, 12, 10);
    classStarShip& miner = MinerAt(1, 13, 10);
    miner.pTargetAsteroidField = &field;
    field.SetWorkMark(1, 1);

    EXPECT_EQ(civ.OrderImproveAsteroidField(&miner), 0);
    EXPECT_EQ(field.GetWorkMark(1), 0);
    EXPECT_EQ(miner.pTargetAsteroidField, nullptr);
    EXPECT_EQ(miner.pTargetPlanet, &home) << "sent to the nearest own colony";

    // A field of its own owner or of nobody keeps the miner on its way.
    field.SetOwner(1);
    miner.pTargetAsteroidField = &field;
    miner.pTargetPlanet = nullptr;
    EXPECT_EQ(civ.OrderImproveAsteroidField(&miner), 0);
    EXPECT_EQ(miner.pTargetAsteroidField, &field);
    EXPECT_EQ(miner.pTargetPlanet, nullptr);
}

} // namespace
