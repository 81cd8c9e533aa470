// One readout row: its package, without hover or pressed looks.
#include "Screens/Ships/ShipDetailsEntryWnd.h"

#include "Window/LayoutPackage.h"

// Fills a list row from its layout package, takes the row's size from the background control, and
// then serves as a plain holder of two texts. SetEntry writes the title and value into the
// controls, and the getters read them back from there, so the controls are the one place where the
// row keeps its content.
CShipDetailsEntryWnd::CShipDetailsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    LoadPackage(*this, "screens\\ShipDetailsEntryWnd.dxpack", nullptr, {.cache = layoutCache});
    SetName("ShipDetailsEntryWnd");
    if (MWin* back = FindByName("Ship_Details_List_Entry_Back")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
        back->SetPainterStateMask(0);
    }
    GetObjId("Ship_Details_List_Entry_Value");
    GetObjId("Ship_Details_Entry_Title");
}

CShipDetailsEntryWnd::~CShipDetailsEntryWnd() = default;

// Null is accepted for either text and clears that control, so a row can be reused without keeping
// its former content.
void CShipDetailsEntryWnd::SetEntry(const char* title, const char* value) {
    SetFieldText(GetObjId("Ship_Details_List_Entry_Value"), value != nullptr ? value : "");
    SetFieldText(GetObjId("Ship_Details_Entry_Title"), title != nullptr ? title : "");
}

std::string CShipDetailsEntryWnd::GetTitle() const {
    return GetFieldText(GetObjId("Ship_Details_Entry_Title"));
}

std::string CShipDetailsEntryWnd::GetValue() const {
    return GetFieldText(GetObjId("Ship_Details_List_Entry_Value"));
}
