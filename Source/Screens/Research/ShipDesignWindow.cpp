// The ship design screen's 3D view.
#include "Screens/Research/ShipDesignWindow.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignFile.h"
#include "Screens/Research/ComponentEntryWnd.h"
#include "Graphics/GraphicsUtilities.h"
#include "Graphics/HardPointNode.h"
#include "Graphics/LitNode.h"
#include "Graphics/LogoPath.h"
#include "Screens/Research/TechTreeNode.h"

#include "Graphics/ShipGraphicFactories.h"
#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"
#include "Rendra/Camera.h"
#include "Rendra/ColoredNode.h"
#include "Rendra/FrameRecords.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"
#include "Foundation/IniSettings.h"
#include "Window/EventRouting.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

// Shows the ship being designed in 3D and lets parts be floated over it, hung on, picked, turned
// and taken off. LoadHullModel, LoadShipConfig and BuildFromComponents put a ship into m_ship
// through TakeShip, which sets up its light, camera, markers and logo. Mouse events become screen
// points, which PickMarker tests against the free hardpoints and PickAttachedPart against the
// parts; what they find goes to the parent window as notifications. The markers hold frames of the
// ship, so RefreshMarkers has to follow a change of its parts.
MWin* CreateShipDesignWindowControl(MWin* parent, MemManager* /*memory*/, uint32_t id, EditFieldDesc* /*desc*/,
                                    uint32_t* /*flags*/, gfx::Device* device) {
    auto* view = new CShipDesignWindow(parent, device);
    view->SetId(id);
    return view;
}

// Makes the layout type known to the edit field controls, so that a layout naming it gets its
// window from CreateShipDesignWindowControl.
int32_t RegisterShipDesignWindowType(MWinEditFields& controls) {
    return controls.RegisterCustomType(CShipDesignWindow::kLayoutType, &CreateShipDesignWindowControl, nullptr, nullptr,
                                       "ShipDesignWindow");
}

namespace {
constexpr float kDesignPi = std::numbers::pi_v<float>;
// The ends of the camera's distance. A reset starts at a quarter of the greatest one, 500 / 4 =
// 125.
constexpr float kDesignLeastDistance = 10.0f, kDesignGreatestDistance = 500.0f;
// The change of distance for one press of a zoom button: negative moves in, positive moves out.
constexpr float kDesignButtonZoom = 30.0f;
// The camera fits a ship at this many times its largest extent.
constexpr float kDesignFitFactor = 1.85f;
// The short time goes with smoothing switched off during a reset, the longer one with smoothing in
// normal use.
constexpr float kDesignSmoothingSeconds = 0.3f, kDesignResetSmoothingSeconds = 0.1f;

// The camera commands that turn the view (pitch, then yaw), some from the fitted start view.
struct DesignCameraTurn {
    uint32_t event;
    // When set, the turn is measured from orientation zero at the fitted distance, so the preset
    // always ends at the same view; otherwise it adds to the present orientation.
    bool fitFirst;
    // In radians, in the order AddOrbit takes them.
    float pitch, yaw;
};
// A step of pi / 5 is 36 degrees, so ten yaw presses go once round. Reset turns by nothing,
// because the fitting before it has already brought the camera to its start.
constexpr DesignCameraTurn kDesignCameraTurns[] = {
    {modelviewevent::YawLeft, false, 0.0f, -kDesignPi / 5},
    {modelviewevent::YawRight, false, 0.0f, kDesignPi / 5},
    {modelviewevent::PitchUp, false, kDesignPi / 5, 0.0f},
    {modelviewevent::PitchDown, false, -kDesignPi / 5, 0.0f},
    {modelviewevent::Reset, true, 0.0f, 0.0f},
    {modelviewevent::ViewFromAbove, true, -kDesignPi / 2, -kDesignPi / 2},
    {modelviewevent::ViewFromSide, true, -kDesignPi / 2, kDesignPi},
    {modelviewevent::ThreeQuarterView, true, -kDesignPi / 4, 5 * kDesignPi / 4},
};
} // namespace

// Only the value 1 hides them; a missing setting reads as 0 and leaves them shown.
bool StarsHiddenByOption() {
    return GameFolders().Preferences().GetInt("Interface", "HideNebulasAndStars", 0) == 1;
}

// Does nothing without a graphic, a player civilization or a logo path. The path is split because
// the graphic takes folder, name and extension separately, and the logo frames are reset after the
// new logo is set.
void CShipDesignWindow::GivePlayerLogo(CShipGraphic* graphic) {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (graphic == nullptr || civ == nullptr || civ->logo.empty()) {
        return;
    }
    const LogoPathParts logo = SplitLogoPath(civ->logo);
    graphic->SetCivLogo(logo.folder.c_str(), logo.name.c_str(), logo.extension.c_str());
    graphic->ResetLogoFrames();
}

// The camera is reset here as well as in TakeShip, so the view has limits and an orientation
// before a ship is loaded.
CShipDesignWindow::CShipDesignWindow(MWin* parent, gfx::Device* device) : CModelViewWindow(parent, device) {
    SetName("ShipDesignWindow");
    // The ship holds still while it is designed: the view does not turn on its own.
    SetRotationSpeed(0.0f);
    // Lit from straight above.
    SetLight(gfx::Vec3(0.0f, -1.0f, 0.0f), gfx::Color(1.0f, 1.0f, 1.0f, 1.0f));
    ResetDesignCamera();
    if (ICamera* camera = GetCamera()) {
        camera->SetSmoothing(true, kDesignSmoothingSeconds);
        camera->SetDistance(1.0f, true);
    }
}

