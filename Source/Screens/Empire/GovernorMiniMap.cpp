// The governors page's mini map layers.
#include "Screens/Empire/GovernorMiniMap.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Planets/Colony.h"
#include "Ships/StarShip.h"

#include "Window/LayeredCanvas.h"
#include "Window/MWinEditFields.h"
#include "Window/PrimitiveBatch.h"
#include "Window/WindowEvents.h"

#include <cmath>
#include <new>

namespace {
// Paints the governor page's reduced minimap and keeps its highlight. The highlight setters store
// an ID with a mode, or a build name, and mark the map dirty; the paint methods turn these back
// into a live rally point through HighlightedObject, so no object pointer is held between paints.
// Planets and rally points share one size rule, half the pixels of a tile, while ships take their
// size from the number of visible sectors. Rings, planets, ships and destination lines go to
// separate canvas layers. Events outside a short list are refused, without passing them to the
// base class.
constexpr int32_t kGovernorTileSize = 100;
constexpr int32_t kGovernorCircleLayer = 4;
constexpr int32_t kGovernorPlanetLayer = 5;
constexpr int32_t kGovernorShipLayer = 7;
constexpr int32_t kGovernorLineLayer = 8;
constexpr uint32_t kGovernorWhite = 0xFFFFFFFFu;
// The map view's notice that the zone-of-control map was rebuilt.
constexpr uint32_t kGovernorZocRebuilt = 1054;

// Half the zoom's pixels per tile, and that rounded half up.
float GovernorHalf(const CMiniMapCore& map) {
    return map.GetPixelsPerTile() * 0.5f;
}
int32_t GovernorRadius(float half) {
    // Rounds to the nearest pixel with halves going up: 2.4 gives 2, 2.5 gives 3, and 0.4 gives 0.
    return static_cast<int32_t>(std::floor(half + 0.5f));
}
} // namespace

CGovernorMiniMap::CGovernorMiniMap(MWin* parent) : CMiniMap(parent) {
    SetName("GovernorMiniMap");
    MiniMapSwitches& layers = Switches();
    // The switches are reset as a whole first, so one that is not listed below holds its default
    // and not what the base constructor left.
    layers = MiniMapSwitches{};
    layers.grid = 1;
    layers.stars = 1;
    layers.planets = 1;
    layers.ships = 1;
    layers.resources = 1;
    layers.trackedObject = 1;
    layers.ownership = 0;
    layers.manufacturing = 0;
    layers.population = 0;
    layers.autoPilot = 0;
    layers.ranges = 0;
    layers.rallyPoints = 0;
    layers.tradeRoutes = 0;
    layers.anomalies = 0;
    layers.asteroidFields = 0;
}

MWin* CGovernorMiniMap::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*,
                                         gfx::Device*) {
    // A failed allocation yields null instead of an exception; the ID is then skipped and the
    // caller receives the null.
    auto* map = new (std::nothrow) CGovernorMiniMap(parent);
    if (map != nullptr) {
        map->SetId(id);
    }
    return map;
}

int32_t CGovernorMiniMap::RegisterLayoutType(MWinEditFields& controls) {
    // Ties the minimap control type to this class's factory in the given control set, so it has to
    // run before a layout with such a control is loaded there.
    return controls.RegisterCustomType(kMiniMapControlType, &CGovernorMiniMap::CreateFromLayout, nullptr, nullptr,
                                       "MiniMap");
}

// Returns 1 for an event dealt with here and 0 for the rest. The base handler is not called, so an
// event added to the base class has no effect here until it gets a case of its own.
int32_t CGovernorMiniMap::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case kGovernorZocRebuilt:
        // A territory change marks the map dirty and repaints at once. The timer case below
        // repaints only if a redraw is already pending.
        SetDirty(1, 0);
        Repaint();
        return 1;
    case wevent::TimerTick:
        if (IsRedrawPending()) {
            Repaint();
        }
        return 1;
    case wevent::MouseEnter:
    case wevent::MouseLeave:
        // The held state is dropped on both crossings, so a press begun on one side of the edge is
        // not carried over to the other.
        m_leftHeld = 0;
        return 1;
    default:
        return 0;
    }
}

void CGovernorMiniMap::HighlightObject(const XRObject* object, int32_t mode) {
    // An ID of -1 stands for no object. The mode is stored even then, but has no effect, because
    // both highlight tests first need a point from HighlightedObject.
    m_highlightId = object != nullptr ? object->GetId() : -1;
    m_highlightMode = mode;
    m_highlightItem.clear();
    SetDirty(1, 0);
}

void CGovernorMiniMap::HighlightBuildItem(const std::string& item) {
    m_highlightItem = item;
    // Dropping the ID makes HighlightedObject return null, which is what lets IsColonyHighlighted
    // reach its comparison by name. The old mode can stay, as it counts only with a point.
    m_highlightId = -1;
    SetDirty(1, 0);
}

