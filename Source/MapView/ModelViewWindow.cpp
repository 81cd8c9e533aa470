/*
 * Shows a 3D model in a window with its own scene and camera, and turns mouse, wheel, button and
 * timer events into camera moves. Models come in as a ready node, by model name or from a ship
 * design; each replaces the former one under the scene's root, is lit and coloured, and has the
 * camera fitted to it. An optional background node is drawn first and follows the eye, so camera
 * changes are followed by FollowEye. A derived window adds a set of held nodes and timed
 * processes. Without a device there is no scene or camera, which the methods test for.
 */
#include "MapView/ModelViewWindow.h"

#include "Civs/GameView.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/LitNode.h"
#include "Graphics/ShipGraphic.h"
#include "Graphics/ShipGraphicFactories.h"

#include "Civs/Civilization.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"

#include "Rendra/BackgroundNode.h"
#include "Rendra/BoundBox.h"
#include "MapView/SceneWindowDrawing.h"

#include "Rendra/Camera.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Window/AppHooks.h"
#include "Window/EventRouting.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>

namespace {

constexpr float kModelViewPi = std::numbers::pi_v<float>;
// In radians, so a drag of 200 pixels turns the camera by 1 radian.
constexpr float kMouseTurnPerPixel = 0.005f;
// The step is negative so that a positive wheel movement shortens the camera's distance. One notch
// changes it by -10, or by -1000 with the shift factor.
constexpr float kWheelStep = -10.0f, kShiftWheelFactor = 100.0f;
constexpr float kButtonZoom = 30.0f;
constexpr float kLongestPan = 10.0f;
// Stands in for the extent when there is no model or its bounds are empty; the fitted distance is
// then 1.5 times 20, which is 30.
constexpr float kNoModelExtent = 20.0f;
constexpr uint16_t kShiftHeld = 0x8000;
// A background picture's bounds: large enough that it is never culled.
constexpr float kNeverCulled = 999999.0f;

// The drag state and the last mouse point, shared by every model view (the capture makes one active).
struct ModelViewDrag {
    bool seenFirst = false, left = false, middle = false;
    int16_t lastX = 0, lastY = 0;
};
// The state is made at the first call and outlives every window, so a view that is destroyed
// leaves no dangling drag data behind.
ModelViewDrag& SharedDrag() {
    static ModelViewDrag drag;
    return drag;
}

} // namespace

// The node is taken out of its parent while the caller's reference still keeps it alive; after
// that the reference is dropped. The caller's pointer is set to null, so releasing it a second
// time does nothing.
void ReleaseModelViewNode(ISceneNode*& node) {
    if (node == nullptr) {
        return;
    }
    if (ISceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
    node->Release();
    node = nullptr;
}

CModelViewWindow::CModelViewWindow(MWin* parent, gfx::Device* device) : classEditFieldWin(parent) {
    SetName("ModelView");
    // The device passed in has precedence, then the application's own. Both may be missing, in
    // which case m_scene and m_camera stay null.
    m_device = device != nullptr ? device : (GetAppHooks() != nullptr ? GetAppHooks()->GetDevice() : nullptr);
    if (m_device != nullptr) {
        m_scene = CreateScene(m_device);
    }
    if (m_scene != nullptr) {
        m_scene->SetClearColor(0xFF000000u);
        m_camera = m_scene->GetCamera();
    }
    if (m_camera != nullptr) {
        m_camera->SetYUp(true);
        m_camera->SetTarget({0, 0});
        m_camera->SetDistanceLimits(m_leastDistance, m_greatestDistance);
        // The camera starts turned by -45 degrees of pitch and 225 degrees of yaw, the same angles
        // the three-quarter view adds after a reset.
        m_camera->AddOrbit(-kModelViewPi / 4, 5 * kModelViewPi / 4, true);
    }
    // The timer events drive the scene's animation and the steady rotation in OnEvent.
    EnableTickEvents();
}

// Ticks and mouse capture are given up first, so that no event reaches a view that is half torn
// down. The nodes are released while the scene still exists, and the scene's device objects go
// before the scene itself.
CModelViewWindow::~CModelViewWindow() {
    DisableTickEvents();
    if (GetCaptureWindow() == this) {
        ReleaseCaptureWindow();
    }
    ReleaseModelViewNode(m_background);
    ReleaseModelViewNode(m_model);
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
        if (ISceneNode* root = m_scene->GetRoot()) {
            root->RemoveAllChildren();
        }
        m_scene->ReleaseDeviceObjects();
        m_scene->Destroy();
        m_scene = nullptr;
    }
}

