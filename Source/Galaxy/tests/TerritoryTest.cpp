// Territory: zones of control from planets and starbases, the distance layers built from their
// sources and the rebuild flags that drive both, and the distance of a tile from a civilization.
#include "Civs/Civilization.h"
#include "Galaxy/DistanceGrid.h"
#include "Galaxy/ZocMap.h"
#include "TestSupport/MapTestSupport.h"
#include "Ships/Starbase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {
class TerritoryTest : public MapTest {
protected:
    classCivilization* AddCivilization(int32_t slot, int32_t civType = kCivTypeMajor) {
        auto* civ = new classCivilization;
        civ->slotIndex = slot;
        civ->civType = civType;
        galaxy->civs[static_cast<size_t>(slot)] = civ;
        return civ;
    }
    // A planet of the owner whose influence is its base influence.
    classPlanet* AddOwnedPlanet(int32_t id, int32_t column, int32_t row, int32_t owner, int32_t influence) {
        classPlanet* planet = AddPlanet(id, column, row);
        planet->SetOwner(owner);
        planet->SetBaseInfluence(influence);
        return planet;
    }
    const CZocMap& Zoc() const { return mapper->GetZocMap(); }
};
} // namespace

TEST(ZocMap, ASourceSpreadsFourTimesItsStrengthWithASquaredFalloff) {
    CZocMap zoc;
    zoc.Resize(45, 45);
    ASSERT_TRUE(zoc.AddSource(20, 20, 2, 16.0f, 8.0f));
    EXPECT_FLOAT_EQ(zoc.GetInfluence(20, 20, 2), 64.0f);
    EXPECT_FLOAT_EQ(zoc.GetInfluence(28, 20, 2), 0.0f) << "nothing at the radius";
    EXPECT_NEAR(zoc.GetInfluence(27, 23, 2), 16.0f * (2.0f * 6.0f / 64.0f) * (2.0f * 6.0f / 64.0f), 1e-5);
    EXPECT_NEAR(zoc.GetInfluence(27, 23, 2), 0.5625f, 1e-5);
    EXPECT_EQ(zoc.GetOwner(27, 23), 2);
    EXPECT_EQ(zoc.GetOwner(28, 20), -1);

    // Equal influence: the lower slot owns the tile.
    CZocMap tie;
    tie.Resize(10, 10);
    tie.AddSource(2, 5, 6, 4.0f, 4.0f);
    tie.AddSource(8, 5, 1, 4.0f, 4.0f);
    EXPECT_EQ(tie.GetOwner(5, 5), 1);

    // Outside the grid or the layers nothing is placed.
    EXPECT_FALSE(zoc.AddSource(45, 0, 0, 1.0f, 2.0f));
    EXPECT_FALSE(zoc.AddSource(0, 0, 15, 1.0f, 2.0f));
    EXPECT_FALSE(zoc.AddSource(0, 0, -1, 1.0f, 2.0f));
}

TEST(ZocMap, ASourceOfAnotherLayerReplacesTheOldOneAndASameStrengthOneLeavesTheList) {
    CZocMap zoc;
    zoc.Resize(20, 20);
    zoc.AddSource(10, 10, 5, 8.0f, 4.0f);
    ASSERT_EQ(zoc.GetSources(5).size(), 1u);
    zoc.AddSource(10, 10, 3, 8.0f, 4.0f);
    EXPECT_TRUE(zoc.GetSources(5).empty());
    ASSERT_EQ(zoc.GetSources(3).size(), 1u);
    EXPECT_FLOAT_EQ(zoc.GetInfluence(10, 10, 5), 0.0f) << "layer 5's spread is taken back";
    EXPECT_FLOAT_EQ(zoc.GetInfluence(10, 10, 3), 32.0f);
    EXPECT_EQ(zoc.GetOwner(11, 10), 3);

    zoc.AddSource(10, 10, 3, 8.0f, 4.0f);
    EXPECT_FLOAT_EQ(zoc.GetInfluence(10, 10, 3), 32.0f) << "the same strength again adds nothing";
    EXPECT_TRUE(zoc.GetSources(3).empty()) << "and takes the tile out of the list";
}

