// The minimap's layers on the small test galaxy (3 sectors, 4500 world units) drawn into a
// 450-pixel canvas, so that one tile is 10 pixels: switches and their side rules, the preferences,
// the zoom limit by galaxy size, tile runs, the star painter and the tracked object kept by id.
#include "MapView/MiniMap.h"

#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/Resource.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/NullDevice.h"
#include "TestSupport/MapTestSupport.h"

#include "Foundation/IniSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

namespace {

// Exercises the minimap's switches and painters by reading back what they produce: marker calls
// caught by RecordingMiniMap, and vertex batches turned into rectangles by RectsOf or checked
// vertex by vertex. MiniMapLayersTest builds a new canvas for each test; a test fills the galaxy's
// tables, runs a painter and compares the result with pixel positions worked out by hand. At zoom
// 1 with the origin at 0, world (x, y) lands on canvas (x / 10, 450 - y / 10), so y is flipped.
// Batches pile up in a layer, so tests clear the canvas before they paint the same layer afresh.
constexpr int32_t kLayerTestCanvas = 450;

struct RecordedMarker {
    int32_t x, y;
    float size;
};

// Records the markers the painters ask for, and draws them as usual.
class RecordingMiniMap : public CMiniMap {
public:
    // Position and size arrive in canvas pixels. The call is passed on so that the batches are
    // made too, and a test can check both the request and its result.
    void DrawMarker(int32_t x, int32_t y, float size, uint32_t color, uint32_t secondColor,
                    TriangleStripBatch** squares, TriangleFanBatch** discs) override {
        markers.push_back({x, y, size});
        CMiniMap::DrawMarker(x, y, size, color, secondColor, squares, discs);
    }
    std::vector<RecordedMarker> markers;
};

struct RunRect {
    float left, top, right, bottom;
    // Exact comparison of floats works here because the expected edges are whole pixels, which a
    // float stores exactly.
    bool operator==(const RunRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// The rectangles of a batch of filled quads (four vertices each).
std::vector<RunRect> RectsOf(const TriangleStripBatch* batch) {
    std::vector<RunRect> rects;
    // A painter that drew nothing leaves no batch, which reads here as no rectangles.
    if (batch == nullptr) {
        return rects;
    }
    const std::vector<BatchVertex>& v = batch->Vertices();
    // Vertices 0 and 3 of a four-vertex strip are opposite corners, and min and max make the
    // result independent of which corner came first. Writing the bound as i + 3 < size also copes
    // with an empty batch, where size - 3 would wrap round.
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
        rects.push_back({std::min(v[i].x, v[i + 3].x), std::min(v[i].y, v[i + 3].y), std::max(v[i].x, v[i + 3].x),
                         std::max(v[i].y, v[i + 3].y)});
    }
    return rects;
}

// The column goes in the low 16 bits and the row in the high ones: tile (2, 3) becomes 0x00030002.
// Neither may be negative or reach 65536, or it would spill into the other half or be lost.
uint32_t PackMiniMapTile(int32_t column, int32_t row) {
    return static_cast<uint32_t>(column) | (static_cast<uint32_t>(row) << 16);
}

class MiniMapLayersTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        gfx::PresentParams params;
        params.backBufferWidth = 640;
        params.backBufferHeight = 480;
        params.backBufferFormat = gfx::Format::A8R8G8B8;
        ASSERT_EQ(gfx::NullDevice::Create(params, device.Out()), gfx::kOk);
        ASSERT_TRUE(minimap.Create(device.Get(), kLayerTestCanvas, kLayerTestCanvas, galaxy->sectorsAcross,
                                   galaxy->sectorsAcross, true, false));
    }
    // A map object of the galaxy's tables on a tile, fogged unless its tile is explored.
    template <class T> T* PlaceObject(int32_t id, int32_t column, int32_t row, bool explored) {
        // The mapper and position must be in place before the sector is worked out, and the sensor
        // cell before the object is judged by it. The caller puts the returned object into the
        // galaxy's table.
        auto* object = new T;
        object->SetId(id);
        object->SetSectorMapper(mapper);
        object->SetPosition(TileCentre(column, row));
        object->UpdateSector();
        mapper->GetSensorGrid().SetCell(column, row, 0, explored ? 1 : 0);
        // The answer is dropped; the call comes after SetCell so that the object is checked
        // against the tile's new sensor state before a test asks IsHiddenByFog.
        object->IsHidden(0);
        return object;
    }
    // The cast is unchecked, so this is just for layers whose painter fills quads. A missing batch
    // stays null, which RectsOf accepts.
    const TriangleStripBatch* QuadsOf(int32_t layer, size_t index = 0) const {
        return static_cast<const TriangleStripBatch*>(minimap.GetCanvas()->GetBatch(layer, index));
    }

