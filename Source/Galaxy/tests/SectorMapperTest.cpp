// The sector map: keys and bounds of the grid, the rebuild flags, the buckets with their filing
// order, the tile ship lists and stacking, lookups at tiles and positions, occupied tiles and the
// free-tile searches, and the tile path requests.
#include "Galaxy/SectorMapper.h"

#include "Foundation/RuntimeRandom.h"
#include "TestSupport/MapTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST_F(MapTest, SectorKeysAndBoundsOfAThreeSectorMap) {
    // Three sectors of 15 tiles make 45 tiles across, and at 100 units a tile the map is 4500
    // units wide. Most positions and keys used in these tests follow from these two numbers.
    EXPECT_EQ(mapper->GetTilesAcross(), 45);
    EXPECT_EQ(mapper->GetMapWidth(), 4500u);
    EXPECT_EQ(mapper->MakeSectorKey(3, 0), -1);
    EXPECT_EQ(mapper->MakeSectorKey(0, 3), -1);
    EXPECT_EQ(mapper->MakeSectorKey(-1, 0), -1);
    // A key holds the sector row in its upper 16 bits and the column in its lower ones: (2, 2)
    // gives 2 * 65536 + 2 = 131074. Columns and rows outside 0 to 2 give -1 instead of a key that
    // would wrap into a neighbouring row.
    EXPECT_EQ(mapper->MakeSectorKey(2, 2), 131074);
    EXPECT_EQ(mapper->MakeSectorKey(1, 2), 131073);

    int32_t column = 0, row = 0;
    // The key -1 splits into (-1, -1), so a caller can split the key of an object off the map and
    // still recognise the result as no sector.
    CSectorMapper::SplitSectorKey(-1, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(-1, -1));
    CSectorMapper::SplitSectorKey(131073, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(1, 2));

    struct Case {
        float x;
        bool inside;
        int32_t key;
    };
    // The lower bound lies at -1, not at 0: -0.5 still counts as inside and falls in sector 0,
    // while -1.0 is outside. The upper bound is exclusive, so 4499.9 is in column 2 and 4500 is
    // off the map. Both queries have to agree on each of these edges.
    for (const Case& c :
         {Case{-0.5f, true, 0}, Case{-1.0f, false, -1}, Case{4499.9f, true, 2}, Case{4500.0f, false, -1}}) {
        const Vec3 position{c.x, 10.0f, 0.0f};
        EXPECT_EQ(mapper->IsPositionInMap(position), c.inside) << c.x;
        EXPECT_EQ(mapper->GetSectorKeyAt(position), c.key) << c.x;
    }

    // Clamping moves a point to the centre of the border tile, not to the border itself: -10
    // becomes 50, half a tile in, and 5000 becomes 4500 - 50 = 4450.
    Vec3 clamped{-10.0f, 5000.0f, 0.0f};
    mapper->ClampToMap(clamped);
    EXPECT_EQ(clamped.x, 50.0f);
    EXPECT_EQ(clamped.y, 4450.0f);
}

TEST_F(MapTest, RebuildFlagsFollowTheHold) {
    // Slot 40 stands for no single layer here: the call raises the flag of every civilisation's
    // layer, and the same slot with 0 lowers them all again below.
    mapper->SetDistanceDirty(1, 40);
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        EXPECT_EQ(mapper->GetDistanceLayerFlag(slot), 1) << slot;
    }
    mapper->SetDistanceDirty(0, 40);
    mapper->SetDistanceDirty(1, 5);
    EXPECT_EQ(mapper->GetDistanceLayerFlag(5), 1);
    EXPECT_EQ(mapper->GetDistanceLayerFlag(4), 0);
    // One raised layer, here 5, is enough to ask for a distance rebuild.
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());

    mapper->SetZocDirty(1);
    // The hold only masks the flags. Both queries answer false while it lasts, and both requests
    // are still there once it is lifted, so changes made before or during a hold are not lost.
    mapper->SuspendRebuilds(1);
    EXPECT_FALSE(mapper->NeedsZocRebuild());
    EXPECT_FALSE(mapper->NeedsDistanceRebuild());
    mapper->SuspendRebuilds(0);
    EXPECT_TRUE(mapper->NeedsZocRebuild());
    EXPECT_TRUE(mapper->NeedsDistanceRebuild());
}

