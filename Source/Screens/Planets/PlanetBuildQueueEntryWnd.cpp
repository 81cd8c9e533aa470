// The build queue's entries.
#include "Screens/Planets/PlanetBuildQueueEntryWnd.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"

#include <algorithm>

// Fills the rows of a build queue from layout packages. SetItem loads the row's layout and writes
// the name; SetWeeks, SetProgress and SetLabel then write into fields that this layout brings in,
// so SetItem has to come first. Both row types share the item, name and weeks members and
// LoadEntryLayout, and differ in the package and field names they use.
CPlanetBuildQueueEntryWnd::CPlanetBuildQueueEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list) {}

void CPlanetBuildQueueEntryWnd::LoadEntryLayout(const char* package, const char* windowName, const char* background,
                                                std::vector<EditFieldDef>* layoutCache) {
    SetName(windowName);
    LoadPackage(*this, package, background, {.cache = layoutCache});
}

void CPlanetBuildQueueEntryWnd::SetItem(std::vector<EditFieldDef>* layoutCache, IPlanetImprovement* item,
                                        const std::string& name) {
    m_item = item;
    m_name = name;
    LoadEntryLayout("screens\\PlanetQueueEntrylWnd.dxpack", "PlanetBuildQueueEntryWnd", "Queue_Entry_Small_Back",
                    layoutCache);
    SetFieldText(GetObjId("Queue_Entry_Name_Title"), m_name.c_str());
}

void CPlanetBuildQueueEntryWnd::SetWeeks(const std::string& text) {
    m_weeks = text;
    SetFieldText(GetObjId("Queue_Entry_Weeks_Title"), m_weeks.c_str());
}

// ----------------------------------------------------------------------------------------------
CPlanetBuildQueueDetailedEntryWnd::CPlanetBuildQueueDetailedEntryWnd(CCustomListBox* list)
    : CPlanetBuildQueueEntryWnd(list) {}

// Replaces the base version without calling it, which would load the small entry's package
// instead. It therefore stores the item and the name itself, so that GetItem and GetItemName
// answer the same way for both row types.
void CPlanetBuildQueueDetailedEntryWnd::SetItem(std::vector<EditFieldDef>* layoutCache, IPlanetImprovement* item,
                                                const std::string& name) {
    m_item = item;
    m_name = name;
    LoadEntryLayout("screens\\PlanetProjectEntrylWnd.dxpack", "PlanetBuildQueueDetailedEntryWnd",
                    "Queue_Project_Entry_Back", layoutCache);
    SetFieldText(GetObjId("Queue_Project_Name_Title"), m_name.c_str());
}

void CPlanetBuildQueueDetailedEntryWnd::SetWeeks(const std::string& text) {
    m_weeks = text;
    SetFieldText(GetObjId("Queue_Project_Weeks_Title"), m_weeks.c_str());
}

void CPlanetBuildQueueDetailedEntryWnd::SetProgress(int32_t value, int32_t maximum) {
    const uint32_t bar = GetObjId("Queue_Project_Statusbar");
    if (GetField(bar) == nullptr) {
        return;
    }
    // The maximum is raised to 0 first, because std::clamp needs its upper bound not below its
    // lower one. A value of 130 of 120 shows as 120 of 120, and -5 as 0.
    SetFieldValue(bar, std::clamp(value, 0, std::max(maximum, 0)), std::max(maximum, 0));
}

void CPlanetBuildQueueDetailedEntryWnd::SetLabel(const std::string& text) {
    m_label = text;
    SetFieldText(GetObjId("Queue_Project_Title"), m_label.c_str());
}
