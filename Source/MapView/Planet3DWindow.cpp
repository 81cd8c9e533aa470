/*
 * Shows a planet's surface as a grid of 3D tiles seen from above, and adds a variant window that
 * draws the same scene tilted into a texture and lays that texture on a quad in the world.
 * SetSurface builds or reuses the grid, places the overlays and then zooms the camera until the
 * map fills the window's width. That fit also records the map's screen rectangle, which turns
 * clicks into tiles and tiles into screen points, so both need a surface to have been set first.
 * Callers name tiles by the surface's own columns and rows; flips and the column offset come in
 * only when something is placed or hit.
 */
#include "MapView/Planet3DWindow.h"

#include "Graphics/OverlayGraphic.h"
#include "Graphics/PlanetTerrainGraphic.h"

#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"

#include "MapView/SceneWindowDrawing.h"

#include "Rendra/Camera.h"
#include "Rendra/RenderStateManager.h"
#include "Rendra/Scene.h"

#include "Window/AppHooks.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <cmath>
#include <cstdlib>

namespace {

// 0.4 pi, which is 72 degrees in radians.
constexpr float kPlanetWindowFov = 1.2566371f;
constexpr float kPlanetWindowNear = 100.0f, kPlanetWindowFar = 50000.0f;
constexpr float kPlanetWindowLeastDistance = 1000.0f;
// Heights on the y axis above the ground plane at 0. The cursor lies above the overlays, so from
// straight above it is the nearer of the two.
constexpr float kOverlayHeight = 6.0f, kCursorHeight = 8.0f;
// World units along one sample of a tile: a tile of 4 samples is 4 * 32 = 128 units wide.
constexpr int32_t kTexelWorldUnits = 32;
// Bounds the search in FitCameraToSurface, which would otherwise have no end if no zoom met its
// tolerance.
constexpr int32_t kFitRounds = 101;
constexpr float kFitFirstStep = 5000.0f;

// Takes the pointer by reference and clears it, so a second call does nothing. The node is
// detached first and gives up its device objects next; the window's own reference, taken in
// SetSurface, keeps it alive until the Release at the end.
template <typename T> void ReleasePlanetWindowNode(IScene* scene, T*& node) {
    if (node == nullptr) {
        return;
    }
    if (ISceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->InvalidateDeviceObjects(scene);
    node->Release();
    node = nullptr;
}

// The overlay takes pictures by their place in the game folder: a leading "." folder is dropped.
std::string OverlayPictureName(const std::string& path) {
    size_t start = 0;
    // Repeated prefixes go too: "././gfx/a.png" becomes "gfx/a.png". A path starting with "../" is
    // kept, because its second character is not a slash.
    while (path.size() >= start + 2 && path[start] == '.' && (path[start + 1] == '/' || path[start + 1] == '\\')) {
        start += 2;
    }
    return path.substr(start);
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue: 0x80FF4000 at shift 16 answers 255.
uint8_t HighlightColourByte(uint32_t argb, int shift) {
    return static_cast<uint8_t>((argb >> shift) & 0xFFu);
}

// The C++ remainder keeps the sign of the dividend, so a negative one is moved up by the count: -2
// over 10 columns gives -2, then 8. A count of 0 or less answers 0 instead of dividing by it.
int32_t WrapPlanetColumn(int32_t value, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    int32_t r = value % count;
    return r < 0 ? r + count : r;
}

} // namespace

// Without a device from the caller or the application hooks there is no scene and no camera; the
// other methods test for both instead of relying on them.
CPlanet3DWindow::CPlanet3DWindow(MWin* parent, gfx::Device* device) : classEditFieldWin(parent) {
    SetName("Planet3DWindow");
    m_device = device != nullptr ? device : (GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr);
    if (m_device != nullptr) {
        m_scene = CreateScene(m_device);
    }
    m_camera = m_scene != nullptr ? m_scene->GetCamera() : nullptr;
    if (m_camera != nullptr) {
        // Seen from straight above, the map's x to the right.
        m_camera->SetYUp(true);
        m_camera->SetTopView();
        m_camera->SetFieldOfView(kPlanetWindowFov);
        m_camera->SetSmoothing(false, 0.09f);
        m_camera->SetTarget({0, 0});
        m_camera->SetDirectPicking(true);
        // Near enough for a small surface to fill a wide window (the fit below zooms within these).
        m_camera->SetDistanceLimits(kPlanetWindowLeastDistance, kPlanetWindowFar);
        // Only a starting distance: FitCameraToSurface searches from here once there is a grid.
        m_camera->AddZoom(30000, true);
    }
    EnableTickEvents();
    if (m_device != nullptr) {
        m_device->SetRenderState(gfx::RenderState::Ambient, 0xFFFFFFFFu);
        m_device->SetRenderState(gfx::RenderState::Lighting, 1);
    }
}

// Ticks stop first, because OnEvent moves the scene on with them. The nodes go before the scene,
// since releasing them hands it to each node.
CPlanet3DWindow::~CPlanet3DWindow() {
    DisableTickEvents();
    ClearTiles();
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
        m_scene->ReleaseDeviceObjects();
        m_scene->Destroy();
        m_scene = nullptr;
    }
}

// The cursor goes with the tiles because its size depends on the tile size; SetSurface makes a new
// one when it finds none. Highlights and visibility flags are stored in the cells and are lost
// with them.
void CPlanet3DWindow::ClearTiles() {
    for (auto& column : m_grid) {
        for (Cell& cell : column) {
            ReleasePlanetWindowNode(m_scene, cell.tile);
            ReleasePlanetWindowNode(m_scene, cell.overlay);
        }
    }
    m_grid.clear();
    ReleasePlanetWindowNode(m_scene, m_cursor);
}

// The viewport is kept in screen coordinates, so moving the window changes it just as resizing
// does.
void CPlanet3DWindow::SetPosition(int16_t x, int16_t y) {
    classEditFieldWin::SetPosition(x, y);
    SetupViewport();
}

void CPlanet3DWindow::SetSize(int16_t width, int16_t height) {
    classEditFieldWin::SetSize(width, height);
    SetupViewport();
}

void CPlanet3DWindow::SetupViewport() {
    int16_t x = 0, y = 0;
    ClientToScreen(0, 0, &x, &y);
    // The viewport's fields are unsigned. Without the clamp a value of -20 would turn into
    // 4294967276.
    const auto width = static_cast<uint32_t>(std::max<int16_t>(GetWidth(), 0));
    const auto height = static_cast<uint32_t>(std::max<int16_t>(GetHeight(), 0));
    m_viewport = {static_cast<uint32_t>(std::max<int16_t>(x, 0)),
                  static_cast<uint32_t>(std::max<int16_t>(y, 0)),
                  width,
                  height,
                  0.0f,
                  1.0f};
    // A window without area leaves the camera's last viewport in place.
    if (m_camera != nullptr && width > 0 && height > 0) {
        // Two viewports with different meanings of depth: the window's keeps the device range 0 to
        // 1, while the camera's copy carries the near and far distances in the same two fields.
        gfx::Viewport cameraViewport = m_viewport;
        cameraViewport.minZ = kPlanetWindowNear;
        cameraViewport.maxZ = kPlanetWindowFar;
        m_camera->SetViewport(cameraViewport);
        m_camera->Update(0);
    }
}

// Answers null outside the grid, and so for any tile while the grid is empty. The column is tested
// before the row because the row test reads that column's vector. The tile is in the surface's
// coordinates, not its displayed place.
CPlanet3DWindow::Cell* CPlanet3DWindow::CellAt(PlanetTileRef tile) {
    if (tile.column < 0 || tile.row < 0 || static_cast<size_t>(tile.column) >= m_grid.size() ||
        static_cast<size_t>(tile.row) >= m_grid[static_cast<size_t>(tile.column)].size()) {
        return nullptr;
    }
    return &m_grid[static_cast<size_t>(tile.column)][static_cast<size_t>(tile.row)];
}

const CPlanet3DWindow::Cell* CPlanet3DWindow::CellAt(PlanetTileRef tile) const {
    // The cast only shares the bounds test; the other overload changes nothing.
    return const_cast<CPlanet3DWindow*>(this)->CellAt(tile);
}

COverlayGraphic* CPlanet3DWindow::GetOverlay(PlanetTileRef tile) const {
    const Cell* cell = CellAt(tile);
    return cell != nullptr ? cell->overlay : nullptr;
}

CPlanetTerrainGraphic* CPlanet3DWindow::GetTileGraphic(PlanetTileRef tile) const {
    const Cell* cell = CellAt(tile);
    return cell != nullptr ? cell->tile : nullptr;
}

// Turns a surface tile into its place on the drawn map. Columns are shifted by the offset and wrap
// around; rows are only mirrored. With 10 columns and offset 3, column 8 is shown at (3 + 8) % 10
// = 1, or flipped at 3 + 10 - 8 - 1 = 4. With 6 rows flipped, row 1 is shown at 4. TileAtPoint
// holds the inverse, so the two must change together.
PlanetTileRef CPlanet3DWindow::DisplayedPosition(PlanetTileRef tile) const {
    if (m_surface == nullptr) {
        return tile;
    }
    int32_t columns = 0, rows = 0;
    m_surface->GetSize(columns, rows);
    const int32_t offset = m_surface->GetTerrainTileOffset();
    PlanetTileRef shown;
    shown.column = m_surface->GetFlipHorizontal() ? WrapPlanetColumn(offset + columns - tile.column - 1, columns)
                                                  : WrapPlanetColumn(offset + tile.column, columns);
    shown.row = m_surface->GetFlipVertical() ? rows - tile.row - 1 : tile.row;
    return shown;
}

void CPlanet3DWindow::PlaceOverlay(COverlayGraphic* overlay, PlanetTileRef tile) {
    const PlanetTileRef shown = DisplayedPosition(tile);
    // The edge of a tile in world units. With 4 samples per tile, displayed place (2, 1) puts the
    // overlay at x 256, z 128.
    const auto unit = static_cast<float>(m_tileSize * kTexelWorldUnits);
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, static_cast<float>(shown.column) * unit, kOverlayHeight,
                           static_cast<float>(shown.row) * unit);
    overlay->SetLocalTransform(&at);
}