TEST_F(MapTest, StarMovesBetweenBucketsAsItCrossesSectorEdges) {
    classStar* star = AddStar(0, 0, 0);
    struct Step {
        float x;
        int32_t key;
    };
    // The sector edge belongs to the sector on its right: 1499 is in tile 14, sector 0, and 1500
    // in tile 15, sector 1. The last two steps take the star off the map and back, to show that it
    // is filed again under a proper key.
    for (const Step& step : {Step{1499.0f, 0}, Step{1500.0f, 1}, Step{-5.0f, -1}, Step{20.0f, 0}}) {
        star->SetPosition(Vec3{step.x, 10.0f, 0.0f});
        star->UpdateSector();
        EXPECT_EQ(star->GetSectorKey(), step.key) << step.x;
        // Filed under its key and nowhere else, also outside the map.
        const auto& bucket = mapper->GetBucket(CSectorMapper::kBucketStars);
        ASSERT_EQ(bucket.size(), 1u);
        EXPECT_EQ(bucket.begin()->first, step.key);
    }
}

// Unlike a star, which stays in its bucket under -1, a plain object is taken out of the bucket
// when its position has no sector. Code that walks this bucket therefore doesn't meet it until it
// has been updated on the map again.
TEST_F(MapTest, APlainObjectOutsideTheMapLeavesItsBucket) {
    XRObject object;
    object.SetSectorMapper(mapper);
    object.SetPosition(TileCentre(16, 1));
    object.UpdateSector();
    EXPECT_EQ(object.GetSectorKey(), 1);
    EXPECT_EQ(mapper->GetBucket(CSectorMapper::kBucketOther).size(), 1u);
    object.SetPosition(Vec3{-300.0f, 10.0f, 0.0f});
    object.UpdateSector();
    EXPECT_EQ(object.GetSectorKey(), -1);
    EXPECT_TRUE(mapper->GetBucket(CSectorMapper::kBucketOther).empty());
}

TEST_F(MapTest, AResourceUnderAMiningStarbaseIsNotFiledAgain) {
    XRObject resource;
    resource.SetSectorMapper(mapper);
    resource.SetPosition(TileCentre(3, 3));
    // With true the resource is filed and can be found by its tile. It has to be removed before
    // the second half, or the bucket would still hold the old entry and could not be empty at the
    // end.
    mapper->UpdateResourceSector(&resource, true);
    EXPECT_EQ(mapper->GetResourceInTile(3, 3), &resource);
    mapper->RemoveResource(&resource);
    resource.SetPosition(TileCentre(20, 3));
    // With false the sector key is still brought up to date, column 20 / 15 = 1, but no entry is
    // made in the bucket.
    mapper->UpdateResourceSector(&resource, false);
    EXPECT_EQ(resource.GetSectorKey(), 1);
    EXPECT_TRUE(mapper->GetBucket(CSectorMapper::kBucketResources).empty());
}

