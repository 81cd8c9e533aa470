// The economic page's list rows.
#include "Screens/Empire/EconomicEntryWnd.h"

#include "Foundation/FormatString.h"
#include "Galaxy/GalaxyModule.h"
#include "Window/LayoutPackage.h"

// Shows one labelled sum of money in a list row: SetLine stores both parts and passes the amount
// on to SetAmount, so the money text is formed in one place.
CEconomicEntryWnd::CEconomicEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("EconomicEntryWnd");
    LoadPackage(*this, "screens\\EconomicEntryWnd.dxpack", "Economic_Entry", {.cache = layoutCache});
    SetDisabled(1, 0);
}

void CEconomicEntryWnd::SetLine(const char* text, int32_t amount) {
    // A null label is stored as an empty string, which also blanks the field.
    m_label = text != nullptr ? text : "";
    SetFieldText(GetObjId("Economic_Entry_Title"), m_label.c_str());
    SetAmount(amount);
}

void CEconomicEntryWnd::SetAmount(int32_t amount) {
    m_amount = amount;
    WriteAmount();
}

void CEconomicEntryWnd::WriteAmount() {
    // A negative amount keeps its minus sign.
    const std::string text = FormatText("%ld %s", static_cast<long>(m_amount), CreditsUnitText().c_str());
    SetFieldText(GetObjId("Economic_Entry_Value"), text.c_str());
}
