// A text line of the combat log.
#include "Screens/Ships/CombatLogTextEntryWnd.h"

#include "Foundation/DebugLog.h"
#include "Shell/InterfaceHelpers.h"

CCombatLogTextEntryWnd::CCombatLogTextEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    if (LoadLayout("screens\\CombatLogTextEntryWnd.dxpack", 0, layoutCache) != 0) {
        DebugMessage("CombatLogTextEntryWnd: cannot load screens\\CombatLogTextEntryWnd.dxpack");
    }
    SetName("CombatLogTextEntryWnd");
    if (MWin* back = FindByName("Combat_Log_Text_Entry_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    GetObjId("Combat_Log_Text_Entry_Title_1");
    SetTint(GetInterfaceColor());
}

CCombatLogTextEntryWnd::~CCombatLogTextEntryWnd() = default;

void CCombatLogTextEntryWnd::SetText(const std::string& text) {
    SetFieldText(GetObjId("Combat_Log_Text_Entry_Title_1"), text.c_str());
}

std::string CCombatLogTextEntryWnd::GetText() const {
    return GetFieldText(GetObjId("Combat_Log_Text_Entry_Title_1"));
}