TEST_F(MapTest, FindShipAtCountsInFilingOrderAndMarks) {
    classStarShip* first = AddShip(1, 4, 4);
    classStarShip* second = AddShip(2, 4, 4);
    classStarShip* third = AddShip(1, 4, 4);
    // This ship shares the bucket key of the others, so the search must compare tiles as well. If
    // it didn't, the count of 3 below would be 4.
    AddShip(1, 5, 4); // the next tile, same sector
    const Vec3 at = TileCentre(4, 4);

    // The second argument goes in as the number of the wanted ship, counted from 1 across all
    // owners. The search stops at that ship, having marked those it passed and the hit itself, so
    // the third stays unmarked.
    int32_t n = 2;
    EXPECT_EQ(mapper->FindShipAt(at, n, 1), second);
    EXPECT_EQ(first->GetSearchMark(), 1);
    EXPECT_EQ(second->GetSearchMark(), 1);
    EXPECT_EQ(third->GetSearchMark(), 0);

    // The marks of the first search are wiped so that the next one starts with none.
    mapper->ClearSearchMarks(nullptr);
    // Asking for more ships than the tile holds returns null and leaves the number found in n: 5
    // goes in, 3 comes out. The whole tile has been walked by then, which is why the third ship is
    // now marked too.
    n = 5;
    EXPECT_EQ(mapper->FindShipAt(at, n, 1), nullptr);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(third->GetSearchMark(), 1);

    n = 1;
    // Counting skips ships of the given ship's own owner, so the first foreign one is the ship of
    // owner 2, although it was filed second.
    EXPECT_EQ(mapper->FindForeignShipAt(first, at, n, 0), second);
    EXPECT_TRUE(mapper->CountForeignShipsAt(first, 0));
    // The ship added here stands alone at (30, 30), and a ship does not count as foreign to
    // itself.
    EXPECT_FALSE(mapper->CountForeignShipsAt(AddShip(3, 30, 30), 0));
}

TEST_F(MapTest, FindObjectAtAStarAloneCountsThree) {
    classStar* star = AddStar(0, 7, 7);
    // The count is both input and output, so it is set to 1 again before each lookup. A star is
    // returned for the first object and leaves 3 in n, although nothing else stands on the tile;
    // callers can't read n as a plain number of objects here.
    int32_t n = 1;
    EXPECT_EQ(mapper->FindObjectAt(TileCentre(7, 7), n, 0), star);
    EXPECT_EQ(n, 3);
    n = 1;
    EXPECT_EQ(mapper->FindObjectInTile(7, 7, n, 0), star);
    n = 1;
    EXPECT_EQ(mapper->FindObjectAt(TileCentre(8, 7), n, 0), nullptr);
}

TEST_F(MapTest, PickObjectAtTakesTheFirstLivingShipBeforeAnythingElseOnTheTile) {
    classPlanet* planet = AddPlanet(0, 6, 6);
    classStarShip* wreck = AddShip(1, 6, 6);
    // The wreck stays filed on the tile, ahead of the ship added later. The pick has to pass over
    // it twice: once to reach the planet, and once to reach the living ship, which then wins over
    // the planet.
    wreck->SetDestroyed(1);
    EXPECT_EQ(mapper->PickObjectAt(TileCentre(6, 6)), planet) << "a destroyed ship is not picked";
    classStarShip* ship = AddShip(1, 6, 6);
    EXPECT_EQ(mapper->PickObjectAt(TileCentre(6, 6)), ship);
    classStar* star = AddStar(0, 9, 6);
    EXPECT_EQ(mapper->PickObjectAt(TileCentre(9, 6)), star);
    EXPECT_EQ(mapper->PickObjectAt(TileCentre(7, 6)), nullptr);
}

TEST_F(MapTest, TileLookupsSkipWhatTheyMust) {
    classPlanet* planet = AddPlanet(0, 2, 2);
    EXPECT_EQ(mapper->GetPlanetInTile(2, 2), planet);
    EXPECT_EQ(mapper->GetPlanetAt(TileCentre(2, 2)), planet);
    // The two lookups differ in what hides an object: an inactive planet is no longer found, while
    // an inactive mining base still is and disappears from the lookup only when destroyed.
    planet->SetActive(0);
    EXPECT_EQ(mapper->GetPlanetInTile(2, 2), nullptr);

    XRObject base;
    base.SetSectorMapper(mapper);
    base.SetPosition(TileCentre(9, 9));
    mapper->UpdateMiningBaseSector(&base);
    base.SetActive(0);
    EXPECT_EQ(mapper->GetMiningBaseInTile(9, 9), &base);
    base.SetDestroyed(1);
    EXPECT_EQ(mapper->GetMiningBaseInTile(9, 9), nullptr);
    // The base lives on the stack while the mapper keeps a pointer to it, so it has to be taken
    // out before the test ends.
    mapper->RemoveMiningBase(&base);
}

