// The minimap's layers drawn in the civilizations' colours: territory, planets, ships and
// population.
#include "Civs/GameView.h"
#include "MapView/MiniMap.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/DistanceGrid.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Galaxy/SectorMapper.h"
#include "Ships/ShipWorld.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"
#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Tile coordinates are multiplied by this before they go to WorldToCanvasX and WorldToCanvasY, so
// tile 12 is handed over as 1200.
constexpr int32_t kOwnerLayerTileSize = 100;
constexpr int32_t kShipLayer = 7;
constexpr int32_t kPlanetLayerCategoryTwo = 2;
// The game option that keeps unexplored territory dark.
constexpr int32_t kDisableBlindExploration = 1;

// Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3; a plain cast would cut toward
// zero instead.
int32_t OwnerLayerRound(float v) {
    return static_cast<int32_t>(std::lround(v));
}

// The current player's slot counts when it lies in 0 to kMaxCivs - 1; otherwise the observed
// player's slot is used. That second slot is returned without a range test, so callers check the
// civilization pointer they look up with it.
int32_t CurrentMiniMapPlayer() {
    return g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs ? g_currentPlayer : g_observedPlayer;
}

bool IsLivingCivilization(const classCivilization* civ) {
    return civ != nullptr && !civ->IsDead();
}

} // namespace

// Category two has one fixed colour whatever the civilization's own colour is. For the others each
// byte is taken to 70 percent by itself, so a channel of 200 becomes 140 and one of 100 becomes
// 70. The loop runs over all four bytes, so the top byte is lowered together with the three below
// it.
uint32_t CMiniMap::TerritoryColor(int32_t category, uint32_t color) {
    if (category == kPlanetLayerCategoryTwo) {
        return 0xFFBD6B00u;
    }
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const auto channel = static_cast<float>((color >> shift) & 0xFFu);
        const int32_t scaled = std::clamp(OwnerLayerRound(channel / 255.0f * 0.7f * 255.0f), 0, 255);
        out |= static_cast<uint32_t>(scaled) << shift;
    }
    return out;
}

// Each major civilization's tiles are gathered, filtered and filled in turn, so the one tile
// vector is emptied and reused for every slot. All of it lands on the background layer, limited to
// the sectors between the first and last column and row.
void CMiniMap::PaintOwnership() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr || !m_canvas) {
        return;
    }
    const CZocMap& zones = mapper->GetZocMap();
    const CSensorGrid& sensors = mapper->GetSensorGrid();
    const bool hideBlind = galaxy->GetGameOption(kDisableBlindExploration) != 0;
    std::vector<uint32_t> tiles;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        if (civ == nullptr) {
            continue;
        }
        const uint32_t color = TerritoryColor(civ->civType, GetCivilizationColor(*civ));
        tiles.clear();
        // The bounds are tile numbers and include both ends. With T tiles per sector, sectors 2 to
        // 3 give tiles 2T to 4T - 1; the added T - 1 brings in the last sector's remaining tiles.
        zones.CollectOwnedTiles(tiles, slot, m_firstColumn * kMiniMapTilesPerSector,
                                m_firstRow * kMiniMapTilesPerSector,
                                m_lastColumn * kMiniMapTilesPerSector + kMiniMapTilesPerSector - 1,
                                m_lastRow * kMiniMapTilesPerSector + kMiniMapTilesPerSector - 1);
        if (hideBlind) {
            // A packed tile holds its column in the low 16 bits and its row in the high 16 bits,
            // so 0x00050003 is column 3, row 5. PaintRanges packs its tiles the same way for
            // FillTileRuns.
            std::erase_if(tiles, [&sensors](uint32_t packed) {
                return !sensors.IsExplored(static_cast<int32_t>(packed & 0xFFFFu), static_cast<int32_t>(packed >> 16));
            });
        }
        TriangleStripBatch* batch = nullptr;
        FillTileRuns(kMiniMapBackgroundLayer, tiles, color, &batch);
    }
}