// The base class must run first: the viewport and the picture's rectangle are both read from the
// position it sets.
void CModelViewWindow::UpdateRects() {
    classEditFieldWin::UpdateRects();
    SetupCamera();
    // A picture background covers the window wherever the layout moves it.
    IBackground* picture = nullptr;
    // A background set as a plain node is left alone; just a picture from SetBackgroundImage is
    // stretched over the window. QueryInterface hands out a reference, which is released after
    // use.
    if (m_backgroundCoversWindow && m_background != nullptr &&
        m_background->QueryInterface(IID_IBackground, reinterpret_cast<void**>(&picture)) && picture != nullptr) {
        const WindowRect& r = GetScreenRect();
        const gfx::Rect rect{r.left, r.top, r.right, r.bottom};
        picture->SetScreenRect(&rect);
        picture->Release();
    }
}

// Works out the viewport from the window's place on the screen and passes it to the camera. It has
// to run again whenever the window moves or the clip planes change, as UpdateRects and
// SetClipPlanes do.
void CModelViewWindow::SetupCamera() {
    int16_t x = 0, y = 0;
    ClientToScreen(0, 0, &x, &y);
    // Negative sizes are raised to 0 before the cast, since -1 as an unsigned number would be
    // 4294967295.
    const auto width = static_cast<uint32_t>(std::max<int16_t>(GetWidth(), 0));
    const auto height = static_cast<uint32_t>(std::max<int16_t>(GetHeight(), 0));
    m_viewport = {static_cast<uint32_t>(std::max<int16_t>(x, 0)),
                  static_cast<uint32_t>(std::max<int16_t>(y, 0)),
                  width,
                  height,
                  0.0f,
                  1.0f};
    // The viewport above is stored even so, but an empty window has no usable aspect ratio for a
    // projection and is kept from the camera.
    if (m_camera == nullptr || width == 0 || height == 0) {
        return;
    }
    // The camera gets a copy whose depth range carries the near and far planes. The member keeps 0
    // to 1, the range Render draws with.
    gfx::Viewport cameraViewport = m_viewport;
    cameraViewport.minZ = m_nearPlane;
    cameraViewport.maxZ = m_farPlane;
    m_camera->SetViewport(cameraViewport);
    if (m_device != nullptr) {
        m_camera->Apply(m_device);
    }
    // A quarter turn up or down is the furthest the pitch may go, so the view cannot tip over
    // backwards.
    m_camera->SetPitchLimits(-kModelViewPi / 2, kModelViewPi / 2);
}

// The background is moved to the eye point, so zooming and panning bring the camera no closer to
// it. Its rotation is not touched, and it therefore still sweeps past as the camera turns.
void CModelViewWindow::FollowEye() {
    if (m_background == nullptr || m_camera == nullptr) {
        return;
    }
    gfx::Vec3 eye;
    m_camera->GetEyePoint(&eye);
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, eye.x, eye.y, eye.z);
    m_background->SetLocalTransform(&at);
}

// The values are just stored; a model receives them when it is put into the view, so a light set
// later shows from the next model on.
void CModelViewWindow::SetLight(const gfx::Vec3& direction, const gfx::Color& colour) {
    m_lightDirection = direction;
    m_lightColor = colour;
}

