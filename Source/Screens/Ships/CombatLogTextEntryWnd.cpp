// A text line of the combat log.
#include "Screens/Ships/CombatLogTextEntryWnd.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

// Makes one line of the log from a layout package and keeps its string in the title field itself,
// so SetText and GetText write and read that control.
CCombatLogTextEntryWnd::CCombatLogTextEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("CombatLogTextEntryWnd");
    // The caller's cache is handed to the loader and not kept here.
    LoadPackage(*this, "screens\\CombatLogTextEntryWnd.dxpack", "Combat_Log_Text_Entry_Back", {.cache = layoutCache});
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
