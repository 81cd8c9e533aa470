// The governors page's mini map over a seeded game: which colonies and ships a highlight picks
// out, kept by ID so a removed rally point picks out nothing, and a repaint of its layers.
#include "EmpireTestSupport.h"

#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Screens/Empire/CivManagerGovernorWnd.h"
#include "Screens/Empire/GovernorMiniMap.h"
#include "Ships/StarShip.h"

#include "Window/CustomListBox.h"

#include <cstring>

namespace {

class GovernorMiniMapTest : public EmpireScreenTest {
protected:
    // The majors placed by the generation, with their starting ships.
    bool GeneratedMajors() const override { return true; }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EmpireScreenTest::SetUp());
        classGalaxy& galaxy = game->Galaxy();
        for (int32_t i = 0; i < galaxy.planetCount; ++i) {
            classPlanet* planet = galaxy.GetPlanet(i);
            if (planet != nullptr && planet->GetColony() != nullptr) {
                colonies.push_back(planet->GetColony());
            }
        }
        ASSERT_GE(colonies.size(), 2u);
        point = galaxy.CreateRallyPoint(0);
        ASSERT_NE(point, nullptr);
        map = std::make_unique<CGovernorMiniMap>(GetDesktopWindow());
    }
    void TearDown() override {
        CloseScreen(map);
        EmpireScreenTest::TearDown();
    }

    std::vector<classColony*> colonies;
    classRallyPoint* point = nullptr;
    std::unique_ptr<CGovernorMiniMap> map;
};

TEST_F(GovernorMiniMapTest, AHighlightPicksOutTheColoniesOfItsRallyPointOrOfItsBuild) {
    const MiniMapSwitches& layers = map->GetSwitches();
    EXPECT_EQ(layers.planets, 1);
    EXPECT_EQ(layers.ships, 1);
    EXPECT_EQ(layers.ownership, 0);
    EXPECT_EQ(layers.rallyPoints, 0);
    EXPECT_EQ(layers.tradeRoutes, 0);

    colonies[0]->rallyTarget = point;
    colonies[1]->rallyTarget = nullptr;
    // Mode 0 picks out ships: no colony is circled.
    map->HighlightObject(point, 0);
    EXPECT_FALSE(map->IsColonyHighlighted(*colonies[0]));
    map->HighlightObject(point, 1);
    EXPECT_TRUE(map->IsColonyHighlighted(*colonies[0]));
    EXPECT_FALSE(map->IsColonyHighlighted(*colonies[1]));

    // A build item replaces the rally point: exactly the colonies building that name.
    std::snprintf(colonies[0]->shipDesignName, sizeof colonies[0]->shipDesignName, "%s", "Scout");
    std::snprintf(colonies[1]->shipDesignName, sizeof colonies[1]->shipDesignName, "%s", "Frigate");
    map->HighlightBuildItem("Frigate");
    EXPECT_EQ(map->GetHighlightId(), -1);
    EXPECT_FALSE(map->IsColonyHighlighted(*colonies[0]));
    EXPECT_TRUE(map->IsColonyHighlighted(*colonies[1]));
    map->HighlightObject(point, 1);
    EXPECT_TRUE(map->GetHighlightItem().empty());
    colonies[0]->rallyTarget = nullptr;
}

TEST_F(GovernorMiniMapTest, ShipsOfTheRallyPointAreEnlargedOnlyInShipMode) {
    classStarShip* ship = game->Galaxy().GetFirstShip();
    for (; ship != nullptr && ship->GetOwner() != 0; ship = static_cast<classStarShip*>(ship->GetNext())) {
    }
    if (ship == nullptr) {
        GTEST_SKIP() << "the seeded game gives the player no ship";
    }
    ship->pTargetRallyPoint = point;
    map->HighlightObject(point, 0);
    EXPECT_TRUE(map->IsShipHighlighted(*ship));
    map->HighlightObject(point, 1);
    EXPECT_FALSE(map->IsShipHighlighted(*ship));
    // A rally point the galaxy no longer holds picks out nothing.
    map->HighlightObject(point, 0);
    point->SetDestroyed(1);
    EXPECT_FALSE(map->IsShipHighlighted(*ship));
    point->SetDestroyed(0);
    ship->pTargetRallyPoint = nullptr;
}

} // namespace

