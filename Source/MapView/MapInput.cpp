// The map view's input: clicks select and order, dragging pans, turns or draws a selection
// rectangle, the wheel zooms, resting the mouse shows the hover text; the camera commands and
// presets; the view events other parts of the game send; the deferred queues on every timer tick.
#include "Civs/GameView.h"
#include "MapView/3DWindow.h"

#include "Civs/Civilization.h"
#include "Core/Limits.h"
#include "Core/ModelHooks.h"
#include "Galaxy/AsteroidFieldMiningBase.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Galaxy/RallyPoint.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/XRObject.h"
#include "MapView/MiniMap.h"
#include "Ships/StarShip.h"
#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/InputTranslator.h"

#include "Rendra/Camera.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kInputPi = 3.14159265358979f;
// The distance the camera presets glide to.
constexpr float kPresetDistance = 1830.1011f;
// The longest frame step the view takes.
constexpr float kMaxFrameStepSeconds = 0.1f;
// Key codes the view leaves to others.
constexpr uint32_t kKeyHome = 0x100, kKeyEnd = 0x10F, kKeyLeftArrow = 0x109, kKeyRightArrow = 0x10B;
// The espionage levels a double click needs: a foreign starbase's details, a foreign planet's window.
constexpr int32_t kEspionageLevelStarbaseDetails = 4;
constexpr int32_t kEspionageLevelPlanetWindow = 3;

} // namespace

// The screen point is followed to the ground plane through the camera. mapX and mapY are written
// only on success, so a caller must not read them after false, which comes when there is no camera
// or the pick fails.
bool C3DWindow::ScreenToMap(int32_t x, int32_t y, float& mapX, float& mapY) {
    if (m_camera == nullptr) {
        return false;
    }
    gfx::Vec2 ground{0.0f, 0.0f};
    if (gfx::Failed(m_camera->PickGround(x, y, &ground))) {
        return false;
    }
    mapX = ground.x;
    mapY = ground.y;
    return true;
}

bool C3DWindow::GetScreenCenterMapPoint(float& mapX, float& mapY) {
    ITavarinAppHooks* hooks = GetAppHooks();
    if (hooks == nullptr) {
        return false;
    }
    return ScreenToMap(hooks->GetScreenWidth() / 2, hooks->GetScreenHeight() / 2, mapX, mapY);
}

// The hover delay starts again from zero after this. m_hoverTime is not touched; the MouseLeave
// event clears it separately.
void C3DWindow::ResetHover() {
    m_hoverAccumulated = 0;
    m_hoverShown = false;
    m_hoverObject = {};
}

