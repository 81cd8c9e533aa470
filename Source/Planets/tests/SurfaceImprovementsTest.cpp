// Improvements on the surface: placement rules, placement limits and their counts, the choice of a
// tile, the build queue, completion of buildings, upgrades, demolition and terrain enhancement.
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with a flat surface and the same small set of records, which between them cover
// upgrades, placement limits, protection, demolition and terrain enhancement. Build() places a
// finished improvement directly; tests of the queue use Make() and QueueImprovement instead and
// then pay the costs with AddProduction.
class SurfaceImprovements : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // S_UpgradeTarget names the record that is replaced, not the one that results: BigFarm is
        // built over Farm. The costs matter to the tests, which pay them off exactly: 30 for a
        // Farm, 45 for a Lab, 20 for Soil.
        LoadImprovements(
            ImprovementXml("Farm", "<Cost>30</Cost><Food>3</Food>") +
            ImprovementXml("BigFarm", "<Cost>60</Cost><Food>5</Food><S_UpgradeTarget>Farm</S_UpgradeTarget>") +
            ImprovementXml("Lab", "<Cost>45</Cost><Research>3</Research><PlacementLimit>1</PlacementLimit>") +
            ImprovementXml("Market",
                           "<Cost>50</Cost><EconomicBonus>15</EconomicBonus><PlacementLimit>2</PlacementLimit>") +
            ImprovementXml("Exchange", "<Cost>90</Cost><PlacementLimit>2</PlacementLimit>"
                                       "<S_UpgradeTarget>Market</S_UpgradeTarget>") +
            ImprovementXml("Anything", "<Cost>10</Cost><S_UpgradeTarget>*</S_UpgradeTarget>") +
            ImprovementXml("Palace", "<Cost>0</Cost><Indestructable>1</Indestructable>") +
            ImprovementXml("Wreck", "<S_Type>Demolition</S_Type><Cost>5</Cost>") +
            ImprovementXml("Soil", "<Cost>20</Cost><EnhanceLevel>1</EnhanceLevel>") +
            ImprovementXml("Habitat", "<Cost>40</Cost><EnhanceLevel>2</EnhanceLevel>") +
            ImprovementXml("LoopA", "<S_UpgradeTarget>LoopB</S_UpgradeTarget>") +
            ImprovementXml("LoopB", "<S_UpgradeTarget>LoopA</S_UpgradeTarget>"));
        surface = FlatSurface();
    }

    // A built improvement of the record on the tile.
    IPlanetImprovement* Build(const char* name, SurfacePos pos) {
        // The local reference ends with the function, so the surface is what keeps the improvement
        // alive. The returned pointer owns nothing and is good only while the improvement stays on
        // the surface.
        CoreRef<IPlanetImprovement> made = Make(name);
        EXPECT_TRUE(surface->SetImprovementAt(pos, made.Get(), kImprovementBuilt));
        return made.Get();
    }

    CoreRef<CPlanetSurface> surface;
};
} // namespace

TEST_F(SurfaceImprovements, UpgradesOfAnythingNeedAnUnprotectedBuiltImprovement) {
    // The target "*" accepts whatever stands on the tile, but something has to stand there: an
    // empty tile is refused.
    EXPECT_FALSE(surface->CanBuildAt(Record("Anything"), {0, 0})) << "empty tile";
    Build("Palace", {1, 0});
    EXPECT_FALSE(surface->CanBuildAt(Record("Anything"), {1, 0})) << "protected";
    Build("Farm", {2, 0});
    EXPECT_TRUE(surface->CanBuildAt(Record("Anything"), {2, 0}));
    EXPECT_TRUE(surface->CanBuildAt(Record("BigFarm"), {2, 0}));
    EXPECT_FALSE(surface->CanBuildAt(Record("BigFarm"), {1, 0}));
    EXPECT_FALSE(surface->CanBuildAt(nullptr, {0, 0}));
    // Columns run from 0 to 11, so column 12 is off the surface. Like the null record above it,
    // this is answered with false.
    EXPECT_FALSE(surface->CanBuildAt(Record("Farm"), {12, 0}));
    // Demolition needs a built improvement that is not protected.
    EXPECT_TRUE(surface->CanBuildAt(Record("Wreck"), {2, 0}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Wreck"), {1, 0}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Wreck"), {3, 0}));
}