TEST(ZocMap, AnIsolatedTileIsBorderedOnAllSidesByOnePolyline) {
    CZocMap zoc;
    zoc.Resize(9, 9);
    zoc.AddSource(4, 4, 0, 1.0f, 0.5f);
    zoc.ComputeBorders();
    EXPECT_EQ(zoc.GetOwner(4, 4), 0);
    EXPECT_EQ(zoc.GetOwner(4, 5), -1);
    EXPECT_EQ(zoc.GetBorderBits(4, 4), 15);
    zoc.BuildAllOutlines();
    ASSERT_EQ(zoc.GetOutlines(0).size(), 1u);
    const Polyline& outline = zoc.GetOutlines(0).front();
    // The eight border points of the tile, each within the tile's 100 units.
    ASSERT_GE(outline.size(), 2u);
    for (const PolylinePoint& point : outline) {
        EXPECT_GE(point.x, 400.0f);
        EXPECT_LE(point.x, 500.0f);
        EXPECT_GE(point.y, 400.0f);
        EXPECT_LE(point.y, 500.0f);
    }
    EXPECT_TRUE(zoc.GetOutlines(1).empty());
    EXPECT_TRUE(zoc.GetOutlines(15).empty());

    // Owned tiles of a rectangle, rows first, packed column low and row high.
    std::vector<uint32_t> owned;
    zoc.CollectOwnedTiles(owned, 0, 0, 0, 8, 8);
    EXPECT_EQ(owned, (std::vector<uint32_t>{(4u << 16) | 4u}));
}

// The owned tiles are counted once per change of the owners; whatever changed them since (a new
// source, a cleared or resized map, a rebuild of the same size), the count is that of the cells.
TEST(ZocMap, TheOwnedTilesFollowEveryChangeOfTheOwners) {
    auto countedByHand = [](const CZocMap& zoc) {
        std::array<int64_t, kZocLayers> owned{};
        for (int32_t c = 0; c < zoc.GetTilesAcross(); ++c) {
            for (int32_t r = 0; r < zoc.GetTilesDown(); ++r) {
                if (const int32_t owner = zoc.GetOwner(c, r); owner >= 0) {
                    ++owned[static_cast<size_t>(owner)];
                }
            }
        }
        return owned;
    };
    CZocMap zoc;
    zoc.Resize(30, 20);
    EXPECT_EQ(zoc.CountOwnedTiles(), countedByHand(zoc));
    zoc.AddSource(10, 10, 2, 6.0f, 4.0f);
    const std::array<int64_t, kZocLayers> one = zoc.CountOwnedTiles();
    EXPECT_GT(one[2], 0);
    EXPECT_EQ(one, countedByHand(zoc));
    zoc.AddSource(14, 10, 4, 9.0f, 5.0f);
    EXPECT_EQ(zoc.CountOwnedTiles(), countedByHand(zoc)) << "a second source takes tiles";
    EXPECT_LT(zoc.CountOwnedTiles()[2], one[2]);
    zoc.Clear();
    EXPECT_EQ(zoc.CountOwnedTiles(), (std::array<int64_t, kZocLayers>{})) << "cleared";
    zoc.AddSource(5, 5, 1, 6.0f, 4.0f);
    zoc.Resize(30, 20);
    EXPECT_EQ(zoc.CountOwnedTiles(), (std::array<int64_t, kZocLayers>{})) << "resized to the same size";
    EXPECT_EQ(zoc.GetOwner(5, 5), -1);
    EXPECT_FLOAT_EQ(zoc.GetInfluence(5, 5, 1), 0.0f);
    EXPECT_FLOAT_EQ(zoc.GetSourceStrength(5, 5), 0.0f);
}