// A result of 0 mostly leaves the event to others and 1 marks it as handled, while forwarded keys
// and view events return what their handler returns. Before the event is sorted by kind, each call
// also checks whether the camera has stopped, so that check advances with any event, timer ticks
// included.
int32_t C3DWindow::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    const EventPoint at = MouseEventPoint(p1, p2);
    const int32_t x = at.x;
    const int32_t y = at.y;
    if (!m_haveLastMouse) {
        m_haveLastMouse = true;
        m_lastMouseX = x;
        m_lastMouseY = y;
    }
    if (m_camera != nullptr) {
        // The flag turns a state into a single moment. It is set while the camera pans, and the
        // first event that finds the camera still clears it and centres the minimap once. Without
        // it the minimap would be centred again on every event while the camera rests.
        if (!m_cameraWasMoving) {
            m_cameraWasMoving = m_camera->IsPanning(1.0f);
        } else if (!m_camera->IsPanning(1.0f)) {
            m_cameraWasMoving = false;
            // The camera has come to rest: a zoomed-in minimap brings the view's frame back into
            // its middle.
            CMiniMap* minimap = GetMainMiniMap();
            if (minimap != nullptr && minimap->GetZoomPercent() > 100.0f) {
                minimap->CenterOnViewFrame();
            }
        }
    }
    // Kinds 1028 to 1053, both ends included, go to OnViewEvent before the switch. A case added
    // below for a number in that range would never be reached.
    if (kind >= 1028 && kind <= 1053) {
        return OnViewEvent(sender, code, p1, p2);
    }
    switch (kind) {
    case mapevent::ZocRebuilt:
        RebuildZoneOfControl(reinterpret_cast<const CZocMap*>(p2));
        return 0;
    // The camera commands share one ending: the hover starts over and the view corners are worked
    // out again, because the map has moved under a mouse that may not have. Without a camera they
    // still count as handled.
    case mapevent::CentreOn:
    case mapevent::ZoomOut:
    case mapevent::ZoomIn:
    case mapevent::CameraPreset:
    case mapevent::PanByScreenVector: {
        if (m_camera == nullptr) {
            return 1;
        }
        if (kind == mapevent::CentreOn) {
            // The point is a map point (x, y, height) in whole units.
            const auto* point = reinterpret_cast<const int32_t*>(p2);
            if (point != nullptr) {
                m_camera->MoveTargetTo({static_cast<float>(point[0]), static_cast<float>(point[1])});
            }
        } else if (kind == mapevent::ZoomOut) {
            // The step is a tenth of the present distance, so zooming feels even near and far. At
            // distance 1000 it adds 100; zooming in from 1100 takes away 110 and ends at 990, not
            // 1000.
            m_camera->AddZoom(0.1f * m_camera->GetDistance(), false);
        } else if (kind == mapevent::ZoomIn) {
            m_camera->AddZoom(-0.1f * m_camera->GetDistance(), false);
        } else if (kind == mapevent::CameraPreset) {
            SetCameraPreset(static_cast<int32_t>(p1));
        } else {
            const auto* vector = reinterpret_cast<const float*>(p2);
            if (vector != nullptr) {
                PanByScreenVector(vector[0], vector[1]);
            }
        }
        ResetHover();
        UpdateViewCorners();
        return 1;
    }
    case mapevent::MoveSelectedShips: {
        // The point arrives as two floats, unlike the whole numbers CentreOn reads, so the sender
        // must pass the right type for each event.
        const auto* point = reinterpret_cast<const float*>(p2);
        return point != nullptr && MoveSelectedShipsTo(point[0], point[1]) ? 1 : 0;
    }
    case wevent::MouseEnter:
        m_mouseInside = true;
        return 1;
    case wevent::MouseLeave:
        m_mouseInside = false;
        ResetHover();
        m_hoverTime = 0.0f;
        return 1;
    case wevent::MouseMove:
        if (x != m_lastMouseX && y != m_lastMouseY) {
            ResetHover();
        }
        // Dragging needs the mouse capture taken when the button went down. At most one of the
        // three drag flags is set, because each press sets its own and clears the others.
        if (GetCaptureWindow() == this) {
            if (m_panDrag) {
                PanByDrag(m_lastMouseX, m_lastMouseY, x, y);
            } else if (m_rotateDrag) {
                // Both differences are last minus current, so a move of 10 pixels to the right
                // gives -10. m_rotationSense turns the sign round when the drag began in the
                // window's upper half.
                const int32_t dx = m_lastMouseX - x;
                RotateByDrag(m_rotationSense ? -dx : dx, m_lastMouseY - y);
            } else if (m_rectangleDrag) {
                UpdateRectangle(x, y);
            }
        }
        // The last position is updated only after the drag steps have run, since they work from
        // the difference between it and the new point.
        m_lastMouseX = x;
        m_lastMouseY = y;
        if (m_modes->IsLaunchPointMode()) {
            TrackLaunchPoint(x, y);
        }
        return 1;
    case wevent::LeftClick:
        OnLeftClick(x, y);
        return 1;
    case wevent::LeftDoubleClick:
        OnDoubleClick(x, y);
        // The drag flags and the capture are dropped so that a pan begun by the press does not go
        // on beneath a popup or planet window just opened.
        m_panDrag = m_rotateDrag = m_rectangleDrag = false;
        m_lastMouseX = x;
        m_lastMouseY = y;
        ReleaseCaptureWindow();
        return 1;
    case wevent::RightClick:
        // One right click leaves one placement mode, the first active one in this order, and does
        // nothing else. Only without an active mode does the click become an order to ships or to
        // a mining base.
        if (m_modes->IsAsteroidMoveMode()) {
            m_modes->LeaveAsteroidMoveMode();
            return 1;
        }
        if (m_modes->IsRallyPointMode()) {
            m_modes->LeaveRallyPointMode();
            return 1;
        }
        if (m_modes->IsAgentPlacementMode()) {
            m_modes->LeaveAgentPlacementMode();
            return 1;
        }
        if (m_modes->IsLaunchPointMode()) {
            m_modes->LeaveLaunchPointMode();
            return 1;
        }
        return OnRightClick(x, y) ? 1 : 0;
    case wevent::LeftDown: {
        SetCaptureWindow(this);
        const uint16_t keys = GetAppHooks()->GetMouseKeyState();
        // Shift or Control turns the left drag from a pan into a selection rectangle. The outline
        // is five x, y pairs, the last equal to the first to close it. The pressed point is stored
        // in both here, and UpdateRectangle fills the three between.
        if ((keys & (mousekey::Shift | mousekey::Control)) != 0) {
            m_rectangleDrag = true;
            m_panDrag = m_rotateDrag = false;
            m_rectangle[0] = m_rectangle[8] = static_cast<float>(x);
            m_rectangle[1] = m_rectangle[9] = static_cast<float>(y);
            UpdateRectangle(x, y);
        } else {
            m_panDrag = true;
            m_rotateDrag = m_rectangleDrag = false;
        }
        m_lastMouseX = x;
        m_lastMouseY = y;
        return 1;
    }
    case wevent::MiddleDown: {
        SetCaptureWindow(this);
        m_rotateDrag = true;
        m_panDrag = m_rectangleDrag = false;
        const WindowRect& r = GetScreenRect();
        // The half of the window is fixed at the press and kept for the whole drag. With the top
        // at 100 and the bottom at 700, a press at y 399 sets the flag and one at 400 does not.
        m_rotationSense = y < r.top + (r.bottom - r.top) / 2;
        m_lastMouseX = x;
        m_lastMouseY = y;
        return 1;
    }
    case wevent::MiddleUp:
    case wevent::LeftUp:
        if (kind == wevent::MiddleUp && MapViewDisplaySettings().snapBack) {
            SnapBack();
        }
        // The ships are picked while m_rectangleDrag still tells that a rectangle was drawn; the
        // flags are cleared only after that. The release of either button ends whichever drag is
        // running.
        if (m_rectangleDrag) {
            SelectShipsInRectangle();
        }
        ReleaseCaptureWindow();
        m_panDrag = m_rotateDrag = m_rectangleDrag = false;
        m_modes->UpdateLocationTitle();
        return 1;
    case wevent::Wheel: {
        if (m_camera == nullptr) {
            return 1;
        }
        // The division is in whole numbers, so a movement of less than a notch changes nothing.
        // Two notches forward at distance 1000 give a change of -200, which brings the camera
        // nearer; with Shift held the same turn gives -2.
        const int32_t steps = GetAppHooks()->GetWheelDelta() / kWheelNotch;
        float change = static_cast<float>(steps) * m_camera->GetDistance() * -0.1f;
        if ((GetAppHooks()->GetMouseKeyState() & mousekey::Shift) != 0) {
            change /= 100.0f;
        }
        m_camera->AddZoom(change, false);
        UpdateViewCorners();
        return 1;
    }
    case wevent::Character:
    case wevent::KeyDown: {
        const uint32_t key = static_cast<uint32_t>(p1) & 0xFFFF;
        if (key == kKeyHome || key == kKeyEnd) {
            return 0;
        }
        // The arrow codes are left to others only as key presses. The remaining keys go to the key
        // target's own callback, with that window as the sender, and its answer is returned;
        // without a target or callback the key is not handled.
        if (kind == wevent::KeyDown && (key == kKeyLeftArrow || key == kKeyRightArrow)) {
            return 0;
        }
        MWin* target = GetKeyTarget();
        if (target == nullptr || target->GetEventCallback() == nullptr) {
            return 0;
        }
        return target->GetEventCallback()(target, code, p1, p2);
    }
    case wevent::TimerTick:
        // The hover time counts only while the mouse is inside and the view does not hold the
        // capture, so no text comes up during a drag. With a delay of 500 ms and ticks of 100 ms,
        // the hover is shown on the fifth tick after a reset.
        if (GetCaptureWindow() != this && m_mouseInside) {
            m_hoverAccumulated += static_cast<int32_t>(p1);
            if (m_hoverAccumulated >= MapViewDisplaySettings().hoverDelayMs) {
                m_hoverShown = true;
                m_hoverX = m_lastMouseX;
                m_hoverY = m_lastMouseY;
            }
        }
        WorkOffDeferredQueues();
        // The window library ticks its windows once a frame before it draws them: the view's
        // frame step (releases, camera motion, the scene's frame move) runs here, with the frame
        // time capped at a tenth of a second as the game's frame caps it.
        Update(std::min(static_cast<float>(static_cast<int32_t>(p1)) / 1000.0f, kMaxFrameStepSeconds));
        m_steppedByTick = true;
        return 1;
    default:
        return 0;
    }
}

