// A project entry of the colony management screen.
#include "Screens/Planets/PlanetImprovementEntryWnd.h"

#include "Screens/Planets/PlanetScreenCommon.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// One layout, the same ids in every entry: looked up by the first entry.
uint32_t g_projectNameId = kMissingControl;
// Assigned by every constructor run and read by the setters of all entries, so a setter works only
// after an entry has loaded the layout.
uint32_t g_projectPictureId = kMissingControl;
uint32_t g_projectBriefId = kMissingControl;

// Keeps the lower 24 bits, the colour, and puts alpha in the top byte: 0xFF102030 with alpha 128
// becomes 0x80102030. An id without a control is skipped.
void SetProjectTextAlpha(classEditFieldWin& entry, uint32_t id, uint8_t alpha) {
    if (MWin* control = entry.GetField(id)) {
        control->SetTextColor((control->GetTextColor() & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24));
    }
}
} // namespace

CPlanetImprovementEntryWnd::CPlanetImprovementEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache,
                                                       CPlanetImpDBRecord* record)
    : CCustomListBoxEntry(list), m_record(record) {
    SetName("PlanetImprovementEntryWnd");
    LoadPackage(*this, "screens\\PlanetEntryWnd.dxpack", "Planet_Part_Entry_Back", {.cache = layoutCache});
    // The lookups must follow LoadPackage, which brings in the layout these names belong to.
    g_projectNameId = GetObjId("Planet_Part_Name_Title");
    g_projectPictureId = GetObjId("Planet_Part_Picture");
    g_projectBriefId = GetObjId("Planet_Part_Stat_Title");
}

void CPlanetImprovementEntryWnd::SetName(const std::string& text) {
    m_name = text;
    SetFieldText(g_projectNameId, m_name.c_str());
}

void CPlanetImprovementEntryWnd::SetBrief(const std::string& text) {
    m_brief = text;
    SetFieldText(g_projectBriefId, m_brief.c_str());
}

void CPlanetImprovementEntryWnd::SetIcon(const std::string& path) {
    SetPictureFrame(g_projectPictureId, path.c_str());
}

// Repeated calls are cheap: nothing is redrawn while both the availability and the resulting tint
// are unchanged. The tint is compared too, so a caller that passes a different tint for the same
// state still gets it. Because m_available starts as true, m_shown is what lets a first call with
// available = true through to set the colours.
void CPlanetImprovementEntryWnd::SetAvailable(bool available, uint32_t normalTint, uint32_t greyTint) {
    const uint32_t tint = available ? normalTint : greyTint;
    if (m_shown && available == m_available && tint == GetTintColor()) {
        return;
    }
    m_shown = true;
    m_available = available;
    const uint8_t alpha = available ? 255 : 128;
    SetProjectTextAlpha(*this, g_projectNameId, alpha);
    SetProjectTextAlpha(*this, g_projectBriefId, alpha);
    SetTint(tint);
}

// An available entry answers 0 to every event and does nothing here. A greyed-out one answers 1 to
// every event and acts on the left click alone, which is why a double-click on it has no effect.
int32_t CPlanetImprovementEntryWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    if (m_available) {
        return 0;
    }
    if (EventKind(code) == wevent::LeftClick) {
        CCustomListBox* list = GetList();
        if (list != nullptr) {
            // An entry that is already selected is selected again only if the list has the
            // ReselectNotifies style; the EntryClicked report below goes out in both cases.
            if (!IsSelected() || (list->GetListStyle() & customlistflag::ReselectNotifies) != 0) {
                list->SelectEntry(this, 1);
            }
            NotifyParent(EventCode(wevent::EntryClicked, GetId()), 0, reinterpret_cast<EventParam>(this));
        }
    }
    return 1;
}