    gfx::Ref<gfx::NullDevice> device;
    RecordingMiniMap minimap;
};

// Each case writes a set of switches directly, flips one through its toggle and compares nine of
// them, so a side effect on another switch shows up as well.
TEST_F(MiniMapLayersTest, TogglesKeepOneBackgroundAndTheirSideRules) {
    using Toggle = void (CMiniMap::*)();
    struct Case {
        const char* name;
        Toggle toggle;
        MiniMapSwitches before;
        MiniMapSwitches after;
    };
    MiniMapSwitches base;
    // The base has no background on, so a case names just the backgrounds it means.
    base.ownership = 0;
    // Each change is made to a copy of the base, so the cases cannot affect one another.
    auto with = [&](auto change) {
        MiniMapSwitches s = base;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"manufacturing on turns the other backgrounds off", &CMiniMap::TogglePaintManufacturing,
         with([](MiniMapSwitches& s) { s.ownership = 1, s.population = 1; }),
         with([](MiniMapSwitches& s) { s.manufacturing = 1; })},
        {"ownership on", &CMiniMap::TogglePaintOwnership,
         with([](MiniMapSwitches& s) { s.manufacturing = 1, s.population = 1; }),
         with([](MiniMapSwitches& s) { s.ownership = 1; })},
        {"population on", &CMiniMap::TogglePaintPopulation,
         with([](MiniMapSwitches& s) { s.manufacturing = 1, s.ownership = 1; }),
         with([](MiniMapSwitches& s) { s.population = 1; })},
        {"population off leaves none: the unexplored background", &CMiniMap::TogglePaintPopulation,
         with([](MiniMapSwitches& s) { s.population = 1; }), base},
        {"ships off takes autopilot and ranges", &CMiniMap::TogglePaintShips, base,
         with([](MiniMapSwitches& s) { s.ships = 0, s.autoPilot = 0, s.ranges = 0; })},
        {"ships on sets only ships", &CMiniMap::TogglePaintShips,
         with([](MiniMapSwitches& s) { s.ships = 0, s.autoPilot = 0, s.ranges = 0; }),
         with([](MiniMapSwitches& s) { s.autoPilot = 0, s.ranges = 0; })},
        {"autopilot on sets ships and clears trade routes", &CMiniMap::TogglePaintAutoPilot,
         with([](MiniMapSwitches& s) { s.ships = 0, s.autoPilot = 0, s.tradeRoutes = 1; }),
         with([](MiniMapSwitches& s) { s.ships = 1, s.autoPilot = 1, s.tradeRoutes = 0; })},
        {"trade routes on clear autopilot", &CMiniMap::TogglePaintTradeRoutes, base,
         with([](MiniMapSwitches& s) { s.tradeRoutes = 1, s.autoPilot = 0; })},
        {"stars", &CMiniMap::TogglePaintStars, base, with([](MiniMapSwitches& s) { s.stars = 0; })},
        {"asteroid fields", &CMiniMap::TogglePaintAsteroidFields, base,
         with([](MiniMapSwitches& s) { s.asteroidFields = 1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        minimap.Switches() = c.before;
        // Clears the pending redraw, so that finding one afterwards proves the toggle asked for
        // it.
        minimap.SetDirty(0, 0);
        (minimap.*c.toggle)();
        const MiniMapSwitches& s = minimap.GetSwitches();
        EXPECT_EQ(s.ownership, c.after.ownership);
        EXPECT_EQ(s.manufacturing, c.after.manufacturing);
        EXPECT_EQ(s.population, c.after.population);
        EXPECT_EQ(s.ships, c.after.ships);
        EXPECT_EQ(s.autoPilot, c.after.autoPilot);
        EXPECT_EQ(s.ranges, c.after.ranges);
        EXPECT_EQ(s.tradeRoutes, c.after.tradeRoutes);
        EXPECT_EQ(s.stars, c.after.stars);
        EXPECT_EQ(s.asteroidFields, c.after.asteroidFields);
        EXPECT_TRUE(minimap.IsRedrawPending());
    }
}

TEST_F(MiniMapLayersTest, SettingsComeFromTheirSectionWithTheirDefaults) {
    const std::string path = folder.File("prefs.ini");
    {
        // The inner block closes the stream, so the text is in the file before IniSettings reads
        // it.
        std::ofstream out(path);
        out << "[MiniMapSettings]\nPaintShips=0\nPaintOwnership=1\nPaintAsteroidFields=1\n"
               "[Other]\nPaintStars=0\n";
    }
    IniSettings settings(path);
    // Neither switch has a key in the file. Starting both at 1 shows that a missing key brings the
    // default of 0 and does not leave the old value standing.
    minimap.Switches().tradeRoutes = 1;
    minimap.Switches().anomalies = 1;
    minimap.LoadSettings(settings);
    const MiniMapSwitches& s = minimap.GetSwitches();
    EXPECT_EQ(s.ships, 0);
    EXPECT_EQ(s.ownership, 1);
    EXPECT_EQ(s.asteroidFields, 1);
    EXPECT_EQ(s.stars, 1); // another section's key is not read
    EXPECT_EQ(s.planets, 1);
    // Loading does not apply the toggles' side rules: ships are off, yet the ranges keep their own
    // default.
    EXPECT_EQ(s.ranges, 1);
    EXPECT_EQ(s.anomalies, 0);
    EXPECT_EQ(s.autoPilot, 0);
    EXPECT_EQ(s.population, 0);
    EXPECT_EQ(s.tradeRoutes, 0);
}

TEST_F(MiniMapLayersTest, TheZoomLimitGrowsWithTheGalaxy) {
    // The limit steps up at 8 and at 18 sectors, so the pairs stand on both sides of each step: 7
    // and 8, 17 and 18.
    const std::pair<int32_t, int32_t> limits[] = {{1, 5}, {7, 5}, {8, 7}, {17, 7}, {18, 9}, {40, 9}};
    for (const auto& [sectors, limit] : limits) {
        EXPECT_EQ(CMiniMap::MaxZoomForGalaxy(sectors), limit) << sectors << " sectors";
    }
    // A limit of 9 does not fit a galaxy of 3 sectors, so the 5 found after Reset must have been
    // worked out anew.
    minimap.SetMaxZoom(9);
    minimap.Reset();
    EXPECT_EQ(minimap.GetMaxZoom(), 5);
    EXPECT_FALSE(minimap.IsInitialised());
}

TEST_F(MiniMapLayersTest, TilesAreFilledAsHorizontalRuns) {
    struct Case {
        const char* name;
        int32_t zoom;
        std::vector<uint32_t> tiles;
        std::vector<RunRect> rects;
    };
    // Tile (x, y) covers x * 10 to x * 10 + 10 across and 440 - y * 10 to 450 - y * 10 down.
    const Case cases[] = {
        {"one tile", 1, {PackMiniMapTile(2, 3)}, {{20, 410, 30, 420}}},
        {"a row merges",
         1,
         {PackMiniMapTile(1, 0), PackMiniMapTile(2, 0), PackMiniMapTile(3, 0)},
         {{10, 440, 40, 450}}},
        {"a gap splits", 1, {PackMiniMapTile(1, 0), PackMiniMapTile(3, 0)}, {{10, 440, 20, 450}, {30, 440, 40, 450}}},
        {"rows stay apart",
         1,
         {PackMiniMapTile(1, 0), PackMiniMapTile(2, 0), PackMiniMapTile(1, 1)},
         {{10, 440, 30, 450}, {10, 430, 20, 440}}},
        {"the canvas clips at zoom 2",
         2,
         {PackMiniMapTile(21, 0), PackMiniMapTile(22, 0), PackMiniMapTile(40, 0)},
         {{420, 430, 450, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(minimap.SetZoom(c.zoom), 1);
        minimap.SetOrigin(0, 0);
        minimap.GetCanvas()->ClearLayer(-1);
        // Null for each case: the layer has just been cleared, so FillTileRuns has to make a new
        // batch and hand it back through this pointer.
        TriangleStripBatch* batch = nullptr;
        minimap.FillTileRuns(kMiniMapBackgroundLayer, c.tiles, 0xFF404055u, &batch);
        EXPECT_EQ(RectsOf(batch), c.rects);
        // The runs of one call share a batch, however many rectangles they make.
        EXPECT_LE(minimap.GetCanvas()->BatchCount(kMiniMapBackgroundLayer), 1u);
    }
}

TEST_F(MiniMapLayersTest, StarsAreMarkedAtTheirTileCorners) {
    AddStar(0, 5, 5);
    classStar* gone = AddStar(1, 10, 2);
    // The star stays in the table but is inactive, so the painter must pass over it and the second
    // marker belongs to star 2.
    gone->SetActive(0);
    AddStar(2, 44, 0);
    minimap.PaintStars();
    ASSERT_EQ(minimap.markers.size(), 2u);
    EXPECT_EQ(minimap.markers[0].x, 50);
    EXPECT_EQ(minimap.markers[0].y, 400);
    EXPECT_FLOAT_EQ(minimap.markers[0].size, 10.0f); // pixels per tile
    EXPECT_EQ(minimap.markers[1].x, 440);
    // The corner used is the tile's lower left one, so a star in row 0 sits on the canvas's bottom
    // edge, 450 - 0.
    EXPECT_EQ(minimap.markers[1].y, 450);
    EXPECT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapMarkerLayer), 1u);

    // Zoomed in on the near corner, the far star's sector is off the canvas and skipped.
    minimap.markers.clear();
    ASSERT_EQ(minimap.SetZoom(3), 1);
    minimap.SetOrigin(0, 0);
    minimap.PaintStars();
    ASSERT_EQ(minimap.markers.size(), 1u);
    // A tile is 30 pixels at zoom 3: the near star lands on 5 * 30 = 150, while the far one would
    // be at 44 * 30 = 1320, beyond the 450 pixels.
    EXPECT_EQ(minimap.markers[0].x, 150);
}

TEST_F(MiniMapLayersTest, TheTrackedObjectIsKeptByIdAndForgottenWhenGone) {
    classStar* star = AddStar(3, 20, 20);
    minimap.SetTrackedObject(star);
    minimap.SetTrackedObject(nullptr); // keeps the mark
    EXPECT_EQ(minimap.GetTrackedObject(), star);
    minimap.PaintTrackedObject();
    EXPECT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapMarkLayer), 2u); // the circle and the cross

    // Taken off the galaxy's table: no longer found, nothing drawn, the mark dropped.
    galaxy->stars[3] = nullptr;
    EXPECT_EQ(minimap.GetTrackedObject(), nullptr);
    minimap.GetCanvas()->ClearLayer(-1);
    minimap.PaintTrackedObject();
    EXPECT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapMarkLayer), 0u);
    galaxy->stars[3] = star;
    // The star is back under its old id, but the mark was dropped while it was missing, so it is
    // not found again.
    EXPECT_EQ(minimap.GetTrackedObject(), nullptr);

    // Destroyed: forgotten even if it comes back.
    minimap.SetTrackedObject(star);
    star->SetDestroyed(1);
    minimap.PaintTrackedObject();
    // The flag is taken back before the question is asked, so a null answer can only mean that
    // painting had already dropped the mark.
    star->SetDestroyed(0);
    EXPECT_EQ(minimap.GetTrackedObject(), nullptr);
    EXPECT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapMarkLayer), 0u);
}

