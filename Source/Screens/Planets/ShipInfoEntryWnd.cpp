// One statistics row of the starport.
#include "Screens/Planets/ShipInfoEntryWnd.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

// Builds one starport row from its layout package in the interface colour, passing on the layout
// cache its maker supplies. SetInfo then stores the texts and writes them to the controls, and can
// be called again to change the row.
CShipInfoEntryWnd::CShipInfoEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("ShipInfoEntryWnd");
    LoadPackage(*this, "screens\\ShipInfoEntryWnd.dxpack", "ShipInfo_Entry_Back", {.cache = layoutCache});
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
    // The controls are written from the arguments, so after a null the stored text and the shown
    // one can differ.
    SetFieldText(GetObjId("ShipInfo_Value"), value != nullptr ? value : "");
    SetFieldText(GetObjId("ShipInfo_Title"), title != nullptr ? title : "");
}
