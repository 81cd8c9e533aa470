// The minimap's drawing core: world/canvas mapping, zoom and scrolling, and the primitives the
// layer painters draw with. The mapping keeps the integer order of its formulas (each division
// truncating) so that markers land on the same pixels at every zoom; products are taken in 64 bits.
#include "MapView/MiniMapCore.h"

#include "Window/LayeredCanvas.h"
#include "Window/PrimitiveBatch.h"

namespace {

// round(v) as the painters use it: truncate(v + 0.5), for non-negative values.
int32_t RoundMiniMapSize(float v) {
    return static_cast<int32_t>(v + 0.5f);
}

// The mapping formulas run in 64 bits so their products fit; this keeps the low 32 bits without a
// range check, so callers must supply values whose quotient fits.
int32_t NarrowMiniMapValue(int64_t v) {
    return static_cast<int32_t>(v);
}

// Pixels a sector may lie off the canvas and still be drawn: a marker near its edge can reach in.
constexpr int32_t kMiniMapCullMargin = 8;

} // namespace

// Constructor and destructor are defined here, not in the header, because the header only
// forward-declares LayeredCanvas and destroying the unique_ptr needs the complete type.
CMiniMapCore::CMiniMapCore() = default;

CMiniMapCore::~CMiniMapCore() = default;

// The old canvas goes before the new one is made, and the mapping fields are written after the
// device has succeeded. A device failure therefore leaves no canvas but the earlier mapping
// numbers, which is why the drawing methods test m_canvas and not just HasMapping(). Zoom and
// origin are not touched; a SetZoom call afterwards fits them to the new world.
bool CMiniMapCore::Create(gfx::Device* device, int32_t width, int32_t height, int32_t sectors, int32_t rows,
                          bool asTexture, bool systemMemory) {
    if (device == nullptr || width < 1 || height < 1 || sectors < 1 || rows < 1) {
        return false;
    }
    m_canvas.reset();
    auto canvas = std::make_unique<LayeredCanvas>();
    canvas->SetName("Map Canvas");
    canvas->SetLayerCount(kMiniMapLayerCount);
    if (canvas->Create(device, static_cast<uint32_t>(width), static_cast<uint32_t>(height), gfx::Format::A8R8G8B8,
                       asTexture, systemMemory) != gfx::kOk) {
        return false;
    }
    m_canvas = std::move(canvas);
    m_canvasWidth = width;
    m_canvasHeight = height;
    // Both world sides come from sectors, so one VisibleExtent() serves both axes; rows feeds
    // GetPixelsPerTile(). Ten sectors make a world of 15000 x 15000 units.
    m_worldWidth = sectors * kMiniMapSectorSize;
    m_worldHeight = sectors * kMiniMapSectorSize;
    m_sectorsAcross = sectors;
    m_sectorRows = rows;
    // Truncated: 256 pixels over 10 sectors give 25. A canvas with fewer pixels than sectors would
    // give 0, so the value is raised to 1.
    m_pixelsPerSector = width / sectors;
    if (m_pixelsPerSector <= 0) {
        m_pixelsPerSector = 1;
    }
    return true;
}

// The canvas width cancels out, leaving the world width over the zoom: 15000 units at zoom 4 show
// 3750.
int32_t CMiniMapCore::VisibleExtent() const {
    if (!HasMapping()) {
        return 0;
    }
    return NarrowMiniMapValue(int64_t{m_worldWidth} * m_canvasWidth / m_canvasWidth / m_zoom);
}

// The division truncates before the zoom is applied, so results are multiples of the zoom. With a
// world of 15000, a 256 pixel canvas, origin 0 and zoom 3, x = 1500 gives 25 * 3 = 75, not 76.
// Points outside the view are not clamped and may be negative.
int32_t CMiniMapCore::WorldToCanvasX(int32_t x) const {
    if (!HasMapping()) {
        return 0;
    }
    return NarrowMiniMapValue((int64_t{x} - m_originX) * m_canvasWidth / m_worldWidth * m_zoom);
}

// World y grows upwards and canvas y downwards, so the origin's y lands on the bottom edge. With a
// world of 15000, height 256, origin 0 and zoom 3, y = 1500 gives 256 - 75 = 181.
int32_t CMiniMapCore::WorldToCanvasY(int32_t y) const {
    if (!HasMapping()) {
        return 0;
    }
    return NarrowMiniMapValue(m_canvasHeight - (int64_t{y} - m_originY) * m_canvasHeight / m_worldHeight * m_zoom);
}

