// The minimap control's content: the switchable layers, their painters over the model, the
// horizontal runs that territory and fog tiles are filled as, the layer switches and their
// preferences, and the object it marks (kept by kind and id, looked up at each paint).
#pragma once

#include "MapView/MiniMapCore.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class IniSettings;
class MWinEditFields;
class XRObject;
class classPlanet;

// Layers of the painters that are not the core's primitives.
constexpr int32_t kMiniMapBackgroundLayer = 1;
constexpr int32_t kMiniMapRangeLayer = 2;
constexpr int32_t kMiniMapRouteLayer = 8;
constexpr int32_t kMiniMapMarkLayer = 12;

constexpr uint32_t kMiniMapStarColor = 0xFFFFFFFFu;
constexpr uint32_t kMiniMapStarCoreColor = 0xFF7D7D7Du;
constexpr uint32_t kMiniMapMarkColor = 0xFFFFFFFFu;
constexpr uint32_t kMiniMapUnexploredColor = 0xFF404055u;
constexpr uint32_t kMiniMapAutoPilotColor = 0xFFFFFFFFu;
constexpr uint32_t kMiniMapResourceColor = 0xFFFFFFFFu;
constexpr uint32_t kMiniMapAnomalyColor = 0xFF6D6D6Du;
constexpr uint32_t kMiniMapAsteroidFieldColor = 0xFF929292u;
// Segments of the tracked object's circle.
constexpr uint32_t kMiniMapTrackedSegments = 60;

// The preferences section the main screen's minimap keeps its switches in.
constexpr const char* kMiniMapSettingsSection = "MiniMapSettings";

// Which layers the minimap draws; ownership, manufacturing and population choose one background
// (the toggles keep at most one on; with none the unexplored area is the background).
struct MiniMapSwitches {
    int32_t grid = 1;
    int32_t stars = 1;
    int32_t planets = 1;
    int32_t ownership = 1;
    int32_t manufacturing = 0;
    int32_t population = 0;
    int32_t ships = 1;
    int32_t autoPilot = 1;
    int32_t ranges = 1;
    int32_t viewFrame = 1;
    int32_t resources = 1;
    int32_t rallyPoints = 0;
    int32_t trackedObject = 0;
    int32_t tradeRoutes = 0;
    int32_t anomalies = 0;
    int32_t asteroidFields = 0;
};

// The events the minimap sends its parent (kind in the high 16 bits, the minimap's id low).
namespace minimapevent {
enum : uint32_t {
    Refresh = 0x041E,
    LeftPoint = 0x041F,
    ViewFrame = 0x0422,
    ZoomChanged = 0x042D,
    RightPoint = 0x043F,
};
}

// The layout control type number and keyword of the minimap.
constexpr uint32_t kMiniMapControlType = 12346;

class CMiniMap : public classEditFieldWin, public CMiniMapCore {
public:
    explicit CMiniMap(MWin* parent = nullptr);
    ~CMiniMap() override;

    using classEditFieldWin::Create;
    using CMiniMapCore::Create;

    // --- the window side
    // Draws the finished canvas as a square or a diamond; kFail while hidden.
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    gfx::Result RenderText(gfx::Device*, FontManager*) override { return 0; }
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The canvas size for the next first draw (256 x 256 by default).
    void SetCanvasSize(int32_t width, int32_t height);
    void SetDiamond(int32_t flag);
    bool IsDiamond() const { return m_diamond != 0; }
    // Four world points (x, y) in corner order 0-3; null keeps the stored ones.
    void SetViewFrame(const float* points, int32_t repaint);
    void CenterOnViewFrame();
    void PaintViewFrame();
    // The world point under a window point; false outside the canvas.
    bool ScreenToWorld(float* out, int32_t x, int32_t y);
    bool PanByMouse(int32_t x, int32_t y, int32_t previousX, int32_t previousY);
    bool NotifyPress(int32_t x, int32_t y);
    // One zoom level in or out (none past the limits), recentred on the map's view; the owner is
    // told the zoom changed (the wheel and the keypad keys).
    void StepZoom(bool in);
    // Rebuilds the canvas when a redraw is pending, then the composite with the view frame.
    virtual void Repaint();
    LayeredCanvas* GetCompositeCanvas() const { return m_composite.get(); }
    const std::array<float, 8>& GetViewFrame() const { return m_viewFrame; }
    const std::array<int32_t, 8>& GetViewFramePixels() const { return m_viewFramePixels; }
    bool IsMiddleDrag() const { return m_middleDrag != 0; }

    virtual void PaintStars();
    virtual void PaintTrackedObject();
    // The background when no other is chosen: unexplored sectors whole, and the unexplored tiles
    // of explored ones as runs.
    virtual void PaintUnexplored();
    // Alive, unfogged objects of their tables, as squares, square markers and rings.
    virtual void PaintResources();
    virtual void PaintAnomalies();
    // A field with a living mining base takes the colour of the base's bonus kind.
    virtual void PaintAsteroidFields();
    static uint32_t MiningBonusColor(int32_t bonusKind);
    // The current player's rally points as white crosses (dots when a tile is a pixel or less).
    virtual void PaintRallyPoints();
    // A line from each of the current player's autopiloted ships with orders to its destination
    // (not freighters on a trade route).
    virtual void PaintAutoPilot();
    virtual void SetDirty(int32_t flag, int32_t unused);
    // Territory: each major civilization's zone-of-control tiles in view as runs (layer 1).
    virtual void PaintOwnership();
    // Planets on explored tiles (every planet with "StellarCartography") as dots, in the owner's
    // colour when colonised on an explored tile.
    virtual void PaintPlanets();
    // Ships as triangles, freighters on routes and far starbases as dots, near starbases as crosses.
    virtual void PaintShips();
    // Planets of the current player and the civilizations it has met as discs sized by population.
    virtual void PaintPopulation();
    // The current player's established trade routes as lines between their planets' tile corners.
    virtual void PaintTradeRoutes();
    // Planets of the current player and the civilizations it has met as discs sized by their
    // colony's industry.
    virtual void PaintManufacturing();
    // The tiles within the selected ship's reach (its moves + 10 on its owner's distance layer), or
    // the whole canvas when the range rules are off; the current player's ship only.
    virtual void PaintRanges();
    // The territory colour of a civilization: 0xFFBD6B00 for category 2, else its colour with every
    // channel scaled by 0.7.
    static uint32_t TerritoryColor(int32_t category, uint32_t color);