// A null ship is passed on like any other, so calling this with null leaves nothing selected.
void IMapViewModes::SelectShip(classStarShip* ship) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr) {
        return;
    }
    // One selection at a time: the star, planet, asteroid field and mining base slots empty.
    galaxy->SetSelectedStar(nullptr);
    galaxy->SetSelectedPlanet(nullptr);
    galaxy->SetSelectedObjectA(nullptr);
    galaxy->SetSelectedObjectB(nullptr);
    galaxy->SetSelectedShip(ship);
}

// Selecting a planet leaves the selected ship alone, while any other place clears it. The planet,
// field and base slots are all written each time, so at most one of them is filled afterwards, and
// an object of another kind empties all three.
void IMapViewModes::SelectPlace(XRObject* object) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr || object == nullptr) {
        return;
    }
    // Each has its own slot: the planet's, the asteroid field's and the mining base's.
    const bool planet = object->GetKind() == kKindPlanet;
    if (!planet) {
        galaxy->SetSelectedShip(nullptr);
    }
    galaxy->SetSelectedStar(nullptr);
    galaxy->SetSelectedPlanet(planet ? object : nullptr);
    galaxy->SetSelectedObjectA(object->GetKind() == kKindAsteroidField ? object : nullptr);
    galaxy->SetSelectedObjectB(object->GetKind() == kKindMiningBase ? object : nullptr);
}

