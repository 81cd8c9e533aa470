// The galaxy map view: the window of the main game screen that shows the galaxy in 3D. One scene
// on the game's device with a sky, a star field, a grid, a fog node and a quad-tree partition per
// sector, and one graphic per visible map object, hung under its sector's grid node and named by
// the object's unique key. The model reaches it only through its notices (MapViewHooks.h); the
// view keeps the graphics in step, draws them, and turns mouse input into selections, orders and
// camera moves.
#pragma once

#include "Graphics/Grid.h"
#include "Window/EditFieldWin.h"
#include "Window/PrimitiveBatch.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Sprite.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

class CAsteroidField;
class CAsteroidFieldMiningBase;
class CShipGraphic;
class IColoredNode;
class CFOWGraphic;
class COverlayWrapper;
class CShipVolleyGraphics;
class CQuadTreeNode;
class CStarbox;
class ICamera;
class IScene;
class ISceneNode;
class MWinEditFields;
class StaticStringWin;
class XRObject;
struct Vec3;
class classGalaxy;
class classPlanet;
class classStar;
class classStarShip;
class classStarbase;
class CFleet;
class CZocMap;
class classTradeRoute;

// The display settings the view reads; the shell copies them from its preferences.
struct MapViewSettings {
    int32_t backgroundStars = 1500;
    int32_t backgroundNebulas = 40;
    bool forceNoPointSprites = false;
    bool showShipsInOrbit = true;
    bool showPlanetLaunchDir = false;
    bool showTradeRouteLines = true;
    // Route lines of selected ships and the travel time at their destinations.
    bool showAutoPilotLines = true;
    // Lines from mining bases to the planets they supply.
    bool showAsteroidFieldBonusLines = true;
    bool snapBack = true;
    // The star field is hidden from this zoom fraction up: (100 - TacticalMapZoom) / 100.
    float starFieldZoomThreshold = 0.72f;
    // Milliseconds the mouse rests before the hover text shows.
    int32_t hoverDelayMs = 100;
};
MapViewSettings& MapViewDisplaySettings();

// The interface modes of the main screen that the map's clicks read and leave; the main screen
// installs its own, the default has every mode off.
class IMapViewModes {
public:
    virtual ~IMapViewModes() = default;
    virtual bool IsAsteroidMoveMode() { return false; }
    virtual bool IsRallyPointMode() { return false; }
    virtual bool IsAgentPlacementMode() { return false; }
    virtual bool IsLaunchPointMode() { return false; }
    virtual void LeaveAsteroidMoveMode() {}
    virtual void LeaveRallyPointMode() {}
    virtual void LeaveAgentPlacementMode() {}
    virtual void LeaveLaunchPointMode() {}
    // The rally point the rally-point mode moves (its id); -1 while the mode places a new one.
    virtual int32_t RallyPointToMove() { return -1; }
    // The rally-point mode placed a rally point: a moved one shows in the rally panel, a new one
    // has its window opened for the player to set it up. The mode is over either way.
    virtual void RallyPointPlaced(XRObject*, bool /*created*/) { LeaveRallyPointMode(); }
    // The context panel shows the object (null clears it).
    virtual void ShowContextFor(XRObject*) {}
    virtual void OpenAgentPlacement(classPlanet*, float, float) {}
    virtual void UpdateLocationTitle() {}
    // A click's ship selection: the main screen has the shell make it (the other selections
    // cleared, the click sound, the map scrolled to the ship); the default empties the galaxy's
    // other selection slots and sets the ship's.
    virtual void SelectShip(classStarShip* ship);
    // A click's planet, asteroid field or mining base selection: the main screen has the shell make
    // it (the other slots cleared, the click sound); the default fills the object's own slot and
    // empties the others. A planet keeps the selected ship (a right click still sends it there);
    // an asteroid field or mining base does not.
    virtual void SelectPlace(XRObject* object);
    // The windows a double click opens: ship details, the fleet manager, the report on a foreign
    // ship, the espionage prompt for a relation level not reached, the planet window.
    virtual void ShowShipPopup(classStarShip*) {}
    virtual void ShowFleetPopup(classStarShip*) {}
    virtual void ShowShipReport(classStarShip*) {}
    virtual void ShowRelationLevelPrompt(int32_t) {}
    virtual void OpenPlanetWindow(classPlanet*) {}
};

