// Orders by design name and rally point: colonies' rally targets, the ships of a design sent to a
// rally point, and the turn's resumption of automatic modes.
#include "TestSupport/CivTestSupport.h"

#include "Galaxy/RallyPoint.h"

#include <cstring>

namespace {

// Checks that orders given by rally point or design name reach the matching colonies and ships of
// one civilization and leave foreign ones alone. A colony is tied to a design by the name it is
// building, a ship by the design's number, so a test has to set both for one design. The results
// show in the rally targets and in the number of ships reported as sent.
class CivShipOrdersTest : public CivTest {
protected:
    classShipTypes& GalaxyDesign(const char* designName, int32_t hidden = 0) {
        auto* design = new classShipTypes();
        design->name = designName;
        design->hidden = hidden;
        galaxy->AddShipType(design);
        return *design;
    }
    // Colonies are stored in the galaxy by id, so the new one is fetched from that slot.
    classColony& ColonyOf(int32_t id, int32_t owner) {
        Colony(id, owner);
        return *galaxy->colonies[static_cast<size_t>(id)];
    }
};

} // namespace

TEST_F(CivShipOrdersTest, ColonyRalliesFollowTheirTarget) {
    classCivilization& civ = Civ(1);
    classRallyPoint oldPoint;
    classRallyPoint newPoint;
    classColony& rallying = ColonyOf(1, 1);
    classColony& elsewhere = ColonyOf(2, 1);
    classColony& foreign = ColonyOf(3, 2);
    rallying.SetRallyTarget(&oldPoint);
    foreign.SetRallyTarget(&oldPoint);
    // A colony changes target only if it belongs to this civilization and already points at the
    // old rally point; colony 2 has no target and gains none.
    civ.RetargetColonyRallies(&oldPoint, &newPoint);
    EXPECT_EQ(rallying.rallyTarget, &newPoint);
    EXPECT_EQ(elsewhere.rallyTarget, nullptr);
    EXPECT_EQ(foreign.rallyTarget, &oldPoint) << "another civilization's colony";
}

TEST_F(CivShipOrdersTest, SendingADesignToARallyPoint) {
    classCivilization& civ = Civ(1);
    classShipTypes& design = GalaxyDesign("Lancer");
    design.designId = 12;
    GalaxyDesign("Phantom", 1).designId = 13;
    classColony& building = ColonyOf(1, 1);
    classColony& other = ColonyOf(2, 1);
    std::strcpy(building.shipDesignName, "Lancer");
    std::strcpy(other.shipDesignName, "Scout");
    classRallyPoint point;
    EXPECT_EQ(civ.SendShipTypeToRallyPoint("Nothing", &point), 0);
    EXPECT_EQ(civ.SendShipTypeToRallyPoint("Phantom", &point), 0) << "hidden designs are not sent";
    EXPECT_EQ(building.rallyTarget, nullptr);

    classStarShip& lancer = Ship(1, 10);
    // The number 12 is what ties this ship to the Lancer design.
    lancer.nShipTypeID = 12;
    lancer.SetActive(1);
    classRallyPoint before;
    lancer.pTargetRallyPoint = &before;
    classStarShip& foreignLancer = Ship(2, 10);
    foreignLancer.nShipTypeID = 12;
    foreignLancer.SetActive(1);
    foreignLancer.pTargetRallyPoint = &before;
    // Without a rally point the ships only drop their orders.
    EXPECT_EQ(civ.SendShipTypeToRallyPoint("Lancer", nullptr), 1);
    EXPECT_EQ(building.rallyTarget, nullptr);
    EXPECT_EQ(other.rallyTarget, nullptr);
    EXPECT_NE(lancer.pTargetRallyPoint, &point);
    EXPECT_EQ(foreignLancer.pTargetRallyPoint, &before) << "another civilization's ship keeps its orders";
    // The count covers the one Lancer in flight. The colony building Lancers takes the target too
    // but is not counted, and the colony building Scouts stays as it was.
    EXPECT_EQ(civ.SendShipTypeToRallyPoint("Lancer", &point), 1);
    EXPECT_EQ(building.rallyTarget, &point);
    EXPECT_EQ(other.rallyTarget, nullptr);
}