TEST_F(MiniMapLayersTest, UnexploredSectorsAreFilledWholeAndExploredOnesByTheirTiles) {
    CSensorGrid& sensors = mapper->GetSensorGrid();
    ASSERT_EQ(sensors.GetTilesAcross(), 45);
    // Sector (1, 1) explored but for two tiles side by side.
    for (int32_t y = 15; y < 30; ++y) {
        for (int32_t x = 15; x < 30; ++x) {
            sensors.SetCell(x, y, 0, 1);
        }
    }
    sensors.SetCell(16, 16, 0, 0);
    sensors.SetCell(17, 16, 0, 0);
    sensors.SetSectorExplored(1, 1, true);
    minimap.PaintUnexplored();
    ASSERT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapBackgroundLayer), 1u);
    std::vector<RunRect> rects =
        RectsOf(static_cast<const TriangleStripBatch*>(minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0)));
    ASSERT_EQ(rects.size(), 9u); // eight sectors and one run
    EXPECT_EQ(rects[0], (RunRect{0, 300, 150, 450}));
    // Tiles 16 and 17 of row 16 merge into one run, x 160 to 180 and y 440 - 160 = 280 to 290.
    // Index 4 is the place of sector (1, 1) among the nine.
    EXPECT_EQ(rects[4], (RunRect{160, 280, 180, 290}));
    EXPECT_EQ(rects[8], (RunRect{300, 0, 450, 150}));

    // At zoom 2 the sectors past the canvas give nothing and the edge ones are cut at it.
    sensors.SetSectorExplored(1, 1, false);
    minimap.GetCanvas()->ClearLayer(-1);
    ASSERT_EQ(minimap.SetZoom(2), 1);
    minimap.SetOrigin(0, 0);
    minimap.PaintUnexplored();
    rects = RectsOf(static_cast<const TriangleStripBatch*>(minimap.GetCanvas()->GetBatch(kMiniMapBackgroundLayer, 0)));
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (RunRect{0, 150, 300, 450}));
    // A sector is now 300 pixels wide. Sector (1, 1) would span x 300 to 600 and y -150 to 150 and
    // is cut at the canvas, while a sector in column or row 2 would start 600 pixels from the
    // corner and gives nothing.
    EXPECT_EQ(rects[3], (RunRect{300, 0, 450, 150}));
}