TEST_F(SurfaceImprovements, UpgradeTargetsThatLoopEndWithFalse) {
    Build("Farm", {0, 0});
    // The two records name each other as targets and never lead to Farm. The walk has to stop once
    // it meets a record again; without that it would not end.
    EXPECT_FALSE(Record("LoopA")->UpgradeChainReaches(Record("Farm")));
    EXPECT_FALSE(surface->CanBuildAt(Record("LoopA"), {0, 0}));
    // The chain leaves out the record it starts from and lists each target once, so the way back
    // to LoopA adds nothing.
    EXPECT_EQ(galaxy->improvementDb->GetUpgradeChain("LoopA"), std::vector<std::string>{"LoopB"});
}

TEST_F(SurfaceImprovements, LevelsDecideWhatMayStandOnATile) {
    // The level of the tile must equal the record's EnhanceLevel. Soil (1) fits level 1 but not
    // level 0, Habitat (2) does not fit level 1, and a Farm, which enhances nothing, needs level
    // 0. A level of -1 takes no building.
    surface->SetTileLevel({4, 4}, 1);
    surface->SetTileLevel({5, 4}, -1);
    EXPECT_TRUE(surface->CanBuildAt(Record("Soil"), {4, 4}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Habitat"), {4, 4}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Farm"), {4, 4}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Soil"), {0, 0}));
    EXPECT_FALSE(surface->CanBuildAt(Record("Farm"), {5, 4}));
    // An enhancing improvement goes to the first tile of its level.
    EXPECT_EQ(surface->FindBestTile(Record("Soil")), (SurfacePos{4, 4}));
}

TEST_F(SurfaceImprovements, APlacementLimitIsReachedAndFreedAgain) {
    // One Lab already fills its limit of 1. Farm has no PlacementLimit and so never counts as
    // full.
    IPlanetImprovement* lab = Build("Lab", {0, 0});
    EXPECT_TRUE(surface->IsPlacementLimitReached(Record("Lab")));
    EXPECT_FALSE(surface->IsPlacementLimitReached(Record("Farm")));
    (void)lab;
    surface->RemoveImprovementAt({0, 0});
    EXPECT_FALSE(surface->IsPlacementLimitReached(Record("Lab")));
    EXPECT_EQ(surface->GetImprovement(0, 0), nullptr);
}

TEST_F(SurfaceImprovements, RemovingOneImprovementLowersItsCountOnce) {
    // Limit 2: with two built, removing one leaves room for exactly one more.
    Build("Market", {0, 0});
    Build("Market", {1, 0});
    EXPECT_TRUE(surface->IsPlacementLimitReached(Record("Market")));
    surface->RemoveImprovementAt({0, 0});
    // The count must fall from 2 to 1. Lowering it twice for one removal would give 0 and let two
    // more Markets in.
    EXPECT_EQ(surface->GetImprovementCount("Market"), 1);
    EXPECT_FALSE(surface->IsPlacementLimitReached(Record("Market")));
    Build("Market", {2, 0});
    EXPECT_TRUE(surface->IsPlacementLimitReached(Record("Market")));

    // An upgrade counts for its whole chain: an Exchange also counts as a Market.
    std::set<std::string> atLimit;
    surface->CollectImprovementsAtLimit(atLimit);
    // Exchange has the same limit but a count of its own, still 0 here, so only Market is listed.
    EXPECT_EQ(atLimit, std::set<std::string>{"Market"});
    CoreRef<IPlanetImprovement> exchange = Make("Exchange");
    surface->QueueImprovement({1, 0}, exchange.Get());
    EXPECT_EQ(surface->GetImprovementCount("Exchange"), 1);
    // Two built Markets and the queued Exchange make 3, which is above the limit of 2. Queueing
    // counts the improvement but does not refuse it; the limit is a separate question for the
    // caller.
    EXPECT_EQ(surface->GetImprovementCount("Market"), 3);
    // Taking the upgrade out of the queue undoes the count along the whole chain: Exchange goes
    // from 1 to 0 and Market from 3 to 2.
    surface->RemoveFromQueue(exchange.Get());
    EXPECT_EQ(surface->GetImprovementCount("Exchange"), 0);
    EXPECT_EQ(surface->GetImprovementCount("Market"), 2);
}

TEST_F(SurfaceImprovements, TheBestTileRanksTheBonusesTheImprovementUses) {
    // Closes every tile first, so that the only candidates are the ones the test opens again.
    for (int32_t x = 0; x < kSurfaceColumns; ++x) {
        for (int32_t y = 0; y < kSurfaceRows; ++y) {
            surface->SetTileLevel({x, y}, -1);
        }
    }
    surface->SetTileLevel({0, 0}, 0);
    surface->SetTileLevel({4, 4}, 0);
    surface->SetDistrictBonus(4, 4, 7);
    // A Farm (Food 3) scores 12 on SplendidSoil (x4) against 1 on the plain tile before it.
    EXPECT_EQ(surface->FindBestTile(Record("Farm")), (SurfacePos{4, 4}));
    // A Lab scores 1 on the plain tile; without it only bonus tiles it does not use are left, and
    // the smallest multiplier wins, a food bonus counting as 1.0.
    EXPECT_EQ(surface->FindBestTile(Record("Lab")), (SurfacePos{0, 0}));
    surface->SetTileLevel({0, 0}, -1);
    surface->SetTileLevel({2, 3}, 0);
    surface->SetDistrictBonus(2, 3, 3);
    // Two tiles are left, both with bonuses a Lab does not use. Tile (2,3) comes first in column
    // order, yet (4,4) wins, because its food bonus counts as 1.0 here and not as 4.
    EXPECT_EQ(surface->FindBestTile(Record("Lab")), (SurfacePos{4, 4}));
    // A demolition order needs something to demolish, and nothing has been built, so the default
    // position comes back to say that no tile was found.
    EXPECT_EQ(surface->FindBestTile(Record("Wreck")), (SurfacePos{}));
}

TEST_F(SurfaceImprovements, QueueingPutsOneObjectOnTheTileAndInTheQueue) {
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement({6, 3}, farm.Get());
    EXPECT_EQ(surface->GetImprovement(6, 3), farm.Get());
    EXPECT_EQ(surface->GetCurrentConstruction(), farm.Get());
    EXPECT_EQ(surface->GetConstructionOverlay(6, 3), "Gfx\\PlanetBonuses\\Building_Overlay.png");
    EXPECT_FALSE(surface->CanBuildAt(Record("Lab"), {6, 3})) << "a queue entry stands there";

    CoreRef<IPlanetImprovement> lab = Make("Lab");
    // A second order for the same tile takes the place of the unfinished farm, so the queue still
    // holds one entry and not two.
    surface->QueueImprovement({6, 3}, lab.Get());
    EXPECT_EQ(surface->GetQueueLength(), 1);
    EXPECT_EQ(surface->FindQueuedAt({6, 3}), lab.Get());
    EXPECT_EQ(surface->GetImprovementCount("Lab"), 1);

    // A Lab costs 45: after 44 it is one short and the call returns false, and one more finishes
    // it. The finished Lab is the same object that was queued, now in the built state and no
    // longer in the queue.
    EXPECT_FALSE(surface->AddProduction(44));
    EXPECT_TRUE(surface->AddProduction(1));
    EXPECT_EQ(surface->GetQueueLength(), 0);
    EXPECT_EQ(surface->GetCurrentConstruction(), nullptr);
    EXPECT_EQ(lab->GetState(), kImprovementBuilt);
    EXPECT_EQ(surface->GetImprovement(6, 3), lab.Get());
}

TEST_F(SurfaceImprovements, MovingWithinTheQueue) {
    // Holds a reference to each entry, so the objects outlive ClearQueue and can be queued again
    // for every case.
    std::vector<CoreRef<IPlanetImprovement>> entries;
    for (int32_t i = 0; i < 5; ++i) {
        entries.push_back(Make("Farm"));
        // Each entry gets a column of its own, so the list of columns is enough to read the order
        // of the queue.
        surface->QueueImprovement({i, 5}, entries.back().Get());
    }
    auto order = [this] {
        std::vector<IPlanetImprovement*> queue;
        surface->GetQueue(queue);
        std::vector<int32_t> columns;
        for (IPlanetImprovement* entry : queue) {
            columns.push_back(entry->GetPosition().x);
        }
        return columns;
    };
    struct Case {
        int32_t entry;
        // Positive numbers move an entry towards the front, negative ones towards the back, and
        // both stop at the end of the queue. Entry 3 moved by 2 goes from index 3 to 1; by -5 it
        // stops at the last place; entry 4 moved by 9 stops at the front.
        int32_t places;
        std::vector<int32_t> after;
    };
    for (const Case& c : {Case{3, 2, {0, 3, 1, 2, 4}}, Case{3, -5, {0, 1, 2, 4, 3}}, Case{4, 9, {4, 0, 1, 2, 3}},
                          Case{2, 0, {0, 1, 2, 3, 4}}}) {
        // Every case starts again from the order 0 to 4; otherwise it would work on what the case
        // before it had left.
        surface->ClearQueue();
        for (const CoreRef<IPlanetImprovement>& entry : entries) {
            surface->QueueImprovement(entry->GetPosition(), entry.Get());
        }
        surface->MoveInQueue(entries[static_cast<size_t>(c.entry)].Get(), c.places);
        EXPECT_EQ(order(), c.after) << c.entry << " by " << c.places;
        // Whatever reaches the front becomes the current construction, so moving an entry also
        // changes where the next production goes.
        EXPECT_EQ(surface->GetCurrentConstruction()->GetPosition().x, c.after.front());
    }
}

TEST_F(SurfaceImprovements, AFinishedUpgradeReplacesWhatItUpgrades) {
    CoreRef<IPlanetImprovement> farm = Make("Farm");
    surface->QueueImprovement({2, 2}, farm.Get());
    // The farm must be finished before BigFarm is queued: an order that is still unfinished would
    // be replaced in the queue, not upgraded.
    ASSERT_TRUE(surface->AddProduction(30));
    CoreRef<IPlanetImprovement> bigFarm = Make("BigFarm");
    surface->QueueImprovement({2, 2}, bigFarm.Get());
    EXPECT_EQ(surface->GetImprovement(2, 2), farm.Get()) << "the built farm stays while the upgrade is queued";
    EXPECT_EQ(surface->GetConstructionOverlay(2, 2), "Gfx\\PlanetBonuses\\Upgrading_Overlay.png");
    // The upgrade's cost takes over what the farm was worth: 60 + 0 - 30.
    EXPECT_EQ(bigFarm->GetCost(), 30);
    // Thirty is enough only because of the lowered cost. Against the full 60 this call would
    // return false.
    EXPECT_TRUE(surface->AddProduction(30));
    EXPECT_EQ(surface->GetImprovement(2, 2), bigFarm.Get());
    EXPECT_EQ(bigFarm->GetState(), kImprovementBuilt);
}

TEST_F(SurfaceImprovements, ADemolitionOrderRemovesWhatStandsUnderIt) {
    Build("Farm", {7, 1});
    CoreRef<IPlanetImprovement> wreck = Make("Wreck");
    surface->QueueImprovement({7, 1}, wreck.Get());
    // The record costs 5, but a demolition order does not wait for the full sum.
    EXPECT_TRUE(surface->AddProduction(1)) << "a demolition order finishes at once";
    EXPECT_EQ(surface->GetImprovement(7, 1), nullptr);
    EXPECT_EQ(surface->GetQueueLength(), 0);
}

TEST_F(SurfaceImprovements, EnhancingLevelsMakesTilesUsableAndDropsTheirProjects) {
    // Terrain code and level are set as a pair, since the flat surface starts with usable tiles.
    // The three tiles get levels 1, 2 and 3.
    surface->SetTerrain(0, 1, kTerrainPolarImprovable1);
    surface->SetTileLevel({0, 1}, 1);
    surface->SetTerrain(1, 1, kTerrainPolarImprovable2);
    surface->SetTileLevel({1, 1}, 2);
    surface->SetTerrain(2, 1, kTerrainPolarImprovable3);
    surface->SetTileLevel({2, 1}, 3);
    CoreRef<IPlanetImprovement> soil = Make("Soil");
    surface->QueueImprovement({0, 1}, soil.Get());
    // Returns the number of usable tiles afterwards. Levels 1 and 2 become usable and the single
    // tile of level 3 stays as it is, so 72 - 1 = 71.
    EXPECT_EQ(surface->ApplyEnhanceLevel(2), 71);
    EXPECT_EQ(surface->GetTerrain(1, 1), kTerrainUsable);
    EXPECT_EQ(surface->GetTileLevel(2, 1), 3);
    // The Soil project stood on the level 1 tile that has just become usable. It has nothing left
    // to do and leaves the queue unfinished.
    EXPECT_EQ(surface->GetQueueLength(), 0);

    // A finished enhancing project makes its tile usable and leaves the surface.
    CoreRef<IPlanetImprovement> terraform = Make("Soil");
    // Only the level is lowered, so that Soil may be queued here. The terrain code is still that
    // of level 3, and finishing the project has to set it to usable as well.
    surface->SetTileLevel({2, 1}, 1);
    surface->QueueImprovement({2, 1}, terraform.Get());
    EXPECT_TRUE(surface->AddProduction(20));
    EXPECT_EQ(surface->GetTileLevel(2, 1), 0);
    EXPECT_EQ(surface->GetTerrain(2, 1), kTerrainUsable);
    EXPECT_EQ(surface->GetImprovement(2, 1), nullptr);
}

// Enhancements queued again (as each start of the turn does while technology effects wait) leave a
// tile's project of the same record with what was paid into it, and queue only the tiles still
// without one; another record's project on a tile of its level is replaced as before.
TEST_F(SurfaceImprovements, EnhancementsQueuedAgainKeepTheProjectsUnderWay) {
    surface->SetTileLevel({0, 1}, 1);
    surface->SetTileLevel({1, 1}, 1);
    // Queues one Soil project for each tile of level 1, here two.
    surface->QueueEnhancements(Record("Soil"));
    ASSERT_EQ(surface->GetQueueLength(), 2);
    IPlanetImprovement* first = surface->GetCurrentConstruction();
    ASSERT_NE(first, nullptr);
    // Soil costs 20, so 15 leaves the project unfinished with progress that a new object on the
    // tile would not have.
    EXPECT_FALSE(surface->AddProduction(15));
    EXPECT_EQ(first->GetProgress(), 15);

    surface->SetTileLevel({2, 1}, 1);
    surface->QueueEnhancements(Record("Soil"));
    EXPECT_EQ(surface->GetQueueLength(), 3) << "only the new tile is queued";
    EXPECT_EQ(surface->GetCurrentConstruction(), first);
    EXPECT_EQ(first->GetProgress(), 15);
    // Copied before the project finishes, because a finished enhancement leaves the surface and
    // the raw pointer may no longer be good after that.
    const SurfacePos firstTile = first->GetPosition();
    // 15 + 5 reaches the cost of 20. Had the second queueing replaced the project, 5 would not be
    // enough.
    EXPECT_TRUE(surface->AddProduction(5)) << "the project finishes with what it had";
    EXPECT_EQ(surface->GetTileLevel(firstTile.x, firstTile.y), 0);
    EXPECT_EQ(surface->GetQueueLength(), 2);
}

TEST_F(SurfaceImprovements, WholeSurfaceWalks) {
    Build("Farm", {0, 0});
    Build("Palace", {1, 0});
    CoreRef<IPlanetImprovement> queued = Make("Farm");
    surface->QueueImprovement({2, 0}, queued.Get());
    std::vector<IPlanetImprovement*> built;
    // With false the protected Palace is left out, with true it is included. The queued farm
    // appears in neither list.
    surface->GetBuiltImprovements(built, false);
    EXPECT_EQ(built.size(), 1u);
    built.clear();
    surface->GetBuiltImprovements(built, true);
    EXPECT_EQ(built.size(), 2u);
    EXPECT_EQ(surface->CountImprovementsOfRecord(Record("Farm"), false), 1);
    // Here the flag adds the improvements that are still queued, so the second farm is counted
    // too.
    EXPECT_EQ(surface->CountImprovementsOfRecord(Record("Farm"), true), 2);
    // Three is the food of the built farm alone.
    EXPECT_EQ(surface->GetTotalFood(), 3);
    // Names are matched without regard to case: the record is called "Farm".
    EXPECT_EQ(surface->FindImprovement("farm", kImprovementQueued), queued.Get());
    // The unfinished farm yields nothing yet: it is the weakest.
    EXPECT_EQ(surface->FindWeakestImprovement("Food"), (SurfacePos{2, 0}));
    surface->Reset();
    EXPECT_EQ(surface->CountImprovements(), 0);
    EXPECT_EQ(surface->GetQueueLength(), 0);
}