// A map object as the view's deferred lists keep it: by id and kind, looked up again when used,
// so that an object freed in between is simply not found.
struct MapObjectRef {
    int32_t id = -1;
    int32_t kind = -1;
    bool operator==(const MapObjectRef&) const = default;
};

// The view-event kinds the view handles itself.
namespace mapevent {
enum : uint32_t {
    RebuildTradeRoute = 1036,
    ZoneChanged = 1037,
    TradeRoutesOff = 1040,
    TradeRoutesOn = 1041,
    RouteLinesOff = 1042,
    RouteLinesOn = 1043,
    BonusLinesOff = 1044,
    BonusLinesOn = 1045,
    LaunchPreviewOff = 1052,
    LaunchPreviewOn = 1053,
    ZocRebuilt = 1054,
    CentreOn = 1055,
    ZoomOut = 1056,
    ZoomIn = 1057,
    CameraPreset = 1059,
    PanByScreenVector = 1060,
    MoveSelectedShips = 1087,
    // Fired to the owner with the four view corners.
    ViewCorners = 0x422,
};
}

class C3DWindow : public classEditFieldWin {
public:
    // Tiles per sector side and world units per tile.
    static constexpr int32_t kTilesPerSector = 15;
    static constexpr int32_t kTileSize = 100;
    static constexpr int32_t kSectorSize = kTilesPerSector * kTileSize;

    explicit C3DWindow(MWin* parent);
    ~C3DWindow() override;

    // --- the scene, the map and the frame
    void BuildMapView(classGalaxy* galaxy);
    void BuildSectorGrid(int32_t rows, int32_t columns);
    void ClearMapView();
    using classEditFieldWin::Update;
    // The per-frame step: deferred releases, the camera's eye, the scene's frame move.
    void Update(float elapsedSeconds);
    // The frame step of the main screen's frame: skipped when the window library's tick has stepped
    // the view since the last one, so that a frame steps the view once.
    void UpdateUnlessTicked(float elapsedSeconds);
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    gfx::Result RenderText(gfx::Device*, FontManager*) override { return 0; }
    void SetPosition(int16_t x, int16_t y) override;
    void SetSize(int16_t width, int16_t height) override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void UpdateViewport();
    void UpdateViewCorners();
    void TogglePolyCounter();

    // --- notices and graphic bookkeeping
    // View events 1028-1053 from any sender (SendMapViewEvent); 1.
    virtual int32_t OnViewEvent(MWin* sender, uint32_t code, EventParam first, EventParam second);
    void OnObjectNotice(int32_t code, XRObject* object);
    bool FindGraphic(XRObject* object, ISceneNode** graphic, ISceneNode** parent);
    void RemoveGraphic(ISceneNode* graphic, XRObject* object);
    void RepositionGraphic(ISceneNode* graphic, XRObject* object);
    void QueueTextureRelease(const std::string& name);
    void QueueGraphicRebuild(classStarShip* ship);
    void QueueFleetRecount(CFleet* fleet);
    void QueueTradeRouteRebuild(int32_t civSlot, int32_t routeIndex);
    // A graphic made elsewhere is hung under the object's sector node, named by its key and placed
    // at its position; the node keeps the reference the caller hands over.
    bool AttachObjectGraphic(ISceneNode* graphic, XRObject* object);