// Works in three ways: the surface already shown only has its overlay pictures read again, another
// one of the same dimensions reuses the nodes, and one of other dimensions gets a new grid. Null
// is ignored and leaves the current surface in place.
void CPlanet3DWindow::SetSurface(IPlanetSurface* surface) {
    if (surface == nullptr || m_scene == nullptr) {
        return;
    }
    int32_t columns = 0, rows = 0;
    surface->GetSize(columns, rows);
    const int32_t tileSize = surface->GetSamplesPerTile();
    // This path neither places the overlays again nor fits the camera. OnResetDevice comes through
    // here.
    if (surface == m_surface && !m_grid.empty()) {
        UpdateAllTileOverlays();
        return;
    }
    // Refused before anything is changed, so the former surface and its grid stay usable.
    if (columns < 1 || rows < 1 || tileSize < 1) {
        return;
    }
    // A surface of another size or tile size gets a grid of its own: walking it over the old grid would
    // run past its cells.
    if (!m_grid.empty() && (static_cast<int32_t>(m_grid.size()) != columns ||
                            static_cast<int32_t>(m_grid[0].size()) != rows || tileSize != m_tileSize)) {
        ClearTiles();
    }
    // Both fields must be set before the loop, because PlaceOverlay and UpdateTileOverlay read
    // them rather than taking the surface as a parameter.
    m_surface = surface;
    m_tileSize = tileSize;
    // The map's size in world units: 10 columns of 4 samples give 10 * 4 * 32 = 1280, so the
    // camera aims at x 640.
    const auto width = static_cast<float>(columns * tileSize * kTexelWorldUnits);
    const auto height = static_cast<float>(rows * tileSize * kTexelWorldUnits);
    const std::string scheme = surface->GetColorSchemeName();
    if (m_camera != nullptr) {
        m_camera->SetTarget({width / 2, height / 2});
    }
    const bool newGrid = m_grid.empty();
    if (newGrid) {
        m_grid.assign(static_cast<size_t>(columns), std::vector<Cell>(static_cast<size_t>(rows)));
    }
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            Cell& cell = m_grid[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (newGrid) {
                auto* tile = new CPlanetTerrainGraphic();
                // The window's own reference, given back in ReleasePlanetWindowNode or right below
                // when Init fails. A failed node leaves a null pointer in its cell, which the
                // methods reading the cell test for.
                tile->AddRef();
                tile->SetLayout(tileSize, tileSize, kTexelWorldUnits);
                // Both ends of the rectangle are inclusive: with 4 samples per tile, column 2
                // covers 8 to 11.
                tile->SetTexelRect(c * tileSize, r * tileSize, c * tileSize + tileSize - 1,
                                   r * tileSize + tileSize - 1);
                tile->SetBorderWidth(m_borderWidth);
                if (gfx::Failed(tile->Init(m_device, surface, columns, rows, c, r, scheme))) {
                    tile->Release();
                } else {
                    cell.tile = tile;
                    m_scene->GetRoot()->AddChild(tile);
                    tile->SetBorderShown(m_gridBordersShown);
                }
                auto* overlay = new COverlayGraphic();
                overlay->AddRef();
                overlay->SetSize(kTexelWorldUnits * tileSize, kTexelWorldUnits * tileSize);
                if (gfx::Failed(overlay->Init(m_scene, 110, 0, 100, 0))) {
                    overlay->Release();
                } else {
                    cell.overlay = overlay;
                    m_scene->GetRoot()->AddChild(overlay);
                    // A new overlay stays out of sight until ShowTileOverlays or
                    // SetTileOverlayVisible shows it, even though its pictures are already filled
                    // in below.
                    overlay->SetHidden(true);
                    PlaceOverlay(overlay, {c, r});
                }
            } else {
                // Same dimensions, so the nodes stay in the scene. The tile is set up again from
                // the new surface, and the overlay only moves, as the new surface may have another
                // offset or flip.
                if (cell.tile != nullptr) {
                    cell.tile->Init(m_device, surface, columns, rows, c, r, scheme);
                    cell.tile->SetBorderShown(m_gridBordersShown);
                }
                if (cell.overlay != nullptr) {
                    PlaceOverlay(cell.overlay, {c, r});
                }
            }
            UpdateTileOverlay({c, r});
        }
    }
    if (m_cursor == nullptr) {
        auto* cursor = new CHighlightGraphic();
        cursor->AddRef();
        // Six samples larger than the tile on each side: a tile of 20 samples gets a cursor of 32,
        // or 1024 world units. MoveCursorToTile steps back by the same 6 samples, so the two
        // numbers belong together.
        cursor->SetSize((tileSize + 12) * kTexelWorldUnits, (tileSize + 12) * kTexelWorldUnits);
        if (gfx::Succeeded(cursor->Init(m_scene, 110, 255, 255, 255))) {
            cursor->SetPulse(250, 100, 2.0f, true);
            cursor->SetTextures("MapOverlay_Cursor.png", "", "", "");
            m_scene->GetRoot()->AddChild(cursor);
            cursor->SetHidden(true);
            m_cursor = cursor;
        } else {
            cursor->Release();
        }
    }
    FitCameraToSurface();
}