// Puts the camera at pitch -45 and yaw 225 degrees, a quarter of the greatest distance away.
// Smoothing is off while it jumps there and on again afterwards, so later moves glide.
void CShipDesignWindow::ResetDesignCamera() {
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->ClearPending();
    camera->SetSmoothing(false, kDesignResetSmoothingSeconds);
    camera->SetPitchLimits(-kDesignPi / 2, kDesignPi / 2);
    camera->SetTarget({0, 0});
    camera->SetDistanceLimits(kDesignLeastDistance, kDesignGreatestDistance);
    // The turn is from the start orientation, so that a reset always ends at the same view.
    camera->AddOrbit(-camera->GetPitch(), -camera->GetYaw(), true);
    camera->AddOrbit(-kDesignPi / 4, 5 * kDesignPi / 4, true);
    camera->SetDistance(camera->GetMaxDistance() / 4, true);
    camera->SetSmoothing(true, kDesignSmoothingSeconds);
    FollowEye();
}

// The distance grows with the model: an extent of 40 asks for 1.85 * 40 = 74. It needs the model
// in place, so the loaders call it after TakeShip.
void CShipDesignWindow::FitDesignCamera() {
    if (ICamera* camera = GetCamera()) {
        camera->SetDistance(kDesignFitFactor * ModelExtent(), true);
        FollowEye();
    }
}

// Answers whether the event was a camera command. Turns come from the table and the distance and
// background commands from the switch; a false answer lets OnEvent pass the event to the base
// class.
bool CShipDesignWindow::OnCameraCommand(uint32_t kind) {
    ICamera* camera = GetCamera();
    // The camera commands are taken as one run of event values from YawLeft to
    // kToggleBackgroundCommand, so a new command has to lie between these two to be seen here.
    if (kind < modelviewevent::YawLeft || kind > kToggleBackgroundCommand) {
        return false;
    }
    // Without a camera the command still counts as handled, so the base class does not get it.
    if (camera == nullptr) {
        return true;
    }
    // The preset views start from the fitted view at the camera's start orientation.
    auto fitted = [this, camera]() {
        camera->ClearPending();
        camera->AddOrbit(-camera->GetPitch(), -camera->GetYaw(), true);
        camera->SetPitchLimits(-kDesignPi / 2, kDesignPi / 2);
        camera->SetTarget({0, 0});
        camera->SetDistanceLimits(kDesignLeastDistance, kDesignGreatestDistance);
        FitDesignCamera();
    };
    for (const DesignCameraTurn& turn : kDesignCameraTurns) {
        if (turn.event == kind) {
            if (turn.fitFirst) {
                fitted();
            }
            camera->AddOrbit(turn.pitch, turn.yaw, false);
            FollowEye();
            return true;
        }
    }
    switch (kind) {
    case modelviewevent::QuarterDistance:
        camera->ClearPending();
        camera->SetDistance(camera->GetMaxDistance() / 4, true);
        break;
    case modelviewevent::ZoomIn:
        camera->AddZoom(-kDesignButtonZoom, false);
        break;
    case modelviewevent::ZoomOut:
        camera->AddZoom(kDesignButtonZoom, false);
        break;
    case kToggleBackgroundCommand:
        ToggleBackground();
        break;
    default:
        // The design view does not turn on its own, so the rotation switch does nothing here.
        break;
    }
    FollowEye();
    return true;
}

void CShipDesignWindow::ToggleBackground() {
    if (ISceneNode* background = GetBackgroundNode()) {
        background->SetHidden(!background->IsHidden());
    }
}

// The floating part and the markers are counted references held by this class, so they are given
// back here. An empty name makes ShowSelection only drop the old part.
CShipDesignWindow::~CShipDesignWindow() {
    ShowSelection(std::string());
    DropMarkers();
}

// The graphic comes back with one reference that the caller owns. A model that does not load gives
// that reference back at once and the answer is null.
CShipGraphic* CShipDesignWindow::LoadModelGraphic(const std::string& modelFile) {
    auto* graphic = new (std::nothrow) CShipGraphic();
    if (graphic == nullptr) {
        return nullptr;
    }
    graphic->AddRef();
    graphic->Init(GetScene());
    if (graphic->LoadModel(modelFile.c_str()) != gfx::kOk) {
        graphic->Release();
        return nullptr;
    }
    return graphic;
}

// Replaces the floating part. The old one goes first, whatever happens next, so a model that fails
// to load leaves nothing floating. An empty name is the way to clear it and counts as success,
// while a name without a scene is a failure.
gfx::Result CShipDesignWindow::ShowSelection(const std::string& modelFile, bool civLogo) {
    if (m_selection != nullptr) {
        // It leaves its parent before the reference is released, so that the scene no longer draws
        // a part this window has let go of.
        if (ISceneNode* parent = m_selection->GetParent()) {
            parent->RemoveChild(m_selection);
        }
        m_selection->Release();
        m_selection = nullptr;
    }
    m_selectionHardpoint.clear();
    if (modelFile.empty() || GetScene() == nullptr) {
        return modelFile.empty() ? gfx::kOk : gfx::kFail;
    }
    CShipGraphic* selection = LoadModelGraphic(modelFile);
    if (selection == nullptr) {
        return gfx::kFail;
    }
    selection->SetName("Selection");
    IColoredNode* coloured = nullptr;
    // The part takes the view's colours, so it looks as it will on the ship. QueryInterface hands
    // out a counted reference, which is released after use.
    if (selection->QueryInterface(IID_IColoredNode, reinterpret_cast<void**>(&coloured)) && coloured != nullptr) {
        for (size_t i = 0; i < GetColors().size(); ++i) {
            coloured->SetColor(static_cast<int>(i), &GetColors()[i]);
        }
        coloured->Release();
    }
    if (civLogo) {
        GivePlayerLogo(selection);
    }
    GetScene()->GetRoot()->AddChild(selection);
    m_selection = selection;
    // Shown where the pointer last was over the view (the ground's origin before it ever was).
    if (m_pointerSeen) {
        FollowPointer(m_pointerX, m_pointerY);
    } else {
        PlaceSelection();
    }
    return gfx::kOk;
}