// Colours are remembered by index and outlast the model, so the next one gets them too. Setting
// index 2 on an empty list creates 0 and 1 as white. A negative index is ignored.
int32_t CModelViewWindow::SetModelColor(int32_t index, const gfx::Color& colour) {
    if (index < 0) {
        return 0;
    }
    if (m_colors.size() < static_cast<size_t>(index) + 1) {
        m_colors.resize(static_cast<size_t>(index) + 1, gfx::Color(1, 1, 1, 1));
    }
    m_colors[static_cast<size_t>(index)] = colour;
    IColoredNode* coloured = nullptr;
    if (m_model != nullptr && m_model->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) &&
        coloured != nullptr) {
        // The whole list is sent each time, not just the changed entry; SetModel relies on that
        // when it sets entry 0 again to pass on every colour.
        for (size_t i = 0; i < m_colors.size(); ++i) {
            coloured->SetColor(static_cast<int>(i), &m_colors[i]);
        }
        coloured->Release();
    }
    return 0;
}

// The view takes a reference of its own and the caller keeps theirs. The old background is
// released before the new one is referenced, so a caller passing the node already in use must hold
// a reference to it. Null just removes the background.
void CModelViewWindow::SetBackgroundNode(ISceneNode* node) {
    ReleaseModelViewNode(m_background);
    m_backgroundCoversWindow = false;
    if (node == nullptr || m_scene == nullptr) {
        return;
    }
    node->AddRef();
    m_background = node;
    // The background first under the root, then the model again: the background is drawn first.
    ISceneNode* model = m_model;
    if (model != nullptr) {
        model->AddRef();
        if (ISceneNode* parent = model->GetParent()) {
            parent->RemoveChild(model);
        }
    }
    m_scene->GetRoot()->AddChild(node);
    if (model != nullptr) {
        m_scene->GetRoot()->AddChild(model);
        model->Release();
    }
    FollowEye();
}

void CModelViewWindow::SetBackgroundImage(const char* folder, const char* file) {
    if (folder == nullptr || file == nullptr || m_scene == nullptr) {
        return;
    }
    const WindowRect& r = GetScreenRect();
    // The screen rectangle gives the picture its first placement; UpdateRects moves it along with
    // the window later.
    ISceneNode* picture = CreateBackground(m_scene, gfx::Rect{r.left, r.top, r.right, r.bottom}, folder, file);
    if (picture == nullptr) {
        return;
    }
    CBoundBox everywhere;
    everywhere.Set(gfx::Vec3(-kNeverCulled, -kNeverCulled, -kNeverCulled),
                   gfx::Vec3(kNeverCulled, kNeverCulled, kNeverCulled));
    picture->SetLocalBounds(&everywhere);
    SetBackgroundNode(picture);
    // SetBackgroundNode has taken its own reference by now, so the one from the creation is given
    // back.
    picture->Release();
    // This has to come last, because SetBackgroundNode clears the flag.
    m_backgroundCoversWindow = true;
}

void CModelViewWindow::SetBackgroundImageTinted(const char* folder, const char* file, const gfx::Color& colour) {
    SetBackgroundImage(folder, file);
    IColoredNode* coloured = nullptr;
    if (m_backgroundCoversWindow && m_background != nullptr &&
        m_background->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) && coloured != nullptr) {
        coloured->SetColor(0, &colour);
        coloured->Release();
    }
}

// The limits are kept as well as passed on, since ResetCamera sets them on the camera again.
void CModelViewWindow::SetZoomLimits(float least, float greatest) {
    m_leastDistance = least;
    m_greatestDistance = greatest;
    if (m_camera != nullptr) {
        m_camera->SetDistanceLimits(least, greatest);
    }
}

void CModelViewWindow::SetClipPlanes(float nearPlane, float farPlane) {
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    SetupCamera();
}

// The caller receives a reference of its own and must release it. Without a model the result is
// null.
ISceneNode* CModelViewWindow::GetModelNode() {
    if (m_model != nullptr) {
        m_model->AddRef();
    }
    return m_model;
}

void CModelViewWindow::RemoveModel() {
    ReleaseModelViewNode(m_model);
}

