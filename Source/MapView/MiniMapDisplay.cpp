// The minimap's window side: the layout control, the first draw that builds the canvases and the
// screen quad (a square or a diamond), the repaint with the view frame, drawing, and the mouse.
#include "Civs/GameView.h"
#include "MapView/MiniMap.h"

#include "Core/ModelHooks.h"
#include "MapView/GameScreen.h"
#include "Galaxy/Galaxy.h"
#include "Ships/StarShip.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/LayeredCanvas.h"
#include "Window/MWinEditFields.h"
#include "Window/PrimitiveBatch.h"
#include "Window/RenderStateStack.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>

namespace {

// A non-owning pointer; the destructor clears it when the registered minimap goes away, so readers
// must accept null.
CMiniMap* g_mainMiniMap = nullptr;

// The last point of a middle-button drag, one for every minimap.
int16_t g_miniMapDragX = 0;
int16_t g_miniMapDragY = 0;

constexpr uint32_t kMiniMapViewFrameColor = 0xFF0B71BDu;
constexpr uint32_t kMiniMapViewFrameWidth = 3;
// Must agree with the QuadVertex layout that BuildQuad() fills: four position floats, a colour and
// one pair of texture coordinates. Changing one without the other makes the device misread the
// vertices.
constexpr uint32_t kMiniMapQuadFvf = 0x144;
// A pan this far in world units between two mouse messages is a jump, not a drag.
constexpr float kMiniMapMaxPan = 2000.0f;
constexpr uint16_t kMiniMapLeftButton = 0x0001;
// 45 degrees in radians, the turn of the diamond shape.
constexpr float kMiniMapQuarterTurn = 0.785398163f;

// Adapter with the signature the control registry calls; only the parent and the id are used, and
// the id is cut to 16 bits.
MWin* MakeMiniMapControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    return CreateMiniMapControl(parent, static_cast<uint16_t>(id));
}

} // namespace

CMiniMap* GetMainMiniMap() {
    return g_mainMiniMap;
}

// Takes no ownership; null unregisters the current one.
void SetMainMiniMap(CMiniMap* minimap) {
    g_mainMiniMap = minimap;
}

// The id is set before the control is handed out because NotifyOwner() puts it into every event
// the parent receives.
MWin* CreateMiniMapControl(MWin* parent, uint16_t windowId) {
    auto* minimap = new CMiniMap(parent);
    minimap->SetId(windowId);
    return minimap;
}

int32_t RegisterMiniMapType(MWinEditFields& controls) {
    return controls.RegisterCustomType(kMiniMapControlType, &MakeMiniMapControl, nullptr, nullptr, "MiniMap");
}

// No canvas is built here, since that needs a device; the first Render() does it. Ticks are
// enabled because the TimerTick case in OnEvent() paints pending redraws.
CMiniMap::CMiniMap(MWin* parent) : classEditFieldWin(parent) {
    SetName("MiniMap");
    EnableTickEvents();
}

// Drops the global pointer and the mouse capture if they refer to this window, so neither is left
// pointing at a destroyed object.
CMiniMap::~CMiniMap() {
    if (g_mainMiniMap == this) {
        g_mainMiniMap = nullptr;
    }
    if (GetCaptureWindow() == this) {
        ReleaseCaptureWindow();
    }
    m_composite.reset();
}

// Only stores the request. The canvases take the size in InitialiseDisplay(), while BuildQuad()
// and ScreenToWorld() read the stored values directly, so set it before the display is built. If
// either side is below 1, both old values stay.
void CMiniMap::SetCanvasSize(int32_t width, int32_t height) {
    if (width >= 1 && height >= 1) {
        m_requestedWidth = width;
        m_requestedHeight = height;
    }
}