namespace {

// The governors page holds the mini map; a selected row picks its design's colonies out.
TEST_F(GovernorMiniMapTest, TheGovernorsPageHighlightsTheSelectedRowOnItsMiniMap) {
    ASSERT_NO_FATAL_FAILURE(OpenManager());
    manager->SelectTab(CCivManagerWnd::kGovernors);
    manager->Refresh();
    auto* page = dynamic_cast<CCivManagerGovernorWnd*>(manager->GetPage(CCivManagerWnd::kGovernors));
    ASSERT_NE(page, nullptr);
    CGovernorMiniMap* pageMap = page->GetMiniMap();
    ASSERT_NE(pageMap, nullptr);
    // A colony of the player builds a design of the galaxy.
    classColony* building = nullptr;
    for (classColony* colony : colonies) {
        if (colony->owner == 0) {
            building = colony;
        }
    }
    ASSERT_NE(building, nullptr);
    const classShipTypes* design = nullptr;
    for (QVLinkedList* node = game->Galaxy().shipTypes; node != nullptr && design == nullptr; node = node->GetNext()) {
        auto* candidate = static_cast<classShipTypes*>(node);
        if (candidate->hidden == 0 && candidate->deleted == 0 &&
            game->Galaxy().FindShipType(candidate->GetName().c_str(), 1, -1) == candidate) {
            design = candidate;
        }
    }
    ASSERT_NE(design, nullptr);
    std::snprintf(building->shipDesignName, sizeof building->shipDesignName, "%s", design->GetName().c_str());
    page->Refresh();
    CCustomListBox* left = page->GetLeftList();
    ASSERT_NE(left, nullptr);
    CCivManagerGovernorEntryWnd* designRow = nullptr;
    for (int32_t i = 0; i < left->GetEntryCount() && designRow == nullptr; ++i) {
        auto* row = dynamic_cast<CCivManagerGovernorEntryWnd*>(left->GetEntry(i));
        if (row != nullptr && row->GetDesign() != nullptr) {
            designRow = row;
        }
    }
    ASSERT_NE(designRow, nullptr);
    ASSERT_TRUE(ClickWindow(*designRow));
    EXPECT_EQ(pageMap->GetHighlightItem(), designRow->GetDesign()->GetName());
    WriteShot(*manager, "CivManagerGovernorWnd_MiniMap.png");
}

// The governor mini map answers the territory notice by drawing itself again and refuses the main
// minimap's zoom, panning and point notices. (The page's layout hands the mouse to the page, so
// these kinds reach the map only when sent to it.)
TEST_F(GovernorMiniMapTest, ItRepaintsOnATerritoryChangeAndRefusesTheMainMinimapsGestures) {
    map->Reset();
    const int32_t zoom = map->GetZoom();
    ASSERT_LT(zoom, map->GetMaxZoom());
    for (const uint32_t kind : {wevent::Wheel, wevent::MiddleDown, wevent::LeftDown, wevent::LeftClick,
                                wevent::RightClick, wevent::MouseMove}) {
        EXPECT_EQ(map->OnEvent(nullptr, EventCode(kind, map->GetId()), 0, 0), 0) << std::hex << kind;
    }
    EXPECT_EQ(map->GetZoom(), zoom);
    EXPECT_FALSE(map->IsMiddleDrag());
    EXPECT_EQ(map->OnEvent(nullptr, EventCode(wevent::MouseEnter, map->GetId()), 0, 0), 1);
    map->SetDirty(0, 0);
    EXPECT_EQ(map->OnEvent(nullptr, EventCode(1054, map->GetId()), 0, 0), 1);
}

} // namespace