// The answer tells whether the tile exists in the grid, not whether a cursor was moved; it is true
// even when there is no cursor node.
bool CPlanet3DWindow::MoveCursorToTile(PlanetTileRef tile) {
    if (CellAt(tile) == nullptr) {
        return false;
    }
    if (m_surface != nullptr && m_cursor != nullptr) {
        const PlanetTileRef shown = DisplayedPosition(tile);
        gfx::Matrix at;
        // Stepping back 6 samples centres the larger cursor on the tile: with 20 samples per tile,
        // displayed column 2 gives (40 - 6) * 32 = 1088.
        gfx::MatrixTranslation(&at, static_cast<float>((shown.column * m_tileSize - 6) * kTexelWorldUnits),
                               kCursorHeight, static_cast<float>((shown.row * m_tileSize - 6) * kTexelWorldUnits));
        m_cursor->SetLocalTransform(&at);
    }
    return true;
}

void CPlanet3DWindow::SetCursorVisible(bool shown) {
    m_cursorShown = shown;
    if (m_cursor != nullptr) {
        m_cursor->SetHidden(!shown);
    }
}

// An overlay is seen only when this switch and the cell's own flag are both on. The cell flags are
// left alone, so switching off and on again brings back the same set of overlays.
void CPlanet3DWindow::ShowTileOverlays(bool show) {
    for (auto& column : m_grid) {
        for (Cell& cell : column) {
            if (cell.overlay != nullptr) {
                cell.overlay->SetHidden(!(show && cell.overlayVisible));
            }
        }
    }
    m_showOverlays = show;
}

