// The planet surface window: a planet's surface shown flat and seen from above, one terrain tile
// picture per surface tile, a translucent overlay over every tile for its improvement and state
// pictures, and a pulsing cursor on one tile. A click or double click becomes the surface tile under
// the mouse, reported to the parent as 0x0425 or 0x0426 with the tile's column and row.
#pragma once

#include "Window/EditFieldWin.h"

#include "Platform/Gfx/GfxTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CHighlightGraphic;
class COverlayGraphic;
class CPlanetTerrainGraphic;
class ICamera;
class IPlanetSurface;
class IScene;

namespace gfx {
class Device;
class Surface;
class Texture;
} // namespace gfx

// The events the window sends its parent, with the tile's column and row.
inline constexpr uint32_t kPlanetTileClicked = 0x0425;
inline constexpr uint32_t kPlanetTileDoubleClicked = 0x0426;

struct PlanetTileRef {
    int32_t column = 0, row = 0;
};

class CPlanet3DWindow : public classEditFieldWin {
public:
    // On the device given, else the program's device.
    explicit CPlanet3DWindow(MWin* parent, gfx::Device* device = nullptr);
    ~CPlanet3DWindow() override;

    void SetPosition(int16_t x, int16_t y) override;
    void SetSize(int16_t width, int16_t height) override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Builds the tiles, overlays and cursor for the surface, or refreshes them for the one shown; a
    // surface of another size builds the grid anew. Null does nothing.
    virtual void SetSurface(IPlanetSurface* surface);
    bool MoveCursorToTile(PlanetTileRef tile);
    void SetCursorVisible(bool shown);
    void ShowTileOverlays(bool show);
    void SetTileOverlayVisible(PlanetTileRef tile, bool visible);
    std::string GetTileQueryPicture(PlanetTileRef tile);
    std::string GetTileTerrainName(PlanetTileRef tile);
    void SetTileOverlay(PlanetTileRef tile, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue,
                        const char* basePicture);
    // The highlight a tile without an improvement shows: the picture tinted by the colour (packed
    // ARGB; a colour with no picture draws nothing). It stays through the overlay's refreshes until
    // cleared; an improvement on the tile shows instead of it.
    void SetTileHighlight(PlanetTileRef tile, const std::string& picture, uint32_t argb);
    void ClearTileHighlight(PlanetTileRef tile);
    bool HasTileHighlight(PlanetTileRef tile) const;
    // Whether the tile is offered: a tile that is not shows neither its highlight nor its improvement.
    void SetTileEnabled(PlanetTileRef tile, bool enabled) { SetTileOverlayVisible(tile, enabled); }
    bool IsTileEnabled(PlanetTileRef tile) const;
    void UpdateTileOverlay(PlanetTileRef tile);
    void UpdateAllTileOverlays();
    // Zooms until the surface just fills the window's width (at most 101 rounds); answers the rounds.
    int32_t FitCameraToSurface();
    void SetupViewport();
    void ClearTiles();

    IScene* GetScene() const { return m_scene; }
    ICamera* GetCamera() const { return m_camera; }
    IPlanetSurface* GetSurface() const { return m_surface; }
    const gfx::Viewport& GetViewport() const { return m_viewport; }
    // Screen pixels of the surface's corners as last fitted: left, top, right, bottom.
    const int32_t* GetMapRect() const { return m_mapRect; }
    int32_t GetTileSize() const { return m_tileSize; }
    CHighlightGraphic* GetCursor() const { return m_cursor; }
    COverlayGraphic* GetOverlay(PlanetTileRef tile) const;
    CPlanetTerrainGraphic* GetTileGraphic(PlanetTileRef tile) const;
    // The displayed column and row of a surface tile (the surface's column offset and mirrors).
    PlanetTileRef DisplayedPosition(PlanetTileRef tile) const;
    // The screen point at the centre of a surface tile as drawn, where a click picks that tile;
    // false without a surface or outside it.
    bool TileScreenPoint(PlanetTileRef tile, int16_t& x, int16_t& y) const;

protected:
    float m_borderWidth = 0;

private:
    struct Cell {
        CPlanetTerrainGraphic* tile = nullptr;
        COverlayGraphic* overlay = nullptr;
        bool overlayVisible = false;
        bool highlighted = false;
        std::string highlightPicture;
        uint32_t highlightColour = 0;
    };
    Cell* CellAt(PlanetTileRef tile);
    const Cell* CellAt(PlanetTileRef tile) const;
    void PlaceOverlay(COverlayGraphic* overlay, PlanetTileRef tile);
    void ReadTilePictures(PlanetTileRef tile, std::string& bonus, std::string& status, std::string& marker);
    bool TileAtPoint(int16_t x, int16_t y, PlanetTileRef& out);

    bool m_showOverlays = true;
    bool m_gridBordersShown = true;
    gfx::Device* m_device = nullptr;
    IScene* m_scene = nullptr;
    ICamera* m_camera = nullptr;
    gfx::Viewport m_viewport{};
    IPlanetSurface* m_surface = nullptr;
    std::vector<std::vector<Cell>> m_grid;
    CHighlightGraphic* m_cursor = nullptr;
    int32_t m_mapRect[4] = {};
    int32_t m_tileSize = 0;
    bool m_cursorShown = false;
};

// The same surface seen lower and tilted slightly forward, drawn into a 512 x 256 picture which the
// invasion screen shows on its map control; the tiles have a thick border.
class CTiltedPlanet3DWindow : public CPlanet3DWindow {
public:
    static constexpr uint32_t kPictureWidth = 512, kPictureHeight = 256;

    explicit CTiltedPlanet3DWindow(MWin* parent, gfx::Device* device = nullptr);
    ~CTiltedPlanet3DWindow() override;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void SetSurface(IPlanetSurface* surface) override;

    // Draws the surface into the picture (a frame of its own).
    gfx::Result RenderToTexture(gfx::Device* device);
    // The picture with a reference added, null before the first drawing.
    gfx::Texture* GetTexture();

private:
    gfx::Result DrawIntoTarget(gfx::Device* device, bool fullFrame);
    gfx::Result MakePicture(gfx::Device* device);
    void BuildQuad();

    gfx::Texture* m_picture = nullptr;
    gfx::Surface* m_depth = nullptr;
    struct QuadVertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    QuadVertex m_quad[4] = {};
};

// The layout factory of the "MapWindow" control.
MWin* CreatePlanet3DControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                            gfx::Device* device);