// Reverses WorldToCanvasX() only up to truncation: at a world of 15000, width 256 and zoom 3,
// world 1500 goes to pixel 75, which comes back as 4394 / 3 = 1464. Don't store round-tripped
// positions.
int32_t CMiniMapCore::CanvasToWorldX(int32_t px) const {
    if (!HasMapping()) {
        return 0;
    }
    return NarrowMiniMapValue(int64_t{px} * m_worldWidth / m_canvasWidth / m_zoom + m_originX);
}

// Pixel row m_canvasHeight gives the origin's y, and row 0 gives the origin plus the visible
// extent.
int32_t CMiniMapCore::CanvasToWorldY(int32_t py) const {
    if (!HasMapping()) {
        return 0;
    }
    return NarrowMiniMapValue((int64_t{m_canvasHeight} - py) * m_worldHeight / m_canvasHeight / m_zoom + m_originY);
}

// Uses the row count, not the world height: 256 pixels at zoom 3 over 10 rows give 768 / 150 =
// 5.12.
float CMiniMapCore::GetPixelsPerTile() const {
    if (m_sectorRows < 1) {
        return 0.0f;
    }
    return static_cast<float>(m_canvasHeight * m_zoom) / static_cast<float>(m_sectorRows * kMiniMapTilesPerSector);
}

// The origin drops out of the difference: an extent of 3750 gives 2.5 sectors, and no mapping
// gives 0, which SetZoom() and FitZoom() test before dividing.
float CMiniMapCore::GetVisibleSectors() const {
    const int32_t extent = VisibleExtent();
    return (static_cast<float>(m_originX + extent) - static_cast<float>(m_originX)) /
           static_cast<float>(kMiniMapSectorSize);
}

// The y axis is flipped, so the row's upper world edge yields the smaller canvas y and becomes
// top. The margin is inclusive: a right edge at -8 still counts as visible, one at -9 does not.
bool CMiniMapCore::IsSectorVisible(int32_t column, int32_t row) const {
    if (!HasMapping()) {
        return false;
    }
    const int32_t left = WorldToCanvasX(column * kMiniMapSectorSize);
    const int32_t right = WorldToCanvasX(column * kMiniMapSectorSize + kMiniMapSectorSize);
    const int32_t top = WorldToCanvasY(row * kMiniMapSectorSize + kMiniMapSectorSize);
    const int32_t bottom = WorldToCanvasY(row * kMiniMapSectorSize);
    return right >= -kMiniMapCullMargin && left <= m_canvasWidth + kMiniMapCullMargin &&
           bottom >= -kMiniMapCullMargin && top <= m_canvasHeight + kMiniMapCullMargin;
}

// The maximum zoom is not checked here but in ZoomIn(). m_zoom must be set before
// UpdateVisibleRange(), which clamps the origin by the new extent.
int32_t CMiniMapCore::SetZoom(int32_t level) {
    // Every conversion divides by the zoom, so 0 is refused like a negative level.
    if (level < 1) {
        return 0;
    }
    m_zoom = level;
    UpdateVisibleRange();
    const float visible = GetVisibleSectors();
    // At zoom 4 with 10 sectors, 2.5 are visible and the result is 400; showing the whole world is
    // 100.
    m_zoomPercent = visible > 0.0f ? static_cast<float>(m_sectorsAcross) / visible * 100.0f : 0.0f;
    return 1;
}

void CMiniMapCore::FitZoom(int32_t /*unused*/) {
    const float visible = GetVisibleSectors();
    if (visible <= 0.0f) {
        return;
    }
    const int32_t fitted = static_cast<int32_t>(static_cast<float>(m_sectorsAcross) / visible);
    m_zoom = fitted < 1 ? 1 : fitted;
}

// Passing the origin back through SetOrigin() clamps it again, since a smaller zoom widens the
// extent and can push the view past the world's edge.
void CMiniMapCore::UpdateVisibleRange() {
    SetOrigin(m_originX, m_originY);
    const int32_t extent = VisibleExtent();
    m_firstColumn = m_originX / kMiniMapSectorSize;
    m_firstRow = m_originY / kMiniMapSectorSize;
    // The last column and row can be one past the final index: at zoom 1 with 10 sectors, 15000 /
    // 1500 gives 10 while sectors run from 0 to 9. Loops over sectors must bound them.
    m_lastColumn = (m_originX + extent) / kMiniMapSectorSize;
    m_lastRow = (m_originY + extent) / kMiniMapSectorSize;
}