TEST_F(MiniMapLayersTest, ResourcesAnomaliesAndFieldsInTheFogAreNotDrawn) {
    // Of the two resources, as of the two anomalies, one is explored and one is not, so a single
    // rectangle in a layer shows both that the visible one is drawn and that the fogged one is
    // skipped.
    galaxy->resources[0] = PlaceObject<classResource>(0, 5, 5, true);
    galaxy->resources[1] = PlaceObject<classResource>(1, 6, 6, false);
    galaxy->resourceCount = 2;
    galaxy->anomalies[0] = PlaceObject<classAnomaly>(0, 8, 2, false);
    galaxy->anomalies[1] = PlaceObject<classAnomaly>(1, 9, 2, true);
    galaxy->anomalyCount = 2;
    galaxy->asteroidFields[0] = PlaceObject<CAsteroidField>(0, 20, 20, true);
    galaxy->asteroidFieldCount = 1;
    ASSERT_EQ(galaxy->resources[0]->IsHiddenByFog(), 0);
    ASSERT_NE(galaxy->resources[1]->IsHiddenByFog(), 0);

    minimap.PaintResources();
    minimap.PaintAnomalies();
    minimap.PaintAsteroidFields();
    // Half side round(10 / 2) around the position point (55, 395).
    EXPECT_EQ(RectsOf(QuadsOf(kMiniMapSquareLayer)), (std::vector<RunRect>{{50, 390, 60, 400}}));
    EXPECT_EQ(RectsOf(QuadsOf(kMiniMapSquareMarkerLayer)), (std::vector<RunRect>{{90, 420, 100, 430}}));
    // Radii round(10 / 4) = 3 and 2; the field has no mining base, so its ring is grey.
    const auto* rings = static_cast<const LineStripBatch*>(minimap.GetCanvas()->GetBatch(kMiniMapRingLayer, 0));
    ASSERT_NE(rings, nullptr);
    // Grey has to appear on at least one vertex, not on each, so the rings may carry another
    // colour as well.
    bool grey = false;
    for (const BatchVertex& v : rings->Vertices()) {
        grey = grey || v.color == kMiniMapAsteroidFieldColor;
        const float r = std::hypot(v.x - 205.0f, v.y - 245.0f);
        // Each vertex must lie on one of the two circles; the small tolerance absorbs the rounding
        // of the computed points.
        EXPECT_TRUE(std::fabs(r - 3.0f) < 1e-3f || std::fabs(r - 2.0f) < 1e-3f) << r;
    }
    EXPECT_TRUE(grey);

    const std::pair<int32_t, uint32_t> colors[] = {{0, 0xFFFFFFFFu}, {1, 0xFF00FFFFu}, {2, 0xFFFFFF00u},
                                                   {3, 0xFF00FF00u}, {4, 0xFFFFFF00u}, {5, 0xFFFFFFFFu}};
    for (const auto& [kind, color] : colors) {
        EXPECT_EQ(CMiniMap::MiningBonusColor(kind), color) << "bonus kind " << kind;
    }
}