TEST_F(MapTest, EnteringATileNeedsHitPoints) {
    classPlanet* planet = AddPlanet(0, 6, 6);
    auto* ship = AddShip<RecordingShip>(0, 6, 6);
    // The ship stands on the planet's tile in both calls, so the hit points alone decide. With 0
    // nothing is entered, and 1 is already enough.
    ship->nHitPoints = 0;
    mapper->EnterPlanetAt(ship, ship->GetPosition());
    EXPECT_TRUE(ship->entered.empty());
    ship->nHitPoints = 1;
    mapper->EnterPlanetAt(ship, ship->GetPosition());
    EXPECT_EQ(ship->entered, (std::vector<XRObject*>{planet}));
}

TEST_F(MapTest, CollectionsTakeWhatStandsOnTheTile) {
    classStarShip* fleet = AddShip(2, 11, 11);
    fleet->nAbilities = kShipAbilityFleet;
    classStarShip* ship = AddShip(2, 11, 11);
    classStar* star = AddStar(0, 11, 11);
    std::vector<classStarShip*> fleets;
    // Two ships of owner 2 stand here, but only the one with the fleet ability is collected.
    EXPECT_EQ(mapper->CollectFleetsInTile(11, 11, fleets, -1), 1);
    EXPECT_EQ(fleets, (std::vector<classStarShip*>{fleet}));

    std::vector<XRObject*> objects;
    mapper->CollectObjectsAt(TileCentre(11, 11), objects, 2, 1);
    // Ships come first, in the order they were filed, then the star, so the order of the result
    // can be relied on.
    EXPECT_EQ(objects, (std::vector<XRObject*>{fleet, ship, star}));
}

TEST_F(MapTest, AClearedMapKeepsNoShipOnItsTilesForTheNextGame) {
    AddShip(2, 11, 11);
    AddShip(3, 12, 11);
    std::vector<classStarShip*> found;
    ASSERT_EQ(mapper->GetShipsInTile(11, 11, found, -1, 0), 1);
    // Clearing drops the tile lists along with their ships. Until SetGalaxySize gives the map its
    // tiles again, a lookup at a tile that held a ship has to return 0 and not reach into lists
    // that are gone.
    mapper->Clear();
    EXPECT_EQ(mapper->GetShipsInTile(11, 11, found, -1, 0), 0) << "no tile lists until the next size";
    // The next game of the same size takes the emptied lists back; one of another size new ones.
    for (int32_t size : {3, 3, 2}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(galaxy->SetGalaxySize(size, 1), 0);
        for (const auto& [column, row] : {std::pair{11, 11}, std::pair{12, 11}, std::pair{0, 0}}) {
            // The vector starts with one null entry so that the check below proves the lookup
            // empties it, even when it finds nothing.
            found.assign(1, nullptr);
            EXPECT_EQ(mapper->GetShipsInTile(column, row, found, -1, 0), 0);
            EXPECT_TRUE(found.empty());
        }
        classStarShip* ship = AddShip(2, 11, 11);
        ASSERT_EQ(mapper->GetShipsInTile(11, 11, found, -1, 0), 1);
        EXPECT_EQ(found.front(), ship);
        // Each pass ends with a ship on (11, 11) at the time of clearing, so a list that kept its
        // old content would show up as a ship in the next pass.
        mapper->Clear();
    }
}