// What the viewer knows of a planet decides its dot. An explored planet can show its owner's
// colour, while one known through the technology alone stays white, so the dot does not give away
// who lives there.
void CMiniMap::PaintPlanets() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr || !m_canvas) {
        return;
    }
    const int32_t player = CurrentMiniMapPlayer();
    const classCivilization* viewer = GameView::Civ(player);
    if (viewer == nullptr) {
        return;
    }
    const CSensorGrid& sensors = mapper->GetSensorGrid();
    // The technology check marks a technology found paid for as known: it takes the changeable
    // civilization.
    const bool charted = GameActions::Civ(player)->HasTechNamed("StellarCartography");
    // The dot's size is half a tile in canvas pixels and so follows the zoom.
    const float size = GetPixelsPerTile() / 2.0f;
    // Both batch pointers live across the whole loop, so every DrawDot call is given the same
    // pair.
    TriangleStripBatch* squares = nullptr;
    TriangleFanBatch* discs = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        // The cheap tests come first, and the null test must lead because the others read the
        // planet. Planets outside the visible sectors are dropped before the sensors are asked.
        if (planet == nullptr || !planet->IsActive() || planet->IsDestroyed() != 0 ||
            !IsSectorVisible(planet->GetSectorX(), planet->GetSectorY())) {
            continue;
        }
        const bool explored = sensors.IsExplored(planet->GetTileX(), planet->GetTileY());
        if (!explored && !charted) {
            continue;
        }
        // White stays for a planet that is uncolonised, whose owner is dead or absent, or that is
        // charted but not explored.
        uint32_t color = 0xFFFFFFFFu;
        // The owner is looked up for colonised planets alone, so whatever owner value an empty
        // planet holds has no effect.
        const classCivilization* owner = planet->IsColonised() != 0 ? GameView::Civ(planet->GetOwner()) : nullptr;
        if (explored && IsLivingCivilization(owner)) {
            color = GetCivilizationColor(*owner);
        }
        DrawDot(WorldToCanvasX(planet->GetTileX() * kOwnerLayerTileSize),
                WorldToCanvasY(planet->GetTileY() * kOwnerLayerTileSize), size, color, &squares, &discs);
    }
}

// The mark's shape tells the kind of ship: a 2 by 2 square for one on a trade route, a triangle
// for an ordinary ship and a cross for a starbase. The viewer may be null here; then the
// all-seeing improvement is not looked up and hiding is decided by IsHidden.
void CMiniMap::PaintShips() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    // The lower limit of 1 keeps the marks from vanishing when a tile is smaller than a pixel. At
    // 6.4 pixels per tile the size is 6, the half 3 and the quarter 1, as both divisions drop the
    // remainder.
    const float s = std::max(GetPixelsPerTile(), 1.0f);
    const int32_t size = OwnerLayerRound(s);
    const int32_t half = size / 2;
    const int32_t quarter = half / 2;
    // The cast drops the fraction, so 8.9 visible sectors count as 8 and starbases still get their
    // cross.
    const auto visible = static_cast<int32_t>(GetVisibleSectors());
    const int32_t player = CurrentMiniMapPlayer();
    // The player's "EyesOfTheUniverse", while no agent stands on its tile, shows the ships their
    // sensors do not reach.
    const classCivilization* viewer = GameView::Civ(player);
    // The lookup needs somewhere to put its factor; here just its yes or no matters.
    float factor = 0.0f;
    const bool allSeeing = viewer != nullptr && FindUndisturbedOwnedImprovement(*viewer, "EyesOfTheUniverse", factor);
    TriangleStripBatch* rects = nullptr;
    TriangleListBatch* triangles = nullptr;
    const auto rect = [&](int32_t l, int32_t t, int32_t r, int32_t b, uint32_t color) {
        FillClippedRect(kShipLayer, l, t, r, b, color, &rects);
    };
    for (classStarShip* ship = galaxy->GetFirstShip(); ship != nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (!ship->IsActive() || ship->UpdateHitPoints() <= 0) {
            continue;
        }
        // The player's own ships pass without a sensor test, and so do all ships for an all-seeing
        // player. IsHidden is asked in the remaining cases.
        if (ship->GetOwner() != player && !allSeeing && ship->IsHidden(player) != 0) {
            continue;
        }
        const classCivilization* owner = GameView::Civ(ship->GetOwner());
        if (owner == nullptr) {
            continue;
        }
        const uint32_t color = GetCivilizationColor(*owner);
        const int32_t x = PositionX(*ship), y = PositionY(*ship);
        // The trade route test comes first, so a ship on a route gets the small square whatever
        // else it is.
        if (ship->IsOnTradeRoute()) {
            rect(x, y, x + 2, y + 2, color);
        } else if (ship->GetStarbase() == nullptr) {
            // With a size of 6 the tip is at (x, y - 3) and the base runs from (x - 3, y + 6) to
            // (x + 6, y + 6).
            m_canvas->AddTriangle(kShipLayer, static_cast<float>(x), static_cast<float>(y - half), 0.0f,
                                  static_cast<float>(x - half), static_cast<float>(y + size), 0.0f,
                                  static_cast<float>(x + size), static_cast<float>(y + size), 0.0f, color, &triangles);
        } else if (visible > 8) {
            // Zoomed out past 8 sectors, a starbase shrinks to the same small square that a ship
            // on a trade route has.
            rect(x, y, x + 2, y + 2, color);
        } else {
            // Two overlapping bars make the cross. With a half of 6 and a quarter of 3, one is 12
            // wide and 6 high and the other 6 wide and 12 high.
            rect(x - half, y - quarter, x + half, y + quarter, color);
            rect(x - quarter, y - half, x + quarter, y + half, color);
        }
    }
}