// The scale and the orientation are kept even while nothing floats, so the next part shown starts
// with them.
void CShipDesignWindow::SetSelectionScale(float scale) {
    m_selectionScale = scale;
    PlaceSelection();
}

void CShipDesignWindow::SetSelectionOrientation(float yaw, float pitch, float roll) {
    m_selectionYaw = yaw;
    m_selectionPitch = pitch;
    m_selectionRoll = roll;
    PlaceSelection();
}

// The point is remembered even when nothing floats, because ShowSelection places a new part at the
// last one. With a ship, the marker under the pointer becomes the hardpoint to snap to; an empty
// name lets the part float free.
void CShipDesignWindow::FollowPointer(float x, float y) {
    m_pointerX = x;
    m_pointerY = y;
    m_pointerSeen = true;
    if (m_selection == nullptr) {
        return;
    }
    m_selectionHardpoint = m_ship != nullptr ? PickMarker(x, y) : std::string();
    PlaceSelection();
}

// Works out the floating part's whole transform from the kept scale, angles, hardpoint and
// pointer, so it can be called after a change of any of them. It also shows the part again if a
// camera turn had hidden it.
void CShipDesignWindow::PlaceSelection() {
    if (m_selection == nullptr) {
        return;
    }
    // Its scale and turn first.
    gfx::Matrix scale, turn, shaped, placed;
    gfx::MatrixScaling(&scale, m_selectionScale, m_selectionScale, m_selectionScale);
    gfx::MatrixRotationYawPitchRoll(&turn, m_selectionYaw, m_selectionPitch, m_selectionRoll);
    // The left factor acts first: the part is scaled, then turned, and only then carried to the
    // hardpoint or the ground point. Another order would turn the part around a distant point.
    gfx::MatrixMultiply(&shaped, &scale, &turn);
    D3DXFRAME_EX* frame =
        m_ship != nullptr && !m_selectionHardpoint.empty() ? m_ship->FindHardpointFrame(m_selectionHardpoint) : nullptr;
    if (frame != nullptr) {
        // Snapped onto the hardpoint as the ship draws it (the ship's scale and centring).
        gfx::Matrix onHardpoint;
        gfx::MatrixMultiply(&onHardpoint, &shaped, &frame->matCombined);
        const gfx::Matrix shape = m_ship->GetShapeMatrix();
        gfx::MatrixMultiply(&placed, &onHardpoint, &shape);
    } else {
        // Also reached when the remembered hardpoint is no longer found on the ship; the name is
        // cleared so that it does not outlive the frame.
        m_selectionHardpoint.clear();
        // Off the markers it floats on the ground plane under the pointer.
        gfx::Vec2 ground(0.0f, 0.0f);
        ICamera* camera = GetCamera();
        // When the pick fails, for instance with no ground under the pointer, the part goes to the
        // origin instead of to a half-written point.
        if (m_pointerSeen && camera != nullptr &&
            gfx::Failed(camera->PickGroundDirect(static_cast<int32_t>(m_pointerX), static_cast<int32_t>(m_pointerY),
                                                 &ground))) {
            ground = gfx::Vec2(0.0f, 0.0f);
        }
        gfx::Matrix there;
        // The ground point is flat: its second coordinate is the world's z, and the height stays
        // 0.
        gfx::MatrixTranslation(&there, ground.x, 0.0f, ground.y);
        // Turned about its own origin, then moved there, so it sits under the pointer whatever its
        // orientation.
        gfx::MatrixMultiply(&placed, &shaped, &there);
    }
    m_selection->SetLocalTransform(&placed);
    m_selection->SetHidden(false);
}

// Empties the view before another ship is loaded. The markers go before the model because they are
// a child of it and hold its frames, and m_ship is cleared last so that no later call reaches the
// removed ship.
void CShipDesignWindow::DropShip() {
    m_selectionHardpoint.clear();
    m_selected.clear();
    DropMarkers();
    RemoveModel();
    m_ship = nullptr;
}

// Common end of loading, from a hull or from a configuration. m_ship has to be set before
// RebuildMarkers, which does nothing without it, and centring comes first so that the shape matrix
// the markers copy already includes it. The callers do not release the graphic afterwards: their
// reference passes on with it.
void CShipDesignWindow::TakeShip(CShipGraphic* ship) {
    ship->SetCentered(true);
    m_ship = ship;
    m_selected.clear();
    TakeShipModel(ship);
    // A soft ambient light, so that the side away from the light still shows its parts.
    ILitNode* lit = nullptr;
    if (ship->QueryInterface(IID_ILitNode, reinterpret_cast<void**>(&lit)) && lit != nullptr) {
        const gfx::Color ambient(0.25f, 0.25f, 0.25f, 1.0f);
        lit->SetAmbientColor(&ambient);
        lit->Release();
    }
    // This leaves the camera at the reset distance; the loaders then fit it to the model.
    ResetDesignCamera();
    RebuildMarkers();
    GivePlayerLogo(ship);
}

namespace {
// The last part of a hardpoint path ("W01|P02" -> "P02").
const char* LastNamePart(const char* name) {
    const char* bar = std::strrchr(name, '|');
    return bar != nullptr ? bar + 1 : name;
}
} // namespace

// Can be called with no markers. The pointer is cleared after the release, so a second call does
// nothing.
void CShipDesignWindow::DropMarkers() {
    if (m_markers == nullptr) {
        return;
    }
    if (ISceneNode* parent = m_markers->GetParent()) {
        parent->RemoveChild(m_markers);
    }
    m_markers->Release();
    m_markers = nullptr;
}