TEST_F(MapTest, TheStrongestOrSelectedShipOfATileIsShown) {
    classStarShip* weak = AddShip(0, 12, 3, 1);
    classStarShip* strong = AddShip(0, 12, 3, 50);
    for (classStarShip* s : {weak, strong}) {
        s->IsHidden(0);
    }
    // Sorts the tile and returns the map view notices of that one sort, in order. The recorded
    // calls are cleared first, or those of the setup and of earlier sorts would be mixed in.
    auto shownAndHidden = [&] {
        hooks.calls.clear();
        mapper->SortTile(12, 3);
        std::vector<std::pair<int32_t, const void*>> notices;
        for (const auto& call : hooks.CallsNamed("NotifyMapViewObject")) {
            notices.emplace_back(call.code, call.object);
        }
        return notices;
    };
    using Notices = std::vector<std::pair<int32_t, const void*>>;
    // The ship with strength 50 is shown and its info refreshed before the other one is hidden.
    EXPECT_EQ(shownAndHidden(), (Notices{{kNoticeShow, strong}, {kNoticeInfoChanged, strong}, {kNoticeHide, weak}}));
    // Selection outranks strength: the ship of strength 1 now takes the place on the tile.
    weak->SetSelected(1);
    EXPECT_EQ(shownAndHidden(), (Notices{{kNoticeShow, weak}, {kNoticeInfoChanged, weak}, {kNoticeHide, strong}}));
}

TEST_F(MapTest, ShipsQueueTheirTilesOnlyWhenTheyCrossAnEdge) {
    classStarShip* ship = AddShip(0, 2, 2);
    // Placing the ship has already queued its tile, so the queue is worked off first and the
    // counts below come from the moves alone.
    mapper->SortQueuedTiles();
    // (270, 220) still lies in tile (2, 2), which runs from 200 to 300 both ways, so nothing needs
    // sorting. The move to (3, 2) queues two tiles, the one left and the one entered, since either
    // may need another ship shown.
    ship->SetPosition(Vec3{270.0f, 220.0f, 0.0f});
    ship->UpdateSector();
    EXPECT_EQ(mapper->GetQueuedTileCount(), 0u);
    ship->SetPosition(TileCentre(3, 2));
    ship->UpdateSector();
    EXPECT_EQ(mapper->GetQueuedTileCount(), 2u);
    std::vector<classStarShip*> there;
    EXPECT_EQ(mapper->GetShipsInTile(3, 2, there, -1, 1), 1);
    EXPECT_EQ(mapper->GetShipsInTile(2, 2, there, -1, 1), 0);
}

TEST_F(MapTest, StarbaseListFollowsActivityAndDestruction) {
    classStarShip* base = AddShip(0, 1, 1);
    base->nAbilities = kShipAbilityStarbase;
    // The ability was set after the ship had been filed, so another UpdateSector is needed for the
    // starbase list to take it in. The same call follows each state change below.
    base->UpdateSector();
    EXPECT_EQ(mapper->GetStarbases().size(), 1u);
    int32_t n = 1;
    EXPECT_EQ(mapper->FindStarbaseAt(TileCentre(1, 1), n, 0), base);
    base->SetActive(0);
    base->UpdateSector();
    // An inactive starbase keeps its place in the list; only destruction takes it out.
    EXPECT_EQ(mapper->GetStarbases().size(), 1u);
    base->SetDestroyed(1);
    base->UpdateSector();
    EXPECT_TRUE(mapper->GetStarbases().empty());
}

TEST_F(MapTest, MarkTilesOccupiedFillsTheSquareInsideTheMap) {
    // Radius 2 around the corner would be 5 x 5 tiles, of which columns and rows 0 to 2 lie on the
    // map: 9 tiles. Tile (44, 44) is the last one and adds a tenth, while column 45 is off the map
    // and adds nothing.
    mapper->MarkTilesOccupied(0, 0, 2);
    EXPECT_EQ(mapper->GetOccupiedTileCount(), 9);
    EXPECT_TRUE(mapper->IsTileOccupied(2, 2));
    EXPECT_FALSE(mapper->IsTileOccupied(3, 0));
    EXPECT_FALSE(mapper->IsTileOccupied(-1, 0));
    mapper->MarkTilesOccupied(44, 44, 0);
    mapper->MarkTilesOccupied(45, 10, 0);
    EXPECT_EQ(mapper->GetOccupiedTileCount(), 10);
}