void CPlanet3DWindow::SetTileOverlayVisible(PlanetTileRef tile, bool visible) {
    Cell* cell = CellAt(tile);
    if (cell == nullptr || cell->overlay == nullptr) {
        return;
    }
    // While the overlays are switched off as a whole, showing one only records the flag, and
    // ShowTileOverlays applies it later. Hiding can go through at any time.
    if (m_showOverlays || !visible) {
        cell->overlay->SetHidden(!visible);
    }
    cell->overlayVisible = visible;
}

std::string CPlanet3DWindow::GetTileQueryPicture(PlanetTileRef tile) {
    Cell* cell = CellAt(tile);
    return cell != nullptr && cell->tile != nullptr ? cell->tile->GetQueryPicture() : std::string();
}

std::string CPlanet3DWindow::GetTileTerrainName(PlanetTileRef tile) {
    Cell* cell = CellAt(tile);
    return cell != nullptr && cell->tile != nullptr ? cell->tile->GetTerrainName() : std::string();
}

// The three strings are emptied first, so without a surface the caller gets empty names and not
// leftovers.
void CPlanet3DWindow::ReadTilePictures(PlanetTileRef tile, std::string& bonus, std::string& status,
                                       std::string& marker) {
    bonus.clear(), status.clear(), marker.clear();
    if (m_surface == nullptr) {
        return;
    }
    bonus = m_surface->GetDistrictBonusImage(tile.column, tile.row);
    status = m_surface->GetConstructionOverlay(tile.column, tile.row);
    marker = m_surface->GetTileOverlay(tile.column, tile.row);
}

// The base picture given here has no field in the cell: it lives in the overlay, and
// UpdateTileOverlay reads it back from there. It lasts until an improvement or a highlight
// replaces it.
void CPlanet3DWindow::SetTileOverlay(PlanetTileRef tile, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue,
                                     const char* basePicture) {
    Cell* cell = CellAt(tile);
    if (cell == nullptr || cell->overlay == nullptr) {
        return;
    }
    std::string bonus, status, marker;
    ReadTilePictures(tile, bonus, status, marker);
    cell->overlay->SetColor(alpha, red, green, blue);
    cell->overlay->SetTextures(basePicture, bonus.c_str(), status.c_str(), marker.c_str());
}

void CPlanet3DWindow::SetTileHighlight(PlanetTileRef tile, const std::string& picture, uint32_t argb) {
    Cell* cell = CellAt(tile);
    if (cell == nullptr) {
        return;
    }
    // Compared in its shortened form, so "./gfx/a.png" and "gfx/a.png" count as the same highlight
    // and a repeated call leaves the overlay's textures alone.
    const std::string name = OverlayPictureName(picture);
    if (cell->highlighted && cell->highlightPicture == name && cell->highlightColour == argb) {
        return;
    }
    cell->highlighted = true;
    cell->highlightPicture = name;
    cell->highlightColour = argb;
    // On a tile with an improvement the highlight is stored but not seen, since the improvement's
    // picture comes first there.
    UpdateTileOverlay(tile);
}

void CPlanet3DWindow::ClearTileHighlight(PlanetTileRef tile) {
    Cell* cell = CellAt(tile);
    if (cell == nullptr || !cell->highlighted) {
        return;
    }
    cell->highlighted = false;
    cell->highlightPicture.clear();
    cell->highlightColour = 0;
    // The highlight's picture must not stay behind as the overlay's base picture.
    if (cell->overlay != nullptr &&
        (m_surface == nullptr || m_surface->GetImprovement(tile.column, tile.row) == nullptr)) {
        // UpdateTileOverlay would not do here: without an improvement or a highlight it reads the
        // base name back from the overlay, and that is still the highlight's picture. A tile with
        // an improvement skips this, as its overlay carries the improvement's icon.
        std::string bonus, status, marker;
        ReadTilePictures(tile, bonus, status, marker);
        cell->overlay->SetColor(255, 255, 255, 255);
        cell->overlay->SetTextures("", bonus.c_str(), status.c_str(), marker.c_str());
    }
}

bool CPlanet3DWindow::HasTileHighlight(PlanetTileRef tile) const {
    const Cell* cell = CellAt(tile);
    return cell != nullptr && cell->highlighted;
}

// Reads the tile's own flag, whatever ShowTileOverlays was last told.
bool CPlanet3DWindow::IsTileEnabled(PlanetTileRef tile) const {
    const Cell* cell = CellAt(tile);
    return cell != nullptr && cell->overlayVisible;
}

