// The minimap's layers: switches and their preferences, the painters over the model and the tile
// runs territory and fog are filled as.
#include "MapView/MiniMap.h"

#include "Civs/GameView.h"
#include "Galaxy/Anomaly.h"
#include "Galaxy/AsteroidField.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Resource.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Ships/StarShip.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include "Foundation/IniSettings.h"
#include "Foundation/QVLinkedList.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Adding a half and cutting the fraction rounds to the nearest pixel for lengths of zero or more,
// which is what the painters pass: 2.5 gives 3, 0.4 gives 0. A negative length would come out
// wrong, as the cast cuts towards zero.
int32_t RoundMiniMapLength(float v) {
    return static_cast<int32_t>(v + 0.5f);
}

// Both flags have to agree. PaintStars calls this directly because it leaves out the fog test that
// IsPaintable adds.
bool IsMiniMapObjectAlive(const XRObject& object) {
    return object.IsActive() && object.IsDestroyed() == 0;
}

// Tile edges in world units.
constexpr int32_t kMiniMapTileSize = 100;

// Only the first entries of the anomaly table are drawn.
constexpr int32_t kMiniMapMaxAnomalies = 300;

} // namespace

// Kinds 2 and 4 share one colour. A kind without a case gets plain white, which still differs from
// the grey of a field that has no base.
uint32_t CMiniMap::MiningBonusColor(int32_t bonusKind) {
    switch (bonusKind) {
    case 1:
        return 0xFF00FFFFu;
    case 2:
    case 4:
        return 0xFFFFFF00u;
    case 3:
        return 0xFF00FF00u;
    default:
        return 0xFFFFFFFFu;
    }
}

// The null test comes first, so painters can pass a table lookup straight in and an empty slot is
// skipped like a dead or fogged object.
bool CMiniMap::IsPaintable(const XRObject* object) const {
    return object != nullptr && IsMiniMapObjectAlive(*object) && object->IsHiddenByFog() == 0 &&
           IsSectorVisible(object->GetSectorX(), object->GetSectorY());
}

int32_t CMiniMap::MaxZoomForGalaxy(int32_t sectorsAcross) {
    if (sectorsAcross <= 7) {
        return 5;
    }
    return sectorsAcross <= 17 ? 7 : 9;
}

void CMiniMap::Reset() {
    m_initialised = 0;
    const classGalaxy* galaxy = GameView::Galaxy();
    // Without a galaxy the size counts as 0, which falls in the smallest band and gives a limit of
    // 5.
    SetMaxZoom(MaxZoomForGalaxy(galaxy != nullptr ? galaxy->sectorsAcross : 0));
}

// Only records the request, with any nonzero flag stored as 1; nothing is painted until Repaint
// runs. A flag of 0 withdraws a pending request.
void CMiniMap::SetDirty(int32_t flag, int32_t /*unused*/) {
    m_redrawPending = flag != 0 ? 1 : 0;
}

// The last argument of each read is the value for a missing key, and some differ from the struct's
// own defaults: ownership and autoPilot start at 1 there but fall back to 0 here. The grid,
// viewFrame, resources and trackedObject switches are not read and keep their values. No redraw is
// requested, so that is left to the caller.
void CMiniMap::LoadSettings(IniSettings& settings) {
    MiniMapSwitches& s = m_switches;
    s.ships = settings.GetInt(kMiniMapSettingsSection, "PaintShips", 1);
    s.planets = settings.GetInt(kMiniMapSettingsSection, "PaintPlanets", 1);
    s.stars = settings.GetInt(kMiniMapSettingsSection, "PaintStars", 1);
    s.anomalies = settings.GetInt(kMiniMapSettingsSection, "PaintAnomalies", 0);
    s.rallyPoints = settings.GetInt(kMiniMapSettingsSection, "PaintRallyPoints", 0);
    s.ownership = settings.GetInt(kMiniMapSettingsSection, "PaintOwnership", 0);
    s.population = settings.GetInt(kMiniMapSettingsSection, "PaintPopulation", 0);
    s.manufacturing = settings.GetInt(kMiniMapSettingsSection, "PaintManufacturing", 0);
    s.autoPilot = settings.GetInt(kMiniMapSettingsSection, "PaintAutoPilot", 0);
    s.ranges = settings.GetInt(kMiniMapSettingsSection, "PaintRanges", 1);
    s.asteroidFields = settings.GetInt(kMiniMapSettingsSection, "PaintAsteroidFields", 0);
    // Trade routes and autopilot lines exclude each other. Clearing this one keeps that true
    // whatever value autoPilot was just read with.
    s.tradeRoutes = 0;
}