// Emptying an empty map twice, or sizing it to its size again, leaves it as a fresh one; emptying
// a map that was written empties every cell and source.
TEST(ZocMap, EmptyingAgainLeavesNothingOfTheLastGame) {
    struct Case {
        const char* name;
        bool clearFirst;
        bool resizeAfter;
    };
    for (const Case& c :
         {Case{"clear", true, false}, Case{"resize", false, true}, Case{"clear, then resize", true, true}}) {
        CZocMap zoc;
        zoc.Resize(12, 12);
        zoc.AddSource(6, 6, 3, 8.0f, 5.0f);
        zoc.ComputeBorders();
        if (c.clearFirst) {
            zoc.Clear();
        }
        if (c.resizeAfter) {
            zoc.Resize(12, 12);
        }
        zoc.Clear();
        for (int32_t col = 0; col < 12; ++col) {
            for (int32_t row = 0; row < 12; ++row) {
                EXPECT_EQ(zoc.GetOwner(col, row), -1) << c.name;
                EXPECT_EQ(zoc.GetBorderBits(col, row), 0) << c.name;
                EXPECT_FLOAT_EQ(zoc.GetInfluence(col, row, 3), 0.0f) << c.name;
                EXPECT_FLOAT_EQ(zoc.GetSourceRadius(col, row), 0.0f) << c.name;
            }
        }
        EXPECT_TRUE(zoc.GetSources(3).empty()) << c.name;
    }
}