    // Clears the initialised flag (the next draw rebuilds the canvas) and sets the zoom limit
    // from the galaxy's size.
    void Reset();
    // The zoom limit of a galaxy of a size in sectors: 5 up to 7, 7 up to 17, 9 from 18.
    static int32_t MaxZoomForGalaxy(int32_t sectorsAcross);
    // Reads the switches from "MiniMapSettings" and clears the trade routes switch.
    void LoadSettings(IniSettings& settings);

    // Each flips one switch, applies its side rules and asks for a redraw.
    void TogglePaintStars();
    void TogglePaintPlanets();
    void TogglePaintOwnership();
    void TogglePaintManufacturing();
    void TogglePaintPopulation();
    void TogglePaintShips();
    void TogglePaintAutoPilot();
    void TogglePaintRanges();
    void TogglePaintResources();
    void TogglePaintRallyPoints();
    void TogglePaintTrackedObject();
    void TogglePaintTradeRoutes();
    void TogglePaintAnomalies();
    void TogglePaintAsteroidFields();

    const MiniMapSwitches& GetSwitches() const { return m_switches; }
    MiniMapSwitches& Switches() { return m_switches; }

    // Marks an object; null leaves the mark as it is. The object is kept by kind and id, so one
    // removed from the galaxy is simply no longer found.
    void SetTrackedObject(const XRObject* object);
    // The marked object while the galaxy still holds it, else null.
    XRObject* GetTrackedObject() const;

    // Fills tiles (packed column low and row high 16 bits, in row order) as horizontal runs: a
    // tile that continues the open run's row at its right edge extends it; any other closes it.
    // All runs share the batch; each is clipped to the canvas.
    void FillTileRuns(int32_t layer, const std::vector<uint32_t>& tiles, uint32_t color, TriangleStripBatch** batch);

    bool IsInitialised() const { return m_initialised != 0; }
    bool IsRedrawPending() const { return m_redrawPending != 0; }
    // The view frame is drawn over the canvas unless switched off or while the middle button drags.
    bool ViewFrameShown() const { return m_middleDrag == 0 && m_switches.viewFrame == 1; }

protected:
    // One of the layer switches, for the toggles.
    using MiniMapSwitch = int32_t MiniMapSwitches::*;
    // Flips a switch; when it comes on, the switches named in offWhenOn go off.
    void ToggleSwitch(MiniMapSwitch which, std::initializer_list<MiniMapSwitch> offWhenOn = {});
    void AfterToggle();
    // Discs in the owners' colours on the active planets of the current player and the
    // civilizations it has met, on explored tiles, sized by amount (none where it is 0).
    void PaintPlanetDiscs(uint16_t (*amount)(const classPlanet& planet));
    // Alive, not fogged and in a sector on the canvas.
    bool IsPaintable(const XRObject* object) const;
    // A rectangle in either corner order, clipped to the canvas; nothing when nothing is left.
    void FillClippedRect(int32_t layer, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color,
                         TriangleStripBatch** batch);
    // The canvas point of an object's position.
    int32_t PositionX(const XRObject& object) const;
    int32_t PositionY(const XRObject& object) const;

    // The window side's first draw: the quad, its transform, both canvases and the viewport.
    bool InitialiseDisplay(gfx::Device* device);
    void BuildQuad();
    void NotifyOwner(uint32_t kind, EventParam parameter);

    struct QuadVertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };

    MiniMapSwitches m_switches;
    int32_t m_diamond = 1;
    std::array<QuadVertex, 4> m_quad{};
    // Screen point to canvas pixel: px = a*x + b*y + c, py = d*x + e*y + f.
    std::array<float, 6> m_inverse{};
    std::array<float, 8> m_viewFrame{};
    std::array<int32_t, 8> m_viewFramePixels{};
    int32_t m_leftHeld = 0;
    int32_t m_middleDrag = 0;
    int32_t m_requestedWidth = 256, m_requestedHeight = 256;
    std::unique_ptr<LayeredCanvas> m_composite;
    gfx::Viewport m_viewport{};
    int32_t m_trackedKind = -1;
    int32_t m_trackedId = -1;
    uint8_t m_initialised = 0;
    uint8_t m_redrawPending = 0;
    // The composite holds the painted canvas with the view frame over it as last repainted (the
    // composite canvas itself stays dirty after drawing over, so it cannot tell), and whether the
    // frame was drawn then: a middle drag or the switch changing it makes the composite stale.
    bool m_compositeCurrent = false;
    bool m_compositeWithFrame = false;
};

// The layout factory of the "MiniMap" kind and its registration in a screen's control set.
MWin* CreateMiniMapControl(MWin* parent, uint16_t windowId);
int32_t RegisterMiniMapType(MWinEditFields& controls);

// The main screen's minimap, or null.
CMiniMap* GetMainMiniMap();
void SetMainMiniMap(CMiniMap* minimap);