// Clamps to 0 first and then to the far edge; the extent is no larger than the world, so the
// second step cannot go negative. At world 15000 and zoom 4, x = 12000 becomes 15000 - 3750 =
// 11250. The visible columns and rows are not refreshed here, so follow with UpdateVisibleRange().
void CMiniMapCore::SetOrigin(int32_t x, int32_t y) {
    m_originX = x < 0 ? 0 : x;
    m_originY = y < 0 ? 0 : y;
    const int32_t extent = VisibleExtent();
    if (int64_t{m_originX} + extent > m_worldWidth) {
        m_originX = m_worldWidth - extent;
    }
    if (int64_t{m_originY} + extent > m_worldHeight) {
        m_originY = m_worldHeight - extent;
    }
}

// Moves the origin against dx so the picture follows the drag; dy keeps its sign because the y
// axis is flipped. At world 15000, canvas 256 and zoom 1, dx = 10 gives -585 and dy = 10 gives
// 15000 - 14414 = 586, the odd unit coming from truncation.
void CMiniMapCore::ScrollByPixels(int32_t dx, int32_t dy) {
    if (!HasMapping()) {
        return;
    }
    const int64_t ww = m_worldWidth, wh = m_worldHeight, cw = m_canvasWidth, ch = m_canvasHeight;
    const int64_t worldDx = -(ww * dx / cw / m_zoom);
    const int64_t worldDy = wh * ch / ch / m_zoom - (ch - dy) * wh / ch / m_zoom;
    ScrollBy(NarrowMiniMapValue(worldDx), NarrowMiniMapValue(worldDy));
}

// The sums are plain 32-bit additions made before SetOrigin() clamps, so the steps must be small
// enough not to overflow.
void CMiniMapCore::ScrollBy(int32_t dx, int32_t dy) {
    SetOrigin(m_originX + dx, m_originY + dy);
}

// Near an edge the clamp wins and the point is off centre: x = 1000 with an extent of 3750 asks
// for -875 and gets 0. At zoom 1 the origin ends at 0, 0.
void CMiniMapCore::CenterOn(int32_t x, int32_t y) {
    const int32_t half = VisibleExtent() / 2;
    SetOrigin(x - half, y - half);
}

int32_t CMiniMapCore::ZoomOut() {
    if (m_zoom <= 1) {
        return 0;
    }
    return SetZoom(m_zoom - 1);
}

// The one place here that enforces m_maxZoom; at the limit it returns 0 and changes nothing.
int32_t CMiniMapCore::ZoomIn() {
    if (m_zoom + 1 > m_maxZoom) {
        return 0;
    }
    return SetZoom(m_zoom + 1);
}

void CMiniMapCore::OnLostDevice() {
    if (m_canvas) {
        m_canvas->Invalidate();
    }
}

void CMiniMapCore::OnResetDevice(gfx::Device* device) {
    if (m_canvas && device != nullptr) {
        m_canvas->Restore(device);
    }
}

// Lines span the whole world, not just the visible part. The four ends are the pixels of the
// world's edges, dividing before the zoom as WorldToCanvasX() and WorldToCanvasY() do, so lines
// meet exactly at the border.
void CMiniMapCore::DrawGrid() {
    if (!m_canvas || !HasMapping()) {
        return;
    }
    const int64_t ww = m_worldWidth, wh = m_worldHeight, cw = m_canvasWidth, ch = m_canvasHeight;
    const auto y0 = static_cast<float>(ch + m_zoom * (ch * m_originY / wh));
    const auto y1 = static_cast<float>(ch - m_zoom * ((wh - m_originY) * ch / wh));
    const auto x0 = static_cast<float>(-(m_zoom * (cw * m_originX / ww)));
    const auto x1 = static_cast<float>((ww - m_originX) * cw / ww * m_zoom);
    LineListBatch* lines = nullptr;
    // Ten sectors need eleven lines each way, hence the <=. One loop does both axes because the
    // world is square.
    for (int32_t i = 0; i <= m_sectorsAcross; ++i) {
        const int32_t p = i * kMiniMapSectorSize;
        const auto px = static_cast<float>(WorldToCanvasX(p));
        const auto py = static_cast<float>(WorldToCanvasY(p));
        m_canvas->AddLine(kMiniMapGridLayer, px, y0, 0.0f, px, y1, 0.0f, kMiniMapGridColor, &lines);
        m_canvas->AddLine(kMiniMapGridLayer, x0, py, 0.0f, x1, py, 0.0f, kMiniMapGridColor, &lines);
    }
}