// Makes a new marker node for the present ship. Without a ship, a scene or memory the view simply
// has no markers, and the methods that use m_markers test for that.
void CShipDesignWindow::RebuildMarkers() {
    DropMarkers();
    IScene* scene = GetScene();
    if (m_ship == nullptr || scene == nullptr) {
        return;
    }
    auto* markers = new (std::nothrow) CHardPointNode();
    if (markers == nullptr) {
        return;
    }
    // This reference belongs to m_markers and is given back in DropMarkers.
    markers->AddRef();
    markers->SetName("hps");
    markers->CreateMesh(scene->GetDevice(), scene);
    m_markers = markers;
    // A child of the ship: its frames move with the ship's place.
    m_ship->AddChild(markers);
    // The player's choice to hide the markers is kept in the window, so it carries over to the
    // next ship.
    markers->SetHidden(m_markersHidden);
    RefreshMarkers();
}

// Collects the free hardpoints anew, for they change with each part hung on or taken off: the used
// one disappears and those of the new part appear. Old frame pointers may be gone after such a
// change, so this must run before the next pick.
void CShipDesignWindow::RefreshMarkers() {
    if (m_markers == nullptr || m_ship == nullptr) {
        return;
    }
    FrameList free;
    m_ship->CollectFreeHardpoints(0, free);
    FrameList marked;
    for (D3DXFRAME_EX* frame : free) {
        // Engine and light points take no component.
        const char first = LastNamePart(frame->Name)[0];
        if (first != 'E' && first != 'L') {
            marked.push_back(frame);
        }
    }
    m_markers->SetFrames(marked);
    // The ship draws its frames with its own scale and centring, which the marker node has to copy
    // to lie over them.
    const gfx::Matrix shape = m_ship->GetShapeMatrix();
    m_markers->SetLocalTransform(&shape);
}

void CShipDesignWindow::SetColors(const gfx::Color& first, const gfx::Color& second, const gfx::Color& third) {
    SetModelColor(0, first);
    SetModelColor(1, second);
    SetModelColor(2, third);
}

// Only the visibility changes. The node keeps its frames, so PickMarker still has its candidates
// while the markers are hidden.
void CShipDesignWindow::ToggleHardpointMarkers() {
    m_markersHidden = !m_markersHidden;
    if (m_markers != nullptr) {
        m_markers->SetHidden(m_markersHidden);
    }
}

// Two things are brought up to date before the base class draws: the highlight and the markers'
// transform. Doing it each frame spares the editing methods from having to do it themselves.
gfx::Result CShipDesignWindow::Render(gfx::Device* device, FontManager* fonts) {
    // Editing a part may have rebuilt the ship's frames, which drops its highlight.
    ApplyHighlight();
    // Resizing or turning a part moves the ship's centre, and with it where its frames are drawn.
    if (m_markers != nullptr && m_ship != nullptr) {
        const gfx::Matrix shape = m_ship->GetShapeMatrix();
        m_markers->SetLocalTransform(&shape);
    }
    return CModelViewWindow::Render(device, fonts);
}

void CShipDesignWindow::OnResetDevice() {
    CModelViewWindow::OnResetDevice();
    // The ship's restore may have rebuilt its frames.
    RefreshMarkers();
}

// Turns a screen point into a ray in the ship's own space, where the frames' combined matrices
// apply. Origin and direction are to be used only when it answers true; the direction then has
// length 1.
bool CShipDesignWindow::RayInShip(float x, float y, gfx::Vec3& origin, gfx::Vec3& direction) const {
    ICamera* camera = GetCamera();
    if (camera == nullptr || m_ship == nullptr) {
        return false;
    }
    const gfx::Vec2 screen(x, y);
    gfx::Vec3 nearPoint, farPoint;
    // Depth 0 is the near end of the view and depth 1 the far end; the line between the two points
    // is what lies under the pointer.
    if (gfx::Failed(camera->Unproject(&nearPoint, &screen, 0.0f)) ||
        gfx::Failed(camera->Unproject(&farPoint, &screen, 1.0f))) {
        return false;
    }
    // The world as the ship draws its frames: its scale and centring, then its place.
    gfx::Matrix place, drawn, toShip;
    m_ship->GetWorldTransform(&place);
    const gfx::Matrix shape = m_ship->GetShapeMatrix();
    gfx::MatrixMultiply(&drawn, &shape, &place);
    float determinant = 0.0f;
    // A ship scaled to nothing has no inverse. The tiny determinant is refused too, since dividing
    // by it would give useless coordinates.
    if (gfx::MatrixInverse(&toShip, &determinant, &drawn) == nullptr || std::fabs(determinant) < 1e-20f) {
        return false;
    }
    gfx::Vec3 farInShip;
    gfx::Vec3TransformCoord(&origin, &nearPoint, &toShip);
    gfx::Vec3TransformCoord(&farInShip, &farPoint, &toShip);
    // Taken from the two transformed points, so the ship's scale, place and turn are already in
    // it. A zero length is refused before normalizing, which would divide by it.
    direction = farInShip - origin;
    if (gfx::Vec3Dot(&direction, &direction) <= 0.0f) {
        return false;
    }
    gfx::Vec3Normalize(&direction, &direction);
    return true;
}

// Finds the free hardpoint under a screen point and returns its full path, or an empty string. A
// letter limits the pick to hardpoints whose last part starts with it, and 0 admits every marker.
// Taken, engine and light hardpoints cannot be hit, as they have no marker.
std::string CShipDesignWindow::PickMarker(float x, float y, char letter) {
    gfx::Vec3 origin, direction;
    if (m_markers == nullptr || !RayInShip(x, y, origin, direction)) {
        return {};
    }
    FrameList candidates;
    for (D3DXFRAME_EX* frame : m_markers->GetFrames()) {
        if (frame != nullptr && frame->Name != nullptr && (letter == 0 || LastNamePart(frame->Name)[0] == letter)) {
            candidates.push_back(frame);
        }
    }
    D3DXFRAME_EX* hit = m_markers->PickAmong(candidates, origin, direction);
    return hit != nullptr ? std::string(hit->Name) : std::string();
}

