/*
 * Lays out a camera panel from a package and translates clicks on its buttons into camera events
 * for the parent window. The constructor runs Create, which loads the layout once and looks up the
 * play button and the points toggle, two controls that are shown one at a time. A click then
 * travels from OnEvent through EventOfButton, which matches the button's ID to a name in the
 * table, and out through NotifyParent.
 */
#include "MapView/CameraControlWnd.h"

#include "MapView/ModelViewWindow.h"

#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"


namespace {

constexpr const char* kCameraControlLayout = "screens\\CameraControlWnd.dxpack";

struct CameraButtonEvent {
    const char* name;
    uint32_t event;
};

// Names are matched against the layout's object names, so renaming a button there means renaming
// it here. An event value of 0 can't be used, as EventOfButton returns it for no match.
constexpr CameraButtonEvent kCameraButtons[] = {
    {"Camera_Rotate_Left", modelviewevent::YawLeft},
    {"Camera_Rotate_Right", modelviewevent::YawRight},
    {"Camera_Rotate_Up", modelviewevent::PitchUp},
    {"Camera_Rotate_Top", modelviewevent::Reset},
    {"Camera_Rotate_Side", modelviewevent::ViewFromAbove},
    {"Camera_Rotate_Front", modelviewevent::ViewFromSide},
    {"Camera_Rotate_Down", modelviewevent::PitchDown},
    {"Camera_Rotate_Default", modelviewevent::ThreeQuarterView},
    {"Camera_Zoom_Default2", modelviewevent::QuarterDistance},
    {"Camera_Zoom_In", modelviewevent::ZoomIn},
    {"Camera_Zoom_Out", modelviewevent::ZoomOut},
    {"Camera_Rotate_Play", modelviewevent::ToggleRotation},
    {"Camera_Points_Toggle", 0x043E},
};

} // namespace

CCameraControlWnd::CCameraControlWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CameraControlWnd");
    Create();
}

CCameraControlWnd::~CCameraControlWnd() = default;

int32_t CCameraControlWnd::Create() {
    if (!m_laidOut) {
        // Set before loading, so a further Create call goes straight to the base class and doesn't
        // load the package again.
        m_laidOut = true;
        LoadPackage(*this, kCameraControlLayout, "Camera_Control_Back", {.tooltips = 1, .fit = BackFit::Inside});
        m_play = GetField(GetObjId("Camera_Rotate_Play"));
        m_pointsToggle = GetField(GetObjId("Camera_Points_Toggle"));
        ShowPlayButton();
    }
    return classEditFieldWin::Create();
}

void CCameraControlWnd::ShowPointsToggle() {
    if (m_pointsToggle != nullptr) {
        m_pointsToggle->Show();
    }
    if (m_play != nullptr) {
        m_play->Hide(0);
    }
}

void CCameraControlWnd::ShowPlayButton() {
    if (m_play != nullptr) {
        m_play->Show();
    }
    if (m_pointsToggle != nullptr) {
        m_pointsToggle->Hide(0);
    }
}

uint32_t CCameraControlWnd::EventOfButton(uint32_t layoutId) const {
    for (const CameraButtonEvent& button : kCameraButtons) {
        const auto& ids = GetObjIdMap();
        auto it = ids.find(button.name);
        // A name that the layout lacks is passed over, so the table may list more buttons than the
        // package has.
        if (it != ids.end() && static_cast<uint32_t>(it->second) == layoutId) {
            return button.event;
        }
    }
    return 0;
}

int32_t CCameraControlWnd::OnEvent(MWin*, uint32_t code, EventParam, EventParam) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    // A press on one of the panel's buttons reaches the panel as the button's click notice.
    if (kind == wevent::ButtonClicked) {
        // The low 16 bits of the code carry the clicked button's ID. An ID outside the table sends
        // nothing to the parent, yet the click still counts as handled below.
        if (const uint32_t event = EventOfButton(code & 0xFFFF)) {
            NotifyParent(EventCode(event, GetId()), 0, 0);
        }
    }
    return kind == wevent::MouseMove || kind == wevent::LeftClick || kind == wevent::RightClick ||
                   kind == wevent::ButtonClicked
               ? 1
               : 0;
}

MWin* CreateCameraControl(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*, gfx::Device*) {
    auto* window = new CCameraControlWnd(parent);
    window->SetId(id);
    return window;
}
