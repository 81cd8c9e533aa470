// The economic page's list rows.
#include "Screens/Empire/EconomicEntryWnd.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/GalaxyModule.h"

CEconomicEntryWnd::CEconomicEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    if (LoadLayout("screens\\EconomicEntryWnd.dxpack", 0, layoutCache) != 0) {
        DebugMessage("EconomicEntryWnd: cannot load screens\\EconomicEntryWnd.dxpack");
    }
    SetName("EconomicEntryWnd");
    if (MWin* back = FindByName("Economic_Entry")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    SetDisabled(1, 0);
}

void CEconomicEntryWnd::SetLine(const char* text, int32_t amount) {
    m_label = text != nullptr ? text : "";
    SetFieldText(GetObjId("Economic_Entry_Title"), m_label.c_str());
    SetAmount(amount);
}

void CEconomicEntryWnd::SetAmount(int32_t amount) {
    m_amount = amount;
    WriteAmount();
}

void CEconomicEntryWnd::WriteAmount() {
    const std::string text = FormatText("%ld %s", static_cast<long>(m_amount), CreditsUnitText().c_str());
    SetFieldText(GetObjId("Economic_Entry_Value"), text.c_str());
}
