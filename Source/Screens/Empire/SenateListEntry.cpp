// The senate rundown's rows.
#include "Screens/Empire/SenateListEntry.h"

#include "Foundation/FormatString.h"
#include "Window/LayoutPackage.h"

// Builds one disabled list row from a layout whose cache the caller passes in, and SetParty then
// fills its controls.
CSenateListEntry::CSenateListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("SenateListEntry");
    LoadPackage(*this, "screens\\DGovntSenateListEntry.dxpack", "SenateListEntry_BG", {.cache = layoutCache});
    SetDisabled(1, 0);
}

void CSenateListEntry::SetParty(const char* name, int32_t share, const char* logo) {
    // The name is copied, with null stored as an empty string.
    m_name = name != nullptr ? name : "";
    m_share = share;
    SetPictureFrame(GetObjId("SenateListEntry_Party_Icon"), logo);
    SetFieldText(GetObjId("SenateListEntry_PartyName_Title"), m_name.c_str());
    // A negative share is shown as 0%, while GetShare still returns the number given.
    SetFieldText(GetObjId("SenateListEntry_PartyPercent_Value"),
                 FormatText("%lu%%", static_cast<unsigned long>(share < 0 ? 0 : share)).c_str());
}
