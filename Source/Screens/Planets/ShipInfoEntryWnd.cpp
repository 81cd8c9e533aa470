// One statistics row of the starport.
#include "Screens/Planets/ShipInfoEntryWnd.h"

#include "Foundation/DebugLog.h"
#include "Shell/InterfaceHelpers.h"

CShipInfoEntryWnd::CShipInfoEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    if (LoadLayout("screens\\ShipInfoEntryWnd.dxpack", 0, layoutCache) != 0) {
        DebugMessage("ShipInfoEntryWnd: cannot load screens\\ShipInfoEntryWnd.dxpack");
    }
    SetName("ShipInfoEntryWnd");
    if (MWin* back = FindByName("ShipInfo_Entry_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    SetTint(GetInterfaceColor());
}

CShipInfoEntryWnd::~CShipInfoEntryWnd() = default;

void CShipInfoEntryWnd::SetInfo(const char* title, const char* value) {
    if (title != nullptr) {
        m_title = title;
    }
    if (value != nullptr) {
        m_value = value;
    }
    SetFieldText(GetObjId("ShipInfo_Value"), value != nullptr ? value : "");
    SetFieldText(GetObjId("ShipInfo_Title"), title != nullptr ? title : "");
}