// The flag must be set before Repaint, which rebuilds the canvas only when a redraw is pending; in
// the other order the old layers would stay on show.
void CMiniMap::AfterToggle() {
    SetDirty(1, 0);
    Repaint();
}

// The switch is named by a pointer to member, so one routine serves every toggle whose side rule
// is "coming on puts others off". Going off changes nothing else: the switches cleared earlier are
// not restored.
void CMiniMap::ToggleSwitch(MiniMapSwitch which, std::initializer_list<MiniMapSwitch> offWhenOn) {
    int32_t& on = m_switches.*which;
    // The result is 0 or 1 whatever was stored, so a preference of 5 counts as on and flips to 0.
    on = !on;
    if (on) {
        for (MiniMapSwitch other : offWhenOn) {
            m_switches.*other = 0;
        }
    }
    AfterToggle();
}

void CMiniMap::TogglePaintStars() {
    ToggleSwitch(&MiniMapSwitches::stars);
}

void CMiniMap::TogglePaintPlanets() {
    ToggleSwitch(&MiniMapSwitches::planets);
}

// The three background toggles each name the other two. With population on, the first call leaves
// only ownership on; a second call leaves all three off, and the unexplored area becomes the
// background.
void CMiniMap::TogglePaintOwnership() {
    ToggleSwitch(&MiniMapSwitches::ownership, {&MiniMapSwitches::manufacturing, &MiniMapSwitches::population});
}

void CMiniMap::TogglePaintManufacturing() {
    ToggleSwitch(&MiniMapSwitches::manufacturing, {&MiniMapSwitches::ownership, &MiniMapSwitches::population});
}

void CMiniMap::TogglePaintPopulation() {
    ToggleSwitch(&MiniMapSwitches::population, {&MiniMapSwitches::ownership, &MiniMapSwitches::manufacturing});
}

// Here the side rule applies when the switch goes off, the reverse of ToggleSwitch, so it is
// written out. Autopilot lines and ranges go with the ships and do not return when ships are
// switched on again.
void CMiniMap::TogglePaintShips() {
    m_switches.ships = !m_switches.ships;
    if (!m_switches.ships) {
        m_switches.autoPilot = 0;
        m_switches.ranges = 0;
    }
    AfterToggle();
}

// Coming on also has to switch another layer on, which ToggleSwitch cannot do: the lines start at
// ships, so ships are shown too. Going off leaves ships and trade routes as they are.
void CMiniMap::TogglePaintAutoPilot() {
    m_switches.autoPilot = !m_switches.autoPilot;
    if (m_switches.autoPilot) {
        m_switches.ships = 1;
        m_switches.tradeRoutes = 0;
    }
    AfterToggle();
}

void CMiniMap::TogglePaintRanges() {
    ToggleSwitch(&MiniMapSwitches::ranges);
}

void CMiniMap::TogglePaintResources() {
    ToggleSwitch(&MiniMapSwitches::resources);
}

void CMiniMap::TogglePaintRallyPoints() {
    ToggleSwitch(&MiniMapSwitches::rallyPoints);
}

void CMiniMap::TogglePaintTrackedObject() {
    ToggleSwitch(&MiniMapSwitches::trackedObject);
}

// The other half of this exclusion is in TogglePaintAutoPilot; change both together.
void CMiniMap::TogglePaintTradeRoutes() {
    ToggleSwitch(&MiniMapSwitches::tradeRoutes, {&MiniMapSwitches::autoPilot});
}

void CMiniMap::TogglePaintAnomalies() {
    ToggleSwitch(&MiniMapSwitches::anomalies);
}

void CMiniMap::TogglePaintAsteroidFields() {
    ToggleSwitch(&MiniMapSwitches::asteroidFields);
}

// Stores the mark only. It neither turns the trackedObject switch on nor asks for a redraw.
void CMiniMap::SetTrackedObject(const XRObject* object) {
    if (object == nullptr) {
        return;
    }
    m_trackedKind = object->GetKind();
    m_trackedId = object->GetId();
}

XRObject* CMiniMap::GetTrackedObject() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    // A negative id means that nothing is marked, so no lookup is made. This method never clears a
    // stale mark; PaintTrackedObject does.
    if (galaxy == nullptr || m_trackedId < 0) {
        return nullptr;
    }
    return galaxy->FindObject(m_trackedKind, m_trackedId);
}