// The longest side of the model's bounds. A model of 4 by 10 by 6 gives 10, and the camera is then
// fitted at 1.5 times that, a distance of 15.
float CModelViewWindow::ModelExtent() {
    if (m_model == nullptr) {
        return kNoModelExtent;
    }
    CBoundBox bounds;
    m_model->GetBounds(&bounds);
    if (bounds.IsEmpty()) {
        return kNoModelExtent;
    }
    return std::max({bounds.Range(0), bounds.Range(1), bounds.Range(2)});
}

// A smoothing camera can be given the distance outright. Otherwise the zoom is relative: the first
// step goes in by the greatest distance to bring the camera as near as it gets, and the second
// backs out by the wanted amount.
void CModelViewWindow::FitCameraTo(float distance) {
    if (m_camera == nullptr) {
        return;
    }
    if (m_camera->IsSmoothing()) {
        m_camera->SetDistance(distance, true);
    } else {
        m_camera->AddZoom(-m_camera->GetMaxDistance(), true);
        m_camera->AddZoom(distance, true);
    }
}

// The view adds its own reference, so the caller still has to release theirs. Null leaves the view
// without a model. The old model is released first, so a node that is already shown needs a
// reference held elsewhere.
int32_t CModelViewWindow::SetModel(ISceneNode* node) {
    RemoveModel();
    if (node == nullptr || m_scene == nullptr) {
        return 0;
    }
    node->AddRef();
    m_model = node;
    node->SetName("Model");
    m_scene->GetRoot()->AddChild(node);
    ILitNode* lit = nullptr;
    if (node->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr) {
        lit->SetLightDirection(&m_lightDirection);
        lit->SetLightColor(&m_lightColor);
        lit->Release();
    }
    if (!m_colors.empty()) {
        // Setting the first colour to itself sends the complete list to the new model.
        SetModelColor(0, m_colors[0]);
    }
    // The scene updates the bounds it culls by in its frame step only: step it without time, so
    // that the first frame drawn before a tick does not cull the new model.
    m_scene->FrameMove(0.0f);
    // While the camera is smoothing the model's size is not considered, and the distance becomes a
    // quarter of the greatest one.
    if (m_camera != nullptr && m_camera->IsSmoothing()) {
        m_camera->SetDistance(m_camera->GetMaxDistance() / 4, true);
    } else {
        FitCameraTo(1.5f * ModelExtent());
    }
    FollowEye();
    return 0;
}

// Takes over the caller's reference and adds none, unlike SetModel. The former model must have
// been removed beforehand, because m_model is simply overwritten. The bounds have to be set before
// the camera is fitted, which reads them through ModelExtent.
void CModelViewWindow::TakeShipModel(CShipGraphic* ship) {
    // The middle of the drawn model at the origin, where the camera looks and about which it turns:
    // a configuration's own origin may lie well off its middle.
    ship->SetCentered(true);
    // The ship keeps no scene bounds of its own: the camera is fitted to the model as drawn.
    gfx::Vec3 low, high;
    if (ship->GetModelBounds(&low, &high)) {
        CBoundBox bounds;
        bounds.Set(low, high);
        ship->SetLocalBounds(&bounds);
    }
    m_model = ship;
    ship->SetName("Model");
    m_scene->GetRoot()->AddChild(ship);
    ILitNode* lit = nullptr;
    if (ship->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr) {
        lit->SetLightDirection(&m_lightDirection);
        lit->SetLightColor(&m_lightColor);
        lit->Release();
    }
    // The view's own colours go on after the ship's, replacing those with the same index.
    for (size_t i = 0; i < m_colors.size(); ++i) {
        SetModelColor(static_cast<int32_t>(i), m_colors[i]);
    }
    FitCameraTo(1.5f * ModelExtent());
    FollowEye();
}