// Computes the four screen vertices and the matching screen-to-canvas transform together, so that
// clicks land on what is drawn. Both come from the screen rectangle at the time of the call and go
// stale if the control moves.
void CMiniMap::BuildQuad() {
    const WindowRect& r = GetScreenRect();
    const auto left = static_cast<float>(r.left), top = static_cast<float>(r.top);
    const auto right = static_cast<float>(r.right), bottom = static_cast<float>(r.bottom);
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    // Vertices are in triangle strip order: upper left, upper right, lower left, lower right for
    // the square; left, top, bottom, right for the diamond. The texture coordinates from i & 1 and
    // i >> 1 thus put the canvas's upper left corner at the diamond's left tip.
    const float xs[2][4] = {{left, right, left, right}, {left, cx, cx, right}};
    const float ys[2][4] = {{top, top, bottom, bottom}, {cy, top, bottom, cy}};
    const int32_t shape = m_diamond != 0 ? 1 : 0;
    for (size_t i = 0; i < 4; ++i) {
        m_quad[i] = {
            xs[shape][i], ys[shape][i], 0.4f, 1.0f, 0xFFFFFFFFu, static_cast<float>(i & 1), static_cast<float>(i >> 1)};
    }
    const float width = right - left, height = bottom - top;
    const auto cw = static_cast<float>(m_requestedWidth), ch = static_cast<float>(m_requestedHeight);
    // An empty rectangle has no inverse and would lead to a division by zero, so the transform is
    // set to all zeros.
    if (width <= 0.0f || height <= 0.0f) {
        m_inverse = {};
        return;
    }
    // For a control 200 wide at left = 100 with a 400 pixel canvas, the factor is 2 and the offset
    // -200, so screen x = 150 gives canvas pixel 100.
    if (shape == 0) {
        // Square: px = (x - left) * cw / width.
        m_inverse = {cw / width, 0.0f, -left * cw / width, 0.0f, ch / height, -top * ch / height};
        return;
    }
    // Diamond: the canvas turned by -45 degrees (row vectors times the z rotation), scaled by
    // (width / (sqrt 2 cw), height / (sqrt 2 ch)) and moved to (left, middle):
    //   X = a px + d py + tx,  Y = b px + e py + ty.
    // The stored transform is its inverse, a screen point to a canvas pixel.
    const float sx = width / (std::sqrt(2.0f) * cw), sy = height / (std::sqrt(2.0f) * ch);
    const float c = std::cos(-kMiniMapQuarterTurn), s = std::sin(-kMiniMapQuarterTurn);
    // The sine and cosine cancel the square roots: a and d become width / (2 cw), b becomes
    // -height / (2 ch) and e its positive twin. Canvas corner (cw, 0) therefore moves half the
    // width right and half the height up from the left tip, which is the diamond's top, the same
    // place as vertex 1.
    const float a = c * sx, b = s * sy, d = -s * sx, e = c * sy;
    const float tx = left, ty = top + height / 2.0f;
    // Works out to width * height / (2 cw ch), which is positive for a non-empty rectangle.
    const float det = a * e - b * d;
    if (det == 0.0f) {
        m_inverse = {};
        return;
    }
    m_inverse = {e / det, -d / det, (d * ty - e * tx) / det, -b / det, a / det, (b * tx - a * ty) / det};
}

// Rebuilds the quad at once, because the mouse transform depends on the shape as well.
void CMiniMap::SetDiamond(int32_t flag) {
    m_diamond = flag != 0 ? 1 : 0;
    BuildQuad();
}

// Runs from Render() whenever m_initialised is 0, so on the first draw and again after a device
// loss. With no galaxy the sector count is 0, Create() refuses it, and a later draw tries again.
bool CMiniMap::InitialiseDisplay(gfx::Device* device) {
    BuildQuad();
    const classGalaxy* galaxy = GameView::Galaxy();
    const int32_t sectors = galaxy != nullptr ? galaxy->sectorsAcross : 0;
    if (!CMiniMapCore::Create(device, m_requestedWidth, m_requestedHeight, sectors, sectors, true, false)) {
        return false;
    }
    // Held in a local until its creation succeeds, so a failure does not replace m_composite.
    // Layer 1 takes the view frame, and the map arrives through RenderOver() in Repaint().
    auto composite = std::make_unique<LayeredCanvas>();
    composite->SetName("Composite Canvas");
    composite->SetLayerCount(2);
    composite->SetClearEnabled(false);
    if (composite->Create(device, static_cast<uint32_t>(m_requestedWidth), static_cast<uint32_t>(m_requestedHeight),
                          gfx::Format::A8R8G8B8, true, false) != gfx::kOk) {
        return false;
    }
    m_composite = std::move(composite);
    m_compositeCurrent = false;
    const WindowRect& r = GetScreenRect();
    // Negative values are raised to 0 first, as the cast to unsigned would turn them into huge
    // ones. Only the position moves then; the width and height still come from the full rectangle.
    m_viewport = {static_cast<uint32_t>(std::max<int32_t>(r.left, 0)),
                  static_cast<uint32_t>(std::max<int32_t>(r.top, 0)),
                  static_cast<uint32_t>(std::max(r.right - r.left, 0)),
                  static_cast<uint32_t>(std::max(r.bottom - r.top, 0)),
                  0.0f,
                  1.0f};
    // Has to follow Create(), since the visible range and zoom percentage are worked out from the
    // new world size.
    SetZoom(1);
    NotifyOwner(minimapevent::ZoomChanged, 0);
    // Both flags must be set before Repaint(): it returns early while m_initialised is 0 and skips
    // the painters unless a redraw is pending.
    m_initialised = 1;
    m_redrawPending = 1;
    Repaint();
    return true;
}