// The click is tried in a fixed order: the placement modes first, then empty or fogged ground,
// then the kind of the object found. While g_bPreventMoveShip is set, clicks are ignored
// altogether, and so is a point off the map.
void C3DWindow::OnLeftClick(int32_t x, int32_t y) {
    if (g_bPreventMoveShip != 0) {
        return;
    }
    classGalaxy* galaxy = GameActions::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    float mapX = 0.0f, mapY = 0.0f;
    if (galaxy == nullptr || mapper == nullptr || !ScreenToMap(x, y, mapX, mapY)) {
        return;
    }
    const Vec3 p{mapX, mapY, 0.0f};
    if (!mapper->IsPositionInMap(p)) {
        return;
    }
    // The pick prefers a ship to anything else on the tile.
    XRObject* object = mapper->PickObjectAt(p);
    int32_t first = 1;
    // The rally point is looked up on its own because the pick may return a ship standing on the
    // same tile. It is used to keep a new point off an occupied tile: such a click places nothing
    // and is handled as an ordinary selection.
    XRObject* rally = mapper->FindRallyPointAt(p, first, 0);
    // The placement modes take the click first.
    if (m_modes->IsAsteroidMoveMode() && object != nullptr) {
        // Anything but a colony of the player's leaves the mode waiting for another click.
        if (SetMiningBaseTarget(m_pendingTarget, object)) {
            m_pendingTarget = -1;
        }
        return;
    }
    if (m_modes->IsRallyPointMode() && rally == nullptr) {
        PlaceRallyPoint(p, g_currentPlayer);
        // PlaceRallyPoint reads the mode from m_rallyPlacement, so the values go back to their
        // defaults only after the point has been placed.
        m_rallyPlacement = {0, 1};
        return;
    }
    if (m_modes->IsLaunchPointMode() && m_launchObject.id >= 0) {
        PlaceLaunchPoint(p);
        return;
    }
    // An object hidden by fog is handled exactly like empty ground, so the click does not give
    // away that something is there.
    if (object == nullptr || object->IsHiddenByFog() != 0) {
        // Empty space keeps the selected ship (a right click still sends it) and drops the rest.
        galaxy->ClearShipMarks();
        m_modes->ShowContextFor(mapper->GetRallyPointAt(p, g_currentPlayer));
        return;
    }
    switch (object->GetKind()) {
    case kKindShip:
        SelectClickedShip(*galaxy, static_cast<classStarShip*>(object));
        break;
    case kKindStar:
        galaxy->SetSelectedStar(object);
        m_modes->ShowContextFor(object);
        break;
    case kKindPlanet:
        m_modes->SelectPlace(object);
        m_modes->ShowContextFor(object);
        // The planet is selected in the usual way and then also receives the agent. Clicks on
        // anything else do not end the placement mode.
        if (m_modes->IsAgentPlacementMode()) {
            m_modes->OpenAgentPlacement(static_cast<classPlanet*>(object), mapX, mapY);
            m_modes->LeaveAgentPlacementMode();
        }
        break;
    case kKindRallyPoint:
        // The rally panel shows the player's own points only.
        m_modes->ShowContextFor(object->GetOwner() == g_currentPlayer ? object : nullptr);
        break;
    case kKindAnomaly:
    case kKindResource:
    case kKindCrystal:
        galaxy->SetSelectedShip(nullptr);
        m_modes->ShowContextFor(object);
        break;
    case kKindAsteroidField:
    case kKindMiningBase:
        m_modes->SelectPlace(object);
        m_modes->ShowContextFor(object);
        break;
    default:
        break;
    }
}