// The old model goes before anything is checked, so a failed call leaves the view empty. The ship
// is either built by the factory or made here from a single model; in both cases TakeShipModel
// ends up with the one reference.
gfx::Result CModelViewWindow::LoadShipModel(const char* modelName, bool fromFactory, int32_t /*value*/) {
    RemoveModel();
    if (modelName == nullptr || *modelName == '\0') {
        return gfx::kInvalidArg;
    }
    if (m_scene == nullptr) {
        return gfx::kFail;
    }
    CShipGraphic* ship = nullptr;
    if (fromFactory) {
        ship = CreateModelViewShipGraphic(m_scene, modelName, ShipGraphicFlags());
        if (ship == nullptr) {
            return gfx::kFail;
        }
    } else {
        ship = new (std::nothrow) CShipGraphic();
        if (ship == nullptr) {
            return gfx::kFail;
        }
        // This reference is the one that TakeShipModel takes over.
        ship->AddRef();
        ship->Init(m_scene);
        // A part's model, from the folder every ship model is kept in.
        ship->LoadModel(modelName);
        ship->CloneFrames();
        ship->SetCentered(true);
    }
    TakeShipModel(ship);
    return gfx::kOk;
}

// Returns 0 when the design is shown and 1 when it cannot be. The new ship is built and coloured
// before the old model is removed, so a failure leaves the previous model in view.
int32_t CModelViewWindow::ShowShipDesign(const classShipTypes* design, int32_t civilizationSlot) {
    const classCivilization* civ = GameView::Civ(civilizationSlot);
    if (civ == nullptr || design == nullptr || m_scene == nullptr) {
        return 1;
    }
    ShipGraphicFlags flags;
    flags.cache = true;
    // A civilization without a style of its own has its ships drawn in the plain style, as the map
    // draws them.
    const char* prefix = civ->GetShipStylePrefix();
    CShipGraphic* ship = CreateStyledShipGraphic(m_scene, 0, 0, design->name.c_str(), prefix != nullptr ? prefix : "S0",
                                                 design, static_cast<uint32_t>(design->designId), flags);
    if (ship == nullptr) {
        return 1;
    }
    // The design in the civilization's ship colours (the view's own colours, when it has some, go
    // over them).
    const std::array<gfx::Color, 3> colours = CivilizationShipColours(civilizationSlot);
    for (size_t i = 0; i < colours.size(); ++i) {
        ship->SetColor(static_cast<int>(i), &colours[i]);
    }
    RemoveModel();
    // Any placement the ship was built with is cleared, so that it stands at the origin the camera
    // aims at.
    const gfx::Matrix identity = gfx::Matrix::Identity();
    ship->SetLocalTransform(&identity);
    TakeShipModel(ship);
    return 0;
}

// Pending movement is dropped first, or it would carry on after the reset. The distance is fitted
// to the current model again. The background is not moved here; OnEvent calls FollowEye once the
// case is done.
void CModelViewWindow::ResetCamera() {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->ClearPending();
    // Back to the camera's start orientation (pitch and yaw 0), aimed at the origin.
    m_camera->AddOrbit(-m_camera->GetPitch(), -m_camera->GetYaw(), true);
    m_camera->SetYUp(true);
    m_camera->SetTarget({0, 0});
    m_camera->SetDistanceLimits(m_leastDistance, m_greatestDistance);
    m_camera->SetDistance(1.5f * ModelExtent(), true);
}

// The pan is the ground point under the old mouse position minus the one under the new, so the
// ground seems to stick to the pointer.
void CModelViewWindow::PanByMouse(int16_t lastX, int16_t lastY, int16_t x, int16_t y) {
    if (m_camera == nullptr) {
        return;
    }
    gfx::Vec2 last, now;
    m_camera->PickGround(lastX, lastY, &last);
    m_camera->PickGround(x, y, &now);
    gfx::Vec2 d = last - now;
    // When the two picks practically coincide, the direct pick is tried for both points instead.
    // Both must come from the same kind of pick for their difference to mean anything.
    if (std::hypot(d.x, d.y) < 0.0001f) {
        m_camera->PickGroundDirect(lastX, lastY, &last);
        m_camera->PickGroundDirect(x, y, &now);
        d = last - now;
    }
    const float length = std::hypot(d.x, d.y);
    // One event moves the view by at most 10 units. A pan of (30, 40) is 50 long, is scaled by 0.2
    // and becomes (6, 8), keeping its direction; near the horizon a small mouse move can otherwise
    // span a vast stretch of ground.
    if (length > kLongestPan) {
        d = d * (kLongestPan / length);
    }
    m_camera->AddPan(d, true);
    gfx::Vec3 lookAt;
    m_camera->GetLookAtPoint(&lookAt);
    // The target lies on the ground and has two coordinates, so the look-at point's x and z are
    // used and its height is left out.
    m_camera->SetTarget({lookAt.x, lookAt.z});
    FollowEye();
}