TEST_F(MapTest, RingSearchTriesTheNeighboursInOrder) {
    // The ring is walked column by column, with rows ascending, and leaves out the centre. Every
    // tile found is then marked, which forces the next search on to the following one.
    const std::vector<PathTile> expected{{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 5}, {6, 6}};
    std::vector<PathTile> found;
    for (size_t i = 0; i < expected.size(); ++i) {
        const PathTile tile = mapper->FindFreeTileAtRange(5, 5, 1);
        found.push_back(tile);
        mapper->MarkTilesOccupied(tile.column, tile.row, 0);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(mapper->FindFreeTileAtRange(5, 5, 1), (PathTile{-1, -1}));
    // Range 0 finds nothing, although (5, 5) itself is still free: the centre is never offered.
    EXPECT_EQ(mapper->FindFreeTileAtRange(5, 5, 0), (PathTile{-1, -1}));
    // The ring at range 2 skips the inner square.
    EXPECT_EQ(mapper->FindFreeTileAtRange(5, 5, 2), (PathTile{3, 3}));
}

TEST_F(MapTest, RandomFreeTileOfAFullSectorFails) {
    mapper->MarkTilesOccupied(22, 7, 7); // sector (1, 0): tiles 15-29 x 0-14
    int32_t column = 0, row = 0;
    EXPECT_EQ(mapper->GetRandomFreeTile(mapper->MakeSectorKey(1, 0), column, row), 0);
    // A failed search still writes to the outputs, leaving the sector's first tile there: (15, 0)
    // for sector (1, 0). The return value is the only sign of success.
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(15, 0));
    EXPECT_EQ(mapper->GetRandomFreeTile(mapper->MakeSectorKey(0, 0), column, row), 1);
    EXPECT_FALSE(mapper->IsTileOccupied(column, row));
    // The choice is random, so only its limits can be checked: sector (0, 0) covers columns and
    // rows 0 to 14.
    EXPECT_LT(column, 15);
    EXPECT_LT(row, 15);

    TileRect rect{0, 0, 2, 2};
    PathTile tile;
    mapper->ClearOccupiedTiles();
    // Radius 1 around (1, 1) fills columns and rows 0 to 2, which is the whole rectangle. The
    // search reaches 4 tiles out, where free tiles exist, yet must fail because it may not leave
    // the rectangle.
    mapper->MarkTilesOccupied(1, 1, 1);
    EXPECT_EQ(mapper->PickRandomFreeTileNear(tile, PathTile{1, 1}, 4, rect, 0), 0);
    // The rectangle includes its far edges. Columns 0 to 2 are full in rows 0 to 2, so column 3 is
    // the only one left to pick from.
    EXPECT_EQ(mapper->PickRandomFreeTileInRect(column, row, 0, 0, 3, 2), 1);
    EXPECT_EQ(column, 3);
}

TEST_F(MapTest, RebuildingOccupiedTilesOfOneSectorLeavesTheOwnersTilesFree) {
    AddShip(3, 2, 2);
    AddShip(4, 3, 3);
    AddStar(0, 5, 5);
    AddStar(1, 20, 5); // another sector
    // This mark lies outside the sector that is rebuilt and is gone afterwards: a rebuild empties
    // the whole set first, then fills in the one sector.
    mapper->MarkTilesOccupied(40, 40, 0);
    mapper->RebuildOccupiedTiles(mapper->MakeSectorKey(0, 0), 0, 3);
    EXPECT_FALSE(mapper->IsTileOccupied(2, 2));
    EXPECT_TRUE(mapper->IsTileOccupied(3, 3));
    EXPECT_TRUE(mapper->IsTileOccupied(5, 5));
    EXPECT_FALSE(mapper->IsTileOccupied(20, 5));
    EXPECT_FALSE(mapper->IsTileOccupied(40, 40));
    // Two tiles remain: the ship of owner 4 at (3, 3) and the star at (5, 5). The ship of owner 3,
    // the last argument, leaves its tile free.
    EXPECT_EQ(mapper->GetOccupiedTileCount(), 2);
}