// The position is cut to a whole world unit before it is mapped, so a fraction of a unit never
// moves a mark.
int32_t CMiniMap::PositionX(const XRObject& object) const {
    return WorldToCanvasX(static_cast<int32_t>(object.GetPosition().x));
}

int32_t CMiniMap::PositionY(const XRObject& object) const {
    return WorldToCanvasY(static_cast<int32_t>(object.GetPosition().y));
}

void CMiniMap::FillClippedRect(int32_t layer, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color,
                               TriangleStripBatch** batch) {
    // The corners must be in order before the clamping below, which pulls left and top up to 0 and
    // right and bottom down to the canvas size.
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_canvasWidth);
    bottom = std::min(bottom, m_canvasHeight);
    // A rectangle wholly outside ends up empty or inverted after clamping and is dropped here. On
    // a canvas 256 wide, 260 to 270 becomes 260 to 256 and draws nothing, while -10 to 5 becomes 0
    // to 5.
    if (m_canvas && left < right && top < bottom) {
        m_canvas->AddStripQuad(layer, static_cast<float>(left), static_cast<float>(top), 0.0f,
                               static_cast<float>(right), static_cast<float>(bottom), 0.0f, color, batch);
    }
}

void CMiniMap::FillTileRuns(int32_t layer, const std::vector<uint32_t>& tiles, uint32_t color,
                            TriangleStripBatch** batch) {
    if (!m_canvas || tiles.empty()) {
        return;
    }
    // For tiles (3,5), (4,5) and (6,5), packed as 0x00050003, 0x00050004 and 0x00050006, the first
    // two become one rectangle. The third starts at a later edge, so it closes that run and opens
    // its own.
    bool open = false;
    int32_t runLeft = 0, runTop = 0, runRight = 0, runBottom = 0;
    for (uint32_t packed : tiles) {
        const auto x = static_cast<int32_t>(packed & 0xFFFFu);
        const auto y = static_cast<int32_t>(packed >> 16);
        int32_t left = WorldToCanvasX(x * kMiniMapTileSize);
        int32_t right = WorldToCanvasX(x * kMiniMapTileSize + kMiniMapTileSize);
        int32_t top = WorldToCanvasY(y * kMiniMapTileSize + kMiniMapTileSize);
        int32_t bottom = WorldToCanvasY(y * kMiniMapTileSize);
        // Sorted here and not just in FillClippedRect, because the run test below compares this
        // tile's left edge with the open run's right edge.
        if (left > right) {
            std::swap(left, right);
        }
        if (top > bottom) {
            std::swap(top, bottom);
        }
        // Neighbouring tiles meet exactly: the right edge of tile x and the left edge of tile x +
        // 1 come from the same world coordinate, so rounding to pixels cannot part them.
        if (open && top == runTop && left == runRight) {
            runRight = right;
            continue;
        }
        if (open) {
            FillClippedRect(layer, runLeft, runTop, runRight, runBottom, color, batch);
        }
        open = true;
        runLeft = left;
        runTop = top;
        runRight = right;
        runBottom = bottom;
    }
    // A run is filled only when a later tile breaks it, so the last one is still open when the
    // loop ends.
    if (open) {
        FillClippedRect(layer, runLeft, runTop, runRight, runBottom, color, batch);
    }
}

void CMiniMap::PaintUnexplored() {
    const CSectorMapper* mapper = GetGlobalSectorMapper();
    if (mapper == nullptr || !m_canvas) {
        return;
    }
    const CSensorGrid& sensors = mapper->GetSensorGrid();
    // Whole sectors and tile runs go through the same batch pointer, since they share a layer and
    // a colour.
    TriangleStripBatch* batch = nullptr;
    std::vector<uint32_t> tiles;
    for (int32_t row = 0; row < m_sectorRows; ++row) {
        for (int32_t column = 0; column < m_sectorsAcross; ++column) {
            if (!sensors.IsSectorExplored(column, row)) {
                const int32_t x = column * kMiniMapSectorSize, y = row * kMiniMapSectorSize;
                // The corners are passed in world order; FillClippedRect sorts them if the mapping
                // turns an axis round.
                FillClippedRect(kMiniMapBackgroundLayer, WorldToCanvasX(x), WorldToCanvasY(y),
                                WorldToCanvasX(x + kMiniMapSectorSize), WorldToCanvasY(y + kMiniMapSectorSize),
                                kMiniMapUnexploredColor, &batch);
                continue;
            }
            // Emptied for each sector so that tiles of the previous one are not filled again; the
            // vector lives outside the loops to reuse its storage.
            tiles.clear();
            const int32_t x0 = column * kMiniMapTilesPerSector, y0 = row * kMiniMapTilesPerSector;
            // The bounds name the sector's first and last tile. With N tiles to a sector, column 2
            // covers 2N to 3N - 1.
            sensors.CollectUnexploredTiles(tiles, x0, y0, x0 + kMiniMapTilesPerSector - 1,
                                           y0 + kMiniMapTilesPerSector - 1);
            FillTileRuns(kMiniMapBackgroundLayer, tiles, kMiniMapUnexploredColor, &batch);
        }
    }
}

