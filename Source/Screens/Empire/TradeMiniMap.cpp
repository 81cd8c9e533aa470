// The trade mini map's layers.
#include "Screens/Empire/TradeMiniMap.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

#include "Window/LayeredCanvas.h"
#include "Window/MWinEditFields.h"
#include "Window/PrimitiveBatch.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Paints a mini map cut down to grid, stars, planets, ships and trade routes. The constructor sets
// the layer switches held by the base map, and the two paint overrides read the game view afresh
// on each call, so no route or ship is remembered between draws. The one state kept here is the
// show-all flag; changing it marks the window dirty and leaves the painting to a later draw.
// Positions go through the base map's conversions, and one batch pointer is carried through all
// the shapes of a pass.
constexpr int32_t kTradeTileSize = 100;
constexpr int32_t kTradeShipLayer = 7;
} // namespace

CTradeMiniMap::CTradeMiniMap(MWin* parent) : CMiniMap(parent) {
    SetName("TradeMiniMap");
    MiniMapSwitches& layers = Switches();
    // Switches() hands out a reference, so these writes change the base map's own settings. The
    // reset comes first so that a switch not named below has its default value and not one left by
    // the base constructor.
    layers = MiniMapSwitches{};
    layers.grid = 1;
    layers.stars = 1;
    layers.planets = 1;
    layers.ships = 1;
    layers.tradeRoutes = 1;
    layers.ownership = 0;
    layers.manufacturing = 0;
    layers.population = 0;
    layers.autoPilot = 0;
    layers.ranges = 0;
    layers.viewFrame = 0;
    layers.resources = 0;
    layers.rallyPoints = 0;
    layers.trackedObject = 0;
    layers.anomalies = 0;
    layers.asteroidFields = 0;
}

// Matches the callback signature that layout registration wants, though only the parent and the id
// are used. A failed allocation gives null, which goes back to the caller as it is.
MWin* CTradeMiniMap::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    auto* map = new (std::nothrow) CTradeMiniMap(parent);
    if (map != nullptr) {
        map->SetId(id);
    }
    return map;
}

int32_t CTradeMiniMap::RegisterLayoutType(MWinEditFields& controls) {
    return controls.RegisterCustomType(kMiniMapControlType, &CTradeMiniMap::CreateFromLayout, nullptr, nullptr,
                                       "MiniMap");
}

void CTradeMiniMap::SetShowAll(bool on) {
    m_showAll = on;
    SetDirty(1, 0);
}

int32_t CTradeMiniMap::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    // Both repaint at the next draw (inside the frame's scene): painting the canvas outside a
    // scene is refused by the device.
    case kTradeMiniMapZoneEvent:
        SetDirty(1, 0);
        return 1;
    case wevent::TimerTick:
        return 1;
    case wevent::MouseEnter:
    case wevent::MouseLeave:
        return 1;
    default:
        return 0;
    }
}

void CTradeMiniMap::PaintRoutesOf(const classCivilization& civ, uint32_t colour, LineListBatch** lines) {
    LayeredCanvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return;
    }
    const auto x = [this](const classPlanet& planet) {
        // Planets are placed by tile while the map converts world units: tile 12 becomes world
        // 1200 before the conversion to canvas.
        return static_cast<float>(WorldToCanvasX(planet.GetTileX() * kTradeTileSize));
    };
    const auto y = [this](const classPlanet& planet) {
        return static_cast<float>(WorldToCanvasY(planet.GetTileY() * kTradeTileSize));
    };
    for (int32_t slot = 0, n = civ.GetMaxTradeRoutes(); slot < n; ++slot) {
        const classTradeRoute* route = civ.GetTradeRoute(slot);
        // The source and destination are dereferenced below without a check of their own, relying
        // on this test.
        if (route == nullptr || !route->IsEstablished()) {
            continue;
        }
        canvas->AddLine(kMiniMapRouteLayer, x(*route->source), y(*route->source), 0.0f, x(*route->destination),
                        y(*route->destination), 0.0f, colour, lines);
    }
}

void CTradeMiniMap::PaintTradeRoutes() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* viewer = GameView::Player();
    if (galaxy == nullptr || viewer == nullptr) {
        return;
    }
    LineListBatch* lines = nullptr;
    // The viewer's routes are drawn with or without show-all, which is why the loop below passes
    // over the viewer's slot.
    PaintRoutesOf(*viewer, GetCivilizationColor(*viewer), &lines);
    if (!m_showAll) {
        return;
    }
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* other = GameView::Civ(slot);
        // IsLiving takes the pointer before anything dereferences it. A relation of 0 means the
        // viewer has not met that civilization.
        if (slot == viewer->slotIndex || !IsLiving(other) || viewer->GetRelation(slot) == 0) {
            continue;
        }
        PaintRoutesOf(*other, GetCivilizationColor(*other), &lines);
    }
}

int32_t CTradeMiniMap::FreighterMarkerSize(int32_t zoom) {
    if (zoom < 5) {
        return 5;
    }
    return zoom <= 8 ? 3 : 1;
}

void CTradeMiniMap::PaintShips() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    const classCivilization* viewer = GameView::Player();
    if (galaxy == nullptr || viewer == nullptr || GetCanvas() == nullptr) {
        return;
    }
    const bool revealed = mapper != nullptr && mapper->GetSensorGrid().GetRevealAll() != 0;
    // Rounding comes before the size bands, so 4.4 visible sectors count as 4 and give size 5,
    // while 4.5 counts as 5 and gives size 3.
    const int32_t size = FreighterMarkerSize(static_cast<int32_t>(std::lround(GetVisibleSectors())));
    // The sizes are odd, so the marker centres on its position: size 5 has half 2 and runs from x
    // - 2 to x + 3.
    const int32_t half = size / 2;
    TriangleStripBatch* rects = nullptr;
    for (const classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        if (!ship->IsActive() || ship->nHitPoints <= 0 || !ship->HasAbility(kShipAbilityTrade) ||
            !IsSectorVisible(ship->GetSectorX(), ship->GetSectorY())) {
            continue;
        }
        const bool own = ship->GetOwner() == viewer->slotIndex;
        // Fog hides only foreign freighters, and not even those once the whole map is revealed.
        if (!own && !revealed && ship->IsHiddenByFog() != 0) {
            continue;
        }
        // A foreign freighter that passes the fog test but lies outside sensor range is still
        // drawn, with colour 0 in place of its owner's. Without a mapper that holds for every
        // foreign freighter.
        const bool seen =
            revealed || own ||
            (mapper != nullptr && mapper->GetSensorGrid().IsInSensorRange(ship->GetTileX(), ship->GetTileY()));
        const classCivilization* owner = GameView::Civ(ship->GetOwner());
        const uint32_t colour = seen && owner != nullptr ? GetCivilizationColor(*owner) : 0u;
        const int32_t x = PositionX(*ship);
        const int32_t y = PositionY(*ship);
        if (ship->IsOnTradeRoute()) {
            // A freighter at work: a solid square.
            FillClippedRect(kTradeShipLayer, x - half, y - half, x + size - half, y + size - half, colour, &rects);
        } else {
            // An idle freighter: a cross of two bars.
            const int32_t bar = std::max(1, size / 3);
            // A bar is a third of the size but at least 1, since size 1 would otherwise give an
            // empty bar. At size 5 it is 1 thick and spans the full 5.
            FillClippedRect(kTradeShipLayer, x - half, y - bar / 2, x + size - half, y + bar - bar / 2, colour, &rects);
            FillClippedRect(kTradeShipLayer, x - bar / 2, y - half, x + bar - bar / 2, y + size - half, colour, &rects);
        }
    }
}