TEST_F(MiniMapLayersTest, OnlyTheCurrentPlayersRallyPointsAreCrossed) {
    classRallyPoint* own = galaxy->CreateRallyPoint(0);
    own->SetPosition(TileCentre(10, 10));
    own->UpdateSector();
    classRallyPoint* other = galaxy->CreateRallyPoint(1);
    other->SetPosition(TileCentre(12, 10));
    other->UpdateSector();
    minimap.PaintRallyPoints();
    ASSERT_EQ(minimap.GetCanvas()->BatchCount(kMiniMapMarkLayer), 1u);
    const PrimitiveBatch* lines = minimap.GetCanvas()->GetBatch(kMiniMapMarkLayer, 0);
    ASSERT_EQ(lines->GetKind(), PrimitiveBatch::LineList);
    // Position point (105, 345), arms of round(10 / 2).
    const std::vector<BatchVertex>& v = lines->Vertices();
    // Two crossing lines of two points each, (100, 340) to (110, 350) and (110, 340) to (100,
    // 350). A cross for the other player's point would have added four more vertices.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 100.0f);
    EXPECT_FLOAT_EQ(v[0].y, 340.0f);
    EXPECT_FLOAT_EQ(v[1].x, 110.0f);
    EXPECT_FLOAT_EQ(v[1].y, 350.0f);
    EXPECT_FLOAT_EQ(v[2].x, 110.0f);
    EXPECT_FLOAT_EQ(v[3].y, 350.0f);
}