// Chooses the base picture and colour in a fixed order: an improvement, then a highlight, then the
// picture the overlay already has. The bonus, status and marker pictures are passed along in all
// three cases. Whether the overlay is hidden is not touched.
void CPlanet3DWindow::UpdateTileOverlay(PlanetTileRef tile) {
    Cell* cell = CellAt(tile);
    if (m_surface == nullptr || cell == nullptr || cell->overlay == nullptr) {
        return;
    }
    std::string bonus, status, marker;
    ReadTilePictures(tile, bonus, status, marker);
    if (IPlanetImprovement* improvement = m_surface->GetImprovement(tile.column, tile.row)) {
        // A built improvement is opaque, one under construction fainter.
        const uint8_t alpha = improvement->GetState() == kImprovementBuilt ? 255 : 140;
        const std::string base = "gfx/Improvements/Icons/" + improvement->GetIconName();
        cell->overlay->SetTextures(base.c_str(), bonus.c_str(), status.c_str(), marker.c_str());
        cell->overlay->SetColor(alpha, 255, 255, 255);
        return;
    }
    if (cell->highlighted) {
        const uint32_t c = cell->highlightColour;
        // 0x80FF0000 becomes alpha 128, red 255, green 0 and blue 0.
        cell->overlay->SetColor(HighlightColourByte(c, 24), HighlightColourByte(c, 16), HighlightColourByte(c, 8),
                                HighlightColourByte(c, 0));
        cell->overlay->SetTextures(cell->highlightPicture.c_str(), bonus.c_str(), status.c_str(), marker.c_str());
        return;
    }
    cell->overlay->SetColor(255, 255, 255, 255);
    // SetTextures takes the four names together, so the present base has to be handed in again or
    // it would be lost. The string is a copy, so it stays valid while the names are replaced.
    const std::string base = cell->overlay->GetBaseTextureName();
    cell->overlay->SetTextures(base.c_str(), bonus.c_str(), status.c_str(), marker.c_str());
}

void CPlanet3DWindow::UpdateAllTileOverlays() {
    if (m_surface == nullptr) {
        return;
    }
    int32_t columns = 0, rows = 0;
    m_surface->GetSize(columns, rows);
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            UpdateTileOverlay({c, r});
        }
    }
}

// Searches for the zoom at which the map is as wide as the window; the height is not considered.
// The step is halved when the direction turns, and once on the first move inwards. In a window of
// 800 pixels a map 600 wide moves the camera 5000 nearer; if it is then 900 wide, the camera backs
// off by 2500 and the next step is 1250. Answers the rounds used: 0 when there is nothing to fit
// or the first look fits, 101 when the search runs out.
int32_t CPlanet3DWindow::FitCameraToSurface() {
    if (m_camera == nullptr || m_grid.empty() || GetWidth() <= 0) {
        return 0;
    }
    const auto columns = static_cast<float>(m_grid.size()), rows = static_cast<float>(m_grid[0].size());
    const float width = columns * static_cast<float>(m_tileSize) * kTexelWorldUnits;
    const float height = rows * static_cast<float>(m_tileSize) * kTexelWorldUnits;
    float step = kFitFirstStep;
    bool zoomingIn = false;
    int32_t round = 0;
    for (; round < kFitRounds; ++round) {
        gfx::Vec2 first, second;
        // Opposite corners of the map on the ground plane. Their screen points are stored in each
        // round, so when the loop breaks the rectangle matches the camera's final place.
        const gfx::Vec3 corner0(0, 0, 0), corner1(width, 0, height);
        m_camera->Project(&first, &corner0);
        m_camera->Project(&second, &corner1);
        m_mapRect[0] = static_cast<int32_t>(first.x);
        m_mapRect[1] = static_cast<int32_t>(first.y);
        m_mapRect[2] = static_cast<int32_t>(second.x);
        m_mapRect[3] = static_cast<int32_t>(second.y);
        // Positive while the map is narrower than the window. A gap of 0 to 2 pixels ends the
        // search, so an accepted map is never wider than the window. The absolute value allows the
        // corners to be projected in either order.
        const int32_t d = GetWidth() - std::abs(m_mapRect[0] - m_mapRect[2]);
        if (d > 2) {
            m_camera->AddZoom(-step, true);
            if (!zoomingIn) {
                zoomingIn = true;
                step /= 2;
            }
        } else if (d < 0) {
            m_camera->AddZoom(step, true);
            if (zoomingIn) {
                zoomingIn = false;
                step /= 2;
            }
        } else {
            break;
        }
    }
    return round;
}

// A hidden window also answers kFail, so that result need not mean a drawing error.
gfx::Result CPlanet3DWindow::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() || m_scene == nullptr || device == nullptr) {
        return gfx::kFail;
    }
    m_scene->SetClearColor(0);
    return RenderSceneWithChildren(*this, *m_scene, m_viewport, device, fonts);
}

void CPlanet3DWindow::OnLostDevice() {
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
    }
    classEditFieldWin::OnLostDevice();
}

// The scene's device objects come back before the surface is set again. With the grid still there,
// SetSurface then only renews the overlay pictures.
void CPlanet3DWindow::OnResetDevice() {
    if (m_scene != nullptr) {
        m_scene->RestoreDeviceObjects();
    }
    if (m_surface != nullptr) {
        SetSurface(m_surface);
    }
    Refresh();
    classEditFieldWin::OnResetDevice();
}

