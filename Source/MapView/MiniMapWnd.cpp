// The large minimap dialog.
#include "MapView/MiniMapWnd.h"

#include "MapView/GameScreenShell.h"
#include "MapView/MiniMap.h"

#include "Core/GameTexts.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"
#include "Window/LayoutPackage.h"

namespace {
constexpr const char* kMiniMapDialogTexts = "MiniMapWnd";
constexpr int32_t kMiniMapDialogCanvas = 512;
} // namespace

classEditFieldWin* CreateMiniMapDialog(MWin* parent) {
    return new CMiniMapWnd(parent);
}

// The dialog starts hidden and without its layout. The minimap's control type is registered here
// because LoadDialogLayout, which runs later, expects to find a CMiniMap among the loaded fields.
CMiniMapWnd::CMiniMapWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("MiniMapWnd");
    Hide(1);
    if (MWinEditFields* controls = GetControlSet()) {
        RegisterMiniMapType(*controls);
    }
}

void CMiniMapWnd::LoadDialogLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\MiniMapWnd.dxpack", nullptr, {.tooltips = 1});
    // The cast gives null when the field is absent or of another type, and then Refresh and
    // ApplyTint leave the minimap out.
    m_miniMap = dynamic_cast<CMiniMap*>(GetField(GetObjId("MiniMap_MiniMap_Window")));
    if (m_miniMap != nullptr) {
        m_miniMap->SetCanvasSize(kMiniMapDialogCanvas, kMiniMapDialogCanvas);
        m_miniMap->SetDiamond(0);
        m_miniMap->Show();
        // Territory, resources and asteroid fields; no ships (which also takes autopilot and
        // ranges), no rally points, no view frame.
        const MiniMapSwitches& s = m_miniMap->GetSwitches();
        // The switches can only be flipped by these calls, so each is tested first and flipped
        // when it is in the wrong state.
        if (s.ownership == 0) {
            m_miniMap->TogglePaintOwnership();
        }
        if (s.ships != 0) {
            m_miniMap->TogglePaintShips();
        }
        if (s.resources == 0) {
            m_miniMap->TogglePaintResources();
        }
        if (s.rallyPoints != 0) {
            m_miniMap->TogglePaintRallyPoints();
        }
        if (s.asteroidFields == 0) {
            m_miniMap->TogglePaintAsteroidFields();
        }
        m_miniMap->Switches().viewFrame = 0;
    }
    SetFieldText(GetObjId("Done_Button"), GameString(kMiniMapDialogTexts, "DoneBtn"));
    SetFieldText(GetObjId("MiniMap_Diologue_Title"), GameString(kMiniMapDialogTexts, "Title"));
}

// The layout is loaded before the base class creates the window, so its fields are in place by
// then. A second call returns 0 and changes nothing.
int32_t CMiniMapWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadDialogLayout();
    return classEditFieldWin::Create();
}

void CMiniMapWnd::Show() {
    if (IsCreated() == 0) {
        Create();
    }
    classEditFieldWin::Show();
}

void CMiniMapWnd::Refresh() {
    if (m_miniMap != nullptr) {
        // The map is marked dirty before the repaint, so that the repaint has something to redraw.
        m_miniMap->SetDirty(1, 0);
        m_miniMap->Repaint();
    }
}

void CMiniMapWnd::ApplyTint() {
    if (IsTintPending() == 0) {
        return;
    }
    // The interface colour has to be set before the base class applies the tint.
    SetTint(GameScreenShell().InterfaceColor());
    classEditFieldWin::ApplyTint();
    if (m_miniMap != nullptr) {
        m_miniMap->Reset();
    }
}

int32_t CMiniMapWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    // The low 16 bits of the code carry the control's id. The dialog is hidden and not destroyed,
    // so its loaded layout serves the next Show.
    if (EventKind(code) == wevent::ButtonClicked && (code & 0xFFFF) == GetObjId("Done_Button")) {
        Hide(1);
    }
    return 0;
}