    // --- stars and planets through the graphics factory
    // Attached under the sector node unless told not to (the caller then owns the reference).
    ISceneNode* CreateStarGraphic(classStar* star, bool dontAttach);
    // Standalone: the bare sphere with its moon or ring, attached nowhere, owned by the caller.
    ISceneNode* CreatePlanetGraphic(classPlanet* planet, bool withMoonAndRing, bool standalone, float speed);
    // A stand-alone graphic of a star, planet, anomaly, resource, asteroid field or ascension
    // crystal for a side panel's model view: attached nowhere, at the origin, one reference for the
    // caller; null for any other kind or an object off the map.
    ISceneNode* CreateContextGraphic(XRObject* object);
    // --- ships and fleets through the graphics factory (MapShipGraphics.cpp)
    // Bare: the model alone, attached nowhere, owned by the caller. Otherwise the model wrapped in
    // an overlay in the ship's sector, placed and named by the ship's key; null when none is made.
    ISceneNode* CreateShipGraphic(classStarShip* ship, bool bare);
    // A fleet: its (up to three) shown members' bare models in a fleet graphic's formation, or one
    // model of its design fitted to a fleet's size when none of them has a model; wrapped, placed
    // and keyed as a ship's unless bare.
    ISceneNode* CreateFleetGraphic(CFleet* fleet, bool bare);
    // A starbase: its design's configuration in the plain style (its components when there is
    // none), named "Starbase<id>" (also its key), a terror star drawn smaller; wrapped with its
    // label unless bare.
    ISceneNode* CreateStarbaseGraphic(classStarShip* ship, bool bare);
    // A mining base's model of its current module: standing on the main asteroid of its field's
    // graphic (made first when missing) at a small scale, keyed "MiningBase<id>" and wrapped in an
    // overlay that hides when zoomed out; standalone, at the origin in full size; bare or
    // standalone, attached nowhere and owned by the caller. Null without a model.
    ISceneNode* CreateMiningBaseGraphic(CAsteroidFieldMiningBase* base, bool standalone, bool bare);
    // The attach point of its field the mining base stands on, -1 before its graphic was made.
    int32_t GetMiningBaseSlot(int32_t baseId) const;
    // A mining base module's model shown alone (the mining base dialog's preview, on the dialog's
    // own scene, so it shows with or without a galaxy map view): at the origin in full size, in the
    // civilization's trim and engine colours with its lights in the colour of the bonus kind;
    // attached nowhere, one reference for the caller. Null without a model.
    static ISceneNode* CreateMiningBaseModel(IScene* scene, const char* model, int32_t bonusKind, int32_t civSlot);
    // The ship's picture for lists and messages: its design's thumbnail name (with the starbase
    // kind for a starbase) stored in the ship, and the graphic drawn into the texture cache under
    // that name unless a picture of it is cached already.
    void MakeObjectThumbnail(classStarShip* ship, ISceneNode* graphic);
    // The planet's thumbnail name ("Thumbnails\" and its texture's name), and the picture of its
    // sphere drawn into the texture cache under that name unless one is there already.
    void MakePlanetThumbnail(classPlanet& planet, ISceneNode* sphere, const std::string& texture);
    // The bonus line from the mining base to the planet it supplies, in its owner's colour (white
    // without one); hidden for a base that is destroyed, hidden from the player or supplies none.
    void UpdateBonusLine(CAsteroidFieldMiningBase* base);
    // Hide: every bonus line released; show: the line of every base the player sees made again.
    void SetBonusLinesHidden(bool hide);
    // The bonus line shown for the mining base id, null when none.
    ISceneNode* GetBonusLine(int32_t baseId) const;
    // The ship's model in the scene (inside its overlay), made first when the ship has none; null
    // when none can be made.
    ISceneNode* FindShipModel(classStarShip* ship);
    // A ship's overlay: its order label (section "ShipStr"), the stack picture when ships share its
    // tile, the refit or asteroid-improvement label and marker; a fleet's label is its order over
    // its ship count and its members' refit weeks.
    void UpdateShipIcons(ISceneNode* graphic, classStarShip* ship);
    // A fleet's overlay: its order over its ship count and the player's members' refit weeks, its
    // role picture in the owner's colour, its route line and its destination's label.
    void UpdateFleetIcons(ISceneNode* graphic, CFleet* fleet);
    void SetUpgradeLabel(ISceneNode* graphic, classStarShip* ship);
    void SetImproveLabel(ISceneNode* graphic, classStarShip* ship);
    // The "ShipStr" key of the ship's standing order, first match wins; null without one.
    static const char* ShipOrderLabelKey(const classStarShip& ship);
    // The current player's starbase label: a terror star's build percentage below 100, replaced by
    // its mobilizing weeks while it is held in place; else the number of modules it can fit now
    // (none for an ascension base).
    static std::string StarbaseLabel(classStarShip& ship);
    // The travel time label under the ship's destination cursor ("%3.1f" turns and the unit), in
    // the owner's colour; none on a trade route, for an unmet civilization or with route lines off.
    void SetDestinationLabel(ISceneNode* group, classStarShip* ship);
    // An asteroid field's icon in its owner's colour and its mining base's defection warning.
    void UpdateAsteroidFieldIcons(ISceneNode* graphic, CAsteroidField* field);
    // The selected ship's route to its destination as a line in its owner's colour (the current
    // player's ship with orders, not on a trade route); any other ship's line is hidden.
    void UpdateRouteLine(classStarShip* ship);
    // The route line shown for the ship id, null when none.
    ISceneNode* GetRouteLine(int32_t shipId) const;
    // Hide: every route line released; show: the line of every selected ship made again. The
    // destination labels of selected ships follow either way.
    void SetRouteLinesHidden(bool hide);
    // The turns the move steps ahead of the ship take at its moves per turn.
    static float ShipTravelTurns(const classStarShip& ship);
    // The battles' view of the ship models of this scene (their damage effects).
    CShipVolleyGraphics& VolleyGraphics();
    // The surface texture: the planet's own when it is a path inside the game's folders (none when
    // it names anything else), else the picture of its quality.
    static std::string GetPlanetTextureName(const classPlanet& planet);
    // The planet overlay's main icon (the quality icon of an unowned planet, the owner's logo on a
    // colonised one), its label and its status markers: 0 starport, 1 capital, 2 low morale,
    // 3 defended, 4 owner's logo, 5 building, 6 agents, 8 the current player's environment ability.
    void UpdatePlanetIcons(ISceneNode* graphic, classPlanet* planet);
    // "Overlays/Planet_L<1-5>_16.png" by quality (0-2, 3-5, 6-8, 9-11, 12 and above).
    static std::string PlanetQualityIcon(int32_t quality);
    // The object's own graphic inside its overlay wrapper, or the graphic itself when unwrapped.
    static ISceneNode* UnwrapGraphic(ISceneNode* graphic);
    // Icons and labels drawn by the last frame (the overlay batch).
    size_t LastOverlayQuadCount() const { return m_lastOverlayQuads; }