// Stars are not tested for fog, unlike the objects that go through IsPaintable, so a fogged star
// is still drawn.
void CMiniMap::PaintStars() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    TriangleStripBatch* squares = nullptr;
    TriangleFanBatch* discs = nullptr;
    // The smaller of the counter and the table's size bounds the loop, so a counter ahead of the
    // table cannot index past its end.
    const int32_t count = std::min<int32_t>(galaxy->starCount, static_cast<int32_t>(galaxy->stars.size()));
    for (int32_t i = 0; i < count; ++i) {
        const classStar* star = galaxy->stars[static_cast<size_t>(i)];
        if (star == nullptr || !IsMiniMapObjectAlive(*star) ||
            !IsSectorVisible(star->GetSectorX(), star->GetSectorY())) {
            continue;
        }
        // The marker is placed from the star's tile and not its exact position: tile 12 maps from
        // world coordinate 1200.
        DrawMarker(WorldToCanvasX(star->GetTileX() * kMiniMapTileSize),
                   WorldToCanvasY(star->GetTileY() * kMiniMapTileSize), ppt, kMiniMapStarColor, kMiniMapStarCoreColor,
                   &squares, &discs);
    }
}

void CMiniMap::PaintTrackedObject() {
    XRObject* object = GetTrackedObject();
    // A missing galaxy also makes the lookup return null, so painting without one drops the mark
    // too. The canvas is tested only afterwards, so a stale mark is forgotten even when nothing
    // can be drawn.
    if (object == nullptr || object->IsDestroyed() != 0) {
        // Gone or destroyed: forget it.
        m_trackedKind = -1;
        m_trackedId = -1;
        return;
    }
    if (!m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    // At 8 pixels per tile this is 4: a circle of radius 4, and a cross whose arms run 4 pixels
    // each way along both axes, so their tips reach just outside the circle.
    const int32_t r = RoundMiniMapLength(ppt / 2.0f);
    const auto px = static_cast<float>(PositionX(*object));
    const auto py = static_cast<float>(PositionY(*object));
    const auto fr = static_cast<float>(r);
    m_canvas->AddCircle(kMiniMapMarkLayer, px, py, 0.0f, fr, kMiniMapMarkColor, kMiniMapTrackedSegments);
    // At this scale the half-tile length rounds to 1 or 0, too small for a readable cross, so a
    // square of 2 pixels stands in for it.
    if (ppt <= 1.0f) {
        m_canvas->AddStripQuad(kMiniMapMarkLayer, px, py, 0.0f, px + 2.0f, py + 2.0f, 0.0f, kMiniMapMarkColor);
        return;
    }
    LineListBatch* lines = nullptr;
    m_canvas->AddLine(kMiniMapMarkLayer, px - fr, py - fr, 0.0f, px + fr, py + fr, 0.0f, kMiniMapMarkColor, &lines);
    m_canvas->AddLine(kMiniMapMarkLayer, px + fr, py - fr, 0.0f, px - fr, py + fr, 0.0f, kMiniMapMarkColor, &lines);
}

void CMiniMap::PaintResources() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    const int32_t half = RoundMiniMapLength(ppt / 2.0f);
    TriangleStripBatch* squares = nullptr;
    for (int32_t i = 0; i < galaxy->resourceCount; ++i) {
        const classResource* resource = galaxy->GetResource(i);
        if (IsPaintable(resource)) {
            DrawSquare(PositionX(*resource), PositionY(*resource), kMiniMapResourceColor, ppt, half, &squares);
        }
    }
}

