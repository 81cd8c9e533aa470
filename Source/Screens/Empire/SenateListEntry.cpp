// The senate rundown's rows.
#include "Screens/Empire/SenateListEntry.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"

CSenateListEntry::CSenateListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    if (LoadLayout("screens\\DGovntSenateListEntry.dxpack", 0, layoutCache) != 0) {
        DebugMessage("SenateListEntry: cannot load screens\\DGovntSenateListEntry.dxpack");
    }
    SetName("SenateListEntry");
    if (MWin* back = FindByName("SenateListEntry_BG")) {
        const WindowRect r = back->GetRect();
        SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
    SetDisabled(1, 0);
}

void CSenateListEntry::SetParty(const char* name, int32_t share, const char* logo) {
    m_name = name != nullptr ? name : "";
    m_share = share;
    SetPictureFrame(GetObjId("SenateListEntry_Party_Icon"), logo);
    SetFieldText(GetObjId("SenateListEntry_PartyName_Title"), m_name.c_str());
    SetFieldText(GetObjId("SenateListEntry_PartyPercent_Value"),
                 FormatText("%lu%%", static_cast<unsigned long>(share < 0 ? 0 : share)).c_str());
}
