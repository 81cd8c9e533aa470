// The minimap's layers in the civilizations' colours on the small test galaxy: the territory
// colour rule, a civilization's territory as runs in that colour, planets white or in the owner's
// colour, and ships as triangles and freighters as dots, with a ship whose owner is gone left out.
#include "MapView/MiniMap.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Galaxy/DistanceGrid.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/ZocMap.h"
#include "Rules/ShipTypes.h"
#include "Ships/TradeRoute.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/NullDevice.h"
#include "TestSupport/MapTestSupport.h"
#include "TestSupport/PlanetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

// Checks what the owner-coloured painters leave in the minimap's canvas, by calling a painter
// directly and reading the vertex batches it filled, without rendering them. OpenOwnerTestMiniMap
// gives both fixtures a 450-pixel canvas over 45 tiles, so a tile is 10 pixels and a pixel 10
// world units. What is drawn depends on the galaxy's tables and on g_currentPlayer, so the
// fixtures set these up before painting and put the current player back afterwards. Batches stay
// in the canvas until it is cleared, so a test that paints twice must clear in between or know
// that the earlier paint added nothing.
constexpr int32_t kOwnerTestCanvas = 450;
constexpr int32_t kOwnerTestShipLayer = 7;
constexpr uint32_t kOwnerTestColor = 0xFF3366CCu;

// The minimap's canvas over the galaxy on a recording device.
void OpenOwnerTestMiniMap(gfx::Ref<gfx::NullDevice>& device, CMiniMap& minimap, int32_t sectors) {
    gfx::PresentParams params;
    params.backBufferWidth = 640;
    params.backBufferHeight = 480;
    params.backBufferFormat = gfx::Format::A8R8G8B8;
    // An ASSERT macro leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on without a canvas.
    ASSERT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
    ASSERT_TRUE(minimap.Create(device.Get(), kOwnerTestCanvas, kOwnerTestCanvas, sectors, sectors, true, false));
    minimap.UpdateVisibleRange();
}

// Puts one civilization with a known colour in slot 0 and makes it the current player. The fixture
// owns it through civ, while the galaxy's table holds a plain pointer to it.
class MiniMapOwnerLayersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenOwnerTestMiniMap(device, minimap, galaxy->sectorsAcross));
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 0;
        civ = std::make_unique<classCivilization>(0);
        civ->raceColor = kOwnerTestColor;
        galaxy->civs[0] = civ.get();
    }
    void TearDown() override {
        // The table lets go first, so it never points at a deleted civilization while the base
        // class tears the galaxy down.
        galaxy->civs[0] = nullptr;
        civ.reset();
        g_currentPlayer = previousPlayer;
        MapTest::TearDown();
    }

    gfx::Ref<gfx::NullDevice> device;
    CMiniMap minimap;
    std::unique_ptr<classCivilization> civ;
    int32_t previousPlayer = -1;
};

// The numbers show the rounding: 0xFF is 255, seven tenths of it are 178.5, stored as 0xB3 = 179;
// 0x64 is 100 and gives 70 = 0x46. Alpha is scaled like the colours, so an opaque input turns
// translucent. Category 2 answers a green input with an opaque orange instead.
TEST(MiniMapOwnerColours, TerritoryTakesSevenTenthsOfEveryChannelAndCategoryTwoIsOrange) {
    const struct {
        int32_t category;
        uint32_t color, territory;
    } cases[] = {
        {4, 0xFFFFFFFFu, 0xB3B3B3B3u},
        {4, 0xFF646464u, 0xB3464646u},
        {0, 0x00000000u, 0x00000000u},
        {2, 0xFF00FF00u, 0xFFBD6B00u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMiniMap::TerritoryColor(c.category, c.color), c.territory) << std::hex << c.color;
    }
}

// Only the top byte changes: 0x00102030 becomes 0xFF102030, so a race colour stored with no alpha
// still shows.
TEST(CivilizationColour, IsTheRaceColourMadeOpaque) {
    classCivilization civ(3);
    for (const auto& [race, shown] : {std::pair{0xFF3366CCu, 0xFF3366CCu}, std::pair{0x00102030u, 0xFF102030u},
                                      std::pair{0x80FFFFFFu, 0xFFFFFFFFu}}) {
        civ.raceColor = race;
        EXPECT_EQ(GetCivilizationColor(civ), shown) << std::hex << race;
    }
}

