// One statistic of the planet details screen: its name, value and the planet's ranks among the
// player's planets and among the galaxy's, with the comparisons the column headers sort by.
#pragma once

#include "Window/CustomListBox.h"

#include <string>
#include <vector>

class CPlanetDetailsStatsEntryWnd : public CCustomListBoxEntry {
public:
    CPlanetDetailsStatsEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CPlanetDetailsStatsEntryWnd() override = default;

    void SetData(const std::string& picture, const std::string& name, const std::string& value,
                 const std::string& civRankText, const std::string& galaxyRankText, int32_t civRank,
                 int32_t galaxyRank);
    const std::string& GetStatName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }
    const std::string& GetCivRankText() const { return m_civRankText; }
    const std::string& GetGalaxyRankText() const { return m_galaxyRankText; }
    int32_t GetCivRank() const { return m_civRank; }
    int32_t GetGalaxyRank() const { return m_galaxyRank; }

    // Negative, zero or positive: names byte by byte as unsigned characters; ranks by difference.
    static int32_t CompareStatName(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b);
    static int32_t CompareCivRank(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b);
    static int32_t CompareGalaxyRank(const CCustomListBoxEntry& a, const CCustomListBoxEntry& b);

private:
    int32_t m_civRank = 0;
    int32_t m_galaxyRank = 0;
    std::string m_name;
    std::string m_value;
    std::string m_civRankText;
    std::string m_galaxyRankText;
};