TEST_F(MapTest, TilePathsGoAroundStarsAndPlanets) {
    TilePath path;
    // A path from a tile to itself counts as a failure with an empty path, not as a path of one
    // tile. Otherwise the path holds both ends, so three steps give four tiles.
    EXPECT_EQ(mapper->FindTilePath(4, 4, 4, 4, path), kPathFailed);
    EXPECT_TRUE(path.empty());

    EXPECT_EQ(mapper->FindTilePath(0, 0, 3, 0, path), 0);
    EXPECT_EQ(path, (TilePath{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    AddStar(0, 10, 0);
    AddPlanet(0, 6, 0);
    AddShip(1, 20, 20);
    // Key -1 covers the whole map, and owner -1 exempts nobody, so the ship at (20, 20) is marked
    // as well.
    mapper->RebuildOccupiedTiles(-1, 0, -1);
    const std::vector<PathTile> occupied = mapper->GetOccupiedTiles();
    // The goal is the star's own tile: an occupied tile may end a path, while the planet on the
    // straight line at (6, 0) has to be walked around.
    EXPECT_EQ(mapper->FindTilePath(4, 0, 10, 0, path), 0);
    EXPECT_EQ(path.back(), (PathTile{10, 0}));
    for (const PathTile& tile : path) {
        EXPECT_NE(tile, (PathTile{6, 0}));
    }
    // The search keeps its obstacles to itself: the occupied tiles (here the ship's too) stay.
    EXPECT_EQ(mapper->GetOccupiedTiles(), occupied);
    EXPECT_TRUE(mapper->IsTileOccupied(20, 20));
}

TEST_F(MapTest, TilePathFromEitherEndWithTheMapsStepCosts) {
    // The calculator keeps the goal first when asked; the same search, both orders.
    struct Context {
        CSectorMapper* mapper;
    } context{mapper};
    // The callback captures nothing and gets the mapper through the untyped context pointer, which
    // must outlive the search.
    auto cost = [](void* c, CAStarCalculator* calculator, int32_t fc, int32_t fr, int32_t tc, int32_t tr, int32_t angle,
                   int32_t) {
        return static_cast<Context*>(c)->mapper->TileStepCost(fc, fr, tc, tr, angle, calculator);
    };
    for (int32_t keepGoalFirst : {0, 1}) {
        CAStarCalculator* finder = mapper->GetPathFinder();
        TilePath path;
        ASSERT_EQ(finder->CalcAStarPath(&context, 0, 0, cost, 3, 0, kAStarStandardFlags, nullptr, 0, 45 * 45, path,
                                        keepGoalFirst),
                  0);
        // The finder is borrowed for one search and handed back before the next pass asks for one.
        mapper->ReturnPathFinder(finder);
        TilePath expected{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        // With the goal kept first the same tiles come out from (3, 0) back to (0, 0).
        if (keepGoalFirst) {
            std::reverse(expected.begin(), expected.end());
        }
        EXPECT_EQ(path, expected);
    }
}

TEST_F(MapTest, StepCostsFavourTheGoalsRowAndColumn) {
    CAStarCalculator* finder = mapper->GetPathFinder();
    TilePath path;
    // This search is run only to put the start (5, 5) and the goal (8, 5) into the finder, which
    // TileStepCost reads from it. The path and the result are of no interest.
    finder->CalcAStarPath(
        mapper, 5, 5, [](void*, CAStarCalculator*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 2; },
        8, 5, kAStarStandardFlags, nullptr, 0, 10, path, 0);
    struct Case {
        int32_t toColumn, toRow, angle, cost;
    };
    // Start (5, 5), goal (8, 5): right is straight toward the goal, up-right leaves its row.
    for (const Case& c : {Case{6, 5, 135, 2}, Case{6, 4, 90, 4}, Case{4, 5, 315, 3}, Case{8, 5, 135, 0},
                          Case{-1, 5, 315, kAStarBlocked}}) {
        EXPECT_EQ(mapper->TileStepCost(5, 5, c.toColumn, c.toRow, c.angle, finder), c.cost)
            << c.toColumn << "," << c.toRow;
    }
    mapper->ReturnPathFinder(finder);
    // Without a calculator there is no goal to measure against, so the step is blocked.
    EXPECT_EQ(mapper->TileStepCost(5, 5, 6, 5, 135, nullptr), kAStarBlocked);
}

TEST_F(MapTest, ShipPathRequestsFillTheShipsPath) {
    classStarShip* ship = AddShip(0, 0, 0);
    AStarNodeRecord record;
    int32_t nodes = -1;
    auto cost = [](void*, CAStarCalculator*, int32_t, int32_t, int32_t, int32_t, int32_t angle, int32_t) {
        // Odd multiples of 45 are the straight directions, such as 135 for right, and cost 2; even
        // ones, such as 90 for up-right, are diagonals and cost 3.
        return (angle / 45) % 2 == 0 ? 3 : 2;
    };
    EXPECT_EQ(mapper->RequestShipPath(ship, 0, 0, cost, 0, 4, kAStarStandardFlags, &record, 0, 2025, nodes, 1, 1), 0);
    // Four steps from (0, 0) to (0, 4) make five tiles, the ship's own included. The start value
    // of -1 shows that the request writes the count, here and in the failure below.
    EXPECT_EQ(nodes, 5);
    EXPECT_EQ(ship->vecWaypoints.front(), (PathTile{0, 4})) << "the goal comes first";
    EXPECT_EQ(ship->CountPathSteps(), 4) << "one step per tile after the ship's own";
    EXPECT_FALSE(ship->pPathFinder->IsInUse());
    // Row 99 is off the 45-tile map, so the request returns 1 and sets the count to 0.
    EXPECT_EQ(mapper->RequestShipPath(ship, 0, 0, cost, 0, 99, kAStarStandardFlags, &record, 0, 2025, nodes, 0, 1), 1);
    EXPECT_EQ(nodes, 0);
}

// A sector's range of a bucket holds the sector's entries in filing order however the objects
// came and went: stars moved about the nine sectors and off the map, some taken out and filed again.
TEST_F(MapTest, SectorRangesFollowTheBucketAsObjectsComeAndGo) {
    std::vector<classStar*> stars;
    for (int32_t i = 0; i < 12; ++i) {
        // Columns 0, 15 and 30 with rows 0, 5, 10 and 15 put three stars into each sector of the
        // top row and one into each of the second, so the ranges start with several entries and
        // with single ones.
        stars.push_back(AddStar(i, i % 3 * 15, i / 3 * 5));
    }
    // A fixed seed and a small generator of its own make each run draw the same moves, so a
    // failing step can be repeated. The upper bits are used because the lowest bits of such a
    // generator repeat after very few draws.
    uint32_t draw = 7;
    auto next = [&draw](uint32_t below) {
        draw = draw * 1103515245u + 12345u;
        return (draw >> 16) % below;
    };
    const auto& bucket = mapper->GetBucket(CSectorMapper::kBucketStars);
    for (int32_t step = 0; step < 200; ++step) {
        classStar* star = stars[next(12)];
        if (next(5) == 0) {
            // The star drawn may already be out of the bucket, so removing it twice has to do no
            // harm. A later move files it again.
            mapper->RemoveStar(star);
        } else {
            // Now and then just off the map's left edge, where a star keeps the key -1.
            const float x = next(8) == 0 ? -5.0f : static_cast<float>(next(4500));
            star->SetPosition(Vec3{x, static_cast<float>(next(4500)), 0.0f});
            star->UpdateSector();
        }
        // All nine sector keys, row * 65536 + column, and -1 for the stars off the map. Every one
        // is compared after each step, as a move changes two ranges and must leave the others
        // alone.
        for (int32_t key : {-1, 0, 1, 2, 65536, 65537, 65538, 131072, 131073, 131074}) {
            std::vector<XRObject*> ranged, filed;
            for (auto [it, end] = mapper->GetStarsInSector(key); it != end; ++it) {
                ranged.push_back(it->second);
            }
            // The bucket's own range is the reference. Comparing vectors checks the order as well
            // as the members.
            for (auto [it, end] = bucket.equal_range(key); it != end; ++it) {
                filed.push_back(it->second);
            }
            ASSERT_EQ(ranged, filed) << "step " << step << ", key " << key;
        }
    }
}