TEST_F(MiniMapLayersTest, AutopilotLinesRunFromTheShipToItsDestination) {
    struct Case {
        const char* name;
        int32_t owner;
        int32_t autoPilot;
        bool tradeRoute;
        bool drawn;
    };
    // Only the first case is drawn, and each of the others changes a single one of its conditions.
    const Case cases[] = {
        {"own ship on autopilot", 0, 1, false, true},
        {"without autopilot", 0, 0, false, false},
        {"another player's ship", 1, 1, false, false},
        {"a freighter on its trade route", 0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        classStarShip* ship = AddShip(c.owner, 4, 4);
        ship->bAutoPilot = c.autoPilot;
        ship->bOnTradeRoute = c.tradeRoute ? 1 : 0;
        // The ship owns this object, whose position is the far end of the line.
        ship->pDestinationCursor = std::make_unique<XRObject>();
        ship->pDestinationCursor->SetPosition(TileCentre(9, 4));
        ship->AddToList(galaxy->shipList);
        minimap.GetCanvas()->ClearLayer(-1);
        minimap.PaintAutoPilot();
        // Unlinked before the assertions, since a failing ASSERT leaves the test at once, and so
        // that the next case's paint does not meet this ship.
        ship->RemoveFromList(galaxy->shipList);
        const PrimitiveBatch* lines = minimap.GetCanvas()->GetBatch(kMiniMapRouteLayer, 0);
        ASSERT_EQ(lines != nullptr, c.drawn);
        if (c.drawn) {
            ASSERT_EQ(lines->Vertices().size(), 2u);
            // Both ends are tile centres, unlike the corners used for stars: column 4 gives 4 * 10
            // + 5 = 45, column 9 gives 95, and row 4 gives 450 - 45 = 405.
            EXPECT_FLOAT_EQ(lines->Vertices()[0].x, 45.0f);
            EXPECT_FLOAT_EQ(lines->Vertices()[0].y, 405.0f);
            EXPECT_FLOAT_EQ(lines->Vertices()[1].x, 95.0f);
            EXPECT_FLOAT_EQ(lines->Vertices()[1].y, 405.0f);
        }
    }
}

} // namespace
