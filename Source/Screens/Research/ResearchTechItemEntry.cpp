// The technology list's entries and the effect list's lines.
#include "Screens/Research/ResearchTechItemEntry.h"

#include "Window/LayoutPackage.h"

// Two list entries that load their look from a layout package and then fill named controls in it
// with text or a picture. The package must be loaded before the control ids are looked up, and the
// setters and getters rely on the ids kept from that moment. The technology entry can take another
// layout file, while the bonus entry has a fixed one.
CResearchTechItemEntry::CResearchTechItemEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                                               const char* layoutFile)
    : CCustomListBoxEntry(list) {
    const char* file = layoutFile != nullptr ? layoutFile : "screens\\ResearchTechItemEntry.dxpack";
    SetName("ResearchTechItemEntry");
    LoadPackage(*this, file, "Research_Techs_Item_Enty", {.cache = layoutCache});
    m_pictureId = GetObjId("Research_Tech_Picture");
    m_titleId = GetObjId("Research_Tech_Title");
    // The fog control is optional (the race setup page's layout has none).
    if (auto it = GetObjIdMap().find("Research_Techs_Fog_Entry"); it != GetObjIdMap().end()) {
        // The field id is taken from the low 16 bits of the mapped value.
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
    // The bare name is set first so it can be measured. If it fits the box the suffix goes on a
    // new line, otherwise a space lets the two run on together: in a box of 200 by 40, a name
    // measuring 150 by 20 gets the new line. An empty suffix still adds the separator; only null
    // leaves it out.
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
    // The visual state becomes 3 whatever the value, including 0.
    SetVisualState(3);
}

CResearchBonusEntry::CResearchBonusEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("ResearchBonusEntry");
    LoadPackage(*this, "screens\\ResearchBonusEntry.dxpack", "Research_Context_List_Entry", {.cache = layoutCache});
    m_titleId = GetObjId("Research_Bonus_Title");
}

void CResearchBonusEntry::SetText(const char* text) {
    // Null clears the line instead of leaving the earlier text.
    SetFieldText(m_titleId, text != nullptr ? text : "");
}

std::string CResearchBonusEntry::GetText() const {
    return GetFieldText(m_titleId);
}