// Recentres and notifies the owner even when the zoom was already at its limit, since the results
// of ZoomIn() and ZoomOut() are not looked at.
void CMiniMap::StepZoom(bool in) {
    if (in) {
        ZoomIn();
    } else {
        ZoomOut();
    }
    CenterOnViewFrame();
    NotifyOwner(minimapevent::ZoomChanged, 0);
}

// The parameter can be a pointer to a local array of the caller, as in NotifyPress(), so a
// receiver must copy the point during the event and not keep the pointer.
void CMiniMap::NotifyOwner(uint32_t kind, EventParam parameter) {
    if (MWin* parent = GetParent()) {
        parent->FireEvent(EventCode(kind, GetId()), GetId(), parameter);
    }
}

// Works in stages, each with its own condition: a pending redraw refills the canvas layers, a
// dirty canvas is rendered to its texture, and the composite then combines that texture with the
// view frame. Moving the frame alone therefore does not run the painters again.
void CMiniMap::Repaint() {
    if (IsHiddenInTree() != 0 || !m_canvas || m_initialised == 0) {
        return;
    }
    gfx::Device* device = GetAppHooks()->GetDevice();
    if (m_redrawPending != 0) {
        m_canvas->ClearLayer(-1);
        m_redrawPending = 0;
        const classGalaxy* galaxy = GameView::Galaxy();
        // Without a galaxy or its first star the canvas has been cleared and stays blank.
        if (galaxy != nullptr && GameView::Star(0) != nullptr) {
            // One background.
            if (m_switches.ownership != 0) {
                PaintOwnership();
            } else if (m_switches.manufacturing != 0) {
                PaintManufacturing();
            } else if (m_switches.population != 0) {
                PaintPopulation();
            } else {
                PaintUnexplored();
            }
            // Ranges are drawn only for a selected ship of the current player, and left out while
            // the middle button drags the map.
            classStarShip* selected = galaxy->selectedShip;
            if (selected != nullptr && m_switches.ranges == 1 && m_middleDrag == 0 &&
                selected->GetOwner() == g_currentPlayer) {
                PaintRanges();
            }
            // The grid has its own layer below the marker and dot layers, so its place in this
            // sequence does not decide what covers it.
            if (m_switches.grid != 0) {
                DrawGrid();
            }
            if (m_switches.stars != 0) {
                PaintStars();
            }
            if (m_switches.planets != 0) {
                PaintPlanets();
            }
            if (m_switches.resources == 1) {
                PaintResources();
            }
            if (m_switches.ships != 0) {
                PaintShips();
            }
            if (m_switches.autoPilot != 0) {
                PaintAutoPilot();
            }
            if (m_switches.tradeRoutes != 0) {
                PaintTradeRoutes();
            }
            if (m_switches.rallyPoints != 0) {
                PaintRallyPoints();
            }
            if (m_switches.trackedObject != 0) {
                PaintTrackedObject();
            }
            if (m_switches.anomalies != 0) {
                PaintAnomalies();
            }
            if (m_switches.asteroidFields != 0) {
                PaintAsteroidFields();
            }
        }
    }
    // The painters above are handed no device; the two renders below need one.
    if (device == nullptr) {
        return;
    }
    if (m_canvas->IsDirty()) {
        m_canvas->Render(device);
    }
    // Tested again because the render may have failed. A canvas that is still dirty leaves the old
    // composite in place, and the next Render() calls Repaint() again.
    if (!m_canvas->IsDirty() && m_composite) {
        m_composite->ClearLayer(-1);
        // Remembered so that Render() can notice when the frame is switched on or off and rebuild
        // the composite.
        m_compositeWithFrame = ViewFrameShown();
        if (m_compositeWithFrame) {
            PaintViewFrame();
        }
        gfx::Texture* texture = m_canvas->GetTexture();
        // Drawing it again would not mend a failed draw: a lost device makes it stale instead.
        m_composite->RenderOver(device, texture);
        m_compositeCurrent = true;
        // GetTexture() hands out a counted reference, so each use is paired with a Release().
        if (texture != nullptr) {
            texture->Release();
        }
    }
}

