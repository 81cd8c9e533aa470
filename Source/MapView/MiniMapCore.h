// The drawing core shared by every minimap: one layered off-screen canvas on which the galaxy is
// drawn in 2D, the mapping between world units and canvas pixels at a zoom level and a scroll
// origin, and the primitive operations the minimaps' layer painters call.
#pragma once

#include "Platform/Gfx/Device.h"

#include <cstdint>
#include <memory>

class LayeredCanvas;
class LineListBatch;
class LineStripBatch;
class TriangleFanBatch;
class TriangleStripBatch;

// World units across one sector (15 tiles of 100 units).
constexpr int32_t kMiniMapSectorSize = 1500;
constexpr int32_t kMiniMapTilesPerSector = 15;

// The canvas's layers, drawn in index order; a primitive for a layer past the count is dropped.
constexpr int32_t kMiniMapLayerCount = 13;
constexpr int32_t kMiniMapGridLayer = 3;
constexpr int32_t kMiniMapMarkerLayer = 4;
constexpr int32_t kMiniMapDotLayer = 5;
constexpr int32_t kMiniMapSquareLayer = 6;
constexpr int32_t kMiniMapSquareMarkerLayer = 10;
constexpr int32_t kMiniMapRingLayer = 11;

constexpr uint32_t kMiniMapGridColor = 0xFF208060u;
constexpr uint32_t kMiniMapRingOuterColor = 0xFFFFFFFFu;
// Segments of every disc and circle the core draws.
constexpr uint32_t kMiniMapCircleSegments = 10;
// Zoom limit at construction; the minimap raises it by galaxy size.
constexpr int32_t kMiniMapDefaultMaxZoom = 5;

class CMiniMapCore {
public:
    CMiniMapCore();
    virtual ~CMiniMapCore();
    CMiniMapCore(const CMiniMapCore&) = delete;
    CMiniMapCore& operator=(const CMiniMapCore&) = delete;

    virtual void DrawGrid();
    // Below size 2 a 2 x 2 square, otherwise a disc of the rounded size over a small disc in the
    // second colour.
    virtual void DrawMarker(int32_t x, int32_t y, float size, uint32_t color, uint32_t secondColor,
                            TriangleStripBatch** squares, TriangleFanBatch** discs);
    virtual void DrawDot(int32_t x, int32_t y, float size, uint32_t color, TriangleStripBatch** squares,
                         TriangleFanBatch** discs);
    virtual void DrawSquareMarker(int32_t x, int32_t y, uint32_t color, float size, int32_t halfSide,
                                  TriangleStripBatch** squares);
    virtual void DrawSquare(int32_t x, int32_t y, uint32_t color, float size, int32_t halfSide,
                            TriangleStripBatch** squares);
    // r2 = 0: a 2 x 2 square; otherwise a white circle of radius r1 and one of r2 in the colour.
    virtual void DrawRing(int32_t x, int32_t y, uint32_t color, int32_t r1, int32_t r2, TriangleStripBatch** squares,
                          LineStripBatch** circles);

    // Makes a new canvas of the size for a galaxy of sectors x rows. Refuses (false, nothing
    // changed) a size or a galaxy below 1, since every conversion divides by them; false also when
    // the device cannot make the canvas, which then stays null.
    virtual bool Create(gfx::Device* device, int32_t width, int32_t height, int32_t sectors, int32_t rows,
                        bool asTexture, bool systemMemory);
    // False and no change for a level below 1.
    virtual int32_t SetZoom(int32_t level);
    virtual void FitZoom(int32_t unused);
    virtual void UpdateVisibleRange();
    virtual void SetOrigin(int32_t x, int32_t y);
    virtual void ScrollByPixels(int32_t dx, int32_t dy);
    virtual void ScrollBy(int32_t dx, int32_t dy);
    virtual void CenterOn(int32_t x, int32_t y);

    int32_t WorldToCanvasX(int32_t x) const;
    int32_t WorldToCanvasY(int32_t y) const;
    int32_t CanvasToWorldX(int32_t px) const;
    int32_t CanvasToWorldY(int32_t py) const;
    float GetPixelsPerTile() const;
    float GetVisibleSectors() const;
    // Whether any of the sector lies on the canvas (with a small margin for markers at its edge).
    bool IsSectorVisible(int32_t column, int32_t row) const;
    float GetZoomPercent() const { return m_zoomPercent; }
    int32_t ZoomOut();
    int32_t ZoomIn();

    // Device loss: the canvas's surfaces go and come back at the stored size.
    void OnLostDevice();
    void OnResetDevice(gfx::Device* device);

    LayeredCanvas* GetCanvas() const { return m_canvas.get(); }
    int32_t GetZoom() const { return m_zoom; }
    int32_t GetMaxZoom() const { return m_maxZoom; }
    void SetMaxZoom(int32_t level) { m_maxZoom = level < 1 ? 1 : level; }
    int32_t GetOriginX() const { return m_originX; }
    int32_t GetOriginY() const { return m_originY; }
    int32_t GetWorldWidth() const { return m_worldWidth; }
    int32_t GetWorldHeight() const { return m_worldHeight; }
    int32_t GetCanvasWidth() const { return m_canvasWidth; }
    int32_t GetCanvasHeight() const { return m_canvasHeight; }
    int32_t GetSectorsAcross() const { return m_sectorsAcross; }
    int32_t GetSectorRows() const { return m_sectorRows; }
    int32_t GetPixelsPerSector() const { return m_pixelsPerSector; }
    int32_t GetFirstVisibleColumn() const { return m_firstColumn; }
    int32_t GetLastVisibleColumn() const { return m_lastColumn; }
    int32_t GetFirstVisibleRow() const { return m_firstRow; }
    int32_t GetLastVisibleRow() const { return m_lastRow; }

protected:
    // The world units the canvas shows across at the zoom; 0 before a canvas exists.
    int32_t VisibleExtent() const;
    bool HasMapping() const { return m_worldWidth > 0 && m_canvasWidth > 0 && m_canvasHeight > 0 && m_zoom > 0; }

    int32_t m_worldWidth = 0;
    int32_t m_worldHeight = 0;
    int32_t m_zoom = 1;
    float m_zoomPercent = 0.0f;
    int32_t m_maxZoom = kMiniMapDefaultMaxZoom;
    int32_t m_firstColumn = 0, m_lastColumn = 0, m_firstRow = 0, m_lastRow = 0;
    int32_t m_sectorsAcross = 0;
    int32_t m_sectorRows = 0;
    int32_t m_pixelsPerSector = 0;
    int32_t m_canvasWidth = 0, m_canvasHeight = 0;
    int32_t m_originX = 0, m_originY = 0;
    std::unique_ptr<LayeredCanvas> m_canvas;
};