// The selection and the panel are updated for any ship, a foreign one included; only the step that
// makes it the next ship of the turn has conditions.
void C3DWindow::SelectClickedShip(classGalaxy& galaxy, classStarShip* ship) {
    m_modes->SelectShip(ship);
    m_modes->ShowContextFor(ship);
    // In the player's own phase, a ship of theirs that can still move and has had no order this
    // turn becomes the ship the turn moves next.
    classStarShip* selected = galaxy.selectedShip;
    if (selected == nullptr || !galaxy.IsCivsTurnPhase(g_currentPlayer) || selected->GetOwner() != g_currentPlayer ||
        selected->nMoveOrderTurn == galaxy.turn || selected->IsOnTradeRoute() || !selected->CanMove()) {
        return;
    }
    galaxy.SelectShip(selected);
}

// Ships are handled first, then planets, and other objects ignore a double click. The player's own
// ships open a fleet or ship popup, foreign ships a report. Foreign starbases and foreign planets
// depend on the relation level, and where it falls short a prompt names the level needed.
void C3DWindow::OnDoubleClick(int32_t x, int32_t y) {
    float mapX = 0.0f, mapY = 0.0f;
    CSectorMapper* mapper = GetGlobalSectorMapper();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (mapper == nullptr || galaxy == nullptr || !ScreenToMap(x, y, mapX, mapY)) {
        return;
    }
    XRObject* object = mapper->PickObjectAt({mapX, mapY, 0.0f});
    if (object == nullptr) {
        return;
    }
    if (object->GetKind() == kKindShip) {
        auto* ship = static_cast<classStarShip*>(object);
        if (ship->GetOwner() == g_currentPlayer) {
            if (ship->IsFleet()) {
                m_modes->ShowFleetPopup(ship);
            } else {
                m_modes->ShowShipPopup(ship);
            }
        } else if (!ship->IsStarbase()) {
            m_modes->ShowShipReport(ship);
        } else if (galaxy->GetRelationWithPlayer(ship->GetOwner()) == kEspionageLevelStarbaseDetails) {
            m_modes->ShowShipPopup(ship);
        } else {
            m_modes->ShowRelationLevelPrompt(kEspionageLevelStarbaseDetails);
        }
        return;
    }
    if (object->GetKind() != kKindPlanet) {
        return;
    }
    auto* planet = static_cast<classPlanet*>(object);
    const int32_t owner = planet->GetOwner();
    // A planet nobody holds opens like the player's own; a minor race's does not open.
    if (owner >= 0 && owner != g_currentPlayer) {
        if (owner >= kMaxMajorCivs) {
            return;
        }
        // For the planet of a major civilization, level 2 brings the prompt for level 3, and level
        // 3 or more goes on to the window.
        if (galaxy->GetRelationWithPlayer(owner) < kEspionageLevelPlanetWindow) {
            m_modes->ShowRelationLevelPrompt(kEspionageLevelPlanetWindow);
            return;
        }
    }
    m_modes->OpenPlanetWindow(planet);
}

bool C3DWindow::OnRightClick(int32_t x, int32_t y) {
    float mapX = 0.0f, mapY = 0.0f;
    if (!ScreenToMap(x, y, mapX, mapY)) {
        return false;
    }
    // With a mining base selected, a right click names the colony it supplies.
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy != nullptr && galaxy->selectedObjectB != nullptr &&
        galaxy->selectedObjectB->GetKind() == kKindMiningBase) {
        int32_t first = 1;
        XRObject* object = mapper != nullptr ? mapper->FindObjectAt({mapX, mapY, 0.0f}, first, 0) : nullptr;
        // The click counts as handled even if the target is refused, so a right click with a
        // mining base selected never sends ships on their way as well.
        SetMiningBaseTarget(galaxy->selectedObjectB->GetId(), object);
        return true;
    }
    return MoveSelectedShipsTo(mapX, mapY);
}