// Builds the display on first use, refreshes the composite if something has changed, then draws it
// as one textured quad. Returns 0 on success, and kFail when hidden, without a device or when the
// display could not be built.
gfx::Result CMiniMap::Render(gfx::Device* device, FontManager* /*fonts*/) {
    if (IsHiddenInTree() != 0 || device == nullptr) {
        return gfx::kFail;
    }
    if (m_initialised == 0 && !InitialiseDisplay(device)) {
        return gfx::kFail;
    }
    // Repainted only when something changed: the canvas, the composite (view frame) or a redraw.
    if ((m_canvas && m_canvas->IsDirty()) ||
        (m_composite && (!m_compositeCurrent || m_compositeWithFrame != ViewFrameShown())) || m_redrawPending != 0) {
        Repaint();
    }
    if (!m_composite) {
        return gfx::kFail;
    }
    // The viewport and both sampler filters are saved by hand, and the render states go on a stack
    // that must be popped in reverse order below. A state pushed without its pop would leak into
    // whatever is drawn next.
    gfx::Viewport saved{};
    device->GetViewport(&saved);
    device->SetViewport(&m_viewport);
    PushRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    PushRenderState(gfx::RenderState::ZWriteEnable, 0);
    PushRenderState(gfx::RenderState::ZEnable, 0);
    PushRenderState(gfx::RenderState::Lighting, 0);
    uint32_t magFilter = 0, minFilter = 0;
    device->GetSamplerState(0, gfx::SamplerState::MagFilter, &magFilter);
    device->GetSamplerState(0, gfx::SamplerState::MinFilter, &minFilter);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::texfilter::Linear);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::texfilter::Linear);
    device->SetFVF(kMiniMapQuadFvf);
    gfx::Texture* texture = m_composite->GetTexture();
    device->SetTexture(0, texture);
    // Two triangles from the four strip vertices; the stride must stay the size of QuadVertex.
    device->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, m_quad.data(), sizeof(QuadVertex));
    // The texture is unbound before it is released below, so the device is not left with it bound.
    device->SetTexture(0, nullptr);
    device->SetSamplerState(0, gfx::SamplerState::MagFilter, magFilter);
    device->SetSamplerState(0, gfx::SamplerState::MinFilter, minFilter);
    PopRenderState(gfx::RenderState::Lighting);
    PopRenderState(gfx::RenderState::ZEnable);
    PopRenderState(gfx::RenderState::ZWriteEnable);
    PopRenderState(gfx::RenderState::AlphaBlendEnable);
    device->SetViewport(&saved);
    if (texture != nullptr) {
        texture->Release();
    }
    return 0;
}

// Clearing m_initialised makes the next Render() go through InitialiseDisplay(), which makes new
// canvases and starts again at zoom 1.
void CMiniMap::OnLostDevice() {
    CMiniMapCore::OnLostDevice();
    if (m_composite) {
        m_composite->Invalidate();
    }
    m_compositeCurrent = false;
    m_initialised = 0;
    classEditFieldWin::OnLostDevice();
}

// Restores the surfaces but leaves m_initialised alone, so after a loss the next draw still
// rebuilds the display.
void CMiniMap::OnResetDevice() {
    gfx::Device* device = GetAppHooks()->GetDevice();
    CMiniMapCore::OnResetDevice(device);
    if (m_composite && device != nullptr) {
        m_composite->Restore(device);
    }
    m_compositeCurrent = false;
    classEditFieldWin::OnResetDevice();
}

