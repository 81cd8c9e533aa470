// The civilization manager's victory page: the human player's progress toward each of the five
// victory kinds with a sentence on what is still needed, and a chart of one other
// civilization's progress, paged with Previous and Next. The figures come from the galaxy's
// victory progress; the page only words them and never changes the model.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>
#include <vector>

class CCivManagerVictoryWnd : public classEditFieldWin {
public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kBars = 6;

    explicit CCivManagerVictoryWnd(MWin* parent);
    ~CCivManagerVictoryWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Moves the chart by -1, 0 or +1 to the next civilization that qualifies.
    void PageChart(int32_t step);
    int32_t GetChartSlot() const { return m_chartSlot; }
    // The descriptions of the five rows (military, cultural, alliance, research, ascension).
    std::string DescribeMilitary() const;
    std::string DescribeCultural() const;
    std::string DescribeAlliance() const;
    std::string DescribeResearch() const;
    std::string DescribeAscension() const;
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    void ClearChart();

    std::vector<EditFieldDef> m_layoutCache;
    int32_t m_chartSlot = -1;
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