// Sideways movement becomes yaw and vertical movement becomes pitch with its sign reversed. With
// dx at 100 the yaw changes by 0.5 radians.
void CModelViewWindow::RotateByMouse(int32_t dx, int32_t dy) {
    if (m_camera == nullptr) {
        return;
    }
    m_camera->AddOrbit(-static_cast<float>(dy) * kMouseTurnPerPixel, static_cast<float>(dx) * kMouseTurnPerPixel,
                       false);
    FollowEye();
}

gfx::Result CModelViewWindow::Render(gfx::Device* device, FontManager* fonts) {
    if (IsHiddenInTree() || m_scene == nullptr || device == nullptr) {
        return gfx::kFail;
    }
    return RenderSceneWithChildren(*this, *m_scene, m_viewport, device, fonts);
}

// The scene lets go of its device objects before the base class handles the loss; OnResetDevice
// keeps the same order when bringing them back.
void CModelViewWindow::OnLostDevice() {
    if (m_scene != nullptr) {
        m_scene->InvalidateDeviceObjects();
    }
    classEditFieldWin::OnLostDevice();
}

void CModelViewWindow::OnResetDevice() {
    if (m_scene != nullptr) {
        m_scene->RestoreDeviceObjects();
    }
    classEditFieldWin::OnResetDevice();
}