// Takes eight floats, x and y for each of four corners in world units. Null or the stored array
// itself keeps the current corners and just recomputes their pixels, which callers use after the
// origin or zoom has changed; the pointer test avoids copying the array onto itself.
void CMiniMap::SetViewFrame(const float* points, int32_t repaint) {
    if (points != nullptr && points != m_viewFrame.data()) {
        std::copy(points, points + 8, m_viewFrame.begin());
    }
    m_compositeCurrent = false;
    // There is no mapping to convert with yet, so only the world corners are kept.
    if (m_initialised == 0) {
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        m_viewFramePixels[i * 2] = WorldToCanvasX(static_cast<int32_t>(m_viewFrame[i * 2]));
        m_viewFramePixels[i * 2 + 1] = WorldToCanvasY(static_cast<int32_t>(m_viewFrame[i * 2 + 1]));
    }
    if (repaint != 0) {
        Repaint();
    }
}

// Centres on the mean of the four corners: x values of 0, 1000, 0 and 1000 give 500. The origin
// has to move before SetViewFrame() runs, as the frame's pixels are computed from it.
void CMiniMap::CenterOnViewFrame() {
    const float x = (m_viewFrame[0] + m_viewFrame[2] + m_viewFrame[4] + m_viewFrame[6]) / 4.0f;
    const float y = (m_viewFrame[1] + m_viewFrame[3] + m_viewFrame[5] + m_viewFrame[7]) / 4.0f;
    CenterOn(static_cast<int32_t>(x), static_cast<int32_t>(y));
    UpdateVisibleRange();
    SetDirty(1, 0);
    // The frame's pixels follow the new origin and zoom; this also repaints.
    SetViewFrame(m_viewFrame.data(), 1);
}

// The corners are stored in strip order, so the outline runs 0, 1, 3, 2; joining them in index
// order would draw crossing diagonals. The frame goes on the composite, not the map canvas, so it
// can move without a repaint of the map.
void CMiniMap::PaintViewFrame() {
    if (!m_composite) {
        return;
    }
    // Edges 0-1, 1-3, 3-2 and 2-0.
    constexpr int32_t kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    QuadBatch* lines = nullptr;
    for (const auto& edge : kEdges) {
        const auto from = static_cast<size_t>(edge[0]) * 2, to = static_cast<size_t>(edge[1]) * 2;
        m_composite->AddThickLine(
            1, static_cast<float>(m_viewFramePixels[from]), static_cast<float>(m_viewFramePixels[from + 1]), 0.0f,
            static_cast<float>(m_viewFramePixels[to]), static_cast<float>(m_viewFramePixels[to + 1]), 0.0f,
            kMiniMapViewFrameWidth, kMiniMapViewFrameColor, &lines);
    }
}

// Goes from client to screen coordinates, through m_inverse to a canvas pixel, and on to world
// units. Returns false and leaves out untouched when the point is off the canvas, which includes
// the corners of the control around a diamond.
bool CMiniMap::ScreenToWorld(float* out, int32_t x, int32_t y) {
    int16_t sx = 0, sy = 0;
    ClientToScreen(static_cast<int16_t>(x), static_cast<int16_t>(y), &sx, &sy);
    const auto fx = static_cast<float>(sx), fy = static_cast<float>(sy);
    const float px = m_inverse[0] * fx + m_inverse[1] * fy + m_inverse[2];
    const float py = m_inverse[3] * fx + m_inverse[4] * fy + m_inverse[5];
    // Half-open range: pixel 0 is accepted, a value equal to the width is not. Negating the whole
    // test also refuses NaN, for which every comparison is false.
    if (!(px >= 0.0f && px < static_cast<float>(m_requestedWidth) && py >= 0.0f &&
          py < static_cast<float>(m_requestedHeight))) {
        return false;
    }
    out[0] = static_cast<float>(CanvasToWorldX(static_cast<int32_t>(px)));
    out[1] = static_cast<float>(CanvasToWorldY(static_cast<int32_t>(py)));
    return true;
}

