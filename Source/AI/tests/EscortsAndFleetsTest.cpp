// Escorts finding transports to cover, transports sent home when threatened, and warships that
// share a tile merged into fleets at the start of the computer players' phase.
#include "AITestSupport.h"

#include "Ships/Fleet.h"

#include <utility>

namespace {

class EscortsAndFleetsTest : public AITest {
protected:
    void SetUp() override {
        AITest::SetUp();
        galaxy->disableRangeRules = 1;
    }
};

TEST_F(EscortsAndFleetsTest, AnEscortWithoutChargeTakesTheNearestFreeTransport) {
    auto& civ = AICiv(1);
    civ.aiAbilities = 60;
    classStarShip& escort = ShipAt(1, 5, 5, 5);
    TransportAt(1, 30, 30);
    classStarShip& nearest = TransportAt(1, 9, 5);
    TransportAt(2, 6, 5); // foreign
    EXPECT_EQ(civ.OrderEscort(&escort), 1);
    EXPECT_EQ(escort.pTargetShip, &nearest);

    // Below the abilities threshold the order does nothing at all.
    classStarShip& idle = ShipAt(1, 5, 5, 6);
    civ.aiAbilities = 49;
    EXPECT_EQ(civ.OrderEscort(&idle), 0);
    EXPECT_EQ(idle.pTargetShip, nullptr);
}

TEST_F(EscortsAndFleetsTest, AnEscortStaysNearItsChargeAndOnlySwapsForATransportInItsSector) {
    auto& civ = AICiv(1);
    civ.aiAbilities = 60;
    classStarShip& escort = ShipAt(1, 5, 5, 5);
    classStarShip& charge = TransportAt(1, 14, 5); // 9 tiles: close enough
    escort.pTargetShip = &charge;
    EXPECT_EQ(civ.OrderEscort(&escort), 0);
    EXPECT_EQ(escort.pTargetShip, &charge);

    // Ten tiles away with no other transport in the escort's sector: it keeps its charge.
    MoveTo(charge, 15, 5);
    EXPECT_EQ(civ.OrderEscort(&escort), 0);
    EXPECT_EQ(escort.pTargetShip, &charge);

    classStarShip& closer = TransportAt(1, 6, 5);
    ASSERT_EQ(closer.GetSectorKey(), escort.GetSectorKey());
    EXPECT_EQ(civ.OrderEscort(&escort), 1);
    EXPECT_EQ(escort.pTargetShip, &closer);

    // A destroyed charge is let go.
    closer.SetDestroyed(1);
    EXPECT_EQ(civ.OrderEscort(&escort), 0);
    EXPECT_EQ(escort.pTargetShip, nullptr);
}

TEST_F(EscortsAndFleetsTest, AnUnarmedTransportUnderThreatHeadsForTheNearestOwnColony) {
    auto& civ = AICiv(1);
    auto& enemy = AICiv(2);
    Meet(civ, enemy, 1);
    ColonyAt(3, 1, 20, 5);
    classPlanet& nearer = ColonyAt(4, 1, 10, 5);
    ColonyAt(5, 2, 7, 5);
    classStarShip& transport = TransportAt(1, 5, 5);
    // Three turns away: too far to flee from, near enough to send the transport home.
    classStarShip& warship = ShipAt(2, 50, 13, 6);
    ASSERT_EQ(warship.GetSectorKey(), transport.GetSectorKey());
    ASSERT_EQ(civ.IsEnemyWarshipNear(transport.GetSectorKey()), 1);
    EXPECT_EQ(civ.OrderTroopShip(&transport), 0);
    EXPECT_EQ(transport.pTargetPlanet, &nearer);
    EXPECT_TRUE(transport.HasOrders());

    // Within two turns of a stronger warship the transport flees, away from it.
    transport.ClearOrders(1);
    MoveTo(warship, 7, 6);
    EXPECT_EQ(civ.OrderTroopShip(&transport), 1);
    ASSERT_TRUE(transport.HasOrders());
    EXPECT_EQ(transport.pTargetPlanet, nullptr);
    EXPECT_LT(transport.nDestTileX, transport.GetTileX()) << "the warship stands east of it";
}

// An idle unarmed transport waits while it is within 14 tiles of its civilization's nearest planet
// (a rival's planet nearer by does not count); from 15 tiles on it does not wait. A transport that
// waits with orders is stopped where it stands.
TEST_F(EscortsAndFleetsTest, ATransportNearTheNearestOwnPlanetWaitsBeforeItSearches) {
    auto& civ = AICiv(1);
    ColonyAt(3, 1, 10, 5);
    ColonyAt(4, 1, 60, 40);
    ColonyAt(5, 2, 26, 5);
    const struct {
        int32_t column;
        int32_t waitTurns;
    } cases[] = {{24, 1}, {25, 0}, {4, 1}};
    for (const auto& c : cases) {
        classStarShip& transport = TransportAt(1, c.column, 5);
        EXPECT_EQ(civ.OrderTroopShip(&transport), 0) << c.column;
        EXPECT_EQ(transport.nAIWaitTurns, c.waitTurns) << c.column;
    }

    classStarShip& moving = TransportAt(1, 12, 5);
    moving.HeadForTile(40, 5);
    moving.SetMovesLeft(3);
    ASSERT_TRUE(moving.HasOrders());
    EXPECT_EQ(civ.OrderTroopShip(&moving), 0);
    EXPECT_FALSE(moving.HasOrders());
    EXPECT_EQ(moving.nMovesLeft, 0);
}

TEST_F(EscortsAndFleetsTest, WarshipsSharingATileBecomeOneFleet) {
    auto& civ = AICiv(1);
    civ.abilityTotals[static_cast<size_t>(kAbilityLogistics)] = 100;
    classStarShip& a = ShipAt(1, 5, 5, 5);
    classStarShip& b = ShipAt(1, 6, 5, 5);
    classStarShip& alone = ShipAt(1, 5, 9, 9);
    classStarShip& raider = ShipAt(1, 5, 12, 12);
    classStarShip& transport = TransportAt(1, 12, 12);
    civ.IndexOwnWarshipPositions();
    civ.FormNewFleets();

    ASSERT_TRUE(a.IsInFleet());
    classStarShip* fleet = a.GetFleet();
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(b.GetFleet(), fleet);
    EXPECT_EQ(fleet->nAIAssignment, 3);
    EXPECT_FALSE(alone.IsInFleet());
    ASSERT_NE(raider.GetFleet(), nullptr);
    EXPECT_EQ(transport.GetFleet(), raider.GetFleet());
    EXPECT_EQ(raider.GetFleet()->nAIAssignment, 1) << "a fleet carrying troops invades";

    // A fleet and a newcomer on its tile: the newcomer joins the existing fleet.
    classStarShip& newcomer = ShipAt(1, 4, 5, 5);
    civ.IndexOwnWarshipPositions();
    civ.FormNewFleets();
    EXPECT_EQ(newcomer.GetFleet(), fleet);
    EXPECT_EQ(static_cast<CFleet*>(fleet)->GetMemberCount(), 3u);
}

TEST_F(EscortsAndFleetsTest, WithoutLogisticsOrWithACorruptEntryNoFleetIsFormed) {
    auto& civ = AICiv(1);
    classStarShip& a = ShipAt(1, 5, 5, 5);
    classStarShip& b = ShipAt(1, 6, 5, 5);
    civ.IndexOwnWarshipPositions();
    civ.warshipPositions.emplace(std::make_pair(5, 5), nullptr);
    civ.FormNewFleets();
    EXPECT_FALSE(a.IsInFleet());
    EXPECT_FALSE(b.IsInFleet());
    EXPECT_EQ(a.nFleetID, -1);
    EXPECT_TRUE(log.Contains("CRASH WARNING: AICivilization pShip is corrupt!"));
}

} // namespace