    // --- selection marks, launch points, fog and range borders
    void UpdateSelectionMarker(XRObject* object, bool selected);
    void ShowLaunchPoints(classPlanet* planet);
    void TrackLaunchPoint(int32_t x, int32_t y);
    void SetLaunchPreviewHidden(bool hide);
    void UpdateFogColors(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void UpdateRangeBorder();
    void MarkGridColorsDirty() { m_gridColorsDirty = true; }
    // Everything shown to the player (the reveal cheat): the fog clears at the next frame, and
    // other civilizations' rally points, route lines and hover names are shown too. Nothing clears
    // it but a new map view.
    void SetRevealAll(bool on) {
        m_revealAll = on;
        m_gridColorsDirty = true;
    }
    bool IsRevealAll() const { return m_revealAll; }
    void SetTradeRouteLinesHidden(bool hide);
    size_t TradeRouteLineCount() const { return m_tradeRouteLines.size(); }
    const std::vector<ISceneNode*>& ZoneOfControlNodes() const { return m_zocNodes; }

    // --- input and camera
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The map point (x, y) under a screen point; false when the pick misses the plane.
    bool ScreenToMap(int32_t x, int32_t y, float& mapX, float& mapY);
    // The map point under the middle of the display (the whole screen, not the view's rectangle).
    bool GetScreenCenterMapPoint(float& mapX, float& mapY);
    void SetRallyPlacement(int32_t value, int32_t flag) { m_rallyPlacement = {value, flag}; }
    // The placement modes' clicks: a rally point of the owner placed on the point's tile (the
    // mode's rally point moved there, else a new one); the launch planet's launch direction
    // turned towards the point when it lies next to the planet; the mining base (by index) made
    // to supply the object when it is a colony of the player's. Each answers whether it acted.
    bool PlaceRallyPoint(const Vec3& point, int32_t owner);
    bool PlaceLaunchPoint(const Vec3& point);
    bool SetMiningBaseTarget(int32_t miningBaseIndex, XRObject* object);
    void OnLeftClick(int32_t x, int32_t y);
    // A clicked ship becomes the selection and, when the player may move it now, the moving ship.
    void SelectClickedShip(classGalaxy& galaxy, classStarShip* ship);
    void OnDoubleClick(int32_t x, int32_t y);
    bool OnRightClick(int32_t x, int32_t y);
    bool MoveSelectedShipsTo(float mapX, float mapY);
    void SelectShipsInRectangle();
    void UpdateRectangle(int32_t x, int32_t y);
    void PanByDrag(int32_t lastX, int32_t lastY, int32_t x, int32_t y);
    void PanByScreenVector(float x, float y);
    void RotateByDrag(int32_t dx, int32_t dy);
    void RotateCamera(float pitchChange, float yawChange);
    void SetCameraPreset(int32_t preset);
    // The camera stands on a map point at once: its pending glides (a pan, a preset's zoom and
    // turn) end where they were heading, so the next frame already has the point in the middle.
    void CentreOnAtOnce(float mapX, float mapY);
    void SnapBack();
    void TogglePitchLimits();
    void SetModes(IMapViewModes* modes) { m_modes = modes != nullptr ? modes : &m_noModes; }
    void SetPendingTarget(int32_t miningBaseIndex) { m_pendingTarget = miningBaseIndex; }

    // --- what tests and the shell read
    IScene* GetScene() const { return m_scene; }
    ICamera* GetCamera() const { return m_camera; }
    bool IsMapBuilt() const { return m_mapBuilt; }
    int32_t SectorRows() const { return static_cast<int32_t>(m_sectorNodes.size()); }
    ISceneNode* GetSectorNode(int32_t x, int32_t y) const;
    CFOWGraphic* GetFogNode(int32_t x, int32_t y) const;
    ISceneNode* GetPartitionRoot() const;
    CStarbox* GetStarField() const { return m_starField; }
    CStarbox* GetSkyBox() const { return m_skyBox; }
    size_t PendingReleaseCount() const;
    size_t MarkerCount() const { return m_markers.size(); }
    size_t ZoneHighlightCount() const { return m_zoneHighlights.size(); }
    // The zone highlight shown for a ship (by id), or null.
    ISceneNode* FindZoneHighlightOfShip(int32_t shipId) const {
        auto found = m_highlightSlots.find(shipId);
        return found != m_highlightSlots.end() ? GetZoneHighlight(static_cast<size_t>(found->second)) : nullptr;
    }
    ISceneNode* GetZoneHighlight(size_t index) const {
        return index < m_zoneHighlights.size() ? m_zoneHighlights[index] : nullptr;
    }
    ISceneNode* GetMarker(size_t index) const { return index < m_markers.size() ? m_markers[index] : nullptr; }
    ISceneNode* GetLaunchHighlight() const { return m_launchHighlight; }
    ISceneNode* GetLaunchSubHighlight() const { return m_launchSubHighlight; }
    ISceneNode* GetLaunchPreview(bool diagonal) const { return diagonal ? m_launchPreviewSW : m_launchPreviewS; }
    MapObjectRef GetLaunchObject() const { return m_launchObject; }
    int32_t GetPendingTarget() const { return m_pendingTarget; }
    bool IsHoverShown() const { return m_hoverShown; }
    // The text the hover shows for the object under the hover point (cached by id and kind).
    std::string HoverText();
    int32_t GetHoverAccumulatedMs() const { return m_hoverAccumulated; }
    bool IsPanDrag() const { return m_panDrag; }
    bool IsRotateDrag() const { return m_rotateDrag; }
    bool IsRectangleDrag() const { return m_rectangleDrag; }
    const std::array<float, 8>& GetViewCorners() const { return m_viewCorners; }
    size_t QueuedRebuildCount() const { return m_rebuild[0].size() + m_rebuild[1].size(); }
    size_t QueuedRecountCount() const { return m_fleetsToRecount.size(); }
    size_t QueuedStackTileCount() const { return m_stackTilesToRefresh.size(); }
    StaticStringWin* GetPolyCounter() const { return m_polyCounter; }
    // The galaxy size W in world units (rows x 15 tiles x 100).
    float GalaxyWorldSize() const;

private:
    void CreateSkyBox();
    // Puts the sky on the screen from its kept picture, drawing the picture first when the sky would
    // look different (a turn of the camera, a new lens or view size, a new sky) and the eye held
    // still since the last frame; false when the sky is to be drawn with the scene (no sky, hidden,
    // still changing, or no picture could be made).
    bool CopySkyPicture(gfx::Device* device);
    bool DrawSkyPicture(gfx::Device* device, uint32_t width, uint32_t height);
    // The sky box is centred on the camera's eye, so the stars and nebulae stay around the view.
    void PlaceSkyBoxAtEye();
    // Every object graphic of a galaxy, by kind in a fixed order (MapObjectGraphics.cpp).
    void BuildObjectGraphics(classGalaxy& galaxy);
    // The lists of special graphics (route lines, bonus lines) taken out and released.
    void ClearObjectGraphicLists();
    void DrawHoverText(gfx::Device* device, FontManager* fonts);
    void CreateGraphicIfShown(XRObject* object);
    // The model of the ship's design in its owner's style, at the origin; null without one.
    CShipGraphic* CreateShipModelFromDesign(classStarShip& ship);
    // Colours 0, 1 and 2 of a ship model: its owner's hull, trim and engine colours.
    static void PaintInShipColours(IColoredNode& model, int32_t owner);
    // The model hung in the ship's sector under the ship's key, wrapped with its role icon and
    // labels, and placed; answers the wrapper.
    ISceneNode* HangShipModel(ISceneNode* model, classStarShip* ship);
    // A mining starbase's dust cloud, spread over its reach, under its model.
    void AddMiningParticles(CShipGraphic& model, const classStarbase& starbase, int32_t owner);
    // A space truck's beam from its model down to its target field, or to the point of the field
    // its mining base stands on.
    void AddConstructionBeamTowardsField(CShipGraphic& model, const classStarShip& ship);
    // The bonus lines of the mining bases in the sectors from the first tile's to the second's.
    void RefreshBonusLinesBetweenTiles(int32_t firstTileX, int32_t firstTileY, int32_t lastTileX, int32_t lastTileY);
    // The destination label of the ship's cursor, when both have graphics.
    void RefreshDestinationLabel(classStarShip* ship);
    // The model of a mining base module, by the placement matrix moved to the tile's centre.
    ISceneNode* PlaceMiningBaseGraphic(int32_t tileX, int32_t tileY, const char* model, const gfx::Matrix& placement,
                                       const gfx::Vec3& lightDirection, bool standalone);
    void HideBonusLine(int32_t baseId);
    // The graphic of the object's kind, attached where it belongs; null when none can be made.
    ISceneNode* CreateObjectGraphic(XRObject* object);
    ISceneNode* CreateDestinationCursor(XRObject* cursor);
    void ShowObjectGraphic(ISceneNode* graphic, XRObject* object);
    // The resource or crystal a starbase stands on keeps its graphic under the starbase: found or
    // made, and shown (by its fog state when asked).
    void ShowStarbaseGround(classStarShip& starbase, bool byFog);
    void RefreshObjectInfo(ISceneNode* graphic, XRObject* object);
    void SetPlanetPopulation(ISceneNode* graphic, XRObject* object);
    void RebuildOrbitingShips(ISceneNode* planetGraphic, XRObject* planet);
    void RebuildTradeRoute(int32_t civSlot, int32_t routeIndex);
    bool CreateTradeRouteGraphic(classTradeRoute* route, int32_t civSlot, int32_t routeIndex, uint32_t argb);
    void RemoveTradeRouteLine(int32_t civSlot, int32_t routeIndex);
    void BuildTradeRoutes();
    static bool IsOrbitingShipGraphic(ISceneNode* node);
    // The sector placement checks: sector in the table, tile inside the sector, a sector node.
    bool CheckPlacement(int32_t sectorX, int32_t sectorY, int32_t tileX, int32_t tileY) const;
    void AddMoonOrRing(classPlanet& planet, ISceneNode* sphere, classStar* star, float speed);
    // Anomalies, resources, crystals, rally points and asteroid fields, named by key in their sector.
    ISceneNode* CreateMapBodyGraphic(XRObject* object);
    // The text an anomaly's graphic reads its kind from: its definition's model number.
    static std::string AnomalyKindText(const XRObject* anomaly);
    ISceneNode* HangPlacedGraphic(ISceneNode* graphic, XRObject* object);
    // Wraps a graphic hanging in its sector in an overlay with an icon (folder "./gfx/") and a
    // label; answers the wrapper, which takes the graphic's place (or the graphic when it cannot).
    void UpdateOwnedPlanetMarkers(COverlayWrapper& wrapper, classPlanet& planet);
    void UpdateEnvironmentMarker(COverlayWrapper& wrapper, classPlanet& planet);
    ISceneNode* WrapInOverlay(ISceneNode* graphic, const char* icon, float size, const gfx::Color& colour,
                              const std::string& label);
    void RebuildZoneOfControl(const CZocMap* zones);
    void MaskZonesOfControl();
    void CreateStarField(int32_t sectorsAcross);
    void ReleaseNode(ISceneNode*& node);
    static void ReleaseNodeList(std::vector<ISceneNode*>& list);
    void WorkOffDeferredQueues();
    void DropQueuedObject(const XRObject* object);
    // Notes a ship's tile; when it changed (or the ship is gone), its old and new tiles are queued
    // so that their ships' stack pictures are refreshed.
    void TrackShipTile(const XRObject* ship, bool gone);
    void RefreshStackedTiles();
    void RebuildObjectGraphic(XRObject* object);
    void ShowOrbitingShips(ISceneNode* planetGraphic, bool show);
    bool SectorInTable(int32_t x, int32_t y) const;
    void ResetHover();
    void ClampTargetToGalaxy();
    int32_t& MarkerSlot(const XRObject* object);
    void ShowLaunchPreview(classPlanet* planet);
    void ShowZoneHighlight(classStarShip* ship, bool show, float localX, float localY);
    void MakeFirstChild(ISceneNode* group, ISceneNode* node);
    void DrawSelectionRectangle(gfx::Device* device);

    IScene* m_scene = nullptr;
    ICamera* m_camera = nullptr;
    // The sky around the eye. Clearing the map takes it out of the scene but keeps it: the next map
    // of the same galaxy (a game of it loaded again) puts it back, its nebulae's faces drawn.
    CStarbox* m_skyBox = nullptr;
    // The seed of the map's galaxy's sky (0 before a map is built) and the one the sky box was made
    // with, with the counts of stars and nebulae it was made with.
    uint32_t m_skySeed = 0;
    uint32_t m_skyBoxSeed = 0;
    int32_t m_skyBoxStars = -1;
    int32_t m_skyBoxNebulae = -1;
    CStarbox* m_starField = nullptr;
    ISceneNode* m_launchHighlight = nullptr;
    ISceneNode* m_launchSubHighlight = nullptr;
    ISceneNode* m_launchPreviewS = nullptr;
    ISceneNode* m_launchPreviewSW = nullptr;
    gfx::Viewport m_viewport{};
    SectorGridTable m_sectorNodes;
    std::vector<std::vector<CFOWGraphic*>> m_fogNodes;
    std::array<float, 8> m_viewCorners{};
    std::vector<ISceneNode*> m_zocNodes;
    CQuadTreeNode* m_partitionRoot = nullptr;
    bool m_hoverShown = false;
    int32_t m_hoverX = 0, m_hoverY = 0;
    float m_hoverTime = 0.0f;
    bool m_gridColorsDirty = false;
    bool m_revealAll = false;
    bool m_mapBuilt = false;
    bool m_panDrag = false, m_rotateDrag = false, m_rectangleDrag = false;
    std::array<float, 10> m_rectangle{};
    std::pair<int32_t, int32_t> m_rallyPlacement{0, 1};
    MapObjectRef m_launchObject;
    MapObjectRef m_hoverObject;
    int32_t m_pendingTarget = -1;
    bool m_tradeRoutesDirty = false;
    std::vector<std::pair<int32_t, int32_t>> m_routesToRebuild;
    // The route lines of selected ships (one reference each, hidden ones kept for reuse) and the
    // line of each ship id.
    std::vector<ISceneNode*> m_routeLines;
    std::map<int32_t, size_t> m_routeLineSlots;
    // The bonus lines of mining bases, kept the same way, by base id; and the attach point of its
    // field each mining base stands on.
    std::vector<ISceneNode*> m_bonusLines;
    std::map<int32_t, size_t> m_bonusLineSlots;
    std::map<int32_t, int32_t> m_miningBaseSlots;
    std::vector<int32_t> m_fleetsToRecount;
    std::array<std::vector<MapObjectRef>, 2> m_rebuild;
    // Each ship's tile (column, row) as the view last saw it, by ship id, and the tiles whose ships'
    // icons are refreshed on the next tick: a move notice comes before the sector map files the
    // ship on its new tile, so the tile lists are read only then.
    std::map<int32_t, std::pair<int32_t, int32_t>> m_shipTiles;
    std::vector<std::pair<int32_t, int32_t>> m_stackTilesToRefresh;
    int32_t m_rebuildWrite = 0;
    int32_t m_rebuildRead = 1;
    StaticStringWin* m_polyCounter = nullptr;
    bool m_pitchLimitsOpen = false;

    // Graphics and texture names removed during a frame, released at the start of the next.
    std::array<std::vector<ISceneNode*>, 2> m_releaseGraphics;
    std::array<std::vector<std::string>, 2> m_releaseTextures;
    int32_t m_releaseParity = 1;
    float m_lastEye[3] = {0, 0, 0};

    // Selection markers, reused: hidden ones are taken first. Slots by object.
    std::vector<ISceneNode*> m_markers;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_markerSlots;
    // Zone highlights of selected starbases and starbase builders, reused the same way; slots by
    // ship id.
    std::vector<ISceneNode*> m_zoneHighlights;
    std::map<int32_t, int32_t> m_highlightSlots;
    // The (civilization slot, route index) pairs whose line exists.
    std::set<std::pair<int32_t, int32_t>> m_tradeRouteLines;

    // Input state.
    bool m_haveLastMouse = false;
    int32_t m_lastMouseX = 0, m_lastMouseY = 0;
    bool m_cameraWasMoving = false;
    // The tick stepped the view since the main screen's last frame step.
    bool m_steppedByTick = false;
    int32_t m_hoverAccumulated = 0;
    bool m_rotationSense = false;
    bool m_mouseInside = false;

    // The sprite that draws the overlay icons and labels of a frame in one batch.
    gfx::Ref<gfx::Sprite> m_overlaySprite;
    size_t m_lastOverlayQuads = 0;
    // The overlay look is set at once by the first frame after a build, and faded afterwards.
    bool m_overlayLookSet = false;

    // What the sky shows depends on the eye's turn, the lens, the view's size and where the sky sits
    // from the eye.
    struct SkyEye {
        gfx::Matrix turn;
        gfx::Vec3 offset;
        gfx::Matrix projection;
        uint32_t width = 0, height = 0;
        bool ShowsSameSky(const SkyEye& other) const;
    };
    // The sky (stars and nebulae around the eye) as the view last showed it. Filling the screen with
    // its big blended quads is most of a frame on a software renderer, and it moves with the eye, so
    // panning keeps it: it is drawn again only when the eye turns or the lens or the size changes,
    // and while the eye keeps turning the scene draws the sky instead.
    struct SkyPicture {
        gfx::Ref<gfx::Texture> texture;
        SkyEye eye; // the picture's, while current
        bool current = false;
        // The last frame's eye: the picture is drawn only for an eye that held still since then.
        SkyEye lastEye;
        bool lastEyeKnown = false;
    };
    SkyPicture m_skyPicture;

    std::unique_ptr<CShipVolleyGraphics> m_volleyGraphics;

    IMapViewModes m_noModes;
    IMapViewModes* m_modes = &m_noModes;
    // The selection rectangle's four sides, each a line 2 pixels wide.
    QuadBatch m_rectangleLines;
};

// The one galaxy map view, or null.
C3DWindow* GetGalaxyMapView();
void SetGalaxyMapView(C3DWindow* view);

// The layout factory of the "3DWindow" kind, and its registration in a screen's control set.
MWin* Create3DWindow(MWin* parent, uint16_t windowId);
int32_t Register3DWindowType(MWinEditFields& controls, uint32_t number);