void CMiniMap::PaintAnomalies() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    const int32_t half = RoundMiniMapLength(ppt / 2.0f);
    TriangleStripBatch* squares = nullptr;
    // With 450 anomalies in the table, the last 150 are never looked at. The cap counts table
    // entries, so unpaintable ones use it up as well.
    const int32_t count = std::min(galaxy->anomalyCount, kMiniMapMaxAnomalies);
    for (int32_t i = 0; i < count; ++i) {
        const classAnomaly* anomaly = galaxy->GetAnomaly(i);
        if (IsPaintable(anomaly)) {
            DrawSquareMarker(PositionX(*anomaly), PositionY(*anomaly), kMiniMapAnomalyColor, ppt, half, &squares);
        }
    }
}

void CMiniMap::PaintAsteroidFields() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    const int32_t r1 = RoundMiniMapLength(ppt / 4.0f);
    // One less than r1 but at least 1: 16 pixels per tile give 4 and 3, while 2 pixels per tile
    // give 1 and 1.
    const int32_t r2 = std::max(1, r1 - 1);
    TriangleStripBatch* squares = nullptr;
    LineStripBatch* circles = nullptr;
    for (int32_t i = 0; i < galaxy->asteroidFieldCount; ++i) {
        const CAsteroidField* field = galaxy->GetAsteroidField(i);
        if (!IsPaintable(field)) {
            continue;
        }
        // The base is found through the field's id at each paint, so the colour follows a base
        // being built or lost without any state kept here.
        const CAsteroidFieldMiningBase* base = galaxy->FindMiningBaseOfAsteroidField(field->GetId());
        const uint32_t color = base != nullptr ? MiningBonusColor(base->GetBonusKind()) : kMiniMapAsteroidFieldColor;
        DrawRing(PositionX(*field), PositionY(*field), color, r1, r2, &squares, &circles);
    }
}

void CMiniMap::PaintRallyPoints() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const float ppt = GetPixelsPerTile();
    const auto r = static_cast<float>(RoundMiniMapLength(ppt / 2.0f));
    TriangleStripBatch* squares = nullptr;
    LineListBatch* lines = nullptr;
    for (QVLinkedList* node = galaxy->rallyPointList; node != nullptr; node = node->GetNext()) {
        const auto* point = dynamic_cast<const XRObject*>(node);
        // The cast yields null for a list node that is no map object, and such a node is skipped.
        // Neither fog nor the alive flags are tested for rally points.
        if (point == nullptr || point->GetOwner() != g_currentPlayer ||
            !IsSectorVisible(point->GetSectorX(), point->GetSectorY())) {
            continue;
        }
        const auto px = static_cast<float>(PositionX(*point));
        const auto py = static_cast<float>(PositionY(*point));
        if (ppt <= 1.0f) {
            m_canvas->AddStripQuad(kMiniMapMarkLayer, px, py, 0.0f, px + 1.0f, py + 1.0f, 0.0f, kMiniMapMarkColor,
                                   &squares);
            continue;
        }
        m_canvas->AddLine(kMiniMapMarkLayer, px - r, py - r, 0.0f, px + r, py + r, 0.0f, kMiniMapMarkColor, &lines);
        m_canvas->AddLine(kMiniMapMarkLayer, px + r, py - r, 0.0f, px - r, py + r, 0.0f, kMiniMapMarkColor, &lines);
    }
}

void CMiniMap::PaintAutoPilot() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    LineListBatch* lines = nullptr;
    for (QVLinkedList* node = galaxy->shipList; node != nullptr; node = node->GetNext()) {
        const auto* ship = dynamic_cast<const classStarShip*>(node);
        // Only the ship's own sector has to be in view. The destination is not tested, so a line
        // may lead off the canvas.
        if (ship == nullptr || ship->GetOwner() != g_currentPlayer || ship->IsDestroyed() != 0 ||
            ship->bAutoPilot == 0 || ship->IsOnTradeRoute() || !ship->HasOrders() ||
            !IsSectorVisible(ship->GetSectorX(), ship->GetSectorY())) {
            continue;
        }
        const XRObject* cursor = ship->GetDestinationCursor();
        if (cursor == nullptr) {
            continue; // orders through a target only: no cursor to draw to
        }
        m_canvas->AddLine(kMiniMapRouteLayer, static_cast<float>(PositionX(*ship)),
                          static_cast<float>(PositionY(*ship)), 0.0f, static_cast<float>(PositionX(*cursor)),
                          static_cast<float>(PositionY(*cursor)), 0.0f, kMiniMapAutoPilotColor, &lines);
    }
}