// Takes a point in the window's coordinates and compares it in screen coordinates, where the map's
// rectangle is kept. It cuts that rectangle into equal bands, which suits a view from straight
// above. When it answers false, the output tile is unchanged.
bool CPlanet3DWindow::TileAtPoint(int16_t x, int16_t y, PlanetTileRef& out) {
    const auto n = static_cast<int32_t>(m_grid.size());
    const int32_t m = n > 0 ? static_cast<int32_t>(m_grid[0].size()) : 0;
    if (n == 0 || m == 0 || m_surface == nullptr) {
        return false;
    }
    int16_t sx = 0, sy = 0;
    ClientToScreen(x, y, &sx, &sy);
    // Counts from the low end, whichever side of the screen that is. From 100 to 500 with 10
    // bands, 260 gives 160 / 400 * 10 = 4; from 500 to 100 it gives -240 / -400 * 10 = 6. Points
    // on the edges are outside, and so is any point when both ends are equal, which avoids a
    // division by zero.
    auto bandIndex = [](int32_t value, int32_t low, int32_t high, int32_t count, int32_t& index) {
        if (low < value && value < high) {
            index = static_cast<int32_t>(static_cast<float>(value - low) / static_cast<float>(high - low) *
                                         static_cast<float>(count));
            return true;
        }
        if (high < value && value < low) {
            index = static_cast<int32_t>(static_cast<float>(value - low) / static_cast<float>(high - low) *
                                         static_cast<float>(count));
            return true;
        }
        return false;
    };
    int32_t k = 0, row = 0;
    if (!bandIndex(sx, m_mapRect[0], m_mapRect[2], n, k) || !bandIndex(sy, m_mapRect[1], m_mapRect[3], m, row)) {
        return false;
    }
    int32_t columns = 0, rows = 0;
    m_surface->GetSize(columns, rows);
    const int32_t offset = m_surface->GetTerrainTileOffset();
    // Undoes DisplayedPosition. With 10 columns and offset 3, displayed column 1 gives 1 - 3 = -2,
    // wrapped to 8. The flipped formula is its own inverse: displayed column 4 gives 3 + 10 - 4 -
    // 1 = 8.
    out.column = m_surface->GetFlipHorizontal() ? WrapPlanetColumn(offset + columns - k - 1, columns)
                                                : WrapPlanetColumn(k - offset, columns);
    out.row = m_surface->GetFlipVertical() ? rows - row - 1 : row;
    return true;
}

// The counterpart of TileAtPoint, but it answers in screen coordinates while that one takes window
// coordinates. On false, x and y are left as they were.
bool CPlanet3DWindow::TileScreenPoint(PlanetTileRef tile, int16_t& x, int16_t& y) const {
    const auto n = static_cast<int32_t>(m_grid.size());
    const int32_t m = n > 0 ? static_cast<int32_t>(m_grid[0].size()) : 0;
    if (m_surface == nullptr || n == 0 || m == 0) {
        return false;
    }
    const PlanetTileRef shown = DisplayedPosition(tile);
    if (shown.column < 0 || shown.column >= n || shown.row < 0 || shown.row >= m) {
        return false;
    }
    // The middle of the tile's band across the map's rectangle, as TileAtPoint cuts it.
    const auto middle = [](int32_t low, int32_t high, int32_t index, int32_t count) {
        // The half puts the point in the middle of the band: from 100 to 500 with 10 columns,
        // column 4 gives 100 + 4.5 * 400 / 10 = 280, which TileAtPoint cuts back to 4.
        return static_cast<int16_t>(static_cast<float>(low) + (static_cast<float>(index) + 0.5f) *
                                                                  static_cast<float>(high - low) /
                                                                  static_cast<float>(count));
    };
    x = middle(m_mapRect[0], m_mapRect[2], shown.column, n);
    y = middle(m_mapRect[1], m_mapRect[3], shown.row, m);
    return true;
}

int32_t CPlanet3DWindow::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::TimerTick) {
        return 0;
    }
    switch (kind) {
    case wevent::LeftClick:
    case wevent::LeftDoubleClick: {
        PlanetTileRef tile;
        const EventPoint at = MouseEventPoint(p1, p2);
        // A click beside the map tells the parent nothing, yet still answers 1 like the other
        // mouse events.
        if (TileAtPoint(at.x, at.y, tile)) {
            const uint32_t event = kind == wevent::LeftClick ? kPlanetTileClicked : kPlanetTileDoubleClicked;
            NotifyParent(EventCode(event), static_cast<EventParam>(static_cast<int16_t>(tile.column)),
                         static_cast<EventParam>(static_cast<int16_t>(tile.row)));
        }
        return 1;
    }
    case wevent::MouseMove:
    case wevent::RightClick:
    case wevent::LeftUp:
    case wevent::RightUp:
    case wevent::LeftDown:
    case wevent::RightDown:
    case wevent::Wheel:
    case wevent::ButtonClicked:
        return 1;
    case wevent::Character:
    case wevent::KeyDown:
        if (p1 == 256 || p1 == 271) {
            return 0;
        }
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    case wevent::TimerTick:
        if (m_scene != nullptr) {
            // The tick carries milliseconds: 40 moves the scene on by 0.04 seconds.
            m_scene->FrameMove(static_cast<float>(p1) / 1000.0f);
        }
        return 0;
    default:
        return 0;
    }
}