const XRObject* CGovernorMiniMap::HighlightedObject() const {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_highlightId < 0) {
        return nullptr;
    }
    // Searching the galaxy's own list by ID means that a rally point removed since the highlight
    // was set is just not found, where a stored pointer would dangle.
    for (QVLinkedList* node = galaxy->rallyPointList; node != nullptr; node = node->GetNext()) {
        const auto* point = dynamic_cast<const XRObject*>(node);
        // A point marked destroyed but still in the list counts as gone.
        if (point != nullptr && point->GetId() == m_highlightId && point->IsDestroyed() == 0) {
            return point;
        }
    }
    return nullptr;
}

bool CGovernorMiniMap::IsColonyHighlighted(const classColony& colony) const {
    const XRObject* point = HighlightedObject();
    // With a live point and a mode other than 0, the colony's rally target decides. With a live
    // point in mode 0 the final test fails on the point, so no colony is picked out.
    if (point != nullptr && m_highlightMode != 0) {
        return colony.rallyTarget == point;
    }
    // The check for an empty item keeps colonies with an empty design name from matching when
    // nothing is highlighted.
    return point == nullptr && !m_highlightItem.empty() && m_highlightItem == colony.shipDesignName;
}

bool CGovernorMiniMap::IsShipHighlighted(const classStarShip& ship) const {
    const XRObject* point = HighlightedObject();
    return point != nullptr && m_highlightMode == 0 && ship.pTargetRallyPoint == point;
}

void CGovernorMiniMap::PaintPlanets() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    LayeredCanvas* canvas = GetCanvas();
    const classCivilization* viewer = GameView::Player();
    if (galaxy == nullptr || mapper == nullptr || canvas == nullptr || viewer == nullptr) {
        return;
    }
    const CSensorGrid& sensors = mapper->GetSensorGrid();
    // Either the reveal-all setting or the technology shows planets on unexplored tiles too.
    const bool allSeen = sensors.GetRevealAll() != 0 || GameActions::Player()->HasTechNamed("StellarCartography");
    const float half = GovernorHalf(*this);
    const int32_t r = GovernorRadius(half);
    // The batch pointers start null for this paint and live outside the loop, so the add calls can
    // carry a batch on from one planet to the next.
    TriangleStripBatch* squares = nullptr;
    TriangleFanBatch* discs = nullptr;
    LineStripBatch* rings = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        if (planet == nullptr || !planet->IsActive() || planet->IsDestroyed() != 0) {
            continue;
        }
        const bool explored = sensors.IsExplored(planet->GetTileX(), planet->GetTileY());
        if (!explored && !allSeen) {
            continue;
        }
        uint32_t colour = kGovernorWhite;
        const classColony* colony = planet->GetColony();
        const bool highlighted = colony != nullptr && IsColonyHighlighted(*colony);
        const classCivilization* owner = planet->IsColonised() != 0 ? GameView::Civ(planet->GetOwner()) : nullptr;
        // The owner's colour needs an explored tile and a living owner. A planet shown only
        // through allSeen therefore stays white, which does not give away who holds it.
        if (explored && IsLiving(owner)) {
            colour = GetCivilizationColor(*owner);
        }
        // Planets are placed by tile, and the canvas conversion takes world units: tile 12 lies at
        // 1200.
        const int32_t x = WorldToCanvasX(planet->GetTileX() * kGovernorTileSize);
        const int32_t y = WorldToCanvasY(planet->GetTileY() * kGovernorTileSize);
        if (highlighted) {
            canvas->AddCircle(kGovernorCircleLayer, static_cast<float>(x), static_cast<float>(y), 0.0f,
                              static_cast<float>(r), kGovernorWhite, kMiniMapCircleSegments, &rings);
        }
        // At two pixels per tile or fewer a planet becomes a two by two square. At three, half is
        // 1.5, the radius rounds to 2 and DrawDot takes over.
        if (half <= 1.0f) {
            canvas->AddStripQuad(kGovernorPlanetLayer, static_cast<float>(x), static_cast<float>(y), 0.0f,
                                 static_cast<float>(x + 2), static_cast<float>(y + 2), 0.0f, colour, &squares);
        } else {
            DrawDot(x, y, static_cast<float>(r), colour, &squares, &discs);
        }
    }
}