// Camera buttons are handled first, then mouse, wheel, keys and ticks. The result is 1 for an
// event dealt with here and 0 for one left to others; some keys get the base class's result.
int32_t CModelViewWindow::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    ModelViewDrag& drag = SharedDrag();
    const EventPoint at = MouseEventPoint(p1, p2);
    // The first event of all supplies the last point, so the first movement is not measured from
    // (0, 0).
    if (!drag.seenFirst) {
        drag.seenFirst = true;
        drag.lastX = at.x;
        drag.lastY = at.y;
    }
    // The camera's button events are recognised as one range of codes. With the buttons switched
    // off they are all refused, which is how CSceneViewWnd is set up.
    if (kind >= modelviewevent::YawLeft && kind <= modelviewevent::ToggleRotation) {
        if (!m_cameraButtons || m_camera == nullptr) {
            return 0;
        }
        switch (kind) {
        case modelviewevent::YawLeft:
            m_camera->AddOrbit(0, -kModelViewPi / 5, false);
            break;
        case modelviewevent::YawRight:
            m_camera->AddOrbit(0, kModelViewPi / 5, false);
            break;
        case modelviewevent::PitchUp:
            m_camera->AddOrbit(kModelViewPi / 5, 0, false);
            break;
        case modelviewevent::Reset:
            ResetCamera();
            break;
        case modelviewevent::ViewFromAbove:
            // The reset brings pitch and yaw to 0, so the angles added next are the final ones and
            // do not depend on the earlier view.
            ResetCamera();
            m_camera->AddOrbit(-kModelViewPi / 2, -kModelViewPi / 2, false);
            break;
        case modelviewevent::ViewFromSide:
            ResetCamera();
            m_camera->AddOrbit(-kModelViewPi / 2, kModelViewPi, false);
            break;
        case modelviewevent::PitchDown:
            m_camera->AddOrbit(-kModelViewPi / 5, 0, false);
            break;
        case modelviewevent::ThreeQuarterView:
            if (m_model != nullptr) {
                ResetCamera();
                m_camera->AddOrbit(-kModelViewPi / 4, 5 * kModelViewPi / 4, false);
            }
            break;
        case modelviewevent::QuarterDistance:
            m_camera->ClearPending();
            m_camera->SetDistance(m_camera->GetMaxDistance() / 4, true);
            // This leaves without FollowEye; the background catches up at the next tick.
            return 1;
        case modelviewevent::ZoomIn:
            m_camera->AddZoom(-kButtonZoom, false);
            break;
        case modelviewevent::ZoomOut:
            m_camera->AddZoom(kButtonZoom, false);
            break;
        case modelviewevent::ToggleRotation:
            // Any rotation that is running, whatever its speed, is stopped; a view at rest starts
            // with the fixed speed.
            m_rotationSpeed = m_rotationSpeed != 0 ? 0.0f : kToggledRotationSpeed;
            return 1;
        default:
            break;
        }
        FollowEye();
        return 1;
    }

    const int16_t x = at.x, y = at.y;
    switch (kind) {
    case wevent::MouseMove: {
        int32_t result = 0;
        // The drag flags are shared by all views, so the capture decides which one may act on
        // them.
        if (GetCaptureWindow() == this) {
            if (drag.left && m_leftDragPan) {
                PanByMouse(drag.lastX, drag.lastY, x, y);
            } else if (drag.middle && m_middleDragRotate) {
                // The difference is the old position minus the new: moving right from 100 to 110
                // gives -10, which turns the yaw by -0.05 radians, or by 0.05 when mirrored in the
                // upper half.
                int32_t dx = drag.lastX - x;
                // In the upper half of the window the drag turns the other way; the half is of the
                // window's height (its y extent), not of its width.
                int16_t top = 0, unused = 0;
                ClientToScreen(0, 0, &unused, &top);
                if (m_mirroredDrag && y < top + GetHeight() / 2) {
                    dx = -dx;
                }
                RotateByMouse(dx, drag.lastY - y);
            }
            result = 1;
        }
        // The point is kept up to date without a drag as well, so each movement is measured from
        // the event just before it.
        drag.lastX = x;
        drag.lastY = y;
        return result;
    }
    case wevent::RightClick:
        return 1;
    case wevent::LeftUp:
    case wevent::MiddleUp:
        // Capture held by another window is left to it, while the shared flags are cleared in any
        // case.
        if (GetCaptureWindow() == this) {
            ReleaseCaptureWindow();
        }
        drag.left = drag.middle = false;
        return 1;
    case wevent::LeftDown:
        SetCaptureWindow(this);
        drag.left = true;
        // Pressing one button ends the other's drag, so a pan and a rotation do not run together.
        drag.middle = false;
        drag.lastX = x;
        drag.lastY = y;
        return 1;
    case wevent::MiddleDown:
        SetCaptureWindow(this);
        drag.middle = true;
        drag.left = false;
        drag.lastX = x;
        drag.lastY = y;
        return 1;
    case wevent::Wheel: {
        if (m_camera == nullptr) {
            return 1;
        }
        ITavarinAppHooks* hooks = GetAppHooks();
        // A wheel notch counts 120. The division drops parts of a notch, so 100 gives no step,
        // while 240 gives 2 steps and a change of -20, or -2000 with the shift factor.
        const int32_t steps = (hooks != nullptr ? hooks->GetWheelDelta() : 0) / 120;
        float change = static_cast<float>(steps) * kWheelStep;
        if (hooks != nullptr && (hooks->GetMouseKeyState() & kShiftHeld) != 0) {
            change *= kShiftWheelFactor;
        }
        m_camera->AddZoom(change, false);
        FollowEye();
        return 1;
    }
    case wevent::Character:
        // These codes are turned away before the base class can act on them; the other characters
        // are passed on to it.
        if (p1 == 256 || p1 == 271) {
            return 0;
        }
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    case wevent::KeyDown:
        if (p1 == 256 || p1 == 265 || p1 == 267 || p1 == 271) {
            return 0;
        }
        return classEditFieldWin::OnEvent(sender, code, p1, p2);
    case wevent::TimerTick: {
        // A tick brings the elapsed milliseconds. The rotation speed is per millisecond, whereas
        // the scene is stepped in seconds, so 40 becomes 0.04.
        const auto milliseconds = static_cast<float>(p1);
        if (m_rotationSpeed != 0 && m_camera != nullptr) {
            m_camera->AddOrbit(0, m_rotationSpeed * milliseconds, false);
        }
        // Pausing the animation stops the scene's step but not the rotation above.
        if (!m_animationPaused && m_scene != nullptr) {
            m_scene->FrameMove(milliseconds / 1000.0f);
        }
        // A smoothed camera can move between input events, so the background is brought along at
        // every tick.
        FollowEye();
        return 0;
    }
    default:
        return 0;
    }
}