// A map of the largest galaxy's size (its cells in fresh pages, emptied only where they were
// written): after sources far apart, emptied and given another source, every cell is as on a map
// that only ever had the last source.
TEST(ZocMap, ALargeMapEmptiedAndRebuiltEqualsAFreshOne) {
    constexpr int32_t kTiles = 330;
    CZocMap reused;
    reused.Resize(kTiles, kTiles);
    reused.AddSource(3, 3, 1, 40.0f, 12.0f);
    reused.AddSource(300, 310, 4, 90.0f, 30.0f);
    reused.AddSource(160, 20, 2, 1000.0f, 400.0f);
    reused.ComputeBorders();
    reused.Clear();
    reused.Resize(kTiles, kTiles);
    reused.AddSource(100, 200, 6, 50.0f, 15.0f);
    reused.ComputeBorders();
    CZocMap fresh;
    fresh.Resize(kTiles, kTiles);
    fresh.AddSource(100, 200, 6, 50.0f, 15.0f);
    fresh.ComputeBorders();
    int32_t differing = 0;
    for (int32_t col = 0; col < kTiles; ++col) {
        for (int32_t row = 0; row < kTiles; ++row) {
            bool same = reused.GetOwner(col, row) == fresh.GetOwner(col, row) &&
                        reused.GetBorderBits(col, row) == fresh.GetBorderBits(col, row) &&
                        reused.GetSourceRadius(col, row) == fresh.GetSourceRadius(col, row) &&
                        reused.GetSourceStrength(col, row) == fresh.GetSourceStrength(col, row);
            for (int32_t layer = 0; layer < kZocLayers; ++layer) {
                same = same && reused.GetInfluence(col, row, layer) == fresh.GetInfluence(col, row, layer);
            }
            differing += same ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(reused.CountOwnedTiles(), fresh.CountOwnedTiles());
}

// A layer built again from the same sources and reach keeps its distances; a wider reach, other
// sources or a layer cleared in between build it anew.
TEST(DistanceGrid, ALayerFollowsItsSourcesAndReachWhenBuiltAgain) {
    constexpr int32_t kTiles = 330;
    CZocMap zoc;
    zoc.Resize(kTiles, kTiles);
    zoc.AddSource(10, 10, 3, 6.0f, 4.0f);
    CDistanceGrid grid;
    grid.Resize(kTiles, kTiles);
    grid.RebuildLayer(&zoc, 3);
    EXPECT_FLOAT_EQ(grid.GetDistance(110, 10, 3), 100.0f);
    EXPECT_EQ(grid.GetDistance(160, 10, 3), kNoDistance) << "beyond the least reach";
    grid.RebuildLayer(&zoc, 3);
    EXPECT_FLOAT_EQ(grid.GetDistance(110, 10, 3), 100.0f) << "the same sources and reach";
    grid.SetRadius(160, 3);
    grid.RebuildLayer(&zoc, 3);
    EXPECT_FLOAT_EQ(grid.GetDistance(160, 10, 3), 150.0f) << "a wider reach";
    zoc.AddSource(200, 10, 3, 6.0f, 4.0f);
    grid.RebuildLayer(&zoc, 3);
    EXPECT_FLOAT_EQ(grid.GetDistance(160, 10, 3), 40.0f) << "another source";
    grid.ClearLayer(3);
    grid.RebuildLayer(&zoc, 3);
    EXPECT_FLOAT_EQ(grid.GetDistance(160, 10, 3), 40.0f) << "cleared, then built from the same sources";
    std::vector<uint32_t> within;
    grid.CollectTilesWithin(3, 0.5f, within, false);
    EXPECT_EQ(within.size(), 2u) << "only the two sources' own tiles";
}

// A layer is out of reach again everywhere once cleared, rebuilt without sources or sized anew,
// however often it was cleared before.
TEST(DistanceGrid, ALayerWithoutItsSourcesIsOutOfReachAgain) {
    CZocMap zoc;
    zoc.Resize(20, 20);
    CDistanceGrid grid;
    grid.Resize(20, 20);
    auto rebuiltWithASource = [&] {
        zoc.Clear();
        zoc.AddSource(5, 5, 2, 6.0f, 4.0f);
        grid.RebuildLayer(&zoc, 2);
        ASSERT_FLOAT_EQ(grid.GetDistance(5, 5, 2), 0.0f);
        ASSERT_LT(grid.GetDistance(9, 5, 2), kNoDistance);
    };
    rebuiltWithASource();
    zoc.Clear();
    grid.RebuildLayer(&zoc, 2);
    EXPECT_EQ(grid.GetDistance(9, 5, 2), kNoDistance) << "rebuilt without sources";
    rebuiltWithASource();
    grid.Resize(20, 20);
    EXPECT_EQ(grid.GetDistance(9, 5, 2), kNoDistance) << "resized to the same size";
    rebuiltWithASource();
    grid.ClearLayer(2);
    grid.ClearLayer(2);
    EXPECT_EQ(grid.GetDistance(5, 5, 2), kNoDistance) << "cleared twice";
    rebuiltWithASource();
    grid.ClearLayer(kDistanceLayers);
    EXPECT_EQ(grid.GetDistance(5, 5, 2), kNoDistance) << "every layer cleared";
}

TEST(Polyline, SimplifyingKeepsTheEndsOfCollinearPointsAndTheCorners) {
    Polyline line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    SimplifyPolyline(line, 0.5f);
    EXPECT_EQ(line.size(), 2u);
    Polyline corner{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
    SimplifyPolyline(corner, 0.5f);
    ASSERT_EQ(corner.size(), 3u);
    EXPECT_EQ(corner[1].x, 10.0f);
    EXPECT_EQ(corner[1].y, 0.0f);
    EXPECT_EQ(PointSegmentDistance({5, 5}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_EQ(PointSegmentDistance({11, 5}, {0, 0}, {10, 0}), -1.0f);
}

TEST_F(TerritoryTest, ZonesFollowTheOwnersOfPlanetsAndStarbases) {
    AddCivilization(0);
    AddCivilization(1);
    AddCivilization(14, kCivTypeMonsters);
    classPlanet* colony = AddOwnedPlanet(0, 20, 20, 0, 16);
    AddOwnedPlanet(1, 40, 40, 14, 16);
    mapper->SetZocDirty(1);
    mapper->UpdateZoc(galaxy.get());
    EXPECT_FALSE(mapper->IsZocDirty());
    EXPECT_FLOAT_EQ(Zoc().GetInfluence(20, 20, 0), 64.0f);
    EXPECT_FLOAT_EQ(Zoc().GetSourceRadius(20, 20), 8.0f) << "16 to the power 0.75";
    EXPECT_EQ(Zoc().GetOwner(27, 23), 0);
    EXPECT_EQ(Zoc().GetOwner(40, 40), -1) << "a minor race projects nothing";
    EXPECT_EQ(galaxy->GetZocOwner(27, 23), 0);
    EXPECT_FALSE(hooks.CallsNamed("SendMapViewEvent").empty());

    // The colony changes owner: the next rebuild gives its zone to the new owner.
    colony->SetOwner(1);
    mapper->UpdateZoc(galaxy.get());
    EXPECT_EQ(Zoc().GetOwner(20, 20), 1);
    EXPECT_EQ(Zoc().GetOwner(27, 23), 1);
    EXPECT_FLOAT_EQ(Zoc().GetInfluence(20, 20, 0), 0.0f);

    // A weak planet still reaches two tiles; a dead owner projects nothing.
    AddOwnedPlanet(2, 5, 5, 0, 1);
    mapper->UpdateZoc(galaxy.get());
    EXPECT_FLOAT_EQ(Zoc().GetSourceRadius(5, 5), 2.0f);
    galaxy->civs[0]->dead = 1;
    mapper->UpdateZoc(galaxy.get());
    EXPECT_EQ(Zoc().GetOwner(5, 5), -1);

    // A culture starbase of owner 1, its influence raised by the owner's influence ability.
    galaxy->civs[1]->abilityTotals[9] = 50;
    classStarShip* starbase = AddShip(1, 30, 10);
    starbase->nAbilities |= kShipAbilityStarbase;
    starbase->pStarbase = std::make_unique<classStarbase>(0);
    starbase->pStarbase->nType = 1;
    starbase->UpdateSector();
    mapper->UpdateZoc(galaxy.get());
    EXPECT_FLOAT_EQ(Zoc().GetInfluence(30, 10, 1), 4.0f * 6.0f * 1.5f);
    EXPECT_FLOAT_EQ(Zoc().GetSourceRadius(30, 10), 8.0f);
    mapper->RemoveShip(starbase);
    starbase->pStarbase = nullptr;
}

TEST_F(TerritoryTest, DistanceLayersSpreadFromTheSourcesOfTheirCivilization) {
    AddCivilization(0);
    AddOwnedPlanet(0, 0, 0, 0, 4);
    mapper->UpdateZoc(galaxy.get());
    mapper->SetDistanceDirty(1, 0);
    mapper->RebuildDistance(-1);
    const CDistanceGrid& grid = mapper->GetDistanceGrid();
    EXPECT_FLOAT_EQ(grid.GetDistance(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(grid.GetDistance(1, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(grid.GetDistance(1, 1, 0), galaxy->GetTileDistance(0, 0, 1, 1));
    EXPECT_NEAR(grid.GetDistance(3, 4, 0), 5.0f, 1e-5);
    EXPECT_EQ(galaxy->GetDistanceFromCivilization(0, 3, 4), 5);

    // A civilization without sources is out of reach everywhere.
    EXPECT_EQ(grid.GetDistance(0, 0, 1), kNoDistance);
    EXPECT_FALSE(grid.IsWithinDistance(0, 0, 1, 999998.0f));
    EXPECT_FALSE(grid.IsWithinDistance(45, 0, 0, 999999.0f)) << "outside the grid";

    // The ring of tiles between 2 and 3 away.
    std::vector<uint32_t> ring;
    grid.CollectTilesWithin(0, 3.0f, ring, true);
    for (uint32_t packed : ring) {
        const float d = grid.GetDistance(static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16), 0);
        EXPECT_GE(d, 2.0f);
        EXPECT_LE(d, 3.0f);
    }
    EXPECT_FALSE(ring.empty());
    EXPECT_EQ(ring.front(), 2u) << "row 0, column 2 comes first";
}

TEST_F(TerritoryTest, ReachOfALayerIsItsRadiusButAtLeastAHundredTiles) {
    ASSERT_EQ(galaxy->SetGalaxySize(6, 0), 0); // 22 sectors: 330 tiles across
    mapper = GetGlobalSectorMapper();
    AddCivilization(4);
    AddOwnedPlanet(0, 0, 0, 4, 4);
    mapper->UpdateZoc(galaxy.get());
    struct Case {
        int32_t radius;
        int32_t tile;
        bool reached;
    };
    for (const Case& c : {Case{50, 100, true}, Case{50, 101, false}, Case{150, 150, true}, Case{150, 151, false}}) {
        mapper->SetDistanceRadius(c.radius, 4);
        mapper->SetDistanceDirty(1, 4);
        mapper->RebuildDistance(4);
        EXPECT_EQ(mapper->GetDistanceGrid().GetDistance(c.tile, 0, 4) < kNoDistance, c.reached)
            << c.radius << " " << c.tile;
    }
}

TEST_F(TerritoryTest, DistanceFlagsNameEverySlotForNegativeIndexesAndFollowTheLayersLeft) {
    // -1 is every slot, as the loader passes it.
    mapper->SetDistanceDirty(1, -1);
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        EXPECT_EQ(mapper->GetDistanceLayerFlag(slot), 1) << slot;
    }
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());
    mapper->RebuildDistance(-1);
    EXPECT_FALSE(mapper->NeedsDistanceRebuild());

    // Clearing one layer's flag leaves the rebuild due for the others.
    mapper->SetDistanceDirty(1, 3);
    mapper->SetDistanceDirty(1, 5);
    mapper->SetDistanceDirty(0, 5);
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());
    EXPECT_EQ(mapper->GetDistanceLayerFlag(3), 1);
    mapper->SetDistanceDirty(0, 3);
    EXPECT_FALSE(mapper->NeedsDistanceRebuild());

    // A slot without a layer is cleared by the full rebuild and touches no layer.
    mapper->SetDistanceDirty(1, 20);
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());
    mapper->RebuildDistance(20);
    EXPECT_EQ(mapper->GetDistanceLayerFlag(20), 1) << "only layers 0-13 are rebuilt one by one";
    mapper->RebuildDistance(-1);
    EXPECT_EQ(mapper->GetDistanceLayerFlag(20), 0);

    // One flagged layer rebuilt alone leaves the rebuild due exactly while another is flagged.
    mapper->SetDistanceDirty(1, 2);
    mapper->SetDistanceDirty(1, 7);
    mapper->RebuildDistance(2);
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());
    mapper->RebuildDistance(7);
    EXPECT_FALSE(mapper->NeedsDistanceRebuild());
}

TEST_F(TerritoryTest, TheDistanceFromACivilizationByItsKind) {
    classCivilization* major = AddCivilization(0);
    AddOwnedPlanet(0, 2, 2, 0, 4);
    mapper->UpdateZoc(galaxy.get());
    mapper->SetDistanceDirty(1, -1);
    mapper->RebuildDistance(-1);
    classCivilization* minor = AddCivilization(14, kCivTypeMonsters);
    classCivilization* event = AddCivilization(15, 1);
    classCivilization* keshVarin = AddCivilization(16);
    keshVarin->raceID = 23;

    struct Case {
        int32_t slot;
        int32_t expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 3, "a major civilization's distance layer"},
        {14, 0, "minor races have no limits"},
        {16, 0, "nor the race without ranges"},
        {15, -1, "another civilization without a capital"},
        {20, 999999, "a slot without a layer is out of reach, not read past the table"},
        {36, 999999, "the observed slot outside a computer-test game"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(galaxy->GetDistanceFromCivilization(c.slot, 5, 2), c.expected) << c.what;
    }
    event->capitalPlanet = galaxy->planets[0];
    EXPECT_EQ(galaxy->GetDistanceFromCivilization(15, 5, 6), 5) << "from its capital";
    galaxy->disableRangeRules = 1;
    for (int32_t slot : {0, 14, 15, 20}) {
        EXPECT_EQ(galaxy->GetDistanceFromCivilization(slot, 30, 30), 0) << slot;
    }
    (void)major;
    (void)minor;
}

TEST_F(TerritoryTest, FreeTilesNearATileLieOutsideTheCivilizationsTerritory) {
    AddCivilization(0);
    AddOwnedPlanet(0, 10, 10, 0, 16);
    mapper->UpdateZoc(galaxy.get());
    // Civilization 0 holds the disc of radius 8 around its planet; the rings are searched outwards
    // and the first tile outside the disc is the corner of the ring at distance 6.
    const PathTile outside = galaxy->FindFreeTileNear(10, 10, 0);
    EXPECT_EQ(outside, (PathTile{4, 4}));
    EXPECT_EQ(galaxy->GetZocOwner(4, 4), -1);
    EXPECT_EQ(galaxy->GetZocOwner(4, 10), 0);
    // For another civilization the first free neighbour will do.
    const PathTile near = galaxy->FindFreeTileNear(10, 10, 1);
    EXPECT_EQ(near, (PathTile{9, 9}));
    EXPECT_EQ(mapper->FindFreeTileOutsideTerritory(10, 10, 0, -1), (PathTile{-1, -1}));
}