MWin* CreatePlanet3DControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device* device) {
    auto* window = new CPlanet3DWindow(parent, device);
    window->SetId(id);
    return window;
}

namespace {
constexpr float kTiltedBorderWidth = 16.0f;
constexpr float kTiltAngle = 0.10995574f; // 0.035 pi
constexpr float kTiltedTargetZ = 2900.0f, kTiltedDistance = 4240.0f;
} // namespace

// The border width is set in time although the base constructor has already run, because tiles
// take it only when SetSurface creates them. The lower distance limit drops from 1000 to 100.
CTiltedPlanet3DWindow::CTiltedPlanet3DWindow(MWin* parent, gfx::Device* device) : CPlanet3DWindow(parent, device) {
    m_borderWidth = kTiltedBorderWidth;
    if (ICamera* camera = GetCamera()) {
        camera->SetDirectPicking(false);
        camera->SetDistanceLimits(100, 50000);
        camera->AddZoom(6000, true);
    }
}

CTiltedPlanet3DWindow::~CTiltedPlanet3DWindow() {
    if (m_picture != nullptr) {
        m_picture->Release();
    }
    if (m_depth != nullptr) {
        m_depth->Release();
    }
}

// The base class ends by fitting the flat map to the window, so the fixed distance and target
// depth must come after it to take effect. The target's x, the middle of the map, is kept.
void CTiltedPlanet3DWindow::SetSurface(IPlanetSurface* surface) {
    CPlanet3DWindow::SetSurface(surface);
    if (ICamera* camera = GetCamera()) {
        camera->SetTarget({camera->GetTargetX(), kTiltedTargetZ});
        camera->SetDistance(kTiltedDistance, true);
    }
}

// Lays the quad on the ground plane, from half a tile to half a tile short of the last row's end.
// With 10 by 6 tiles of 4 samples, t is 128, the width 1280 and z runs from 64 to 704. The corners
// are in triangle strip order, left pair then right pair, with the bottom of the picture at the
// smaller z. Without a surface the width is 0.
void CTiltedPlanet3DWindow::BuildQuad() {
    int32_t rows = 0, columns = 0;
    if (GetSurface() != nullptr) {
        GetSurface()->GetSize(columns, rows);
    }
    const auto t = static_cast<float>(GetTileSize() * 32);
    const float w = static_cast<float>(columns) * t;
    const float far = (static_cast<float>(rows) - 0.5f) * t;
    const QuadVertex corners[4] = {{0, 0, t / 2, 0xFFFFFFFFu, 0, 1},
                                   {0, 0, far, 0xFFFFFFFFu, 0, 0},
                                   {w, 0, t / 2, 0xFFFFFFFFu, 1, 1},
                                   {w, 0, far, 0xFFFFFFFFu, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        m_quad[i] = corners[i];
    }
}

// Makes only what is not there yet, so it can be called before each drawing. A failed pointer is
// set back to null, and the next call tries again. The depth surface has the picture's size
// because the two are bound together.
gfx::Result CTiltedPlanet3DWindow::MakePicture(gfx::Device* device) {
    if (m_picture == nullptr) {
        gfx::Result r = device->CreateTexture(kPictureWidth, kPictureHeight, 1, gfx::usage::RenderTarget,
                                              gfx::Format::A8R8G8B8, gfx::Pool::Default, &m_picture);
        if (gfx::Failed(r)) {
            m_picture = nullptr;
            return r;
        }
    }
    if (m_depth == nullptr) {
        gfx::Result r = device->CreateDepthStencilSurface(kPictureWidth, kPictureHeight, gfx::Format::D16, &m_depth);
        if (gfx::Failed(r)) {
            m_depth = nullptr;
            return r;
        }
    }
    return m_picture != nullptr ? gfx::kOk : gfx::kFail;
}

// Draws the tilted scene into the picture and puts the device's own target and depth surface back
// afterwards. Without a scene or camera it answers kOk with nothing drawn, so success does not
// prove a fresh picture. With fullFrame the scene also gets the BeginEnd flag.
gfx::Result CTiltedPlanet3DWindow::DrawIntoTarget(gfx::Device* device, bool fullFrame) {
    BuildQuad();
    if (device == nullptr) {
        return gfx::kFail;
    }
    gfx::Result r = MakePicture(device);
    if (gfx::Failed(r)) {
        return r;
    }
    IScene* scene = GetScene();
    if (scene == nullptr || GetCamera() == nullptr) {
        return gfx::kOk;
    }
    gfx::Surface* savedTarget = nullptr;
    gfx::Surface* savedDepth = nullptr;
    gfx::Surface* level = nullptr;
    device->GetRenderTarget(0, &savedTarget);
    device->GetDepthStencilSurface(&savedDepth);
    if (gfx::Succeeded(m_picture->GetSurfaceLevel(0, &level))) {
        // Drawn straight into the picture (our device has no multisampled targets to resolve from).
        scene->SetRenderFlags(fullFrame ? (sceneflags::Clear | sceneflags::BeginEnd) : sceneflags::Clear);
        scene->SetClearColor(0xFF000000u);
        device->SetRenderTarget(0, level);
        device->SetDepthStencilSurface(m_depth);
        gfx::Matrix tilt;
        gfx::MatrixRotationX(&tilt, kTiltAngle);
        // The tilt of 6.3 degrees about the x axis lies under the whole scene, so the nodes keep
        // their own transforms. It is popped right after drawing to keep the matrix stack
        // balanced.
        scene->GetRenderStateManager()->PushMatrix(&tilt);
        scene->Render();
        scene->GetRenderStateManager()->PopMatrix();
        level->Release();
    }
    if (savedTarget != nullptr) {
        device->SetRenderTarget(0, savedTarget);
        savedTarget->Release();
    }
    // Set back even when null, because the device may have had no depth surface before; otherwise
    // the picture's own would stay bound.
    device->SetDepthStencilSurface(savedDepth);
    if (savedDepth != nullptr) {
        savedDepth->Release();
    }
    return gfx::kOk;
}

// Draws the picture without putting it in the window; GetTexture then hands it out. The camera
// takes the picture's size in place of the window's, so the proportions fit the texture.
gfx::Result CTiltedPlanet3DWindow::RenderToTexture(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kFail;
    }
    gfx::Viewport saved;
    device->GetViewport(&saved);
    const gfx::Viewport picture{0, 0, kPictureWidth, kPictureHeight, 0.0f, 1.0f};
    if (ICamera* camera = GetCamera()) {
        // The camera's planes: the window's (its near and far are kept, the picture's size taken).
        gfx::Viewport cameraViewport = picture;
        // The same near and far distances that SetupViewport gives the camera.
        cameraViewport.minZ = 100.0f;
        cameraViewport.maxZ = 50000.0f;
        camera->SetViewport(cameraViewport);
        camera->Update(0);
    }
    device->SetViewport(&picture);
    gfx::Result r = DrawIntoTarget(device, true);
    device->SetViewport(&saved);
    return r;
}