// The point marked for moving is moved and keeps its owner and mode. If none is marked, or the
// marked one no longer exists, a new point is made for the given owner. False means that nothing
// was made or moved.
bool C3DWindow::PlaceRallyPoint(const Vec3& point, int32_t owner) {
    classGalaxy* galaxy = GameActions::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    if (galaxy == nullptr || (mapper != nullptr && !mapper->IsPositionInMap(point))) {
        return false;
    }
    const int32_t moving = m_modes->RallyPointToMove();
    XRObject* rally = moving >= 0 ? galaxy->FindObject(kKindRallyPoint, moving) : nullptr;
    const bool created = rally == nullptr;
    if (created) {
        classRallyPoint* fresh = galaxy->CreateRallyPoint(owner);
        fresh->SetMode(m_rallyPlacement.first);
        rally = fresh;
    }
    // A rally point snaps to its tile's centre and is filed on its tile again.
    rally->SetPosition(point);
    MapViewHooks().NotifyMapViewObject(kNoticeRebuild, rally);
    // The owner's ships on their way to a moved point head for its new place.
    classCivilization* civ = created ? nullptr : GameActions::Civ(rally->GetOwner());
    if (civ != nullptr) {
        civ->ReassignRallyPoint(rally, rally);
    }
    m_modes->RallyPointPlaced(rally, created);
    return true;
}

bool C3DWindow::PlaceLaunchPoint(const Vec3& point) {
    const classGalaxy* galaxy = GameView::Galaxy();
    CSectorMapper* mapper = GetGlobalSectorMapper();
    XRObject* object = galaxy != nullptr ? galaxy->FindObject(m_launchObject.kind, m_launchObject.id) : nullptr;
    auto* planet = object != nullptr && object->GetKind() == kKindPlanet ? static_cast<classPlanet*>(object) : nullptr;
    bool placed = false;
    // Ships leave a planet for one of the eight tiles around it.
    if (planet != nullptr && mapper != nullptr && mapper->IsPositionInMap(point) &&
        planet->GetTileDistanceToPoint(point, kMetricChebyshev) == 1) {
        const int32_t direction = planet->GetDirectionTo(point);
        if (direction >= 0 && direction < 8) {
            planet->SetOrbitExitValue(direction);
            placed = true;
        }
    }
    // The mode ends either way; a selected planet's marker shows its launch direction afresh.
    ShowLaunchPoints(nullptr);
    m_modes->LeaveLaunchPointMode();
    // galaxy needs no test of its own here: planet can be set only if the galaxy was there to find
    // it.
    if (planet != nullptr && galaxy->selectedPlanet == planet) {
        UpdateSelectionMarker(planet, true);
    }
    return placed;
}

// The base and the planet must both belong to the current player; on false neither has been
// changed. The method serves the asteroid move mode and the right click with a base selected,
// which is why it leaves the mode only if it is active.
bool C3DWindow::SetMiningBaseTarget(int32_t miningBaseIndex, XRObject* object) {
    const classGalaxy* galaxy = GameView::Galaxy();
    CAsteroidFieldMiningBase* base = galaxy != nullptr ? galaxy->GetMiningBase(miningBaseIndex) : nullptr;
    if (base == nullptr || base->GetOwner() != g_currentPlayer || object == nullptr ||
        object->GetKind() != kKindPlanet || object->GetOwner() != g_currentPlayer) {
        return false;
    }
    auto* planet = static_cast<classPlanet*>(object);
    // Only a colony takes what a mining base brings in.
    if (planet->IsColonised() == 0 || planet->IsActive() == 0 || planet->IsDestroyed() != 0) {
        return false;
    }
    base->SetTargetPlanet(planet);
    if (base->IsHiddenByFog() == 0) {
        MapViewHooks().UpdateMapBonusLines(base);
    }
    if (m_modes->IsAsteroidMoveMode()) {
        m_modes->LeaveAsteroidMoveMode();
    }
    InterfaceHooks().RefreshMainScreenContext();
    return true;
}