// The model view's camera buttons are turned off here; mouse dragging and the wheel still go
// through the base class.
CSceneViewWnd::CSceneViewWnd(MWin* parent, gfx::Device* device)
    : CModelViewWindow(parent, device), m_processes(std::make_unique<CProcessManager>()) {
    SetName("SceneViewWnd");
    SetCameraButtons(0);
}

// The processes are deleted before the held nodes are released, so no process outlives the nodes
// it may be working on. The base class's destructor then takes down the scene.
CSceneViewWnd::~CSceneViewWnd() {
    m_processes->DeleteAllProcesses(true);
    m_processes.reset();
    for (ISceneNode* node : m_held) {
        node->Release();
    }
    m_held.clear();
}

// The node goes under the given background, or under the root when there is none. A reference is
// kept in m_held until ClearScene or the destructor, so the caller keeps their own. The background
// gets no such reference here. The result is that of adding the node.
gfx::Result CSceneViewWnd::AddSceneNode(ISceneNode* node, ISceneNode* background) {
    ISceneNode* root = m_scene != nullptr ? m_scene->GetRoot() : nullptr;
    if (node == nullptr || root == nullptr) {
        return gfx::kFail;
    }
    gfx::Result r;
    if (background != nullptr) {
        // The background is looked up by name and not by pointer, so different backgrounds need
        // different names to be added. One already in the scene is not added twice.
        if (root->FindDescendant(background->GetName()) == nullptr) {
            root->AddChild(background);
        }
        r = background->AddChild(node);
    } else {
        r = root->AddChild(node);
    }
    node->AddRef();
    m_held.push_back(node);
    return r;
}

// Empties the scene but keeps the view's background. The processes are deleted even when there is
// no scene.
int32_t CSceneViewWnd::ClearScene() {
    ISceneNode* root = m_scene != nullptr ? m_scene->GetRoot() : nullptr;
    if (root != nullptr) {
        ISceneNode* background = GetBackgroundNode();
        if (background != nullptr) {
            // The extra reference keeps the background alive while it is out of the tree; it is
            // dropped once the root has it again.
            background->AddRef();
        }
        root->RemoveAllChildren();
        for (ISceneNode* node : m_held) {
            // Removing the root's children does not detach nodes that hang under a background, so
            // each held node is taken from its own parent before its reference is dropped.
            if (ISceneNode* parent = node->GetParent()) {
                parent->RemoveChild(node);
            }
            node->Release();
        }
        m_held.clear();
        if (background != nullptr) {
            root->AddChild(background);
            background->Release();
        }
    }
    m_processes->DeleteAllProcesses(true);
    return 0;
}

// Clicks are ignored and a pressed button is reported as handled. Everything else goes on to the
// model view, whose result is dropped in favour of 0.
int32_t CSceneViewWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::LeftClick || kind == wevent::RightClick) {
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        return 1;
    }
    // The processes advance before the base class steps the scene, so the changes they make are
    // part of the same tick's step.
    if (kind == wevent::TimerTick && !m_processesPaused) {
        m_processes->UpdateProcesses(static_cast<int32_t>(p1));
    }
    CModelViewWindow::OnEvent(sender, code, p1, p2);
    return 0;
}

// Makes the control from the parent, id and device. The unnamed parameters are unused and keep the
// signature the same as CreateSceneViewControl's.
MWin* CreateModelViewControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device* device) {
    auto* window = new CModelViewWindow(parent, device);
    window->SetId(id);
    return window;
}

// The same as above for the scene view, which starts with its camera buttons off.
MWin* CreateSceneViewControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device* device) {
    auto* window = new CSceneViewWnd(parent, device);
    window->SetId(id);
    return window;
}