void CGovernorMiniMap::PaintShips() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* viewer = GameView::Player();
    if (galaxy == nullptr || viewer == nullptr || GetCanvas() == nullptr) {
        return;
    }
    const int32_t zoom = static_cast<int32_t>(std::lround(GetVisibleSectors()));
    // Ship marks shrink as more sectors come into view: 5 up to four sectors, 3 up to eight, 1
    // beyond. The integer half gives offsets of 2, 1 and 0.
    const int32_t c = zoom <= 4 ? 5 : zoom <= 8 ? 3 : 1;
    const int32_t m = c / 2;
    const uint32_t colour = GetCivilizationColor(*viewer);
    TriangleStripBatch* rects = nullptr;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        // Left out are inactive or dead ships, those of other owners, ships on trade routes or in
        // a starbase, and ships in sectors that cannot be seen.
        if (!ship->IsActive() || ship->nHitPoints <= 0 || ship->GetOwner() != viewer->slotIndex ||
            ship->IsOnTradeRoute() || ship->GetStarbase() != nullptr ||
            !IsSectorVisible(ship->GetSectorX(), ship->GetSectorY())) {
            continue;
        }
        const int32_t x = PositionX(*ship);
        const int32_t y = PositionY(*ship);
        const int32_t grow = IsShipHighlighted(*ship) ? 1 : 0;
        // Highlighting enlarges the mark and keeps its colour. With c at 5 and m at 2, the first
        // corner moves from x - 2 to x - 4 and the second from x + 5 to x + 8.
        FillClippedRect(kGovernorShipLayer, x - m - 2 * grow, y - m - 2 * grow, x + c + 3 * grow, y + c + 3 * grow,
                        colour, &rects);
    }
}

void CGovernorMiniMap::PaintRallyPoints() {
    const classGalaxy* galaxy = GameView::Galaxy();
    LayeredCanvas* canvas = GetCanvas();
    if (galaxy == nullptr || canvas == nullptr) {
        return;
    }
    const float half = GovernorHalf(*this);
    const auto r = static_cast<float>(GovernorRadius(half));
    const XRObject* highlighted = HighlightedObject();
    TriangleStripBatch* squares = nullptr;
    LineStripBatch* rings = nullptr;
    LineListBatch* lines = nullptr;
    for (QVLinkedList* node = galaxy->rallyPointList; node != nullptr; node = node->GetNext()) {
        const auto* point = dynamic_cast<const XRObject*>(node);
        if (point == nullptr || point->GetOwner() != g_currentPlayer) {
            continue;
        }
        const int32_t ix = PositionX(*point);
        const int32_t iy = PositionY(*point);
        // The ring is added before the size test below, so a highlighted point keeps it even when
        // its mark shrinks to a single pixel. It uses the unrounded half, while the cross arms use
        // the rounded r.
        if (point == highlighted) {
            canvas->AddCircle(kGovernorCircleLayer, static_cast<float>(ix), static_cast<float>(iy), 0.0f, half,
                              kGovernorWhite, kMiniMapCircleSegments, &rings);
        }
        const auto x = static_cast<float>(ix);
        const auto y = static_cast<float>(iy);
        if (half <= 1.0f) {
            canvas->AddStripQuad(kMiniMapMarkLayer, x, y, 0.0f, x + 1.0f, y + 1.0f, 0.0f, kGovernorWhite, &squares);
            continue;
        }
        // Two diagonals form a cross centred on the point, reaching r pixels each way.
        canvas->AddLine(kMiniMapMarkLayer, x - r, y - r, 0.0f, x + r, y + r, 0.0f, kGovernorWhite, &lines);
        canvas->AddLine(kMiniMapMarkLayer, x + r, y - r, 0.0f, x - r, y + r, 0.0f, kGovernorWhite, &lines);
    }
}

void CGovernorMiniMap::PaintAutoPilot() {
    const classGalaxy* galaxy = GameView::Galaxy();
    LayeredCanvas* canvas = GetCanvas();
    // The highlight mode is not looked at, so the lines appear whether the ships or the colonies
    // of the point are picked out.
    const XRObject* highlighted = HighlightedObject();
    if (galaxy == nullptr || canvas == nullptr || highlighted == nullptr) {
        return;
    }
    LineListBatch* lines = nullptr;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        // Unlike PaintShips, this filter does not test for a starbase or for sector visibility, so
        // a ship can have a line here without a mark there.
        if (ship->IsDestroyed() != 0 || ship->nHitPoints <= 0 || ship->GetOwner() != g_currentPlayer ||
            ship->IsOnTradeRoute() || ship->pTargetRallyPoint != highlighted) {
            continue;
        }
        const XRObject* destination = ship->GetDestinationCursor();
        if (destination == nullptr) {
            continue;
        }
        canvas->AddLine(kGovernorLineLayer, static_cast<float>(PositionX(*ship)), static_cast<float>(PositionY(*ship)),
                        0.0f, static_cast<float>(PositionX(*destination)), static_cast<float>(PositionY(*destination)),
                        0.0f, kGovernorWhite, &lines);
    }
}