// The same order goes to every selected ship of the current player, except those on trade routes
// and starbases that cannot move now. Selection marks on foreign ships do no harm here because the
// owner is checked for each ship. The result is true if at least one ship took the order.
bool C3DWindow::MoveSelectedShipsTo(float mapX, float mapY) {
    classGalaxy* galaxy = GameActions::Galaxy();
    if (galaxy == nullptr) {
        return false;
    }
    // The queue is emptied before any ship is asked, so a new order replaces the old queue even if
    // no ship accepts it.
    galaxy->moveQueue.clear();
    bool accepted = false;
    const Vec3 p{mapX, mapY, 0.0f};
    for (auto* ship = galaxy->GetFirstShip(); ship != nullptr; ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() != g_currentPlayer || !ship->IsSelected() || ship->IsOnTradeRoute()) {
            continue;
        }
        if (ship->IsStarbase() && (!ship->IsMobileStarbase(false) || ship->nMovesLeft <= 0)) {
            continue;
        }
        if (ship->OrderMoveTo(p, galaxy->turn)) {
            MapViewHooks().NotifyMapViewObject(kNoticeInfoChanged, ship);
            // A ship may accept the destination without being able to move at the moment. It then
            // counts as accepted but is left out of the queue.
            if (ship->CanMove()) {
                galaxy->moveQueue.push_back(ship);
            }
            accepted = true;
        }
        // The panel is refreshed whether or not the selected ship took the order.
        if (ship == galaxy->selectedShip) {
            InterfaceHooks().RefreshSelectedShipPanel(ship);
        }
    }
    if (galaxy->moveQueue.size() >= 3) {
        galaxy->SelectShip(galaxy->moveQueue.front());
    } else if (galaxy->moveQueue.size() == 1) {
        galaxy->SelectShip(galaxy->moveQueue.front());
        galaxy->moveQueue.clear();
    }
    return accepted;
}

// The rectangle replaces the selection instead of adding to it: ships outside lose their mark,
// while those skipped, such as ships in fog, keep the mark they had. Owners are not looked at
// here; MoveSelectedShipsTo leaves foreign ships out when an order is given.
void C3DWindow::SelectShipsInRectangle() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr || m_camera == nullptr) {
        return;
    }
    // The drag may run in any direction, so the pressed corner and the opposite one are sorted
    // first. A drag from 300, 200 to 100, 50 gives left 100, right 300, top 50 and bottom 200.
    const float left = std::min(m_rectangle[0], m_rectangle[4]);
    const float right = std::max(m_rectangle[0], m_rectangle[4]);
    const float top = std::min(m_rectangle[1], m_rectangle[5]);
    const float bottom = std::max(m_rectangle[1], m_rectangle[5]);
    for (auto* ship = galaxy->GetFirstShip(); ship != nullptr; ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->IsHiddenByFog() != 0 || (!ship->IsActive() && ship->IsDestroyed() != 0)) {
            continue;
        }
        const Vec3& at = ship->GetPosition();
        // The map keeps height in z, while the scene has it in y, so the two are exchanged before
        // the point is projected.
        const gfx::Vec3 world{at.x, at.z, at.y};
        gfx::Vec2 screen{0.0f, 0.0f};
        m_camera->Project(&screen, &world);
        const bool inside = screen.x >= left && screen.x <= right && screen.y >= top && screen.y <= bottom;
        ship->SetSelected(inside ? 1 : 0);
    }
}

// Only the three points between the fixed first and last are written. Pressed at 10, 20 with the
// mouse at 50, 60, the outline runs 10, 20 to 50, 20 to 50, 60 to 10, 60 and back to 10, 20.
void C3DWindow::UpdateRectangle(int32_t x, int32_t y) {
    m_rectangle[2] = static_cast<float>(x);
    m_rectangle[3] = m_rectangle[1];
    m_rectangle[4] = static_cast<float>(x);
    m_rectangle[5] = static_cast<float>(y);
    m_rectangle[6] = m_rectangle[0];
    m_rectangle[7] = static_cast<float>(y);
}

// The camera must exist, which the callers make sure of. World x and z are each held between 0 and
// the galaxy's size, so a target at x -50 goes back to 0.
void C3DWindow::ClampTargetToGalaxy() {
    gfx::Vec3 at;
    m_camera->GetLookAtPoint(&at);
    const float w = GalaxyWorldSize();
    m_camera->SetTarget({std::clamp(at.x, 0.0f, w), std::clamp(at.z, 0.0f, w)});
}

void C3DWindow::PanByDrag(int32_t lastX, int32_t lastY, int32_t x, int32_t y) {
    if (m_camera == nullptr) {
        return;
    }
    gfx::Vec2 now{0.0f, 0.0f}, before{0.0f, 0.0f};
    if (gfx::Failed(m_camera->PickGround(x, y, &now)) || gfx::Failed(m_camera->PickGround(lastX, lastY, &before))) {
        return;
    }
    // The shift is the old ground point minus the new one, which keeps the grabbed spot under the
    // mouse at any zoom or angle. If the mouse has gone from ground x 100 to 110, the camera
    // target moves by -10.
    m_camera->AddPan({before.x - now.x, before.y - now.y}, true);
    ClampTargetToGalaxy();
    UpdateViewCorners();
}