void CMiniMapCore::DrawMarker(int32_t x, int32_t y, float size, uint32_t color, uint32_t secondColor,
                              TriangleStripBatch** squares, TriangleFanBatch** discs) {
    if (!m_canvas) {
        return;
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The small square has its corner, not its centre, on the point. From size 2 up the inner disc
    // gets a fifth of the size: size 5 gives radii 1 and 5, while size 2 gives an inner radius of
    // 0.
    if (size < 2.0f) {
        m_canvas->AddStripQuad(kMiniMapMarkerLayer, fx, fy, 0.0f, fx + 2.0f, fy + 2.0f, 0.0f, color, squares);
        return;
    }
    // The small disc in the second colour goes first, so the marker's own disc covers it.
    m_canvas->AddFilledCircle(kMiniMapMarkerLayer, fx, fy, 0.0f, static_cast<float>(RoundMiniMapSize(0.2f * size)),
                              secondColor, kMiniMapCircleSegments, discs);
    m_canvas->AddFilledCircle(kMiniMapMarkerLayer, fx, fy, 0.0f, static_cast<float>(RoundMiniMapSize(size)), color,
                              kMiniMapCircleSegments, discs);
}

void CMiniMapCore::DrawDot(int32_t x, int32_t y, float size, uint32_t color, TriangleStripBatch** squares,
                           TriangleFanBatch** discs) {
    if (!m_canvas) {
        return;
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Sizes above 1 round to a radius of at least 1: 1.2 gives 1 and 1.5 gives 2.
    if (size <= 1.0f) {
        m_canvas->AddStripQuad(kMiniMapDotLayer, fx, fy, 0.0f, fx + 2.0f, fy + 2.0f, 0.0f, color, squares);
        return;
    }
    m_canvas->AddFilledCircle(kMiniMapDotLayer, fx, fy, 0.0f, static_cast<float>(RoundMiniMapSize(size)), color,
                              kMiniMapCircleSegments, discs);
}

// Here size only chooses the shape; halfSide sets the dimensions. At x = 100 a halfSide of 3 spans
// 97 to 103.
void CMiniMapCore::DrawSquareMarker(int32_t x, int32_t y, uint32_t color, float size, int32_t halfSide,
                                    TriangleStripBatch** squares) {
    if (!m_canvas) {
        return;
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (size <= 1.0f) {
        m_canvas->AddStripQuad(kMiniMapSquareMarkerLayer, fx, fy, 0.0f, fx + 2.0f, fy + 2.0f, 0.0f, color, squares);
        return;
    }
    const auto h = static_cast<float>(halfSide);
    m_canvas->AddStripQuad(kMiniMapSquareMarkerLayer, fx - h, fy - h, 0.0f, fx + h, fy + h, 0.0f, color, squares);
}

void CMiniMapCore::DrawSquare(int32_t x, int32_t y, uint32_t color, float /*size*/, int32_t halfSide,
                              TriangleStripBatch** squares) {
    if (!m_canvas) {
        return;
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), h = static_cast<float>(halfSide);
    m_canvas->AddStripQuad(kMiniMapSquareLayer, fx - h, fy - h, 0.0f, fx + h, fy + h, 0.0f, color, squares);
}

void CMiniMapCore::DrawRing(int32_t x, int32_t y, uint32_t color, int32_t r1, int32_t r2, TriangleStripBatch** squares,
                            LineStripBatch** circles) {
    if (!m_canvas) {
        return;
    }
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Only r2 selects the fallback square; r1 is then ignored.
    if (r2 == 0) {
        m_canvas->AddStripQuad(kMiniMapRingLayer, fx, fy, 0.0f, fx + 2.0f, fy + 2.0f, 0.0f, color, squares);
        return;
    }
    m_canvas->AddCircle(kMiniMapRingLayer, fx, fy, 0.0f, static_cast<float>(r1), kMiniMapRingOuterColor,
                        kMiniMapCircleSegments, circles);
    m_canvas->AddCircle(kMiniMapRingLayer, fx, fy, 0.0f, static_cast<float>(r2), color, kMiniMapCircleSegments,
                        circles);
}