// The callback supplies the quantity to show and returns 0 for a planet that should have no disc.
// The shared part here decides whether the viewer may see it: the planet must be explored and
// belong to the viewer or to a civilization with which the viewer's relation is not 0.
void CMiniMap::PaintPlanetDiscs(uint16_t (*amount)(const classPlanet& planet)) {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || mapper == nullptr || !m_canvas) {
        return;
    }
    const int32_t player = CurrentMiniMapPlayer();
    const classCivilization* viewer = GameView::Civ(player);
    const CSensorGrid& sensors = mapper->GetSensorGrid();
    const float ppt = GetPixelsPerTile();
    TriangleFanBatch* discs = nullptr;
    for (int32_t id = 0; id < galaxy->planetCount; ++id) {
        const classPlanet* planet = GameView::Planet(id);
        if (planet == nullptr || !planet->IsActive()) {
            continue;
        }
        const uint16_t size = amount(*planet);
        if (size == 0) {
            continue;
        }
        const int32_t ownerSlot = planet->GetOwner();
        const classCivilization* owner = GameView::Civ(ownerSlot);
        // Without a viewer civilization the relation cannot be read, and then a matching owner
        // slot is the one way to be known.
        const bool known = ownerSlot == player || (viewer != nullptr && viewer->GetRelation(ownerSlot) != 0);
        if (owner == nullptr || !known || !sensors.IsExplored(planet->GetTileX(), planet->GetTileY())) {
            continue;
        }
        // The square root makes a disc's area, rather than its radius, grow roughly with the
        // amount. An amount of 50 at 6 pixels per tile gives 7.07 + 3, cut to a radius of 10; the
        // lower limit of 1 keeps tiny discs visible.
        const float radius =
            static_cast<float>(std::max(1, static_cast<int32_t>(std::sqrt(static_cast<float>(size)) + ppt / 2.0f)));
        m_canvas->AddFilledCircle(kMiniMapBackgroundLayer,
                                  static_cast<float>(WorldToCanvasX(planet->GetTileX() * kOwnerLayerTileSize)),
                                  static_cast<float>(WorldToCanvasY(planet->GetTileY() * kOwnerLayerTileSize)), 0.0f,
                                  radius, GetCivilizationColor(*owner), kMiniMapCircleSegments, &discs);
    }
}