// Converts both points with the same origin and scrolls by before minus now, so the map follows
// the cursor: 5000 before and 4700 now moves the origin by +300.
bool CMiniMap::PanByMouse(int32_t x, int32_t y, int32_t previousX, int32_t previousY) {
    float now[2] = {0, 0}, before[2] = {0, 0};
    if (!ScreenToWorld(now, x, y) || !ScreenToWorld(before, previousX, previousY)) {
        return false;
    }
    const float dx = before[0] - now[0], dy = before[1] - now[1];
    // Measured as a straight distance, with the limit itself refused: 1200 by 1600 is exactly 2000
    // and does not pan.
    if (std::sqrt(dx * dx + dy * dy) >= kMiniMapMaxPan) {
        return false;
    }
    // ScrollBy() only moves the origin, so the visible columns and rows must be refreshed after
    // it.
    ScrollBy(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    UpdateVisibleRange();
    return true;
}

// Needs both a press that began on this control and the button still being down. m_leftHeld is
// cleared when the mouse enters, so dragging in with the button held from elsewhere does not
// report points.
bool CMiniMap::NotifyPress(int32_t x, int32_t y) {
    float point[2] = {0, 0};
    if (m_leftHeld == 0 || (GetAppHooks()->GetMouseKeyState() & kMiniMapLeftButton) == 0 ||
        !ScreenToWorld(point, x, y)) {
        return false;
    }
    NotifyOwner(minimapevent::LeftPoint, reinterpret_cast<EventParam>(point));
    return true;
}

int32_t CMiniMap::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const EventPoint at = MouseEventPoint(p1, p2);
    const int32_t x = at.x;
    const int32_t y = at.y;
    // Does nothing without a drag, so leaving the window and releasing the button can both call
    // it. The flag is cleared before the repaint, because Repaint() leaves out the ranges while it
    // is set.
    const auto endDrag = [this] {
        if (m_middleDrag == 0) {
            return;
        }
        m_middleDrag = 0;
        if (GetCaptureWindow() == this) {
            ReleaseCaptureWindow();
        }
        SetViewFrame(m_viewFrame.data(), 1);
        SetDirty(1, 0);
    };
    switch (kind) {
    case wevent::MouseEnter:
        m_leftHeld = 0;
        return 1;
    case wevent::MouseLeave:
        m_leftHeld = 0;
        endDrag();
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::MiddleClick:
        NotifyPress(x, y);
        // The stored drag point advances only after an accepted pan; after a refused one the next
        // move is still measured from the old point.
        if (m_middleDrag != 0 && GetCaptureWindow() == this && PanByMouse(x, y, g_miniMapDragX, g_miniMapDragY)) {
            g_miniMapDragX = static_cast<int16_t>(x);
            g_miniMapDragY = static_cast<int16_t>(y);
            SetDirty(1, 0);
        }
        return 1;
    case wevent::RightClick: {
        float point[2] = {0, 0};
        if (ScreenToWorld(point, x, y)) {
            NotifyOwner(minimapevent::RightPoint, reinterpret_cast<EventParam>(point));
        }
        return 1;
    }
    case wevent::LeftUp:
        if (CGameScreen* screen = GetGameScreen(); screen != nullptr && screen->IsHiddenInTree() == 0) {
            screen->UpdateLocationTitle();
        }
        m_leftHeld = 0;
        return 1;
    case wevent::LeftDown:
        // Must be set before NotifyPress(), which refuses to report while it is 0.
        m_leftHeld = 1;
        NotifyPress(x, y);
        return 1;
    case wevent::Wheel:
        // A delta of 0 counts as zooming in.
        StepZoom(GetAppHooks()->GetWheelDelta() >= 0);
        return 1;
    case wevent::MiddleUp:
        InterfaceHooks().RequestMainScreenRefresh();
        endDrag();
        return 1;
    case wevent::MiddleDown:
        m_middleDrag = 1;
        // Capture is needed for the pan: the move case ignores the drag unless this window holds
        // it. The press position becomes the first reference point.
        SetCaptureWindow(this);
        g_miniMapDragX = static_cast<int16_t>(x);
        g_miniMapDragY = static_cast<int16_t>(y);
        return 1;
    case wevent::TimerTick:
        // Picks up redraws that were only flagged since the last tick, so several changes can
        // share one repaint; with nothing pending the event is reported as not handled.
        if (m_redrawPending != 0) {
            Repaint();
            m_redrawPending = 0;
            return 1;
        }
        return 0;
    case minimapevent::Refresh:
        SetDirty(1, 0);
        Repaint();
        return 1;
    case minimapevent::ViewFrame:
        // The second parameter carries a pointer to the eight corner floats; null reuses the
        // stored corners.
        SetViewFrame(reinterpret_cast<const float*>(p2), 1);
        return 1;
    default:
        return 0;
    }
}