// OnEvent checks the camera before calling this and updates the view corners afterwards; neither
// is done here.
void C3DWindow::PanByScreenVector(float x, float y) {
    const gfx::Matrix* view = m_camera->GetMatrix(2);
    if (view == nullptr) {
        return;
    }
    gfx::Matrix inverse;
    if (gfx::MatrixInverse(&inverse, nullptr, view) == nullptr) {
        return;
    }
    // The first two rows of the inverse view matrix are the camera's right and up directions in
    // the world. Only their x and z parts are used, so a push to the right of the screen slides
    // along the ground in that direction however the camera is turned.
    const float dx = inverse.m[0][0] * x + inverse.m[1][0] * y;
    const float dz = inverse.m[0][2] * x + inverse.m[1][2] * y;
    m_camera->AddPan({dx, dz}, true);
    ClampTargetToGalaxy();
}

void C3DWindow::RotateByDrag(int32_t dx, int32_t dy) {
    if (m_camera == nullptr) {
        return;
    }
    // Each pixel turns the camera by 0.005 radians, so 100 pixels make half a radian, about 29
    // degrees. OnEvent passes last minus current, so moving the mouse up gives a positive dy and
    // lowers the pitch.
    m_camera->AddOrbit(-0.005f * static_cast<float>(dy), 0.005f * static_cast<float>(dx), false);
    UpdateViewCorners();
}

void C3DWindow::RotateCamera(float pitchChange, float yawChange) {
    if (m_camera != nullptr) {
        m_camera->AddOrbit(pitchChange, yawChange, true);
    }
}

// Every preset starts from the top view, so the result does not depend on where the camera was,
// and turns by -45 degrees. Preset 1 changes the pitch by -45 degrees, 2 by -60 and 3 not at all;
// 4 keeps the top view and goes out to the farthest distance. Any other number gives -15 degrees.
void C3DWindow::SetCameraPreset(int32_t preset) {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->SetTopView();
    // Turns still pending from an earlier preset would add to this one's.
    m_camera->ClearPending();
    m_camera->SetSmoothing(false, 0.1f);
    // Taking away the whole greatest distance brings the camera to its nearest limit from
    // anywhere. The next zoom is therefore measured from the least distance: with a least distance
    // of 100 it adds 1730.1011 and ends at 1830.1011. Smoothing is off for the first step and on
    // for the second, so only the way out is seen as a glide.
    m_camera->AddZoom(-m_camera->GetMaxDistance(), true);
    m_camera->SetSmoothing(true, 0.15f);
    m_camera->AddZoom(kPresetDistance - m_camera->GetMinDistance(), false);
    if (preset == 4) {
        m_camera->AddOrbit(0.0f, -kInputPi / 4.0f, true);
        m_camera->AddZoom(m_camera->GetMaxDistance(), false);
        return;
    }
    float pitch = -kInputPi / 12.0f;
    if (preset == 1) {
        pitch = -kInputPi / 4.0f;
    } else if (preset == 2) {
        pitch = -kInputPi / 3.0f;
    } else if (preset == 3) {
        pitch = 0.0f;
    }
    m_camera->AddOrbit(pitch, -kInputPi / 4.0f, true);
}

// Zooms and turns that were still under way are finished by this too, not just the move. The view
// corners come last because they depend on where the camera has ended up.
void C3DWindow::CentreOnAtOnce(float mapX, float mapY) {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->MoveTargetTo({mapX, mapY});
    // A step longer than any smoothing time applies every pending change whole.
    m_camera->Update(std::numeric_limits<float>::max());
    UpdateViewCorners();
}

void C3DWindow::SnapBack() {
    if (m_camera == nullptr) {
        return;
    }
    // Turns still pending must go first, or they would be added to the one worked out here from
    // the present yaw. That one leads to a yaw of 4 radians: from 3 it turns by 1.
    m_camera->ClearPending();
    m_camera->AddOrbit(0.0f, 4.0f - m_camera->GetYaw(), false);
}

// The open limits run from -90 to 90 degrees, which lets the camera look up from below the map;
// the usual ones run from 30 to 90 degrees.
void C3DWindow::TogglePitchLimits() {
    if (m_camera == nullptr) {
        return;
    }
    m_pitchLimitsOpen = !m_pitchLimitsOpen;
    if (m_pitchLimitsOpen) {
        m_camera->SetPitchLimits(-kInputPi / 2.0f, kInputPi / 2.0f);
    } else {
        m_camera->SetPitchLimits(kInputPi / 6.0f, kInputPi / 2.0f);
    }
}