void CMiniMap::PaintPopulation() {
    // A disc by the hundreds of people on each colonised planet.
    PaintPlanetDiscs([](const classPlanet& planet) {
        // The fraction is dropped, so a population of 99 gives 0 and no disc, while 5000 gives 50.
        return planet.IsColonised() == 0 ? uint16_t{0} : static_cast<uint16_t>(planet.GetPopulation() / 100);
    });
}

void CMiniMap::PaintManufacturing() {
    // A disc by each colony's industry.
    PaintPlanetDiscs([](const classPlanet& planet) {
        const classColony* colony = planet.GetColony();
        // Negative industry is raised to 0 before the cast; as an unsigned 16-bit number -1 would
        // turn into 65535 and draw a huge disc.
        return colony == nullptr ? uint16_t{0} : static_cast<uint16_t>(std::max(colony->industry, 0));
    });
}

// The selected ship must be active and belong to g_currentPlayer. The observed player is not used
// as a substitute here, unlike in the other layers, so an observer sees no range.
void CMiniMap::PaintRanges() {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    classStarShip* ship = galaxy != nullptr ? galaxy->selectedShip : nullptr;
    if (ship == nullptr || mapper == nullptr || !m_canvas || !ship->IsActive() || ship->GetOwner() != g_currentPlayer ||
        GameView::Civ(g_currentPlayer) == nullptr) {
        return;
    }
    // The top byte is 0x33, a fifth of 0xFF, which keeps the tint faint over what lies beneath.
    constexpr uint32_t kRangeColor = 0x33CCCCCCu;
    const CDistanceGrid& distances = mapper->GetDistanceGrid();
    std::vector<uint32_t> tiles;
    // With ranges switched off for the game the ship may go anywhere, so every tile of the
    // distance grid is listed.
    if (galaxy->IsRangeDisabled() != 0) {
        for (int32_t row = 0; row < distances.GetTilesDown(); ++row) {
            for (int32_t column = 0; column < distances.GetTilesAcross(); ++column) {
                tiles.push_back(static_cast<uint32_t>(column) | (static_cast<uint32_t>(row) << 16));
            }
        }
    } else {
        // How far from its owner's territory the ship may go: its range and the allowance.
        distances.CollectTilesWithin(ship->GetOwner(), static_cast<float>(ship->GetRange()) + kRangeAllowance, tiles,
                                     false);
    }
    TriangleStripBatch* batch = nullptr;
    FillTileRuns(kMiniMapRangeLayer, tiles, kRangeColor, &batch);
}

// Only the viewing civilization's own routes are drawn, as straight lines in its colour between
// the tiles of the two planets.
void CMiniMap::PaintTradeRoutes() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || !m_canvas) {
        return;
    }
    const classCivilization* civ = GameView::Civ(CurrentMiniMapPlayer());
    if (civ == nullptr) {
        return;
    }
    const uint32_t color = GetCivilizationColor(*civ);
    LineListBatch* lines = nullptr;
    for (int32_t slot = 0; slot < civ->GetMaxTradeRoutes(); ++slot) {
        const classTradeRoute* route = civ->GetTradeRoute(slot);
        // Route slots can be empty, and both end planets are dereferenced below, so a route
        // lacking either one is passed over.
        if (route == nullptr || !route->IsEstablished() || route->source == nullptr || route->destination == nullptr) {
            continue;
        }
        // One helper serves both axes: true gives the canvas x of the planet's tile and false its
        // canvas y.
        const auto corner = [this](const classPlanet& planet, bool column) {
            return static_cast<float>(column ? WorldToCanvasX(planet.GetTileX() * kOwnerLayerTileSize)
                                             : WorldToCanvasY(planet.GetTileY() * kOwnerLayerTileSize));
        };
        m_canvas->AddLine(kMiniMapRouteLayer, corner(*route->source, true), corner(*route->source, false), 0.0f,
                          corner(*route->destination, true), corner(*route->destination, false), 0.0f, color, &lines);
    }
}