TEST_F(MiniMapOwnerLayersTest, ATerritoryOfOneTileAndARowArePaintedAsRunsInItsColour) {
    CZocMap& zones = mapper->GetZocMap();
    // The zone map needs its 3 * 15 = 45 tiles a side before influence is put on tile (10, 10).
    zones.Resize(galaxy->sectorsAcross * 15, galaxy->sectorsAcross * 15);
    // A single tile of influence, then a short row.
    zones.AddSource(10, 10, 0, 100.0f, 0.5f);
    zones.AddInfluence(10, 10, 0, 100.0f, 0.5f, true);
    std::vector<uint32_t> owned;
    zones.CollectOwnedTiles(owned, 0, 0, 0, 44, 44);
    // Tells a zone map that gave player 0 no tiles apart from a fault in PaintOwnership, which
    // would then have nothing to paint. Tile indexes run from 0 to 44.
    ASSERT_FALSE(owned.empty());
    minimap.PaintOwnership();
    const PrimitiveBatch* runs = minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0);
    ASSERT_NE(runs, nullptr);
    ASSERT_FALSE(runs->Vertices().empty());
    // The expected colour goes through TerritoryColor with the civilization's own category, so the
    // check holds whichever civType a new civilization starts with.
    EXPECT_EQ(runs->Vertices()[0].color, CMiniMap::TerritoryColor(civ->civType, kOwnerTestColor));
    // Another civilization's slot without a civilization adds nothing more.
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 1), nullptr);
}

TEST_F(MiniMapOwnerLayersTest, ShipsAreTrianglesFreightersDotsAndAShipWithoutItsCivilizationIsLeftOut) {
    classStarShip* warship = AddShip(0, 4, 4, 5);
    warship->AddToList(galaxy->shipList);
    minimap.PaintShips();
    const PrimitiveBatch* triangles = minimap.GetCanvas()->GetBatch(kOwnerTestShipLayer, 0);
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->GetKind(), PrimitiveBatch::TriangleList);
    ASSERT_EQ(triangles->Vertices().size(), 3u);
    EXPECT_EQ(triangles->Vertices()[0].color, kOwnerTestColor);
    // Unlinked before the second half, so that the warship's triangle cannot come back in the next
    // paint.
    warship->RemoveFromList(galaxy->shipList);

    minimap.GetCanvas()->ClearLayer(-1);
    classStarShip* freighter = AddShip(0, 6, 6, 5);
    // This flag is what sets the ship apart from the warship, which was made by the same helper
    // for the same owner.
    freighter->bOnTradeRoute = 1;
    freighter->AddToList(galaxy->shipList);
    // Owner 9 has no civilization here. Were the ship drawn all the same, its triangle could not
    // share the dots' strip and would show up as batch 1.
    classStarShip* stray = AddShip(9, 8, 8, 5);
    stray->AddToList(galaxy->shipList);
    minimap.PaintShips();
    const PrimitiveBatch* dots = minimap.GetCanvas()->GetBatch(kOwnerTestShipLayer, 0);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->GetKind(), PrimitiveBatch::TriangleStrip);
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kOwnerTestShipLayer, 1), nullptr) << "one dot batch, no triangles";
    freighter->RemoveFromList(galaxy->shipList);
    stray->RemoveFromList(galaxy->shipList);
}

// The player's all-seeing wonder over the small test galaxy, whose sensor grid reaches nowhere.
class MiniMapWonderSightTest : public PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenOwnerTestMiniMap(device, minimap, galaxy->sectorsAcross));
        LoadContentImprovements();
        previousPlayer = g_currentPlayer;
        g_currentPlayer = 1;
        classCivilization* player = AddCiv(1);
        player->techTree = galaxy->FindOrAddGameTechTree("Tree_Test");
        player->planetCount = 1;
        AddCiv(2);
        colony = SettledColony(11, 9, 1);
        // The raider is active and linked into the ship list, so when it is missing from the
        // canvas the cause is the player's sight and not the ship's own state.
        raider = AddShip(2, 30, 30, 5);
        raider->SetActive(1);
        raider->AddToList(galaxy->shipList);
    }
    void TearDown() override {
        raider->RemoveFromList(galaxy->shipList);
        g_currentPlayer = previousPlayer;
        PlanetTest::TearDown();
    }
    // Counts the vertices of the ship layer's first batch after a fresh paint: 3 for one triangle,
    // 0 when nothing was drawn and there is no batch. Clearing first keeps an earlier paint's
    // marks out of the count.
    size_t ShipMarks() {
        minimap.GetCanvas()->ClearLayer(-1);
        minimap.PaintShips();
        const PrimitiveBatch* marks = minimap.GetCanvas()->GetBatch(kOwnerTestShipLayer, 0);
        return marks != nullptr ? marks->Vertices().size() : 0;
    }

    gfx::Ref<gfx::NullDevice> device;
    CMiniMap minimap;
    classColony* colony = nullptr;
    classStarShip* raider = nullptr;
    int32_t previousPlayer = -1;
};