// The old ship is dropped before the new one is tried, so after a failure the view is empty.
gfx::Result CShipDesignWindow::LoadHullModel(const std::string& modelFile) {
    DropShip();
    if (modelFile.empty() || GetScene() == nullptr) {
        return gfx::kFail;
    }
    CShipGraphic* ship = LoadModelGraphic(modelFile);
    if (ship == nullptr) {
        return gfx::kFail;
    }
    TakeShip(ship);
    FitDesignCamera();
    return gfx::kOk;
}

// Builds a ship from its list of parts: the first component of class 6 gives the hull, and the
// others are hung on in list order at hardpoints the ship picks. It fails only when the hull does.
// A part without a model file, or one that finds no hardpoint, is left out and the result is still
// kOk.
gfx::Result CShipDesignWindow::BuildFromComponents(const std::vector<CComponentDef*>& components,
                                                   const std::string& styleName) {
    std::string hull;
    for (CComponentDef* component : components) {
        if (component != nullptr && component->GetClass() == 6) {
            hull = GetComponentModelFileName(*component, styleName);
            // The hull is wanted in the given style; when that file does not exist, the model of
            // style "S0" is used.
            if (ResourceManagerFileExists(("./gfx/models/" + hull).c_str()) == 0) {
                hull = GetComponentModelFileName(*component, "S0");
            }
            break;
        }
    }
    if (hull.empty() || LoadHullModel(hull) != gfx::kOk) {
        return gfx::kFail;
    }
    // A built design is shown from the camera's start, not fitted.
    ResetDesignCamera();
    for (CComponentDef* component : components) {
        // An empty entry is given the hull's class, so the one test below skips both. This also
        // skips further hulls.
        const int32_t componentClass = component != nullptr ? component->GetClass() : 6;
        if (componentClass == 6) {
            continue;
        }
        const std::string model = GetComponentModelFileName(*component, "S0");
        if (!model.empty() && ResourceManagerFileExists(("./gfx/models/" + model).c_str()) != 0) {
            // Class 1 goes to a weapon hardpoint, any other class to a "P" one.
            componentClass == 1 ? AttachWeapon(model, component) : AttachComponent(model, component);
        }
    }
    return gfx::kOk;
}

// Loads a whole configuration, parts included, rather than a bare hull. As in LoadHullModel, the
// old ship is gone even when this fails. The graphic is released here on failure, because it has
// not been handed to TakeShip yet.
gfx::Result CShipDesignWindow::LoadShipConfig(const std::string& fileName, bool stripped) {
    DropShip();
    if (fileName.empty() || GetScene() == nullptr) {
        return gfx::kFail;
    }
    const std::string path = ResolveShipConfigPath(fileName, false);
    auto* ship = new (std::nothrow) CShipGraphic();
    if (ship == nullptr) {
        return gfx::kOutOfMemory;
    }
    ship->AddRef();
    ship->Init(GetScene());
    if (gfx::Failed(ship->LoadShipConfig(path, nullptr, stripped))) {
        ship->Release();
        return gfx::kFail;
    }
    TakeShip(ship);
    FitDesignCamera();
    return gfx::kOk;
}

// The ship chooses the hardpoint; its path is returned, or an empty string when there is no ship
// or nothing was attached. The markers follow, since that hardpoint is no longer free.
std::string CShipDesignWindow::AttachWeapon(const std::string& modelFile, const CComponentDef* component) {
    std::string hardpoint = m_ship != nullptr ? m_ship->AttachAtWeaponHardpoint(modelFile, component) : std::string();
    RefreshMarkers();
    return hardpoint;
}

std::string CShipDesignWindow::AttachComponent(const std::string& modelFile, const CComponentDef* component) {
    std::string hardpoint = m_ship != nullptr ? m_ship->AttachAtPHardpoint(modelFile, component) : std::string();
    RefreshMarkers();
    return hardpoint;
}

// True when a part came off. The part is not kept, so a caller that wants its scale or orientation
// has to read them before this call.
bool CShipDesignWindow::DetachFromHardpoint(const std::string& hardpoint) {
    InterfaceHooks().PlaySound("XR2_RemFromShip");
    if (m_ship == nullptr || !m_ship->DetachComponent(hardpoint)) {
        return false;
    }
    // The part's own hardpoints went with it; its hardpoint is free again.
    RefreshMarkers();
    // The selection goes with the part (and with any hardpoint inside it).
    if (m_selected == hardpoint || m_selected.compare(0, hardpoint.size() + 1, hardpoint + "|") == 0) {
        ClearHardpointSelection();
    }
    return true;
}

