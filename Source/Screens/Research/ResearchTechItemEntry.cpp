// The technology list's entries and the effect list's lines.
#include "Screens/Research/ResearchTechItemEntry.h"

#include "Foundation/DebugLog.h"
#include "Window/LayoutPackage.h"

namespace {
void TakeEntrySize(classEditFieldWin& entry, const char* backName) {
    if (MWin* back = entry.FindByName(backName)) {
        const WindowRect r = back->GetRect();
        entry.SetSize(static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    }
}
} // namespace

CResearchTechItemEntry::CResearchTechItemEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                                               const char* layoutFile)
    : CCustomListBoxEntry(list) {
    const char* file = layoutFile != nullptr ? layoutFile : "screens\\ResearchTechItemEntry.dxpack";
    if (LoadLayout(file, 0, layoutCache) != 0) {
        DebugMessage("ResearchTechItemEntry: cannot load %s", file);
    }
    SetName("ResearchTechItemEntry");
    TakeEntrySize(*this, "Research_Techs_Item_Enty");
    m_pictureId = GetObjId("Research_Tech_Picture");
    m_titleId = GetObjId("Research_Tech_Title");
    // The fog control is optional (the race setup page's layout has none).
    if (auto it = GetObjIdMap().find("Research_Techs_Fog_Entry"); it != GetObjIdMap().end()) {
        if (MWin* fog = GetField(static_cast<uint32_t>(it->second) & 0xFFFF)) {
            fog->SetVisualState(1);
        }
    }
}

void CResearchTechItemEntry::SetPicture(const char* file) {
    SetPictureFrame(m_pictureId, file);
}

void CResearchTechItemEntry::SetTitle(const char* name, const char* suffix) {
    const std::string base = name != nullptr ? name : "";
    if (suffix == nullptr) {
        SetFieldText(m_titleId, base.c_str());
        return;
    }
    const char* separator = " ";
    if (MWin* title = GetField(m_titleId)) {
        title->SetText(base.c_str());
        const WindowRect text = title->GetTextRect();
        const WindowRect box = title->GetRect();
        if (text.right - text.left <= box.right - box.left && text.bottom - text.top <= box.bottom - box.top) {
            separator = "\n";
        }
    }
    SetFieldText(m_titleId, (base + separator + suffix).c_str());
}

std::string CResearchTechItemEntry::GetTitle() const {
    return GetFieldText(m_titleId);
}

void CResearchTechItemEntry::SetHoverFlag(int32_t value) {
    m_hoverFlag = value;
    SetVisualState(3);
}

CResearchBonusEntry::CResearchBonusEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    LoadPackage(*this, "screens\\ResearchBonusEntry.dxpack", nullptr, {.cache = layoutCache});
    SetName("ResearchBonusEntry");
    TakeEntrySize(*this, "Research_Context_List_Entry");
    m_titleId = GetObjId("Research_Bonus_Title");
}

void CResearchBonusEntry::SetText(const char* text) {
    SetFieldText(m_titleId, text != nullptr ? text : "");
}

std::string CResearchBonusEntry::GetText() const {
    return GetFieldText(m_titleId);
}