// The same ship gives three answers: 0 vertices, 3 once the wonder stands, and 0 again under a
// foreign agent. The test does not touch the raider between the paints, so the change comes from
// the wonder.
TEST_F(MiniMapWonderSightTest, EyesOfTheUniverseShowsTheShipsOutOfSensorRangeUntilAnAgentStandsOnIt) {
    ASSERT_NE(raider->IsHidden(1), 0) << "beyond the player's sensors";
    EXPECT_EQ(ShipMarks(), 0u);
    ASSERT_NO_FATAL_FAILURE(BuyImprovement(colony, "EyesOfTheUniverse"));
    EXPECT_EQ(ShipMarks(), 3u) << "the rival's ship, a triangle";
    IPlanetImprovement* wonder = galaxy->civs[1]->FindOwnedObjectByName("EyesOfTheUniverse");
    ASSERT_NE(wonder, nullptr);
    const SurfacePos pos = wonder->GetPosition();
    // The rival is given one agent, which goes onto the wonder's own tile. Asserting the placement
    // keeps a refused agent from looking like a wonder that ignores agents.
    galaxy->civs[2]->agentsAvailable = 1;
    ASSERT_TRUE(wonder->GetSurface()->PlaceAgent(pos.x, pos.y, 2));
    EXPECT_EQ(ShipMarks(), 0u);
}

TEST_F(MiniMapOwnerLayersTest, AnEstablishedTradeRouteIsALineBetweenItsPlanetsInThePlayersColour) {
    if (civ->GetMaxTradeRoutes() < 1) {
        GTEST_SKIP() << "the small galaxy allows no trade routes";
    }
    classPlanet from, to;
    for (auto [planet, column, row] : {std::tuple{&from, 2, 3}, std::tuple{&to, 9, 3}}) {
        // The mapper and the position come before UpdateSector, which needs both to find the
        // sector.
        planet->SetSectorMapper(mapper);
        planet->SetPosition(TileCentre(column, row));
        planet->UpdateSector();
    }
    classStarShip* freighter = AddShip(0, 2, 3, 5);
    civ->tradeRoutes[0] = std::make_unique<classTradeRoute>();
    classTradeRoute& route = *civ->tradeRoutes[0];
    route.source = &from;
    route.destination = &to;
    route.freighter = freighter;
    // The route refers to its freighter by pointer and by id, so the two are set together here and
    // cleared together at the end.
    route.freighterId = freighter->GetId();
    ASSERT_TRUE(route.IsEstablished());
    minimap.PaintTradeRoutes();
    const PrimitiveBatch* lines = minimap.GetCanvas()->GetBatch(kMiniMapRouteLayer, 0);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->Vertices().size(), 2u);
    // The ends are drawn at tile corners, not centres: columns 2 and 9 give world x 200 and 900,
    // which are canvas x 20 and 90.
    EXPECT_FLOAT_EQ(lines->Vertices()[0].x, static_cast<float>(minimap.WorldToCanvasX(200)));
    EXPECT_FLOAT_EQ(lines->Vertices()[1].x, static_cast<float>(minimap.WorldToCanvasX(900)));
    EXPECT_EQ(lines->Vertices()[0].color, kOwnerTestColor);
    // The route lets go of what the test owns.
    route.source = route.destination = nullptr;
    route.freighter = nullptr;
    route.freighterId = -1;
    // The slot is emptied while from and to, which live on this test's stack, still exist.
    civ->tradeRoutes[0].reset();
}

} // namespace

namespace {

// Three paints lift one condition at a time: no industry, industry on an unexplored tile, then
// both met. The canvas is not cleared in between, which works because the first two paints must
// leave the layer empty, so batch 0 can only come from the third.
TEST_F(MiniMapOwnerLayersTest, ManufacturingIsADiscInTheOwnersColourOnlyForAnIndustriousExploredColony) {
    classPlanet* planet = AddPlanet(0, 12, 12);
    planet->SetOwner(0);
    planet->SetActive(1);
    planet->SetColonised(1);
    // Allocated here and only lent to the galaxy's table, so the test deletes it and empties the
    // slot itself.
    auto* colony = new classColony;
    colony->planetId = 0;
    colony->planet = planet;
    colony->owner = 0;
    galaxy->colonies[0] = colony;
    minimap.PaintManufacturing();
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0), nullptr) << "no industry";
    colony->industry = 64;
    minimap.PaintManufacturing();
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0), nullptr) << "not explored";
    mapper->GetSensorGrid().SetCell(12, 12, 0, 1);
    minimap.PaintManufacturing();
    const PrimitiveBatch* discs = minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0);
    ASSERT_NE(discs, nullptr);
    ASSERT_FALSE(discs->Vertices().empty());
    EXPECT_EQ(discs->Vertices()[0].color, kOwnerTestColor);
    delete colony;
    galaxy->colonies[0] = nullptr;
}

