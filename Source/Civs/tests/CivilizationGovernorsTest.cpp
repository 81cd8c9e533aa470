// The governors' swaps over a seeded game: colonies' rally targets (a deleted point counts as
// none), ships and colonies of a design sent to a point, and colonies of a rally target set to
// build a design.
#include "Civs/CivilizationGovernors.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Ships/StarShip.h"
#include "TestSupport/ComputerTestGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the bulk orders that redirect colonies and ships to rally points or switch what colonies
// build, each of which returns how many objects it changed. SetUp generates a seeded game with
// three civilizations and collects the colonies of civilization 0, which the tests then change and
// inspect. The colonies already exist when a test starts, so a test first gives one of them the
// target or design that the order should look for.
class CivilizationGovernors : public ::testing::Test {
protected:
    void SetUp() override {
        ComputerTestGameSetup setup;
        setup.civilizations = 3;
        setup.seed = 11;
        // The majors the galaxy generation places themselves come with their starting ships.
        setup.generatedMajors = true;
        game = std::make_unique<ComputerTestGame>(setup);
        civ = game->Galaxy().GetCivilization(0);
        ASSERT_NE(civ, nullptr);
        ForEachOwnColony(0, [&](classColony& colony) { colonies.push_back(&colony); });
        ASSERT_FALSE(colonies.empty());
    }
    std::unique_ptr<ComputerTestGame> game;
    classCivilization* civ = nullptr;
    std::vector<classColony*> colonies;
};

TEST_F(CivilizationGovernors, ColoniesOfARallyTargetTakeTheNewOneAndADeletedTargetCountsAsNone) {
    classRallyPoint* first = game->Galaxy().CreateRallyPoint(0);
    classRallyPoint* second = game->Galaxy().CreateRallyPoint(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    classColony& colony = *colonies.front();
    colony.SetRallyTarget(first);
    // Only the one colony just given this target matches; the others have none.
    EXPECT_EQ(ReplaceColonyRallyTarget(*civ, first, second), 1);
    EXPECT_EQ(colony.rallyTarget, second);
    // The same point on both sides changes nothing.
    EXPECT_EQ(ReplaceColonyRallyTarget(*civ, second, second), 0);
    // A target id that names no rally point counts as none.
    colony.rallyTarget = nullptr;
    // The id is set without a pointer, as after the point was deleted. Asking for colonies without
    // a target must then match this one along with all the others, so the count is the full number
    // of colonies.
    colony.rallyTargetId = 987654;
    EXPECT_EQ(ReplaceColonyRallyTarget(*civ, nullptr, first), static_cast<int32_t>(colonies.size()));
    EXPECT_EQ(colony.rallyTarget, first);
    EXPECT_EQ(colony.rallyTargetId, first->GetId());
}

TEST_F(CivilizationGovernors, ADesignsColoniesAndShipsAreSentToThePoint) {
    classRallyPoint* point = game->Galaxy().CreateRallyPoint(0);
    ASSERT_NE(point, nullptr);
    classStarShip* own = nullptr;
    for (classStarShip* ship = game->Galaxy().GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        // Starbases are passed over, and a ship without a design has no name to search for.
        if (ship->GetOwner() == 0 && ship->GetDesign() != nullptr && !ship->IsStarbase()) {
            own = ship;
            break;
        }
    }
    ASSERT_NE(own, nullptr);
    const std::string design = own->GetDesign()->name;
    classColony& colony = *colonies.front();
    // At most one character less than the array holds is copied, which leaves its last byte for
    // the terminator.
    std::strncpy(colony.shipDesignName, design.c_str(), sizeof(colony.shipDesignName) - 1);
    // At least the colony and the ship found above; other ships or colonies of the same design may
    // raise the count.
    EXPECT_GE(RerouteShipType(*civ, design.c_str(), point), 2);
    EXPECT_EQ(colony.rallyTarget, point);
    EXPECT_EQ(own->pTargetRallyPoint, point);
    EXPECT_EQ(RerouteShipType(*civ, "", point), 0);
    EXPECT_EQ(RerouteShipType(*civ, nullptr, point), 0);
}

TEST_F(CivilizationGovernors, ColoniesOfARallyTargetStartBuildingTheDesign) {
    classRallyPoint* point = game->Galaxy().CreateRallyPoint(0);
    classColony& colony = *colonies.front();
    // The colony gets a starport before it is told to build a ship.
    colony.hasStarport = 1;
    colony.SetRallyTarget(point);
    classShipTypes* design = nullptr;
    for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr; node = node->GetNext()) {
        auto* candidate = static_cast<classShipTypes*>(node);
        // The first design the civilization is able to build is taken, since the order has to end
        // in a real construction.
        if (civ->CanBuildType(candidate)) {
            design = candidate;
            break;
        }
    }
    ASSERT_NE(design, nullptr);
    // A name that matches no design changes nothing, so the colony still waits for the valid order
    // that follows.
    EXPECT_EQ(ReplaceBuildForRallyTarget(*civ, point, "NoSuchDesign"), 0);
    EXPECT_EQ(ReplaceBuildForRallyTarget(*civ, point, design->name.c_str()), 1);
    EXPECT_TRUE(colony.IsBuildingDesign(design));
}

} // namespace
