// An ability option of the race designer.
#include "Screens/FrontEnd/AbilityOptionEntry.h"

#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

#include <cctype>

CAbilityOptionEntry::CAbilityOptionEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("AbilityOptionEntry");
    LoadPackage(*this, "screens\\CustomAbilitieEntryWnd.dxpack", "CustomAbilitie_Entry_Frame", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

CAbilityOptionEntry::~CAbilityOptionEntry() = default;

void CAbilityOptionEntry::Setup(int32_t row, int32_t column, const std::string& text, int32_t bonus, int32_t cost,
                                const std::string& units) {
    m_row = row;
    m_column = column;
    // The units are written for a format: "%%" stands for a percent sign.
    std::string shownUnits = units;
    for (size_t at = shownUnits.find("%%"); at != std::string::npos; at = shownUnits.find("%%", at + 1)) {
        shownUnits.erase(at, 1);
    }
    // Word units are written " levels" in the rules, but their reading trims the blank: a word
    // stands apart from the number ("+1 levels"), a sign such as "%" does not.
    if (!shownUnits.empty() && std::isalpha(static_cast<unsigned char>(shownUnits.front())) != 0) {
        shownUnits.insert(0, 1, ' ');
    }
    m_description = cost == 1
                        ? FormatText(GameString("AbilityOptionEntry", "DescriptionSingular"), bonus, shownUnits.c_str())
                        : FormatText(GameString("AbilityOptionEntry", "Description"), bonus, shownUnits.c_str(), cost);
    SetFieldText(GetObjId("CustomAbilitie_Entry_Title"), text.c_str());
    SetFieldText(GetObjId("CustomAbilitie_Entry_Value"), m_description.c_str());
    SetEntryData(column);
}

bool CAbilityOptionEntry::IsTicked() const {
    return IsFieldChecked(GetObjId("CustomAbilitie_Entry_Checkbox")) != 0;
}

void CAbilityOptionEntry::SetTicked(bool on) {
    SetFieldChecked(GetObjId("CustomAbilitie_Entry_Checkbox"), on ? 1 : 0);
}

int32_t CAbilityOptionEntry::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    if (EventKind(code) == wevent::ButtonClicked && (code & 0xFFFF) == GetObjId("CustomAbilitie_Entry_Checkbox")) {
        // The page (the nearest layout window above the list) decides; it ticks the box or not.
        for (MWin* w = GetList() != nullptr ? GetList()->GetParent() : nullptr; w != nullptr; w = w->GetParent()) {
            if (auto* page = dynamic_cast<classEditFieldWin*>(w)) {
                page->OnEvent(this, EventCode(kAbilityOptionClicked, 0), static_cast<EventParam>(m_row),
                              static_cast<EventParam>(m_column));
                break;
            }
        }
        return 1;
    }
    return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
}
