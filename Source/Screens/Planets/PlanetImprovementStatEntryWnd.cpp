// A statistics row.
#include "Screens/Planets/PlanetImprovementStatEntryWnd.h"

#include "Screens/Planets/PlanetScreenCommon.h"
#include "Window/LayoutPackage.h"

namespace {
// One set of ids serves all rows; they hold kMissingControl until the first row has loaded the
// layout.
uint32_t g_statLabelId = kMissingControl;
uint32_t g_statIconId = kMissingControl;
uint32_t g_statValueId = kMissingControl;
} // namespace

// The cache is created on the first call and lives as long as the program, so the pointer stays
// valid and each caller gets the same vector.
std::vector<EditFieldDef>* SharedStatRowLayoutCache() {
    static std::vector<EditFieldDef> cache;
    return &cache;
}

CPlanetImprovementStatEntryWnd::CPlanetImprovementStatEntryWnd(CCustomListBox* list,
                                                               std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("PlanetImprovementStatEntryWnd");
    LoadPackage(*this, "screens\\PlanetImprovmentEntryWnd.dxpack", "Plaent_Improvment_List_Back",
                {.cache = layoutCache});
    // Looked up after LoadPackage, since the names belong to the layout it loads.
    g_statLabelId = GetObjId("Planet_Improvment_Bonus_Title_1");
    g_statIconId = GetObjId("Planet_Improvment_Bonus_Image_1");
    g_statValueId = GetObjId("Planet_Improvment_Bonus_Value_1");
}

// The text is kept in the row as well as in the control, so GetLabel answers without asking the
// control.
void CPlanetImprovementStatEntryWnd::SetLabel(const std::string& text) {
    m_label = text;
    SetFieldText(g_statLabelId, m_label.c_str());
}

void CPlanetImprovementStatEntryWnd::SetValue(const std::string& text) {
    m_value = text;
    SetFieldText(g_statValueId, m_value.c_str());
}

void CPlanetImprovementStatEntryWnd::SetIcon(const std::string& path) {
    m_icon = path;
    SetPictureFrame(g_statIconId, path.c_str());
}

// Goes straight to the control; unlike the texts, the colour is not kept in a member.
void CPlanetImprovementStatEntryWnd::SetValueColor(uint32_t argb) {
    SetFieldTextColor(g_statValueId, argb);
}
