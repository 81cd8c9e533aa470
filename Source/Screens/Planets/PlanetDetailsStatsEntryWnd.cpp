// A statistic of the planet details screen.
#include "Screens/Planets/PlanetDetailsStatsEntryWnd.h"

#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"

#include <algorithm>
#include <cstring>

// Builds one row of the statistics list. The constructor loads the row's layout through a cache
// the caller passes in, SetData fills the fields and stores the values, and the static comparisons
// order rows by what SetData stored. The rank texts are for display and the numeric ranks for
// sorting, so a caller must pass pairs that agree. The comparisons cast down without a check, so a
// list sorted with them may hold rows of this type only.
CPlanetDetailsStatsEntryWnd::CPlanetDetailsStatsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("PlanetDetailsStatsEntryWnd");
    LoadPackage(*this, "screens\\PlanetDetailsStatsEntryWnd.dxpack", "Planet_Details_Entry_Back",
                {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

void CPlanetDetailsStatsEntryWnd::SetData(const std::string& picture, const std::string& name, const std::string& value,
                                          const std::string& civRankText, const std::string& galaxyRankText,
                                          int32_t civRank, int32_t galaxyRank) {
    // An empty picture name leaves the frame that the layout gave the field.
    if (!picture.empty()) {
        SetPictureFrame(GetObjId("Planet_Details_Entry_Picture"), picture.c_str());
    }
    m_name = name;
    m_value = value;
    m_civRankText = civRankText;
    m_galaxyRankText = galaxyRankText;
    m_civRank = civRank;
    m_galaxyRank = galaxyRank;
    SetFieldText(GetObjId("Planet_Details_Entry_Stat_Title"), name.c_str());
    SetFieldText(GetObjId("Planet_Details_Entry_Stat_Value"), value.c_str());
    SetFieldText(GetObjId("Planet_Details_CivRank_Title"), civRankText.c_str());
    SetFieldText(GetObjId("Planet_Details_GalRank_Title"), galaxyRankText.c_str());
}

int32_t CPlanetDetailsStatsEntryWnd::CompareStatName(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    const std::string& na = static_cast<const CPlanetDetailsStatsEntryWnd&>(a).m_name;
    const std::string& nb = static_cast<const CPlanetDetailsStatsEntryWnd&>(b).m_name;
    // Only the shared length is compared here: "Food" against "Foods" gives 0, and the sizes then
    // put the shorter name first.
    const int c = std::memcmp(na.data(), nb.data(), std::min(na.size(), nb.size()));
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    return na.size() < nb.size() ? -1 : na.size() > nb.size() ? 1 : 0;
}

int32_t CPlanetDetailsStatsEntryWnd::CompareCivRank(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    // Ranks count planets from zero upwards, so the difference cannot overflow; rank 2 against
    // rank 5 gives -3.
    return static_cast<const CPlanetDetailsStatsEntryWnd&>(a).m_civRank -
           static_cast<const CPlanetDetailsStatsEntryWnd&>(b).m_civRank;
}

int32_t CPlanetDetailsStatsEntryWnd::CompareGalaxyRank(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b) {
    return static_cast<const CPlanetDetailsStatsEntryWnd&>(a).m_galaxyRank -
           static_cast<const CPlanetDetailsStatsEntryWnd&>(b).m_galaxyRank;
}