TEST_F(MiniMapOwnerLayersTest, TheSelectedShipsRangeCoversTheTilesOfItsReachOrTheWholeMapWithoutRangeRules) {
    classStarShip* ship = AddShip(0, 4, 4, 5);
    ship->SetActive(1);
    ship->nTotalMoves = 2;
    galaxy->selectedShip = ship;
    CDistanceGrid& distances = mapper->GetDistanceGrid();
    // The grid gets its size but no distances from any territory, so the first paint finds no tile
    // to cover.
    distances.Resize(galaxy->sectorsAcross * 15, galaxy->sectorsAcross * 15);
    minimap.PaintRanges();
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kMiniMapRangeLayer, 0), nullptr) << "no tile within reach";

    galaxy->disableRangeRules = 1;
    minimap.PaintRanges();
    const PrimitiveBatch* all = minimap.GetCanvas()->GetBatch(kMiniMapRangeLayer, 0);
    ASSERT_NE(all, nullptr);
    ASSERT_FALSE(all->Vertices().empty());
    // Alpha 0x33 is 51 of 255, one fifth, so the area is a faint tint.
    EXPECT_EQ(all->Vertices()[0].color, 0x33CCCCCCu);
    minimap.GetCanvas()->ClearLayer(-1);

    // Another player's ship shows no range.
    ship->SetOwner(1);
    // The range rules are still switched off, so the whole map would be covered again if the
    // ship's owner were not looked at.
    minimap.PaintRanges();
    EXPECT_EQ(minimap.GetCanvas()->GetBatch(kMiniMapRangeLayer, 0), nullptr);
    galaxy->selectedShip = nullptr;
    galaxy->disableRangeRules = 0;
}

// The range area reaches as far as the ship may go from its owner's territory: its range and the
// ten tiles of allowance, not its moves of a turn.
TEST_F(MiniMapOwnerLayersTest, TheRangeAreaReachesTheShipsRangeFromTheTerritory) {
    classStarShip* ship = AddShip(0, 20, 20, 5);
    ship->SetActive(1);
    // One move a turn against a range of at least 6 keeps the two apart: an area built from the
    // moves would span fewer rows and miss both edges checked below.
    ship->nTotalMoves = 1;
    classShipTypes* design = MakeDesign(0);
    design->currentStats.range = 6;
    GiveDesign(ship, design);
    ASSERT_GE(ship->GetRange(), 6) << "a reach well beyond the turn's moves";
    galaxy->selectedShip = ship;
    const int32_t tiles = galaxy->sectorsAcross * 15;
    CZocMap& zones = mapper->GetZocMap();
    zones.Resize(tiles, tiles);
    // The order matters: the influence goes into the zone map, RebuildLayer then works out player
    // 0's distances from it, and only after that can the painter find tiles within reach.
    zones.AddSource(20, 20, 0, 6.0f, 1.0f);
    CDistanceGrid& distances = mapper->GetDistanceGrid();
    distances.Resize(tiles, tiles);
    distances.RebuildLayer(&zones, 0);
    minimap.PaintRanges();
    const PrimitiveBatch* area = minimap.GetCanvas()->GetBatch(kMiniMapRangeLayer, 0);
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->Vertices().empty());
    // The rows the area spans on the canvas are those of the tiles within range + 10.
    std::vector<uint32_t> reach;
    distances.CollectTilesWithin(0, static_cast<float>(ship->GetRange()) + 10.0f, reach, false);
    ASSERT_FALSE(reach.empty());
    // The row sits in the high 16 bits, so the shift yields it: 0x00040014 is column 20, row 4.
    // Taking the first and last entries relies on the list running in ascending rows.
    const int32_t firstRow = static_cast<int32_t>(reach.front() >> 16);
    const int32_t lastRow = static_cast<int32_t>(reach.back() >> 16);
    float top = area->Vertices()[0].y, bottom = top;
    for (const auto& vertex : area->Vertices()) {
        top = std::min(top, vertex.y);
        bottom = std::max(bottom, vertex.y);
    }
    // Canvas y runs down while rows run up, so the highest row gives the top. The + 1 takes in
    // that tile's far edge: a last row of 36 would end at world y 3700, which is canvas y 450 -
    // 370 = 80.
    EXPECT_FLOAT_EQ(top, static_cast<float>(minimap.WorldToCanvasY((lastRow + 1) * 100)));
    EXPECT_FLOAT_EQ(bottom, static_cast<float>(minimap.WorldToCanvasY(firstRow * 100)));
    galaxy->selectedShip = nullptr;
}

} // namespace