// A part sits on another when its path continues the other's path after a bar. For "P01" the
// prefix is "P01|", which matches "P01|P02" but not "P01" itself.
bool CShipDesignWindow::HasPartsOnIt(const std::string& hardpoint) const {
    if (m_ship == nullptr || hardpoint.empty()) {
        return false;
    }
    const std::string prefix = hardpoint + "|";
    for (const HardpointState& part : ListAttachedParts()) {
        if (part.hardpoint.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// A hardpoint whose state names no model carries nothing and is left out. The list is a copy, but
// the frame pointers in it still belong to the ship.
std::vector<HardpointState> CShipDesignWindow::ListAttachedParts() const {
    std::vector<HardpointState> parts;
    if (m_ship == nullptr) {
        return parts;
    }
    HardpointStateMap states;
    m_ship->GetHardpointStates(states);
    for (const auto& [name, state] : states) {
        if (!state.model.empty()) {
            parts.push_back(state);
        }
    }
    return parts;
}

std::vector<std::string> CShipDesignWindow::FreeHardpoints(char letter) const {
    std::vector<std::string> names;
    if (m_ship == nullptr) {
        return names;
    }
    FrameList frames;
    m_ship->CollectFreeHardpoints(letter, frames);
    // In the order the ship picks them: by name as the graphics order names.
    CNameOrder order;
    // Sorting by the graphics' own name order lets the first name here be the hardpoint an
    // automatic placing would take.
    std::sort(frames.begin(), frames.end(),
              [&order](const D3DXFRAME_EX* a, const D3DXFRAME_EX* b) { return order(a->Name, b->Name); });
    for (D3DXFRAME_EX* frame : frames) {
        if (frame->Name != nullptr) {
            names.emplace_back(frame->Name);
        }
    }
    return names;
}

// Applies the ship's scale and centring to a point already placed by its frame. Row 3 of the
// matrix holds the shift: with a scale of 2 and a shift of (0, 0, -5), the point (1, 0, 3) becomes
// (2, 0, 1). It needs a ship, which the callers make sure of.
gfx::Vec3 CShipDesignWindow::Drawn(const gfx::Vec3& posed) const {
    const gfx::Matrix shape = m_ship->GetShapeMatrix();
    return gfx::Vec3(posed.x * shape(0, 0) + posed.y * shape(1, 0) + posed.z * shape(2, 0) + shape(3, 0),
                     posed.x * shape(0, 1) + posed.y * shape(1, 1) + posed.z * shape(2, 1) + shape(3, 1),
                     posed.x * shape(0, 2) + posed.y * shape(1, 2) + posed.z * shape(2, 2) + shape(3, 2));
}

// Gives the place of the hardpoint's origin on the screen. x and y are left untouched when it
// answers false.
bool CShipDesignWindow::HardpointScreenPoint(const std::string& hardpoint, float& x, float& y) const {
    D3DXFRAME_EX* frame = m_ship != nullptr ? m_ship->FindHardpointFrame(hardpoint) : nullptr;
    ICamera* camera = GetCamera();
    if (frame == nullptr || camera == nullptr) {
        return false;
    }
    // The frame's place as drawn: its combined matrix, then the model scale and centring.
    const gfx::Vec3 world =
        Drawn(gfx::Vec3(frame->matCombined(3, 0), frame->matCombined(3, 1), frame->matCombined(3, 2)));
    gfx::Vec2 screen;
    if (camera->Project(&screen, &world) != gfx::kOk) {
        return false;
    }
    x = screen.x;
    y = screen.y;
    return true;
}

// Hangs a part on the free hardpoint under the point and returns that hardpoint's path, or an
// empty string when nothing was hit or attached. The part starts at scale 1, unturned and without
// spin.
std::string CShipDesignWindow::AttachAtPoint(float x, float y, char letter, const std::string& modelFile,
                                             const CComponentDef* component) {
    // A copy of the name, not a pointer into the frame, so it stays good after the attaching has
    // changed the ship's frames.
    const std::string best = PickMarker(x, y, letter);
    if (best.empty() || m_ship == nullptr || modelFile.empty()) {
        return {};
    }
    if (gfx::Failed(m_ship->AttachComponent(best, modelFile, 1.0f, 0.0f, 0.0f, 0.0f,
                                            component != nullptr ? component->GetName() : "", 0, 0.0f))) {
        return {};
    }
    InterfaceHooks().PlaySound("XR2_AddToShip");
    // The hardpoint is taken; the part's own hardpoints get markers.
    RefreshMarkers();
    return best;
}

int32_t CShipDesignWindow::SaveDesignConfig(const std::string& fileName, int32_t version) {
    return SaveConfigIn(GameFolders().GetShipDesignFolder(), fileName, version);
}

int32_t CShipDesignWindow::SaveTemplateConfig(const std::string& fileName, int32_t version) {
    return SaveConfigIn(GameFolders().GetShipTemplateFolder(), fileName, version);
}

// Answers 0 when the file was written and -1 for a missing ship, folder or name or a failed write.
// Designs and templates differ only in their folder.
int32_t CShipDesignWindow::SaveConfigIn(const std::string& folder, const std::string& fileName, int32_t version) {
    if (m_ship == nullptr || folder.empty() || fileName.empty()) {
        return -1;
    }
    if (m_ship->SaveShipConfig(folder + "\\" + fileName, version) != gfx::kOk) {
        return -1;
    }
    // The new file is found when the design is loaded later.
    RegisterShipConfigFolders(GameFolders().ModsEnabled(), GameFolders().GetModFolder().c_str());
    return 0;
}

// The state of the part at the hardpoint, or null without a ship or a part. The setters below test
// this first, which also covers a missing ship, so they may use m_ship right after it. The pointer
// leads into the ship's own table and should not be kept across a change of parts.
const HardpointState* CShipDesignWindow::Placement(const std::string& hardpoint) const {
    if (m_ship == nullptr) {
        return nullptr;
    }
    const auto& placements = m_ship->GetPlacements();
    auto it = placements.find(hardpoint);
    return it != placements.end() && !it->second.model.empty() ? &it->second : nullptr;
}

// Without a ship the getters answer neutral values: scale 1, angles 0, no spin and an empty model
// name.
float CShipDesignWindow::GetScale(const std::string& hardpoint) const {
    return m_ship != nullptr ? m_ship->GetHardpointScale(hardpoint) : 1.0f;
}

bool CShipDesignWindow::SetScale(const std::string& hardpoint, float scale) {
    const bool done = Placement(hardpoint) != nullptr && m_ship->SetHardpointScale(hardpoint, scale);
    // The part's own hardpoints were taken off and hung back.
    RefreshMarkers();
    return done;
}

void CShipDesignWindow::GetOrientation(const std::string& hardpoint, float& yaw, float& pitch, float& roll) const {
    yaw = pitch = roll = 0.0f;
    if (m_ship != nullptr) {
        m_ship->GetHardpointRotation(hardpoint, yaw, pitch, roll);
    }
}

// The markers are not collected again, unlike after SetScale; their shape matrix is copied at the
// next Render.
bool CShipDesignWindow::SetOrientation(const std::string& hardpoint, float yaw, float pitch, float roll) {
    return Placement(hardpoint) != nullptr && m_ship->SetHardpointRotation(hardpoint, yaw, pitch, roll);
}

int32_t CShipDesignWindow::GetSpinType(const std::string& hardpoint) const {
    return m_ship != nullptr ? m_ship->GetHardpointAnimationType(hardpoint) : 0;
}

// Types 0 to 3 are accepted; any other leaves the part as it was and answers false.
bool CShipDesignWindow::SetSpinType(const std::string& hardpoint, int32_t type) {
    return Placement(hardpoint) != nullptr && type >= 0 && type <= 3 &&
           m_ship->SetHardpointAnimationType(hardpoint, type);
}

float CShipDesignWindow::GetSpinSpeed(const std::string& hardpoint) const {
    return m_ship != nullptr ? m_ship->GetHardpointAnimationSpeed(hardpoint) : 0.0f;
}

bool CShipDesignWindow::SetSpinSpeed(const std::string& hardpoint, float speed) {
    return Placement(hardpoint) != nullptr && m_ship->SetHardpointAnimationSpeed(hardpoint, speed);
}

std::string CShipDesignWindow::GetModel(const std::string& hardpoint) const {
    const char* model = m_ship != nullptr ? m_ship->GetHardpointModel(hardpoint) : nullptr;
    return model != nullptr ? model : std::string();
}

// Finds the rectangle on the screen that encloses the part, by projecting its vertices one by one.
// The four sides are meaningful only when it answers true, which takes at least one vertex that
// could be projected.
bool CShipDesignWindow::PartScreenRect(const HardpointState& part, float& left, float& top, float& right,
                                       float& bottom) const {
    ICamera* camera = GetCamera();
    if (part.attached == nullptr || camera == nullptr) {
        return false;
    }
    // Every vertex of the part's meshes (those of parts sitting on it too), as drawn.
    bool any = false;
    // The frames are walked with a list of pending ones instead of by recursion.
    std::vector<D3DXFRAME_EX*> pending{part.attached};
    while (!pending.empty()) {
        D3DXFRAME_EX* frame = pending.back();
        pending.pop_back();
        if (frame->Child() != nullptr) {
            pending.push_back(frame->Child());
        }
        // The first frame's siblings are left out: they are not below the part, and following them
        // would let the rectangle grow over its neighbours.
        if (frame != part.attached && frame->Sibling() != nullptr) {
            pending.push_back(frame->Sibling());
        }
        D3DXMESHCONTAINER_EX* container = frame->Container();
        gfx::Mesh* mesh = container != nullptr ? container->MeshData.pMesh : nullptr;
        void* bits = nullptr;
        // A frame without vertices, or one whose buffer cannot be locked, adds nothing; its
        // children and siblings are already on the list.
        if (mesh == nullptr || mesh->GetNumVertices() == 0 ||
            gfx::Failed(mesh->LockVertexBuffer(gfx::lock::ReadOnly, &bits))) {
            continue;
        }
        const auto* bytes = static_cast<const uint8_t*>(bits);
        for (uint32_t i = 0; i < mesh->GetNumVertices(); ++i) {
            gfx::Vec3 v;
            gfx::Vec3 posed;
            // The position stands at the start of each vertex, and the mesh's own vertex size
            // gives the step to the next, whatever else a vertex holds.
            std::memcpy(&v, bytes + static_cast<size_t>(i) * mesh->GetNumBytesPerVertex(), sizeof(v));
            gfx::Vec3TransformCoord(&posed, &v, &frame->matCombined);
            const gfx::Vec3 world = Drawn(posed);
            gfx::Vec2 screen;
            if (camera->Project(&screen, &world) != gfx::kOk) {
                continue;
            }
            // The first projected point starts the rectangle; starting from zeros would stretch it
            // to the screen's corner.
            if (!any) {
                left = right = screen.x;
                top = bottom = screen.y;
                any = true;
            }
            left = std::min(left, screen.x);
            right = std::max(right, screen.x);
            top = std::min(top, screen.y);
            bottom = std::max(bottom, screen.y);
        }
        mesh->UnlockVertexBuffer();
    }
    return any;
}

// Returns the hardpoint of the part under a screen point. The test is by enclosing rectangle, not
// by exact shape, so a click close beside a thin part can still hit it.
std::string CShipDesignWindow::PickAttachedPart(float x, float y) const {
    if (m_ship == nullptr) {
        return {};
    }
    std::string best;
    float bestArea = 0.0f;
    for (const auto& [name, part] : m_ship->GetPlacements()) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        if (part.model.empty() || !PartScreenRect(part, left, top, right, bottom)) {
            continue;
        }
        if (x < left || x > right || y < top || y > bottom) {
            continue;
        }
        const float area = (right - left) * (bottom - top);
        // The smallest rectangle wins. A part's rectangle also covers the parts sitting on it, so
        // a gun of 20 by 10 (200) on a wing of 200 by 80 (16000) would otherwise be hard to reach.
        // At equal areas the first one found stays.
        if (best.empty() || area < bestArea) {
            best = name;
            bestArea = area;
        }
    }
    return best;
}

// A name without a part on it clears the selection, and the parent is told so. The answer is the
// scale of whatever is selected afterwards, also when the hardpoint was selected already.
float CShipDesignWindow::SelectHardpointByName(const std::string& hardpoint) {
    SelectHardpointFrame(m_ship != nullptr && Placement(hardpoint) != nullptr ? m_ship->FindHardpointFrame(hardpoint)
                                                                              : nullptr);
    return GetScale(m_selected);
}

// True only when the selection moved to another part. A frame that carries no part, or the one
// already selected, changes nothing and sends nothing; null clears the selection and tells the
// parent with an empty parameter.
bool CShipDesignWindow::SelectHardpointFrame(D3DXFRAME_EX* frame) {
    std::string hardpoint;
    if (frame != nullptr && m_ship != nullptr) {
        for (const auto& [name, part] : m_ship->GetPlacements()) {
            // The hardpoint is found by comparing frames, so the selection is always a name from
            // the ship's table of placements.
            if (!part.model.empty() && m_ship->FindHardpointFrame(name) == frame) {
                hardpoint = name;
                break;
            }
        }
    }
    if (frame != nullptr) {
        if (hardpoint.empty() || hardpoint == m_selected) {
            return false;
        }
        m_selected = hardpoint;
        ApplyHighlight();
        // The parent gets a pointer into m_selected, so it has to copy the name if it wants to
        // keep it.
        NotifyParent(EventCode(kHardpointSelected, GetId()), reinterpret_cast<EventParam>(m_selected.c_str()), 0);
        return true;
    }
    ClearHardpointSelection();
    NotifyParent(EventCode(kHardpointSelected, GetId()), 0, 0);
    return false;
}

// Tells the parent nothing, unlike SelectHardpointFrame with null. DetachFromHardpoint uses it
// this way.
void CShipDesignWindow::ClearHardpointSelection() {
    m_selected.clear();
    ApplyHighlight();
}

// Looks up the selected part's frames and hands them to the ship only when they differ from those
// it highlights, so calling it each frame costs little. With nothing selected both are null, which
// takes the highlight off.
void CShipDesignWindow::ApplyHighlight() {
    if (m_ship == nullptr) {
        return;
    }
    const HardpointState* part = m_selected.empty() ? nullptr : Placement(m_selected);
    D3DXFRAME_EX* hardpoint = part != nullptr ? m_ship->FindHardpointFrame(m_selected) : nullptr;
    D3DXFRAME_EX* attached = part != nullptr ? part->attached : nullptr;
    if (m_ship->GetHighlightHardpoint() != hardpoint || m_ship->GetHighlightFrame() != attached) {
        m_ship->SetHighlight(hardpoint, attached);
    }
}

// Handles dragging, picking and camera input. What concerns the design is passed to the parent,
// and what is left goes to the base class.
int32_t CShipDesignWindow::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The camera projects onto the screen (its viewport is the window's place there), so the parts
    // and markers are picked at the screen point.
    const EventPoint at = MouseEventPoint(p1, p2);
    int16_t screenX = 0;
    int16_t screenY = 0;
    ClientToScreen(at.x, at.y, &screenX, &screenY);
    const float x = static_cast<float>(screenX);
    const float y = static_cast<float>(screenY);
    switch (kind) {
    case kDragStart: {
        // A part picked off its hardpoint goes back to the screen as the component to place; a part
        // that others sit on stays (Remove and Move refuse it too).
        const std::string hardpoint = PickAttachedPart(x, y);
        if (hardpoint.empty() || HasPartsOnIt(hardpoint)) {
            return 0;
        }
        // Sent before the part is taken off, so that the parent can still read its component,
        // scale and orientation at the hardpoint.
        NotifyParent(EventCode(kPartPickedUp, GetId()), reinterpret_cast<EventParam>(hardpoint.c_str()), 0);
        if (!DetachFromHardpoint(hardpoint)) {
            return 0;
        }
        m_dragging = true;
        // The press that picked the part up turns no camera: the part follows the pointer wherever
        // it goes, and the drop lands on the window under it.
        if (GetCaptureWindow() == this) {
            ReleaseCaptureWindow();
        }
        return 1;
    }
    case kDragMove:
        // While the camera turns under the held button, the floating part waits hidden.
        if (m_selection == nullptr || GetCaptureWindow() == this) {
            return 0;
        }
        FollowPointer(x, y);
        return 1;
    case kDragDrop:
        // The screen places the carried or chosen part at the point.
        m_dragging = false;
        // The parameters go on unchanged, in this window's coordinates, not as the screen point
        // worked out above.
        NotifyParent(EventCode(kDragDrop, GetId()), p1, p2);
        return 1;
    case wevent::TimerTick:
        // Paused spins stop the scene, not the camera.
        if (IsAnimationPaused() != 0) {
            if (ICamera* camera = GetCamera()) {
                // The tick carries milliseconds and the camera wants seconds: 40 becomes 0.04.
                camera->Update(static_cast<float>(p1) / 1000.0f);
            }
            FollowEye();
            return 0;
        }
        return CModelViewWindow::OnEvent(sender, code, p1, p2);
    case wevent::MouseMove:
        // Having the capture means a button is held to turn the camera. The base class gets the
        // move in either case.
        if (GetCaptureWindow() == this) {
            // The camera moves: the floating part waits hidden.
            if (m_selection != nullptr) {
                m_selection->SetHidden(true);
            }
        } else {
            FollowPointer(x, y);
        }
        return CModelViewWindow::OnEvent(sender, code, p1, p2);
    case wevent::LeftClick: {
        // Without a part to place, a click on a part selects its hardpoint; otherwise the click is
        // the screen's (a drop there).
        const std::string hardpoint = m_selection == nullptr ? PickAttachedPart(x, y) : std::string();
        // A part was only found if there is a ship, so m_ship can be used here. A click on the
        // part already selected answers false and therefore goes to the parent as well.
        if (hardpoint.empty() || !SelectHardpointFrame(m_ship->FindHardpointFrame(hardpoint))) {
            NotifyParent(EventCode(wevent::LeftClick, GetId()), p1, p2);
        }
        return 1;
    }
    case wevent::RightClick:
        // With a part floating, a right click does not touch the selection.
        if (m_selection == nullptr && !m_selected.empty()) {
            SelectHardpointFrame(nullptr);
        }
        return 1;
    case wevent::ValueChanged:
    case wevent::DialTurned:
    case wevent::Hover:
        return NotifyParent(code, p1, p2);
    default:
        // The design view's own camera commands come before the base class, so its steps and
        // limits are the ones that count.
        if (OnCameraCommand(kind)) {
            return 1;
        }
        return CModelViewWindow::OnEvent(sender, code, p1, p2);
    }
}