// The caller gets a reference of its own and must release it. Null until a picture has been made,
// and again after OnLostDevice.
gfx::Texture* CTiltedPlanet3DWindow::GetTexture() {
    if (m_picture != nullptr) {
        m_picture->AddRef();
    }
    return m_picture;
}

// Works in three layers: the scene goes into the picture, the picture onto the quad seen through
// the same camera, and the child windows on top. The device's viewport is put back at the end,
// also when a drawing step fails.
gfx::Result CTiltedPlanet3DWindow::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() || device == nullptr) {
        return gfx::kFail;
    }
    gfx::Viewport saved;
    device->GetViewport(&saved);
    const gfx::Viewport window = GetViewport();
    device->SetViewport(&window);
    gfx::Result r = DrawIntoTarget(device, false);
    if (gfx::Succeeded(r) && m_picture != nullptr && GetCamera() != nullptr && GetScene() != nullptr) {
        // Set again because drawing the scene into another target may have changed it.
        device->SetViewport(&window);
        ICamera* camera = GetCamera();
        camera->Apply(device);
        IRenderStateManager* states = GetScene()->GetRenderStateManager();
        // The quad's corners are world coordinates, so the state manager needs the camera's
        // matrices before the draw.
        states->SetViewProjection(camera->GetMatrix(static_cast<int>(gfx::TransformState::View)),
                                  camera->GetMatrix(static_cast<int>(gfx::TransformState::Projection)));
        // The quad neither tests nor changes the depth buffer, is not lit since its corners have
        // no normals, and shows whichever way it faces. The four states are popped below in
        // reverse order.
        states->PushRenderState(gfx::RenderState::ZEnable, 0);
        states->PushRenderState(gfx::RenderState::ZWriteEnable, 0);
        states->PushRenderState(gfx::RenderState::Lighting, 0);
        states->PushRenderState(gfx::RenderState::CullMode, gfx::cull::None);
        // No shader program: the corners go through the fixed pipeline in the layout the FVF
        // names, position, colour and one pair of texture coordinates.
        device->SetShaderProgram(nullptr);
        device->SetTexture(0, m_picture);
        device->SetFVF(gfx::fvf::Xyz | gfx::fvf::Diffuse | gfx::fvf::Tex1);
        r = device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_quad, sizeof(QuadVertex));
        // The picture must not stay bound as a texture, because the next drawing uses it as a
        // render target.
        device->SetTexture(0, nullptr);
        states->PopRenderState(gfx::RenderState::CullMode);
        states->PopRenderState(gfx::RenderState::Lighting);
        states->PopRenderState(gfx::RenderState::ZWriteEnable);
        states->PopRenderState(gfx::RenderState::ZEnable);
    }
    if (gfx::Succeeded(r)) {
        // The window's children over the picture.
        for (int i = 0;; ++i) {
            // The first index without a child ends the loop. Later children are drawn over earlier
            // ones.
            MWin* child = GetChildLocked(i);
            if (child == nullptr) {
                break;
            }
            child->Render(device, fonts);
        }
    }
    device->SetViewport(&saved);
    return r;
}

// Resources in the default pool must be let go before a device can be reset. Clearing the pointers
// makes MakePicture create new ones.
void CTiltedPlanet3DWindow::OnLostDevice() {
    if (m_picture != nullptr) {
        m_picture->Release();
        m_picture = nullptr;
    }
    if (m_depth != nullptr) {
        m_depth->Release();
        m_depth = nullptr;
    }
}

void CTiltedPlanet3DWindow::OnResetDevice() {
    if (GetScene() != nullptr) {
        MakePicture(GetScene()->GetDevice());
    }
}
