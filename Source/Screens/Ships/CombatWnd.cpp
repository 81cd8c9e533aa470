// The combat list screen.
#include "Screens/Ships/CombatWnd.h"

#include "Foundation/DebugLog.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Loads a popup with a combat list and a Back button, hidden until shown and again on Back;
// BuildLayout fills the click table that OnEvent dispatches to.
constexpr uint32_t kCombatListAssertLine = 77;
} // namespace

CCombatWnd::CCombatWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("CombatWnd");
    Hide(1);
}

CCombatWnd::~CCombatWnd() = default;

void CCombatWnd::BuildLayout() {
    LoadPackage(*this, "screens\\CombatWnd.dxpack", nullptr, {.tooltips = 1});
    m_clicks.Resolve(*this, {{"Back", [this] { Hide(1); }}});
    GetObjId("Back");
    // The cast gives null if the control is missing or of another class. That is only reported, so
    // callers of GetList must expect null.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Combat_List_Back")));
    if (m_list == nullptr) {
        _AssertMsg("Source\\Screens\\CombatWnd", kCombatListAssertLine);
    }
}

int32_t CCombatWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        m_clicks.Dispatch(code);
        return 1;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
